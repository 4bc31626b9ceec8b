/*
 * screen_test.cpp --
 *
 *	The screen contract: the screen bitmap, spaces with a device origin
 *	and a visible region, damage reports and PNG snapshots.
 */

#include <cstdio>
#include <cstring>

#include "gpitest.h"

namespace {

// Tests the one screen bitmap that screen spaces share, reading pels straight from its memory
// through screenPel instead of through the space that drew them. Damage arrives by callback: a
// test clears this list, installs recordDamage, draws, and compares the entries, which are in
// screen coordinates, with the box it drew plus the origin of the space. The callback is global,
// so each test that installs it sets it back to null; otherwise later drawing would go on adding
// entries.
std::vector<RECTL> damaged;

void recordDamage(const RECTL *rcl)
{
    damaged.push_back(*rcl);
}

// Row 0 is the bottom of the screen, so y indexes rows directly. Pels are three bytes with blue
// first: 0x123456 is stored as 56 34 12. The coordinates have to lie on the screen.
ULONG screenPel(LONG x, LONG y)
{
    OS2SCREENINFO info;
    Os2ScreenQuery(&info);
    const BYTE *p = info.bits + (size_t)y * info.bytesPerRow + (size_t)x * 3;
    return p[0] | p[1] << 8 | (ULONG)p[2] << 16;
}

}  // namespace

TEST(Screen, DefaultSettings)
{
    OS2SCREENINFO info;
    ASSERT_TRUE(Os2ScreenQuery(&info));
    EXPECT_EQ(info.cx, 1024);
    EXPECT_EQ(info.cy, 768);
    EXPECT_EQ(info.bitCount, 24u);
    // 1024 * 3 = 3072 is already a multiple of 4, so rows carry no padding.
    EXPECT_EQ(info.bytesPerRow, 3072u);
    EXPECT_NE(info.bits, nullptr);
    EXPECT_EQ(Os2ScreenPelToRGB(0x123456), 0x123456u);
    EXPECT_NE(Os2ScreenDC(), (HDC)0);
    EXPECT_FALSE(Os2ScreenQuery(nullptr));
}

TEST(Screen, SpaceDrawsThroughOriginAndClip)
{
    RECTL clip[2] = {{100, 100, 110, 110}, {120, 100, 130, 110}};
    HPS ps = Os2ScreenCreatePS(100, 100, clip, 2);
    ASSERT_NE(ps, (HPS)GPI_ERROR);
    // In RGB mode the values given to GpiSetColor are colours themselves, not indexes into a
    // table.
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, 0xFF0000);
    // Corners are relative to the origin and inclusive, so the box covers 100..139 by 100..109 on
    // the screen. The clip rectangles, in screen coordinates, leave x 100..109 and 120..129.
    POINTL origin = {0, 0}, corner = {39, 9};
    damaged.clear();
    Os2ScreenSetDamageProc(recordDamage);
    GpiMove(ps, &origin);
    GpiBox(ps, DRO_FILL, &corner, 0, 0);
    Os2ScreenSetDamageProc(nullptr);
    EXPECT_EQ(screenPel(100, 100), 0xFF0000u);
    EXPECT_EQ(screenPel(109, 109), 0xFF0000u);
    // Nothing clears the screen first, so the zeros expected here need these pels not to have been
    // drawn on before.
    EXPECT_EQ(screenPel(110, 105), 0u) << "between the clip rectangles";
    EXPECT_EQ(screenPel(125, 105), 0xFF0000u);
    EXPECT_EQ(screenPel(130, 105), 0u);
    // One call gives one report, the box around both visible parts with the gap included: 100 to
    // 130, right edge exclusive.
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].xLeft, 100);
    EXPECT_EQ(damaged[0].yBottom, 100);
    EXPECT_EQ(damaged[0].xRight, 130);
    EXPECT_EQ(damaged[0].yTop, 110);

    /* The window moved: the same space now draws elsewhere. */
    RECTL moved = {300, 300, 310, 310};
    EXPECT_TRUE(Os2ScreenSetPSClip(ps, 300, 300, &moved, 1));
    GpiSetColor(ps, 0x00FF00);
    GpiMove(ps, &origin);
    GpiBox(ps, DRO_FILL, &corner, 0, 0);
    EXPECT_EQ(screenPel(300, 300), 0x00FF00u);
    EXPECT_EQ(screenPel(310, 300), 0u);
    // Moving the space leaves what it drew before in place.
    EXPECT_EQ(screenPel(100, 100), 0xFF0000u);

    /* No rectangles: nothing is drawn. */
    EXPECT_TRUE(Os2ScreenSetPSClip(ps, 300, 300, nullptr, 0));
    GpiSetColor(ps, 0x0000FF);
    GpiBox(ps, DRO_FILL, &corner, 0, 0);
    EXPECT_EQ(screenPel(300, 300), 0x00FF00u);
    EXPECT_TRUE(Os2ScreenDestroyPS(ps));
    // The handle is dead after the first call, so destroying it again has to fail.
    EXPECT_FALSE(Os2ScreenDestroyPS(ps));
}

TEST(Screen, ScrollWithinTheScreen)
{
    RECTL all = {0, 0, 1024, 768};
    HPS ps = Os2ScreenCreatePS(0, 0, &all, 1);
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    POINTL a = {500, 500}, b = {509, 509};
    GpiSetColor(ps, 0x336699);
    GpiMove(ps, &a);
    GpiBox(ps, DRO_FILL, &b, 0, 0);
    /* Copy the square 5 pels up and right, overlapping itself. */
    POINTL pts[3] = {{505, 505}, {515, 515}, {500, 500}};
    EXPECT_EQ(GpiBitBlt(ps, ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
    // The target's upper corner is exclusive, unlike that of GpiBox: 505 to 515 is 10 pels, and
    // (514, 514) takes the square's last pel, (509, 509).
    EXPECT_EQ(screenPel(514, 514), 0x336699u);
    EXPECT_EQ(screenPel(505, 505), 0x336699u);
    EXPECT_EQ(screenPel(500, 500), 0x336699u);
    Os2ScreenDestroyPS(ps);
}

TEST(Screen, WritesPNG)
{
    const char *path = "gpi-screen-test.png";
    RECTL part = {0, 0, 16, 8};
    ASSERT_TRUE(Os2ScreenWritePNG(&part, path));
    FILE *f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    // Signature 8 bytes, chunk length 4, chunk type 4, then width in bytes 16 to 19 and height in
    // 20 to 23. Both sizes are below 256, so the low bytes at 19 and 23 hold them.
    unsigned char header[24];
    ASSERT_EQ(fread(header, 1, sizeof header, f), sizeof header);
    fclose(f);
    EXPECT_EQ(memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(header[19], 16);	/* width, big-endian */
    EXPECT_EQ(header[23], 8);	/* height */
    remove(path);
    EXPECT_FALSE(Os2ScreenWritePNG(&part, nullptr));
    // Has no pel in common with the 1024 by 768 screen, so there is no picture to write.
    RECTL outside = {5000, 5000, 5010, 5010};
    EXPECT_FALSE(Os2ScreenWritePNG(&outside, path));

    MemorySurface s(3, 2, 1);
    EXPECT_TRUE(Os2BitmapWritePNG(s.bm, path));
    remove(path);
    EXPECT_FALSE(Os2BitmapWritePNG(0, path));
}

TEST(Screen, DamageCoversWhatEachCallChanged)
{
    RECTL all = {0, 0, 1024, 768};
    HPS ps = Os2ScreenCreatePS(40, 50, &all, 1);
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, 0x00FFFF);
    damaged.clear();
    Os2ScreenSetDamageProc(recordDamage);
    // With the origin at (40, 50) the line runs from (40, 50) to (50, 53), both ends drawn, so the
    // exclusive edges of the report are 51 and 54.
    POINTL a = {0, 0}, b = {10, 3};
    GpiMove(ps, &a);
    GpiLine(ps, &b);
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_EQ(damaged[0].xLeft, 40);
    EXPECT_EQ(damaged[0].yBottom, 50);
    EXPECT_EQ(damaged[0].xRight, 51);
    EXPECT_EQ(damaged[0].yTop, 54);
    POINTL at = {100, 100};
    GpiCharStringAt(ps, &at, 2, "Hi");
    ASSERT_EQ(damaged.size(), 2u);
    // The size of the glyphs depends on the font, so the checks hold the report to the start point
    // (140, 150) alone: not left of it, and reaching above the baseline.
    EXPECT_GE(damaged[1].xLeft, 140);
    EXPECT_LE(damaged[1].yBottom, 150);
    EXPECT_GT(damaged[1].yTop, 150);
    POINTL pts[3] = {{200, 200}, {210, 205}, {0, 0}};
    GpiBitBlt(ps, ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    ASSERT_EQ(damaged.size(), 3u);
    EXPECT_EQ(damaged[2].xLeft, 240);
    EXPECT_EQ(damaged[2].yTop, 255);
    /* Drawing that changes nothing visible reports nothing. */
    POINTL off = {-500, -500};
    GpiMove(ps, &off);
    GpiLine(ps, &off);
    EXPECT_EQ(damaged.size(), 3u);
    Os2ScreenSetDamageProc(nullptr);
    Os2ScreenDestroyPS(ps);
}

TEST(Screen, ScreenCallsRefuseOtherSpaces)
{
    MemorySurface s(2, 2);
    RECTL r = {0, 0, 1, 1};
    EXPECT_FALSE(Os2ScreenSetPSClip(s.ps, 0, 0, &r, 1));
    EXPECT_FALSE(Os2ScreenDestroyPS(s.ps));
    // A count of 3 without an array is refused, while a count of 0 without one is a valid empty
    // clip in the test above.
    EXPECT_EQ(Os2ScreenCreatePS(0, 0, nullptr, 3), (HPS)GPI_ERROR);
    EXPECT_FALSE(Os2ScreenSetPSClip(0, 0, 0, &r, 1));
    /* The display context hands out screen spaces too, clipped to the whole screen. */
    SIZEL size = {0, 0};
    HPS ps = GpiCreatePS(0, Os2ScreenDC(), &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    ASSERT_NE(ps, (HPS)GPI_ERROR);
    EXPECT_EQ(GpiQueryDevice(ps), Os2ScreenDC());
    // The display context is shared by the screen spaces, so a caller cannot close it.
    EXPECT_EQ(DevCloseDC(Os2ScreenDC()), DEV_ERROR);
    EXPECT_EQ(GpiSetBitmap(ps, s.bm), HBM_ERROR) << "no bitmap goes into the display";
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    // The top right pel of the screen, the last one in both directions; x = 1024 below is the
    // first beyond it.
    POINTL p = {1023, 767};
    GpiSetColor(ps, 0x010203);
    GpiSetPel(ps, &p);
    EXPECT_EQ(GpiQueryPel(ps, &p), 0x010203);
    POINTL outside = {1024, 0};
    EXPECT_EQ(GpiQueryPel(ps, &outside), CLR_ERROR);
    EXPECT_TRUE(Os2ScreenDestroyPS(ps));
}
