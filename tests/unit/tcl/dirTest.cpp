// The exported directory listing of the variant-A library, reached by its
// own symbol version; the C library's functions stay the process's.

#include <gtest/gtest.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Lists directories through the opendir, readdir and closedir exported under the version
// KORVEL_DIR, and checks that only normal files come back, with their size in d_off. The entry is
// declared here because its layout must match what those functions return, not the system's
// dirent. SetUp looks the functions up and builds the directories, and List takes a test through
// open, read and close. The last test calls the C library's functions by their plain names.
struct ListingEntry {
    int32_t d_ino;
    int32_t d_off;
    uint16_t d_reclen;
    char d_name[258];
};

using OpenProc = void *(*)(const char *);
using ReadProc = ListingEntry *(*)(void *);
using CloseProc = int (*)(void *);

class Listing : public testing::Test {
protected:
    void SetUp() override
    {
	openDir = (OpenProc) dlvsym(RTLD_DEFAULT, "opendir", "KORVEL_DIR");
	readDir = (ReadProc) dlvsym(RTLD_DEFAULT, "readdir", "KORVEL_DIR");
	closeDir = (CloseProc) dlvsym(RTLD_DEFAULT, "closedir", "KORVEL_DIR");
	// Stops the test before a null pointer could be called.
	ASSERT_TRUE(openDir && readDir && closeDir);
	host = std::string(getenv("TEMP") + 2) + "/listing";
	mkdir(host.c_str(), 0777);
	mkdir((host + "/files").c_str(), 0777);
	mkdir((host + "/files/sub").c_str(), 0777);
	std::ofstream(host + "/files/one.txt") << "12345";
	mkdir((host + "/dirsonly").c_str(), 0777);
	mkdir((host + "/dirsonly/a").c_str(), 0777);
	os2 = "C:" + host;
    }

    std::vector<std::pair<std::string, int>> List(const std::string &dir)
    {
	std::vector<std::pair<std::string, int>> entries;
	void *d = openDir(dir.c_str());

	EXPECT_NE(d, nullptr) << dir;
	// EXPECT_NE records the failure but carries on, so the null handle needs its own way out.
	if (d == nullptr) {
	    return entries;
	}
	while (ListingEntry *e = readDir(d)) {
	    EXPECT_EQ(e->d_ino, 0);
	    // The name is copied into a string, so the list stays valid after the directory is closed.
	    entries.emplace_back(e->d_name, e->d_off);
	}
	EXPECT_EQ(closeDir(d), 0);
	return entries;
    }

    OpenProc openDir = nullptr;
    ReadProc readDir = nullptr;
    CloseProc closeDir = nullptr;
    std::string host, os2;
};

TEST_F(Listing, NormalFilesOnlyWithTheirSizes)
{
    // The directory also holds sub, which must be left out. The size 5 is the length of "12345".
    auto entries = List(os2 + "\\files");

    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, "one.txt");
    EXPECT_EQ(entries[0].second, 5);
}

TEST_F(Listing, ADirectoryOfDirectoriesIsEmpty)
{
    EXPECT_TRUE(List(os2 + "\\dirsonly").empty());
}

TEST_F(Listing, AMissingDirectoryCannotBeOpened)
{
    EXPECT_EQ(openDir((os2 + "\\no-such-dir").c_str()), nullptr);
}

TEST_F(Listing, TheCLibraryKeepsItsOwn)
{
    // The directory holds nothing but directories, so the other listing would find no entries
    // here, while the C library counts four.
    DIR *d = opendir(host.c_str());
    int count = 0;

    ASSERT_NE(d, nullptr);
    while (readdir(d) != nullptr) {
	count++;
    }
    EXPECT_EQ(closedir(d), 0);
    EXPECT_EQ(count, 4);	// ".", "..", files, dirsonly
}

} // namespace
