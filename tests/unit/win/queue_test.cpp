/*
 * queue_test.cpp --
 *
 *	Anchor blocks, queues, posting and sending, synthesised WM_PAINT and
 *	WM_TIMER, timers, watched descriptors and headless message boxes.
 */

#include "wintest.h"
#include "os2host.h"

#include <atomic>

#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace {

// Drives the message queue through its public calls. Most tests post, send, or arm a timer or
// descriptor, then take messages with WinGetMsg or WinPeekMsg and check what comes out and in
// which order. They use the hab and hmq that the fixture makes afresh for each test, and windows
// whose procedure records what it receives. Later tests turn to message boxes, alarms and
// pointers, comparing what the calls return with what the test controls recorded.
class QueueTest : public WinTest {};

TEST_F(QueueTest, SecondInitializeSucceedsButSecondQueueFails)
{
    HAB again = WinInitialize(0);
    EXPECT_EQ(again, hab);
    // SetUp has already made a queue on this thread, and a thread has at most one, so this fails
    // although the second WinInitialize succeeded and gave back the same handle.
    EXPECT_EQ(WinCreateMsgQueue(again, 64), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(again)), PMERR_MSG_QUEUE_ALREADY_EXISTS);
    /* The second user's terminate leaves the first one's queue alone. */
    EXPECT_TRUE(WinTerminate(again));
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    QMSG q;
    // The anchor block may be 0 here: the peek still finds the calling thread's queue.
    EXPECT_TRUE(WinPeekMsg(0, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER));
}

TEST_F(QueueTest, NullHandlesFailQuietly)
{
    EXPECT_FALSE(WinDestroyMsgQueue(0));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(0)), PMERR_INVALID_HMQ);
    // Repeats the calls on a thread that has neither an anchor block nor a queue, so they must
    // fail without any per-thread state to lean on.
    std::thread other([] {
        EXPECT_FALSE(WinTerminate(0));
        EXPECT_FALSE(WinDestroyMsgQueue(0));
    });
    other.join();
}

TEST_F(QueueTest, PostedMessagesComeOutInOrder)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    for (ULONG i = 0; i < 5; i++) {
        // Both the message number and mp1 carry i, so a swapped, lost or repeated message shows up
        // in the loop below.
        ASSERT_TRUE(WinPostMsg(w, WM_USER + i, MPFROMLONG(i), 0));
    }
    // A queue post has no window, so it arrives with hwnd 0. Coming out after the five window
    // posts shows that both kinds share one order.
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 9, 0, 0));
    QMSG q;
    for (ULONG i = 0; i < 5; i++) {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
        EXPECT_EQ(q.hwnd, w);
        EXPECT_EQ(q.msg, WM_USER + i);
        EXPECT_EQ(LONGFROMMP(q.mp1), i);
    }
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.hwnd, 0u);
    EXPECT_EQ(q.msg, ULONG(WM_USER + 9));
}

TEST_F(QueueTest, PeekNeverBlocksAndNoRemoveLeavesTheMessage)
{
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    // PM_NOREMOVE reports the message but leaves it queued, so the next peek gets the same one and
    // only the last finds the queue empty.
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER));
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, MessageFiltersSelectByRange)
{
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 1, 0, 0));
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER + 5, 0, 0));
    QMSG q;
    // The range skips the older WM_USER + 1 and takes WM_USER + 5 from behind it. The skipped
    // message must stay queued for the next peek, where 0, 0 means no filter.
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, WM_USER + 4, WM_USER + 6, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 5));
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 1));
}

TEST_F(QueueTest, GetMsgIsFalseForQuit)
{
    ASSERT_TRUE(WinPostMsg(0, WM_QUIT, 0, 0));
    QMSG q;
    // FALSE here marks the end of a message loop, not a failure: q is still filled in with
    // WM_QUIT.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
}

TEST_F(QueueTest, DispatchWithoutWindowDoesNothing)
{
    QMSG q = {};
    q.msg = WM_TIMER;
    EXPECT_EQ(WinDispatchMsg(hab, &q), MRESULT(0));
    EXPECT_TRUE(log.empty());
}

TEST_F(QueueTest, SendIsDirectAndReentrant)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    handlers[WM_USER] = [](HWND h, MPARAM mp1, MPARAM) -> MRESULT {
        ULONG depth = LONGFROMMP(mp1);
        if (depth == 0) {
            return MRFROMLONG(100);
        }
        // Each level sends to its own window again and adds 1 to the reply. Depth 3 calls 2, 1 and
        // 0, which answers 100, so the result is 103 after four logged calls.
        return MRFROMLONG(LONGFROMMR(WinSendMsg(h, WM_USER, MPFROMLONG(depth - 1), 0)) + 1);
    };
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, MPFROMLONG(3), 0)), 103u);
    EXPECT_EQ(Take(WM_USER).size(), 4u);
    QMSG q;
    // A send within one thread calls the procedure directly, so nothing may be left in the queue.
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, SendToAnotherThreadRunsInThatThread)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    std::thread::id mine = std::this_thread::get_id();
    static std::thread::id ranIn;
    handlers[WM_USER] = [](HWND, MPARAM, MPARAM) -> MRESULT {
        ranIn = std::this_thread::get_id();
        return MRFROMLONG(7);
    };
    std::atomic<ULONG> result{0};
    std::thread other([&] {
        // The sending thread sets up an anchor block and queue of its own, and gives them up in
        // the reverse order once the reply is in.
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        // Blocks until the thread that owns w has run the handler and the reply is back.
        result = LONGFROMMR(WinSendMsg(w, WM_USER, 0, 0));
        WinDestroyMsgQueue(q);
        WinTerminate(h);
    });
    /* The sent message is served inside our wait; then the thread posts
     * nothing, so end the wait with a post of our own after the join. */
    QMSG q;
    // Zero means no reply yet, which works because the handler answers 7. The peek is what lets
    // the sent message run in this thread. Joining without it would hang, as the sender would
    // still be waiting for its answer.
    while (result == 0) {
        WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE);
        usleep(1000);
    }
    other.join();
    EXPECT_EQ(result, 7u);
    EXPECT_EQ(ranIn, mine);
}

TEST_F(QueueTest, PostFromAnotherThreadWakesTheWait)
{
    std::thread other([this] {
        // The pause gives the main thread time to enter WinGetMsg, so that the post has to wake
        // it. Should the post come first, the message is simply found in the queue.
        usleep(20000);
        WinPostQueueMsg(hmq, WM_USER + 3, 0, 0);
    });
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_USER + 3));
    other.join();
}

TEST_F(QueueTest, PaintAndTimerOnlyWhenNothingElseIsQueued)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 10, 10, 50, 50);
    ASSERT_NE(w, 0u);
    // Clears out whatever creating the visible window left pending, so the paint seen below comes
    // from the explicit invalidation.
    Pump();
    ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
    ULONG t = WinStartTimer(hab, 0, 1, 0);
    ASSERT_NE(t, 0u);
    ASSERT_TRUE(WinPostMsg(w, WM_USER, 0, 0));
    // The timer has a timeout of 0, so after 2 ms the post, the paint and the timer are all due
    // and only their priority decides the order.
    usleep(2000);
    QMSG q;
    std::vector<ULONG> order;
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
        order.push_back(q.msg);
        WinDispatchMsg(hab, &q);
    }
    // The timer was started before the message was posted, yet it comes last: posted messages
    // first, then WM_PAINT, then WM_TIMER.
    EXPECT_EQ(order, (std::vector<ULONG>{WM_USER, WM_PAINT, WM_TIMER}));
    WinStopTimer(hab, 0, t);
}

TEST_F(QueueTest, UnvalidatedPaintDoesNotStarveTimers)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 10, 10, 50, 50);
    // Answers without validating anything, so the window still needs painting after each WM_PAINT
    // and could be offered again for ever.
    handlers[WM_PAINT] = [](HWND, MPARAM, MPARAM) { return MRESULT(0); };
    ASSERT_TRUE(WinInvalidateRect(w, nullptr, FALSE));
    ULONG t = WinStartTimer(hab, 0, 1, 0);
    QMSG q;
    bool sawTimer = false;
    // The timer must get its turn within four messages; the bound keeps a starved timer from
    // turning into an endless loop.
    for (int i = 0; i < 4 && !sawTimer; i++) {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
        sawTimer = q.msg == WM_TIMER;
        WinDispatchMsg(hab, &q);
    }
    EXPECT_TRUE(sawTimer);
    WinStopTimer(hab, 0, t);
}

TEST_F(QueueTest, WindowlessTimersGetFreshIdsAndRepeat)
{
    ULONG a = WinStartTimer(hab, 0, 1, 0);
    // Both calls ask for id 1, but without a window the requested id is not used. The returned
    // value is the one to compare with mp1 and to pass to WinStopTimer.
    ULONG b = WinStartTimer(hab, 0, 1, 0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(WinStopTimer(hab, 0, b));
    QMSG q;
    // With b stopped, every WM_TIMER must carry a, and three in a row show that the timer repeats
    // without being started again.
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
        EXPECT_EQ(q.msg, ULONG(WM_TIMER));
        EXPECT_EQ(q.hwnd, 0u);
        EXPECT_EQ(LONGFROMMP(q.mp1), a);
    }
    EXPECT_TRUE(WinStopTimer(hab, 0, a));
    // The id died with the first stop, so stopping it again reports FALSE.
    EXPECT_FALSE(WinStopTimer(hab, 0, a));
}

TEST_F(QueueTest, StoppingDropsAPendingTimerMessage)
{
    ULONG t = WinStartTimer(hab, 0, 1, 0);
    // Lets the timer fall due before it is stopped. The stop must then also withdraw the WM_TIMER
    // that nobody has taken yet.
    usleep(3000);
    EXPECT_TRUE(WinStopTimer(hab, 0, t));
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, WindowTimersCarryTheirWindowAndId)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    // A timer that belongs to a window keeps the id it was given, unlike a windowless one, and the
    // id comes back as the return value.
    EXPECT_EQ(WinStartTimer(hab, w, 42, 0), 42u);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.hwnd, w);
    EXPECT_EQ(q.msg, ULONG(WM_TIMER));
    EXPECT_EQ(LONGFROMMP(q.mp1), 42u);
    /* Destroying the window ends its timers. */
    WinDestroyWindow(w);
    EXPECT_FALSE(WinStopTimer(hab, w, 42));
}

/* The bounded waits of an event loop: a zero wait polls, and a longer one
 * ends with the wait's own timer when nothing else happens. */
TEST_F(QueueTest, BoundedWaitWithZeroMilliseconds)
{
    // The timeout is the last argument, 0 here, so WinGetMsg returns with this timer's own message
    // even though the queue is empty.
    ULONG t = WinStartTimer(hab, 0, 1, 0);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    WinStopTimer(hab, 0, t);
    EXPECT_EQ(q.msg, ULONG(WM_TIMER));
    EXPECT_EQ(LONGFROMMP(q.mp1), t);
}

TEST_F(QueueTest, BoundedWaitOfTwoSeconds)
{
    // Read before the timer starts, so the measured span covers the whole 2000 ms. Only a lower
    // bound is checked, which a slow machine cannot break.
    ULONG start = WinGetCurrentTime(hab);
    ULONG t = WinStartTimer(hab, 0, 1, 2000);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    WinStopTimer(hab, 0, t);
    EXPECT_EQ(q.msg, ULONG(WM_TIMER));
    EXPECT_EQ(LONGFROMMP(q.mp1), t);
    EXPECT_GE(WinGetCurrentTime(hab) - start, 2000u);
}

TEST_F(QueueTest, WatchedPipeEndsTheWait)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_TRUE(Os2HostWatchDescriptor(fds[0], OS2HOST_READABLE));
    std::thread writer([&] {
        usleep(20000);
        ssize_t n = write(fds[1], "x", 1);
        (void)n;
    });
    QMSG q;
    // A ready descriptor ends the wait as a WM_NULL without a window, which a message loop can
    // tell apart from posted work.
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_NULL));
    EXPECT_EQ(q.hwnd, 0u);
    writer.join();
    /* Level-triggered: still ready until the data is consumed. */
    EXPECT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_NULL));
    char c;
    // Takes the only byte out of the pipe, so the descriptor is no longer ready and the next peek
    // finds nothing.
    ASSERT_EQ(read(fds[0], &c, 1), 1);
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    // A mask of 0 ends the watch. It comes before close because the system may hand the same
    // descriptor number out again.
    EXPECT_TRUE(Os2HostWatchDescriptor(fds[0], 0));
    close(fds[0]);
    close(fds[1]);
}

TEST_F(QueueTest, PostedMessagesComeBeforeAReadyDescriptor)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The byte is written before anything is fetched, so the descriptor is already ready when the
    // message is posted and only the priority decides which comes first.
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    Os2HostWatchDescriptor(fds[0], OS2HOST_READABLE);
    WinPostQueueMsg(hmq, WM_USER, 0, 0);
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_USER));
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_NULL));
    Os2HostWatchDescriptor(fds[0], 0);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(QueueTest, MessagePositionAndTimeAreThoseOfTheMessageTaken)
{
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 100, 200));
    ASSERT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    // Moves the pointer between posting and taking. The position asked for below must be 100, 200
    // as it was at the post, not the current 300, 400.
    ASSERT_TRUE(WinSetPointerPos(HWND_DESKTOP, 300, 400));
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    POINTL p;
    ASSERT_TRUE(WinQueryMsgPos(hab, &p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 200);
    EXPECT_EQ(WinQueryMsgTime(hab), q.time);
}

TEST_F(QueueTest, CurrentTimeIsMonotonic)
{
    ULONG a = WinGetCurrentTime(0);
    usleep(5000);
    // Leaves 1 ms of slack below the 5 ms slept.
    EXPECT_GE(WinGetCurrentTime(0), a + 4);
}

struct MsgBoxCase {
    ULONG style;
    // Value for OS2_MSGBOX_ANSWER, or null to run the case with the variable unset.
    const char *setting;
    // Expected both as the return value and as the answer kept in the log.
    ULONG answer;
};

class MessageBoxTest : public WinTest,
                       public ::testing::WithParamInterface<MsgBoxCase> {};

TEST_P(MessageBoxTest, AnswersFromSettingOrSafeDefault)
{
    const MsgBoxCase &c = GetParam();
    // Emptied first so that this box is the only entry and sits at index 0.
    Os2TestClearMsgBoxLog();
    if (c.setting) {
        setenv("OS2_MSGBOX_ANSWER", c.setting, 1);
    } else {
        // Removes a value inherited from the environment, which would otherwise answer in place of
        // the default.
        unsetenv("OS2_MSGBOX_ANSWER");
    }
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "Text", "Title", 0, c.style), c.answer);
    // Done before the first ASSERT, which returns from the test when it fails and would leave the
    // setting to later tests.
    unsetenv("OS2_MSGBOX_ANSWER");
    ASSERT_EQ(Os2TestMsgBoxCount(), 1u);
    OS2TESTMSGBOX box;
    ASSERT_TRUE(Os2TestQueryMsgBox(0, &box));
    EXPECT_STREQ(box.szTitle, "Title");
    EXPECT_STREQ(box.szText, "Text");
    EXPECT_EQ(box.flStyle, c.style);
    EXPECT_EQ(box.idAnswer, c.answer);
}

// Without a setting, a yes/no box answers No and a retry/cancel box Cancel, while OK wins wherever
// there is an OK button. The settings "yes" and "Cancel" show that case does not matter.
INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxTest, ::testing::Values(
    MsgBoxCase{MB_OK, nullptr, MBID_OK},
    MsgBoxCase{MB_OK | MB_ERROR, nullptr, MBID_OK},
    MsgBoxCase{MB_OKCANCEL, nullptr, MBID_OK},
    MsgBoxCase{MB_YESNO | MB_ICONQUESTION, nullptr, MBID_NO},
    MsgBoxCase{MB_YESNO | MB_ICONQUESTION, "yes", MBID_YES},
    MsgBoxCase{MB_YESNOCANCEL, "Cancel", MBID_CANCEL},
    MsgBoxCase{MB_RETRYCANCEL, nullptr, MBID_CANCEL},
    /* An answer that is not a button of the box is not taken. */
    MsgBoxCase{MB_OK, "yes", MBID_OK},
    MsgBoxCase{MB_YESNO, "maybe", MBID_NO}));

TEST_F(QueueTest, MessageBoxAnswersAreConsumedOneABox)
{
    Os2TestClearMsgBoxLog();
    // Each box uses up one entry of the comma-separated list, and the blank before "no" is
    // skipped.
    setenv("OS2_MSGBOX_ANSWER", "yes, no,ok", 1);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "a", "t", 0, MB_YESNO), ULONG(MBID_YES));
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "b", "t", 0, MB_YESNO), ULONG(MBID_NO));
    /* The test control's queue goes first. */
    ASSERT_TRUE(Os2TestQueueMsgBoxAnswer(MBID_CANCEL));
    // The queued Cancel answers this box and leaves "ok" in the list for the next one.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "c", "t", 0, MB_OKCANCEL), ULONG(MBID_CANCEL));
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0, "d", "t", 0, MB_OKCANCEL), ULONG(MBID_OK));
    unsetenv("OS2_MSGBOX_ANSWER");
    EXPECT_EQ(Os2TestMsgBoxCount(), 4u);
}

TEST_F(QueueTest, AlarmsAreCounted)
{
    // The count may already be above zero, so the test looks at the difference.
    ULONG before = Os2TestAlarmCount(WA_ERROR);
    EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_ERROR));
    EXPECT_EQ(Os2TestAlarmCount(WA_ERROR), before + 1);
    EXPECT_FALSE(WinAlarm(HWND_DESKTOP, 99));
}

TEST_F(QueueTest, SystemPointersAndTheCurrentPointer)
{
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    HPOINTER wait = WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE);
    EXPECT_NE(arrow, 0u);
    EXPECT_NE(arrow, wait);
    // Asking again gives the same handle: system pointers are shared, not made anew for each
    // query.
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE), arrow);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, wait));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), wait);
    // A number that is no pointer handle is refused.
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 12345));
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), 0u);
}

} // namespace

namespace {

TEST_F(QueueTest, PointersFromMissingResourcesFailAndSystemOnesStay)
{
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 4096), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_RESOURCE_NOT_FOUND);
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    // System pointers are not the caller's to destroy. The call reports FALSE and the handle stays
    // good.
    EXPECT_FALSE(WinDestroyPointer(arrow));
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE), arrow);
}

} // namespace

namespace {

/* A monochrome pointer resource: header, two-colour table, then 32 rows
 * of XOR mask and 32 of AND mask, bottom row first. */
struct MonoPointer {
    // 26 bytes of headers and 6 of colour table make 32, then 64 rows of 4 bytes make 256, 288 in
    // all.
    unsigned char bytes[288];
};

MonoPointer MakeMonoPointer(short xHot, short yHot)
{
    MonoPointer p = {};
    unsigned char *b = p.bytes;
    // Stores the low byte first, as the format wants whatever the host's byte order: 64 becomes 40
    // 00 in hex.
    auto put16 = [&](int at, unsigned v) { b[at] = v & 0xff; b[at + 1] = v >> 8; };
    auto put32 = [&](int at, unsigned v) { put16(at, v & 0xffff); put16(at + 2, v >> 16); };
    b[0] = 'P';
    b[1] = 'T';
    put32(2, 26);
    put16(6, unsigned(xHot));
    put16(8, unsigned(yHot));
    // Offset of the mask bits, which must agree with the b[32] used below.
    put32(10, 32);
    put32(14, 12);
    put16(18, 32);
    // The height counts both masks, 32 rows of XOR and 32 of AND, so it is twice that of the
    // pointer.
    put16(20, 64);
    put16(22, 1);
    put16(24, 1);
    // Makes the second colour white; the first stays black from the zeroed buffer.
    b[29] = b[30] = b[31] = 0xff;
    /* XOR: the bottom row's leftmost pel; AND: all transparent but it. */
    b[32] = 0x80;
    for (int row = 32; row < 64; row++) {
        for (int i = 0; i < 4; i++) {
            // Rows 32 to 63 are the AND mask. It runs from byte 160 to byte 287, the last of the
            // buffer.
            b[32 + row * 4 + i] = 0xff;
        }
    }
    b[32 + 32 * 4] = 0x7f;
    return p;
}

// Lives at namespace scope so that its address lies inside this module, which is how the test
// below finds the module handle.
MonoPointer pointerResource = MakeMonoPointer(7, 24);

TEST_F(QueueTest, PointersLoadFromAModulesResources)
{
    ASSERT_EQ(Os2HostAddResource(&pointerResource, RT_POINTER, 4097,
                  pointerResource.bytes, sizeof pointerResource.bytes), NO_ERROR);
    HMODULE hmod;
    ULONG obj, offset;
    char name[260];
    // Turns the address of the resource into the module handle that WinLoadPointer needs.
    ASSERT_EQ(DosQueryModFromEIP(&hmod, &obj, sizeof name, name, &offset,
                  uintptr_t(&pointerResource)), NO_ERROR);
    HPOINTER h = WinLoadPointer(HWND_DESKTOP, hmod, 4097);
    ASSERT_NE(h, 0u);
    OS2TESTPOINTER info;
    ASSERT_TRUE(Os2TestQueryPointer(h, &info));
    EXPECT_EQ(info.xHotspot, 7);
    EXPECT_EQ(info.yHotspot, 24);
    EXPECT_FALSE(info.fColour);
    // The leftmost pel is the highest bit of the row's word, so bytes 80 00 00 00 read as
    // 0x80000000. Index 0 is the bottom row.
    EXPECT_EQ(info.aulXor[0], 0x80000000u);
    EXPECT_EQ(info.aulAnd[0], 0x7fffffffu);
    EXPECT_EQ(info.aulAnd[1], 0xffffffffu);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, h));
    EXPECT_TRUE(WinDestroyPointer(h));
    // Destroying the pointer in use must also stop it from being the current one.
    EXPECT_NE(WinQueryPointer(HWND_DESKTOP), h);
    EXPECT_FALSE(WinDestroyPointer(h));
    /* A resource that is not a pointer is refused. */
    static unsigned char junk[40] = {'X', 'Y'};
    // Adding the resource succeeds since its contents are not checked there; the missing PT mark
    // is noticed on loading.
    ASSERT_EQ(Os2HostAddResource(junk, RT_POINTER, 4098, junk, sizeof junk), NO_ERROR);
    EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, hmod, 4098), 0u);
}

} // namespace
