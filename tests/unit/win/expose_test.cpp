/*
 * expose_test.cpp --
 *
 *	What a change of position exposes, checked pel by pel against a model
 *	of the window tree: after a window is moved, raised, hidden or shown
 *	among overlapping windows and children (clipping siblings and
 *	children or not), every window's update region is exactly what shows
 *	of it in the changed area.
 */

#include "wintest.h"
#include "pmgpi.h"

#include <random>

namespace {

constexpr LONG kSpan = 160; /* the windows stay inside this square */

class ExposeTest : public WinTest {
protected:
    struct Node {
        HWND hwnd;
        HWND parent;
    };
    std::vector<Node> nodes;

    RECTL DesktopRectOf(HWND h)
    {
        RECTL r;
        WinQueryWindowRect(h, &r);
        WinMapWindowPoints(h, HWND_DESKTOP, reinterpret_cast<PPOINTL>(&r), 2);
        return r;
    }

    static bool Inside(const RECTL &r, LONG x, LONG y)
    {
        return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
    }

    ULONG Style(HWND h) { return WinQueryWindowULong(h, QWL_STYLE); }

    /* Whether the pel at (x, y) of the desktop shows of h: inside h and
     * its ancestors, below no visible higher sibling wherever siblings
     * clip (always among main windows), and below no child of h if h
     * clips its children. */
    bool Shows(HWND h, LONG x, LONG y, bool clipChildren)
    {
        if (!WinIsWindowVisible(h)) {
            return false;
        }
        HWND desktop = WinQueryDesktopWindow(hab, 0);
        if (clipChildren) {
            for (HWND c = WinQueryWindow(h, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT)) {
                if ((Style(c) & WS_VISIBLE) && Inside(DesktopRectOf(c), x, y)) {
                    return false;
                }
            }
        }
        for (HWND a = h; a && a != desktop; a = WinQueryWindow(a, QW_PARENT)) {
            if (!Inside(DesktopRectOf(a), x, y)) {
                return false;
            }
            HWND parent = WinQueryWindow(a, QW_PARENT);
            if (!(Style(a) & WS_CLIPSIBLINGS) && parent != desktop) {
                continue;
            }
            for (HWND s = WinQueryWindow(parent, QW_TOP); s && s != a;
                 s = WinQueryWindow(s, QW_NEXT)) {
                if ((Style(s) & WS_VISIBLE) && Inside(DesktopRectOf(s), x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    /* The pels of the square that show of h or of its subtree. */
    std::vector<bool> SubtreePels(HWND h)
    {
        std::vector<bool> out(kSpan * kSpan, false);
        for (const Node &n : nodes) {
            bool inSubtree = false;
            for (HWND a = n.hwnd; a; a = WinQueryWindow(a, QW_PARENT)) {
                if (a == h) {
                    inSubtree = true;
                    break;
                }
                if (a == WinQueryDesktopWindow(hab, 0)) {
                    break;
                }
            }
            if (!inSubtree) {
                continue;
            }
            for (LONG y = 0; y < kSpan; y++) {
                for (LONG x = 0; x < kSpan; x++) {
                    if (Shows(n.hwnd, x, y, false)) {
                        out[y * kSpan + x] = true;
                    }
                }
            }
        }
        return out;
    }

    void Build(std::mt19937 &rng)
    {
        std::uniform_int_distribution<LONG> pos(0, kSpan - 40), size(10, 70), coin(0, 9);
        auto style = [&](bool top) {
            ULONG s = coin(rng) < 9 ? WS_VISIBLE : 0;
            if (coin(rng) < 5) {
                s |= WS_CLIPCHILDREN;
            }
            if (!top && coin(rng) < 5) {
                s |= WS_CLIPSIBLINGS;
            }
            return s;
        };
        HWND desktop = WinQueryDesktopWindow(hab, 0);
        for (int i = 0; i < 7; i++) {
            HWND top = MakeWindow(HWND_DESKTOP, style(true), pos(rng), pos(rng),
                size(rng) + 20, size(rng) + 20);
            nodes.push_back({top, desktop});
            for (int j = coin(rng) % 4; j > 0; j--) {
                HWND child = MakeWindow(top, style(false), pos(rng) / 3, pos(rng) / 3,
                    size(rng), size(rng));
                nodes.push_back({child, top});
                for (int k = coin(rng) % 3; k > 0; k--) {
                    HWND grand = MakeWindow(child, style(false), pos(rng) / 4,
                        pos(rng) / 4, size(rng) / 2, size(rng) / 2);
                    nodes.push_back({grand, child});
                }
            }
        }
    }

    void ValidateAll()
    {
        Pump();
        for (const Node &n : nodes) {
            WinValidateRect(n.hwnd, nullptr, TRUE);
        }
    }

    /* Every window's update region against the model: what shows of it
     * (its children cut where it clips them) inside the changed area. */
    void ExpectUpdates(const std::vector<bool> &changed, int round)
    {
        HPS desk = WinGetPS(HWND_DESKTOP);
        HRGN region = GpiCreateRegion(desk, 0, nullptr);
        int wrong = 0;
        for (const Node &n : nodes) {
            ASSERT_NE(WinQueryUpdateRegion(n.hwnd, region), RGN_ERROR);
            RECTL r = DesktopRectOf(n.hwnd);
            bool clipChildren = (Style(n.hwnd) & WS_CLIPCHILDREN) != 0;
            for (LONG y = 0; y < kSpan && wrong < 5; y++) {
                for (LONG x = 0; x < kSpan && wrong < 5; x++) {
                    bool want = changed[y * kSpan + x] && Shows(n.hwnd, x, y, clipChildren);
                    POINTL p = {x - r.xLeft, y - r.yBottom};
                    bool got = GpiPtInRegion(desk, region, &p) == PRGN_INSIDE;
                    if (want != got) {
                        ADD_FAILURE() << "round " << round << ": window " << n.hwnd
                                      << " pel " << x << "," << y << " updated " << got
                                      << ", model says " << want;
                        wrong++;
                    }
                }
            }
        }
        GpiDestroyRegion(desk, region);
        WinReleasePS(desk);
    }
};

TEST_F(ExposeTest, UpdateRegionsAfterAChangeMatchTheModel)
{
    std::mt19937 rng(15);
    for (int round = 0; round < 24; round++) {
        nodes.clear();
        Build(rng);
        ValidateAll();
        std::uniform_int_distribution<size_t> pick(0, nodes.size() - 1);
        std::uniform_int_distribution<LONG> pos(0, kSpan - 40);
        HWND m = nodes[pick(rng)].hwnd;
        bool isTop = WinQueryWindow(m, QW_PARENT) == WinQueryDesktopWindow(hab, 0);
        std::vector<bool> before = SubtreePels(m);
        int kind = round % 4;
        SWP was;
        WinQueryWindowPos(m, &was);
        LONG x = isTop ? pos(rng) : pos(rng) / 3, y = isTop ? pos(rng) : pos(rng) / 3;
        if (x == was.x && y == was.y) {
            x++;
        }
        switch (kind) {
        case 0: /* moved */
            ASSERT_TRUE(WinSetWindowPos(m, 0, x, y, 0, 0, SWP_MOVE));
            break;
        case 1: /* moved and sized */
            ASSERT_TRUE(WinSetWindowPos(m, 0, x, y, 30, 25, SWP_MOVE | SWP_SIZE));
            break;
        case 2: /* raised */
            ASSERT_TRUE(WinSetWindowPos(m, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
            break;
        case 3: /* hidden or shown */
            ASSERT_TRUE(WinShowWindow(m, !(Style(m) & WS_VISIBLE)));
            break;
        }
        /* A moved or sized window redraws in full; otherwise what it
         * uncovers and what it newly shows change. */
        std::vector<bool> after = SubtreePels(m);
        std::vector<bool> changed(before.size());
        for (size_t i = 0; i < changed.size(); i++) {
            changed[i] = kind < 2 ? before[i] || after[i] : before[i] != after[i];
        }
        ExpectUpdates(changed, round);
        for (const Node &n : nodes) {
            if (WinQueryWindow(n.hwnd, QW_PARENT) == WinQueryDesktopWindow(hab, 0)) {
                WinDestroyWindow(n.hwnd);
            }
        }
    }
}

} // namespace
