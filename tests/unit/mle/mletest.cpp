/*
 * mletest.cpp --
 *
 *	The fixture shared by the multi-line edit control's tests.
 */

#include "mletest.h"

// Sets up a message queue, an owner window and an edit control for each test, and takes them down
// again. The owner's window procedure has no fixture object, so what it records and the answers it
// gives are static and must be reset between tests. Input helpers queue events and then drain the
// queue, so their effects can be checked on return.
std::vector<Notification> MleTest::notifications;
std::vector<MPARAM> MleTest::ownerKeys;
std::function<MRESULT(USHORT, MPARAM)> MleTest::answer;

MRESULT EXPENTRY MleTest::OwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        notifications.push_back(Notification{SHORT2FROMMP(mp1), mp2});
        // Recorded before the answer is asked for, so refused requests are counted too. With no
        // answer set the owner returns 0.
        return answer ? answer(SHORT2FROMMP(mp1), mp2) : MRESULT(0);
    case WM_CHAR:
        ownerKeys.push_back(mp1);
        ownerKeys.push_back(mp2);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void MleTest::SetUp()
{
    // Reset before any window exists, since the lists outlive the previous test.
    notifications.clear();
    ownerKeys.clear();
    answer = nullptr;
    hab = WinInitialize(0);
    ASSERT_NE(hab, 0u);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
    ASSERT_TRUE(WinRegisterClass(hab, "MleTestOwner", OwnerProc, 0, 4));
    owner = WinCreateWindow(HWND_DESKTOP, "MleTestOwner", "", WS_VISIBLE, 100, 100,
        kOwnerWidth, kOwnerHeight, 0, HWND_TOP, 0, nullptr, nullptr);
    ASSERT_NE(owner, 0u);
    Remake(WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
}

void MleTest::TearDown()
{
    // An answer may refer to local variables of the finished test, so it goes before window
    // destruction can send more notifications.
    answer = nullptr;
    // The edit control is a child of the owner and is destroyed with it.
    WinDestroyWindow(owner);
    Pump();
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
}

void MleTest::Remake(ULONG style, const MLECTLDATA *data, PCSZ text)
{
    if (mle) {
        WinDestroyWindow(mle);
    }
    mle = WinCreateWindow(owner, WC_MLE, text, style, 0, 0, kOwnerWidth, kOwnerHeight,
        owner, HWND_TOP, 1, const_cast<MLECTLDATA *>(data), nullptr);
    ASSERT_NE(mle, 0u);
    WinSetFocus(HWND_DESKTOP, mle);
    Pump();
    // Notifications from creation and from taking the focus are dropped, so a test sees its own.
    notifications.clear();
}

MRESULT MleTest::Send(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinSendMsg(mle, msg, mp1, mp2);
}

LONG MleTest::Import(const std::string &text, IPT ipt)
{
    // The control is given an address, so the bytes are kept in a member that outlives this call.
    buffer = text;
    if (buffer.empty()) {
        return 0;
    }
    EXPECT_TRUE(Send(MLM_SETIMPORTEXPORT, MPFROMP(&buffer[0]), MPFROMLONG(buffer.size())));
    // The control advances this local copy of ipt; tests that need the new position send the
    // message themselves.
    return LONG(LONGFROMMR(Send(MLM_IMPORT, MPFROMP(&ipt), MPFROMLONG(buffer.size()))));
}

std::string MleTest::Text()
{
    // One byte more for the closing NUL, cut off again by the returned count.
    std::string all(size_t(WinQueryWindowTextLength(mle)) + 1, '\0');
    all.resize(size_t(WinQueryWindowText(mle, LONG(all.size()), &all[0])));
    return all;
}

void MleTest::Key(ULONG vk, ULONG ch, ULONG modifiers)
{
    Os2TestKey(vk, ch, modifiers, TRUE);
    Os2TestKey(vk, ch, modifiers, FALSE);
    Pump();
}

void MleTest::Type(const char *text)
{
    Os2TestTypeText(text);
    Pump();
}

int MleTest::Pump()
{
    int n = 0;
    QMSG q;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        WinDispatchMsg(hab, &q);
        n++;
    }
    return n;
}

std::vector<Notification> MleTest::NotificationsOf(USHORT code) const
{
    std::vector<Notification> out;
    for (const Notification &n : notifications) {
        if (n.code == code) {
            out.push_back(n);
        }
    }
    return out;
}

POINTL MleTest::ToDesktop(LONG x, LONG y)
{
    POINTL p = {x, y};
    // The owner stands at 100, 100, so (4, 292) becomes (104, 392).
    WinMapWindowPoints(mle, HWND_DESKTOP, &p, 1);
    return p;
}
