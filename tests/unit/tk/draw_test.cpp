// Primitives: filled and stippled rectangles, polylines, polygons,
// outlines, arcs, points and segments, checked pel by pel on pixmaps.

#include "drawfixture.h"

#include <vector>

// These are pels as DrawLayer::Pel returns them, 0xRRGGBB, so they can be compared with it
// directly.
static const unsigned long black = 0x000000, white = 0xFFFFFF;
static const unsigned long red = 0xFF0000, blue = 0x0000FF;

class Draws : public DrawLayer {
protected:
    void SetUp() override
    {
	// The base class creates the GC, so it must run before the colours are set. White ink shows on
	// black pixmaps, and blue appears only where something paints with the background colour.
	DrawLayer::SetUp();
	XSetForeground(display, gc, white);
	XSetBackground(display, gc, blue);
    }

    // A 4 x 4 stipple with one bit, at its top-left corner.
    Pixmap Dot()
    {
	static const char *const rows[] = {"X...", "....", "....", "...."};
	return Bitmap(rows, 4);
    }
};

TEST_F(Draws, DepthOnePixmapTakesTheBitsOfTheForeground)
{
    Pixmap bitmap = NewPixmap(8, 8, 0, 1);

    EXPECT_EQ(Pel(bitmap, 3, 3), 0u);
    // On a depth-1 pixmap the foreground is a bit value, so 1 sets the pels and the 0 given to
    // NewPixmap clears them.
    Fill(bitmap, 2, 2, 3, 3, 1);
    ExpectBox(bitmap, 2, 2, 3, 3, 1, 0);
    FreePixmap(bitmap);
}

TEST_F(Draws, PlainFillCoversTheRectangle)
{
    // (10, 10, 20, 5) on a drawable 100 high: PM (10, 85)-(30, 90).
    Pixmap pixmap = NewPixmap(50, 100, black);
    XRectangle rectangles[] = {{10, 10, 20, 5}, {40, 50, 3, 2}};

    XFillRectangles(display, pixmap, gc, rectangles, 2);
    // PM counts rows from the bottom: 100 - 10 = 90 is the upper edge and 100 - 15 = 85 the lower
    // one, which leaves X rows 10 to 14.
    ExpectBox(pixmap, 10, 10, 20, 5, white, black);
    ExpectBox(pixmap, 40, 50, 3, 2, white, black);
    FreePixmap(pixmap);
}

TEST_F(Draws, TiledOrUnstippledFillsAreSolid)
{
    Pixmap pixmap = NewPixmap(50, 100, black);
    Pixmap stipple = Dot();

    // A tiled fill paints the plain foreground and ignores the stipple, although one is set.
    XSetFillStyle(display, gc, FillTiled);
    XSetStipple(display, gc, stipple);
    XFillRectangle(display, pixmap, gc, 10, 10, 20, 5);
    ExpectBox(pixmap, 10, 10, 20, 5, white, black);
    // The other way to a solid fill is a stippled style with no stipple. It is cleared straight in
    // the GC, which is a pointer to an XGCValues.
    XSetFillStyle(display, gc, FillStippled);
    ((XGCValues *) gc)->stipple = None;
    XFillRectangle(display, pixmap, gc, 10, 30, 20, 5);
    ExpectBox(pixmap, 10, 30, 20, 5, white, black);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, StippledFillReachesOneColumnAndRowFurther)
{
    // Blitted to PM (10, 85)-(31, 91): X columns 10-30, rows 9-14.
    static const char *const all[] = {"XX", "XX"};
    Pixmap pixmap = NewPixmap(50, 100, black);
    Pixmap stipple = Bitmap(all, 2);

    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    XFillRectangle(display, pixmap, gc, 10, 10, 20, 5);
    // PM rows 85 to 90 are X rows 99 - 90 = 9 to 99 - 85 = 14. Compared with the plain fill of the
    // same rectangle, there is one more row at the top and one more column at the right. The
    // stipple is all ones, so the whole area is ink.
    ExpectBox(pixmap, 10, 9, 21, 6, white, black);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, StippleOriginPlacesTheBits)
{
    struct Case {
	int xOrigin, yOrigin;
    } cases[] = {{0, 0}, {1, 2}, {3, 1}, {-1, 5}};
    Pixmap stipple = Dot();

    for (const Case &c : cases) {
	// A fresh pixmap for each origin keeps the bits of the previous one from being counted.
	Pixmap pixmap = NewPixmap(20, 20, black);

	XSetFillStyle(display, gc, FillStippled);
	XSetStipple(display, gc, stipple);
	XSetTSOrigin(display, gc, c.xOrigin, c.yOrigin);
	XFillRectangle(display, pixmap, gc, 2, 3, 12, 12);
	// The loop stays inside the requested rectangle and leaves out the extra column and row that a
	// stippled fill reaches.
	for (int y = 3; y < 14; y++) {
	    for (int x = 2; x < 14; x++) {
		// Masking with 3 gives the place within the 4 pel pattern, also for negative differences.
		// With the origin (3, 1), x = 2 gives -1 & 3 = 3, which is off, and x = 3 gives 0, which
		// is on.
		bool on = ((x - c.xOrigin) & 3) == 0
		    && ((y - c.yOrigin) & 3) == 0;
		EXPECT_EQ(Pel(pixmap, x, y), on ? white : black)
		    << "pel (" << x << ", " << y << ") with the origin ("
		    << c.xOrigin << ", " << c.yOrigin << ")";
	    }
	}
	FreePixmap(pixmap);
    }
    FreePixmap(stipple);
}

TEST_F(Draws, OpaqueStipplePaintsItsZeroBitsInTheBackground)
{
    Pixmap pixmap = NewPixmap(20, 20, black);
    Pixmap stipple = Dot();

    XSetFillStyle(display, gc, FillOpaqueStippled);
    XSetStipple(display, gc, stipple);
    XFillRectangle(display, pixmap, gc, 0, 1, 8, 8);
    // The stipple's single bit falls on multiples of 4, so (4, 4) is foreground while (1, 4) and
    // (4, 5) are background. The fill ends at column 8 and row 8, so column 10 and row 10 keep the
    // pixmap's black.
    EXPECT_EQ(Pel(pixmap, 0, 4), white);
    EXPECT_EQ(Pel(pixmap, 4, 4), white);
    EXPECT_EQ(Pel(pixmap, 1, 4), blue);
    EXPECT_EQ(Pel(pixmap, 4, 5), blue);
    EXPECT_EQ(Pel(pixmap, 7, 7), blue);
    EXPECT_EQ(Pel(pixmap, 10, 4), black);
    EXPECT_EQ(Pel(pixmap, 4, 10), black);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, StippleThatIsAWindowEndsTheProgram)
{
    // In this style the child starts the test program anew and runs the test up to this statement,
    // instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({
	Pixmap pixmap = NewPixmap(10, 10, black);
	XSetFillStyle(display, gc, FillStippled);
	((XGCValues *) gc)->stipple = Tk_WindowId(Win("."));
	XFillRectangle(display, pixmap, gc, 0, 0, 5, 5);
    }, "unexpected drawable type in stipple");
}

TEST_F(Draws, RelativeLineRunsFromTheFirstPoint)
{
    // (10, 10), (5, 5) relative, 100 high: PM (10, 90) to (15, 85), X rows
    // 9 to 14.
    Pixmap pixmap = NewPixmap(50, 100, black);
    XPoint points[] = {{10, 10}, {5, 5}};

    XDrawLines(display, pixmap, gc, points, 2, CoordModePrevious);
    // A line's row is one less than its X coordinate: y = 10 becomes PM row 100 - 10 = 90, which
    // is X row 99 - 90 = 9. The other line, point and outline tests expect the same shift.
    EXPECT_EQ(Pel(pixmap, 10, 9), white);
    EXPECT_EQ(Pel(pixmap, 12, 11), white);
    EXPECT_EQ(Pel(pixmap, 15, 14), white);
    // Both end points are drawn: columns 10 to 15 make 6 pels.
    EXPECT_EQ(Count(pixmap, 0, 0, 50, 100, white), 6);
    EXPECT_EQ(Pel(pixmap, 16, 15), black);
    EXPECT_EQ(Pel(pixmap, 9, 8), black);
    FreePixmap(pixmap);
}

TEST_F(Draws, PolylineIsOpenAndTakesTheFunction)
{
    Pixmap pixmap = NewPixmap(40, 40, black);
    XPoint points[] = {{5, 5}, {30, 5}, {30, 30}};

    XDrawLines(display, pixmap, gc, points, 3, CoordModeOrigin);
    EXPECT_EQ(Pel(pixmap, 17, 4), white);
    EXPECT_EQ(Pel(pixmap, 30, 17), white);
    EXPECT_EQ(Pel(pixmap, 17, 17), black);
    // The first line covers columns 5 to 30, 26 pels, and the second adds 25 because the corner is
    // shared. The exact total leaves no room for a line that closes the figure.
    EXPECT_EQ(Count(pixmap, 0, 0, 40, 40, white), 26 + 25);
    XSetFunction(display, gc, GXxor);
    XSetForeground(display, gc, 0x00FFFF);
    // Two points redraw the first line alone. White xor 0x00FFFF is 0xFF0000, so it turns red
    // while the second line stays white.
    XDrawLines(display, pixmap, gc, points, 2, CoordModeOrigin);
    EXPECT_EQ(Pel(pixmap, 17, 4), red);
    EXPECT_EQ(Pel(pixmap, 30, 17), white);
    FreePixmap(pixmap);
}

TEST_F(Draws, WideLinesDashesAndCaps)
{
    Pixmap pixmap = NewPixmap(60, 60, black);
    XPoint across[] = {{10, 20}, {50, 20}};

    XSetLineAttributes(display, gc, 5, LineSolid, CapButt, JoinMiter);
    XDrawLines(display, pixmap, gc, across, 2, CoordModeOrigin);
    // Width 5 around y = 20 is centred on row 19 and covers rows 17 to 21. Rows 15 and 23 are
    // checked rather than the adjacent ones, which leaves a pel of tolerance.
    EXPECT_EQ(Pel(pixmap, 30, 17), white);
    EXPECT_EQ(Pel(pixmap, 30, 21), white);
    EXPECT_EQ(Pel(pixmap, 30, 15), black);
    EXPECT_EQ(Pel(pixmap, 30, 23), black);
    // A butt cap ends at the end point, column 10, so column 8 is still black. The projecting cap
    // below adds half the width, about 2 pels, and reaches columns 8 and 52.
    EXPECT_EQ(Pel(pixmap, 8, 19), black);

    XSetLineAttributes(display, gc, 5, LineSolid, CapProjecting, JoinMiter);
    XDrawLines(display, pixmap, gc, across, 2, CoordModeOrigin);
    EXPECT_EQ(Pel(pixmap, 8, 19), white);
    EXPECT_EQ(Pel(pixmap, 52, 19), white);

    XPoint dashed[] = {{0, 40}, {59, 40}};
    XSetLineAttributes(display, gc, 0, LineOnOffDash, CapButt, JoinMiter);
    XDrawLines(display, pixmap, gc, dashed, 2, CoordModeOrigin);
    // The ink is only bounded, so the test does not depend on the exact dash pattern: more than 10
    // pels show that something was drawn, and fewer than 55 of 60 that there are gaps.
    int ink = Count(pixmap, 0, 39, 60, 1, white);
    EXPECT_GT(ink, 10);
    EXPECT_LT(ink, 55);
    FreePixmap(pixmap);
}

TEST_F(Draws, PolygonFillRules)
{
    // A pentagram: its centre is wound twice.
    XPoint star[] = {{20, 0}, {32, 38}, {1, 14}, {39, 14}, {8, 38}};
    struct Case {
	int rule;
	unsigned long centre;
    } cases[] = {{EvenOddRule, black}, {WindingRule, white}};

    for (const Case &c : cases) {
	Pixmap pixmap = NewPixmap(40, 40, black);

	XSetFillRule(display, gc, c.rule);
	XFillPolygon(display, pixmap, gc, star, 5, Complex, CoordModeOrigin);
	// The centre is wound twice: an even number leaves it empty under EvenOddRule, and a number
	// other than zero fills it under WindingRule. The tip at (20, 5) is wound once and filled by
	// both rules, and (5, 5) lies outside the star.
	EXPECT_EQ(Pel(pixmap, 20, 21), c.centre) << "rule " << c.rule;
	EXPECT_EQ(Pel(pixmap, 20, 5), white) << "rule " << c.rule;
	EXPECT_EQ(Pel(pixmap, 5, 5), black) << "rule " << c.rule;
	FreePixmap(pixmap);
    }
}

TEST_F(Draws, StippledPolygonAndOpaqueStippledLine)
{
    Pixmap pixmap = NewPixmap(40, 40, black);
    Pixmap stipple = Dot();
    XPoint square[] = {{4, 4}, {20, 4}, {20, 20}, {4, 20}};

    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    XFillPolygon(display, pixmap, gc, square, 4, Convex, CoordModeOrigin);
    EXPECT_EQ(Pel(pixmap, 8, 8), white);
    EXPECT_EQ(Pel(pixmap, 9, 8), black);
    EXPECT_EQ(Pel(pixmap, 8, 9), black);
    // Both coordinates are multiples of 4, so the stipple has a bit here. The pel is black because
    // it lies outside the square.
    EXPECT_EQ(Pel(pixmap, 24, 24), black);

    XPoint line[] = {{0, 30}, {39, 30}, {39, 39}};
    XSetFillStyle(display, gc, FillOpaqueStippled);
    XDrawLines(display, pixmap, gc, line, 3, CoordModeOrigin);
    // The line at y = 30 lands one row higher, as in the other line tests.
    int row = 29;
    EXPECT_EQ(Pel(pixmap, 0, row), Pel(pixmap, 4, row));
    // Each of the 39 pels must be foreground or background, as an opaque stipple leaves none
    // untouched. Which of the two is left open.
    EXPECT_EQ(Count(pixmap, 0, row, 39, 1, white)
	+ Count(pixmap, 0, row, 39, 1, blue), 39);
    EXPECT_EQ(Pel(pixmap, 20, 35), black);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, RectangleOutlineBoxesBothCorners)
{
    // (10, 10, 20, 5), 100 high: from PM (10, 90) to (31, 84), X columns
    // 10-31 and rows 9-15.
    Pixmap pixmap = NewPixmap(50, 100, black);

    // The dashed style is set on purpose: the outline must come out unbroken all the same.
    XSetLineAttributes(display, gc, 0, LineOnOffDash, CapRound, JoinRound);
    XDrawRectangle(display, pixmap, gc, 10, 10, 20, 5);
    ExpectBox(pixmap, 10, 9, 22, 7, white, black);
    // Top and bottom have 22 pels each, and the sides add the 5 rows between them, 54 in all. A
    // dashed outline or a filled box would give another number.
    EXPECT_EQ(Count(pixmap, 0, 0, 50, 100, white), 2 * 22 + 2 * 5);
    EXPECT_EQ(Pel(pixmap, 20, 12), black);

    // The box is two pels larger than the size given: 3 by 3 becomes 5 by 5 from (2, 39), with (4,
    // 41) as its empty centre. A size of 0 by 0 therefore still draws a 2 by 2 box, on rows 49 and
    // 50.
    XRectangle more[] = {{2, 40, 3, 3}, {2, 50, 0, 0}};
    XDrawRectangles(display, pixmap, gc, more, 2);
    ExpectBox(pixmap, 2, 39, 5, 5, white, black);
    EXPECT_EQ(Pel(pixmap, 4, 41), black);
    EXPECT_EQ(Pel(pixmap, 2, 49), white);
    FreePixmap(pixmap);
}

TEST_F(Draws, ArcsSweepAsXSays)
{
    // The box (10, 10, 40, 40): centre (30, 30) in X terms.
    struct Case {
	// Angles are in 64ths of a degree, counterclockwise from three o'clock, and angle2 is the
	// extent and not the end. So -90 with an extent of 90 runs from six to three o'clock, the same
	// quadrant as 0 with -90.
	int angle1, angle2;
	int quadrant[4];	// ink in: upper right, upper left, lower left,
				// lower right
    } cases[] = {
	{0, 90 * 64, {1, 0, 0, 0}},
	{0, -90 * 64, {0, 0, 0, 1}},
	{-90 * 64, 90 * 64, {0, 0, 0, 1}},
	{90 * 64, 180 * 64, {0, 1, 1, 0}},
	{0, 360 * 64, {1, 1, 1, 1}},
    };

    for (const Case &c : cases) {
	Pixmap pixmap = NewPixmap(60, 60, black);

	XDrawArc(display, pixmap, gc, 10, 10, 40, 40, c.angle1, c.angle2);
	// The four areas leave out rows and columns 28 to 31, where the arcs begin and end on the
	// axes. Otherwise the ends of one quadrant would count as ink in its neighbour.
	int ink[4] = {
	    Count(pixmap, 32, 8, 22, 20, white),
	    Count(pixmap, 6, 8, 22, 20, white),
	    Count(pixmap, 6, 32, 22, 22, white),
	    Count(pixmap, 32, 32, 22, 22, white),
	};
	for (int q = 0; q < 4; q++) {
	    // Up to 5 pels count as no ink, which allows for an end that strays a little.
	    EXPECT_EQ(ink[q] > 5, c.quadrant[q] != 0) << "arc " << c.angle1
		<< " " << c.angle2 << ", quadrant " << q << ": " << ink[q];
	}
	// An arc outline has no lines to the centre.
	EXPECT_EQ(Pel(pixmap, 30, 30), black);
	FreePixmap(pixmap);
    }
}

TEST_F(Draws, FilledArcsAreChordsOrPieSlices)
{
    Pixmap pie = NewPixmap(60, 60, black), chord = NewPixmap(60, 60, black);

    XSetArcMode(display, gc, ArcPieSlice);
    XFillArc(display, pie, gc, 10, 10, 40, 40, 0, 90 * 64);
    XSetArcMode(display, gc, ArcChord);
    XFillArc(display, chord, gc, 10, 10, 40, 40, 0, 90 * 64);

    // The chord runs from (50, 30) to (30, 10), and the filled part is where x - y is more than
    // 20. At (32, 28) the difference is 4, so only the pie slice is filled there. At (42, 18) it
    // is 24, and the distance to the centre is about 17 of 20, so both are filled.
    EXPECT_EQ(Pel(pie, 32, 28), white);		// beside the centre
    EXPECT_EQ(Pel(chord, 32, 28), black);
    EXPECT_EQ(Pel(pie, 42, 18), white);		// near the arc
    EXPECT_EQ(Pel(chord, 42, 18), white);
    EXPECT_EQ(Pel(pie, 20, 40), black);		// the other side
    EXPECT_EQ(Pel(pie, 28, 32), black);
    EXPECT_EQ(Pel(pie, 52, 28), black);		// beyond the box
    FreePixmap(pie);
    FreePixmap(chord);
}

TEST_F(Draws, StippledArcFillsThroughTheStipple)
{
    Pixmap pixmap = NewPixmap(60, 60, black);
    Pixmap stipple = Dot();

    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    XFillArc(display, pixmap, gc, 10, 10, 40, 40, 0, 360 * 64);
    EXPECT_EQ(Pel(pixmap, 28, 28), white);
    EXPECT_EQ(Pel(pixmap, 29, 28), black);
    // The stipple has a bit at (4, 4), but the point lies outside the circle.
    EXPECT_EQ(Pel(pixmap, 4, 4), black);
    // A circle of radius 20 has about 1257 pels. One in 16 is set, which makes about 79, and the
    // bounds leave room for how the edge is rounded.
    int ink = Count(pixmap, 0, 0, 60, 60, white);
    EXPECT_GT(ink, 60);
    EXPECT_LT(ink, 110);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, PointsAndSegments)
{
    Pixmap pixmap = NewPixmap(20, 20, black);
    XPoint points[] = {{3, 4}, {2, 2}};
    XSegment segments[] = {{0, 10, 5, 10}, {10, 12, 10, 16}};

    XDrawPoint(display, pixmap, gc, 1, 2);
    // The second point is relative to the first, so it is (5, 6). With the row shift, the three
    // points appear at (1, 1), (3, 3) and (5, 5).
    XDrawPoints(display, pixmap, gc, points, 2, CoordModePrevious);
    EXPECT_EQ(Pel(pixmap, 1, 1), white);
    EXPECT_EQ(Pel(pixmap, 3, 3), white);
    EXPECT_EQ(Pel(pixmap, 5, 5), white);
    XDrawSegments(display, pixmap, gc, segments, 2);
    // Both ends of a segment are drawn: columns 0 to 5 are 6 pels, and y from 12 to 16 gives 5.
    // The total below also rules out stray ink elsewhere.
    EXPECT_EQ(Count(pixmap, 0, 9, 20, 1, white), 6);
    EXPECT_EQ(Count(pixmap, 10, 0, 1, 20, white), 5);
    EXPECT_EQ(Count(pixmap, 0, 0, 20, 20, white), 3 + 6 + 5);
    FreePixmap(pixmap);
}

TEST_F(Draws, OnlyTheArcsCountARequest)
{
    Pixmap pixmap = NewPixmap(10, 10, black);
    XPoint points[] = {{1, 1}, {5, 5}};
    XRectangle rectangle = {1, 1, 3, 3};
    unsigned long before = Request();

    XDrawLines(display, pixmap, gc, points, 2, CoordModeOrigin);
    XFillPolygon(display, pixmap, gc, points, 2, Convex, CoordModeOrigin);
    XFillRectangles(display, pixmap, gc, &rectangle, 1);
    XDrawRectangle(display, pixmap, gc, 1, 1, 3, 3);
    // Lines, polygons and rectangles leave the display's request number alone, so code that waits
    // for it to change cannot rely on them.
    EXPECT_EQ(Request(), before);
    XDrawArc(display, pixmap, gc, 1, 1, 5, 5, 0, 90 * 64);
    // The request is counted even though there is no drawable to draw on.
    XFillArc(display, None, gc, 1, 1, 5, 5, 0, 90 * 64);
    EXPECT_EQ(Request(), before + 2);
    FreePixmap(pixmap);
}

TEST_F(Draws, BadInputDrawsNothingOrStaysInside)
{
    Pixmap pixmap = NewPixmap(30, 30, black);
    XPoint one[] = {{5, 5}};

    // No pel is read back in this test: it passes if the calls return without ending the process.
    XDrawLines(display, pixmap, gc, one, 0, CoordModeOrigin);
    XDrawLines(display, pixmap, gc, nullptr, 3, CoordModeOrigin);
    XFillPolygon(display, pixmap, gc, one, 1, Convex, CoordModeOrigin);
    XFillPolygon(display, pixmap, gc, one, -4, Convex, CoordModeOrigin);
    XFillRectangle(display, pixmap, gc, 3, 3, 0, 0);
    XDrawArc(display, pixmap, gc, 3, 3, 0, 0, 0, 360 * 64);
    // The sizes wrap to values near the top of the unsigned range.
    XFillArc(display, pixmap, gc, 3, 3, (unsigned) -5, (unsigned) -5, 0,
	360 * 64);
    XDrawRectangles(display, pixmap, gc, nullptr, 4);
    XDrawSegments(display, pixmap, gc, nullptr, 4);
    XDrawPoints(display, None, gc, one, 1, CoordModeOrigin);
    ((XGCValues *) gc)->line_style = 77;
    ((XGCValues *) gc)->cap_style = -3;
    ((XGCValues *) gc)->join_style = 1000;
    ((XGCValues *) gc)->function = 99;
    // The values above are written straight into the GC and lie outside the range of their
    // constants, so the drawing code has to cope with them itself.
    XDrawLines(display, pixmap, gc, one, 1, CoordModeOrigin);
    XFillRectangle(display, pixmap, gc, -32000, -32000, 65535, 65535);

    // A polygon of 100,000 points far beyond the pixmap's edges.
    std::vector<XPoint> many(100000);
    // The two primes scatter the points over -30000 to 29999, which fits a short. For i = 1, x is
    // 7919 - 30000 = -22081. The subtraction wraps in size_t, and the cast to short brings the
    // negative value back.
    for (size_t i = 0; i < many.size(); i++) {
	many[i].x = (short) ((i * 7919) % 60000 - 30000);
	many[i].y = (short) ((i * 104729) % 60000 - 30000);
    }
    XFillPolygon(display, pixmap, gc, many.data(), (int) many.size(),
	Complex, CoordModeOrigin);
    // Taken as steps, the same points add up and leave the range of a short at once: after two of
    // them x is -30000 - 22081 = -52081.
    XDrawLines(display, pixmap, gc, many.data(), (int) many.size(),
	CoordModePrevious);
    FreePixmap(pixmap);
}

TEST_F(Draws, ConvertedPointsAndTheirBoundingBox)
{
    Pixmap pixmap = NewPixmap(50, 100, black);
    XPoint relative[] = {{10, 10}, {5, 5}};
    XPoint three[] = {{1, 2}, {3, 4}, {-5, 6}};
    RECTL bbox;

    // The points come back as absolute PM coordinates: the steps are added up first, then y is
    // taken from the height, so 100 - 10 = 90 and 100 - 15 = 85.
    POINTL *points = ConvertPoints(pixmap, relative, 2, CoordModePrevious,
	&bbox);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[0].y, 90);
    EXPECT_EQ(points[1].x, 15);
    EXPECT_EQ(points[1].y, 85);
    // The right and top edges of the box are exclusive, one past the largest coordinate: 15 + 1 =
    // 16 and 90 + 1 = 91.
    EXPECT_EQ(bbox.xLeft, 10);
    EXPECT_EQ(bbox.yBottom, 85);
    EXPECT_EQ(bbox.xRight, 16);
    EXPECT_EQ(bbox.yTop, 91);

    // The buffer only grows: fewer points reuse it.
    POINTL *buffer = ConvertPoints(pixmap, three, 3, CoordModeOrigin, &bbox);
    // As the buffer is shared, a caller must be done with the points before it converts the next
    // ones.
    EXPECT_EQ(ConvertPoints(pixmap, three, 2, CoordModeOrigin, &bbox),
	buffer);
    // The third point is left out of this call, so its x of -5 must not widen the box: 1 to 3
    // gives the edges 1 and 4.
    EXPECT_EQ(bbox.xLeft, 1);
    EXPECT_EQ(bbox.xRight, 4);
    buffer = ConvertPoints(pixmap, three, 3, CoordModeOrigin, &bbox);
    EXPECT_EQ(buffer[2].x, -5);
    EXPECT_EQ(buffer[2].y, 94);
    EXPECT_EQ(bbox.xLeft, -5);
    EXPECT_EQ(bbox.yBottom, 94);
    EXPECT_EQ(bbox.yTop, 99);
    // No points give a null result, which callers must check before they draw.
    EXPECT_EQ(ConvertPoints(pixmap, three, 0, CoordModeOrigin, &bbox),
	nullptr);
    FreePixmap(pixmap);
}

TEST_F(Draws, WideStippledLineKeepsItsWidth)
{
    static const char *const all[] = {"XX", "XX"};
    Pixmap pixmap = NewPixmap(40, 40, black);
    Pixmap stipple = Bitmap(all, 2);
    XPoint line[] = {{5, 20}, {35, 20}};

    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    XSetLineAttributes(display, gc, 7, LineSolid, CapButt, JoinMiter);
    XDrawLines(display, pixmap, gc, line, 2, CoordModeOrigin);
    // The GC keeps its width and caps and changes only its fill style, so the second line is a
    // fair model for the stippled one. With a stipple of all ones both must look the same.
    XSetFillStyle(display, gc, FillSolid);
    Pixmap plain = NewPixmap(40, 40, black);
    XDrawLines(display, plain, gc, line, 2, CoordModeOrigin);
    for (int y = 10; y < 30; y++) {
	EXPECT_EQ(Pel(pixmap, 20, y), Pel(plain, 20, y)) << "row " << y;
    }
    EXPECT_EQ(Count(pixmap, 0, 0, 40, 40, white), Count(plain, 0, 0, 40, 40,
	white));
    // Without this check two lines that were both too thin would also pass.
    EXPECT_GE(Count(plain, 20, 0, 1, 40, white), 7);
    FreePixmap(plain);
    FreePixmap(stipple);
    FreePixmap(pixmap);
}

TEST_F(Draws, HugeStippledShapesShowWhereTheyCoverTheDrawable)
{
    Pixmap stipple = Dot();
    // The shapes reach thousands of pels beyond the 40 by 40 pixmap but cover it fully, so the
    // part that shows is the bare stipple pattern.
    XPoint square[] = {{-20000, -20000}, {20000, -20000}, {20000, 20000},
	{-20000, 20000}};

    XSetFillStyle(display, gc, FillStippled);
    XSetStipple(display, gc, stipple);
    for (int shape = 0; shape < 3; shape++) {
	Pixmap pixmap = NewPixmap(40, 40, black);

	switch (shape) {
	case 0:
	    XFillRectangle(display, pixmap, gc, -10000, -10000, 30000, 30000);
	    break;
	case 1:
	    XFillPolygon(display, pixmap, gc, square, 4, Convex,
		CoordModeOrigin);
	    break;
	case 2:
	    // The centre is at -20000 + 20020 = 20 in both directions, so the pixmap lies in the
	    // middle of the circle.
	    XFillArc(display, pixmap, gc, -20000, -20000, 40040, 40040, 0,
		360 * 64);
	    break;
	}
	EXPECT_EQ(Pel(pixmap, 0, 0), white) << "shape " << shape;
	EXPECT_EQ(Pel(pixmap, 1, 0), black) << "shape " << shape;
	EXPECT_EQ(Pel(pixmap, 36, 36), white) << "shape " << shape;
	// One pel in 16 is set: 40 * 40 / 16 = 100.
	EXPECT_EQ(Count(pixmap, 0, 0, 40, 40, white), 100) << "shape " << shape;
	FreePixmap(pixmap);
    }
    FreePixmap(stipple);
}
