/*
 * paint_test.cpp --
 *
 *	Painting on the screen: window spaces clipped to what shows,
 *	WinBeginPaint's bounding box and validation, WinFillRect, scrolling,
 *	the desktop and frames drawn by the window manager, snapshots.
 */

#include "wintest.h"
#include "pmgpi.h"

#include <sys/stat.h>

#include <cstdio>

namespace {

// Tests that draw through presentation spaces and then read single pels back from the screen, so
// they check the result and not the calls.
class PaintTest : public WinTest {
protected:
    // Reads one pel in desktop coordinates, counted from the lower left. The start value does not
    // fit into 24 bits, so after a failed read it cannot be equal to a colour that a test expects.
    ULONG Pel(LONG x, LONG y)
    {
        ULONG rgb = 0xdeadbeef;
        EXPECT_TRUE(Os2TestReadPel(x, y, &rgb));
        return rgb;
    }

    void FillWindow(HWND w, ULONG rgb)
    {
        HPS hps = WinGetPS(w);
        ASSERT_NE(hps, 0u);
        // Switches the space to RGB mode. Without it, WinFillRect would take the colour value as
        // an index into the colour table.
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        RECTL r;
        WinQueryWindowRect(w, &r);
        ASSERT_TRUE(WinFillRect(hps, &r, LONG(rgb)));
        WinReleasePS(hps);
    }
};

// The windows overlap from 150 to 200. The lower one is filled last, so without clipping its red
// would cover the green at 160,160.
TEST_F(PaintTest, WindowSpacesAreClippedToWhatShows)
{
    HWND below = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 100, 100);
    HWND above = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 150, 150, 100, 100);
    Pump();
    FillWindow(above, 0x00ff00);
    FillWindow(below, 0xff0000);
    EXPECT_EQ(Pel(120, 120), 0xff0000u);
    EXPECT_EQ(Pel(160, 160), 0x00ff00u);
    /* Window coordinates: the space's origin is the window's corner. */
    HPS hps = WinGetPS(below);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    // The right and top edges do not belong to the rectangle, so this fills one pel: 100,100 on
    // the screen changes and 101,100 stays red.
    RECTL r = {0, 0, 1, 1};
    WinFillRect(hps, &r, 0x0000ff);
    WinReleasePS(hps);
    EXPECT_EQ(Pel(100, 100), 0x0000ffu);
    EXPECT_EQ(Pel(101, 100), 0xff0000u);
}

// The space is obtained before the move and used after it. Its origin and clipping must be those
// of the new place, and nothing may be drawn at the old one.
TEST_F(PaintTest, ASpaceFollowsItsWindowWhenTheWindowMoves)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 50, 50);
    Pump();
    HPS hps = WinGetPS(w);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    WinSetWindowPos(w, 0, 300, 300, 0, 0, SWP_MOVE);
    RECTL r = {0, 0, 50, 50};
    WinFillRect(hps, &r, 0x123456);
    WinReleasePS(hps);
    EXPECT_EQ(Pel(310, 310), 0x123456u);
    EXPECT_NE(Pel(110, 110), 0x123456u);
}

// Two separate rectangles are invalidated. The box around them is 10,20 to 70,80, but drawing may
// reach only the two rectangles: 15,25 lies in the first, while 40,50 is inside the box and in
// neither.
TEST_F(PaintTest, BeginPaintGivesTheBoundingBoxAndValidates)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 200, 200);
    Pump();
    RECTL a = {10, 20, 30, 40}, b = {50, 60, 70, 80};
    WinInvalidateRect(w, &a, FALSE);
    WinInvalidateRect(w, &b, FALSE);
    RECTL box;
    HPS hps = WinBeginPaint(w, 0, &box);
    ASSERT_NE(hps, 0u);
    EXPECT_EQ(box.xLeft, 10);
    EXPECT_EQ(box.yBottom, 20);
    EXPECT_EQ(box.xRight, 70);
    EXPECT_EQ(box.yTop, 80);
    /* Drawing is clipped to the update region, not its box. */
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL all = {0, 0, 200, 200};
    WinFillRect(hps, &all, 0xabcdef);
    EXPECT_TRUE(WinEndPaint(hps));
    EXPECT_EQ(Pel(15, 25), 0xabcdefu);
    EXPECT_NE(Pel(40, 50), 0xabcdefu);
    // WinEndPaint leaves no update region behind, and therefore no WM_PAINT either.
    EXPECT_FALSE(WinQueryUpdateRect(w, &box));
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, 0, WM_PAINT, WM_PAINT, PM_REMOVE));
}

// Under XOR, 0xf0f0f0 and 0x0f0f0f give 0xffffff. If the mix were ignored, the pel would read
// 0x0f0f0f.
TEST_F(PaintTest, FillRectHonoursTheMix)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 400, 400, 20, 20);
    Pump();
    FillWindow(w, 0xf0f0f0);
    HPS hps = WinGetPS(w);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetMix(hps, FM_XOR);
    RECTL r = {0, 0, 20, 20};
    WinFillRect(hps, &r, 0x0f0f0f);
    WinReleasePS(hps);
    EXPECT_EQ(Pel(405, 405), 0xffffffu);
}

// The dot at 10 to 20 moves 30 to the right and 5 down, to 40 to 50 across and 5 to 15 up. The
// scroll uncovers a strip of 30 at the left and one of 5 at the top, and that L shape is why the
// region is complex.
TEST_F(PaintTest, ScrollMovesBitsAndReportsWhatIsUncovered)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 500, 100, 100, 100);
    Pump();
    FillWindow(w, 0xffffff);
    HPS hps = WinGetPS(w);
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL dot = {10, 10, 20, 20};
    WinFillRect(hps, &dot, 0x000000);
    WinReleasePS(hps);
    HPS desk = WinGetPS(HWND_DESKTOP);
    HRGN update = GpiCreateRegion(desk, 0, nullptr);
    RECTL bound;
    LONG kind = WinScrollWindow(w, 30, -5, nullptr, nullptr, update, &bound, 0);
    EXPECT_EQ(kind, RGN_COMPLEX);
    EXPECT_EQ(Pel(500 + 45, 100 + 10), 0x000000u);
    // The old place of the dot is still black, as uncovered parts are reported and not erased.
    EXPECT_EQ(Pel(500 + 15, 100 + 15), 0x000000u);
    RECTL box;
    // The box around both strips is as wide as the window and reaches its top edge.
    GpiQueryRegionBox(desk, update, &box);
    EXPECT_EQ(box.xLeft, 0);
    EXPECT_EQ(box.xRight, 100);
    EXPECT_EQ(box.yTop, 100);
    GpiDestroyRegion(desk, update);
    WinReleasePS(desk);
    /* No invalidation unless asked for. */
    EXPECT_FALSE(WinQueryUpdateRect(w, &box));
}

// Destroying the small window exposes the desktop, which must be back in its background colour
// without any messages being pumped.
TEST_F(PaintTest, DesktopAndFramesAreDrawnInSystemColours)
{
    ULONG background = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0));
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 600, 600, 50, 50);
    WinDestroyWindow(w);
    EXPECT_EQ(Pel(610, 610), background);
    ULONG fl = TEST_FRAME;
    HWND client;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, TESTCLASS, "Paint",
        0, 0, 1, &client);
    WinSetWindowPos(frame, HWND_TOP, 100, 400, 208, 128,
        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    Pump();
    // Half way along the frame, 4 pels of border and half the title bar's 20 below the top.
    EXPECT_EQ(Pel(100 + 104, 400 + 128 - 4 - 10),
        ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVETITLE, 0)));
    // One pel in from the edge the size border has its own colour, while the outermost pel,
    // checked next, has the colour of the window frame.
    EXPECT_EQ(Pel(100 + 104, 400 + 1),
        ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_ACTIVEBORDER, 0)));
    EXPECT_EQ(Pel(100, 400), ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0)));
    WinDestroyWindow(frame);
}

TEST_F(PaintTest, SnapshotsOfTheDesktopAndOfAWindow)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 10, 10, 40, 30);
    Pump();
    FillWindow(w, 0x336699);
    /* Host paths, relative to the test's working directory. */
    std::string whole = "wintest-snap-desktop.png", one = "wintest-snap-window.png";
    // A null window handle asks for the whole desktop.
    ASSERT_TRUE(Os2TestSnapshot(whole.c_str(), 0));
    ASSERT_TRUE(Os2TestSnapshot(one.c_str(), w));
    struct stat st;
    ASSERT_EQ(stat(one.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
    // A handle that names no window must make the call fail, and not fall back to the desktop.
    EXPECT_FALSE(Os2TestSnapshot(one.c_str(), HWND(0x4242)));
    remove(whole.c_str());
    remove(one.c_str());
}

} // namespace
