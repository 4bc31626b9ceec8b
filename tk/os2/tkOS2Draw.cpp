/*
 * tkOS2Draw.cpp --
 *
 *	The drawing core of the Xlib emulation: a presentation space for an
 *	X drawable (a pixmap's own, or one of the window's), with the
 *	colormap's colours loaded; X points as PM points; GC values as GPI
 *	attributes; stipples lent to the target space as a pattern set; and
 *	the primitives: filled rectangles, polylines, polygons, rectangle
 *	outlines, arcs, points and segments, plain or stippled.  A stippled
 *	shape is drawn into a scratch bitmap first and combined with the
 *	target through the stipple.  Tk's frame and focus-highlight drawing
 *	lives here too.
 */

#include "tkOS2Port.h"

#include <algorithm>
#include <math.h>

/*
 * GC function (GXclear .. GXset) to GPI foreground mix.
 */

const LONG mixModes[16] = {
    FM_ZERO, FM_AND, FM_MASKSRCNOT, FM_OVERPAINT, FM_SUBTRACT, FM_LEAVEALONE,
    FM_XOR, FM_OR, FM_NOTMERGESRC, FM_NOTXORSRC, FM_INVERT, FM_MERGESRCNOT,
    FM_NOTCOPYSRC, FM_MERGENOTSRC, FM_NOTMASKSRC, FM_ONE
};

/*
 * X line style, cap style and join style to PM line type, end and join.
 */

static const LONG lineStyles[] = {
    LINETYPE_SOLID, LINETYPE_SHORTDASH, LINETYPE_SHORTDASH
};
static const LONG capStyles[] = {
    LINEEND_FLAT, LINEEND_FLAT, LINEEND_ROUND, LINEEND_SQUARE
};
static const LONG joinStyles[] = {
    LINEJOIN_MITRE, LINEJOIN_ROUND, LINEJOIN_BEVEL
};

/*
 * A GC value as an index into one of the tables: values outside X's range
 * count as the first entry.
 */

#define TABLE_INDEX(table, value) \
    ((unsigned) (value) < sizeof(table) / sizeof(table[0]) ? (value) : 0)

#define MIX_MODE(gcPtr) mixModes[(gcPtr)->function & 0xF]

/*
 * The pattern set a stipple is lent as, and the raster operations that take
 * the scratch where the stipple has 1 bits (0xCA) or 0 bits (0xAC).
 */

#define STIPPLE_LCID 254
#define ROP_STIPPLE 0xCA
#define ROP_OPAQUE_STIPPLE 0xAC

/*
 * Line bundle masks: colour, geometric width and type; and with them the
 * end and join.
 */

#define LINE_MASK (LBB_COLOR | LBB_GEOM_WIDTH | LBB_TYPE)
#define LINE_MASK_ALL (LINE_MASK | LBB_END | LBB_JOIN)

/*
 * The point buffer every conversion writes into: it only grows.
 */

static POINTL *os2Points = NULL;
static int nOS2Points = -1;

LONG
TkOS2GetMixMode(
    int function)
{
    return mixModes[function & 0xF];
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2GetDrawablePS, TkOS2ReleaseDrawablePS --
 *
 *	The space to draw a drawable on, and giving it back: the colormap's
 *	palette is selected on the way in and the previous one on the way
 *	out, and a clip region set by TkOS2ClipToGC is taken away.  A
 *	window's space is released; a pixmap keeps its own.
 *
 *----------------------------------------------------------------------
 */

HPS
TkOS2GetDrawablePS(
    Display *display,
    Drawable d,
    TkOS2PSState *state)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) d;
    HPS hps;
    Colormap colormap;

    state->bitmap = NULLHANDLE;
    state->clip = NULLHANDLE;
    if (todPtr->type == TKOS2_PIXMAP) {
	hps = todPtr->bitmap.hps;
	state->palette = TkOS2SelectPalette(hps, todPtr->bitmap.parent,
		todPtr->bitmap.colormap);
	return hps;
    }
    hps = WinGetPS(todPtr->window.handle);
    colormap = todPtr->window.winPtr != NULL
	    ? todPtr->window.winPtr->atts.colormap
	    : DefaultColormap(display, DefaultScreen(display));
    state->palette = TkOS2SelectPalette(hps, todPtr->window.handle,
	    colormap);
    return hps;
}

void
TkOS2ReleaseDrawablePS(
    Drawable d,
    HPS hps,
    TkOS2PSState *state)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) d;
    ULONG count;

    if (state->clip != NULLHANDLE) {
	GpiSetClipRegion(hps, NULLHANDLE, NULL);
	GpiDestroyRegion(hps, state->clip);
	state->clip = NULLHANDLE;
    }
    GpiSelectPalette(hps, state->palette);
    if (todPtr->type == TKOS2_PIXMAP) {
	WinRealizePalette(todPtr->bitmap.parent, hps, &count);
    } else {
	WinRealizePalette(todPtr->window.handle, hps, &count);
	WinReleasePS(hps);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2OpenScratch, TkOS2SelectScratchBitmap, TkOS2ReleaseScratchBitmap,
 * TkOS2CloseScratch --
 *
 *	A memory device context with a normal presentation space, made for
 *	one call, and bitmaps selected into it one after another.  Each
 *	returns 0 when the part cannot be made; closing gives back whatever
 *	was made.
 *
 *----------------------------------------------------------------------
 */

int
TkOS2OpenScratch(
    TkOS2Scratch *scratch)
{
    DEVOPENSTRUC dop = {NULL, (PSZ) "DISPLAY", NULL, NULL, NULL, NULL, NULL,
	    NULL, NULL};
    SIZEL size = {0, 0};

    scratch->bitmap = NULLHANDLE;
    scratch->previous = NULLHANDLE;
    scratch->hps = NULLHANDLE;
    scratch->dc = DevOpenDC(hab, OD_MEMORY, "*", 5, (PDEVOPENDATA) &dop,
	    NULLHANDLE);
    if (scratch->dc == NULLHANDLE) {
	return 0;
    }
    scratch->hps = GpiCreatePS(hab, scratch->dc, &size, PU_PELS | GPIA_ASSOC);
    if (scratch->hps == NULLHANDLE) {
	DevCloseDC(scratch->dc);
	scratch->dc = NULLHANDLE;
	return 0;
    }
    return 1;
}

int
TkOS2SelectScratchBitmap(
    TkOS2Scratch *scratch,
    LONG width,
    LONG height,
    LONG bitCount)
{
    BITMAPINFOHEADER2 bmih;

    memset(&bmih, 0, sizeof(bmih));
    bmih.cbFix = 16;
    bmih.cx = width;
    bmih.cy = height;
    bmih.cPlanes = 1;
    bmih.cBitCount = bitCount;
    scratch->bitmap = GpiCreateBitmap(scratch->hps, &bmih, 0, NULL, NULL);
    if (scratch->bitmap == NULLHANDLE) {
	return 0;
    }
    scratch->previous = GpiSetBitmap(scratch->hps, scratch->bitmap);
    if (scratch->previous == HBM_ERROR) {
	GpiDeleteBitmap(scratch->bitmap);
	scratch->bitmap = NULLHANDLE;
	scratch->previous = NULLHANDLE;
	return 0;
    }
    return 1;
}

void
TkOS2ReleaseScratchBitmap(
    TkOS2Scratch *scratch)
{
    if (scratch->bitmap != NULLHANDLE) {
	GpiSetBitmap(scratch->hps, scratch->previous);
	GpiDeleteBitmap(scratch->bitmap);
	scratch->bitmap = NULLHANDLE;
	scratch->previous = NULLHANDLE;
    }
}

void
TkOS2CloseScratch(
    TkOS2Scratch *scratch)
{
    TkOS2ReleaseScratchBitmap(scratch);
    if (scratch->hps != NULLHANDLE) {
	GpiDestroyPS(scratch->hps);
	scratch->hps = NULLHANDLE;
    }
    if (scratch->dc != NULLHANDLE) {
	DevCloseDC(scratch->dc);
	scratch->dc = NULLHANDLE;
    }
}

/*
 * The bits per pel of a drawable's contents: a pixmap's depth, else the
 * screen's.
 */

LONG
TkOS2DrawableDepth(
    Display *display,
    Drawable d)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) d;

    return todPtr->type == TKOS2_PIXMAP ? todPtr->bitmap.depth
	    : DefaultDepth(display, DefaultScreen(display));
}

/*
 *----------------------------------------------------------------------
 *
 * ConvertPoints --
 *
 *	X points of drawable d as PM points, in the module's buffer, which
 *	stays valid until the next conversion; each point after the first is
 *	a displacement from the one before when mode is CoordModePrevious.
 *	bbox receives the rectangle of all points, right and top edges
 *	exclusive.  NULL when the buffer cannot be had.
 *
 *----------------------------------------------------------------------
 */

POINTL *
ConvertPoints(
    Drawable d,
    XPoint *points,
    int npoints,
    int mode,
    RECTL *bbox)
{
    LONG height = TkOS2WindowHeight((TkOS2Drawable *) d);

    if (npoints <= 0) {
	return NULL;
    }
    if (npoints > nOS2Points) {
	free(os2Points);
	os2Points = (POINTL *) malloc((size_t) npoints * sizeof(POINTL));
	if (os2Points == NULL) {
	    nOS2Points = -1;
	    return NULL;
	}
	nOS2Points = npoints;
    }

    bbox->xLeft = bbox->xRight = points[0].x;
    bbox->yBottom = bbox->yTop = height - points[0].y;
    for (int i = 0; i < npoints; i++) {
	POINTL *p = &os2Points[i];

	if (mode == CoordModeOrigin || i == 0) {
	    p->x = points[i].x;
	    p->y = height - points[i].y;
	} else {
	    p->x = p[-1].x + points[i].x;
	    p->y = p[-1].y - points[i].y;
	}
	bbox->xLeft = std::min<LONG>(bbox->xLeft, p->x);
	bbox->xRight = std::max<LONG>(bbox->xRight, p->x + 1);
	bbox->yBottom = std::min<LONG>(bbox->yBottom, p->y);
	bbox->yTop = std::max<LONG>(bbox->yTop, p->y + 1);
    }
    return os2Points;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2SetStipple, TkOS2UnsetStipple --
 *
 *	Lends the bitmap of a stipple pixmap to a target space as its
 *	pattern, with the reference point (x, y), keeping the pattern set and
 *	reference point it replaces; and gives it back.  The bitmap is out of
 *	its pixmap's space in between, since a selected bitmap cannot serve
 *	as a pattern.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2SetStipple(
    HPS destPS,
    HPS bmpPS,
    HBITMAP stipple,
    LONG x,
    LONG y,
    LONG *oldPatternSet,
    POINTL *oldRefPoint)
{
    POINTL refPoint = {x, y};

    GpiQueryPatternRefPoint(destPS, oldRefPoint);
    GpiSetPatternRefPoint(destPS, &refPoint);
    *oldPatternSet = GpiQueryPatternSet(destPS);
    GpiSetBitmap(bmpPS, NULLHANDLE);
    GpiSetBitmapId(destPS, stipple, STIPPLE_LCID);
    GpiSetPatternSet(destPS, STIPPLE_LCID);
}

void
TkOS2UnsetStipple(
    HPS destPS,
    HPS bmpPS,
    HBITMAP stipple,
    LONG oldPatternSet,
    POINTL *oldRefPoint)
{
    GpiSetPatternSet(destPS, oldPatternSet);
    GpiSetPatternRefPoint(destPS, oldRefPoint);
    GpiDeleteSetId(destPS, STIPPLE_LCID);
    GpiSetBitmap(bmpPS, stipple);
}

/*
 * Whether a GC draws through its stipple, and the stipple's pixmap.
 */

static int
IsStippled(
    XGCValues *gcPtr)
{
    return (gcPtr->fill_style == FillStippled
	    || gcPtr->fill_style == FillOpaqueStippled)
	    && gcPtr->stipple != None;
}

/*
 * Whether a call draws on d with the GC: d must be usable, and so must the
 * stipple of a stippled GC.
 */

static int
CanDraw(
    XGCValues *gcPtr,
    Drawable d)
{
    return TkOS2IsUsable(d)
	    && !(IsStippled(gcPtr) && !TkOS2IsUsable(gcPtr->stipple));
}

static TkOS2Drawable *
StipplePixmap(
    XGCValues *gcPtr)
{
    TkOS2Drawable *stipple = (TkOS2Drawable *) gcPtr->stipple;

    if (stipple->type != TKOS2_PIXMAP) {
	Tcl_Panic("unexpected drawable type in stipple");
    }
    return stipple;
}

/*
 * A stippled call's stipple, installed in the target space with the GC's
 * origin, and what it replaced there.
 */

typedef struct Stipple {
    TkOS2Drawable *pixmap;
    HPS target;
    LONG oldPatternSet;
    POINTL oldRefPoint;
} Stipple;

static void
InstallStipple(
    Stipple *stipple,
    XGCValues *gcPtr,
    HPS hps,
    LONG height)
{
    stipple->pixmap = StipplePixmap(gcPtr);
    stipple->target = hps;
    TkOS2SetStipple(hps, stipple->pixmap->bitmap.hps,
	    stipple->pixmap->bitmap.handle, gcPtr->ts_x_origin,
	    height - gcPtr->ts_y_origin, &stipple->oldPatternSet,
	    &stipple->oldRefPoint);
}

static void
RemoveStipple(
    Stipple *stipple)
{
    TkOS2UnsetStipple(stipple->target, stipple->pixmap->bitmap.hps,
	    stipple->pixmap->bitmap.handle, stipple->oldPatternSet,
	    &stipple->oldRefPoint);
}

/*
 * Combines the scratch with the target through the installed stipple:
 * target rectangle (x0, y0)-(x1, y1), exclusive, from the scratch's
 * lower-left corner.
 */

static void
BlitThroughStipple(
    HPS hps,
    HPS scratch,
    LONG x0,
    LONG y0,
    LONG x1,
    LONG y1,
    LONG rop)
{
    POINTL points[3] = {{x0, y0}, {x1, y1}, {0, 0}};

    GpiBitBlt(hps, scratch, 3, points, rop, BBO_IGNORE);
}

/*
 * Cuts a PM rectangle (right and top edges exclusive) to the drawable's
 * extent, so that a stippled shape's scratch never exceeds what can show;
 * 0 when nothing is left.
 */

static int
ClipToDrawable(
    Drawable d,
    RECTL *rect)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) d;

    rect->xLeft = std::max<LONG>(rect->xLeft, 0);
    rect->yBottom = std::max<LONG>(rect->yBottom, 0);
    rect->xRight = std::min<LONG>(rect->xRight, TkOS2WindowWidth(todPtr));
    rect->yTop = std::min<LONG>(rect->yTop, TkOS2WindowHeight(todPtr));
    return rect->xLeft < rect->xRight && rect->yBottom < rect->yTop;
}

/*
 *----------------------------------------------------------------------
 *
 * XFillRectangles --
 *
 *	Fills each rectangle in the GC's foreground with its function, or
 *	through its stipple: a stippled rectangle covers one column and one
 *	row more, and an opaque stipple paints its 0 bits in the background.
 *
 *----------------------------------------------------------------------
 */

static void
FillStippledRectangles(
    Display *display,
    Drawable d,
    XGCValues *gcPtr,
    HPS hps,
    LONG height,
    XRectangle *rectangles,
    int nrectangles)
{
    TkOS2Scratch scratch;
    Stipple stipple;
    LONG depth = TkOS2DrawableDepth(display, d);

    InstallStipple(&stipple, gcPtr, hps, height);
    if (TkOS2OpenScratch(&scratch)) {
	TkOS2SelectPalette(scratch.hps, HWND_DESKTOP,
		stipple.pixmap->bitmap.colormap);
	for (int i = 0; i < nrectangles; i++) {
	    LONG x = rectangles[i].x, y = rectangles[i].y;
	    LONG w = rectangles[i].width, h = rectangles[i].height;
	    RECTL area = {x, height - y - h, x + w + 1, height - y + 1};
	    RECTL rect = {0, 0, 0, 0};
	    LONG pattern;

	    if (w == 0 || h == 0 || !ClipToDrawable(d, &area)) {
		continue;
	    }
	    rect.xRight = area.xRight - area.xLeft;
	    rect.yTop = area.yTop - area.yBottom;
	    if (!TkOS2SelectScratchBitmap(&scratch, rect.xRight, rect.yTop,
		    depth)) {
		continue;
	    }
	    pattern = GpiQueryPattern(scratch.hps);
	    GpiSetPattern(scratch.hps, PATSYM_SOLID);
	    WinFillRect(scratch.hps, &rect, (LONG) gcPtr->foreground);
	    BlitThroughStipple(hps, scratch.hps, area.xLeft, area.yBottom,
		    area.xRight, area.yTop, ROP_STIPPLE);
	    if (gcPtr->fill_style == FillOpaqueStippled) {
		WinFillRect(scratch.hps, &rect, (LONG) gcPtr->background);
		BlitThroughStipple(hps, scratch.hps, area.xLeft, area.yBottom,
			area.xRight, area.yTop, ROP_OPAQUE_STIPPLE);
	    }
	    GpiSetPattern(scratch.hps, pattern);
	    TkOS2ReleaseScratchBitmap(&scratch);
	}
	TkOS2CloseScratch(&scratch);
    }
    RemoveStipple(&stipple);
}

int
XFillRectangles(
    Display *display,
    Drawable d,
    GC gc,
    XRectangle *rectangles,
    int nrectangles)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    LONG height;
    HPS hps;

    if (!CanDraw(gcPtr, d) || rectangles == NULL) {
	return 0;
    }
    height = TkOS2WindowHeight((TkOS2Drawable *) d);
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    GpiSetMix(hps, MIX_MODE(gcPtr));
    if (IsStippled(gcPtr)) {
	FillStippledRectangles(display, d, gcPtr, hps, height, rectangles,
		nrectangles);
    } else {
	for (int i = 0; i < nrectangles; i++) {
	    RECTL rect;

	    rect.xLeft = rectangles[i].x;
	    rect.xRight = rectangles[i].x + rectangles[i].width;
	    rect.yTop = height - rectangles[i].y;
	    rect.yBottom = rect.yTop - rectangles[i].height;
	    WinFillRect(hps, &rect, (LONG) gcPtr->foreground);
	}
    }
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * RenderObject --
 *
 *	Draws converted points on hps as a filled polygon (func 1) or a
 *	polyline (func 2), plain or through the GC's stipple; pLineBundle is
 *	the caller's work record.
 *
 *----------------------------------------------------------------------
 */

#define RENDER_POLYGON 1
#define RENDER_POLYLINE 2

static void
DrawFigure(
    HPS hps,
    XGCValues *gcPtr,
    POINTL *points,
    int npoints,
    int func)
{
    GpiSetCurrentPosition(hps, &points[0]);
    if (func == RENDER_POLYGON) {
	POLYGON polygon;

	if (npoints < 2) {
	    return;
	}
	polygon.ulPoints = npoints - 1;
	polygon.aPointl = points + 1;
	GpiPolygons(hps, 1, &polygon, gcPtr->fill_rule == EvenOddRule
		? POLYGON_ALTERNATE : POLYGON_WINDING, 0);
    } else {
	GpiBeginPath(hps, 1);
	if (npoints > 1) {
	    GpiPolyLine(hps, npoints - 1, points + 1);
	} else {
	    GpiLine(hps, &points[0]);
	}
	GpiEndPath(hps);
	GpiStrokePath(hps, 1, 0);
    }
}

static void
RenderStippled(
    Display *display,
    HPS hps,
    XGCValues *gcPtr,
    Drawable d,
    POINTL *points,
    int npoints,
    RECTL bbox,
    PLINEBUNDLE pLineBundle,
    int func)
{
    TkOS2Scratch scratch;
    Stipple stipple;
    LONG height = TkOS2WindowHeight((TkOS2Drawable *) d);

    /*
     * A wide line reaches half its width beyond its points.
     */

    if (func == RENDER_POLYLINE) {
	LONG reach = std::max<LONG>(gcPtr->line_width, 0) / 2 + 1;

	bbox.xLeft -= reach;
	bbox.yBottom -= reach;
	bbox.xRight += reach;
	bbox.yTop += reach;
    }
    if (!ClipToDrawable(d, &bbox)) {
	return;
    }
    LONG bw = bbox.xRight - bbox.xLeft, bh = bbox.yTop - bbox.yBottom;

    InstallStipple(&stipple, gcPtr, hps, height);
    if (TkOS2OpenScratch(&scratch)) {
	TkOS2SelectPalette(scratch.hps, HWND_DESKTOP,
		stipple.pixmap->bitmap.colormap);
	if (TkOS2SelectScratchBitmap(&scratch, bw + 1, bh + 1,
		TkOS2DrawableDepth(display, d))) {
	    POINTL copy[3] = {{0, 0}, {bw + 1, bh + 1},
		    {bbox.xLeft, bbox.yBottom}};

	    GpiSetAttrs(scratch.hps, PRIM_LINE, LINE_MASK_ALL, 0, pLineBundle);
	    GpiBitBlt(scratch.hps, hps, 3, copy, ROP_SRCCOPY, BBO_IGNORE);
	    for (int i = 0; i < npoints; i++) {
		points[i].x -= bbox.xLeft;
		points[i].y -= bbox.yBottom;
	    }
	    GpiSetColor(scratch.hps, (LONG) gcPtr->foreground);
	    GpiSetPattern(scratch.hps, PATSYM_SOLID);
	    DrawFigure(scratch.hps, gcPtr, points, npoints, func);
	    BlitThroughStipple(hps, scratch.hps, bbox.xLeft, bbox.yBottom,
		    bbox.xRight, bbox.yTop, ROP_STIPPLE);
	    if (gcPtr->fill_style == FillOpaqueStippled) {
		GpiSetColor(scratch.hps, (LONG) gcPtr->background);
		DrawFigure(scratch.hps, gcPtr, points, npoints, func);
		BlitThroughStipple(hps, scratch.hps, bbox.xLeft, bbox.yBottom,
			bbox.xRight, bbox.yTop, ROP_OPAQUE_STIPPLE);
	    }
	}
	TkOS2CloseScratch(&scratch);
    }
    RemoveStipple(&stipple);
}

void
RenderObject(
    HPS hps,
    GC gc,
    Drawable d,
    XPoint *points,
    int npoints,
    int mode,
    PLINEBUNDLE pLineBundle,
    int func)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    Display *display = TkOS2GetDisplay();
    RECTL bbox;
    POINTL *os2Pts;

    memset(pLineBundle, 0, sizeof(LINEBUNDLE));
    pLineBundle->lColor = (LONG) gcPtr->foreground;
    pLineBundle->lGeomWidth = std::max<LONG>(gcPtr->line_width, 0);
    pLineBundle->usType = (USHORT) (func == RENDER_POLYGON
	    ? LINETYPE_INVISIBLE
	    : lineStyles[TABLE_INDEX(lineStyles, gcPtr->line_style)]);
    pLineBundle->usEnd = (USHORT)
	    capStyles[TABLE_INDEX(capStyles, gcPtr->cap_style)];
    pLineBundle->usJoin = (USHORT)
	    joinStyles[TABLE_INDEX(joinStyles, gcPtr->join_style)];

    os2Pts = ConvertPoints(d, points, npoints, mode, &bbox);
    if (os2Pts == NULL) {
	return;
    }
    if (IsStippled(gcPtr)) {
	RenderStippled(display, hps, gcPtr, d, os2Pts, npoints, bbox,
		pLineBundle, func);
    } else {
	LINEBUNDLE saved;
	LONG color, pattern;

	GpiQueryAttrs(hps, PRIM_LINE, LINE_MASK, &saved);
	GpiSetAttrs(hps, PRIM_LINE, LINE_MASK_ALL, 0, pLineBundle);
	color = GpiQueryColor(hps);
	pattern = GpiQueryPattern(hps);
	GpiSetColor(hps, (LONG) gcPtr->foreground);
	GpiSetPattern(hps, PATSYM_SOLID);
	GpiSetMix(hps, MIX_MODE(gcPtr));
	DrawFigure(hps, gcPtr, os2Pts, npoints, func);
	GpiSetColor(hps, color);
	GpiSetPattern(hps, pattern);
	GpiSetAttrs(hps, PRIM_LINE, LINE_MASK, 0, &saved);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * XDrawLines, XFillPolygon, XDrawSegments --
 *
 *	A polyline, a filled polygon (its shape hint is not needed), and
 *	separate lines of two points each.
 *
 *----------------------------------------------------------------------
 */

static void
Render(
    Display *display,
    Drawable d,
    GC gc,
    XPoint *points,
    int npoints,
    int mode,
    int func)
{
    TkOS2PSState state;
    LINEBUNDLE lineBundle;
    HPS hps;

    if (!CanDraw((XGCValues *) gc, d) || points == NULL || npoints <= 0) {
	return;
    }
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    RenderObject(hps, gc, d, points, npoints, mode, &lineBundle, func);
    TkOS2ReleaseDrawablePS(d, hps, &state);
}

int
XDrawLines(
    Display *display,
    Drawable d,
    GC gc,
    XPoint *points,
    int npoints,
    int mode)
{
    Render(display, d, gc, points, npoints, mode, RENDER_POLYLINE);
    return 0;
}

int
XFillPolygon(
    Display *display,
    Drawable d,
    GC gc,
    XPoint *points,
    int npoints,
    int shape,
    int mode)
{
    Render(display, d, gc, points, npoints, mode, RENDER_POLYGON);
    return 0;
}

int
XDrawSegments(
    Display *display,
    Drawable d,
    GC gc,
    XSegment *segments,
    int nsegments)
{
    TkOS2PSState state;
    LINEBUNDLE lineBundle;
    HPS hps;

    if (!CanDraw((XGCValues *) gc, d) || segments == NULL) {
	return 0;
    }
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    for (int i = 0; i < nsegments; i++) {
	XPoint points[2] = {
	    {segments[i].x1, segments[i].y1}, {segments[i].x2, segments[i].y2}
	};

	RenderObject(hps, gc, d, points, 2, CoordModeOrigin, &lineBundle,
		RENDER_POLYLINE);
    }
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XDrawRectangle, XDrawRectangles --
 *
 *	Solid outlines with square corners, from the rectangle's top-left
 *	corner to one column right of and one row below its far corner.
 *
 *----------------------------------------------------------------------
 */

static void
DrawOutline(
    HPS hps,
    LONG drawableHeight,
    int x,
    int y,
    unsigned int width,
    unsigned int height)
{
    POINTL start = {x, drawableHeight - y};
    POINTL corner = {x + (LONG) width + 1,
	    drawableHeight - y - (LONG) height - 1};

    GpiSetCurrentPosition(hps, &start);
    GpiBox(hps, DRO_OUTLINE, &corner, 0, 0);
}

static void
DrawRectangles(
    Display *display,
    Drawable d,
    GC gc,
    XRectangle *rectangles,
    int nrectangles)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    LINEBUNDLE saved, lineBundle;
    POINTL position;
    LONG height, pattern;
    HPS hps;

    height = TkOS2WindowHeight((TkOS2Drawable *) d);
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    GpiQueryAttrs(hps, PRIM_LINE, LINE_MASK, &saved);
    memset(&lineBundle, 0, sizeof(lineBundle));
    lineBundle.lColor = (LONG) gcPtr->foreground;
    lineBundle.lGeomWidth = std::max<LONG>(gcPtr->line_width, 0);
    lineBundle.usType = LINETYPE_SOLID;
    GpiSetAttrs(hps, PRIM_LINE, LINE_MASK, 0, &lineBundle);
    pattern = GpiQueryPattern(hps);
    GpiSetPattern(hps, PATSYM_NOSHADE);
    GpiSetMix(hps, MIX_MODE(gcPtr));
    GpiQueryCurrentPosition(hps, &position);
    for (int i = 0; i < nrectangles; i++) {
	DrawOutline(hps, height, rectangles[i].x, rectangles[i].y,
		rectangles[i].width, rectangles[i].height);
    }
    GpiSetCurrentPosition(hps, &position);
    GpiSetAttrs(hps, PRIM_LINE, LINE_MASK, 0, &saved);
    GpiSetPattern(hps, pattern);
    TkOS2ReleaseDrawablePS(d, hps, &state);
}

int
XDrawRectangle(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    unsigned int width,
    unsigned int height)
{
    XRectangle rectangle;

    if (!TkOS2IsUsable(d)) {
	return 0;
    }
    rectangle.x = (short) x;
    rectangle.y = (short) y;
    rectangle.width = (unsigned short) width;
    rectangle.height = (unsigned short) height;
    DrawRectangles(display, d, gc, &rectangle, 1);
    return 0;
}

int
XDrawRectangles(
    Display *display,
    Drawable d,
    GC gc,
    XRectangle *rectangles,
    int nrectangles)
{
    if (!TkOS2IsUsable(d) || rectangles == NULL || nrectangles <= 0) {
	return 0;
    }
    DrawRectangles(display, d, gc, rectangles, nrectangles);
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * DrawOrFillArc --
 *
 *	An arc outline (fill ARC_OUTLINE) or a chord or pie slice (fill
 *	ARC_FILLED) within the box (x, y, width, height), from angle1
 *	through angle2, both in 64ths of a degree counter-clockwise from
 *	three o'clock.  A negative extent mirrors the arc's frame
 *	vertically, so the sweep runs clockwise on the screen.  Stippled
 *	arcs go through a scratch of the box's size and the line width.
 *
 *----------------------------------------------------------------------
 */

typedef enum {
    ARC_OUTLINE = 0, ARC_FILLED = 1
} ArcKind;

typedef struct ArcFigure {
    POINTL centre;
    POINTL start;		/* where the arc begins */
    LONG startAngle, sweep;	/* whole degrees */
} ArcFigure;

static void
ArcCall(
    HPS hps,
    ArcFigure *arc)
{
    GpiPartialArc(hps, &arc->centre, MAKEFIXED(1, 0),
	    MAKEFIXED(arc->startAngle, 0), MAKEFIXED(arc->sweep, 0));
}

static void
DrawArcFigure(
    HPS hps,
    ArcFigure *arc,
    int fill,
    int arcMode)
{
    if (!fill) {
	GpiSetCurrentPosition(hps, &arc->start);
	GpiBeginPath(hps, 1);
	ArcCall(hps, arc);
	GpiEndPath(hps);
	GpiStrokePath(hps, 1, 0);
    } else if (arcMode == ArcChord) {
	GpiSetCurrentPosition(hps, &arc->start);
	GpiSetLineType(hps, LINETYPE_INVISIBLE);
	ArcCall(hps, arc);
	GpiSetLineType(hps, LINETYPE_SOLID);
	GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
	ArcCall(hps, arc);
	GpiEndArea(hps);
    } else if (arcMode == ArcPieSlice) {
	GpiSetCurrentPosition(hps, &arc->centre);
	GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE);
	ArcCall(hps, arc);
	GpiLine(hps, &arc->centre);
	GpiEndArea(hps);
    }
}

static void
DrawOrFillArc(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    unsigned int width,
    unsigned int height,
    int angle1,
    int angle2,
    int fill)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    LINEBUNDLE saved, lineBundle;
    ARCPARAMS arcParams, savedParams;
    ArcFigure arc;
    LONG drawableHeight, top, color, pattern, mix;
    int sign;
    double a, sinA, cosA;
    HPS hps;

    if (!CanDraw(gcPtr, d)) {
	return;
    }
    width &= 0xFFFF;
    height &= 0xFFFF;
    a = angle1 * 0.015625 * 3.14159265358979 / 180.0;
    sinA = sin(a);
    cosA = cos(a);
    drawableHeight = TkOS2WindowHeight((TkOS2Drawable *) d);
    top = drawableHeight - y;

    arc.startAngle = angle1 / 64;
    if (arc.startAngle < 0) {
	arc.startAngle += 360;
    }
    if (angle2 < 0) {
	sign = -1;
	arc.startAngle = 360 - arc.startAngle;
    } else {
	sign = 1;
    }
    arc.sweep = angle2 / 64;
    if (arc.sweep < 0) {
	arc.sweep = -arc.sweep;
    }

    hps = TkOS2GetClippedPS(display, d, gc, &state);
    color = GpiQueryColor(hps);
    pattern = GpiQueryPattern(hps);
    mix = GpiQueryMix(hps);
    GpiSetColor(hps, (LONG) gcPtr->foreground);
    GpiSetPattern(hps, PATSYM_SOLID);
    GpiSetMix(hps, MIX_MODE(gcPtr));
    GpiQueryAttrs(hps, PRIM_LINE, LINE_MASK, &saved);

    arcParams.lP = (LONG) width / 2;
    arcParams.lQ = sign * ((LONG) height / 2);
    arcParams.lR = 0;
    arcParams.lS = 0;
    memset(&lineBundle, 0, sizeof(lineBundle));
    lineBundle.lColor = (LONG) gcPtr->foreground;
    lineBundle.lGeomWidth = std::max<LONG>(gcPtr->line_width, 0);
    lineBundle.usType = LINETYPE_SOLID;

    if (!IsStippled(gcPtr)) {
	GpiQueryArcParams(hps, &savedParams);
	GpiSetArcParams(hps, &arcParams);
	arc.centre.x = (LONG) (x + width * 0.5);
	arc.centre.y = (LONG) (top - height * 0.5);
	arc.start.x = (LONG) (width * 0.5 * cosA) + arc.centre.x;
	arc.start.y = (LONG) (height * 0.5 * sinA) + arc.centre.y;
	GpiSetAttrs(hps, PRIM_LINE, LINE_MASK, 0, &lineBundle);
	DrawArcFigure(hps, &arc, fill, gcPtr->arc_mode);
	GpiSetAttrs(hps, PRIM_LINE, LINE_MASK, 0, &saved);
	GpiSetArcParams(hps, &savedParams);
    } else {
	LONG lw = std::max<LONG>(gcPtr->line_width, 0), hw = lw / 2;
	LONG left = x - hw, bottom = top - (LONG) height + 1 - hw;
	RECTL area = {left, bottom, x + (LONG) width + 1 + hw, top + 2 + hw};
	LONG sw, sh;
	TkOS2Scratch scratch;
	Stipple stipple;

	/*
	 * The scratch holds the part of the arc's box on the drawable.
	 */

	if (ClipToDrawable(d, &area) && TkOS2OpenScratch(&scratch)) {
	    sw = area.xRight - area.xLeft;
	    sh = area.yTop - area.yBottom;
	    GpiSetArcParams(scratch.hps, &arcParams);
	    if (TkOS2SelectScratchBitmap(&scratch, sw, sh,
		    TkOS2DrawableDepth(display, d))) {
		POINTL copy[3] = {{0, 0}, {sw, sh}, {area.xLeft, area.yBottom}};
		AREABUNDLE areaBundle;

		TkOS2SelectPalette(scratch.hps, HWND_DESKTOP,
			StipplePixmap(gcPtr)->bitmap.colormap);
		GpiSetColor(scratch.hps, (LONG) gcPtr->foreground);
		GpiBitBlt(scratch.hps, hps, 3, copy, ROP_SRCCOPY, BBO_IGNORE);
		InstallStipple(&stipple, gcPtr, hps, drawableHeight);
		arc.centre.x = (LONG) (hw + width * 0.5) - (area.xLeft - left);
		arc.centre.y = (LONG) (hw + height * 0.5)
			- (area.yBottom - bottom);
		arc.start.x = (LONG) (width * 0.5 * cosA) + arc.centre.x;
		arc.start.y = (LONG) (height * 0.5 * sinA) + arc.centre.y;
		GpiSetAttrs(scratch.hps, PRIM_LINE, LINE_MASK, 0, &lineBundle);
		memset(&areaBundle, 0, sizeof(areaBundle));
		areaBundle.lColor = (LONG) gcPtr->foreground;
		GpiSetAttrs(scratch.hps, PRIM_AREA, ABB_COLOR, 0, &areaBundle);
		DrawArcFigure(scratch.hps, &arc, fill, gcPtr->arc_mode);
		BlitThroughStipple(hps, scratch.hps, area.xLeft, area.yBottom,
			area.xRight, area.yTop, ROP_STIPPLE);
		TkOS2CloseScratch(&scratch);
		RemoveStipple(&stipple);
	    } else {
		TkOS2CloseScratch(&scratch);
	    }
	}
    }

    GpiSetPattern(hps, pattern);
    GpiSetColor(hps, color);
    GpiSetMix(hps, mix);
    TkOS2ReleaseDrawablePS(d, hps, &state);
}

/*
 *----------------------------------------------------------------------
 *
 * XDrawArc, XFillArc, XDrawArcs, XFillArcs --
 *
 *	Arc outlines and filled arcs; each call counts one request.
 *
 *----------------------------------------------------------------------
 */

int
XDrawArc(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    unsigned int width,
    unsigned int height,
    int angle1,
    int angle2)
{
    TkOS2CountRequest(display);
    DrawOrFillArc(display, d, gc, x, y, width, height, angle1, angle2,
	    ARC_OUTLINE);
    return 0;
}

int
XFillArc(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    unsigned int width,
    unsigned int height,
    int angle1,
    int angle2)
{
    TkOS2CountRequest(display);
    DrawOrFillArc(display, d, gc, x, y, width, height, angle1, angle2,
	    ARC_FILLED);
    return 0;
}

static void
DrawOrFillArcs(
    Display *display,
    Drawable d,
    GC gc,
    XArc *arcs,
    int narcs,
    ArcKind fill)
{
    TkOS2CountRequest(display);
    if (arcs == NULL) {
	return;
    }
    for (int i = 0; i < narcs; i++) {
	DrawOrFillArc(display, d, gc, arcs[i].x, arcs[i].y, arcs[i].width,
		arcs[i].height, arcs[i].angle1, arcs[i].angle2, fill);
    }
}

int
XDrawArcs(
    Display *display,
    Drawable d,
    GC gc,
    XArc *arcs,
    int narcs)
{
    DrawOrFillArcs(display, d, gc, arcs, narcs, ARC_OUTLINE);
    return 0;
}

int
XFillArcs(
    Display *display,
    Drawable d,
    GC gc,
    XArc *arcs,
    int narcs)
{
    DrawOrFillArcs(display, d, gc, arcs, narcs, ARC_FILLED);
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XDrawPoint, XDrawPoints --
 *
 *	Single pels in the GC's foreground with its function, placed as the
 *	end points of lines are.
 *
 *----------------------------------------------------------------------
 */

int
XDrawPoints(
    Display *display,
    Drawable d,
    GC gc,
    XPoint *points,
    int npoints,
    int mode)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    RECTL bbox;
    POINTL *os2Pts;
    LONG color;
    HPS hps;

    if (!TkOS2IsUsable(d) || points == NULL || npoints <= 0) {
	return 0;
    }
    os2Pts = ConvertPoints(d, points, npoints, mode, &bbox);
    if (os2Pts == NULL) {
	return 0;
    }
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    color = GpiQueryColor(hps);
    GpiSetColor(hps, (LONG) gcPtr->foreground);
    GpiSetMix(hps, MIX_MODE(gcPtr));
    for (int i = 0; i < npoints; i++) {
	GpiSetPel(hps, &os2Pts[i]);
    }
    GpiSetColor(hps, color);
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}

int
XDrawPoint(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y)
{
    XPoint point = {(short) x, (short) y};

    return XDrawPoints(display, d, gc, &point, 1, CoordModeOrigin);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpDrawFrame, TkpDrawHighlightBorder --
 *
 *	A frame's background and border inside its focus highlight, and the
 *	highlight itself, drawn with Tk's own 3-D and highlight code.
 *
 *----------------------------------------------------------------------
 */

void
TkpDrawFrame(
    Tk_Window tkwin,
    Tk_3DBorder border,
    int highlightWidth,
    int borderWidth,
    int relief)
{
    Tk_Fill3DRectangle(tkwin, Tk_WindowId(tkwin), border, highlightWidth,
	    highlightWidth, Tk_Width(tkwin) - 2 * highlightWidth,
	    Tk_Height(tkwin) - 2 * highlightWidth, borderWidth, relief);
}

void
TkpDrawHighlightBorder(
    Tk_Window tkwin,
    GC fgGC,
    GC bgGC,
    int highlightWidth,
    Drawable drawable)
{
    TkDrawInsetFocusHighlight(tkwin, fgGC, highlightWidth, drawable, 0);
}
