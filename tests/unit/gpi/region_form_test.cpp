/*
 * region_form_test.cpp --
 *
 *	Rectangles handed to a region or a clip in the banded form are kept
 *	as they are; lists a step away from that form (bands out of order,
 *	two touching bands alike, touching or overlapping spans, an empty
 *	rectangle) are brought to it, so a region's rectangles do not depend
 *	on how it was given.
 */

#include "gpitest.h"

#include <random>

namespace {

/* The region's rectangles, then its box and its complexity. */
std::vector<RECTL> Normalised(HPS ps, const std::vector<RECTL> &rects)
{
    HRGN rgn = GpiCreateRegion(ps, (LONG)rects.size(), rects.empty() ? nullptr : rects.data());
    std::vector<RECTL> out = rectsOf(ps, rgn);
    RECTL box;
    LONG complexity = GpiQueryRegionBox(ps, rgn, &box);
    out.push_back(box);
    out.push_back({complexity, 0, 0, 0});
    GpiDestroyRegion(ps, rgn);
    return out;
}

bool Same(const std::vector<RECTL> &a, const std::vector<RECTL> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
        [](const RECTL &x, const RECTL &y) {
            return x.xLeft == y.xLeft && x.yBottom == y.yBottom && x.xRight == y.xRight
                && x.yTop == y.yTop;
        });
}

}  // namespace

TEST(RegionForm, BandedListsAreKeptAndNearMissesNormalised)
{
    MemorySurface s(8, 8);
    std::mt19937 random(7);
    std::uniform_int_distribution<LONG> coordinate(0, 40);
    int splitBands = 0, splitSpans = 0;
    for (int round = 0; round < 300; round++) {
        std::vector<RECTL> raw;
        for (int i = random() % 8 + 1; i > 0; i--) {
            LONG x0 = coordinate(random), x1 = coordinate(random);
            LONG y0 = coordinate(random), y1 = coordinate(random);
            raw.push_back({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1,
                std::max(y0, y1) + 1});
        }
        std::vector<RECTL> outcome = Normalised(s.ps, raw);
        std::vector<RECTL> banded(outcome.begin(), outcome.end() - 2);
        ASSERT_FALSE(banded.empty());
        EXPECT_TRUE(Same(Normalised(s.ps, banded), outcome)) << "round " << round;

        /* Each near miss covers the same pels: the same rectangles come back. */
        std::vector<std::vector<RECTL>> misses;
        std::vector<RECTL> v = banded;
        std::reverse(v.begin(), v.end());
        misses.push_back(v);
        v = banded;
        v.insert(v.begin() + (long)(random() % (v.size() + 1)), RECTL{5, 5, 5, 9});
        misses.push_back(v);
        v = banded;
        v.insert(v.begin(), RECTL{0, -5, 0, -3});
        misses.push_back(v);
        v = banded;
        v.push_back(banded.front());
        misses.push_back(v);
        for (size_t i = 0; i < banded.size(); i++) {
            const RECTL &r = banded[i];
            if (r.yTop - r.yBottom > 1) {
                /* The band cut in two alike halves. */
                LONG mid = r.yBottom + 1;
                v.clear();
                std::vector<RECTL> lower, upper;
                for (const RECTL &q : banded) {
                    if (q.yBottom == r.yBottom) {
                        lower.push_back({q.xLeft, q.yBottom, q.xRight, mid});
                        upper.push_back({q.xLeft, mid, q.xRight, q.yTop});
                    }
                }
                for (const RECTL &q : banded) {
                    if (q.yBottom < r.yBottom) {
                        v.push_back(q);
                    }
                }
                v.insert(v.end(), lower.begin(), lower.end());
                v.insert(v.end(), upper.begin(), upper.end());
                for (const RECTL &q : banded) {
                    if (q.yBottom > r.yBottom) {
                        v.push_back(q);
                    }
                }
                misses.push_back(v);
                splitBands++;
                break;
            }
        }
        for (size_t i = 0; i < banded.size(); i++) {
            const RECTL &r = banded[i];
            if (r.xRight - r.xLeft > 1) {
                /* A span cut in two touching spans. */
                v = banded;
                v[i].xRight = r.xLeft + 1;
                v.insert(v.begin() + (long)i + 1, RECTL{r.xLeft + 1, r.yBottom, r.xRight, r.yTop});
                misses.push_back(v);
                splitSpans++;
                break;
            }
        }
        for (const auto &miss : misses) {
            EXPECT_TRUE(Same(Normalised(s.ps, miss), outcome)) << "round " << round;
        }
    }
    EXPECT_GT(splitBands, 100);
    EXPECT_GT(splitSpans, 100);
}
