/* Files and handles: open actions and modes, inheritance, the null
   device, reading, writing, seeking, duplicates and path information. */

#include "dostest.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Handles are used here as host file descriptors, which lets a test set the result of a
// control-program call against what the host reports. Nothing closes them automatically: each test
// closes what it opens.
class FileTest : public DriveTest {
protected:
    // Checks the return code and hands back the handle, which starts at 0 for calls that are meant
    // to fail. The attribute matters only when the call creates the file.
    HFILE openFile(const char *name, ULONG flags, ULONG mode, APIRET expected = NO_ERROR,
        ULONG attribute = FILE_NORMAL)
    {
        HFILE file = 0;
        ULONG action = 0;
        EXPECT_EQ(DosOpen(name, &file, &action, 0, attribute, flags, mode, nullptr), expected)
            << name;
        return file;
    }

    // Needs an open handle: on a bad one fcntl returns -1, which has the flag bit set and would
    // read as true.
    static bool closeOnExec(HFILE file)
    {
        return (fcntl(static_cast<int>(file), F_GETFD) & FD_CLOEXEC) != 0;
    }
};

// One row of the open-action table. The action is compared only on success, so failing rows carry
// 0, and a null contentAfter means that the file must not exist afterwards.
struct OpenCase {
    bool exists;
    ULONG flags;
    APIRET rc;
    ULONG action;
    const char *contentAfter;
};

class OpenActionTest : public FileTest,
    public ::testing::WithParamInterface<OpenCase> {};

// The low hex digit of the flags says what to do with an existing file (0 fail, 1 open, 2
// truncate), the high one what to do with a missing file (0 fail, 1 create). So 0x12 truncates
// "old" to nothing when the file is there and creates an empty file when it is not.
TEST_P(OpenActionTest, FollowsTheActionTable)
{
    const OpenCase &c = GetParam();
    std::string host = dDir + "/target.txt";
    if (c.exists) {
        writeFile(host, "old");
    }
    HFILE file = 0;
    ULONG action = 0;
    APIRET rc = DosOpen("D:\\target.txt", &file, &action, 0, FILE_NORMAL, c.flags,
        OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr);
    EXPECT_EQ(rc, c.rc);
    if (rc == NO_ERROR) {
        EXPECT_EQ(action, c.action);
        // Handles 0 to 2 are the standard ones, and an open must not hand them out.
        EXPECT_GE(file, 3u);
        EXPECT_EQ(DosClose(file), NO_ERROR);
    }
    // The disk is checked after failures too, since a refused open must neither create the file
    // nor touch its contents.
    if (c.contentAfter == nullptr) {
        EXPECT_FALSE(std::filesystem::exists(host));
    } else {
        EXPECT_EQ(readFile(host), c.contentAfter);
    }
}

// The last three rows hold flags outside the table: no action at all, and a digit beyond those
// defined in either place. They use an existing file so that "old" shows the refusal came before
// any truncation.
INSTANTIATE_TEST_SUITE_P(Actions, OpenActionTest, ::testing::Values(
    OpenCase{true, 0x01, NO_ERROR, FILE_EXISTED, "old"},
    OpenCase{true, 0x02, NO_ERROR, FILE_TRUNCATED, ""},
    OpenCase{true, 0x10, ERROR_OPEN_FAILED, 0, "old"},
    OpenCase{true, 0x11, NO_ERROR, FILE_EXISTED, "old"},
    OpenCase{true, 0x12, NO_ERROR, FILE_TRUNCATED, ""},
    OpenCase{false, 0x01, ERROR_FILE_NOT_FOUND, 0, nullptr},
    OpenCase{false, 0x02, ERROR_FILE_NOT_FOUND, 0, nullptr},
    OpenCase{false, 0x10, NO_ERROR, FILE_CREATED, ""},
    OpenCase{false, 0x11, NO_ERROR, FILE_CREATED, ""},
    OpenCase{false, 0x12, NO_ERROR, FILE_CREATED, ""},
    OpenCase{true, 0x00, ERROR_INVALID_PARAMETER, 0, "old"},
    OpenCase{true, 0x03, ERROR_INVALID_PARAMETER, 0, "old"},
    OpenCase{true, 0x21, ERROR_INVALID_PARAMETER, 0, "old"}));

TEST_F(FileTest, FileMadeForExclusiveUseIsItsOwnersAlone)
{
    // The mask belongs to the whole process, so it is fixed for the two creations and then put
    // back. With 022, an ordinary file gets 0666 less 022 = 0644, whatever mask the tests were
    // started with.
    mode_t mask = umask(022);
    HFILE file = 0;
    ULONG action = 0;
    ASSERT_EQ(DosOpen("D:\\private.txt", &file, &action, 0, FILE_NORMAL, 0x10,
        OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE, nullptr), NO_ERROR);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    ASSERT_EQ(DosOpen("D:\\shared.txt", &file, &action, 0, FILE_NORMAL, 0x10,
        OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr), NO_ERROR);
    EXPECT_EQ(DosClose(file), NO_ERROR);
    umask(mask);
    struct stat st;
    ASSERT_EQ(stat((dDir + "/private.txt").c_str(), &st), 0);
    // Denying others both reading and writing becomes host permissions for the owner only, and
    // this applies at creation.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat((dDir + "/shared.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileTest, RefusesBadModesDirectoriesAndMissingPaths)
{
    writeFile(dDir + "/f", "x");
    // The access field takes 0, 1 or 2; 3 is refused with its own code, not as a general bad
    // parameter.
    openFile("D:\\f", 0x01, 3 | OPEN_SHARE_DENYNONE, ERROR_INVALID_ACCESS);
    // Deny-write is not accepted for this open, while deny-none and deny-read-write are used with
    // success in other tests.
    openFile("D:\\f", 0x01, OPEN_SHARE_DENYWRITE, ERROR_INVALID_PARAMETER);
    openFile("D:\\f", 0x01, OPEN_SHARE_DENYNONE | OPEN_FLAGS_DASD, ERROR_INVALID_PARAMETER);
    std::filesystem::create_directory(dDir + "/dir");
    // The host would let a directory be opened for reading, so the refusal has to come from the
    // control-program layer.
    openFile("D:\\dir", 0x01, OPEN_SHARE_DENYNONE, ERROR_ACCESS_DENIED);
    openFile("D:\\dir", 0x01, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, ERROR_ACCESS_DENIED);
    // The create flag makes the file but not its parent directories. A missing parent gives "path
    // not found" with or without that flag, which keeps it apart from a missing file.
    openFile("D:\\missing\\f", 0x12, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
        ERROR_PATH_NOT_FOUND);
    openFile("D:\\missing\\f", 0x01, OPEN_SHARE_DENYNONE, ERROR_PATH_NOT_FOUND);
    openFile("Q:\\f", 0x01, OPEN_SHARE_DENYNONE, ERROR_INVALID_DRIVE);
    openFile("\\\\server\\share\\f", 0x01, OPEN_SHARE_DENYNONE, ERROR_BAD_NETPATH);
    openFile(nullptr, 0x01, OPEN_SHARE_DENYNONE, ERROR_INVALID_PARAMETER);
    HFILE file;
    // The pointer that receives the action is required, even when the caller has no interest in
    // it.
    EXPECT_EQ(DosOpen("D:\\f", &file, nullptr, 0, 0, 1, OPEN_SHARE_DENYNONE, nullptr),
        ERROR_INVALID_PARAMETER);
}

TEST_F(FileTest, NoInheritIsCloseOnExec)
{
    // Inheritance by child programs is carried by the host's close-on-exec flag, so the two
    // handles differ only in that bit.
    HFILE kept = openFile("D:\\a", 0x12, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE |
        OPEN_FLAGS_NOINHERIT);
    HFILE inherited = openFile("D:\\b", 0x12, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
    EXPECT_TRUE(closeOnExec(kept));
    EXPECT_FALSE(closeOnExec(inherited));

    ULONG mode = 0;
    ASSERT_EQ(DosQueryFHState(kept, &mode), NO_ERROR);
    // The state gives back the access and sharing bits of the open along with the inheritance
    // flag.
    EXPECT_EQ(mode, static_cast<ULONG>(OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE |
        OPEN_FLAGS_NOINHERIT));
    ASSERT_EQ(DosSetFHState(kept, mode & ~OPEN_FLAGS_NOINHERIT), NO_ERROR);
    EXPECT_FALSE(closeOnExec(kept));
    // Only the inheritance flag is passed, without access or sharing bits, and that is enough to
    // change it.
    ASSERT_EQ(DosSetFHState(inherited, OPEN_FLAGS_NOINHERIT), NO_ERROR);
    EXPECT_TRUE(closeOnExec(inherited));
    // A flag that only makes sense when opening is refused here.
    EXPECT_EQ(DosSetFHState(inherited, OPEN_FLAGS_DASD), ERROR_INVALID_PARAMETER);
    DosClose(kept);
    DosClose(inherited);
}

TEST_F(FileTest, ReadOnlyAttributeOnCreateKeepsTheHandleWritable)
{
    // The attribute describes the file for later users, so the handle that created it must still
    // be able to write its contents.
    HFILE file = openFile("D:\\ro.txt", 0x10, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE,
        NO_ERROR, FILE_READONLY);
    ULONG written = 0;
    EXPECT_EQ(DosWrite(file, "abc", 3, &written), NO_ERROR);
    EXPECT_EQ(written, 3u);
    DosClose(file);
    EXPECT_EQ(std::filesystem::status(dDir + "/ro.txt").permissions() &
        std::filesystem::perms::owner_write, std::filesystem::perms::none);
    FILESTATUS3 status;
    ASSERT_EQ(DosQueryPathInfo("D:\\ro.txt", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.attrFile, static_cast<ULONG>(FILE_READONLY));
    // The host lets a read-only file be unlinked when its directory is writable, so DosDelete has
    // to check the attribute itself.
    EXPECT_EQ(DosDelete("D:\\ro.txt"), ERROR_ACCESS_DENIED);
}

TEST_F(FileTest, NullDeviceAlwaysOpens)
{
    // A real file with the device's name sits in the root of D:, so any open that reached the disk
    // would show up in its contents at the end.
    writeFile(dDir + "/NUL", "not the device");
    for (const char *name : {"NUL", "nul", "D:\\nowhere\\Nul.txt", "c:/dev/nul", "\\DEV\\NUL"}) {
        // 0x10 normally fails on something that exists and 0x01 on something that does not; the
        // device accepts both.
        for (ULONG flags : {0x10u, 0x01u, 0x12u}) {
            HFILE file = openFile(name, flags, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
            // The type starts at a value that is not expected, so a call that failed to store it
            // would be noticed.
            ULONG written = 0, type = 9, attr = 0;
            EXPECT_EQ(DosWrite(file, "xyz", 3, &written), NO_ERROR);
            EXPECT_EQ(written, 3u);
            EXPECT_EQ(DosQueryHType(file, &type, &attr), NO_ERROR);
            EXPECT_EQ(type, static_cast<ULONG>(HANDTYPE_DEVICE));
            EXPECT_EQ(DosClose(file), NO_ERROR);
        }
    }
    EXPECT_EQ(readFile(dDir + "/NUL"), "not the device");
    HFILE input = openFile("NUL", 0x10, OPEN_SHARE_DENYNONE);
    char buffer[4];
    ULONG got = 9;
    // Reading the device gives end of file at once: success with a count of 0, replacing the 9
    // stored before.
    EXPECT_EQ(DosRead(input, buffer, sizeof buffer, &got), NO_ERROR);
    EXPECT_EQ(got, 0u);
    DosClose(input);
}

TEST_F(FileTest, ReadWriteSeekAndEndOfFile)
{
    HFILE file = openFile("D:\\data", 0x12, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE);
    ULONG count = 0, position = 99;
    ASSERT_EQ(DosWrite(file, "hello world", 11, &count), NO_ERROR);
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(DosResetBuffer(file), NO_ERROR);
    // Offset 6 is just after "hello ", so the next read returns the remaining 5 bytes, fewer than
    // the 32 asked for, and still succeeds.
    ASSERT_EQ(DosSetFilePtr(file, 6, FILE_BEGIN, &position), NO_ERROR);
    EXPECT_EQ(position, 6u);
    char buffer[32] = {};
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(std::string(buffer, count), "world");
    // End of file is not an error. Callers recognise it by the zero count.
    ASSERT_EQ(DosRead(file, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);
    // Offsets count from the chosen origin: 11 - 5 = 6 from the end, then 6 - 2 = 4 from the
    // current position.
    ASSERT_EQ(DosSetFilePtr(file, -5, FILE_END, &position), NO_ERROR);
    EXPECT_EQ(position, 6u);
    ASSERT_EQ(DosSetFilePtr(file, -2, FILE_CURRENT, &position), NO_ERROR);
    EXPECT_EQ(position, 4u);
    // 4 - 20 would fall before the start. The refused seek leaves the position at 4, which the
    // 64-bit query below confirms.
    EXPECT_EQ(DosSetFilePtr(file, -20, FILE_CURRENT, &position), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(DosSetFilePtr(file, 0, 3, &position), ERROR_INVALID_FUNCTION);
    LONGLONG wide = 0;
    ASSERT_EQ(DosSetFilePtrL(file, 0, FILE_CURRENT, &wide), NO_ERROR);
    EXPECT_EQ(wide, 4);

    // Shrinking to 5 bytes keeps "hello", and the size is visible through the handle before it is
    // closed.
    ASSERT_EQ(DosSetFileSize(file, 5), NO_ERROR);
    FILESTATUS3L status;
    ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARDL, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.cbFile, 5);
    EXPECT_EQ(DosSetFileSizeL(file, -1), ERROR_INVALID_PARAMETER);
    DosClose(file);
    EXPECT_EQ(readFile(dDir + "/data"), "hello");
}

TEST_F(FileTest, AccessModesAreEnforced)
{
    // The file itself allows both reading and writing, so the errors below can come only from the
    // access mode of each handle.
    writeFile(dDir + "/f", "abc");
    HFILE input = openFile("D:\\f", 0x01, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE);
    HFILE output = openFile("D:\\f", 0x01, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE);
    ULONG count;
    char c;
    EXPECT_EQ(DosWrite(input, "x", 1, &count), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosRead(output, &c, 1, &count), ERROR_ACCESS_DENIED);
    DosClose(input);
    DosClose(output);
}

TEST_F(FileTest, PipesGiveEndOfFileAndBrokenPipe)
{
    HFILE readEnd, writeEnd;
    ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
    // Both ends start out not inherited, unlike a handle from DosOpen, which is inherited unless
    // the caller asks otherwise.
    EXPECT_TRUE(closeOnExec(readEnd));
    EXPECT_TRUE(closeOnExec(writeEnd));
    ULONG type, attr, count;
    ASSERT_EQ(DosQueryHType(readEnd, &type, &attr), NO_ERROR);
    EXPECT_EQ(type, static_cast<ULONG>(HANDTYPE_PIPE));
    EXPECT_EQ(DosSetFilePtr(readEnd, 0, FILE_BEGIN, &count), ERROR_SEEK_ON_DEVICE);
    ASSERT_EQ(DosWrite(writeEnd, "ping", 4, &count), NO_ERROR);
    // The write end is closed before reading. The buffered "ping" still arrives, and the second
    // read then reports end of file; with a writer left open it would wait for more data.
    ASSERT_EQ(DosClose(writeEnd), NO_ERROR);
    char buffer[8];
    ASSERT_EQ(DosRead(readEnd, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(std::string(buffer, count), "ping");
    ASSERT_EQ(DosRead(readEnd, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(count, 0u);
    DosClose(readEnd);

    ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
    DosClose(readEnd);
    // A write with no reader must come back as a code. On the host it normally raises a signal
    // that would end the process.
    EXPECT_EQ(DosWrite(writeEnd, "lost", 4, &count), ERROR_BROKEN_PIPE);
    DosClose(writeEnd);
    EXPECT_EQ(DosCreatePipe(nullptr, &writeEnd, 1024), ERROR_INVALID_PARAMETER);
}

TEST_F(FileTest, DuplicatesOntoStandardHandlesAndBack)
{
    // This value asks for a new handle; any other value names the handle to be replaced. The copy
    // keeps the original standard input so that it can be put back below.
    HFILE saved = DUP_NEW_HANDLE;
    ASSERT_EQ(DosDupHandle(0, &saved), NO_ERROR);
    EXPECT_GE(saved, 3u);
    // The saved copy is private to this process, so a child program does not receive it by
    // accident.
    EXPECT_TRUE(closeOnExec(saved));

    HFILE readEnd, writeEnd, target = 0;
    ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
    ASSERT_EQ(DosDupHandle(readEnd, &target), NO_ERROR);
    // A duplicate placed on standard input has to be inheritable although its source is not, or
    // redirecting a child's input this way would not work.
    EXPECT_FALSE(closeOnExec(0));
    ULONG count;
    ASSERT_EQ(DosWrite(writeEnd, "in", 2, &count), NO_ERROR);
    char buffer[4];
    ASSERT_EQ(DosRead(0, buffer, sizeof buffer, &count), NO_ERROR);
    EXPECT_EQ(std::string(buffer, count), "in");

    target = 0;
    ASSERT_EQ(DosDupHandle(saved, &target), NO_ERROR);
    ULONG type, attr;
    ASSERT_EQ(DosQueryHType(0, &type, &attr), NO_ERROR);
    // Handle 0 is no longer the pipe, so the saved handle has been put back.
    EXPECT_NE(type, static_cast<ULONG>(HANDTYPE_PIPE));
    // Duplicating a handle onto itself succeeds and leaves it open.
    target = readEnd;
    EXPECT_EQ(DosDupHandle(readEnd, &target), NO_ERROR);
    DosClose(saved);
    DosClose(readEnd);
    DosClose(writeEnd);
}

TEST_F(FileTest, BadHandlesFailCleanly)
{
    // The values cover a number that is not open, the largest positive int, and one that turns
    // negative when converted to a host descriptor.
    const HFILE bad[] = {9999, 0x7FFFFFFF, 0xFFFFFFF0u};
    for (HFILE h : bad) {
        char buffer[4];
        ULONG count, type, attr, mode;
        HFILE target = DUP_NEW_HANDLE;
        EXPECT_EQ(DosRead(h, buffer, sizeof buffer, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosWrite(h, "x", 1, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSetFilePtr(h, 0, FILE_BEGIN, &count), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosQueryHType(h, &type, &attr), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosQueryFHState(h, &mode), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosDupHandle(h, &target), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosResetBuffer(h), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSetFileSize(h, 0), ERROR_INVALID_HANDLE);
    }
    HFILE target = 0xFFFFFFF0u;
    // Here the source is good and the target is out of range, which has its own code so that a
    // caller can tell the two apart.
    EXPECT_EQ(DosDupHandle(1, &target), ERROR_INVALID_TARGET_HANDLE);
    EXPECT_EQ(DosRead(0, nullptr, 4, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(FileTest, PathInfoGivesAttributesLocalTimesAndFullNames)
{
    std::filesystem::create_directory(dDir + "/Sub");
    writeFile(dDir + "/Sub/File.Txt", "12345");
    FILESTATUS3 status;
    // The name is relative, uses a forward slash and has the wrong case, so the query must go
    // through the same mapping as other calls.
    ASSERT_EQ(DosQueryPathInfo("d:sub/FILE.TXT", FIL_STANDARD, &status, sizeof status),
        NO_ERROR);
    EXPECT_EQ(status.cbFile, 5u);
    EXPECT_EQ(status.attrFile, static_cast<ULONG>(FILE_NORMAL));
    struct stat st;
    ASSERT_EQ(stat((dDir + "/Sub/File.Txt").c_str(), &st), 0);
    struct tm local;
    // File times are given in local time, so the expected fields are taken from localtime_r and
    // not from UTC.
    localtime_r(&st.st_mtime, &local);
    // The packed year counts from 1980 and tm_year from 1900; tm_mon starts at 0 where the packed
    // month starts at 1.
    EXPECT_EQ(status.fdateLastWrite.year + 1980, local.tm_year + 1900);
    EXPECT_EQ(status.fdateLastWrite.month, local.tm_mon + 1);
    EXPECT_EQ(status.fdateLastWrite.day, local.tm_mday);
    EXPECT_EQ(status.ftimeLastWrite.hours, local.tm_hour);
    EXPECT_EQ(status.ftimeLastWrite.minutes, local.tm_min);
    // Seconds are stored in units of two, so 37 seconds becomes 18 and the odd second is lost.
    EXPECT_EQ(status.ftimeLastWrite.twosecs, local.tm_sec / 2);

    ASSERT_EQ(DosQueryPathInfo("D:\\SUB", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.attrFile, static_cast<ULONG>(FILE_DIRECTORY));
    // A leading dot has no meaning here: it does not make a file hidden.
    writeFile(dDir + "/.hidden", "");
    ASSERT_EQ(DosQueryPathInfo("D:\\.hidden", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.attrFile, static_cast<ULONG>(FILE_NORMAL));

    char full[CCHMAXPATH];
    // "x" does not exist, yet "x/.." is removed, so the name is reduced as text. The result has an
    // upper-case drive letter, backslashes and the spelling found on disk.
    ASSERT_EQ(DosQueryPathInfo("d:sub/./x/../file.txt", FIL_QUERYFULLNAME, full, sizeof full),
        NO_ERROR);
    EXPECT_STREQ(full, "D:\\Sub\\File.Txt");
    // The full name needs 15 characters and a terminator, so 5 bytes are too few.
    EXPECT_EQ(DosQueryPathInfo("d:sub/file.txt", FIL_QUERYFULLNAME, full, 5),
        ERROR_BUFFER_OVERFLOW);
    // A missing last component gives "file not found", a missing directory before it "path not
    // found". Callers can rely on the difference.
    EXPECT_EQ(DosQueryPathInfo("D:\\sub\\nothing", FIL_STANDARD, &status, sizeof status),
        ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo("D:\\none\\nothing", FIL_STANDARD, &status, sizeof status),
        ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosQueryPathInfo("D:\\sub", FIL_STANDARD, &status, 4), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryPathInfo("D:\\sub", 7, &status, sizeof status), ERROR_INVALID_LEVEL);
}

TEST_F(FileTest, SetPathInfoChangesTimesAndReadOnly)
{
    writeFile(dDir + "/f", "x");
    FILESTATUS3 status;
    // The structure is filled by a query first, so the fields that the test does not change hold
    // valid values when it is written back.
    ASSERT_EQ(DosQueryPathInfo("D:\\f", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    status.fdateLastWrite.year = 2001 - 1980;
    status.fdateLastWrite.month = 2;
    status.fdateLastWrite.day = 3;
    status.ftimeLastWrite.hours = 4;
    status.ftimeLastWrite.minutes = 5;
    // Three units of two seconds, so the time set is 04:05:06.
    status.ftimeLastWrite.twosecs = 3;
    status.attrFile = FILE_READONLY;
    ASSERT_EQ(DosSetPathInfo("D:\\f", FIL_STANDARD, &status, sizeof status, 0), NO_ERROR);
    FILESTATUS3 after;
    ASSERT_EQ(DosQueryPathInfo("D:\\f", FIL_STANDARD, &after, sizeof after), NO_ERROR);
    EXPECT_EQ(after.attrFile, static_cast<ULONG>(FILE_READONLY));
    EXPECT_EQ(after.fdateLastWrite.year, 21);
    EXPECT_EQ(after.fdateLastWrite.day, 3);
    EXPECT_EQ(after.ftimeLastWrite.hours, 4);
    EXPECT_EQ(after.ftimeLastWrite.twosecs, 3);
    after.attrFile = FILE_NORMAL;
    // The file is read-only at this point, and that must not prevent the attribute from being
    // cleared again.
    ASSERT_EQ(DosSetPathInfo("D:\\f", FIL_STANDARD, &after, sizeof after, 0), NO_ERROR);
    ASSERT_EQ(DosQueryPathInfo("D:\\f", FIL_STANDARD, &status, sizeof status), NO_ERROR);
    EXPECT_EQ(status.attrFile, static_cast<ULONG>(FILE_NORMAL));
    EXPECT_EQ(DosSetPathInfo("D:\\missing", FIL_STANDARD, &status, sizeof status, 0),
        ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, DeleteMoveCopyAndDirectories)
{
    ASSERT_EQ(DosCreateDir("D:\\new", nullptr), NO_ERROR);
    EXPECT_EQ(DosCreateDir("D:\\new", nullptr), ERROR_FILE_EXISTS);
    EXPECT_EQ(DosCreateDir("D:\\none\\new", nullptr), ERROR_PATH_NOT_FOUND);
    writeFile(dDir + "/new/a.txt", "text");

    EXPECT_EQ(DosCopy("D:\\new\\a.txt", "D:\\b.txt", 0), NO_ERROR);
    EXPECT_EQ(readFile(dDir + "/b.txt"), "text");
    // Without a flag, a copy never replaces an existing target.
    EXPECT_EQ(DosCopy("D:\\new\\a.txt", "D:\\b.txt", 0), ERROR_FILE_EXISTS);
    // The old contents are longer than the new, so a copy that failed to truncate would leave a
    // visible tail behind "text".
    writeFile(dDir + "/b.txt", "other longer text");
    EXPECT_EQ(DosCopy("D:\\new\\a.txt", "D:\\b.txt", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(readFile(dDir + "/b.txt"), "text");
    EXPECT_EQ(DosCopy("D:\\new\\a.txt", "D:\\b.txt", DCPY_APPEND), NO_ERROR);
    EXPECT_EQ(readFile(dDir + "/b.txt"), "texttext");
    EXPECT_EQ(DosCopy("D:\\missing", "D:\\c.txt", 0), ERROR_FILE_NOT_FOUND);

    // The host's rename would silently replace the target, so a move has to test for it first.
    EXPECT_EQ(DosMove("D:\\b.txt", "D:\\new\\a.txt"), ERROR_FILE_EXISTS);
    EXPECT_EQ(DosMove("D:\\b.txt", "D:\\new\\c.txt"), NO_ERROR);
    EXPECT_EQ(readFile(dDir + "/new/c.txt"), "texttext");
    // On this drive C.TXT also matches the source c.txt. A change of case alone must be let
    // through and not refused as an existing target.
    EXPECT_EQ(DosMove("D:\\new\\c.txt", "D:\\new\\C.TXT"), NO_ERROR);
    EXPECT_TRUE(std::filesystem::exists(dDir + "/new/C.TXT"));
    // Both drives may lie on one host file system, where a rename would work, so the refusal must
    // depend on the drive letters.
    EXPECT_EQ(DosMove("D:\\new\\a.txt", "E:\\a.txt"), ERROR_NOT_SAME_DEVICE);

    // The directory still holds files. DosDelete refuses it as well, because it removes files
    // only.
    EXPECT_EQ(DosDeleteDir("D:\\new"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosDelete("D:\\new"), ERROR_ACCESS_DENIED);
    // The name is matched without regard to case and removes a.txt, which is why the second
    // attempt below finds nothing.
    EXPECT_EQ(DosDelete("D:\\new\\A.TXT"), NO_ERROR);
    EXPECT_EQ(DosDelete("D:\\new\\C.txt"), NO_ERROR);
    EXPECT_EQ(DosDelete("D:\\new\\a.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(DosDelete("D:\\none\\a.txt"), ERROR_PATH_NOT_FOUND);
    ASSERT_EQ(DosSetCurrentDir("\\new"), NO_ERROR);
    // The host would allow removal of the working directory, so this rule is enforced by the
    // layer; after ".." the same call succeeds.
    EXPECT_EQ(DosDeleteDir("D:\\new"), ERROR_CURRENT_DIRECTORY);
    ASSERT_EQ(DosSetCurrentDir(".."), NO_ERROR);
    EXPECT_EQ(DosDeleteDir("D:\\new"), NO_ERROR);
    // A directory that is missing gives "path not found", where DosDelete gives "file not found"
    // for a missing file.
    EXPECT_EQ(DosDeleteDir("D:\\new"), ERROR_PATH_NOT_FOUND);
}

} // namespace
