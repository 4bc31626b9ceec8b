// Fonts: names parsed into PM font attributes, font ids and their limit,
// metrics and widths, and text drawn with XDrawString and Tk_DrawChars
// on pixmaps read back with XGetImage.

#include "drawfixture.h"

extern "C" {
#include "tkFont.h"
}

#include <string>

namespace {

const unsigned long WHITE = 0xFFFFFF;
const unsigned long BLACK = 0x000000;

// One font name with the fields that TkOS2ParseFontName must fill in for it.
struct NameCase {
    const char *name;
    // The face is cut to 31 characters, as the name of forty shows. The aliases such as ansifixed
    // are matched without regard to case.
    const char *face;
    // In the dotted form the styles end at the first unknown word: bold.junk.italic yields bold
    // alone.
    USHORT selection;
    // Tenths of a point. A size given in pels is converted: 20 * 720 / 96 = 150. Names without a
    // usable size get 120.
    ULONG deciPoints;
    // The height in pels at 96 per inch, with the fraction dropped: 140 * 96 / 720 = 18.7 gives
    // 18. Names without a usable size get 12 here, not the 16 that a stated 12 points gives.
    LONG maxBaselineExt;
    // 0 and 1 stand for upright text. A nonzero x also demands setShear and the transformable
    // flag, which the test derives from it.
    LONG shearX, shearY;
    // 65400 goes with the Symbol face, however it is spelled, and 0 with the rest.
    USHORT codePage;
    // In the long X form the average width is in tenths of a pel, so 70 becomes 7.
    LONG aveCharWidth;
};

// With the display's font resolution of 96 by 96.
const NameCase nameCases[] = {
    {"10.System Proportional", "System Proportional", 0, 100, 13, 0, 1, 0, 0},
    {"12.Helv.bold.italic", "Helv", FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 120, 16,
	0, 1, 0, 0},
    {"12.Helv.bold.junk.italic", "Helv", FATTR_SEL_BOLD, 120, 16, 0, 1, 0, 0},
    {"8.Helv.outline.strikeout.underline", "Helv",
	FATTR_SEL_OUTLINE | FATTR_SEL_STRIKEOUT | FATTR_SEL_UNDERSCORE, 80, 10,
	0, 1, 0, 0},
    {"10.", "", 0, 100, 13, 0, 1, 0, 0},
    {"{Times New Roman} 12 {bold italic}", "Times New Roman",
	FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 120, 16, 0, 1, 0, 0},
    {"Courier 10 {underline heavy strikeout junk}", "Courier",
	FATTR_SEL_UNDERSCORE | FATTR_SEL_BOLD | FATTR_SEL_STRIKEOUT, 100, 13,
	0, 1, 0, 0},
    {"{Courier} 10", "{Courier} 10", 0, 120, 12, 0, 1, 0, 0},
    {"Symbol 12 {}", "Symbol", 0, 120, 16, 0, 1, 65400, 0},
    {"-*-helvetica-bold-o-normal--*-140-*-*-p-*-iso8859-1", "helvetica",
	FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 140, 18, 2588, 9659, 0, 0},
    {"-*-Courier-Medium-R-Normal--*-100-*-*-*-*-*-*", "Courier", 0, 100, 13,
	0, 1, 0, 0},
    {"-*-times-b-ri-normal--20-*-*-*-*-*-*-*", "times",
	FATTR_SEL_BOLD | FATTR_SEL_ITALIC, 150, 20, -5000, 8660, 0, 0},
    {"-*-times-medium-ro-normal--20-*-*-*-*-*-*-*", "times", FATTR_SEL_ITALIC,
	150, 20, -2588, 9659, 0, 0},
    {"-*-helv-medium-r-normal--12-100-*-*-p-70-*-*", "helv", 0, 100, 13, 0, 1,
	0, 7},
    {"-*-symbol-medium-r-normal--*-120-*-*-*-*-*-*", "symbol", 0, 120, 16, 0,
	1, 65400, 0},
    {"-adobe-courier-medium-x-normal--12-*-*-*-m-*-*-*",
	"-adobe-courier-medium-x-normal-", 0, 120, 12, 0, 1, 0, 0},
    {"-a-b-c", "-a-b-c", 0, 120, 12, 0, 1, 0, 0},
    {"ANSIVAR", "System Proportional", 0, 120, 12, 0, 1, 0, 0},
    {"ansifixed", "System Monospaced", 0, 120, 12, 0, 1, 0, 0},
    {"SystemMonospacedSomething", "System Monospaced", 0, 120, 12, 0, 1, 0, 0},
    {"Device", "System VIO", 0, 120, 12, 0, 1, 0, 0},
    {"system", "System VIO", 0, 120, 12, 0, 1, 0, 0},
    {"Helv", "Helv", 0, 120, 12, 0, 1, 0, 0},
    {"", "", 0, 120, 12, 0, 1, 0, 0},
    {"A face name of exactly forty characters.",
	"A face name of exactly forty ch", 0, 120, 12, 0, 1, 0, 0},
};

}  // namespace

class FontNames : public TkLayer {
};

TEST_F(FontNames, EachFormAsParsed)
{
    for (const NameCase &c : nameCases) {
	TkOS2Font record;

	// The record starts out full of junk, so a field that the parser forgets to set fails its
	// check instead of happening to be zero.
	memset(&record, 0xA5, sizeof(record));
	TkOS2ParseFontName(c.name, &record);
	SCOPED_TRACE(c.name);
	EXPECT_EQ(record.fattrs.usRecordLength, 56);
	EXPECT_STREQ(record.fattrs.szFacename, c.face);
	EXPECT_EQ(record.fattrs.fsSelection, c.selection);
	EXPECT_EQ(record.deciPoints, c.deciPoints);
	EXPECT_EQ(record.fattrs.lMaxBaselineExt, c.maxBaselineExt);
	EXPECT_EQ(record.shear.x, c.shearX);
	EXPECT_EQ(record.shear.y, c.shearY);
	EXPECT_EQ(record.setShear, c.shearX != 0);
	EXPECT_EQ((record.fattrs.fsFontUse & FATTR_FONTUSE_TRANSFORMABLE) != 0,
	    c.shearX != 0);
	EXPECT_EQ(record.fattrs.usCodePage, c.codePage);
	EXPECT_EQ(record.fattrs.lAveCharWidth, c.aveCharWidth);
	EXPECT_EQ(record.fattrs.lMatch, 0);
	EXPECT_FALSE(record.outline);
    }
}

TEST_F(FontNames, NativeFormsAreTheSystemsOwn)
{
    // Dotted names, aliases and the long X form count as native, even an X name whose parsing
    // falls back to the whole string as its face. Option lists, "family size style" and a bare
    // family do not, although the parser accepts a bare "Helv".
    EXPECT_TRUE(TkOS2IsNativeFontName("10.System Proportional"));
    EXPECT_TRUE(TkOS2IsNativeFontName("ansivar"));
    EXPECT_TRUE(TkOS2IsNativeFontName("-*-Courier-Medium-R-Normal--*-100-*-*-*-*-*-*"));
    EXPECT_TRUE(TkOS2IsNativeFontName("-adobe-courier-medium-x-normal--12-*-*-*-m-*-*-*"));
    EXPECT_FALSE(TkOS2IsNativeFontName("-family Times-Roman -size 12"));
    EXPECT_FALSE(TkOS2IsNativeFontName("Times 12 bold"));
    EXPECT_FALSE(TkOS2IsNativeFontName("Helv"));
}

// Adds to the drawing fixture what text needs: choosing a font for the GC, and measuring or
// comparing the ink of an area.
class Fonts : public DrawLayer {
protected:
    void SetFont(Font font)
    {
	XGCValues values;

	// The mask GCFont makes this the one member that is read, so the rest of values may stay
	// unset.
	values.font = font;
	XChangeGC(display, gc, GCFont, &values);
    }

    // The ink of a pixmap drawn black on white: its bounds, exclusive.
    struct Ink {
	// -1 means that no ink was found. Otherwise right and bottom are one past the last inked pel.
	int left = -1, right = -1, top = -1, bottom = -1;
    };

    Ink InkOf(Pixmap pixmap, int width, int height)
    {
	Ink ink;
	// The area is fetched as one image, which takes far fewer calls than Pel for each point.
	XImage *image = XGetImage(display, pixmap, 0, 0, width, height,
	    AllPlanes, ZPixmap);

	EXPECT_NE(image, nullptr);
	for (int y = 0; image != nullptr && y < height; y++) {
	    for (int x = 0; x < width; x++) {
		if ((XGetPixel(image, x, y) & 0xFFFFFF) == WHITE) {
		    continue;
		}
		if (ink.left < 0 || x < ink.left) ink.left = x;
		if (x + 1 > ink.right) ink.right = x + 1;
		if (ink.top < 0 || y < ink.top) ink.top = y;
		if (y + 1 > ink.bottom) ink.bottom = y + 1;
	    }
	}
	if (image != nullptr) {
	    XDestroyImage(image);
	}
	return ink;
    }

    // The columns [x, x + width) of a pixmap as a string of '#' and '.'.
    std::string Columns(XImage *image, int x, int width, int height)
    {
	std::string s;

	for (int y = 0; y < height; y++) {
	    for (int i = x; i < x + width; i++) {
		s += (XGetPixel(image, i, y) & 0xFFFFFF) == WHITE ? '.' : '#';
	    }
	    s += '\n';
	}
	return s;
    }
};

TEST_F(Fonts, IdsComeFromTheTopAndEndAtTheLimit)
{
    // Fonts loaded earlier in the process may hold ids already, so the test counts from the
    // present value and expects to return to it.
    ULONG first = nextLogicalFont;
    std::vector<Font> ids;

    for (;;) {
	Font id = XLoadFont(display, "10.System Proportional");

	if (id == 0) {
	    break;
	}
	EXPECT_EQ(id, first + ids.size());
	ids.push_back(id);
	// Ends the loop if the limit does not hold; otherwise it would go on until memory ran out.
	ASSERT_LE(ids.size(), 254u);
    }
    EXPECT_EQ(ids.back(), 254u);
    EXPECT_EQ(nextLogicalFont, 255u);

    // A full table: the structure describes the space's default font.
    XFontStruct *fs = XLoadQueryFont(display, "12.Helv");
    ASSERT_NE(fs, nullptr);
    // With no id left the call still succeeds, but with id 0, whose metrics are those of the
    // default font. Callers that need the font they named must check fid.
    EXPECT_EQ(fs->fid, 0u);
    EXPECT_GT(fs->ascent, 0);
    EXPECT_STREQ(logfonts[0].fm.szFacename, "System Proportional");
    // Freeing id 0 must not lower the counter, since that id was not handed out.
    XFreeFont(display, fs);
    EXPECT_EQ(nextLogicalFont, 255u);

    // Second to last: the id stays; the last: it is given back.
    XFontStruct *below = XQueryFont(display, ids[ids.size() - 2]);
    XFontStruct *top = XQueryFont(display, ids.back());
    ASSERT_NE(below, nullptr);
    ASSERT_NE(top, nullptr);
    // Only the highest id in use can be given back. Freeing 253 while 254 exists leaves the
    // counter at 255; freeing 254 then lowers it to 254.
    XFreeFont(display, below);
    EXPECT_EQ(nextLogicalFont, 255u);
    XFreeFont(display, top);
    EXPECT_EQ(nextLogicalFont, 254u);

    // Going from the top down makes each freed id the highest one, so the counter falls back to
    // first. The test comes before the decrement, so i runs from size - 2 to 0 and the unsigned
    // index does not wrap. Id 253 was freed above without effect and can still be queried.
    for (size_t i = ids.size() - 1; i-- > 0;) {
	XFontStruct *s = XQueryFont(display, ids[i]);
	ASSERT_NE(s, nullptr);
	XFreeFont(display, s);
    }
    EXPECT_EQ(nextLogicalFont, first);
    // An id that is not below the counter is unknown and gives null.
    EXPECT_EQ(XQueryFont(display, first), nullptr);
}

TEST_F(Fonts, ChoiceOfBitmapOutlineAndDefaultFonts)
{
    // Courier has a bitmap for 10 points but becomes an outline font at 11, while Helv at 11
    // points gets a bitmap with an em height of 13. Unknown faces end up with the default font.
    // The height of 0 in the outline rows is not compared.
    struct {
	const char *name;
	const char *face;
	BOOL outline;
	LONG emHeight;
    } cases[] = {
	{"10.System Proportional", "System Proportional", FALSE, 13},
	{"9.WarpSans", "WarpSans", FALSE, 12},
	{"-*-Courier-Medium-R-Normal--*-100-*-*-*-*-*-*", "Courier", FALSE, 13},
	{"11.Courier", "Courier", TRUE, 0},
	{"12.Helvetica", "Helvetica", TRUE, 0},
	{"11.Helv", "Helv", FALSE, 13},
	{"{Courier} 10", "System Proportional", FALSE, 13},
	{"No Such Face", "System Proportional", FALSE, 13},
    };

    for (const auto &c : cases) {
	SCOPED_TRACE(c.name);
	XFontStruct *fs = XLoadQueryFont(display, c.name);
	ASSERT_NE(fs, nullptr);
	// Unlike in a full table, even an unknown face gets an id of its own here, described by the
	// default font's metrics.
	ASSERT_NE(fs->fid, 0u);
	const TkOS2Font &record = logfonts[fs->fid];
	EXPECT_STREQ(record.fm.szFacename, c.face);
	EXPECT_EQ(record.outline, c.outline);
	EXPECT_EQ((record.fattrs.fsFontUse & FATTR_FONTUSE_OUTLINE) != 0,
	    c.outline != FALSE);
	// An outline font takes its size from the character box, so the height in its attributes must
	// be 0. A bitmap font is selected by the exact height from its metrics.
	if (c.outline) {
	    EXPECT_EQ(record.fattrs.lMaxBaselineExt, 0);
	} else {
	    EXPECT_EQ(record.fm.lEmHeight, c.emHeight);
	    EXPECT_EQ(record.fattrs.lMaxBaselineExt, record.fm.lMaxBaselineExt);
	}
	EXPECT_EQ(fs->ascent, record.fm.lMaxAscender);
	EXPECT_EQ(fs->descent, record.fm.lMaxDescender);
	XFreeFont(display, fs);
    }
}

TEST_F(Fonts, OutlineFontsAreScaledToTheNearestPel)
{
    SIZEF box;

    ASSERT_TRUE(TkOS2ScaleFont(globalPS, 120, 0));
    ASSERT_TRUE(GpiQueryCharBox(globalPS, &box));
    // The box is in 16.16 fixed point: 120 tenths of a point are 120 * 96 / 720 = 16 pels. A width
    // of 0 means the same as the height.
    EXPECT_EQ(box.cx, 16 << 16);
    EXPECT_EQ(box.cy, 16 << 16);
    ASSERT_TRUE(TkOS2ScaleFont(globalPS, 100, 200));
    ASSERT_TRUE(GpiQueryCharBox(globalPS, &box));
    // Sizes are rounded to the nearest pel: 200 gives 26.7 and so 27, and 100 gives 13.3 and so
    // 13.
    EXPECT_EQ(box.cx, 27 << 16);
    EXPECT_EQ(box.cy, 13 << 16);
    EXPECT_FALSE(TkOS2ScaleFont((HPS) 12345, 120, 0));
}

TEST_F(Fonts, WidthsTablesAndExtents)
{
    XFontStruct *bitmap = XLoadQueryFont(display, "10.System Proportional");
    XFontStruct *outline = XLoadQueryFont(display, "12.Helvetica");
    XFontStruct *fixed = XLoadQueryFont(display, "10.Courier");
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(fixed, nullptr);

    // A bitmap font's width is its average width, whatever the string.
    EXPECT_EQ(XTextWidth(bitmap, "0", 1), XTextWidth(bitmap, "WWWW", 4));
    EXPECT_EQ(XTextWidth(bitmap, "0", 1),
	logfonts[bitmap->fid].fattrs.lAveCharWidth);

    // An outline font's, the sum of its characters'.
    ASSERT_NE(outline->per_char, nullptr);
    int sum = 0;
    for (const char *p = "WiW"; *p; p++) {
	// The cast keeps characters above 127 from becoming negative indexes, and the table starts at
	// min_char_or_byte2 and not at 0.
	sum += outline->per_char[(unsigned char) *p
	    - outline->min_char_or_byte2].width;
    }
    EXPECT_EQ(XTextWidth(outline, "WiW", 3), sum);

    ASSERT_NE(bitmap->per_char, nullptr);
    EXPECT_EQ(bitmap->min_char_or_byte2, 32u);
    EXPECT_EQ(bitmap->max_char_or_byte2, 255u);
    EXPECT_LT(bitmap->min_bounds.width, bitmap->max_bounds.width);
    // A fixed pitch font has no table, so readers must test per_char and take the width from the
    // bounds.
    EXPECT_EQ(fixed->per_char, nullptr);
    EXPECT_EQ(fixed->min_bounds.width, fixed->max_bounds.width);

    int direction, ascent, descent;
    XCharStruct overall;
    XTextExtents(bitmap, "WWWW", 4, &direction, &ascent, &descent, &overall);
    EXPECT_EQ(direction, FontLeftToRight);
    EXPECT_EQ(ascent, bitmap->ascent);
    EXPECT_EQ(descent, bitmap->descent);
    // XTextExtents adds up the real character widths even for a bitmap font, where XTextWidth
    // gives the average. The index subtracts 32, the first character in the table.
    EXPECT_EQ(overall.width, 4 * bitmap->per_char['W' - 32].width);
    EXPECT_EQ(overall.rbearing, overall.width);
    EXPECT_EQ(overall.lbearing, 0);

    unsigned long value;
    // This refers to the entry in the font table, so it is read before the fonts are freed.
    const FONTMETRICS &fm = logfonts[bitmap->fid].fm;
    EXPECT_TRUE(XGetFontProperty(bitmap, XA_UNDERLINE_POSITION, &value));
    EXPECT_EQ(value, (unsigned long) fm.lUnderscorePosition);
    EXPECT_TRUE(XGetFontProperty(bitmap, XA_UNDERLINE_THICKNESS, &value));
    EXPECT_EQ(value, (unsigned long) fm.lUnderscoreSize);
    EXPECT_TRUE(XGetFontProperty(bitmap, XA_WEIGHT, &value));
    EXPECT_EQ(value, fm.usWeightClass * 100u);
    EXPECT_TRUE(XGetFontProperty(bitmap, XA_ITALIC_ANGLE, &value));
    // The angle is in 64ths of a degree from three o'clock, so upright text has 90 * 64 = 5760.
    EXPECT_EQ(value, 5760u);
    EXPECT_FALSE(XGetFontProperty(bitmap, XA_FONT_NAME, &value));

    // The fonts are freed in the reverse order of loading, as only the highest id can be given
    // back.
    XFreeFont(display, fixed);
    XFreeFont(display, outline);
    XFreeFont(display, bitmap);
}

TEST_F(Fonts, BaselineStartsAtThePoint)
{
    XFontStruct *fs = XLoadQueryFont(display, "10.Courier");
    Pixmap pixmap = NewPixmap(100, 100, WHITE);
    unsigned long before = Request();

    ASSERT_NE(fs, nullptr);
    XSetForeground(display, gc, BLACK);
    SetFont(fs->fid);
    XDrawString(display, pixmap, gc, 5, 20, "H", 1);
    XDrawString(display, None, gc, 5, 20, "H", 1);
    // Both calls count as requests, also the one without a drawable. Setting the foreground and
    // the font does not.
    EXPECT_EQ(Request(), before + 2);

    // 'H' stands on the baseline: its lowest ink is the row above y.
    Ink ink = InkOf(pixmap, 100, 100);
    EXPECT_EQ(ink.bottom, 20);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 5 + fs->max_bounds.width);
    EXPECT_GE(ink.top, 20 - fs->ascent);

    FreePixmap(pixmap);
    // The GC lets go of the font before its id is given back and may be used for another one.
    SetFont(None);
    XFreeFont(display, fs);
}

TEST_F(Fonts, LongStringsAreWrittenWhole)
{
    XFontStruct *fs = XLoadQueryFont(display, "10.Courier");
    ASSERT_NE(fs, nullptr);
    int w = fs->max_bounds.width, h = fs->ascent + fs->descent;
    // The text is longer than two runs of 512 characters, the most GPI takes in one call, so it
    // must be written in pieces.
    std::string text(1300, 'H');
    // The 10 spare columns at the right must stay white, which shows that nothing is written past
    // the last character.
    Pixmap pixmap = NewPixmap(1300 * w + 10, h, WHITE);

    XSetForeground(display, gc, BLACK);
    SetFont(fs->fid);
    XDrawString(display, pixmap, gc, 0, fs->ascent, text.data(),
	(int) text.size());
    XImage *image = XGetImage(display, pixmap, 0, 0, 1300 * w + 10, h,
	AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::string first = Columns(image, 0, w, h);
    EXPECT_NE(first.find('#'), std::string::npos);
    // These characters lie on both sides of the joints at 512 and 1024, and at the very end. A gap
    // or an overlap there would shift their ink within the cell.
    for (int i : {511, 512, 1023, 1024, 1299}) {
	EXPECT_EQ(Columns(image, i * w, w, h), first) << "character " << i;
    }
    EXPECT_EQ(Columns(image, 1300 * w, 10, h).find('#'), std::string::npos);
    XDestroyImage(image);

    FreePixmap(pixmap);
    SetFont(None);
    XFreeFont(display, fs);
}

TEST_F(Fonts, StippledTextTakesTheStipplesOneBits)
{
    static const char *const rows[] = {"X.", ".X"};
    Pixmap stipple = Bitmap(rows, 2);
    XFontStruct *fs = XLoadQueryFont(display, "12.Courier.bold");
    ASSERT_NE(fs, nullptr);
    Pixmap plain = NewPixmap(60, 30, WHITE);
    Pixmap stippled = NewPixmap(60, 30, WHITE);

    XSetForeground(display, gc, BLACK);
    SetFont(fs->fid);
    XDrawString(display, plain, gc, 4, 20, "HW", 2);
    XSetStipple(display, gc, stipple);
    // Both stippled styles must give the same picture: the stipple's one bits within the letters
    // are black, and the rest is white.
    for (int style : {FillStippled, FillOpaqueStippled}) {
	Fill(stippled, 0, 0, 60, 30, WHITE);
	XSetFillStyle(display, gc, style);
	XDrawString(display, stippled, gc, 4, 20, "HW", 2);

	int plainInk = 0, stippledInk = 0;
	for (int y = 0; y < 30; y++) {
	    for (int x = 0; x < 60; x++) {
		bool textPel = Pel(plain, x, y) == BLACK;
		unsigned long pel = Pel(stippled, x, y);
		// The 2 by 2 checkerboard has its bits where x + y is even.
		bool oneBit = ((x + y) % 2) == 0;

		plainInk += textPel;
		stippledInk += pel == BLACK;
		EXPECT_EQ(pel, textPel && oneBit ? BLACK : WHITE)
		    << "style " << style << " at " << x << "," << y;
	    }
	}
	// These bounds keep two blank pixmaps from passing. The checkerboard should leave about half
	// of the ink, so a quarter is a loose limit.
	EXPECT_GT(plainInk, 40);
	EXPECT_GT(stippledInk, plainInk / 4);
    }

    XSetFillStyle(display, gc, FillSolid);
    // The stipple is taken out of the GC before its pixmap is freed, so that the GC does not go on
    // naming it.
    XSetStipple(display, gc, None);
    SetFont(None);
    FreePixmap(stippled);
    FreePixmap(plain);
    FreePixmap(stipple);
    XFreeFont(display, fs);
}

TEST_F(Fonts, TkTextIsMeasuredAsItIsDrawn)
{
    Tk_Font font = Tk_GetFont(interp, Win("."), "Courier 10");
    ASSERT_NE(font, nullptr);
    Tk_FontMetrics fm;
    Tk_GetFontMetrics(font, &fm);
    int w = Tk_TextWidth(font, "M", 1), length;

    // Fixed pitch: every character, also one the code page lacks and
    // broken UTF-8, is one cell.
    EXPECT_EQ(Tk_TextWidth(font, "\xE2\x82\xAC", 3), w);
    EXPECT_EQ(Tk_TextWidth(font, "\xC3\xA9", 2), w);
    EXPECT_EQ(Tk_TextWidth(font, "\xFF\xC3", 2), 2 * w);

    // max is in pels, with -1 for no limit, and width is in cells. Five cells hold "abc d"; whole
    // words cut that back to "abc", without the space. One pel more with TK_PARTIAL_OK takes in a
    // sixth character. TK_AT_LEAST_ONE returns one character even in 2 pels, and lets a word too
    // long for the line be broken where plain TK_WHOLE_WORDS returns nothing.
    struct {
	const char *text;
	int max, flags, bytes, width;
    } cases[] = {
	{"abc def", -1, 0, 7, 7},
	{"abc def", 5 * w, 0, 5, 5},
	{"abc def", 5 * w, TK_WHOLE_WORDS, 3, 3},
	{"abc def", 5 * w + 1, TK_PARTIAL_OK, 6, 6},
	{"abc def", 2, TK_AT_LEAST_ONE, 1, 1},
	{"abc def", 2, 0, 0, 0},
	{"abcdef", 3 * w, TK_WHOLE_WORDS | TK_AT_LEAST_ONE, 3, 3},
	{"abcdef", 3 * w, TK_WHOLE_WORDS, 0, 0},
    };
    for (const auto &c : cases) {
	SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.max));
	EXPECT_EQ(Tk_MeasureChars(font, c.text, (int) strlen(c.text), c.max,
	    c.flags, &length), c.bytes);
	EXPECT_EQ(length, c.width * w);
    }

    // The euro sign is drawn as the question mark it is measured as.
    Pixmap euro = NewPixmap(40, 30, WHITE), question = NewPixmap(40, 30, WHITE);
    XSetForeground(display, gc, BLACK);
    Tk_DrawChars(display, euro, gc, font, "\xE2\x82\xAC", 3, 2, 20);
    Tk_DrawChars(display, question, gc, font, "?", 1, 2, 20);
    // Tk_DrawChars must leave the GC as it found it, and this GC had no font.
    EXPECT_EQ(((XGCValues *) gc)->font, (Font) None);
    Ink a = InkOf(euro, 40, 30), b = InkOf(question, 40, 30);
    // Comes first because two blank pixmaps would also have equal bounds and counts.
    EXPECT_GT(a.right, a.left);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(Count(euro, 0, 0, 40, 30, BLACK), Count(question, 0, 0, 40, 30,
	BLACK));
    EXPECT_LE(b.right, 2 + w + 1);
    EXPECT_LE(b.bottom, 20 + fm.descent);
    FreePixmap(question);
    FreePixmap(euro);
    Tk_FreeFont(font);
}
