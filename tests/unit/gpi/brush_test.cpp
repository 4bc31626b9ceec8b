/*
 * brush_test.cpp --
 *
 *	Where the background colour of a space shows: the zeros of a pattern
 *	symbol are the background colour as the pattern operand of a blit
 *	whatever the background mix, and in fills only when the background
 *	mix paints; without a pattern it never shows.
 */

#include "gpitest.h"

namespace {

struct Case {
    const char *name;
    LONG symbol;
    LONG backMix;
    bool blit;		/* ROP_PATCOPY, else a filled box */
    ULONG want[4];	/* pels 0..3 of a row filled over 0x445566 */
};

}  // namespace

TEST(BrushBackground, ShowsOnlyWherePatternOrMixUseIt)
{
    const ULONG FG = 0xFF0000, BG = 0x00FF00, OLD = 0x445566;
    const Case cases[] = {
        {"solid box", PATSYM_SOLID, BM_DEFAULT, false, {FG, FG, FG, FG}},
        {"solid box overpaint", PATSYM_SOLID, BM_OVERPAINT, false, {FG, FG, FG, FG}},
        {"symbol box", PATSYM_VERT, BM_DEFAULT, false, {FG, OLD, OLD, OLD}},
        {"symbol box leave alone", PATSYM_VERT, BM_LEAVEALONE, false, {FG, OLD, OLD, OLD}},
        {"symbol box overpaint", PATSYM_VERT, BM_OVERPAINT, false, {FG, BG, BG, BG}},
        {"solid blit", PATSYM_SOLID, BM_DEFAULT, true, {FG, FG, FG, FG}},
        {"symbol blit", PATSYM_VERT, BM_DEFAULT, true, {FG, BG, BG, BG}},
        {"symbol blit leave alone", PATSYM_VERT, BM_LEAVEALONE, true, {FG, BG, BG, BG}},
    };
    for (const Case &c : cases) {
        MemorySurface s(4, 1);
        GpiSetColor(s.ps, (LONG)OLD);
        POINTL a = {0, 0}, b = {3, 0};
        GpiMove(s.ps, &a);
        GpiBox(s.ps, DRO_FILL, &b, 0, 0);
        GpiSetColor(s.ps, (LONG)FG);
        GpiSetBackColor(s.ps, (LONG)BG);
        GpiSetBackMix(s.ps, c.backMix);
        GpiSetPattern(s.ps, c.symbol);
        if (c.blit) {
            POINTL pts[2] = {{0, 0}, {4, 1}};
            ASSERT_EQ(GpiBitBlt(s.ps, 0, 2, pts, ROP_PATCOPY, BBO_IGNORE), GPI_OK) << c.name;
        } else {
            GpiMove(s.ps, &a);
            ASSERT_NE(GpiBox(s.ps, DRO_FILL, &b, 0, 0), GPI_ERROR) << c.name;
        }
        for (LONG x = 0; x < 4; x++) {
            EXPECT_EQ(s.pel(x, 0), c.want[x]) << c.name << " pel " << x;
        }
    }
}
