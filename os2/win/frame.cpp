/*
 * frame.cpp --
 *
 *	Frame windows: the minimised and maximised states with the restore
 *	rectangle, and the frame's place in focus and activation.
 */

#include "frame.h"
#include "position.h"

#include <map>

namespace os2win {

namespace {

// Turns minimise, maximise and restore requests into geometry, and keeps for each frame handle the
// rectangle to go back to and the window that last had the focus. ApplyMinMax reads the present
// state from the style bits, so it must run while the old bits still stand; CommitMinMax changes
// them afterwards. FrameFocusSaved stores the handle that FocusTargetInFrame later checks before
// returning its window. Both kinds of data share one table, whose entry DestroyFrameControls
// removes.
struct FrameState {
    RECTL restore = {0, 0, 0, 0}; /* x, y, x + cx, y + cy in the parent */
    bool haveRestore = false;
    HWND lastFocus = 0;
};

struct FrameTable {
    std::map<HWND, FrameState> frames;
};

FrameTable &Frames()
{
    static FrameTable *table = new FrameTable;
    return *table;
}

constexpr LONG kTileWidth = 160;
constexpr LONG kTileHeight = 28;

void SaveRestore(Window *w)
{
    FrameState &f = Frames().frames[w->hwnd];
    f.restore = RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
    f.haveRestore = true;
}

} // namespace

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

void ApplyMinMax(Window *w, SWP &want)
{
    ULONG state = MinMaxState(w);
    // Minimise wins over maximise, and both win over restore. The losing flags are cleared even
    // when the window is already in the wanted state, and the geometry is then left as requested.
    if (want.fl & SWP_MINIMIZE) {
        want.fl &= ~ULONG(SWP_MAXIMIZE | SWP_RESTORE);
        if (state == SWP_MINIMIZE) {
            return;
        }
        // Only a normal window saves its rectangle, so a maximised frame that is then minimised
        // keeps its earlier normal one. A frame at 10,20 sized 300 by 200 is stored as {10, 20,
        // 310, 220} and restored with a width of 310 - 10 = 300.
        if (state == 0) {
            SaveRestore(w);
        }
        want.x = 0;
        want.y = 0;
        want.cx = kTileWidth;
        want.cy = kTileHeight;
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
    } else if (want.fl & SWP_RESTORE) {
        if (state == 0) {
            return;
        }
        FrameState &f = Frames().frames[w->hwnd];
        // A window whose style was set without passing through ApplyMinMax has no saved rectangle;
        // the caller's geometry then stands.
        if (f.haveRestore) {
            want.x = f.restore.xLeft;
            want.y = f.restore.yBottom;
            want.cx = f.restore.xRight - f.restore.xLeft;
            want.cy = f.restore.yTop - f.restore.yBottom;
            want.fl |= SWP_MOVE | SWP_SIZE;
        }
    }
}

void CommitMinMax(Window *w, const SWP &want)
{
    if (want.fl & SWP_MINIMIZE) {
        w->style = (w->style | WS_MINIMIZED) & ~ULONG(WS_MAXIMIZED);
    } else if (want.fl & SWP_MAXIMIZE) {
        w->style = (w->style | WS_MAXIMIZED) & ~ULONG(WS_MINIMIZED);
    } else if (want.fl & SWP_RESTORE) {
        w->style &= ~ULONG(WS_MINIMIZED | WS_MAXIMIZED);
    }
}

RECTL MaximizedRect(const Window *w)
{
    const Window *p = w->parent;
    return RECTL{0, 0, p ? p->cx : 0, p ? p->cy : 0};
}

void FormatFrame(Window *w)
{
}

void RegisterBuiltInClasses()
{
}

void DestroyFrameControls(Window *w)
{
    Frames().frames.erase(w->hwnd);
}

Window *FocusTargetInFrame(Window *top)
{
    auto it = Frames().frames.find(top->hwnd);
    if (it != Frames().frames.end()) {
        // The stored handle may outlive its window or the window may have moved to another frame,
        // so both are checked before it is used.
        Window *last = LookUpQuietly(it->second.lastFocus);
        if (last && IsDescendant(last, top)) {
            return last;
        }
    }
    for (Window *c : top->children) {
        if (c->id == FID_CLIENT) {
            return c;
        }
    }
    return top;
}

void FrameFocusSaved(Window *w)
{
    Window *top = w;
    while (top->parent && top->parent != Desktop()) {
        top = top->parent;
    }
    // A main window is not recorded as its own last focus, nor is anything in a tree that does not
    // end at the desktop.
    if (top != w && top->parent == Desktop()) {
        Frames().frames[top->hwnd].lastFocus = w->hwnd;
    }
}

void FrameActivationChanged(Window *top)
{
}

} // namespace os2win
