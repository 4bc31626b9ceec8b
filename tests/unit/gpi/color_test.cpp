/*
 * color_test.cpp --
 *
 *	Logical colour tables, RGB mode, nearest colours, palettes, and the
 *	8-bit (palette manager) and 4-bit (fixed table) displays.
 */

#include "gpitest.h"

namespace {

// Follows a colour value from the space to the stored pel, through the default or a loaded colour
// table, RGB mode, a selected palette, and bitmaps or displays of few bits. Tests set a colour,
// paint one pel with fillPel, and read it back from the bitmap, or from screen memory with
// screenPel. What a number means depends on the mode of the space at that moment, so the order of
// table, palette and colour calls matters. The last two tests need a display of 8 or 4 bits and
// skip themselves otherwise.
void fillPel(HPS ps, LONG x, LONG y)
{
    POINTL p = {x, y};
    GpiMove(ps, &p);
    // A box includes both of its corners, so equal corners paint exactly one pel.
    GpiBox(ps, DRO_FILL, &p, 0, 0);
}

LONG displayDepth()
{
    LONG depth = 0;
    DevQueryCaps(Os2ScreenDC(), CAPS_COLOR_BITCOUNT, 1, &depth);
    return depth;
}

// Gives the raw value in screen memory, an index and not an RGB colour. It handles two pels to a
// byte at 4 bits, even x in the high half, and one byte per pel otherwise, so it does not suit a
// 24-bit screen. Callers pass the same y they drew at.
ULONG screenPel(LONG x, LONG y)
{
    OS2SCREENINFO info;
    Os2ScreenQuery(&info);
    const BYTE *row = info.bits + (size_t)y * info.bytesPerRow;
    if (info.bitCount == 4) {
        return x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4;
    }
    return row[x];
}

}  // namespace

TEST(Colors, DefaultTableInIndexMode)
{
    // With false as the last argument the space stays in index mode, as LCOLF_DEFAULT below
    // confirms.
    MemorySurface s(4, 1, 24, false);
    struct {
        LONG color;
        ULONG rgb;
    } cases[] = {
        {CLR_RED, 0xFF0000}, {CLR_BLUE, 0x0000FF}, {CLR_BACKGROUND, 0xFFFFFF},
        {CLR_NEUTRAL, 0x000000}, {CLR_PALEGRAY, 0xCCCCCC}, {CLR_DARKCYAN, 0x008080},
        {CLR_WHITE, 0xFFFFFF}, {CLR_BLACK, 0x000000}, {CLR_DEFAULT, 0x000000},
        {CLR_TRUE, 0xFFFFFF}, {CLR_FALSE, 0x000000},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(GpiSetColor(s.ps, c.color)) << c.color;
        fillPel(s.ps, 0, 0);
        EXPECT_EQ(s.pel(0, 0), c.rgb) << "colour " << c.color;
    }
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, CLR_DARKRED), 0x800000);
    LONG data[4];
    ASSERT_TRUE(GpiQueryColorData(s.ps, 4, data));
    EXPECT_EQ(data[QCD_LCT_FORMAT], LCOLF_DEFAULT);
    EXPECT_EQ(data[QCD_LCT_HIINDEX], 15);
    LONG table[16];
    EXPECT_EQ(GpiQueryLogColorTable(s.ps, 0, 0, 16, table), 16);
    EXPECT_EQ(table[CLR_BACKGROUND], 0xFFFFFF);
    // The colour is not in the table, so the nearest entry is returned.
    EXPECT_EQ(GpiQueryColorIndex(s.ps, 0, 0xFE0101), CLR_RED);
}

TEST(Colors, BadColoursAreRefused)
{
    MemorySurface s(1, 1, 24, false);
    // 16 is one past the last default index, and 0xFFFFFF would be a colour in RGB mode but is no
    // index here.
    for (LONG color : {16L, 0xFFFFFFL, -6000L, -255L}) {
        EXPECT_FALSE(GpiSetColor(s.ps, color)) << color;
        EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_COLOR_ATTR);
    }
    EXPECT_FALSE(GpiSetBackColor(s.ps, 99));
    // The refused calls have left the colour of the new space untouched.
    EXPECT_EQ(GpiQueryColor(s.ps), CLR_DEFAULT);
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, 99), GPI_ALTERROR);
}

TEST(Colors, RgbModeTakesRgbValues)
{
    MemorySurface s(1, 1, 24, false);
    ASSERT_TRUE(GpiCreateLogColorTable(s.ps, 0, LCOLF_RGB, 0, 0, nullptr));
    // In RGB mode there is no table to copy, so the answer is a marker instead of a count and the
    // null buffer does no harm.
    EXPECT_EQ(GpiQueryLogColorTable(s.ps, 0, 0, 1, nullptr), QLCT_RGB);
    ASSERT_TRUE(GpiSetColor(s.ps, 0x123456));
    fillPel(s.ps, 0, 0);
    EXPECT_EQ(s.pel(0, 0), 0x123456u);
    EXPECT_EQ(GpiQueryColorIndex(s.ps, 0, 0x654321), 0x654321);
    // One more than 0xFFFFFF, the largest RGB value.
    EXPECT_FALSE(GpiSetColor(s.ps, 0x1000000));
    LONG data[1];
    GpiQueryColorData(s.ps, 1, data);
    EXPECT_EQ(data[0], LCOLF_RGB);
    /* Loading a table again leaves RGB mode. */
    LONG entry = 0x0A0B0C;
    // Consecutive entries begin at the start index, so the single value lands at 16, just behind
    // the default table.
    ASSERT_TRUE(GpiCreateLogColorTable(s.ps, 0, LCOLF_CONSECRGB, 16, 1, &entry));
    ASSERT_TRUE(GpiSetColor(s.ps, 16));
    fillPel(s.ps, 0, 0);
    EXPECT_EQ(s.pel(0, 0), 0x0A0B0Cu);
}

TEST(Colors, LoadedTables)
{
    MemorySurface s(1, 1, 24, false);
    LONG pairs[4] = {3, 0x111111, 20, 0x222222};
    // The count is in LONGs and not in pairs: 4 values make two entries, index first and colour
    // second.
    ASSERT_TRUE(GpiCreateLogColorTable(s.ps, 0, LCOLF_INDRGB, 0, 4, pairs));
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, 3), 0x111111);
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, 20), 0x222222);
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, 1), 0x0000FF) << "the rest stays";
    LONG got[2];
    // With LCOLOPT_INDEX the answer also comes in pairs, so room for 2 values holds one entry.
    EXPECT_EQ(GpiQueryLogColorTable(s.ps, LCOLOPT_INDEX, 20, 2, got), 2);
    EXPECT_EQ(got[0], 20);
    EXPECT_EQ(got[1], 0x222222);
    // The reset restores the default table even though no new entries are given; index 3 loses its
    // 0x111111.
    ASSERT_TRUE(GpiCreateLogColorTable(s.ps, LCOL_RESET, LCOLF_CONSECRGB, 0, 0, nullptr));
    EXPECT_EQ(GpiQueryRGBColor(s.ps, 0, 3), 0xFF00FF);
    EXPECT_FALSE(GpiCreateLogColorTable(s.ps, 0, 9, 0, 0, nullptr));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_COLOR_FORMAT);
    EXPECT_FALSE(GpiCreateLogColorTable(s.ps, 0, LCOLF_CONSECRGB, -1, 1, pairs));
    // Three values would leave the second pair without a colour.
    EXPECT_FALSE(GpiCreateLogColorTable(s.ps, 0, LCOLF_INDRGB, 0, 3, pairs));
}

TEST(Colors, NearestColourOnTrueColour)
{
    MemorySurface s(1, 1);
    EXPECT_EQ(GpiQueryNearestColor(s.ps, 0, 0x123456), 0x123456);
    EXPECT_EQ(GpiQueryNearestColor(s.ps, 0, -7), GPI_ALTERROR);
}

TEST(Colors, FourBitBitmapsUseTheFixedTable)
{
    MemorySurface s(2, 1, 4);
    GpiSetColor(s.ps, 0xFF0000);
    fillPel(s.ps, 0, 0);
    // The fixed table has no 0x7F0000; 0x800000 at index 4 is the closest.
    GpiSetColor(s.ps, 0x7F0000);
    fillPel(s.ps, 1, 0);
    EXPECT_EQ(s.pel(0, 0), 12u);
    EXPECT_EQ(s.pel(1, 0), 4u) << "nearest: dark red";
}

TEST(Colors, MonochromeBitmapsPaintTheBackgroundColourAsZero)
{
    // With one bit, a pel is 0 for the background colour and 1 for the other colours used here.
    // Black therefore becomes 1, not 0.
    MemorySurface s(3, 1, 1, false);
    GpiSetColor(s.ps, CLR_BLACK);
    fillPel(s.ps, 0, 0);
    GpiSetColor(s.ps, CLR_BACKGROUND);
    fillPel(s.ps, 1, 0);
    GpiSetColor(s.ps, CLR_TRUE);
    fillPel(s.ps, 2, 0);
    EXPECT_EQ(s.pel(0, 0), 1u);
    EXPECT_EQ(s.pel(1, 0), 0u);
    EXPECT_EQ(s.pel(2, 0), 1u);
}

TEST(Palettes, SelectionQueriesAndDeletion)
{
    MemorySurface s(2, 1, 24, false);
    ULONG entries[3] = {0x000000, 0x102030, 0x405060};
    HPAL pal = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 3, entries);
    ASSERT_NE(pal, (HPAL)0);
    // Selecting returns the palette that was selected before, and 0 means there was none.
    EXPECT_EQ(GpiSelectPalette(s.ps, pal), (HPAL)0);
    EXPECT_EQ(GpiQueryPalette(s.ps), pal);
    ULONG got[8] = {};
    // Four entries are requested from index 1, but the palette of 3 has just entries 1 and 2 left.
    EXPECT_EQ(GpiQueryPaletteInfo(pal, s.ps, 0, 1, 4, got), 2);
    EXPECT_EQ(got[0], 0x102030u);
    EXPECT_FALSE(GpiDeletePalette(pal)) << "still selected";
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_PALETTE_SELECTED);
    ASSERT_TRUE(GpiSetColor(s.ps, 2));
    fillPel(s.ps, 0, 0);
    EXPECT_EQ(s.pel(0, 0), 0x405060u) << "indices name palette entries";
    ULONG more[2] = {0x0000FF, 0x00FF00};
    // Writing 2 entries at index 3 extends the palette from 3 to 5.
    EXPECT_TRUE(GpiSetPaletteEntries(pal, LCOLF_CONSECRGB, 3, 2, more));
    EXPECT_EQ(GpiQueryPaletteInfo(pal, 0, 0, 0, 8, got), 5);
    // 255 + 2 would pass the limit of 256 entries.
    EXPECT_FALSE(GpiSetPaletteEntries(pal, LCOLF_CONSECRGB, 255, 2, more));
    EXPECT_FALSE(GpiSetPaletteEntries(pal, LCOLF_RGB, 0, 1, more));
    // Deselecting has to come first, since a selected palette cannot be deleted.
    EXPECT_EQ(GpiSelectPalette(s.ps, 0), pal);
    EXPECT_TRUE(GpiDeletePalette(pal));
    EXPECT_FALSE(GpiDeletePalette(pal));
    EXPECT_EQ(GpiSelectPalette(s.ps, pal), (HPAL)PAL_ERROR);
    EXPECT_EQ(GpiQueryPaletteInfo(pal, 0, 0, 0, 1, got), PAL_ERROR);
    EXPECT_EQ(GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 0, entries), (HPAL)0);
    // Starts at 9 so that the 0 checked below proves the call wrote it.
    ULONG changed = 9;
    EXPECT_EQ(Os2ScreenRealizePalette(s.ps, &changed), 0) << "true colour has no palette manager";
    EXPECT_EQ(changed, 0u);
}

TEST(Depth8, PaletteManagerDisplay)
{
    if (displayDepth() != 8) {
        GTEST_SKIP() << "runs with OS2_DEPTH=8";
    }
    LONG caps[CAPS_COUNT];
    DevQueryCaps(Os2ScreenDC(), 0, CAPS_COUNT, caps);
    EXPECT_EQ(caps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER, CAPS_PALETTE_MANAGER);
    EXPECT_EQ(caps[CAPS_COLORS], 256);
    EXPECT_EQ(caps[CAPS_COLOR_INDEX], 255);
    RECTL all = {0, 0, 1024, 768};
    HPS ps = Os2ScreenCreatePS(0, 0, &all, 1);
    ULONG entries[2] = {0x000000, 0x123456};
    HPAL pal = GpiCreatePalette(0, 0, LCOLF_CONSECRGB, 2, entries);
    GpiSelectPalette(ps, pal);
    GpiSetColor(ps, 1);
    fillPel(ps, 7, 7);
    // The pel holds the palette index as soon as it is drawn; realising later changes what the
    // index looks like, not the pel.
    EXPECT_EQ(screenPel(7, 7), 1u);
    ULONG changed = 0;
    EXPECT_EQ(Os2ScreenRealizePalette(ps, &changed), 2) << "entries 0 and 1 changed";
    EXPECT_EQ(changed, 2u);
    EXPECT_EQ(Os2ScreenPelToRGB(1), 0x123456u);
    // The entries are already in place, so nothing changes, and the caller may leave out the
    // count.
    EXPECT_EQ(Os2ScreenRealizePalette(ps, nullptr), 0) << "already realised";
    EXPECT_EQ(GpiQueryNearestColor(ps, 0, 0x123457), 0x123456);
    /* A space without a palette maps colours to the nearest physical entry. */
    HPS plain = Os2ScreenCreatePS(0, 0, &all, 1);
    GpiCreateLogColorTable(plain, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(plain, 0x123456);
    fillPel(plain, 8, 7);
    // Depends on the realisation above: physical entry 1 is 0x123456 by now, so this space finds
    // an exact match without having a palette.
    EXPECT_EQ(screenPel(8, 7), 1u);
    GpiSelectPalette(ps, 0);
    GpiDeletePalette(pal);
    Os2ScreenDestroyPS(ps);
    Os2ScreenDestroyPS(plain);
}

TEST(Depth4, FixedTableDisplay)
{
    if (displayDepth() != 4) {
        GTEST_SKIP() << "runs with OS2_DEPTH=4";
    }
    LONG caps[CAPS_COUNT];
    DevQueryCaps(Os2ScreenDC(), 0, CAPS_COUNT, caps);
    EXPECT_EQ(caps[CAPS_COLORS], 16);
    EXPECT_EQ(caps[CAPS_COLOR_INDEX], 15);
    EXPECT_EQ(caps[CAPS_ADDITIONAL_GRAPHICS], 0);
    OS2SCREENINFO info;
    Os2ScreenQuery(&info);
    EXPECT_EQ(info.bitCount, 4u);
    // 1024 pels at 4 bits are 512 bytes, already a multiple of 4.
    EXPECT_EQ(info.bytesPerRow, 512u);
    RECTL all = {0, 0, 1024, 768};
    HPS ps = Os2ScreenCreatePS(0, 0, &all, 1);
    GpiSetColor(ps, CLR_RED);
    fillPel(ps, 3, 3);
    EXPECT_EQ(Os2ScreenPelToRGB(screenPel(3, 3)), 0xFF0000u);
    // From here on colours are RGB values; CLR_RED above was still an index.
    GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    GpiSetColor(ps, 0x7F0000);
    fillPel(ps, 4, 3);
    EXPECT_EQ(Os2ScreenPelToRGB(screenPel(4, 3)), 0x800000u);
    // The query has to name the same colour that drawing produced.
    EXPECT_EQ(GpiQueryNearestColor(ps, 0, 0x7F0000), 0x800000);
    Os2ScreenDestroyPS(ps);
}
