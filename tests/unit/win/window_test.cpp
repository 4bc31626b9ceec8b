/*
 * window_test.cpp --
 *
 *	Classes, creation and destruction, window words, the tree, focus and
 *	capture, and what bad handles get.
 */

#include "wintest.h"

namespace {

// Checks the life of a window from creation to destruction, along with its words, its place in the
// tree, and focus and capture. Tests install handlers by message number, create windows with
// MakeWindow and then read the recorded log to see which window got what, and in which order.
// Variables shared with handlers are static, so the lambdas need no captures, and they keep their
// values until a test sets them again.
class WindowTest : public WinTest {};

TEST_F(WindowTest, CreateSendsCreateFirstWithTheControlData)
{
    int data = 5;
    static void *seen = nullptr;
    handlers[WM_CREATE] = [](HWND, MPARAM mp1, MPARAM mp2) -> MRESULT {
        auto *cs = static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
        seen = cs->pCtlData;
        // The control data reaches the procedure twice, in mp1 and inside the create structure,
        // and both must agree.
        EXPECT_EQ(mp1, cs->pCtlData);
        return 0;
    };
    // Calls WinCreateWindow itself because MakeWindow passes no control data.
    HWND w = WinCreateWindow(HWND_DESKTOP, TESTCLASS, "t", 0, 1, 2, 30, 40, 0,
        HWND_TOP, 7, &data, nullptr);
    ASSERT_NE(w, 0u);
    EXPECT_EQ(seen, &data);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().msg, ULONG(WM_CREATE));
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 7u);
    EXPECT_EQ(WinQueryWindow(w, QW_PARENT), HWND(HWND_DESKTOP));
}

TEST_F(WindowTest, CreateFailsWhenCreateAnswersTrue)
{
    // TRUE from WM_CREATE refuses the window. The caller gets 0, yet the procedure still sees one
    // WM_DESTROY, where it can release what it had set up.
    handlers[WM_CREATE] = [](HWND, MPARAM, MPARAM) { return MRFROMLONG(TRUE); };
    EXPECT_EQ(MakeWindow(HWND_DESKTOP, 0, 0, 0, 10, 10), 0u);
    EXPECT_EQ(Take(WM_DESTROY).size(), 1u);
}

TEST_F(WindowTest, UnknownClassAndParentFail)
{
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1,
                  0, HWND_TOP, 0, nullptr, nullptr), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_STRING_PARM);
    // This number belongs to no window, so the parent is refused with a handle error, unlike the
    // unknown class name, which is a string error.
    EXPECT_EQ(MakeWindow(0x7777777, 0, 0, 0, 1, 1), 0u);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
}

TEST_F(WindowTest, UserWordHoldsAPointer)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    int target = 0;
    EXPECT_TRUE(WinSetWindowPtr(w, QWL_USER, &target));
    EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &target);
    // SetUp registers the class with 8 extra bytes. A ULONG at offset 4 fills bytes 4 to 7, the
    // last that fit, so offset 8 is already outside.
    EXPECT_TRUE(WinSetWindowULong(w, 4, 0xdeadbeef));
    EXPECT_EQ(WinQueryWindowULong(w, 4), 0xdeadbeefu);
    /* Beyond the class's 8 bytes. */
    EXPECT_FALSE(WinSetWindowULong(w, 8, 1));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_PARAMETER_OUT_OF_RANGE);
    EXPECT_EQ(PFNWP(WinQueryWindowPtr(w, QWP_PFNWP)), PFNWP(RecordingProc));
}

TEST_F(WindowTest, DestroySendsDestroyParentFirstAndFreesHandles)
{
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 0, 100, 100);
    HWND child = MakeWindow(parent, 0, 0, 0, 10, 10);
    HWND grandchild = MakeWindow(child, 0, 0, 0, 5, 5);
    static std::vector<HWND> parents;
    // The vector is static and would keep entries from an earlier run of this test in the same
    // process.
    parents.clear();
    handlers[WM_DESTROY] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        /* The tree is still whole while WM_DESTROY runs. */
        parents.push_back(WinQueryWindow(h, QW_PARENT));
        return 0;
    };
    Clear();
    ASSERT_TRUE(WinDestroyWindow(parent));
    std::vector<HWND> destroyed;
    for (const Received &r : Take(WM_DESTROY)) {
        destroyed.push_back(r.hwnd);
    }
    // Destroying the parent takes its descendants along, each told after its own parent.
    EXPECT_EQ(destroyed, (std::vector<HWND>{parent, child, grandchild}));
    EXPECT_EQ(parents, (std::vector<HWND>{HWND_DESKTOP, parent, child}));
    for (HWND h : {parent, child, grandchild}) {
        EXPECT_FALSE(WinIsWindow(hab, h));
        // Once the call returns, the handles are dead for every use: posting fails, and sending
        // answers 0 and sets the error.
        EXPECT_FALSE(WinPostMsg(h, WM_USER, 0, 0));
        EXPECT_EQ(WinSendMsg(h, WM_USER, 0, 0), MRESULT(0));
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
    }
    EXPECT_FALSE(WinDestroyWindow(parent));
}

TEST_F(WindowTest, AProcedureMayDestroyItsOwnWindow)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    handlers[WM_USER] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        WinDestroyWindow(h);
        /* Messages to it now fail cleanly. */
        EXPECT_FALSE(WinSetWindowULong(h, QWL_USER, 1));
        // The reply must still reach the sender although the window no longer exists when the
        // procedure returns.
        return MRFROMLONG(1);
    };
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, 0, 0)), 1u);
    EXPECT_FALSE(WinIsWindow(hab, w));
    /* Messages posted to a window that died are dropped with it. */
    HWND v = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    WinPostMsg(v, WM_USER, 0, 0);
    // The first message makes the handler destroy v, so this second one must vanish with the
    // window instead of reaching the procedure.
    WinPostMsg(v, WM_USER + 1, 0, 0);
    Clear();
    Pump();
    EXPECT_EQ(Take(WM_USER + 1).size(), 0u);
}

TEST_F(WindowTest, DestroyingTheQueueDestroysItsWindows)
{
    HWND w = MakeWindow(HWND_DESKTOP, 0, 0, 0, 10, 10);
    ASSERT_TRUE(WinDestroyMsgQueue(hmq));
    EXPECT_FALSE(WinIsWindow(hab, w));
    // Gives the fixture a live queue again, since TearDown destroys whatever hmq holds.
    hmq = WinCreateMsgQueue(hab, 0);
    EXPECT_NE(hmq, 0u);
}

TEST_F(WindowTest, SubclassingChainsProcedures)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    // Static so that the lambda below needs no capture. Only a lambda without captures converts to
    // the plain function pointer that a window procedure has to be.
    static PFNWP previous;
    previous = WinSubclassWindow(w, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        if (m == WM_USER) {
            return MRFROMLONG(11);
        }
        return previous(h, m, a, b);
    });
    EXPECT_EQ(previous, PFNWP(RecordingProc));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, 0, 0)), 11u);
    // The new procedure answers WM_USER itself and passes the rest on, so this one reaches the
    // recording procedure exactly once.
    WinSendMsg(w, WM_USER + 1, 0, 0);
    EXPECT_EQ(Take(WM_USER + 1).size(), 1u);
}

TEST_F(WindowTest, EnumerationFollowsZOrderAndSkipsTheDead)
{
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 0, 100, 100);
    HWND a = MakeWindow(parent, 0, 0, 0, 1, 1, 1);
    HWND b = MakeWindow(parent, 0, 0, 0, 1, 1, 2);
    HWND c = MakeWindow(parent, 0, 0, 0, 1, 1, 3);
    // Each sibling was created on top of the last, so the order is c, b, a. The enumeration is
    // opened while all three are alive.
    HENUM e = WinBeginEnumWindows(parent);
    EXPECT_EQ(WinGetNextWindow(e), c);
    // Dies in the middle of the enumeration; the next step must pass over it and give a.
    WinDestroyWindow(b);
    EXPECT_EQ(WinGetNextWindow(e), a);
    EXPECT_EQ(WinGetNextWindow(e), 0u);
    EXPECT_TRUE(WinEndEnumWindows(e));
    EXPECT_FALSE(WinEndEnumWindows(e));
    EXPECT_EQ(WinWindowFromID(parent, 3), c);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), c);
    EXPECT_EQ(WinQueryWindow(c, QW_NEXT), a);
}

TEST_F(WindowTest, CloseByDefaultPostsQuit)
{
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    WinSendMsg(w, WM_CLOSE, 0, 0);
    QMSG q;
    // With no handler set, WM_CLOSE falls through to WinDefWindowProc, which posts WM_QUIT, and
    // WinGetMsg answers FALSE for that.
    EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
    EXPECT_EQ(q.msg, ULONG(WM_QUIT));
}

TEST_F(WindowTest, UnhandledCharGoesToTheOwner)
{
    HWND owner = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    HWND w = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0, 0, owner);
    Clear();
    WinSendMsg(w, WM_CHAR, MPFROMSH2CH(KC_CTRL, 1, 0x2e), MPFROM2SHORT('c', 0));
    auto chars = Take(WM_CHAR);
    // One entry from w and one from its owner. Both use the same recording class, so the forwarded
    // copy is logged too, with its parameters kept.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[1].hwnd, owner);
    EXPECT_EQ(SHORT1FROMMP(chars[1].mp2), 'c');
}

TEST_F(WindowTest, FocusLostComesBeforeFocusGained)
{
    HWND a = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    HWND b = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 20, 0, 10, 10);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    Clear();
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
    EXPECT_EQ(FocusChanges(), (std::vector<FocusChange>{{a, 0}, {b, 1}}));
    auto focus = Take(WM_SETFOCUS);
    ASSERT_FALSE(focus.empty());
    // In the message that tells a it has lost the focus, mp1 names the window that gets it.
    EXPECT_EQ(HWNDFROMMP(focus[0].mp1), b);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), b);
    // Giving the focus to the desktop leaves no window with it, so the query answers 0.
    EXPECT_TRUE(WinSetFocus(HWND_DESKTOP, HWND_DESKTOP));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
}

TEST_F(WindowTest, FocusSetDuringAFocusChangeWaitsForItsEnd)
{
    HWND a = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    HWND inner = MakeWindow(a, WS_VISIBLE, 0, 0, 5, 5);
    static HWND redirect;
    redirect = inner;
    /* Like a console client that hands the focus to its edit control
     * whenever it gains or loses it. */
    handlers[WM_SETFOCUS] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        // Keeps the inner window from asking for the focus in answer to its own focus message.
        if (h != redirect) {
            WinSetFocus(HWND_DESKTOP, redirect);
        }
        return 0;
    };
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, a));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), inner);
    // Window a first gains the focus. Its request for inner is held until that change is over,
    // then a loses the focus and inner gains it. The request a makes again while losing it adds no
    // further change.
    EXPECT_EQ(FocusChanges(),
        (std::vector<FocusChange>{{a, 1}, {a, 0}, {inner, 1}}));
}

TEST_F(WindowTest, CaptureIsReleasedWhenItsWindowDies)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    ASSERT_TRUE(WinSetCapture(HWND_DESKTOP, w));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), w);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, w));
    WinDestroyWindow(w);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), 0u);
    // A dead window cannot take the capture again.
    EXPECT_FALSE(WinSetCapture(HWND_DESKTOP, w));
}

TEST_F(WindowTest, ForeignHandlesGetErrors)
{
    // Zero, a number never given out and all bits set: each must be turned down by every call.
    for (HWND bad : {HWND(0), HWND(0x12345678), HWND(~0ull)}) {
        EXPECT_FALSE(WinShowWindow(bad, TRUE));
        EXPECT_FALSE(WinSetWindowPos(bad, HWND_TOP, 0, 0, 1, 1, SWP_SIZE));
        SWP swp;
        EXPECT_FALSE(WinQueryWindowPos(bad, &swp));
        EXPECT_EQ(WinQueryWindowULong(bad, QWL_USER), 0u);
        // Zero is also a valid window word, so the error code is what tells this failure apart.
        EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
    }
    EXPECT_FALSE(WinDestroyWindow(HWND_DESKTOP));
}

} // namespace
