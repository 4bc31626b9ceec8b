/*
 * gpicolor.cpp --
 *
 *	Colour: the default logical colour table, loaded tables and RGB mode,
 *	how a colour attribute becomes a pel value on each kind of surface,
 *	nearest colours, palettes and their realisation on the 8-bit display.
 */

#include <algorithm>
#include <array>

#include "gpiint.h"

/* System colours come from the window manager when it is linked in. */
extern "C" LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved)
    __attribute__((weak));

namespace os2gpi {

// Logical colours 0 to 15 as 0xRRGGBB. ResetTable copies these into a presentation space, and
// DefaultPalette256 puts them first, so with the default palette these 16 indexes are also the
// 8-bit pel values. The order differs from FIXED_TABLE16.
const ULONG DEFAULT_COLOR_TABLE[16] = {
    0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
    0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
};

// The colours behind the pel values of a 4-bit surface. The order is that of the pels, not of the
// logical colours: logical colour 2 (0xFF0000) becomes pel 12 here.
const ULONG FIXED_TABLE16[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xCCCCCC,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

namespace {

// Both ends are inclusive. IsSpecial and ColorToRGB must use the same range, or an index could
// pass validation and then be looked up in the table as a negative number.
constexpr LONG SYSCLR_FIRST = -50;
constexpr LONG SYSCLR_LAST = -6;
// Bounds the highest index a caller can name, and so how far GpiCreateLogColorTable can grow a
// table.
constexpr size_t MAX_TABLE_ENTRIES = 65536;
// An index must fit an 8-bit pel, because ColorToPel can use a palette index directly as the pel.
constexpr ULONG MAX_PALETTE_ENTRIES = 256;

// Gives the RGB of a system colour index. The window manager's answer has priority; the switch is
// the fallback for a program linked without it.
ULONG SystemColor(LONG index)
{
    // The declaration is weak, so the address is null when nothing linked defines the function.
    // The test has to come before the call.
    if (WinQuerySysColor != nullptr) {
        return (ULONG)WinQuerySysColor(1, index, 0) & 0xFFFFFF;
    }
    switch (index) {
    case SYSCLR_APPWORKSPACE: return 0xFFFFE0;
    case SYSCLR_INACTIVEBORDER: return 0xCCCCCC;
    case SYSCLR_ACTIVEBORDER: return 0xFFFF80;
    case SYSCLR_TITLETEXT: return 0xFFFFFF;
    case SYSCLR_WINDOW: return 0xFFFFFF;
    case SYSCLR_MENU: return 0xCCCCCC;
    case SYSCLR_INACTIVETITLE: return 0xCCCCCC;
    case SYSCLR_ACTIVETITLE: return 0x000080;
    case SYSCLR_BACKGROUND: return 0x008080;
    case SYSCLR_SCROLLBAR: return 0xC0C0C0;
    case SYSCLR_INACTIVETITLETEXT: return 0x808080;
    case SYSCLR_INACTIVETITLETEXTBGND: return 0xC0C0C0;
    case SYSCLR_HILITEBACKGROUND: return 0x808080;
    case SYSCLR_HILITEFOREGROUND: return 0xFFFFFF;
    case SYSCLR_BUTTONDARK: return 0x808080;
    case SYSCLR_BUTTONMIDDLE: return 0xCCCCCC;
    case SYSCLR_BUTTONLIGHT: return 0xFFFFFF;
    case SYSCLR_MENUDISABLEDTEXT: return 0x808080;
    }
    // An index in the system range that has no case above still counts as valid and comes out
    // black.
    return 0x000000;
}

// Pel 0 is black and pel 1 is white. CacheFor picks its slot by the table's size and recognises a
// table by its address, so this must stay one static object with two entries.
const std::vector<ULONG> &MonoTable()
{
    static const std::vector<ULONG> TABLE = {0x000000, 0xFFFFFF};
    return TABLE;
}

const std::vector<ULONG> &Table16()
{
    static const std::vector<ULONG> TABLE(FIXED_TABLE16, FIXED_TABLE16 + 16);
    return TABLE;
}

}  // namespace

// Builds the 256-colour table once: 16 default colours, a 6 x 6 x 6 colour cube (216) and 24
// greys. EnsureScreen copies it to the physical palette of an 8-bit display, and SurfaceColors
// uses it directly when there is no physical palette.
const std::vector<ULONG> &DefaultPalette256()
{
    static const std::vector<ULONG> TABLE = [] {
        std::vector<ULONG> pal(DEFAULT_COLOR_TABLE, DEFAULT_COLOR_TABLE + 16);
        static const ULONG LEVELS[6] = {0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF};
        // Blue varies fastest, so a cube colour sits at 16 + 36r + 6g + b with levels 0 to 5. Pure
        // red (5, 0, 0) is entry 196.
        for (ULONG r : LEVELS) {
            for (ULONG g : LEVELS) {
                for (ULONG b : LEVELS) {
                    pal.push_back(r << 16 | g << 8 | b);
                }
            }
        }
        // Entries 232 to 255 run evenly from black to white: 232 gives 0, 233 gives 255 / 23 = 11,
        // and 255 gives 255. The subtraction relies on the table already holding exactly 232
        // entries.
        while (pal.size() < 256) {
            ULONG v = (ULONG)(pal.size() - 232) * 255 / 23;
            pal.push_back(v << 16 | v << 8 | v);
        }
        return pal;
    }();
    return TABLE;
}

namespace {

/* Nearest-colour look-ups on indexed surfaces are cached per table. */
struct NearestCache {
    // Identifies the table by address, not by content. Changing a table in place therefore calls
    // for ForgetNearest.
    const std::vector<ULONG> *table = nullptr;
    // Holds the full RGB, since many colours share one of the 4096 slots.
    std::array<ULONG, 4096> key{};
    std::array<ULONG, 4096> value{};
    // Needed because a zeroed key would otherwise look like a cached answer for black.
    std::array<bool, 4096> used{};
};

// Returns the cache that belongs to a table, taking over a slot if the table has none. Slots 0 and
// 1 serve the 2-entry and 16-entry tables; other sizes share slot 2, so switching between the
// default and physical palettes drops the earlier answers. The caches are shared and have no lock
// of their own.
NearestCache &CacheFor(const std::vector<ULONG> &table)
{
    static NearestCache caches[3];
    for (NearestCache &c : caches) {
        if (c.table == &table) {
            return c;
        }
    }
    NearestCache &c = caches[table.size() == 2 ? 0 : table.size() == 16 ? 1 : 2];
    c.table = &table;
    // The old answers are pel values for a different table.
    c.used.fill(false);
    return c;
}

// These values mean the same in index mode and RGB mode, so they must be tested before a colour is
// treated as an index or an RGB value.
bool IsSpecial(LONG color)
{
    return color == CLR_DEFAULT || color == CLR_WHITE || color == CLR_BLACK
        || color == CLR_TRUE || color == CLR_FALSE
        || (color >= SYSCLR_FIRST && color <= SYSCLR_LAST);
}

// A selected palette hides the logical colour table completely. An index past the end gives black,
// and so does a negative one, because the cast to size_t makes it huge.
ULONG TableColor(const PresSpace &ps, LONG index)
{
    if (ps.palette != nullptr) {
        const std::vector<ULONG> &e = ps.palette->entries;
        return (size_t)index < e.size() ? e[(size_t)index] : 0;
    }
    return (size_t)index < ps.colorTable.size() ? ps.colorTable[(size_t)index] : 0;
}

bool DisplayHasPalette()
{
    return ScreenBitmap().bitCount == 8;
}

// Os2ScreenRealizePalette edits the physical palette in place. Its address stays the same, so
// CacheFor would go on returning matches for the old colours without this.
void ForgetNearest()
{
    NearestCache &c = CacheFor(State().physPalette);
    c.used.fill(false);
}

}  // namespace

// Finds the entry with the smallest squared RGB distance. Ties go to the lowest index, and an
// empty table gives 0. For example, 0xFE0000 against FIXED_TABLE16 gives 12, at distance 1.
ULONG NearestInTable(const ULONG *table, size_t count, ULONG rgb)
{
    LONG r = (LONG)(rgb >> 16 & 0xFF), g = (LONG)(rgb >> 8 & 0xFF), b = (LONG)(rgb & 0xFF);
    ULONG best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the first entry always replaces
    // this start value.
    LONG bestDistance = 0x7FFFFFFF;
    for (size_t i = 0; i < count; i++) {
        LONG dr = (LONG)(table[i] >> 16 & 0xFF) - r;
        LONG dg = (LONG)(table[i] >> 8 & 0xFF) - g;
        LONG db = (LONG)(table[i] & 0xFF) - b;
        LONG d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = (ULONG)i;
            if (d == 0) {
                break;
            }
        }
    }
    return best;
}

// Chooses the colour table of an indexed surface. 24-bit pels hold their colour themselves, so
// PelToRGB and NearestPel deal with that depth before calling here.
const std::vector<ULONG> &SurfaceColors(const Bitmap &bm)
{
    switch (bm.bitCount) {
    case 1: return MonoTable();
    case 4: return Table16();
    default: {
        const std::vector<ULONG> &phys = State().physPalette;
        // The physical palette is filled only when the display is 8-bit. On other displays an
        // 8-bit bitmap falls back to the default palette.
        return phys.empty() ? DefaultPalette256() : phys;
    }
    }
}

// The reverse of NearestPel. A pel beyond the end of the table reads as black.
ULONG PelToRGB(const Bitmap &bm, ULONG pel)
{
    if (bm.bitCount == 24) {
        return pel & 0xFFFFFF;
    }
    const std::vector<ULONG> &table = SurfaceColors(bm);
    return pel < table.size() ? table[pel] : 0;
}

// Converts an RGB value to the pel that shows it best on this bitmap, remembering answers because
// a miss searches the whole table.
ULONG NearestPel(const Bitmap &bm, ULONG rgb)
{
    rgb &= 0xFFFFFF;
    if (bm.bitCount == 24) {
        return rgb;
    }
    const std::vector<ULONG> &table = SurfaceColors(bm);
    NearestCache &c = CacheFor(table);
    // Folds the upper 12 bits onto the lower 12. 0xFF0000 and 0x000FF0 both land in slot 0xFF0,
    // which is why the full key is compared; on a collision the newer colour overwrites the older.
    size_t slot = (rgb ^ rgb >> 12) & 4095;
    if (c.used[slot] && c.key[slot] == rgb) {
        return c.value[slot];
    }
    ULONG pel = NearestInTable(table.data(), table.size(), rgb);
    c.used[slot] = true;
    c.key[slot] = rgb;
    c.value[slot] = pel;
    return pel;
}

// Tells whether a colour attribute can be used in this space's present mode. ColorToRGB does not
// report bad values but masks them or returns black, so a caller that must reject them has to ask
// here first.
bool ValidColor(const PresSpace &ps, LONG color)
{
    if (IsSpecial(color)) {
        return true;
    }
    if (ps.rgbMode) {
        return color >= 0 && color <= 0xFFFFFF;
    }
    size_t size = ps.palette ? ps.palette->entries.size() : ps.colorTable.size();
    return color >= 0 && (size_t)color < size;
}

// Resolves a colour attribute without regard to the surface. The special values come first because
// they hold in RGB mode too; after them the value is either an RGB colour or an index into the
// palette or table.
ULONG ColorToRGB(const PresSpace &ps, LONG color, ColorUse use)
{
    switch (color) {
    // The one value whose result depends on the use: white as a background, black otherwise.
    case CLR_DEFAULT: return use == ColorUse::BACKGROUND ? RGB_WHITE : 0x000000;
    case CLR_WHITE:
    case CLR_TRUE: return RGB_WHITE;
    case CLR_BLACK:
    case CLR_FALSE: return 0x000000;
    }
    if (color >= SYSCLR_FIRST && color <= SYSCLR_LAST) {
        return SystemColor(color);
    }
    if (ps.rgbMode) {
        return (ULONG)color & 0xFFFFFF;
    }
    return TableColor(ps, color);
}

// Turns a colour attribute into the pel value to store in the target. The cases are ordered: raw
// bit patterns, then the monochrome rule, then direct palette indexes, and finally nearest-colour
// matching.
ULONG ColorToPel(const PresSpace &ps, const Bitmap &target, LONG color, ColorUse use)
{
    // CLR_FALSE and CLR_TRUE stand for bit patterns here, not black and white. With the default
    // 256-colour palette, matching white would give pel 0, so CLR_TRUE must not reach NearestPel.
    if (color == CLR_FALSE) {
        return 0;
    }
    if (color == CLR_TRUE) {
        return target.PelMask();
    }
    if (target.bitCount == 1) {
        /* Pels of the background colour are 0, all others 1. */
        if (use == ColorUse::BACKGROUND) {
            return 0;
        }
        // The comparison is on resolved RGB, so different attributes with one colour count as
        // equal. The image primitive's background serves as the reference whichever primitive is
        // drawn. On a white background, red gives 1 and CLR_WHITE gives 0.
        ULONG back = ColorToRGB(ps, ps.prim[IMAGE_PRIM].backColor, ColorUse::BACKGROUND);
        return ColorToRGB(ps, color, ColorUse::FOREGROUND) == back ? 0 : 1;
    }
    // The palette index itself is the pel, matching Os2ScreenRealizePalette, which copies entry i
    // to physical entry i. Negative system colours have no index and go on to nearest matching.
    if (target.bitCount == 8 && ps.palette != nullptr && !ps.rgbMode && color >= 0
        && DisplayHasPalette()) {
        return (ULONG)color & 0xFF;
    }
    return NearestPel(target, ColorToRGB(ps, color, use));
}

}  // namespace os2gpi

using namespace os2gpi;

namespace {

// Returns to index mode with the 16 default colours. A selected palette stays selected and still
// takes priority over the table.
void ResetTable(PresSpace &ps)
{
    ps.rgbMode = false;
    ps.tableLoaded = false;
    ps.colorTable.assign(DEFAULT_COLOR_TABLE, DEFAULT_COLOR_TABLE + 16);
}

// A space with no bitmap is answered for as if it drew on the display.
Bitmap &DeviceSurface(const PresSpace &ps)
{
    return ps.bitmap != nullptr ? *ps.bitmap : ScreenBitmap();
}

// Shared check for creating and changing palettes. It writes the error only on failure, so the
// caller's initial PMERR_OK survives success.
bool ValidPaletteTable(ULONG ulFormat, ULONG ulStart, ULONG ulCount, const ULONG *table,
    ERRORID *error)
{
    if (ulFormat != LCOLF_CONSECRGB) {
        *error = PMERR_INV_COLOR_FORMAT;
        return false;
    }
    // The start is tested first so that the subtraction can't wrap. Start 250 with count 6 passes;
    // count 7 does not.
    if (ulStart >= MAX_PALETTE_ENTRIES || ulCount > MAX_PALETTE_ENTRIES - ulStart) {
        *error = PMERR_INV_COLOR_START_INDEX;
        return false;
    }
    if (ulCount > 0 && table == nullptr) {
        *error = PMERR_INV_COLOR_DATA;
        return false;
    }
    return true;
}

}  // namespace

OS2_EXTERN_C_BEGIN

BOOL OS2API GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat,
    LONG lStart, LONG lCount, PLONG alTable)
{
    // Loads or resets the logical colour table. Arguments for a table load are checked in full
    // before the space is altered, so a failed load leaves the old table; the RGB and default
    // formats return before start, count and array are examined.
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (flOptions & ~(ULONG)(LCOL_RESET | LCOL_REALIZABLE | LCOL_PURECOLOR
            | LCOL_OVERRIDE_DEFAULT_COLORS)) {
        return Fail(PMERR_INV_COLOR_OPTIONS, FALSE);
    }
    switch (lFormat) {
    case LCOLF_RGB:
        ps->rgbMode = true;
        return TRUE;
    case LCOLF_DEFAULT:
        ResetTable(*ps);
        return TRUE;
    case LCOLF_CONSECRGB:
    case LCOLF_INDRGB:
        break;
    default:
        return Fail(PMERR_INV_COLOR_FORMAT, FALSE);
    }
    if (lCount < 0 || (lCount > 0 && alTable == nullptr)
        || (lFormat == LCOLF_INDRGB && lCount % 2 != 0)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    // The sum is made in size_t so that large LONG values can't overflow. Start 65535 with count 1
    // is the last position allowed.
    if (lFormat == LCOLF_CONSECRGB
        && (lStart < 0 || (size_t)lStart + (size_t)lCount > MAX_TABLE_ENTRIES)) {
        return Fail(PMERR_INV_COLOR_START_INDEX, FALSE);
    }
    if (lFormat == LCOLF_INDRGB) {
        // A separate pass over the indexes, so that a bad pair late in the array can't leave the
        // table half loaded.
        for (LONG i = 0; i < lCount; i += 2) {
            if (alTable[i] < 0 || (size_t)alTable[i] >= MAX_TABLE_ENTRIES) {
                return Fail(PMERR_INV_COLOR_INDEX, FALSE);
            }
        }
    }
    // Leaving RGB mode starts again from the defaults. Without either condition, the new entries
    // are laid over those already loaded.
    if ((flOptions & LCOL_RESET) || ps->rgbMode) {
        ResetTable(*ps);
    }
    // Grows the table on demand and fills the gap with black: setting index 20 in a 16-entry table
    // makes it 21 long, with 16 to 19 black.
    auto setEntry = [&ps](size_t index, LONG rgb) {
        if (index >= ps->colorTable.size()) {
            ps->colorTable.resize(index + 1, 0);
        }
        ps->colorTable[index] = (ULONG)rgb & 0xFFFFFF;
    };
    if (lFormat == LCOLF_CONSECRGB) {
        for (LONG i = 0; i < lCount; i++) {
            setEntry((size_t)lStart + (size_t)i, alTable[i]);
        }
    } else {
        for (LONG i = 0; i < lCount; i += 2) {
            setEntry((size_t)alTable[i], alTable[i + 1]);
        }
    }
    // Must follow ResetTable, which clears the flag. GpiQueryColorData reports it as the table's
    // format.
    ps->tableLoaded = true;
    return TRUE;
}

// Copies table entries from lStart on and returns the number of LONGs written, not of colours. A
// start beyond the table gives 0, and RGB mode has no table to copy, so it returns QLCT_RGB.
LONG OS2API GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart,
    LONG lCount, PLONG alArray)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return QLCT_ERROR;
    }
    if (ps->rgbMode) {
        return QLCT_RGB;
    }
    if (lStart < 0 || lCount < 0 || (lCount > 0 && alArray == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (LONG)QLCT_ERROR);
    }
    bool pairs = (flOptions & LCOLOPT_INDEX) != 0;
    LONG n = 0;
    for (size_t i = (size_t)lStart; i < ps->colorTable.size(); i++) {
        if (pairs) {
            // An index and its colour are written together or not at all. With lCount 5, two pairs
            // are stored and 4 is returned.
            if (n + 2 > lCount) {
                break;
            }
            alArray[n++] = (LONG)i;
        } else if (n + 1 > lCount) {
            break;
        }
        alArray[n++] = (LONG)ps->colorTable[i];
    }
    return n;
}

BOOL OS2API GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lCount < 0 || (lCount > 0 && alArray == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    // In order: the format, the lowest index, the highest index (15 for the default table) and a
    // zero.
    LONG data[4] = {
        (LONG)(ps->rgbMode ? LCOLF_RGB : ps->tableLoaded ? LCOLF_CONSECRGB : LCOLF_DEFAULT),
        0,
        (LONG)ps->colorTable.size() - 1,
        0,
    };
    for (LONG i = 0; i < lCount; i++) {
        // Elements after the fourth are cleared, so the caller's whole array is defined.
        alArray[i] = i < 4 ? data[i] : 0;
    }
    return TRUE;
}

// Converts the colour to a pel of the space's surface and back, which gives the colour that
// surface would show. On a 4-bit surface 0xFE0000 becomes pel 12 and returns as 0xFF0000; on a
// 24-bit one it returns unchanged.
LONG OS2API GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    if (lRgbIn < 0 || lRgbIn > 0xFFFFFF) {
        return Fail(PMERR_INV_COLOR_DATA, (LONG)GPI_ALTERROR);
    }
    const Bitmap &surface = DeviceSurface(*ps);
    return (LONG)PelToRGB(surface, NearestPel(surface, (ULONG)lRgbIn));
}

LONG OS2API GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    if (lRgbColor < 0 || lRgbColor > 0xFFFFFF) {
        return Fail(PMERR_INV_COLOR_DATA, (LONG)GPI_ALTERROR);
    }
    // In RGB mode the colour attribute is the RGB value, so the colour is its own index.
    if (ps->rgbMode) {
        return lRgbColor;
    }
    const std::vector<ULONG> &table = ps->palette ? ps->palette->entries : ps->colorTable;
    return (LONG)NearestInTable(table.data(), table.size(), (ULONG)lRgbColor);
}

LONG OS2API GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    // Checked first because ColorToRGB would turn a bad index into black, which the caller
    // couldn't tell from a real answer.
    if (!ValidColor(*ps, lColorIndex)) {
        return Fail(PMERR_INV_COLOR_INDEX, (LONG)GPI_ALTERROR);
    }
    return (LONG)ColorToRGB(*ps, lColorIndex, ColorUse::FOREGROUND);
}

HPAL OS2API GpiCreatePalette(HAB hab, ULONG flOptions, ULONG ulFormat,
    ULONG ulCount, const ULONG *aulTable)
{
    Guard g(State().lock);
    ERRORID error = PMERR_OK;
    // A zero count stops here with error still PMERR_OK, which is how the next line knows to
    // report the count instead.
    if (ulCount == 0 || !ValidPaletteTable(ulFormat, 0, ulCount, aulTable, &error)) {
        return Fail(error ? error : PMERR_INV_LENGTH_OR_COUNT, (HPAL)0);
    }
    auto pal = std::make_unique<Palette>();
    pal->handle = NewHandle(HandleKind::PALETTE);
    for (ULONG i = 0; i < ulCount; i++) {
        pal->entries.push_back(aulTable[i] & 0xFFFFFF);
    }
    // The handle is copied out first, because pal is empty after the move into the map.
    HPAL h = pal->handle;
    State().palettes[h] = std::move(pal);
    return h;
}

BOOL OS2API GpiDeletePalette(HPAL hpal)
{
    auto pal = LockPalette(hpal);
    if (pal == nullptr) {
        return FALSE;
    }
    // Presentation spaces keep plain pointers to their palette, so erasing a selected one would
    // leave them dangling. GpiSelectPalette maintains this count.
    if (pal->selectCount > 0) {
        return Fail(PMERR_PALETTE_SELECTED, FALSE);
    }
    State().palettes.erase(hpal);
    return TRUE;
}

// Selects a palette, or none for handle 0, and returns the previous handle (0 if there was none).
// The new palette is looked up before the old one is released, so a bad handle changes nothing.
HPAL OS2API GpiSelectPalette(HPS hps, HPAL hpal)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return (HPAL)PAL_ERROR;
    }
    Palette *pal = nullptr;
    if (hpal != 0 && (pal = FindPalette(hpal)) == nullptr) {
        return (HPAL)PAL_ERROR;
    }
    HPAL previous = ps->palette ? ps->palette->handle : 0;
    // Release comes before select, so selecting the same palette again leaves its count as it was.
    if (ps->palette != nullptr) {
        ps->palette->selectCount--;
    }
    ps->palette = pal;
    if (pal != nullptr) {
        pal->selectCount++;
    }
    return previous;
}

HPAL OS2API GpiQueryPalette(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return (HPAL)PAL_ERROR;
    }
    return ps->palette ? ps->palette->handle : 0;
}

// Copies palette entries and returns how many were stored. The presentation space is optional and
// only has its handle checked.
LONG OS2API GpiQueryPaletteInfo(HPAL hpal, HPS hps, ULONG flOptions,
    ULONG ulStart, ULONG ulCount, PULONG aulArray)
{
    auto pal = LockPalette(hpal);
    if (pal == nullptr) {
        return PAL_ERROR;
    }
    if (hps != 0 && FindPS(hps) == nullptr) {
        return PAL_ERROR;
    }
    if (ulCount > 0 && aulArray == nullptr) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (LONG)PAL_ERROR);
    }
    // A start equal to the size is allowed and gives 0. Anything larger would make the subtraction
    // below wrap.
    if (ulStart > pal->entries.size()) {
        return Fail(PMERR_INV_COLOR_START_INDEX, (LONG)PAL_ERROR);
    }
    // With 256 entries, start 250 and count 10, six entries are copied.
    ULONG n = std::min<ULONG>(ulCount, (ULONG)pal->entries.size() - ulStart);
    for (ULONG i = 0; i < n; i++) {
        aulArray[i] = pal->entries[ulStart + i];
    }
    return (LONG)n;
}

// Replaces entries in the palette record, extending it with black if needed. The display's colours
// stay as they are until Os2ScreenRealizePalette copies the entries over.
BOOL OS2API GpiSetPaletteEntries(HPAL hpal, ULONG ulFormat, ULONG ulStart,
    ULONG ulCount, const ULONG *aulTable)
{
    auto pal = LockPalette(hpal);
    if (pal == nullptr) {
        return FALSE;
    }
    ERRORID error = PMERR_OK;
    if (!ValidPaletteTable(ulFormat, ulStart, ulCount, aulTable, &error)) {
        return Fail(error, FALSE);
    }
    if (ulStart + ulCount > pal->entries.size()) {
        pal->entries.resize(ulStart + ulCount, 0);
    }
    for (ULONG i = 0; i < ulCount; i++) {
        pal->entries[ulStart + i] = aulTable[i] & 0xFFFFFF;
    }
    return TRUE;
}

// Copies the selected palette into the display's physical palette, index for index, and returns
// how many entries differed. Physical entries past the palette's end keep their colours. Without
// an 8-bit display or a selected palette nothing changes and the result is 0.
LONG OS2API Os2ScreenRealizePalette(HPS hps, PULONG pcclr)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return PAL_ERROR;
    }
    ULONG changed = 0;
    std::vector<ULONG> &phys = State().physPalette;
    // DisplayHasPalette creates the screen if need be, which also fills the physical palette. phys
    // is a reference, so the loop sees the filled table.
    if (DisplayHasPalette() && ps->palette != nullptr) {
        const std::vector<ULONG> &entries = ps->palette->entries;
        for (size_t i = 0; i < entries.size() && i < phys.size(); i++) {
            if (phys[i] != entries[i]) {
                phys[i] = entries[i];
                changed++;
            }
        }
        if (changed > 0) {
            ForgetNearest();
        }
    }
    if (pcclr != nullptr) {
        *pcclr = changed;
    }
    return (LONG)changed;
}

OS2_EXTERN_C_END
