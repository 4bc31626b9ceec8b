/*
 * frame_test.cpp --
 *
 *	Frame windows: client geometry, WM_CLOSE, tracking, the frame
 *	buttons, activation by a click and the switch list; and the input
 *	router's message packing.
 */

#include "wintest.h"

#include <cstring>
#include <string>

namespace {

// Fixture for the frame tests. MakeFrame does the shared set-up, while pumping, the message log
// and the handlers come from WinTest.
class FrameTest : public WinTest {
protected:
    // Makes a standard frame titled "Title" and returns it, with the client through the out
    // parameter. fl is taken by value because WinCreateStdWindow wants a pointer to the flags, and
    // this gives it a local copy to point at. With a size border of 4 and a title bar of 20, the
    // default 208 by 128 leaves a client of 200 by 100.
    HWND MakeFrame(ULONG fl, HWND *client, LONG x = 100, LONG y = 100,
        LONG cx = 208, LONG cy = 128)
    {
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, TESTCLASS,
            "Title", 0, 0, 1, client);
        // The frame is created without a visible style, so this one call places, sizes, shows and
        // activates it. Tests that expect the focus in the client rely on SWP_ACTIVATE here.
        WinSetWindowPos(frame, HWND_TOP, x, y, cx, cy,
            SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
        // Handle what creation and showing left in the queue, so that a test which calls Clear
        // next sees the messages of its own action.
        Pump();
        return frame;
    }
};

// One row of the geometry table: creation flags, the outer size, and the client rectangle expected
// inside it. The rectangle is in frame coordinates, in the order left, bottom, right, top, with y
// growing upwards.
struct FrameCase {
    ULONG fl;
    LONG cx, cy;
    RECTL client;
};

class FrameGeometryTest : public FrameTest,
                          public ::testing::WithParamInterface<FrameCase> {};

// Checks the same rectangle by two routes: where the client window was really put, and what
// WinCalcFrameRect computes. Both must agree with the table, or code that sizes a frame around a
// wanted client would be off by the borders.
TEST_P(FrameGeometryTest, ClientFillsWhatBordersAndTitleLeave)
{
    const FrameCase &c = GetParam();
    HWND client;
    HWND frame = MakeFrame(c.fl, &client, 10, 10, c.cx, c.cy);
    ASSERT_NE(frame, 0u);
    ASSERT_NE(client, 0u);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    SWP swp;
    ASSERT_TRUE(WinQueryWindowPos(client, &swp));
    EXPECT_EQ(swp.x, c.client.xLeft);
    EXPECT_EQ(swp.y, c.client.yBottom);
    EXPECT_EQ(swp.x + swp.cx, c.client.xRight);
    EXPECT_EQ(swp.y + swp.cy, c.client.yTop);
    // Start from the frame's own rectangle at origin 0,0, so that the result is in the same frame
    // coordinates as the client's SWP.
    RECTL r = {0, 0, c.cx, c.cy};
    ASSERT_TRUE(WinCalcFrameRect(frame, &r, TRUE));
    EXPECT_EQ(r.xLeft, c.client.xLeft);
    EXPECT_EQ(r.yTop, c.client.yTop);
    // The reverse direction, fed with the client rectangle just computed, must give back the outer
    // size. For the first row, 204 + 4 is 208 and 104 + 20 + 4 is 128.
    ASSERT_TRUE(WinCalcFrameRect(frame, &r, FALSE));
    EXPECT_EQ(r.xRight, c.cx);
    EXPECT_EQ(r.yTop, c.cy);
}

// Each top edge is the height less the border and, where there is one, the title bar. The thin
// frame gives 126 - 1 - 20 = 105, the dialog frame 126 - 3 - 20 = 103, and the console's 200 - 4 -
// 20 = 176. The rows without a title bar lose the border alone, or nothing.
INSTANTIATE_TEST_SUITE_P(Frames, FrameGeometryTest, ::testing::Values(
    /* Size borders of 4 and a title bar of 20. */
    FrameCase{TEST_FRAME, 208, 128, {4, 4, 204, 104}},
    FrameCase{TEST_FRAME, 308, 228, {4, 4, 304, 204}},
    /* Thin border and title bar; dialog border of 3 and title bar. */
    FrameCase{TEST_THIN_FRAME, 106, 126, {1, 1, 105, 105}},
    FrameCase{TEST_DIALOG_FRAME, 106, 126, {3, 3, 103, 103}},
    /* No decorations at all. */
    FrameCase{FCF_BORDER | FCF_NOBYTEALIGN, 50, 40, {1, 1, 49, 39}},
    FrameCase{FCF_NOBYTEALIGN, 50, 40, {0, 0, 50, 40}},
    /* The console's frame. */
    FrameCase{TEST_CONSOLE_FRAME, 300, 200, {4, 4, 296, 176}}));

/* Every way of closing a frame reaches its client as one WM_CLOSE. */
struct CloseCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores, as googletest demands.
    const char *name;
    ULONG fl;
    // A plain function pointer, so the lambdas in the table cannot capture anything; that is why
    // they repeat the frame position of 100,100 as a number. The void return lets them use the
    // ASSERT macros.
    void (*close)(HWND frame, HWND client);
};

class FrameCloseTest : public FrameTest,
                       public ::testing::WithParamInterface<CloseCase> {};

// Makes the frame, closes it in the way the row describes, and counts the WM_CLOSE messages in the
// log. Two would mean that both the frame's handling and the input path passed the message on.
TEST_P(FrameCloseTest, ClosesThroughTheClient)
{
    const CloseCase &c = GetParam();
    HWND client;
    HWND frame = MakeFrame(c.fl, &client, 100, 100, 208, 128);
    // Answer the message here instead of letting it go to the default procedure, which would post
    // WM_QUIT into the queue that Pump is reading.
    handlers[WM_CLOSE] = [](HWND, MPARAM, MPARAM) { return MRESULT(0); };
    Clear();
    // A failed ASSERT in the row's function leaves that function alone, so the count below still
    // runs and reports the missing message.
    c.close(frame, client);
    Pump();
    auto closes = Take(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, client);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameCloseTest, ::testing::Values(
    CloseCase{"SentToTheFrame",
        FCF_STANDARD & ~ULONG(FCF_MENU | FCF_ICON | FCF_ACCELTABLE),
        [](HWND frame, HWND) { WinSendMsg(frame, WM_CLOSE, 0, 0); }},
    CloseCase{"SystemMenuClick", TEST_FRAME,
        [](HWND frame, HWND) {
            // The system menu is a child of the frame and its SWP is relative to it. Adding the
            // frame's corner at 100,100 gives the desktop point that the click needs.
            HWND sys = WinWindowFromID(frame, FID_SYSMENU);
            ASSERT_NE(sys, 0u);
            SWP s;
            WinQueryWindowPos(sys, &s);
            ASSERT_TRUE(Os2TestClick(100 + s.x + s.cx / 2, 100 + s.y + s.cy / 2,
                OS2TEST_BUTTON1));
        }},
    CloseCase{"AltF4", TEST_FRAME,
        [](HWND, HWND client) {
            // Keys go to the focus window, so without the focus in the client the key would say
            // nothing about this frame.
            ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), client);
            Os2TestKey(VK_F4, 0, KC_ALT, TRUE);
            Os2TestKey(VK_F4, 0, KC_ALT, FALSE);
        }}),
    [](const ::testing::TestParamInfo<CloseCase> &info) {
        // Names each test after its row, in place of the index that googletest would use.
        return std::string(info.param.name);
    });

// Minimises with a real click, then restores through WinSetWindowPos. The frame has to remember
// its old rectangle by itself, because the restoring call carries no usable one.
TEST_F(FrameTest, MinimizeButtonMinimizesAndRestoreComesBack)
{
    HWND client;
    HWND frame = MakeFrame(TEST_FRAME, &client, 100, 100, 208, 128);
    HWND minmax = WinWindowFromID(frame, FID_MINMAX);
    ASSERT_NE(minmax, 0u);
    SWP s;
    WinQueryWindowPos(minmax, &s);
    /* The left half is the minimise button. */
    ASSERT_TRUE(Os2TestClick(100 + s.x + 2, 100 + s.y + s.cy / 2, OS2TEST_BUTTON1));
    Pump();
    SWP f;
    WinQueryWindowPos(frame, &f);
    EXPECT_TRUE(f.fl & SWP_MINIMIZE);
    EXPECT_FALSE(WinIsWindowVisible(client));
    // The zeros are ignored, as neither SWP_MOVE nor SWP_SIZE is set. The 100 and 208 checked
    // below can therefore come from nowhere but the rectangle saved when the frame was minimised.
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE);
    WinQueryWindowPos(frame, &f);
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.cx, 208);
    EXPECT_TRUE(WinIsWindowVisible(client));
}

// Drags from 200,218 to 250,188, a shift of 50 to the right and 30 down. The frame thus goes from
// 100,100 to 150,70 with its size unchanged.
TEST_F(FrameTest, DraggingTheTitleBarMovesTheFrameInOneStep)
{
    HWND client;
    HWND frame = MakeFrame(TEST_FRAME, &client, 100, 100, 208, 128);
    // Static because the window procedure below is a lambda without captures. It is set to 0
    // separately, since a static keeps its value when the test is repeated in one process.
    static int queries;
    queries = 0;
    static PFNWP frameProc;
    // Subclassing puts the frame's own messages into the log, and the original procedure then does
    // the work. frameProc must be kept, as it is the way back into the frame's behaviour.
    frameProc = WinSubclassWindow(frame, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        if (m == WM_QUERYTRACKINFO) {
            queries++;
        }
        log.push_back(Received{h, m, a, b});
        return frameProc(h, m, a, b);
    });
    Clear();
    /* The title bar runs along the top, inside the border. */
    ASSERT_TRUE(Os2TestDrag(200, 100 + 128 - 10, 250, 100 + 128 - 10 - 30));
    Pump();
    // The frame is asked for its tracking data once for the whole drag, not once per pointer step.
    EXPECT_EQ(queries, 1);
    SWP f;
    WinQueryWindowPos(frame, &f);
    EXPECT_EQ(f.x, 150);
    EXPECT_EQ(f.y, 70);
    EXPECT_EQ(f.cx, 208);
    // One position change means that the frame jumped to its final place when the button was
    // released, and did not follow the pointer on the way.
    EXPECT_EQ(Take(WM_WINDOWPOSCHANGED).size(), 1u);
    // The press on the title bar shows up neither at the client nor at the frame.
    EXPECT_EQ(Take(WM_BUTTON1DOWN).size(), 0u);
}

// Overrides the smallest tracking size and then drags the right border much further than that
// allows. The width must stop at the limit, with the left edge and the height untouched.
TEST_F(FrameTest, DraggingTheSizeBorderStopsAtTheTrackingLimits)
{
    HWND client;
    HWND frame = MakeFrame(TEST_FRAME, &client, 100, 100, 208, 128);
    static PFNWP frameProc;
    frameProc = WinSubclassWindow(frame, [](HWND h, ULONG m, MPARAM a, MPARAM b) -> MRESULT {
        // The original procedure goes first, because it fills in the tracking data. Setting the
        // minimum before that call would let the frame's own limit replace it.
        MRESULT r = frameProc(h, m, a, b);
        if (m == WM_QUERYTRACKINFO) {
            auto *ti = static_cast<PTRACKINFO>(PVOIDFROMMP(b));
            ti->ptlMinTrackSize = POINTL{150, 100};
        }
        return r;
    });
    /* Right edge, halfway up: drag far to the left. */
    ASSERT_TRUE(Os2TestDrag(100 + 208 - 2, 160, 100, 160));
    Pump();
    SWP f;
    WinQueryWindowPos(frame, &f);
    EXPECT_EQ(f.x, 100);
    EXPECT_EQ(f.cx, 150);
    EXPECT_EQ(f.cy, 128);
    SWP c;
    WinQueryWindowPos(client, &c);
    // The client follows the frame: 150 less two borders of 4 is 142.
    EXPECT_EQ(c.cx, 142);
}

// The click that activates a frame is not swallowed; the client gets it too. The two frames lie
// side by side, so 50,50 can hit the first one alone.
TEST_F(FrameTest, ClickIntoAnInactiveFrameActivatesItAndIsDelivered)
{
    HWND c1, c2;
    HWND f1 = MakeFrame(TEST_FRAME, &c1, 0, 0, 200, 200);
    HWND f2 = MakeFrame(TEST_FRAME, &c2, 300, 0, 200, 200);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c2);
    Clear();
    ASSERT_TRUE(Os2TestClick(50, 50, OS2TEST_BUTTON1));
    Pump();
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);
    auto downs = Take(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, c1);
    // The position is relative to the client, whose corner is at 4,4 inside a frame at 0,0, so 50
    // becomes 46.
    EXPECT_EQ(SHORT1FROMMP(downs[0].mp1), 46);
    EXPECT_EQ(SHORT2FROMMP(downs[0].mp1), 46);
    // The old focus window hears of its loss before the new one hears of its gain.
    EXPECT_EQ(FocusChanges(), (std::vector<FocusChange>{{c2, 0}, {c1, 1}}));
}

// Two quick clicks at one spot: the second press arrives as a double-click message in place of a
// button-down, and each press still has its own button-up.
TEST_F(FrameTest, ClicksComeAsDownUpDoubleUp)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    Clear();
    Os2TestClick(10, 10, OS2TEST_BUTTON1);
    Os2TestClick(10, 10, OS2TEST_BUTTON1);
    Pump();
    std::vector<ULONG> buttons;
    for (ULONG m : MessagesOf(w)) {
        // Keeps the button messages alone, so that pointer moves and other traffic do not disturb
        // the comparison of the order.
        if (m >= WM_BUTTON1DOWN && m <= WM_BUTTON3DBLCLK) {
            buttons.push_back(m);
        }
    }
    EXPECT_EQ(buttons, (std::vector<ULONG>{WM_BUTTON1DOWN, WM_BUTTON1UP,
                           WM_BUTTON1DBLCLK, WM_BUTTON1UP}));
}

// Input is injected ahead of being read: by the time the press is taken, the pointer has already
// gone on to 60,70. The queries must describe the message in hand, so the position is still 30,40.
TEST_F(FrameTest, KeyStateAndPositionDescribeTheMessageTaken)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    Pump();
    Os2TestMovePointer(30, 40);
    Os2TestButton(OS2TEST_BUTTON2, TRUE);
    Os2TestMovePointer(60, 70);
    QMSG q;
    do {
        ASSERT_TRUE(WinGetMsg(hab, &q, 0, 0, 0));
    } while (q.msg != WM_BUTTON2DOWN);
    EXPECT_EQ(q.hwnd, w);
    // The high bit of the state word means that the key or button is down.
    EXPECT_TRUE(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000);
    POINTL p;
    WinQueryMsgPos(hab, &p);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    Os2TestButton(OS2TEST_BUTTON2, FALSE);
    // Taking the release from the queue is what turns the key state back to up.
    Pump();
    EXPECT_FALSE(WinGetKeyState(HWND_DESKTOP, VK_BUTTON2) & 0x8000);
}

// The window covers 100 to 150 in both directions and the pointer goes to 10,20, well outside.
// With the capture set, the move still arrives there, with coordinates of 10 - 100 = -90 and 20 -
// 100 = -80.
TEST_F(FrameTest, CaptureGetsMouseInputFromAnywhere)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 100, 100, 50, 50);
    Pump();
    WinSetCapture(HWND_DESKTOP, w);
    Clear();
    Os2TestMovePointer(10, 20);
    Pump();
    auto moves = Take(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, w);
    // The halves of a message parameter come out unsigned, so the cast is needed to get the
    // negative coordinate back.
    EXPECT_EQ(SHORT(SHORT1FROMMP(moves[0].mp1)), -90);
    EXPECT_EQ(SHORT(SHORT2FROMMP(moves[0].mp1)), -80);
    // Give the capture up, or later mouse input would still be directed at this window.
    WinSetCapture(HWND_DESKTOP, 0);
}

// What goes into Os2TestKey (virtual key, character, modifiers held) and what must come out in
// WM_CHAR (flags, character, virtual key).
struct KeyCase {
    ULONG vk, ch, held;
    USHORT flags;  /* expected, besides KC_SCANCODE */
    USHORT outCh, outVk;
};

class KeyPackingTest : public WinTest, public ::testing::WithParamInterface<KeyCase> {};

// Takes WM_CHAR apart. The first parameter holds the flags in its low half, then the repeat count
// and the scan code in one byte each; the second holds the character and the virtual key.
TEST_P(KeyPackingTest, CharMessagesArePackedAsPmDoes)
{
    const KeyCase &c = GetParam();
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 10, 10);
    // WM_CHAR goes to the focus window, and the window is not a frame that would be activated with
    // it.
    WinSetFocus(HWND_DESKTOP, w);
    Pump();
    Clear();
    ASSERT_TRUE(Os2TestKey(c.vk, c.ch, c.held, TRUE));
    ASSERT_TRUE(Os2TestKey(c.vk, c.ch, c.held, FALSE));
    Pump();
    auto chars = Take(WM_CHAR);
    ASSERT_GE(chars.size(), 2u);
    USHORT kc = SHORT1FROMMP(chars[0].mp1);
    // An exact comparison, so a flag too many fails as well as one too few. The scan code flag is
    // taken out here and checked by itself on the next line.
    EXPECT_EQ(kc & ~KC_SCANCODE, c.flags);
    EXPECT_TRUE(kc & KC_SCANCODE);
    EXPECT_EQ(CHAR3FROMMP(chars[0].mp1), 1);
    EXPECT_NE(CHAR4FROMMP(chars[0].mp1), 0);
    EXPECT_EQ(SHORT1FROMMP(chars[0].mp2), c.outCh);
    EXPECT_EQ(SHORT2FROMMP(chars[0].mp2), c.outVk);
    // The release is marked as key-up and carries no KC_CHAR, so that a program acting on
    // characters does not see each one twice.
    EXPECT_TRUE(SHORT1FROMMP(chars[1].mp1) & KC_KEYUP);
    EXPECT_FALSE(SHORT1FROMMP(chars[1].mp1) & KC_CHAR);
}

// With Ctrl or Alt held the letter stays as it is and KC_CHAR is missing: Ctrl+C gives 'c', not
// control code 3. A capital reports KC_SHIFT even though the row holds no modifier. A space given
// as a character also gets its virtual key, and Enter gets character 13.
INSTANTIATE_TEST_SUITE_P(Keys, KeyPackingTest, ::testing::Values(
    KeyCase{0, 'a', 0, KC_CHAR, 'a', 0},
    KeyCase{0, 'A', 0, KC_CHAR | KC_SHIFT, 'A', 0},
    KeyCase{0, 'a', KC_CTRL, KC_CTRL, 0x61, 0},
    KeyCase{0, 'c', KC_CTRL, KC_CTRL, 'c', 0},
    KeyCase{0, 'x', KC_ALT, KC_ALT, 'x', 0},
    KeyCase{VK_NEWLINE, 0, 0, KC_CHAR | KC_VIRTUALKEY, 13, VK_NEWLINE},
    KeyCase{0, ' ', 0, KC_CHAR | KC_VIRTUALKEY, ' ', VK_SPACE},
    KeyCase{VK_LEFT, 0, 0, KC_VIRTUALKEY, 0, VK_LEFT},
    KeyCase{VK_F1, 0, KC_SHIFT, KC_VIRTUALKEY | KC_SHIFT, 0, VK_F1}));

// Follows a switch entry through its life: made with the frame, changed by the program, gone with
// the frame.
TEST_F(FrameTest, TaskListFramesHaveASwitchEntry)
{
    HWND client;
    // With no buffer the call just returns the number of entries. The test compares against this
    // start value, so entries that exist already do not matter.
    ULONG before = WinQuerySwitchList(hab, nullptr, 0);
    HWND frame = MakeFrame(TEST_CONSOLE_FRAME, &client);
    HSWITCH h = WinQuerySwitchHandle(frame, 0);
    ASSERT_NE(h, 0u);
    SWCNTRL c;
    ASSERT_EQ(WinQuerySwitchEntry(h, &c), 0u);
    EXPECT_STREQ(c.szSwtitle, "Title");
    EXPECT_EQ(c.uchVisibility, ULONG(SWL_VISIBLE));
    EXPECT_EQ(c.hwnd, frame);
    strcpy(c.szSwtitle, "Renamed");
    c.uchVisibility = SWL_INVISIBLE;
    // The structure came from the query above, so the fields that are not changed keep their
    // values.
    ASSERT_EQ(WinChangeSwitchEntry(h, &c), 0u);
    WinQuerySwitchEntry(h, &c);
    EXPECT_STREQ(c.szSwtitle, "Renamed");
    // An entry set to SWL_INVISIBLE still counts.
    EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), before + 1);
    HWND plain = MakeFrame(FCF_BORDER | FCF_NOBYTEALIGN, &client);
    EXPECT_EQ(WinQuerySwitchHandle(plain, 0), 0u);
    WinDestroyWindow(frame);
    // The entry's handle dies with the frame. The count is then back at its start value although
    // the plain frame still exists, as that one never had an entry.
    EXPECT_NE(WinQuerySwitchEntry(h, &c), 0u);
    EXPECT_EQ(WinQuerySwitchList(hab, nullptr, 0), before);
}

// Reads the text from the title bar window and not from the frame, which proves that the frame
// handed it on.
TEST_F(FrameTest, FrameTextReachesTheTitleBar)
{
    HWND client;
    HWND frame = MakeFrame(TEST_FRAME, &client);
    ASSERT_TRUE(WinSetWindowText(frame, "New title"));
    char buf[64];
    WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof buf, buf);
    EXPECT_STREQ(buf, "New title");
}

// There is no Pump between destroying the frame and the queries, so focus and activation must have
// moved by the time WinDestroyWindow returns.
TEST_F(FrameTest, DestroyingTheFocusFrameMovesFocusToTheNextFrame)
{
    HWND c1, c2;
    HWND f1 = MakeFrame(TEST_FRAME, &c1, 0, 0, 200, 200);
    HWND f2 = MakeFrame(TEST_FRAME, &c2, 300, 0, 200, 200);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), c2);
    Clear();
    WinDestroyWindow(f2);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f1);
    auto destroys = Take(WM_DESTROY);
    ASSERT_FALSE(destroys.empty());
}

} // namespace

namespace {

// The upper window covers 0 to 50 and the lower one 0 to 100. At 10,10 the upper one answers that
// it is transparent, and the search for a target goes on to the window behind it.
TEST_F(FrameTest, TransparentHitTestPassesInputToTheWindowBelow)
{
    HWND below = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    HWND above = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 50, 50);
    Pump();
    // The handler captures nothing, so it learns through a static which window is to be
    // transparent.
    static HWND glass;
    glass = above;
    handlers[WM_HITTEST] = [](HWND h, MPARAM, MPARAM) -> MRESULT {
        return MRFROMLONG(h == glass ? ULONG(HT_TRANSPARENT) : ULONG(HT_NORMAL));
    };
    Clear();
    Os2TestClick(10, 10, OS2TEST_BUTTON1);
    Pump();
    auto downs = Take(WM_BUTTON1DOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, below);
    // HT_DISCARD throws the input away instead of passing it on. The click at 60,60 lies over the
    // lower window alone, and still nobody gets a button-down.
    handlers[WM_HITTEST] = [](HWND, MPARAM, MPARAM) { return MRFROMLONG(ULONG(HT_DISCARD)); };
    Clear();
    Os2TestClick(60, 60, OS2TEST_BUTTON1);
    Pump();
    EXPECT_TRUE(Take(WM_BUTTON1DOWN).empty());
}

// The click at 100,100 falls on the client, which is not disabled itself. Disabling the frame must
// be enough to keep the input from it, and enabling the frame must bring it back.
TEST_F(FrameTest, ADisabledOwnerTakesNoMouseInput)
{
    HWND client;
    HWND frame = MakeFrame(TEST_FRAME, &client, 0, 0, 200, 200);
    WinEnableWindow(frame, FALSE);
    Clear();
    Os2TestClick(100, 100, OS2TEST_BUTTON1);
    Pump();
    EXPECT_TRUE(Take(WM_BUTTON1DOWN).empty());
    WinEnableWindow(frame, TRUE);
    Os2TestClick(100, 100, OS2TEST_BUTTON1);
    Pump();
    EXPECT_EQ(Take(WM_BUTTON1DOWN).size(), 1u);
}

} // namespace

namespace {

// Input that waits in the queue is merged: three moves become one with the last position, and
// waiting repeats of a key become one message with a count. Nothing may be pumped between the
// injections, or there would be nothing left to merge.
TEST_F(FrameTest, PendingMovesAndKeyRepeatsAreCombined)
{
    HWND w = MakeWindow(HWND_DESKTOP, WS_VISIBLE, 0, 0, 100, 100);
    WinSetFocus(HWND_DESKTOP, w);
    Pump();
    Clear();
    Os2TestMovePointer(10, 10);
    Os2TestMovePointer(20, 20);
    Os2TestMovePointer(30, 30);
    Pump();
    auto moves = Take(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(moves[0].mp1), 30);
    Clear();
    /* A key held down: the press, then repeats that wait together. */
    for (int i = 0; i < 4; i++) {
        Os2TestKey(0, 'x', 0, TRUE);
    }
    Os2TestKey(0, 'x', 0, FALSE);
    Pump();
    auto chars = Take(WM_CHAR);
    // Four presses and a release give three messages: the first press, one message standing for
    // the other three with a repeat count of 3, and the release.
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_FALSE(SHORT1FROMMP(chars[0].mp1) & KC_PREVDOWN);
    EXPECT_TRUE(SHORT1FROMMP(chars[1].mp1) & KC_PREVDOWN);
    EXPECT_EQ(CHAR3FROMMP(chars[1].mp1), 3);
    EXPECT_TRUE(SHORT1FROMMP(chars[2].mp1) & KC_KEYUP);
}

} // namespace

namespace {

// Deactivating names no successor. The window manager must pick the other frame and give the focus
// to that frame's client, all before WinSetWindowPos returns.
TEST_F(FrameTest, DeactivatingAFrameActivatesTheNextOne)
{
    HWND c1, c2;
    HWND f1 = MakeFrame(TEST_FRAME, &c1, 0, 0, 200, 200);
    HWND f2 = MakeFrame(TEST_FRAME, &c2, 300, 0, 200, 200);
    ASSERT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f2);
    ASSERT_TRUE(WinSetWindowPos(f2, 0, 0, 0, 0, 0, SWP_DEACTIVATE));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), f1);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c1);
}

} // namespace
