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

namespace gpi {

bool rectIsEmpty(const RECTL &r)
{
    return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

RECTL intersectRects(const RECTL &a, const RECTL &b)
{
    RECTL r = {std::max(a.xLeft, b.xLeft), std::max(a.yBottom, b.yBottom),
        std::min(a.xRight, b.xRight), std::min(a.yTop, b.yTop)};
    if (rectIsEmpty(r)) {
        r = {0, 0, 0, 0};
    }
    return r;
}

RECTL RectSet::bounds() const
{
    if (rects.empty()) {
        return {0, 0, 0, 0};
    }
    RECTL b = rects.front();
    for (const RECTL &r : rects) {
        b.xLeft = std::min(b.xLeft, r.xLeft);
        b.xRight = std::max(b.xRight, r.xRight);
        b.yBottom = std::min(b.yBottom, r.yBottom);
        b.yTop = std::max(b.yTop, r.yTop);
    }
    return b;
}

LONG RectSet::complexity() const
{
    if (rects.empty()) {
        return RGN_NULL;
    }
    return rects.size() == 1 ? RGN_RECT : RGN_COMPLEX;
}

bool RectSet::contains(LONG x, LONG y) const
{
    auto it = std::upper_bound(rects.begin(), rects.end(), y,
        [](LONG v, const RECTL &r) { return v < r.yTop; });
    for (; it != rects.end() && it->yBottom <= y; ++it) {
        if (y < it->yTop && x >= it->xLeft && x < it->xRight) {
            return true;
        }
    }
    return false;
}

LONG addClamped(LONG a, LONG b)
{
    return (LONG)std::clamp<int64_t>((int64_t)a + b, INT32_MIN, INT32_MAX);
}

void RectSet::offset(LONG dx, LONG dy)
{
    for (RECTL &r : rects) {
        r.xLeft = addClamped(r.xLeft, dx);
        r.xRight = addClamped(r.xRight, dx);
        r.yBottom = addClamped(r.yBottom, dy);
        r.yTop = addClamped(r.yTop, dy);
    }
    rects.erase(std::remove_if(rects.begin(), rects.end(), rectIsEmpty), rects.end());
}

namespace {

struct Span {
    LONG x0, x1;
    bool operator==(const Span &o) const { return x0 == o.x0 && x1 == o.x1; }
};

/* The merged x spans of the rectangles that cover the band [y0, y1). */
void spansInBand(const std::vector<RECTL> &rects, LONG y0, LONG y1, std::vector<Span> &out)
{
    out.clear();
    for (const RECTL &r : rects) {
        if (r.yBottom <= y0 && r.yTop >= y1) {
            out.push_back({r.xLeft, r.xRight});
        }
    }
    std::sort(out.begin(), out.end(), [](const Span &a, const Span &b) { return a.x0 < b.x0; });
    size_t n = 0;
    for (const Span &s : out) {
        if (n > 0 && s.x0 <= out[n - 1].x1) {
            out[n - 1].x1 = std::max(out[n - 1].x1, s.x1);
        } else {
            out[n++] = s;
        }
    }
    out.resize(n);
}

bool inSet(bool a, bool b, SetOp op)
{
    switch (op) {
    case SetOp::Or: return a || b;
    case SetOp::And: return a && b;
    case SetOp::Xor: return a != b;
    case SetOp::Diff: return a && !b;
    }
    return false;
}

void combineSpans(const std::vector<Span> &a, const std::vector<Span> &b, SetOp op,
    std::vector<Span> &out)
{
    out.clear();
    std::vector<LONG> xs;
    for (const Span &s : a) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    for (const Span &s : b) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); i++) {
        LONG x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].x1 <= x0) {
            ia++;
        }
        while (ib < b.size() && b[ib].x1 <= x0) {
            ib++;
        }
        bool inA = ia < a.size() && a[ia].x0 <= x0;
        bool inB = ib < b.size() && b[ib].x0 <= x0;
        if (!inSet(inA, inB, op)) {
            continue;
        }
        if (!out.empty() && out.back().x1 == x0) {
            out.back().x1 = x1;
        } else {
            out.push_back({x0, x1});
        }
    }
}

RectSet sweep(const std::vector<RECTL> &a, const std::vector<RECTL> &b, SetOp op)
{
    std::vector<LONG> ys;
    for (const RECTL &r : a) {
        ys.push_back(r.yBottom);
        ys.push_back(r.yTop);
    }
    for (const RECTL &r : b) {
        ys.push_back(r.yBottom);
        ys.push_back(r.yTop);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    RectSet result;
    std::vector<Span> sa, sb, band, previous;
    size_t previousStart = 0;
    LONG previousTop = 0;
    for (size_t i = 0; i + 1 < ys.size(); i++) {
        LONG y0 = ys[i], y1 = ys[i + 1];
        spansInBand(a, y0, y1, sa);
        spansInBand(b, y0, y1, sb);
        combineSpans(sa, sb, op, band);
        if (band.empty()) {
            previous.clear();
            continue;
        }
        if (!previous.empty() && previousTop == y0 && band == previous) {
            for (size_t k = previousStart; k < result.rects.size(); k++) {
                result.rects[k].yTop = y1;
            }
        } else {
            previousStart = result.rects.size();
            for (const Span &s : band) {
                result.rects.push_back({s.x0, y0, s.x1, y1});
            }
            previous = band;
        }
        previousTop = y1;
    }
    return result;
}

std::vector<RECTL> nonEmpty(const RECTL *rcl, size_t count)
{
    std::vector<RECTL> v;
    for (size_t i = 0; i < count; i++) {
        if (!rectIsEmpty(rcl[i])) {
            v.push_back(rcl[i]);
        }
    }
    return v;
}

}  // namespace

RectSet RectSet::fromRects(const RECTL *rcl, size_t count)
{
    return sweep(nonEmpty(rcl, count), {}, SetOp::Or);
}

RectSet combineSets(const RectSet &a, const RectSet &b, SetOp op)
{
    return sweep(a.rects, b.rects, op);
}

}  // namespace gpi

using namespace gpi;

namespace {

/* Regions may be used with any valid space; the space only proves the caller's right. */
bool checkPS(HPS hps)
{
    return findPS(hps) != nullptr;
}

bool validCount(LONG count, const RECTL *rcl)
{
    return count >= 0 && (count == 0 || rcl != nullptr);
}

}  // namespace

OS2_EXTERN_C_BEGIN

HRGN OS2API GpiCreateRegion(HPS hps, LONG lCount, const RECTL *arclRectangles)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return RGN_ERROR;
    }
    if (!validCount(lCount, arclRectangles)) {
        return fail(PMERR_INV_LENGTH_OR_COUNT, (HRGN)RGN_ERROR);
    }
    auto region = std::make_unique<Region>();
    region->handle = newHandle(HandleKind::Region);
    region->set = RectSet::fromRects(arclRectangles, (size_t)lCount);
    HRGN h = region->handle;
    state().regions[h] = std::move(region);
    return h;
}

BOOL OS2API GpiDestroyRegion(HPS hps, HRGN hrgn)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return FALSE;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (r->clipOf != nullptr) {
        return fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    state().regions.erase(hrgn);
    return TRUE;
}

BOOL OS2API GpiSetRegion(HPS hps, HRGN hrgn, LONG lcount, const RECTL *arclRectangles)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return FALSE;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (r->clipOf != nullptr) {
        return fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    if (!validCount(lcount, arclRectangles)) {
        return fail(PMERR_INV_LENGTH_OR_COUNT, FALSE);
    }
    r->set = RectSet::fromRects(arclRectangles, (size_t)lcount);
    return TRUE;
}

LONG OS2API GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return RGN_ERROR;
    }
    Region *dest = findRegion(hrgnDest);
    Region *src1 = dest ? findRegion(hrgnSrc1) : nullptr;
    if (dest == nullptr || src1 == nullptr) {
        return RGN_ERROR;
    }
    if (dest->clipOf != nullptr) {
        return fail(PMERR_REGION_IS_CLIP_REGION, RGN_ERROR);
    }
    if (lMode == CRGN_COPY) {
        dest->set = src1->set;
        return dest->set.complexity();
    }
    SetOp op;
    switch (lMode) {
    case CRGN_OR: op = SetOp::Or; break;
    case CRGN_AND: op = SetOp::And; break;
    case CRGN_XOR: op = SetOp::Xor; break;
    case CRGN_DIFF: op = SetOp::Diff; break;
    default: return fail(PMERR_INV_REGION_MIX_MODE, RGN_ERROR);
    }
    Region *src2 = findRegion(hrgnSrc2);
    if (src2 == nullptr) {
        return RGN_ERROR;
    }
    dest->set = combineSets(src1->set, src2->set, op);
    return dest->set.complexity();
}

BOOL OS2API GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return GPI_ERROR;
    }
    Region *a = findRegion(hrgnSrc1);
    Region *b = a ? findRegion(hrgnSrc2) : nullptr;
    if (a == nullptr || b == nullptr) {
        return GPI_ERROR;
    }
    return combineSets(a->set, b->set, SetOp::Xor).empty() ? TRUE : FALSE;
}

LONG OS2API GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return RGN_ERROR;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return RGN_ERROR;
    }
    if (prclBound == nullptr) {
        return fail(PMERR_INVALID_PARAMETER, RGN_ERROR);
    }
    *prclBound = r->set.bounds();
    return r->set.complexity();
}

BOOL OS2API GpiQueryRegionRects(HPS hps, HRGN hrgn, const RECTL *prclBound,
    PRGNRECT prgnrcControl, PRECTL prclRect)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return FALSE;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (prgnrcControl == nullptr || prgnrcControl->ircStart == 0
        || prgnrcControl->ulDirection < RECTDIR_LFRT_TOPBOT
        || prgnrcControl->ulDirection > RECTDIR_RTLF_BOTTOP
        || (prgnrcControl->crc > 0 && prclRect == nullptr)) {
        return fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    std::vector<RECTL> rects;
    for (const RECTL &rc : r->set.rects) {
        RECTL piece = prclBound ? intersectRects(rc, *prclBound) : rc;
        if (!rectIsEmpty(piece)) {
            rects.push_back(piece);
        }
    }
    ULONG dir = prgnrcControl->ulDirection;
    bool topDown = dir == RECTDIR_LFRT_TOPBOT || dir == RECTDIR_RTLF_TOPBOT;
    bool rightLeft = dir == RECTDIR_RTLF_TOPBOT || dir == RECTDIR_RTLF_BOTTOP;
    std::stable_sort(rects.begin(), rects.end(), [&](const RECTL &a, const RECTL &b) {
        if (a.yBottom != b.yBottom) {
            return topDown ? a.yBottom > b.yBottom : a.yBottom < b.yBottom;
        }
        return rightLeft ? a.xLeft > b.xLeft : a.xLeft < b.xLeft;
    });
    ULONG start = prgnrcControl->ircStart - 1;
    ULONG n = 0;
    for (ULONG i = start; i < rects.size() && n < prgnrcControl->crc; i++) {
        prclRect[n++] = rects[i];
    }
    prgnrcControl->crcReturned = n;
    return TRUE;
}

LONG OS2API GpiPtInRegion(HPS hps, HRGN hrgn, const POINTL *pptlPoint)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return PRGN_ERROR;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return PRGN_ERROR;
    }
    if (pptlPoint == nullptr) {
        return fail(PMERR_INVALID_PARAMETER, PRGN_ERROR);
    }
    return r->set.contains(pptlPoint->x, pptlPoint->y) ? PRGN_INSIDE : PRGN_OUTSIDE;
}

LONG OS2API GpiRectInRegion(HPS hps, HRGN hrgn, const RECTL *prclRect)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return RRGN_ERROR;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return RRGN_ERROR;
    }
    if (prclRect == nullptr) {
        return fail(PMERR_INVALID_PARAMETER, RRGN_ERROR);
    }
    RectSet probe = RectSet::fromRect(*prclRect);
    if (probe.empty()) {
        return RRGN_OUTSIDE;
    }
    if (combineSets(probe, r->set, SetOp::And).empty()) {
        return RRGN_OUTSIDE;
    }
    return combineSets(probe, r->set, SetOp::Diff).empty() ? RRGN_INSIDE : RRGN_PARTIAL;
}

BOOL OS2API GpiOffsetRegion(HPS hps, HRGN hrgn, const POINTL *pptlOffset)
{
    Guard g(state().lock);
    if (!checkPS(hps)) {
        return FALSE;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return FALSE;
    }
    if (pptlOffset == nullptr) {
        return fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    if (r->clipOf != nullptr) {
        return fail(PMERR_REGION_IS_CLIP_REGION, FALSE);
    }
    r->set.offset(pptlOffset->x, pptlOffset->y);
    return TRUE;
}

LONG OS2API GpiPaintRegion(HPS hps, HRGN hrgn)
{
    Guard g(state().lock);
    PresSpace *ps = findPS(hps);
    if (ps == nullptr) {
        return GPI_ERROR;
    }
    Region *r = findRegion(hrgn);
    if (r == nullptr) {
        return GPI_ERROR;
    }
    Canvas cv;
    if (!makeCanvas(*ps, cv)) {
        return GPI_OK;
    }
    Brush brush = areaBrush(*ps, cv);
    for (const RECTL &rc : r->set.rects) {
        RECTL dev = {addClamped(rc.xLeft, cv.dx), addClamped(rc.yBottom, cv.dy),
            addClamped(rc.xRight, cv.dx), addClamped(rc.yTop, cv.dy)};
        fillRectDevice(cv, dev, brush);
    }
    finishCanvas(cv);
    return GPI_OK;
}

LONG OS2API GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld)
{
    Guard g(state().lock);
    PresSpace *ps = findPS(hps);
    if (ps == nullptr) {
        return RGN_ERROR;
    }
    Region *r = nullptr;
    if (hrgn != 0) {
        r = findRegion(hrgn);
        if (r == nullptr) {
            return RGN_ERROR;
        }
        if (r->clipOf != nullptr && r->clipOf != ps) {
            return fail(PMERR_REGION_IS_CLIP_REGION, RGN_ERROR);
        }
    }
    if (Region *old = ps->clipRegion ? findRegion(ps->clipRegion) : nullptr) {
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
    makeCanvas(*ps, cv);
    return cv.clip.complexity();
}

HRGN OS2API GpiQueryClipRegion(HPS hps)
{
    Guard g(state().lock);
    PresSpace *ps = findPS(hps);
    return ps ? ps->clipRegion : HRGN_ERROR;
}

LONG OS2API GpiQueryClipBox(HPS hps, PRECTL prclBound)
{
    Guard g(state().lock);
    PresSpace *ps = findPS(hps);
    if (ps == nullptr) {
        return RGN_ERROR;
    }
    if (prclBound == nullptr) {
        return fail(PMERR_INVALID_PARAMETER, RGN_ERROR);
    }
    Canvas cv;
    makeCanvas(*ps, cv);
    RECTL b = cv.clip.bounds();
    if (!cv.clip.empty()) {
        b = {b.xLeft - cv.dx, b.yBottom - cv.dy, b.xRight - cv.dx, b.yTop - cv.dy};
    }
    *prclBound = b;
    return cv.clip.complexity();
}

OS2_EXTERN_C_END
