// The conversion of OS/2 return codes into errno values.

#include "tclOS2Port.h"
#include <gtest/gtest.h>
#include <map>

namespace {

struct Case {
    ULONG code;
    int expected;
};

TEST(ConvertError, CodesTheCallersCompare)
{
    const Case cases[] = {
	{0, 0}, {2, ENOENT}, {3, ENOENT}, {5, EACCES}, {32, EACCES},
	{19, EROFS}, {20, EIO}, {86, EPERM}, {109, EPIPE}, {127, ESRCH},
	{128, ECHILD}, {129, ECHILD}, {132, ESPIPE}, {206, ENAMETOOLONG},
	{231, EAGAIN}, {233, EPIPE}, {234, EINVAL}, {235, EINVAL},
	{100000, EINVAL}, {0xFFFFFFFFu, EINVAL},
    };
    for (const Case &c : cases) {
	errno = -1;
	TclOS2ConvertError(c.code);
	EXPECT_EQ(errno, c.expected) << "code " << c.code;
    }
}

TEST(ConvertError, RowsOfTheTable)
{
    std::map<int, int> rows;
    for (ULONG code = 0; code < 235; code++) {
	TclOS2ConvertError(code);
	rows[errno]++;
    }
    EXPECT_EQ(rows[ENOENT], 28);
    EXPECT_EQ(rows[EACCES], 33);
    EXPECT_EQ(rows[EINVAL], 101);
    EXPECT_EQ(rows[EIO], 19);
    EXPECT_EQ(rows[EAGAIN], 15);	// 14 rows and EWOULDBLOCK's one
    EXPECT_EQ(rows[ENOMEM], 5);
    EXPECT_EQ(rows[EPIPE], 3);
    EXPECT_EQ(rows[ECHILD], 4);
    EXPECT_EQ(rows[0], 1);
}

TEST(ConvertError, EveryValueHasAPosixName)
{
    for (ULONG code = 1; code < 235; code++) {
	TclOS2ConvertError(code);
	EXPECT_STRNE(Tcl_ErrnoId(), "unknown error") << "code " << code;
    }
}

TEST(OpenTables, ActionOfTheOpenFlags)
{
    const struct {
	int mode;
	ULONG action;
    } cases[] = {
	{O_CREAT | O_EXCL, 0x10}, {O_CREAT | O_TRUNC | O_EXCL, 0x10},
	{O_CREAT | O_TRUNC, 0x12}, {O_CREAT, 0x11}, {O_TRUNC, 0x12},
	{O_TRUNC | O_EXCL, 0x12}, {0, 0x01}, {O_EXCL, 0x01},
	{O_APPEND | O_CREAT, 0x11},
    };
    for (const auto &c : cases) {
	EXPECT_EQ(TclOS2OpenAction(c.mode), c.action) << "mode " << c.mode;
    }
}

TEST(OpenTables, CodeReportedForAFailedOpen)
{
    const struct {
	ULONG rc;
	int mode;
	ULONG reported;
	int expectedErrno;
    } cases[] = {
	{2, 0, 2, ENOENT}, {3, O_CREAT, 2, ENOENT},
	{5, O_CREAT, 80, EEXIST}, {5, 0, 2, ENOENT},
	{12, O_CREAT, 80, EEXIST}, {32, 0, 2, ENOENT},
	{82, O_CREAT, 80, EEXIST}, {110, 0, 156, EACCES},
	{110, O_CREAT, 156, EACCES}, {4, 0, 156, EACCES},
    };
    for (const auto &c : cases) {
	ULONG reported = TclOS2MapOpenError(c.rc, c.mode);

	EXPECT_EQ(reported, c.reported) << "rc " << c.rc;
	TclOS2ConvertError(reported);
	EXPECT_EQ(errno, c.expectedErrno) << "rc " << c.rc;
    }
}

int
TimeZoneIn(const char *tz)
{
    setenv("TZ", tz, 1);
    return TclGetTimeZone(0);
}

TEST(TimeZoneDeathTest, MinutesWestOfGreenwich)
{
    // The runtime's zone is read once per process; each case gets one.
    EXPECT_EXIT(exit(TimeZoneIn("EST5") == 300 ? 0 : 1),
	    testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit(TimeZoneIn("CET-1") == -60 ? 0 : 1),
	    testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit(TimeZoneIn("UTC0") == 0 ? 0 : 1),
	    testing::ExitedWithCode(0), "");
}

} // namespace
