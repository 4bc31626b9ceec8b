/*
 * gpidevice.cpp --
 *
 *	The engine's state and handles, the thread's PM error, the display
 *	(its settings, capabilities and the screen bitmap), device contexts
 *	and the screen presentation spaces the window manager hands out.
 */

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpiint.h"

namespace os2gpi {

namespace {

// One value for each thread, so an error raised on one thread can't overwrite another's. It stays
// until Os2PmTakeLastError collects it or a later error replaces it.
thread_local ERRORID lastError = PMERR_OK;

constexpr LONG DEFAULT_SCREEN_CX = 1024;
constexpr LONG DEFAULT_SCREEN_CY = 768;
constexpr LONG MAX_SCREEN_SIDE = 16384;
// 96 pels per inch expressed per metre: 96 / 0.0254 is about 3780. It should stay in step with
// FONT_RESOLUTION.
constexpr LONG PELS_PER_METRE = 3780;
constexpr LONG FONT_RESOLUTION = 96;

// The initial values stand whenever an environment variable is absent or refused.
struct DisplaySettings {
    LONG cx = DEFAULT_SCREEN_CX;
    LONG cy = DEFAULT_SCREEN_CY;
    ULONG depth = 24;
};

// Reads the screen size and depth from the environment. A bad value is reported on stderr and the
// default kept, so a typing mistake doesn't stop the program.
DisplaySettings ReadSettings()
{
    DisplaySettings s;
    if (const char *size = getenv("OS2_SCREEN")) {
        long cx = 0, cy = 0;
        // Catches trailing text: "800x600" converts two items, while "800x600x" converts three and
        // is refused.
        char extra = 0;
        // The limits are applied to the long values before they are narrowed to LONG.
        if (sscanf(size, "%ldx%ld%c", &cx, &cy, &extra) == 2 && cx > 0 && cy > 0
            && cx <= MAX_SCREEN_SIDE && cy <= MAX_SCREEN_SIDE) {
            s.cx = (LONG)cx;
            s.cy = (LONG)cy;
        } else {
            fprintf(stderr, "os2sys: OS2_SCREEN \"%s\" is not WIDTHxHEIGHT; using %ldx%ld\n",
                size, (long)s.cx, (long)s.cy);
        }
    }
    if (const char *depth = getenv("OS2_DEPTH")) {
        // Whole strings are compared, so atoi sees just these three spellings; "08" is refused.
        if (strcmp(depth, "24") == 0 || strcmp(depth, "8") == 0 || strcmp(depth, "4") == 0) {
            s.depth = (ULONG)atoi(depth);
        } else {
            fprintf(stderr, "os2sys: OS2_DEPTH \"%s\" is not 24, 8 or 4; using 24\n", depth);
        }
    }
    return s;
}

/* The settings are read once; the screen's size is known before its pels
   exist. */
const DisplaySettings &CurrentSettings()
{
    static const DisplaySettings SETTINGS = ReadSettings();
    return SETTINGS;
}

// Creates the screen bitmap, the physical palette and the screen device context together on first
// use. st.screen marks that this has been done. It changes shared state without locking, so the
// caller must hold State().lock.
void EnsureScreen(GpiState &st)
{
    if (st.screen) {
        return;
    }
    const DisplaySettings &s = CurrentSettings();
    auto bm = std::make_unique<Bitmap>();
    bm->Allocate(s.cx, s.cy, s.depth);
    bm->isScreen = true;
    st.screen = std::move(bm);
    // At other depths the physical palette stays empty, which SurfaceColors takes as the sign to
    // use the default one.
    if (s.depth == 8) {
        st.physPalette = DefaultPalette256();
    }
    auto dc = std::make_unique<DevContext>();
    dc->handle = NewHandle(HandleKind::DC);
    dc->kind = DcKind::SCREEN;
    // The plain pointer is taken before ownership moves to the map. It stays valid because the
    // record itself doesn't move and DevCloseDC refuses to close the screen's context.
    st.screenDC = dc.get();
    st.dcs[dc->handle] = std::move(dc);
}

// Common look-up behind the Find functions. A miss sets the given error, so callers can simply
// return. The map keeps ownership, and the pointer is good only until the record is erased.
template <typename T>
T *FindIn(std::unordered_map<LHANDLE, std::unique_ptr<T>> &table, LHANDLE h, ERRORID error)
{
    auto it = table.find(h);
    if (it == table.end()) {
        SetError(error);
        return nullptr;
    }
    return it->second.get();
}

}  // namespace

GpiState &State()
{
    static GpiState *st = new GpiState;	/* lives as long as the process */
    return *st;
}

// The kind goes above bit 40 and a running serial below it, so handles of different kinds differ:
// kind 2 with serial 5 gives 0x20000000005. The serial is advanced without a lock here, so the
// caller must hold one.
LHANDLE NewHandle(HandleKind kind)
{
    GpiState &st = State();
    return (LHANDLE)((uint64_t)kind << 40 | st.nextSerial++);
}

DevContext *FindDC(HDC hdc)
{
    return FindIn(State().dcs, hdc, PMERR_INV_HDC);
}

// Remembers the last space found, so that repeated calls on one handle skip the map. Failed
// look-ups aren't remembered.
PresSpace *FindPS(HPS hps)
{
    GpiState &st = State();
    // Zero in lastSpace means nothing is remembered, so handle 0 must go on to the map and fail
    // there.
    if (hps != 0 && hps == st.lastSpace) {
        return st.lastSpaceRecord;
    }
    PresSpace *ps = FindIn(st.spaces, hps, PMERR_INV_HPS);
    if (ps != nullptr) {
        st.lastSpace = hps;
        st.lastSpaceRecord = ps;
    }
    return ps;
}

// Erases a space from the map. The remembered pointer is cleared first; otherwise FindPS would go
// on returning the destroyed record.
void ForgetPS(HPS hps)
{
    GpiState &st = State();
    if (st.lastSpace == hps) {
        st.lastSpace = 0;
        st.lastSpaceRecord = nullptr;
    }
    st.spaces.erase(hps);
}

Bitmap *FindBitmap(HBITMAP hbm)
{
    return FindIn(State().bitmaps, hbm, PMERR_INV_HBITMAP);
}

Region *FindRegion(HRGN hrgn)
{
    return FindIn(State().regions, hrgn, PMERR_INV_HRGN);
}

Palette *FindPalette(HPAL hpal)
{
    return FindIn(State().palettes, hpal, PMERR_INV_HPAL);
}

// Takes the engine lock, looks the handle up and returns both together, so the record can't be
// erased by another thread while the caller uses it. The result may hold a null record, which
// callers must test. The mutex is recursive, so a call holding it may make another that locks
// again.
template <typename T>
static Locked<T> LockWith(T *(*find)(LHANDLE), LHANDLE handle)
{
    std::unique_lock<std::recursive_mutex> held(State().lock);
    T *record = find(handle);
    return Locked<T>(std::move(held), record);
}

Locked<DevContext> LockDC(HDC hdc) { return LockWith<DevContext>(FindDC, hdc); }
Locked<PresSpace> LockPS(HPS hps) { return LockWith<PresSpace>(FindPS, hps); }
Locked<Bitmap> LockBitmap(HBITMAP hbm) { return LockWith<Bitmap>(FindBitmap, hbm); }
Locked<Region> LockRegion(HRGN hrgn) { return LockWith<Region>(FindRegion, hrgn); }
Locked<Palette> LockPalette(HPAL hpal) { return LockWith<Palette>(FindPalette, hpal); }

// Creates the screen on first use, so whichever call comes first pays for it. Hold State().lock,
// as for EnsureScreen.
Bitmap &ScreenBitmap()
{
    GpiState &st = State();
    EnsureScreen(st);
    return *st.screen;
}

// Answers one capability, derived from the screen bitmap where it depends on size or depth. An
// index without a case gives 0, which lets DevQueryCaps fill a range without gaps.
LONG DeviceCaps(LONG index)
{
    const Bitmap &screen = ScreenBitmap();
    bool palette = screen.bitCount == 8;
    switch (index) {
    case CAPS_FAMILY: return 3;
    case CAPS_IO_CAPS: return 2;
    case CAPS_TECHNOLOGY: return CAPS_TECH_RASTER_DISPLAY;
    case CAPS_DRIVER_VERSION: return 0x100;
    case CAPS_HEIGHT: return screen.cy;
    case CAPS_WIDTH: return screen.cx;
    // Uses the 8 x 16 character cell reported below: the default 1024 x 768 screen gives 48 rows
    // and 128 columns.
    case CAPS_HEIGHT_IN_CHARS: return screen.cy / 16;
    case CAPS_WIDTH_IN_CHARS: return screen.cx / 8;
    case CAPS_VERTICAL_RESOLUTION: return PELS_PER_METRE;
    case CAPS_HORIZONTAL_RESOLUTION: return PELS_PER_METRE;
    case CAPS_CHAR_HEIGHT: return 16;
    case CAPS_CHAR_WIDTH: return 8;
    case CAPS_SMALL_CHAR_HEIGHT: return 8;
    case CAPS_SMALL_CHAR_WIDTH: return 8;
    // Two to the power of the depth: 16 for 4 bits, 256 for 8. The 24-bit value is written out as
    // 2 to the 24th.
    case CAPS_COLORS: return screen.bitCount == 24 ? 16777216 : 1 << screen.bitCount;
    case CAPS_COLOR_PLANES: return 1;
    case CAPS_COLOR_BITCOUNT: return (LONG)screen.bitCount;
    case CAPS_COLOR_TABLE_SUPPORT: return 1;
    case CAPS_MOUSE_BUTTONS: return 3;
    case CAPS_FOREGROUND_MIX_SUPPORT: return 0x7F;
    case CAPS_BACKGROUND_MIX_SUPPORT: return 0x3F;
    case CAPS_VIO_LOADABLE_FONTS: return 0;
    case CAPS_WINDOW_BYTE_ALIGNMENT: return 0;
    case CAPS_BITMAP_FORMATS: return 4;
    case CAPS_RASTER_CAPS: return CAPS_RASTER_BITBLT | CAPS_RASTER_BANDING
        | CAPS_RASTER_BITBLT_SCALING | CAPS_RASTER_SET_PEL;
    case CAPS_MARKER_HEIGHT: return 8;
    case CAPS_MARKER_WIDTH: return 8;
    case CAPS_DEVICE_FONTS: return 0;
    case CAPS_GRAPHICS_SUBSET: return 0;
    case CAPS_GRAPHICS_VERSION: return 0;
    case CAPS_GRAPHICS_VECTOR_SUBSET: return 0;
    case CAPS_DEVICE_WINDOWING: return 0;
    case CAPS_ADDITIONAL_GRAPHICS: return palette ? CAPS_PALETTE_MANAGER : 0;
    case CAPS_PHYS_COLORS: return screen.bitCount == 24 ? 16777216 : palette ? 262144 : 16;
    case CAPS_COLOR_INDEX: return screen.bitCount == 4 ? 15 : 255;
    case CAPS_GRAPHICS_CHAR_WIDTH: return 8;
    case CAPS_GRAPHICS_CHAR_HEIGHT: return 16;
    case CAPS_HORIZONTAL_FONT_RES: return FONT_RESOLUTION;
    case CAPS_VERTICAL_FONT_RES: return FONT_RESOLUTION;
    case CAPS_DEVICE_FONT_SIM: return 0;
    case CAPS_LINEWIDTH_THICK: return 2;
    }
    return 0;
}

}  // namespace os2gpi

using namespace os2gpi;

namespace {

// Accepts open data that names the display, in upper or lower case, or names no driver. The name
// is the second pointer, so the count must be at least 2 before it is read.
bool IsDisplayDriver(LONG count, PDEVOPENDATA data)
{
    if (count < 2 || data == nullptr) {
        return true;	/* no driver named: the display */
    }
    const char *driver = data[1];
    return driver == nullptr || strcasecmp(driver, "DISPLAY") == 0;
}

// Replaces the origin and the visible region; nothing of the old clip is kept. A null clip counts
// as zero rectangles whatever cRects says.
void SetScreenClip(PresSpace &ps, LONG xOrigin, LONG yOrigin, const RECTL *clip, ULONG cRects)
{
    ps.xOrigin = xOrigin;
    ps.yOrigin = yOrigin;
    ps.visible = RectSet::FromRects(clip, clip ? cRects : 0);
}

}  // namespace

OS2_EXTERN_C_BEGIN

void OS2API Os2PmSetLastError(ULONG errorId)
{
    lastError = errorId;
}

// Reading clears the error, so a second call returns PMERR_OK unless something failed in between.
ULONG OS2API Os2PmTakeLastError(void)
{
    ERRORID e = lastError;
    lastError = PMERR_OK;
    return e;
}

// Opens a memory device context; other types are refused. The compatible context is only checked
// to exist, and nothing is copied from it.
HDC OS2API DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount,
    PDEVOPENDATA pdopData, HDC hdcComp)
{
    Guard g(State().lock);
    // Called for its side effect: the screen and its device context exist before another context
    // is made.
    ScreenBitmap();
    if (lType != OD_MEMORY) {
        return Fail(PMERR_INV_DC_TYPE, (HDC)DEV_ERROR);
    }
    if (lCount < 0 || (lCount > 0 && pdopData == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (HDC)DEV_ERROR);
    }
    if (!IsDisplayDriver(lCount, pdopData)) {
        return Fail(PMERR_INV_DC_DATA, (HDC)DEV_ERROR);
    }
    if (hdcComp != 0 && FindDC(hdcComp) == nullptr) {
        // FindDC has already set the error.
        return DEV_ERROR;
    }
    auto dc = std::make_unique<DevContext>();
    dc->handle = NewHandle(HandleKind::DC);
    dc->kind = DcKind::MEMORY;
    HDC h = dc->handle;
    State().dcs[h] = std::move(dc);
    return h;
}

HMF OS2API DevCloseDC(HDC hdc)
{
    auto dc = LockDC(hdc);
    if (dc == nullptr) {
        return DEV_ERROR;
    }
    // This context is shared by the screen's presentation spaces, and State().screenDC points to
    // it.
    if (dc->kind == DcKind::SCREEN) {
        return Fail(PMERR_NOT_CREATED_BY_DEVOPENDC, (HMF)DEV_ERROR);
    }
    // Erasing a context that still has a presentation space would leave that space with a dangling
    // pointer.
    if (dc->ps != nullptr) {
        return Fail(PMERR_HDC_BUSY, (HMF)DEV_ERROR);
    }
    State().dcs.erase(hdc);
    return DEV_OK;
}

// Fills the array with capabilities lStart onwards. The handle is only validated; the values are
// the display's for any device context.
BOOL OS2API DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray)
{
    Guard g(State().lock);
    if (FindDC(hdc) == nullptr) {
        return FALSE;
    }
    // Comparing with CAPS_COUNT - lStart avoids the overflow that lStart + lCount could cause. A
    // start equal to CAPS_COUNT passes with a count of 0.
    if (lStart < 0 || lCount < 0 || lStart > CAPS_COUNT || lCount > CAPS_COUNT - lStart
        || (lCount > 0 && alArray == nullptr)) {
        return Fail(PMERR_INV_DEVICE_CAPS_INDEX, FALSE);
    }
    for (LONG i = 0; i < lCount; i++) {
        alArray[i] = DeviceCaps(lStart + i);
    }
    return TRUE;
}

// Answers from the settings, so it neither creates the screen nor needs the lock.
BOOL OS2API Os2ScreenQuerySize(PSIZEL size)
{
    if (size == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    size->cx = CurrentSettings().cx;
    size->cy = CurrentSettings().cy;
    return TRUE;
}

BOOL OS2API Os2ScreenQuery(OS2SCREENINFO *info)
{
    Guard g(State().lock);
    if (info == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    const Bitmap &s = ScreenBitmap();
    // Points into the screen's own storage, not at a copy, so the caller sees later drawing. The
    // lock is released on return and doesn't cover the caller's reads.
    info->bits = s.bits.data();
    info->cx = s.cx;
    info->cy = s.cy;
    info->bitCount = s.bitCount;
    info->bytesPerRow = s.bytesPerRow;
    return TRUE;
}

// Uses the palette in force now, so on an 8-bit display the answer for a pel can change after a
// palette is realised.
ULONG OS2API Os2ScreenPelToRGB(ULONG pel)
{
    Guard g(State().lock);
    return PelToRGB(ScreenBitmap(), pel);
}

BOOL OS2API Os2ScreenReadRGB(LONG x, LONG y, LONG cx, PULONG prgb)
{
    Guard g(State().lock);
    const Bitmap &s = ScreenBitmap();
    // Written as x > s.cx - cx so that a large cx can't overflow a sum. After this test the loop
    // stays within the row.
    if (prgb == nullptr || x < 0 || y < 0 || cx < 0 || y >= s.cy || x > s.cx - cx) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    for (LONG i = 0; i < cx; i++) {
        prgb[i] = PelToRGB(s, GetPel(s, x + i, y));
    }
    return TRUE;
}

HDC OS2API Os2ScreenDC(void)
{
    Guard g(State().lock);
    // Without this, screenDC would still be null if no earlier call had created the screen.
    ScreenBitmap();
    return State().screenDC->handle;
}

// Makes a presentation space that draws straight on the screen bitmap, with the given origin and
// clip. Spaces made here share the one screen device context, and that context's ps field isn't
// set.
HPS OS2API Os2ScreenCreatePS(LONG xOrigin, LONG yOrigin, const RECTL *clip, ULONG cRects)
{
    Guard g(State().lock);
    if (cRects > 0 && clip == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, (HPS)GPI_ERROR);
    }
    Bitmap &screen = ScreenBitmap();
    auto ps = std::make_unique<PresSpace>();
    ps->handle = NewHandle(HandleKind::PS);
    ps->dc = State().screenDC;
    ps->micro = true;
    ps->onScreen = true;
    ps->bitmap = &screen;
    ps->size = {screen.cx, screen.cy};
    ResetAttributes(*ps);
    SetScreenClip(*ps, xOrigin, yOrigin, clip, cRects);
    HPS h = ps->handle;
    State().spaces[h] = std::move(ps);
    return h;
}

// Changes the origin and clip of an existing screen space and leaves its other attributes alone.
// Spaces not made for the screen are refused.
BOOL OS2API Os2ScreenSetPSClip(HPS hps, LONG xOrigin, LONG yOrigin, const RECTL *clip,
    ULONG cRects)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ps->onScreen || (cRects > 0 && clip == nullptr)) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    SetScreenClip(*ps, xOrigin, yOrigin, clip, cRects);
    return TRUE;
}

BOOL OS2API Os2ScreenDestroyPS(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ps->onScreen) {
        return Fail(PMERR_INV_HPS, FALSE);
    }
    // Runs while ps still holds the engine lock, which works because the mutex is recursive. The
    // record must not be used after this call.
    return GpiDestroyPS(hps);
}

// Installs the damage callback in place of the previous one, under the lock, so the change can't
// overlap other work done while holding it.
void OS2API Os2ScreenSetDamageProc(OS2DAMAGEPROC proc)
{
    Guard g(State().lock);
    State().damageProc = proc;
}

OS2_EXTERN_C_END
