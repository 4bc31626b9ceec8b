/*
 * handle_test.cpp --
 *
 *	The window manager's handle tables: a handle that is gone, or of
 *	another kind, fails with its own error; the tables serve many
 *	threads at once, and the first anchor blocks of the process are made
 *	on several threads at once.
 */

#include "wintest.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace {

class HandleTest : public WinTest {};

/* A thread's anchor block and queue, both gone when this returns. */
void MakeAndDestroyQueue(HAB *hab, HMQ *hmq)
{
    // The test's own thread already has its anchor block and queue, so the pair to be destroyed is
    // made on another thread.
    std::thread other([&] {
        *hab = WinInitialize(0);
        *hmq = WinCreateMsgQueue(*hab, 0);
        // The queue goes first, because it was made under the anchor block.
        WinDestroyMsgQueue(*hmq);
        WinTerminate(*hab);
    });
    // After the join both handles are written and dead, and the references that the lambda holds
    // are no longer in use.
    other.join();
}

// Collects handles that are gone (anchor block, queue, enumeration, frame, switch entry) and live
// ones of the wrong kind. Each is passed to a call that must refuse it with the error for the kind
// it expected. The end checks that the refusals did no harm to the live handles.
TEST_F(HandleTest, GoneOrForeignHandlesFailWithTheirError)
{
    HAB goneHab;
    HMQ goneHmq;
    MakeAndDestroyQueue(&goneHab, &goneHmq);
    ASSERT_NE(goneHab, 0u);
    ASSERT_NE(goneHmq, 0u);
    HWND parent = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    HENUM ended = WinBeginEnumWindows(parent);
    ASSERT_TRUE(WinEndEnumWindows(ended));
    HWND client;
    ULONG fl = TEST_FRAME;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, TESTCLASS, "gone",
        0, 0, 0, &client);
    ASSERT_NE(frame, 0u);
    // The entry must be looked up while the frame still lives; destroying the frame then makes
    // both handles stale at once.
    HSWITCH entry = WinQuerySwitchHandle(frame, 0);
    ASSERT_NE(entry, 0u);
    ASSERT_TRUE(WinDestroyWindow(frame));
    HPOINTER arrow = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
    SWCNTRL sw;
    RECTL r = {0, 0, 100, 100};

    // fails returns true when the call reported failure, which hides that some calls do so with
    // FALSE and others with a null handle. It is a std::function because the lambdas capture the
    // handles above.
    struct Case {
        const char *what;
        std::function<bool()> fails;
        ULONG error;
    };
    const Case cases[] = {
        {"post to a queue that is gone",
            [&] { return !WinPostQueueMsg(goneHmq, WM_USER, 0, 0); }, PMERR_INVALID_HMQ},
        {"post to an anchor block taken for a queue",
            [&] { return !WinPostQueueMsg(HMQ(hab), WM_USER, 0, 0); }, PMERR_INVALID_HMQ},
        {"an anchor block that is gone",
            [&] { return WinQueueFromID(goneHab, 0, 0) == 0; }, PMERR_INVALID_HAB},
        {"a queue taken for an anchor block",
            [&] { return WinStartTimer(HAB(hmq), 0, 1, 10) == 0; }, PMERR_INVALID_HAB},
        {"an enumeration that has ended",
            [&] { return WinGetNextWindow(ended) == 0; }, PMERR_INVALID_HENUM},
        {"an enumeration ended twice",
            [&] { return !WinEndEnumWindows(ended); }, PMERR_INVALID_HENUM},
        {"a queue taken for an enumeration",
            [&] { return WinGetNextWindow(HENUM(hmq)) == 0; }, PMERR_INVALID_HENUM},
        {"a queue taken for a pointer",
            [&] { return !WinSetPointer(HWND_DESKTOP, HPOINTER(hmq)); }, PMERR_INVALID_HPTR},
        {"a system pointer destroyed",
            [&] { return !WinDestroyPointer(arrow); }, PMERR_INVALID_HPTR},
        {"a frame that is gone",
            [&] { return !WinCalcFrameRect(frame, &r, TRUE); }, PMERR_INVALID_HWND},
    };
    for (const Case &c : cases) {
        // Reading the last error also resets it, so an error left by the row before cannot pass
        // for this one's.
        WinGetLastError(hab);
        EXPECT_TRUE(c.fails()) << c.what;
        // The error word holds a severity as well; ERRORIDERROR takes out the code that the table
        // lists.
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), c.error) << c.what;
    }

    /* Calls that answer with a value instead of recording an error. */
    EXPECT_EQ(WinQuerySwitchEntry(entry, &sw), ULONG(PMERR_INVALID_HSWITCH));
    EXPECT_EQ(WinQuerySwitchEntry(HSWITCH(hmq), &sw), ULONG(PMERR_INVALID_HSWITCH));
    OS2TESTPOINTER shape;
    EXPECT_FALSE(Os2TestQueryPointer(HPOINTER(hmq), &shape));
    ULONG info = 0;
    // No data is stored under this format, so both clipboard queries must come back empty.
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, 0x7fff, &info));
    EXPECT_EQ(WinQueryClipbrdData(hab, 0x7fff), 0u);

    /* What was live stays so. */
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER, 0, 0));
    // The lookup takes the kernel's thread id, and 0 stands for the own process.
    EXPECT_EQ(WinQueueFromID(hab, 0, TID(syscall(SYS_gettid))), hmq);
    // Remember the current pointer and put it back afterwards, so that the test does not change
    // what is shown on the screen.
    HPOINTER before = WinQueryPointer(HWND_DESKTOP);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, arrow));
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, before));
    // The refused WinDestroyPointer above must have left the system pointer usable.
    EXPECT_TRUE(Os2TestQueryPointer(arrow, &shape));
    EXPECT_EQ(shape.idSystem, ULONG(SPTR_ARROW));
}

/* Anchor blocks, queues, switch entries, enumerations, system pointers
 * and clipboard formats made and used by several threads at once. */
TEST_F(HandleTest, TablesServeManyThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    HWND parent = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    HWND child = MakeWindow(parent, 0, 0, 0, 0, 0);
    ASSERT_NE(child, 0u);

    // Each worker writes to its own element. The main thread reads hab, hmq and tid once ready has
    // counted all workers, and the remaining fields after the join, so the structure needs no
    // lock.
    struct PerThread {
        HAB hab = 0;
        HMQ hmq = 0;
        TID tid = 0;
        std::set<LHANDLE> handles;
        bool received = false;
        bool enumerated = true;
    };
    PerThread per[kThreads];
    // ready tells the main thread that the queues exist, and posted tells the workers that their
    // message is on its way. Between the two, the queues are sure to be alive while the main
    // thread uses them.
    std::atomic<int> ready{0};
    std::atomic<bool> posted{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        // i is captured by value, since the loop goes on changing it while the thread runs. The
        // other captures are references to locals that outlive the threads because of the joins
        // below.
        threads.emplace_back([&, i] {
            PerThread &me = per[i];
            me.hab = WinInitialize(0);
            me.hmq = WinCreateMsgQueue(me.hab, 0);
            me.tid = TID(syscall(SYS_gettid));
            ready++;
            for (int round = 0; round < kRounds; round++) {
                SWCNTRL c = {};
                c.hwnd = parent;
                HSWITCH sw = WinAddSwitchEntry(&c);
                me.handles.insert(sw);
                HENUM e = WinBeginEnumWindows(parent);
                me.handles.insert(e);
                // The parent has one child, so an enumeration must give that child, then 0, and
                // must end without error, whatever the other threads are enumerating. One failure
                // keeps the flag false for the remaining rounds.
                me.enumerated = me.enumerated && WinGetNextWindow(e) == child
                    && WinGetNextWindow(e) == 0 && WinEndEnumWindows(e);
                WinRemoveSwitchEntry(sw);
                // The index runs through 1 to SPTR_CPTR, shifted by the thread number. In the
                // first round thread 0 asks for pointer 1 and thread 1 for pointer 2, so different
                // pointers are requested at the same time.
                WinQuerySysPointer(HWND_DESKTOP, 1 + (round + i) % SPTR_CPTR, FALSE);
                if (WinOpenClipbrd(me.hab)) {
                    // Each thread uses a format of its own, and none empties the clipboard, so the
                    // data can be found by the main thread at the end.
                    WinSetClipbrdData(me.hab, 1, 0x4000 + i, CFI_HANDLE);
                    WinCloseClipbrd(me.hab);
                }
            }
            // Keep the queue until the main thread has looked it up and posted to it.
            while (!posted) {
                usleep(1000);
            }
            QMSG q;
            // The message number includes the thread's index, so a message delivered to the wrong
            // queue is noticed.
            me.received = WinGetMsg(me.hab, &q, 0, 0, 0) && q.msg == WM_USER + ULONG(i);
            WinDestroyMsgQueue(me.hmq);
            WinTerminate(me.hab);
        });
    }
    // The workers go into their rounds right after counting themselves, so the lookups and posts
    // below run while the tables are being changed.
    while (ready < kThreads) {
        usleep(1000);
    }
    std::set<LHANDLE> all;
    for (int i = 0; i < kThreads; i++) {
        EXPECT_NE(per[i].hmq, 0u);
        EXPECT_EQ(WinQueueFromID(per[i].hab, 0, per[i].tid), per[i].hmq);
        EXPECT_TRUE(WinPostQueueMsg(per[i].hmq, WM_USER + i, 0, 0));
        all.insert(per[i].hab);
        all.insert(per[i].hmq);
    }
    posted = true;
    for (std::thread &t : threads) {
        t.join();
    }
    // Two handles per thread, its anchor block and its queue, plus the distinct ones it collected
    // in its rounds. If two threads were given the same value, or a queue and a switch entry
    // shared one, the set would end up smaller than this sum.
    size_t made = 2 * kThreads;
    for (const PerThread &p : per) {
        EXPECT_TRUE(p.received);
        EXPECT_TRUE(p.enumerated);
        all.insert(p.handles.begin(), p.handles.end());
        made += p.handles.size();
    }
    /* Every handle was handed out once. */
    EXPECT_EQ(all.size(), made);
    // Each worker removed the entries it added for this window, so none may be left.
    EXPECT_EQ(WinQuerySwitchHandle(parent, 0), 0u);

    ASSERT_TRUE(WinOpenClipbrd(hab));
    // The enumeration returns the format that follows the one given. Starting one below the first
    // thread's format must lead to one of the four that the threads used.
    ULONG first = WinEnumClipbrdFmts(hab, 0x4000 - 1);
    EXPECT_GE(first, 0x4000u);
    EXPECT_LT(first, ULONG(0x4000 + kThreads));
    // The clipboard outlives this test's windows, so empty it for the tests that follow.
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_TRUE(WinCloseClipbrd(hab));
}

/* The process's first anchor blocks, made on several threads at once,
 * share one desktop.  Run in a process of its own, so that no other test
 * has made the desktop first. */
TEST(DesktopStartTest, FirstAnchorBlocksOnSeveralThreadsShareOneDesktop)
{
    // In this style googletest starts the test program afresh for the child and runs just this
    // test in it. A mere fork would copy a process in which the desktop may already exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child process, and its exit status is all that comes back: 0 if every
    // thread was content, otherwise 1.
    EXPECT_EXIT({
        constexpr int kThreads = 4;
        std::atomic<int> started{0};
        std::atomic<int> good{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; i++) {
            threads.emplace_back([&] {
                started++;
                // Spin until all threads have arrived, without sleeping, so that they reach
                // WinInitialize as close together as possible.
                while (started < kThreads) {
                }
                HAB h = WinInitialize(0);
                HMQ q = WinCreateMsgQueue(h, 0);
                RECTL r;
                // Every thread must see the same desktop handle and a desktop that already has a
                // size, even if another thread was the one to create it.
                if (h && q && WinQueryDesktopWindow(h, 0) == HWND_DESKTOP
                    && WinQueryWindowRect(HWND_DESKTOP, &r) && r.xRight > 0
                    && r.yTop > 0) {
                    good++;
                }
                WinDestroyMsgQueue(q);
                WinTerminate(h);
            });
        }
        for (std::thread &t : threads) {
            t.join();
        }
        exit(good == kThreads ? 0 : 1);
    }, ::testing::ExitedWithCode(0), "");
}

} // namespace
