/*
 * text_test.cpp --
 *
 *	Fonts and text: the catalogue, logical fonts, metrics, and the
 *	agreement of the width table, the text box and the drawn string.
 */

#include <cstring>

#include "gpitest.h"

namespace {

// Runs the Gpi font and text calls against small in-memory surfaces, with each test working
// through the ps handle of a MemorySurface it makes itself. Most logical fonts start as a FATTRS
// from this helper, are bound to a local identifier with GpiCreateLogFont and then selected with
// GpiSetCharSet. Metrics, widths and drawing refer to the selected font, so that order matters.
// Drawing tests set a colour first and read the pels back through ink, picture or pel.
// TextAgreement repeats one set of measurements over several faces.
FATTRS attrs(const char *face, LONG height = 0, USHORT use = 0, USHORT selection = 0)
{
    FATTRS fa = {};
    fa.usRecordLength = sizeof fa;
    // The copy stops one short of FACESIZE and the zeroed structure supplies the terminator, so a
    // longer name is cut.
    strncpy(fa.szFacename, face, FACESIZE - 1);
    fa.lMaxBaselineExt = height;
    fa.fsFontUse = use;
    fa.fsSelection = selection;
    return fa;
}

/* Columns and rows holding ink, relative to the surface. */
RECTL ink(const MemorySurface &s)
{
    std::vector<std::string> rows = s.picture();
    // The rectangle starts inside out, so a surface without ink returns xRight as -1, which
    // GlyphsAreDrawnWithTheMix relies on.
    RECTL b = {s.cx, s.cy, -1, -1};
    for (LONG y = 0; y < s.cy; y++) {
        for (LONG x = 0; x < s.cx; x++) {
            // picture() puts the top row first while y counts up from the bottom: on a surface 20
            // high, y = 0 is rows[19].
            if (rows[(size_t)(s.cy - 1 - y)][(size_t)x] == '#') {
                // The right and top edges are exclusive: a single pel at (3, 5) gives {3, 5, 4,
                // 6}.
                b = {std::min(b.xLeft, x), std::min(b.yBottom, y), std::max(b.xRight, x + 1),
                    std::max(b.yTop, y + 1)};
            }
        }
    }
    return b;
}

// One run of TextAgreement. The single box value serves as both width and height, and name only
// labels failures.
struct FontCase {
    const char *name;
    FATTRS fa;
    FIXED box;
    // {0, 1} keeps characters upright; {2588, 9659} leans them about 15 degrees, as 2588 / 9659 is
    // about 0.268.
    POINTL shear;
};

}  // namespace

TEST(Fonts, ImageFacesComeInFixedSizes)
{
    MemorySurface s(1, 1);
    LONG count = 0;
    // The return value is the number of fonts that did not fit, so a count of zero asks how many
    // there are.
    EXPECT_EQ(GpiQueryFonts(s.ps, QF_PUBLIC, "System Proportional", &count, sizeof(FONTMETRICS),
        nullptr), 7);
    std::vector<FONTMETRICS> fms(7);
    count = 7;
    EXPECT_EQ(GpiQueryFonts(s.ps, QF_PUBLIC, "system proportional", &count, sizeof(FONTMETRICS),
        fms.data()), 0) << "names compare without case";
    ASSERT_EQ(count, 7);
    const LONG ems[7] = {10, 12, 13, 16, 18, 24, 32};
    // Tenths of a point, rounded to whole points: at 96 pels to the inch an em of 13 is 13 * 72 /
    // 96 = 9.75 points, listed as 100.
    const SHORT decipoints[7] = {80, 90, 100, 120, 140, 180, 240};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(fms[i].lEmHeight, ems[i]);
        EXPECT_EQ(fms[i].sNominalPointSize, decipoints[i]);
        EXPECT_EQ(fms[i].sXDeviceRes, 96);
        EXPECT_EQ(fms[i].sYDeviceRes, 96);
        EXPECT_EQ(fms[i].fsDefn & FM_DEFN_OUTLINE, 0);
        EXPECT_STREQ(fms[i].szFacename, "System Proportional");
        EXPECT_EQ(fms[i].lMaxBaselineExt, fms[i].lMaxAscender + fms[i].lMaxDescender);
        EXPECT_GE(fms[i].lMaxBaselineExt, ems[i]);
    }
    // Room for two of the seven leaves five, and the call returns that remainder.
    count = 2;
    EXPECT_EQ(GpiQueryFonts(s.ps, QF_PUBLIC, "System Proportional", &count, sizeof(FONTMETRICS),
        fms.data()), 5);
    count = 1;
    EXPECT_EQ(GpiQueryFonts(s.ps, QF_PUBLIC, "Helvetica", &count, sizeof(FONTMETRICS),
        fms.data()), 0);
    // The Helvetica query has overwritten fms[0], so this flag is that of an outline face, unlike
    // those checked in the loop.
    EXPECT_TRUE(fms[0].fsDefn & FM_DEFN_OUTLINE);
    count = 0;
    EXPECT_EQ(GpiQueryFonts(s.ps, QF_PUBLIC, "No Such Face", &count, sizeof(FONTMETRICS),
        nullptr), 0);
    EXPECT_GT(GpiQueryFonts(s.ps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr), 40);
}

TEST(Fonts, DefaultFontOfASpace)
{
    MemorySurface s(1, 1);
    FONTMETRICS fm;
    ASSERT_TRUE(GpiQueryFontMetrics(s.ps, sizeof fm, &fm));
    EXPECT_STREQ(fm.szFacename, "System Proportional");
    EXPECT_EQ(fm.lEmHeight, 13);
    EXPECT_GT(fm.lAveCharWidth, 0);
    // sLastChar is counted from sFirstChar, so the sum is the last code point of the font.
    EXPECT_EQ(fm.sFirstChar + fm.sLastChar, 255);
    EXPECT_EQ(GpiQueryCharSet(s.ps), LCID_DEFAULT);
}

TEST(Fonts, UnknownFacesGetTheDefaultFont)
{
    MemorySurface s(1, 1);
    FATTRS fa = attrs("{Courier} 10");
    // FONT_DEFAULT is not a failure: identifier 1 is still defined, which is why GpiSetCharSet
    // accepts it below.
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 1, &fa), FONT_DEFAULT);
    FATTRS empty = attrs("");
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 2, &empty), FONT_DEFAULT);
    ASSERT_TRUE(GpiSetCharSet(s.ps, 1));
    FONTMETRICS fm;
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    EXPECT_STREQ(fm.szFacename, "System Proportional");
    EXPECT_EQ(GpiCharString(s.ps, 3, "abc"), GPI_OK);
}

TEST(Fonts, MatchingByNumberAndBySize)
{
    MemorySurface s(1, 1);
    std::vector<FONTMETRICS> fms(7);
    LONG count = 7;
    GpiQueryFonts(s.ps, QF_PUBLIC, "Helv", &count, sizeof(FONTMETRICS), fms.data());
    ASSERT_EQ(count, 7);
    FATTRS byMatch = attrs("Helv");
    // A match number taken from the catalogue picks that very entry; index 3 is the fourth size,
    // with an em of 16.
    byMatch.lMatch = fms[3].lMatch;
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 1, &byMatch), FONT_MATCH);
    GpiSetCharSet(s.ps, 1);
    FONTMETRICS fm;
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    EXPECT_EQ(fm.lEmHeight, 16);
    EXPECT_EQ(fm.lMatch, fms[3].lMatch);
    // lMatch stays zero here, so the choice rests on the face name and the baseline extent, which
    // lead to the em of 24.
    FATTRS bySize = attrs("helv", fms[5].lMaxBaselineExt);
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 2, &bySize), FONT_MATCH);
    GpiSetCharSet(s.ps, 2);
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    EXPECT_EQ(fm.lEmHeight, 24);
}

TEST(Fonts, LocalIdentifiers)
{
    MemorySurface s(1, 1);
    FATTRS fa = attrs("Courier");
    // Identifier 0 stands for the default font and 255 is past the upper limit; 254 is the highest
    // one accepted.
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 0, &fa), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 255, &fa), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_SETID);
    EXPECT_NE(GpiCreateLogFont(s.ps, nullptr, 254, &fa), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 254, &fa), GPI_ERROR) << "in use";
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_SETID_IN_USE);
    EXPECT_FALSE(GpiSetPatternSet(s.ps, 254)) << "a font is no pattern set";
    EXPECT_FALSE(GpiSetCharSet(s.ps, 9));
    ASSERT_TRUE(GpiSetCharSet(s.ps, 254));
    EXPECT_FALSE(GpiDeleteSetId(s.ps, 254));
    // A selected font cannot be deleted, so the space must go back to the default first. After the
    // deletion 254 is free to be created again.
    GpiSetCharSet(s.ps, LCID_DEFAULT);
    EXPECT_TRUE(GpiDeleteSetId(s.ps, 254));
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 254, &fa), FONT_MATCH);
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 5, nullptr), GPI_ERROR);
    FATTRS badPage = attrs("Courier");
    // An unsupported code page is an error even with a known face, whereas an unknown face falls
    // back to the default font.
    badPage.usCodePage = 1234;
    EXPECT_EQ(GpiCreateLogFont(s.ps, nullptr, 6, &badPage), GPI_ERROR);
}

class TextAgreement : public ::testing::TestWithParam<FontCase> {};

TEST_P(TextAgreement, WidthTableTextBoxAndDrawnStringAgree)
{
    const FontCase &c = GetParam();
    MemorySurface s(400, 80);
    FATTRS fa = c.fa;
    ASSERT_NE(GpiCreateLogFont(s.ps, nullptr, 1, &fa), GPI_ERROR);
    GpiSetCharSet(s.ps, 1);
    SIZEF box = {c.box, c.box};
    GpiSetCharBox(s.ps, &box);
    GpiSetCharShear(s.ps, &c.shear);
    const char *text = "Hamburgefonstiv 0123, WWW!";
    LONG n = (LONG)strlen(text);
    LONG widths[256];
    ASSERT_TRUE(GpiQueryWidthTable(s.ps, 0, 256, widths));
    LONG sum = 0;
    for (LONG i = 0; i < n; i++) {
        // The cast to BYTE keeps characters above 127 from becoming negative indexes where char is
        // signed.
        sum += widths[(BYTE)text[i]];
    }
    POINTL tb[TXTBOX_COUNT];
    ASSERT_TRUE(GpiQueryTextBox(s.ps, n, text, TXTBOX_COUNT, tb));
    // The concatenation point is where a following string would start, so its x is the sum of the
    // advances.
    EXPECT_EQ(tb[TXTBOX_CONCAT].x, sum) << c.name;
    // A shear moves both bottom corners alike, so the length of the bottom edge is still the sum
    // of the widths.
    EXPECT_EQ(tb[TXTBOX_BOTTOMRIGHT].x - tb[TXTBOX_BOTTOMLEFT].x, sum) << c.name;
    POINTL pos[64];
    // This fills n + 1 points, the start of each character and then the end of the string: 27 for
    // these 26 characters, within the 64 available.
    ASSERT_TRUE(GpiQueryCharStringPos(s.ps, 0, n, text, nullptr, pos));
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL at = {20, 30};
    EXPECT_EQ(GpiCharStringAt(s.ps, &at, n, text), GPI_OK);
    POINTL cur;
    GpiQueryCurrentPosition(s.ps, &cur);
    EXPECT_EQ(cur.x - at.x, sum) << c.name;
    EXPECT_EQ(pos[n].x - pos[0].x, sum) << c.name;
    FONTMETRICS fm;
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    RECTL drawn = ink(s);
    // A lean moves the top corners away from the bottom ones, so the outermost of each pair bounds
    // the ink, with one pel of slack. The vertical limits below have none.
    EXPECT_GE(drawn.xLeft, at.x + std::min(tb[TXTBOX_BOTTOMLEFT].x, tb[TXTBOX_TOPLEFT].x) - 1)
        << c.name;
    EXPECT_LE(drawn.xRight, at.x + std::max(tb[TXTBOX_TOPRIGHT].x, tb[TXTBOX_BOTTOMRIGHT].x) + 1)
        << c.name;
    EXPECT_LE(drawn.yTop, at.y + fm.lMaxAscender) << c.name;
    EXPECT_GE(drawn.yBottom, at.y - fm.lMaxDescender) << c.name;
    EXPECT_EQ(tb[TXTBOX_TOPLEFT].y, fm.lMaxAscender);
    EXPECT_EQ(tb[TXTBOX_BOTTOMLEFT].y, -fm.lMaxDescender);
}

INSTANTIATE_TEST_SUITE_P(Faces, TextAgreement, ::testing::Values(
    FontCase{"default", attrs(""), MAKEFIXED(13, 0), {0, 1}},
    FontCase{"Helv image", attrs("Helv", 0), MAKEFIXED(13, 0), {0, 1}},
    FontCase{"Courier outline 20", attrs("Courier", 0, FATTR_FONTUSE_OUTLINE), MAKEFIXED(20, 0), {0, 1}},
    FontCase{"Times bold italic", attrs("Times New Roman", 0, FATTR_FONTUSE_OUTLINE,
        FATTR_SEL_BOLD | FATTR_SEL_ITALIC), MAKEFIXED(24, 0), {0, 1}},
    FontCase{"Helvetica sheared", attrs("Helvetica", 0, FATTR_FONTUSE_OUTLINE), MAKEFIXED(30, 0),
        {2588, 9659}},
    FontCase{"System Monospaced", attrs("System Monospaced"), MAKEFIXED(13, 0), {0, 1}}));

TEST(Text, FixedPitchFaces)
{
    MemorySurface s(1, 1);
    FATTRS fa = attrs("System Monospaced");
    GpiCreateLogFont(s.ps, nullptr, 1, &fa);
    GpiSetCharSet(s.ps, 1);
    LONG w[96];
    // The table starts at code point 32, so w[0] is the space and the last entry is 127.
    GpiQueryWidthTable(s.ps, 32, 96, w);
    for (LONG v : w) {
        EXPECT_EQ(v, w[0]);
    }
    FONTMETRICS fm;
    GpiQueryFontMetrics(s.ps, sizeof fm, &fm);
    EXPECT_TRUE(fm.fsType & FM_TYPE_FIXED);
    EXPECT_EQ(fm.lAveCharWidth, w[0]);
    // 200 + 57 is 257, one more than the 256 code points; a negative start is refused as well.
    EXPECT_FALSE(GpiQueryWidthTable(s.ps, 200, 57, w));
    EXPECT_FALSE(GpiQueryWidthTable(s.ps, -1, 1, w));
}

TEST(Text, GlyphsAreDrawnWithTheMix)
{
    MemorySurface s(40, 20);
    GpiSetColor(s.ps, 0xFFFFFF);
    GpiSetMix(s.ps, FM_XOR);
    POINTL at = {2, 5};
    GpiCharStringAt(s.ps, &at, 3, "AWA");
    // Without this check the test would also pass if neither call drew anything. The second string
    // must start at the same point to cancel the first.
    EXPECT_GT(ink(s).xRight, 0);
    GpiCharStringAt(s.ps, &at, 3, "AWA");
    EXPECT_EQ(ink(s).xRight, -1) << "XOR twice restores every pel";
}

TEST(Text, BackgroundMixPaintsTheCell)
{
    MemorySurface s(40, 20);
    GpiSetColor(s.ps, 0xFFFFFF);
    GpiSetBackColor(s.ps, 0x0000FF);
    GpiSetBackMix(s.ps, BM_OVERPAINT);
    POINTL at = {2, 5};
    GpiCharStringAt(s.ps, &at, 1, ".");
    // A full stop has its ink near the baseline, so a pel 8 rows above it takes the background
    // colour only if the cell itself is painted.
    EXPECT_EQ(s.pel(2, 5 + 8), 0x0000FFu);
}

TEST(Text, CodePage850)
{
    MemorySurface s(60, 20);
    GpiSetColor(s.ps, 0xFFFFFF);
    POINTL at = {2, 5};
    GpiCharStringAt(s.ps, &at, 1, "\x82");	/* e acute */
    std::vector<std::string> acute = s.picture();
    s.clear(0);
    // The surface is cleared before each comparison, so the pictures differ only by glyph: "?"
    // would reveal a substitute and "e" a lost accent.
    GpiCharStringAt(s.ps, &at, 1, "?");
    EXPECT_NE(s.picture(), acute);
    s.clear(0);
    GpiCharStringAt(s.ps, &at, 1, "e");
    EXPECT_NE(s.picture(), acute);
    EXPECT_GT(ink(s).xRight, 0);
}

TEST(Text, UnderscoreAndStrikeout)
{
    MemorySurface plain(60, 30), marked(60, 30);
    FATTRS fa = attrs("Helv", 0, 0, FATTR_SEL_UNDERSCORE);
    GpiCreateLogFont(marked.ps, nullptr, 1, &fa);
    GpiSetCharSet(marked.ps, 1);
    FATTRS fp = attrs("Helv");
    GpiCreateLogFont(plain.ps, nullptr, 1, &fp);
    GpiSetCharSet(plain.ps, 1);
    POINTL at = {2, 10};
    GpiSetColor(plain.ps, 0xFFFFFF);
    GpiSetColor(marked.ps, 0xFFFFFF);
    GpiCharStringAt(plain.ps, &at, 3, "mmm");
    GpiCharStringAt(marked.ps, &at, 3, "mmm");
    // The letter m has no descender, so plain ink ends at the baseline, y = 10, and anything lower
    // in the other surface is the underscore.
    EXPECT_EQ(ink(plain).yBottom, 10);
    EXPECT_LT(ink(marked).yBottom, 10);
}

TEST(Text, StringLengths)
{
    MemorySurface s(10, 10);
    std::string longText(513, 'x');
    // 512 characters is the longest string accepted; one more fails with a length error.
    EXPECT_EQ(GpiCharString(s.ps, 512, longText.c_str()), GPI_OK);
    EXPECT_EQ(GpiCharString(s.ps, 513, longText.c_str()), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_LENGTH_OR_COUNT);
    EXPECT_EQ(GpiCharString(s.ps, 0, ""), GPI_OK);
    EXPECT_EQ(GpiCharString(s.ps, 1, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharString(0, 1, "x"), GPI_ERROR);
    POINTL tb[TXTBOX_COUNT];
    // A text box has five points, so a request for six is refused; tb has no room for a sixth.
    EXPECT_FALSE(GpiQueryTextBox(s.ps, 1, "x", 6, tb));
}

TEST(Text, AlignmentMovesTheString)
{
    MemorySurface left(100, 30), right(100, 30);
    POINTL at = {50, 10};
    GpiSetColor(left.ps, 0xFFFFFF);
    GpiSetColor(right.ps, 0xFFFFFF);
    GpiCharStringAt(left.ps, &at, 2, "HH");
    ASSERT_TRUE(GpiSetTextAlignment(right.ps, TA_RIGHT, TA_BASE));
    GpiCharStringAt(right.ps, &at, 2, "HH");
    EXPECT_GE(ink(left).xLeft, 50);
    // xRight is exclusive, so 51 still allows ink in column 50, the alignment point itself.
    EXPECT_LE(ink(right).xRight, 51);
    // A refused value changes neither setting, as the query below shows.
    EXPECT_FALSE(GpiSetTextAlignment(right.ps, 9, TA_BASE));
    LONG h, v;
    GpiQueryTextAlignment(right.ps, &h, &v);
    EXPECT_EQ(h, TA_RIGHT);
    EXPECT_EQ(v, TA_BASE);
}

TEST(Text, ManySizesOfAnOutlineFace)
{
    MemorySurface s(200, 120);
    FATTRS fa = attrs("Helvetica", 0, FATTR_FONTUSE_OUTLINE);
    GpiCreateLogFont(s.ps, nullptr, 1, &fa);
    GpiSetCharSet(s.ps, 1);
    // One logical font serves all 100 sizes, 4 to 103: the character box alone sets the em, so it
    // must be set before the metrics are read.
    for (LONG size = 4; size < 104; size++) {
        SIZEF box = {MAKEFIXED(size, 0), MAKEFIXED(size, 0)};
        GpiSetCharBox(s.ps, &box);
        FONTMETRICS fm;
        ASSERT_TRUE(GpiQueryFontMetrics(s.ps, sizeof fm, &fm));
        EXPECT_EQ(fm.lEmHeight, size);
        POINTL at = {0, 10};
        EXPECT_EQ(GpiCharStringAt(s.ps, &at, 2, "Ag"), GPI_OK);
    }
    // 30000 still fits the signed 16-bit whole part of a FIXED, which ends at 32767.
    SIZEF huge = {MAKEFIXED(30000, 0), MAKEFIXED(30000, 0)};
    GpiSetCharBox(s.ps, &huge);
    POINTL at = {0, 10};
    EXPECT_EQ(GpiCharStringAt(s.ps, &at, 1, "A"), GPI_OK) << "a box beyond the largest size is clamped";
}
