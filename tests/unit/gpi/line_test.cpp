/*
 * line_test.cpp --
 *
 *	Thin lines, line types, polylines, and wide strokes of paths with
 *	their ends and joins.
 */

#include "gpitest.h"

using Picture = std::vector<std::string>;

namespace {

// Draws from (x0, y0) to (x1, y1) with the attributes the space has now, and leaves the current
// position at the second point.
void line(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL a = {x0, y0}, b = {x1, y1};
    GpiMove(ps, &a);
    GpiLine(ps, &b);
}

// The mask names just the three fields filled here. A failed ASSERT_TRUE returns from this helper
// only; the calling test goes on.
void setGeometry(HPS ps, LONG width, LONG end, LONG join)
{
    LINEBUNDLE lb = {};
    lb.lGeomWidth = width;
    lb.usEnd = (USHORT)end;
    lb.usJoin = (USHORT)join;
    ASSERT_TRUE(GpiSetAttrs(ps, PRIM_LINE, LBB_GEOM_WIDTH | LBB_END | LBB_JOIN, 0, &lb));
}

// The first point becomes the current position before the path begins, and the rest go to
// GpiPolyLine: three points give a count of 2. The list must not be empty, since pts[0] is read.
// The stroke uses up path 1, so each call builds it anew.
void strokePolyline(HPS ps, std::vector<POINTL> pts)
{
    GpiMove(ps, &pts[0]);
    GpiBeginPath(ps, 1);
    GpiPolyLine(ps, (LONG)pts.size() - 1, pts.data() + 1);
    GpiEndPath(ps);
    EXPECT_EQ(GpiStrokePath(ps, 1, 0), GPI_OK);
}

}  // namespace

struct ThinCase {
    const char *name;
    POINTL a, b;
    Picture expected;	/* 7 x 4, top row first */
};

class ThinLines : public ::testing::TestWithParam<ThinCase> {};

// A line must light the same pels whichever end it starts from, while the current position follows
// the drawing direction and ends at the second point given.
TEST_P(ThinLines, LightBothEnds)
{
    const ThinCase &c = GetParam();
    for (bool reversed : {false, true}) {
        // A new surface for each direction, so pels lit by the first pass cannot hide a gap in the
        // second.
        MemorySurface s(7, 4);
        GpiSetColor(s.ps, 0xFFFFFF);
        if (reversed) {
            line(s.ps, c.b.x, c.b.y, c.a.x, c.a.y);
        } else {
            line(s.ps, c.a.x, c.a.y, c.b.x, c.b.y);
        }
        EXPECT_EQ(s.picture(), c.expected) << c.name << (reversed ? " reversed" : "");
        POINTL cur;
        GpiQueryCurrentPosition(s.ps, &cur);
        EXPECT_EQ(cur.x, reversed ? c.a.x : c.b.x);
    }
}

// Each step along the longer axis lights one pel, the nearest to the true line. Shallow rises 2
// over 5 columns: the heights 0, 0.4, 0.8, 1.2, 1.6 and 2 round to 0, 0, 1, 1, 2 and 2. Steep does
// the same with x for each row.
INSTANTIATE_TEST_SUITE_P(Shapes, ThinLines, ::testing::Values(
    ThinCase{"horizontal", {1, 1}, {5, 1}, {".......", ".......", ".#####.", "......."}},
    ThinCase{"vertical", {3, 0}, {3, 3}, {"...#...", "...#...", "...#...", "...#..."}},
    ThinCase{"point", {2, 2}, {2, 2}, {".......", "..#....", ".......", "......."}},
    ThinCase{"shallow", {0, 0}, {5, 2}, {".......", "....##.", "..##...", "##....."}},
    ThinCase{"diagonal", {0, 3}, {3, 0}, {"#......", ".#.....", "..#....", "...#..."}},
    ThinCase{"steep", {1, 0}, {2, 3}, {"..#....", "..#....", ".#.....", ".#....."}}));

// The pattern starts with a lit pel at the line's first point. Over 12 pels, short dash gives four
// on and four off, and dot gives one on and two off.
TEST(Lines, LineTypesFollowTheLine)
{
    MemorySurface s(12, 1);
    GpiSetColor(s.ps, 0xFFFFFF);
    ASSERT_TRUE(GpiSetLineType(s.ps, LINETYPE_SHORTDASH));
    line(s.ps, 0, 0, 11, 0);
    EXPECT_EQ(s.picture(), (Picture{"####....####"}));
    // Back to zero pels, so that what the dashes lit does not show in the gaps of the dots.
    s.clear(0);
    GpiSetLineType(s.ps, LINETYPE_DOT);
    line(s.ps, 0, 0, 11, 0);
    EXPECT_EQ(s.picture(), (Picture{"#..#..#..#.."}));
    s.clear(0);
    GpiSetLineType(s.ps, LINETYPE_INVISIBLE);
    line(s.ps, 0, 0, 11, 0);
    EXPECT_EQ(s.picture(), (Picture{"............"}));
    EXPECT_FALSE(GpiSetLineType(s.ps, 10));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_LINE_TYPE_ATTR);
}

TEST(Lines, PolylineDrawsSharedVerticesOnce)
{
    MemorySurface s(5, 4);
    GpiSetColor(s.ps, 0xFFFFFF);
    // Under XOR a pel drawn twice returns to zero, so the picture shows how often each was drawn.
    // The corner (3, 0) belongs to both segments and must still be lit.
    GpiSetMix(s.ps, FM_XOR);
    POINTL start = {0, 0}, pts[2] = {{3, 0}, {3, 3}};
    GpiMove(s.ps, &start);
    GpiPolyLine(s.ps, 2, pts);
    EXPECT_EQ(s.picture(), (Picture{"...#.", "...#.", "...#.", "####."}));
    MemorySurface h(8, 1);
    GpiSetColor(h.ps, 0xFFFFFF);
    GpiSetMix(h.ps, FM_XOR);
    // The first two segments light pels 0 to 6. The third goes back from 6 to 4 and flips 5 and 4
    // off, but not 6, the vertex it shares with the second.
    POINTL from = {0, 0}, along[3] = {{3, 0}, {6, 0}, {4, 0}};
    GpiMove(h.ps, &from);
    GpiPolyLine(h.ps, 3, along);
    EXPECT_EQ(h.picture(), (Picture{"####..#."})) << "the way back clears pels 5 and 4";
}

TEST(Lines, FarOutsideTheSurfaceIsClipped)
{
    MemorySurface s(4, 4);
    GpiSetColor(s.ps, 0xFFFFFF);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit number holds, yet the part
    // inside the surface must be exact: all of row 1 here, all of column 2 below.
    line(s.ps, -2000000000, 1, 2000000000, 1);
    line(s.ps, 2, 2147483647, 2, -2147483647);
    EXPECT_EQ(s.picture(), (Picture{"..#.", "..#.", "####", "..#."}));
}

// Width 5 about y = 3 covers rows 1 to 5. Flat ends stop at the end points and light columns 3 to
// 8. Square ends reach 2.5 further each way, from 0.5 to 11.5, and light 1 to 11. Round ends reach
// as far in the middle rows but lose a pel at each end of the outer two.
TEST(Strokes, FlatSquareAndRoundEnds)
{
    struct {
        LONG end;
        Picture expected;
    } cases[] = {
        {LINEEND_FLAT, {".............", "...######....", "...######....", "...######....",
            "...######....", "...######....", "............."}},
        {LINEEND_SQUARE, {".............", ".###########.", ".###########.", ".###########.",
            ".###########.", ".###########.", "............."}},
        {LINEEND_ROUND, {".............", "..#########..", ".###########.", ".###########.",
            ".###########.", "..#########..", "............."}},
    };
    for (const auto &c : cases) {
        MemorySurface s(13, 7);
        GpiSetColor(s.ps, 0xFFFFFF);
        setGeometry(s.ps, 5, c.end, LINEJOIN_BEVEL);
        strokePolyline(s.ps, {{3, 3}, {9, 3}});
        EXPECT_EQ(s.picture(), c.expected) << "end " << c.end;
    }
}

// At width 1 the round ends and joins add nothing: the stroke lights pels 0 to 4, both end points
// included.
TEST(Strokes, WidthOneIsAThinLine)
{
    MemorySurface s(5, 1);
    GpiSetColor(s.ps, 0xFFFFFF);
    setGeometry(s.ps, 1, LINEEND_ROUND, LINEJOIN_ROUND);
    strokePolyline(s.ps, {{0, 0}, {4, 0}});
    EXPECT_EQ(s.picture(), (Picture{"#####"}));
}

TEST(Strokes, JoinsShapeTheOuterCorner)
{
    /* A right angle of width 5 bending at (10, 10): the top rows near the bend. */
    struct {
        // The three rows are y = 12, 11 and 10, the outer half of the horizontal leg. In the
        // topmost the bevel ends at column 10, the round join at 11, and the mitre fills the
        // corner to 12.
        LONG join;
        Picture expected;
    } cases[] = {
        {LINEJOIN_BEVEL, {".##########.....", ".###########....", ".############..."}},
        {LINEJOIN_ROUND, {".###########....", ".############...", ".############..."}},
        {LINEJOIN_MITRE, {".############...", ".############...", ".############..."}},
    };
    for (const auto &c : cases) {
        MemorySurface s(16, 16);
        GpiSetColor(s.ps, 0xFFFFFF);
        setGeometry(s.ps, 5, LINEEND_FLAT, c.join);
        strokePolyline(s.ps, {{1, 10}, {10, 10}, {10, 1}});
        EXPECT_EQ(s.picture(0, 10, 16, 13), c.expected) << "join " << c.join;
        // The first string is y = 7, below the bend: the vertical leg covers columns 8 to 12
        // whatever the join.
        EXPECT_EQ(s.picture(0, 1, 16, 8)[0], "........#####...");
    }
}

// The calls run in sequence on one space, so each result depends on those before it: nothing to
// stroke or end at first, then an open path that refuses a second path and an area until it is
// ended.
TEST(Strokes, PathCallsOutOfOrderFail)
{
    MemorySurface s(4, 4);
    EXPECT_EQ(GpiStrokePath(s.ps, 1, 0), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_PATH_UNKNOWN);
    EXPECT_FALSE(GpiEndPath(s.ps));
    EXPECT_FALSE(GpiBeginPath(s.ps, 2));
    ASSERT_TRUE(GpiBeginPath(s.ps, 1));
    EXPECT_FALSE(GpiBeginPath(s.ps, 1));
    EXPECT_FALSE(GpiBeginArea(s.ps, 0));
    EXPECT_TRUE(GpiEndPath(s.ps));
    // The path holds no lines, yet stroking it succeeds and uses it up, which is why the next
    // stroke fails.
    EXPECT_EQ(GpiStrokePath(s.ps, 1, 0), GPI_OK);
    EXPECT_EQ(GpiStrokePath(s.ps, 1, 0), GPI_ERROR) << "a path is used once";
}

TEST(Lines, FastAndGeneralPathsLightTheSamePels)
{
    /* A clip region of several rectangles sends lines down the general path. */
    MemorySurface fast(300, 200), general(300, 200);
    // Together the two rectangles cover the whole surface except pel (299, 199), so clipping can
    // change no other pel.
    RECTL most[2] = {{0, 0, 300, 199}, {0, 199, 299, 200}};
    HRGN clip = GpiCreateRegion(general.ps, 2, most);
    GpiSetClipRegion(general.ps, clip, nullptr);
    unsigned seed = 12345;
    // Gives values from -50 to range - 51: x runs from -50 to 349 and y from -50 to 199, so many
    // lines cross the surface's edges. The fixed seed repeats the same scene in each run.
    auto next = [&seed](LONG range) {
        seed = seed * 1103515245u + 12345u;
        return (LONG)((seed >> 8) % (unsigned)range) - 50;
    };
    for (int i = 0; i < 200; i++) {
        LONG x0 = next(400), y0 = next(250), x1 = next(400), y1 = next(250);
        for (MemorySurface *s : {&fast, &general}) {
            // Each of the 200 lines has its own non-zero grey, so a difference also shows where
            // lines cross.
            GpiSetColor(s->ps, (LONG)(0x010101 * (i % 200 + 1)));
            line(s->ps, x0, y0, x1, y1);
        }
    }
    std::vector<BYTE> a = fast.scans(), b = general.scans();
    // A row of 300 pels of 3 bytes takes 900 bytes, so pel (299, 199) starts at 179100 + 897 =
    // 179997. Its bytes are dropped from both copies, because only the clipped surface excludes
    // it.
    size_t lastPel = (size_t)199 * 900 + 299 * 3;
    a.erase(a.begin() + (long)lastPel, a.begin() + (long)lastPel + 3);
    b.erase(b.begin() + (long)lastPel, b.begin() + (long)lastPel + 3);
    EXPECT_TRUE(a == b);
    // Guards against two blank surfaces passing as equal.
    EXPECT_NE(fast.picture(), MemorySurface(300, 200).picture());
    // The region stops being the clip before it is destroyed.
    GpiSetClipRegion(general.ps, 0, nullptr);
    GpiDestroyRegion(general.ps, clip);
}
