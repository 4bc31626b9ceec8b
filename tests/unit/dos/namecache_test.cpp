/* Names found without regard to case stay the file system's answer of now:
   directories changed behind the stand-in's back, twins that differ only
   in case, a very large directory, and the stand-in's own changes. */

#include "nametest.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

class NameCacheTest : public NameTest {
protected:
    /* Changes made by another process: straight on the host. */
    void outsideCreate(const std::string &leaf)
    {
        writeFile(dDir + "/dir/" + leaf, "");
    }
};

TEST_F(NameCacheTest, DirectoryChangedFromOutsideBetweenLookUps)
{
    outsideCreate("Report.TXT");
    EXPECT_EQ(fullName("D:\\dir\\report.txt"), "D:\\dir\\Report.TXT");
    EXPECT_EQ(status("D:\\dir\\REPORT.txt"), NO_ERROR);

    /* Renamed: the old stored name is not handed out again. */
    ASSERT_EQ(rename((dDir + "/dir/Report.TXT").c_str(), (dDir + "/dir/Other.txt").c_str()), 0);
    EXPECT_EQ(status("D:\\dir\\report.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(fullName("D:\\dir\\report.txt"), "D:\\dir\\report.txt");
    EXPECT_EQ(fullName("D:\\dir\\OTHER.TXT"), "D:\\dir\\Other.txt");

    /* Deleted. */
    ASSERT_EQ(unlink((dDir + "/dir/Other.txt").c_str()), 0);
    EXPECT_EQ(status("D:\\dir\\other.txt"), ERROR_FILE_NOT_FOUND);

    /* Created in another case after a miss was answered. */
    EXPECT_EQ(status("D:\\dir\\late.txt"), ERROR_FILE_NOT_FOUND);
    outsideCreate("LATE.txt");
    EXPECT_EQ(status("D:\\dir\\late.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\late.txt"), "D:\\dir\\LATE.txt");
}

TEST_F(NameCacheTest, OutsideChangesAfterOwnChangesAreSeen)
{
    for (int i = 0; i < 50; i++) {
        std::string own = "D:\\dir\\own" + std::to_string(i);
        ASSERT_EQ(create(own.c_str()), NO_ERROR);
        std::string leaf = "Twin" + std::to_string(i);
        outsideCreate(leaf);
        std::string asked = "D:\\dir\\TWIN" + std::to_string(i);
        ASSERT_EQ(fullName(asked.c_str()), "D:\\dir\\" + leaf) << i;
        /* Creating the twin in another case finds the stored one. */
        ASSERT_EQ(create(asked.c_str()), ERROR_OPEN_FAILED) << i;
    }
}

TEST_F(NameCacheTest, TwinsThatDifferOnlyInCase)
{
    outsideCreate("mixed.TXT");
    outsideCreate("Mixed.txt");
    /* The smallest stored spelling answers for the other spellings, an
       exact one for itself. */
    EXPECT_EQ(fullName("D:\\dir\\MIXED.TXT"), "D:\\dir\\Mixed.txt");
    EXPECT_EQ(fullName("D:\\dir\\mixed.TXT"), "D:\\dir\\mixed.TXT");
    /* One of them goes: the other answers at once. */
    ASSERT_EQ(DosDelete("D:\\dir\\Mixed.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\MIXED.TXT"), "D:\\dir\\mixed.TXT");
    ASSERT_EQ(unlink((dDir + "/dir/mixed.TXT").c_str()), 0);
    EXPECT_EQ(status("D:\\dir\\MIXED.TXT"), ERROR_FILE_NOT_FOUND);
}

TEST_F(NameCacheTest, OwnCreateRenameAndDeleteKeepNamesCurrent)
{
    ASSERT_EQ(create("D:\\dir\\First.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\FIRST.TXT"), "D:\\dir\\First.txt");
    EXPECT_EQ(create("D:\\dir\\first.TXT"), ERROR_OPEN_FAILED);

    ASSERT_EQ(DosMove("D:\\dir\\first.txt", "D:\\dir\\Second.txt"), NO_ERROR);
    EXPECT_EQ(status("D:\\dir\\FIRST.TXT"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(fullName("D:\\dir\\second.TXT"), "D:\\dir\\Second.txt");

    /* A change of case only. */
    ASSERT_EQ(DosMove("D:\\dir\\second.txt", "D:\\dir\\SECOND.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\second.TXT"), "D:\\dir\\SECOND.txt");

    ASSERT_EQ(DosDelete("D:\\dir\\Second.TXT"), NO_ERROR);
    EXPECT_EQ(status("D:\\dir\\second.txt"), ERROR_FILE_NOT_FOUND);

    ASSERT_EQ(DosCreateDir("D:\\dir\\Sub", nullptr), NO_ERROR);
    ASSERT_EQ(create("D:\\DIR\\SUB\\Inner.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\sub\\inner.txt"), "D:\\dir\\Sub\\Inner.txt");
    ASSERT_EQ(DosDelete("D:\\dir\\sub\\inner.txt"), NO_ERROR);
    ASSERT_EQ(DosDeleteDir("D:\\dir\\SUB"), NO_ERROR);
    EXPECT_EQ(status("D:\\dir\\sub"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(status("D:\\dir\\sub\\inner.txt"), ERROR_PATH_NOT_FOUND);
}

TEST_F(NameCacheTest, ReplacedDirectoryIsReadAgain)
{
    std::filesystem::create_directories(dDir + "/dir/Inner");
    writeFile(dDir + "/dir/Inner/Old.txt", "");
    EXPECT_EQ(fullName("D:\\dir\\inner\\old.txt"), "D:\\dir\\Inner\\Old.txt");
    std::filesystem::remove_all(dDir + "/dir/Inner");
    std::filesystem::create_directories(dDir + "/dir/Inner");
    writeFile(dDir + "/dir/Inner/New.txt", "");
    EXPECT_EQ(status("D:\\dir\\inner\\old.txt"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(fullName("D:\\dir\\inner\\new.txt"), "D:\\dir\\Inner\\New.txt");
}

TEST_F(NameCacheTest, HundredThousandEntries)
{
    const int count = 100000;
    std::string dir = dDir + "/big";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; i++) {
        char leaf[32];
        snprintf(leaf, sizeof leaf, "/Entry%06d.Dat", i);
        int fd = open((dir + leaf).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    EXPECT_EQ(fullName("D:\\big\\entry000000.dat"), "D:\\big\\Entry000000.Dat");
    EXPECT_EQ(fullName("D:\\big\\ENTRY099999.DAT"), "D:\\big\\Entry099999.Dat");
    EXPECT_EQ(status("D:\\big\\entry100000.dat"), ERROR_FILE_NOT_FOUND);
    /* Thousands of misses and of new names cost look-ups, not reads. */
    for (int i = 0; i < 2000; i++) {
        std::string name = "D:\\big\\new" + std::to_string(i) + ".dat";
        ASSERT_EQ(status(name.c_str()), ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(create(name.c_str()), NO_ERROR);
    }
    unlink((dir + "/Entry050000.Dat").c_str());
    EXPECT_EQ(status("D:\\big\\entry050000.dat"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(fullName("D:\\big\\NEW1999.DAT"), "D:\\big\\new1999.dat");
}

TEST_F(NameCacheTest, MissingNamesGiveFileOrPathNotFound)
{
    struct {
        const char *name;
        APIRET rc;
    } cases[] = {
        {"D:\\dir\\nothing", ERROR_FILE_NOT_FOUND},
        {"D:\\DIR\\nothing", ERROR_FILE_NOT_FOUND},
        {"D:\\nodir\\nothing", ERROR_PATH_NOT_FOUND},
        {"D:\\nodir\\deeper\\nothing", ERROR_PATH_NOT_FOUND},
        {"E:\\nothing", ERROR_FILE_NOT_FOUND},
        {"E:\\nodir\\nothing", ERROR_PATH_NOT_FOUND},
    };
    writeFile(dDir + "/plain", "");
    for (const auto &c : cases) {
        EXPECT_EQ(status(c.name), c.rc) << c.name;
        /* Asked right after its full name, as a shell does. */
        EXPECT_NE(fullName(c.name), "?");
        EXPECT_EQ(status(c.name), c.rc) << c.name;
    }
    EXPECT_NE(status("D:\\plain\\below"), NO_ERROR);
}

TEST_F(NameCacheTest, FullNameThenCreateSeesTheNewFile)
{
    /* A miss kept from the full-name query does not outlive a create. */
    EXPECT_EQ(fullName("D:\\dir\\fresh.txt"), "D:\\dir\\fresh.txt");
    ASSERT_EQ(create("D:\\dir\\fresh.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\fresh.txt"), "D:\\dir\\fresh.txt");
    EXPECT_EQ(status("D:\\dir\\fresh.txt"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\FRESH.txt"), "D:\\dir\\fresh.txt");
    ASSERT_EQ(create("D:\\dir\\FRESH.txt"), ERROR_OPEN_FAILED);
}

TEST_F(NameCacheTest, FullNameServesEveryFormOfTheSameName)
{
    /* The call after the full-name query may name the file drive-less,
       relative or in slashes: each answers for the name it means. */
    ASSERT_EQ(DosSetCurrentDir("D:\\dir"), NO_ERROR);
    writeFile(dDir + "/there.txt", "");
    for (const char *form : {"\\dir\\gone.txt", "gone.txt", "d:/dir/gone.txt",
            ".\\gone.txt"}) {
        EXPECT_EQ(fullName(form), "D:\\dir\\gone.txt") << form;
        EXPECT_EQ(status(form), ERROR_FILE_NOT_FOUND) << form;
    }
    EXPECT_EQ(fullName("made.txt"), "D:\\dir\\made.txt");
    ASSERT_EQ(create("\\DIR\\made.txt"), NO_ERROR);
    EXPECT_TRUE(std::filesystem::exists(dDir + "/dir/made.txt"));
    /* Another name, or the same text in another directory, maps anew. */
    EXPECT_EQ(fullName("D:\\dir\\gone.txt"), "D:\\dir\\gone.txt");
    EXPECT_EQ(status("D:\\dir\\made.txt"), NO_ERROR);
    EXPECT_EQ(fullName("there.txt"), "D:\\dir\\there.txt");
    ASSERT_EQ(DosSetCurrentDir("D:\\"), NO_ERROR);
    EXPECT_EQ(status("there.txt"), NO_ERROR);
}

} // namespace
