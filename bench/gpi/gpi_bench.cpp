/*
 * gpi_bench.cpp --
 *
 *	Throughput of the graphics engine: solid fills and copies of large
 *	areas beside memset and memcpy over the same bytes, 1-pel and wide
 *	lines, text (pels or characters per second), and small polygons and
 *	ellipses as a canvas draws them (figures per second).  After the run it
 *	prints the ratios the engine is held to.
 */

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include "os2.h"
#include "pmgpi.h"
}

namespace {

// Times drawing calls against plain memory loops over the same number of bytes, so that the
// engine's cost shows as a multiple of the hardware's. Drawing goes to an off-screen 24-bit bitmap
// held by a Surface, one or two per benchmark, and made outside the timed loop. countPels leaves
// the work of one iteration in a counter, from which RatioReporter derives seconds per pel while
// results are being printed. main compares those figures only after the run, looking them up by
// benchmark name, so the strings it passes must match the registered functions.
constexpr LONG CX = 1024, CY = 768;
constexpr LONG AREA_CX = 1000, AREA_CY = 700;
// Three bytes per pel give 3072, already a multiple of four, so the rows of a 24-bit bitmap need
// no padding and this equals their real stride.
constexpr ULONG ROW_BYTES = CX * 3;

struct Surface {
    HDC dc;
    HPS ps;
    HBITMAP bm;

    Surface()
    {
        dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL size = {0, 0};
        // GPIA_ASSOC ties the space to the memory device context at once, and PU_PELS makes every
        // coordinate below a pel.
        ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 h = {};
        // The header counts only up to cBitCount, which ends at byte 16; the fields after it are
        // not supplied.
        h.cbFix = 16;
        h.cx = CX;
        h.cy = CY;
        h.cPlanes = 1;
        h.cBitCount = 24;
        bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
        GpiSetBitmap(ps, bm);
        // In RGB mode colours are given directly as 0xRRGGBB; without it the values passed to
        // GpiSetColor would be taken as table indices.
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
    }
    ~Surface()
    {
        // The bitmap must leave the device context before it can be deleted, and the space goes
        // before the context it is associated with.
        GpiSetBitmap(ps, 0);
        GpiDeleteBitmap(bm);
        GpiDestroyPS(ps);
        DevCloseDC(dc);
    }
};

/*
 * The bytes of one row of the area, as a value the compiler cannot see: with a
 * constant size it inlines string instructions instead of the C library's
 * tuned routines, which is not the baseline meant.
 */
size_t runtimeBytes()
{
    size_t bytes = (size_t)AREA_CX * 3;
    benchmark::DoNotOptimize(bytes);
    return bytes;
}

// The plain "pels" counter stays the amount of one iteration, which RatioReporter relies on;
// "pels/s" is multiplied by the iterations and divided by the time.
void countPels(benchmark::State &state, double pelsPerIteration)
{
    state.counters["pels"] = pelsPerIteration;
    state.counters["pels/s"] = benchmark::Counter(pelsPerIteration, benchmark::Counter::kIsIterationInvariantRate);
}

void SolidFill(benchmark::State &state)
{
    Surface s;
    // Both corners of a box belong to it, hence the -1: columns 10 to 1009 and rows 20 to 719 make
    // 1000 by 700 pels.
    POINTL a = {10, 20}, b = {10 + AREA_CX - 1, 20 + AREA_CY - 1};
    LONG color = 0x102030;
    for (auto _ : state) {
        // A new colour each time makes every fill write different bytes; the mask keeps the
        // running number within 24 bits.
        GpiSetColor(s.ps, color++ & 0xFFFFFF);
        GpiMove(s.ps, &a);
        GpiBox(s.ps, DRO_FILL, &b, 0, 0);
    }
    countPels(state, (double)AREA_CX * AREA_CY);
}

void MemsetSameBytes(benchmark::State &state)
{
    std::vector<unsigned char> bits((size_t)ROW_BYTES * CY);
    size_t span = runtimeBytes();
    int v = 1;
    for (auto _ : state) {
        for (LONG y = 20; y < 20 + AREA_CY; y++) {
            // Covers the rectangle of SolidFill row by row: each row starts 30 bytes in and takes
            // 3000 of its 3072 bytes, so the gaps between rows are skipped here too.
            memset(bits.data() + (size_t)y * ROW_BYTES + 10 * 3, v, span);
        }
        v++;
        benchmark::ClobberMemory();
    }
    countPels(state, (double)AREA_CX * AREA_CY);
}

void BitBltCopy(benchmark::State &state)
{
    Surface src, dst;
    // Target corners, then the source corner. The upper right target corner is exclusive here,
    // unlike in GpiBox, so no -1 is needed; three points mean a copy without scaling.
    POINTL pts[3] = {{10, 20}, {10 + AREA_CX, 20 + AREA_CY}, {12, 14}};
    for (auto _ : state) {
        GpiBitBlt(dst.ps, src.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    }
    countPels(state, (double)AREA_CX * AREA_CY);
}

void MemcpySameBytes(benchmark::State &state)
{
    std::vector<unsigned char> src((size_t)ROW_BYTES * CY, 1), dst((size_t)ROW_BYTES * CY);
    size_t span = runtimeBytes();
    for (auto _ : state) {
        for (LONG y = 0; y < AREA_CY; y++) {
            // Same offsets as BitBltCopy: source column 12, row 14 goes to column 10, row 20.
            memcpy(dst.data() + (size_t)(y + 20) * ROW_BYTES + 10 * 3,
                src.data() + (size_t)(y + 14) * ROW_BYTES + 12 * 3, span);
        }
        benchmark::ClobberMemory();
    }
    countPels(state, (double)AREA_CX * AREA_CY);
}

/* Lines across the surface at many slopes; every one lights 1001 pels. */
void drawFan(HPS ps)
{
    for (LONG i = 0; i < 100; i++) {
        // The slopes run from (0,0)-(1000,700) through level at i = 50 to (0,693)-(1000,7). The
        // horizontal extent is always the longer, so a line lights one pel in each of its 1001
        // columns.
        POINTL a = {0, i * 7}, b = {1000, 700 - i * 7};
        GpiMove(ps, &a);
        GpiLine(ps, &b);
    }
}

void ThinLines(benchmark::State &state)
{
    Surface s;
    GpiSetColor(s.ps, 0xFFFFFF);
    for (auto _ : state) {
        drawFan(s.ps);
    }
    countPels(state, 100.0 * 1001);
}

void WideLines(benchmark::State &state)
{
    Surface s;
    GpiSetColor(s.ps, 0xFFFFFF);
    LINEBUNDLE lb = {};
    lb.lGeomWidth = 8;
    lb.usEnd = LINEEND_FLAT;
    lb.usJoin = LINEJOIN_BEVEL;
    // The geometric width applies to stroked paths only, which is why each line below is wrapped
    // in a path instead of being drawn directly.
    GpiSetAttrs(s.ps, PRIM_LINE, LBB_GEOM_WIDTH | LBB_END | LBB_JOIN, 0, &lb);
    for (auto _ : state) {
        for (LONG i = 0; i < 20; i++) {
            POINTL a = {0, 20 + i * 35}, b = {1000, 700 - i * 35};
            GpiMove(s.ps, &a);
            GpiBeginPath(s.ps, 1);
            GpiLine(s.ps, &b);
            GpiEndPath(s.ps);
            GpiStrokePath(s.ps, 1, 0);
        }
    }
    // A nominal area, 20 lines by 1000 columns by 8 pels, that leaves the slope out of account.
    countPels(state, 20.0 * 1000 * 8);
}

/* Small figures as a canvas draws them: 1,000 filled triangles with their
   boundary, and 1,000 filled ellipses, spread over the surface. */
void SmallPolygons(benchmark::State &state)
{
    Surface s;
    for (auto _ : state) {
        for (LONG i = 0; i < 1000; i++) {
            // The multipliers scatter the figures; the limits keep them on the surface, as the
            // farthest corner is at most (1019, 764).
            LONG x = (i * 37) % 980, y = (i * 53) % 730;
            GpiSetColor(s.ps, (i * 0x10305) & 0xFFFFFF);
            POINTL start = {x, y}, rest[2] = {{x + 20, y + 35}, {x + 40, y}};
            // The first vertex is the current position set by GpiMove, so a triangle lists only
            // two points.
            POLYGON poly = {2, rest};
            GpiMove(s.ps, &start);
            GpiPolygons(s.ps, 1, &poly, POLYGON_NOBOUNDARY | POLYGON_ALTERNATE, POLYGON_INCL);
        }
    }
    state.counters["figures/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}

void SmallEllipses(benchmark::State &state)
{
    Surface s;
    // Half axes of 17 and 15 pels, used unscaled because the multiplier 0x10000 is 1.0 in fixed
    // point.
    ARCPARAMS arc = {17, 15, 0, 0};
    GpiSetArcParams(s.ps, &arc);
    for (auto _ : state) {
        for (LONG i = 0; i < 1000; i++) {
            POINTL centre = {20 + (i * 37) % 980, 20 + (i * 53) % 730};
            GpiSetColor(s.ps, (i * 0x10305) & 0xFFFFFF);
            GpiMove(s.ps, &centre);
            GpiFullArc(s.ps, DRO_FILL, (FIXED)0x10000);
        }
    }
    state.counters["figures/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}

void TextPerCharacter(benchmark::State &state)
{
    Surface s;
    GpiSetColor(s.ps, 0xFFFFFF);
    const char *line = "The quick brown fox jumps over the lazy dog 0123456789 ABCDEFGHIJ";
    LONG n = (LONG)strlen(line);
    for (auto _ : state) {
        for (LONG row = 0; row < 40; row++) {
            POINTL at = {4, 10 + row * 18};
            GpiCharStringAt(s.ps, &at, n, line);
        }
    }
    state.counters["chars/s"] = benchmark::Counter(40.0 * n, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(SolidFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemsetSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BitBltCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemcpySameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThinLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(WideLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallPolygons)->Unit(benchmark::kMicrosecond);
BENCHMARK(SmallEllipses)->Unit(benchmark::kMicrosecond);
BENCHMARK(TextPerCharacter)->Unit(benchmark::kMicrosecond);

/* Keeps the time per pel of every benchmark that counts pels. */
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> secondsPerPel;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            auto pels = run.counters.find("pels");
            // Benchmarks that count figures or characters have no "pels" and are passed over; a
            // failed run without iterations would divide by zero.
            if (pels != run.counters.end() && pels->second.value > 0 && run.iterations > 0) {
                // The accumulated time is in seconds over all iterations, whatever unit is
                // displayed: 0.35 s for 1000 iterations of 700,000 pels gives 5e-10 s per pel.
                double seconds = run.real_accumulated_time / (double)run.iterations;
                secondsPerPel[run.benchmark_name()] = seconds / pels->second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatio(const RatioReporter &r, const char *what, const char *a, const char *b, double goal)
{
    auto x = r.secondsPerPel.find(a), y = r.secondsPerPel.find(b);
    // A command-line filter may have left out either benchmark; then there is no ratio to print.
    if (x == r.secondsPerPel.end() || y == r.secondsPerPel.end()) {
        return;
    }
    double ratio = x->second / y->second;
    printf("%-40s %6.2f  (goal %.0f or less: %s)\n", what, ratio, goal, ratio <= goal ? "met" : "missed");
}

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\n");
    printRatio(reporter, "solid fill / memset", "SolidFill", "MemsetSameBytes", 2);
    printRatio(reporter, "GpiBitBlt copy / memcpy", "BitBltCopy", "MemcpySameBytes", 2);
    printRatio(reporter, "1-pel line per pel / solid fill per pel", "ThinLines", "SolidFill", 10);
    benchmark::Shutdown();
    return 0;
}
