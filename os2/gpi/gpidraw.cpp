/*
 * gpidraw.cpp --
 *
 *	Lines, boxes, arcs, polygons, areas and paths.  Pels are addressed by
 *	integer points, y up.  A thin line lights every pel its rounded
 *	course crosses, both ends included.  Areas, polygons and filled boxes
 *	fill the pels whose centres lie inside the figure (alternate or
 *	winding) and, in the inclusive model, every pel of its thin boundary,
 *	so a box covers both corners.  Wide lines are stroked into polygons
 *	(flat, square or round ends; bevel, round or mitre joins) filled by
 *	the centre rule, so a width of w covers w pels across; line types
 *	(dots and dashes) apply to thin lines, wide strokes are solid.
 */

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <type_traits>

#include "gpiint.h"

namespace os2gpi {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int MAX_CURVE_SEGMENTS = 8192;
constexpr double MITRE_LIMIT = 10.0;

struct PointD {
    double x, y;
};
using Polygon = std::vector<PointD>;

struct Run {
    LONG x0, x1;	/* inclusive */
};

/* Rounds half away from zero, as pels are addressed. */
LONG RoundToPel(double v)
{
    double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    if (r > 2147483647.0) {
        return 2147483647;
    }
    if (r < -2147483648.0) {
        return -2147483647 - 1;
    }
    return (LONG)r;
}

/* On/off run lengths of the line types, in pels. */
const std::vector<int> *LineStyle(LONG type)
{
    static const std::vector<int> STYLES[] = {
        {},			/* default: solid */
        {1, 2},			/* dot */
        {4, 4},			/* short dash */
        {6, 2, 1, 2},		/* dash dot */
        {1, 2, 1, 4},		/* double dot */
        {8, 4},			/* long dash */
        {6, 2, 1, 2, 1, 2},	/* dash double dot */
        {},			/* solid */
        {},			/* invisible */
        {1, 1},			/* alternate */
    };
    if (type < 0 || type > LINETYPE_ALTERNATE || STYLES[type].empty()) {
        return nullptr;
    }
    return &STYLES[type];
}

bool StyleOn(const std::vector<int> &style, uint64_t pos)
{
    int period = 0;
    for (int run : style) {
        period += run;
    }
    int p = (int)(pos % (uint64_t)period);
    for (size_t i = 0; i < style.size(); i++) {
        if (p < style[i]) {
            return i % 2 == 0;
        }
        p -= style[i];
    }
    return false;
}

/*
 * The walk of a thin line (x0, y0)-(x1, y1) in surface coordinates along its
 * major axis: steps i from iLo to iHi, those whose major coordinate lies in
 * the box and that are at least iStart.  The minor coordinate at step i is
 * c0 + cs * k(i), k(i) = floor((2 i across + along) / (2 along)), kept
 * with its remainder e.
 */
bool Fits64(__int128 v)
{
    return v >= INT64_MIN && v <= INT64_MAX;
}

/* Quotient and remainder of num / d (d > 0, num >= 0); wide division only when needed. */
void Divide(__int128 num, int64_t d, int64_t *q, int64_t *r)
{
    if (Fits64(num)) {
        *q = (int64_t)num / d;
        *r = (int64_t)num % d;
    } else {
        *q = (int64_t)(num / d);
        *r = (int64_t)(num % d);
    }
}

__int128 FloorDiv(__int128 a, __int128 b)	/* b > 0 */
{
    if (Fits64(a) && Fits64(b)) {
        int64_t x = (int64_t)a, y = (int64_t)b, q = x / y;
        return (x % y != 0 && x < 0) ? q - 1 : q;
    }
    __int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

__int128 CeilDiv(__int128 a, __int128 b)	/* b > 0 */
{
    return -FloorDiv(-a, b);
}

struct LineWalk {
    bool xMajor;
    int64_t m0, c0, along, across;
    int ms, cs;
    int64_t iLo, iHi, k, e;

    bool Empty() const { return iLo > iHi; }
    void Step()
    {
        e += 2 * across;
        if (e >= 2 * along) {
            e -= 2 * along;
            k++;
        }
    }
};

LineWalk StartLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const RECTL &box,
    int64_t iStart)
{
    LineWalk w;
    int64_t adx = x1 > x0 ? x1 - x0 : x0 - x1, ady = y1 > y0 ? y1 - y0 : y0 - y1;
    int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    w.xMajor = adx >= ady;
    w.along = w.xMajor ? adx : ady;
    w.across = w.xMajor ? ady : adx;
    w.m0 = w.xMajor ? x0 : y0;
    w.c0 = w.xMajor ? y0 : x0;
    w.ms = w.xMajor ? sx : sy;
    w.cs = w.xMajor ? sy : sx;
    if (std::min(x0, x1) >= box.xLeft && std::max(x0, x1) < box.xRight
        && std::min(y0, y1) >= box.yBottom && std::max(y0, y1) < box.yTop) {
        /* Both ends in the box, as most short segments are: every step is. */
        w.iLo = iStart;
        w.iHi = w.along;
        w.k = 0;
        w.e = w.along;
        if (iStart == 1) {
            w.e += 2 * w.across;
            if (w.e >= 2 * w.along) {
                w.e -= 2 * w.along;
                w.k = 1;
            }
        }
        if (w.along == 0) {
            w.e = 0;
        }
        return w;
    }
    int64_t lo = w.xMajor ? box.xLeft : box.yBottom, hi = (w.xMajor ? box.xRight : box.yTop) - 1;
    w.iLo = std::max(w.ms > 0 ? lo - w.m0 : w.m0 - hi, iStart);
    w.iHi = std::min(w.ms > 0 ? hi - w.m0 : w.m0 - lo, w.along);
    /* Keep also the minor coordinate within the box: k(i) is non-decreasing. */
    int64_t cLo = w.xMajor ? box.yBottom : box.xLeft, cHi = (w.xMajor ? box.yTop : box.xRight) - 1;
    int64_t kMin = w.cs > 0 ? cLo - w.c0 : w.c0 - cHi, kMax = w.cs > 0 ? cHi - w.c0 : w.c0 - cLo;
    if (w.across == 0) {
        if (kMin > 0 || kMax < 0) {
            w.iHi = w.iLo - 1;
        }
    } else {
        __int128 twoAlong = (__int128)2 * w.along, twoAcross = (__int128)2 * w.across;
        w.iLo = (int64_t)std::max<__int128>(w.iLo, CeilDiv(twoAlong * kMin - w.along, twoAcross));
        w.iHi = (int64_t)std::min<__int128>(w.iHi,
            CeilDiv(twoAlong * (kMax + 1) - w.along, twoAcross) - 1);
    }
    w.k = w.e = 0;
    if (!w.Empty() && w.along > 0) {
        Divide((__int128)2 * w.iLo * w.across + w.along, 2 * w.along, &w.k, &w.e);
    }
    return w;
}

/* Calls emit(i, x, y) for every pel of the walk. */
template <typename Emit> void RasterLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1,
    const RECTL &box, int64_t iStart, Emit emit)
{
    LineWalk w = StartLine(x0, y0, x1, y1, box, iStart);
    for (int64_t i = w.iLo; i <= w.iHi; i++) {
        int64_t m = w.m0 + w.ms * i, c = w.c0 + w.cs * w.k;
        if (w.xMajor) {
            emit(i, m, c);
        } else {
            emit(i, c, m);
        }
        w.Step();
    }
}

/* Stores of a solid pel of BYTES (1 or 3) bytes, as words of the repeated
   pel: word[ph] is the 8 bytes from byte ph of the pattern. */
template <int BYTES> struct PelStore {
    uint64_t word[3];

    explicit PelStore(ULONG pel)
    {
        if (BYTES == 3) {
            for (int ph = 0; ph < 3; ph++) {
                word[ph] = RepeatedPel24(pel, ph);
            }
        } else {
            word[0] = word[1] = word[2] = (pel & 0xFF) * 0x0101010101010101ULL;
        }
    }
    /* The word to store at byte offset off of a span that starts at a pel. */
    uint64_t At(int64_t off) const { return BYTES == 3 ? word[off % 3] : word[0]; }
    /* One pel (a 24-bit one in two stores). */
    void operator()(BYTE *q) const
    {
        memcpy(q, &word[0], BYTES == 3 ? 2 : 1);
        if (BYTES == 3) {
            q[2] = (BYTE)word[2];
        }
    }
    /* 16 bytes of the pattern from byte ph; stored at any offset
       BLOCK_STEP apart from byte ph, it repeats the pel. */
    using Block = uint8_t __attribute__((vector_size(16)));
    static constexpr int64_t BLOCK_STEP = BYTES == 3 ? 12 : 16;
    Block BlockAt(int64_t ph) const
    {
        uint64_t two[2] = {At(ph), At(ph + 8)};
        Block b;
        memcpy(&b, two, sizeof b);
        return b;
    }
    /* length >= 16 bytes from q, a pel's first byte, in blocks: head is
       BlockAt(0), tail BlockAt(length - 16), the last block. */
    static void Blocks(BYTE *q, int64_t length, const Block &head, const Block &tail)
    {
        for (int64_t off = 0; off + 16 <= length; off += BLOCK_STEP) {
            memcpy(q + off, &head, 16);
        }
        memcpy(q + length - 16, &tail, 16);
    }
    /* n >= 1 pels from q up: blocks or words, the last ones overlapping
       what is already stored, nothing stored past the span. */
    void Span(BYTE *q, int64_t n) const
    {
        int64_t length = BYTES * n;
        if (length >= 16) {
            Blocks(q, length, BlockAt(0), BlockAt(length - 16));
        } else if (length >= 8) {
            for (int64_t off = 0; off + 8 <= length; off += BYTES == 3 ? 6 : 8) {
                memcpy(q + off, &word[0], 8);
            }
            uint64_t last = At(length - 8);
            memcpy(q + length - 8, &last, 8);
        } else if (length >= 4) {
            uint64_t last = At(length - 4);
            memcpy(q, &word[0], 4);
            memcpy(q + length - 4, &last, 4);
        } else if (length >= 2) {
            uint64_t last = At(length - 2);
            memcpy(q, &word[0], 2);
            memcpy(q + length - 2, &last, 2);
        } else {
            q[0] = (BYTE)word[0];
        }
    }
};

/*
 * The carry walk: an error term e (0 <= e < d) that goes up by c each step
 * and steps past d (e -= d) is kept as the 64-bit fraction f = e M,
 * M = ceil(2^64 / d); adding c M carries exactly when e + c >= d.  A carry
 * leaves f above e M by less than d, and those excesses stay below what
 * would make a false carry while 4 (d/2)^2 (d/2 + 1) < 2^64, so for walks
 * of up to CARRY_ALONG steps.  Needs c < d.
 */
constexpr int64_t CARRY_ALONG = 1 << 20;

/* Horizontal lines shorter than this are stored here, not by the fill. */
constexpr LONG SHORT_SPAN = 32;

struct Carry {
    uint64_t f, add;

    Carry(int64_t e, int64_t c, int64_t d)
    {
        uint64_t mult = UINT64_MAX / (uint64_t)d + 1;
        f = (uint64_t)e * mult;
        add = (uint64_t)c * mult;
    }
    /* One step; true when the error term stepped past d. */
    bool Step()
    {
        unsigned long long next;
        bool carried = __builtin_uaddll_overflow(f, add, &next);
        f = next;
        return carried;
    }
    /* One step that sets a to aCarried and b to bCarried when the error
       term steps past d.  The steps follow no pattern a branch would learn,
       so these are conditional moves. */
    template <typename A, typename B> void StepSelect(A &a, A aCarried, B &b, B bCarried)
    {
#if defined(__x86_64__)
        asm("add %[add], %[f]\n\tcmovc %[aC], %[a]\n\tcmovc %[bC], %[b]"
            : [f] "+r"(f), [a] "+r"(a), [b] "+r"(b)
            : [add] "r"(add), [aC] "r"(aCarried), [bC] "r"(bCarried)
            : "cc");
#else
        bool carried = Step();
        a = carried ? aCarried : a;
        b = carried ? bCarried : b;
#endif
    }
};

/* count pels from p along x (MS = +1 or -1); a carry goes rowStep on. */
template <int BYTES, int MS> void PelsAlongX(BYTE *p, int64_t count, Carry carry, int64_t rowStep,
    const PelStore<BYTES> &put)
{
    auto step = [&]() { p += rowStep & -(int64_t)carry.Step(); };
    for (; count >= 4; count -= 4) {
        put(p);
        step();
        put(p + MS * BYTES);
        step();
        put(p + 2 * MS * BYTES);
        step();
        put(p + 3 * MS * BYTES);
        step();
        p += 4 * MS * BYTES;
    }
    for (; count > 0; count--) {
        put(p);
        step();
        p += MS * BYTES;
    }
}

/* The same along y: each step goes rowStep on, and a carry one pel (minorStep) on. */
template <int BYTES> void PelsAlongY(BYTE *p, int64_t count, Carry carry, int64_t rowStep,
    int64_t minorStep, const PelStore<BYTES> &put)
{
    int64_t offset = 0;
    for (; count >= 2; count -= 2) {
        put(p + offset);
        offset += minorStep & -(int64_t)carry.Step();
        put(p + rowStep + offset);
        offset += minorStep & -(int64_t)carry.Step();
        p += 2 * rowStep;
    }
    if (count > 0) {
        put(p + offset);
    }
}

/* The first q pels of a run from p up (length = BYTES q bytes): WIDTH 2 or
   4, two stores of that width; 16, two words; 8, blocks (more than 16 bytes). */
template <int BYTES, int WIDTH> inline void RunStore(BYTE *p, int64_t length, const PelStore<BYTES> &put,
    uint64_t last, const typename PelStore<BYTES>::Block &head, const typename PelStore<BYTES>::Block &tail)
{
    if (WIDTH == 8) {
        PelStore<BYTES>::Blocks(p, length, head, tail);
        return;
    }
    constexpr int size = WIDTH >= 8 ? 8 : WIDTH;
    memcpy(p, &put.word[0], size);
    memcpy(p + length - size, &last, size);
}

/*
 * A line along x in runs, one per row: every run between the first and the
 * last is q or q + 1 pels (q = 2 along / 2 across >= 1), the longer ones
 * when the error term at the run's start is below r0 = 2 along mod
 * 2 across.  A run's first q pels take a fixed set of stores; its extra pel
 * one more, made in a scratch word when the run has none; the carry walk
 * tells which.
 */
template <int BYTES, int MS, int WIDTH> void RunsAlongX(Bitmap &bm, const LineWalk &w,
    const PelStore<BYTES> &put, int64_t q)
{
    const int64_t stride = bm.bytesPerRow, rowStep = w.cs * stride;
    const int64_t twoAcross = 2 * w.across, twoAlong = 2 * w.along;
    const int64_t r0 = twoAlong - twoAcross * q;
    BYTE *const bits = bm.bits.data();
    /* The first step on row k of the walk (1 <= k <= across): on the first
       and the last row, where most walks start and end, ceil(along / 2
       across) and along - floor(along / 2 across), found from q. */
    auto firstStep = [&](int64_t k) {
        if (k == 1) {
            return q % 2 != 0 ? (q + 1) / 2 : q / 2 + (r0 > 0);
        }
        if (k == w.across) {
            return w.along - q / 2;
        }
        return (w.along * (2 * k - 1) + twoAcross - 1) / twoAcross;
    };
    /* The pels i0..i1 of row k. */
    auto span = [&](int64_t k, int64_t i0, int64_t i1) {
        int64_t x = w.m0 + w.ms * (MS > 0 ? i0 : i1);
        put.Span(bits + (w.c0 + w.cs * k) * stride + x * BYTES, i1 - i0 + 1);
    };
    /* The last step of a line is on row across. */
    const int64_t kLast = w.iHi == w.along ? w.across : (2 * w.iHi * w.across + w.along) / twoAlong;
    if (kLast == w.k) {
        span(w.k, w.iLo, w.iHi);
        return;
    }
    const int64_t i = firstStep(w.k + 1);
    span(w.k, w.iLo, i - 1);
    const int64_t length = BYTES * q;
    const uint64_t last = put.At(length - (WIDTH >= 8 ? 8 : WIDTH));
    const typename PelStore<BYTES>::Block head = put.BlockAt(0), tail = put.BlockAt(WIDTH == 8 ? length - 16 : 0);
    /* The first q pels of the run on row k + 1. */
    BYTE *p = bits + (w.c0 + w.cs * (w.k + 1)) * stride + (w.m0 + w.ms * i - (MS > 0 ? 0 : q - 1)) * BYTES;
    const int64_t rows = kLast - w.k - 1;
    if (r0 == 0) {
        const int64_t step = rowStep + MS * q * BYTES;
        for (int64_t r = rows; r > 0; r--) {
            RunStore<BYTES, WIDTH>(p, length, put, last, head, tail);
            p += step;
        }
    } else {
        /* The extra pel goes with one byte of the run beside it. */
        const uint64_t extraWord = BYTES == 3 && MS > 0 ? put.word[2] : put.word[0];
        const int64_t extraAt = BYTES == 3 ? (MS > 0 ? length - 1 : -3) : (MS > 0 ? length : -1);
        const int64_t longStep = rowStep + MS * (q + 1) * BYTES;
        BYTE scratch[8];
        /* e < r0 exactly when adding 2 across - r0 does not step past 2 across;
           step i is the first on row k + 1. */
        int64_t e = 2 * i * w.across + w.along - (w.k + 1) * twoAlong;
        Carry carry(e, twoAcross - r0, twoAcross);
        const int64_t shortStep = longStep - MS * BYTES;
        for (int64_t r = rows; r > 0; r--) {
            BYTE *extra = p + extraAt;
            int64_t step = longStep;
            carry.StepSelect(extra, (BYTE *)scratch, step, shortStep);
            RunStore<BYTES, WIDTH>(p, length, put, last, head, tail);
            memcpy(extra, &extraWord, BYTES == 3 ? 4 : 1);
            p += step;
        }
    }
    span(kLast, firstStep(kLast), w.iHi);
}

/*
 * A solid overpainting line on an 8- or 24-bit surface: the pels of the walk
 * w, which lies in the surface.  Lines along x store their runs in words
 * (at 8 bits, runs of two pels or more); others go pel by pel with the
 * carry walk, with no branch per pel; straight and diagonal lines, short
 * walks and very long ones step by the error term itself.
 */
template <int BYTES> void SolidLine(Bitmap &bm, const LineWalk &w, ULONG pel)
{
    const int64_t stride = bm.bytesPerRow;
    const int64_t majorStep = w.xMajor ? w.ms * BYTES : w.ms * stride;
    const int64_t minorStep = w.xMajor ? w.cs * stride : w.cs * BYTES;
    const int64_t c = w.c0 + w.cs * w.k, m = w.m0 + w.ms * w.iLo;
    BYTE *row = bm.bits.data() + (w.xMajor ? c * stride : m * stride);
    BYTE *p = row + (w.xMajor ? m : c) * BYTES;
    int64_t count = w.iHi - w.iLo + 1;
    PelStore<BYTES> put(pel);
    if (w.across == w.along || w.across == 0) {
        const int64_t step = majorStep + (w.across != 0 ? minorStep : 0);
        for (; count > 0; count--) {
            put(p);
            p += step;
        }
        return;
    }
    if (count < 8 || w.along > CARRY_ALONG) {
        const int64_t twoAcross = 2 * w.across, twoAlong = 2 * w.along;
        int64_t e = w.e;
        for (; count > 0; count--) {
            put(p);
            e += twoAcross;
            int64_t over = (twoAlong - 1 - e) >> 63;
            e -= twoAlong & over;
            p += majorStep + (minorStep & over);
        }
        return;
    }
    const int64_t q = w.along / w.across, length = BYTES * q;
    if (w.xMajor && (q >= 2 || BYTES == 3)) {
        auto runs = [&](auto width) {
            constexpr int WIDTH = decltype(width)::value;
            if (w.ms > 0) {
                RunsAlongX<BYTES, 1, WIDTH>(bm, w, put, q);
            } else {
                RunsAlongX<BYTES, -1, WIDTH>(bm, w, put, q);
            }
        };
        if (length > 16) {
            runs(std::integral_constant<int, 8>());
        } else if (length >= 8) {
            runs(std::integral_constant<int, 16>());
        } else if (length >= 4) {
            runs(std::integral_constant<int, 4>());
        } else {
            runs(std::integral_constant<int, 2>());
        }
        return;
    }
    Carry carry(w.e, 2 * w.across, 2 * w.along);
    if (!w.xMajor) {
        PelsAlongY<BYTES>(p, count, carry, majorStep, minorStep, put);
    } else if (w.ms > 0) {
        PelsAlongX<BYTES, 1>(p, count, carry, minorStep, put);
    } else {
        PelsAlongX<BYTES, -1>(p, count, carry, minorStep, put);
    }
}

/* The pel at step i of a walk. */
POINTL WalkPel(const LineWalk &w, int64_t i, int64_t k)
{
    int64_t mj = w.m0 + w.ms * i, mn = w.c0 + w.cs * k;
    return w.xMajor ? POINTL{(LONG)mj, (LONG)mn} : POINTL{(LONG)mn, (LONG)mj};
}

/* Calls walk(box) for each rectangle of the clip that meets the pels
   (xLo..xHi, yLo..yHi). */
template <typename Walk> void ForClipRects(const Canvas &cv, int64_t xLo, int64_t yLo, int64_t xHi,
    int64_t yHi, Walk walk)
{
    if (cv.clip.rects.size() == 1) {
        walk(cv.clipBox);
        return;
    }
    for (const RECTL &r : cv.clip.rects) {
        if (r.yBottom > yHi) {
            break;	/* the bands are in order */
        }
        if (r.yTop > yLo && r.xRight > xLo && r.xLeft <= xHi) {
            walk(r);
        }
    }
}

inline bool InClip(const Canvas &cv, int64_t x, int64_t y)
{
    if (x < cv.clipBox.xLeft || x >= cv.clipBox.xRight || y < cv.clipBox.yBottom
        || y >= cv.clipBox.yTop) {
        return false;
    }
    return cv.clip.rects.size() == 1 || cv.clip.Contains((LONG)x, (LONG)y);
}

/* ---- Filling.
 *
 * A scan-line filler with an edge table: each edge is taken in at its first
 * row and dropped after its last, so a row looks only at the edges that
 * cross it.  A row's interior runs are painted as they are found; with a
 * boundary, they and the boundary's pels are gathered as runs of rows, put
 * in row order and merged, so every pel is painted once.  The working
 * storage is kept per thread between calls. */

/* A polygon edge from a to a + d that crosses the centres of rows first..last. */
struct Edge {
    double ax, ay, dx, dy;
    double lo, hi;
    LONG first, last;
    int dir;
};

struct Crossing {
    double x;
    int dir;
};

/* Pels x0..x1 (inclusive) of row y. */
struct RowRun {
    LONG y, x0, x1;
};

struct FillScratch {
    std::vector<Edge> edges;
    std::vector<const Edge *> active;
    std::vector<Crossing> crossings;
    std::vector<RowRun> runs, sorted;
    std::vector<size_t> rowStart;
};

/* Reached through a pointer: code given the thread's own object as a
   constant would look up its address at every use. */
FillScratch &ThreadScratch()
{
    thread_local std::unique_ptr<FillScratch> scratch;
    if (!scratch) {
        scratch = std::make_unique<FillScratch>();
    }
    return *scratch;
}

/* Adds the edges of the closed polygon pts (offset by dx, dy) and widens [yMin, yMax]. */
template <typename Point> void AddEdges(std::vector<Edge> &edges, const Point *pts, size_t n,
    double offX, double offY, double &yMin, double &yMax)
{
    for (size_t i = 0; i < n; i++) {
        const Point &p = pts[i], &q = pts[(i + 1) % n];
        double ax = (double)p.x + offX, ay = (double)p.y + offY;
        double bx = (double)q.x + offX, by = (double)q.y + offY;
        yMin = std::min(yMin, ay);
        yMax = std::max(yMax, ay);
        if (ay == by) {
            continue;
        }
        edges.push_back({ax, ay, bx - ax, by - ay, std::min(ay, by), std::max(ay, by), 0, 0,
            by > ay ? 1 : -1});
    }
}

/* std::ceil, without a call for the values crossings take. */
inline double CeilOf(double v)
{
    if (!(std::fabs(v) < 4503599627370496.0)) {	/* 2^52: whole already, or NaN */
        return std::ceil(v);
    }
    double t = (double)(int64_t)v;
    return t < v ? t + 1 : t;
}

/* Fills the polygons whose edges are in scratch.edges, and the thin
   outline of integer edges of the boundary figures when there are some. */
void FillEdges(Canvas &cv, const Brush &brush, FillScratch &s, double yMin, double yMax,
    bool winding, const std::vector<Figure> *boundary)
{
    if (yMin > yMax) {
        return;
    }
    double lo = std::max<double>(cv.clipBox.yBottom, std::floor(yMin));
    double hi = std::min<double>(cv.clipBox.yTop - 1, std::ceil(yMax));
    if (lo > hi) {
        return;
    }
    const LONG rowLo = (LONG)lo, rowHi = (LONG)hi;
    const RECTL box = cv.clipBox;
    std::vector<RowRun> &runs = s.runs;
    runs.clear();

    /* An edge crosses the centre of row y when lo <= y < hi. */
    size_t kept = 0;
    for (Edge &e : s.edges) {
        double first = std::max(std::ceil(e.lo), lo), last = std::min(std::ceil(e.hi) - 1, hi);
        if (first <= last) {
            e.first = (LONG)first;
            e.last = (LONG)last;
            s.edges[kept++] = e;
        }
    }
    s.edges.resize(kept);
    std::sort(s.edges.begin(), s.edges.end(),
        [](const Edge &a, const Edge &b) { return a.first < b.first; });
    s.active.clear();
    size_t next = 0;
    for (LONG y = rowLo; y <= rowHi; y++) {
        if (s.active.empty()) {
            if (next == s.edges.size()) {
                break;
            }
            y = std::max(y, s.edges[next].first);
        }
        while (next < s.edges.size() && s.edges[next].first <= y) {
            s.active.push_back(&s.edges[next++]);
        }
        s.crossings.clear();
        double yd = y;
        size_t live = 0;
        for (const Edge *e : s.active) {
            if (e->last < y) {
                continue;
            }
            s.active[live++] = e;
            s.crossings.push_back({e->ax + (yd - e->ay) * e->dx / e->dy, e->dir});
        }
        s.active.resize(live);
        std::sort(s.crossings.begin(), s.crossings.end(),
            [](const Crossing &p, const Crossing &q) { return p.x < q.x; });
        int count = 0;
        for (size_t i = 0; i + 1 < s.crossings.size(); i++) {
            count += winding ? s.crossings[i].dir : 1;
            bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside) {
                continue;
            }
            double xa = std::max<double>(CeilOf(s.crossings[i].x), box.xLeft);
            double xb = std::min<double>(CeilOf(s.crossings[i + 1].x) - 1, box.xRight - 1);
            if (xa > xb) {
                continue;
            }
            if (boundary == nullptr) {	/* a row's runs are apart and in order */
                FillSpan(cv, y, (LONG)xa, (LONG)xb + 1, brush);
            } else {
                runs.push_back({y, (LONG)xa, (LONG)xb});
            }
        }
    }
    if (boundary == nullptr) {
        return;
    }

    /* The pels a line lights on one row are next to each other: one run. */
    RowRun pending = {0, 0, -1};
    auto flush = [&]() {
        if (pending.x0 <= pending.x1 && pending.y >= rowLo && pending.y <= rowHi) {
            runs.push_back(pending);
        }
    };
    for (const Figure &figure : *boundary) {
        const std::vector<POINTL> &pts = figure.points;
        for (size_t i = 0; i < pts.size(); i++) {
            const POINTL &a = pts[i], &b = pts[(i + 1) % pts.size()];
            RasterLine(a.x + (int64_t)cv.dx, a.y + (int64_t)cv.dy, b.x + (int64_t)cv.dx,
                b.y + (int64_t)cv.dy, box, 0, [&](int64_t, int64_t x, int64_t y) {
                    if (x < box.xLeft || x >= box.xRight) {
                        return;
                    }
                    LONG px = (LONG)x, py = (LONG)std::clamp<int64_t>(y, INT32_MIN, INT32_MAX);
                    if (py == pending.y && pending.x0 <= pending.x1 && px >= pending.x0 - 1
                        && px <= pending.x1 + 1) {
                        pending.x0 = std::min(pending.x0, px);
                        pending.x1 = std::max(pending.x1, px);
                        return;
                    }
                    flush();
                    pending = {py, px, px};
                });
        }
    }
    flush();

    /* Runs in row order (a counting sort), each row's few by x, then merged. */
    std::vector<size_t> &start = s.rowStart;
    start.assign((size_t)(rowHi - rowLo) + 2, 0);
    for (const RowRun &r : runs) {
        start[(size_t)(r.y - rowLo) + 1]++;
    }
    for (size_t i = 1; i < start.size(); i++) {
        start[i] += start[i - 1];
    }
    std::vector<RowRun> &sorted = s.sorted;
    sorted.resize(runs.size());
    for (const RowRun &r : runs) {
        sorted[start[(size_t)(r.y - rowLo)]++] = r;
    }
    for (size_t i = 0; i < sorted.size();) {
        size_t end = i + 1;
        while (end < sorted.size() && sorted[end].y == sorted[i].y) {
            end++;
        }
        if (end - i > 16) {
            std::sort(sorted.begin() + (ptrdiff_t)i, sorted.begin() + (ptrdiff_t)end,
                [](const RowRun &a, const RowRun &b) { return a.x0 < b.x0; });
        }
        for (size_t j = i + 1; j < end; j++) {
            RowRun r = sorted[j];
            size_t k = j;
            for (; k > i && sorted[k - 1].x0 > r.x0; k--) {
                sorted[k] = sorted[k - 1];
            }
            sorted[k] = r;
        }
        while (i < end) {
            RowRun cur = sorted[i++];
            while (i < end && sorted[i].x0 <= cur.x1 + 1) {
                cur.x1 = std::max(cur.x1, sorted[i++].x1);
            }
            FillSpan(cv, cur.y, cur.x0, cur.x1 + 1, brush);
        }
    }
}

/* Fills device-space polygons by the winding or alternate rule (FILL_WINDING). */
void FillPolygons(Canvas &cv, const Brush &brush, const std::vector<Polygon> &polys, unsigned how)
{
    FillScratch &s = ThreadScratch();
    s.edges.clear();
    double yMin = 1e300, yMax = -1e300;
    for (const Polygon &poly : polys) {
        AddEdges(s.edges, poly.data(), poly.size(), 0.0, 0.0, yMin, yMax);
    }
    FillEdges(cv, brush, s, yMin, yMax, (how & FILL_WINDING) != 0, nullptr);
}

Polygon ToDevice(const std::vector<POINTL> &points, const Canvas &cv)
{
    Polygon poly;
    for (const POINTL &p : points) {
        poly.push_back({(double)p.x + cv.dx, (double)p.y + cv.dy});
    }
    return poly;
}

/* ---- Curves. */

int CurveSegments(double sweepRadians, double radius)
{
    double n = std::ceil(std::fabs(sweepRadians) * std::max(radius, 1.0) / 2.0);
    return (int)std::clamp(n, 4.0, (double)MAX_CURVE_SEGMENTS);
}

/* Points of an arc in space coordinates, the start included. */
std::vector<POINTL> ArcPoints(const ARCPARAMS &arc, POINTL centre, double scale,
    double startDeg, double sweepDeg)
{
    double start = startDeg * PI / 180, sweep = sweepDeg * PI / 180;
    double radius = scale * std::max({std::fabs((double)arc.lP), std::fabs((double)arc.lQ),
        std::fabs((double)arc.lR), std::fabs((double)arc.lS)});
    int n = CurveSegments(sweep, radius);
    std::vector<POINTL> pts;
    pts.reserve((size_t)n + 1);
    for (int i = 0; i <= n; i++) {
        double t = start + sweep * i / n;
        double c = std::cos(t), s = std::sin(t);
        double x = centre.x + scale * (arc.lP * c + arc.lR * s);
        double y = centre.y + scale * (arc.lS * c + arc.lQ * s);
        POINTL p = {RoundToPel(x), RoundToPel(y)};
        if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) {
            pts.push_back(p);
        }
    }
    return pts;
}

Polygon Circle(PointD centre, double radius)
{
    int n = std::clamp((int)std::ceil(PI * radius), 8, 512);
    Polygon poly;
    for (int i = 0; i < n; i++) {
        double t = 2 * PI * i / n;
        poly.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
    return poly;
}

void OrientCounterClockwise(Polygon &poly)
{
    double area = 0;
    for (size_t i = 0; i < poly.size(); i++) {
        const PointD &a = poly[i], &b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) {
        std::reverse(poly.begin(), poly.end());
    }
}

/* ---- Wide strokes. */

void AddJoin(std::vector<Polygon> &pieces, PointD v, PointD n1, PointD n2, LONG join, double half)
{
    if (join == LINEJOIN_ROUND) {
        pieces.push_back(Circle(v, half));
        return;
    }
    for (int side : {1, -1}) {
        PointD a = {v.x + side * n1.x, v.y + side * n1.y};
        PointD b = {v.x + side * n2.x, v.y + side * n2.y};
        if (join == LINEJOIN_MITRE) {
            PointD m = {n1.x + n2.x, n1.y + n2.y};
            double len = std::hypot(m.x, m.y);
            if (len > 1e-9) {
                double cosHalf = len / (2 * half);
                if (cosHalf > 1.0 / MITRE_LIMIT) {
                    double reach = half / cosHalf;
                    PointD tip = {v.x + side * m.x / len * reach, v.y + side * m.y / len * reach};
                    pieces.push_back({v, a, tip, b});
                    continue;
                }
            }
        }
        pieces.push_back({v, a, b});
    }
}

std::vector<Polygon> StrokePieces(const std::vector<PointD> &pts, bool closed, double width,
    LONG end, LONG join)
{
    std::vector<Polygon> pieces;
    double half = width / 2;
    std::vector<PointD> p;
    for (const PointD &q : pts) {
        if (p.empty() || q.x != p.back().x || q.y != p.back().y) {
            p.push_back(q);
        }
    }
    if (closed && p.size() > 2 && p.front().x == p.back().x && p.front().y == p.back().y) {
        p.pop_back();
    }
    if (p.size() == 1) {
        if (end == LINEEND_ROUND) {
            pieces.push_back(Circle(p[0], half));
        } else if (end == LINEEND_SQUARE) {
            pieces.push_back({{p[0].x - half, p[0].y - half}, {p[0].x + half, p[0].y - half},
                {p[0].x + half, p[0].y + half}, {p[0].x - half, p[0].y + half}});
        }
        return pieces;
    }
    size_t segments = closed ? p.size() : p.size() - 1;
    std::vector<PointD> normals;
    for (size_t i = 0; i < segments; i++) {
        PointD a = p[i], b = p[(i + 1) % p.size()];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        PointD u = {(b.x - a.x) / len, (b.y - a.y) / len};
        PointD n = {-u.y * half, u.x * half};
        normals.push_back(n);
        if (!closed && end == LINEEND_SQUARE) {
            if (i == 0) {
                a = {a.x - u.x * half, a.y - u.y * half};
            }
            if (i == segments - 1) {
                b = {b.x + u.x * half, b.y + u.y * half};
            }
        }
        pieces.push_back({{a.x - n.x, a.y - n.y}, {b.x - n.x, b.y - n.y},
            {b.x + n.x, b.y + n.y}, {a.x + n.x, a.y + n.y}});
    }
    for (size_t i = closed ? 0 : 1; i < segments; i++) {
        AddJoin(pieces, p[i], normals[(i + segments - 1) % segments], normals[i], join, half);
    }
    if (!closed && end == LINEEND_ROUND) {
        pieces.push_back(Circle(p.front(), half));
        pieces.push_back(Circle(p.back(), half));
    }
    for (Polygon &piece : pieces) {
        OrientCounterClockwise(piece);
    }
    return pieces;
}

/* ---- Drawing on a space. */

/* Draws the outlines of figures with the line attributes. */
void StrokeThin(PresSpace &ps, Canvas &cv, const std::vector<Figure> &figures)
{
    Brush brush = SolidBrush(ps, *cv.surface, LINE_PRIM);
    for (const Figure &f : figures) {
        if (f.points.empty()) {
            continue;
        }
        ps.lineStylePos = 0;
        if (f.points.size() == 1) {
            DrawThinLine(ps, cv, brush, f.points[0], f.points[0], FirstPel::DRAW);
            continue;
        }
        for (size_t i = 0; i + 1 < f.points.size(); i++) {
            DrawThinLine(ps, cv, brush, f.points[i], f.points[i + 1],
                i > 0 ? FirstPel::SKIP : FirstPel::DRAW);
        }
        if (f.closed && f.points.size() > 2) {
            DrawThinLine(ps, cv, brush, f.points.back(), f.points.front(), FirstPel::SKIP);
        }
    }
}

void StrokeWide(PresSpace &ps, Canvas &cv, const std::vector<Figure> &figures)
{
    Brush brush = SolidBrush(ps, *cv.surface, LINE_PRIM);
    std::vector<Polygon> pieces;
    for (const Figure &f : figures) {
        if (f.points.empty()) {
            continue;
        }
        std::vector<PointD> pts = ToDevice(f.points, cv);
        std::vector<Polygon> more = StrokePieces(pts, f.closed, ps.lineGeomWidth,
            ps.lineEnd == LINEEND_DEFAULT ? LINEEND_FLAT : ps.lineEnd,
            ps.lineJoin == LINEJOIN_DEFAULT ? LINEJOIN_BEVEL : ps.lineJoin);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    FillPolygons(cv, brush, pieces, FILL_WINDING);
}

/* A plain box from low to high, both corners included, in the area colour and pattern. */
void FillPlainBox(const PresSpace &ps, Canvas &cv, POINTL low, POINTL high)
{
    auto edge = [](int64_t v) { return (LONG)std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); };
    RECTL r = {edge((int64_t)low.x + cv.dx), edge((int64_t)low.y + cv.dy),
        edge((int64_t)high.x + cv.dx + 1), edge((int64_t)high.y + cv.dy + 1)};
    FillRectDevice(cv, r, AreaBrush(ps, cv));
}

/* Runs draw(cv) on the space's canvas and reports the damage; nothing without a surface. */
template <typename Draw> void OnCanvas(PresSpace &ps, Draw draw)
{
    Canvas cv;
    if (MakeCanvas(ps, cv)) {
        draw(cv);
        FinishCanvas(cv);
    }
}

bool InFigureMode(const PresSpace &ps)
{
    return ps.inArea || ps.inPath;
}

/* Adds points to the figure being built, starting one at the current position. */
void AddToFigure(PresSpace &ps, const POINTL *pts, size_t count)
{
    if (ps.figures.empty() || ps.figures.back().closed) {
        ps.figures.push_back(Figure{{ps.current}, false});
    }
    std::vector<POINTL> &f = ps.figures.back().points;
    f.insert(f.end(), pts, pts + count);
}

/* Draws a polyline from the current position through pts, or adds it to a figure. */
void Polyline(PresSpace &ps, const POINTL *pts, size_t count)
{
    if (count == 0) {
        return;
    }
    if (InFigureMode(ps)) {
        AddToFigure(ps, pts, count);
    } else {
        OnCanvas(ps, [&](Canvas &cv) {
            Brush brush = SolidBrush(ps, *cv.surface, LINE_PRIM);
            POINTL from = ps.current;
            for (size_t i = 0; i < count; i++) {
                DrawThinLine(ps, cv, brush, from, pts[i], i > 0 ? FirstPel::SKIP : FirstPel::DRAW);
                from = pts[i];
            }
        });
    }
    ps.current = pts[count - 1];
}

/* What FillAndOutline does besides the FILL_* rules. */
constexpr unsigned DRAW_AREA = 4, DRAW_OUTLINE = 8;

/* Fills closed figures with the area brush (DRAW_AREA, by the FILL_* rules)
   and draws their boundaries with the line attributes (DRAW_OUTLINE). */
void FillAndOutline(PresSpace &ps, const std::vector<Figure> &figures, unsigned how)
{
    OnCanvas(ps, [&](Canvas &cv) {
        if (how & DRAW_AREA) {
            FillFigures(cv, AreaBrush(ps, cv), figures, how & (FILL_WINDING | FILL_INCLUSIVE));
        }
        if (how & DRAW_OUTLINE) {
            StrokeThin(ps, cv, figures);
        }
    });
}

/* Fills and outlines closed figures as DRO_* asks. */
void DrawClosed(PresSpace &ps, LONG control, const std::vector<POINTL> &outline)
{
    if (InFigureMode(ps)) {
        ps.figures.push_back(Figure{outline, true});
        return;
    }
    FillAndOutline(ps, {Figure{outline, true}},
        (control == DRO_FILL || control == DRO_OUTLINEFILL ? DRAW_AREA : 0) | FILL_INCLUSIVE
            | (control == DRO_OUTLINE || control == DRO_OUTLINEFILL ? DRAW_OUTLINE : 0));
}

/* A box's corners, lowest first, and its corner radii held to half its
   sides; corners too little rounded to show make a square box. */
struct BoxShape {
    POINTL low, high;
    double rx, ry;
    bool Square() const { return rx < 0.5 || ry < 0.5; }
};

BoxShape ShapeOfBox(POINTL a, POINTL b, LONG hRound, LONG vRound)
{
    LONG x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    LONG y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    return {{x0, y0}, {x1, y1},
        std::min<double>(std::fabs((double)hRound) / 2, (x1 - (double)x0) / 2),
        std::min<double>(std::fabs((double)vRound) / 2, (y1 - (double)y0) / 2)};
}

std::vector<POINTL> BoxOutline(const BoxShape &box)
{
    POINTL low = box.low, high = box.high;
    if (box.Square()) {
        return {low, {high.x, low.y}, high, {low.x, high.y}};
    }
    LONG x0 = low.x, x1 = high.x, y0 = low.y, y1 = high.y;
    double rx = box.rx, ry = box.ry;
    std::vector<POINTL> pts;
    struct Corner {
        double cx, cy, from;
    } corners[4] = {
        {x1 - rx, y0 + ry, 270}, {x1 - rx, y1 - ry, 0}, {x0 + rx, y1 - ry, 90}, {x0 + rx, y0 + ry, 180},
    };
    for (const Corner &c : corners) {
        int n = CurveSegments(PI / 2, std::max(rx, ry));
        for (int i = 0; i <= n; i++) {
            double t = (c.from + 90.0 * i / n) * PI / 180;
            POINTL p = {RoundToPel(c.cx + rx * std::cos(t)), RoundToPel(c.cy + ry * std::sin(t))};
            if (pts.empty() || p.x != pts.back().x || p.y != pts.back().y) {
                pts.push_back(p);
            }
        }
    }
    return pts;
}

}  // namespace

void DrawThinLine(PresSpace &ps, Canvas &cv, const Brush &brush, POINTL a, POINTL b,
    FirstPel first)
{
    bool skipFirst = first == FirstPel::SKIP;
    int64_t x0 = a.x + (int64_t)cv.dx, y0 = a.y + (int64_t)cv.dy;
    int64_t x1 = b.x + (int64_t)cv.dx, y1 = b.y + (int64_t)cv.dy;
    int64_t steps = std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
    uint64_t base = ps.lineStylePos;
    ps.lineStylePos += (ULONG)steps;
    if (ps.lineType == LINETYPE_INVISIBLE || brush.fgRop == 0xAA) {
        return;
    }
    const std::vector<int> *style = LineStyle(ps.lineType);
    Bitmap &bm = *cv.surface;
    ULONG mask = bm.PelMask();
    bool plain = brush.fgRop == 0xCC;
    ULONG pel = brush.fgPel & mask;
    if (plain && style == nullptr && y0 == y1 && y0 >= cv.clipBox.yBottom && y0 < cv.clipBox.yTop) {
        /* A horizontal line is a span: fill it as one. */
        int64_t from = std::min(x0, x1), to = std::max(x0, x1);
        if (skipFirst) {
            if (x0 == x1) {
                return;
            }
            (x1 > x0 ? from : to) += x1 > x0 ? 1 : -1;
        }
        RECTL span = {(LONG)std::clamp<int64_t>(from, cv.clipBox.xLeft, cv.clipBox.xRight),
            (LONG)y0, (LONG)std::clamp<int64_t>(to + 1, cv.clipBox.xLeft, cv.clipBox.xRight),
            (LONG)y0 + 1};
        if (span.xLeft >= span.xRight) {
            return;
        }
        if (span.xRight - span.xLeft < SHORT_SPAN && cv.clip.rects.size() == 1
            && (bm.bitCount == 8 || bm.bitCount == 24)) {
            /* A short span costs less stored directly than the fill's set-up. */
            BYTE *q = bm.Row(y0) + (size_t)span.xLeft * (bm.bitCount / 8);
            if (bm.bitCount == 24) {
                PelStore<3>(pel).Span(q, span.xRight - span.xLeft);
            } else {
                PelStore<1>(pel).Span(q, span.xRight - span.xLeft);
            }
            MarkDamage(cv, span.xLeft, span.yBottom, span.xRight);
            return;
        }
        FillRectDevice(cv, span, brush);
        return;
    }
    const int64_t iStart = skipFirst ? 1 : 0;
    const bool solid = plain && style == nullptr && (bm.bitCount == 8 || bm.bitCount == 24);
    /* The part of the line in box, painted; its walk. */
    auto solidPart = [&](const RECTL &box) {
        LineWalk w = StartLine(x0, y0, x1, y1, box, iStart);
        if (!w.Empty()) {
            if (bm.bitCount == 24) {
                SolidLine<3>(bm, w, pel);
            } else {
                SolidLine<1>(bm, w, pel);
            }
        }
        return w;
    };
    if (solid && cv.clip.rects.size() == 1) {
        if (solidPart(cv.clipBox).Empty()) {
            return;
        }
        if (!bm.isScreen) {
            return;	/* only the screen reports damage */
        }
        RECTL reach = IntersectRects({(LONG)std::clamp<int64_t>(std::min(x0, x1), INT32_MIN, INT32_MAX),
            (LONG)std::clamp<int64_t>(std::min(y0, y1), INT32_MIN, INT32_MAX),
            (LONG)std::clamp<int64_t>(std::max(x0, x1) + 1, INT32_MIN, INT32_MAX),
            (LONG)std::clamp<int64_t>(std::max(y0, y1) + 1, INT32_MIN, INT32_MAX)}, cv.clipBox);
        if (!RectIsEmpty(reach)) {
            MarkDamage(cv, reach.xLeft, reach.yBottom, reach.xRight);
            MarkDamage(cv, reach.xLeft, reach.yTop - 1, reach.xRight);
        }
        return;
    }
    /* Each clip rectangle walks its own part of the line: they are apart, so
       every pel is painted once, and no pel needs a test of its own. */
    LONG minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
    auto reached = [&](LONG px, LONG py) {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    };
    auto walkBox = [&](const RECTL &box) {
        if (solid) {
            LineWalk w = solidPart(box);
            if (w.Empty()) {
                return;
            }
            int64_t kLast = 0, e = 0;
            if (w.along > 0) {
                Divide((__int128)2 * w.iHi * w.across + w.along, 2 * w.along, &kLast, &e);
            }
            POINTL first = WalkPel(w, w.iLo, w.k), last = WalkPel(w, w.iHi, kLast);
            reached(first.x, first.y);
            reached(last.x, last.y);
            return;
        }
        RasterLine(x0, y0, x1, y1, box, iStart, [&](int64_t i, int64_t x, int64_t y) {
            if (style && !StyleOn(*style, base + (uint64_t)i)) {
                return;
            }
            LONG px = (LONG)x, py = (LONG)y;
            if (plain) {
                PutPel(bm, px, py, pel);
            } else {
                PutPel(bm, px, py, EvalRop((unsigned)brush.fgRop, 0, pel, GetPel(bm, px, py)) & mask);
            }
            reached(px, py);
        });
    };
    ForClipRects(cv, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), walkBox);
    if (minX <= maxX) {
        MarkDamage(cv, minX, minY, maxX + 1);
        MarkDamage(cv, minX, maxY, maxX + 1);
    }
}

void FillFigures(Canvas &cv, const Brush &brush, const std::vector<Figure> &figures,
    unsigned how)
{
    FillScratch &s = ThreadScratch();
    s.edges.clear();
    double yMin = 1e300, yMax = -1e300;
    for (const Figure &f : figures) {
        AddEdges(s.edges, f.points.data(), f.points.size(), (double)cv.dx, (double)cv.dy, yMin,
            yMax);
    }
    FillEdges(cv, brush, s, yMin, yMax, (how & FILL_WINDING) != 0,
        (how & FILL_INCLUSIVE) != 0 ? &figures : nullptr);
}

bool FillBoxes(HPS hps, const ColourBox *boxes, size_t count)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return false;
    }
    if (InFigureMode(*ps)) {	/* the boxes become figures */
        for (size_t i = 0; i < count; i++) {
            const RECTL &r = boxes[i].rect;
            POINTL from = {r.xLeft, r.yBottom}, to = {r.xRight - 1, r.yTop - 1};
            if (GpiSetColor(hps, boxes[i].color)) {
                GpiMove(hps, &from);
                GpiBox(hps, DRO_FILL, &to, 0, 0);
            }
        }
        return true;
    }
    /* Only colours change from box to box: one canvas serves them all. */
    Canvas cv;
    bool drawable = MakeCanvas(*ps, cv);
    for (size_t i = 0; i < count; i++) {
        const ColourBox &b = boxes[i];
        if (!SetPrimColors(*ps, b.color)) {
            SetError(PMERR_INV_COLOR_ATTR);
            continue;
        }
        MoveTo(*ps, POINTL{b.rect.xLeft, b.rect.yBottom});
        if (drawable) {
            FillPlainBox(*ps, cv, ps->current, POINTL{b.rect.xRight - 1, b.rect.yTop - 1});
            FinishCanvas(cv);
            cv.touched = false;
        }
    }
    return true;
}

}  // namespace os2gpi

using namespace os2gpi;

OS2_EXTERN_C_BEGIN

LONG OS2API GpiLine(HPS hps, const POINTL *pptlEndPoint)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (pptlEndPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, GPI_ERROR);
    }
    Polyline(*ps, pptlEndPoint, 1);
    return GPI_OK;
}

LONG OS2API GpiPolyLine(HPS hps, LONG lCount, const POINTL *aptlPoints)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lCount < 0 || (lCount > 0 && aptlPoints == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, GPI_ERROR);
    }
    Polyline(*ps, aptlPoints, (size_t)lCount);
    return GPI_OK;
}

LONG OS2API GpiSetPel(HPS hps, const POINTL *pptlPoint)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, GPI_ERROR);
    }
    OnCanvas(*ps, [&](Canvas &cv) {
        PlotPel(cv, pptlPoint->x + cv.dx, pptlPoint->y + cv.dy,
            SolidBrush(*ps, *cv.surface, LINE_PRIM));
    });
    return GPI_OK;
}

LONG OS2API GpiQueryPel(HPS hps, const POINTL *pptlPoint)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return CLR_ERROR;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, (LONG)CLR_ERROR);
    }
    Canvas cv;
    if (!MakeCanvas(*ps, cv)) {
        return Fail(PMERR_BITMAP_NOT_SELECTED, (LONG)CLR_ERROR);
    }
    int64_t x = pptlPoint->x + (int64_t)cv.dx, y = pptlPoint->y + (int64_t)cv.dy;
    if (!InClip(cv, x, y)) {
        return Fail(PMERR_INV_COORDINATE, (LONG)CLR_ERROR);
    }
    ULONG rgb = PelToRGB(*cv.surface, GetPel(*cv.surface, (LONG)x, (LONG)y));
    if (ps->rgbMode) {
        return (LONG)rgb;
    }
    const std::vector<ULONG> &table = ps->palette ? ps->palette->entries : ps->colorTable;
    return (LONG)NearestInTable(table.data(), table.size(), rgb);
}

LONG OS2API GpiBox(HPS hps, LONG lControl, const POINTL *pptlPoint, LONG lHRound, LONG lVRound)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, GPI_ERROR);
    }
    if (lControl != DRO_FILL && lControl != DRO_OUTLINE && lControl != DRO_OUTLINEFILL) {
        return Fail(PMERR_INV_ARC_CONTROL, GPI_ERROR);
    }
    bool plainFill = lControl == DRO_FILL && !InFigureMode(*ps);
    auto fill = [&](POINTL low, POINTL high) {
        OnCanvas(*ps, [&](Canvas &cv) { FillPlainBox(*ps, cv, low, high); });
    };
    BoxShape box = ShapeOfBox(ps->current, *pptlPoint, lHRound, lVRound);
    if (plainFill && box.Square()) {
        fill(box.low, box.high);
        return GPI_OK;
    }
    std::vector<POINTL> outline = BoxOutline(box);
    if (plainFill && outline.size() == 4) {
        fill(outline[0], outline[2]);
        return GPI_OK;
    }
    DrawClosed(*ps, lControl, outline);
    return GPI_OK;
}

LONG OS2API GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lControl != DRO_FILL && lControl != DRO_OUTLINE && lControl != DRO_OUTLINEFILL) {
        return Fail(PMERR_INV_ARC_CONTROL, GPI_ERROR);
    }
    if (fxMultiplier <= 0) {
        return Fail(PMERR_INV_MULTIPLIER, GPI_ERROR);
    }
    std::vector<POINTL> pts = ArcPoints(ps->arc, ps->current, fxMultiplier / 65536.0, 0, 360);
    if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) {
        pts.pop_back();
    }
    DrawClosed(*ps, lControl, pts);
    return GPI_OK;
}

LONG OS2API GpiPartialArc(HPS hps, const POINTL *pptlCenter, FIXED fxMultiplier,
    FIXED fxStartAngle, FIXED fxSweepAngle)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (pptlCenter == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, GPI_ERROR);
    }
    if (fxMultiplier <= 0) {
        return Fail(PMERR_INV_MULTIPLIER, GPI_ERROR);
    }
    double sweep = std::clamp(fxSweepAngle / 65536.0, -360.0, 360.0);
    std::vector<POINTL> pts = ArcPoints(ps->arc, *pptlCenter, fxMultiplier / 65536.0,
        fxStartAngle / 65536.0, sweep);
    Polyline(*ps, pts.data(), pts.size());
    return GPI_OK;
}

LONG OS2API GpiPolygons(HPS hps, ULONG ulCount, const POLYGON *paplgn, ULONG flOptions,
    ULONG flModel)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (InFigureMode(*ps)) {
        return Fail(ps->inArea ? PMERR_INV_IN_AREA : PMERR_INV_IN_PATH, GPI_ERROR);
    }
    if (flOptions & ~(ULONG)(POLYGON_BOUNDARY | POLYGON_WINDING | POLYGON_EXCL)) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, GPI_ERROR);
    }
    if (ulCount > 0 && paplgn == nullptr) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, GPI_ERROR);
    }
    std::vector<Figure> figures;
    POINTL start = ps->current;
    for (ULONG i = 0; i < ulCount; i++) {
        if (paplgn[i].ulPoints > 0 && paplgn[i].aPointl == nullptr) {
            return Fail(PMERR_INV_LENGTH_OR_COUNT, GPI_ERROR);
        }
        Figure f;
        f.closed = true;
        if (i == 0) {
            f.points.push_back(start);
        }
        f.points.insert(f.points.end(), paplgn[i].aPointl, paplgn[i].aPointl + paplgn[i].ulPoints);
        if (!f.points.empty()) {
            ps->current = f.points.back();
            figures.push_back(std::move(f));
        }
    }
    FillAndOutline(*ps, figures, DRAW_AREA | ((flOptions & POLYGON_WINDING) ? FILL_WINDING : 0)
        | ((flOptions & POLYGON_EXCL) ? 0 : FILL_INCLUSIVE)
        | ((flOptions & POLYGON_BOUNDARY) ? DRAW_OUTLINE : 0));
    return GPI_OK;
}

BOOL OS2API GpiBeginArea(HPS hps, ULONG flOptions)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (InFigureMode(*ps)) {
        return Fail(ps->inArea ? PMERR_INV_IN_AREA : PMERR_INV_IN_PATH, FALSE);
    }
    if (flOptions & ~(ULONG)(BA_BOUNDARY | BA_WINDING | BA_EXCL)) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, FALSE);
    }
    ps->inArea = true;
    ps->areaOptions = flOptions;
    ps->figures.clear();
    return TRUE;
}

LONG OS2API GpiEndArea(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (!ps->inArea) {
        return Fail(PMERR_NOT_IN_AREA, GPI_ERROR);
    }
    std::vector<Figure> figures;
    for (Figure &f : ps->figures) {
        if (f.points.size() > 1) {
            f.closed = true;
            figures.push_back(std::move(f));
        }
    }
    ps->figures.clear();
    ps->inArea = false;
    ULONG options = ps->areaOptions;
    FillAndOutline(*ps, figures, DRAW_AREA | ((options & BA_WINDING) ? FILL_WINDING : 0)
        | ((options & BA_EXCL) ? 0 : FILL_INCLUSIVE) | ((options & BA_BOUNDARY) ? DRAW_OUTLINE : 0));
    return GPI_OK;
}

BOOL OS2API GpiBeginPath(HPS hps, LONG lPath)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (lPath != 1) {
        return Fail(PMERR_PATH_UNKNOWN, FALSE);
    }
    if (InFigureMode(*ps)) {
        return Fail(ps->inArea ? PMERR_INV_IN_AREA : PMERR_INV_IN_PATH, FALSE);
    }
    ps->inPath = true;
    ps->pathDone = false;
    ps->figures.clear();
    return TRUE;
}

BOOL OS2API GpiEndPath(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ps->inPath) {
        return Fail(PMERR_NOT_IN_PATH, FALSE);
    }
    ps->inPath = false;
    ps->pathDone = true;
    return TRUE;
}

BOOL OS2API GpiCloseFigure(HPS hps)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    if (!ps->inPath) {
        return Fail(PMERR_NOT_IN_PATH, FALSE);
    }
    if (!ps->figures.empty()) {
        ps->figures.back().closed = true;
    }
    return TRUE;
}

LONG OS2API GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lPath != 1 || !ps->pathDone) {
        return Fail(PMERR_PATH_UNKNOWN, GPI_ERROR);
    }
    if (flOptions != 0) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, GPI_ERROR);
    }
    std::vector<Figure> figures = std::move(ps->figures);
    ps->figures.clear();
    ps->pathDone = false;
    OnCanvas(*ps, [&](Canvas &cv) {
        if (ps->lineGeomWidth > 1) {
            StrokeWide(*ps, cv, figures);
        } else {
            StrokeThin(*ps, cv, figures);
        }
    });
    return GPI_OK;
}

LONG OS2API GpiFillPath(HPS hps, LONG lPath, LONG lOptions)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    if (lPath != 1 || !ps->pathDone) {
        return Fail(PMERR_PATH_UNKNOWN, GPI_ERROR);
    }
    if (lOptions & ~(LONG)(FPATH_WINDING | FPATH_EXCL)) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, GPI_ERROR);
    }
    std::vector<Figure> figures;
    for (Figure &f : ps->figures) {
        if (f.points.size() > 1) {
            f.closed = true;
            figures.push_back(std::move(f));
        }
    }
    ps->figures.clear();
    ps->pathDone = false;
    FillAndOutline(*ps, figures, DRAW_AREA | ((lOptions & FPATH_WINDING) ? FILL_WINDING : 0)
        | ((lOptions & FPATH_EXCL) ? 0 : FILL_INCLUSIVE));
    return GPI_OK;
}

OS2_EXTERN_C_END
