// Clip regions of GCs: every drawing call limited to the region placed at
// the clip origin, on pixmaps and windows; the GC keeps its own copy of the
// region; a clip mask or XSetClipMask(None) takes the region away.

#include "drawfixture.h"

#include <vector>

// Draws through clipGC, a GC kept apart from the base fixture's gc, and then reads pels back to
// see where paint landed. ClipTo() gives clipGC a region of one rectangle, while tests that need
// another shape build it with MakeRegion() and pass it to XSetRegion() themselves. Both ways
// destroy the region right after setting it, so what is drawn later rests on the GC's copy.
// Counting a colour over the whole pixmap as well as inside the box is what shows paint that
// escaped the clip.
class Clips : public DrawLayer {
protected:
    void SetUp() override
    {
	DrawLayer::SetUp();
	// The GC is made after the base SetUp() and freed before the base TearDown(), so it lives
	// within the base fixture's lifetime. Though made for the main window, it also draws on
	// pixmaps and on another frame.
	clipGC = XCreateGC(display, Tk_WindowId(Win(".")), 0, nullptr);
	ASSERT_NE(clipGC, nullptr);
    }

    void TearDown() override
    {
	XFreeGC(display, clipGC);
	DrawLayer::TearDown();
    }

    // A region of the X rectangles (x, y, width, height), n of them.
    static Region MakeRegion(const XRectangle *rects, int n)
    {
	// The region starts empty and grows by one rectangle a turn, being both source and destination
	// of the union. The caller owns the result and has to destroy it.
	Region region = XCreateRegion();

	for (int i = 0; i < n; i++) {
	    // XUnionRectWithRegion() takes a pointer to non-const, so it gets a copy of the const
	    // element.
	    XRectangle r = rects[i];
	    XUnionRectWithRegion(&r, region, region);
	}
	return region;
    }

    // Sets clipGC's region to one rectangle and its clip origin.
    void ClipTo(int x, int y, int width, int height, int originX = 0,
	int originY = 0)
    {
	// The casts are needed because an initializer in braces does not allow narrowing from int.
	XRectangle rect = {(short) x, (short) y, (unsigned short) width,
	    (unsigned short) height};
	Region region = MakeRegion(&rect, 1);

	XSetRegion(display, clipGC, region);
	XDestroyRegion(region);
	// The origin is set on each call, so one left by an earlier ClipTo() or XSetClipOrigin() does
	// not shift the new region.
	XSetClipOrigin(display, clipGC, originX, originY);
    }

    GC clipGC = nullptr;
};

TEST_F(Clips, FillIsLimitedToTheRegion)
{
    Pixmap pixmap = NewPixmap(60, 40, 0x000000);

    ClipTo(10, 10, 20, 5);
    XSetForeground(display, clipGC, 0xFF0000);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 60, 40);
    ExpectBox(pixmap, 10, 10, 20, 5, 0xFF0000, 0x000000);
    // 20 x 5 pels make 100; a larger count would mean paint outside the box.
    EXPECT_EQ(Count(pixmap, 0, 0, 60, 40, 0xFF0000), 100);
    FreePixmap(pixmap);
}

TEST_F(Clips, ClipOriginMovesTheRegion)
{
    Pixmap pixmap = NewPixmap(40, 40, 0x000000);

    ClipTo(0, 0, 4, 3, 5, 7);
    XSetForeground(display, clipGC, 0x00FF00);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 40, 40);
    ExpectBox(pixmap, 5, 7, 4, 3, 0x00FF00, 0x000000);

    // The region is not set again: it stays relative to the origin. At (-2, 30) the 4 x 3
    // rectangle spans x -2 to 1 and y 30 to 32, and only columns 0 and 1 lie in the pixmap, which
    // leaves 2 x 3 = 6 pels.
    XSetClipOrigin(display, clipGC, -2, 30);
    XSetForeground(display, clipGC, 0x0000FF);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 40, 40);
    EXPECT_EQ(Count(pixmap, 0, 30, 2, 3, 0x0000FF), 6);
    EXPECT_EQ(Count(pixmap, 0, 0, 40, 40, 0x0000FF), 6);
    EXPECT_EQ(Pel(pixmap, 2, 31), 0x000000u);
    FreePixmap(pixmap);
}

TEST_F(Clips, CopyShowsOnlyTheRegionAsPhotosAreDrawn)
{
    // A 12 x 8 source whose pels outside a 4 x 4 hole at (4, 2) are
    // opaque, copied to (20, 10) with the origin at the copy's offset.
    XRectangle opaque[] = {{0, 0, 12, 2}, {0, 2, 4, 4}, {8, 2, 4, 4},
	{0, 6, 12, 2}};
    // The four rectangles frame the hole: 24 pels above, 16 on its left, 16 on its right and 24
    // below, 80 in all, or 96 - 16.
    Region region = MakeRegion(opaque, 4);
    Pixmap src = NewPixmap(12, 8, 0x0000FF);
    Pixmap dest = NewPixmap(50, 30, 0xFF0000);

    XSetRegion(display, clipGC, region);
    XDestroyRegion(region);
    XSetClipOrigin(display, clipGC, 20, 10);
    XCopyArea(display, src, dest, clipGC, 0, 0, 12, 8, 20, 10);
    // The hole lands at (20 + 4, 10 + 2) = (24, 12) and keeps the destination's red.
    ExpectBox(dest, 24, 12, 4, 4, 0xFF0000, 0x0000FF);
    EXPECT_EQ(Count(dest, 20, 10, 12, 8, 0x0000FF), 96 - 16);
    EXPECT_EQ(Count(dest, 0, 0, 50, 30, 0x0000FF), 96 - 16);

    // A sub-rectangle of the source keeps the region at the same place.
    Pixmap part = NewPixmap(50, 30, 0xFF0000);
    // The origin is the destination less the source offset, (17, 9), so region pel (4, 2) falls on
    // (21, 11), just where the copy puts source pel (4, 2).
    XSetClipOrigin(display, clipGC, 20 - 3, 10 - 1);
    XCopyArea(display, src, part, clipGC, 3, 1, 6, 6, 20, 10);
    EXPECT_EQ(Pel(part, 20, 10), 0x0000FFu);	// source (3, 1)
    EXPECT_EQ(Pel(part, 21, 11), 0xFF0000u);	// source (4, 2)
    EXPECT_EQ(Pel(part, 25, 15), 0x0000FFu);	// source (8, 6)
    EXPECT_EQ(Pel(part, 24, 14), 0xFF0000u);	// source (7, 5)
    // The 6 x 6 part runs from source (3, 1) to (8, 6) and so holds the whole hole, (4, 2) to (7,
    // 5): 36 - 16 = 20 pels are copied.
    EXPECT_EQ(Count(part, 0, 0, 50, 30, 0x0000FF), 36 - 16);
    FreePixmap(part);
    FreePixmap(src);
    FreePixmap(dest);
}

TEST_F(Clips, CopyWithinOneDrawableIsClipped)
{
    Pixmap pixmap = NewPixmap(40, 20, 0x000000);

    Fill(pixmap, 0, 0, 10, 10, 0xFFFFFF);
    // The clip box lies inside the target of the copy, x 20 to 29 and y 0 to 9, and clear of the
    // source square, which must still count 100 afterwards.
    ClipTo(22, 2, 3, 3);
    XCopyArea(display, pixmap, pixmap, clipGC, 0, 0, 10, 10, 20, 0);
    ExpectBox(pixmap, 22, 2, 3, 3, 0xFFFFFF, 0x000000);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0xFFFFFF), 100);
    FreePixmap(pixmap);
}

TEST_F(Clips, EveryDrawingCallIsClipped)
{
    // Each call covers the whole pixmap but for the region (8, 6, 5, 4).
    static const char *const rows[] = {
	"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
	"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
	"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
	"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
	"XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXXXXXX",
	"XXXXXXXXXXXXXXXXXXXX",
    };
    Pixmap bitmap = Bitmap(rows, 16);
    // Bytes of 0xFF make each 32-bit pel white. The vector holds 20 x 16 pels of 4 bytes and stays
    // the owner of the data; a line length of 0 lets XCreateImage() work it out from the width.
    std::vector<char> data(20 * 16 * 4, (char) 0xFF);
    XImage *image = XCreateImage(display,
	DefaultVisual(display, DefaultScreen(display)), 24, ZPixmap, 0,
	data.data(), 20, 16, 32, 0);
    ASSERT_NE(image, nullptr);
    XPoint square[] = {{-5, -5}, {30, -5}, {30, 30}, {-5, 30}};
    // Drawn 20 wide at y = 8, the line spans y -2 to 18, more than the pixmap's 16 rows.
    XPoint line[] = {{0, 8}, {20, 8}};
    std::vector<XPoint> dots;
    for (short y = 0; y < 16; y++) {
	for (short x = 0; x < 20; x++) {
	    dots.push_back({x, y});
	}
    }
    // The segment and the outline below paint less than the others: the segment crosses the region
    // in column 10, and the outline, from (9, 7) to (11, 8), lies inside it. That is enough for
    // the second check in the loop.
    XSegment segment = {10, 0, 10, 16};
    XRectangle outline = {9, 7, 2, 1};
    // The circle has its centre at (10, 10) and a radius of 30, so the farthest corner, (0, 0),
    // about 14 away, is well inside. Angles count in 64ths of a degree.
    XArc arc = {-20, -20, 60, 60, 0, 360 * 64};

    struct Case {
	const char *name;
	// Only a lambda without captures converts to a plain function pointer, so what a case draws
	// comes in through the void pointer.
	void (*draw)(Display *, Drawable, GC, void *);
	void *data;
    } cases[] = {
	{"XFillRectangles", [](Display *dpy, Drawable d, GC g, void *) {
	    XFillRectangle(dpy, d, g, 0, 0, 20, 16);
	}, nullptr},
	{"XFillPolygon", [](Display *dpy, Drawable d, GC g, void *p) {
	    XFillPolygon(dpy, d, g, (XPoint *) p, 4, Convex, CoordModeOrigin);
	}, square},
	{"XFillArc", [](Display *dpy, Drawable d, GC g, void *p) {
	    XFillArcs(dpy, d, g, (XArc *) p, 1);
	}, &arc},
	{"XDrawLines wide", [](Display *dpy, Drawable d, GC g, void *p) {
	    XSetLineAttributes(dpy, g, 20, LineSolid, CapProjecting,
		JoinMiter);
	    XDrawLines(dpy, d, g, (XPoint *) p, 2, CoordModeOrigin);
	    // clipGC serves the following cases too; left at 20, the width would thicken the segment
	    // and the outline.
	    XSetLineAttributes(dpy, g, 0, LineSolid, CapNotLast, JoinMiter);
	}, line},
	{"XDrawSegments", [](Display *dpy, Drawable d, GC g, void *p) {
	    XDrawSegments(dpy, d, g, (XSegment *) p, 1);
	}, &segment},
	{"XDrawRectangle", [](Display *dpy, Drawable d, GC g, void *p) {
	    XDrawRectangles(dpy, d, g, (XRectangle *) p, 1);
	}, &outline},
	{"XDrawPoints", [](Display *dpy, Drawable d, GC g, void *p) {
	    auto *v = (std::vector<XPoint> *) p;
	    XDrawPoints(dpy, d, g, v->data(), (int) v->size(),
		CoordModeOrigin);
	}, &dots},
	{"XPutImage", [](Display *dpy, Drawable d, GC g, void *p) {
	    XPutImage(dpy, d, g, (XImage *) p, 0, 0, 0, 0, 20, 16);
	}, image},
	{"XCopyPlane", [](Display *dpy, Drawable d, GC g, void *p) {
	    XCopyPlane(dpy, *(Pixmap *) p, d, g, 0, 0, 20, 16, 0, 0, 1);
	}, &bitmap},
    };
    for (const Case &c : cases) {
	// A fresh black pixmap for each case keeps the paint of one call from counting for the next.
	Pixmap pixmap = NewPixmap(20, 16, 0x000000);

	ClipTo(8, 6, 5, 4);
	XSetForeground(display, clipGC, 0xFFFFFF);
	// With both colours white, XCopyPlane paints white for a 0 bit as well as for a 1 bit.
	XSetBackground(display, clipGC, 0xFFFFFF);
	c.draw(display, pixmap, clipGC, c.data);
	// Equal counts for the pixmap and the region mean no white outside the region. A call that
	// drew nothing would pass that too, hence the check for more than 0.
	EXPECT_EQ(Count(pixmap, 0, 0, 20, 16, 0xFFFFFF),
	    Count(pixmap, 8, 6, 5, 4, 0xFFFFFF)) << c.name;
	EXPECT_GT(Count(pixmap, 8, 6, 5, 4, 0xFFFFFF), 0) << c.name;
	FreePixmap(pixmap);
    }
    FreePixmap(bitmap);
    // XDestroyImage() frees the data along with the image, but these bytes belong to the vector,
    // so the pointer is cleared first.
    image->data = nullptr;
    XDestroyImage(image);
}

TEST_F(Clips, StippledFillIsClipped)
{
    static const char *const rows[] = {"XX", "XX"};
    Pixmap stipple = Bitmap(rows, 2);
    Pixmap pixmap = NewPixmap(30, 30, 0x000000);

    ClipTo(5, 5, 10, 10);
    // With its four bits set, the repeated stipple shows only the foreground, so the box comes out
    // in one colour.
    XSetStipple(display, clipGC, stipple);
    XSetFillStyle(display, clipGC, FillOpaqueStippled);
    XSetForeground(display, clipGC, 0x00FF00);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 30, 30);
    ExpectBox(pixmap, 5, 5, 10, 10, 0x00FF00, 0x000000);
    XSetFillStyle(display, clipGC, FillSolid);
    FreePixmap(pixmap);
    FreePixmap(stipple);
}

TEST_F(Clips, WindowDrawingIsClippedInTheWindowsCoordinates)
{
    // The frame is away from its parent's corner, so a region taken in the parent's coordinates
    // would miss by (13, 17).
    ASSERT_EQ(Eval("frame .clip -background #000000;"
	"place .clip -x 13 -y 17 -width 40 -height 30; update"), "");
    Window window = Tk_WindowId(Win(".clip"));
    Pixmap src = NewPixmap(40, 30, 0xABCDEF);

    ClipTo(3, 4, 6, 5);
    XSetForeground(display, clipGC, 0x123456);
    XFillRectangle(display, window, clipGC, 0, 0, 40, 30);
    ExpectBox(window, 3, 4, 6, 5, 0x123456, 0x000000);
    // The second box does not touch the first, so the pels around it are still black.
    ClipTo(20, 10, 7, 2);
    XCopyArea(display, src, window, clipGC, 0, 0, 40, 30, 0, 0);
    ExpectBox(window, 20, 10, 7, 2, 0xABCDEF, 0x000000);
    FreePixmap(src);
    ASSERT_EQ(Eval("destroy .clip"), "");
}

TEST_F(Clips, TheGCKeepsItsOwnCopyOfTheRegion)
{
    XRectangle rect = {2, 2, 3, 3};
    XRectangle more = {10, 10, 5, 5};
    Region region = MakeRegion(&rect, 1);
    Pixmap pixmap = NewPixmap(20, 20, 0x000000);

    XSetRegion(display, clipGC, region);
    // The caller's region is changed and then destroyed while the GC is still to draw. Had the GC
    // kept the pointer, the 25 pels of the added rectangle could show; 9 is the 3 x 3 rectangle
    // alone.
    XUnionRectWithRegion(&more, region, region);
    XDestroyRegion(region);

    // Regions made since must not stand in for the GC's.
    Region other = XCreateRegion();
    XUnionRectWithRegion(&more, other, other);
    XSetForeground(display, clipGC, 0xFF00FF);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 20, 20);
    ExpectBox(pixmap, 2, 2, 3, 3, 0xFF00FF, 0x000000);
    EXPECT_EQ(Count(pixmap, 0, 0, 20, 20, 0xFF00FF), 9);
    XDestroyRegion(other);
    FreePixmap(pixmap);
}

TEST_F(Clips, ClipMaskNoneOrAPixmapTakesTheRegionAway)
{
    struct Case {
	const char *name;
	void (*unset)(Display *, GC);
    } cases[] = {
	{"XSetClipMask", [](Display *dpy, GC g) {
	    XSetClipMask(dpy, g, None);
	}},
	{"XChangeGC", [](Display *dpy, GC g) {
	    XGCValues values;
	    values.clip_mask = None;
	    XChangeGC(dpy, g, GCClipMask, &values);
	}},
    };
    for (const Case &c : cases) {
	Pixmap pixmap = NewPixmap(10, 10, 0x000000);

	ClipTo(1, 1, 2, 2);
	c.unset(display, clipGC);
	XSetForeground(display, clipGC, 0x00FFFF);
	XFillRectangle(display, pixmap, clipGC, 0, 0, 10, 10);
	// A clip still in force would leave 4 pels, not 100.
	EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0x00FFFF), 100) << c.name;
	FreePixmap(pixmap);
    }

    // A clip mask after a region: XCopyPlane paints through the mask.
    static const char *const rows[] = {"X.", ".X"};
    Pixmap mask = Bitmap(rows, 2);
    Pixmap pixmap = NewPixmap(10, 10, 0x000000);
    // This region misses the 2 x 2 pels at (0, 0), so paint there shows that the mask has replaced
    // it. The expected colour is the foreground left in clipGC by the loop above.
    ClipTo(5, 5, 1, 1);
    XSetClipMask(display, clipGC, mask);
    XSetClipOrigin(display, clipGC, 0, 0);
    XCopyPlane(display, mask, pixmap, clipGC, 0, 0, 2, 2, 0, 0, 1);
    EXPECT_EQ(Pel(pixmap, 0, 0), 0x00FFFFu);
    EXPECT_EQ(Pel(pixmap, 1, 1), 0x00FFFFu);
    EXPECT_EQ(Pel(pixmap, 1, 0), 0x000000u);
    XSetClipMask(display, clipGC, None);
    FreePixmap(mask);
    FreePixmap(pixmap);
}

TEST_F(Clips, ASpaceForgetsTheClipAfterTheCall)
{
    Pixmap pixmap = NewPixmap(10, 10, 0x000000);

    ClipTo(0, 0, 1, 1);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 10, 10);
    XSetForeground(display, gc, 0xFFFFFF);
    // gc has no clip of its own, so 100 white pels mean that the single-pel clip of the call
    // before did not stay with the pixmap.
    XFillRectangle(display, pixmap, gc, 0, 0, 10, 10);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0xFFFFFF), 100);
    FreePixmap(pixmap);
}

TEST_F(Clips, EmptyRegionDrawsNothing)
{
    Region empty = XCreateRegion();
    Pixmap pixmap = NewPixmap(10, 10, 0x000000);

    // An empty region is not the same as no region: it clips away the whole fill, where no region
    // would let 100 pels through.
    XSetRegion(display, clipGC, empty);
    XDestroyRegion(empty);
    XSetForeground(display, clipGC, 0xFFFFFF);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 10, 10);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0x000000), 100);
    FreePixmap(pixmap);
}

TEST_F(Clips, BadArgumentsChangeNothing)
{
    Pixmap pixmap = NewPixmap(10, 10, 0x000000);

    EXPECT_EQ(XSetRegion(display, nullptr, nullptr), Success);
    ClipTo(0, 0, 2, 2);
    // A null region leaves the earlier one in force: 4 pels are painted, where a removed clip
    // would give 100.
    EXPECT_EQ(XSetRegion(display, clipGC, nullptr), Success);
    XSetForeground(display, clipGC, 0xFFFFFF);
    XFillRectangle(display, pixmap, clipGC, 0, 0, 10, 10);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, 0xFFFFFF), 4);

    // Freeing a GC with a region frees the region too (the leak checker
    // of the sanitizer build watches this).
    GC other = XCreateGC(display, pixmap, 0, nullptr);
    XRectangle rect = {0, 0, 1, 1};
    Region region = MakeRegion(&rect, 1);
    XSetRegion(display, other, region);
    // Setting a region again has to release the copy made by the first call, which the GC no
    // longer refers to.
    XSetRegion(display, other, region);
    XDestroyRegion(region);
    XFreeGC(display, other);
    FreePixmap(pixmap);
}
