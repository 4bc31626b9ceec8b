/*
 * mix_test.cpp --
 *
 *	The 16 foreground mixes and the 256 raster operations as bitwise
 *	operations on pel values, patterns and pattern sets.
 */

#include "gpitest.h"

namespace {

/* A raster operation evaluated bit by bit from its truth table. */
ULONG truthTable(unsigned rop, ULONG p, ULONG s, ULONG d, int bits)
{
    ULONG r = 0;
    for (int b = 0; b < bits; b++) {
        // The pattern bit counts 4, the source bit 2 and the destination bit 1, and the sum picks
        // a bit of rop. With rop 0xE2, p = 1, s = 1, d = 0 gives index 6, whose bit is 1; p = 1, s
        // = 0, d = 0 gives index 4, whose bit is 0.
        unsigned index = ((p >> b) & 1) << 2 | ((s >> b) & 1) << 1 | ((d >> b) & 1);
        r |= (ULONG)((rop >> index) & 1) << b;
    }
    return r;
}

// Both corners are inclusive, so equal corners fill one pel. The box takes the colour, mix and
// pattern set in the space at the time of the call.
void fillBox(HPS ps, LONG x0, LONG y0, LONG x1, LONG y1)
{
    POINTL a = {x0, y0}, b = {x1, y1};
    GpiMove(ps, &a);
    GpiBox(ps, DRO_FILL, &b, 0, 0);
}

}  // namespace

// The expected result is a plain function of the source and destination pels. It may set bits
// above the pel's 24, which the test masks off.
struct MixCase {
    LONG mix;
    ULONG (*result)(ULONG s, ULONG d);
};

class Mixes : public ::testing::TestWithParam<MixCase> {};

TEST_P(Mixes, AreBitwiseOnPelValues)
{
    // The top bytes, 0xAA over 0xF0, already hold all four pairings of a source and a destination
    // bit, so a wrong entry in a mix's truth table changes the result.
    const ULONG D = 0xF0CC5A, S = 0xAA33C3, MASK = 0xFFFFFF;
    MemorySurface s(4, 2);
    GpiSetColor(s.ps, (LONG)D);
    fillBox(s.ps, 0, 0, 3, 1);
    GpiSetColor(s.ps, (LONG)S);
    ASSERT_TRUE(GpiSetMix(s.ps, GetParam().mix));
    // Only pels 1 and 2 get the mix; pels 0 and 3 must keep D.
    fillBox(s.ps, 1, 0, 2, 1);
    // For FM_XOR the expected pel is 0xAA33C3 ^ 0xF0CC5A = 0x5AFF99.
    EXPECT_EQ(s.pel(1, 0), GetParam().result(S, D) & MASK) << "mix " << GetParam().mix;
    EXPECT_EQ(s.pel(0, 0), D);
    EXPECT_EQ(s.pel(3, 1), D);
}

// FM_DEFAULT is expected to act like FM_OVERPAINT. A lambda that returns 0 needs its ULONG result
// spelled out, since it would otherwise return int and not convert to the function pointer.
INSTANTIATE_TEST_SUITE_P(All16, Mixes, ::testing::Values(
    MixCase{FM_ZERO, [](ULONG, ULONG) -> ULONG { return 0; }},
    MixCase{FM_AND, [](ULONG s, ULONG d) { return s & d; }},
    MixCase{FM_MASKSRCNOT, [](ULONG s, ULONG d) { return s & ~d; }},
    MixCase{FM_OVERPAINT, [](ULONG s, ULONG) { return s; }},
    MixCase{FM_SUBTRACT, [](ULONG s, ULONG d) { return ~s & d; }},
    MixCase{FM_LEAVEALONE, [](ULONG, ULONG d) { return d; }},
    MixCase{FM_XOR, [](ULONG s, ULONG d) { return s ^ d; }},
    MixCase{FM_OR, [](ULONG s, ULONG d) { return s | d; }},
    MixCase{FM_NOTMERGESRC, [](ULONG s, ULONG d) { return ~(s | d); }},
    MixCase{FM_NOTXORSRC, [](ULONG s, ULONG d) { return ~(s ^ d); }},
    MixCase{FM_INVERT, [](ULONG, ULONG d) { return ~d; }},
    MixCase{FM_MERGESRCNOT, [](ULONG s, ULONG d) { return s | ~d; }},
    MixCase{FM_NOTCOPYSRC, [](ULONG s, ULONG) { return ~s; }},
    MixCase{FM_MERGENOTSRC, [](ULONG s, ULONG d) { return ~s | d; }},
    MixCase{FM_NOTMASKSRC, [](ULONG s, ULONG d) { return ~(s & d); }},
    MixCase{FM_ONE, [](ULONG, ULONG) -> ULONG { return ~0u; }},
    MixCase{FM_DEFAULT, [](ULONG s, ULONG) { return s; }}));

TEST(Mix, BadMixesAreRefused)
{
    MemorySurface s(1, 1);
    for (LONG mix : {3L, 18L, -1L, 100L}) {
        EXPECT_FALSE(GpiSetMix(s.ps, mix)) << mix;
        EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_MIX_ATTR);
    }
    // The refused values leave the mix as it was.
    EXPECT_EQ(GpiQueryMix(s.ps), FM_OVERPAINT);
    EXPECT_FALSE(GpiSetBackMix(s.ps, FM_XOR + 2));
    EXPECT_TRUE(GpiSetBackMix(s.ps, BM_OVERPAINT));
    EXPECT_EQ(GpiQueryBackMix(s.ps), BM_OVERPAINT);
}

TEST(Mix, MixesOnIndexedPelsStayWithinTheDepth)
{
    /* On 4 bits, inverting pel 0 gives 15, not a value beyond the depth. */
    MemorySurface s(2, 1, 4, false);
    GpiSetMix(s.ps, FM_INVERT);
    fillBox(s.ps, 0, 0, 0, 0);
    EXPECT_EQ(s.pel(0, 0), 15u);
    // Both 4-bit pels share one byte, so this also shows that writing pel 0 keeps the other half.
    EXPECT_EQ(s.pel(1, 0), 0u);
}

// Each raster operation gets its own column of dst, so one surface holds all 256 results, and
// truthTable works out what each should be.
TEST(RasterOps, All256WithPatternSourceAndDestination)
{
    // The top bytes 0x0F, 0x55 and 0x3C hold all eight combinations of a pattern, source and
    // destination bit, so every bit of each operation's number is put to use.
    const ULONG P = 0x0F33A5, S = 0x5555F0, D = 0x3C3CCC;
    MemorySurface src(1, 1), dst(256, 1);
    GpiSetColor(src.ps, (LONG)S);
    fillBox(src.ps, 0, 0, 0, 0);
    GpiSetColor(dst.ps, (LONG)D);
    fillBox(dst.ps, 0, 0, 255, 0);
    // Set after the destination is filled: from here on the colour serves as the pattern operand.
    GpiSetColor(dst.ps, (LONG)P);
    for (unsigned rop = 0; rop < 256; rop++) {
        // The target is the single pel (rop, 0), as the upper-right corner is exclusive; the
        // source is always pel (0, 0).
        POINTL pts[3] = {{(LONG)rop, 0}, {(LONG)rop + 1, 1}, {0, 0}};
        ASSERT_EQ(GpiBitBlt(dst.ps, src.ps, 3, pts, (LONG)rop, BBO_IGNORE), GPI_OK);
    }
    for (unsigned rop = 0; rop < 256; rop++) {
        EXPECT_EQ(dst.pel((LONG)rop, 0), truthTable(rop, P, S, D, 24)) << "rop " << rop;
    }
}

// ROP_PATCOPY reads no source, so a null source space and two points are enough. The same call
// with ROP_SRCCOPY must fail.
TEST(RasterOps, PatternWithoutSourceNeedsNoSourceSpace)
{
    MemorySurface s(4, 1);
    GpiSetColor(s.ps, 0x123456);
    POINTL pts[2] = {{1, 0}, {3, 1}};
    EXPECT_EQ(GpiBitBlt(s.ps, 0, 2, pts, ROP_PATCOPY, BBO_IGNORE), GPI_OK);
    EXPECT_EQ(s.pel(0, 0), 0u);
    EXPECT_EQ(s.pel(1, 0), 0x123456u);
    EXPECT_EQ(s.pel(2, 0), 0x123456u);
    EXPECT_EQ(s.pel(3, 0), 0u) << "the upper-right corner is exclusive";
    EXPECT_EQ(GpiBitBlt(s.ps, 0, 2, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR)
        << "a source operation needs three points";
    EXPECT_EQ(GpiBitBlt(s.ps, 0, 3, pts, 0x100, BBO_IGNORE), GPI_ERROR);
}

TEST(RasterOps, MonochromeSourceTakesTheImageColours)
{
    MemorySurface mono(4, 1, 1), dst(4, 1);
    GpiSetColor(mono.ps, CLR_TRUE);
    fillBox(mono.ps, 1, 0, 2, 0);	/* source bits 0110 */
    // A copy from one bit per pel to colour takes both colours from the target space: 1 bits
    // become the foreground colour, 0 bits the background colour.
    GpiSetColor(dst.ps, 0xFF0000);
    GpiSetBackColor(dst.ps, 0x0000FF);
    POINTL pts[3] = {{0, 0}, {4, 1}, {0, 0}};
    GpiBitBlt(dst.ps, mono.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(dst.pel(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.pel(1, 0), 0xFF0000u);
    EXPECT_EQ(dst.pel(2, 0), 0xFF0000u);
    EXPECT_EQ(dst.pel(3, 0), 0x0000FFu);
}

TEST(RasterOps, MonochromeSourceIsAMaskWhenThePatternTakesPart)
{
    /* 0xE2 paints the pattern where the source has 1 bits and keeps D elsewhere. */
    MemorySurface mono(4, 1, 1), dst(4, 1);
    GpiSetColor(mono.ps, CLR_TRUE);
    fillBox(mono.ps, 1, 0, 2, 0);
    GpiSetColor(dst.ps, 0x445566);
    // Lays down D first; the colour set next is the pattern's.
    fillBox(dst.ps, 0, 0, 3, 0);
    GpiSetColor(dst.ps, 0x00FF00);
    GpiSetBackColor(dst.ps, 0x0000FF);
    GpiSetPattern(dst.ps, PATSYM_SOLID);
    POINTL pts[3] = {{0, 0}, {4, 1}, {0, 0}};
    // The source bits count as all ones or all zeros here, not as image colours. Were the 0 bit at
    // pel 0 turned into the background colour 0x0000FF, the result would be 0x445500 instead of
    // the untouched 0x445566.
    GpiBitBlt(dst.ps, mono.ps, 3, pts, 0xE2, BBO_IGNORE);
    EXPECT_EQ(dst.pel(0, 0), 0x445566u);
    EXPECT_EQ(dst.pel(1, 0), 0x00FF00u);
    EXPECT_EQ(dst.pel(2, 0), 0x00FF00u);
    EXPECT_EQ(dst.pel(3, 0), 0x445566u);
}

// The halftone lights pels whose x + y is even. Moving the reference point to (1, 0) shifts the
// tiling by one column, so the odd ones light instead.
TEST(Patterns, SymbolsTileFromTheReferencePoint)
{
    MemorySurface s(8, 2);
    GpiSetColor(s.ps, 0xFFFFFF);
    GpiSetPattern(s.ps, PATSYM_HALFTONE);
    fillBox(s.ps, 0, 0, 7, 1);
    EXPECT_EQ(s.picture(), (std::vector<std::string>{".#.#.#.#", "#.#.#.#."}));
    POINTL ref = {1, 0};
    // The pattern's zeros leave pels alone, so without this the first fill would show through and
    // both fills together would light everything.
    s.clear(0);
    GpiSetPatternRefPoint(s.ps, &ref);
    fillBox(s.ps, 0, 0, 7, 1);
    EXPECT_EQ(s.picture(), (std::vector<std::string>{"#.#.#.#.", ".#.#.#.#"}));
    EXPECT_FALSE(GpiSetPattern(s.ps, 20));
    EXPECT_TRUE(GpiSetPattern(s.ps, PATSYM_BLANK));
}

// Pel 0 falls on a one of the pattern and takes the foreground colour. Pel 1 falls on a zero: it
// keeps its value until the background mix is set to overpaint, and then takes the background
// colour.
TEST(Patterns, BackgroundMixPaintsThePatternZeros)
{
    MemorySurface s(4, 1);
    GpiSetColor(s.ps, 0xFF0000);
    GpiSetBackColor(s.ps, 0x00FF00);
    GpiSetPattern(s.ps, PATSYM_VERT);	/* 1000 1000 ... */
    fillBox(s.ps, 0, 0, 3, 0);
    EXPECT_EQ(s.pel(0, 0), 0xFF0000u);
    EXPECT_EQ(s.pel(1, 0), 0u) << "leave-alone background";
    GpiSetBackMix(s.ps, BM_OVERPAINT);
    fillBox(s.ps, 0, 0, 3, 0);
    EXPECT_EQ(s.pel(1, 0), 0x00FF00u);
}

TEST(Patterns, BitmapPatternSet)
{
    /* A 3 x 2 stipple, bottom row 100, top row 011, tiled from the reference point. */
    MemorySurface stipple(3, 2, 1), dst(7, 3);
    GpiSetColor(stipple.ps, CLR_TRUE);
    POINTL p0 = {0, 0}, p1 = {1, 1}, p2 = {2, 1};
    GpiSetPel(stipple.ps, &p0);
    GpiSetPel(stipple.ps, &p1);
    GpiSetPel(stipple.ps, &p2);
    // A bitmap is either selected in a space or serves as a pattern, not both. It has to be
    // deselected before it gets set id 254, and cannot be selected again while it has it.
    EXPECT_EQ(GpiSetBitmapId(dst.ps, stipple.bm, 254), FALSE) << "still selected in its space";
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_BITMAP_IN_USE);
    GpiSetBitmap(stipple.ps, 0);
    ASSERT_TRUE(GpiSetBitmapId(dst.ps, stipple.bm, 254));
    EXPECT_EQ(GpiSetBitmap(stipple.ps, stipple.bm), HBM_ERROR) << "a pattern cannot be selected";
    EXPECT_EQ(GpiQueryBitmapHandle(dst.ps, 254), stipple.bm);
    ASSERT_TRUE(GpiSetPatternSet(dst.ps, 254));
    // Stipple column 0 now falls on x = 1 and 4, and x = 0 takes column 2, as tiling also runs
    // left of the reference point. Row 2 repeats the bottom row because the stipple is two rows
    // high.
    POINTL ref = {1, 0};
    GpiSetPatternRefPoint(dst.ps, &ref);
    GpiSetColor(dst.ps, 0xFFFFFF);
    fillBox(dst.ps, 0, 0, 6, 2);
    EXPECT_EQ(dst.picture(), (std::vector<std::string>{
        ".#..#..",
        "#.##.##",
        ".#..#..",
    }));
    // The set must stop being the current one before its id can be deleted; a second delete then
    // finds no such id.
    EXPECT_FALSE(GpiDeleteSetId(dst.ps, 254)) << "the current pattern set";
    GpiSetPatternSet(dst.ps, LCID_DEFAULT);
    EXPECT_TRUE(GpiDeleteSetId(dst.ps, 254));
    EXPECT_FALSE(GpiDeleteSetId(dst.ps, 254));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_SETID_NOT_FOUND);
    // Deleting the id frees the bitmap for selection. Back in its own space, it is released by the
    // stipple's destructor.
    EXPECT_EQ(GpiSetBitmap(stipple.ps, stipple.bm), (HBITMAP)0);
    // No bitmap was given id 7, so it cannot become the pattern set.
    EXPECT_FALSE(GpiSetPatternSet(dst.ps, 7));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_PATTERN_SET_ATTR);
}

TEST(Patterns, BitmapPatternInARasterOperationIsAMask)
{
    /* 0xCA takes the source where the stipple has 1 bits and keeps D elsewhere. */
    MemorySurface stipple(2, 1, 1), src(4, 1), dst(4, 1);
    GpiSetColor(stipple.ps, CLR_TRUE);
    POINTL p0 = {0, 0};
    GpiSetPel(stipple.ps, &p0);
    // Deselected so that it can become a pattern below. Its bits are 10, which tile to 1010 over
    // the four pels.
    GpiSetBitmap(stipple.ps, 0);
    GpiSetColor(src.ps, 0xABCDEF);
    fillBox(src.ps, 0, 0, 3, 0);
    GpiSetColor(dst.ps, 0x111111);
    fillBox(dst.ps, 0, 0, 3, 0);
    GpiSetBitmapId(dst.ps, stipple.bm, 254);
    GpiSetPatternSet(dst.ps, 254);
    POINTL pts[3] = {{0, 0}, {4, 1}, {0, 0}};
    // Pels 0 and 2 take the source and pels 1 and 3 keep D. The pattern's bits choose between the
    // two, and the foreground colour, still 0x111111, plays no part.
    GpiBitBlt(dst.ps, src.ps, 3, pts, 0xCA, BBO_IGNORE);
    EXPECT_EQ(dst.pel(0, 0), 0xABCDEFu);
    EXPECT_EQ(dst.pel(1, 0), 0x111111u);
    EXPECT_EQ(dst.pel(2, 0), 0xABCDEFu);
    EXPECT_EQ(dst.pel(3, 0), 0x111111u);
    // The default set comes back first, since the current one cannot be deleted; only then can the
    // stipple return to its space.
    GpiSetPatternSet(dst.ps, 0);
    GpiDeleteSetId(dst.ps, 254);
    GpiSetBitmap(stipple.ps, stipple.bm);
}
