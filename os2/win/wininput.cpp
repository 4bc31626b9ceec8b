/*
 * wininput.cpp --
 *
 *	Focus, activation, capture, the pointer position and the key state.
 *	Focus changes send WM_SETFOCUS to the window losing the focus before
 *	the one gaining it; a WinSetFocus made while a change is being
 *	notified waits until that change is complete.  The key state that
 *	WinGetKeyState reports follows the input messages as they are taken.
 */

#include "winint.h"
#include "../host/hostint.h"

#include <cstring>

namespace os2win {

namespace {

// Keeps one process-wide record of who has the focus, activation and capture, where the pointer is
// and which keys are down. Focus requests pass through RequestFocus, which runs one ChangeFocus at
// a time, and each change carries activation with it through SetActiveTop. Windows are held as
// handles, not pointers, so a stored one may outlive its window and is looked up again before use.
// Of the two key tables, syncKeys moves as messages are taken, while physKeys is set directly
// under the lock.
struct InputState {
    std::mutex lock; /* guards pointer and the physical key state */
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    POINTL pointer = {-1, -1};
    bool changingFocus = false;
    bool focusRequestPending = false;
    HWND focusRequest = 0;
    USHORT syncKeys[256] = {};
    USHORT physKeys[256] = {};
};

InputState &State()
{
    static InputState *state = new InputState;
    return *state;
}

// Null for the desktop itself and for a window whose parent chain does not end at the desktop.
Window *TopLevelOf(Window *w)
{
    while (w && w->parent && w->parent != Desktop()) {
        w = w->parent;
    }
    return (w && w->parent == Desktop()) ? w : nullptr;
}

enum class Activation { LOST, GAINED };

void SendActivate(HWND hwnd, Activation activation, HWND other)
{
    if (Window *w = LookUpQuietly(hwnd)) {
        CallWindowProc(w, WM_ACTIVATE,
            MPFROMSHORT(activation == Activation::GAINED ? 1 : 0),
            MPFROMHWND(other));
        FrameActivationChanged(w);
    }
}

/* Makes top the active main window; focus is the caller's business. */
void SetActiveTop(Window *top)
{
    InputState &s = State();
    HWND old = LookUpQuietly(s.active) ? s.active : 0;
    HWND now = top ? top->hwnd : 0;
    if (old == now) {
        return;
    }
    // Stored before either notification, so a handler that asks for the active window sees the new
    // one.
    s.active = now;
    if (old) {
        SendActivate(old, Activation::LOST, now);
    }
    // The handler that just ran in the old window may have destroyed top, hence the second
    // look-up.
    if (top && LookUpQuietly(now)) {
        if (top->parent && top->parent->children.front() != top) {
            SetWindowPosRecord(top, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
        }
        SendActivate(now, Activation::GAINED, old);
    }
}

void ChangeFocus(HWND target)
{
    InputState &s = State();
    HWND old = LookUpQuietly(s.focus) ? s.focus : 0;
    if (old == target) {
        return;
    }
    // Set before the messages go out, so both windows see the new focus when they query it.
    s.focus = target;
    if (old) {
        if (Window *w = LookUpQuietly(old)) {
            CallWindowProc(w, WM_SETFOCUS, MPFROMHWND(target), MPFROMSHORT(0));
        }
    }
    // Looked up only now because the loser's handler may have destroyed the target; then no window
    // is active and no gain is sent.
    Window *t = LookUpQuietly(target);
    SetActiveTop(t ? TopLevelOf(t) : nullptr);
    if (t && s.focus == target) {
        FrameFocusSaved(t);
        CallWindowProc(t, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(1));
    }
}

/* Runs a focus change and then those asked for while it was notified. */
void RequestFocus(HWND target)
{
    InputState &s = State();
    // There is one slot, not a queue: if handlers ask for B and then C during a change, only C is
    // carried out.
    if (s.changingFocus) {
        s.focusRequestPending = true;
        s.focusRequest = target;
        return;
    }
    s.changingFocus = true;
    ChangeFocus(target);
    while (s.focusRequestPending) {
        // Cleared before the change runs, so a request made during it sets the flag again and the
        // loop takes another turn.
        s.focusRequestPending = false;
        HWND next = s.focusRequest;
        // A window that died while its request waited is skipped, but 0 goes through, since it
        // means no focus at all.
        if (next && !LookUpQuietly(next)) {
            continue;
        }
        ChangeFocus(next);
    }
    s.changingFocus = false;
}

/* Where the focus goes when its window disappears: the parent inside the
 * same main window, else the next showing main window of the queue. */
HWND Successor(Window *root)
{
    Window *p = root->parent;
    if (p && p != Desktop() && IsShowing(p)) {
        return p->hwnd;
    }
    Window *d = Desktop();
    // Children are in z-order, so the first match is the topmost candidate.
    for (Window *c : d->children) {
        if (c != root && !(c->state & WINSTATE_DESTROYING) && IsShowing(c)
            && c->queue == root->queue && (c->cls->style & CS_FRAME)) {
            return FocusTargetInFrame(c)->hwnd;
        }
    }
    return 0;
}

void FocusLeaves(Window *root)
{
    InputState &s = State();
    Window *f = LookUpQuietly(s.focus);
    if (Window *c = LookUpQuietly(s.capture)) {
        if (c == root || IsDescendant(c, root)) {
            s.capture = 0;
        }
    }
    if (f && (f == root || IsDescendant(f, root))) {
        RequestFocus(Successor(root));
    }
    // A focus change normally moves activation too; this covers an active window inside root while
    // the focus was elsewhere or nowhere.
    Window *a = LookUpQuietly(s.active);
    if (a && (a == root || IsDescendant(a, root)) && s.active != 0) {
        Window *f2 = LookUpQuietly(s.focus);
        SetActiveTop(f2 ? TopLevelOf(f2) : nullptr);
    }
}

// Bit 0x8000 means down and bit 1 flips on each fresh press, not on auto-repeat. From 0, a press
// gives 0x8001, a repeat leaves it, release gives 0x0001, and the next press gives 0x8000.
void UpdateKey(USHORT *keys, ULONG vk, Key key)
{
    if (vk == 0 || vk > 0xff) {
        return;
    }
    bool down = key == Key::DOWN;
    if (down && !(keys[vk] & 0x8000)) {
        keys[vk] ^= 0x0001;
    }
    keys[vk] = USHORT(down ? (keys[vk] | 0x8000) : (keys[vk] & ~0x8000));
}

// Takes the down bits from the flags each message carries, so a modifier is right even if its own
// key message was not taken; the toggle bit is kept.
void UpdateModifiers(USHORT *keys, USHORT kc)
{
    keys[VK_SHIFT] = USHORT((keys[VK_SHIFT] & 1) | ((kc & KC_SHIFT) ? 0x8000 : 0));
    keys[VK_CTRL] = USHORT((keys[VK_CTRL] & 1) | ((kc & KC_CTRL) ? 0x8000 : 0));
    keys[VK_ALT] = USHORT((keys[VK_ALT] & 1) | ((kc & KC_ALT) ? 0x8000 : 0));
}

} // namespace

POINTL PointerPosition()
{
    InputState &s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // A negative x marks a pointer not yet placed, which starts at mid-screen. MovePointer clamps
    // to 0 or more, so this happens only before the first move.
    if (s.pointer.x < 0) {
        SIZEL size = ScreenSize();
        s.pointer = POINTL{size.cx / 2, size.cy / 2};
    }
    return s.pointer;
}

void MovePointer(POINTL p)
{
    InputState &s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    SIZEL size = ScreenSize();
    s.pointer.x = std::min(std::max<LONG>(p.x, 0), size.cx - 1);
    s.pointer.y = std::min(std::max<LONG>(p.y, 0), size.cy - 1);
}

void SetPhysicalKey(ULONG vk, Key key)
{
    InputState &s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    UpdateKey(s.physKeys, vk, key);
}

USHORT PhysicalKeyState(ULONG vk)
{
    InputState &s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return vk < 256 ? s.physKeys[vk] : 0;
}

void InputMessageTaken(const QMSG &m)
{
    InputState &s = State();
    USHORT *keys = s.syncKeys;
    if (m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) {
        UpdateModifiers(keys, SHORT2FROMMP(m.mp2));
        if (m.msg != WM_MOUSEMOVE) {
            // Messages come in threes per button, so WM_BUTTON2UP gives n = 4: 4 / 3 selects the
            // second button and 4 % 3 == 1 means up. A double-click counts as a press.
            // WM_MOUSEMOVE is kept out because it lies below WM_BUTTON1DOWN and n would wrap.
            ULONG n = m.msg - WM_BUTTON1DOWN;
            ULONG vk = VK_BUTTON1 + n / 3;
            /* Down, up and double-click, per button. */
            UpdateKey(keys, vk, n % 3 == 1 ? Key::UP : Key::DOWN);
        }
    } else if (m.msg == WM_CHAR) {
        USHORT kc = SHORT1FROMMP(m.mp1);
        UpdateModifiers(keys, kc);
        if (kc & KC_VIRTUALKEY) {
            UpdateKey(keys, SHORT2FROMMP(m.mp2), (kc & KC_KEYUP) ? Key::UP : Key::DOWN);
        }
    }
}

Window *HitTest(Window *w, POINTL p, Search search,
    const std::vector<Window *> *skip)
{
    // Failing here prunes the whole subtree, so a child is not hit where it sticks out of its
    // parent.
    if (!IsShowing(w) || !RectContains(DesktopRect(w), p.x, p.y)) {
        return nullptr;
    }
    if (search == Search::DESCENDANTS) {
        for (Window *c : w->children) {
            if (Window *hit = HitTest(c, p, Search::DESCENDANTS, skip)) {
                return hit;
            }
        }
    }
    // Tested after the children, so a skipped window's descendants can still be hit; null lets the
    // caller go on to siblings beneath.
    if (skip && std::find(skip->begin(), skip->end(), w) != skip->end()) {
        return nullptr;
    }
    return w;
}

void ActivateFrameOf(Window *w)
{
    Window *top = TopLevelOf(w);
    if (!top) {
        return;
    }
    Window *f = LookUpQuietly(State().focus);
    // With the focus already inside, only activation changes; otherwise the focus moves and
    // ChangeFocus activates the frame.
    if (f && (f == top || IsDescendant(f, top))) {
        SetActiveTop(top);
        return;
    }
    RequestFocus(FocusTargetInFrame(top)->hwnd);
}

void DeactivateFrameOf(Window *w)
{
    Window *top = TopLevelOf(w);
    if (top && State().active == top->hwnd) {
        RequestFocus(Successor(top));
    }
}

void SubtreeHidden(Window *w)
{
    FocusLeaves(w);
}

// Must run while root is still linked, since Successor reads its parent.
void SubtreeLeaving(Window *root)
{
    FocusLeaves(root);
}

HWND FocusWindow()
{
    return LookUpQuietly(State().focus) ? State().focus : 0;
}

HWND ActiveWindow()
{
    return LookUpQuietly(State().active) ? State().active : 0;
}

HWND CaptureWindow()
{
    return LookUpQuietly(State().capture) ? State().capture : 0;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus)
{
    // Either value takes the focus from whichever window has it, which also leaves no main window
    // active.
    if (hwndSetFocus == 0 || hwndSetFocus == HWND_DESKTOP) {
        RequestFocus(0);
        return TRUE;
    }
    Window *w = LookUp(hwndSetFocus);
    if (!w) {
        return FALSE;
    }
    // During a focus change this only records the request, so TRUE does not mean the focus has
    // moved yet.
    RequestFocus(hwndSetFocus);
    return TRUE;
}

HWND OS2API WinQueryFocus(HWND hwndDesktop)
{
    return FocusWindow();
}

HWND OS2API WinQueryActiveWindow(HWND hwndDesktop)
{
    return ActiveWindow();
}

BOOL OS2API WinSetActiveWindow(HWND hwndDesktop, HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    ActivateFrameOf(w);
    return TRUE;
}

BOOL OS2API WinSetCapture(HWND hwndDesktop, HWND hwnd)
{
    if (hwnd == 0) {
        State().capture = 0;
        return TRUE;
    }
    Window *w = LookUp(hwnd);
    if (!w || w == Desktop()) {
        // LookUp has already recorded the error for a bad handle; the desktop is a live window, so
        // its error is set here.
        return w ? Fail(PMERR_INVALID_HWND, FALSE) : FALSE;
    }
    State().capture = hwnd;
    return TRUE;
}

HWND OS2API WinQueryCapture(HWND hwndDesktop)
{
    return CaptureWindow();
}

LONG OS2API WinGetKeyState(HWND hwndDesktop, LONG vkey)
{
    if (vkey <= 0 || vkey > 0xff) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, LONG(0));
    }
    // The USHORT widens without a sign, so a held key reads as 0x8000 or 0x8001, a positive LONG;
    // test the bit, not the sign.
    return State().syncKeys[vkey];
}

BOOL OS2API WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl)
{
    if (!pptl) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    *pptl = PointerPosition();
    return TRUE;
}

BOOL OS2API WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y)
{
    RoutePointerMove(POINTL{x, y});
    return TRUE;
}

BOOL OS2API WinAlarm(HWND hwndDesktop, ULONG rgfType)
{
    // The type is unsigned, so an upper bound is the only range check needed.
    if (rgfType > WA_ERROR) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, FALSE);
    }
    LogAlarm(rgfType);
    os2host::Bell();
    return TRUE;
}

OS2_EXTERN_C_END
