/*
 * region_test.cpp --
 *
 *	Region algebra, queries, and clipping of spaces to regions.
 */

#include "gpitest.h"

namespace {

// Small cases worked out by hand, each on a fresh space so that no region or clip carries over
// from one test to the next. Regions come from rect or straight from GpiCreateRegion, are changed
// through the Gpi calls, and are then read back as a picture of characters, a bounding box or a
// list of rectangles. The last two tests select a region into a space, which makes the space hold
// on to it: it has to be deselected before it can be destroyed.
struct Space {
    MemorySurface s{32, 32};
    HPS ps() const { return s.ps; }
};

// The right and top edges are exclusive, as in any RECTL here: rect(ps, 0, 0, 4, 3) covers x 0 to
// 3 and y 0 to 2.
HRGN rect(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    RECTL r = {x0, y0, x1, y1};
    return GpiCreateRegion(ps, 1, &r);
}

/* The pels of a region in [0, 8) x [0, 4), top row first. */
std::vector<std::string> pels(HPS ps, HRGN rgn)
{
    std::vector<std::string> rows;
    // y grows upward, so counting down from 3 makes the strings read like the picture on the
    // surface. An error from the query shows as '.', the same as a pel outside.
    for (LONG y = 3; y >= 0; y--) {
        std::string row;
        for (LONG x = 0; x < 8; x++) {
            POINTL p = {x, y};
            row += GpiPtInRegion(ps, rgn, &p) == PRGN_INSIDE ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

struct CombineCase {
    LONG mode;
    LONG complexity;
    std::vector<std::string> expected;
};

class Combine : public ::testing::TestWithParam<CombineCase> {};

// The sources are 0..4 by 0..3 and 2..7 by 1..4, so they share 2..4 by 1..3. That square is the
// whole AND result and the hole in the middle rows of XOR.
TEST_P(Combine, EveryMode)
{
    Space sp;
    HRGN a = rect(sp.ps(), 0, 0, 4, 3), b = rect(sp.ps(), 2, 1, 7, 4);
    HRGN dst = GpiCreateRegion(sp.ps(), 0, nullptr);
    EXPECT_EQ(GpiCombineRegion(sp.ps(), dst, a, b, GetParam().mode), GetParam().complexity);
    EXPECT_EQ(pels(sp.ps(), dst), GetParam().expected);
    // Combining takes over neither source: a and b are still live handles afterwards and have to
    // be destroyed along with dst.
    for (HRGN r : {a, b, dst}) {
        EXPECT_TRUE(GpiDestroyRegion(sp.ps(), r));
    }
}

// The strings run from y = 3 down to y = 0. CRGN_COPY ignores the second source, so its picture is
// a alone.
INSTANTIATE_TEST_SUITE_P(Modes, Combine, ::testing::Values(
    CombineCase{CRGN_OR, RGN_COMPLEX, {"..#####.", "#######.", "#######.", "####...."}},
    CombineCase{CRGN_AND, RGN_RECT, {"........", "..##....", "..##....", "........"}},
    CombineCase{CRGN_XOR, RGN_COMPLEX, {"..#####.", "##..###.", "##..###.", "####...."}},
    CombineCase{CRGN_DIFF, RGN_COMPLEX, {"........", "##......", "##......", "####...."}},
    CombineCase{CRGN_COPY, RGN_RECT, {"........", "####....", "####....", "####...."}}));

TEST(Regions, DestinationMayBeASource)
{
    Space sp;
    HRGN a = rect(sp.ps(), 0, 0, 2, 2), b = rect(sp.ps(), 2, 0, 4, 2);
    // The squares meet at x = 2, so the union is the single rectangle {0, 0, 4, 2}; a result left
    // as two pieces would report RGN_COMPLEX. With a as both source and destination, a has to be
    // read in full before it is replaced.
    EXPECT_EQ(GpiCombineRegion(sp.ps(), a, a, b, CRGN_OR), RGN_RECT) << "merged into one";
    RECTL box;
    EXPECT_EQ(GpiQueryRegionBox(sp.ps(), a, &box), RGN_RECT);
    EXPECT_EQ(box.xRight, 4);
}

TEST(Regions, BoxOfAnEmptyRegion)
{
    Space sp;
    HRGN r = GpiCreateRegion(sp.ps(), 0, nullptr);
    // Filled with a box 2 wide and 2 high, so a query that left it untouched would fail the checks
    // below.
    RECTL box = {1, 2, 3, 4};
    EXPECT_EQ(GpiQueryRegionBox(sp.ps(), r, &box), RGN_NULL);
    EXPECT_EQ(box.xRight - box.xLeft, 0);
    EXPECT_EQ(box.yTop - box.yBottom, 0);
}

TEST(Regions, UnionWithARectangleAndRectInRegion)
{
    /* The X rectangle (10, 20, 30, 40) flipped against a screen height of 768. */
    Space sp;
    const LONG H = 768;
    HRGN empty = GpiCreateRegion(sp.ps(), 0, nullptr);
    // X measures y down from the top: 20 down and 40 high becomes bottom 768 - 20 - 40 = 708 and
    // top 748.
    HRGN one = rect(sp.ps(), 10, H - 20 - 40, 40, H - 20);
    HRGN r = GpiCreateRegion(sp.ps(), 0, nullptr);
    GpiCombineRegion(sp.ps(), r, empty, one, CRGN_OR);
    RECTL box;
    GpiQueryRegionBox(sp.ps(), r, &box);
    EXPECT_EQ(box.xLeft, 10);
    EXPECT_EQ(H - box.yTop, 20);
    EXPECT_EQ(box.xRight - box.xLeft, 30);
    EXPECT_EQ(box.yTop - box.yBottom, 40);
    // The first equals the region, so sharing its edges still counts as inside. The second is {0,
    // 743, 15, 768} and overlaps it in x 10..15, y 743..748.
    RECTL inside = {10, H - 60, 40, H - 20}, partial = {0, H - 25, 15, H}, outside = {100, H - 105, 105, H - 100};
    EXPECT_EQ(GpiRectInRegion(sp.ps(), r, &inside), RRGN_INSIDE);
    EXPECT_EQ(GpiRectInRegion(sp.ps(), r, &partial), RRGN_PARTIAL);
    EXPECT_EQ(GpiRectInRegion(sp.ps(), r, &outside), RRGN_OUTSIDE);
    HRGN far = rect(sp.ps(), 500, 500, 510, 510);
    // The two do not meet, so r becomes empty, and a rectangle that was inside it before is now
    // outside.
    GpiCombineRegion(sp.ps(), r, r, far, CRGN_AND);
    EXPECT_EQ(GpiQueryRegionBox(sp.ps(), r, &box), RGN_NULL);
    EXPECT_EQ(GpiRectInRegion(sp.ps(), r, &inside), RRGN_OUTSIDE);
}

TEST(Regions, OffsetAndRects)
{
    Space sp;
    RECTL two[2] = {{0, 0, 2, 1}, {4, 0, 6, 1}};
    HRGN r = GpiCreateRegion(sp.ps(), 2, two);
    POINTL by = {1, 2};
    EXPECT_TRUE(GpiOffsetRegion(sp.ps(), r, &by));
    // Asks for up to 10 rectangles from number 1 on; the numbering starts at 1, which is why a
    // start of 0 is refused further down. After the offset by (1, 2) they are {1, 2, 3, 3} and {5,
    // 2, 7, 3}.
    RGNRECT control = {1, 10, 0, RECTDIR_LFRT_BOTTOP};
    RECTL out[10];
    EXPECT_TRUE(GpiQueryRegionRects(sp.ps(), r, nullptr, &control, out));
    ASSERT_EQ(control.crcReturned, 2u);
    EXPECT_EQ(out[0].xLeft, 1);
    EXPECT_EQ(out[0].yBottom, 2);
    EXPECT_EQ(out[1].xLeft, 5);
    control = {2, 10, 0, RECTDIR_LFRT_BOTTOP};
    GpiQueryRegionRects(sp.ps(), r, nullptr, &control, out);
    EXPECT_EQ(control.crcReturned, 1u) << "from the second rectangle on";
    control.ircStart = 0;
    EXPECT_FALSE(GpiQueryRegionRects(sp.ps(), r, nullptr, &control, out));
}

TEST(Regions, DeletedRegionsAndBadInput)
{
    Space sp;
    HRGN r = rect(sp.ps(), 0, 0, 1, 1);
    // From here on r is a stale handle, and each call given it has to fail through its own error
    // value.
    ASSERT_TRUE(GpiDestroyRegion(sp.ps(), r));
    RECTL box;
    POINTL p = {0, 0};
    EXPECT_EQ(GpiQueryRegionBox(sp.ps(), r, &box), RGN_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HRGN);
    EXPECT_EQ(GpiPtInRegion(sp.ps(), r, &p), PRGN_ERROR);
    EXPECT_EQ(GpiRectInRegion(sp.ps(), r, &box), RRGN_ERROR);
    EXPECT_FALSE(GpiOffsetRegion(sp.ps(), r, &p));
    EXPECT_FALSE(GpiDestroyRegion(sp.ps(), r));
    HRGN live = rect(sp.ps(), 0, 0, 1, 1);
    // Relies on the region just made not having been given the old value of r; otherwise r would
    // be valid again.
    EXPECT_EQ(GpiCombineRegion(sp.ps(), live, live, r, CRGN_OR), RGN_ERROR);
    EXPECT_EQ(GpiCombineRegion(sp.ps(), live, live, live, 99), RGN_ERROR);
    // Several calls have failed since the last error was taken, so this also expects the newest
    // error to be the one kept.
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_REGION_MIX_MODE);
    EXPECT_EQ(GpiCreateRegion(sp.ps(), -1, nullptr), (HRGN)RGN_ERROR);
    // A null array goes with a count of 0, which makes an empty region in other tests; with a
    // count of 2 it is an error.
    EXPECT_EQ(GpiCreateRegion(sp.ps(), 2, nullptr), (HRGN)RGN_ERROR);
    EXPECT_EQ(GpiCreateRegion(0, 0, nullptr), (HRGN)RGN_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HPS);
}

TEST(Regions, ClipRegionLimitsDrawing)
{
    MemorySurface s(8, 2);
    RECTL parts[2] = {{1, 0, 3, 2}, {5, 0, 6, 1}};
    HRGN clip = GpiCreateRegion(s.ps, 2, parts);
    // Not 0, so that the 0 stored for "no earlier clip region" can be seen to be written.
    HRGN old = 1;
    EXPECT_EQ(GpiSetClipRegion(s.ps, clip, &old), RGN_COMPLEX);
    EXPECT_EQ(old, (HRGN)0);
    EXPECT_EQ(GpiQueryClipRegion(s.ps), clip);
    EXPECT_FALSE(GpiDestroyRegion(s.ps, clip)) << "a clip region belongs to its space";
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_REGION_IS_CLIP_REGION);
    GpiSetColor(s.ps, 0xFFFFFF);
    // GpiBox includes its far corner, so this box covers the whole 8 by 2 surface and the picture
    // shows the clip region itself.
    POINTL a = {0, 0}, b = {7, 1};
    GpiMove(s.ps, &a);
    GpiBox(s.ps, DRO_FILL, &b, 0, 0);
    EXPECT_EQ(s.picture(), (std::vector<std::string>{".##.....", ".##..#.."}));
    RECTL box;
    EXPECT_EQ(GpiQueryClipBox(s.ps, &box), RGN_COMPLEX);
    // The clip box bounds both parts, from x = 1 to x = 6, gap included.
    EXPECT_EQ(box.xRight, 6);
    // Handle 0 deselects the region, leaving the surface's one rectangle as clip and freeing the
    // region to be destroyed.
    EXPECT_EQ(GpiSetClipRegion(s.ps, 0, &old), RGN_RECT);
    EXPECT_EQ(old, clip);
    EXPECT_TRUE(GpiDestroyRegion(s.ps, clip));
}

TEST(Regions, ScreenClipIntersectsTheVisibleRegion)
{
    RECTL visible = {200, 200, 204, 201};
    HPS ps = Os2ScreenCreatePS(200, 200, &visible, 1);
    // A clip region is in the space's own coordinates, the visible one in screen coordinates. With
    // the origin at 200 this is 202..210 on the screen; cut by 200..204 it leaves 202..204, which
    // is 2..4 in the space.
    RECTL app = {2, 0, 10, 1};
    HRGN clip = GpiCreateRegion(ps, 1, &app);
    GpiSetClipRegion(ps, clip, nullptr);
    RECTL box;
    EXPECT_EQ(GpiQueryClipBox(ps, &box), RGN_RECT);
    EXPECT_EQ(box.xLeft, 2);
    EXPECT_EQ(box.xRight, 4);
    GpiSetClipRegion(ps, 0, nullptr);
    GpiDestroyRegion(ps, clip);
    Os2ScreenDestroyPS(ps);
}
