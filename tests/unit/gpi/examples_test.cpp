/*
 * examples_test.cpp --
 *
 *	The pel rules the drawing layer above relies on, as worked examples:
 *	X requests on a drawable of height H turned into these calls.
 */

#include <cstring>

#include "gpitest.h"

namespace {

/* The bounds of the non-zero pels, exclusive right and top; all zero if none. */
RECTL inkBounds(const MemorySurface &s)
{
    std::vector<std::string> rows = s.picture();
    RECTL b = {s.cx, s.cy, 0, 0};
    for (LONG y = 0; y < s.cy; y++) {
        const std::string &row = rows[(size_t)(s.cy - 1 - y)];
        for (LONG x = 0; x < s.cx; x++) {
            if (row[(size_t)x] == '#') {
                b.xLeft = std::min(b.xLeft, x);
                b.yBottom = std::min(b.yBottom, y);
                b.xRight = std::max(b.xRight, x + 1);
                b.yTop = std::max(b.yTop, y + 1);
            }
        }
    }
    return b.xLeft < b.xRight ? b : RECTL{0, 0, 0, 0};
}

LONG inkCount(const MemorySurface &s)
{
    LONG n = 0;
    for (const std::string &row : s.picture()) {
        for (char c : row) {
            n += c == '#';
        }
    }
    return n;
}

void expectRect(const RECTL &r, LONG x0, LONG y0, LONG x1, LONG y1)
{
    EXPECT_EQ(r.xLeft, x0);
    EXPECT_EQ(r.yBottom, y0);
    EXPECT_EQ(r.xRight, x1);
    EXPECT_EQ(r.yTop, y1);
}

}  // namespace

TEST(WorkedExamples, FillRectangleIsHalfOpen)
{
    /* XFillRectangles (10, 10, 20, 5) at H 100 fills (10, 85)-(30, 90): a window
       manager's rectangle fill boxes to the last pel inside. */
    MemorySurface s(50, 100);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL a = {10, 85}, b = {30 - 1, 90 - 1};
    GpiMove(s.ps, &a);
    GpiBox(s.ps, DRO_FILL, &b, 0, 0);
    expectRect(inkBounds(s), 10, 85, 30, 90);
    EXPECT_EQ(inkCount(s), 20 * 5);
}

TEST(WorkedExamples, StippledBlitReachesOneRowAbove)
{
    /* The stippled fill blits to (10, 85)-(31, 91): (w + 1) x (h + 1) pels. */
    MemorySurface s(50, 100);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL pts[2] = {{10, 85}, {31, 91}};
    GpiBitBlt(s.ps, 0, 2, pts, ROP_PATCOPY, BBO_IGNORE);
    expectRect(inkBounds(s), 10, 85, 31, 91);
    EXPECT_EQ(inkCount(s), 21 * 6);
}

TEST(WorkedExamples, DrawLinesRelative)
{
    /* XDrawLines (10, 10), (5, 5) relative at H 100: (10, 90) to (15, 85). */
    MemorySurface s(50, 100);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL start = {10, 90}, next = {15, 85};
    GpiMove(s.ps, &start);
    GpiBeginPath(s.ps, 1);
    GpiPolyLine(s.ps, 1, &next);
    GpiEndPath(s.ps);
    GpiStrokePath(s.ps, 1, 0);
    expectRect(inkBounds(s), 10, 85, 16, 91);
    EXPECT_EQ(inkCount(s), 6);
    EXPECT_EQ(s.pel(12, 88), 0xFFFFFFu);
}

TEST(WorkedExamples, DrawRectangleBoxesBothCorners)
{
    /* XDrawRectangle (10, 10, 20, 5) at H 100: from (10, 90) box to (31, 84). */
    MemorySurface s(50, 100);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL start = {10, 90}, corner = {31, 84};
    GpiMove(s.ps, &start);
    GpiBox(s.ps, DRO_OUTLINE, &corner, 0, 0);
    expectRect(inkBounds(s), 10, 84, 32, 91);
    EXPECT_EQ(inkCount(s), 2 * 22 + 2 * 5);
    EXPECT_EQ(s.pel(20, 87), 0u);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 10);
    EXPECT_EQ(cur.y, 90);
}

TEST(WorkedExamples, CopyAreaBetweenDrawablesOfDifferentHeights)
{
    /* XCopyArea 10 x 5 from (0, 0) of a 50-high pixmap to (20, 30) of a 200-high
       window: points (20, 165), (30, 170), (0, 45). */
    MemorySurface pixmap(20, 50), window(60, 200);
    GpiSetColor(pixmap.ps, 0xFFFFFF);
    POINTL a = {0, 45}, b = {9, 49};
    GpiMove(pixmap.ps, &a);
    GpiBox(pixmap.ps, DRO_FILL, &b, 0, 0);
    POINTL pts[3] = {{20, 165}, {30, 170}, {0, 45}};
    GpiBitBlt(window.ps, pixmap.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    expectRect(inkBounds(window), 20, 165, 30, 170);
    EXPECT_EQ(inkCount(window), 50);
}

TEST(WorkedExamples, CopyPlaneReadsItsSourceAtTheFlippedCorner)
{
    /* XCopyPlane from (3, 4) of a 16-high bitmap, 8 x 8: the source corner is (3, 4). */
    MemorySurface bitmap(16, 16, 1), dst(16, 16);
    GpiSetColor(bitmap.ps, CLR_TRUE);
    POINTL p = {3, 4}, q = {10, 11};
    GpiSetPel(bitmap.ps, &p);
    GpiSetPel(bitmap.ps, &q);
    GpiSetColor(dst.ps, 0xFFFFFF);
    GpiSetBackColor(dst.ps, 0x000000);
    POINTL pts[3] = {{0, 0}, {8, 8}, {3, 4}};
    GpiBitBlt(dst.ps, bitmap.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(dst.pel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.pel(7, 7), 0xFFFFFFu);
    EXPECT_EQ(inkCount(dst), 2);
}

TEST(WorkedExamples, StringBaselineIsTheBottomOfItsRow)
{
    /* XDrawString at (5, 20) on H 100 puts the baseline at (5, 80): ascent pels
       in rows 80 and up, nothing below for a capital. */
    MemorySurface s(60, 100);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL at = {5, 80};
    GpiCharStringAt(s.ps, &at, 3, "HIE");
    RECTL ink = inkBounds(s);
    EXPECT_EQ(ink.yBottom, 80);
    EXPECT_GE(ink.xLeft, 5);
    FONTMETRICS fm;
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    EXPECT_LE(ink.yTop, 80 + fm.lMaxAscender);
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(s.ps, 3, "HIE", TXTBOX_COUNT, box);
    EXPECT_LE(ink.xRight, 5 + box[TXTBOX_BOTTOMRIGHT].x);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 5 + box[TXTBOX_CONCAT].x);
    EXPECT_EQ(cur.y, 80);
}

TEST(WorkedExamples, ScaledOutlineFontHasTheCharacterBox)
{
    /* 120 decipoints at 96 dpi give a character box of 16 pels. */
    MemorySurface s(8, 8);
    FATTRS fa = {};
    fa.usRecordLength = sizeof fa;
    strcpy(fa.szFacename, "Times New Roman");
    fa.fsFontUse = FATTR_FONTUSE_OUTLINE;
    ASSERT_EQ(GpiCreateLogFont(s.ps, nullptr, 1, &fa), FONT_MATCH);
    GpiSetCharSet(s.ps, 1);
    LONG res = 0;
    DevQueryCaps(GpiQueryDevice(s.ps), CAPS_VERTICAL_FONT_RES, 1, &res);
    ULONG cy = (ULONG)((120u * (ULONG)res + 361.409) / 722.818);
    EXPECT_EQ(cy, 16u);
    SIZEF box = {MAKEFIXED(cy, 0), MAKEFIXED(cy, 0)};
    ASSERT_TRUE(GpiSetCharBox(s.ps, &box));
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(s.ps, sizeof fm, &fm));
    EXPECT_EQ(fm.lEmHeight, 16);
    EXPECT_TRUE(fm.fsDefn & FM_DEFN_OUTLINE);
    GpiSetCharSet(s.ps, LCID_DEFAULT);
    GpiDeleteSetId(s.ps, 1);
}
