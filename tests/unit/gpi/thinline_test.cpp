/*
 * thinline_test.cpp --
 *
 *	Random thin lines at every depth: long and short segments, lines that
 *	leave the surface or start far outside it, polylines, box and ellipse
 *	outlines, overpaint and the other mixes, line types, with no clip
 *	region, a region of one rectangle and one of several.  Each scene's
 *	pels are compared with a digest taken from the walk that tested every
 *	pel against the clip, so a faster line lights exactly the same pels.
 *	Lines are also compared pel by pel with the rounding rule computed
 *	here for each pel alone.
 */

#include "gpitest.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr LONG W = 131, H = 101;

enum Clip { NO_CLIP, ONE_RECT, THREE_RECTS };

struct Options {
    bool mixes;		/* any mix, not only overpaint */
    bool styles;	/* line types */
};

void randomAttributes(HPS ps, Random &r, bool rgb, const Options &o)
{
    static const LONG mixes[] = {FM_XOR, FM_OR, FM_AND, FM_INVERT, FM_NOTCOPYSRC,
        FM_MERGESRCNOT, FM_LEAVEALONE, FM_ZERO, FM_ONE};
    static const LONG types[] = {LINETYPE_DOT, LINETYPE_SHORTDASH, LINETYPE_DASHDOT,
        LINETYPE_DOUBLEDOT, LINETYPE_LONGDASH, LINETYPE_DASHDOUBLEDOT, LINETYPE_ALTERNATE,
        LINETYPE_INVISIBLE};
    GpiSetColor(ps, rgb ? (LONG)(r.next() & 0xFFFFFF) : r.in(1, 15));
    GpiSetMix(ps, o.mixes && r.in(0, 2) == 0 ? mixes[r.in(0, 8)] : FM_OVERPAINT);
    GpiSetLineType(ps, o.styles && r.in(0, 2) == 0 ? types[r.in(0, 7)] : LINETYPE_SOLID);
}

POINTL nearPoint(Random &r)
{
    return {r.in(-40, W + 40), r.in(-40, H + 40)};
}

/* Anywhere, up to far outside the surface, where the clipping is wide arithmetic. */
POINTL farPoint(Random &r)
{
    switch (r.in(0, 3)) {
    case 0: return {r.in(-100000, 100000), r.in(-100000, 100000)};
    case 1: return {(LONG)(r.next() | 0x40000000u) * (r.in(0, 1) ? 1 : -1), r.in(-20, H + 20)};
    case 2: return {r.in(-20, W + 20), (LONG)(r.next() >> 1) - 0x40000000};
    default: return nearPoint(r);
    }
}

void drawLines(HPS ps, Random &r, bool rgb, const Options &o)
{
    for (int k = 0; k < 40; k++) {
        randomAttributes(ps, r, rgb, o);
        POINTL a = nearPoint(r), b = nearPoint(r);
        if (r.in(0, 4) == 0) {
            /* Horizontal, vertical and diagonal. */
            LONG d = r.in(-60, 60);
            b = r.in(0, 2) == 0 ? POINTL{a.x + d, a.y}
                : r.in(0, 1) ? POINTL{a.x, a.y + d} : POINTL{a.x + d, a.y + (r.in(0, 1) ? d : -d)};
        }
        GpiMove(ps, &a);
        GpiLine(ps, &b);
    }
}

void drawFarLines(HPS ps, Random &r, bool rgb, const Options &o)
{
    for (int k = 0; k < 30; k++) {
        randomAttributes(ps, r, rgb, o);
        POINTL a = farPoint(r), b = farPoint(r);
        GpiMove(ps, &a);
        GpiLine(ps, &b);
    }
}

/* Polylines of short segments, as outlines of small figures are drawn. */
void drawShortSegments(HPS ps, Random &r, bool rgb, const Options &o)
{
    for (int k = 0; k < 12; k++) {
        randomAttributes(ps, r, rgb, o);
        POINTL p = nearPoint(r);
        GpiMove(ps, &p);
        std::vector<POINTL> pts;
        for (int n = r.in(1, 30); n > 0; n--) {
            p.x += r.in(-4, 4);
            p.y += r.in(-4, 4);
            pts.push_back(p);
        }
        GpiPolyLine(ps, (LONG)pts.size(), pts.data());
    }
}

void drawOutlines(HPS ps, Random &r, bool rgb, const Options &o)
{
    for (int k = 0; k < 10; k++) {
        randomAttributes(ps, r, rgb, o);
        POINTL a = nearPoint(r), b = nearPoint(r);
        GpiMove(ps, &a);
        if (r.in(0, 1)) {
            GpiBox(ps, DRO_OUTLINE, &b, r.in(0, 1) ? r.in(0, 30) : 0, r.in(0, 30));
        } else {
            ARCPARAMS arc = {r.in(1, 50), r.in(1, 50), r.in(-6, 6), r.in(-6, 6)};
            if (r.in(0, 1)) {
                arc.lR = arc.lS = 0;
            }
            GpiSetArcParams(ps, &arc);
            GpiFullArc(ps, DRO_OUTLINE, (FIXED)r.in(0x4000, 0x20000));
        }
    }
}

/* The digest of 30 scenes of one kind. */
uint64_t scenes(void (*draw)(HPS, Random &, bool, const Options &), ULONG bits, Clip clip,
    const Options &o, uint64_t seed)
{
    uint64_t h = 1469598103934665603ULL;
    Random r(seed);
    for (int scene = 0; scene < 30; scene++) {
        bool rgb = bits == 24;
        MemorySurface s(W, H, bits, rgb);
        s.clear(scene % 3 == 2);
        HRGN region = 0;
        if (clip != NO_CLIP) {
            RECTL one = {r.in(0, 30), r.in(0, 30), r.in(60, W + 10), r.in(50, H + 10)};
            RECTL three[3] = {{5, 5, 40, 30}, {30, 20, 90, 60}, {0, 70, 131, 75}};
            region = clip == ONE_RECT ? GpiCreateRegion(s.ps, 1, &one)
                                      : GpiCreateRegion(s.ps, 3, three);
            GpiSetClipRegion(s.ps, region, nullptr);
        }
        draw(s.ps, r, rgb, o);
        h = digest(s.scans(), h);
        if (clip != NO_CLIP) {
            GpiSetClipRegion(s.ps, 0, nullptr);
            GpiDestroyRegion(s.ps, region);
        }
    }
    return h;
}

struct Case {
    const char *name;
    void (*draw)(HPS, Random &, bool, const Options &);
    ULONG bits;
    Clip clip;
    Options options;
    uint64_t expected;
};

TEST(ThinLine, ScenesLightTheSamePelsAsTheClipTestingWalk)
{
    const Options plain = {false, false}, mixed = {true, false}, styled = {true, true};
    const Case cases[] = {
        {"lines", drawLines, 24, NO_CLIP, plain, 0xcf64f49826beadaaULL},
        {"lines 8-bit", drawLines, 8, NO_CLIP, plain, 0x6486e2101d3545f0ULL},
        {"lines 4-bit", drawLines, 4, NO_CLIP, plain, 0xcd731ac7e5bddf59ULL},
        {"lines 1-bit", drawLines, 1, NO_CLIP, plain, 0xbc17a1b7b66afde5ULL},
        {"lines one rectangle", drawLines, 24, ONE_RECT, plain, 0x250e2af2d4cbf37dULL},
        {"lines one rectangle 8-bit", drawLines, 8, ONE_RECT, plain, 0x478e486e7f68bacdULL},
        {"lines three rectangles", drawLines, 24, THREE_RECTS, plain, 0x3be3375368f23d40ULL},
        {"lines three rectangles 8-bit", drawLines, 8, THREE_RECTS, plain, 0x3ee838f2818f525dULL},
        {"lines three rectangles 1-bit", drawLines, 1, THREE_RECTS, plain, 0xd5a59ece7a54752fULL},
        {"mixed lines", drawLines, 24, NO_CLIP, mixed, 0x109cc8fffae0d13fULL},
        {"mixed lines 8-bit", drawLines, 8, THREE_RECTS, mixed, 0x8c027fb6cd1f6f49ULL},
        {"mixed lines 4-bit", drawLines, 4, ONE_RECT, mixed, 0x9d9856df82253281ULL},
        {"styled lines", drawLines, 24, THREE_RECTS, styled, 0x86eefb53b29681e6ULL},
        {"styled lines 8-bit", drawLines, 8, NO_CLIP, styled, 0xac6b8c7983f5747bULL},
        {"styled lines 1-bit", drawLines, 1, ONE_RECT, styled, 0x286363f9513393e3ULL},
        {"far lines", drawFarLines, 24, NO_CLIP, plain, 0x3704529b3f40ffe4ULL},
        {"far lines 8-bit", drawFarLines, 8, ONE_RECT, plain, 0x26e175a5d4168c10ULL},
        {"far lines three rectangles", drawFarLines, 24, THREE_RECTS, mixed, 0x10001e5b95f3a2c6ULL},
        {"far lines 4-bit", drawFarLines, 4, NO_CLIP, styled, 0xe2ab6979adcea943ULL},
        {"short segments", drawShortSegments, 24, NO_CLIP, plain, 0x5befb1e64e088358ULL},
        {"short segments 8-bit", drawShortSegments, 8, ONE_RECT, plain, 0x1173d89427840c77ULL},
        {"short segments three rectangles", drawShortSegments, 24, THREE_RECTS, plain, 0xb1a6d1f7e3c3740dULL},
        {"short segments mixed", drawShortSegments, 24, NO_CLIP, mixed, 0xb611577c293727c0ULL},
        {"short segments styled 4-bit", drawShortSegments, 4, THREE_RECTS, styled, 0x6643d7c65148adadULL},
        {"outlines", drawOutlines, 24, NO_CLIP, plain, 0xb74f58164a671905ULL},
        {"outlines 8-bit", drawOutlines, 8, THREE_RECTS, plain, 0x6728936f074d0aa9ULL},
        {"outlines one rectangle", drawOutlines, 24, ONE_RECT, mixed, 0xf119e09c37521887ULL},
        {"outlines styled 1-bit", drawOutlines, 1, NO_CLIP, styled, 0x76a5468cb6eea905ULL},
    };
    uint64_t seed = 1;
    for (const Case &c : cases) {
        uint64_t h = scenes(c.draw, c.bits, c.clip, c.options, seed++);
        char got[32];
        std::snprintf(got, sizeof got, "0x%016llx", (unsigned long long)h);
        EXPECT_EQ(h, c.expected) << c.name << ": digest " << got;
    }
}

/* The pels a line lights, for each step i along its major axis (both ends
   included), the pel at minor offset floor((2 i across + along) / (2 along)):
   the rounded course, halves rounded up. */
std::vector<POINTL> roundedCourse(POINTL a, POINTL b)
{
    std::vector<POINTL> pels;
    LONG adx = std::labs(b.x - a.x), ady = std::labs(b.y - a.y);
    bool xMajor = adx >= ady;
    int64_t along = xMajor ? adx : ady, across = xMajor ? ady : adx;
    for (int64_t i = 0; i <= along; i++) {
        int64_t q = along == 0 ? 0 : (2 * i * across + along) / (2 * along);
        int64_t m = i * ((xMajor ? b.x >= a.x : b.y >= a.y) ? 1 : -1);
        int64_t c = q * ((xMajor ? b.y >= a.y : b.x >= a.x) ? 1 : -1);
        pels.push_back({(LONG)(a.x + (xMajor ? m : c)), (LONG)(a.y + (xMajor ? c : m))});
    }
    return pels;
}

}  // namespace

TEST(ThinLine, LinesLightTheRoundedCourse)
{
    Random r(7);
    for (int k = 0; k < 400; k++) {
        MemorySurface s(W, H, k % 2 ? 24 : 8, k % 2 != 0);
        GpiSetColor(s.ps, k % 2 ? 0xFFFFFF : 15);
        POINTL a = nearPoint(r), b = nearPoint(r);
        if (k % 4 == 0) {
            b = {a.x + r.in(-5, 5), a.y + r.in(-5, 5)};
        }
        GpiMove(s.ps, &a);
        GpiLine(s.ps, &b);
        std::vector<std::string> want(H, std::string(W, '.'));
        for (POINTL p : roundedCourse(a, b)) {
            if (p.x >= 0 && p.x < W && p.y >= 0 && p.y < H) {
                want[(size_t)(H - 1 - p.y)][(size_t)p.x] = '#';
            }
        }
        ASSERT_EQ(s.picture(), want) << "line " << k << " (" << a.x << "," << a.y << ")-("
                                     << b.x << "," << b.y << ")";
    }
}

/* Lines of every lean along x and y, in both directions, long enough for
   runs of many pels, some leaving the surface: each byte of the surface is
   the line's colour exactly where the rounded course lies, else untouched. */
TEST(ThinLine, RunsOfEveryLengthStoreTheirPelsAndNoOthers)
{
    constexpr LONG CX = 301, CY = 61;
    Random r(11);
    for (ULONG bits : {24u, 8u}) {
        MemorySurface s(CX, CY, bits, bits == 24);
        const ULONG stride = (CX * bits + 31) / 32 * 4, bytes = bits / 8;
        for (int k = 0; k < 300; k++) {
            s.clear(k % 2);
            std::vector<BYTE> want = s.scans();
            GpiSetColor(s.ps, bits == 24 ? 0x5A3C1E : 9);
            BYTE pel[3] = {0x1E, 0x3C, 0x5A};
            if (bits == 8) {
                POINTL at = {0, 0};
                GpiSetPel(s.ps, &at);
                pel[0] = s.scans()[0];
                s.clear(k % 2);
            }
            /* Along x up to 300 pels with 0 to 60 across, or the same along y. */
            LONG along = r.in(1, k % 3 ? 300 : 60), across = r.in(0, std::min<LONG>(along, 60));
            bool xMajor = k % 5 != 0;
            LONG dx = xMajor ? along : across, dy = xMajor ? across : along;
            POINTL a = {r.in(-20, CX + 20), r.in(-10, CY + 10)};
            POINTL b = {a.x + (r.in(0, 1) ? dx : -dx), a.y + (r.in(0, 1) ? dy : -dy)};
            GpiMove(s.ps, &a);
            GpiLine(s.ps, &b);
            for (POINTL p : roundedCourse(a, b)) {
                if (p.x >= 0 && p.x < CX && p.y >= 0 && p.y < CY) {
                    memcpy(want.data() + (size_t)p.y * stride + (size_t)p.x * bytes, pel, bytes);
                }
            }
            ASSERT_EQ(s.scans(), want) << bits << "-bit line " << k << " (" << a.x << "," << a.y
                                       << ")-(" << b.x << "," << b.y << ")";
        }
    }
}
