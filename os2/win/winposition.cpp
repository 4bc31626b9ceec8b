/*
 * winposition.cpp --
 *
 *	Positions, sizes, z-order and visibility of windows: WinSetWindowPos
 *	and what it sends (WM_ADJUSTWINDOWPOS before the change,
 *	WM_WINDOWPOSCHANGED after it, and from there WM_SIZE, WM_MOVE,
 *	WM_SHOW), the invalidation changes cause, coordinate mapping and hit
 *	testing.  Coordinates are relative to the parent's lower-left corner,
 *	y up.
 */

#include "winint.h"
#include "os2screen.h"


namespace os2win {

namespace {

// Any flag bit above the low 16 makes SetWindowPosRecord refuse the call with PMERR_INVALID_FLAG
// before it changes the window.
constexpr ULONG KNOWN_SWP = 0xffff;

/* Siblings of top-level windows always clip one another, as overlapping
 * main windows do; below that the WS_CLIPSIBLINGS style decides. */
bool ClipsSiblings(const Window *w)
{
    return (w->style & WS_CLIPSIBLINGS) || w->parent == Desktop();
}

/* The parts of p's visible children above the place "above" that fall
   into an area; origin is p's, area and holes are in desktop
   coordinates. */
void CollectOverlapping(const Window *p, size_t above, POINTL origin,
    const RECTL &area, std::vector<RECTL> &holes)
{
    std::vector<Window *> found;
    // Children store positions relative to p, so the area is shifted into p's coordinates for the
    // search. With origin (100, 50), an area spanning x 120 to 200 is searched as 20 to 100.
    RECTL local = {area.xLeft - origin.x, area.yBottom - origin.y,
        area.xRight - origin.x, area.yTop - origin.y};
    ChildrenMeeting(p, local, above, found);
    for (const Window *s : found) {
        LONG x0 = origin.x + s->x, y0 = origin.y + s->y;
        // Holes are appended, not replaced, so a caller can gather those of several ancestor
        // levels in one vector and subtract them in one go.
        holes.push_back(RectIntersect(RECTL{x0, y0, x0 + s->cx, y0 + s->cy}, area));
    }
}

/* The area of w and its subtree on the screen. */
RectSet SubtreeArea(const Window *w)
{
    // A window that is not on the screen has an empty area. Callers can therefore compare the
    // areas before and after a change without treating showing and hiding as special cases.
    // Children are left in, since the area stands for the whole subtree.
    if (!IsShowing(w)) {
        return RectSet();
    }
    return VisibleRegion(w, ChildClip::NONE);
}

/* Adds to the update regions of w's subtree what of the exposed area
   shows of each window.  share is the part of the area inside w's
   rectangle that its ancestors and the higher siblings clipping it leave
   (desktop coordinates); each child's share is cut from it in z-order,
   so nothing is computed twice for a subtree and windows outside the
   area cost a rectangle test. */
void ExposeIn(Window *w, POINTL origin, const RectSet &share)
{
    if (share.Empty()) {
        return;
    }
    RECTL bounds = share.Bounds();
    /* The visible children the area reaches, top first. */
    std::vector<Window *> found;
    // SIZE_MAX as the place sets no limit in the z-order, so children at every level are
    // considered.
    ChildrenMeeting(w, RECTL{bounds.xLeft - origin.x, bounds.yBottom - origin.y,
        bounds.xRight - origin.x, bounds.yTop - origin.y}, SIZE_MAX, found);
    std::vector<std::pair<Window *, RECTL>> reached;
    reached.reserve(found.size());
    for (Window *c : found) {
        LONG x = origin.x + c->x, y = origin.y + c->y;
        reached.push_back({c, RECTL{x, y, x + c->cx, y + c->cy}});
    }
    RectSet part = share;
    // The children are cut only from what w itself has to repaint. share stays whole, because the
    // children's own shares are taken from it below.
    if ((w->style & WS_CLIPCHILDREN) && !reached.empty()) {
        std::vector<RECTL> holes;
        holes.reserve(reached.size());
        for (const auto &e : reached) {
            holes.push_back(RectIntersect(e.second, bounds));
        }
        part.Subtract(holes);
    }
    if (!part.Empty()) {
        // Everything here is computed in desktop coordinates, while AddToUpdate is given the
        // region relative to w's lower-left corner.
        part.Offset(-origin.x, -origin.y);
        AddToUpdate(w, part);
    }
    /* What the higher children leave, made when a child that clips its
       siblings meets one of them: until then a child's share is the part
       of share inside it. */
    constexpr size_t FEW_ABOVE = 16;
    RectSet rest;
    bool restMade = false;
    for (size_t i = 0; i < reached.size(); i++) {
        Window *c = reached[i].first;
        const RECTL &rect = reached[i].second;
        bool cut = false;
        if (ClipsSiblings(c)) {
            // Using rest is right even if nothing overlaps, so the pairwise test only serves to
            // avoid building it. Once rest exists, or with more than 16 children above, the test
            // is skipped. For x spans A 0-10, B 20-30 and C 5-25, top first, B takes its part of
            // share directly; C meets A, so rest becomes share without A and B, and C gets 10-20.
            cut = restMade || i > FEW_ABOVE;
            for (size_t k = 0; k < i && !cut; k++) {
                cut = !RectIsEmpty(RectIntersect(rect, reached[k].second));
            }
        }
        if (cut && !restMade) {
            rest = share;
            for (size_t k = 0; k < i; k++) {
                rest.Subtract(reached[k].second);
            }
            restMade = true;
        }
        RectSet mine = cut ? rest : share;
        mine.Intersect(rect);
        ExposeIn(c, POINTL{rect.xLeft, rect.yBottom}, mine);
        // Keeps rest equal to share less all children handled so far. A child that does not clip
        // its siblings is subtracted too, since it still covers the lower ones that do.
        if (restMade && i + 1 < reached.size()) {
            rest.Subtract(rect);
        }
    }
}

// The new position comes first and the old one second, the order in which DefaultWindowPosChanged
// reads them. The array is on this stack frame, so a handler must not keep the pointer after it
// returns.
void SendPosChanged(Window *w, const SWP &now, const SWP &old, ULONG awp)
{
    SWP pair[2] = {now, old};
    CallWindowProc(w, WM_WINDOWPOSCHANGED, MPFROMP(pair), MPFROMLONG(awp));
}

// Records the window as it is now, with the given flags joined to its minimize/maximize state.
// hwndInsertBehind is the sibling directly above: children[0] is the top, so a window at place 2
// names children[1], and the top one gives HWND_TOP.
SWP Snapshot(const Window *w, ULONG fl)
{
    SWP s = {};
    s.fl = fl | MinMaxState(w);
    s.x = w->x;
    s.y = w->y;
    s.cx = w->cx;
    s.cy = w->cy;
    s.hwnd = w->hwnd;
    s.hwndInsertBehind = HWND_TOP;
    if (w->parent) {
        long i = long(w->zPos);
        if (i > 0) {
            s.hwndInsertBehind = w->parent->children[i - 1]->hwnd;
        }
    }
    return s;
}

} // namespace

/* The desktop is the graphics engine's screen, sized by its settings. */
SIZEL ScreenSize()
{
    // The query runs once, on the first call. Its result is kept from then on, including the 0 x 0
    // of a failed query.
    static SIZEL size = [] {
        SIZEL s;
        return Os2ScreenQuerySize(&s) ? s : SIZEL{0, 0};
    }();
    return size;
}

// Places w directly below the sibling "behind", or on top if no such sibling is found. w is taken
// out first, so places are counted without it: moving A behind C in [A, B, C] leaves [B, C] and
// then gives [B, C, A]. The insertion iterator is fetched after the erase, which would have
// invalidated it.
void InsertInZOrder(Window *w, HWND behind)
{
    auto &s = w->parent->children;
    auto was = std::find(s.begin(), s.end(), w);
    bool linked = was != s.end();
    if (linked) {
        s.erase(was);
    }
    auto at = s.begin();
    if (behind == HWND_BOTTOM) {
        at = s.end();
    } else if (behind != HWND_TOP) {
        auto it = std::find_if(s.begin(), s.end(),
            [behind](const Window *c) { return c->hwnd == behind; });
        at = it == s.end() ? s.begin() : it + 1;
    }
    s.insert(at, w);
    // A window already in the list is only a reordering for the parent; one that was not there is
    // reported as a new child.
    if (linked) {
        ChildrenReordered(w->parent);
    } else {
        ChildLinked(w);
    }
}

// True only if w and all its ancestors, the desktop included, have WS_VISIBLE and the parent chain
// really reaches the desktop.
bool IsShowing(const Window *w)
{
    const Window *desktop = Desktop();
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (w == desktop) {
            return true;
        }
    }
    /* Under the object window or unlinked: never on the screen. */
    return false;
}

// Adds up the parent-relative positions from w upward and stops before adding the desktop's own.
POINTL DesktopOrigin(const Window *w)
{
    POINTL p = {0, 0};
    const Window *desktop = Desktop();
    for (; w && w != desktop; w = w->parent) {
        p.x += w->x;
        p.y += w->y;
    }
    return p;
}

RECTL DesktopRect(const Window *w)
{
    POINTL o = DesktopOrigin(w);
    return RECTL{o.x, o.y, o.x + w->cx, o.y + w->cy};
}

RECTL RectInParent(const Window *w)
{
    return RECTL{w->x, w->y, w->x + w->cx, w->y + w->cy};
}

/* The window's rectangle cut by its ancestors' (and the area) first, then
   everything that covers it taken away at once: the higher siblings of w
   and of each ancestor where siblings clip, and w's children if asked. */
ChildClip ChildClipOf(const Window *w)
{
    // Gives the childClip argument for VisibleRegion that matches the window's own style.
    return (w->style & WS_CLIPCHILDREN) ? ChildClip::CUT : ChildClip::NONE;
}

// The result and the optional limit "within" are both in desktop coordinates; a null limit means
// the whole window.
RectSet VisibleRegion(const Window *w, ChildClip childClip, const RECTL *within)
{
    if (!IsShowing(w)) {
        return RectSet();
    }
    const Window *desktop = Desktop();
    RECTL cut = DesktopRect(w);
    if (within) {
        cut = RectIntersect(cut, *within);
    }
    // The walk ends below the desktop, so the region may reach past the screen's edges.
    // ExposeDesktopArea makes that last cut itself.
    for (const Window *a = w->parent; a && a != desktop && !RectIsEmpty(cut); a = a->parent) {
        cut = RectIntersect(cut, DesktopRect(a));
    }
    if (RectIsEmpty(cut)) {
        return RectSet();
    }
    std::vector<RECTL> holes;
    // A window above an ancestor covers w just as one above w does, so every level adds its higher
    // siblings. Each level is judged by its own clipping rule.
    for (const Window *a = w; a && a != desktop; a = a->parent) {
        if (a->parent && ClipsSiblings(a)) {
            CollectOverlapping(a->parent, a->zPos, DesktopOrigin(a->parent), cut, holes);
        }
    }
    if (childClip == ChildClip::CUT) {
        CollectOverlapping(w, SIZE_MAX, DesktopOrigin(w), cut, holes);
    }
    RectSet region(cut);
    if (!holes.empty()) {
        region.Subtract(holes);
    }
    return region;
}

void ExposeDesktopArea(const RectSet &area)
{
    if (area.Empty()) {
        return;
    }
    Window *desktop = Desktop();
    if (!(desktop->style & WS_VISIBLE)) {
        return;
    }
    // ExposeIn expects a share already limited to the window's rectangle, so the area is cut to
    // the desktop before the descent starts.
    RectSet share = area;
    share.Intersect(DesktopRect(desktop));
    ExposeIn(desktop, POINTL{0, 0}, share);
}

// The area is measured while w still shows. Its visible bit is then cleared so that the exposure
// reaches the windows behind instead of w, and RefreshWindowSpaces runs while w counts as hidden.
// The style is put back at the end, so IsShowing gives its earlier answer again afterwards.
void RemoveFromScreen(Window *w)
{
    RectSet area = SubtreeArea(w);
    if (area.Empty()) {
        return;
    }
    ULONG style = w->style;
    w->style &= ~ULONG(WS_VISIBLE);
    ExposeDesktopArea(area);
    RefreshWindowSpaces();
    w->style = style;
}

void ShowWindowRecord(Window *w, Visibility visibility)
{
    // The zero position, size and place are ignored, because no move, size or z-order flag goes
    // with them.
    SetWindowPosRecord(w, 0, 0, 0, 0, 0,
        visibility == Visibility::SHOWN ? SWP_SHOW : SWP_HIDE);
}

void SetWindowStyle(Window *w, ULONG style)
{
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool visible = (style & WS_VISIBLE) != 0;
    // Must be taken before the style is replaced: once the visible bit is gone the area would be
    // empty and nothing behind w would be repainted.
    RectSet before = SubtreeArea(w);
    w->style = style;
    // Other style bits are stored without any repaint. Unlike SetWindowPosRecord, this function
    // sends no position messages itself.
    if (wasVisible == visible) {
        return;
    }
    RefreshWindowSpaces();
    if (visible) {
        ExposeWindow(w);
    } else {
        ExposeDesktopArea(before);
        DiscardSubtreeUpdate(w);
    }
}

void DefaultWindowPosChanged(Window *w, MPARAM mp1, MPARAM mp2)
{
    const SWP *pair = static_cast<const SWP *>(PVOIDFROMMP(mp1));
    if (!pair) {
        return;
    }
    SWP now = pair[0], old = pair[1];
    // A handler of the messages below may destroy the window, so they are sent by handle. The
    // look-up before WM_MOVE comes ahead of the class test in the condition, so w is not read once
    // its handle is gone.
    HWND h = w->hwnd;
    if ((now.fl & SWP_SIZE) && (now.cx != old.cx || now.cy != old.cy)) {
        WinSendMsg(h, WM_SIZE, MPFROM2SHORT(old.cx, old.cy),
            MPFROM2SHORT(now.cx, now.cy));
    }
    if ((now.fl & (SWP_MOVE | SWP_SIZE)) && (now.x != old.x || now.y != old.y)
        && LookUpQuietly(h) && (w->cls->style & CS_MOVENOTIFY)) {
        WinSendMsg(h, WM_MOVE, MPVOID, MPVOID);
    }
    // Depends on the flag alone, so showing a window that is already visible sends WM_SHOW again.
    if (now.fl & (SWP_SHOW | SWP_HIDE)) {
        WinSendMsg(h, WM_SHOW, MPFROMLONG((now.fl & SWP_SHOW) != 0), MPVOID);
    }
}

// The common path for moving, sizing, restacking, showing and hiding. Arguments are checked first,
// then the window procedure may adjust the request, then the record changes, and the areas before
// and after are compared to decide what to repaint. Activation and WM_WINDOWPOSCHANGED come last,
// when the new state is in place.
bool SetWindowPosRecord(Window *w, HWND behind, LONG x, LONG y, LONG cx,
    LONG cy, ULONG fl)
{
    if (w == Desktop() || w == ObjectWindow() || !w->parent) {
        return Fail(PMERR_INVALID_HWND, false);
    }
    if (fl & ~KNOWN_SWP) {
        return Fail(PMERR_INVALID_FLAG, false);
    }
    // A named window must be another child of the same parent, since the place is looked up in
    // that parent's list.
    if ((fl & SWP_ZORDER) && behind != HWND_TOP && behind != HWND_BOTTOM) {
        Window *b = LookUp(behind);
        if (!b || b->parent != w->parent || b == w) {
            return Fail(PMERR_INVALID_HWND, false);
        }
    }
    // Taken before the first message, so that w can still be asked whether it is alive after a
    // handler has destroyed it.
    WindowRef hold = Hold(w);
    SWP want = {};
    want.fl = fl;
    // Fields without their flag are filled with current values. The handler thus sees a complete
    // position, and the later comparisons find no change in them.
    want.x = (fl & SWP_MOVE) ? x : w->x;
    want.y = (fl & SWP_MOVE) ? y : w->y;
    want.cx = (fl & SWP_SIZE) ? cx : w->cx;
    want.cy = (fl & SWP_SIZE) ? cy : w->cy;
    want.hwnd = w->hwnd;
    want.hwndInsertBehind = behind;
    ApplyMinMax(w, want);
    if (!(want.fl & SWP_NOADJUST) && (want.fl & (SWP_SIZE | SWP_MOVE))) {
        CallWindowProc(w, WM_ADJUSTWINDOWPOS, MPFROMP(&want), MPVOID);
        if (!IsAlive(w)) {
            return Fail(PMERR_INVALID_HWND, false);
        }
    }
    // The handler was given a pointer to want and may have changed the flags too, so from here on
    // want counts, not the arguments.
    fl = want.fl;
    SWP old = Snapshot(w, 0);

    RectSet before = SubtreeArea(w);
    bool sized = (fl & SWP_SIZE) && (want.cx != w->cx || want.cy != w->cy);
    // x and y are stored under either flag, so a request to size alone can still move the window
    // if its position was adjusted.
    bool moved = (fl & (SWP_MOVE | SWP_SIZE))
        && (want.x != w->x || want.y != w->y);
    if (fl & (SWP_MOVE | SWP_SIZE)) {
        w->x = want.x;
        w->y = want.y;
        // A negative size is stored as 0.
        w->cx = std::max<LONG>(want.cx, 0);
        w->cy = std::max<LONG>(want.cy, 0);
        ChildMoved(w);
    }
    if (fl & SWP_ZORDER) {
        InsertInZOrder(w, want.hwndInsertBehind);
    }
    if (fl & SWP_SHOW) {
        w->style |= WS_VISIBLE;
    } else if (fl & SWP_HIDE) {
        w->style &= ~ULONG(WS_VISIBLE);
    }
    CommitMinMax(w, want);
    RectSet after = SubtreeArea(w);

    // What w no longer covers is repainted by the windows behind it. Moving a window from x 0-100
    // to 30-130 uncovers 0-30. This happens even with SWP_NOREDRAW, which holds back only the
    // window's own redraw.
    RectSet uncovered = before;
    uncovered.Subtract(after);
    ExposeDesktopArea(uncovered);
    if (!IsShowing(w)) {
        DiscardSubtreeUpdate(w);
    } else if (!(fl & SWP_NOREDRAW)) {
        if (moved || sized) {
            /* Bits are not carried along: the window redraws where it is
             * now.  A grown window redraws in full too, which is safe. */
            ExposeDesktopArea(after);
        } else {
            // With position and size unchanged, only newly visible parts need painting. If a
            // raised window had shown x 0-60 of 0-100, just 60-100 is exposed.
            RectSet gained = after;
            gained.Subtract(before);
            ExposeDesktopArea(gained);
        }
    }
    ULONG awp = 0;
    // A frame shown on the desktop while no window is active becomes active even if the caller did
    // not ask for it.
    bool firstShown = (fl & SWP_SHOW) && w->parent == Desktop() && IsFrame(w)
        && !ActiveWindow();
    if ((fl & (SWP_ACTIVATE | SWP_FOCUSACTIVATE)) || firstShown) {
        ActivateFrameOf(w);
        awp |= AWP_ACTIVATE;
    } else if (fl & (SWP_DEACTIVATE | SWP_FOCUSDEACTIVATE)) {
        DeactivateFrameOf(w);
        awp |= AWP_DEACTIVATE;
    }
    if (fl & SWP_HIDE) {
        SubtreeHidden(w);
    }
    RefreshWindowSpaces();
    SWP now = Snapshot(w, fl);
    // After a z-order change the message reports the place asked for, such as HWND_BOTTOM, rather
    // than the neighbour Snapshot found.
    now.hwndInsertBehind = (fl & SWP_ZORDER) ? want.hwndInsertBehind
                                             : now.hwndInsertBehind;
    SendPosChanged(w, now, old, awp);
    return true;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y,
    LONG cx, LONG cy, ULONG fl)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    return SetWindowPosRecord(w, hwndInsertBehind, x, y, cx, cy, fl);
}

// Entries are applied one after another, each with its own messages. A failing entry does not stop
// the later ones or undo the earlier ones; it only turns the result to FALSE. A null array is
// accepted when the count is 0.
BOOL OS2API WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp)
{
    if (!pswp && cswp) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    BOOL ok = TRUE;
    for (ULONG i = 0; i < cswp; i++) {
        const SWP &s = pswp[i];
        if (!WinSetWindowPos(s.hwnd, s.hwndInsertBehind, s.x, s.y, s.cx, s.cy,
                s.fl)) {
            ok = FALSE;
        }
    }
    return ok;
}

BOOL OS2API WinQueryWindowPos(HWND hwnd, PSWP pswp)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    if (!pswp) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    *pswp = SWP{};
    // fl holds only the minimize/maximize state here, not the flags of an earlier call. The window
    // behind which this one lies is found as in Snapshot.
    pswp->fl = MinMaxState(w);
    pswp->x = w->x;
    pswp->y = w->y;
    pswp->cx = w->cx;
    pswp->cy = w->cy;
    pswp->hwnd = w->hwnd;
    pswp->hwndInsertBehind = HWND_TOP;
    if (w->parent) {
        long i = long(w->zPos);
        if (i > 0) {
            pswp->hwndInsertBehind = w->parent->children[i - 1]->hwnd;
        }
    }
    return TRUE;
}

BOOL OS2API WinShowWindow(HWND hwnd, BOOL fShow)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    if (w == Desktop() || w == ObjectWindow()) {
        return Fail(PMERR_INVALID_HWND, FALSE);
    }
    return SetWindowPosRecord(w, 0, 0, 0, 0, 0, fShow ? SWP_SHOW : SWP_HIDE);
}

// A window with WS_VISIBLE under a hidden ancestor is reported as not visible.
BOOL OS2API WinIsWindowVisible(HWND hwnd)
{
    Window *w = LookUpQuietly(hwnd);
    return w && IsShowing(w);
}

BOOL OS2API WinEnableWindow(HWND hwnd, BOOL fEnable)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    bool was = !(w->style & WS_DISABLED);
    if (fEnable) {
        w->style &= ~ULONG(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
    }
    // WM_ENABLE is sent only on a real change, and after the style is updated, so a handler that
    // asks sees the new state.
    if (was != bool(fEnable)) {
        CallWindowProc(w, WM_ENABLE, MPFROMLONG(fEnable ? 1 : 0), MPVOID);
    }
    return TRUE;
}

BOOL OS2API WinIsWindowEnabled(HWND hwnd)
{
    Window *w = LookUpQuietly(hwnd);
    // Looks at the window's own bit only; a disabled parent does not count.
    return w && !(w->style & WS_DISABLED);
}

BOOL OS2API WinQueryWindowRect(HWND hwnd, PRECTL prclDest)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    if (!prclDest) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    *prclDest = RECTL{0, 0, w->cx, w->cy};
    return TRUE;
}

// A zero handle stands for the desktop. Points are shifted by the difference of the two origins:
// from a window at (100, 50) to one at (30, 20), the point (5, 5) becomes (75, 35).
BOOL OS2API WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl,
    LONG cwpt)
{
    Window *from = hwndFrom ? LookUp(hwndFrom) : Desktop();
    Window *to = hwndTo ? LookUp(hwndTo) : Desktop();
    if (!from || !to) {
        return FALSE;
    }
    if (cwpt < 0 || (cwpt > 0 && !prgptl)) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    POINTL a = DesktopOrigin(from), b = DesktopOrigin(to);
    for (LONG i = 0; i < cwpt; i++) {
        prgptl[i].x += a.x - b.x;
        prgptl[i].y += a.y - b.y;
    }
    return TRUE;
}

HWND OS2API WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    if (!pptl) {
        return Fail(PMERR_INVALID_PARAMETERS, HWND(0));
    }
    // The point arrives relative to hwnd, while HitTest is given desktop coordinates.
    POINTL o = DesktopOrigin(w);
    Window *hit = HitTest(w, POINTL{pptl->x + o.x, pptl->y + o.y},
        fChildren ? Search::DESCENDANTS : Search::WINDOW);
    return hit ? hit->hwnd : 0;
}

BOOL OS2API WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom,
    LONG xRight, LONG yTop)
{
    if (!prcl) {
        return FALSE;
    }
    *prcl = RECTL{xLeft, yBottom, xRight, yTop};
    return TRUE;
}

BOOL OS2API WinSetRectEmpty(HAB hab, PRECTL prcl)
{
    return WinSetRect(hab, prcl, 0, 0, 0, 0);
}

// A null rectangle counts as empty.
BOOL OS2API WinIsRectEmpty(HAB hab, const RECTL *prcl)
{
    return !prcl || RectIsEmpty(*prcl);
}

BOOL OS2API WinPtInRect(HAB hab, const RECTL *prcl, const POINTL *pptl)
{
    return prcl && pptl && RectContains(*prcl, pptl->x, pptl->y);
}

// The destination is written even when the rectangles do not meet; the result tells whether
// anything is left.
BOOL OS2API WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL *prcl1,
    const RECTL *prcl2)
{
    if (!prclDst || !prcl1 || !prcl2) {
        return FALSE;
    }
    *prclDst = RectIntersect(*prcl1, *prcl2);
    return !RectIsEmpty(*prclDst);
}

// The result is the smallest rectangle around both, not their exact area: x spans 0-10 and 20-30
// give 0-30, gap included.
BOOL OS2API WinUnionRect(HAB hab, PRECTL prclDst, const RECTL *prcl1,
    const RECTL *prcl2)
{
    if (!prclDst || !prcl1 || !prcl2) {
        return FALSE;
    }
    RectSet s(*prcl1);
    s.Unite(*prcl2);
    *prclDst = s.Bounds();
    return !RectIsEmpty(*prclDst);
}

BOOL OS2API WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy)
{
    if (!prcl) {
        return FALSE;
    }
    prcl->xLeft += cx;
    prcl->xRight += cx;
    prcl->yBottom += cy;
    prcl->yTop += cy;
    return TRUE;
}

// Each edge moves outward by the amount, so 10-20 grown by 3 becomes 7-23. Negative amounts shrink
// it without a limit: by -6 it becomes 16-14, with its edges crossed.
BOOL OS2API WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy)
{
    if (!prcl) {
        return FALSE;
    }
    prcl->xLeft -= cx;
    prcl->xRight += cx;
    prcl->yBottom -= cy;
    prcl->yTop += cy;
    return TRUE;
}

BOOL OS2API WinCopyRect(HAB hab, PRECTL prclDst, const RECTL *prclSrc)
{
    if (!prclDst || !prclSrc) {
        return FALSE;
    }
    *prclDst = *prclSrc;
    return TRUE;
}

// Compares the edges themselves, so two empty rectangles at different places are not equal.
BOOL OS2API WinEqualRect(HAB hab, const RECTL *prcl1, const RECTL *prcl2)
{
    return prcl1 && prcl2 && prcl1->xLeft == prcl2->xLeft
        && prcl1->yBottom == prcl2->yBottom && prcl1->xRight == prcl2->xRight
        && prcl1->yTop == prcl2->yTop;
}

OS2_EXTERN_C_END
