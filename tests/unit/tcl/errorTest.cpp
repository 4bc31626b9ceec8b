// The conversion of OS/2 return codes into errno values.

#include "tclOS2Port.h"
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace {

// Checks how OS/2 return codes become errno values, how open flags become an open action, which
// code a failed open reports, and the time zone offset. The first two tests share one pattern: put
// -1 in errno, convert a code, compare errno. The time zone cases each run in a child process,
// which hands its verdict back as the exit status.
struct Case {
    ULONG code;
    int expected;
};

TEST(ConvertError, CodesTheCallersCompare)
{
    // The codes 235, 100000 and 0xFFFFFFFF lie past the end of the table in the next test and must
    // fall back to EINVAL.
    const Case cases[] = {
	{0, 0}, {2, ENOENT}, {3, ENOENT}, {5, EACCES}, {32, EACCES},
	{19, EROFS}, {20, EIO}, {86, EPERM}, {109, EPIPE}, {127, ESRCH},
	{128, ECHILD}, {129, ECHILD}, {132, ESPIPE}, {206, ENAMETOOLONG},
	{231, EAGAIN}, {233, EPIPE}, {234, EINVAL}, {235, EINVAL},
	{100000, EINVAL}, {0xFFFFFFFFu, EINVAL},
    };
    for (const Case &c : cases) {
	// Since -1 is never expected, a conversion that left errno untouched would show up, for code 0
	// as well.
	errno = -1;
	TclOS2ConvertError(c.code);
	EXPECT_EQ(errno, c.expected) << "code " << c.code;
    }
}

// The table grouped by errno value: each row lists the return codes that
// map to it (ranges inclusive).  Every code from 0 to 234 is in one row.
TEST(ConvertError, EveryCodeOfTheTable)
{
    const struct {
	int expected;
	const char *codes;
    } rows[] = {
	{0, "0"},
	{ENOENT, "2 3 15 18 35 36 50 53 55 63 64 66-68 84 110 119 120 123-126"
	    " 159-161 165 174 175"},
	{EMFILE, "4 113"},
	{EACCES, "5 12 16 32 33 65 73 102 104 115 131 133-141 143-147 149 156"
	    " 158 167 192 196 197 212"},
	{EBADF, "6 114"},
	{ENOMEM, "7-9 14 75"},
	{E2BIG, "10"},
	{ENOEXEC, "11"},
	{EXDEV, "17 107"},
	{EROFS, "19"},
	{EIO, "20 22-27 29-31 34 38 57-59 69 83 88 111"},
	{EAGAIN, "21 28 51 54 56 70 72 74 89 99 108 142 148 170"},
	{EWOULDBLOCK, "231"},
	{ENOSPC, "39 61 62 82 112"},
	{EEXIST, "52 80 85 101 183"},
	{EPERM, "86"},
	{EPIPE, "109 230 233"},
	{ESRCH, "127"},
	{ECHILD, "128 129 184 228"},
	{ESPIPE, "132"},
	{ERANGE, "194 199"},
	{ENAMETOOLONG, "206 208"},
	{EINVAL, "1 13 37 40-49 60 71 76-79 81 87 90-98 100 103 105 106"
	    " 116-118 121 122 130 150-155 157 162-164 166 168 169 171-173"
	    " 176-182 185-191 193 195 198 200-205 207 209-211 213-227 229 232"
	    " 234"},
    };
    std::map<ULONG, int> listed;
    for (const auto &row : rows) {
	std::istringstream words(row.codes);
	std::string word;
	while (words >> word) {
	    // stoul stops at the dash, so "66-68" gives first 66 and last 68 and lists three codes. A
	    // word without a dash lists just one.
	    ULONG first = std::stoul(word), last = first;
	    std::string::size_type dash = word.find('-');
	    if (dash != std::string::npos) {
		last = std::stoul(word.substr(dash + 1));
	    }
	    for (ULONG code = first; code <= last; code++) {
		// Without this check a code in two rows would silently keep the later value.
		EXPECT_EQ(listed.count(code), 0u) << "code " << code << " twice";
		listed[code] = row.expected;
	    }
	}
    }
    // The codes 0 to 234 make 235 entries. With fewer, some code is missing from the rows and
    // would go untested.
    ASSERT_EQ(listed.size(), 235u);
    for (const auto &[code, expected] : listed) {
	errno = -1;
	TclOS2ConvertError(code);
	EXPECT_EQ(errno, expected) << "code " << code;
    }
}

TEST(ConvertError, EveryValueHasAPosixName)
{
    // Code 0 is left out because it sets errno to 0, which is no error and has no name.
    for (ULONG code = 1; code < 235; code++) {
	TclOS2ConvertError(code);
	EXPECT_STRNE(Tcl_ErrnoId(), "unknown error") << "code " << code;
    }
}

TEST(OpenTables, ActionOfTheOpenFlags)
{
    // O_EXCL matters only together with O_CREAT, where it also wins over O_TRUNC and gives 0x10.
    // On its own it gives 0x01, the same as no flags, and with O_TRUNC alone the result stays
    // 0x12.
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
    // The same code can be reported differently depending on O_CREAT: 5 becomes 80 with it and 2
    // without. Codes 110 and 4 become 156, and 110 does so with or without the flag.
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
	// The reported code goes through the conversion too, so that each case covers the whole way to
	// errno: 80 ends as EEXIST, 156 as EACCES.
	TclOS2ConvertError(reported);
	EXPECT_EQ(errno, c.expectedErrno) << "rc " << c.rc;
    }
}

// TZ must be set before the first time call of the process. Its sign counts westward, so EST5 is 5
// times 60, or 300 minutes, and CET-1 is -60.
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
