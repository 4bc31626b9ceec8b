/*
 * children_test.cpp --
 *
 *	Windows with many children, as Tk makes them (a toplevel of a
 *	thousand frames), checked against a model built from the public
 *	calls: after random moves, sizes (empty ones and ones far larger than
 *	the parent), z-order changes, hiding, showing, destroying, creating,
 *	re-parenting and scrolling of children, the order the queries report
 *	is the order of enumeration, a change's update regions are what shows
 *	of each window in the changed area, and WM_PAINT comes in the order
 *	of the tree (a window before its children, children top first).
 */

#include "wintest.h"
#include "pmgpi.h"

#include <random>

namespace {

constexpr LONG kSpan = 128; /* the pels the model looks at */

class ChildrenTest : public WinTest {
protected:
    std::mt19937 rng{19};

    LONG Random(LONG lo, LONG hi)
    {
        return std::uniform_int_distribution<LONG>(lo, hi)(rng);
    }

    ULONG Style(HWND h) { return WinQueryWindowULong(h, QWL_STYLE); }

    std::vector<HWND> Children(HWND parent)
    {
        std::vector<HWND> out;
        HENUM e = WinBeginEnumWindows(parent);
        for (HWND c = WinGetNextWindow(e); c; c = WinGetNextWindow(e)) {
            out.push_back(c);
        }
        WinEndEnumWindows(e);
        return out;
    }

    /* Our windows, parents before children, children top first. */
    std::vector<HWND> TreeOrder()
    {
        std::vector<HWND> out;
        std::function<void(HWND)> walk = [&](HWND h) {
            out.push_back(h);
            for (HWND c : Children(h)) {
                walk(c);
            }
        };
        for (HWND top : tops) {
            walk(top);
        }
        return out;
    }

    RECTL DesktopRectOf(HWND h)
    {
        RECTL r;
        WinQueryWindowRect(h, &r);
        WinMapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
        return r;
    }

    /* What the model knows of the tree: each window's rectangle, and for
     * each parent the topmost visible child at each pel. */
    struct Model {
        std::map<HWND, RECTL> rect;
        std::map<HWND, std::vector<HWND>> topAt;
    };

    Model Snapshot()
    {
        Model m;
        std::vector<HWND> parents = {HWND_DESKTOP};
        for (HWND h : TreeOrder()) {
            m.rect[h] = DesktopRectOf(h);
            parents.push_back(h);
        }
        for (HWND p : parents) {
            std::vector<HWND> top(kSpan * kSpan, 0);
            std::vector<HWND> kids = Children(p);
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
                if (!(Style(*it) & WS_VISIBLE)) {
                    continue;
                }
                RECTL r = DesktopRectOf(*it);
                for (LONG y = std::max<LONG>(r.yBottom, 0); y < std::min(r.yTop, kSpan); y++) {
                    for (LONG x = std::max<LONG>(r.xLeft, 0); x < std::min(r.xRight, kSpan); x++) {
                        top[y * kSpan + x] = *it;
                    }
                }
            }
            m.topAt[p] = std::move(top);
        }
        return m;
    }

    /* Whether the pel shows of h: inside h and its ancestors, below no
     * visible higher sibling where siblings clip (always among main
     * windows), and below no child of h if h clips its children. */
    bool Shows(const Model &m, HWND h, LONG x, LONG y, bool clipChildren)
    {
        size_t at = size_t(y * kSpan + x);
        if (clipChildren && m.topAt.at(h)[at] != 0) {
            return false;
        }
        for (HWND a = h; a != HWND_DESKTOP; a = WinQueryWindow(a, QW_PARENT)) {
            const RECTL &r = m.rect.at(a);
            if (x < r.xLeft || x >= r.xRight || y < r.yBottom || y >= r.yTop) {
                return false;
            }
            HWND parent = WinQueryWindow(a, QW_PARENT);
            bool clips = (Style(a) & WS_CLIPSIBLINGS) || parent == HWND_DESKTOP;
            if (clips && m.topAt.at(parent)[at] != a) {
                return false;
            }
        }
        return true;
    }

    std::vector<bool> SubtreePels(HWND h)
    {
        Model m = Snapshot();
        std::vector<bool> out(kSpan * kSpan, false);
        for (HWND n : TreeOrder()) {
            if (n != h && !WinIsChild(n, h)) {
                continue;
            }
            if (!WinIsWindowVisible(n)) {
                continue;
            }
            for (LONG y = 0; y < kSpan; y++) {
                for (LONG x = 0; x < kSpan; x++) {
                    if (Shows(m, n, x, y, false)) {
                        out[y * kSpan + x] = true;
                    }
                }
            }
        }
        return out;
    }

    /* The pels of the square in h's update region. */
    std::vector<bool> UpdatePels(HPS desk, HRGN region, HWND h)
    {
        std::vector<bool> out(kSpan * kSpan, false);
        EXPECT_NE(WinQueryUpdateRegion(h, region), RGN_ERROR);
        RECTL o = DesktopRectOf(h);
        RECTL batch[64];
        for (ULONG start = 1;; start += 64) {
            RGNRECT info = {start, 64, 0, RECTDIR_LFRT_BOTTOP};
            EXPECT_TRUE(GpiQueryRegionRects(desk, region, nullptr, &info, batch));
            for (ULONG i = 0; i < info.crcReturned; i++) {
                const RECTL &r = batch[i];
                for (LONG y = std::max<LONG>(r.yBottom + o.yBottom, 0);
                     y < std::min(r.yTop + o.yBottom, kSpan); y++) {
                    for (LONG x = std::max<LONG>(r.xLeft + o.xLeft, 0);
                         x < std::min(r.xRight + o.xLeft, kSpan); x++) {
                        out[y * kSpan + x] = true;
                    }
                }
            }
            if (info.crcReturned < 64) {
                break;
            }
        }
        return out;
    }

    void ExpectUpdates(const std::vector<bool> &changed, int round)
    {
        Model m = Snapshot();
        HPS desk = WinGetPS(HWND_DESKTOP);
        HRGN region = GpiCreateRegion(desk, 0, nullptr);
        int wrong = 0;
        for (HWND n : TreeOrder()) {
            std::vector<bool> got = UpdatePels(desk, region, n);
            bool visible = WinIsWindowVisible(n);
            bool clipChildren = (Style(n) & WS_CLIPCHILDREN) != 0;
            for (LONG y = 0; y < kSpan && wrong < 5; y++) {
                for (LONG x = 0; x < kSpan && wrong < 5; x++) {
                    size_t at = size_t(y * kSpan + x);
                    bool want = visible && changed[at] && Shows(m, n, x, y, clipChildren);
                    if (want != got[at]) {
                        ADD_FAILURE() << "round " << round << ": window " << n << " pel "
                                      << x << "," << y << " updated " << got[at]
                                      << ", model says " << want;
                        wrong++;
                    }
                }
            }
        }
        GpiDestroyRegion(desk, region);
        WinReleasePS(desk);
    }

    /* QW_PREV, QW_NEXT and the place WinQueryWindowPos reports follow
     * the order of enumeration. */
    void ExpectOrder(HWND parent)
    {
        std::vector<HWND> kids = Children(parent);
        for (size_t i = 0; i < kids.size(); i++) {
            HWND prev = i > 0 ? kids[i - 1] : 0;
            HWND next = i + 1 < kids.size() ? kids[i + 1] : 0;
            EXPECT_EQ(WinQueryWindow(kids[i], QW_PREV), prev);
            EXPECT_EQ(WinQueryWindow(kids[i], QW_NEXT), next);
            SWP swp;
            ASSERT_TRUE(WinQueryWindowPos(kids[i], &swp));
            EXPECT_EQ(swp.hwndInsertBehind, i > 0 ? prev : HWND(HWND_TOP));
        }
    }

    ULONG RandomStyle()
    {
        ULONG s = Random(0, 9) < 9 ? WS_VISIBLE : 0;
        if (Random(0, 1)) {
            s |= WS_CLIPSIBLINGS;
        }
        if (Random(0, 3) == 0) {
            s |= WS_CLIPCHILDREN;
        }
        return s;
    }

    /* A child of any size: mostly small, some empty, some far larger
     * than the parent, some partly outside it. */
    void RandomPlace(LONG *x, LONG *y, LONG *cx, LONG *cy)
    {
        int kind = Random(0, 19);
        *x = Random(-20, kSpan);
        *y = Random(-20, kSpan);
        if (kind == 0) {
            *cx = Random(0, 1) ? 0 : Random(1, 30);
            *cy = *cx ? 0 : Random(0, 30);
        } else if (kind == 1) {
            *x = Random(-700, 0);
            *y = Random(-700, 0);
            *cx = Random(600, 1400);
            *cy = Random(600, 1400);
        } else {
            *cx = Random(1, 24);
            *cy = Random(1, 24);
        }
    }

    HWND NewChild(HWND parent)
    {
        LONG x, y, cx, cy;
        RandomPlace(&x, &y, &cx, &cy);
        return MakeWindow(parent, RandomStyle(), x, y, cx, cy);
    }

    void Build(int fewest, int most)
    {
        tops.clear();
        /* Side by side, overlapping a little. */
        for (int i = 0; i < 2; i++) {
            HWND top = MakeWindow(HWND_DESKTOP, WS_VISIBLE | (i ? WS_CLIPCHILDREN : 0),
                i * 60, Random(0, 10), Random(70, 90), Random(100, 120));
            tops.push_back(top);
            for (int j = Random(fewest, most); j > 0; j--) {
                HWND c = NewChild(top);
                if (Random(0, 9) == 0) {
                    for (int k = Random(1, 3); k > 0; k--) {
                        NewChild(c);
                    }
                }
            }
        }
    }

    /* Any child of the main windows. */
    HWND AnyChild()
    {
        std::vector<HWND> all;
        for (HWND top : tops) {
            for (HWND c : Children(top)) {
                all.push_back(c);
            }
        }
        return all.empty() ? 0 : all[size_t(Random(0, LONG(all.size()) - 1))];
    }

    /* One change the model is not asked about. */
    void Scramble()
    {
        HWND c = AnyChild();
        if (!c) {
            return;
        }
        HWND parent = WinQueryWindow(c, QW_PARENT);
        std::vector<HWND> kids = Children(parent);
        LONG x, y, cx, cy;
        RandomPlace(&x, &y, &cx, &cy);
        switch (Random(0, 8)) {
        case 0:
            WinSetWindowPos(c, 0, x, y, 0, 0, SWP_MOVE);
            break;
        case 1:
            WinSetWindowPos(c, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
            break;
        case 2:
            WinSetWindowPos(c, Random(0, 1) ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
            break;
        case 3: {
            HWND behind = kids[size_t(Random(0, LONG(kids.size()) - 1))];
            if (behind != c) {
                WinSetWindowPos(c, behind, 0, 0, 0, 0, SWP_ZORDER);
            }
            break;
        }
        case 4:
            WinShowWindow(c, !(Style(c) & WS_VISIBLE));
            break;
        case 5:
            WinDestroyWindow(c);
            break;
        case 6: {
            HWND n = NewChild(parent);
            HWND behind = kids[size_t(Random(0, LONG(kids.size()) - 1))];
            WinSetWindowPos(n, behind, 0, 0, 0, 0, SWP_ZORDER);
            break;
        }
        case 7:
            WinSetParent(c, parent == tops[0] ? tops[1] : tops[0], TRUE);
            break;
        case 8: {
            RECTL area = {Random(0, 40), Random(0, 40), Random(40, 100), Random(40, 100)};
            WinScrollWindow(parent, Random(-15, 15), Random(-15, 15), &area, nullptr, 0,
                nullptr, SW_SCROLLCHILDREN | SW_INVALIDATERGN);
            break;
        }
        }
    }

    void ValidateAll()
    {
        Pump();
        for (HWND h : TreeOrder()) {
            WinValidateRect(h, nullptr, TRUE);
        }
    }

    /* Rounds of random trees, each window with fewest to most children:
     * random changes, then changes of a child that shows, each checked. */
    void CheckChanges(int ROUNDS, int fewest, int most, int changedPercent)
    {
        int checked = 0;
        constexpr int STEPS = 8;
        for (int round = 0; round < ROUNDS; round++) {
            Build(fewest, most);
            for (int i = 0; i < 60; i++) {
                Scramble();
            }
            for (HWND top : tops) {
                ExpectOrder(top);
            }
            for (int step = 0; step < STEPS; step++) {
                ValidateAll();
                /* A child that shows, changed in one way; its update regions
                 * are checked pel by pel. */
                HWND m = 0;
                std::vector<bool> before;
                for (int tries = 0; tries < 40; tries++) {
                    m = AnyChild();
                    before = SubtreePels(m);
                    if (std::count(before.begin(), before.end(), true) > 0) {
                        break;
                    }
                }
                if (!m) {
                    NewChild(tops[size_t(step % 2)]);
                    continue;
                }
                int kind = step % 5;
                LONG x, y, cx, cy;
                RandomPlace(&x, &y, &cx, &cy);
                switch (kind) {
                case 0:
                    ASSERT_TRUE(WinSetWindowPos(m, 0, x, y, 0, 0, SWP_MOVE));
                    break;
                case 1:
                    ASSERT_TRUE(WinSetWindowPos(m, 0, x, y, cx, cy, SWP_MOVE | SWP_SIZE));
                    break;
                case 2:
                    ASSERT_TRUE(WinSetWindowPos(m, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
                    break;
                case 3:
                    ASSERT_TRUE(WinShowWindow(m, FALSE));
                    break;
                case 4:
                    /* Shown again after it was hidden. */
                    ASSERT_TRUE(WinShowWindow(m, FALSE));
                    ValidateAll();
                    before = SubtreePels(m);
                    ASSERT_TRUE(WinShowWindow(m, TRUE));
                    break;
                }
                std::vector<bool> after = SubtreePels(m);
                std::vector<bool> changed(before.size());
                for (size_t i = 0; i < changed.size(); i++) {
                    changed[i] = kind < 2 ? before[i] || after[i] : before[i] != after[i];
                }
                checked += std::count(changed.begin(), changed.end(), true) > 0;
                ExpectUpdates(changed, round);
                ExpectOrder(WinQueryWindow(m, QW_PARENT));

                /* Painted in the order of the tree, each window once. */
                std::vector<HWND> want;
                for (HWND h : TreeOrder()) {
                    if (WinIsWindowVisible(h) && WinQueryUpdateRect(h, nullptr)) {
                        want.push_back(h);
                    }
                }
                Clear();
                Pump();
                std::vector<HWND> got;
                for (const Received &r : Take(WM_PAINT)) {
                    got.push_back(r.hwnd);
                }
                EXPECT_EQ(got, want) << "round " << round;
            }
            for (HWND top : tops) {
                WinDestroyWindow(top);
            }
        }
        /* The changes were seen: enough of them changed pels. */
        EXPECT_GT(checked, ROUNDS * STEPS * changedPercent / 100);
    }

    std::vector<HWND> tops;
};

TEST_F(ChildrenTest, ChangesAmongManyChildrenMatchTheModel)
{
    CheckChanges(6, 40, 70, 75);
}

/* Few children: a window's holes and what its higher siblings take are
 * cut in one pass. */
TEST_F(ChildrenTest, ChangesAmongFewChildrenMatchTheModel)
{
    CheckChanges(6, 2, 8, 40);
}

/* A window that gains an update region above the place the search for
 * the next window to paint last stopped at is still painted first. */
TEST_F(ChildrenTest, PaintFollowsTheTreeAfterItWasSearched)
{
    HWND top = MakeWindow(HWND_DESKTOP, WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    std::vector<HWND> kids;
    for (int i = 0; i < 50; i++) {
        kids.push_back(MakeWindow(top, WS_VISIBLE | WS_CLIPSIBLINGS, (i % 10) * 20,
            (i / 10) * 20, 18, 18));
    }
    Pump();
    /* Children were created at the top: the last one is topmost. */
    RECTL all = {0, 0, 18, 18};
    WinInvalidateRect(kids[10], &all, FALSE);
    WinInvalidateRect(kids[40], &all, FALSE);
    Clear();
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, ULONG(WM_PAINT));
    EXPECT_EQ(q.hwnd, kids[40]);
    WinDispatchMsg(hab, &q);
    WinInvalidateRect(kids[45], &all, FALSE);
    WinInvalidateRect(kids[20], &all, FALSE);
    std::vector<HWND> got;
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        if (q.msg == WM_PAINT) {
            got.push_back(q.hwnd);
        }
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(got, (std::vector<HWND>{kids[45], kids[20], kids[10]}));
    /* A dirty child moved above the others by z-order is found first. */
    WinInvalidateRect(kids[0], &all, FALSE);
    WinInvalidateRect(kids[30], &all, FALSE);
    ASSERT_TRUE(WinSetWindowPos(kids[0], HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    got.clear();
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) {
        if (q.msg == WM_PAINT) {
            got.push_back(q.hwnd);
        }
        WinDispatchMsg(hab, &q);
    }
    EXPECT_EQ(got, (std::vector<HWND>{kids[0], kids[30]}));
    WinDestroyWindow(top);
}

} // namespace
