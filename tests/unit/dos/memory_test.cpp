/* Memory objects: private and shared, named and giveable. */

#include "dostest.h"

#include <cstring>
#include <unistd.h>

namespace {

// Checks the life of memory objects: allocating, writing, giving to a process, freeing, and the
// error code for each kind of bad request. The tests free what they allocate, which matters most
// for named shared memory, whose name stays taken until then.
TEST(MemoryTest, AllocatesWritableMemoryAndFreesIt)
{
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocMem(&block, 10000, PAG_READ | PAG_WRITE | PAG_COMMIT), NO_ERROR);
    memset(block, 0x5A, 10000);
    EXPECT_EQ(static_cast<unsigned char *>(block)[9999], 0x5A);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    // The first free has forgotten the address, so a second one is an error and not a silent
    // success.
    EXPECT_EQ(DosFreeMem(block), ERROR_INVALID_ADDRESS);
}

TEST(MemoryTest, RefusesBadRequests)
{
    PVOID block;
    EXPECT_EQ(DosAllocMem(&block, 0, PAG_READ), ERROR_INVALID_PARAMETER);
    // Commit alone names no access, and at least one kind of access is required.
    EXPECT_EQ(DosAllocMem(&block, 100, PAG_COMMIT), ERROR_INVALID_PARAMETER);
    // Only shared memory can be giveable.
    EXPECT_EQ(DosAllocMem(&block, 100, PAG_READ | OBJ_GIVEABLE), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosAllocMem(nullptr, 100, PAG_READ), ERROR_INVALID_PARAMETER);
    int local;
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
    // Shared memory without a name must be giveable.
    EXPECT_EQ(DosAllocSharedMem(&block, nullptr, 100, PAG_READ | PAG_WRITE),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosAllocSharedMem(&block, "\\OTHER\\X", 100, PAG_READ), ERROR_INVALID_NAME);
}

TEST(MemoryTest, SharedMemoryIsGiveableToThisProcessOnly)
{
    PVOID shared, named, again, priv;
    ASSERT_EQ(DosAllocSharedMem(&shared, nullptr, 4096,
        PAG_READ | PAG_WRITE | PAG_COMMIT | OBJ_GIVEABLE), NO_ERROR);
    ASSERT_EQ(DosAllocSharedMem(&named, "\\SHAREMEM\\DOSTEST", 64, PAG_READ | PAG_WRITE),
        NO_ERROR);
    // Names are compared without regard to case.
    EXPECT_EQ(DosAllocSharedMem(&again, "\\sharemem\\dostest", 64, PAG_READ),
        ERROR_ALREADY_EXISTS);
    ASSERT_EQ(DosAllocMem(&priv, 64, PAG_READ | PAG_WRITE), NO_ERROR);

    PID self = static_cast<PID>(getpid());
    EXPECT_EQ(DosGiveSharedMem(shared, self, PAG_READ | PAG_WRITE), NO_ERROR);
    EXPECT_EQ(DosGiveSharedMem(shared, self + 100000, PAG_READ), ERROR_INVALID_PROCID);
    // Having a name does not make an object giveable; the flag at its allocation does.
    EXPECT_EQ(DosGiveSharedMem(named, self, PAG_READ), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosGiveSharedMem(priv, self, PAG_READ), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosGiveSharedMem(shared, self, PAG_COMMIT), ERROR_INVALID_PARAMETER);

    EXPECT_EQ(DosFreeMem(shared), NO_ERROR);
    EXPECT_EQ(DosFreeMem(named), NO_ERROR);
    // Freeing the object has released its name.
    EXPECT_EQ(DosAllocSharedMem(&again, "\\SHAREMEM\\DOSTEST", 64, PAG_READ), NO_ERROR);
    EXPECT_EQ(DosFreeMem(again), NO_ERROR);
    EXPECT_EQ(DosFreeMem(priv), NO_ERROR);
}

} // namespace
