/*
 * winrectset.cpp --
 *
 *	Rectangle sets for the window manager, on the graphics engine's own
 *	banded set algebra, so that visible regions, update regions and the
 *	clip areas they become are computed one way.
 */

#include "winint.h"
#include "../gpi/gpiint.h"

namespace os2win {

namespace {

std::vector<RECTL> Combine(const std::vector<RECTL> &a,
    const std::vector<RECTL> &b, os2gpi::SetOp op)
{
    return os2gpi::CombineRects(a, b, op);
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

bool SameRects(const std::vector<RECTL> &a, const std::vector<RECTL> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const RECTL &p, const RECTL &q) {
            return p.xLeft == q.xLeft && p.yBottom == q.yBottom && p.xRight == q.xRight
                && p.yTop == q.yTop;
        });
}

/* Writes bands bottom to top in the banded form: a band that touches the
   one before and has the same spans is joined to it. */
struct BandWriter {
    std::vector<RECTL> out;
    size_t lastStart = 0;
    bool haveLast = false;

    void Emit(const std::vector<RECTL> &spans, LONG y0, LONG y1)
    {
        if (y0 >= y1 || spans.empty()) {
            return;
        }
        if (haveLast && out[lastStart].yTop == y0 && out.size() - lastStart == spans.size()) {
            bool alike = true;
            for (size_t k = 0; k < spans.size() && alike; k++) {
                alike = out[lastStart + k].xLeft == spans[k].xLeft
                    && out[lastStart + k].xRight == spans[k].xRight;
            }
            if (alike) {
                for (size_t k = lastStart; k < out.size(); k++) {
                    out[k].yTop = y1;
                }
                return;
            }
        }
        lastStart = out.size();
        haveLast = true;
        for (const RECTL &sp : spans) {
            out.push_back({sp.xLeft, y0, sp.xRight, y1});
        }
    }
};

/* A banded set (bands bottom to top, each band's spans left to right, no
   two touching bands alike) cut by a rectangle without a sweep: inside the
   rectangle's rows each band keeps its spans' part inside the rectangle
   (Keep::INSIDE) or outside it; outside those rows a band is dropped
   (Keep::INSIDE) or kept whole.  Touching bands that come out alike are
   joined, so the answer is in the banded form the sweep gives. */
enum class Keep { OUTSIDE, INSIDE };

std::vector<RECTL> CutByRect(const std::vector<RECTL> &set, const RECTL &cut,
    Keep keep)
{
    bool keepInside = keep == Keep::INSIDE;
    BandWriter w;
    w.out.reserve(set.size() + 4);
    std::vector<RECTL> spans; /* x extents of one piece */
    auto emit = [&](LONG y0, LONG y1) { w.Emit(spans, y0, y1); };
    for (size_t i = 0; i < set.size();) {
        size_t end = i;
        while (end < set.size() && set[end].yBottom == set[i].yBottom) {
            end++;
        }
        LONG y0 = set[i].yBottom, y1 = set[i].yTop;
        LONG in0 = std::max(y0, cut.yBottom), in1 = std::min(y1, cut.yTop);
        if (in0 >= in1) {
            in0 = in1 = y1; /* the band lies outside the rectangle's rows */
        }
        spans.clear();
        if (!keepInside) {
            spans.assign(set.begin() + long(i), set.begin() + long(end));
        }
        emit(y0, in0);
        spans.clear();
        for (size_t k = i; k < end; k++) {
            LONG x0 = set[k].xLeft, x1 = set[k].xRight;
            if (keepInside) {
                LONG a = std::max(x0, cut.xLeft), b = std::min(x1, cut.xRight);
                if (a < b) {
                    spans.push_back({a, 0, b, 0});
                }
            } else {
                if (x0 < std::min(x1, cut.xLeft)) {
                    spans.push_back({x0, 0, std::min(x1, cut.xLeft), 0});
                }
                if (std::max(x0, cut.xRight) < x1) {
                    spans.push_back({std::max(x0, cut.xRight), 0, x1, 0});
                }
            }
        }
        emit(in0, in1);
        spans.clear();
        if (!keepInside) {
            spans.assign(set.begin() + long(i), set.begin() + long(end));
        }
        emit(in1, y1);
        i = end;
    }
    return std::move(w.out);
}

/* A banded set less a few rectangles in one pass: each band is cut at
   the edges of the holes that cross it, and each piece keeps its spans
   less the holes that cover it.  Touching pieces that come out alike are
   joined, so the answer is in the banded form the sweep gives. */
std::vector<RECTL> CutHoles(const std::vector<RECTL> &set, const RECTL *holes, size_t n)
{
    BandWriter w;
    w.out.reserve(set.size() + 4 * n);
    std::vector<RECTL> spans, cut;
    std::vector<LONG> edges;
    for (size_t i = 0; i < set.size();) {
        size_t end = i;
        while (end < set.size() && set[end].yBottom == set[i].yBottom) {
            end++;
        }
        LONG y0 = set[i].yBottom, y1 = set[i].yTop;
        edges.assign({y0, y1});
        for (size_t h = 0; h < n; h++) {
            for (LONG e : {holes[h].yBottom, holes[h].yTop}) {
                if (e > y0 && e < y1) {
                    edges.push_back(e);
                }
            }
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        for (size_t k = 0; k + 1 < edges.size(); k++) {
            LONG a = edges[k], b = edges[k + 1];
            spans.assign(set.begin() + long(i), set.begin() + long(end));
            for (size_t h = 0; h < n && !spans.empty(); h++) {
                const RECTL &hole = holes[h];
                if (hole.yBottom > a || hole.yTop < b) {
                    continue;
                }
                cut.clear();
                for (const RECTL &sp : spans) {
                    if (sp.xLeft < std::min(sp.xRight, hole.xLeft)) {
                        cut.push_back({sp.xLeft, 0, std::min(sp.xRight, hole.xLeft), 0});
                    }
                    if (std::max(sp.xLeft, hole.xRight) < sp.xRight) {
                        cut.push_back({std::max(sp.xLeft, hole.xRight), 0, sp.xRight, 0});
                    }
                }
                spans.swap(cut);
            }
            w.Emit(spans, a, b);
        }
        i = end;
    }
    return std::move(w.out);
}

} // namespace

bool RectIsEmpty(const RECTL &r)
{
    return os2gpi::RectIsEmpty(r);
}

RECTL RectIntersect(const RECTL &a, const RECTL &b)
{
    return os2gpi::IntersectRects(a, b);
}

bool RectContains(const RECTL &r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

RectSet RectSet::FromRects(const std::vector<RECTL> &rects)
{
    RectSet set;
    set.rects_ = os2gpi::RectSet::FromRects(rects.data(), rects.size()).rects;
    return set;
}

RECTL RectSet::Bounds() const
{
    return os2gpi::BoundsOf(rects_);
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
    if (rects_.empty() || Covers(r, Bounds())) {
        rects_.assign(1, r);
        return;
    }
    if (rects_.size() == 1 && Covers(rects_.front(), r)) {
        return;
    }
    rects_ = Combine(rects_, {r}, os2gpi::SetOp::OR);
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
    rects_ = Combine(rects_, other.rects_, os2gpi::SetOp::OR);
}

void RectSet::Subtract(const RECTL &hole)
{
    if (RectIsEmpty(hole) || rects_.empty()) {
        return;
    }
    RECTL bounds = Bounds();
    if (!Overlap(bounds, hole)) {
        return;
    }
    if (Covers(hole, bounds)) {
        rects_.clear();
        return;
    }
    rects_ = CutByRect(rects_, hole, Keep::OUTSIDE);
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
    rects_ = Combine(rects_, other.rects_, os2gpi::SetOp::DIFF);
}

/* A few holes are cut in one pass over the bands; many are first made a
   set by one sweep. */
void RectSet::Subtract(const std::vector<RECTL> &holes)
{
    constexpr size_t CUT_IN_ONE_PASS = 8;
    if (holes.size() > CUT_IN_ONE_PASS) {
        Subtract(FromRects(holes));
        return;
    }
    if (rects_.empty()) {
        return;
    }
    RECTL bounds = Bounds();
    RECTL meeting[CUT_IN_ONE_PASS];
    size_t n = 0;
    for (const RECTL &hole : holes) {
        if (Covers(hole, bounds)) {
            rects_.clear();
            return;
        }
        if (!RectIsEmpty(hole) && Overlap(bounds, hole)) {
            meeting[n++] = hole;
        }
    }
    if (n == 1) {
        rects_ = CutByRect(rects_, meeting[0], Keep::OUTSIDE);
    } else if (n > 1) {
        rects_ = CutHoles(rects_, meeting, n);
    }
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
    if (rects_.size() == 1) {
        rects_.front() = RectIntersect(rects_.front(), clip);
        return;
    }
    rects_ = CutByRect(rects_, clip, Keep::INSIDE);
}

void RectSet::Intersect(const RectSet &other)
{
    if (SameRects(other.rects_, rects_)) {	/* a set has one banded form */
        return;
    }
    if (other.rects_.size() == 1) {
        Intersect(other.rects_.front());
        return;
    }
    if (other.rects_.empty()) {
        rects_.clear();
        return;
    }
    if (rects_.size() == 1) {
        RECTL mine = rects_.front();
        *this = other;
        Intersect(mine);
        return;
    }
    rects_ = Combine(rects_, other.rects_, os2gpi::SetOp::AND);
}

void RectSet::Offset(LONG dx, LONG dy)
{
    os2gpi::RectSet s;
    s.rects.swap(rects_);
    s.Offset(dx, dy);
    rects_.swap(s.rects);
}

} // namespace os2win
