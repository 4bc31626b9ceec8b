/*
 * rectset.h --
 *
 *	Sets of disjoint rectangles (exclusive right and top), the window
 *	manager's form of visible and update regions.
 */

#ifndef OS2_WIN_RECTSET_H
#define OS2_WIN_RECTSET_H

#include "os2def.h"

#include <vector>

namespace os2win {

bool RectIsEmpty(const RECTL &r);
RECTL RectIntersect(const RECTL &a, const RECTL &b);
bool RectContains(const RECTL &r, LONG x, LONG y);

class RectSet {
public:
    RectSet() = default;
    explicit RectSet(const RECTL &r) { Unite(r); }
    /* The union of any rectangles. */
    static RectSet FromRects(const std::vector<RECTL> &rects);

    bool Empty() const { return rects_.empty(); }
    const std::vector<RECTL> &Rects() const { return rects_; }
    RECTL Bounds() const;
    bool Contains(LONG x, LONG y) const;

    void Clear() { rects_.clear(); }
    void Unite(const RECTL &r);
    void Unite(const RectSet &other);
    void Subtract(const RECTL &r);
    void Subtract(const RectSet &other);
    void Intersect(const RECTL &r);
    void Intersect(const RectSet &other);
    void Offset(LONG dx, LONG dy);

private:
    std::vector<RECTL> rects_;
};

} // namespace os2win

#endif /* OS2_WIN_RECTSET_H */
