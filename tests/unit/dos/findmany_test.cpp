/* Directory search of large directories, whose statuses are taken on
   several threads: the order against a plain sort, the records against
   the path information, records of later calls taken in those calls,
   searches of several threads, and a forked child. */

#include "dostest.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Runs complete directory searches through DosFindFirst and DosFindNext, turns each returned entry
// into a plain comparable value and checks the resulting lists. One helper walks the calls and the
// chained records of each buffer, so most tests compare whole lists, which covers names, order,
// sizes, attributes and times at once. Expected values come from elsewhere: a separate sort of
// generated names, the path information of each entry, or an earlier search of the same unchanged
// directory. The test that alters files between two calls drives the search itself, because the
// helper runs to the end without a pause.
struct Record {
    std::string name;
    ULONG attributes, size, allocated;
    USHORT created, createdTime, accessed, accessedTime, written, writtenTime;

    bool operator==(const Record &other) const
    {
        return name == other.name && attributes == other.attributes && size == other.size &&
            allocated == other.allocated && created == other.created &&
            createdTime == other.createdTime && accessed == other.accessed &&
            accessedTime == other.accessedTime && written == other.written &&
            writtenTime == other.writtenTime;
    }
};

// Gives the date's bit fields as one number, so that records can compare dates with a plain ==.
// The copy takes just the two bytes of a USHORT.
USHORT Bits(const FDATE &date)
{
    USHORT value;
    memcpy(&value, &date, sizeof value);
    return value;
}

USHORT Bits(const FTIME &time)
{
    USHORT value;
    memcpy(&value, &time, sizeof value);
    return value;
}

// The values follow the member order of Record; several neighbours share a type, so swapping
// members there would mix them up without an error. The offset to the next entry is left out
// because it depends on the buffer, and lists read with different buffer sizes must compare equal.
Record RecordOf(const FILEFINDBUF3 &found)
{
    return {found.achName, found.attrFile, found.cbFile, found.cbFileAlloc,
        Bits(found.fdateCreation), Bits(found.ftimeCreation), Bits(found.fdateLastAccess),
        Bits(found.ftimeLastAccess), Bits(found.fdateLastWrite), Bits(found.ftimeLastWrite)};
}

/* Every record of a search, asked for with a buffer of the given size
   (enough records to fill it) or one record per call (size 0). */
std::vector<Record> Search(const char *spec, ULONG attributes, size_t bufferSize)
{
    std::vector<Record> records;
    // One whole structure has room for a name that fills achName, which is enough for a single
    // record per call.
    size_t size = bufferSize == 0 ? sizeof(FILEFINDBUF3) : bufferSize;
    std::vector<char> storage(size + 8);
    // Moves the start up to a multiple of 8, because the buffer is read as FILEFINDBUF3. An
    // address ending in binary 101 gives 5, so 3 bytes are skipped; at most 7 are, which the 8
    // spare bytes cover.
    char *buffer = storage.data() + (reinterpret_cast<uintptr_t>(storage.data()) & 7 ?
        8 - (reinterpret_cast<uintptr_t>(storage.data()) & 7) : 0);
    HDIR handle = HDIR_CREATE;
    // The count goes in as the number of records wanted and comes back as the number returned.
    // 100000 is more than the buffers used here can hold, so the buffer size sets the limit.
    ULONG count = bufferSize == 0 ? 1 : 100000;
    APIRET rc = DosFindFirst(spec, &handle, attributes, buffer, static_cast<ULONG>(size),
        &count, FIL_STANDARD);
    while (rc == NO_ERROR) {
        // Follows the chain of records: each offset counts from its own record, and 0 marks the
        // last one. The first record is read before any check, so a successful call has to deliver
        // at least one.
        for (char *p = buffer; ; ) {
            const FILEFINDBUF3 *found = reinterpret_cast<const FILEFINDBUF3 *>(p);
            records.push_back(RecordOf(*found));
            if (found->oNextEntryOffset == 0) {
                break;
            }
            p += found->oNextEntryOffset;
        }
        // The call before has overwritten the count with what it returned, so it must be set again
        // or the next call would ask for too few.
        count = bufferSize == 0 ? 1 : 100000;
        rc = DosFindNext(handle, buffer, static_cast<ULONG>(size), &count);
    }
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES) << spec;
    // The values are copied out here because the next call reuses the same buffer.
    if (handle != HDIR_CREATE) {
        EXPECT_EQ(DosFindClose(handle), NO_ERROR);
    }
    return records;
}

std::vector<std::string> NamesOf(const std::vector<Record> &records)
{
    std::vector<std::string> names;
    for (const Record &record : records) {
        names.push_back(record.name);
    }
    return names;
}

/* The order of a drive that folds case: the folded bytes, then the exact
   ones; elsewhere the exact bytes. */
bool Before(const std::string &a, const std::string &b, bool fold)
{
    // The bytes go through unsigned char because tolower is not defined for negative values, and
    // so that high bytes sort after ASCII.
    auto folded = [&](unsigned char c) { return fold ? tolower(c) : c; };
    auto foldedLess = [&](char x, char y) {
        return folded(static_cast<unsigned char>(x)) < folded(static_cast<unsigned char>(y));
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), foldedLess)) {
        return true;
    }
    // Neither name being less means that they are equal once folded, and only then do the exact
    // bytes decide. With folding, "Ab" and "aB" both become "ab", and "Ab" comes first because 'A'
    // is 65 and 'a' is 97. Equal names give false, as std::sort requires.
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), foldedLess)) {
        return false;
    }
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

/* Random names: shared prefixes longer than 16 bytes, twins that differ
   only in case, high bytes, names of 1 to 40 bytes. */
std::set<std::string> RandomNames(std::mt19937 &random, size_t count)
{
    static const char letters[] = "aAbBcCzZ09._-~\xC4\xE4\xE9\xFF";
    static const std::string prefixes[] = {"", "x", "common_prefix_of_", "COMMON_PREFIX_OF_",
        "Common_Prefix_Of_Long"};
    std::set<std::string> names;
    // sizeof also counts the closing zero: 18 letters make 19 bytes, so the last valid index is
    // 17.
    std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
    std::uniform_int_distribution<size_t> prefix(0, 4);
    std::uniform_int_distribution<int> length(1, 20);
    while (names.size() < count) {
        std::string name = prefixes[prefix(random)];
        for (int n = length(random); n > 0; n--) {
            name += letters[letter(random)];
        }
        // The directory entries "." and ".." cannot be created as files. The length limit only
        // drops the longest prefix with a full tail, 21 + 20 = 41 bytes.
        if (name == "." || name == ".." || name.size() > 40) {
            continue;
        }
        names.insert(name);
        // The size is checked again so that a twin cannot push the set past count. A name without
        // letters is its own twin and adds nothing, and the outer loop then simply goes on.
        if (names.size() < count && random() % 8 == 0) {
            std::string twin = name;
            for (char &c : twin) {
                c = static_cast<char>(isupper(static_cast<unsigned char>(c)) ?
                    tolower(static_cast<unsigned char>(c)) :
                    toupper(static_cast<unsigned char>(c)));
            }
            names.insert(twin);
        }
    }
    return names;
}

class FindManyTest : public DriveTest {
protected:
    /* count files file00000.txt ... in dir, of i % 97 bytes. */
    static void MakeFiles(const std::string &dir, int count)
    {
        std::filesystem::create_directories(dir);
        for (int i = 0; i < count; i++) {
            char name[32];
            snprintf(name, sizeof name, "/file%05d.txt", i);
            // The size follows from the number, so a status attached to the wrong name tends to
            // show: file00100.txt has 3 bytes, file00101.txt has 4.
            writeFile(dir + name, std::string(static_cast<size_t>(i % 97), 'x'));
        }
    }
};

TEST_F(FindManyTest, OrderIsThePlainSortOfFoldedNames)
{
    // A fixed seed repeats the same names in each run, so a failure can be reproduced.
    std::mt19937 random(19);
    for (size_t count : {40u, 70u, 700u, 1500u}) {
        for (bool fold : {true, false}) {
            // D: is the drive that folds case and E: the one that does not, so both branches of
            // Before are used.
            std::string host = (fold ? dDir : eDir) + "/many" + std::to_string(count);
            std::filesystem::create_directories(host);
            std::set<std::string> made = RandomNames(random, count);
            for (const std::string &name : made) {
                writeFile(host + "/" + name, "");
            }
            std::vector<std::string> expected(made.begin(), made.end());
            std::sort(expected.begin(), expected.end(),
                [&](const std::string &a, const std::string &b) { return Before(a, b, fold); });
            std::string spec = std::string(fold ? "D:" : "E:") + "\\many" +
                std::to_string(count) + "\\*";
            // Searches once with a buffer of 1 MiB and once with one record per call; how the
            // records are split over calls must not change their order.
            EXPECT_EQ(NamesOf(Search(spec.c_str(), 0, 1 << 20)), expected) << spec;
            EXPECT_EQ(NamesOf(Search(spec.c_str(), 0, 0)), expected) << spec;
        }
    }
}

TEST_F(FindManyTest, RecordsAreThoseOfThePathInformation)
{
    std::string dir = dDir + "/big";
    MakeFiles(dir, 1500);
    struct timespec base;
    clock_gettime(CLOCK_REALTIME, &base);
    for (int i = 0; i < 1500; i += 3) {
        char name[32];
        snprintf(name, sizeof name, "/file%05d.txt", i);
        // The first time is the last access, 0 to 4 days back, the second the last write, 0 to 72
        // seconds back in steps of two, the unit of FTIME. File 39 gets 4 days and 4 seconds.
        struct timespec times[2] = {{base.tv_sec - (i % 5) * 86400, 0},
            {base.tv_sec - (i % 37) * 2, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (dir + name).c_str(), times, 0), 0);
        if (i % 7 == 0) {
            ASSERT_EQ(chmod((dir + name).c_str(), 0444), 0);
        }
        if (i % 13 == 0) {
            FILESTATUS3 info;
            std::string os2 = std::string("D:\\big") + name;
            // The present values are read first, so that setting them back adds the hidden
            // attribute to what is already there.
            ASSERT_EQ(DosQueryPathInfo(os2.c_str(), FIL_STANDARD, &info, sizeof info), NO_ERROR);
            info.attrFile |= FILE_HIDDEN;
            ASSERT_EQ(DosSetPathInfo(os2.c_str(), FIL_STANDARD, &info, sizeof info, 0),
                NO_ERROR);
        }
    }
    for (int i = 0; i < 40; i++) {
        std::filesystem::create_directories(dir + "/sub" + std::to_string(i));
    }
    ASSERT_EQ(symlink("file00001.txt", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("missing", (dir + "/dangling").c_str()), 0);

    std::vector<Record> all = Search("D:\\big\\*", FILE_DIRECTORY | FILE_HIDDEN, 1 << 20);
    // The last two are "." and "..", which the directory attribute lets in; the two before them
    // are the links. That makes 1544 records.
    ASSERT_EQ(all.size(), 1500u + 40u + 2u + 2u);
    size_t hidden = 0;
    for (const Record &record : all) {
        // This link has no target to take path information from. Its record still counts in the
        // total above and in the list comparisons below.
        if (record.name == "dangling") {
            continue;
        }
        FILESTATUS3 info;
        std::string os2 = "D:\\big\\" + record.name;
        ASSERT_EQ(DosQueryPathInfo(os2.c_str(), FIL_STANDARD, &info, sizeof info), NO_ERROR)
            << os2;
        Record expected = {record.name, info.attrFile, info.cbFile, info.cbFileAlloc,
            Bits(info.fdateCreation), Bits(info.ftimeCreation), Bits(info.fdateLastAccess),
            Bits(info.ftimeLastAccess), Bits(info.fdateLastWrite), Bits(info.ftimeLastWrite)};
        EXPECT_EQ(record, expected) << os2;
        hidden += (record.attributes & FILE_HIDDEN) != 0;
    }
    // A file is hidden when its number divides by both 3 and 13, thus by 39: 0, 39 and so on up to
    // 1482, which is 38 * 39.
    EXPECT_EQ(hidden, 39u);
    // Size 0 asks for one record per call. The other sizes cut the list at different places, and
    // each must join up to the same list.
    for (size_t size : {0u, 4096u, 40000u, 70000u}) {
        EXPECT_EQ(Search("D:\\big\\*", FILE_DIRECTORY | FILE_HIDDEN, size), all) << size;
    }
    std::vector<Record> plain = Search("D:\\big\\*", 0, 1 << 20);
    std::vector<Record> expected;
    // With attributes 0 a search leaves out directories and hidden files. Filtering the full list
    // keeps its order, so the order of the plain search is checked too.
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected), [](const Record &r) {
        return !(r.attributes & (FILE_DIRECTORY | FILE_HIDDEN));
    });
    EXPECT_EQ(plain, expected);
}

TEST_F(FindManyTest, LaterCallsTakeTheirOwnStatuses)
{
    std::string dir = dDir + "/big";
    MakeFiles(dir, 2000);
    /* Room for some 900 records: the first call begins on the statuses
       of what it reads, and hands out less than that. */
    std::vector<char> storage(40000);
    HDIR handle = HDIR_CREATE;
    ULONG count = 100000;
    ASSERT_EQ(DosFindFirst("D:\\big\\*", &handle, 0, storage.data(), 40000, &count,
        FIL_STANDARD), NO_ERROR);
    // The test needs a first call that returns a good part of the files but leaves many for later
    // calls.
    ASSERT_GT(count, 500u);
    ASSERT_LT(count, 1000u);
    ULONG first = count;
    std::set<std::string> removed;
    // The names sort by number and the search returns no "." or "..", so the first call has handed
    // out exactly the files below first. Only files not yet returned are changed.
    for (ULONG i = first; i < 2000; i++) {
        char name[32];
        snprintf(name, sizeof name, "/file%05u.txt", i);
        if (i % 10 == 0) {
            ASSERT_EQ(unlink((dir + name).c_str()), 0);
            // Skips the leading slash, which the returned names do not have.
            removed.insert(name + 1);
        } else {
            // The temporary stream is closed at the end of the statement, so the four bytes are in
            // the file before the search goes on.
            std::ofstream(dir + name, std::ios::app) << "more";
        }
    }
    ULONG seen = first;
    for (;;) {
        count = 100000;
        APIRET rc = DosFindNext(handle, storage.data(), 40000, &count);
        if (rc != NO_ERROR) {
            EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
            break;
        }
        for (char *p = storage.data(); ; ) {
            const FILEFINDBUF3 *found = reinterpret_cast<const FILEFINDBUF3 *>(p);
            unsigned i = 0;
            ASSERT_EQ(sscanf(found->achName, "file%05u.txt", &i), 1);
            EXPECT_EQ(removed.count(found->achName), 0u) << found->achName;
            // The extra 4 shows that the status was taken after the change: file01001.txt had 1001
            // % 97 = 31 bytes and must now report 35.
            EXPECT_EQ(found->cbFile, i % 97 + 4) << found->achName;
            seen++;
            if (found->oNextEntryOffset == 0) {
                break;
            }
            p += found->oNextEntryOffset;
        }
    }
    // The count began with the records of the first call, so it must reach all files but the
    // removed ones.
    EXPECT_EQ(seen, 2000u - removed.size());
    EXPECT_EQ(DosFindClose(handle), NO_ERROR);
}

TEST_F(FindManyTest, ThreadsSearchAtOnce)
{
    MakeFiles(dDir + "/one", 1200);
    MakeFiles(dDir + "/two", 700);
    std::vector<Record> one = Search("D:\\one\\*", 0, 1 << 20);
    std::vector<Record> two = Search("D:\\two\\*", 0, 1 << 20);
    ASSERT_EQ(one.size(), 1200u);
    ASSERT_EQ(two.size(), 700u);
    std::vector<std::thread> threads;
    // Each thread writes only its own element and the vector is never resized, so no lock is
    // needed.
    std::vector<int> failures(6, 0);
    for (int t = 0; t < 6; t++) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 4; round++) {
                // Each thread alternates between the directories, and neighbours start on
                // different ones: thread 0 takes two, one, two, one. Records that leaked from one
                // search into another would make the lists differ.
                bool odd = (t + round) % 2 != 0;
                std::vector<Record> got = Search(odd ? "D:\\one\\*" : "D:\\two\\*", 0,
                    round == 3 ? 30000 : 1 << 20);
                // The shared lists are only read here; they were filled before the first thread
                // started.
                failures[t] += got != (odd ? one : two);
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(6, 0));
}

TEST_F(FindManyTest, ForkedChildSearchesOnItsOwn)
{
    MakeFiles(dDir + "/big", 1200);
    // Searching before the fork means that the child inherits state the search code has already
    // used, but only the thread that called fork. A child that waited for the parent's other
    // threads would never finish.
    std::vector<Record> parent = Search("D:\\big\\*", 0, 1 << 20);
    ASSERT_EQ(parent.size(), 1200u);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The result travels in the exit status, because expectations that fail in the child do
        // not reach the parent. _exit skips the exit handlers copied from the parent.
        _exit(Search("D:\\big\\*", 0, 1 << 20) == parent ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(FindManyTest, SearchLeftOpenWhenTheProcessEnds)
{
    MakeFiles(dDir + "/big", 1200);
    ASSERT_EQ(Search("D:\\big\\*", 0, 1 << 20).size(), 1200u);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<char> buffer(4096);
        HDIR handle = HDIR_CREATE;
        ULONG count = 100;
        APIRET rc = DosFindFirst("D:\\big\\*", &handle, 0, buffer.data(), 4096, &count,
            FIL_STANDARD);
        // Uses exit and not _exit, so that exit handlers and static destructors run while the
        // search is still open. A crash there makes WIFEXITED false in the parent.
        exit(rc == NO_ERROR ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
