/*
 * badinput_test.cpp --
 *
 *	Calls with null or destroyed handles fail with PM's answer and an
 *	error code; shapes far outside the surface are clipped, not crashed.
 */

#include <climits>
#include <functional>

#include "gpitest.h"

namespace {

// Hands GPI calls handles that are zero, made up or already destroyed, then null pointers, bad
// masks and extreme coordinates, and checks the failure value and often the error code. The first
// test needs a handle that was once good, so destroyedSpace builds a space on a memory context,
// tears both down and returns the stale value. The other tests draw on a live MemorySurface, so a
// failure there comes from the argument under test. Os2PmTakeLastError clears the code it returns,
// so it has to follow the failing call directly.
HPS destroyedSpace()
{
    HDC dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size = {0, 0};
    HPS ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIA_ASSOC);
    // The space goes before its context, because DevCloseDC fails while a space is still
    // associated.
    GpiDestroyPS(ps);
    DevCloseDC(dc);
    return ps;
}

}  // namespace

TEST(BadInput, SpaceHandles)
{
    // destroyedSpace() runs once, while the list is built and before the first pass of the loop.
    for (HPS ps : {(HPS)0, (HPS)0x12345, destroyedSpace()}) {
        POINTL pt = {0, 0};
        RECTL rc = {0, 0, 1, 1};
        FONTMETRICS fm;
        LONG lv[4];
        ARCPARAMS ap;
        SIZEF box;
        // The lambdas capture ps and the locals by reference, and the table is rebuilt in each
        // pass, so they work on the handle of that pass.
        struct {
            const char *call;
            // Turns the call's own failure value, be it FALSE, CLR_ERROR, GPI_ERROR or another,
            // into a plain true.
            std::function<bool()> failed;
        } calls[] = {
            {"GpiSetColor", [&] { return !GpiSetColor(ps, CLR_RED); }},
            {"GpiQueryColor", [&] { return GpiQueryColor(ps) == CLR_ERROR; }},
            {"GpiSetMix", [&] { return !GpiSetMix(ps, FM_XOR); }},
            {"GpiMove", [&] { return !GpiMove(ps, &pt); }},
            {"GpiLine", [&] { return GpiLine(ps, &pt) == GPI_ERROR; }},
            {"GpiBox", [&] { return GpiBox(ps, DRO_FILL, &pt, 0, 0) == GPI_ERROR; }},
            {"GpiPartialArc", [&] { return GpiPartialArc(ps, &pt, 0x10000, 0, 0) == GPI_ERROR; }},
            {"GpiBeginArea", [&] { return !GpiBeginArea(ps, 0); }},
            {"GpiBeginPath", [&] { return !GpiBeginPath(ps, 1); }},
            {"GpiBitBlt", [&] {
                 POINTL pts[3] = {{0, 0}, {1, 1}, {0, 0}};
                 return GpiBitBlt(ps, ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE) == GPI_ERROR;
             }},
            {"GpiSetBitmap", [&] { return GpiSetBitmap(ps, 0) == HBM_ERROR; }},
            {"GpiCharString", [&] { return GpiCharString(ps, 1, "x") == GPI_ERROR; }},
            {"GpiQueryFontMetrics", [&] { return !GpiQueryFontMetrics(ps, sizeof fm, &fm); }},
            {"GpiQueryColorData", [&] { return !GpiQueryColorData(ps, 4, lv); }},
            {"GpiCreateRegion", [&] { return GpiCreateRegion(ps, 1, &rc) == (HRGN)RGN_ERROR; }},
            {"GpiSetClipRegion", [&] { return GpiSetClipRegion(ps, 0, nullptr) == RGN_ERROR; }},
            {"GpiQueryArcParams", [&] { return !GpiQueryArcParams(ps, &ap); }},
            {"GpiSetCharBox", [&] { return !GpiSetCharBox(ps, &box); }},
            {"GpiSelectPalette", [&] { return GpiSelectPalette(ps, 0) == (HPAL)PAL_ERROR; }},
            {"GpiQueryDevice", [&] { return GpiQueryDevice(ps) == HDC_ERROR; }},
            {"GpiDestroyPS", [&] { return !GpiDestroyPS(ps); }},
        };
        for (const auto &c : calls) {
            // The GPI call happens here, inside failed(), so this line has to stay ahead of the
            // one that takes the error.
            EXPECT_TRUE(c.failed()) << c.call << " on " << ps;
            // Taking the code also empties it for the next entry; a call that fails without
            // setting one would then show PMERR_OK and not its predecessor's error.
            EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HPS) << c.call;
        }
    }
}

TEST(BadInput, NullPointersForResults)
{
    MemorySurface s(2, 2);
    EXPECT_FALSE(GpiQueryCurrentPosition(s.ps, nullptr));
    EXPECT_FALSE(GpiSetCurrentPosition(s.ps, nullptr));
    EXPECT_FALSE(GpiQueryPatternRefPoint(s.ps, nullptr));
    EXPECT_FALSE(GpiSetAttrs(s.ps, PRIM_LINE, LBB_COLOR, 0, nullptr));
    EXPECT_EQ(GpiQueryAttrs(s.ps, PRIM_LINE, LBB_COLOR, nullptr), GPI_ALTERROR);
    // Both masks are 0, so no bundle is needed and the null pointer is not to blame: 9 is not a
    // primitive type.
    EXPECT_FALSE(GpiSetAttrs(s.ps, 9, 0, 0, nullptr));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_PRIMITIVE_TYPE);
    LINEBUNDLE lb = {};
    // The bundle is valid here, which leaves the mask bit as the sole reason to refuse.
    EXPECT_FALSE(GpiSetAttrs(s.ps, PRIM_LINE, 0x8000, 0, &lb));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_ATTR_MASK);
    // Now the mask is legal and the value it selects is not a line type.
    lb.usType = 77;
    EXPECT_FALSE(GpiSetAttrs(s.ps, PRIM_LINE, LBB_TYPE, 0, &lb));
    EXPECT_EQ(GpiPolyLine(s.ps, 2, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiPolyLine(s.ps, -1, nullptr), GPI_ERROR);
    EXPECT_EQ(GpiPolygons(s.ps, 1, nullptr, 0, 0), GPI_ERROR);
    // The array itself is present, but its one polygon claims 3 points and has none, so the check
    // has to look inside the polygons.
    POLYGON empty = {3, nullptr};
    EXPECT_EQ(GpiPolygons(s.ps, 1, &empty, 0, 0), GPI_ERROR);
    // ROP_ZERO needs no source, so the source handle 0 is allowed and the missing points make the
    // call fail.
    EXPECT_EQ(GpiBitBlt(s.ps, 0, 3, nullptr, ROP_ZERO, BBO_IGNORE), GPI_ERROR);
}

TEST(BadInput, AttributeBundlesRoundTrip)
{
    MemorySurface s(2, 2);
    LINEBUNDLE lb = {};
    lb.lColor = 0x112233;
    lb.lGeomWidth = 7;
    lb.usType = LINETYPE_DOT;
    lb.usEnd = LINEEND_ROUND;
    lb.usJoin = LINEJOIN_MITRE;
    ASSERT_TRUE(GpiSetAttrs(s.ps, PRIM_LINE, 0x1E1, 0, &lb));
    // Starts from zeros, so a member the query fails to fill in cannot pass for the value that was
    // set.
    LINEBUNDLE got = {};
    GpiQueryAttrs(s.ps, PRIM_LINE, 0x1E1, &got);
    EXPECT_EQ(got.lColor, 0x112233);
    EXPECT_EQ(got.lGeomWidth, 7);
    EXPECT_EQ(got.usType, LINETYPE_DOT);
    EXPECT_EQ(got.usEnd, LINEEND_ROUND);
    EXPECT_EQ(got.usJoin, LINEJOIN_MITRE);
    EXPECT_EQ(GpiQueryColor(s.ps), 0x112233) << "line colour";
    // The fourth argument names attributes to put back to their defaults. The bundle still holds 7
    // and 0x112233, and neither may be used.
    ASSERT_TRUE(GpiSetAttrs(s.ps, PRIM_LINE, 0, LBB_GEOM_WIDTH | LBB_COLOR, &lb));
    GpiQueryAttrs(s.ps, PRIM_LINE, 0x61, &got);
    EXPECT_EQ(got.lGeomWidth, 1);
    EXPECT_EQ(got.lColor, CLR_DEFAULT);
    CHARBUNDLE cb = {};
    cb.lColor = 0x445566;
    ASSERT_TRUE(GpiSetAttrs(s.ps, PRIM_CHAR, CBB_COLOR, 0, &cb));
    CHARBUNDLE cgot = {};
    GpiQueryAttrs(s.ps, PRIM_CHAR, CBB_COLOR, &cgot);
    EXPECT_EQ(cgot.lColor, 0x445566);
    EXPECT_EQ(GpiQueryColor(s.ps), CLR_DEFAULT) << "the char colour alone changed";
    AREABUNDLE ab = {};
    ab.usSymbol = PATSYM_HATCH;
    ab.ptlRefPoint = {3, 4};
    // Set through the bundle and read back through the single-attribute calls, which shows that
    // both work on the same state.
    ASSERT_TRUE(GpiSetAttrs(s.ps, PRIM_AREA, ABB_SYMBOL | ABB_REF_POINT, 0, &ab));
    EXPECT_EQ(GpiQueryPattern(s.ps), PATSYM_HATCH);
    POINTL ref;
    GpiQueryPatternRefPoint(s.ps, &ref);
    EXPECT_EQ(ref.y, 4);
}

TEST(BadInput, ShapesFarOutsideTheSurface)
{
    MemorySurface s(8, 8);
    GpiSetColor(s.ps, 0xFFFFFF);
    // The corners run top right, top left, bottom left, bottom right, so joined in order they
    // enclose the whole coordinate range.
    POINTL far[4] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}};
    GpiMove(s.ps, &far[0]);
    // The first polygon starts at the current position, far[0], so the three points after it
    // complete the square.
    POLYGON poly = {3, far + 1};
    EXPECT_EQ(GpiPolygons(s.ps, 1, &poly, POLYGON_WINDING, 0), GPI_OK);
    EXPECT_EQ(s.pel(4, 4), 0xFFFFFFu) << "the surface lies inside";
    s.clear(0);
    GpiBox(s.ps, DRO_OUTLINE, &far[2], INT_MAX, INT_MAX);
    // P and Q alone describe a circle of radius INT_MAX. The multiplier 100 below makes that
    // 214748364700, far beyond 32 bits.
    ARCPARAMS huge = {INT_MAX, INT_MAX, 0, 0};
    GpiSetArcParams(s.ps, &huge);
    POINTL centre = {4, 4};
    EXPECT_EQ(GpiFullArc(s.ps, DRO_OUTLINEFILL, MAKEFIXED(100, 0)), GPI_OK);
    // The multiplier is just under 32768 and the sweep of 720 degrees is two full turns.
    EXPECT_EQ(GpiPartialArc(s.ps, &centre, 0x7FFFFFFF, 0, MAKEFIXED(720, 0)), GPI_OK);
    LINEBUNDLE lb = {};
    lb.lGeomWidth = 100000;
    lb.usEnd = LINEEND_ROUND;
    GpiSetAttrs(s.ps, PRIM_LINE, LBB_GEOM_WIDTH | LBB_END, 0, &lb);
    GpiMove(s.ps, &far[0]);
    // The geometric width applies when a path is stroked, so the lines are collected in a path and
    // not drawn directly.
    GpiBeginPath(s.ps, 1);
    GpiPolyLine(s.ps, 3, far + 1);
    GpiEndPath(s.ps);
    EXPECT_EQ(GpiStrokePath(s.ps, 1, 0), GPI_OK);
    // Any advance above 3 pels carries the x position past INT_MAX within the string.
    POINTL text = {INT_MAX - 3, INT_MIN};
    EXPECT_EQ(GpiCharStringAt(s.ps, &text, 5, "WWWWW"), GPI_OK);
    RECTL r = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    HRGN rgn = GpiCreateRegion(s.ps, 1, &r);
    // The right edge would move to 4294967294, which a LONG cannot hold, while the left edge moves
    // to -1.
    POINTL by = {INT_MAX, INT_MAX};
    EXPECT_TRUE(GpiOffsetRegion(s.ps, rgn, &by));
    EXPECT_EQ(GpiPaintRegion(s.ps, rgn), GPI_OK);
    GpiDestroyRegion(s.ps, rgn);
    // The target is 4294967295 pels wide, and column 0 of the surface would read source column
    // 4294967295, so no pel has a source, yet the call succeeds.
    POINTL pts[3] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MIN}};
    EXPECT_EQ(GpiBitBlt(s.ps, s.ps, 3, pts, ROP_SRCINVERT, BBO_IGNORE), GPI_OK);
}
