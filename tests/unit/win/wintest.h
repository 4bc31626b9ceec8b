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
    std::vector<Received> Take(ULONG msg) const;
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

#endif /* WINTEST_H */
