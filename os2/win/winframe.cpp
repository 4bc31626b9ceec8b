/*
 * winframe.cpp --
 *
 *	Frame windows (WC_FRAME) and their controls: title bar, system menu,
 *	minimise and maximise buttons, and the size, dialog or thin border.
 *	The client (the child with id FID_CLIENT) fills what the border and
 *	the title bar leave; it is found by its id whenever the frame is
 *	formatted.  The minimised and maximised states keep a restore
 *	rectangle.  Frame bookkeeping lives here, not in the class procedure,
 *	because subclassing procedures may swallow WM_DESTROY.
 */

#include "winint.h"

namespace os2win {

namespace {

// A window counts as a frame for as long as it has one of these records: StateOf, IsFrame and
// FrameOfControl test for nothing else. StateFor makes the record and DestroyFrameControls erases
// it.
struct FrameState {
    ULONG flCreate = 0;
    RECTL restore = {0, 0, 0, 0}; /* x, y, x + cx, y + cy in the parent */
    // Set by SaveRestore. Until then a restore request leaves the wanted position as the caller
    // gave it.
    bool haveRestore = false;
    // Kept as a handle, not a pointer, because the window may be gone by the time
    // FocusTargetInFrame looks it up.
    HWND lastFocus = 0;
    HSWITCH hswitch = 0;
};

/* The frames of every thread.  The table's lock guards the map; a
   frame's state is read and written by its window's thread, like the
   window itself, so a record is used after the look-up lets the lock go
   (records do not move while others are added or removed). */
using FrameTable = HandleTable<HWND, FrameState>;

FrameTable &Frames()
{
    // Never deleted, so the table stays usable while other static objects are destroyed at exit.
    static FrameTable *table = new FrameTable;
    return *table;
}

FrameState *StateOf(const Window *w)
{
    // The lock lasts only for this statement. The pointer is null for a window without a record
    // and goes stale once DestroyFrameControls erases the record.
    return Frames().Lock(w->hwnd);
}

/* w's state, made empty when w has none yet. */
FrameState &StateFor(const Window *w)
{
    FrameTable &t = Frames();
    auto held = t.LockAll();
    return t.records[w->hwnd];
}

// Both the width of a minimised frame and the distance between slots: TileSlot divides by it to
// find which places are taken, so ApplyMinMax has to place tiles at exact multiples.
constexpr LONG TILE_WIDTH = 160;

// The first match wins, so a frame asking for both a size and a dialog border gets the size
// border. Each kind can be asked for by a create flag or by a style bit.
SIZEL BorderOf(const FrameState &f, ULONG style)
{
    ULONG fl = f.flCreate;
    if ((fl & FCF_SIZEBORDER) || (style & FS_SIZEBORDER)) {
        return SIZEL{SysValue(SV_CXSIZEBORDER), SysValue(SV_CYSIZEBORDER)};
    }
    if ((fl & FCF_DLGBORDER) || (style & FS_DLGBORDER)) {
        return SIZEL{SysValue(SV_CXDLGFRAME), SysValue(SV_CYDLGFRAME)};
    }
    if ((fl & FCF_BORDER) || (style & FS_BORDER)) {
        return SIZEL{SysValue(SV_CXBORDER), SysValue(SV_CYBORDER)};
    }
    return SIZEL{0, 0};
}

// Zero without a title bar, so callers can subtract it unconditionally. FormatFrame also uses it
// as the side of the square buttons.
LONG TitleHeight(const FrameState &f)
{
    return (f.flCreate & FCF_TITLEBAR) ? SysValue(SV_CYTITLEBAR) : 0;
}

Window *ChildWithId(Window *w, ULONG id)
{
    for (Window *c : w->children) {
        if (c->id == id) {
            return c;
        }
    }
    return nullptr;
}

// FormatFrame runs after every position change of the frame, so a child already in place is left
// alone and gets no needless position change.
void PlaceChild(Window *c, LONG x, LONG y, LONG cx, LONG cy)
{
    if (c->x != x || c->y != y || c->cx != cx || c->cy != cy) {
        SetWindowPosRecord(c, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    }
}

void ShowChild(Window *c, Visibility visibility)
{
    if (bool(c->style & WS_VISIBLE) != (visibility == Visibility::SHOWN)) {
        ShowWindowRecord(c, visibility);
    }
}

// Called only when leaving the normal state. Saving again on the way from minimised to maximised
// would replace the normal rectangle with that of the tile.
void SaveRestore(Window *w)
{
    FrameState &f = StateFor(w);
    f.restore = RectInParent(w);
    f.haveRestore = true;
}

Window *FrameOfControl(Window *c)
{
    Window *p = c ? c->parent : nullptr;
    return (p && StateOf(p)) ? p : nullptr;
}

// The controls are created with no size; FormatFrame finds them by id and gives them their places
// later.
void CreateControls(Window *w, FrameState &f)
{
    HWND h = w->hwnd;
    ULONG vis = WS_VISIBLE;
    if (f.flCreate & FCF_TITLEBAR) {
        WinCreateWindow(h, WC_TITLEBAR, w->text.c_str(), vis, 0, 0, 0, 0, h,
            HWND_TOP, FID_TITLEBAR, nullptr, nullptr);
    }
    if (f.flCreate & FCF_SYSMENU) {
        WinCreateWindow(h, WC_MENU, "", vis, 0, 0, 0, 0, h, HWND_TOP,
            FID_SYSMENU, nullptr, nullptr);
    }
    // FCF_MINMAX covers both button flags, so either one creates the control; MinMaxCommands
    // decides which buttons it holds.
    if (f.flCreate & FCF_MINMAX) {
        WinCreateWindow(h, WC_MENU, "", vis, 0, 0, 0, 0, h, HWND_TOP,
            FID_MINMAX, nullptr, nullptr);
    }
    if (f.flCreate & FCF_TASKLIST) {
        f.hswitch = AddFrameSwitchEntry(h, w->text.c_str());
    }
}

/* The buttons of the min/max control, left to right. */
std::vector<ULONG> MinMaxCommands(const Window *frame, const FrameState &f)
{
    // Painting, hit testing and the width given by FormatFrame all use this list, so they agree on
    // count and order. A button turns into restore while its state is on: a maximised frame with
    // both buttons yields minimise, restore.
    std::vector<ULONG> cmds;
    if (f.flCreate & FCF_MINBUTTON) {
        cmds.push_back((frame->style & WS_MINIMIZED) ? SC_RESTORE : SC_MINIMIZE);
    }
    if (f.flCreate & FCF_MAXBUTTON) {
        cmds.push_back((frame->style & WS_MAXIMIZED) ? SC_RESTORE : SC_MAXIMIZE);
    }
    return cmds;
}

void DefaultTrackInfo(Window *w, ULONG fs, TRACKINFO *ti)
{
    FrameState *f = StateOf(w);
    SIZEL b = f ? BorderOf(*f, w->style) : SIZEL{4, 4};
    SIZEL screen = ScreenSize();
    // A frame without a border is still tracked with an outline 4 thick.
    ti->cxBorder = b.cx ? b.cx : 4;
    ti->cyBorder = b.cy ? b.cy : 4;
    ti->cxGrid = ti->cyGrid = 1;
    ti->cxKeyboard = ti->cyKeyboard = 8;
    ti->rclTrack = RectInParent(w);
    // The boundary starts at 0, 0 because the tracked rectangle is in the parent's coordinates.
    ti->rclBoundary = RECTL{0, 0, w->parent ? w->parent->cx : screen.cx,
        w->parent ? w->parent->cy : screen.cy};
    LONG title = f ? TitleHeight(*f) : 0;
    // Leaves room between the borders for three squares as wide as the title bar is high, enough
    // for the system menu and two buttons. With a border of 4 and a title of 20 the minimum is 68
    // by 28.
    ti->ptlMinTrackSize = POINTL{2 * b.cx + 3 * title, 2 * b.cy + title};
    ti->ptlMaxTrackSize = POINTL{screen.cx, screen.cy};
    ti->fs = fs;
}

MRESULT EXPENTRY FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_CREATE: {
        // The record must exist before the controls are created, since they find their frame
        // through it. The reference stays good meanwhile because records do not move when others
        // are added.
        FrameState &f = StateFor(w);
        auto *data = static_cast<const FRAMECDATA *>(PVOIDFROMMP(mp1));
        f.flCreate = data ? data->flCreateFlags : 0;
        CreateControls(w, f);
        return 0;
    }
    case WM_CLOSE: {
        // The client gets to decide about closing; the default processing sees the message only
        // when there is no client.
        Window *client = ChildWithId(w, FID_CLIENT);
        if (client) {
            return WinSendMsg(client->hwnd, WM_CLOSE, mp1, mp2);
        }
        break;
    }
    case WM_SYSCOMMAND:
        // Close is posted and takes effect later, while the other commands change the window
        // before returning. Any other command is swallowed here.
        switch (SHORT1FROMMP(mp1)) {
        case SC_CLOSE:
            WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
            return 0;
        case SC_MINIMIZE:
            WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                SWP_MAXIMIZE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
            return 0;
        case SC_RESTORE:
            WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                SWP_RESTORE | SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
            return 0;
        }
        return 0;
    case WM_QUERYTRACKINFO:
        DefaultTrackInfo(w, SHORT1FROMMP(mp1), static_cast<PTRACKINFO>(PVOIDFROMMP(mp2)));
        return MRFROMLONG(TRUE);
    // FALSE lets ApplyMinMax go on with its own placement; a subclassing procedure that returns
    // TRUE takes the placement over.
    case WM_MINMAXFRAME:
        return MRFROMLONG(FALSE);
    case WM_WINDOWPOSCHANGED:
        // Unlike the two format messages below, this one goes on to the default processing after
        // the layout.
        FormatFrame(w);
        break;
    case WM_UPDATEFRAME:
    case WM_FORMATFRAME:
        FormatFrame(w);
        return MRFROMLONG(TRUE);
    case WM_PAINT:
        PaintFrame(w);
        return 0;
    // KC_KEYUP is in the mask but not in the expected value, so only the press closes the frame,
    // not the release.
    case WM_CHAR:
        /* Alt+F4 is the keyboard's close action. */
        if ((SHORT1FROMMP(mp1) & (KC_ALT | KC_VIRTUALKEY | KC_KEYUP))
                == (KC_ALT | KC_VIRTUALKEY)
            && SHORT2FROMMP(mp2) == VK_F4) {
            WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPVOID);
            return MRFROMLONG(TRUE);
        }
        break;
    case WM_ERASEBACKGROUND:
        return MRFROMLONG(FALSE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY TitleBarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_PAINT:
        // The test for a frame comes first because it also establishes that there is a parent to
        // compare with the active window.
        PaintTitleBar(w, FrameOfControl(w) && ActiveWindow() == w->parent->hwnd);
        return 0;
    case WM_BUTTON1DBLCLK:
        if (Window *frame = FrameOfControl(w)) {
            WinPostMsg(frame->hwnd, WM_SYSCOMMAND,
                MPFROMSHORT((frame->style & WS_MAXIMIZED) ? SC_RESTORE : SC_MAXIMIZE),
                MPVOID);
        }
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/* The system menu and the min/max control act when a press inside them
 * is released inside them.  The system menu's one action is Close. */
MRESULT EXPENTRY FrameButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    Window *frame = FrameOfControl(w);
    switch (msg) {
    case WM_PAINT:
        if (frame) {
            PaintFrameButtons(w, w->id == FID_SYSMENU
                ? std::vector<ULONG>{SC_CLOSE} : MinMaxCommands(frame, *StateOf(frame)));
        } else {
            DefaultPaint(w);
        }
        return 0;
    case WM_BUTTON1DOWN:
        // With the capture the release arrives here even when the pointer has left the control,
        // and holding it marks the press as having begun here.
        WinSetCapture(HWND_DESKTOP, hwnd);
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP: {
        if (WinQueryCapture(HWND_DESKTOP) != hwnd) {
            return MRFROMLONG(TRUE);
        }
        // Given up before the checks below, so that no early return leaves the mouse captured.
        WinSetCapture(HWND_DESKTOP, 0);
        // The coordinates arrive as unsigned 16-bit halves; the cast restores negative values for
        // a release left of or below the control.
        LONG x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
        if (!frame || x < 0 || y < 0 || x >= w->cx || y >= w->cy) {
            return MRFROMLONG(TRUE);
        }
        ULONG cmd = SC_CLOSE;
        if (w->id == FID_MINMAX) {
            std::vector<ULONG> cmds = MinMaxCommands(frame, *StateOf(frame));
            if (cmds.empty()) {
                return MRFROMLONG(TRUE);
            }
            // Divides the width evenly among the buttons: with two buttons in a width of 40, x =
            // 25 gives 25 * 2 / 40 = 1, the right one.
            size_t i = std::min(cmds.size() - 1, size_t(x * LONG(cmds.size()) / std::max<LONG>(w->cx, 1)));
            cmd = cmds[i];
        }
        WinPostMsg(frame->hwnd, WM_SYSCOMMAND, MPFROMSHORT(cmd), MPVOID);
        return MRFROMLONG(TRUE);
    }
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/* Minimised frames line up along the bottom of their parent, each in
 * the first place no other minimised sibling takes. */
LONG TileSlot(const Window *w)
{
    std::vector<bool> taken;
    for (const Window *s : w->parent->children) {
        // A minimised sibling moved off the bottom row or away from a multiple of the tile width
        // takes no slot.
        if (s != w && (s->style & WS_MINIMIZED) && s->y == 0 && s->x >= 0
            && s->x % TILE_WIDTH == 0) {
            size_t slot = size_t(s->x / TILE_WIDTH);
            if (slot >= taken.size()) {
                taken.resize(slot + 1, false);
            }
            taken[slot] = true;
        }
    }
    // With siblings at x = 0 and x = 320, slots 0 and 2 are taken and the result is 1. When there
    // is no gap the result is the slot after the last one taken, with no regard to the parent's
    // width.
    LONG slot = 0;
    while (size_t(slot) < taken.size() && taken[size_t(slot)]) {
        slot++;
    }
    return slot;
}

POINTL ShellPosition(SIZEL size)
{
    SIZEL screen = ScreenSize();
    // Atomic because frames may be created by several threads at once.
    static std::atomic<unsigned> shellPlaced{0};
    LONG n = LONG(shellPlaced++ % 8);
    // Each frame is 24 further right and down than the one before, starting over after eight. y is
    // the bottom edge: on a screen 768 high a frame of 480 goes to 32, 240 and the next to 56,
    // 216. The lower limit of 0 keeps the bottom edge on the screen.
    return POINTL{32 + 24 * n, std::max<LONG>(0, screen.cy - 48 - 24 * n - size.cy)};
}

} // namespace

// Answers with the SWP flag of the current state, 0 for normal, so that ApplyMinMax can compare it
// with a request.
ULONG MinMaxState(const Window *w)
{
    if (w->style & WS_MINIMIZED) {
        return SWP_MINIMIZE;
    }
    if (w->style & WS_MAXIMIZED) {
        return SWP_MAXIMIZE;
    }
    return 0;
}

// Turns a minimise, maximise or restore request into a position and size in want. The window's
// style is only read here; CommitMinMax changes it from the flags left in want, so it has to come
// afterwards or the old state would be lost.
void ApplyMinMax(Window *w, SWP &want)
{
    if (!(want.fl & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE))) {
        return;
    }
    if (StateOf(w) && CallWindowProc(w, WM_MINMAXFRAME, MPFROMP(&want), MPVOID)) {
        return;
    }
    ULONG state = MinMaxState(w);
    if (want.fl & SWP_MINIMIZE) {
        // When several requests are combined, minimise wins over maximise and maximise over
        // restore; the losing flags are cleared.
        want.fl &= ~ULONG(SWP_MAXIMIZE | SWP_RESTORE);
        if (state == SWP_MINIMIZE) {
            return;
        }
        if (state == 0) {
            SaveRestore(w);
        }
        FrameState *f = StateOf(w);
        SIZEL b = f ? BorderOf(*f, w->style) : SIZEL{0, 0};
        want.x = TileSlot(w) * TILE_WIDTH;
        want.y = 0;
        want.cx = TILE_WIDTH;
        // A tile is one title bar high between its borders.
        want.cy = 2 * b.cy + SysValue(SV_CYTITLEBAR);
        want.fl |= SWP_MOVE | SWP_SIZE;
    } else if (want.fl & SWP_MAXIMIZE) {
        want.fl &= ~ULONG(SWP_RESTORE);
        if (state == SWP_MAXIMIZE) {
            return;
        }
        if (state == 0) {
            SaveRestore(w);
        }
        RECTL r = MaximizedRect(w);
        want.x = r.xLeft;
        want.y = r.yBottom;
        want.cx = r.xRight - r.xLeft;
        want.cy = r.yTop - r.yBottom;
        want.fl |= SWP_MOVE | SWP_SIZE;
    } else if (state != 0) {
        FrameState &f = StateFor(w);
        // The edges are turned back into a position and size: a saved 10, 20, 310, 220 gives 300
        // by 200 at 10, 20. The normal rectangle is used even if the frame was maximised before it
        // was minimised.
        if (f.haveRestore) {
            want.x = f.restore.xLeft;
            want.y = f.restore.yBottom;
            want.cx = f.restore.xRight - f.restore.xLeft;
            want.cy = f.restore.yTop - f.restore.yBottom;
            want.fl |= SWP_MOVE | SWP_SIZE;
        }
    }
}

// Tests the flags in the same order of precedence as ApplyMinMax and never leaves both state bits
// set.
void CommitMinMax(Window *w, const SWP &want)
{
    ULONG before = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
    if (want.fl & SWP_MINIMIZE) {
        w->style = (w->style | WS_MINIMIZED) & ~ULONG(WS_MAXIMIZED);
    } else if (want.fl & SWP_MAXIMIZE) {
        w->style = (w->style | WS_MAXIMIZED) & ~ULONG(WS_MINIMIZED);
    } else if (want.fl & SWP_RESTORE) {
        w->style &= ~ULONG(WS_MINIMIZED | WS_MAXIMIZED);
    }
    // A change of state needs a new layout even at the same size, because the buttons' commands
    // and the client's visibility depend on it.
    if (before != (w->style & (WS_MINIMIZED | WS_MAXIMIZED)) && StateOf(w)) {
        FormatFrame(w);
    }
}

/* A maximised frame's border lies just outside its parent. */
RECTL MaximizedRect(const Window *w)
{
    const Window *p = w->parent;
    const FrameState *f = StateOf(w);
    SIZEL b = f ? BorderOf(*f, w->style) : SIZEL{0, 0};
    // With a border of 4 in a parent of 1000 by 700 this is -4, -4, 1004, 704, so the area inside
    // the border fills the parent exactly.
    return RECTL{-b.cx, -b.cy, (p ? p->cx : 0) + b.cx, (p ? p->cy : 0) + b.cy};
}

// In the window's own coordinates. A frame of 300 by 200 with a border of 4 and a title of 20
// gives 4, 4, 296, 176. In a frame too small for its border the upper edges stop at the lower
// ones, so the rectangle becomes empty rather than inverted.
RECTL ClientRect(const Window *w)
{
    const FrameState *f = StateOf(w);
    if (!f) {
        return RECTL{0, 0, w->cx, w->cy};
    }
    SIZEL b = BorderOf(*f, w->style);
    LONG title = TitleHeight(*f);
    return RECTL{b.cx, b.cy, std::max(b.cx, w->cx - b.cx),
        std::max(b.cy, w->cy - b.cy - title)};
}

// Lays out the title row from both ends inwards, then the client. At 300 by 200 with a border of
// 4, a title of 20 and two buttons, the row starts at y = 176: system menu from 4 to 24, buttons
// from 256 to 296, title bar between them from 24 to 256.
void FormatFrame(Window *w)
{
    FrameState *f = StateOf(w);
    if (!f) {
        return;
    }
    HWND h = w->hwnd;
    // Moving or showing a child can run window procedures that destroy the frame. The reference
    // keeps w usable for the child searches, and the handle is looked up again before each step to
    // see whether the frame still exists.
    WindowRef hold = Hold(w);
    SIZEL b = BorderOf(*f, w->style);
    LONG title = TitleHeight(*f);
    bool minimized = (w->style & WS_MINIMIZED) != 0;
    LONG inner = std::max<LONG>(0, w->cx - 2 * b.cx);
    LONG top = w->cy - b.cy - title;
    LONG left = b.cx, right = b.cx + inner;
    Window *sys = ChildWithId(w, FID_SYSMENU);
    if (sys && LookUpQuietly(h)) {
        PlaceChild(sys, left, top, title, title);
        left += title;
    }
    Window *minmax = ChildWithId(w, FID_MINMAX);
    if (minmax && LookUpQuietly(h)) {
        LONG n = LONG(MinMaxCommands(w, *f).size());
        PlaceChild(minmax, right - n * title, top, n * title, title);
        right -= n * title;
    }
    Window *bar = ChildWithId(w, FID_TITLEBAR);
    if (bar && LookUpQuietly(h)) {
        PlaceChild(bar, left, top, std::max<LONG>(0, right - left), title);
        if (minmax) {
            // A button may have changed to or from restore while the control's rectangle stayed
            // the same, in which case PlaceChild did nothing.
            ExposeWindow(minmax);
        }
    }
    Window *client = ChildWithId(w, FID_CLIENT);
    if (client && LookUpQuietly(h)) {
        // A minimised frame only hides its client, which keeps its old rectangle until the next
        // layout in another state.
        if (minimized) {
            ShowChild(client, Visibility::HIDDEN);
        } else {
            RECTL r = ClientRect(w);
            PlaceChild(client, r.xLeft, r.yBottom, r.xRight - r.xLeft,
                r.yTop - r.yBottom);
            // The move itself may have led to the client's destruction.
            if (LookUpQuietly(client->hwnd)) {
                ShowChild(client, Visibility::SHOWN);
            }
        }
    }
    if (LookUpQuietly(h)) {
        ExposeWindow(w);
    }
}

// Tells whether a press at p, in desktop coordinates, starts moving or sizing a frame. The outputs
// are written only when the result is true.
bool FrameTrackingAt(Window *hit, POINTL p, ULONG *fs, Window **frame)
{
    if (hit->id == FID_TITLEBAR) {
        Window *f = FrameOfControl(hit);
        if (f && !(f->style & WS_MAXIMIZED)) {
            *fs = TF_MOVE;
            *frame = f;
            return true;
        }
        return false;
    }
    FrameState *f = StateOf(hit);
    // Only a frame in its normal state with a size border can be sized by its edges.
    if (!f || (hit->style & (WS_MINIMIZED | WS_MAXIMIZED))
        || !((f->flCreate & FCF_SIZEBORDER) || (hit->style & FS_SIZEBORDER))) {
        return false;
    }
    RECTL r = DesktopRect(hit);
    /* Corners reach as far along the edges as a title bar is high. */
    LONG corner = std::max<LONG>(SysValue(SV_CYTITLEBAR), 8);
    SIZEL b = BorderOf(*f, hit->style);
    ULONG edges = 0;
    bool nearLeft = p.x < r.xLeft + b.cx, nearRight = p.x >= r.xRight - b.cx;
    bool nearBottom = p.y < r.yBottom + b.cy, nearTop = p.y >= r.yTop - b.cy;
    // A point on one edge but close to its end counts for both edges. For a frame from 0, 0 to
    // 300, 200 with a border of 4 and a corner of 20, the point 12, 2 gives left and bottom, while
    // 150, 2 gives bottom alone.
    if (nearLeft || ((nearBottom || nearTop) && p.x < r.xLeft + corner)) {
        edges |= TF_LEFT;
    }
    if (nearRight || ((nearBottom || nearTop) && p.x >= r.xRight - corner)) {
        edges |= TF_RIGHT;
    }
    if (nearBottom || ((nearLeft || nearRight) && p.y < r.yBottom + corner)) {
        edges |= TF_BOTTOM;
    }
    if (nearTop || ((nearLeft || nearRight) && p.y >= r.yTop - corner)) {
        edges |= TF_TOP;
    }
    if (!edges) {
        return false;
    }
    *fs = edges;
    *frame = hit;
    return true;
}

void RegisterBuiltInClasses()
{
    RegisterClassRecord("#1", FrameProc, CS_FRAME | CS_HITTEST | CS_CLIPCHILDREN, 8);
    RegisterClassRecord("#9", TitleBarProc, CS_HITTEST, 4);
    // One procedure serves both the system menu and the min/max control, which it tells apart by
    // window id.
    RegisterClassRecord("#4", FrameButtonProc, CS_HITTEST, 4);
}

void DestroyFrameControls(Window *w)
{
    auto f = Frames().Lock(w->hwnd);
    if (f == nullptr) {
        return;
    }
    // The handle is copied out so that the record can be erased and the lock released before the
    // switch entry is removed; no call is made under the lock.
    HSWITCH hswitch = f->hswitch;
    f.Erase();
    f.Unlock();
    if (hswitch) {
        WinRemoveSwitchEntry(hswitch);
    }
}

SIZEL FrameBorderSize(const Window *w)
{
    const FrameState *f = StateOf(w);
    return f ? BorderOf(*f, w->style) : SIZEL{0, 0};
}

bool FrameHasSizeBorder(const Window *w)
{
    const FrameState *f = StateOf(w);
    return f && ((f->flCreate & FCF_SIZEBORDER) || (w->style & FS_SIZEBORDER));
}

bool IsFrame(const Window *w)
{
    return StateOf(w) != nullptr;
}

// Prefers the window that last had the focus, then the client, then the window itself.
Window *FocusTargetInFrame(Window *top)
{
    if (FrameState *f = StateOf(top)) {
        Window *last = LookUpQuietly(f->lastFocus);
        // The remembered window may have been moved to another parent since.
        if (last && IsDescendant(last, top)) {
            return last;
        }
    }
    if (Window *client = ChildWithId(top, FID_CLIENT)) {
        return client;
    }
    return top;
}

void FrameFocusSaved(Window *w)
{
    Window *top = w;
    while (top->parent && top->parent != Desktop()) {
        top = top->parent;
    }
    FrameState *f = StateOf(top);
    // Focus on the top window itself is not recorded, so the child remembered earlier is kept.
    if (top != w && f) {
        f->lastFocus = w->hwnd;
    }
}

void FrameActivationChanged(Window *top)
{
    if (!StateOf(top)) {
        return;
    }
    // The title bar is exposed on its own because the invalidation below does not include the
    // children.
    if (Window *bar = ChildWithId(top, FID_TITLEBAR)) {
        ExposeWindow(bar);
    }
    /* The border's colour follows activation too. */
    WinInvalidateRect(top->hwnd, nullptr, FALSE);
}

void FrameTextChanged(Window *w)
{
    if (!StateOf(w)) {
        return;
    }
    if (Window *bar = ChildWithId(w, FID_TITLEBAR)) {
        // The title bar holds its own copy of the text, taken when it was created.
        bar->text = w->text;
        ExposeWindow(bar);
    }
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

HWND OS2API WinCreateStdWindow(HWND hwndParent, ULONG flStyle,
    PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
    ULONG flClientStyle, HMODULE hmod, ULONG idResources, PHWND phwndClient)
{
    ULONG fl = pflCreateFlags ? *pflCreateFlags : 0;
    FRAMECDATA data = {sizeof(FRAMECDATA), fl, USHORT(hmod), USHORT(idResources)};
    SIZEL screen = ScreenSize();
    SIZEL size = {0, 0};
    POINTL at = {0, 0};
    if (fl & FCF_SHELLPOSITION) {
        size = SIZEL{screen.cx * 5 / 8, screen.cy * 5 / 8};
        at = ShellPosition(size);
    }
    // Created hidden whatever the caller's style says, so that it first appears with its client in
    // place and laid out.
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle,
        flStyle & ~ULONG(WS_VISIBLE), at.x, at.y, size.cx, size.cy, 0,
        HWND_TOP, 1, &data, nullptr);
    if (!frame) {
        return 0;
    }
    HWND client = 0;
    if (pszClientClass && (uintptr_t(pszClientClass) > 0xffff || *pszClientClass)) {
        client = WinCreateWindow(frame, pszClientClass, "",
            flClientStyle | WS_VISIBLE, 0, 0, 0, 0, frame, HWND_BOTTOM,
            FID_CLIENT, nullptr, nullptr);
        if (!client) {
            // A frame without the client asked for is not handed out. On either failure the
            // caller's client handle is left unwritten.
            WinDestroyWindow(frame);
            return 0;
        }
    }
    if (phwndClient) {
        *phwndClient = client;
    }
    // The client has no size until this layout.
    WinSendMsg(frame, WM_FORMATFRAME, MPVOID, MPVOID);
    if (flStyle & WS_VISIBLE) {
        WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE);
    }
    // The messages sent above may have destroyed the frame already.
    return WinIsWindow(0, frame) ? frame : 0;
}

BOOL OS2API WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient)
{
    Window *w = LookUp(hwndFrame);
    if (!w) {
        return FALSE;
    }
    if (!prcl) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    FrameState *f = StateOf(w);
    SIZEL b = f ? BorderOf(*f, w->style) : SIZEL{0, 0};
    LONG title = f ? TitleHeight(*f) : 0;
    // The two directions undo each other. With a border of 4 and a title of 20, the frame
    // rectangle 0, 0, 300, 200 becomes the client rectangle 4, 4, 296, 176, and the other way
    // round.
    if (fClient) {
        prcl->xLeft += b.cx;
        prcl->xRight -= b.cx;
        prcl->yBottom += b.cy;
        prcl->yTop -= b.cy + title;
    } else {
        prcl->xLeft -= b.cx;
        prcl->xRight += b.cx;
        prcl->yBottom -= b.cy;
        prcl->yTop += b.cy + title;
    }
    // FALSE also reports an empty result, with the rectangle already changed.
    return !RectIsEmpty(*prcl);
}

OS2_EXTERN_C_END
