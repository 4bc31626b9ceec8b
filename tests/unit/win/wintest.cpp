/*
 * wintest.cpp --
 *
 *	The fixture shared by the window-manager tests.
 */

#include "wintest.h"

#include <algorithm>

// Shared ground for the window tests: each test gets a fresh anchor block, queue and class, and
// RecordingProc logs every message before a handler or the default procedure answers it. Take,
// MessagesOf and FocusChanges then filter that log. The log and the handlers are static because a
// window procedure has no fixture object to reach them through.
std::vector<Received> WinTest::log;
std::map<ULONG, std::function<MRESULT(HWND, MPARAM, MPARAM)>> WinTest::handlers;

MRESULT EXPENTRY WinTest::RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1,
    MPARAM mp2)
{
    // Logged before the handler runs, so an outer message stands ahead of those its handler
    // causes.
    log.push_back(Received{hwnd, msg, mp1, mp2});
    auto it = handlers.find(msg);
    if (it != handlers.end()) {
        return it->second(hwnd, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void WinTest::SetUp()
{
    log.clear();
    handlers.clear();
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, TESTCLASS, RecordingProc, 0, 8));
    Os2TestResetInput();
    // Reading the error here keeps one left by the setup from reaching the test.
    WinGetLastError(hab);
}

void WinTest::TearDown()
{
    // Handlers go first, so the messages of windows dying with the queue no longer run test code.
    handlers.clear();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

HWND WinTest::MakeWindow(HWND parent, ULONG style, LONG x, LONG y, LONG cx,
    LONG cy, ULONG id, HWND owner)
{
    return WinCreateWindow(parent, TESTCLASS, "", style, x, y, cx, cy, owner,
        HWND_TOP, id, nullptr, nullptr);
}

std::vector<ULONG> WinTest::MessagesOf(HWND hwnd) const
{
    std::vector<ULONG> out;
    for (const Received &r : log) {
        if (r.hwnd == hwnd) {
            out.push_back(r.msg);
        }
    }
    return out;
}

std::vector<ULONG> WinTest::MessagesOf(HWND hwnd, const std::vector<ULONG> &optional) const
{
    std::vector<ULONG> out;
    for (ULONG msg : MessagesOf(hwnd)) {
        if (std::find(optional.begin(), optional.end(), msg) == optional.end()) {
            out.push_back(msg);
        }
    }
    return out;
}

std::vector<WinTest::FocusChange> WinTest::FocusChanges() const
{
    std::vector<FocusChange> out;
    for (const Received &r : Take(WM_SETFOCUS)) {
        out.emplace_back(r.hwnd, SHORT1FROMMP(r.mp2));
    }
    return out;
}

std::vector<Received> WinTest::Take(ULONG msg) const
{
    std::vector<Received> out;
    for (const Received &r : log) {
        if (r.msg == msg) {
            out.push_back(r);
        }
    }
    return out;
}

int WinTest::Pump()
{
    int n = 0;
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        // A ready descriptor yields this message again and again until its data is read, so going
        // on would never end.
        if (q.msg == WM_NULL && q.hwnd == 0) {
            break;
        }
        WinDispatchMsg(hab, &q);
        n++;
    }
    return n;
}
