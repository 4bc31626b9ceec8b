/*
 * gpiraster.cpp --
 *
 *	The raster core: pel formats of the surfaces, mixes and raster
 *	operations as bitwise operations on pel values, patterns, and the
 *	span painter every primitive ends in, clipped to the space's clip
 *	area and reporting what it changed on the screen.
 */

#include <algorithm>
#include <cstring>
#include <optional>

#include "gpiint.h"

namespace os2gpi {

ULONG BytesPerRowFor(LONG cx, ULONG bitCount)
{
    return (ULONG)((((uint64_t)cx * bitCount + 31) / 32) * 4);
}

ULONG ReadScanPel(const BYTE *row, LONG x, ULONG bitCount)
{
    switch (bitCount) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0xF : row[x >> 1] >> 4;
    case 8: return row[x];
    default: {
        const BYTE *p = row + (size_t)x * 3;
        return (ULONG)p[0] | (ULONG)p[1] << 8 | (ULONG)p[2] << 16;
    }
    }
}

ULONG GetPel(const Bitmap &bm, LONG x, LONG y)
{
    return ReadScanPel(bm.Row(y), x, bm.bitCount);
}

void PutPel(Bitmap &bm, LONG x, LONG y, ULONG pel)
{
    BYTE *row = bm.Row(y);
    switch (bm.bitCount) {
    case 1: {
        BYTE bit = (BYTE)(0x80 >> (x & 7));
        row[x >> 3] = (pel & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 4:
        if (x & 1) {
            row[x >> 1] = (BYTE)((row[x >> 1] & 0xF0) | (pel & 0xF));
        } else {
            row[x >> 1] = (BYTE)((row[x >> 1] & 0x0F) | (pel & 0xF) << 4);
        }
        break;
    case 8:
        row[x] = (BYTE)pel;
        break;
    default: {
        BYTE *p = row + (size_t)x * 3;
        p[0] = (BYTE)pel;
        p[1] = (BYTE)(pel >> 8);
        p[2] = (BYTE)(pel >> 16);
    }
    }
}

int MixToRop(LONG mix)
{
    /* Truth tables over (S, D), indexed by S << 1 | D. */
    static const int TABLE[18] = {
        0xC, 0xE, 0xC, -1, 0x6, 0xA, 0x8, 0x2, 0x4,
        0x0, 0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF,
    };
    if (mix < 0 || mix > 17 || TABLE[mix] < 0) {
        return -1;
    }
    return TABLE[mix] * 0x11;
}

ULONG EvalRop(unsigned rop, ULONG p, ULONG s, ULONG d)
{
    switch (rop) {
    case 0x00: return 0;
    case 0xFF: return ~0u;
    case 0xCC: return s;
    case 0xAA: return d;
    case 0xF0: return p;
    case 0x33: return ~s;
    case 0x55: return ~d;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x5A: return p ^ d;
    case 0xCA: return (s & p) | (d & ~p);
    case 0xE2: return (s & p) | (~s & d);
    }
    ULONG r = 0;
    for (unsigned i = 0; i < 8; i++) {
        if (rop >> i & 1) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r;
}

const BYTE *PatternSymbolBits(LONG symbol)
{
    /* Rows bottom-up, the most significant bit leftmost. */
    static const BYTE PATTERNS[20][8] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},	/* default: solid */
        {0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD},
        {0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD, 0x77, 0xDD},
        {0x77, 0xAA, 0xDD, 0xAA, 0x77, 0xAA, 0xDD, 0xAA},
        {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
        {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55},
        {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22},
        {0x80, 0x08, 0x80, 0x08, 0x80, 0x08, 0x80, 0x08},
        {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
        {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},	/* vertical */
        {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},	/* horizontal */
        {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},	/* diagonals rising */
        {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},	/* diagonals falling */
        {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},
        {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},	/* no shade */
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},	/* solid */
        {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},	/* halftone */
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},	/* hatch */
        {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},	/* diagonal hatch */
    };
    if (symbol == PATSYM_BLANK) {
        return PATTERNS[PATSYM_NOSHADE];
    }
    if (symbol < 0 || symbol > PATSYM_DIAGHATCH) {
        return nullptr;
    }
    return PATTERNS[symbol];
}

Canvas::~Canvas()
{
    std::vector<RECTL> &spare = State().spareClip;
    if (spare.capacity() < clip.rects.capacity()) {
        spare.swap(clip.rects);
    }
}

bool MakeCanvas(PresSpace &ps, Canvas &cv)
{
    cv.surface = nullptr;
    cv.dx = cv.dy = 0;
    cv.clipBox = cv.damage = RECTL{0, 0, 0, 0};
    cv.touched = false;
    std::vector<RECTL> &spare = State().spareClip;
    if (cv.clip.rects.capacity() < spare.capacity()) {
        cv.clip.rects.swap(spare);
    }
    cv.clip.rects.clear();
    Bitmap *surface = ps.bitmap;
    if (surface == nullptr) {
        return false;
    }
    cv.surface = surface;
    if (ps.onScreen) {
        cv.dx = ps.xOrigin;
        cv.dy = ps.yOrigin;
    }
    RECTL whole = {0, 0, surface->cx, surface->cy};
    if (ps.onScreen) {
        /* The visible region is banded already; cutting it to the screen keeps it so. */
        cv.clip.rects.reserve(ps.visible.rects.size());
        for (const RECTL &r : ps.visible.rects) {
            RECTL part = IntersectRects(r, whole);
            if (!RectIsEmpty(part)) {
                cv.clip.rects.push_back(part);
            }
        }
    } else {
        cv.clip.rects.assign(1, whole);
    }
    if (ps.clipRegion != 0) {
        auto it = State().regions.find(ps.clipRegion);
        if (it != State().regions.end()) {
            RectSet region = it->second->set;
            region.Offset(cv.dx, cv.dy);
            cv.clip = CombineSets(cv.clip, region, SetOp::AND);
        }
    }
    cv.clipBox = cv.clip.Bounds();
    return !cv.clip.Empty();
}

void FinishCanvas(Canvas &cv)
{
    if (!cv.touched || cv.surface == nullptr || !cv.surface->isScreen) {
        return;
    }
    if (OS2DAMAGEPROC proc = State().damageProc) {
        RECTL damage = cv.damage;
        proc(&damage);
    }
}

namespace {

}  // namespace

void MarkDamage(Canvas &cv, LONG x0, LONG y, LONG x1)
{
    if (!cv.surface->isScreen) {
        return;	/* only the screen reports damage */
    }
    if (!cv.touched) {
        cv.damage = {x0, y, x1, y + 1};
        cv.touched = true;
        return;
    }
    cv.damage.xLeft = std::min(cv.damage.xLeft, x0);
    cv.damage.xRight = std::max(cv.damage.xRight, x1);
    cv.damage.yBottom = std::min(cv.damage.yBottom, y);
    cv.damage.yTop = std::max(cv.damage.yTop, y + 1);
}

namespace {

inline LONG Wrap(LONG v, LONG period)
{
    LONG m = v % period;
    return m < 0 ? m + period : m;
}

/* Pels below this many are stored a word at a time; runs of at least
   this many from a block of the colour (at least one block long). */
constexpr size_t FEW_PELS = 64;

/* Fills bytes [dst, dst + count * 3) with one 3-byte pel: words of two
   pels and the next one's first two bytes, 6 bytes apart, and a last word
   that ends with the run. */
inline void FillFew24(BYTE *dst, size_t count, ULONG pel)
{
    uint64_t two = RepeatedPel24(pel, 0);
    if (count < 3) {
        for (size_t i = 0; i < count; i++) {
            memcpy(dst + i * 3, &two, 2);
            dst[i * 3 + 2] = (BYTE)(pel >> 16);
        }
        return;
    }
    for (size_t i = 0; i + 3 <= count; i += 2) {
        memcpy(dst + i * 3, &two, 8);
    }
    /* The last 8 bytes begin one byte into a pel. */
    uint64_t last = RepeatedPel24(pel, 1);
    memcpy(dst + count * 3 - 8, &last, 8);
}

/* Rows of count (< FEW_PELS) pels, stride apart.  The narrowest, as
   borders and edges are, take stores chosen once for all the rows. */
inline void FillFewRows24(BYTE *dst, size_t stride, size_t rows, size_t count, ULONG pel)
{
    uint64_t two = RepeatedPel24(pel, 0), last = RepeatedPel24(pel, 1);
    uint64_t fromThird = two >> 16;	/* the bytes of two pels from the third on */
    switch (count) {
    case 1:
        for (size_t y = 0; y < rows; y++, dst += stride) {
            memcpy(dst, &two, 2);
            dst[2] = (BYTE)(pel >> 16);
        }
        return;
    case 2:
        for (size_t y = 0; y < rows; y++, dst += stride) {
            memcpy(dst, &two, 4);
            memcpy(dst + 2, &fromThird, 4);
        }
        return;
    case 3:
    case 4:
        for (size_t y = 0; y < rows; y++, dst += stride) {
            memcpy(dst, &two, 8);
            memcpy(dst + count * 3 - 8, &last, 8);
        }
        return;
    }
    for (size_t y = 0; y < rows; y++, dst += stride) {
        FillFew24(dst, count, pel);
    }
}

constexpr size_t BLOCK_BYTES = 192; /* 64 pels, three 64-byte words */

/* A block of one colour, beginning with a whole pel: stored block after
   block, it fills a run of the colour at the speed of plain stores. */
struct ColourBlock {
    alignas(64) BYTE bytes[BLOCK_BYTES + 8];

    explicit ColourBlock(ULONG pel)
    {
        uint64_t two = RepeatedPel24(pel, 0);
        for (size_t i = 0; i < BLOCK_BYTES; i += 6) {
            memcpy(bytes + i, &two, 8);
        }
    }
};

/* Rows of runs of `bytes` bytes (whole pels, at least one block), stride
   apart, stored from words of the block held in registers.  A run that is
   not a whole number of blocks ends with one more block, stored over the
   end of the one before: the last BLOCK_BYTES bytes of a run of whole pels
   begin with a whole pel too. */
template <typename Word>
inline __attribute__((always_inline)) void StoreRowsIn(BYTE *dst, size_t stride, size_t rows,
    size_t bytes, const BYTE *block)
{
    constexpr size_t WORDS = BLOCK_BYTES / sizeof(Word);
    Word words[WORDS];
    memcpy(words, block, BLOCK_BYTES);
    for (size_t y = 0; y < rows; y++, dst += stride) {
        size_t done = 0;
        for (; done + BLOCK_BYTES <= bytes; done += BLOCK_BYTES) {
            for (size_t i = 0; i < WORDS; i++) {
                memcpy(dst + done + i * sizeof(Word), &words[i], sizeof(Word));
            }
        }
        if (done < bytes) {
            BYTE *end = dst + bytes - BLOCK_BYTES;
            for (size_t i = 0; i < WORDS; i++) {
                memcpy(end + i * sizeof(Word), &words[i], sizeof(Word));
            }
        }
    }
}

typedef char Word64 __attribute__((vector_size(64)));
typedef char Word16 __attribute__((vector_size(16)));

__attribute__((target("avx512f"))) void StoreRows64(BYTE *dst, size_t stride, size_t rows,
    size_t bytes, const BYTE *block)
{
    StoreRowsIn<Word64>(dst, stride, rows, bytes, block);
}

void StoreRows16(BYTE *dst, size_t stride, size_t rows, size_t bytes, const BYTE *block)
{
    StoreRowsIn<Word16>(dst, stride, rows, bytes, block);
}

/* 64-byte words where the processor has them, else 16-byte ones.  A long
   run is stored a chunk at a time: the rest is copied from its first
   chunk (a whole number of pels), which string copies store faster than
   words from registers. */
void StoreRows(BYTE *dst, size_t stride, size_t rows, size_t bytes, const BYTE *block)
{
    using Store = void (*)(BYTE *, size_t, size_t, size_t, const BYTE *);
    static const Store store = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") ? StoreRows64 : StoreRows16;
    }();
    constexpr size_t CHUNK = 128 * BLOCK_BYTES;
    if (rows == 1 && bytes >= 4 * CHUNK) {
        store(dst, 0, 1, CHUNK, block);
        size_t done = CHUNK;
        for (; done + CHUNK <= bytes; done += CHUNK) {
            memcpy(dst + done, dst, CHUNK);
        }
        memcpy(dst + done, dst, bytes - done);
        return;
    }
    store(dst, stride, rows, bytes, block);
}

void Fill24(BYTE *dst, size_t count, ULONG pel)
{
    if (count < FEW_PELS) {
        FillFew24(dst, count, pel);
        return;
    }
    StoreRows(dst, 0, 1, count * 3, ColourBlock(pel).bytes);
}

struct PatternRow {
    const Brush *brush;
    const Bitmap *bm = nullptr;
    const BYTE *symbolRow = nullptr;
    LONG py = 0;
    bool colourPattern = false;

    PatternRow(const Brush &b, LONG y) : brush(&b)
    {
        if (b.patBitmap != nullptr) {
            bm = b.patBitmap;
            py = Wrap(y - b.patY, bm->cy);
            colourPattern = bm->bitCount != 1;
        } else if (b.symbol != nullptr) {
            symbolRow = b.symbol + Wrap(y - b.patY, 8);
        }
    }

    /* True for pattern 1 bits (or colour pattern pels, with *pel their value). */
    bool At(LONG x, ULONG *pel) const
    {
        if (bm != nullptr) {
            LONG px = Wrap(x - brush->patX, bm->cx);
            ULONG v = GetPel(*bm, px, py);
            if (colourPattern) {
                *pel = v;
                return true;
            }
            return v != 0;
        }
        if (symbolRow != nullptr) {
            LONG px = Wrap(x - brush->patX, 8);
            return (*symbolRow >> (7 - px)) & 1;
        }
        return true;
    }
};

ULONG ConvertPatternPel(const Brush &b, const Bitmap &target, ULONG pel)
{
    return NearestPel(target, PelToRGB(*b.patBitmap, pel));
}

/* Paints pels [x0, x1) of row y, already clipped. */
void PaintRun(Bitmap &bm, LONG y, LONG x0, LONG x1, const Brush &b)
{
    bool patterned = b.patBitmap != nullptr || b.symbol != nullptr;
    ULONG mask = bm.PelMask();
    if (!patterned && b.fgRop == 0xCC) {
        ULONG pel = b.fgPel & mask;
        BYTE *row = bm.Row(y);
        if (bm.bitCount == 24) {
            Fill24(row + (size_t)x0 * 3, (size_t)(x1 - x0), pel);
            return;
        }
        if (bm.bitCount == 8) {
            memset(row + x0, (int)pel, (size_t)(x1 - x0));
            return;
        }
    }
    if (!patterned && b.fgRop == 0xAA) {
        return;
    }
    PatternRow pattern(b, y);
    for (LONG x = x0; x < x1; x++) {
        ULONG patPel = 0;
        bool on = !patterned || pattern.At(x, &patPel);
        int rop;
        ULONG src;
        if (on) {
            rop = b.fgRop;
            src = pattern.colourPattern ? ConvertPatternPel(b, bm, patPel) : b.fgPel;
        } else {
            rop = b.bgRop;
            src = b.bgPel;
        }
        if (rop == 0xAA) {
            continue;
        }
        ULONG d = rop == 0xCC ? 0 : GetPel(bm, x, y);
        PutPel(bm, x, y, EvalRop((unsigned)rop, 0, src, d) & mask);
    }
}

/* The first rectangle of the band that holds row y, or end. */
std::vector<RECTL>::const_iterator BandOf(const RectSet &set, LONG y)
{
    return std::upper_bound(set.rects.begin(), set.rects.end(), y,
        [](LONG v, const RECTL &r) { return v < r.yTop; });
}

}  // namespace

void FillSpan(Canvas &cv, LONG y, LONG x0, LONG x1, const Brush &brush)
{
    if (y < cv.clipBox.yBottom || y >= cv.clipBox.yTop) {
        return;
    }
    x0 = std::max(x0, cv.clipBox.xLeft);
    x1 = std::min(x1, cv.clipBox.xRight);
    if (x0 >= x1) {
        return;
    }
    if (cv.clip.rects.size() == 1) {	/* the clip box is the one rectangle */
        PaintRun(*cv.surface, y, x0, x1, brush);
        MarkDamage(cv, x0, y, x1);
        return;
    }
    for (auto it = BandOf(cv.clip, y); it != cv.clip.rects.end() && it->yBottom <= y; ++it) {
        LONG a = std::max(x0, it->xLeft), b = std::min(x1, it->xRight);
        if (a < b) {
            PaintRun(*cv.surface, y, a, b, brush);
            MarkDamage(cv, a, y, b);
        }
    }
}

void FillRectDevice(Canvas &cv, const RECTL &rcl, const Brush &brush)
{
    RECTL r = IntersectRects(rcl, cv.clipBox);
    if (RectIsEmpty(r)) {
        return;
    }
    bool plain24 = cv.surface->bitCount == 24 && brush.fgRop == 0xCC && brush.symbol == nullptr
        && brush.patBitmap == nullptr;
    if (!plain24) {
        for (LONG y = r.yBottom; y < r.yTop; y++) {
            FillSpan(cv, y, r.xLeft, r.xRight, brush);
        }
        return;
    }
    /* A grey, whose three bytes are one, is a memset; other colours are
       stored a word at a time, or from a block of the colour.  Each clip
       rectangle is filled whole, and one of whole rows, which follow one
       another in memory, as one run. */
    ULONG pel = brush.fgPel;
    BYTE b0 = (BYTE)pel, b1 = (BYTE)(pel >> 8), b2 = (BYTE)(pel >> 16);
    bool grey = b0 == b1 && b1 == b2;
    std::optional<ColourBlock> colour;	/* made when a wide piece needs it */
    size_t stride = cv.surface->bytesPerRow;
    for (auto it = BandOf(cv.clip, r.yBottom); it != cv.clip.rects.end() && it->yBottom < r.yTop;
            ++it) {
        RECTL piece = IntersectRects(*it, r);
        if (RectIsEmpty(piece)) {
            continue;
        }
        size_t pels = (size_t)(piece.xRight - piece.xLeft);
        size_t rows = (size_t)(piece.yTop - piece.yBottom);
        if (pels * 3 == stride) {
            pels *= rows;
            rows = 1;
        }
        BYTE *dst = cv.surface->Row(piece.yBottom) + (size_t)piece.xLeft * 3;
        if (pels < FEW_PELS) {
            FillFewRows24(dst, stride, rows, pels, pel);
        } else if (grey) {
            for (size_t y = 0; y < rows; y++, dst += stride) {
                memset(dst, b0, pels * 3);
            }
        } else {
            if (!colour) {
                colour.emplace(pel);
            }
            StoreRows(dst, stride, rows, pels * 3, colour->bytes);
        }
        MarkDamage(cv, piece.xLeft, piece.yBottom, piece.xRight);
        MarkDamage(cv, piece.xLeft, piece.yTop - 1, piece.xRight);
    }
}

void PlotPel(Canvas &cv, LONG x, LONG y, const Brush &brush)
{
    if (x < cv.clipBox.xLeft || x >= cv.clipBox.xRight || y < cv.clipBox.yBottom
        || y >= cv.clipBox.yTop) {
        return;
    }
    if (cv.clip.rects.size() > 1 && !cv.clip.Contains(x, y)) {
        return;
    }
    PaintRun(*cv.surface, y, x, x + 1, brush);
    MarkDamage(cv, x, y, x + 1);
}

ULONG PatternPel(const Brush &brush, const Bitmap &target, LONG x, LONG y)
{
    if (const Bitmap *pat = brush.patBitmap) {
        ULONG v = GetPel(*pat, Wrap(x - brush.patX, pat->cx), Wrap(y - brush.patY, pat->cy));
        if (pat->bitCount == 1) {
            return v ? target.PelMask() : 0;	/* a one-bit pattern acts as a mask */
        }
        return ConvertPatternPel(brush, target, v);
    }
    if (brush.symbol != nullptr) {
        BYTE row = brush.symbol[Wrap(y - brush.patY, 8)];
        return ((row >> (7 - Wrap(x - brush.patX, 8))) & 1) ? brush.fgPel : brush.bgPel;
    }
    return brush.fgPel;
}

namespace {

ULONG BackPel(const PresSpace &ps, const Bitmap &target, Prim prim)
{
    return ColorToPel(ps, target, ps.prim[prim].backColor, ColorUse::BACKGROUND);
}

}  // namespace

/* The background colour shows where a pattern has no pel and where the
   background mix paints (a character cell): a brush without a pattern
   whose background mix leaves the pels alone never uses it, and AreaBrush
   converts it when it adds a pattern. */
Brush SolidBrush(const PresSpace &ps, const Bitmap &target, Prim prim)
{
    Brush b;
    b.fgPel = ColorToPel(ps, target, ps.prim[prim].color, ColorUse::FOREGROUND);
    b.fgRop = MixToRop(ps.prim[prim].mix);
    LONG backMix = ps.prim[prim].backMix;
    b.bgRop = backMix == BM_DEFAULT ? 0xAA : MixToRop(backMix);
    if (b.bgRop != 0xAA) {
        b.bgPel = BackPel(ps, target, prim);
    }
    return b;
}

Brush AreaBrush(const PresSpace &ps, const Canvas &cv)
{
    Brush b = SolidBrush(ps, *cv.surface, AREA_PRIM);
    b.patX = ps.patternRef.x + cv.dx;
    b.patY = ps.patternRef.y + cv.dy;
    if (ps.patternSet != LCID_DEFAULT) {
        auto it = ps.lcids.find(ps.patternSet);
        if (it != ps.lcids.end() && !it->second.isFont) {
            auto bm = State().bitmaps.find(it->second.bitmap);
            if (bm != State().bitmaps.end()) {
                b.patBitmap = bm->second.get();
                b.patSpace = &ps;
                b.bgPel = BackPel(ps, *cv.surface, AREA_PRIM);
                return b;
            }
        }
    }
    if (ps.patternSymbol != PATSYM_SOLID && ps.patternSymbol != PATSYM_DEFAULT) {
        b.symbol = PatternSymbolBits(ps.patternSymbol);
        b.bgPel = BackPel(ps, *cv.surface, AREA_PRIM);
    }
    return b;
}

}  // namespace os2gpi
