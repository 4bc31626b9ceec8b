/*
 * mletest.h --
 *
 *	Fixture of the multi-line edit control's tests: an owner window on
 *	the desktop that records the notifications it gets, and an MLE that
 *	fills it, with the focus.
 */

#ifndef MLETEST_H
#define MLETEST_H

#include "os2.h"
#include "os2test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct Notification {
    USHORT code;
    MPARAM mp2;
};

class MleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /* Makes the MLE again with other styles or control data. */
    void Remake(ULONG style, const MLECTLDATA *data = nullptr, PCSZ text = nullptr);
    MRESULT Send(ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID);
    /* Imports CR LF text at ipt (-1: the cursor); returns the count taken. */
    LONG Import(const std::string &text, IPT ipt = -1);
    /* The whole text as exported (CR LF). */
    std::string Text();
    IPT Cursor() { return LONG(LONGFROMMR(Send(MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL)))); }
    IPT Anchor() { return LONG(LONGFROMMR(Send(MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL)))); }
    /* A key pressed and released, dispatched at once. */
    void Key(ULONG vk, ULONG ch = 0, ULONG modifiers = 0);
    void Type(const char *text);
    int Pump();
    std::vector<Notification> NotificationsOf(USHORT code) const;
    /* The desktop position of a point of the MLE. */
    POINTL ToDesktop(LONG x, LONG y);

    HAB hab = 0;
    HMQ hmq = 0;
    HWND owner = 0;
    HWND mle = 0;
    std::string buffer;
    static std::vector<Notification> notifications;
    static std::vector<MPARAM> ownerKeys;
    /* What the owner answers to a notification, by code. */
    static std::function<MRESULT(USHORT, MPARAM)> answer;
    static MRESULT EXPENTRY OwnerProc(HWND, ULONG, MPARAM, MPARAM);
};

constexpr ULONG kOwnerWidth = 400;
constexpr ULONG kOwnerHeight = 300;

#endif /* MLETEST_H */
