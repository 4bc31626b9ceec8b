/*
 * gpifont.cpp --
 *
 *	Fonts and text through FreeType.  The catalogue publishes image
 *	(bitmap) faces at fixed 96-dpi sizes and outline faces sized by the
 *	character box, each backed by a packaged font file found at its
 *	Debian path.  Glyphs are rendered hinted to 1 bit per pel; the width
 *	table, the text box and the advance of drawn strings all come from
 *	the same hinted advances.  Bytes are characters of code page 850
 *	(65400 for the symbol faces).
 */

#include "../dos/dosint.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <sys/stat.h>

#include "gpiint.h"

// Turns catalogue faces into 1-bit glyph renderings, and answers the font calls and draws strings
// from those renderings. A logical font made by GpiCreateLogFont records only a catalogue index,
// an em height and attributes; RenderFor combines it with the space's character box and shear into
// a key, and Render finds or builds the sized FreeType face for that key in a shared cache.
// GlyphOf fills that face's glyph table as characters are wanted, so measuring and painting read
// the same advances. Pointers from Render stay good only until a later Render call evicts the
// entry, so the drawing and measuring calls hold the state lock while they use one.
static_assert(sizeof(FATTRS) == 56, "FATTRS is 56 bytes");
// FONTMETRICS reaches callers as raw bytes through memcpy, cut to the length they pass, so a
// change of layout must stop the build.
static_assert(sizeof(FONTMETRICS) == 228, "FONTMETRICS is 228 bytes");

namespace os2gpi {

/* A logical font: a face of the catalogue, its size if an image face, and attributes. */
struct Font {
    // Index into CATALOG, not a FreeType face number.
    int face = 0;
    // Height in pels per em. ChooseFont leaves it 0 for outline faces, whose size comes from the
    // character box at drawing time.
    LONG emHeight = 0;		/* image faces */
    USHORT selection = 0;
    USHORT codePage = 0;
};

}  // namespace os2gpi

using namespace os2gpi;

namespace {

constexpr LONG FIRST_CHAR = 32;
constexpr LONG LAST_CHAR = 255;
// Upper limit of BoxPels, so a huge character box cannot ask FreeType for glyphs of unbounded
// size.
constexpr LONG MAX_PPEM = 2048;
constexpr USHORT SYMBOL_CODE_PAGE = 65400;
constexpr int IMAGE_SIZES = 7;
// Whole points, in ascending order. At 96 dpi the integer formula in EmOf gives 10, 12, 13, 16,
// 18, 24 and 32 pels. These are all different, and GpiQueryFontMetrics depends on that to get back
// from an em height to a size.
constexpr LONG IMAGE_POINTS[IMAGE_SIZES] = {8, 9, 10, 12, 14, 18, 24};
constexpr LONG FONT_RES = 96;

const char *const DEJAVU = "/usr/share/fonts/truetype/dejavu/";
const char *const LIBERATION = "/usr/share/fonts/truetype/liberation/";
const char *const URW = "/usr/share/fonts/opentype/urw-base35/";

// The position of an entry is its identity: logical fonts, render keys, the file tables and match
// numbers all hold the index. Inserting or reordering entries changes the lMatch values that
// callers are given.
struct CatalogFace {
    const char *name;
    const char *family;
    bool outline;
    bool fixedPitch;
    bool bold, italic;
    bool symbol;
    // Tried in order, and the first installed file wins. Unused slots are null through aggregate
    // initialisation and end the search. D, L and U select the directory.
    const char *files[3];	/* candidates, directory-relative "dir:file" */
    const char *package;	/* the Debian package of the first candidate */
};

const CatalogFace CATALOG[] = {
    {"System Proportional", "System Proportional", false, false, false, false, false,
        {"D:DejaVuSans.ttf"}, "fonts-dejavu-core"},
    {"WarpSans", "WarpSans", false, false, false, false, false,
        {"D:DejaVuSansCondensed.ttf", "D:DejaVuSans.ttf"}, "fonts-dejavu-extra"},
    {"WarpSans Bold", "WarpSans", false, false, true, false, false,
        {"D:DejaVuSansCondensed-Bold.ttf", "D:DejaVuSans-Bold.ttf"}, "fonts-dejavu-extra"},
    {"System VIO", "System VIO", false, true, false, false, false,
        {"D:DejaVuSansMono.ttf"}, "fonts-dejavu-core"},
    {"System Monospaced", "System Monospaced", false, true, false, false, false,
        {"D:DejaVuSansMono.ttf"}, "fonts-dejavu-core"},
    {"Helv", "Helv", false, false, false, false, false,
        {"L:LiberationSans-Regular.ttf", "U:NimbusSans-Regular.otf", "D:DejaVuSans.ttf"},
        "fonts-liberation"},
    {"Tms Rmn", "Tms Rmn", false, false, false, false, false,
        {"L:LiberationSerif-Regular.ttf", "U:NimbusRoman-Regular.otf", "D:DejaVuSerif.ttf"},
        "fonts-liberation"},
    {"Courier", "Courier", false, true, false, false, false,
        {"L:LiberationMono-Regular.ttf", "U:NimbusMonoPS-Regular.otf", "D:DejaVuSansMono.ttf"},
        "fonts-liberation"},
    {"Helvetica", "Helvetica", true, false, false, false, false,
        {"U:NimbusSans-Regular.otf", "L:LiberationSans-Regular.ttf"}, "fonts-urw-base35"},
    {"Helvetica Bold", "Helvetica", true, false, true, false, false,
        {"U:NimbusSans-Bold.otf", "L:LiberationSans-Bold.ttf"}, "fonts-urw-base35"},
    {"Helvetica Italic", "Helvetica", true, false, false, true, false,
        {"U:NimbusSans-Italic.otf", "L:LiberationSans-Italic.ttf"}, "fonts-urw-base35"},
    {"Helvetica Bold Italic", "Helvetica", true, false, true, true, false,
        {"U:NimbusSans-BoldItalic.otf", "L:LiberationSans-BoldItalic.ttf"}, "fonts-urw-base35"},
    {"Times New Roman", "Times New Roman", true, false, false, false, false,
        {"L:LiberationSerif-Regular.ttf", "U:NimbusRoman-Regular.otf"}, "fonts-liberation"},
    {"Times New Roman Bold", "Times New Roman", true, false, true, false, false,
        {"L:LiberationSerif-Bold.ttf", "U:NimbusRoman-Bold.otf"}, "fonts-liberation"},
    {"Times New Roman Italic", "Times New Roman", true, false, false, true, false,
        {"L:LiberationSerif-Italic.ttf", "U:NimbusRoman-Italic.otf"}, "fonts-liberation"},
    {"Times New Roman Bold Italic", "Times New Roman", true, false, true, true, false,
        {"L:LiberationSerif-BoldItalic.ttf", "U:NimbusRoman-BoldItalic.otf"},
        "fonts-liberation"},
    {"Courier", "Courier", true, true, false, false, false,
        {"U:NimbusMonoPS-Regular.otf", "L:LiberationMono-Regular.ttf"}, "fonts-urw-base35"},
    {"Courier Bold", "Courier", true, true, true, false, false,
        {"U:NimbusMonoPS-Bold.otf", "L:LiberationMono-Bold.ttf"}, "fonts-urw-base35"},
    {"Courier Italic", "Courier", true, true, false, true, false,
        {"U:NimbusMonoPS-Italic.otf", "L:LiberationMono-Italic.ttf"}, "fonts-urw-base35"},
    {"Courier Bold Italic", "Courier", true, true, true, true, false,
        {"U:NimbusMonoPS-BoldItalic.otf", "L:LiberationMono-BoldItalic.ttf"},
        "fonts-urw-base35"},
    {"Symbol Set", "Symbol Set", true, false, false, false, true,
        {"U:StandardSymbolsPS.otf"}, "fonts-urw-base35"},
    {"Symbol", "Symbol", true, false, false, false, true,
        {"U:StandardSymbolsPS.otf"}, "fonts-urw-base35"},
    {"ZapfDingbats", "ZapfDingbats", true, false, false, false, true,
        {"U:D050000L.otf"}, "fonts-urw-base35"},
    {"WingDings", "WingDings", true, false, false, false, true,
        {"U:D050000L.otf"}, "fonts-urw-base35"},
    {"StarBats", "StarBats", true, false, false, false, true,
        {"U:D050000L.otf"}, "fonts-urw-base35"},
};
constexpr int CATALOG_SIZE = (int)(sizeof CATALOG / sizeof CATALOG[0]);
// Both defaults are indexes, the first into CATALOG and the second into IMAGE_POINTS, so they must
// follow any change to those tables.
constexpr int DEFAULT_FACE = 0;
constexpr int DEFAULT_SIZE = 2;	/* 10 points */

FT_Library Freetype()
{
    // Initialised once, on first use. A failure is remembered as null, so the message appears once
    // and FaceAvailable then refuses every face.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            fprintf(stderr, "os2sys: FreeType cannot be initialised\n");
            lib = nullptr;
        }
        return lib;
    }();
    return library;
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/*
 * The file backing a face, or "" when none of its candidates is installed;
 * looked up when the face is first wanted, and a missing one reported then.
 */
const std::string &FaceFile(int face)
{
    static std::vector<std::string> files(CATALOG_SIZE);
    // Kept apart from the path, because an empty path alone could not tell "not looked for yet"
    // from "looked for and not found".
    static std::vector<bool> searched(CATALOG_SIZE, false);
    if (!searched[(size_t)face]) {
        // Marked before the search, so a missing file is reported once per process. A package
        // installed later is not noticed until restart.
        searched[(size_t)face] = true;
        for (const char *candidate : CATALOG[face].files) {
            if (candidate == nullptr) {
                break;
            }
            // Any letter other than D or L means the URW directory. The two-character prefix is
            // then skipped: "D:DejaVuSans.ttf" becomes the DejaVu directory followed by
            // "DejaVuSans.ttf".
            const char *dir = candidate[0] == 'D' ? DEJAVU : candidate[0] == 'L' ? LIBERATION : URW;
            std::string path = std::string(dir) + (candidate + 2);
            if (FileExists(path)) {
                files[(size_t)face] = path;
                break;
            }
        }
        if (files[(size_t)face].empty()) {
            fprintf(stderr, "os2sys: no font file for the face \"%s\" "
                "(install the Debian package %s)\n", CATALOG[face].name, CATALOG[face].package);
        }
    }
    return files[(size_t)face];
}

bool FaceAvailable(int face)
{
    // The library is tested first; without it no file is searched for and no missing package is
    // reported.
    return Freetype() != nullptr && !FaceFile(face).empty();
}

// The default state is a blank glyph with no advance, which is what a failed load leaves behind.
struct Glyph {
    LONG advance = 0;
    // top is the height of the upper edge above the baseline, so bitmap row r covers the pel row
    // top - 1 - r.
    LONG left = 0, top = 0;	/* bitmap offset from the pen: right, up */
    LONG width = 0, rows = 0;
    std::vector<BYTE> bits;	/* rows top-down, a byte per pel */
};

/* A face rendered at one size, shear and style. */
struct RenderedFont {
    FT_Face face = nullptr;
    int catalogFace = 0;
    LONG ppemX = 0, ppemY = 0;
    // Set when bold is asked of a face that is not bold in the catalogue; GlyphOf then thickens
    // the outlines itself.
    bool emboldenSynth = false;
    // True when character codes go to the font's charmap as they are, false when they pass through
    // code page 850 first.
    bool charmapSymbol = false;
    // Whole pels. The descender is stored as a positive depth below the baseline, unlike
    // FreeType's signed value.
    LONG ascender = 0, descender = 0, lineGap = 0;
    Glyph glyphs[256];
    // Tells a glyph that was tried from one that was not, so a character that fails to load is not
    // tried again.
    bool loaded[256] = {};
    // Stamp from the counter in Render; the entry with the smallest stamp is evicted first.
    uint64_t lastUse = 0;

    // The face is owned here. It is still null if FT_New_Face failed, hence the test.
    ~RenderedFont()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// Everything that changes the pels of a glyph must be part of this key, or two different
// renderings would share one cache entry. The shear is kept as its raw pair, so 1/2 and 2/4 are
// separate entries although they slant alike.
struct RenderKey {
    int face;
    LONG ppemX, ppemY;
    bool bold, italic;
    LONG shearX, shearY;
    bool operator<(const RenderKey &o) const
    {
        return std::tie(face, ppemX, ppemY, bold, italic, shearX, shearY)
            < std::tie(o.face, o.ppemX, o.ppemY, o.bold, o.italic, o.shearX, o.shearY);
    }
};

std::map<RenderKey, std::unique_ptr<RenderedFont>> &RenderedFonts()
{
    // Allocated once and never destroyed, so no face is closed during static destruction at
    // process exit.
    static auto *fonts = new std::map<RenderKey, std::unique_ptr<RenderedFont>>;
    return *fonts;
}

LONG PelsOf(FT_Pos v)
{
    // FreeType's 26.6 values count 64ths of a pel. Adding 32 before the shift rounds to the
    // nearest pel: 95 gives 127 >> 6 = 1, and 96, which is one and a half pels, gives 2.
    return (LONG)((v + 32) >> 6);
}

constexpr size_t MAX_RENDERED_FONTS = 64;

/* The rendering of a key, made when first wanted; the least used goes when too many are kept. */
RenderedFont *Render(const RenderKey &key)
{
    static uint64_t uses = 0;
    auto &fonts = RenderedFonts();
    auto it = fonts.find(key);
    if (it != fonts.end()) {
        it->second->lastUse = ++uses;
        return it->second.get();
    }
    if (fonts.size() >= MAX_RENDERED_FONTS) {
        // A linear scan is enough for at most 64 entries. Erasing destroys the rendering and
        // closes its face, so a caller must not keep an earlier result of Render across another
        // call.
        auto oldest = std::min_element(fonts.begin(), fonts.end(), [](const auto &a, const auto &b) {
            return a.second->lastUse < b.second->lastUse;
        });
        fonts.erase(oldest);
    }
    if (!FaceAvailable(key.face)) {
        return nullptr;
    }
    // Owned by the unique_ptr until it is stored, so each early return below also closes a face
    // that was already opened. Failed renderings are not cached.
    auto rf = std::make_unique<RenderedFont>();
    if (FT_New_Face(Freetype(), FaceFile(key.face).c_str(), 0, &rf->face) != 0) {
        return nullptr;
    }
    rf->catalogFace = key.face;
    rf->ppemX = key.ppemX;
    rf->ppemY = key.ppemY;
    if (FT_Set_Pixel_Sizes(rf->face, (FT_UInt)key.ppemX, (FT_UInt)key.ppemY) != 0) {
        return nullptr;
    }
    // Horizontal shift per unit of height. shearY is a divisor and must not be 0; callers without
    // a shear pass 0 and 1.
    double slant = (double)key.shearX / key.shearY;
    // Only an upright face gets the synthetic slant, so an italic face with the italic attribute
    // is not slanted twice. It adds to the character shear.
    if (key.italic && !CATALOG[key.face].italic) {
        slant += 0.2;
    }
    if (slant != 0) {
        // 16.16 matrix mapping x to x + slant * y. A slant of 0.2 becomes 13107. FreeType applies
        // it to each glyph loaded later, and a purely horizontal shear leaves horizontal advances
        // unchanged.
        FT_Matrix m = {0x10000, (FT_Fixed)std::lround(slant * 0x10000), 0, 0x10000};
        FT_Set_Transform(rf->face, &m, nullptr);
    }
    rf->emboldenSynth = key.bold && !CATALOG[key.face].bold;
    if (CATALOG[key.face].symbol) {
        // Tries the Adobe custom map, then the Microsoft symbol map. With neither, the flag stays
        // false and GlyphIndex treats the codes as code page 850.
        rf->charmapSymbol = FT_Select_Charmap(rf->face, FT_ENCODING_ADOBE_CUSTOM) == 0
            || FT_Select_Charmap(rf->face, FT_ENCODING_MS_SYMBOL) == 0;
        /* A custom encoding without the letters' codes: the font's own map takes the codes. */
        if (rf->charmapSymbol && FT_Get_Char_Index(rf->face, 'a') == 0) {
            // charmapSymbol stays true, so codes still go in unconverted, but are now looked up as
            // Unicode values.
            FT_Select_Charmap(rf->face, FT_ENCODING_UNICODE);
        }
    }
    const FT_Size_Metrics &m = rf->face->size->metrics;
    rf->ascender = PelsOf(m.ascender);
    // FreeType gives the descender as a negative number: -192, three pels down, becomes 3.
    rf->descender = -PelsOf(m.descender);
    // Spacing beyond ascender and descender. Each term is rounded on its own, so the difference
    // can fall below 0 and is held at 0.
    rf->lineGap = std::max<LONG>(0, PelsOf(m.height) - rf->ascender - rf->descender);
    rf->lastUse = ++uses;
    // Taken before the move, which leaves rf null.
    RenderedFont *result = rf.get();
    fonts[key] = std::move(rf);
    return result;
}

FT_UInt GlyphIndex(const RenderedFont &rf, unsigned code)
{
    if (rf.charmapSymbol) {
        FT_UInt index = FT_Get_Char_Index(rf.face, code);
        // Microsoft symbol maps usually place their characters at U+F000 upward, so code 0x61 is
        // tried as it is and then as 0xF061.
        return index ? index : FT_Get_Char_Index(rf.face, 0xF000 + code);
    }
    FT_ULong unicode = os2dos::UnicodeFromCp850(code);
    return FT_Get_Char_Index(rf.face, unicode);
}

// Renders on first use and answers from the table afterwards. The code must be below 256, the size
// of the table. The reference lives as long as the rendering does.
const Glyph &GlyphOf(RenderedFont &rf, unsigned code)
{
    Glyph &g = rf.glyphs[code];
    if (rf.loaded[code]) {
        return g;
    }
    rf.loaded[code] = true;
    FT_UInt index = GlyphIndex(rf, code);
    // Index 0 is FreeType's missing glyph. It is replaced by a question mark, except for a blank,
    // which should not turn into a visible character.
    if (index == 0 && code != ' ') {
        index = GlyphIndex(rf, '?');
    }
    if (FT_Load_Glyph(rf.face, index, FT_LOAD_TARGET_MONO) != 0) {
        return g;
    }
    FT_GlyphSlot slot = rf.face->glyph;
    LONG strength = 0;
    if (rf.emboldenSynth && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // One pel for each 24 of height but at least one: 16 pels gives 1, 48 gives 2. The outline
        // grows in width only, and has to be thickened before it is rendered.
        strength = std::max<LONG>(1, rf.ppemY / 24);
        FT_Outline_EmboldenXY(&slot->outline, strength * 64, 0);
    }
    // The advance grows by the same amount, so bold characters do not run together. It is stored
    // before rendering, so a glyph that cannot be rendered still takes up its width.
    g.advance = PelsOf(slot->advance.x) + strength;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
        return g;
    }
    const FT_Bitmap &b = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = (LONG)b.width;
    g.rows = (LONG)b.rows;
    g.bits.assign((size_t)g.width * g.rows, 0);
    for (LONG r = 0; r < g.rows; r++) {
        // Rows are stepped by the pitch, which may include padding bytes and is signed in
        // FreeType, hence the signed offset.
        const BYTE *src = b.buffer + (ptrdiff_t)r * b.pitch;
        for (LONG c = 0; c < g.width; c++) {
            // Unpacks eight pels per byte, leftmost in the highest bit: column 10 is bit 5 of byte
            // 1.
            g.bits[(size_t)(r * g.width + c)] = (src[c >> 3] >> (7 - (c & 7))) & 1;
        }
    }
    return g;
}

/* ---- Logical fonts of a space. */

std::shared_ptr<Font> DefaultFont()
{
    // One object shared by all spaces, so it must not be altered through the returned pointer;
    // GpiCreateLogFont copies it before setting attributes. The em height works out at 96 * 10 /
    // 72 = 13 pels.
    static auto font = [] {
        auto f = std::make_shared<Font>();
        f->face = DEFAULT_FACE;
        f->emHeight = FONT_RES * IMAGE_POINTS[DEFAULT_SIZE] / 72;
        return f;
    }();
    return font;
}

std::shared_ptr<Font> CurrentFont(const PresSpace &ps)
{
    if (ps.charSet != LCID_DEFAULT) {
        // A set id that is no longer present, or whose entry is not a font, falls back to the
        // default font instead of failing.
        auto it = ps.lcids.find(ps.charSet);
        if (it != ps.lcids.end() && it->second.isFont) {
            return it->second.font;
        }
    }
    return DefaultFont();
}

LONG BoxPels(FIXED v)
{
    // FIXED has 16 fraction bits, so 819200 is 12.5 and rounds to 13. The sign is dropped, so a
    // negative box yields the same size as a positive one, and a box of 0 becomes 1 pel.
    LONG pels = (LONG)std::lround(std::fabs(v / 65536.0));
    return std::clamp<LONG>(pels, 1, MAX_PPEM);
}

/* The rendering of a space's current font: outline faces follow the box and shear. */
RenderedFont *RenderFor(const PresSpace &ps, const Font &font)
{
    const CatalogFace &face = CATALOG[font.face];
    RenderKey key = {font.face, 0, 0, (font.selection & FATTR_SEL_BOLD) != 0,
        (font.selection & FATTR_SEL_ITALIC) != 0, 0, 1};
    if (face.outline) {
        key.ppemX = BoxPels(ps.charBox.cx);
        key.ppemY = BoxPels(ps.charBox.cy);
        key.shearX = ps.charShear.x;
        key.shearY = ps.charShear.y;
    } else {
        // Image faces ignore the character box and the shear; the key keeps its initial shear of 0
        // over 1.
        key.ppemX = key.ppemY = font.emHeight;
    }
    RenderedFont *rf = Render(key);
    if (rf == nullptr) {
        SetError(PMERR_INV_FONT_FILE_DATA);
    }
    return rf;
}

LONG TextWidth(RenderedFont &rf, const BYTE *s, LONG n)
{
    LONG w = 0;
    for (LONG i = 0; i < n; i++) {
        // A plain sum of advances without kerning, which is what lets a string's width agree with
        // the width table.
        w += GlyphOf(rf, s[i]).advance;
    }
    return w;
}

/* ---- Metrics. */

void FillMetrics(int faceIndex, LONG emHeight, RenderedFont &rf, LONG lMatch, FONTMETRICS &fm)
{
    // Measures by rendering: the first call for a rendering loads all characters from 32 to 255,
    // and later calls find them in its glyph table.
    const CatalogFace &face = CATALOG[faceIndex];
    // Clears the fields not set below as well as any padding, since the structure is copied out
    // byte by byte.
    memset(&fm, 0, sizeof fm);
    snprintf(fm.szFamilyname, FACESIZE, "%s", face.family);
    snprintf(fm.szFacename, FACESIZE, "%s", face.name);
    fm.usCodePage = face.symbol ? SYMBOL_CODE_PAGE : 850;
    fm.lEmHeight = emHeight;
    fm.lMaxAscender = rf.ascender;
    fm.lMaxDescender = rf.descender;
    fm.lMaxBaselineExt = rf.ascender + rf.descender;
    fm.lInternalLeading = std::max<LONG>(0, fm.lMaxBaselineExt - emHeight);
    fm.lExternalLeading = rf.lineGap;
    LONG sum = 0, count = 0, maxInc = 0;
    // The average covers the 95 characters from 32 to 126. The upper half counts towards the
    // widest advance only.
    for (unsigned c = FIRST_CHAR; c < 127; c++) {
        LONG adv = GlyphOf(rf, c).advance;
        sum += adv;
        count++;
        maxInc = std::max(maxInc, adv);
    }
    for (unsigned c = 127; c <= LAST_CHAR; c++) {
        maxInc = std::max(maxInc, GlyphOf(rf, c).advance);
    }
    fm.lAveCharWidth = face.fixedPitch ? GlyphOf(rf, 'M').advance : (sum + count / 2) / count;
    fm.lMaxCharInc = maxInc;
    fm.lEmInc = GlyphOf(rf, 'M').advance;
    const Glyph &x = GlyphOf(rf, 'x');
    fm.lXHeight = x.top;
    fm.lLowerCaseAscent = GlyphOf(rf, 'd').top;
    // Depth below the baseline: a bitmap of 9 rows whose top is 7 reaches 2 pels down.
    fm.lLowerCaseDescent = std::max<LONG>(0, GlyphOf(rf, 'p').rows - GlyphOf(rf, 'p').top);
    fm.sCharSlope = 0;
    fm.sInlineDir = 0;
    fm.usWeightClass = face.bold ? 7 : 5;
    fm.usWidthClass = 5;
    fm.sXDeviceRes = (SHORT)FONT_RES;
    fm.sYDeviceRes = (SHORT)FONT_RES;
    fm.sFirstChar = (SHORT)FIRST_CHAR;
    // The last, default and break characters are stored relative to the first: 255 becomes 223,
    // the question mark becomes 31, and the blank is 0.
    fm.sLastChar = (SHORT)(LAST_CHAR - FIRST_CHAR);
    fm.sDefaultChar = (SHORT)('?' - FIRST_CHAR);
    fm.sBreakChar = 0;
    /* Image sizes were made from whole points; the nominal size is that point size. */
    LONG decipoints = emHeight * 720 / FONT_RES;
    // Truncation loses the exact size: 13 pels gives 13 * 720 / 96 = 97, where the face was made
    // for 10 points. The loop puts 100 in its place.
    for (LONG points : IMAGE_POINTS) {
        if (!face.outline && FONT_RES * points / 72 == emHeight) {
            decipoints = points * 10;
        }
    }
    fm.sNominalPointSize = (SHORT)decipoints;
    fm.sMinimumPointSize = face.outline ? 10 : fm.sNominalPointSize;
    fm.sMaximumPointSize = face.outline ? 7200 : fm.sNominalPointSize;
    fm.fsType = face.fixedPitch ? FM_TYPE_FIXED : 0;
    fm.fsDefn = face.outline ? FM_DEFN_OUTLINE : 0;
    fm.fsSelection = (face.bold ? FM_SEL_BOLD : 0) | (face.italic ? FM_SEL_ITALIC : 0);
    fm.lSubscriptXSize = fm.lSuperscriptXSize = emHeight * 2 / 3;
    fm.lSubscriptYSize = fm.lSuperscriptYSize = emHeight * 2 / 3;
    fm.lSubscriptYOffset = emHeight / 5;
    fm.lSuperscriptYOffset = emHeight / 2;
    // The table belongs to the face and must not be freed. It is null when the font has no such
    // table, and the sizes are then derived from the em height.
    TT_Postscript *post = (TT_Postscript *)FT_Get_Sfnt_Table(rf.face, FT_SFNT_POST);
    double scale = (double)rf.ppemY / rf.face->units_per_EM;
    if (post != nullptr) {
        fm.lUnderscoreSize = std::max<LONG>(1, (LONG)std::lround(post->underlineThickness * scale));
        // The table counts upward, so a position under the baseline is negative there; the metric
        // is a positive distance downward of at least one pel.
        fm.lUnderscorePosition = std::max<LONG>(1, (LONG)std::lround(-post->underlinePosition * scale));
    } else {
        fm.lUnderscoreSize = std::max<LONG>(1, emHeight / 14);
        fm.lUnderscorePosition = std::max<LONG>(1, rf.descender / 2);
    }
    fm.lStrikeoutSize = fm.lUnderscoreSize;
    fm.lStrikeoutPosition = fm.lXHeight / 2;
    fm.lMatch = lMatch;
}

LONG MatchNumber(int face, int size)
{
    // Sixteen numbers per face: 1 to 7 for the image sizes and 15 for an outline. Face 0 at 8
    // points is 1, and face 8, an outline, is 143. No font gets 0, which ChooseFont reads as "no
    // match number".
    return face * 16 + (CATALOG[face].outline ? 15 : size + 1);
}

/* One published font: a face, and a size for image faces. */
struct Published {
    int face;
    // Index into IMAGE_POINTS, or -1 for an outline face.
    int size;
};

std::vector<Published> PublishedFonts(const char *name)
{
    std::vector<Published> fonts;
    for (int f = 0; f < CATALOG_SIZE; f++) {
        // The name is compared first, so files are looked for, and missing ones reported, only for
        // faces that were asked for. It is the face name that must agree, not the family:
        // "WarpSans" does not bring in "WarpSans Bold".
        if ((name != nullptr && name[0] != 0 && strcasecmp(name, CATALOG[f].name) != 0)
            || !FaceAvailable(f)) {
            continue;
        }
        if (CATALOG[f].outline) {
            fonts.push_back({f, -1});
        } else {
            for (int s = 0; s < IMAGE_SIZES; s++) {
                fonts.push_back({f, s});
            }
        }
    }
    return fonts;
}

LONG EmOf(int size)
{
    return FONT_RES * IMAGE_POINTS[size] / 72;
}

bool MetricsOf(const Published &p, FONTMETRICS &fm)
{
    // Outline faces have no size of their own, so their published metrics are those of a 16-pel
    // em, upright and without added bold.
    LONG em = p.size >= 0 ? EmOf(p.size) : 16;
    RenderKey key = {p.face, em, em, false, false, 0, 1};
    RenderedFont *rf = Render(key);
    if (rf == nullptr) {
        return false;
    }
    FillMetrics(p.face, em, *rf, MatchNumber(p.face, p.size), fm);
    return true;
}

/* The best published font for the attributes, or false for PM's default font. */
bool ChooseFont(const FATTRS &fa, Font &font)
{
    std::vector<Published> all = PublishedFonts(nullptr);
    // A match number that belongs to no available font is not an error; the search goes on by
    // name.
    if (fa.lMatch != 0) {
        for (const Published &p : all) {
            if (MatchNumber(p.face, p.size) == fa.lMatch) {
                font.face = p.face;
                font.emHeight = p.size >= 0 ? EmOf(p.size) : 0;
                return true;
            }
        }
    }
    if (fa.szFacename[0] == 0) {
        return false;
    }
    char name[FACESIZE + 1];
    // The name may fill the whole field without a terminator, so it is copied into a buffer one
    // byte longer.
    memcpy(name, fa.szFacename, FACESIZE);
    name[FACESIZE] = 0;
    bool wantOutline = (fa.fsFontUse & FATTR_FONTUSE_OUTLINE) != 0;
    const Published *outline = nullptr;
    for (const Published &p : all) {
        if (strcasecmp(name, CATALOG[p.face].name) != 0) {
            continue;
        }
        if (CATALOG[p.face].outline) {
            // The first outline of that name is only remembered, because some names, such as
            // "Courier", exist in both kinds and a fitting image size comes first. The pointer
            // stays good since the vector is not changed again.
            outline = outline ? outline : &p;
            continue;
        }
        if (wantOutline) {
            continue;
        }
        FONTMETRICS fm;
        if (!MetricsOf(p, fm)) {
            continue;
        }
        // A requested height or width of 0 accepts any size. Otherwise it must equal the measured
        // value exactly; no nearest size is chosen.
        bool heightFits = fa.lMaxBaselineExt == 0 || fa.lMaxBaselineExt == fm.lMaxBaselineExt;
        bool widthFits = fa.lAveCharWidth == 0 || fa.lAveCharWidth == fm.lAveCharWidth;
        if (heightFits && widthFits) {
            font.face = p.face;
            font.emHeight = EmOf(p.size);
            return true;
        }
    }
    // Reached when no image size fitted or an outline was asked for. If the name has only image
    // faces of other sizes, the result is false and the caller uses the default font.
    if (outline != nullptr) {
        font.face = outline->face;
        font.emHeight = 0;
        return true;
    }
    return false;
}

bool ValidCodePage(USHORT cp)
{
    return cp == 0 || cp == 850 || cp == SYMBOL_CODE_PAGE;
}

// Fills in the space's font and its rendering, or returns null if either is unavailable. The
// shared pointer keeps the logical font alive for the caller. The state lock must be held while
// the rendering is in use.
PresSpace *SpaceWithFont(HPS hps, std::shared_ptr<Font> *font, RenderedFont **rf)
{
    PresSpace *ps = FindPS(hps);
    if (ps == nullptr) {
        return nullptr;
    }
    *font = CurrentFont(*ps);
    *rf = RenderFor(*ps, **font);
    return *rf ? ps : nullptr;
}

/* Where a string's baseline starts once the text alignment is applied. */
POINTL AlignedStart(const PresSpace &ps, const RenderedFont &rf, POINTL at, LONG width)
{
    // Values not listed leave the point as it is, so the string starts at the point with its
    // baseline on it.
    switch (ps.textAlignH) {
    case TA_CENTER: at.x -= width / 2; break;
    case TA_RIGHT: at.x -= width; break;
    }
    switch (ps.textAlignV) {
    // y grows upward: with an ascender of 12 and a descender of 4, top alignment puts the baseline
    // 12 below the point, bottom alignment 4 above it and half alignment 4 below it.
    case TA_TOP: at.y -= rf.ascender; break;
    case TA_HALF: at.y -= (rf.ascender - rf.descender) / 2; break;
    case TA_BOTTOM: at.y += rf.descender; break;
    }
    return at;
}

/* Draws a string with its baseline starting at `at` (space coordinates). */
void DrawString(PresSpace &ps, const Font &font, RenderedFont &rf, POINTL at, const BYTE *s,
    LONG n)
{
    LONG width = TextWidth(rf, s, n);
    POINTL origin = AlignedStart(ps, rf, at, width);
    Canvas cv;
    if (!MakeCanvas(ps, cv)) {
        return;
    }
    /* A coverage mask of the whole string, so that every pel is painted once. */
    LONG left = 0, right = width, bottom = -rf.descender, top = rf.ascender;
    LONG pen = 0;
    // Starts from the advance box and widens it for glyphs that overhang, such as a slanted letter
    // leaning past its advance. The mask loop relies on these bounds, as it writes without
    // checking.
    for (LONG i = 0; i < n; i++) {
        const Glyph &g = GlyphOf(rf, s[i]);
        left = std::min(left, pen + g.left);
        right = std::max(right, pen + g.left + g.width);
        top = std::max(top, g.top);
        bottom = std::min(bottom, g.top - g.rows);
        pen += g.advance;
    }
    // Done in 64 bits, because a position near the limits of LONG plus the canvas offset would
    // overflow.
    int64_t ox = (int64_t)origin.x + cv.dx, oy = (int64_t)origin.y + cv.dy;
    RECTL area = {(LONG)std::clamp<int64_t>(ox + left, INT32_MIN, INT32_MAX),
        (LONG)std::clamp<int64_t>(oy + bottom, INT32_MIN, INT32_MAX),
        (LONG)std::clamp<int64_t>(ox + right, INT32_MIN, INT32_MAX),
        (LONG)std::clamp<int64_t>(oy + top, INT32_MIN, INT32_MAX)};
    // Tested before the mask is allocated, so text wholly outside the clip box costs only the
    // measuring.
    if (RectIsEmpty(IntersectRects(area, cv.clipBox))) {
        return;
    }
    LONG mw = right - left, mh = top - bottom;
    std::vector<BYTE> mask((size_t)mw * mh, 0);
    // Underscore and strikeout may fall outside the bounds taken from the glyphs, so unlike the
    // glyph loop this writer checks them.
    auto set = [&](LONG x, LONG y) {	/* string-relative, y up from the baseline */
        if (x >= left && x < right && y >= bottom && y < top) {
            mask[(size_t)(y - bottom) * mw + (x - left)] = 1;
        }
    };
    pen = 0;
    for (LONG i = 0; i < n; i++) {	/* each glyph lies inside the mask */
        const Glyph &g = GlyphOf(rf, s[i]);
        for (LONG r = 0; r < g.rows; r++) {
            // Mask row 0 is the lowest while glyph rows run top-down. With top 7 and bottom -3,
            // glyph row 0 lands in mask row 7 - 1 - 0 + 3 = 9.
            BYTE *to = mask.data() + (size_t)(g.top - 1 - r - bottom) * mw + (pen + g.left - left);
            const BYTE *from = g.bits.data() + (size_t)r * g.width;
            for (LONG c = 0; c < g.width; c++) {
                // Combined by OR, so the empty part of a glyph does not erase a neighbour it
                // overlaps.
                to[c] |= from[c] != 0;
            }
        }
        pen += g.advance;
    }
    if (font.selection & (FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT)) {
        FONTMETRICS fm;
        FillMetrics(font.face, rf.ppemY, rf, 0, fm);
        // The lines run over the whole advance width, blanks included. The underscore thickens
        // downward and the strikeout upward, and one loop serves both because FillMetrics gives
        // them the same thickness.
        for (LONG t = 0; t < fm.lUnderscoreSize; t++) {
            for (LONG x = 0; x < width; x++) {
                if (font.selection & FATTR_SEL_UNDERSCORE) {
                    set(x, -fm.lUnderscorePosition - t);
                }
                if (font.selection & FATTR_SEL_STRIKEOUT) {
                    set(x, fm.lStrikeoutPosition + t);
                }
            }
        }
    }
    Brush brush = SolidBrush(ps, *cv.surface, CHAR_PRIM);
    LONG backMix = ps.prim[CHAR_PRIM].backMix;
    if (backMix != BM_LEAVEALONE && backMix != BM_DEFAULT) {
        // The cell is filled with a copy of the brush whose foreground is the text's background
        // colour and mix. It must come before the glyph spans, or it would cover them.
        Brush cell = brush;
        cell.fgPel = brush.bgPel;
        cell.fgRop = brush.bgRop;
        RECTL box = {(LONG)(ox), (LONG)(oy - rf.descender), (LONG)(ox + width),
            (LONG)(oy + rf.ascender)};
        FillRectDevice(cv, box, cell);
    }
    for (LONG y = 0; y < mh; y++) {
        const BYTE *row = mask.data() + (size_t)y * mw;
        int64_t dy = oy + bottom + y;
        if (dy < cv.clipBox.yBottom || dy >= cv.clipBox.yTop) {
            continue;
        }
        // Each run of set pels becomes one span: in a row 0110 the run starts at 1 and x stops at
        // 3, one past its end.
        for (LONG x = 0; x < mw;) {
            if (!row[x]) {
                x++;
                continue;
            }
            LONG start = x;
            while (x < mw && row[x]) {
                x++;
            }
            int64_t x0 = ox + left + start, x1 = ox + left + x;
            FillSpan(cv, (LONG)dy, (LONG)std::max<int64_t>(x0, INT32_MIN),
                (LONG)std::min<int64_t>(x1, INT32_MAX), brush);
        }
    }
    FinishCanvas(cv);
}

LONG CharString(HPS hps, const POINTL *at, LONG lCount, PCSZ pchString)
{
    // Held to the end, as it guards both the space and the shared rendering that rf points to.
    Guard g(State().lock);
    std::shared_ptr<Font> font;
    RenderedFont *rf = nullptr;
    PresSpace *ps = SpaceWithFont(hps, &font, &rf);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lCount < 0 || lCount > GPI_MAX_CHARS || (lCount > 0 && pchString == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, GPI_ERROR);
    }
    if (at != nullptr) {
        // Moved only after the checks above, so a rejected call leaves the current position alone.
        ps->current = *at;
    }
    const BYTE *s = (const BYTE *)pchString;
    // Inside an area or path nothing is painted, yet the current position still advances by the
    // width of the string.
    if (!ps->inArea && !ps->inPath) {
        DrawString(*ps, *font, *rf, ps->current, s, lCount);
    }
    // Advances from the unaligned start, whatever the text alignment did to the place where the
    // glyphs were drawn.
    ps->current.x = AddClamped(ps->current.x, TextWidth(*rf, s, lCount));
    return GPI_OK;
}

}  // namespace

OS2_EXTERN_C_BEGIN

LONG OS2API GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename, PLONG plReqFonts,
    LONG lMetricsLength, PFONTMETRICS afmMetrics)
{
    Guard g(State().lock);
    if (FindPS(hps) == nullptr) {
        return GPI_ALTERROR;
    }
    if ((flOptions & (QF_PUBLIC | QF_PRIVATE)) == 0 || plReqFonts == nullptr || *plReqFonts < 0
        || lMetricsLength < 0 || (*plReqFonts > 0 && lMetricsLength > 0 && afmMetrics == nullptr)) {
        return Fail(PMERR_INVALID_PARAMETER, (LONG)GPI_ALTERROR);
    }
    std::vector<Published> fonts;
    // Without QF_PUBLIC the list stays empty and the call succeeds with no fonts.
    if (flOptions & QF_PUBLIC) {
        fonts = PublishedFonts(pszFacename);
    }
    LONG wanted = *plReqFonts;
    LONG given = 0;
    for (const Published &p : fonts) {
        // A request for 0 fonts, or a record length of 0, copies nothing and so just counts the
        // matches.
        if (given >= wanted || lMetricsLength == 0) {
            break;
        }
        FONTMETRICS fm;
        if (!MetricsOf(p, fm)) {
            continue;
        }
        BYTE *out = (BYTE *)afmMetrics + (size_t)given * (size_t)lMetricsLength;
        // Records lie lMetricsLength apart in the caller's array. A shorter length gets the
        // leading part of the structure; with a longer one the rest of each record is left
        // untouched.
        size_t n = std::min<size_t>((size_t)lMetricsLength, sizeof fm);
        memcpy(out, &fm, n);
        given++;
    }
    *plReqFonts = given;
    // The number of matching fonts not returned: with 40 matches and room for 10 it is 30.
    return (LONG)fonts.size() - given;
}

LONG OS2API GpiCreateLogFont(HPS hps, const void *pName, LONG lLcid, const FATTRS *pfatAttrs)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lLcid < 1 || lLcid > 254) {
        return Fail(PMERR_INV_SETID, GPI_ERROR);
    }
    // An id that already holds an entry of any kind is refused, not replaced.
    if (ps->lcids.count(lLcid) != 0) {
        return Fail(PMERR_SETID_IN_USE, GPI_ERROR);
    }
    if (pfatAttrs == nullptr || !ValidCodePage(pfatAttrs->usCodePage)) {
        return Fail(PMERR_INV_FONT_ATTRS, GPI_ERROR);
    }
    auto font = std::make_shared<Font>();
    bool matched = ChooseFont(*pfatAttrs, *font);
    if (!matched) {
        *font = *DefaultFont();
    }
    // Set after the choice, since the fallback above overwrites the whole font.
    font->selection = pfatAttrs->fsSelection;
    font->codePage = pfatAttrs->usCodePage;
    if (!FaceAvailable(font->face)) {
        return Fail(PMERR_INV_FONT_FILE_DATA, GPI_ERROR);
    }
    LcidEntry entry;
    entry.isFont = true;
    entry.font = font;
    ps->lcids[lLcid] = entry;
    // Falling back to the default font is still a success; only the return value tells the caller
    // that the request was not met.
    return matched ? FONT_MATCH : FONT_DEFAULT;
}

BOOL OS2API GpiSetCharSet(HPS hps, LONG llcid)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (llcid != LCID_DEFAULT) {
        // Checked when the id is selected, whereas CurrentFont looks it up again on each use.
        auto it = ps->lcids.find(llcid);
        if (it == ps->lcids.end() || !it->second.isFont) {
            return Fail(PMERR_INV_CHAR_SET_ATTR, FALSE);
        }
    }
    ps->charSet = llcid;
    return TRUE;
}

LONG OS2API GpiQueryCharSet(HPS hps)
{
    auto ps = LockPS(hps);
    return ps ? ps->charSet : LCID_ERROR;
}

BOOL OS2API GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics)
{
    Guard g(State().lock);
    std::shared_ptr<Font> font;
    RenderedFont *rf = nullptr;
    PresSpace *ps = SpaceWithFont(hps, &font, &rf);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lMetricsLength < 0 || (lMetricsLength > 0 && pfmMetrics == nullptr)) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    FONTMETRICS fm;
    const CatalogFace &face = CATALOG[font->face];
    // For an outline face the height is the one actually rendered, taken from the character box.
    LONG em = face.outline ? rf->ppemY : font->emHeight;
    FillMetrics(font->face, em, *rf, MatchNumber(font->face, 0), fm);
    if (!face.outline) {
        for (int s = 0; s < IMAGE_SIZES; s++) {
            // A logical font keeps its em height and not its size index, so the index is recovered
            // by comparing heights. Outline faces do not need this, as their match number ignores
            // the size.
            if (EmOf(s) == font->emHeight) {
                fm.lMatch = MatchNumber(font->face, s);
            }
        }
    }
    // Adds the requested attributes to those of the catalogue face, so synthesised bold and italic
    // are reported too.
    if (font->selection & FATTR_SEL_BOLD) {
        fm.fsSelection |= FM_SEL_BOLD;
    }
    if (font->selection & FATTR_SEL_ITALIC) {
        fm.fsSelection |= FM_SEL_ITALIC;
    }
    if (face.outline && ps->charShear.x != 0) {
        // Degrees in units of 1/128: a shear of (1, 1) is 45 degrees and gives 5760.
        fm.sCharSlope = (SHORT)std::lround(std::atan2((double)ps->charShear.x,
            (double)ps->charShear.y) * 180 / 3.14159265358979 * 128);
    }
    memcpy(pfmMetrics, &fm, std::min<size_t>((size_t)lMetricsLength, sizeof fm));
    return TRUE;
}

BOOL OS2API GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData)
{
    Guard g(State().lock);
    std::shared_ptr<Font> font;
    RenderedFont *rf = nullptr;
    if (SpaceWithFont(hps, &font, &rf) == nullptr) {
        return FALSE;
    }
    if (lFirstChar < 0 || lFirstChar > LAST_CHAR) {
        return Fail(PMERR_INV_FIRST_CHAR, FALSE);
    }
    // The range must end by character 255: starting at 200, at most 56 widths can be asked for.
    if (lCount < 0 || lCount > LAST_CHAR + 1 - lFirstChar || (lCount > 0 && alData == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    for (LONG i = 0; i < lCount; i++) {
        alData[i] = GlyphOf(*rf, (unsigned)(lFirstChar + i)).advance;
    }
    return TRUE;
}

BOOL OS2API GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2,
    PPOINTL aptlPoints)
{
    Guard g(State().lock);
    std::shared_ptr<Font> font;
    RenderedFont *rf = nullptr;
    PresSpace *ps = SpaceWithFont(hps, &font, &rf);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lCount1 < 0 || lCount1 > GPI_MAX_CHARS || (lCount1 > 0 && pchString == nullptr)
        || lCount2 < 0 || lCount2 > TXTBOX_COUNT || (lCount2 > 0 && aptlPoints == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    LONG w = TextWidth(*rf, (const BYTE *)pchString, lCount1);
    LONG asc = rf->ascender, desc = rf->descender;
    double slant = CATALOG[font->face].outline ? (double)ps->charShear.x / ps->charShear.y : 0;
    // Aligning the point (0, 0) gives the shift that DrawString would apply, so the box is
    // relative to the position passed when drawing.
    POINTL start = AlignedStart(*ps, *rf, {0, 0}, w);
    POINTL box[TXTBOX_COUNT];
    // The corners lean with the shear: for a slant of 0.5, ascender 12 and descender 4, the top
    // edge moves 6 to the right and the bottom edge 2 to the left.
    box[TXTBOX_TOPLEFT] = {(LONG)std::lround(asc * slant), asc};
    box[TXTBOX_BOTTOMLEFT] = {(LONG)std::lround(-desc * slant), -desc};
    box[TXTBOX_TOPRIGHT] = {w + box[TXTBOX_TOPLEFT].x, asc};
    box[TXTBOX_BOTTOMRIGHT] = {w + box[TXTBOX_BOTTOMLEFT].x, -desc};
    box[TXTBOX_CONCAT] = {w, 0};
    // The box is always computed in full, but only the first lCount2 points are written.
    for (LONG i = 0; i < lCount2; i++) {
        aptlPoints[i] = {box[i].x + start.x, box[i].y + start.y};
    }
    return TRUE;
}

BOOL OS2API GpiQueryCharStringPos(HPS hps, ULONG flOptions, LONG lCount, PCSZ pchString,
    const LONG *alXincrements, PPOINTL aptlPositions)
{
    Guard g(State().lock);
    std::shared_ptr<Font> font;
    RenderedFont *rf = nullptr;
    PresSpace *ps = SpaceWithFont(hps, &font, &rf);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lCount < 0 || lCount > GPI_MAX_CHARS || (lCount > 0 && pchString == nullptr)
        || aptlPositions == nullptr || (alXincrements == nullptr && flOptions != 0)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    POINTL p = ps->current;
    for (LONG i = 0; i < lCount; i++) {
        aptlPositions[i] = p;
        // The caller's increments replace the font's advances when given. The space's own current
        // position is not moved.
        p.x += alXincrements ? alXincrements[i] : GlyphOf(*rf, (BYTE)pchString[i]).advance;
    }
    // One more than the characters: the point after the last one. The array must therefore have
    // room for lCount + 1 points, even when lCount is 0.
    aptlPositions[lCount] = p;
    return TRUE;
}

LONG OS2API GpiCharString(HPS hps, LONG lCount, PCSZ pchString)
{
    // A null position means the string starts at the current position.
    return CharString(hps, nullptr, lCount, pchString);
}

LONG OS2API GpiCharStringAt(HPS hps, const POINTL *pptlPoint, LONG lCount, PCSZ pchString)
{
    // Null is refused here because CharString would take it to mean the current position.
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, GPI_ERROR);
    }
    return CharString(hps, pptlPoint, lCount, pchString);
}

OS2_EXTERN_C_END
