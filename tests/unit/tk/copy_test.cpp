// Area copies: the corners of a copy between and within drawables, the
// raster operation of each GC function, and copies onto windows.

#include "drawfixture.h"

#include <vector>

// Copies areas and bit planes between pixmaps and windows, scrolls a window, and then reads single
// pels or counts colours to see what moved. The places to watch are those where X's y, counted
// down from the top, becomes PM's y, counted up from the bottom: a wrong height shifts the result.
// Copies uses the base fixture's gc as it is, Planes gives it two colours that tell 1 bits from 0
// bits, and Scrolls also checks the damage region. Tests that set a function or a clip mask in gc
// put it back before they go on.
class Copies : public DrawLayer {};

TEST_F(Copies, CopyLandsFlippedBetweenDrawablesOfOtherHeights)
{
    // 10 x 5 pels from (0, 0) of a pixmap 50 high to (20, 30) of one 200
    // high: PM corners (20, 165)-(30, 170), source corner (0, 45).
    Pixmap src = NewPixmap(40, 50, 0x00FF00);
    // The lower edge of a box is the drawable's height less y less the box's height: 200 - 30 - 5
    // = 165 here and 50 - 0 - 5 = 45 in the source. As the heights differ, using one of them for
    // both drawables would miss.
    Pixmap dest = NewPixmap(60, 200, 0x000000);

    Fill(src, 0, 0, 10, 5, 0xFF0000);
    XCopyArea(display, src, dest, gc, 0, 0, 10, 5, 20, 30);
    ExpectBox(dest, 20, 30, 10, 5, 0xFF0000, 0x000000);
    FreePixmap(src);
    FreePixmap(dest);
}

TEST_F(Copies, OverlappingCopyWithinOneDrawable)
{
    Pixmap pixmap = NewPixmap(30, 30, 0x000000);

    Fill(pixmap, 0, 0, 10, 10, 0x0000FF);
    Fill(pixmap, 0, 0, 5, 5, 0xFFFFFF);
    // Source and target overlap. (7, 6) comes from (4, 4), the last white pel, and (8, 7) from (5,
    // 5), which is blue. If (5, 5) had been overwritten before it was read, by white from (2, 3),
    // then (8, 7) would turn out white.
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 10, 10, 3, 2);
    EXPECT_EQ(Pel(pixmap, 3, 2), 0xFFFFFFu);
    EXPECT_EQ(Pel(pixmap, 7, 6), 0xFFFFFFu);
    EXPECT_EQ(Pel(pixmap, 8, 7), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 12, 11), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 13, 11), 0x000000u);
    EXPECT_EQ(Pel(pixmap, 12, 12), 0x000000u);
    FreePixmap(pixmap);
}

TEST_F(Copies, EachFunctionCombinesSourceAndDestination)
{
    struct Case {
	int function;
	// Source 0xFF0F00 over destination 0x0F00F0 pairs the digits F/0, F/F, 0/0, F/0, 0/F, 0/0, so
	// the four combinations of bits occur and the sixteen functions give different results.
	// GXandReverse, source and not destination, gives F00F00.
	unsigned long expected;
    } cases[] = {
	{GXclear, 0x000000}, {GXand, 0x0F0000}, {GXandReverse, 0xF00F00},
	{GXcopy, 0xFF0F00}, {GXandInverted, 0x0000F0}, {GXnoop, 0x0F00F0},
	{GXxor, 0xF00FF0}, {GXor, 0xFF0FF0}, {GXnor, 0x00F00F},
	{GXequiv, 0x0FF00F}, {GXinvert, 0xF0FF0F}, {GXorReverse, 0xFFFF0F},
	{GXcopyInverted, 0x00F0FF}, {GXorInverted, 0x0FF0FF},
	{GXnand, 0xF0FFFF}, {GXset, 0xFFFFFF},
    };
    Pixmap src = NewPixmap(4, 4, 0xFF0F00);

    for (const Case &c : cases) {
	Pixmap dest = NewPixmap(4, 4, 0x0F00F0);

	XSetFunction(display, gc, c.function);
	XCopyArea(display, src, dest, gc, 0, 0, 2, 2, 1, 1);
	// The function goes back to GXcopy before anything else is drawn with gc.
	XSetFunction(display, gc, GXcopy);
	EXPECT_EQ(Pel(dest, 1, 1), c.expected) << "function " << c.function;
	EXPECT_EQ(Pel(dest, 2, 2), c.expected) << "function " << c.function;
	// The 2 x 2 copy covers (1, 1) to (2, 2), so these two corners keep the destination's colour.
	EXPECT_EQ(Pel(dest, 3, 3), 0x0F00F0u) << "function " << c.function;
	EXPECT_EQ(Pel(dest, 0, 0), 0x0F00F0u) << "function " << c.function;
	FreePixmap(dest);
    }
    FreePixmap(src);
}

TEST_F(Copies, PixmapCopiedOntoAWindowIsShown)
{
    ASSERT_EQ(Eval("frame .copy -background #000000;"
	"place .copy -x 0 -y 0 -width 40 -height 30; update"), "");
    Window window = Tk_WindowId(Win(".copy"));
    Pixmap pixmap = NewPixmap(40, 30, 0x123456);

    Fill(pixmap, 5, 6, 7, 8, 0xABCDEF);
    XCopyArea(display, pixmap, window, gc, 5, 6, 7, 8, 10, 11);
    ExpectBox(window, 10, 11, 7, 8, 0xABCDEF, 0x000000);
    // The way back reads from the window: the box just drawn there lands clear of the one filled
    // at (5, 6).
    XCopyArea(display, window, pixmap, gc, 10, 11, 7, 8, 20, 15);
    ExpectBox(pixmap, 20, 15, 7, 8, 0xABCDEF, 0x123456);
    FreePixmap(pixmap);
    Eval("destroy .copy");
}

TEST_F(Copies, EmptyAndMissingDrawablesCopyNothing)
{
    Pixmap pixmap = NewPixmap(10, 10, 0x111111);

    XCopyArea(display, None, pixmap, gc, 0, 0, 5, 5, 0, 0);
    XCopyArea(display, pixmap, None, gc, 0, 0, 5, 5, 0, 0);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 0, 5, 1, 1);
    // (unsigned) -1 is the largest unsigned value and becomes negative once taken as an int. The
    // two calls after it have a source, then a target, wholly outside the pixmap.
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, (unsigned) -1,
	(unsigned) -1, 1, 1);
    XCopyArea(display, pixmap, pixmap, gc, -100, -100, 5, 5, 1, 1);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 5, 5, 30000, -30000);
    EXPECT_EQ(Pel(pixmap, 0, 0), 0x111111u);
    FreePixmap(pixmap);
}

class Planes : public DrawLayer {
protected:
    void SetUp() override
    {
	DrawLayer::SetUp();
	// XCopyPlane paints 1 bits in the foreground, red, and 0 bits in the background, blue; a green
	// pel in the tests below was not painted.
	XSetForeground(display, gc, 0xFF0000);
	XSetBackground(display, gc, 0x0000FF);
    }
};

TEST_F(Planes, SourceIsReadAtItsFlippedCornerInEveryWay)
{
    // 8 x 8 from (3, 4) of a bitmap 16 high: PM (3, 4) in every branch.
    static const char *const rows[] = {
	"................", "................", "................",
	"................", "...X............", "................",
	"................", "................", "................",
	"................", "................", "..........X.....",
	"................", "................", "................",
	"................",
    };
    // The two set bits, (3, 4) and (10, 11), are the first and last pels of the 8 x 8 area and
    // land at (10, 12) and (17, 19). The area's lower edge is at 16 - 4 - 8 = 4, the same number
    // as its y.
    Pixmap bitmap = Bitmap(rows, 16);
    Pixmap mask = Bitmap(rows, 16);
    Fill(mask, 0, 0, 16, 16, 1);
    // The clip mask is in turn absent, the copied bitmap itself, and a separate bitmap with its
    // bits all set.
    Drawable masks[] = {None, bitmap, mask};

    for (Drawable m : masks) {
	Pixmap pixmap = NewPixmap(30, 30, 0x00FF00);

	XSetClipMask(display, gc, m);
	XCopyPlane(display, bitmap, pixmap, gc, 3, 4, 8, 8, 10, 12, 1);
	EXPECT_EQ(Pel(pixmap, 10, 12), 0xFF0000u);
	EXPECT_EQ(Pel(pixmap, 17, 19), 0xFF0000u);
	// With the bitmap as its own mask, the 0 bits are masked out and the green stays; otherwise
	// they are painted blue. Two set bits among 64 leave 62 of this colour.
	unsigned long zero = m == bitmap ? 0x00FF00 : 0x0000FF;
	EXPECT_EQ(Pel(pixmap, 11, 12), zero);
	EXPECT_EQ(Pel(pixmap, 17, 18), zero);
	EXPECT_EQ(Count(pixmap, 10, 12, 8, 8, zero), 62);
	// These four pels lie just outside the target, beside or above its first pel and beside or
	// below its last, so a copy shifted by one shows.
	EXPECT_EQ(Pel(pixmap, 9, 12), 0x00FF00u);
	EXPECT_EQ(Pel(pixmap, 18, 19), 0x00FF00u);
	EXPECT_EQ(Pel(pixmap, 10, 11), 0x00FF00u);
	EXPECT_EQ(Pel(pixmap, 17, 20), 0x00FF00u);
	FreePixmap(pixmap);
    }
    XSetClipMask(display, gc, None);
    FreePixmap(mask);
    FreePixmap(bitmap);
}

TEST_F(Planes, ClipMaskAtItsOriginLimitsThePaint)
{
    static const char *const source[] = {"XX..", "XX..", "XX..", "XX.."};
    static const char *const left[] = {"XXX.", "XXX.", "....", "...."};
    Pixmap bitmap = Bitmap(source, 4);
    Pixmap mask = Bitmap(left, 4);
    Pixmap pixmap = NewPixmap(10, 10, 0x00FF00);

    XSetClipMask(display, gc, mask);
    // The mask's origin equals the target corner, so mask and source line up. The mask lets 3 x 2
    // pels through: columns 2 and 3 are red from 1 bits, column 4 is blue from 0 bits, and the
    // other 94 stay green.
    XSetClipOrigin(display, gc, 2, 3);
    XCopyPlane(display, bitmap, pixmap, gc, 0, 0, 4, 4, 2, 3, 1);
    EXPECT_EQ(Pel(pixmap, 2, 3), 0xFF0000u);
    EXPECT_EQ(Pel(pixmap, 3, 4), 0xFF0000u);
    EXPECT_EQ(Pel(pixmap, 4, 3), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 5, 3), 0x00FF00u);
    EXPECT_EQ(Pel(pixmap, 2, 5), 0x00FF00u);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0x00FF00), 100 - 6);
    XSetClipMask(display, gc, None);
    FreePixmap(pixmap);
    FreePixmap(mask);
    FreePixmap(bitmap);
}

TEST_F(Planes, OtherPlanesEndTheProgramAndEachCopyCountsARequest)
{
    Pixmap bitmap = NewPixmap(4, 4, 1, 1);
    Pixmap pixmap = NewPixmap(4, 4, 0);
    unsigned long before = Request();

    XCopyPlane(display, bitmap, pixmap, gc, 0, 0, 4, 4, 0, 0, 1);
    XCopyPlane(display, bitmap, None, gc, 0, 0, 4, 4, 0, 0, 1);
    XCopyArea(display, bitmap, pixmap, gc, 0, 0, 4, 4, 0, 0);
    // Three calls add 2: the copy onto None is not counted as a request.
    EXPECT_EQ(Request(), before + 2);
    // The threadsafe style runs the test program anew for the death test instead of going on in a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(XCopyPlane(display, bitmap, pixmap, gc, 0, 0, 4, 4, 0, 0, 2),
	"Unexpected plane specified for XCopyPlane");
    FreePixmap(pixmap);
    FreePixmap(bitmap);
}

class Scrolls : public DrawLayer {};

TEST_F(Scrolls, ContentsMoveAndTheUncoveredStripIsDamaged)
{
    ASSERT_EQ(Eval("frame .scroll -background #000000;"
	"place .scroll -x 0 -y 0 -width 40 -height 50; update"), "");
    Tk_Window tkwin = Win(".scroll");
    Window window = Tk_WindowId(tkwin);
    HWND hwnd = ((TkOS2Drawable *) window)->window.handle;
    struct Case {
	int dx, dy;
	// The strip that the moved area leaves behind, in window coordinates. For dx = -4 the area, x
	// 5 to 34, moves to 1 to 30 and uncovers 31 to 34.
	XRectangle damage;
    } cases[] = {
	{0, -10, {5, 30, 30, 10}},	// up: the bottom strip of the area
	{0, 10, {5, 10, 30, 10}},	// down: the top strip
	{-4, 0, {31, 10, 4, 30}},	// left: the right strip
    };

    for (const Case &c : cases) {
	// The area is painted afresh for each case: blue on black, with a red band in rows 20 to 24
	// that shows how far the contents moved.
	Fill(window, 0, 0, 40, 50, 0x000000);
	Fill(window, 5, 10, 30, 30, 0x0000FF);
	Fill(window, 5, 20, 30, 5, 0xFF0000);
	// Clears any update still pending, so that the query at the end of the loop sees only what the
	// scroll caused.
	WinValidateRect(hwnd, nullptr, FALSE);
	TkRegion damage = TkCreateRegion();

	EXPECT_EQ(TkScrollWindow(tkwin, gc, 5, 10, 30, 30, c.dx, c.dy,
	    damage), 1);
	XRectangle box = {};
	TkClipBox(damage, &box);
	EXPECT_EQ(box.x, c.damage.x) << c.dx << " " << c.dy;
	EXPECT_EQ(box.y, c.damage.y) << c.dx << " " << c.dy;
	EXPECT_EQ(box.width, c.damage.width) << c.dx << " " << c.dy;
	EXPECT_EQ(box.height, c.damage.height) << c.dx << " " << c.dy;
	EXPECT_EQ(Pel(window, 20, 20 + c.dy), 0xFF0000u);
	EXPECT_EQ(Pel(window, 20, 15 + c.dy), 0x0000FFu);
	EXPECT_EQ(Pel(window, 20, 24 + c.dy), 0xFF0000u);
	EXPECT_EQ(Pel(window, 5 + c.dx - 1, 22), 0x000000u);
	EXPECT_EQ(Pel(window, 0, 22), 0x000000u);
	RECTL update;
	// The uncovered strip is reported through the region alone; none of it stays in the window's
	// update area, where PM would ask for a second repaint.
	EXPECT_FALSE(WinQueryUpdateRect(hwnd, &update));
	TkDestroyRegion(damage);
    }

    TkRegion damage = TkCreateRegion();
    // The result is 1 when something was uncovered; no distance or an empty area gives 0.
    EXPECT_EQ(TkScrollWindow(tkwin, gc, 5, 10, 30, 30, 0, 0, damage), 0);
    EXPECT_EQ(TkScrollWindow(tkwin, gc, 5, 10, 0, 0, 3, 3, damage), 0);
    TkDestroyRegion(damage);
    Eval("destroy .scroll");
}

TEST_F(Copies, FreedPixmapsAreNeitherReadNorWritten)
{
    Pixmap dest = NewPixmap(10, 10, 0x222222);
    Pixmap freed = NewPixmap(10, 10, 0xFFFFFF);
    Pixmap stipple = NewPixmap(4, 4, 1, 1);
    XPoint points[] = {{0, 0}, {9, 9}, {0, 9}};
    std::vector<char> data(4 * 3 * 4, 0x55);
    XImage *image = XCreateImage(display, DefaultVisual(display, 0), 24,
	ZPixmap, 0, data.data(), 4, 4, 32, 0);

    FreePixmap(freed);
    // Freeing a pixmap a second time has to do no harm. The stale value is then used as source,
    // target and clip mask.
    FreePixmap(freed);
    XCopyArea(display, freed, dest, gc, 0, 0, 5, 5, 0, 0);
    XCopyPlane(display, freed, dest, gc, 0, 0, 5, 5, 0, 0, 1);
    XCopyArea(display, dest, freed, gc, 0, 0, 5, 5, 0, 0);
    XFillRectangle(display, freed, gc, 0, 0, 5, 5);
    XFillPolygon(display, freed, gc, points, 3, Convex, CoordModeOrigin);
    XDrawArc(display, freed, gc, 0, 0, 5, 5, 0, 360 * 64);
    XPutImage(display, freed, gc, image, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(XGetImage(display, freed, 0, 0, 2, 2, AllPlanes, ZPixmap),
	nullptr);

    XSetClipMask(display, gc, freed);
    // A freed mask stops the copy; it does not count as no mask, which would let the set bits
    // paint the target.
    XCopyPlane(display, stipple, dest, gc, 0, 0, 4, 4, 0, 0, 1);
    XSetClipMask(display, gc, None);
    // The stipple is freed before gc gets it, so the three fills that follow have no pattern and
    // must leave the target as it was.
    FreePixmap(stipple);
    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    XFillRectangle(display, dest, gc, 0, 0, 5, 5);
    XFillPolygon(display, dest, gc, points, 3, Convex, CoordModeOrigin);
    XFillArc(display, dest, gc, 0, 0, 5, 5, 0, 360 * 64);
    EXPECT_EQ(Count(dest, 0, 0, 10, 10, 0x222222), 100);
    // Frees the XImage structure alone, since the pels belong to the vector; XDestroyImage() would
    // free them too.
    free(image);
    FreePixmap(dest);
}
