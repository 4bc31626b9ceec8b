/* Directory search with a buffer whose size is no multiple of 4: each call
   takes the statuses of the records it can return, and not those of the
   rest of the directory once its last record leaves less than one aligned
   record of room. */

#include "dostest.h"

#include <atomic>
#include <dlfcn.h>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace {

/* Statuses taken relative to a directory, on every thread. */
std::atomic<long> entryStatuses{0};

using StatusAtProc = int (*)(int, const char *, struct stat *, int);

} // namespace

extern "C" int fstatat(int dirFd, const char *path, struct stat *st, int flags)
{
    static StatusAtProc next =
        reinterpret_cast<StatusAtProc>(dlsym(RTLD_NEXT, "fstatat"));
    entryStatuses++;
    return next(dirFd, path, st, flags);
}

namespace {

class FindBufferTest : public DriveTest {
};

TEST_F(FindBufferTest, UnalignedBufferTakesOnlyTheStatusesItReturns)
{
    const int files = 2000;
    std::string dir = dDir + "/big";
    std::filesystem::create_directories(dir);
    for (int i = 0; i < files; i++) {
        char name[32];
        snprintf(name, sizeof name, "/file%05d.txt", i);
        writeFile(dir + name, "");
    }
    /* Ten records of "fileNNNNN.txt" fill the buffer to its last byte,
       which leaves the next record's offset past its end. */
    const ULONG record = static_cast<ULONG>(offsetof(FILEFINDBUF3, achName) + 14);
    const ULONG size = 9 * ((record + 3) & ~3u) + record;
    ASSERT_NE(size % 4, 0u);
    std::vector<char> buffer(size);
    std::set<std::string> seen;
    HDIR handle = HDIR_CREATE;
    ULONG count = 100000;
    entryStatuses = 0;
    APIRET rc = DosFindFirst("D:\\big\\*", &handle, 0, buffer.data(), size, &count,
        FIL_STANDARD);
    ASSERT_EQ(rc, NO_ERROR);
    EXPECT_EQ(count, 10u);
    /* ".", "..", the ten records and the one that no longer fits. */
    EXPECT_LE(entryStatuses.load(), 13);
    long calls = 1;
    while (rc == NO_ERROR) {
        for (char *p = buffer.data(); ; ) {
            const FILEFINDBUF3 *found = reinterpret_cast<const FILEFINDBUF3 *>(p);
            EXPECT_TRUE(seen.insert(found->achName).second) << found->achName;
            if (found->oNextEntryOffset == 0) {
                break;
            }
            p += found->oNextEntryOffset;
        }
        count = 100000;
        rc = DosFindNext(handle, buffer.data(), size, &count);
        calls++;
    }
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    EXPECT_EQ(seen.size(), static_cast<size_t>(files));
    /* Each call takes the statuses of its records and of the one that no
       longer fits. */
    EXPECT_LE(entryStatuses.load(), files + 2 + calls);
    EXPECT_EQ(DosFindClose(handle), NO_ERROR);
}

} // namespace
