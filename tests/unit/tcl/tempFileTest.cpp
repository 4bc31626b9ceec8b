// Temporary files of pipelines: contents with CR LF, names, deletion.

#include "fixture.h"
#include <dirent.h>
#include <string>

namespace {

// Creates the temporary files of pipelines and checks their contents, inheritance, removal on
// closing and failure without a usable directory. Contents reads from the current position to the
// end, so a new file must come back positioned at its start, and a second call would find nothing.
// CountTempFiles looks at the whole TEMP directory, so its result is only useful as a difference
// between two moments.
class TempFile : public TclLibrary {
protected:
    static std::string Contents(TclFile file)
    {
	std::string text;
	char buffer[256];
	ULONG got;

	// At the end of the file DosRead succeeds with a count of 0, which is what ends the loop.
	while (DosRead(TclOS2FileHandle(file), buffer, sizeof(buffer), &got)
		== NO_ERROR && got > 0) {
	    text.append(buffer, got);
	}
	return text;
    }

    // Temporary files in the TEMP directory (a host path after "C:").
    static int CountTempFiles()
    {
	const char *temp = getenv("TEMP");
	DIR *dir = opendir(temp + 2);
	int count = 0;

	if (dir == nullptr) {
	    return -1;
	}
	while (struct dirent *entry = readdir(dir)) {
	    std::string name = entry->d_name;

	    // Three letters, four free characters and ".TMP" make 11. The length is tested first
	    // because substr(7) would throw on a shorter name.
	    if (name.rfind("Tcl", 0) == 0 && name.size() == 11
		    && name.substr(7) == ".TMP") {
		count++;
	    }
	}
	closedir(dir);
	return count;
    }
};

TEST_F(TempFile, LineFeedsBecomeCRLF)
{
    // Each line feed gets a carriage return in front even if one is there already, so "x\r\n"
    // becomes "x\r\r\n". Null contents give an empty file, the same as an empty string.
    const struct {
	const char *contents;
	const char *expected;
    } cases[] = {
	{"a\nb", "a\r\nb"}, {"end\n", "end\r\n"}, {"x\r\n", "x\r\r\n"},
	{"", ""}, {nullptr, ""}, {"\n\n", "\r\n\r\n"},
    };
    for (const auto &c : cases) {
	TclFile file = TclpCreateTempFile(c.contents);

	ASSERT_NE(file, nullptr);
	EXPECT_EQ(Contents(file), c.expected);
	EXPECT_EQ(TclpCloseFile(file), 0);
    }
}

TEST_F(TempFile, TwoAtOnceAreDistinctAndGoWhenClosed)
{
    int before = CountTempFiles();
    TclFile first = TclpCreateTempFile("first");
    TclFile second = TclpCreateTempFile("second");

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountTempFiles(), before + 2);
    EXPECT_EQ(Contents(first), "first");
    EXPECT_EQ(Contents(second), "second");
    EXPECT_EQ(TclpCloseFile(first), 0);
    EXPECT_EQ(TclpCloseFile(second), 0);
    EXPECT_EQ(CountTempFiles(), before);
}

TEST_F(TempFile, IsInheritable)
{
    TclFile file = TclpCreateTempFile("x");
    ULONG state = 0;

    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DosQueryFHState(TclOS2FileHandle(file), &state), NO_ERROR);
    EXPECT_EQ(state & OPEN_FLAGS_NOINHERIT, 0u);
    TclpCloseFile(file);
}

TEST_F(TempFile, NeedsATemporaryDirectory)
{
    // Copied into strings because the pointers from getenv may not outlive the changes below. Both
    // variables must be set when the test starts.
    std::string temp = getenv("TEMP"), tmp = getenv("TMP");

    unsetenv("TEMP");
    unsetenv("TMP");
    errno = 0;
    EXPECT_EQ(TclpCreateTempFile("x"), nullptr);
    EXPECT_EQ(errno, EINVAL);

    // TMP is still unset here and cannot stand in. The 400 added letters make the path too long,
    // which must be reported as such.
    setenv("TEMP", (temp + "\\" + std::string(400, 'd')).c_str(), 1);
    EXPECT_EQ(TclpCreateTempFile("x"), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);

    // Later tests in the same process read these variables.
    setenv("TEMP", temp.c_str(), 1);
    setenv("TMP", tmp.c_str(), 1);
}

TEST_F(TempFile, RedirectionFilesAreNotInherited)
{
    std::string name = std::string(getenv("TEMP")) + "\\redirect.txt";
    TclFile file = TclpOpenFile(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    ULONG state = 0;

    ASSERT_NE(file, nullptr);
    DosQueryFHState(TclOS2FileHandle(file), &state);
    // The opposite of the temporary files above: the flag is set, so child processes do not get
    // this handle.
    EXPECT_NE(state & OPEN_FLAGS_NOINHERIT, 0u);
    EXPECT_EQ(TclpCloseFile(file), 0);

    errno = 0;
    // The file exists from the first open, so O_EXCL must make this one fail.
    EXPECT_EQ(TclpOpenFile(name.c_str(), O_WRONLY | O_CREAT | O_EXCL),
	    nullptr);
    EXPECT_NE(errno, 0);
    // O_ACCMODE is the mask of the access bits and names none of the three access modes, so it is
    // refused as invalid.
    EXPECT_EQ(TclpOpenFile(name.c_str(), O_ACCMODE), nullptr);
    EXPECT_EQ(errno, EINVAL);
    DosDelete(name.c_str());
}

} // namespace
