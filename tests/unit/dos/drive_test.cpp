/* Names, drives and current directories, file-system names. */

#include "dostest.h"

#include <algorithm>
#include <cstring>

namespace {

using DriveNameTest = DriveTest;

// Drive 0 means the current drive. The result has no drive letter and no leading backslash, so a
// root directory comes back as an empty string.
std::string currentDir(ULONG drive)
{
    char buffer[CCHMAXPATH];
    ULONG size = sizeof buffer;
    EXPECT_EQ(DosQueryCurrentDir(drive, reinterpret_cast<PBYTE>(buffer), &size), NO_ERROR);
    return buffer;
}

// The buffer starts zeroed, so a failed mapping that writes nothing yields an empty string.
// Callers that expect an error ignore the result and rely on the check of the code.
std::string hostName(const char *name, APIRET expected = NO_ERROR)
{
    char buffer[PATH_MAX] = {};
    EXPECT_EQ(Os2HostMapName(name, buffer, sizeof buffer), expected) << name;
    return buffer;
}

TEST_F(DriveNameTest, MapsEveryFormOfName)
{
    std::filesystem::create_directories(dDir + "/Tcl/Lib");
    // With \Tcl current on D:, "d:lib" and "lib\..\.\new" resolve below it, giving Tcl/Lib and
    // Tcl/new.
    ASSERT_EQ(DosSetCurrentDir("\\tcl"), NO_ERROR);
    // Components that exist take their spelling from the disk, while a missing last one such as
    // x.tcl keeps the caller's. Going up past the root stays at the root, C: maps to the host root
    // without being listed in the settings, and NUL with an extension is the device in whatever
    // directory it is named.
    struct Case {
        const char *name;
        std::string host;
    } cases[] = {
        {"d:\\tcl\\lib\\x.tcl", dDir + "/Tcl/Lib/x.tcl"},
        {"D:/TCL/LIB", dDir + "/Tcl/Lib"},
        {"d:lib", dDir + "/Tcl/Lib"},
        {"lib\\..\\.\\new", dDir + "/Tcl/new"},
        {"\\other", dDir + "/other"},
        {"\\..\\..", dDir},
        {"e:x", eDir + "/x"},
        {"c:\\usr", "/usr"},
        {"d:\\tcl\\nul.txt", "/dev/null"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hostName(c.name), c.host) << c.name;
    }
    hostName("\\\\host\\share\\x", ERROR_BAD_NETPATH);
    hostName("q:\\x", ERROR_INVALID_DRIVE);
    hostName("1:x", ERROR_INVALID_DRIVE);
    hostName(std::string(300, 'a').c_str(), ERROR_FILENAME_EXCED_RANGE);
    // Four bytes cannot hold an absolute scratch path, so the call has to report the overflow and
    // not cut the name short.
    char tiny[4];
    EXPECT_EQ(Os2HostMapName("d:\\tcl", tiny, sizeof tiny), ERROR_BUFFER_OVERFLOW);
}

TEST_F(DriveNameTest, CaseFoldsOnlyOnCaseInsensitiveFileSystems)
{
    std::filesystem::create_directories(dDir + "/Mixed/Inner");
    std::filesystem::create_directories(eDir + "/Mixed");
    // Folding works component by component: MIXED and inner become Mixed and Inner, and new.txt,
    // which has no match on disk, passes through.
    EXPECT_EQ(hostName("D:\\MIXED\\inner\\new.txt"), dDir + "/Mixed/Inner/new.txt");
    // On the case-sensitive drive MIXED does not match Mixed, so it is treated as a new name and
    // kept as given.
    EXPECT_EQ(hostName("E:\\MIXED"), eDir + "/MIXED");
    EXPECT_EQ(hostName("E:\\Mixed"), eDir + "/Mixed");
}

TEST_F(DriveNameTest, KeepsACurrentDirectoryPerDrive)
{
    std::filesystem::create_directories(dDir + "/One/Two");
    std::filesystem::create_directories(eDir + "/three");
    ULONG drive = 0, logical = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &logical), NO_ERROR);
    EXPECT_EQ(drive, 4u);
    // Bit n-1 stands for drive n, so C:, D: and E: are 0x04 + 0x08 + 0x10 = 0x1C. The mask leaves
    // the other bits out of the check.
    EXPECT_EQ(logical & 0x1C, 0x1Cu);
    EXPECT_EQ(currentDir(0), "");

    ASSERT_EQ(DosSetCurrentDir("one\\TWO"), NO_ERROR);
    // The directory is reported as spelled on disk, not as passed in.
    EXPECT_EQ(currentDir(0), "One\\Two");
    char cwd[PATH_MAX];
    // The working directory of the process follows the current drive, so plain host calls agree
    // with relative names.
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), dDir + "/One/Two");

    // Setting a directory on a drive that is not current only records it; the process stays in
    // One/Two until E: becomes the current drive below.
    ASSERT_EQ(DosSetCurrentDir("e:\\three"), NO_ERROR);
    EXPECT_EQ(currentDir(5), "three");
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), dDir + "/One/Two");
    ASSERT_EQ(DosSetDefaultDisk(5), NO_ERROR);
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), eDir + "/three");
    EXPECT_EQ(currentDir(4), "One\\Two");
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    EXPECT_EQ(currentDir(0), "One\\Two");

    // None of the failing calls from here on may disturb the current directory: the final ".."
    // still starts from One\Two and arrives at One.
    EXPECT_EQ(DosSetCurrentDir("\\missing"), ERROR_PATH_NOT_FOUND);
    writeFile(dDir + "/plain", "");
    EXPECT_EQ(DosSetCurrentDir("\\plain"), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetCurrentDir("NUL"), ERROR_PATH_NOT_FOUND);
    // Zero means "current drive" when querying a directory but is no valid choice here. 17 is Q:,
    // which is not mapped, and 27 lies beyond Z:.
    EXPECT_EQ(DosSetDefaultDisk(0), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetDefaultDisk(17), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetDefaultDisk(27), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQueryCurrentDisk(nullptr, &logical), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(DosSetCurrentDir(".."), NO_ERROR);
    EXPECT_EQ(currentDir(0), "One");
}

TEST_F(DriveNameTest, CurrentDirReportsTheLengthItNeeds)
{
    std::string deep = dDir + "/" + std::string(100, 'x') + "/" + std::string(100, 'y');
    std::filesystem::create_directories(deep);
    ASSERT_EQ(DosSetCurrentDir(("\\" + std::string(100, 'x') + "\\" +
        std::string(100, 'y')).c_str()), NO_ERROR);
    char buffer[64];
    ULONG size = sizeof buffer;
    EXPECT_EQ(DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer), &size),
        ERROR_BUFFER_OVERFLOW);
    // On overflow the size becomes the length needed, including the terminator: 100 + 1 + 100 + 1
    // = 202.
    EXPECT_EQ(size, 202u);
    EXPECT_EQ(DosQueryCurrentDir(9, reinterpret_cast<PBYTE>(buffer), &size),
        ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQueryCurrentDir(0, reinterpret_cast<PBYTE>(buffer), nullptr),
        ERROR_INVALID_PARAMETER);
}

TEST_F(DriveNameTest, InitialDriveHoldsTheHostDirectory)
{
    std::filesystem::create_directories(dDir + "/Start/Here");
    // The reset derives the current drive from the working directory, so chdir has to come first.
    ASSERT_EQ(chdir((dDir + "/Start/Here").c_str()), 0);
    Os2HostResetDrives();
    ULONG drive = 0, logical;
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &logical), NO_ERROR);
    // Both C:, mapped to the host root, and D: contain this directory; the drive with the closer
    // root wins.
    EXPECT_EQ(drive, 4u);
    EXPECT_EQ(currentDir(0), "Start\\Here");
    // C: starts in the same host directory, so its current directory is the whole host path
    // without the leading slash and with backslashes.
    std::string onC = (dDir + "/Start/Here").substr(1);
    std::replace(onC.begin(), onC.end(), '/', '\\');
    EXPECT_EQ(currentDir(3), onC);
}

TEST_F(DriveNameTest, OutsideEveryDriveTheProcessMovesToTheFirstRoot)
{
    // Naming C: in the setting replaces its usual mapping to the host root, which leaves "/"
    // outside every drive.
    setenv("OS2_DRIVES", ("C=" + dDir + ";E=" + eDir).c_str(), 1);
    ASSERT_EQ(chdir("/"), 0);
    Os2HostResetDrives();
    ULONG drive = 0, logical;
    ASSERT_EQ(DosQueryCurrentDisk(&drive, &logical), NO_ERROR);
    EXPECT_EQ(drive, 3u);
    // Only C: (0x04) and E: (0x10) exist now; D: has gone with the new setting.
    EXPECT_EQ(logical, 0x14u);
    char cwd[PATH_MAX];
    // Without this move, relative host paths would resolve outside the drive reported as current.
    EXPECT_EQ(std::string(getcwd(cwd, sizeof cwd)), dDir);
    EXPECT_EQ(hostName("\\usr"), dDir + "/usr");
}

TEST_F(DriveNameTest, FileSystemNamesFollowTheSetting)
{
    // C: has no entry in the setting and reports HPFS.
    struct Case {
        ULONG drive;
        const char *device;
        const char *fsName;
    } cases[] = {{4, "D:", "HPFS"}, {5, "E:", "EXT2FS"}, {3, "C:", "HPFS"}};
    for (const Case &c : cases) {
        // The array is aligned for the structure because it is accessed through a cast pointer.
        alignas(FSQBUFFER2) char buffer[1024];
        ULONG size = sizeof buffer;
        PFSQBUFFER2 info = reinterpret_cast<PFSQBUFFER2>(buffer);
        ASSERT_EQ(DosQueryFSAttach(nullptr, c.drive, FSAIL_DRVNUMBER, info, &size), NO_ERROR);
        EXPECT_EQ(info->cbName, 2);
        EXPECT_STREQ(reinterpret_cast<char *>(info->szName), c.device);
        // The names lie one after the other, and cbName does not count the terminator. For "D:"
        // the file-system name therefore starts at offset 2 + 1 = 3.
        EXPECT_STREQ(reinterpret_cast<char *>(info->szName) + info->cbName + 1, c.fsName);
        EXPECT_EQ(info->cbFSDName, strlen(c.fsName));
    }
    alignas(FSQBUFFER2) char buffer[1024];
    ULONG size = sizeof buffer;
    PFSQBUFFER2 info = reinterpret_cast<PFSQBUFFER2>(buffer);
    EXPECT_EQ(DosQueryFSAttach(nullptr, 9, FSAIL_DRVNUMBER, info, &size), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQueryFSAttach(nullptr, 0, FSAIL_DRVNUMBER, info, &size), ERROR_INVALID_DRIVE);
    // At this level the device name selects the drive, so the number 0 that was refused above does
    // no harm.
    EXPECT_EQ(DosQueryFSAttach("e:", 0, FSAIL_QUERYNAME, info, &size), NO_ERROR);
    EXPECT_EQ(DosQueryFSAttach(nullptr, 4, 99, info, &size), ERROR_INVALID_LEVEL);
    // The size is set again because the call takes it as input; 8 bytes cannot hold the structure
    // and both names.
    size = 8;
    EXPECT_EQ(DosQueryFSAttach(nullptr, 4, FSAIL_DRVNUMBER, info, &size), ERROR_BUFFER_OVERFLOW);
}

/* Every call that takes a name refuses bad ones with a code, never a crash. */
TEST_F(DriveNameTest, BadNamesFailCleanly)
{
    // One component of 256 characters is too long for a host file name, while the path below has
    // short components but a total of 2 + 30 * 10 = 302 characters.
    std::string longComponent = "D:\\" + std::string(256, 'b');
    std::string longPath = "D:";
    for (int i = 0; i < 30; i++) {
        longPath += "\\" + std::string(9, 'p');
    }
    const char *names[] = {nullptr, "", "\\\\server\\share\\x", "1:x", "Q:\\x", "?:x",
        longComponent.c_str(), longPath.c_str(), "D:\\missing\\deeper\\x"};
    // The codes differ from name to name, so the loop only requires that each call fails.
    for (const char *name : names) {
        SCOPED_TRACE(name != nullptr ? name : "(null)");
        HFILE file;
        ULONG action, count = 1;
        FILESTATUS3 status;
        FILEFINDBUF3 found;
        HDIR handle = HDIR_CREATE;
        char failed[64], full[CCHMAXPATH];
        HMODULE module;
        RESULTCODES result;
        // These flags would open or create a file, so a name that slipped through would leave one
        // behind.
        EXPECT_NE(DosOpen(name, &file, &action, 0, 0, 0x11, 0x42, nullptr), NO_ERROR);
        EXPECT_NE(DosQueryPathInfo(name, FIL_STANDARD, &status, sizeof status), NO_ERROR);
        EXPECT_NE(DosSetPathInfo(name, FIL_STANDARD, &status, sizeof status, 0), NO_ERROR);
        EXPECT_NE(DosFindFirst(name, &handle, 0, &found, sizeof found, &count, FIL_STANDARD),
            NO_ERROR);
        EXPECT_NE(DosDelete(name), NO_ERROR);
        EXPECT_NE(DosMove(name, "D:\\x"), NO_ERROR);
        EXPECT_NE(DosCopy(name, "D:\\x", 0), NO_ERROR);
        EXPECT_NE(DosCreateDir(name, nullptr), NO_ERROR);
        EXPECT_NE(DosDeleteDir(name), NO_ERROR);
        EXPECT_NE(DosSetCurrentDir(name), NO_ERROR);
        EXPECT_NE(DosLoadModule(failed, sizeof failed, name, &module), NO_ERROR);
        EXPECT_NE(DosExecPgm(failed, sizeof failed, EXEC_SYNC, nullptr, nullptr, &result, name),
            NO_ERROR);
        // Mapping a name whose parent is missing may succeed, since it is only text. What must not
        // happen is that a bad name maps to something that exists.
        EXPECT_FALSE(Os2HostMapName(name, full, sizeof full) == NO_ERROR &&
            std::filesystem::exists(full));
    }
    // D: is still at its root, so no failed DosSetCurrentDir in the loop had an effect.
    EXPECT_EQ(currentDir(0), "");
}

} // namespace
