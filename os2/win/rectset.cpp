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

// Does set arithmetic on lists of rectangles, leaving the general case to the graphics engine
// through Combine. Each operation first tries cheap tests on the bounds or on single rectangles.
// The versions that take a set pass a one-rectangle operand to the version that takes a RECTL, so
// the shortcuts there serve both.
std::vector<RECTL> Combine(const std::vector<RECTL> &a,
    const std::vector<RECTL> &b, gpi::SetOp op)
{
    return gpi::combineRects(a, b, op);
}

bool Covers(const RECTL &outer, const RECTL &inner)
{
    return outer.xLeft <= inner.xLeft && outer.yBottom <= inner.yBottom &&
        outer.xRight >= inner.xRight && outer.yTop >= inner.yTop;
}

bool Overlap(const RECTL &a, const RECTL &b)
{
    return !RectIsEmpty(RectIntersect(a, b));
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
    // Left and bottom belong to the rectangle, right and top do not: {0, 0, 10, 10} holds 9,9 but
    // not 10,0. Neighbours that share an edge thus never both contain a point.
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

RectSet RectSet::FromRects(const std::vector<RECTL> &rects)
{
    RectSet set;
    set.rects_ = gpi::RectSet::fromRects(rects.data(), rects.size()).rects;
    return set;
}

RECTL RectSet::Bounds() const
{
    return gpi::boundsOf(rects_);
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

/* A set is kept in the graphics engine's banded form; operations whose
   answer is plain (one rectangle, no overlap, full cover) skip the sweep. */
void RectSet::Unite(const RECTL &r)
{
    if (RectIsEmpty(r)) {
        return;
    }
    // A rectangle that covers the bounds covers every part of the set and replaces it: adding {0,
    // 0, 20, 20} to pieces bounded by {0, 0, 10, 10} leaves one rectangle.
    if (rects_.empty() || Covers(r, Bounds())) {
        rects_.assign(1, r);
        return;
    }
    if (rects_.size() == 1 && Covers(rects_.front(), r)) {
        return;
    }
    rects_ = Combine(rects_, {r}, gpi::SetOp::Or);
}

void RectSet::Unite(const RectSet &other)
{
    if (other.rects_.empty()) {
        return;
    }
    if (other.rects_.size() == 1) {
        Unite(other.rects_.front());
        return;
    }
    if (rects_.empty()) {
        rects_ = other.rects_;
        return;
    }
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::Or);
}

void RectSet::Subtract(const RECTL &hole)
{
    if (RectIsEmpty(hole) || rects_.empty()) {
        return;
    }
    RECTL bounds = Bounds();
    // Disjoint bounds prove there is nothing to remove. Overlapping bounds prove nothing, since
    // the hole may lie in a gap between the rectangles, so the sweep decides.
    if (!Overlap(bounds, hole)) {
        return;
    }
    if (Covers(hole, bounds)) {
        rects_.clear();
        return;
    }
    rects_ = Combine(rects_, {hole}, gpi::SetOp::Diff);
}

void RectSet::Subtract(const RectSet &other)
{
    if (other.rects_.empty() || rects_.empty()) {
        return;
    }
    if (other.rects_.size() == 1) {
        Subtract(other.rects_.front());
        return;
    }
    if (!Overlap(Bounds(), other.Bounds())) {
        return;
    }
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::Diff);
}

void RectSet::Intersect(const RECTL &clip)
{
    if (rects_.empty()) {
        return;
    }
    RECTL bounds = Bounds();
    if (Covers(clip, bounds)) {
        return;
    }
    if (!Overlap(bounds, clip)) {
        rects_.clear();
        return;
    }
    // For a single rectangle the bounds are the rectangle itself. The overlap test above therefore
    // ensures that the cut is not empty, and no empty rectangle enters the set.
    if (rects_.size() == 1) {
        rects_.front() = RectIntersect(rects_.front(), clip);
        return;
    }
    rects_ = Combine(rects_, {clip}, gpi::SetOp::And);
}

void RectSet::Intersect(const RectSet &other)
{
    if (other.rects_.size() == 1) {
        Intersect(other.rects_.front());
        return;
    }
    if (other.rects_.empty()) {
        rects_.clear();
        return;
    }
    // Intersection gives the same area in either order, so the single rectangle can act as the
    // clip on a copy of the other set. It is saved first because the assignment overwrites rects_.
    if (rects_.size() == 1) {
        RECTL mine = rects_.front();
        *this = other;
        Intersect(mine);
        return;
    }
    rects_ = Combine(rects_, other.rects_, gpi::SetOp::And);
}

void RectSet::Offset(LONG dx, LONG dy)
{
    gpi::RectSet s;
    // The list is swapped into the engine's type and back, which moves it without copying the
    // rectangles.
    s.rects.swap(rects_);
    s.offset(dx, dy);
    rects_.swap(s.rects);
}

} // namespace os2win
