/*
 * paint.cpp --
 *
 *	Update regions and invalidation.  A window with a non-empty update
 *	region receives WM_PAINT when its queue has nothing else; the region
 *	stays until it is validated (WinBeginPaint, WinValidateRect or the
 *	default WM_PAINT).  Newly exposed areas are not erased.
 */

#include "paint.h"
#include "position.h"

namespace os2win {

namespace {

// Keeps the update region of each window and the count of windows waiting to paint on its queue.
// Changes to a region go through SetUpdate, which adjusts the count only when the region turns
// from empty to non-empty or back: a second invalid rectangle in a waiting window leaves it alone.
// InvalidateTree and ValidateTree carry an area down the window tree, and WinUpdateWindow sends
// WM_PAINT directly instead of waiting for the queue.
void SetUpdate(Window *w, RectSet region)
{
    bool had = !w->update.Empty();
    w->update = std::move(region);
    bool has = !w->update.Empty();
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
    RectSet vis = VisibleRegion(w, (w->style & WS_CLIPCHILDREN) != 0);
    // VisibleRegion answers in desktop coordinates. With the window's origin at 100,50, a visible
    // corner at 120,60 becomes 20,10 in the window, and only then can it be cut with area.
    POINTL o = DesktopOrigin(w);
    vis.Offset(-o.x, -o.y);
    vis.Intersect(area);
    return vis;
}

void InvalidateTree(Window *w, const RECTL &area, bool children)
{
    AddToUpdate(w, ShowingPart(w, area));
    /* Children inside a parent without WS_CLIPCHILDREN are part of what
     * the parent draws over, so they go along. */
    if (!children && (w->style & WS_CLIPCHILDREN)) {
        return;
    }
    for (Window *c : w->children) {
        // Moves the area into the child's coordinates: {10, 10, 50, 50} for a child at 20,5
        // becomes {-10, 5, 30, 45}. Parts outside the child are cut off by ShowingPart.
        RECTL sub = {area.xLeft - c->x, area.yBottom - c->y,
            area.xRight - c->x, area.yTop - c->y};
        InvalidateTree(c, sub, children);
    }
}

// A null area validates everything and is passed down as null. Unlike invalidation, this stops at
// w when children is false, whatever its clipping style.
void ValidateTree(Window *w, const RECTL *area, bool children)
{
    RectSet rest = w->update;
    if (area) {
        rest.Subtract(*area);
    } else {
        rest.Clear();
    }
    SetUpdate(w, rest);
    if (!children) {
        return;
    }
    for (Window *c : w->children) {
        if (area) {
            RECTL sub = {area->xLeft - c->x, area->yBottom - c->y,
                area->xRight - c->x, area->yTop - c->y};
            ValidateTree(c, &sub, true);
        } else {
            ValidateTree(c, nullptr, true);
        }
    }
}

} // namespace

void AddToUpdate(Window *w, const RectSet &area)
{
    // A window without a queue has no one to send it WM_PAINT, so no region is gathered for it.
    if (area.Empty() || !w->queue) {
        return;
    }
    RectSet region = w->update;
    region.Unite(area);
    SetUpdate(w, region);
}

void ExposeWindow(Window *w)
{
    if (IsShowing(w)) {
        InvalidateTree(w, RECTL{0, 0, w->cx, w->cy}, true);
    }
}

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
    // The desktop's request is spread over the showing windows by ExposeDesktopArea;
    // fIncludeChildren plays no part in it.
    if (w == Desktop()) {
        RECTL all = {0, 0, w->cx, w->cy};
        ExposeDesktopArea(RectSet(prcl ? *prcl : all));
        return TRUE;
    }
    // Invalidating a window that is not showing succeeds but records nothing.
    if (IsShowing(w)) {
        InvalidateTree(w, prcl ? *prcl : RECTL{0, 0, w->cx, w->cy},
            fIncludeChildren);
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
    ValidateTree(w, prcl, fIncludeChildren);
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
    // WM_PAINT can run application code that destroys the window, and w->children is read after
    // it, so a reference is held across the call.
    WindowRef hold = Hold(w);
    if (!w->update.Empty()) {
        CallWindowProc(w, WM_PAINT, MPVOID, MPVOID);
    }
    // Painting a child can change the list of children. The loop therefore walks a copy of the
    // handles and looks each one up again, passing over those destroyed meanwhile.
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

OS2_EXTERN_C_END
