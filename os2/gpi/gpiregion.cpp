/*
 * gpiregion.cpp --
 *
 *	Regions: sets of pels kept as banded rectangles, their algebra, and
 *	the Gpi*Region calls.  Clip areas of presentation spaces use the same
 *	rectangle sets.
 */

#include <algorithm>
#include <cstdint>

#include "gpiint.h"

namespace os2gpi {

// A rectangle holds the pels from xLeft up to but not including xRight, and likewise in y, so
// equal edges hold nothing. Reversed edges count as empty too, which lets callers test the raw
// result of a shift or an intersection.
bool RectIsEmpty(const RECTL &r)
{
    return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

// Rectangles that do not meet come out with reversed edges: x 0..4 against 6..9 gives xLeft 6 and
// xRight 4. Such a result is turned into all zeros, so callers never get reversed edges back.
RECTL IntersectRects(const RECTL &a, const RECTL &b)
{
    RECTL r = {std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom),
        std::min(a.xRight, b.xRight), std::min(a.yTop, b.yTop)};
    if (RectIsEmpty(r)) {
        r = {0, 0, 0, 0};
    }
    return r;
}

RECTL BoundsOf(const std::vector<RECTL> &rects)
{
    if (rects.empty()) {
        return {0, 0, 0, 0};
    }
    // The scan looks at each rectangle because bands differ in width: the lowest one gives the
    // bottom of the box but says nothing about its sides.
    RECTL b = rects.front();
    for (const RECTL &r : rects) {
        b.xLeft = std::min(b.xLeft, r.xLeft);
        b.xRight = std::max(b.xRight, r.xRight);
        b.yBottom = std::min(b.yBottom, r.yBottom);
        b.yTop = std::max(b.yTop, r.yTop);
    }
    return b;
}

RECTL RectSet::Bounds() const
{
    return BoundsOf(rects);
}

// The count of rectangles is enough to classify a set because the sweep joins pieces that touch.
// {0,0,4,4} and {4,0,8,4} given to FromRects become one rectangle, and the answer is RGN_RECT.
LONG RectSet::Complexity() const
{
    if (rects.empty()) {
        return RGN_NULL;
    }
    return rects.size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

bool RectSet::Contains(LONG x, LONG y) const
{
    // The binary search relies on the bands running from the bottom up, so that yTop never falls
    // along the list. It lands on the first rectangle ending above y; the loop then walks that
    // band and stops at the first one beginning above y.
    auto it = std::upper_bound(rects.begin(), rects.end(), y,
        [](LONG v, const RECTL &r) { return v < r.yTop; });
    for (; it != rects.end() && it->yBottom <= y; ++it) {
        if (y < it->yTop && x >= it->xLeft && x < it->xRight) {
            return true;
        }
    }
    return false;
}

LONG AddClamped(LONG a, LONG b)
{
    // The sum is made in 64 bits, so it cannot overflow before it is clamped.
    return (LONG)std::clamp<int64_t>((int64_t)a + b, INT32_MIN, INT32_MAX);
}

// Edges stop at the limits of the coordinate range, so a rectangle pushed against one can shrink
// or vanish, and moving the set back does not restore it.
void RectSet::Offset(LONG dx, LONG dy)
{
    for (RECTL &r : rects) {
        r.xLeft = AddClamped(r.xLeft, dx);
        r.xRight = AddClamped(r.xRight, dx);
        r.yBottom = AddClamped(r.yBottom, dy);
        r.yTop = AddClamped(r.yTop, dy);
    }
    // A rectangle whose two edges were clamped to the same limit is empty now and must go, since
    // Complexity and Empty go by the list. The order of the rest is kept, as Contains needs.
    rects.erase(std::remove_if(rects.begin(), rects.end(), RectIsEmpty), rects.end());
}

namespace {

struct Span {
    LONG x0, x1;
    bool operator==(const Span &o) const { return x0 == o.x0 && x1 == o.x1; }
};

// DIFF is the one operation where the order of the operands matters: it keeps what is in a and not
// in b.
bool InSet(bool a, bool b, SetOp op)
{
    switch (op) {
    case SetOp::OR: return a || b;
    case SetOp::AND: return a && b;
    case SetOp::XOR: return a != b;
    case SetOp::DIFF: return a && !b;
    }
    return false;
}

/* One operand of a sweep: its rectangles in the order they begin, those
   that cover the current band, and the merged x spans of these. */
class Operand {
public:
    // The rectangles are held by reference and must outlive the operand. Only indices are sorted,
    // so the input may be in any order and may overlap.
    explicit Operand(const std::vector<RECTL> &rects) : rects_(rects)
    {
        order_.reserve(rects.size());
        for (size_t i = 0; i < rects.size(); i++) {
            order_.push_back(i);
        }
        std::sort(order_.begin(), order_.end(), [&](size_t x, size_t y) {
            return rects[x].yBottom < rects[y].yBottom;
        });
    }

    /* Moves to the band that begins at y; the spans are made again only
       when a rectangle began or ended there. */
    const std::vector<Span> &Enter(LONG y)
    {
        size_t before = active_.size();
        // Rectangles that ended at or below y leave first. Calls must come with rising y, because
        // next_ only moves forward and a rectangle once passed is not looked at again.
        active_.erase(std::remove_if(active_.begin(), active_.end(),
            [&](size_t i) { return rects_[i].yTop <= y; }), active_.end());
        bool changed = active_.size() != before;
        for (; next_ < order_.size() && rects_[order_[next_]].yBottom <= y; next_++) {
            // A rectangle with no height fails this test and never becomes active, but its index
            // is still passed.
            if (rects_[order_[next_]].yTop > y) {
                active_.push_back(order_[next_]);
                changed = true;
            }
        }
        if (changed) {
            MergeSpans();
        }
        // The reference stays good only until the next Enter on this operand, which may rebuild
        // the spans in place.
        return spans_;
    }

private:
    void MergeSpans()
    {
        spans_.clear();
        for (size_t i : active_) {
            spans_.push_back({rects_[i].xLeft, rects_[i].xRight});
        }
        std::sort(spans_.begin(), spans_.end(),
            [](const Span &x, const Span &y) { return x.x0 < y.x0; });
        size_t n = 0;
        for (const Span &span : spans_) {
            // Spans that overlap or merely touch are joined: 0..4, 4..6 and 8..9 become 0..6 and
            // 8..9. Writing into the same vector works because n never gets ahead of the span
            // being read.
            if (n > 0 && span.x0 <= spans_[n - 1].x1) {
                spans_[n - 1].x1 = std::max(spans_[n - 1].x1, span.x1);
            } else {
                spans_[n++] = span;
            }
        }
        spans_.resize(n);
    }

    const std::vector<RECTL> &rects_;
    std::vector<size_t> order_;
    size_t next_ = 0;
    std::vector<size_t> active_;
    std::vector<Span> spans_;
};

/* The spans of one band: a merge of both operands' sorted spans. */
void CombineSpans(const std::vector<Span> &a, const std::vector<Span> &b, SetOp op,
    std::vector<LONG> &xs, std::vector<Span> &out)
{
    out.clear();
    xs.clear();
    // Each span counts as two edges: an even index k is the left edge of span k / 2, an odd one
    // its right edge. The spans are sorted and apart, so the edges come out in rising order.
    size_t i = 0, j = 0, na = a.size() * 2, nb = b.size() * 2;
    auto at = [](const std::vector<Span> &s, size_t k) {
        return k % 2 == 0 ? s[k / 2].x0 : s[k / 2].x1;
    };
    while (i < na || j < nb) {
        // Takes the smaller of the two next edges, or whatever is left once one operand runs out.
        // An edge found in both is taken twice, and the test below keeps one.
        LONG x = j >= nb || (i < na && at(a, i) <= at(b, j)) ? at(a, i++) : at(b, j++);
        if (xs.empty() || xs.back() != x) {
            xs.push_back(x);
        }
    }
    size_t ia = 0, ib = 0;
    // No edge lies between two neighbouring xs, so each interval is wholly inside or wholly
    // outside an operand and testing its left end decides it. With a = 0..10, b = 4..6 and DIFF,
    // xs is 0, 4, 6, 10; 4..6 is dropped and 0..4 and 6..10 remain.
    for (size_t k = 0; k + 1 < xs.size(); k++) {
        LONG x0 = xs[k], x1 = xs[k + 1];
        while (ia < a.size() && a[ia].x1 <= x0) {
            ia++;
        }
        while (ib < b.size() && b[ib].x1 <= x0) {
            ib++;
        }
        bool inA = ia < a.size() && a[ia].x0 <= x0;
        bool inB = ib < b.size() && b[ib].x0 <= x0;
        if (!InSet(inA, inB, op)) {
            continue;
        }
        // Neighbouring intervals that both pass are joined, so the output spans never touch. The
        // comparison of bands in Sweep and the form IsBanded tests for depend on this.
        if (!out.empty() && out.back().x1 == x0) {
            out.back().x1 = x1;
        } else {
            out.push_back({x0, x1});
        }
    }
}

/* Bands between the distinct y values of both operands, each band's spans
   from the rectangles active in it; a band equal to the one just below
   and touching it extends that one. */
std::vector<RECTL> Sweep(const std::vector<RECTL> &a, const std::vector<RECTL> &b, SetOp op)
{
    std::vector<LONG> ys;
    ys.reserve(2 * (a.size() + b.size()));
    for (const std::vector<RECTL> *set : {&a, &b}) {
        for (const RECTL &r : *set) {
            ys.push_back(r.yBottom);
            ys.push_back(r.yTop);
        }
    }
    // With every edge present once, no rectangle begins or ends inside a band, so one list of
    // spans holds for the band's whole height.
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<RECTL> result;
    Operand first(a), second(b);
    std::vector<Span> band, previous;
    std::vector<LONG> xs;
    size_t previousStart = 0;
    LONG previousTop = 0;
    for (size_t i = 0; i + 1 < ys.size(); i++) {
        LONG y0 = ys[i], y1 = ys[i + 1];
        // Both operands enter every band, even one that yields nothing, to keep their active
        // rectangles in step with y0.
        CombineSpans(first.Enter(y0), second.Enter(y0), op, xs, band);
        if (band.empty()) {
            previous.clear();
            continue;
        }
        // For {0,0,4,2} OR {0,2,4,5} the ys are 0, 2, 5 and both bands have the span 0..4, so the
        // second only raises yTop to 5 and the result is {0,0,4,5}.
        if (!previous.empty() && previousTop == y0 && band == previous) {
            for (size_t k = previousStart; k < result.size(); k++) {
                result[k].yTop = y1;
            }
        } else {
            previousStart = result.size();
            for (const Span &span : band) {
                result.push_back({span.x0, y0, span.x1, y1});
            }
            // The swap leaves the older spans in band, which is harmless because CombineSpans
            // clears its output first.
            previous.swap(band);
        }
        previousTop = y1;
    }
    return result;
}

// Reversed x edges would give MergeSpans a span that runs backwards, so such rectangles are taken
// out before the sweep.
std::vector<RECTL> NonEmpty(const RECTL *rcl, size_t count)
{
    std::vector<RECTL> v;
    for (size_t i = 0; i < count; i++) {
        if (!RectIsEmpty(rcl[i])) {
            v.push_back(rcl[i]);
        }
    }
    return v;
}

/* Whether rectangles are in the form a sweep gives, which a sweep would
   give back unchanged: bands from the bottom up, each of spans from the
   left that neither overlap nor touch, no band touching the one below it
   with the same spans. */
bool IsBanded(const RECTL *rcl, size_t count)
{
    size_t below = 0, belowEnd = 0; /* the band below, if belowEnd > 0 */
    for (size_t start = 0; start < count;) {
        const RECTL &first = rcl[start];
        if (RectIsEmpty(first)) {
            return false;
        }
        size_t end = start + 1;
        for (; end < count && rcl[end].yBottom == first.yBottom; end++) {
            const RECTL &r = rcl[end];
            // The test against the previous right edge also refuses spans that just touch, since a
            // sweep would have joined them.
            if (RectIsEmpty(r) || r.yTop != first.yTop || r.xLeft <= rcl[end - 1].xRight) {
                return false;
            }
        }
        if (belowEnd > 0) {
            LONG belowTop = rcl[below].yTop;
            auto sameSpan = [](const RECTL &x, const RECTL &y) {
                return x.xLeft == y.xLeft && x.xRight == y.xRight;
            };
            // A band may not begin below the top of the last one, which also catches unsorted
            // input. One that begins exactly there must differ in its spans, or a sweep would have
            // merged the two.
            if (first.yBottom < belowTop
                || (first.yBottom == belowTop && end - start == belowEnd - below
                    && std::equal(rcl + start, rcl + end, rcl + below, sameSpan))) {
                return false;
            }
        }
        below = start;
        belowEnd = end;
        start = end;
    }
    return true;
}

}  // namespace

// Input already in banded form is copied as it is, which saves the sweep. Anything else, whether
// unsorted, overlapping or repeated, is joined with an empty set under OR, which gives the same
// pels in banded form. A count of zero passes as banded and gives the empty set.
RectSet RectSet::FromRects(const RECTL *rcl, size_t count)
{
    RectSet set;
    if (IsBanded(rcl, count)) {
        set.rects.assign(rcl, rcl + count);
    } else {
        set.rects = Sweep(NonEmpty(rcl, count), {}, SetOp::OR);
    }
    return set;
}

RectSet CombineSets(const RectSet &a, const RectSet &b, SetOp op)
{
    // The result is built apart from both operands, so a caller may assign it to one of them.
    RectSet set;
    set.rects = CombineRects(a.rects, b.rects, op);
    return set;
}

std::vector<RECTL> CombineRects(const std::vector<RECTL> &a, const std::vector<RECTL> &b,
    SetOp op)
{
    return Sweep(a, b, op);
}

}  // namespace os2gpi

using namespace os2gpi;

namespace {

/* Regions may be used with any valid space; the space only proves the caller's right. */
bool CheckPS(HPS hps)
{
    return FindPS(hps) != nullptr;
}

bool ValidCount(LONG count, const RECTL *rcl)
{
    // A null array is accepted only with a count of zero. Negative counts must be refused here
    // because callers cast the count to size_t, where -1 would become enormous.
    return count >= 0 && (count == 0 || rcl != nullptr);
}

}  // namespace

OS2_EXTERN_C_BEGIN

HRGN OS2API GpiCreateRegion(HPS hps, LONG lCount, const RECTL *arclRectangles)
{
    // The lock is held until return, since the maps of spaces and regions are shared state.
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return RGN_ERROR;
    }
    if (!ValidCount(lCount, arclRectangles)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (HRGN)RGN_ERROR);
    }
    auto region = std::make_unique<Region>();
    region->handle = NewHandle(HandleKind::REGION);
    region->set = RectSet::FromRects(arclRectangles, (size_t)lCount);
    // The handle is read out before the move, after which region no longer points to anything.
    HRGN h = region->handle;
    State().regions[h] = std::move(region);
    return h;
}

BOOL OS2API GpiDestroyRegion(HPS hps, HRGN hrgn)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return FALSE;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    // A space keeps only the handle of its clip region, and MakeCanvas skips a handle it cannot
    // find, so destroying a selected region would silently drop the clipping.
    if (r->clipOf != nullptr) {
        return Fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    State().regions.erase(hrgn);
    return TRUE;
}

BOOL OS2API GpiSetRegion(HPS hps, HRGN hrgn, LONG lcount, const RECTL *arclRectangles)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return FALSE;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (r->clipOf != nullptr) {
        return Fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    if (!ValidCount(lcount, arclRectangles)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    // The old rectangles are replaced only after all checks, so a refused call leaves the region
    // as it was.
    r->set = RectSet::FromRects(arclRectangles, (size_t)lcount);
    return TRUE;
}

LONG OS2API GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return RGN_ERROR;
    }
    Region *dest = FindRegion(hrgnDest);
    // The second source is looked up later, once the mode is known, because CRGN_COPY never uses
    // it. Only the destination has to be free of a space; sources may be selected as clip regions.
    Region *src1 = dest ? FindRegion(hrgnSrc1) : nullptr;
    if (dest == nullptr || src1 == nullptr) {
        return RGN_ERROR;
    }
    if (dest->clipOf != nullptr) {
        return Fail(PMERR_REGION_IS_CLIP_REGION, RGN_ERROR);
    }
    if (lMode == CRGN_COPY) {
        dest->set = src1->set;
        return dest->set.Complexity();
    }
    SetOp op;
    switch (lMode) {
    case CRGN_OR: op = SetOp::OR; break;
    case CRGN_AND: op = SetOp::AND; break;
    case CRGN_XOR: op = SetOp::XOR; break;
    case CRGN_DIFF: op = SetOp::DIFF; break;
    default: return Fail(PMERR_INV_REGION_MIX_MODE, RGN_ERROR);
    }
    Region *src2 = FindRegion(hrgnSrc2);
    if (src2 == nullptr) {
        return RGN_ERROR;
    }
    // The destination may be one of the sources, as the combined set is complete before it is
    // assigned.
    dest->set = CombineSets(src1->set, src2->set, op);
    return dest->set.Complexity();
}

BOOL OS2API GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return GPI_ERROR;
    }
    Region *a = FindRegion(hrgnSrc1);
    Region *b = a ? FindRegion(hrgnSrc2) : nullptr;
    if (a == nullptr || b == nullptr) {
        return GPI_ERROR;
    }
    // Two regions are equal when no pel lies in just one of them. This does not depend on how
    // either is cut into rectangles.
    return CombineSets(a->set, b->set, SetOp::XOR).Empty() ? TRUE : FALSE;
}

LONG OS2API GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return RGN_ERROR;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return RGN_ERROR;
    }
    if (prclBound == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, RGN_ERROR);
    }
    *prclBound = r->set.Bounds();
    return r->set.Complexity();
}

BOOL OS2API GpiQueryRegionRects(HPS hps, HRGN hrgn, const RECTL *prclBound,
    PRGNRECT prgnrcControl, PRECTL prclRect)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return FALSE;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    // ircStart counts from 1, so zero is invalid. The output array may be null only when crc asks
    // for no rectangles.
    if (prgnrcControl == nullptr || prgnrcControl->ircStart == 0
        || prgnrcControl->ulDirection < RECTDIR_LFRT_TOPBOT
        || prgnrcControl->ulDirection > RECTDIR_RTLF_BOTTOP
        || (prgnrcControl->crc > 0 && prclRect == nullptr)) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    std::vector<RECTL> rects;
    for (const RECTL &rc : r->set.rects) {
        RECTL piece = prclBound ? IntersectRects(rc, *prclBound) : rc;
        if (!RectIsEmpty(piece)) {
            rects.push_back(piece);
        }
    }
    ULONG dir = prgnrcControl->ulDirection;
    bool topDown = dir == RECTDIR_LFRT_TOPBOT || dir == RECTDIR_RTLF_TOPBOT;
    bool rightLeft = dir == RECTDIR_RTLF_TOPBOT || dir == RECTDIR_RTLF_BOTTOP;
    // Comparing yBottom is enough to keep bands together: rectangles of one band share it, also
    // after cutting to the bound, and different bands that survive the cut still differ in it.
    std::stable_sort(rects.begin(), rects.end(), [&](const RECTL &a, const RECTL &b) {
        if (a.yBottom != b.yBottom) {
            return topDown ? a.yBottom > b.yBottom : a.yBottom < b.yBottom;
        }
        return rightLeft ? a.xLeft > b.xLeft : a.xLeft < b.xLeft;
    });
    ULONG start = prgnrcControl->ircStart - 1;
    ULONG n = 0;
    // With 5 rectangles, ircStart 4 and crc 10, start is 3, two rectangles are stored and
    // crcReturned is 2. A start past the end is no error and returns none, so a caller can fetch
    // in portions until that happens.
    for (ULONG i = start; i < rects.size() && n < prgnrcControl->crc; i++) {
        prclRect[n++] = rects[i];
    }
    prgnrcControl->crcReturned = n;
    return TRUE;
}

LONG OS2API GpiPtInRegion(HPS hps, HRGN hrgn, const POINTL *pptlPoint)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return PRGN_ERROR;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return PRGN_ERROR;
    }
    if (pptlPoint == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, PRGN_ERROR);
    }
    return r->set.Contains(pptlPoint->x, pptlPoint->y) ? PRGN_INSIDE : PRGN_OUTSIDE;
}

LONG OS2API GpiRectInRegion(HPS hps, HRGN hrgn, const RECTL *prclRect)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return RRGN_ERROR;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return RRGN_ERROR;
    }
    if (prclRect == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, RRGN_ERROR);
    }
    RectSet probe = RectSet::FromRect(*prclRect);
    if (probe.Empty()) {
        return RRGN_OUTSIDE;
    }
    if (CombineSets(probe, r->set, SetOp::AND).Empty()) {
        return RRGN_OUTSIDE;
    }
    // What is left of the probe after removing the region decides between the last two answers.
    // For {0,0,4,4} against a region {2,0,8,4}, {0,0,2,4} remains, so the answer is RRGN_PARTIAL.
    return CombineSets(probe, r->set, SetOp::DIFF).Empty() ? RRGN_INSIDE : RRGN_PARTIAL;
}

BOOL OS2API GpiOffsetRegion(HPS hps, HRGN hrgn, const POINTL *pptlOffset)
{
    Guard g(State().lock);
    if (!CheckPS(hps)) {
        return FALSE;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (pptlOffset == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    // A selected clip region may not be moved, because MakeCanvas reads its rectangles afresh and
    // the space's clip area would move with it.
    if (r->clipOf != nullptr) {
        return Fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    r->set.Offset(pptlOffset->x, pptlOffset->y);
    return TRUE;
}

LONG OS2API GpiPaintRegion(HPS hps, HRGN hrgn)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    Region *r = FindRegion(hrgn);
    if (r == nullptr) {
        return GPI_ERROR;
    }
    Canvas cv;
    // Having no surface or an empty clip area means there is nothing to paint, which counts as
    // success.
    if (!MakeCanvas(*ps, cv)) {
        return GPI_OK;
    }
    // The brush comes after the canvas because its colours depend on the surface and its pattern
    // origin on dx and dy.
    Brush brush = AreaBrush(*ps, cv);
    // The rectangles of a region do not overlap, so a mix that reads the destination, such as an
    // exclusive or, is applied once to each pel.
    for (const RECTL &rc : r->set.rects) {
        RECTL dev = {AddClamped(rc.xLeft, cv.dx), AddClamped(rc.yBottom, cv.dy),
            AddClamped(rc.xRight, cv.dx), AddClamped(rc.yTop, cv.dy)};
        FillRectDevice(cv, dev, brush);
    }
    // Damage gathered over all the rectangles is reported in one call, as a single box.
    FinishCanvas(cv);
    return GPI_OK;
}

LONG OS2API GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return RGN_ERROR;
    }
    Region *r = nullptr;
    if (hrgn != 0) {
        r = FindRegion(hrgn);
        if (r == nullptr) {
            return RGN_ERROR;
        }
        // A region can clip one space at a time, but selecting the one this space already has is
        // allowed.
        if (r->clipOf != nullptr && r->clipOf != ps) {
            return Fail(PMERR_REGION_IS_CLIP_REGION, RGN_ERROR);
        }
    }
    // The old region is released before the new one is marked. In the other order, selecting the
    // same region again would leave it unmarked while still in use.
    if (Region *old = ps->clipRegion ? FindRegion(ps->clipRegion) : nullptr) {
        old->clipOf = nullptr;
    }
    if (phrgnOld != nullptr) {
        *phrgnOld = ps->clipRegion;
    }
    ps->clipRegion = hrgn;
    if (r != nullptr) {
        r->clipOf = ps;
    }
    Canvas cv;
    // The return value is not needed, as an empty clip area is a valid answer here. The complexity
    // is that of the region cut to the surface or visible area, not of the region alone.
    MakeCanvas(*ps, cv);
    return cv.clip.Complexity();
}

HRGN OS2API GpiQueryClipRegion(HPS hps)
{
    auto ps = LockPS(hps);
    // Zero means that no clip region is selected, as opposed to HRGN_ERROR for a bad space.
    return ps ? ps->clipRegion : HRGN_ERROR;
}

LONG OS2API GpiQueryClipBox(HPS hps, PRECTL prclBound)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return RGN_ERROR;
    }
    if (prclBound == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, RGN_ERROR);
    }
    Canvas cv;
    MakeCanvas(*ps, cv);
    RECTL b = cv.clip.Bounds();
    // The box is in surface coordinates, so the canvas offset is taken off again to give the
    // space's own. An empty box stays all zeros instead of being shifted.
    if (!cv.clip.Empty()) {
        b = {b.xLeft - cv.dx, b.yBottom - cv.dy, b.xRight - cv.dx, b.yTop - cv.dy};
    }
    *prclBound = b;
    return cv.clip.Complexity();
}

OS2_EXTERN_C_END
