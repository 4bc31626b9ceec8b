/*
 * wintest.h --
 *
 *	Shared fixture of the window-manager tests: an anchor block and a
 *	message queue for the test's thread, and a window class that records
 *	the messages it receives.
 */

#ifndef WINTEST_H
#define WINTEST_H

#include "os2.h"
#include "os2test.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /* A window of the recording class; its procedure runs the handler
     * given for a message first, if any. */
    HWND MakeWindow(HWND parent, ULONG style, LONG x, LONG y, LONG cx,
        LONG cy, ULONG id = 0, HWND owner = 0);
    std::vector<ULONG> MessagesOf(HWND hwnd) const;
    /* The messages of a window less those PM may or may not send there,
     * for comparing a whole sequence. */
    std::vector<ULONG> MessagesOf(HWND hwnd, const std::vector<ULONG> &optional) const;
    std::vector<Received> Take(ULONG msg) const;
    /* The WM_SETFOCUS messages taken, in order: window and whether it
     * gains (1) or loses (0) the focus. */
    typedef std::pair<HWND, int> FocusChange;
    std::vector<FocusChange> FocusChanges() const;
    void Clear() { log.clear(); }
    /* Takes and dispatches every message waiting, without blocking. */
    int Pump();

    HAB hab = 0;
    HMQ hmq = 0;
    static std::vector<Received> log;
    static std::map<ULONG, std::function<MRESULT(HWND, MPARAM, MPARAM)>> handlers;
    static MRESULT EXPENTRY RecordingProc(HWND, ULONG, MPARAM, MPARAM);
};

#define TESTCLASS "WinTestRecorder"

/* The frames the tests make: a sizeable application frame (title bar,
 * system menu, minimise and maximise buttons, size border, switch entry);
 * the console's, which the shell positions; thin or dialog borders. */
#define TEST_FRAME (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX \
    | FCF_TASKLIST | FCF_NOBYTEALIGN)
#define TEST_CONSOLE_FRAME (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER \
    | FCF_MINMAX | FCF_TASKLIST | FCF_SHELLPOSITION)
#define TEST_THIN_FRAME (FCF_TITLEBAR | FCF_BORDER | FCF_TASKLIST \
    | FCF_NOBYTEALIGN)
#define TEST_DIALOG_FRAME (FCF_TITLEBAR | FCF_DLGBORDER)

#endif /* WINTEST_H */
