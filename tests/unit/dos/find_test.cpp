/* Directory search: wildcards, attributes, "." and "..", the root rule,
   independent handles and packed results. */

#include "dostest.h"

#include <cstring>
#include <vector>

namespace {

// The tree mixes upper and lower case and its files are created out of order, so the expected
// lists in the tests check sorting as well as matching. The find helper runs a whole search, from
// first call to close, and returns the names in the order received.
class FindTest : public DriveTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because it creates the scratch directories filled
        // here.
        DriveTest::SetUp();
        std::filesystem::create_directories(dDir + "/dir/Sub");
        writeFile(dDir + "/dir/b.TXT", "bb");
        writeFile(dDir + "/dir/a.txt", "a");
        writeFile(dDir + "/dir/.dot", "");
        writeFile(dDir + "/dir/noext", "");
        std::filesystem::create_directories(dDir + "/empty");
        writeFile(eDir + "/Upper.TXT", "");
        writeFile(eDir + "/lower.txt", "");
    }

    /* Every name the search gives, one result per call. */
    std::vector<std::string> find(const char *spec, ULONG attributes,
        APIRET expected = NO_ERROR)
    {
        std::vector<std::string> names;
        HDIR handle = HDIR_CREATE;
        FILEFINDBUF3 result;
        ULONG count = 1;
        APIRET rc = DosFindFirst(spec, &handle, attributes, &result, sizeof result, &count,
            FIL_STANDARD);
        EXPECT_EQ(rc, expected) << spec;
        if (rc != NO_ERROR) {
            // A failed search must not leave a handle behind that the caller would have to close.
            EXPECT_EQ(handle, HDIR_CREATE);
            return names;
        }
        do {
            EXPECT_EQ(count, 1u);
            EXPECT_EQ(result.cchName, strlen(result.achName));
            names.push_back(result.achName);
            // The count is both the number of entries wanted and the number returned, so it is set
            // again before each call.
            count = 1;
        } while (DosFindNext(handle, &result, sizeof result, &count) == NO_ERROR);
        // The end of a search is stable: asking again gives the same code, and the handle remains
        // valid until it is closed.
        EXPECT_EQ(DosFindNext(handle, &result, sizeof result, &count), ERROR_NO_MORE_FILES);
        EXPECT_EQ(DosFindClose(handle), NO_ERROR);
        return names;
    }

    using Names = std::vector<std::string>;
};

TEST_F(FindTest, AttributeZeroGivesNormalFilesOnly)
{
    // The subdirectory Sub is left out, while .dot counts as a normal file.
    EXPECT_EQ(find("D:\\dir\\*", 0), (Names{".dot", "a.txt", "b.TXT", "noext"}));
}

TEST_F(FindTest, DirectoriesComeWithDotEntriesFirst)
{
    // The directory attribute adds directories to the normal files and does not replace them.
    // After the dot entries the order ignores case: comparing bytes would place Sub before a.txt.
    EXPECT_EQ(find("D:\\dir\\*", FILE_DIRECTORY),
        (Names{".", "..", ".dot", "a.txt", "b.TXT", "noext", "Sub"}));
    EXPECT_EQ(find("D:\\empty\\*", FILE_DIRECTORY), (Names{".", ".."}));
    // The "must have" bit turns the addition into a filter, so the plain files drop out.
    EXPECT_EQ(find("D:\\dir\\*", MUST_HAVE_DIRECTORY | FILE_DIRECTORY),
        (Names{".", "..", "Sub"}));
}

TEST_F(FindTest, RootHasNoDotEntries)
{
    EXPECT_EQ(find("D:\\*", FILE_DIRECTORY), (Names{"dir", "empty"}));
    // Emptying the root of E: leaves nothing to return, not even dot entries, so the first call
    // itself reports that there are no files.
    std::filesystem::remove_all(eDir + "/Upper.TXT");
    std::filesystem::remove_all(eDir + "/lower.txt");
    find("E:\\*", FILE_DIRECTORY, ERROR_NO_MORE_FILES);
}

TEST_F(FindTest, WildcardsFollowTheDriveCaseRule)
{
    EXPECT_EQ(find("d:/DIR/*.txt", 0), (Names{"a.txt", "b.TXT"}));
    EXPECT_EQ(find("D:\\dir\\?.TXT", 0), (Names{"a.txt", "b.TXT"}));
    // "*.*" also matches noext, which contains no dot, so it cannot be handed unchanged to a host
    // pattern matcher.
    EXPECT_EQ(find("D:\\dir\\*.*", 0), (Names{".dot", "a.txt", "b.TXT", "noext"}));
    EXPECT_EQ(find("D:\\dir\\A.TXT", 0), (Names{"a.txt"}));
    // On the case-sensitive drive the same two patterns each find only the file with that exact
    // case.
    EXPECT_EQ(find("E:\\*.txt", 0), (Names{"lower.txt"}));
    EXPECT_EQ(find("E:\\*.TXT", 0), (Names{"Upper.TXT"}));
    find("D:\\dir\\*.none", 0, ERROR_NO_MORE_FILES);
}

TEST_F(FindTest, RelativeSpecsUseTheCurrentDirectory)
{
    ASSERT_EQ(DosSetCurrentDir("\\dir"), NO_ERROR);
    EXPECT_EQ(find("*.txt", 0), (Names{"a.txt", "b.TXT"}));
    EXPECT_EQ(find("d:a*", 0), (Names{"a.txt"}));
    // Directory parts are resolved before matching, so "sub\.." leads back to the current
    // directory.
    EXPECT_EQ(find("sub\\..\\n*", 0), (Names{"noext"}));
}

TEST_F(FindTest, MissingDirectoriesAndBadArguments)
{
    find("D:\\missing\\*", 0, ERROR_PATH_NOT_FOUND);
    // A file in the place of a directory is treated as a missing path.
    find("D:\\dir\\a.txt\\*", 0, ERROR_PATH_NOT_FOUND);
    find("Q:\\*", 0, ERROR_INVALID_DRIVE);
    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 result;
    ULONG count = 1;
    // The failed calls leave the handle at HDIR_CREATE, which is why it can be passed again
    // without being reset.
    EXPECT_EQ(DosFindFirst("D:\\dir\\*", &handle, 0, &result, sizeof result, &count, 99),
        ERROR_INVALID_LEVEL);
    EXPECT_EQ(DosFindFirst(nullptr, &handle, 0, &result, sizeof result, &count, FIL_STANDARD),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosFindFirst("D:\\dir\\*", &handle, 0, &result, 10, &count, FIL_STANDARD),
        ERROR_BUFFER_OVERFLOW);
    // A value other than HDIR_CREATE must name an open search, and no search has this number.
    handle = 12345;
    EXPECT_EQ(DosFindFirst("D:\\dir\\*", &handle, 0, &result, sizeof result, &count,
        FIL_STANDARD), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindNext(12345, &result, sizeof result, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindClose(12345), ERROR_INVALID_HANDLE);
    // Closing HDIR_CREATE succeeds even though no search is open.
    EXPECT_EQ(DosFindClose(HDIR_CREATE), NO_ERROR);
}

TEST_F(FindTest, HandlesAreIndependent)
{
    HDIR first = HDIR_CREATE, second = HDIR_CREATE;
    FILEFINDBUF3 one, two;
    ULONG count = 1;
    ASSERT_EQ(DosFindFirst("D:\\dir\\*", &first, 0, &one, sizeof one, &count, FIL_STANDARD),
        NO_ERROR);
    count = 1;
    ASSERT_EQ(DosFindFirst("D:\\*", &second, FILE_DIRECTORY, &two, sizeof two, &count,
        FIL_STANDARD), NO_ERROR);
    EXPECT_NE(first, second);
    count = 1;
    // Each search keeps its own place: the first has already given .dot and the second dir, so the
    // next names are a.txt and empty.
    ASSERT_EQ(DosFindNext(first, &one, sizeof one, &count), NO_ERROR);
    EXPECT_STREQ(one.achName, "a.txt");
    count = 1;
    ASSERT_EQ(DosFindNext(second, &two, sizeof two, &count), NO_ERROR);
    EXPECT_STREQ(two.achName, "empty");
    EXPECT_EQ(DosFindClose(second), NO_ERROR);
    count = 1;
    // Closing the second search does not disturb the first, which carries on with b.TXT.
    ASSERT_EQ(DosFindNext(first, &one, sizeof one, &count), NO_ERROR);
    EXPECT_STREQ(one.achName, "b.TXT");
    EXPECT_EQ(one.cbFile, 2u);
    EXPECT_EQ(DosFindClose(first), NO_ERROR);
    EXPECT_EQ(DosFindClose(first), ERROR_INVALID_HANDLE);
}

TEST_F(FindTest, PacksSeveralEntriesWhenAsked)
{
    alignas(8) char buffer[4096];
    HDIR handle = HDIR_CREATE;
    // Ten entries are requested but only seven match; the call succeeds and the count tells how
    // many were stored.
    ULONG count = 10;
    ASSERT_EQ(DosFindFirst("D:\\dir\\*", &handle, FILE_DIRECTORY, buffer, sizeof buffer,
        &count, FIL_STANDARD), NO_ERROR);
    EXPECT_EQ(count, 7u);
    Names names;
    // Each entry gives the distance to the next, and 0 marks the last. The offsets are multiples
    // of 4, so the fields of each entry stay aligned.
    for (char *p = buffer; ; ) {
        FILEFINDBUF3 *entry = reinterpret_cast<FILEFINDBUF3 *>(p);
        names.push_back(entry->achName);
        if (entry->oNextEntryOffset == 0) {
            break;
        }
        EXPECT_EQ(entry->oNextEntryOffset % 4, 0u);
        p += entry->oNextEntryOffset;
    }
    EXPECT_EQ(names, (Names{".", "..", ".dot", "a.txt", "b.TXT", "noext", "Sub"}));
    count = 10;
    // The first call consumed all seven entries, so nothing remains for the second.
    EXPECT_EQ(DosFindNext(handle, buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(handle), NO_ERROR);
}

} // namespace

namespace {

// Adds a hidden, archived a.txt to the tree of FindTest. The attributes are set through
// DosSetPathInfo, so these tests also show that they are stored and read back.
class HiddenTest : public FindTest {
protected:
    void SetUp() override
    {
        FindTest::SetUp();
        FILESTATUS3 info;
        ASSERT_EQ(DosQueryPathInfo("D:\\dir\\a.txt", FIL_STANDARD, &info, sizeof info),
            NO_ERROR);
        info.attrFile |= FILE_HIDDEN | FILE_ARCHIVED;
        ASSERT_EQ(DosSetPathInfo("D:\\dir\\a.txt", FIL_STANDARD, &info, sizeof info, 0),
            NO_ERROR);
    }
};

TEST_F(HiddenTest, HiddenEntriesOnlyWhenAsked)
{
    FILESTATUS3 info;
    ASSERT_EQ(DosQueryPathInfo("D:\\dir\\a.txt", FIL_STANDARD, &info, sizeof info), NO_ERROR);
    EXPECT_EQ(info.attrFile & (FILE_HIDDEN | FILE_ARCHIVED | FILE_SYSTEM),
        ULONG(FILE_HIDDEN | FILE_ARCHIVED));
    EXPECT_EQ(find("D:\\dir\\*", 0), (Names{".dot", "b.TXT", "noext"}));
    // Asking for hidden entries adds a.txt to the normal files; with the "must have" bit it is the
    // only one left.
    EXPECT_EQ(find("D:\\dir\\*", FILE_HIDDEN), (Names{".dot", "a.txt", "b.TXT", "noext"}));
    EXPECT_EQ(find("D:\\dir\\*", FILE_HIDDEN | MUST_HAVE_HIDDEN), (Names{"a.txt"}));

    // Only the hidden bit is cleared. The file is still archived and appears in a search with
    // attribute 0, so that bit alone does not exclude an entry.
    info.attrFile &= ~FILE_HIDDEN;
    ASSERT_EQ(DosSetPathInfo("D:\\dir\\a.txt", FIL_STANDARD, &info, sizeof info, 0), NO_ERROR);
    EXPECT_EQ(find("D:\\dir\\*", 0), (Names{".dot", "a.txt", "b.TXT", "noext"}));
}

} // namespace
