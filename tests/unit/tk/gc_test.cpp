// Graphics contexts: the record, its defaults and its setters.

#include "tkfixture.h"

// Checks graphics contexts by reading the GC handle as a pointer to an XGCValues record. The tests
// that create a GC keep a second record, begun from Defaults() and altered in step with the calls
// under test, and ExpectValues compares the two member by member. Because the whole record is
// compared, a call that disturbs an unrelated member fails as well. The display argument is null
// in every call, so plain TEST cases do without a fixture.
static XGCValues
Defaults()
{
    XGCValues v = {};
    v.function = GXcopy;
    v.plane_mask = 0xFFFFFFFF;
    v.foreground = 0;
    // Two values differ from the X protocol's own defaults, which are background 1 and CapButt;
    // here they are white and CapNotLast.
    v.background = 0xFFFFFF;
    v.line_width = 0;
    v.line_style = LineSolid;
    v.cap_style = CapNotLast;
    v.join_style = JoinMiter;
    v.fill_style = FillSolid;
    v.fill_rule = WindingRule;
    v.arc_mode = ArcPieSlice;
    v.tile = None;
    v.stipple = None;
    v.ts_x_origin = 0;
    v.ts_y_origin = 0;
    v.font = None;
    v.subwindow_mode = ClipByChildren;
    v.graphics_exposures = True;
    v.clip_x_origin = 0;
    v.clip_y_origin = 0;
    v.clip_mask = None;
    v.dash_offset = 0;
    v.dashes = 4;
    return v;
}

static void
ExpectValues(
    GC gc,
    const XGCValues &expected)
{
    // The cast holds only while a GC points at memory that begins with an XGCValues, so a change
    // to the GC's layout breaks this helper first.
    const XGCValues *v = (const XGCValues *) gc;

    EXPECT_EQ(v->function, expected.function);
    EXPECT_EQ(v->plane_mask, expected.plane_mask);
    EXPECT_EQ(v->foreground, expected.foreground);
    EXPECT_EQ(v->background, expected.background);
    EXPECT_EQ(v->line_width, expected.line_width);
    EXPECT_EQ(v->line_style, expected.line_style);
    EXPECT_EQ(v->cap_style, expected.cap_style);
    EXPECT_EQ(v->join_style, expected.join_style);
    EXPECT_EQ(v->fill_style, expected.fill_style);
    EXPECT_EQ(v->fill_rule, expected.fill_rule);
    EXPECT_EQ(v->arc_mode, expected.arc_mode);
    EXPECT_EQ(v->tile, expected.tile);
    EXPECT_EQ(v->stipple, expected.stipple);
    EXPECT_EQ(v->ts_x_origin, expected.ts_x_origin);
    EXPECT_EQ(v->ts_y_origin, expected.ts_y_origin);
    EXPECT_EQ(v->font, expected.font);
    EXPECT_EQ(v->subwindow_mode, expected.subwindow_mode);
    EXPECT_EQ(v->graphics_exposures, expected.graphics_exposures);
    EXPECT_EQ(v->clip_x_origin, expected.clip_x_origin);
    EXPECT_EQ(v->clip_y_origin, expected.clip_y_origin);
    EXPECT_EQ(v->clip_mask, expected.clip_mask);
    EXPECT_EQ(v->dash_offset, expected.dash_offset);
    EXPECT_EQ(v->dashes, expected.dashes);
}

TEST(GC, NoMaskGivesTheDefaults)
{
    GC gc = XCreateGC(nullptr, None, 0, nullptr);

    // Stops the test here on null, since ExpectValues dereferences the handle.
    ASSERT_NE(gc, nullptr);
    ExpectValues(gc, Defaults());
    XFreeGC(nullptr, gc);
}

TEST(GC, OnlyTheMaskedMembersComeFromTheValues)
{
    // Each setter runs on both the input and the expected record, so it must touch exactly the
    // members its mask names.
    struct Case {
	unsigned long mask;
	void (*set)(XGCValues &);
    } cases[] = {
	{GCArcMode, [](XGCValues &v) { v.arc_mode = ArcChord; }},
	{GCDashList, [](XGCValues &v) { v.dashes = 7; }},
	{GCForeground | GCFunction,
	    [](XGCValues &v) { v.foreground = 0x123456; v.function = GXxor; }},
	{GCClipMask | GCClipXOrigin,
	    [](XGCValues &v) { v.clip_mask = 99; v.clip_x_origin = -3; }},
    };
    for (const Case &c : cases) {
	XGCValues given;
	// The fill gives unmasked members a recognisable wrong value: a line_width copied by mistake
	// would be 0x5a5a5a5a instead of 0.
	memset(&given, 0x5a, sizeof(given));
	XGCValues expected = Defaults();
	c.set(given);
	c.set(expected);
	// Bit 23 lies just above GCArcMode, the highest member bit at 22, so it selects nothing and
	// must be ignored.
	GC gc = XCreateGC(nullptr, None, c.mask | (1ul << 23), &given);
	ExpectValues(gc, expected);
	XFreeGC(nullptr, gc);
    }
}

TEST(GC, ChangeCopiesTheMaskedMembersIntoTheRecord)
{
    GC gc = XCreateGC(nullptr, None, 0, nullptr);
    XGCValues given = {};
    given.line_width = 5;
    // Background is set but left out of the mask, so the record must keep 0xFFFFFF.
    given.background = 1;
    XChangeGC(nullptr, gc, GCLineWidth, &given);
    XGCValues expected = Defaults();
    expected.line_width = 5;
    ExpectValues(gc, expected);
    XFreeGC(nullptr, gc);
}

TEST(GC, SettersStoreTheirArguments)
{
    GC gc = XCreateGC(nullptr, None, 0, nullptr);
    // The comparison comes once, after all the setters, so a later setter that overwrites an
    // earlier one's member is caught too.
    XGCValues expected = Defaults();

    XSetForeground(nullptr, gc, 0xABCDEF);
    expected.foreground = 0xABCDEF;
    XSetBackground(nullptr, gc, 0x10);
    expected.background = 0x10;
    XSetFunction(nullptr, gc, GXinvert);
    expected.function = GXinvert;
    XSetFillRule(nullptr, gc, EvenOddRule);
    expected.fill_rule = EvenOddRule;
    XSetFillStyle(nullptr, gc, FillStippled);
    expected.fill_style = FillStippled;
    XSetTSOrigin(nullptr, gc, 3, -4);
    expected.ts_x_origin = 3;
    expected.ts_y_origin = -4;
    XSetArcMode(nullptr, gc, ArcChord);
    expected.arc_mode = ArcChord;
    XSetStipple(nullptr, gc, 42);
    expected.stipple = 42;
    XSetLineAttributes(nullptr, gc, 3, LineOnOffDash, CapRound, JoinBevel);
    expected.line_width = 3;
    expected.line_style = LineOnOffDash;
    expected.cap_style = CapRound;
    expected.join_style = JoinBevel;
    XSetClipMask(nullptr, gc, 43);
    expected.clip_mask = 43;
    XSetClipOrigin(nullptr, gc, 5, 6);
    expected.clip_x_origin = 5;
    expected.clip_y_origin = 6;
    // The record has room for a single dash length, so of the list 9, 2 only the first entry is
    // expected in dashes.
    const char dashes[] = {9, 2};
    XSetDashes(nullptr, gc, 1, dashes, 2);
    expected.dash_offset = 1;
    expected.dashes = 9;
    ExpectValues(gc, expected);
    XFreeGC(nullptr, gc);
}

TEST(GC, FreeingNothingDoesNothing)
{
    // There is nothing to compare; the test passes if the call returns.
    XFreeGC(nullptr, nullptr);
}
