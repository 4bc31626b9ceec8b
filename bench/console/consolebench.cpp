/*
 * consolebench.cpp --
 *
 *	Benchmark of the console (not a test): 100,000 short lines of puts
 *	into the console beside the same puts to a file channel, with the
 *	cost of 1,000 lines among the first and the last 20,000 (medians of
 *	twenty blocks, timed on the thread's processor clock as well as the
 *	wall clock, so that the verdict holds from run to run on a loaded
 *	machine); a 10 MB
 *	paste with Shift+Insert beside writing the same text to a file; and
 *	5,000 more lines once the console holds the pasted text.  Goal: the
 *	cost of a line stays the same however much text the console holds
 *	(last to first at most 1.5).
 */

#include "os2.h"
#include "os2test.h"

#include <tcl.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>
#include <string>

extern "C" {
int PMInitialize(void);
HAB TclOS2GetHAB(void);
BOOL RegisterTerminalClass(HAB hab);
HWND CreateTerminal(HAB hab, Tcl_Interp *interp);
}

namespace {

constexpr int kLines = 100000;
constexpr int kBlock = 1000;
constexpr size_t kPasteBytes = 10u << 20;

double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/* Processor time of this thread, which the console's window procedure
 * runs on: other work on the machine does not count in it. */
double ThreadNow()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Pump(HAB hab)
{
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &q);
    }
}

/* The median time of a block among the first or the last kJudged blocks:
 * a verdict on one block would change with every hiccup of the machine. */
constexpr size_t kJudged = 20;

double MedianBlock(const std::vector<double> &times, bool last)
{
    size_t n = std::min(kJudged, times.size());
    std::vector<double> part(last ? times.end() - n : times.begin(),
        last ? times.end() : times.begin() + n);
    std::sort(part.begin(), part.end());
    return part.empty() ? 0 : part[part.size() / 2];
}

/* Runs n lines of puts (to the console when channel is empty), timing
 * each block of kBlock lines on the wall clock (times) and on the
 * thread's processor clock (cpuTimes). */
bool Blocks(Tcl_Interp *interp, const char *channel, int n, std::vector<double> &times,
    std::vector<double> &cpuTimes, double *total)
{
    char script[256];
    snprintf(script, sizeof script,
        "for {set j 0} {$j < %d} {incr j; incr i} {puts %s \"line $i\"}", kBlock,
        channel);
    Tcl_Obj *block = Tcl_NewStringObj(script, -1);
    Tcl_IncrRefCount(block);
    Tcl_SetVar(interp, "i", "0", 0);
    *total = 0;
    for (int done = 0; done < n; done += kBlock) {
        double start = Now(), cpuStart = ThreadNow();
        if (Tcl_EvalObjEx(interp, block, 0) != TCL_OK) {
            fprintf(stderr, "bench_console: %s\n", Tcl_GetStringResult(interp));
            Tcl_DecrRefCount(block);
            return false;
        }
        double t = Now() - start;
        cpuTimes.push_back(ThreadNow() - cpuStart);
        *total += t;
        times.push_back(t);
    }
    Tcl_DecrRefCount(block);
    return true;
}

void Row(const char *what, double console, double file)
{
    printf("%-44s console %9.1f ms   file %8.1f ms   ratio %.1f\n", what, console * 1e3,
        file * 1e3, file > 0 ? console / file : 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (!PMInitialize()) {
        fprintf(stderr, "bench_console: no PM\n");
        return 1;
    }
    HAB hab = TclOS2GetHAB();
    Tcl_FindExecutable(argv[0]);
    Tcl_Interp *interp = Tcl_CreateInterp();
    if (Tcl_Init(interp) != TCL_OK || !RegisterTerminalClass(hab)) {
        fprintf(stderr, "bench_console: %s\n", Tcl_GetStringResult(interp));
        return 1;
    }
    if (!CreateTerminal(hab, interp)) {
        fprintf(stderr, "bench_console: no console\n");
        return 1;
    }
    Pump(hab);
    HWND edit = WinQueryFocus(HWND_DESKTOP);
    Tcl_Eval(interp, "set f [open bench-lines.txt w]");

    double cTotal, fTotal;
    std::vector<double> cTimes, fTimes, cCpu, fCpu;
    if (!Blocks(interp, "", kLines, cTimes, cCpu, &cTotal)
        || !Blocks(interp, "$f", kLines, fTimes, fCpu, &fTotal)) {
        return 1;
    }
    double cFirst = MedianBlock(cTimes, false), cLast = MedianBlock(cTimes, true);
    double fFirst = MedianBlock(fTimes, false), fLast = MedianBlock(fTimes, true);
    double cCpuFirst = MedianBlock(cCpu, false), cCpuLast = MedianBlock(cCpu, true);
    double fCpuFirst = MedianBlock(fCpu, false), fCpuLast = MedianBlock(fCpu, true);
    Pump(hab);
    printf("puts of %d short lines (the console keeps at most 1 MB of text)\n", kLines);
    Row("all lines", cTotal, fTotal);
    Row("1,000 lines among the first 20,000 (median)", cFirst, fFirst);
    Row("1,000 lines among the last 20,000 (median)", cLast, fLast);
    Row("the same, processor time: first", cCpuFirst, fCpuFirst);
    Row("the same, processor time: last", cCpuLast, fCpuLast);
    printf("console: last to first, medians of 1,000 lines = %.2f wall clock\n", cLast / cFirst);
    printf("console: last to first, medians of 1,000 lines = %.2f processor time"
        " (goal: at most 1.5)\n", cCpuLast / cCpuFirst);

    /* 10 MB on the clipboard, pasted as a user pastes it. */
    std::string text;
    text.reserve(kPasteBytes + 80);
    for (int i = 0; text.size() < kPasteBytes; i++) {
        text += "pasted line " + std::to_string(i) + " of the ten megabytes\r\n";
    }
    PVOID block;
    if (DosAllocSharedMem(&block, nullptr, ULONG(text.size() + 1),
            PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
        return 1;
    }
    memcpy(block, text.c_str(), text.size() + 1);
    WinOpenClipbrd(hab);
    WinEmptyClipbrd(hab);
    WinSetClipbrdData(hab, uintptr_t(block), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    double start = Now();
    Os2TestKey(VK_INSERT, 0, KC_SHIFT, TRUE);
    Os2TestKey(VK_INSERT, 0, KC_SHIFT, FALSE);
    Pump(hab);
    double paste = Now() - start;
    LONG held = LONG(LONGFROMMR(WinSendMsg(edit, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID)));
    Tcl_SetVar(interp, "text", text.c_str(), 0);
    start = Now();
    Tcl_Eval(interp, "set g [open bench-paste.txt w]; fconfigure $g -translation binary;"
        " puts -nonewline $g $text; close $g");
    double fileWrite = Now() - start;
    printf("\n%.1f MB pasted with Shift+Insert (the console then holds %ld characters)\n",
        double(text.size()) / (1 << 20), long(held));
    Row("paste, and writing the text to a file", paste, fileWrite);

    /* Output now goes in front of the pasted text, which the console
     * takes as typed input; the first block also moves the editing point
     * there. */
    double pTotal;
    std::vector<double> pTimes, pCpu;
    if (!Blocks(interp, "", 5 * kBlock, pTimes, pCpu, &pTotal)) {
        return 1;
    }
    double pFirst = pTimes.front(), pLast = pTimes.back();
    Row("first 1,000 lines after the paste", pFirst, fFirst);
    Row("fifth 1,000 lines after the paste", pLast, fFirst);
    printf("console: fifth 1,000 after the paste to first 1,000 = %.2f\n", pLast / cFirst);
    Tcl_Eval(interp, "close $f; file delete bench-lines.txt bench-paste.txt");
    return 0;
}
