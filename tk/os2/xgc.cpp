/*
 * xgc.cpp --
 *
 *	Graphics contexts of the Xlib emulation.  A GC is a plain XGCValues
 *	record owned by its creator, changed in place by the setters and read
 *	by the drawing code at each call, and the GC's own copy of its clip
 *	region; it owns nothing else (its stipple, tile, clip mask and font
 *	are ids), so one GC serves every drawable of any depth.
 */

#include "tkOS2Port.h"

/*
 * Drops the GC's clip region, as a new clip mask does.
 */

static void
DropClipRegion(
    GC gc)
{
    TkOS2GC *gcPtr = (TkOS2GC *) gc;

    if (gcPtr->clipRegion != NULL) {
	XDestroyRegion(gcPtr->clipRegion);
	gcPtr->clipRegion = NULL;
    }
}

/*
 * Copies the members that mask selects; bits that name no member are
 * ignored, and values is read only for selected members.
 */

static void
CopyValues(
    XGCValues *gcPtr,
    unsigned long mask,
    const XGCValues *values)
{
    if (mask & GCFunction) gcPtr->function = values->function;
    if (mask & GCPlaneMask) gcPtr->plane_mask = values->plane_mask;
    if (mask & GCForeground) gcPtr->foreground = values->foreground;
    if (mask & GCBackground) gcPtr->background = values->background;
    if (mask & GCLineWidth) gcPtr->line_width = values->line_width;
    if (mask & GCLineStyle) gcPtr->line_style = values->line_style;
    if (mask & GCCapStyle) gcPtr->cap_style = values->cap_style;
    if (mask & GCJoinStyle) gcPtr->join_style = values->join_style;
    if (mask & GCFillStyle) gcPtr->fill_style = values->fill_style;
    if (mask & GCFillRule) gcPtr->fill_rule = values->fill_rule;
    if (mask & GCArcMode) gcPtr->arc_mode = values->arc_mode;
    if (mask & GCTile) gcPtr->tile = values->tile;
    if (mask & GCStipple) gcPtr->stipple = values->stipple;
    if (mask & GCTileStipXOrigin) gcPtr->ts_x_origin = values->ts_x_origin;
    if (mask & GCTileStipYOrigin) gcPtr->ts_y_origin = values->ts_y_origin;
    if (mask & GCFont) gcPtr->font = values->font;
    if (mask & GCSubwindowMode) gcPtr->subwindow_mode = values->subwindow_mode;
    if (mask & GCGraphicsExposures) {
	gcPtr->graphics_exposures = values->graphics_exposures;
    }
    if (mask & GCClipXOrigin) gcPtr->clip_x_origin = values->clip_x_origin;
    if (mask & GCClipYOrigin) gcPtr->clip_y_origin = values->clip_y_origin;
    if (mask & GCClipMask) gcPtr->clip_mask = values->clip_mask;
    if (mask & GCDashOffset) gcPtr->dash_offset = values->dash_offset;
    if (mask & GCDashList) gcPtr->dashes = values->dashes;
}

/*
 *----------------------------------------------------------------------
 *
 * XCreateGC --
 *
 *	A new GC: the selected members from values, the others at their
 *	defaults.  NULL when memory runs out.
 *
 *----------------------------------------------------------------------
 */

GC
XCreateGC(
    Display *display,
    Drawable d,
    unsigned long mask,
    XGCValues *values)
{
    TkOS2GC *record = (TkOS2GC *) malloc(sizeof(TkOS2GC));
    XGCValues *gcPtr;

    if (record == NULL) {
	return NULL;
    }
    memset(record, 0, sizeof(TkOS2GC));
    record->clipRegion = NULL;
    gcPtr = &record->values;
    gcPtr->function = GXcopy;
    gcPtr->plane_mask = 0xFFFFFFFF;
    gcPtr->foreground = 0;
    gcPtr->background = 0xFFFFFF;
    gcPtr->line_width = 0;
    gcPtr->line_style = LineSolid;
    gcPtr->cap_style = CapNotLast;
    gcPtr->join_style = JoinMiter;
    gcPtr->fill_style = FillSolid;
    gcPtr->fill_rule = WindingRule;
    gcPtr->arc_mode = ArcPieSlice;
    gcPtr->tile = None;
    gcPtr->stipple = None;
    gcPtr->ts_x_origin = 0;
    gcPtr->ts_y_origin = 0;
    gcPtr->font = None;
    gcPtr->subwindow_mode = ClipByChildren;
    gcPtr->graphics_exposures = True;
    gcPtr->clip_x_origin = 0;
    gcPtr->clip_y_origin = 0;
    gcPtr->clip_mask = None;
    gcPtr->dash_offset = 0;
    gcPtr->dashes = 4;
    if (mask != 0) {
	CopyValues(gcPtr, mask, values);
    }
    return (GC) gcPtr;
}

int
XChangeGC(
    Display *display,
    GC gc,
    unsigned long mask,
    XGCValues *values)
{
    if (gc != NULL && mask != 0) {
	if (mask & GCClipMask) {
	    DropClipRegion(gc);
	}
	CopyValues((XGCValues *) gc, mask, values);
    }
    return Success;
}

int
XFreeGC(
    Display *display,
    GC gc)
{
    if (gc != NULL) {
	DropClipRegion(gc);
	free(gc);
    }
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * The setters: each stores its arguments and does nothing else.
 *
 *----------------------------------------------------------------------
 */

#define GCVALUES(gc) ((XGCValues *) (gc))

int
XSetForeground(
    Display *display,
    GC gc,
    unsigned long foreground)
{
    GCVALUES(gc)->foreground = foreground;
    return Success;
}

int
XSetBackground(
    Display *display,
    GC gc,
    unsigned long background)
{
    GCVALUES(gc)->background = background;
    return Success;
}

int
XSetFunction(
    Display *display,
    GC gc,
    int function)
{
    GCVALUES(gc)->function = function;
    return Success;
}

int
XSetFillRule(
    Display *display,
    GC gc,
    int fillRule)
{
    GCVALUES(gc)->fill_rule = fillRule;
    return Success;
}

int
XSetFillStyle(
    Display *display,
    GC gc,
    int fillStyle)
{
    GCVALUES(gc)->fill_style = fillStyle;
    return Success;
}

int
XSetTSOrigin(
    Display *display,
    GC gc,
    int x,
    int y)
{
    GCVALUES(gc)->ts_x_origin = x;
    GCVALUES(gc)->ts_y_origin = y;
    return Success;
}

int
XSetArcMode(
    Display *display,
    GC gc,
    int arcMode)
{
    GCVALUES(gc)->arc_mode = arcMode;
    return Success;
}

int
XSetStipple(
    Display *display,
    GC gc,
    Pixmap stipple)
{
    GCVALUES(gc)->stipple = stipple;
    return Success;
}

int
XSetLineAttributes(
    Display *display,
    GC gc,
    unsigned int lineWidth,
    int lineStyle,
    int capStyle,
    int joinStyle)
{
    GCVALUES(gc)->line_width = lineWidth;
    GCVALUES(gc)->line_style = lineStyle;
    GCVALUES(gc)->cap_style = capStyle;
    GCVALUES(gc)->join_style = joinStyle;
    return Success;
}

int
XSetClipMask(
    Display *display,
    GC gc,
    Pixmap pixmap)
{
    DropClipRegion(gc);
    GCVALUES(gc)->clip_mask = pixmap;
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * XSetRegion --
 *
 *	Clips the GC's drawing to a copy of a region, placed at the clip
 *	origin; the caller may change or destroy its region afterwards.
 *
 *----------------------------------------------------------------------
 */

int
XSetRegion(
    Display *display,
    GC gc,
    Region r)
{
    TkOS2GC *gcPtr = (TkOS2GC *) gc;

    if (gc == NULL || r == NULL) {
	return Success;
    }
    if (gcPtr->clipRegion == NULL) {
	gcPtr->clipRegion = XCreateRegion();
    }
    if (gcPtr->clipRegion != NULL) {
	TkOS2CopyRegion(r, gcPtr->clipRegion);
    }
    gcPtr->values.clip_mask = None;
    return Success;
}

int
XSetClipOrigin(
    Display *display,
    GC gc,
    int x,
    int y)
{
    GCVALUES(gc)->clip_x_origin = x;
    GCVALUES(gc)->clip_y_origin = y;
    return Success;
}

/*
 * The offset and the first length of the list: the drawing code gives
 * every dashed line one dash pattern.
 */

int
XSetDashes(
    Display *display,
    GC gc,
    int dashOffset,
    const char *dashList,
    int n)
{
    GCVALUES(gc)->dash_offset = dashOffset;
    if (n > 0) {
	GCVALUES(gc)->dashes = dashList[0];
    }
    return Success;
}
