/* Creating names on a drive that ignores case: a name its directory's
   cached names do not hold is created at once, and every answer stays the
   file system's own.  Changes made by another process are made straight
   on the host: between two creates, between the mapping of a name and its
   open, and by replacing the directory. */

#include "nametest.h"

#include <algorithm>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

/* Every status of a name is counted, in the thread that takes it: the
   test's own count is not moved by the searches of other threads. */
thread_local int nameStatuses = 0;

using StatusProc = int (*)(const char *, struct stat *);

StatusProc NextStatus(const char *name)
{
    return reinterpret_cast<StatusProc>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int stat(const char *path, struct stat *st)
{
    static StatusProc next = NextStatus("stat");
    nameStatuses++;
    return next(path, st);
}

extern "C" int lstat(const char *path, struct stat *st)
{
    static StatusProc next = NextStatus("lstat");
    nameStatuses++;
    return next(path, st);
}

namespace {

class CreateNameTest : public NameTest {
protected:
    /* Opens for writing with an action and closes again; the action
       taken, or 0 on failure. */
    APIRET open(const char *name, ULONG openFlags, ULONG &taken)
    {
        HFILE file;
        taken = 0;
        APIRET rc = DosOpen(name, &file, &taken, 0, FILE_NORMAL, openFlags,
            OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, nullptr);
        if (rc == NO_ERROR) {
            DosClose(file);
        } else {
            taken = 0;
        }
        return rc;
    }

    std::string host(const std::string &leaf)
    {
        return dDir + "/dir/" + leaf;
    }

    /* The entries of the host directory, sorted. */
    std::vector<std::string> entries(const std::string &dir)
    {
        std::vector<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

/* Each way another process can be there first, for each open action: the
   answer is the one of a DosOpen whose name was looked at afresh. */
TEST_F(CreateNameTest, NameMadeFromOutsideAfterItsMappingOpensAsMadeThere)
{
    enum class Outside { NOTHING, FILE, DIRECTORY, TWIN };
    const ULONG actions[] = {
        OPEN_ACTION_FAIL_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
        OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
        OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
        OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
    };
    int round = 0;
    for (Outside outside : {Outside::NOTHING, Outside::FILE, Outside::DIRECTORY, Outside::TWIN}) {
        for (ULONG action : actions) {
            for (int mapping = 0; mapping < 4; mapping++) {
                bool mappedFirst = mapping & 1;
                bool cachedFirst = mapping & 2;
                round++;
                std::string sub = "r" + std::to_string(round);
                std::filesystem::create_directory(host(sub));
                std::string leaf = sub + "/name.txt";
                std::string os2 = "D:\\dir\\" + sub + "\\name.txt";
                /* A miss makes the directory's names cached and current;
                   without it, the mapping finds the name missing. */
                if (cachedFirst) {
                    ASSERT_EQ(status(("D:\\dir\\" + sub + "\\miss").c_str()),
                        ERROR_FILE_NOT_FOUND);
                }
                if (mappedFirst) {
                    /* The open that follows takes this mapping over. */
                    ASSERT_EQ(fullName(os2.c_str()), os2);
                }
                std::string made = outside == Outside::TWIN ? sub + "/NAME.TXT" : leaf;
                if (outside == Outside::DIRECTORY) {
                    std::filesystem::create_directory(host(made));
                } else if (outside != Outside::NOTHING) {
                    writeFile(host(made), "kept");
                }

                ULONG taken;
                APIRET rc = open(os2.c_str(), action, taken);
                bool there = outside != Outside::NOTHING;
                SCOPED_TRACE(testing::Message() << "round " << round << " action " << action
                    << " mapped first " << mappedFirst << " cached first " << cachedFirst);
                if (outside == Outside::TWIN && mappedFirst) {
                    /* A twin made between the mapping and the open cannot
                       be told from a change of ours (the window of every
                       look-up): the name as written may be made.  The
                       next look-up sees what is there. */
                    EXPECT_TRUE(rc == NO_ERROR || rc == ERROR_OPEN_FAILED ||
                        rc == ERROR_FILE_NOT_FOUND) << rc;
                    EXPECT_EQ(status(os2.c_str()), NO_ERROR);
                    EXPECT_EQ(readFile(host(made)), (action & 0x0F) == OPEN_ACTION_REPLACE_IF_EXISTS &&
                        !std::filesystem::exists(host(leaf)) ? "" : "kept");
                    continue;
                }
                bool twinSeen = true;
                if (outside == Outside::DIRECTORY) {
                    EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
                } else if (there && twinSeen && (action & 0x0F) == OPEN_ACTION_FAIL_IF_EXISTS) {
                    EXPECT_EQ(rc, ERROR_OPEN_FAILED);
                } else if (!(there && twinSeen) && (action & 0xF0) == OPEN_ACTION_FAIL_IF_NEW) {
                    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
                } else if (there && twinSeen) {
                    EXPECT_EQ(rc, NO_ERROR);
                    bool replaced = (action & 0x0F) == OPEN_ACTION_REPLACE_IF_EXISTS;
                    EXPECT_EQ(taken, replaced ? ULONG(FILE_TRUNCATED) : ULONG(FILE_EXISTED));
                    EXPECT_EQ(readFile(host(made)), replaced ? "" : "kept");
                } else {
                    EXPECT_EQ(rc, NO_ERROR);
                    EXPECT_EQ(taken, ULONG(FILE_CREATED));
                    EXPECT_TRUE(std::filesystem::exists(host(leaf)));
                }
            }
        }
    }
}

TEST_F(CreateNameTest, TwinMadeFromOutsideBetweenTwoCreatesIsOpened)
{
    for (int i = 0; i < 40; i++) {
        std::string own = "D:\\dir\\own" + std::to_string(i) + ".txt";
        ASSERT_EQ(create(own.c_str()), NO_ERROR) << i;
        std::string stored = "Twin" + std::to_string(i) + ".TXT";
        writeFile(host(stored), "outside");
        std::string asked = "D:\\dir\\twin" + std::to_string(i) + ".txt";
        ULONG taken;
        if (i % 2 == 0) {
            ASSERT_EQ(open(asked.c_str(), OPEN_ACTION_REPLACE_IF_EXISTS | OPEN_ACTION_CREATE_IF_NEW,
                taken), NO_ERROR) << i;
            EXPECT_EQ(taken, ULONG(FILE_TRUNCATED)) << i;
            EXPECT_EQ(readFile(host(stored)), "") << i;
        } else {
            EXPECT_EQ(create(asked.c_str()), ERROR_OPEN_FAILED) << i;
            EXPECT_EQ(readFile(host(stored)), "outside") << i;
        }
        /* No second spelling was made. */
        EXPECT_FALSE(std::filesystem::exists(host("twin" + std::to_string(i) + ".txt"))) << i;
    }
    EXPECT_EQ(entries(dDir + "/dir").size(), 80u);
}

TEST_F(CreateNameTest, NamesGoneFromOutsideBetweenCreatesAreMadeAgain)
{
    ASSERT_EQ(create("D:\\dir\\First.txt"), NO_ERROR);
    ASSERT_EQ(create("D:\\dir\\second.txt"), NO_ERROR);
    ASSERT_EQ(unlink(host("First.txt").c_str()), 0);
    ASSERT_EQ(rename(host("second.txt").c_str(), host("Third.txt").c_str()), 0);
    EXPECT_EQ(create("D:\\dir\\FIRST.TXT"), NO_ERROR);
    EXPECT_EQ(create("D:\\dir\\Second.txt"), NO_ERROR);
    EXPECT_EQ(create("D:\\dir\\third.txt"), ERROR_OPEN_FAILED);
    EXPECT_EQ(entries(dDir + "/dir"),
        (std::vector<std::string>{"FIRST.TXT", "Second.txt", "Third.txt"}));
}

TEST_F(CreateNameTest, DirectoryReplacedFromOutsideBetweenCreates)
{
    std::filesystem::create_directories(dDir + "/dir/Sub");
    for (int i = 0; i < 5; i++) {
        std::string name = "D:\\dir\\sub\\old" + std::to_string(i) + ".txt";
        ASSERT_EQ(create(name.c_str()), NO_ERROR);
    }
    /* Another directory, holding other names, takes its place. */
    ASSERT_EQ(rename((dDir + "/dir/Sub").c_str(), (dDir + "/dir/Gone").c_str()), 0);
    std::filesystem::create_directories(dDir + "/dir/Sub");
    writeFile(dDir + "/dir/Sub/Fresh.txt", "");
    EXPECT_EQ(create("D:\\dir\\SUB\\FRESH.TXT"), ERROR_OPEN_FAILED);
    EXPECT_EQ(create("D:\\dir\\sub\\OLD1.TXT"), NO_ERROR);
    EXPECT_EQ(fullName("D:\\dir\\sub\\old1.txt"), "D:\\dir\\Sub\\OLD1.TXT");
    EXPECT_EQ(entries(dDir + "/dir/Sub"), (std::vector<std::string>{"Fresh.txt", "OLD1.TXT"}));
    EXPECT_EQ(entries(dDir + "/dir/Gone").size(), 5u);
}

TEST_F(CreateNameTest, CreatedNamesAreFoundInEveryCase)
{
    for (int i = 0; i < 300; i++) {
        std::string name = "D:\\dir\\Made" + std::to_string(i) + ".Txt";
        ASSERT_EQ(create(name.c_str()), NO_ERROR) << i;
    }
    for (int i = 0; i < 300; i += 7) {
        std::string upper = "D:\\DIR\\MADE" + std::to_string(i) + ".TXT";
        EXPECT_EQ(fullName(upper.c_str()), "D:\\dir\\Made" + std::to_string(i) + ".Txt");
        EXPECT_EQ(create(upper.c_str()), ERROR_OPEN_FAILED);
        EXPECT_EQ(status(upper.c_str()), NO_ERROR);
    }
    EXPECT_EQ(entries(dDir + "/dir").size(), 300u);
}

TEST_F(CreateNameTest, KeptMappingIsForTheDriveItWasMadeOn)
{
    /* The same text from the root names another file on another current
       drive. */
    ASSERT_EQ(fullName("D:\\dir\\here.txt"), "D:\\dir\\here.txt");
    ASSERT_EQ(DosSetDefaultDisk(5), NO_ERROR);
    std::filesystem::create_directories(eDir + "/dir");
    EXPECT_EQ(create("\\dir\\here.txt"), NO_ERROR);
    EXPECT_TRUE(std::filesystem::exists(eDir + "/dir/here.txt"));
    EXPECT_FALSE(std::filesystem::exists(host("here.txt")));
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    /* A drive letter in either case is the same drive. */
    ASSERT_EQ(fullName("D:\\dir\\there.txt"), "D:\\dir\\there.txt");
    EXPECT_EQ(create("d:\\dir\\there.txt"), NO_ERROR);
    EXPECT_TRUE(std::filesystem::exists(host("there.txt")));
}

} // namespace

namespace {

/* Opens that only open an existing file, on every kind of name: each
   answer is the one the name's status gives, whether the name was just
   looked at by a full-name query or not. */
TEST_F(CreateNameTest, OpeningExistingNamesAnswersByTheirStatus)
{
    writeFile(host("plain.txt"), "text");
    writeFile(host("Stored.TXT"), "twin");
    writeFile(host("readonly.txt"), "ro");
    chmod(host("readonly.txt").c_str(), 0444);
    std::filesystem::create_directory(host("sub"));
    ASSERT_EQ(symlink("plain.txt", host("link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", host("dangling").c_str()), 0);
    ASSERT_EQ(symlink("sub", host("dirlink").c_str()), 0);
    bool root = geteuid() == 0;
    struct {
        const char *name;
        ULONG access;
        APIRET rc;
        const char *content;
    } cases[] = {
        {"plain.txt", OPEN_ACCESS_READONLY, NO_ERROR, "text"},
        {"PLAIN.TXT", OPEN_ACCESS_READWRITE, NO_ERROR, "text"},
        {"stored.txt", OPEN_ACCESS_READONLY, NO_ERROR, "twin"},
        {"readonly.txt", OPEN_ACCESS_READONLY, NO_ERROR, "ro"},
        {"readonly.txt", OPEN_ACCESS_WRITEONLY, APIRET(root ? NO_ERROR : ERROR_ACCESS_DENIED), "ro"},
        {"sub", OPEN_ACCESS_READONLY, ERROR_ACCESS_DENIED, nullptr},
        {"SUB", OPEN_ACCESS_WRITEONLY, ERROR_ACCESS_DENIED, nullptr},
        {"link", OPEN_ACCESS_READONLY, NO_ERROR, "text"},
        {"dangling", OPEN_ACCESS_READONLY, ERROR_FILE_NOT_FOUND, nullptr},
        {"dirlink", OPEN_ACCESS_READWRITE, ERROR_ACCESS_DENIED, nullptr},
        {"missing.txt", OPEN_ACCESS_READONLY, ERROR_FILE_NOT_FOUND, nullptr},
        {"plain.txt\\below", OPEN_ACCESS_READONLY, ERROR_PATH_NOT_FOUND, nullptr},
        {"nodir\\below", OPEN_ACCESS_READONLY, ERROR_PATH_NOT_FOUND, nullptr},
    };
    for (const auto &c : cases) {
        std::string name = std::string("D:\\dir\\") + c.name;
        for (bool queried : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << " queried " << queried);
            if (queried) {
                fullName(name.c_str());
            }
            HFILE file;
            ULONG taken = 0;
            APIRET rc = DosOpen(name.c_str(), &file, &taken, 0, FILE_NORMAL,
                OPEN_ACTION_OPEN_IF_EXISTS | OPEN_ACTION_FAIL_IF_NEW,
                c.access | OPEN_SHARE_DENYNONE, nullptr);
            EXPECT_EQ(rc, c.rc);
            if (rc != NO_ERROR) {
                continue;
            }
            EXPECT_EQ(taken, ULONG(FILE_EXISTED));
            if (c.access != OPEN_ACCESS_WRITEONLY) {
                char buffer[16] = {};
                ULONG got = 0;
                EXPECT_EQ(DosRead(file, buffer, sizeof buffer - 1, &got), NO_ERROR);
                EXPECT_STREQ(buffer, c.content);
            }
            DosClose(file);
        }
    }
    chmod(host("readonly.txt").c_str(), 0644);
}

/* In a directory whose names are cached, a create as Tcl makes it (the
   full name, then the open) takes the status of the directory before and
   after; a present name takes its own status only, also after another
   process changed the directory. */
TEST_F(CreateNameTest, StatusesOfCreatesAndLookUps)
{
    ASSERT_EQ(create("D:\\dir\\first.txt"), NO_ERROR);
    for (int i = 0; i < 20; i++) {
        std::string name = "D:\\dir\\made" + std::to_string(i) + ".txt";
        nameStatuses = 0;
        ASSERT_EQ(fullName(name.c_str()), name);
        ASSERT_EQ(create(name.c_str()), NO_ERROR);
        EXPECT_EQ(nameStatuses, 2) << i;
    }
    for (int i = 0; i < 20; i++) {
        writeFile(host("outside" + std::to_string(i) + ".txt"), "");
    }
    std::vector<int> counts;
    for (int i = 0; i < 20; i++) {
        std::string name = "D:\\dir\\outside" + std::to_string(i) + ".txt";
        nameStatuses = 0;
        ASSERT_EQ(status(name.c_str()), NO_ERROR);
        counts.push_back(nameStatuses);
    }
    /* The first finds the cached names out of date. */
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(std::count(counts.begin() + 1, counts.end(), 1), 19);
    /* The next miss reads the directory again and finds every name. */
    EXPECT_EQ(fullName("D:\\dir\\OUTSIDE7.TXT"), "D:\\dir\\outside7.txt");
}

} // namespace
