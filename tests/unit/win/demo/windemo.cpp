/*
 * windemo.cpp --
 *
 *	A small program of the window manager: one frame window whose
 *	client shows a box that changes colour when clicked.  It reports on
 *	standard output what it receives:
 *	    ready X Y SX SY	the box's and the system menu's centres, in
 *				host coordinates (origin top left)
 *	    click X Y		a button-1 press in the box (client coordinates)
 *	    char C		a character typed; "m" asks a question in a
 *				message box
 *	    msgbox ANSWER	the answer given to it (yes or no)
 *	    close		the frame was closed
 *	With --self-test it clicks itself through the test control: the box
 *	once, then the system menu, and succeeds if both arrived.  --png FILE
 *	writes a snapshot of the desktop once the window is drawn; --timeout
 *	MS ends the program with status 2 if it is not closed by then.
 */

#include "os2.h"
#include "os2test.h"
#include "pmgpi.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const RECTL kBox = {110, 80, 210, 130};
int clicks = 0;
bool closed = false;
bool boxOn = false;

MRESULT EXPENTRY ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
        WinFillRect(hps, &kBox, boxOn ? 0xcc3333 : 0x3366cc);
        WinEndPaint(hps);
        return 0;
    }
    case WM_BUTTON1DOWN: {
        POINTL p = {SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
        if (WinPtInRect(0, &kBox, &p)) {
            clicks++;
            boxOn = !boxOn;
            printf("click %d %d\n", int(p.x), int(p.y));
            fflush(stdout);
            WinInvalidateRect(hwnd, &kBox, FALSE);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    case WM_CHAR:
        if ((SHORT1FROMMP(mp1) & KC_CHAR) && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
            printf("char %c\n", int(SHORT1FROMMP(mp2)));
            fflush(stdout);
            if (SHORT1FROMMP(mp2) == 'm') {
                ULONG answer = WinMessageBox(HWND_DESKTOP, hwnd,
                    "Do you like this box?\nIt is modal.", "Question", 0,
                    MB_YESNO | MB_ICONQUESTION);
                printf("msgbox %s\n", answer == MBID_YES ? "yes" : "no");
                fflush(stdout);
            }
        }
        return MRFROMLONG(TRUE);
    case WM_CLOSE:
        closed = true;
        printf("close\n");
        fflush(stdout);
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

POINTL CentreOnDesktop(HWND hwnd, const RECTL &r)
{
    POINTL p = {(r.xLeft + r.xRight) / 2, (r.yBottom + r.yTop) / 2};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &p, 1);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    bool selfTest = false;
    const char *png = nullptr;
    ULONG timeout = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--self-test") == 0) {
            selfTest = true;
        } else if (strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
            png = argv[++i];
        } else if (strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
            timeout = ULONG(atol(argv[++i]));
        } else {
            fprintf(stderr, "usage: windemo ?--self-test? ?--png file? ?--timeout ms?\n");
            return 1;
        }
    }
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "DemoClient", ClientProc, CS_SIZEREDRAW, 4);
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
    HWND client;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "DemoClient",
        "Window demo", 0, 0, 1, &client);
    WinSetWindowPos(frame, HWND_TOP, 200, 300, 328, 248,
        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    WinUpdateWindow(frame);

    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    POINTL box = CentreOnDesktop(client, kBox);
    HWND sys = WinWindowFromID(frame, FID_SYSMENU);
    RECTL sysRect;
    WinQueryWindowRect(sys, &sysRect);
    POINTL menu = CentreOnDesktop(sys, sysRect);
    printf("ready %d %d %d %d\n", int(box.x), int(screenHeight - 1 - box.y),
        int(menu.x), int(screenHeight - 1 - menu.y));
    fflush(stdout);

    ULONG timer = timeout ? WinStartTimer(hab, 0, 0, timeout) : 0;
    if (selfTest) {
        Os2TestClick(box.x, box.y, OS2TEST_BUTTON1);
    }
    QMSG q;
    bool timedOut = false;
    bool menuClicked = false;
    while (WinGetMsg(hab, &q, 0, 0, 0)) {
        if (q.msg == WM_TIMER && q.hwnd == 0 && LONGFROMMP(q.mp1) == timer) {
            timedOut = true;
            break;
        }
        WinDispatchMsg(hab, &q);
        if (selfTest && clicks == 1 && !menuClicked) {
            WinUpdateWindow(frame);
            if (png) {
                Os2TestSnapshot(png, 0);
            }
            Os2TestClick(menu.x, menu.y, OS2TEST_BUTTON1);
            menuClicked = true;
        }
    }
    if (png && !selfTest) {
        Os2TestSnapshot(png, 0);
    }
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    if (timedOut) {
        fprintf(stderr, "windemo: not closed within %u ms\n", unsigned(timeout));
        return 2;
    }
    return (closed && (!selfTest || clicks == 1)) ? 0 : 1;
}
