/*
 * winbench.cpp --
 *
 *	Benchmarks of the window manager, run without a display
 *	(OS2_HOST=none is set here):
 *	    PostGetDispatch	messages per second through WinPostMsg,
 *				WinGetMsg and WinDispatchMsg
 *	    ClickLatency	from an injected click to the window procedure
 *	    DesktopRepaint	the whole desktop and one frame repainted
 *	    FramebufferMemset	a memset of a framebuffer of the same size
 *	The ratio of the last two is printed at the end.
 */

#include "os2.h"
#include "os2screen.h"
#include "os2test.h"
#include "pmgpi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

HAB hab;
ULONG received;

MRESULT EXPENTRY CountingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_USER:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        received++;
        return 0;
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, 0xffffff);
        WinEndPaint(hps);
        return 0;
    }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void Drain()
{
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &q);
    }
}

void PostGetDispatch(benchmark::State &state)
{
    HWND w = WinCreateWindow(HWND_OBJECT, "BenchCounter", "", 0, 0, 0, 0, 0, 0,
        HWND_TOP, 0, nullptr, nullptr);
    QMSG q;
    for (auto _ : state) {
        WinPostMsg(w, WM_USER, 0, 0);
        WinGetMsg(hab, &q, 0, 0, 0);
        WinDispatchMsg(hab, &q);
    }
    state.SetItemsProcessed(state.iterations());
    WinDestroyWindow(w);
}
BENCHMARK(PostGetDispatch);

void ClickLatency(benchmark::State &state)
{
    HWND w = WinCreateWindow(HWND_DESKTOP, "BenchCounter", "", WS_VISIBLE, 0,
        0, 200, 200, 0, HWND_TOP, 0, nullptr, nullptr);
    Drain();
    QMSG q;
    LONG x = 10;
    for (auto _ : state) {
        ULONG before = received;
        /* Far enough apart that no two clicks make a double click. */
        x = x == 10 ? 150 : 10;
        Os2TestClick(x, 100, OS2TEST_BUTTON1);
        while (received == before && WinGetMsg(hab, &q, 0, 0, 0)) {
            WinDispatchMsg(hab, &q);
        }
    }
    Drain();
    WinDestroyWindow(w);
}
BENCHMARK(ClickLatency);

void DesktopRepaint(benchmark::State &state)
{
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX;
    HWND client;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "BenchCounter",
        "Bench", 0, 0, 1, &client);
    WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300,
        SWP_MOVE | SWP_SIZE | SWP_SHOW);
    Drain();
    for (auto _ : state) {
        WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
        Drain();
    }
    WinDestroyWindow(frame);
}
BENCHMARK(DesktopRepaint);

void FramebufferMemset(benchmark::State &state)
{
    OS2SCREENINFO info;
    Os2ScreenQuery(&info);
    std::vector<BYTE> fb(size_t(info.bytesPerRow) * info.cy);
    int value = 0;
    for (auto _ : state) {
        memset(fb.data(), value++ & 0xff, fb.size());
        benchmark::DoNotOptimize(fb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FramebufferMemset);

/* Prints as usual and keeps each benchmark's time per iteration. */
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    setenv("OS2_HOST", "none", 1);
    hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "BenchCounter", CountingProc, 0, 4);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double repaint = reporter.times["DesktopRepaint"];
    double fill = reporter.times["FramebufferMemset"];
    if (repaint > 0 && fill > 0) {
        printf("full desktop repaint / framebuffer memset: %.1f\n", repaint / fill);
    }
    benchmark::Shutdown();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
