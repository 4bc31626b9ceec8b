// TclUnixWaitForFile: a wait on a pipe's descriptor that ends when the pipe
// becomes ready or when its time is up.

#include "fixture.h"
#include <chrono>
#include <thread>

namespace {

// Runs the wait against a real pipe made afresh for each test, comparing the returned mask and,
// through Since(), the elapsed milliseconds.
class WaitForFile : public TclLibrary {
protected:
    void SetUp() override
    {
	ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 4096), NO_ERROR);
    }

    void TearDown() override
    {
	DosClose(readEnd);
	DosClose(writeEnd);
    }

    static long Since(std::chrono::steady_clock::time_point start)
    {
	return (long) std::chrono::duration_cast<std::chrono::milliseconds>(
		std::chrono::steady_clock::now() - start).count();
    }

    HFILE readEnd = 0, writeEnd = 0;
};

TEST_F(WaitForFile, TimesOutOnAnEmptyPipe)
{
    auto start = std::chrono::steady_clock::now();
    // A timeout of 0 is a poll and returns at once.
    EXPECT_EQ(TclUnixWaitForFile((int) readEnd, TCL_READABLE, 0), 0);
    EXPECT_EQ(TclUnixWaitForFile((int) readEnd, TCL_READABLE, 150), 0);
    EXPECT_GE(Since(start), 150);
    EXPECT_EQ(TclUnixWaitForFile((int) writeEnd, TCL_WRITABLE, 150),
	    TCL_WRITABLE);
}

TEST_F(WaitForFile, EndsWhenDataArrives)
{
    HFILE writer = writeEnd;
    std::thread later([writer] {
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	ULONG written;
	DosWrite(writer, "x", 1, &written);
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TclUnixWaitForFile((int) readEnd, TCL_READABLE, 5000),
	    TCL_READABLE);
    // 2500 lies between the write at about 50 ms and the 5000 ms limit, so it tells waking on data
    // from running out of time.
    EXPECT_LT(Since(start), 2500);
    later.join();
    // The byte was never read, so even a wait without limit (-1) returns.
    EXPECT_EQ(TclUnixWaitForFile((int) readEnd, TCL_READABLE, -1),
	    TCL_READABLE);
}

} // namespace
