/*
 * winpaint.cpp --
 *
 *	Update regions and invalidation.  A window with a non-empty update
 *	region receives WM_PAINT when its queue has nothing else; the region
 *	stays until it is validated (WinBeginPaint, WinValidateRect or the
 *	default WM_PAINT).  Newly exposed areas are not erased.
 */

#include "winint.h"
#include "os2screen.h"
#include "pmgpi.h"
#include "../gpi/gpiint.h"

#include <map>

namespace os2win {

namespace {

/* A presentation space handed out for a window.  Its clip follows the
 * window: what shows of it, narrowed to the paint region between
 * WinBeginPaint and WinEndPaint. */
struct WindowSpace {
    // Kept as a handle, not a pointer, so that ApplyClip can find out that the window has since
    // been destroyed.
    HWND hwnd;
    bool ownedByPaint; /* made by WinBeginPaint, destroyed by WinEndPaint */
    bool painting;
    bool whole;        /* WinGetScreenPS: the whole screen, unclipped */
    // Meaningful only while painting is set. It is in window coordinates, so it stays right if the
    // window moves during the paint.
    RectSet paintRegion; /* window coordinates */
};

using SpaceTable = HandleTable<HPS, WindowSpace>;

SpaceTable &Spaces()
{
    static SpaceTable *t = new SpaceTable;
    return *t;
}

/* The clip a window's space has now (desktop coordinates). */
RectSet ClipNow(Window *w, const WindowSpace &s, POINTL o)
{
    if (s.painting) {
        RectSet region = s.paintRegion;
        region.Offset(o.x, o.y);
        RECTL bounds = region.Bounds();
        RectSet clip = VisibleRegion(w, ChildClipOf(w), &bounds);
        clip.Intersect(region);
        return clip;
    }
    return VisibleRegion(w, ChildClipOf(w));
}

/* known, when given, is the clip just computed by the caller (desktop
   coordinates). */
void ApplyClip(HPS hps, const WindowSpace &s, const RectSet *known = nullptr)
{
    Window *w = LookUpQuietly(s.hwnd);
    if (s.whole) {
        SIZEL screen = ScreenSize();
        RECTL all = {0, 0, screen.cx, screen.cy};
        Os2ScreenSetPSClip(hps, 0, 0, &all, 1);
        return;
    }
    if (!w) {
        // The window is gone, so the space gets an empty list of rectangles, just as a completely
        // hidden window would.
        Os2ScreenSetPSClip(hps, 0, 0, nullptr, 0);
        return;
    }
    POINTL o = DesktopOrigin(w);
    RectSet computed;
    if (!known) {
        computed = ClipNow(w, s, o);
        known = &computed;
    }
    const auto &r = known->Rects();
    Os2ScreenSetPSClip(hps, o.x, o.y, r.data(), ULONG(r.size()));
}

/* A space of w's made with the clip the caller has just computed. */
HPS NewWindowSpace(Window *w, WindowSpace s, const RectSet &clip)
{
    EnsureDesktopPainted();
    POINTL o = DesktopOrigin(w);
    const auto &r = clip.Rects();
    HPS hps = Os2ScreenCreatePS(o.x, o.y, r.data(), ULONG(r.size()));
    if (!hps) {
        return 0;
    }
    Spaces().Insert(hps, std::move(s));
    return hps;
}

HPS NewWindowSpace(Window *w, WindowSpace s)
{
    EnsureDesktopPainted();
    HPS hps = Os2ScreenCreatePS(0, 0, nullptr, 0);
    if (!hps) {
        return 0;
    }
    // Reads s, so it has to come before the std::move into the table. Until this call the space
    // has an empty clip.
    ApplyClip(hps, s);
    Spaces().Insert(hps, std::move(s));
    return hps;
}

// Copies the entry out and removes it, which makes a second release of the same handle fail in
// WinReleasePS instead of destroying the space twice.
bool ForgetSpace(HPS hps, WindowSpace *out)
{
    auto e = Spaces().Lock(hps);
    if (e == nullptr) {
        return false;
    }
    *out = *e;
    e.Erase();
    return true;
}

// All changes to w->update in this file go through here, because paintCount must equal the number
// of the queue's windows that have something to paint. Only a change between empty and non-empty
// counts: growing a region from one rectangle to two changes nothing, while the first rectangle
// adds 1 and wakes the queue.
void SetUpdate(Window *w, RectSet region)
{
    bool had = !w->update.Empty();
    w->update = std::move(region);
    bool has = !w->update.Empty();
    if (had != has) {
        NotePaintPending(w, has);
    }
    if (w->queue && had != has) {
        w->queue->paintCount += has ? 1 : -1;
        if (has) {
            WakeQueue(*w->queue);
        }
    }
}

/* The part of a window-coordinate area that shows of w itself. */
RectSet ShowingPart(const Window *w, const RECTL &area)
{
    POINTL o = DesktopOrigin(w);
    RECTL within = {os2gpi::AddClamped(area.xLeft, o.x), os2gpi::AddClamped(area.yBottom, o.y),
        os2gpi::AddClamped(area.xRight, o.x), os2gpi::AddClamped(area.yTop, o.y)};
    RectSet vis = VisibleRegion(w, ChildClipOf(w), &within);
    vis.Offset(-o.x, -o.y);
    return vis;
}

/* Whether invalidating or validating a window does the same to all its
   descendants (fIncludeChildren). */
enum class Children { EXCLUDED, INCLUDED };

Children ChildrenIf(BOOL fIncludeChildren)
{
    return fIncludeChildren ? Children::INCLUDED : Children::EXCLUDED;
}

void InvalidateTree(Window *w, const RECTL &area, Children children)
{
    AddToUpdate(w, ShowingPart(w, area));
    /* Children inside a parent without WS_CLIPCHILDREN are part of what
     * the parent draws over, so they go along. */
    if (children == Children::EXCLUDED && (w->style & WS_CLIPCHILDREN)) {
        return;
    }
    for (Window *c : w->children) {
        // Converts to the child's coordinates. An area of (10, 10, 50, 50) and a child at (20, 5)
        // give (-10, 5, 30, 45); parts outside the child are harmless, since ShowingPart keeps
        // only what shows of it.
        RECTL sub = {area.xLeft - c->x, area.yBottom - c->y,
            area.xRight - c->x, area.yTop - c->y};
        InvalidateTree(c, sub, children);
    }
}

// A null area validates everything. Unlike InvalidateTree, excluding the children stops here even
// when the window lacks WS_CLIPCHILDREN.
void ValidateTree(Window *w, const RECTL *area, Children children)
{
    // Works on a copy: SetUpdate compares the old region with the new one, and editing w->update
    // in place would hide the change to empty and leave paintCount too high.
    RectSet rest = w->update;
    if (area) {
        rest.Subtract(*area);
    } else {
        rest.Clear();
    }
    SetUpdate(w, std::move(rest));
    if (children == Children::EXCLUDED) {
        return;
    }
    for (Window *c : w->children) {
        if (area) {
            RECTL sub = {area->xLeft - c->x, area->yBottom - c->y,
                area->xRight - c->x, area->yTop - c->y};
            ValidateTree(c, &sub, Children::INCLUDED);
        } else {
            ValidateTree(c, nullptr, Children::INCLUDED);
        }
    }
}

/* Regions are read and set through a space of the desktop. */
bool RegionRects(HRGN hrgn, std::vector<RECTL> &out)
{
    HPS hps = Os2ScreenCreatePS(0, 0, nullptr, 0);
    if (!hps) {
        return false;
    }
    bool ok = true;
    RECTL batch[64];
    // Rectangle numbers start at 1 and come in batches of 64. For 150 rectangles the starts are 1,
    // 65 and 129, and the last batch of 22 ends the loop; with exactly 128 a third, empty batch
    // does. A failed query ends it too and returns false.
    for (ULONG start = 1; ok;) {
        RGNRECT info = {start, 64, 0, RECTDIR_LFRT_BOTTOP};
        ok = GpiQueryRegionRects(hps, hrgn, nullptr, &info, batch);
        if (ok) {
            out.insert(out.end(), batch, batch + info.crcReturned);
        }
        if (info.crcReturned < 64) {
            break;
        }
        start += 64;
    }
    Os2ScreenDestroyPS(hps);
    return ok;
}

LONG SetRegionRects(HRGN hrgn, const RectSet &set)
{
    HPS hps = Os2ScreenCreatePS(0, 0, nullptr, 0);
    const auto &r = set.Rects();
    bool ok = hps && GpiSetRegion(hps, hrgn, LONG(r.size()), r.data());
    if (hps) {
        Os2ScreenDestroyPS(hps);
    }
    if (!ok) {
        return RGN_ERROR;
    }
    // The region's kind follows from the number of rectangles: none, one or more.
    return r.empty() ? RGN_NULL : r.size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

} // namespace

// Gives each space on record the clip its window has now, needed whenever positions or visibility
// change. The entries are copied first, so that the table is not held locked during the clip
// calls.
void RefreshWindowSpaces()
{
    std::vector<std::pair<HPS, WindowSpace>> all;
    {
        SpaceTable &t = Spaces();
        auto held = t.LockAll();
        all.assign(t.records.begin(), t.records.end());
    }
    for (auto &entry : all) {
        ApplyClip(entry.first, entry.second);
    }
}

void AddToUpdate(Window *w, const RectSet &area)
{
    // The desktop keeps no update region here; its area is painted at once.
    if (w == Desktop()) {
        PaintDesktopArea(area);
        return;
    }
    // A window without a queue has nobody to deliver WM_PAINT to, so nothing is recorded for it.
    if (area.Empty() || !w->queue) {
        return;
    }
    if (w->update.Empty()) {
        SetUpdate(w, area);
        return;
    }
    RectSet region = w->update;
    region.Unite(area);
    SetUpdate(w, std::move(region));
}

void ExposeWindow(Window *w)
{
    if (IsShowing(w)) {
        InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, Children::INCLUDED);
    }
}

// Goes through SetUpdate for each window, so that the queues' paint counts drop along with the
// regions.
void DiscardSubtreeUpdate(Window *w)
{
    SetUpdate(w, RectSet());
    for (Window *c : w->children) {
        DiscardSubtreeUpdate(c);
    }
}

void DiscardPaintState(Window *w)
{
    SetUpdate(w, RectSet());
}

// Validates without drawing. If the region stayed, the window would be sent WM_PAINT again and
// again.
void DefaultPaint(Window *w)
{
    SetUpdate(w, RectSet());
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API WinInvalidateRect(HWND hwnd, const RECTL *prcl,
    BOOL fIncludeChildren)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    // For the desktop fIncludeChildren plays no part; the area goes to ExposeDesktopArea.
    if (w == Desktop()) {
        RECTL all = {0, 0, w->cx, w->cy};
        ExposeDesktopArea(RectSet(prcl ? *prcl : all));
        return TRUE;
    }
    // A window that is not showing records nothing, yet the call succeeds.
    if (IsShowing(w)) {
        InvalidateTree(w, prcl ? *prcl : RECTL{0, 0, w->cx, w->cy},
            ChildrenIf(fIncludeChildren));
    }
    return TRUE;
}

BOOL OS2API WinValidateRect(HWND hwnd, const RECTL *prcl,
    BOOL fIncludeChildren)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    ValidateTree(w, prcl, ChildrenIf(fIncludeChildren));
    return TRUE;
}

BOOL OS2API WinQueryUpdateRect(HWND hwnd, PRECTL prcl)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    if (prcl) {
        *prcl = w->update.Bounds();
    }
    return !w->update.Empty();
}

BOOL OS2API WinUpdateWindow(HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    // The window procedures called below may destroy windows, this one included; the hold keeps w
    // usable until the end.
    WindowRef hold = Hold(w);
    if (!w->update.Empty()) {
        CallWindowProc(w, WM_PAINT, MPVOID, MPVOID);
    }
    // Handles are copied first because painting may add or remove children while the loop runs;
    // each is looked up again before its turn.
    std::vector<HWND> children;
    for (Window *c : w->children) {
        children.push_back(c->hwnd);
    }
    for (HWND c : children) {
        if (LookUpQuietly(c)) {
            WinUpdateWindow(c);
        }
    }
    return TRUE;
}

HPS OS2API WinGetPS(HWND hwnd)
{
    Window *w = hwnd ? LookUp(hwnd) : Desktop();
    if (!w) {
        return 0;
    }
    return NewWindowSpace(w, WindowSpace{w->hwnd, false, false, false, RectSet()});
}

HPS OS2API WinGetScreenPS(HWND hwndDesktop)
{
    // Has to precede Desktop() in the next statement.
    InitializeDesktop();
    return NewWindowSpace(Desktop(), WindowSpace{HWND_DESKTOP, false, false, true, RectSet()});
}

BOOL OS2API WinReleasePS(HPS hps)
{
    WindowSpace s;
    if (!ForgetSpace(hps, &s)) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    return Os2ScreenDestroyPS(hps);
}

HPS OS2API WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint)
{
    Window *w = hwnd ? LookUp(hwnd) : Desktop();
    if (!w) {
        return 0;
    }
    // What gets painted is the part of the update region that shows now. Hidden parts are dropped
    // with the rest of the region on the SetUpdate line.
    RectSet region = ShowingPart(w, RECTL{0, 0, w->cx, w->cy});
    region.Intersect(w->update);
    // Cleared before the caller draws, so an area invalidated during the paint is kept for the
    // next WM_PAINT.
    SetUpdate(w, RectSet());
    if (prclPaint) {
        *prclPaint = region.Bounds();
    }
    /* The region shows of w: it is the space's clip as it stands. */
    POINTL o = DesktopOrigin(w);
    RectSet clip = region;
    // Desktop coordinates for the clip: a region of (0, 0, 50, 50) in a window at (30, 40) becomes
    // (30, 40, 80, 90). The rectangle handed to the caller stays in window coordinates.
    clip.Offset(o.x, o.y);
    if (!hps) {
        return NewWindowSpace(w, WindowSpace{w->hwnd, true, true, false, std::move(region)}, clip);
    }
    // A space the caller got from WinGetPS is narrowed for the length of the paint and widened
    // again by WinEndPaint. One not in the table is returned with its clip untouched.
    auto e = Spaces().Lock(hps);
    if (e != nullptr) {
        e->painting = true;
        e->paintRegion = region;
        WindowSpace s = *e;
        e.Unlock();
        ApplyClip(hps, s, &clip);
    }
    return hps;
}

BOOL OS2API WinEndPaint(HPS hps)
{
    auto e = Spaces().Lock(hps);
    if (e == nullptr) {
        /* A space of the application's own: nothing was changed. */
        return TRUE;
    }
    // A space made by WinBeginPaint ends here, while one supplied by the caller lives on until
    // WinReleasePS.
    if (e->ownedByPaint) {
        e.Erase();
        e.Unlock();
        return Os2ScreenDestroyPS(hps);
    }
    // Cleared before the copy is taken, so that ApplyClip computes the full visible region instead
    // of the paint region.
    e->painting = false;
    WindowSpace s = *e;
    e.Unlock();
    ApplyClip(hps, s);
    return TRUE;
}

BOOL OS2API WinFillRect(HPS hps, const RECTL *prcl, LONG lColor)
{
    if (!prcl) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    LONG oldColor = GpiQueryColor(hps);
    POINTL oldPos;
    if (oldColor == CLR_ERROR || !GpiQueryCurrentPosition(hps, &oldPos)) {
        return FALSE;
    }
    if (!GpiSetColor(hps, lColor)) {
        return FALSE;
    }
    bool ok = true;
    // An empty rectangle draws nothing and succeeds. It must be skipped, since the box below
    // includes its corner points and would still mark pixels.
    if (!RectIsEmpty(*prcl)) {
        POINTL from = {prcl->xLeft, prcl->yBottom};
        // The right and top edges are outside a RECTL but inside a GpiBox: (0, 0, 10, 10) is drawn
        // from (0, 0) to (9, 9).
        POINTL to = {prcl->xRight - 1, prcl->yTop - 1};
        ok = GpiMove(hps, &from) && GpiBox(hps, DRO_FILL, &to, 0, 0) != GPI_ERROR;
    }
    // Colour and position are put back even when drawing failed, so the caller's space keeps its
    // state.
    GpiSetColor(hps, oldColor);
    GpiSetCurrentPosition(hps, &oldPos);
    return ok;
}

HDC OS2API WinOpenWindowDC(HWND hwnd)
{
    if (!LookUp(hwnd)) {
        return 0;
    }
    return Os2ScreenDC();
}

LONG OS2API WinRealizePalette(HWND hwnd, HPS hps, PULONG pcclr)
{
    if (hwnd && !LookUp(hwnd)) {
        return PAL_ERROR;
    }
    LONG changed = Os2ScreenRealizePalette(hps, pcclr);
    if (changed > 0) {
        for (Window *c : Desktop()->children) {
            if (IsFrame(c)) {
                WinSendMsg(c->hwnd, WM_REALIZEPALETTE, MPVOID, MPVOID);
            }
        }
    }
    return changed;
}

BOOL OS2API WinShowCursor(HWND hwnd, BOOL fShow)
{
    return FALSE;
}

BOOL OS2API WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren)
{
    if (!hrgn) {
        return WinInvalidateRect(hwnd, nullptr, fIncludeChildren);
    }
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    std::vector<RECTL> rects;
    // All rectangles are read before the first is used, so a region that cannot be read
    // invalidates nothing.
    if (!RegionRects(hrgn, rects)) {
        return FALSE;
    }
    for (const RECTL &r : rects) {
        WinInvalidateRect(hwnd, &r, fIncludeChildren);
    }
    return TRUE;
}

// Copies the region out; it stays pending until it is validated.
LONG OS2API WinQueryUpdateRegion(HWND hwnd, HRGN hrgn)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return RGN_ERROR;
    }
    return SetRegionRects(hrgn, w->update);
}

LONG OS2API WinScrollWindow(HWND hwnd, LONG dx, LONG dy,
    const RECTL *prclScroll, const RECTL *prclClip, HRGN hrgnUpdate,
    PRECTL prclUpdate, ULONG rgfsw)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return RGN_ERROR;
    }
    RECTL all = {0, 0, w->cx, w->cy};
    RECTL clipArea = prclClip ? RectIntersect(*prclClip, all) : all;
    RECTL area = prclScroll ? RectIntersect(*prclScroll, clipArea) : clipArea;
    /* The bits that show inside the area land wherever the clip rectangle
       (the whole window without one) shows; what is left to be redrawn is
       the rest of the area and of its destination. */
    RectSet visible = ShowingPart(w, clipArea);
    // Only bits visible now can be copied. Where the source is covered by another window, the
    // destination stays in uncovered and is redrawn instead.
    RectSet shown = ShowingPart(w, area);
    RectSet moved = shown;
    moved.Offset(dx, dy);
    RectSet target = moved;
    target.Intersect(visible);
    // Example: a fully visible 100 by 100 window scrolled by dy = 10 has target (0, 10, 100, 100).
    // Area and destination together, cut to what is visible and less the target, leave the strip
    // (0, 0, 100, 10) at the bottom.
    RectSet uncovered(area);
    RECTL destination = area;
    destination.xLeft += dx;
    destination.xRight += dx;
    destination.yBottom += dy;
    destination.yTop += dy;
    uncovered.Unite(destination);
    uncovered.Intersect(visible);
    uncovered.Subtract(target);

    POINTL o = DesktopOrigin(w);
    RectSet clip = target;
    clip.Offset(o.x, o.y);
    const auto &rects = clip.Rects();
    EnsureDesktopPainted();
    HPS hps = Os2ScreenCreatePS(o.x, o.y, rects.data(), ULONG(rects.size()));
    if (hps && !rects.empty()) {
        // Target corners, then the source's lower-left corner; three points mean a copy without
        // scaling. The whole area is blitted, and the clip set above keeps it to the target.
        POINTL pts[3] = {{area.xLeft + dx, area.yBottom + dy},
            {area.xRight + dx, area.yTop + dy}, {area.xLeft, area.yBottom}};
        GpiBitBlt(hps, hps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    }
    if (hps) {
        Os2ScreenDestroyPS(hps);
    }
    if (rgfsw & SW_SCROLLCHILDREN) {
        for (Window *c : w->children) {
            // A child goes along when its lower-left corner lies in the scrolled area.
            if (RectContains(area, c->x, c->y)) {
                c->x += dx;
                c->y += dy;
                ChildMoved(c);
            }
        }
        // The moved children have new origins, so spaces already handed out need their clips
        // computed again.
        RefreshWindowSpaces();
    }
    // Without this flag nothing is invalidated, and the caller has to repaint from prclUpdate or
    // hrgnUpdate.
    if (rgfsw & SW_INVALIDATERGN) {
        AddToUpdate(w, uncovered);
    }
    if (prclUpdate) {
        *prclUpdate = uncovered.Bounds();
    }
    // By now the scroll has taken place, so RGN_ERROR here means only that the region could not be
    // filled in.
    if (hrgnUpdate && SetRegionRects(hrgnUpdate, uncovered) == RGN_ERROR) {
        return RGN_ERROR;
    }
    return uncovered.Empty() ? RGN_NULL
        : uncovered.Rects().size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

OS2_EXTERN_C_END
