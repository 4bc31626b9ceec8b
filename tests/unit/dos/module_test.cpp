/* Modules and resources: load, look-up, counted free, names, handles and
   resources that a module records itself. */

#include "dostest.h"

#include <cstring>

namespace {

using ModuleTest = DriveTest;
using HandleProc = HMODULE (*)(void);

// Loads modules by various names and checks the handles, procedures, names and resources found
// through them. The load helper checks the result code itself, so a test can state an expected
// failure in one line, and hands back the handle and, on request, the name reported as failed.
// Handles are counted: each successful load needs its own DosFreeModule. The search path comes
// from the environment variable OS2_LIBPATH, which belongs to the whole process, so tests that set
// it also remove it.
HMODULE load(const char *name, APIRET expected = NO_ERROR, std::string *failName = nullptr)
{
    char failed[256] = {};
    HMODULE module = NULLHANDLE;
    EXPECT_EQ(DosLoadModule(failed, sizeof failed, name, &module), expected) << name;
    if (failName != nullptr) {
        *failName = failed;
    }
    return module;
}

TEST_F(ModuleTest, LoadsByBareNameInAnyCaseAndFindsProcedures)
{
    HMODULE module = load("dostestmod");
    ASSERT_NE(module, NULLHANDLE);
    // The same module under another spelling gives the same handle and raises its count to two,
    // which the frees at the end rely on.
    EXPECT_EQ(load("DOSTESTMOD.DLL"), module);

    PFN init = nullptr;
    ASSERT_EQ(DosQueryProcAddr(module, 0, "Dostestmod_Init", &init), NO_ERROR);
    EXPECT_EQ(init(), 42);
    // The module exports this name only with a leading underscore, and the look-up does not add
    // one.
    EXPECT_EQ(DosQueryProcAddr(module, 0, "Dostestmod_SafeInit", &init), ERROR_PROC_NOT_FOUND);
    ASSERT_EQ(DosQueryProcAddr(module, 0, "_Dostestmod_SafeInit", &init), NO_ERROR);
    EXPECT_EQ(init(), 43);
    // A number other than 0 asks by ordinal, which is refused here; 0 asks by name, so the name
    // may not be null.
    EXPECT_EQ(DosQueryProcAddr(module, 3, nullptr, &init), ERROR_INVALID_ORDINAL);
    EXPECT_EQ(DosQueryProcAddr(module, 0, nullptr, &init), ERROR_INVALID_PARAMETER);

    PFN handleProc;
    ASSERT_EQ(DosQueryProcAddr(module, 0, "Dostestmod_Handle", &handleProc), NO_ERROR);
    // The cast restores the procedure's real type before the call. The module asked for its handle
    // in its constructor, while it was still being loaded, and must have got the one that the
    // loader returns.
    EXPECT_EQ(reinterpret_cast<HandleProc>(reinterpret_cast<void *>(handleProc))(), module);

    char name[CCHMAXPATH];
    ASSERT_EQ(DosQueryModuleName(module, sizeof name, name), NO_ERROR);
    EXPECT_EQ(name[1], ':');
    // The name carries the file's own spelling, not the one used to load it.
    EXPECT_NE(strstr(name, "\\DosTestMod.dll"), nullptr) << name;
    EXPECT_EQ(DosQueryModuleName(module, 4, name), ERROR_BUFFER_OVERFLOW);
    HMODULE found;
    ASSERT_EQ(DosQueryModuleHandle("DOSTESTMOD", &found), NO_ERROR);
    EXPECT_EQ(found, module);
    // Uses the full name from above, so the refused query with 4 bytes must have left the buffer
    // as it was.
    ASSERT_EQ(DosQueryModuleHandle(name, &found), NO_ERROR);
    EXPECT_EQ(found, module);

    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
    // One of the two loads is still open, so the procedures can still be found.
    EXPECT_EQ(DosQueryProcAddr(module, 0, "Dostestmod_Init", &init), NO_ERROR);
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
    EXPECT_EQ(DosFreeModule(module), ERROR_INVALID_HANDLE);
}

TEST_F(ModuleTest, ResourcesBelongToTheirModule)
{
    HMODULE module = load("DosTestMod");
    PVOID data = nullptr;
    // The module's constructor recorded this resource during the load.
    ASSERT_EQ(DosGetResource(module, RT_POINTER, 7, &data), NO_ERROR);
    EXPECT_STREQ(static_cast<const char *>(data), "pointer bits");
    ULONG size = 0;
    ASSERT_EQ(DosQueryResourceSize(module, RT_POINTER, 7, &size), NO_ERROR);
    // The size includes the closing zero: 12 characters make 13 bytes.
    EXPECT_EQ(size, sizeof "pointer bits");
    EXPECT_EQ(DosFreeResource(data), NO_ERROR);
    // Number, type and module must all match; each of these three calls changes one of them.
    EXPECT_EQ(DosGetResource(module, RT_POINTER, 8, &data), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosGetResource(module, RT_BITMAP, 7, &data), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosGetResource(NULLHANDLE, RT_POINTER, 7, &data), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosFreeResource(&size), ERROR_INVALID_ADDRESS);
    DosFreeModule(module);
}

TEST_F(ModuleTest, ResourcesOfTheProgramUseTheNullHandle)
{
    static const char bits[] = "program bits";
    // The first argument is an address that tells whose resource it is. This one lies in the
    // program itself, which stands for the null handle.
    ASSERT_EQ(Os2HostAddResource(bits, RT_BITMAP, 1, bits, sizeof bits), NO_ERROR);
    PVOID data;
    ASSERT_EQ(DosGetResource(NULLHANDLE, RT_BITMAP, 1, &data), NO_ERROR);
    // The recorded pointer itself comes back, not a copy, so the data must outlive its use.
    EXPECT_EQ(data, bits);
    int onStack;
    // An address on the stack belongs to no module.
    EXPECT_EQ(Os2HostAddResource(&onStack, RT_BITMAP, 2, bits, sizeof bits),
        ERROR_INVALID_ADDRESS);
    EXPECT_EQ(Os2HostAddResource(bits, RT_BITMAP, 2, nullptr, 0), ERROR_INVALID_PARAMETER);
}

TEST_F(ModuleTest, ModuleFromAddress)
{
    HMODULE module, again;
    ULONG object = 99, offset = 0;
    char name[64];
    // The address of a function in the library serves to find the library's module.
    ASSERT_EQ(DosQueryModFromEIP(&module, &object, sizeof name, name, &offset,
        reinterpret_cast<uintptr_t>(&DosOpen)), NO_ERROR);
    EXPECT_STREQ(name, "libos2sys");
    // The value starts at 99, so this fails if the call does not set it.
    EXPECT_LT(object, 8u);
    ASSERT_EQ(DosQueryModuleHandle("libos2sys.so", &again), NO_ERROR);
    EXPECT_EQ(again, module);
    PFN open;
    ASSERT_EQ(DosQueryProcAddr(module, 0, "DosOpen", &open), NO_ERROR);
    EXPECT_EQ(reinterpret_cast<void *>(open), reinterpret_cast<void *>(&DosOpen));
    EXPECT_EQ(DosQueryModFromEIP(&module, &object, 2, name, &offset,
        reinterpret_cast<uintptr_t>(&DosOpen)), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryModFromEIP(&module, &object, sizeof name, name, &offset, 16),
        ERROR_INVALID_ADDRESS);
}

TEST_F(ModuleTest, FailuresNameTheModule)
{
    std::string failName;
    load("NoSuchModule", ERROR_FILE_NOT_FOUND, &failName);
    EXPECT_EQ(failName, "NoSuchModule");
    load("D:\\missing.dll", ERROR_FILE_NOT_FOUND, &failName);
    EXPECT_EQ(failName, "D:\\missing.dll");
    writeFile(dDir + "/bad.dll", "not an object file");
    // The file is found despite the different case, so the error is its format, while the reported
    // name keeps the caller's spelling.
    load("D:\\BAD.DLL", ERROR_BAD_EXE_FORMAT, &failName);
    EXPECT_EQ(failName, "D:\\BAD.DLL");

    setenv("OS2_LIBPATH", "D:\\", 1);
    load("bad", ERROR_BAD_EXE_FORMAT);
    unsetenv("OS2_LIBPATH");

    char tiny[4];
    HMODULE module;
    EXPECT_EQ(DosLoadModule(tiny, sizeof tiny, "NoSuchModule", &module), ERROR_FILE_NOT_FOUND);
    // A name too long for the buffer is cut to fit, three characters and the closing zero, and the
    // result code stays that of the load.
    EXPECT_STREQ(tiny, "NoS");
    EXPECT_EQ(DosLoadModule(tiny, sizeof tiny, nullptr, &module), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryModuleHandle("NoSuchModule", &module), ERROR_MOD_NOT_FOUND);
}

/* OS2_LIBPATH in OS/2 form, host form or both: a drive's colon is no
   separator. */
TEST_F(ModuleTest, LibraryPathInEitherForm)
{
    std::filesystem::create_directories(eDir + "/lib");
    writeFile(eDir + "/lib/bad.dll", "not an object file");
    const std::string lists[] = {
        "E:/lib", "E:\\lib", "e:/lib;D:\\", "D:/nowhere;E:/lib",
        "/nonexistent:E:/lib", eDir + "/lib", "/nonexistent:" + eDir + "/lib",
    };
    for (const std::string &list : lists) {
        setenv("OS2_LIBPATH", list.c_str(), 1);
        // The file is no module, so a format error proves that its directory was searched; a
        // directory missed would give file not found. In "/nonexistent:E:/lib" the first colon
        // separates and the second belongs to the drive.
        load("bad", ERROR_BAD_EXE_FORMAT);
    }
    // A letter without a colon names no drive, so the file on E: is not reached.
    setenv("OS2_LIBPATH", "E", 1);
    load("bad", ERROR_FILE_NOT_FOUND);
    unsetenv("OS2_LIBPATH");
    load("bad", ERROR_FILE_NOT_FOUND);
}

TEST_F(ModuleTest, BadHandlesAreRefused)
{
    int local;
    HMODULE bogus = reinterpret_cast<HMODULE>(&local);
    PFN proc;
    char name[64];
    PVOID data;
    EXPECT_EQ(DosQueryProcAddr(bogus, 0, "x", &proc), ERROR_INVALID_HANDLE);
    // The null handle has no procedures to look up, although it is valid for the program's
    // resources.
    EXPECT_EQ(DosQueryProcAddr(NULLHANDLE, 0, "x", &proc), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFreeModule(bogus), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryModuleName(bogus, sizeof name, name), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosGetResource(bogus, RT_POINTER, 1, &data), ERROR_INVALID_HANDLE);
}

} // namespace
