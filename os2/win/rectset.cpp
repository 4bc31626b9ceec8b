/*
 * rectset.cpp --
 *
 *	Rectangle sets for the window manager, on the graphics engine's own
 *	banded set algebra, so that visible regions, update regions and the
 *	clip areas they become are computed one way.
 */

#include "rectset.h"
#include "../gpi/gpiint.h"

namespace os2win {

namespace {

std::vector<RECTL> Combine(const std::vector<RECTL> &a,
    const std::vector<RECTL> &b, gpi::SetOp op)
{
    gpi::RectSet x, y;
    x.rects = a;
    y.rects = b;
    return gpi::combineSets(x, y, op).rects;
}

} // namespace

bool RectIsEmpty(const RECTL &r)
{
    return gpi::rectIsEmpty(r);
}

RECTL RectIntersect(const RECTL &a, const RECTL &b)
{
    return gpi::intersectRects(a, b);
}

bool RectContains(const RECTL &r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

RECTL RectSet::Bounds() const
{
    gpi::RectSet s;
    s.rects = rects_;
    return s.bounds();
}

bool RectSet::Contains(LONG x, LONG y) const
{
    gpi::RectSet s;
    s.rects = rects_;
    return s.contains(x, y);
}

void RectSet::Unite(const RECTL &r)
{
    if (!RectIsEmpty(r)) {
        rects_ = Combine(rects_, {r}, gpi::SetOp::Or);
    }
}

void RectSet::Unite(const RectSet &other)
{
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::Or);
}

void RectSet::Subtract(const RECTL &hole)
{
    if (!RectIsEmpty(hole) && !rects_.empty()) {
        rects_ = Combine(rects_, {hole}, gpi::SetOp::Diff);
    }
}

void RectSet::Subtract(const RectSet &other)
{
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::Diff);
}

void RectSet::Intersect(const RECTL &clip)
{
    rects_ = Combine(rects_, {clip}, gpi::SetOp::And);
}

void RectSet::Intersect(const RectSet &other)
{
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::And);
}

void RectSet::Offset(LONG dx, LONG dy)
{
    gpi::RectSet s;
    s.rects.swap(rects_);
    s.offset(dx, dy);
    rects_.swap(s.rects);
}

} // namespace os2win
