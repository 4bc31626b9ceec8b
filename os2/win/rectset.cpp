/*
 * rectset.cpp --
 *
 *	Rectangle-set arithmetic for the window manager.  Sets stay small
 *	(a window's visible region, its pending update), so plain splitting
 *	into disjoint pieces is enough.
 */

#include "rectset.h"

#include <algorithm>

namespace os2win {

bool RectIsEmpty(const RECTL &r)
{
    return r.xRight <= r.xLeft || r.yTop <= r.yBottom;
}

RECTL RectIntersect(const RECTL &a, const RECTL &b)
{
    RECTL r = {std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom),
        std::min(a.xRight, b.xRight), std::min(a.yTop, b.yTop)};
    if (RectIsEmpty(r)) {
        r = RECTL{0, 0, 0, 0};
    }
    return r;
}

bool RectContains(const RECTL &r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

RECTL RectSet::Bounds() const
{
    if (rects_.empty()) {
        return RECTL{0, 0, 0, 0};
    }
    RECTL b = rects_[0];
    for (const RECTL &r : rects_) {
        b.xLeft = std::min(b.xLeft, r.xLeft);
        b.yBottom = std::min(b.yBottom, r.yBottom);
        b.xRight = std::max(b.xRight, r.xRight);
        b.yTop = std::max(b.yTop, r.yTop);
    }
    return b;
}

bool RectSet::Contains(LONG x, LONG y) const
{
    for (const RECTL &r : rects_) {
        if (RectContains(r, x, y)) {
            return true;
        }
    }
    return false;
}

void RectSet::Unite(const RECTL &r)
{
    if (RectIsEmpty(r)) {
        return;
    }
    Subtract(r);
    rects_.push_back(r);
}

void RectSet::Unite(const RectSet &other)
{
    for (const RECTL &r : other.rects_) {
        Unite(r);
    }
}

/* Each rectangle that overlaps the hole leaves up to four pieces: the bands
 * below and above it, and the parts left and right of it between them. */
void RectSet::Subtract(const RECTL &hole)
{
    if (RectIsEmpty(hole)) {
        return;
    }
    std::vector<RECTL> out;
    out.reserve(rects_.size() + 4);
    for (const RECTL &r : rects_) {
        RECTL cut = RectIntersect(r, hole);
        if (RectIsEmpty(cut)) {
            out.push_back(r);
            continue;
        }
        if (r.yBottom < cut.yBottom) {
            out.push_back(RECTL{r.xLeft, r.yBottom, r.xRight, cut.yBottom});
        }
        if (cut.yTop < r.yTop) {
            out.push_back(RECTL{r.xLeft, cut.yTop, r.xRight, r.yTop});
        }
        if (r.xLeft < cut.xLeft) {
            out.push_back(RECTL{r.xLeft, cut.yBottom, cut.xLeft, cut.yTop});
        }
        if (cut.xRight < r.xRight) {
            out.push_back(RECTL{cut.xRight, cut.yBottom, r.xRight, cut.yTop});
        }
    }
    rects_.swap(out);
}

void RectSet::Subtract(const RectSet &other)
{
    for (const RECTL &r : other.rects_) {
        Subtract(r);
    }
}

void RectSet::Intersect(const RECTL &clip)
{
    std::vector<RECTL> out;
    for (const RECTL &r : rects_) {
        RECTL cut = RectIntersect(r, clip);
        if (!RectIsEmpty(cut)) {
            out.push_back(cut);
        }
    }
    rects_.swap(out);
}

void RectSet::Intersect(const RectSet &other)
{
    std::vector<RECTL> out;
    for (const RECTL &a : rects_) {
        for (const RECTL &b : other.rects_) {
            RECTL cut = RectIntersect(a, b);
            if (!RectIsEmpty(cut)) {
                out.push_back(cut);
            }
        }
    }
    rects_.swap(out);
}

void RectSet::Offset(LONG dx, LONG dy)
{
    for (RECTL &r : rects_) {
        r.xLeft += dx;
        r.xRight += dx;
        r.yBottom += dy;
        r.yTop += dy;
    }
}

} // namespace os2win
