// The notifier's wait on the PM message queue.

#include "fixture.h"
#include <vector>

namespace {

// Drives the notifier with real PM messages, timers and pipes. The fixture creates an object
// window whose procedure records messages in seen, so a test posts to the window, waits, and reads
// there what was dispatched. SetUp empties both seen and the queue, which keeps one test's
// messages out of the next. The tests in which the process ends run in a child.
std::vector<ULONG> seen;
Tcl_Interp *setterInterp;

MRESULT
RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // System messages below WM_USER, such as those of creating the window, are left out so that
    // the tests can compare exact contents.
    if (msg >= WM_USER) {
	seen.push_back(msg);
    }
    // setterInterp must be set before this message is posted.
    if (msg == WM_USER + 9) {
	Tcl_SetVar(setterInterp, "seen", "1", TCL_GLOBAL_ONLY);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class Notifier : public TclLibrary {
protected:
    void SetUp() override
    {
	// The class stays registered for the whole process, while SetUp runs before each test.
	static bool registered = false;

	if (!registered) {
	    ASSERT_TRUE(WinRegisterClass(TclOS2GetHAB(), "NotifierTest",
		    RecordingProc, 0, 0));
	    registered = true;
	}
	window = WinCreateWindow(HWND_OBJECT, "NotifierTest", "", 0, 0, 0, 0,
		0, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
	ASSERT_NE(window, NULLHANDLE);
	seen.clear();
	DrainQueue();
    }

    void TearDown() override
    {
	WinDestroyWindow(window);
    }

    static void DrainQueue()
    {
	QMSG msg;

	// The messages are removed without being dispatched, so seen stays empty.
	while (WinPeekMsg(TclOS2GetHAB(), &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
	}
    }

    HWND window = NULLHANDLE;
};

TEST_F(Notifier, BelowOneMillisecondPollsAndReturns)
{
    // 999 microseconds are less than one millisecond, so the wait only polls and returns 0.
    Tcl_Time time = {0, 999};

    EXPECT_EQ(Tcl_WaitForEvent(&time), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Notifier, APostedMessageEndsAnUnboundedWaitAndIsDispatched)
{
    ASSERT_TRUE(WinPostMsg(window, WM_USER + 1, MPVOID, MPVOID));
    EXPECT_EQ(Tcl_WaitForEvent(nullptr), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (ULONG) WM_USER + 1);
}

TEST_F(Notifier, OneMessagePerWait)
{
    Tcl_Time time = {0, 0};

    WinPostMsg(window, WM_USER + 1, MPVOID, MPVOID);
    WinPostMsg(window, WM_USER + 2, MPVOID, MPVOID);
    Tcl_WaitForEvent(&time);
    EXPECT_EQ(seen.size(), 1u);
    Tcl_WaitForEvent(&time);
    EXPECT_EQ(seen, (std::vector<ULONG>{WM_USER + 1, WM_USER + 2}));
}

TEST_F(Notifier, ABoundedWaitEndsWithItsTimer)
{
    Tcl_Time time = {0, 30000};
    ULONG start = WinGetCurrentTime(TclOS2GetHAB());

    // The wait returns 1 although nothing was posted, unlike the poll above. It asks for 30 ms,
    // and the check below accepts 25 to allow for a coarse clock.
    EXPECT_EQ(Tcl_WaitForEvent(&time), 1);
    EXPECT_GE(WinGetCurrentTime(TclOS2GetHAB()) - start, 25u);
}

TEST_F(Notifier, AVwaitSeesWhatAWindowProcedureSet)
{
    // The window procedure of this message sets the variable vwait waits
    // for; no Tcl event follows it.
    Tcl_SetVar(interp, "seen", "0", TCL_GLOBAL_ONLY);
    setterInterp = interp;
    WinPostMsg(window, WM_USER + 9, MPVOID, MPVOID);
    EXPECT_EQ(Tcl_Eval(interp, "vwait seen; set seen"), TCL_OK);
    EXPECT_STREQ(Tcl_GetStringResult(interp), "1");
}

TEST_F(Notifier, FlushEventsTakesNoMessage)
{
    WinPostMsg(window, WM_USER + 3, MPVOID, MPVOID);
    // The idle callback runs update, which would normally serve the queue. While events are being
    // flushed it must leave the posted message there, and the wait at the end shows that it is
    // still waiting.
    Tcl_DoWhenIdle([](ClientData interpPtr) {
	Tcl_Eval((Tcl_Interp *) interpPtr, "update");
    }, interp);
    TclOS2FlushEvents();
    EXPECT_TRUE(seen.empty());
    Tcl_Time time = {0, 0};
    Tcl_WaitForEvent(&time);
    EXPECT_EQ(seen, (std::vector<ULONG>{WM_USER + 3}));
}

int fired;

void
CountEvent(ClientData clientData, int mask)
{
    fired |= mask;
}

TEST_F(Notifier, DiskFilesAreAlwaysReadyDevicesNever)
{
    const struct {
	int kind;
	int expected;
    } cases[] = {
	{TCL_OS2_FILE, TCL_READABLE}, {TCL_OS2_DEVICE, 0},
    };
    for (const auto &c : cases) {
	fired = 0;
	TclOS2CreateFileHandler(0, c.kind, TCL_READABLE, CountEvent, nullptr);
	Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
	Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
	Tcl_DeleteFileHandler(0);
	EXPECT_EQ(fired, c.expected) << "kind " << c.kind;
    }
}

TEST_F(Notifier, APipeWithDataEndsAnUnboundedWait)
{
    HFILE readEnd, writeEnd;
    ULONG written;

    ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
    fired = 0;
    TclOS2CreateFileHandler((int) readEnd, TCL_OS2_PIPE, TCL_READABLE,
	    CountEvent, nullptr);
    // The pipe is still empty, so the handler must not be called yet.
    Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
    EXPECT_EQ(fired, 0);
    DosWrite(writeEnd, "x", 1, &written);
    // Without TCL_DONT_WAIT this call blocks, so data that went unnoticed would show as a hang,
    // not as a failed check.
    Tcl_DoOneEvent(TCL_FILE_EVENTS);
    EXPECT_EQ(fired, TCL_READABLE);
    // The handler goes before the handle is closed, so that the notifier does not watch a closed
    // pipe.
    Tcl_DeleteFileHandler((int) readEnd);
    DosClose(readEnd);
    DosClose(writeEnd);
}

TEST(NotifierDeathTest, QuitEndsTheProcessWithStatusZero)
{
    // The wait itself must end the process. If it returned, exit(3) would give the wrong status.
    EXPECT_EXIT({
	Tcl_FindExecutable("test_tcl");
	PMInitialize();
	WinPostQueueMsg(hmq, WM_QUIT, MPVOID, MPVOID);
	Tcl_WaitForEvent(nullptr);
	exit(3);
    }, testing::ExitedWithCode(0), "");
}

TEST(PanicDeathTest, ShowsTheBoxAndExitsWithOne)
{
    // The pattern is matched against standard error. Its middle part spans line breaks, and "boom
    // 7" shows that the format was filled in.
    EXPECT_EXIT(TclOS2Panic("boom %d", 7), testing::ExitedWithCode(1),
	    "Fatal Error in Vandrel(.|\n)*boom 7");
}

} // namespace
