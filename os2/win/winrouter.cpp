/*
 * winrouter.cpp --
 *
 *	The input router: turns pointer and key input (from the host display
 *	or the test control) into PM's mouse and keyboard messages with their
 *	parameter packing, posted to the window under the pointer, the
 *	capture window or the focus window, each stamped with the time and
 *	the pointer position.  A button-1 press on a frame's title bar or
 *	size border starts move or size tracking instead, which ends in one
 *	WinSetWindowPos when the button is released.
 */

#include "winint.h"
#include "os2test.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace os2win {

namespace {

// One drag of a frame. BeginTracking fills it on a button-1 press, TrackTo recomputes rect on each
// pointer move, and EndTracking applies rect to the frame on release. start, startRect, rect and
// the boundary in info are all in desktop coordinates, so they compare directly with the pointer.
struct Tracking {
    bool active = false;
    // Kept as a handle and looked up again at the end, because the frame can be destroyed while it
    // is being dragged.
    HWND frame = 0;
    TRACKINFO info = {};
    POINTL start = {0, 0};
    RECTL startRect = {0, 0, 0, 0};
    RECTL rect = {0, 0, 0, 0};
};

/* No lock: input from the host display is routed under the display's
   lock, and the test control's calls on their caller's thread, so this
   is changed like the window tree, by one thread at a time. */
struct RouterState {
    USHORT modifiers = 0; /* KC_SHIFT, KC_CTRL, KC_ALT held */
    bool buttons[4] = {};
    // The last press that a window took, against which RouteButton tests for a double click. A
    // lastDownButton of 0 matches no button, so it means there is no such press.
    ULONG lastDownTime = 0;
    POINTL lastDownPos = {0, 0};
    ULONG lastDownButton = 0;
    bool lastWasDouble = false;
    bool scanDown[256] = {}; /* a press of a key already down repeats */
    Tracking track;
};

RouterState &Router()
{
    // Made on first use and never freed, so it stays usable while static objects are being
    // destroyed at exit.
    static RouterState *r = new RouterState;
    return *r;
}

/* Scan codes of the keys by virtual key, and of the characters of a US
 * keyboard; the extended keys use the codes PM gives them. */
struct VkScan {
    ULONG vk;
    UCHAR scan;
};

// Searched in both directions, by ScanOfVk and ScanCodeToVirtualKey, so each key and each scan
// code may stand here only once. No entry has scan code 0, which both searches can therefore
// return for "not found".
const VkScan SCANS_OF_VKS[] = {
    {VK_ESC, 0x01}, {VK_BACKSPACE, 0x0e}, {VK_TAB, 0x0f}, {VK_NEWLINE, 0x1c},
    {VK_CTRL, 0x1d}, {VK_SHIFT, 0x2a}, {VK_ALT, 0x38}, {VK_SPACE, 0x39},
    {VK_CAPSLOCK, 0x3a}, {VK_F1, 0x3b}, {VK_F2, 0x3c}, {VK_F3, 0x3d},
    {VK_F4, 0x3e}, {VK_F5, 0x3f}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42},
    {VK_F9, 0x43}, {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_SCRLLOCK, 0x46},
    {VK_F11, 0x57}, {VK_F12, 0x58}, {VK_ENTER, 0x5a}, {VK_ALTGRAF, 0x5e},
    {VK_PAUSE, 0x5f}, {VK_HOME, 0x60}, {VK_UP, 0x61}, {VK_PAGEUP, 0x62},
    {VK_LEFT, 0x63}, {VK_RIGHT, 0x64}, {VK_END, 0x65}, {VK_DOWN, 0x66},
    {VK_PAGEDOWN, 0x67}, {VK_INSERT, 0x68}, {VK_DELETE, 0x69},
    {VK_PRINTSCRN, 0x54}, {VK_BREAK, 0x6e}, {VK_CLEAR, 0x4c},
};

const char *const UNSHIFTED_ROWS[] = {
    "1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
// Must match UNSHIFTED_ROWS in row order and length: ScanOfChar walks both with one index and
// stops at the end of the unshifted row, and RouteKeyStroke carries an index from one to the
// other.
const char *const SHIFTED_ROWS[] = {
    "!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "|ZXCVBNM<>?"};
// The scan code of each row's first character; the rest of the row counts up from it. 'e' is at
// index 2 of the second row, so 0x10 + 2 gives 0x12, and 'z' is 0x2b + 1, or 0x2c.
const UCHAR ROW_START[] = {0x02, 0x10, 0x1e, 0x2b};

UCHAR ScanOfVk(ULONG vk)
{
    for (const VkScan &v : SCANS_OF_VKS) {
        if (v.vk == vk) {
            return v.scan;
        }
    }
    return 0;
}

/* The scan code of a character, and whether typing it needs Shift. */
UCHAR ScanOfChar(ULONG ch, bool *shifted)
{
    *shifted = false;
    if (ch == ' ') {
        return 0x39;
    }
    for (int row = 0; row < 4; row++) {
        for (int i = 0; UNSHIFTED_ROWS[row][i]; i++) {
            if (UCHAR(UNSHIFTED_ROWS[row][i]) == ch) {
                return UCHAR(ROW_START[row] + i);
            }
            if (UCHAR(SHIFTED_ROWS[row][i]) == ch) {
                *shifted = true;
                return UCHAR(ROW_START[row] + i);
            }
        }
    }
    return 0;
}

/* Characters that also have a virtual key. */
ULONG VkOfChar(ULONG ch)
{
    switch (ch) {
    case ' ': return VK_SPACE;
    case '\r': return VK_NEWLINE;
    case '\b': return VK_BACKSPACE;
    case '\t': return VK_TAB;
    case 27: return VK_ESC;
    }
    return 0;
}

// Not an exact inverse of VkOfChar: VK_ENTER and VK_NEWLINE both give '\r', but '\r' gives back
// only VK_NEWLINE.
ULONG CharOfVk(ULONG vk)
{
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_NEWLINE:
    case VK_ENTER: return '\r';
    case VK_BACKSPACE: return '\b';
    case VK_TAB: return '\t';
    case VK_ESC: return 27;
    }
    return 0;
}

// Drops the input when there is no window or the window has no queue, so callers can pass the
// result of a failed lookup. The stamped pointer position is in desktop coordinates, unlike the
// window-relative one that mouse messages carry in mp1.
void PostInput(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (w && w->queue) {
        QMSG m = {w->hwnd, msg, mp1, mp2, CurrentTime(), PointerPosition(), 0};
        PostInputToQueue(*w->queue, m);
    }
}

/* The window that mouse input at a desktop point goes to. */
Window *MouseTarget(POINTL p)
{
    // Capture comes before everything else: the capture window gets the input wherever the pointer
    // is, with no hit test and no check for WS_DISABLED.
    if (Window *c = LookUpQuietly(CaptureWindow())) {
        return c;
    }
    /* Windows of this thread may answer WM_HITTEST: a transparent one
     * lets the window below it have the input, a discarding one drops it. */
    std::vector<Window *> transparent;
    Window *hit;
    for (;;) {
        hit = HitTest(Desktop(), p, Search::DESCENDANTS, &transparent);
        // A window of another queue is taken as hit without being asked.
        if (!hit || hit == Desktop() || hit->queue != CurrentQueue()) {
            break;
        }
        POINTL o = DesktopOrigin(hit);
        LONG answer = LONG(LONGFROMMR(CallWindowProc(hit, WM_HITTEST,
            MPFROM2SHORT(SHORT(p.x - o.x), SHORT(p.y - o.y)), MPVOID)));
        // The window's procedure has just run and may have destroyed the window, so it must be
        // found alive before it is used again.
        if (answer == HT_DISCARD || answer == HT_ERROR || !IsAlive(hit)) {
            return nullptr;
        }
        if (answer != HT_TRANSPARENT) {
            break;
        }
        // The next HitTest is given this list and looks past the windows in it, so each pass
        // reaches a lower window and the loop ends.
        transparent.push_back(hit);
    }
    if (!hit || hit == Desktop()) {
        return nullptr;
    }
    /* A disabled window, or one inside a disabled window, takes no input:
     * that is how a modal box holds off its owner. */
    for (Window *a = hit; a && a != Desktop(); a = a->parent) {
        if (a->style & WS_DISABLED) {
            return nullptr;
        }
    }
    return hit;
}

MPARAM MousePosition(Window *w, POINTL p)
{
    POINTL o = DesktopOrigin(w);
    return MPFROM2SHORT(SHORT(p.x - o.x), SHORT(p.y - o.y));
}

// Works from the rectangle and pointer at the start of the drag, not from the last result. Limits
// applied on one move therefore leave no error in the next, and returning the pointer to its start
// restores the rectangle.
void TrackTo(Tracking &t, POINTL p)
{
    LONG dx = p.x - t.start.x, dy = p.y - t.start.y;
    RECTL r = t.startRect;
    ULONG fs = t.info.fs;
    // TF_MOVE is all four edge flags together, so the whole mask has to match; a test for any bit
    // would turn sizing by one edge into a move.
    if ((fs & TF_MOVE) == TF_MOVE) {
        r.xLeft += dx;
        r.xRight += dx;
        r.yBottom += dy;
        r.yTop += dy;
    } else {
        if (fs & TF_LEFT) {
            r.xLeft += dx;
        }
        if (fs & TF_RIGHT) {
            r.xRight += dx;
        }
        if (fs & TF_BOTTOM) {
            r.yBottom += dy;
        }
        if (fs & TF_TOP) {
            r.yTop += dy;
        }
        LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
        LONG minX = t.info.ptlMinTrackSize.x, maxX = t.info.ptlMaxTrackSize.x;
        LONG minY = t.info.ptlMinTrackSize.y, maxY = t.info.ptlMaxTrackSize.y;
        // The minimum is applied last, so it wins if the two limits conflict.
        LONG ncx = std::max(minX, std::min(cx, maxX));
        LONG ncy = std::max(minY, std::min(cy, maxY));
        // The size limit moves the dragged edge and keeps the opposite one. With edges 100 and
        // 300, a left drag of 150 gives 250 to 300; a minimum width of 80 then puts the left edge
        // at 300 - 80 = 220.
        if (fs & TF_LEFT) {
            r.xLeft = r.xRight - ncx;
        } else {
            r.xRight = r.xLeft + ncx;
        }
        if (fs & TF_BOTTOM) {
            r.yBottom = r.yTop - ncy;
        } else {
            r.yTop = r.yBottom + ncy;
        }
    }
    // The rectangle is shifted, not cut, so its size is kept: with a boundary starting at 0, -20
    // to 180 becomes 0 to 200.
    if (fs & TF_ALLINBOUNDARY) {
        const RECTL &b = t.info.rclBoundary;
        LONG sx = 0, sy = 0;
        if (r.xLeft < b.xLeft) {
            sx = b.xLeft - r.xLeft;
        } else if (r.xRight > b.xRight) {
            sx = b.xRight - r.xRight;
        }
        if (r.yBottom < b.yBottom) {
            sy = b.yBottom - r.yBottom;
        } else if (r.yTop > b.yTop) {
            sy = b.yTop - r.yTop;
        }
        r.xLeft += sx;
        r.xRight += sx;
        r.yBottom += sy;
        r.yTop += sy;
    }
    t.rect = r;
}

// Asks the frame for its tracking data by message. False means no tracking has begun and the
// router's state is unchanged, so RouteButton goes on to post the press as ordinary input.
bool BeginTracking(Window *frame, ULONG fs, POINTL p)
{
    TRACKINFO ti = {};
    HWND h = frame->hwnd;
    // Handling the message can destroy the frame, so the handle is looked up again before the
    // frame pointer is used.
    if (!WinSendMsg(h, WM_QUERYTRACKINFO, MPFROMSHORT(fs), MPFROMP(&ti))
        || !LookUpQuietly(h)) {
        return false;
    }
    RouterState &r = Router();
    r.track.active = true;
    r.track.frame = h;
    r.track.info = ti;
    r.track.start = p;
    /* The tracking rectangle is in the parent's coordinates. */
    POINTL o = DesktopOrigin(frame->parent);
    // With the parent's origin at (50, 40), a tracking rectangle starting at (10, 20) starts at
    // (60, 60) on the desktop.
    r.track.startRect = RECTL{ti.rclTrack.xLeft + o.x, ti.rclTrack.yBottom + o.y,
        ti.rclTrack.xRight + o.x, ti.rclTrack.yTop + o.y};
    // A frame that leaves the rectangle empty is tracked from where it stands now. Adding the
    // origin does not change whether a rectangle is empty, so the test can follow the conversion.
    if (RectIsEmpty(r.track.startRect)) {
        r.track.startRect = DesktopRect(frame);
    }
    // The boundary needs the same shift, since TrackTo compares it with a rectangle in desktop
    // coordinates.
    r.track.info.rclBoundary.xLeft += o.x;
    r.track.info.rclBoundary.xRight += o.x;
    r.track.info.rclBoundary.yBottom += o.y;
    r.track.info.rclBoundary.yTop += o.y;
    r.track.rect = r.track.startRect;
    return true;
}

void EndTracking()
{
    RouterState &r = Router();
    Tracking t = r.track;
    // Tracking is cleared before the frame is moved, so that input or IsTracking calls made during
    // the move do not find the finished drag still active.
    r.track = Tracking();
    Window *frame = LookUpQuietly(t.frame);
    if (!frame || !frame->parent) {
        return;
    }
    // Back from desktop coordinates to the parent's, the reverse of the shift in BeginTracking.
    POINTL o = DesktopOrigin(frame->parent);
    SetWindowPosRecord(frame, HWND_TOP, t.rect.xLeft - o.x, t.rect.yBottom - o.y,
        t.rect.xRight - t.rect.xLeft, t.rect.yTop - t.rect.yBottom,
        SWP_MOVE | SWP_SIZE);
}

} // namespace

ULONG ScanCodeToVirtualKey(ULONG scan)
{
    for (const VkScan &v : SCANS_OF_VKS) {
        if (v.scan == scan) {
            return v.vk;
        }
    }
    return 0;
}

void RoutePointerMove(POINTL p)
{
    MovePointer(p);
    // Read back so that the hit test and the message use the position the pointer really has after
    // the move.
    p = PointerPosition();
    RouterState &r = Router();
    // While tracking, moves only update the rectangle; no window gets WM_MOUSEMOVE.
    if (r.track.active) {
        TrackTo(r.track, p);
        return;
    }
    Window *w = MouseTarget(p);
    if (w) {
        PostInput(w, WM_MOUSEMOVE, MousePosition(w, p),
            MPFROM2SHORT(HT_NORMAL, r.modifiers));
    }
}

// Records the button state, then lets a running drag have the event, and only then looks for a
// target window. A press may activate the target's frame or begin tracking before it is posted.
void RouteButton(ULONG button, Key key)
{
    if (button < 1 || button > 3) {
        return;
    }
    RouterState &r = Router();
    POINTL p = PointerPosition();
    bool down = key == Key::DOWN;
    // Done before any early return, so the key state stays right even when no window gets the
    // event.
    SetPhysicalKey(VK_BUTTON1 + button - 1, key);
    r.buttons[button] = down;
    // A drag swallows every button event, and only the release of button 1 ends it.
    if (r.track.active) {
        if (button == 1 && !down) {
            EndTracking();
        }
        return;
    }
    Window *w = MouseTarget(p);
    ULONG msg;
    if (down && !w) {
        /* A press nobody takes does not begin a double click. */
        r.lastDownButton = 0;
        return;
    }
    if (down) {
        ULONG now = CurrentTime();
        // After a double click the next press counts as single, so three quick presses give down,
        // double, down. The unsigned subtraction stays right when the clock wraps.
        bool dbl = !r.lastWasDouble && r.lastDownButton == button
            && now - r.lastDownTime <= ULONG(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME))
            && std::abs(p.x - r.lastDownPos.x) <= WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK)
            && std::abs(p.y - r.lastDownPos.y) <= WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
        r.lastWasDouble = dbl;
        r.lastDownTime = now;
        r.lastDownPos = p;
        r.lastDownButton = button;
        // Each button has three consecutive messages: down, up and double click. A double click of
        // button 2 is therefore WM_BUTTON1DOWN + 3 + 2.
        msg = WM_BUTTON1DOWN + (button - 1) * 3 + (dbl ? 2 : 0);
        if (w && !CaptureWindow()) {
            ActivateFrameOf(w);
            if (!LookUpQuietly(w->hwnd)) {
                return;
            }
            ULONG fs;
            Window *frame;
            // The press was recorded above even if tracking takes it, so a quick second press on a
            // title bar counts as a double click, skips tracking and is posted to the window.
            if (button == 1 && !dbl && FrameTrackingAt(w, p, &fs, &frame)
                && BeginTracking(frame, fs, p)) {
                return;
            }
        }
    } else {
        msg = WM_BUTTON1UP + (button - 1) * 3;
    }
    if (w) {
        PostInput(w, msg, MousePosition(w, p),
            MPFROM2SHORT(HT_NORMAL, r.modifiers));
    }
}

// Updates the modifiers and key state first, so the message describes the keyboard after the
// event: pressing Shift carries KC_SHIFT, releasing it does not.
void RouteKey(ULONG vk, ULONG ch, ULONG scan, Key key, KeyRepeat keyRepeat)
{
    RouterState &r = Router();
    bool down = key == Key::DOWN;
    bool repeat = keyRepeat == KeyRepeat::AUTO;
    USHORT modifierBit = vk == VK_SHIFT ? KC_SHIFT : vk == VK_CTRL ? KC_CTRL
        : vk == VK_ALT ? KC_ALT : 0;
    if (modifierBit) {
        r.modifiers = USHORT(down ? (r.modifiers | modifierBit)
                                  : (r.modifiers & ~modifierBit));
    }
    if (vk) {
        SetPhysicalKey(vk, key);
    }
    // Scan code 0 means unknown and is not remembered, since unrelated keys would then look like
    // repeats of each other.
    if (scan && scan < 256) {
        repeat = repeat || (down && r.scanDown[scan]);
        r.scanDown[scan] = down;
    }
    USHORT kc = USHORT(KC_SCANCODE | r.modifiers);
    if (vk) {
        kc |= KC_VIRTUALKEY;
    }
    if (!down) {
        kc |= KC_KEYUP;
    } else if (repeat) {
        kc |= KC_PREVDOWN;
    }
    /* With Ctrl or Alt a letter is a command, not text. */
    bool command = (r.modifiers & (KC_CTRL | KC_ALT)) != 0;
    // Ctrl+C goes without KC_CHAR, but Ctrl+Enter keeps it because VkOfChar knows '\r'. A release
    // never has it.
    if (down && ch && (!command || VkOfChar(ch))) {
        kc |= KC_CHAR;
    }
    if (command && ch >= 'A' && ch <= 'Z') {
        ch = ch - 'A' + 'a';
    } else if (!command && (PhysicalKeyState(VK_CAPSLOCK) & 1) && isalpha(int(ch))) {
        /* Caps Lock swaps the case of letters. */
        ch = isupper(int(ch)) ? ULONG(tolower(int(ch))) : ULONG(toupper(int(ch)));
    }
    // Without a focus window the active window gets the key; without either, PostInput drops it.
    Window *target = LookUpQuietly(FocusWindow());
    if (!target) {
        target = LookUpQuietly(ActiveWindow());
    }
    PostInput(target, WM_CHAR,
        MPFROMSH2CH(kc, 1, scan), MPFROM2SHORT(USHORT(ch), USHORT(vk)));
}

// Fills in whichever of virtual key, character and scan code the caller left out, then routes the
// key as a first press or a release. 'A' alone becomes scan code 0x1e with Shift added.
void RouteKeyStroke(ULONG vk, ULONG ch, USHORT held, Key key)
{
    RouterState &r = Router();
    bool shifted = false;
    UCHAR scan = vk ? ScanOfVk(vk) : 0;
    if (!vk && ch) {
        vk = VkOfChar(ch);
        scan = vk ? ScanOfVk(vk) : ScanOfChar(ch, &shifted);
    } else if (vk && !ch) {
        ch = CharOfVk(vk);
    }
    // A virtual key missing from the table can still get its scan code from the character.
    if (!scan && ch) {
        scan = ScanOfChar(ch, &shifted);
    }
    /* Shift held over a key types the key's shifted character. */
    if ((held & KC_SHIFT) && !(held & (KC_CTRL | KC_ALT)) && ch && !shifted) {
        for (int row = 0; row < 4; row++) {
            // ch must not be 0 here, as strchr would then match the end of the row. Characters in
            // no unshifted row, such as '\r' or 'A', stay as they are.
            if (const char *at = strchr(UNSHIFTED_ROWS[row], int(ch))) {
                ch = UCHAR(SHIFTED_ROWS[row][at - UNSHIFTED_ROWS[row]]);
                break;
            }
        }
    }
    USHORT saved = r.modifiers;
    // The modifiers given with a stroke, and a Shift its character needs, count for that stroke
    // only; the saved value is put back afterwards.
    r.modifiers = USHORT(r.modifiers | held | (shifted ? KC_SHIFT : 0));
    RouteKey(vk, ch, scan, key, KeyRepeat::FIRST);
    r.modifiers = saved;
}

bool IsTracking()
{
    return Router().track.active;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API Os2TestMovePointer(LONG x, LONG y)
{
    InitializeDesktop();
    RoutePointerMove(POINTL{x, y});
    return TRUE;
}

BOOL OS2API Os2TestButton(ULONG button, BOOL fDown)
{
    if (button < OS2TEST_BUTTON1 || button > OS2TEST_BUTTON3) {
        return FALSE;
    }
    InitializeDesktop();
    RouteButton(button, fDown ? Key::DOWN : Key::UP);
    return TRUE;
}

BOOL OS2API Os2TestClick(LONG x, LONG y, ULONG button)
{
    // The steps stop at the first failure, so a bad button number still moves the pointer before
    // FALSE is returned.
    return Os2TestMovePointer(x, y) && Os2TestButton(button, TRUE)
        && Os2TestButton(button, FALSE);
}

BOOL OS2API Os2TestDrag(LONG x1, LONG y1, LONG x2, LONG y2)
{
    // The stop halfway gives the window a move between press and end. It does not affect a tracked
    // frame's final place, which depends only on the start and the last position.
    return Os2TestMovePointer(x1, y1) && Os2TestButton(OS2TEST_BUTTON1, TRUE)
        && Os2TestMovePointer((x1 + x2) / 2, (y1 + y2) / 2)
        && Os2TestMovePointer(x2, y2) && Os2TestButton(OS2TEST_BUTTON1, FALSE);
}

BOOL OS2API Os2TestKey(ULONG vk, ULONG ch, ULONG kcModifiers, BOOL fDown)
{
    // Needs a virtual key or a character, each within one byte, and accepts no modifier flags
    // beyond Shift, Ctrl and Alt.
    if ((vk == 0 && ch == 0) || vk > 0xff || ch > 0xff
        || (kcModifiers & ~ULONG(KC_SHIFT | KC_CTRL | KC_ALT))) {
        return FALSE;
    }
    InitializeDesktop();
    RouteKeyStroke(vk, ch, USHORT(kcModifiers), fDown ? Key::DOWN : Key::UP);
    return TRUE;
}

// Forgets held keys, buttons and the last press without routing any releases. A drag in progress
// is dropped without EndTracking, so its frame is not moved.
void OS2API Os2TestResetInput(void)
{
    RouterState &r = Router();
    for (ULONG b = 1; b <= 3; b++) {
        SetPhysicalKey(VK_BUTTON1 + b - 1, Key::UP);
    }
    for (ULONG vk : {VK_SHIFT, VK_CTRL, VK_ALT}) {
        SetPhysicalKey(vk, Key::UP);
    }
    r.modifiers = 0;
    r.lastDownButton = 0;
    r.lastWasDouble = false;
    std::fill(std::begin(r.buttons), std::end(r.buttons), false);
    std::fill(std::begin(r.scanDown), std::end(r.scanDown), false);
    r.track = Tracking();
}

BOOL OS2API Os2TestTypeText(PCSZ text)
{
    if (!text) {
        return FALSE;
    }
    for (const char *c = text; *c; c++) {
        // A newline is typed as '\r', the character VkOfChar maps to the Enter key. The cast keeps
        // characters above 127 within 0 to 255; a sign-extended one would be refused by
        // Os2TestKey.
        ULONG ch = UCHAR(*c == '\n' ? '\r' : *c);
        // Each character is pressed and released before the next, so a doubled letter arrives as
        // two presses and not as a repeat.
        if (!Os2TestKey(0, ch, 0, TRUE) || !Os2TestKey(0, ch, 0, FALSE)) {
            return FALSE;
        }
    }
    return TRUE;
}

OS2_EXTERN_C_END
