/*
 * gpiint.h --
 *
 *	Internal records of the graphics engine: bitmaps (the surfaces every
 *	drawing call paints), device contexts, presentation spaces and their
 *	attributes, regions, palettes, and the raster core that turns shapes
 *	into spans of pels.  All state lives in the one GpiState record, kept
 *	by gpidevice.cpp.
 *
 *	Threads: every entry point that reaches a record holds the engine's
 *	one recursive lock (GpiState::lock, through LockPS and the other
 *	look-up helpers or a Guard) from the look-up until it returns, so
 *	calls run one at a time and a record found stays valid for the call;
 *	the damage procedure runs under that lock on the drawing thread and
 *	may call the engine again.  Only the thread's PM error and the
 *	filler's working storage are kept per thread, outside the lock; the
 *	display settings are read once, on first use.
 */

#ifndef OS2_GPI_GPIINT_H
#define OS2_GPI_GPIINT_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "os2def.h"
#include "pmgpi.h"
#include "os2screen.h"
#include "../pmerror.h"

namespace os2gpi {

/* ---- Rectangle sets: regions and clip areas (gpiregion.cpp). */

/*
 * A set of pels as disjoint rectangles (exclusive right and top), kept in
 * bands: sorted by yBottom, then xLeft; rectangles of one band share their
 * yBottom and yTop; no two rectangles of a band touch; vertically adjacent
 * bands with the same spans are merged.
 */
struct RectSet {
    std::vector<RECTL> rects;

    bool Empty() const { return rects.empty(); }
    RECTL Bounds() const;
    LONG Complexity() const;	/* RGN_NULL, RGN_RECT or RGN_COMPLEX */
    bool Contains(LONG x, LONG y) const;
    void Offset(LONG dx, LONG dy);

    static RectSet FromRects(const RECTL *rcl, size_t count);
    static RectSet FromRect(const RECTL &rcl) { return FromRects(&rcl, 1); }
};

enum class SetOp { OR, AND, XOR, DIFF };
RectSet CombineSets(const RectSet &a, const RectSet &b, SetOp op);
/* The same on plain rectangle lists, each in the banded form a set has. */
std::vector<RECTL> CombineRects(const std::vector<RECTL> &a, const std::vector<RECTL> &b,
    SetOp op);
RECTL BoundsOf(const std::vector<RECTL> &rects);
bool RectIsEmpty(const RECTL &r);
LONG AddClamped(LONG a, LONG b);	/* saturating at the ends of LONG */
RECTL IntersectRects(const RECTL &a, const RECTL &b);

/* ---- Surfaces (bitmaps). */

struct PresSpace;

struct Bitmap {
    HBITMAP handle = 0;
    LONG cx = 0, cy = 0;
    ULONG bitCount = 0;		/* 1, 4, 8 or 24 */
    ULONG bytesPerRow = 0;	/* padded to 4 bytes */
    std::vector<BYTE> bits;	/* row 0 is the bottom row */
    SIZEL dimension = {0, 0};
    PresSpace *selectedIn = nullptr;
    int patternUses = 0;	/* lcids naming it in any space */
    bool isScreen = false;

    /* Rows of zero pels, padded to 4 bytes. */
    void Allocate(LONG width, LONG height, ULONG depth)
    {
        cx = width;
        cy = height;
        bitCount = depth;
        bytesPerRow = (ULONG)((((uint64_t)width * depth + 31) / 32) * 4);
        bits.assign((size_t)bytesPerRow * height, 0);
    }
    BYTE *Row(LONG y) { return bits.data() + (size_t)y * bytesPerRow; }
    const BYTE *Row(LONG y) const { return bits.data() + (size_t)y * bytesPerRow; }
    ULONG PelMask() const { return bitCount == 24 ? 0xFFFFFFu : (1u << bitCount) - 1; }
};

ULONG BytesPerRowFor(LONG cx, ULONG bitCount);
/* The 8 bytes of a 24-bit pel repeated, from byte phase (0, 1 or 2) of the
   repetition, as a little-endian word: B G R B G R B G from phase 0. */
inline uint64_t RepeatedPel24(ULONG pel, int phase)
{
    uint64_t v = pel & 0xFFFFFF;
    uint64_t first = phase == 0 ? v : phase == 1 ? (v >> 8 | (v & 0xFF) << 16) :
        (v >> 16 | (v & 0xFFFF) << 8);
    return first | first << 24 | first << 48;
}
/* The pel value at x of a row of pels of bitCount bits (24: bytes B, G, R,
   the value 0xRRGGBB). */
ULONG ReadScanPel(const BYTE *row, LONG x, ULONG bitCount);
ULONG GetPel(const Bitmap &bm, LONG x, LONG y);
void PutPel(Bitmap &bm, LONG x, LONG y, ULONG pel);

/* ---- Colours (gpicolor.cpp). */

constexpr ULONG RGB_WHITE = 0xFFFFFF;
extern const ULONG DEFAULT_COLOR_TABLE[16];	/* CLR_BACKGROUND .. CLR_PALEGRAY */
extern const ULONG FIXED_TABLE16[16];		/* pel values of 4-bit surfaces */
/* The 8-bit display's physical palette before any realisation. */
const std::vector<ULONG> &DefaultPalette256();

struct Palette {
    HPAL handle = 0;
    std::vector<ULONG> entries;	/* 0xRRGGBB */
    int selectCount = 0;
};

/* The colour table of an indexed surface, as RGB values indexed by pel. */
const std::vector<ULONG> &SurfaceColors(const Bitmap &bm);
ULONG PelToRGB(const Bitmap &bm, ULONG pel);
ULONG NearestPel(const Bitmap &bm, ULONG rgb);
ULONG NearestInTable(const ULONG *table, size_t count, ULONG rgb);

/* ---- Device contexts. */

enum class DcKind { MEMORY, SCREEN };

struct DevContext {
    HDC handle = 0;
    DcKind kind = DcKind::MEMORY;
    PresSpace *ps = nullptr;	/* the associated space of a memory context */
};

/* ---- Presentation spaces. */

struct PrimAttrs {
    LONG color;
    LONG backColor;
    LONG mix;
    LONG backMix;
};

enum Prim { LINE_PRIM, CHAR_PRIM, MARKER_PRIM, AREA_PRIM, IMAGE_PRIM, PRIM_COUNT };

struct Font;

struct LcidEntry {
    bool isFont = false;
    HBITMAP bitmap = 0;
    std::shared_ptr<Font> font;
};

struct Figure {
    std::vector<POINTL> points;
    bool closed = false;
};

struct PresSpace {
    HPS handle = 0;
    DevContext *dc = nullptr;
    bool micro = false;
    SIZEL size = {0, 0};

    /* Screen spaces: device origin and visible region, desktop coordinates. */
    bool onScreen = false;
    LONG xOrigin = 0, yOrigin = 0;
    RectSet visible;

    Bitmap *bitmap = nullptr;	/* selected bitmap (memory spaces) */
    HRGN clipRegion = 0;

    PrimAttrs prim[PRIM_COUNT];
    FIXED lineWidth;
    LONG lineGeomWidth, lineType, lineEnd, lineJoin;
    LONG patternSet, patternSymbol;
    POINTL patternRef;
    POINTL current;
    ARCPARAMS arc;
    LONG charSet, charMode;
    SIZEF charBox;
    POINTL charAngle, charShear;
    LONG textAlignH, textAlignV;
    ULONG lineStylePos;		/* where the line type pattern goes on */

    bool rgbMode = false;
    std::vector<ULONG> colorTable;	/* index mode: index to 0xRRGGBB */
    bool tableLoaded = false;
    Palette *palette = nullptr;

    std::map<LONG, LcidEntry> lcids;

    /* Areas and paths being built. */
    bool inArea = false, inPath = false, pathDone = false;
    ULONG areaOptions = 0;
    std::vector<Figure> figures;

    SIZEL dimension = {0, 0};
};

void ResetAttributes(PresSpace &ps);
/* Moving the current position starts a new figure of an area or path. */
void MoveTo(PresSpace &ps, POINTL pt);
/* Sets the colour of every primitive; false, changing nothing, for a colour
   the space cannot take. */
bool SetPrimColors(PresSpace &ps, LONG color);

/* ---- The engine's state (gpidevice.cpp). */

struct Region {
    HRGN handle = 0;
    RectSet set;
    PresSpace *clipOf = nullptr;	/* the space that has it as clip region */
};

struct GpiState {
    std::recursive_mutex lock;
    uint64_t nextSerial = 1;
    std::unordered_map<LHANDLE, std::unique_ptr<DevContext>> dcs;
    std::unordered_map<LHANDLE, std::unique_ptr<PresSpace>> spaces;
    std::unordered_map<LHANDLE, std::unique_ptr<Bitmap>> bitmaps;
    std::unordered_map<LHANDLE, std::unique_ptr<Region>> regions;
    std::unordered_map<LHANDLE, std::unique_ptr<Palette>> palettes;

    /* The space looked up last: most calls name the same one again. */
    HPS lastSpace = 0;
    PresSpace *lastSpaceRecord = nullptr;

    std::unique_ptr<Bitmap> screen;
    DevContext *screenDC = nullptr;
    std::vector<ULONG> physPalette;	/* 8-bit display: 256 entries */
    OS2DAMAGEPROC damageProc = nullptr;

    /* Clip storage kept between canvases, so that a drawing call does not
       allocate one; a canvas made while another holds it allocates its own. */
    std::vector<RECTL> spareClip;
};

GpiState &State();
using Guard = std::lock_guard<std::recursive_mutex>;

enum class HandleKind : uint32_t { DC = 1, PS, BITMAP, REGION, PALETTE };
LHANDLE NewHandle(HandleKind kind);

/* A record of the engine held under the engine's lock, for as long as the
   value lives (the lock is held even when the look-up failed).  An entry
   point reads "lock it or fail", then its work:
       auto ps = LockPS(hps);
       if (ps == nullptr) {
           return GPI_ERROR;
       }
   The look-up has set PMERR_* for a bad handle. */
template <typename T> class Locked {
public:
    Locked(std::unique_lock<std::recursive_mutex> &&held, T *record)
        : held_(std::move(held)), record_(record) {}
    T *Get() const { return record_; }
    T *operator->() const { return record_; }
    T &operator*() const { return *record_; }
    operator T *() const { return record_; }

private:
    std::unique_lock<std::recursive_mutex> held_;
    T *record_;
};

Locked<DevContext> LockDC(HDC hdc);
Locked<PresSpace> LockPS(HPS hps);
Locked<Bitmap> LockBitmap(HBITMAP hbm);
Locked<Region> LockRegion(HRGN hrgn);
Locked<Palette> LockPalette(HPAL hpal);

/* Look-ups under a lock already held, that set PMERR_* and return nullptr
   on a bad handle. */
DevContext *FindDC(HDC hdc);
PresSpace *FindPS(HPS hps);
void ForgetPS(HPS hps);	/* removes a space and any look-up kept of it */
Bitmap *FindBitmap(HBITMAP hbm);
Region *FindRegion(HRGN hrgn);
Palette *FindPalette(HPAL hpal);

Bitmap &ScreenBitmap();		/* created on first use from the settings */
LONG DeviceCaps(LONG index);
using os2pm::Fail;
using os2pm::SetError;

/* ---- Colour resolution of a space (gpicolor.cpp). */

bool ValidColor(const PresSpace &ps, LONG color);
/* Which attribute a colour value is: CLR_DEFAULT is black as a foreground
   and white as a background; on 1-bit surfaces a background is pel 0. */
enum class ColorUse { FOREGROUND, BACKGROUND };
ULONG ColorToRGB(const PresSpace &ps, LONG color, ColorUse use);
/* The pel value a colour attribute paints on the space's surface. */
ULONG ColorToPel(const PresSpace &ps, const Bitmap &target, LONG color, ColorUse use);

/* ---- The raster core (gpiraster.cpp). */

/* Mixes as raster operations over S (the colour) and D; PM mix codes 0..17. */
int MixToRop(LONG mix);
ULONG EvalRop(unsigned rop, ULONG p, ULONG s, ULONG d);

/* Where a space paints: its surface, the device offset and the clip.  A
   canvas lives under the engine's lock (a local of an entry point): its
   clip storage comes from GpiState::spareClip and goes back there. */
struct Canvas {
    Bitmap *surface = nullptr;
    LONG dx = 0, dy = 0;	/* space coordinates + (dx, dy) = surface */
    RectSet clip;		/* surface coordinates */
    RECTL clipBox = {0, 0, 0, 0};
    RECTL damage = {0, 0, 0, 0};
    bool touched = false;

    Canvas() = default;
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;
    ~Canvas();
};

/* How pels of a shape are coloured. */
struct Brush {
    ULONG fgPel = 0, bgPel = 0;
    int fgRop = 0xCC, bgRop = 0xAA;	/* S = the pel value */
    const BYTE *symbol = nullptr;	/* 8x8 pattern, rows bottom-up, MSB left */
    const Bitmap *patBitmap = nullptr;
    const PresSpace *patSpace = nullptr;	/* for colour pattern conversion */
    LONG patX = 0, patY = 0;		/* pattern origin, surface coordinates */
};

bool MakeCanvas(PresSpace &ps, Canvas &cv);
void FinishCanvas(Canvas &cv);	/* reports screen damage */
void FillSpan(Canvas &cv, LONG y, LONG x0, LONG x1, const Brush &brush);
void FillRectDevice(Canvas &cv, const RECTL &rcl, const Brush &brush);
void PlotPel(Canvas &cv, LONG x, LONG y, const Brush &brush);
void MarkDamage(Canvas &cv, LONG x0, LONG y, LONG x1);
/* The P operand of a raster operation at a surface pel. */
ULONG PatternPel(const Brush &brush, const Bitmap &target, LONG x, LONG y);
const BYTE *PatternSymbolBits(LONG symbol);

Brush SolidBrush(const PresSpace &ps, const Bitmap &target, Prim prim);
Brush AreaBrush(const PresSpace &ps, const Canvas &cv);

/* Boxes of the window manager's own drawing, each in its colour (space
   coordinates, right and top edges excluded); empty ones are not given. */
struct ColourBox {
    RECTL rect;
    LONG color;
};
/* Fills the boxes one after another as GpiSetColor, GpiMove to the lower
   left corner and GpiBox(DRO_FILL) to the upper right one would (gpidraw.cpp). */
bool FillBoxes(HPS hps, const ColourBox *boxes, size_t count);

/* Thin lines and filled figures in space coordinates (gpidraw.cpp). */
/* Whether a thin line lights its first pel: a line that goes on from the
   end of the one before does not, so no pel of a figure is painted twice. */
enum class FirstPel { DRAW, SKIP };
void DrawThinLine(PresSpace &ps, Canvas &cv, const Brush &brush, POINTL a, POINTL b,
    FirstPel first);
/* How closed figures are filled: by the winding rule (else alternate), and
   in the inclusive model (with the pels of their thin boundary). */
constexpr unsigned FILL_WINDING = 1, FILL_INCLUSIVE = 2;
void FillFigures(Canvas &cv, const Brush &brush, const std::vector<Figure> &figures,
    unsigned how);

}  // namespace os2gpi

#endif /* OS2_GPI_GPIINT_H */
