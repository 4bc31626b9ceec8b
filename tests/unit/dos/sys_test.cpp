/* System values, environment, search paths and sleeping. */

#include "dostest.h"

#include <ctime>
#include <sys/stat.h>

namespace {

using SysTest = DriveTest;

// Checks the values the system reports about itself, the environment lookup, the search for a file
// along a path list, and the return codes of sleeping and beeping. Query results are read back
// from plain ULONG arrays, searches from a character buffer that is used again from call to call.
// Settings reach the calls through environment variables, which each test removes again because
// the process shares them. The search test lays out its files on drives D: and E: first, and its
// later steps depend on the current directory set halfway.
TEST_F(SysTest, SystemValuesInOneCall)
{
    ULONG values[QSV_MAX];
    ASSERT_EQ(DosQuerySysInfo(1, QSV_MAX, values, sizeof values), NO_ERROR);
    // The range starts at 1, so the value with index n is at values[n - 1].
    EXPECT_EQ(values[QSV_MAX_PATH_LENGTH - 1], 260u);
    EXPECT_EQ(values[QSV_MAX_COMP_LENGTH - 1], 255u);
    // 20.40 is the version given when OS2_VERSION isn't set.
    EXPECT_EQ(values[QSV_VERSION_MAJOR - 1], 20u);
    EXPECT_EQ(values[QSV_VERSION_MINOR - 1], 40u);
    // Drives count from 1 for A:, so 3 is C:.
    EXPECT_EQ(values[QSV_BOOT_DRIVE - 1], 3u);
    EXPECT_GT(values[QSV_PAGE_SIZE - 1], 0u);
    EXPECT_GT(values[QSV_TOTPHYSMEM - 1], 0u);

    ULONG clock[2];
    time_t before = time(nullptr);
    ASSERT_EQ(DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_HIGH, clock, 8), NO_ERROR);
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // The clock is read before and after, so the test holds even if a second passes in between.
    uint64_t seconds = clock[0] | (static_cast<uint64_t>(clock[1]) << 32);
    EXPECT_GE(seconds, static_cast<uint64_t>(before));
    EXPECT_LE(seconds, static_cast<uint64_t>(time(nullptr)));
}

TEST_F(SysTest, VersionComesFromTheSetting)
{
    setenv("OS2_VERSION", "20.30", 1);
    ULONG version[2];
    ASSERT_EQ(DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version, sizeof version),
        NO_ERROR);
    unsetenv("OS2_VERSION");
    // A range starting at QSV_VERSION_MAJOR fills the array from index 0, so the offset is
    // relative to the first value asked for.
    EXPECT_EQ(version[0], 20u);
    EXPECT_EQ(version[1], 30u);
}

TEST_F(SysTest, BadRangesAndShortBuffers)
{
    ULONG values[4];
    EXPECT_EQ(DosQuerySysInfo(0, 1, values, sizeof values), ERROR_INVALID_PARAMETER);
    // The first index lies after the last.
    EXPECT_EQ(DosQuerySysInfo(5, 4, values, sizeof values), ERROR_INVALID_PARAMETER);
    // This buffer is also too short, so the answer shows that the range is checked before the
    // size.
    EXPECT_EQ(DosQuerySysInfo(1, QSV_MAX + 1, values, sizeof values), ERROR_INVALID_PARAMETER);
    // Five values need 20 bytes and the array has 16.
    EXPECT_EQ(DosQuerySysInfo(1, 5, values, sizeof values), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQuerySysInfo(1, 1, nullptr, 4), ERROR_INVALID_PARAMETER);
}

TEST_F(SysTest, ScanEnvSeesTheEnvironment)
{
    setenv("DOSTEST_VALUE", "C:\\tmp", 1);
    PCSZ value = nullptr;
    ASSERT_EQ(DosScanEnv("DOSTEST_VALUE", &value), NO_ERROR);
    EXPECT_STREQ(value, "C:\\tmp");
    unsetenv("DOSTEST_VALUE");
    EXPECT_EQ(DosScanEnv("DOSTEST_VALUE", &value), ERROR_ENVVAR_NOT_FOUND);
    EXPECT_EQ(DosScanEnv(nullptr, &value), ERROR_INVALID_PARAMETER);
}

TEST_F(SysTest, SearchPathFindsRegularFilesInOs2Form)
{
    // Tool.EXE is a directory on purpose: a search for tool.exe has to pass over it in D:\bin and
    // go on to the file in E:\bin.
    std::filesystem::create_directories(dDir + "/bin/Tool.EXE");
    std::filesystem::create_directories(eDir + "/bin");
    std::filesystem::create_directories(dDir + "/here");
    writeFile(dDir + "/bin/Prog.Exe", "");
    writeFile(eDir + "/bin/tool.exe", "");
    writeFile(dDir + "/here/prog.exe", "");
    char found[CCHMAXPATH];

    ASSERT_EQ(DosSearchPath(SEARCH_PATH, "D:\\bin;E:\\bin", "PROG.EXE",
        reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR);
    // The result has the stored case, not the case asked for.
    EXPECT_STREQ(found, "D:\\bin\\Prog.Exe");
    ASSERT_EQ(DosSearchPath(SEARCH_PATH, "D:\\bin;E:\\bin", "tool.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR);
    EXPECT_STREQ(found, "E:\\bin\\tool.exe");
    ASSERT_EQ(DosSetCurrentDir("\\here"), NO_ERROR);
    // Both D:\here and D:\bin hold a matching file; the current directory is searched first and
    // wins.
    ASSERT_EQ(DosSearchPath(SEARCH_CUR_DIRECTORY | SEARCH_IGNORENETERRS, "D:\\bin", "prog.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR);
    EXPECT_STREQ(found, "D:\\here\\prog.exe");
    EXPECT_EQ(DosSearchPath(SEARCH_CUR_DIRECTORY, "", "tool.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), ERROR_FILE_NOT_FOUND);

    // A host list is separated by colons, yet the result still comes back in drive form.
    std::string hostList = "/nonexistent:" + eDir + "/bin";
    ASSERT_EQ(DosSearchPath(SEARCH_PATH, hostList.c_str(), "tool.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR);
    EXPECT_STREQ(found, "E:\\bin\\tool.exe");
    /* Both forms in one list; a drive's colon is no separator. */
    for (const char *list : {"/nonexistent:E:/bin", "E:/bin", "D:/none;E:/bin"}) {
        ASSERT_EQ(DosSearchPath(SEARCH_PATH, list, "tool.exe",
            reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR) << list;
        EXPECT_STREQ(found, "E:\\bin\\tool.exe") << list;
    }

    // With SEARCH_ENVIRONMENT the second argument is the name of a variable that holds the list,
    // not the list itself.
    setenv("DOSTEST_PATH", "D:\\BIN;e:\\bin", 1);
    ASSERT_EQ(DosSearchPath(SEARCH_ENVIRONMENT, "DOSTEST_PATH", "tool.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), NO_ERROR);
    EXPECT_STREQ(found, "E:\\bin\\tool.exe");
    unsetenv("DOSTEST_PATH");
    EXPECT_EQ(DosSearchPath(SEARCH_ENVIRONMENT, "DOSTEST_PATH", "tool.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), ERROR_ENVVAR_NOT_FOUND);
    // D:\bin\Prog.Exe needs 16 bytes with its NUL, so 6 are too few.
    EXPECT_EQ(DosSearchPath(SEARCH_PATH, "D:\\bin", "prog.exe",
        reinterpret_cast<PBYTE>(found), 6), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosSearchPath(0x80, "D:\\bin", "prog.exe",
        reinterpret_cast<PBYTE>(found), sizeof found), ERROR_INVALID_PARAMETER);
}

TEST_F(SysTest, SleepAndBeepReturn)
{
    EXPECT_EQ(DosSleep(0), NO_ERROR);
    EXPECT_EQ(DosSleep(1), NO_ERROR);
    // A duration of 0 is valid, while a frequency of 5 is refused. No elapsed time is measured.
    EXPECT_EQ(DosBeep(770, 0), NO_ERROR);
    EXPECT_EQ(DosBeep(5, 10), ERROR_INVALID_FREQUENCY);
}

} // namespace
