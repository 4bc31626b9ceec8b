/*
 * winchildren.cpp --
 *
 *	What the window manager keeps about a window's children so that a
 *	window with many of them costs no more per change than one with few:
 *	each child's place in the z-order (numbered again only after the
 *	order changed), an index of the children's rectangles by area (built
 *	once a window has many children, then kept current as they come, go
 *	and move), and per subtree the count of windows with an update region
 *	(so the search for the next window to paint passes clean subtrees).
 */

#include "winint.h"

#include <unordered_map>

namespace os2win {

/* Square cells of the area index; a child meeting more cells than the
   limit is kept on a list of its own, looked at by every query. */
struct ChildGrid {
    std::unordered_map<uint64_t, std::vector<Window *>> cells;
    std::vector<Window *> large;
};

namespace {

constexpr size_t GRID_FROM_CHILDREN = 32;
constexpr int CELL_SHIFT = 6; /* cells of 64 by 64 pels */
constexpr long LARGE_CELLS = 64;

struct CellRange {
    LONG x0, y0, x1, y1; /* inclusive cell numbers */
    long Count() const
    {
        return long(x1 - x0 + 1) * long(y1 - y0 + 1);
    }
};

bool RangeOf(const RECTL &r, CellRange *range)
{
    if (r.xLeft >= r.xRight || r.yBottom >= r.yTop) {
        return false;
    }
    *range = {r.xLeft >> CELL_SHIFT, r.yBottom >> CELL_SHIFT,
        (r.xRight - 1) >> CELL_SHIFT, (r.yTop - 1) >> CELL_SHIFT};
    return true;
}

uint64_t CellKey(LONG x, LONG y)
{
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

void Drop(std::vector<Window *> &list, Window *c)
{
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
}

void Place(ChildGrid &g, Window *c)
{
    c->placed = RectInParent(c);
    c->inGrid = true;
    CellRange r;
    if (!RangeOf(c->placed, &r)) {
        return;
    }
    if (r.Count() > LARGE_CELLS) {
        g.large.push_back(c);
        return;
    }
    for (LONG x = r.x0; x <= r.x1; x++) {
        for (LONG y = r.y0; y <= r.y1; y++) {
            g.cells[CellKey(x, y)].push_back(c);
        }
    }
}

void Remove(ChildGrid &g, Window *c)
{
    c->inGrid = false;
    CellRange r;
    if (!RangeOf(c->placed, &r)) {
        return;
    }
    if (r.Count() > LARGE_CELLS) {
        Drop(g.large, c);
        return;
    }
    for (LONG x = r.x0; x <= r.x1; x++) {
        for (LONG y = r.y0; y <= r.y1; y++) {
            auto it = g.cells.find(CellKey(x, y));
            if (it != g.cells.end()) {
                Drop(it->second, c);
                if (it->second.empty()) {
                    g.cells.erase(it);
                }
            }
        }
    }
}

void Renumber(Window *p)
{
    size_t i = 0;
    for (Window *c : p->children) {
        c->zPos = i++;
    }
    /* Positions moved: the search for a window to paint starts over. */
    p->paintFrom = 0;
}

/* Visible, with a rectangle that meets the area. */
bool Meets(const Window *c, const RECTL &area)
{
    LONG x1 = c->x + c->cx, y1 = c->y + c->cy;
    return (c->style & WS_VISIBLE) && c->x < x1 && c->y < y1
        && c->x < area.xRight && area.xLeft < x1 && c->y < area.yTop
        && area.yBottom < y1;
}

/* Adds delta windows with an update region to w's subtree and to those
   of its ancestors.  Windows of several threads share ancestors (the
   desktop), hence the atomic counts. */
void CountPaint(Window *w, long delta)
{
    for (Window *a = w; a; a = a->parent) {
        long before = a->paintBelow.fetch_add(delta, std::memory_order_relaxed);
        Window *p = a->parent;
        if (p && delta > 0 && before == 0) {
            size_t from = p->paintFrom.load(std::memory_order_relaxed);
            while (a->zPos < from
                && !p->paintFrom.compare_exchange_weak(from, a->zPos,
                    std::memory_order_relaxed)) {
            }
        }
    }
}

} // namespace

void ChildLinked(Window *c)
{
    Window *p = c->parent;
    Renumber(p);
    if (p->grid) {
        Place(*p->grid, c);
    } else if (p->children.size() >= GRID_FROM_CHILDREN) {
        p->grid = std::make_shared<ChildGrid>();
        for (Window *s : p->children) {
            Place(*p->grid, s);
        }
    }
    if (long n = c->paintBelow.load(std::memory_order_relaxed)) {
        CountPaint(p, n);
    }
}

void ChildUnlinked(Window *c, Window *p)
{
    Renumber(p);
    if (p->grid && c->inGrid) {
        Remove(*p->grid, c);
    }
    if (long n = c->paintBelow.load(std::memory_order_relaxed)) {
        CountPaint(p, -n);
    }
}

void ChildrenReordered(Window *p)
{
    Renumber(p);
}

void ChildMoved(Window *c)
{
    Window *p = c->parent;
    if (p && p->grid && c->inGrid) {
        RECTL r = RectInParent(c);
        if (r.xLeft != c->placed.xLeft || r.yBottom != c->placed.yBottom
            || r.xRight != c->placed.xRight || r.yTop != c->placed.yTop) {
            Remove(*p->grid, c);
            Place(*p->grid, c);
        }
    }
}

void ChildrenMeeting(const Window *p, const RECTL &area, size_t above,
    std::vector<Window *> &out)
{
    out.clear();
    size_t n = std::min(above, p->children.size());
    CellRange range;
    if (n == 0 || !RangeOf(area, &range)) {
        return;
    }
    if (!p->grid || range.Count() > long(p->children.size())) {
        for (size_t i = 0; i < n; i++) {
            if (Meets(p->children[i], area)) {
                out.push_back(p->children[i]);
            }
        }
        return;
    }
    auto consider = [&](Window *c) {
        if (c->zPos < above && Meets(c, area)) {
            out.push_back(c);
        }
    };
    for (Window *c : p->grid->large) {
        consider(c);
    }
    for (LONG x = range.x0; x <= range.x1; x++) {
        for (LONG y = range.y0; y <= range.y1; y++) {
            auto it = p->grid->cells.find(CellKey(x, y));
            if (it != p->grid->cells.end()) {
                for (Window *c : it->second) {
                    consider(c);
                }
            }
        }
    }
    /* A child meeting several cells was seen in each. */
    auto byZ = [](const Window *a, const Window *b) { return a->zPos < b->zPos; };
    std::sort(out.begin(), out.end(), byZ);
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void NotePaintPending(Window *w, bool pending)
{
    CountPaint(w, pending ? 1 : -1);
}

namespace {

/* The first window of the queue with an update region in w's subtree,
   in the order of the tree (a window before its children, children top
   first), passing subtrees where no window has one.  What it passes on
   the way is remembered as a place to start from. */
Window *FindPaintIn(Window *w, const MessageQueue &q)
{
    if (!(w->style & WS_VISIBLE)
        || w->paintBelow.load(std::memory_order_relaxed) == 0) {
        return nullptr;
    }
    if (w->queue.get() == &q && !w->update.Empty()) {
        return w;
    }
    const auto &cs = w->children;
    size_t from = w->paintFrom.load(std::memory_order_relaxed);
    size_t first = cs.size();
    Window *found = nullptr;
    for (size_t i = from; i < cs.size() && !found; i++) {
        Window *c = cs[i];
        if (c->paintBelow.load(std::memory_order_relaxed) != 0) {
            first = std::min(first, i);
            found = FindPaintIn(c, q);
        }
    }
    if (first != from) {
        /* Fails where a child has just gained an update region. */
        w->paintFrom.compare_exchange_strong(from, first,
            std::memory_order_relaxed);
    }
    return found;
}

} // namespace

Window *FindWindowToPaint(const MessageQueue &q)
{
    if (q.paintCount == 0) {
        return nullptr;
    }
    return FindPaintIn(Desktop(), q);
}

} // namespace os2win
