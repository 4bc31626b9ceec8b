// PM's input messages as X events at the level of the layer: what the
// "TkChild" window procedure makes of each message, the modifier state,
// the keyboard mapping and the cursor tables, as Tk sees them.

#include "tkfixture.h"

#include "os2test.h"

// XKeycodeToKeysym is deprecated in X11 but is the call the layer answers.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <vector>

namespace {

// Events in the order Tk dispatched them, shared by the handler and the tests. SetUp and Send
// empty it, so a test that bypasses Send must read it before calling Send again.
std::vector<XEvent> seen;

// Keeps a copy of the event. Returning 0 tells Tk that the event is not consumed, so bindings and
// protocols still run.
int
RecordEvent(ClientData, XEvent *eventPtr)
{
    seen.push_back(*eventPtr);
    return 0;
}

class TkInput : public TkLayer {
protected:
    static void SetUpTestSuite()
    {
	TkLayer::SetUpTestSuite();
	// Some tests depend on this geometry: the 200 pel height of .in enters the flipped paint
	// rectangle.
	Eval("frame .in -width 200 -height 200; place .in -x 0 -y 0;"
	     " toplevel .intop -width 50 -height 50; update");
    }

    static void TearDownTestSuite()
    {
	Eval("destroy .in .intop; update");
    }

    void SetUp() override
    {
	// Events left over from earlier tests are dispatched first and the list is emptied after that,
	// so a test starts with nothing recorded.
	Eval("update");
	seen.clear();
	Tk_CreateGenericHandler(RecordEvent, nullptr);
    }

    void TearDown() override
    {
	// Tk finds the handler by procedure and client data, so both must match the pair given in
	// SetUp.
	Tk_DeleteGenericHandler(RecordEvent, nullptr);
    }

    // Sends a message to the PM window of a Tk window, then lets Tk take
    // the events it queued; returns those of the given types.
    static std::vector<XEvent> Send(const char *path, ULONG msg, MPARAM mp1,
	    MPARAM mp2, std::initializer_list<int> types)
    {
	// WinSendMsg returns once the window procedure has run. The X events it queued reach
	// RecordEvent only during the update that follows.
	WinSendMsg(Record(path)->window.handle, msg, mp1, mp2);
	Eval("update");
	std::vector<XEvent> out;
	for (const XEvent &e : seen) {
	    for (int t : types) {
		if (e.type == t) {
		    out.push_back(e);
		}
	    }
	}
	// Events of types not asked for are dropped here as well; a caller cannot look for them
	// afterwards.
	seen.clear();
	return out;
    }

    // Sends one WM_CHAR to .in and returns the first key event. If none came, the record stays all
    // zero, and type 0 matches neither KeyPress nor KeyRelease.
    static TkOS2KeyEvent Key(USHORT flags, int repeat, USHORT ch, USHORT vk)
    {
	auto events = Send(".in", WM_CHAR, MPFROMSH2CH(flags, repeat, 0),
		MPFROM2SHORT(ch, vk), {KeyPress, KeyRelease});
	TkOS2KeyEvent key;
	memset(&key, 0, sizeof(key));
	if (!events.empty()) {
	    // TkOS2KeyEvent is laid over an XEvent and must not be larger than one. The extra fields
	    // survive because RecordEvent copies the whole union.
	    memcpy(&key, &events[0], sizeof(key));
	}
	return key;
    }
};

TEST_F(TkInput, DoubleClickIsAPressWithoutItsButtonThenAReleaseWithIt)
{
    Eval("focus -force .in; update");
    // PM sends the double-click message in place of the second button-down. X reports the state
    // just before an event, so the press lacks Button1Mask and the release has it.
    auto events = Send(".in", WM_BUTTON1DBLCLK, MPFROM2SHORT(10, 10),
	    MPFROM2SHORT(HT_NORMAL, 0), {ButtonPress, ButtonRelease});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, ButtonPress);
    EXPECT_EQ(events[0].xbutton.button, 1u);
    EXPECT_EQ(events[0].xbutton.state & Button1Mask, 0u);
    EXPECT_EQ(events[1].type, ButtonRelease);
    EXPECT_EQ(events[1].xbutton.button, 1u);
    EXPECT_NE(events[1].xbutton.state & Button1Mask, 0u);
    // Nothing may go on holding the mouse capture once the pair is complete.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(TkInput, PaintRectangleIsFlippedAgainstTheWindowHeight)
{
    HWND h = Record(".in")->window.handle;
    // PM gives left, bottom, right, top with y growing upwards. In a window 200 high the top edge
    // 70 becomes y = 200 - 70 = 130, and the height is 70 - 20 = 50.
    RECTL r = {10, 20, 110, 70};
    RECTL all = {0, 0, 200, 200};
    // Validating the whole window first leaves only the rectangle below in the update region;
    // otherwise the Expose could cover more.
    WinValidateRect(h, &all, FALSE);
    WinInvalidateRect(h, &r, FALSE);
    auto events = Send(".in", WM_PAINT, 0, 0, {Expose});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].xexpose.x, 10);
    EXPECT_EQ(events[0].xexpose.y, 130);
    EXPECT_EQ(events[0].xexpose.width, 100);
    EXPECT_EQ(events[0].xexpose.height, 50);
}

TEST_F(TkInput, RepeatedCharactersTravelInTheKeyEventUpToFour)
{
    Eval("focus -force .in; update");
    TkOS2KeyEvent three = Key(KC_CHAR | KC_SCANCODE, 3, 'a', 0);
    EXPECT_EQ(three.key.keyEvent.type, KeyPress);
    EXPECT_EQ(three.nchars, 3);
    // The text is built from an explicit length, so the check does not count on a terminating
    // zero.
    EXPECT_EQ(std::string(three.trans_chars, 3), "aaa");
    EXPECT_EQ(three.key.charValuePtr, nullptr);

    // Six repeats are cut to the four characters the event carries.
    TkOS2KeyEvent six = Key(KC_CHAR | KC_SCANCODE, 6, 'a', 0);
    EXPECT_EQ(six.nchars, 4);
    EXPECT_EQ(std::string(six.trans_chars, 4), "aaaa");
}

TEST_F(TkInput, KeycodesOfControlCombinationsAndVirtualKeys)
{
    Eval("focus -force .in; update");
    // With Ctrl held the event carries no translated characters, so the keysym has to come from
    // the keycode, which is the plain character.
    TkOS2KeyEvent ctrlA = Key(KC_CTRL | KC_SCANCODE, 1, 0x61, 0);
    EXPECT_EQ(ctrlA.key.keyEvent.keycode, 0x61u);
    EXPECT_EQ(ctrlA.nchars, 0);
    EXPECT_NE(ctrlA.key.keyEvent.state & ControlMask, 0u);
    EXPECT_EQ(TkpGetKeySym(nullptr, (XEvent *) &ctrlA), KeySym('a'));

    // For a virtual key the keycode is the PM key code itself, 0x20 for F1, which is also the
    // character code of a space.
    TkOS2KeyEvent f1 = Key(KC_VIRTUALKEY | KC_SCANCODE, 1, 0, VK_F1);
    EXPECT_EQ(f1.key.keyEvent.keycode, 0x20u);
    EXPECT_EQ(f1.nchars, 0);
    EXPECT_EQ(TkpGetKeySym(nullptr, (XEvent *) &f1), KeySym(XK_F1));

    // F2 shares its code with "!": the event says which it is.
    TkOS2KeyEvent f2 = Key(KC_VIRTUALKEY | KC_SCANCODE, 1, 0, VK_F2);
    EXPECT_EQ(f2.key.keyEvent.keycode, 0x21u);
    EXPECT_EQ(TkpGetKeySym(nullptr, (XEvent *) &f2), KeySym(XK_F2));
    // Keycode 0x21 gives XK_F2 above and XK_exclam here, so TkpGetKeySym must be passed the whole
    // event and not just the code.
    TkOS2KeyEvent ctrlExclam = Key(KC_CTRL | KC_SCANCODE, 1, '!', 0);
    EXPECT_EQ(ctrlExclam.key.keyEvent.keycode, 0x21u);
    EXPECT_EQ(TkpGetKeySym(nullptr, (XEvent *) &ctrlExclam), KeySym(XK_exclam));

    TkOS2KeyEvent up = Key(KC_KEYUP | KC_VIRTUALKEY | KC_SCANCODE, 1, 0, VK_F1);
    EXPECT_EQ(up.key.keyEvent.type, KeyRelease);

    // A key that has no keysym.
    TkOS2KeyEvent none = Key(KC_VIRTUALKEY | KC_SCANCODE, 1, 0, 0x50);
    EXPECT_EQ(TkpGetKeySym(nullptr, (XEvent *) &none), KeySym(NoSymbol));
}

TEST_F(TkInput, CapsLockStateOfTheLockKeysOwnEvent)
{
    // The toggle state as PM has it once the key message is taken.
    auto lockState = [](bool toggled, bool prevDown) {
	// The low bit of WinGetKeyState is the toggle. If it is not the wanted one, a full press and
	// release flips it.
	if (bool((WinGetKeyState(HWND_DESKTOP, VK_CAPSLOCK) & 1)) != toggled) {
	    Os2TestKey(VK_CAPSLOCK, 0, 0, TRUE);
	    Os2TestKey(VK_CAPSLOCK, 0, 0, FALSE);
	    Eval("update");
	}
	USHORT flags = KC_VIRTUALKEY | KC_SCANCODE | KC_SHIFT
		| (prevDown ? KC_PREVDOWN : 0);
	return TkOS2GetModifierState(WM_CHAR, flags, MPFROMSH2CH(flags, 1, 0),
		MPFROM2SHORT(0, VK_CAPSLOCK));
    };
    // X wants the state before the event. A fresh press that left the toggle on found it off, so
    // LockMask is clear; one that left it off found it on. With KC_PREVDOWN the press is a repeat
    // that toggles nothing, so the current toggle is reported as it is.
    unsigned int state = lockState(true, false);
    EXPECT_EQ(state & LockMask, 0u);
    EXPECT_NE(state & ShiftMask, 0u);
    EXPECT_NE(lockState(false, false) & LockMask, 0u);
    EXPECT_NE(lockState(true, true) & LockMask, 0u);
    EXPECT_EQ(lockState(false, true) & LockMask, 0u);
    // Leaves Caps Lock off for the tests that follow.
    lockState(false, false);
}

TEST_F(TkInput, ModifierKeyEventsReportWhetherTheKeyWasDown)
{
    // PM sets KC_SHIFT in the Shift key's own press, but X reports the state before it, so
    // ShiftMask appears only when KC_PREVDOWN says that the key was already down.
    USHORT first = KC_VIRTUALKEY | KC_SHIFT;
    USHORT repeat = first | KC_PREVDOWN;
    EXPECT_EQ(TkOS2GetModifierState(WM_CHAR, first, MPFROMSH2CH(first, 1, 0),
	    MPFROM2SHORT(0, VK_SHIFT)) & ShiftMask, 0u);
    EXPECT_NE(TkOS2GetModifierState(WM_CHAR, repeat, MPFROMSH2CH(repeat, 1, 0),
	    MPFROM2SHORT(0, VK_SHIFT)) & ShiftMask, 0u);
    // Here the message belongs to another key, x, so the Alt flag is taken as it stands.
    USHORT alt = KC_CHAR | KC_ALT;
    EXPECT_NE(TkOS2GetModifierState(WM_CHAR, alt, MPFROMSH2CH(alt, 1, 0),
	    MPFROM2SHORT('x', 0)) & TKOS2_ALT_MASK, 0u);
    // Without flags the modifier keys are never reported.
    EXPECT_EQ(TkOS2GetModifierState(WM_MOUSEMOVE, 0, 0, 0)
	    & (ShiftMask | ControlMask | TKOS2_ALT_MASK), 0u);
}

TEST_F(TkInput, CloseBecomesTheDeleteWindowProtocol)
{
    // The handler replaces Tk's default of destroying the toplevel, so .intop survives for later
    // tests.
    Eval("wm protocol .intop WM_DELETE_WINDOW {set ::closed 1}");
    auto events = Send(".intop", WM_CLOSE, 0, 0, {ClientMessage});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].xclient.data.l[0],
	    long(Tk_InternAtom(Win(".intop"), "WM_DELETE_WINDOW")));
    EXPECT_EQ(events[0].xclient.message_type,
	    Tk_InternAtom(Win(".intop"), "WM_PROTOCOLS"));
    EXPECT_EQ(Eval("set ::closed"), "1");
}

TEST_F(TkInput, KeysReachingAFrameAreTheToplevelsMeasuredInItsClient)
{
    Eval("focus -force .intop; update");
    HWND child = Record(".intop")->window.handle;
    HWND frame = WinQueryWindow(child, QW_PARENT);
    // Makes sure there is a frame between the client window and the desktop; without one the test
    // would send the key to the wrong window.
    ASSERT_NE(frame, HWND_DESKTOP);
    USHORT flags = KC_CHAR | KC_SCANCODE;
    WinSendMsg(frame, WM_CHAR, MPFROMSH2CH(flags, 1, 0), MPFROM2SHORT('q', 0));
    Eval("update");
    std::vector<XEvent> keys;
    // Reads the list directly because Send addresses the client window and not its frame. Exactly
    // one KeyPress may arrive, so a key handled by both windows would fail.
    for (const XEvent &e : seen) {
	if (e.type == KeyPress) {
	    keys.push_back(e);
	}
    }
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].xkey.window, Tk_WindowId(Win(".intop")));
    POINTL p;
    WinQueryMsgPos(hab, &p);
    // The message position is in desktop coordinates. It is mapped into the client window and then
    // flipped, so p.y = 0 becomes the bottom row, height - 1.
    WinMapWindowPoints(HWND_DESKTOP, child, &p, 1);
    EXPECT_EQ(keys[0].xkey.x, p.x);
    EXPECT_EQ(keys[0].xkey.y, Tk_Height(Win(".intop")) - 1 - p.y);
}

TEST_F(TkInput, MessagesOfAWindowWithoutTkWindowMakeNoEvent)
{
    // A drawable record with all other fields zero, thus without a TkWindow; it is passed to the
    // new window as its creation data.
    TkOS2Drawable *orphan = (TkOS2Drawable *) calloc(1, sizeof(TkOS2Drawable));
    orphan->type = TKOS2_WINDOW;
    HWND h = WinCreateWindow(Record(".in")->window.handle, "TkChild", "",
	    WS_VISIBLE, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1, orphan, nullptr);
    ASSERT_NE(h, NULLHANDLE);
    orphan->window.handle = h;
    for (ULONG msg : {ULONG(WM_BUTTON1DOWN), ULONG(WM_BUTTON1DBLCLK),
	    ULONG(WM_MOUSEMOVE), ULONG(WM_CHAR), ULONG(WM_SETFOCUS),
	    ULONG(WM_CLOSE), ULONG(WM_PAINT)}) {
	WinSendMsg(h, msg, MPFROM2SHORT(1, 1), MPFROM2SHORT(1, 1));
    }
    Eval("update");
    for (const XEvent &e : seen) {
	EXPECT_NE(e.xany.window, Window(orphan)) << e.type;
    }
    // The button-down message was among those sent, and it must not capture the mouse for such a
    // window.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    WinDestroyWindow(h);
}

TEST(TkKeyboard, LookupStringCopiesWhatFits)
{
    TkOS2KeyEvent key;
    memset(&key, 0, sizeof(key));
    key.key.keyEvent.type = KeyPress;
    key.nchars = 3;
    memcpy(key.trans_chars, "xyz", 3);
    char buffer[8] = "-------";
    // Starts at 1 so that a written NoSymbol, which is 0, can be told from an untouched variable.
    KeySym keysym = 1;
    // Of three characters two fit. No terminator is added, so the dash after them remains.
    EXPECT_EQ(XLookupString(&key.key.keyEvent, buffer, 2, &keysym, nullptr), 2);
    EXPECT_EQ(std::string(buffer), "xy-----");
    EXPECT_EQ(keysym, KeySym(NoSymbol));
    key.nchars = 0;
    // With no characters the buffer keeps its old contents, and a null keysym pointer is accepted.
    EXPECT_EQ(XLookupString(&key.key.keyEvent, buffer, 8, nullptr, nullptr), 0);
    EXPECT_EQ(std::string(buffer), "xy-----");
}

TEST(TkKeyboard, KeycodesToKeysymsAndBack)
{
    // Without an event a code has one fixed meaning: 0x21 gives the exclamation mark although
    // VK_F2 has the same value, while VK_F1 gives F1 and not a space.
    struct {
	unsigned int keycode;
	KeySym keysym;
    } table[] = {
	{VK_NEWLINE, XK_Return}, {VK_ENTER, XK_Return}, {0x61, 0x61},
	{VK_F1, XK_F1}, {0, NoSymbol}, {VK_DELETE, XK_Delete},
	{VK_CAPSLOCK, XK_Caps_Lock}, {VK_SCRLLOCK, XK_Scroll_Lock},
	{0x21, 0x21}, {0xFF, NoSymbol},
    };
    for (const auto &t : table) {
	EXPECT_EQ(XKeycodeToKeysym(nullptr, KeyCode(t.keycode), 0), t.keysym)
		<< t.keycode;
	// Index 1, the shifted column in X, gives the same keysym as index 0.
	EXPECT_EQ(XKeycodeToKeysym(nullptr, KeyCode(t.keycode), 1), t.keysym)
		<< t.keycode;
    }
    EXPECT_EQ(XKeysymToKeycode(nullptr, XK_Delete), VK_DELETE);
    // Not a strict inverse: VK_NEWLINE and VK_ENTER both give XK_Return, yet the way back yields
    // 0x0D.
    EXPECT_EQ(XKeysymToKeycode(nullptr, XK_Return), 0x0D);
    EXPECT_EQ(XKeysymToKeycode(nullptr, 0x1F), 0);
    EXPECT_EQ(XKeysymToKeycode(nullptr, 'a'), 'a');
}

TEST(TkKeyboard, ModifierMapNamesTheKeysOfTheStateBits)
{
    XModifierKeymap *map = XGetModifierMapping(nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->max_keypermod, 1);
    // X orders the map as Shift, Lock, Control and Mod1 to Mod5, with max_keypermod entries for
    // each. At one key per modifier that makes eight codes, and 0 marks a modifier without a key.
    std::vector<int> codes(map->modifiermap, map->modifiermap + 8);
    EXPECT_EQ(codes, (std::vector<int>{0x09, 0x0E, 0x0A, 0x1D, 0x29, 0x1C, 0, 0}));
    XFreeModifiermap(map);
}

TEST_F(TkInput, QueryPointerReportsNoModifierKeys)
{
    Os2TestKey(VK_SHIFT, 0, 0, TRUE);
    Eval("update");
    Window root, child;
    int rx, ry, wx, wy;
    // Starting with all bits set proves that the call writes the mask.
    unsigned int mask = ~0u;
    EXPECT_TRUE(XQueryPointer(TheDisplay(), Tk_WindowId(Win(".in")), &root,
	    &child, &rx, &ry, &wx, &wy, &mask));
    // Shift is released before the checks so that it does not stay down for later tests.
    Os2TestKey(VK_SHIFT, 0, 0, FALSE);
    Eval("update");
    EXPECT_EQ(mask & ShiftMask, 0u);
    POINTL p;
    WinQueryPointerPos(HWND_DESKTOP, &p);
    EXPECT_EQ(rx, p.x);
    // PM counts rows from the bottom of the screen and X from the top, so p.y = 0 is row yScreen -
    // 1.
    EXPECT_EQ(ry, int(yScreen - 1 - p.y));
}

TEST_F(TkInput, InputFocusOfAForeignWindowIsNone)
{
    HWND other = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "other", WS_VISIBLE,
	    500, 500, 50, 50, NULLHANDLE, HWND_TOP, 7, nullptr, nullptr);
    ASSERT_NE(other, NULLHANDLE);
    WinSetFocus(HWND_DESKTOP, other);
    // None is 0, so the start value of 1 shows that the call really stored it.
    Window focus = 1;
    int revert = 0;
    XGetInputFocus(TheDisplay(), &focus, &revert);
    EXPECT_EQ(focus, Window(None));
    EXPECT_EQ(revert, RevertToParent);
    WinDestroyWindow(other);

    // Brings the focus back to a Tk window, which must then be reported as something other than
    // None.
    Eval("focus -force .in; update");
    XGetInputFocus(TheDisplay(), &focus, &revert);
    EXPECT_NE(focus, Window(None));
}

TEST_F(TkInput, CursorNamesChooseSystemPointers)
{
    // Names must match exactly: a capital letter or an added colour already leads to the question
    // mark pointer. Unknown names and unreadable files get it too, so the lookup yields a cursor
    // and not null.
    struct {
	const char *name;
	LONG id;
    } table[] = {
	{"watch", SPTR_WAIT}, {"wait", SPTR_WAIT}, {"starting", SPTR_WAIT},
	{"xterm", SPTR_TEXT}, {"fleur", SPTR_MOVE}, {"no", SPTR_ILLEGAL},
	{"Watch", SPTR_ICONQUESTION}, {"", SPTR_ICONQUESTION},
	{"watch red", SPTR_ICONQUESTION}, {"@/no/such/file", SPTR_ICONQUESTION},
	{"gumby", SPTR_ICONQUESTION}, {"tk", SPTR_ICONQUESTION},
    };
    for (const auto &t : table) {
	TkCursor *cursor = TkGetCursorByName(interp, Win("."), Tk_GetUid(t.name));
	ASSERT_NE(cursor, nullptr) << t.name;
	TkOS2Cursor *record = (TkOS2Cursor *) cursor;
	// FALSE asks for the shared system pointer instead of a copy, so the handles can be compared
	// directly.
	EXPECT_EQ(record->OS2Pointer, WinQuerySysPointer(HWND_DESKTOP, t.id, FALSE))
		<< t.name;
	EXPECT_EQ(record->system, 1) << t.name;
	EXPECT_EQ(cursor->cursor, (Tk_Cursor) cursor);
	// TkpFreeCursor leaves the record itself allocated, so it is released separately, and only
	// afterwards.
	TkpFreeCursor(cursor);
	ckfree(cursor);
    }
    // Cursors built from bitmap data are not provided; the call answers null.
    EXPECT_EQ(TkCreateCursorFromData(Win("."), "", "", 16, 16, 0, 0, XColor(),
	    XColor()), nullptr);
}

TEST_F(TkInput, WindowShowsItsOwnOrItsToplevelsPointer)
{
    Eval("toplevel .c -cursor fleur; frame .c.f -width 20 -height 20;"
	 " pack .c.f; frame .in.f -width 20 -height 20; place .in.f -x 0 -y 0;"
	 " update");
    // .c.f has no cursor of its own and takes fleur from its toplevel .c.
    TkOS2UpdateCursor((TkWindow *) Win(".c.f"));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP),
	    WinQuerySysPointer(HWND_DESKTOP, SPTR_MOVE, FALSE));
    // Neither .in.f nor its toplevel has a cursor set, which leaves the arrow. Once .in.f gets
    // xterm below, its own cursor is the one shown.
    TkOS2UpdateCursor((TkWindow *) Win(".in.f"));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP),
	    WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    Eval(".in.f configure -cursor xterm");
    TkOS2UpdateCursor((TkWindow *) Win(".in.f"));
    EXPECT_EQ(WinQueryPointer(HWND_DESKTOP),
	    WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
    // Removes the extra widgets so that .in is again as the suite created it.
    Eval("destroy .c .in.f");
}

} // namespace
