/*
 * fill_test.cpp --
 *
 *	Boxes, bitmaps and copies: the calls a window manager's fills and
 *	scrolls are made of.
 */

#include "gpitest.h"

using Picture = std::vector<std::string>;

// Both corners are inclusive, so (1,1) to (4,3) lights columns 1 to 4 of rows 1 to 3. The picture
// has its top row first, so y = 3 is its third string.
TEST(Fill, BoxCoversBothCorners)
{
    MemorySurface s(8, 6);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL a = {1, 1}, b = {4, 3};
    GpiMove(s.ps, &a);
    EXPECT_EQ(GpiBox(s.ps, DRO_FILL, &b, 0, 0), GPI_OK);
    EXPECT_EQ(s.picture(), (Picture{
        "........",
        "........",
        ".####...",
        ".####...",
        ".####...",
        "........",
    }));
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x, 1) << "a box leaves the current position";
}

// The outline also runs through both corners: rows 0 and 3 are full from column 1 to 5, and the
// rows between light only columns 1 and 5.
TEST(Fill, BoxOutline)
{
    MemorySurface s(7, 5);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL a = {1, 0}, b = {5, 3};
    GpiMove(s.ps, &a);
    GpiBox(s.ps, DRO_OUTLINE, &b, 0, 0);
    EXPECT_EQ(s.picture(), (Picture{
        ".......",
        ".#####.",
        ".#...#.",
        ".#...#.",
        ".#####.",
    }));
}

TEST(Fill, BitmapCopyBetweenAndWithin)
{
    MemorySurface src(6, 4), dst(6, 4);
    GpiSetColor(src.ps, 0x102030);
    POINTL a = {0, 0}, b = {1, 1};
    GpiMove(src.ps, &a);
    GpiBox(src.ps, DRO_FILL, &b, 0, 0);
    // The target's lower-left corner, its upper-right corner (exclusive) and the source's
    // lower-left corner: columns 3 and 4 of rows 1 and 2 are written.
    POINTL pts[3] = {{3, 1}, {5, 3}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(dst.ps, src.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(dst.picture(), (Picture{
        "......",
        "...##.",
        "...##.",
        "......",
    }));
    // The picture only tells zero from non-zero, so the colour itself is checked here.
    EXPECT_EQ(dst.pel(3, 1), 0x102030u);
    /* Within one bitmap, overlapping: the copy reads the old pels. */
    POINTL within[3] = {{4, 1}, {6, 3}, {3, 1}};
    // Source columns 3 and 4 land on 4 and 5. Column 3 lies outside the target and stays lit,
    // which makes three lit columns.
    GpiBitBlt(dst.ps, dst.ps, 3, within, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(dst.picture(), (Picture{
        "......",
        "...###",
        "...###",
        "......",
    }));
}

TEST(Fill, BitmapSelection)
{
    MemorySurface s(4, 4);
    HDC dc2 = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size = {0, 0};
    HPS ps2 = GpiCreatePS(0, dc2, &size, PU_PELS | GPIA_ASSOC);
    EXPECT_EQ(GpiSetBitmap(ps2, s.bm), HBM_ERROR) << "selected in another space";
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_BITMAP_IN_USE);
    EXPECT_FALSE(GpiDeleteBitmap(s.bm));
    EXPECT_EQ(GpiSetBitmap(s.ps, 0), s.bm);
    EXPECT_EQ(GpiSetBitmap(ps2, s.bm), (HBITMAP)0);
    // GpiSetBitmap returns the bitmap selected before. The bitmap goes back to its first space,
    // whose destructor deselects and deletes it.
    EXPECT_EQ(GpiSetBitmap(ps2, 0), s.bm);
    EXPECT_EQ(GpiSetBitmap(s.ps, s.bm), (HBITMAP)0);
    EXPECT_EQ(GpiSetBitmap(s.ps, 999), HBM_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HBITMAP);
    GpiDestroyPS(ps2);
    DevCloseDC(dc2);
}
