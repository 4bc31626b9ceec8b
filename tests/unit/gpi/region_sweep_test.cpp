/*
 * region_sweep_test.cpp --
 *
 *	The region algebra against a pel-by-pel model on random sets of
 *	overlapping rectangles, and the banded form of every result: bands
 *	in order, rectangles of a band side by side and apart, no band equal
 *	to the one it touches below.
 */

#include "gpitest.h"

#include <random>

namespace {

// Tests region combination through two separate views of one result. Random rectangle lists go
// both to GpiCreateRegion and to modelOf, which paints them into a grid of flags; after each
// combine, the rectangles read back are painted the same way and compared flag by flag with the
// boolean rule of the mode. expectBanded looks at the list itself, since a badly split or unsorted
// list can still cover the right pels. A second test uses a regular grid large enough to stress
// the sweep, with a rectangle count that can be worked out by hand.
const LONG kSize = 24;

struct Model {
    bool in[kSize][kSize] = {};
};

// Clamps to the grid, so the part of a rectangle below 0 or from 24 up is dropped, and an empty
// rectangle marks nothing because its loop does not run. Overlaps need no care: setting a flag
// twice changes nothing.
Model modelOf(const std::vector<RECTL> &rects)
{
    Model m;
    for (const RECTL &r : rects) {
        for (LONG y = std::max(0L, (long)r.yBottom); y < std::min(kSize, r.yTop); y++) {
            for (LONG x = std::max(0L, (long)r.xLeft); x < std::min(kSize, r.xRight); x++) {
                m.in[y][x] = true;
            }
        }
    }
    return m;
}

std::vector<RECTL> randomRects(std::mt19937 &random, int count)
{
    std::uniform_int_distribution<LONG> coordinate(-2, kSize + 2);
    std::vector<RECTL> rects;
    for (int i = 0; i < count; i++) {
        LONG x0 = coordinate(random), x1 = coordinate(random);
        LONG y0 = coordinate(random), y1 = coordinate(random);
        // Sorting each pair keeps left <= right and bottom <= top. Equal draws are kept, so a
        // rectangle may be empty and then has to add nothing to the region.
        rects.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
            std::max(y0, y1)});
    }
    return rects;
}

/* Bands bottom to top without overlap; in a band, left to right, apart. */
void expectBanded(const std::vector<RECTL> &rects)
{
    size_t i = 0;
    std::vector<std::pair<LONG, LONG>> previous;
    LONG previousTop = INT32_MIN;
    while (i < rects.size()) {
        LONG y0 = rects[i].yBottom, y1 = rects[i].yTop;
        ASSERT_LT(y0, y1);
        ASSERT_GE(y0, previousTop);
        std::vector<std::pair<LONG, LONG>> spans;
        for (; i < rects.size() && rects[i].yBottom == y0; i++) {
            ASSERT_EQ(rects[i].yTop, y1);
            ASSERT_LT(rects[i].xLeft, rects[i].xRight);
            if (!spans.empty()) {
                // Strictly less, because spans that meet, such as 0..4 and 4..7, have to come back
                // as the one span 0..7.
                ASSERT_LT(spans.back().second, rects[i].xLeft);
            }
            spans.push_back({rects[i].xLeft, rects[i].xRight});
        }
        // Touching bands may stay apart when their spans differ. With equal spans, {0,0,4,2} and
        // {0,2,4,5} have to be the one rectangle {0,0,4,5}.
        EXPECT_FALSE(previousTop == y0 && spans == previous) << "bands not joined";
        previous = spans;
        previousTop = y1;
    }
}

TEST(RegionSweep, RandomSetsMatchThePelModel)
{
    MemorySurface s(kSize, kSize);
    std::mt19937 random(19);
    struct {
        LONG mode;
        bool (*keep)(bool, bool);
    } ops[] = {
        {CRGN_OR, [](bool a, bool b) { return a || b; }},
        {CRGN_AND, [](bool a, bool b) { return a && b; }},
        {CRGN_XOR, [](bool a, bool b) { return a != b; }},
        {CRGN_DIFF, [](bool a, bool b) { return a && !b; }},
    };
    for (int round = 0; round < 200; round++) {
        // The counts cycle through 1 to 9 and 1 to 5; 9 and 5 share no factor, so 45 rounds meet
        // each pairing.
        std::vector<RECTL> a = randomRects(random, 1 + round % 9);
        std::vector<RECTL> b = randomRects(random, 1 + round % 5);
        HRGN ra = GpiCreateRegion(s.ps, (LONG)a.size(), a.data());
        HRGN rb = GpiCreateRegion(s.ps, (LONG)b.size(), b.data());
        // Destination of the four modes in turn, so each combine also has to replace what the one
        // before left in it.
        HRGN out = GpiCreateRegion(s.ps, 0, nullptr);
        Model ma = modelOf(a), mb = modelOf(b);
        expectBanded(rectsOf(s.ps, ra));
        for (const auto &op : ops) {
            ASSERT_NE(GpiCombineRegion(s.ps, out, ra, rb, op.mode), RGN_ERROR);
            std::vector<RECTL> rects = rectsOf(s.ps, out);
            expectBanded(rects);
            Model got = modelOf(rects);
            for (LONG y = 0; y < kSize; y++) {
                for (LONG x = 0; x < kSize; x++) {
                    ASSERT_EQ(got.in[y][x], op.keep(ma.in[y][x], mb.in[y][x]))
                        << "round " << round << " mode " << op.mode << " at " << x << "," << y;
                }
            }
        }
        GpiDestroyRegion(s.ps, ra);
        GpiDestroyRegion(s.ps, rb);
        GpiDestroyRegion(s.ps, out);
    }
}

TEST(RegionSweep, ThousandsOfRectanglesInAGrid)
{
    MemorySurface s(kSize, kSize);
    std::vector<RECTL> cells;
    for (LONG row = 0; row < 50; row++) {
        for (LONG column = 0; column < 40; column++) {
            // Cells of 18 pels on a pitch of 20 leave 2 pels free to the right and above: column
            // 39 ends at 798 of 800, row 49 at 998 of 1000.
            cells.push_back({column * 20, row * 20, column * 20 + 18, row * 20 + 18});
        }
    }
    RECTL whole = {0, 0, 800, 1000};
    HRGN all = GpiCreateRegion(s.ps, 1, &whole);
    HRGN grid = GpiCreateRegion(s.ps, (LONG)cells.size(), cells.data());
    HRGN gaps = GpiCreateRegion(s.ps, 0, nullptr);
    ASSERT_EQ(GpiCombineRegion(s.ps, gaps, all, grid, CRGN_DIFF), RGN_COMPLEX);
    std::vector<RECTL> rects = rectsOf(s.ps, gaps);
    expectBanded(rects);
    /* Each row of cells leaves 40 gaps beside them (39 between, one at
       the right edge) and one full-width band above. */
    EXPECT_EQ(rects.size(), 50u * (40 + 1));
    // (25, 25) lies in the cell that spans 20..38 both ways; x = 19 lies in the gap 18..20 to its
    // left.
    POINTL inCell = {25, 25}, inGap = {19, 25};
    EXPECT_EQ(GpiPtInRegion(s.ps, gaps, &inCell), PRGN_OUTSIDE);
    EXPECT_EQ(GpiPtInRegion(s.ps, gaps, &inGap), PRGN_INSIDE);
    GpiDestroyRegion(s.ps, all);
    GpiDestroyRegion(s.ps, grid);
    GpiDestroyRegion(s.ps, gaps);
}

} // namespace
