/*
 * position_test.cpp --
 *
 *	WinSetWindowPos and the messages it sends, z-order, visibility,
 *	invalidation and clipping, mapping and hit testing.
 */

#include "wintest.h"

namespace {

class PositionTest : public WinTest {};

// Checks the order of the messages. WM_SIZE carries the old size in its first parameter and the
// new one in its second, hence the width of 30 in one and the height of 60 in the other.
TEST_F(PositionTest, SetWindowPosSendsAdjustThenChangedThenSize)
{
    HWND w = MakeWindow(HWND_DESKTOP, 0, 10, 20, 30, 40);
    Clear();
    // The two zeros are a position that is ignored because SWP_MOVE is missing.
    ASSERT_TRUE(WinSetWindowPos(w, 0, 0, 0, 50, 60, SWP_SIZE));
    EXPECT_EQ(MessagesOf(w), (std::vector<ULONG>{WM_ADJUSTWINDOWPOS,
        WM_WINDOWPOSCHANGED, WM_SIZE}));
    auto size = Take(WM_SIZE);
    EXPECT_EQ(SHORT1FROMMP(size[0].mp1), 30);
    EXPECT_EQ(SHORT2FROMMP(size[0].mp2), 60);
    /* Sizing alone keeps the lower-left corner. */
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(swp.x, 10);
    EXPECT_EQ(swp.y, 20);
    EXPECT_EQ(swp.cx, 50);
    EXPECT_EQ(swp.cy, 60);
}

// The message carries two SWPs, the new state followed by the old one. Both must be complete even
// where the caller gave zeros, and a query from inside the handler must already see the new state.
TEST_F(PositionTest, PosChangedCarriesCompleteGeometryAndTheStateIsAlreadyNew)
{
    HWND w = MakeWindow(HWND_DESKTOP, 0, 10, 20, 30, 40);
    static SWP seen[2], queried;
    handlers[WM_WINDOWPOSCHANGED] = [](HWND h, MPARAM mp1, MPARAM mp2) -> MRESULT {
        // Copy both structures, since the pointer is good only while the message is being handled.
        memcpy(seen, PVOIDFROMMP(mp1), sizeof seen);
        WinQueryWindowPos(h, &queried);
        return WinDefWindowProc(h, WM_WINDOWPOSCHANGED, mp1, mp2);
    };
    // Asks for order and visibility alone, yet the handler must find the true x of 10 and height
    // of 40.
    ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW));
    EXPECT_EQ(seen[0].x, 10);
    EXPECT_EQ(seen[0].cy, 40);
    EXPECT_TRUE(seen[0].fl & SWP_SHOW);
    EXPECT_EQ(seen[1].cx, 30);
    // After the move the old half still says 10, while the query made inside the handler says 5.
    ASSERT_TRUE(WinSetWindowPos(w, 0, 5, 6, 0, 0, SWP_MOVE));
    EXPECT_EQ(queried.x, 5);
    EXPECT_EQ(queried.y, 6);
    EXPECT_EQ(seen[1].x, 10);
}

// The second minimise arrives when the window counts as minimised already. It must not save the
// minimised rectangle over the normal one, or the restore below could not bring back 100, 300 and
// 200.
TEST_F(PositionTest, MinimizeInsideItsOwnNotificationIsSafe)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 300, 200);
    static int depth;
    depth = 0;
    handlers[WM_WINDOWPOSCHANGED] = [](HWND h, MPARAM mp1, MPARAM mp2) -> MRESULT {
        auto *pswp = static_cast<PSWP>(PVOIDFROMMP(mp1));
        // The counter stops the recursion. The outer notification finds 0 and minimises again, and
        // the nested one finds 1 and goes straight to the default, which leaves the counter at 2.
        if ((pswp[0].fl & SWP_MINIMIZE) && depth++ == 0) {
            /* What a toolkit does when the user minimises: minimise
             * again from inside the notification. */
            WinSetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
        }
        return WinDefWindowProc(h, WM_WINDOWPOSCHANGED, mp1, mp2);
    };
    ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE));
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_TRUE(swp.fl & SWP_MINIMIZE);
    EXPECT_EQ(depth, 2);
    ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE));
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_FALSE(swp.fl & SWP_MINIMIZE);
    EXPECT_EQ(swp.x, 100);
    EXPECT_EQ(swp.cx, 300);
    EXPECT_EQ(swp.cy, 200);
    /* Restoring a normal window changes nothing. */
    ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE));
    ASSERT_TRUE(WinQueryWindowPos(w, &swp));
    EXPECT_EQ(swp.x, 100);
}

// Each new window goes on top of its siblings, so the order starts as c, b, a. Putting a behind c
// gives c, a, b, and sending c to the bottom gives a, b, c.
TEST_F(PositionTest, InsertBehindPlacesDirectlyBelow)
{
    HWND p = MakeWindow(HWND_DESKTOP, 0, 0, 0, 100, 100);
    HWND a = MakeWindow(p, 0, 0, 0, 1, 1);
    HWND b = MakeWindow(p, 0, 0, 0, 1, 1);
    HWND c = MakeWindow(p, 0, 0, 0, 1, 1);
    /* c b a, top first; put a directly below c. */
    ASSERT_TRUE(WinSetWindowPos(a, c, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(WinQueryWindow(p, QW_TOP), c);
    EXPECT_EQ(WinQueryWindow(c, QW_NEXT), a);
    EXPECT_EQ(WinQueryWindow(a, QW_NEXT), b);
    ASSERT_TRUE(WinSetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(WinQueryWindow(p, QW_BOTTOM), c);
    // An unknown window to insert behind makes the call fail.
    EXPECT_FALSE(WinSetWindowPos(a, HWND(0x999999), 0, 0, 0, 0, SWP_ZORDER));
}

// Hiding the upper window must invalidate exactly the part it covered: 20,30 to 60,80, from its
// corner and its size of 40 by 50.
TEST_F(PositionTest, ShowingInvalidatesAndHidingExposesWhatWasBelow)
{
    HWND below = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    RECTL r;
    // Pump has had the window painted, so whatever region shows up later comes from the hiding.
    EXPECT_FALSE(WinQueryUpdateRect(below, &r));
    HWND above = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 20, 30, 40, 50);
    EXPECT_TRUE(WinQueryUpdateRect(above, &r));
    Pump();
    ASSERT_TRUE(WinShowWindow(above, FALSE));
    ASSERT_TRUE(WinQueryUpdateRect(below, &r));
    EXPECT_EQ(r.xLeft, 20);
    EXPECT_EQ(r.yBottom, 30);
    EXPECT_EQ(r.xRight, 60);
    EXPECT_EQ(r.yTop, 80);
    EXPECT_FALSE(WinQueryUpdateRect(above, &r));
    /* A hidden window takes no invalidation and gets no WM_PAINT. */
    WinInvalidateRect(above, nullptr, FALSE);
    EXPECT_FALSE(WinQueryUpdateRect(above, &r));
}

// The child covers the lower half. With WS_CLIPCHILDREN and no request to include children, that
// half stays out of the parent's region, which therefore starts at 50, and the child stays valid.
TEST_F(PositionTest, InvalidationHonoursClipChildren)
{
    HWND clip = MakeWindow(HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100);
    HWND child = MakeWindow(clip, WS_VISIBLE, 0, 0, 100, 50);
    Pump();
    ASSERT_TRUE(WinInvalidateRect(clip, nullptr, FALSE));
    RECTL r;
    ASSERT_TRUE(WinQueryUpdateRect(clip, &r));
    EXPECT_EQ(r.yBottom, 50);
    EXPECT_FALSE(WinQueryUpdateRect(child, &r));
    // TRUE asks for the children to be included, and that overrides the clipping style.
    ASSERT_TRUE(WinInvalidateRect(clip, nullptr, TRUE));
    EXPECT_TRUE(WinQueryUpdateRect(child, &r));
    /* Without WS_CLIPCHILDREN the children go along. */
    HWND open = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 200, 0, 100, 100);
    HWND inner = MakeWindow(open, WS_VISIBLE, 0, 0, 10, 10);
    Pump();
    ASSERT_TRUE(WinInvalidateRect(open, nullptr, FALSE));
    EXPECT_TRUE(WinQueryUpdateRect(inner, &r));
}

// Validating the same rectangle empties the region, and the queue then has no WM_PAINT to offer.
TEST_F(PositionTest, PaintMessagesValidateOnlyThroughDefaultOrValidate)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    Pump();
    RECTL r = {2, 2, 4, 4};
    ASSERT_TRUE(WinInvalidateRect(w, &r, FALSE));
    ASSERT_TRUE(WinValidateRect(w, &r, FALSE));
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
}

// The child covers 110 to 160 on the desktop and the hidden window 200 to 250. The point 120,120
// thus finds the child, and 210,210 finds the parent because the hidden window is passed over.
TEST_F(PositionTest, HitTestFindsTheDeepestShowingWindow)
{
    HWND top = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 200, 200);
    HWND child = MakeWindow(top, WS_VISIBLE, 10, 10, 50, 50);
    HWND hidden = MakeWindow(top, 0, 100, 100, 50, 50);
    POINTL p = {120, 120};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &p, TRUE), child);
    p = POINTL{210, 210};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &p, TRUE), top);
    EXPECT_NE(WinWindowFromPoint(HWND_DESKTOP, &p, TRUE), hidden);
    p = POINTL{5, 5};
    EXPECT_EQ(WinWindowFromPoint(HWND_DESKTOP, &p, TRUE), HWND(HWND_DESKTOP));
    // The child's corner is at 110,110 on the desktop, so 120,130 becomes 10,20.
    POINTL m = {120, 130};
    ASSERT_TRUE(WinMapWindowPoints(HWND_DESKTOP, child, &m, 1));
    EXPECT_EQ(m.x, 10);
    EXPECT_EQ(m.y, 20);
}

// The position is kept relative to the parent, so on the screen the window moves along with its
// new parent.
TEST_F(PositionTest, ReparentingKeepsCoordinates)
{
    HWND a = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND b = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 200, 0, 100, 100);
    HWND c = MakeWindow(a, WS_VISIBLE, 5, 6, 10, 10);
    ASSERT_TRUE(WinSetParent(c, b, TRUE));
    EXPECT_EQ(WinQueryWindow(c, QW_PARENT), b);
    SWP swp;
    WinQueryWindowPos(c, &swp);
    EXPECT_EQ(swp.x, 5);
    // b is now the parent of c, and making it a child of c as well would close a loop in the
    // window tree.
    EXPECT_FALSE(WinSetParent(b, c, TRUE));
}

// The frame geometry tests compute with these values: the title bar of 20 and borders of 4, 3 and
// 1. A change here changes their expected rectangles too.
TEST_F(PositionTest, SystemValuesGiveTheFrameArithmetic)
{
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1024);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR), 20);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER), 4);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME), 3);
    EXPECT_EQ(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 1);
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0), 0xcccccc);
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0), 0x000080);
    // An index out of range returns 0, which is also the value of black, so the recorded error is
    // what tells the two apart.
    EXPECT_EQ(WinQuerySysColor(HWND_DESKTOP, 5, 0), 0);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_PARAMETER_OUT_OF_RANGE);
}

} // namespace

namespace {

// The handler destroys the window while WinSetWindowPos is still at work on it. The call must then
// stop using the window, still report success, and leave no messages behind for it or its child.
TEST_F(PositionTest, AWindowDestroyedInsideItsOwnPositionChangeIsLeftAlone)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    HWND child = MakeWindow(w, WS_VISIBLE, 0, 0, 5, 5);
    handlers[WM_WINDOWPOSCHANGED] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        WinDestroyWindow(h);
        return 0;
    };
    EXPECT_TRUE(WinSetWindowPos(w, 0, 0, 0, 20, 20, SWP_SIZE));
    EXPECT_FALSE(WinIsWindow(hab, w));
    EXPECT_FALSE(WinIsWindow(hab, child));
    EXPECT_EQ(Pump(), 0);
}

// The changes nest: 30 leads to 60, and 60 leads to 120, where the handler stops. As the outer
// calls return they must not put their own older sizes back.
TEST_F(PositionTest, SizingAgainFromInsideSizeSettlesOnTheLastChange)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    handlers[WM_SIZE] = [](HWND h, MPARAM, MPARAM mp2) -> MRESULT {
        // The limit of 100 ends the recursion; without it each size change would cause another.
        if (SHORT1FROMMP(mp2) < 100) {
            WinSetWindowPos(h, 0, 0, 0, SHORT1FROMMP(mp2) * 2, 40, SWP_SIZE);
        }
        return 0;
    };
    ASSERT_TRUE(WinSetWindowPos(w, 0, 0, 0, 30, 30, SWP_SIZE));
    SWP swp;
    WinQueryWindowPos(w, &swp);
    EXPECT_EQ(swp.cx, 120);
    EXPECT_EQ(swp.cy, 40);
}

// While WM_DESTROY is being handled the window is still whole: it answers messages, its window
// words can be written and read, and a nested destroy succeeds without sending a second
// WM_DESTROY.
TEST_F(PositionTest, MessagesDuringDestructionStillReachTheWindow)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    static ULONG answer;
    handlers[WM_USER] = [](HWND, MPARAM, MPARAM) { return MRFROMLONG(5); };
    handlers[WM_DESTROY] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        // The value 5 comes from the WM_USER handler above, so it proves that the message really
        // got to the dying window.
        answer = LONGFROMMR(WinSendMsg(h, WM_USER, 0, 0));
        WinSetWindowULong(h, QWL_USER, 9);
        EXPECT_EQ(WinQueryWindowULong(h, QWL_USER), 9u);
        /* A second destroy from inside the first does nothing more. */
        EXPECT_TRUE(WinDestroyWindow(h));
        return 0;
    };
    ASSERT_TRUE(WinDestroyWindow(w));
    EXPECT_EQ(answer, 5u);
    EXPECT_EQ(Take(WM_DESTROY).size(), 1u);
}

} // namespace
