/*
 * area_test.cpp --
 *
 *	Polygons and areas (alternate and winding, inclusive boundary), full
 *	and partial arcs with their arc parameters, filled paths.
 */

#include "gpitest.h"

using Picture = std::vector<std::string>;

namespace {

// Draws small figures on a surface in memory and compares the pels with what the fill, boundary
// and arc rules demand. Most tests set a colour and the current position, make the drawing call,
// then read single pels with pel() or the whole surface with picture(). Coordinates start at the
// bottom left, but picture() lists the top row first, so its last string is y = 0. The current
// position matters throughout, because polygons, areas, arcs and boxes take their first point from
// it. After a refused call the error code is fetched with Os2PmTakeLastError.
void moveTo(HPS ps, LONG x, LONG y)
{
    POINTL p = {x, y};
    GpiMove(ps, &p);
}

}  // namespace

TEST(Polygons, TriangleIncludesItsBoundary)
{
    MemorySurface s(7, 4);
    GpiSetColor(s.ps, 0xFFFFFF);
    moveTo(s.ps, 0, 0);
    // Two points make a triangle, because the current position (0, 0) is the first corner and the
    // closing edge is implied.
    POINTL pts[2] = {{6, 0}, {3, 3}};
    POLYGON poly = {2, pts};
    EXPECT_EQ(GpiPolygons(s.ps, 1, &poly, POLYGON_ALTERNATE, 0), GPI_OK);
    EXPECT_EQ(s.picture(), (Picture{"...#...", "..###..", ".#####.", "#######"}));
}

TEST(Polygons, ExclusiveModelLeavesTheBoundaryOut)
{
    MemorySurface s(6, 4);
    GpiSetColor(s.ps, 0xFFFFFF);
    moveTo(s.ps, 0, 0);
    POINTL pts[3] = {{5, 0}, {5, 3}, {0, 3}};
    POLYGON poly = {3, pts};
    GpiPolygons(s.ps, 1, &poly, POLYGON_EXCL, 0);
    // The right column x = 5 and the top row y = 3 are left out, while the left and bottom edges
    // stay. Rectangles that share an edge therefore don't overlap.
    EXPECT_EQ(s.picture(), (Picture{"......", "#####.", "#####.", "#####."}));
}

TEST(Polygons, AlternateAndWinding)
{
    /* Two nested squares drawn the same way round: a hole only in alternate mode. */
    for (ULONG mode : {POLYGON_ALTERNATE, POLYGON_WINDING}) {
        MemorySurface s(10, 10);
        GpiSetColor(s.ps, 0xFFFFFF);
        moveTo(s.ps, 0, 0);
        POINTL outer[3] = {{9, 0}, {9, 9}, {0, 9}};
        // Only the first polygon starts at the current position. A later one lists all its
        // corners, hence four points here and three above.
        POINTL inner[4] = {{3, 3}, {6, 3}, {6, 6}, {3, 6}};
        POLYGON polys[2] = {{3, outer}, {4, inner}};
        GpiPolygons(s.ps, 2, polys, mode, 0);
        // The middle lies inside both squares. Alternate mode counts 2 crossings, which is even,
        // so it stays empty; winding mode adds two turns the same way to 2, which isn't 0, so it
        // is filled.
        bool hole = mode == POLYGON_ALTERNATE;
        EXPECT_EQ(s.pel(4, 4) == 0, hole) << "mode " << mode;
        EXPECT_EQ(s.pel(5, 5) == 0, hole);
        EXPECT_NE(s.pel(3, 4), 0u) << "the inner boundary is filled";
        EXPECT_NE(s.pel(6, 5), 0u);
        EXPECT_NE(s.pel(0, 0), 0u);
        EXPECT_NE(s.pel(9, 9), 0u);
    }
}

TEST(Polygons, BoundaryUsesTheLineAttributes)
{
    MemorySurface s(5, 5);
    AREABUNDLE ab = {};
    ab.lColor = 0x00FF00;
    GpiSetAttrs(s.ps, PRIM_AREA, ABB_COLOR, 0, &ab);
    LINEBUNDLE lb = {};
    lb.lColor = 0xFF0000;
    GpiSetAttrs(s.ps, PRIM_LINE, LBB_COLOR, 0, &lb);
    moveTo(s.ps, 0, 0);
    POINTL pts[3] = {{4, 0}, {4, 4}, {0, 4}};
    POLYGON poly = {3, pts};
    GpiPolygons(s.ps, 1, &poly, POLYGON_BOUNDARY, 0);
    // The inside takes the area colour and the edge the line colour, so the boundary has to be
    // drawn after the fill or beside it.
    EXPECT_EQ(s.pel(2, 2), 0x00FF00u);
    EXPECT_EQ(s.pel(0, 2), 0xFF0000u);
    EXPECT_EQ(s.pel(4, 4), 0xFF0000u);
}

TEST(Areas, FiguresCloseThemselves)
{
    MemorySurface s(7, 4);
    GpiSetColor(s.ps, 0xFFFFFF);
    moveTo(s.ps, 0, 0);
    ASSERT_TRUE(GpiBeginArea(s.ps, BA_NOBOUNDARY | BA_ALTERNATE));
    // The area has no edge from b back to (0, 0); ending the area adds it. The result must equal
    // the triangle drawn by GpiPolygons.
    POINTL a = {6, 0}, b = {3, 3};
    GpiLine(s.ps, &a);
    GpiLine(s.ps, &b);
    // Index 3 is the bottom row, where the first line would show if it were drawn at once.
    EXPECT_EQ(s.picture()[3], ".......") << "nothing is drawn until the area ends";
    EXPECT_EQ(GpiEndArea(s.ps), GPI_OK);
    EXPECT_EQ(s.picture(), (Picture{"...#...", "..###..", ".#####.", "#######"}));
    // The first call has closed the area, so a second has nothing to end.
    EXPECT_EQ(GpiEndArea(s.ps), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_NOT_IN_AREA);
}

TEST(Areas, PolygonsAreRefusedInsideAnArea)
{
    MemorySurface s(4, 4);
    GpiBeginArea(s.ps, 0);
    POINTL pts[2] = {{3, 0}, {3, 3}};
    POLYGON poly = {2, pts};
    EXPECT_EQ(GpiPolygons(s.ps, 1, &poly, 0, 0), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_IN_AREA);
    GpiEndArea(s.ps);
}

TEST(Arcs, FullArcUsesTheArcParameters)
{
    MemorySurface s(21, 11);
    GpiSetColor(s.ps, 0xFFFFFF);
    // The first two parameters are the half axes, 10 across and 5 up. Round the centre (10, 5) the
    // ellipse touches x = 0 and 20 and y = 0 and 10, which just fills the 21 by 11 surface.
    ARCPARAMS ap = {10, 5, 0, 0};
    GpiSetArcParams(s.ps, &ap);
    moveTo(s.ps, 10, 5);
    EXPECT_EQ(GpiFullArc(s.ps, DRO_OUTLINE, MAKEFIXED(1, 0)), GPI_OK);
    EXPECT_NE(s.pel(0, 5), 0u);
    EXPECT_NE(s.pel(20, 5), 0u);
    EXPECT_NE(s.pel(10, 0), 0u);
    EXPECT_NE(s.pel(10, 10), 0u);
    EXPECT_EQ(s.pel(10, 5), 0u);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 10) << "a full arc leaves the current position";
    GpiFullArc(s.ps, DRO_FILL, MAKEFIXED(1, 0));
    EXPECT_NE(s.pel(10, 5), 0u);
    // A multiplier of 0 would shrink the arc to nothing and is refused.
    EXPECT_EQ(GpiFullArc(s.ps, DRO_FILL, 0), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_MULTIPLIER);
}

TEST(Arcs, PartialArcStartsWithALineAndMovesTheCurrentPosition)
{
    MemorySurface s(30, 30);
    GpiSetColor(s.ps, 0xFFFFFF);
    ARCPARAMS ap = {10, 10, 0, 0};
    GpiSetArcParams(s.ps, &ap);
    moveTo(s.ps, 0, 15);
    POINTL centre = {15, 15};
    // Angle 0 is the point (25, 15), so a line runs there from (0, 15) first. The sweep of 90
    // degrees then ends at (15, 25), which becomes the current position.
    GpiPartialArc(s.ps, &centre, MAKEFIXED(1, 0), MAKEFIXED(0, 0), MAKEFIXED(90, 0));
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 15);
    EXPECT_EQ(cur.y, 25);
    EXPECT_NE(s.pel(3, 15), 0u) << "the line to the start";
    EXPECT_NE(s.pel(25, 15), 0u);
    // This pel lies on the line, which crosses the circle on its way to the arc's start.
    EXPECT_EQ(s.pel(5, 15), 0xFFFFFFu);
    EXPECT_EQ(s.pel(15, 5), 0u) << "only the first quadrant";
}

TEST(Arcs, NegativeQSweepsClockwiseOnTheScreen)
{
    /* X's angle2 of -90 degrees: start at 360, sweep 90 with Q negative. */
    MemorySurface s(30, 30);
    GpiSetColor(s.ps, 0xFFFFFF);
    ARCPARAMS ap = {10, -10, 0, 0};
    GpiSetArcParams(s.ps, &ap);
    POINTL centre = {15, 15};
    moveTo(s.ps, 25, 15);
    // Angles are 16.16 fixed point, hence the shifts. Y is 15 - 10 sin(angle), so the arc starts
    // at (25, 15) and ends at (15, 5), passing near (22, 8) halfway.
    GpiPartialArc(s.ps, &centre, 0x10000, 360 << 16, 90 << 16);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 15);
    EXPECT_EQ(cur.y, 5) << "ends at six o'clock";
    EXPECT_EQ(s.pel(15, 25), 0u);
    EXPECT_NE(s.pel(22, 8), 0u);
}

TEST(Arcs, InvisibleLineTypeOnlyMoves)
{
    MemorySurface s(30, 30);
    GpiSetColor(s.ps, 0xFFFFFF);
    ARCPARAMS ap = {10, 10, 0, 0};
    GpiSetArcParams(s.ps, &ap);
    POINTL centre = {15, 15};
    moveTo(s.ps, 25, 15);
    GpiSetLineType(s.ps, LINETYPE_INVISIBLE);
    GpiPartialArc(s.ps, &centre, 0x10000, 0, 180 << 16);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    // Half a turn from (25, 15) ends at (5, 15). The position moves although no pel is set, which
    // the comparison with an untouched surface shows.
    EXPECT_EQ(cur.x, 5);
    EXPECT_EQ(s.picture(), MemorySurface(30, 30).picture());
}

TEST(Arcs, PieAndChordAreas)
{
    ARCPARAMS ap = {10, 10, 0, 0};
    POINTL centre = {15, 15};
    /* Pie: from the centre, round a quarter, back to the centre. */
    MemorySurface pie(30, 30);
    GpiSetColor(pie.ps, 0xFFFFFF);
    GpiSetArcParams(pie.ps, &ap);
    moveTo(pie.ps, 15, 15);
    GpiBeginArea(pie.ps, 0);
    // The arc first draws a line from the centre to (25, 15), which is the pie's first straight
    // edge.
    GpiPartialArc(pie.ps, &centre, 0x10000, 0, 90 << 16);
    GpiLine(pie.ps, &centre);
    GpiEndArea(pie.ps);
    EXPECT_NE(pie.pel(18, 18), 0u);
    // These two pels lie as near the centre as the one above, but in the neighbouring quarters.
    EXPECT_EQ(pie.pel(12, 18), 0u);
    EXPECT_EQ(pie.pel(18, 12), 0u);
    /* Chord: the closing line runs from the arc's end to its start. */
    MemorySurface chord(30, 30);
    GpiSetColor(chord.ps, 0xFFFFFF);
    GpiSetArcParams(chord.ps, &ap);
    // Starting on the arc's own first point leaves no line to the centre. The closing edge from
    // (15, 25) to (25, 15) follows x + y = 40: (22, 22) lies outside it and within the circle,
    // (17, 17) on the centre's side.
    moveTo(chord.ps, 25, 15);
    GpiBeginArea(chord.ps, 0);
    GpiPartialArc(chord.ps, &centre, 0x10000, 0, 90 << 16);
    GpiEndArea(chord.ps);
    EXPECT_NE(chord.pel(22, 22), 0u);
    EXPECT_EQ(chord.pel(17, 17), 0u) << "below the chord";
}

TEST(Boxes, RoundedCornersAndFillPaths)
{
    MemorySurface s(11, 11);
    GpiSetColor(s.ps, 0xFFFFFF);
    moveTo(s.ps, 0, 0);
    POINTL corner = {10, 10};
    // The last two arguments are the full axes of the corner ellipse, so the corners have a radius
    // of 3.
    GpiBox(s.ps, DRO_OUTLINEFILL, &corner, 6, 6);
    EXPECT_EQ(s.pel(0, 0), 0u) << "the corner is rounded off";
    EXPECT_NE(s.pel(5, 0), 0u);
    EXPECT_NE(s.pel(5, 5), 0u);
    MemorySurface p(6, 6);
    GpiSetColor(p.ps, 0xFFFFFF);
    moveTo(p.ps, 1, 1);
    GpiBeginPath(p.ps, 1);
    // The path starts at (1, 1) and is left open; filling closes it. The boundary counts as
    // inside, so 1 to 4 gives four pels each way.
    POINTL pts[3] = {{4, 1}, {4, 4}, {1, 4}};
    GpiPolyLine(p.ps, 3, pts);
    GpiEndPath(p.ps);
    EXPECT_EQ(GpiFillPath(p.ps, 1, FPATH_ALTERNATE), GPI_OK);
    EXPECT_EQ(p.picture(), (Picture{"......", ".####.", ".####.", ".####.", ".####.", "......"}));
}
