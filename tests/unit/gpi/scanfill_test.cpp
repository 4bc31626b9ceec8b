/*
 * scanfill_test.cpp --
 *
 *	Random polygons, areas, ellipses and wide lines, with overpaint and
 *	exclusive-or mixes, patterns and a clip region of several rectangles.
 *	Each scene's pels are compared with a digest taken from the first
 *	implementation of the scan-line filler, which rescanned every edge on
 *	every row, so a faster filler lights exactly the same pels.  Polygons
 *	are also compared pel by pel with a brute-force filler written here.
 */

#include "gpitest.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Tests the filler in two ways. The draw functions turn a stream of random numbers into Gpi calls,
// scenes runs one of them over 40 surfaces and folds the resulting bytes into one digest, and the
// first test compares that with a stored value. The digest depends on which random numbers are
// drawn and in what order, so adding, dropping or moving a draw changes it even if the filler is
// unchanged. The second test needs no stored values: it works out each pel with insideByCentres
// and compares pictures.
constexpr LONG W = 97, H = 83;

// With patterns false the draw for the pattern is skipped altogether, so the flag also shifts the
// random numbers that follow.
void randomAttributes(HPS ps, Random &r, bool patterns)
{
    GpiSetColor(ps, (LONG)(r.next() & 0xFFFFFF));
    GpiSetMix(ps, r.in(0, 3) == 0 ? FM_XOR : FM_OVERPAINT);
    GpiSetPattern(ps, patterns && r.in(0, 2) == 0 ? r.in(PATSYM_DENSE1, PATSYM_HALFTONE)
                                                   : PATSYM_SOLID);
}

// Points reach up to 15 pels beyond each side, so edges cross the border of the surface and fills
// have to be cut there.
std::vector<POINTL> randomPoints(Random &r, int n)
{
    std::vector<POINTL> pts;
    for (int i = 0; i < n; i++) {
        pts.push_back({r.in(-15, W + 15), r.in(-15, H + 15)});
    }
    return pts;
}

void drawPolygons(HPS ps, Random &r)
{
    static const ULONG options[] = {0, POLYGON_BOUNDARY, POLYGON_WINDING,
        POLYGON_WINDING | POLYGON_EXCL, POLYGON_EXCL, POLYGON_BOUNDARY | POLYGON_EXCL};
    for (int k = 0; k < 12; k++) {
        randomAttributes(ps, r, true);
        // The second polygon is made even when the call below passes one, so the count does not
        // alter how many numbers are used.
        std::vector<POINTL> a = randomPoints(r, r.in(1, 9)), b = randomPoints(r, r.in(2, 5));
        POLYGON polys[2] = {{(ULONG)a.size(), a.data()}, {(ULONG)b.size(), b.data()}};
        POINTL start = {r.in(0, W), r.in(0, H)};
        // The current position serves as the first vertex of the first polygon, so that one has a
        // vertex more than its array.
        GpiMove(ps, &start);
        GpiPolygons(ps, (ULONG)r.in(1, 2), polys, options[r.in(0, 5)], POLYGON_INCL);
    }
}

void drawAreas(HPS ps, Random &r)
{
    static const ULONG options[] = {BA_NOBOUNDARY | BA_ALTERNATE, BA_BOUNDARY | BA_ALTERNATE,
        BA_NOBOUNDARY | BA_WINDING, BA_BOUNDARY | BA_WINDING, BA_EXCL};
    for (int k = 0; k < 8; k++) {
        randomAttributes(ps, r, true);
        GpiBeginArea(ps, options[r.in(0, 4)]);
        // Each move starts a new figure of the same area. The figures are filled together at
        // GpiEndArea, so where they overlap the alternate or winding rule decides.
        for (int f = r.in(1, 3); f > 0; f--) {
            POINTL start = {r.in(0, W), r.in(0, H)};
            GpiMove(ps, &start);
            std::vector<POINTL> pts = randomPoints(r, r.in(1, 7));
            GpiPolyLine(ps, (LONG)pts.size(), pts.data());
        }
        GpiEndArea(ps);
    }
}

void drawEllipses(HPS ps, Random &r)
{
    static const LONG controls[] = {DRO_FILL, DRO_OUTLINEFILL, DRO_OUTLINE};
    for (int k = 0; k < 10; k++) {
        randomAttributes(ps, r, true);
        ARCPARAMS arc = {r.in(1, 40), r.in(1, 40), r.in(-8, 8), r.in(-8, 8)};
        // With lR and lS at 0 the ellipse has its axes along x and y; otherwise it may be sheared.
        // All four values are drawn first, so both cases use up the same numbers.
        if (r.in(0, 1)) {
            arc.lR = arc.lS = 0;
        }
        GpiSetArcParams(ps, &arc);
        POINTL centre = {r.in(-5, W + 5), r.in(-5, H + 5)};
        GpiMove(ps, &centre);
        // The multiplier is a 16.16 fixed-point number, here 0.5 to 1.5, so an arc parameter of 40
        // reaches at most 60 pels.
        GpiFullArc(ps, controls[r.in(0, 2)], (FIXED)r.in(0x8000, 0x18000));
    }
}

void drawWideLines(HPS ps, Random &r)
{
    static const LONG ends[] = {LINEEND_FLAT, LINEEND_SQUARE, LINEEND_ROUND};
    static const LONG joins[] = {LINEJOIN_BEVEL, LINEJOIN_ROUND, LINEJOIN_MITRE};
    for (int k = 0; k < 10; k++) {
        randomAttributes(ps, r, false);
        GpiSetLineWidthGeom(ps, r.in(2, 9));
        GpiSetLineEnd(ps, ends[r.in(0, 2)]);
        GpiSetLineJoin(ps, joins[r.in(0, 2)]);
        // A geometric width takes effect when a path is stroked, so the lines are collected in
        // path 1 and drawn by GpiStrokePath.
        GpiBeginPath(ps, 1);
        POINTL start = {r.in(0, W), r.in(0, H)};
        GpiMove(ps, &start);
        std::vector<POINTL> pts = randomPoints(r, r.in(1, 5));
        GpiPolyLine(ps, (LONG)pts.size(), pts.data());
        // A closed figure has a join where an open one has two line ends, so both are met.
        if (r.in(0, 2) == 0) {
            GpiCloseFigure(ps);
        }
        GpiEndPath(ps);
        GpiStrokePath(ps, 1, 0);
    }
}

/* The digest of 40 scenes of one kind, at a depth, with or without a clip region. */
uint64_t scenes(void (*draw)(HPS, Random &), ULONG bits, bool clipped, uint64_t seed)
{
    uint64_t h = 1469598103934665603ULL;
    Random r(seed);
    for (int scene = 0; scene < 40; scene++) {
        MemorySurface s(W, H, bits, bits == 24);
        HRGN region = 0;
        if (clipped) {
            // The first two rectangles overlap in 30..40 by 20..30, and the third spans the full
            // width, so rows are cut into different numbers of pieces.
            RECTL rects[3] = {{5, 5, 40, 30}, {30, 20, 90, 60}, {0, 70, 97, 75}};
            region = GpiCreateRegion(s.ps, 3, rects);
            GpiSetClipRegion(s.ps, region, nullptr);
        }
        draw(s.ps, r);
        h = digest(s.scans(), h);
        if (clipped) {
            // Deselect first: a region that is still a clip region cannot be destroyed.
            GpiSetClipRegion(s.ps, 0, nullptr);
            GpiDestroyRegion(s.ps, region);
        }
    }
    return h;
}

/* Whether the centre of pel (x, y) lies inside the polygons by the rule, found
   for that pel alone: the crossings of row y at or left of x. */
bool insideByCentres(const std::vector<std::vector<POINTL>> &polys, LONG x, LONG y, bool winding)
{
    int count = 0;
    for (const std::vector<POINTL> &poly : polys) {
        for (size_t i = 0; i < poly.size(); i++) {
            double ax = poly[i].x, ay = poly[i].y;
            double bx = poly[(i + 1) % poly.size()].x, by = poly[(i + 1) % poly.size()].y;
            // Each edge owns its lower end but not its upper one, so a vertex between two rising
            // edges counts once and a peak not at all. Level edges are skipped, which also keeps
            // the division below from dividing by zero.
            if (ay == by || y < std::min(ay, by) || y >= std::max(ay, by)) {
                continue;
            }
            // The edge (0, 0) to (4, 8) crosses row 2 at 0 + 2 * 4 / 8 = 1, so it counts for x = 1
            // and beyond. The product is a whole number and a division that comes out whole is
            // exact, so a crossing right on a centre compares as equal.
            double cross = ax + (y - ay) * (bx - ax) / (by - ay);
            if (cross <= x) {
                count += winding ? (by > ay ? 1 : -1) : 1;
            }
        }
    }
    // For a square from 0 to 4, the pel at x = 0 has one crossing and is inside; the pel at x = 4
    // has two, +1 and -1, and is outside under either rule.
    return winding ? count != 0 : (count & 1) != 0;
}

struct Case {
    const char *name;
    void (*draw)(HPS, Random &);
    ULONG bits;
    bool clipped;
    uint64_t expected;
};

}  // namespace

TEST(ScanFill, ScenesLightTheSamePelsAsTheFirstFiller)
{
    const Case cases[] = {
        {"polygons", drawPolygons, 24, false, 0xf8bcca195f0ba8edULL},
        {"polygons clipped", drawPolygons, 24, true, 0x5279aeed42ff6aeeULL},
        {"polygons 8-bit", drawPolygons, 8, false, 0x2d1feae69928904dULL},
        {"polygons 1-bit", drawPolygons, 1, false, 0x4476e69bcc33c3f0ULL},
        {"areas", drawAreas, 24, false, 0x2c20885c91a847d8ULL},
        {"areas clipped", drawAreas, 24, true, 0x33c3d690f85ba1c3ULL},
        {"areas 4-bit", drawAreas, 4, false, 0xa38346dbd1726003ULL},
        {"ellipses", drawEllipses, 24, false, 0x373eed3332ddc240ULL},
        {"ellipses clipped", drawEllipses, 24, true, 0xdbbc7091997e2113ULL},
        {"ellipses 8-bit", drawEllipses, 8, false, 0xdd4ad3465a0ba24aULL},
        {"wide lines", drawWideLines, 24, false, 0xecb3f18d6eab349eULL},
        {"wide lines clipped", drawWideLines, 24, true, 0xdaa34eb6cb01e2f7ULL},
        {"wide lines 8-bit", drawWideLines, 8, false, 0xad927f6af9205f92ULL},
    };
    // The seed is the row's place in the table, from 1 up. Inserting or moving a row changes the
    // seed of those after it, and with it their digests; a new row belongs at the end.
    uint64_t seed = 1;
    for (const Case &c : cases) {
        uint64_t h = scenes(c.draw, c.bits, c.clipped, seed++);
        char got[32];
        // Printed in the form the table uses, so a failure shows the value beside its case name.
        std::snprintf(got, sizeof got, "0x%016llx", (unsigned long long)h);
        EXPECT_EQ(h, c.expected) << c.name << ": digest " << got;
    }
}

TEST(ScanFill, PolygonsLightThePelsWhoseCentresAreInside)
{
    Random r(99);
    for (int k = 0; k < 300; k++) {
        MemorySurface s(W, H);
        GpiSetColor(s.ps, 0xFFFFFF);
        bool winding = r.in(0, 1) != 0;
        std::vector<std::vector<POINTL>> polys;
        for (int n = r.in(1, 3); n > 0; n--) {
            // Two points enclose nothing: both edges cross a row at the same place, which cancels
            // under either rule.
            polys.push_back(randomPoints(r, r.in(2, 8)));
        }
        POINTL start = polys[0][0];
        GpiMove(s.ps, &start);
        std::vector<POLYGON> arg;
        for (size_t i = 0; i < polys.size(); i++) {
            // The move above supplies the first vertex of polygon 0, so its count is one less and
            // its pointer one further on: 5 points are passed as 4 from the second. The other
            // polygons are passed whole.
            arg.push_back({(ULONG)(polys[i].size() - (i == 0)), polys[i].data() + (i == 0)});
        }
        // POLYGON_EXCL matches the model, which leaves out pels on right and top edges.
        GpiPolygons(s.ps, (ULONG)arg.size(), arg.data(), winding ? POLYGON_WINDING | POLYGON_EXCL
            : POLYGON_EXCL, POLYGON_INCL);
        std::vector<std::string> got = s.picture(), want;
        for (LONG y = H - 1; y >= 0; y--) {
            std::string row;
            for (LONG x = 0; x < W; x++) {
                row += insideByCentres(polys, x, y, winding) ? '#' : '.';
            }
            want.push_back(row);
        }
        ASSERT_EQ(got, want) << "polygon set " << k << (winding ? ", winding" : ", alternate");
    }
}
