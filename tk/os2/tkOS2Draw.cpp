/*
 * tkOS2Draw.cpp --
 *
 *	The drawing core of the Xlib emulation: a presentation space for an
 *	X drawable (a pixmap's own, or one of the window's), with the
 *	colormap's colours loaded; GC functions as GPI mixes; filled
 *	rectangles; and the frame and focus-highlight drawing of Tk's
 *	widgets.  Lines, polygons, outlines, arcs, points and stippled fills
 *	are not drawn yet: the GPI path code they need is not part of the
 *	layer yet, and those calls leave the drawable as it was.
 */

#include "tkOS2Port.h"

/*
 * GC function (GXclear .. GXset) to GPI foreground mix.
 */

const LONG mixModes[16] = {
    FM_ZERO, FM_AND, FM_MASKSRCNOT, FM_OVERPAINT, FM_SUBTRACT, FM_LEAVEALONE,
    FM_XOR, FM_OR, FM_NOTMERGESRC, FM_NOTXORSRC, FM_INVERT, FM_MERGESRCNOT,
    FM_NOTCOPYSRC, FM_MERGENOTSRC, FM_NOTMASKSRC, FM_ONE
};

/*
 *----------------------------------------------------------------------
 *
 * TkOS2GetDrawablePS, TkOS2ReleaseDrawablePS --
 *
 *	The space to draw a drawable on, and giving it back: the colormap's
 *	palette is selected on the way in and the previous one on the way
 *	out.  A window's space is released; a pixmap keeps its own.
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
 * XFillRectangles --
 *
 *	Fills each rectangle in the GC's foreground with its function.
 *
 *----------------------------------------------------------------------
 */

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

    if (d == None) {
	return 0;
    }
    if ((gcPtr->fill_style == FillStippled
	    || gcPtr->fill_style == FillOpaqueStippled)
	    && gcPtr->stipple != None) {
	return 0;
    }
    height = TkOS2WindowHeight((TkOS2Drawable *) d);
    hps = TkOS2GetDrawablePS(display, d, &state);
    GpiSetMix(hps, mixModes[gcPtr->function]);
    for (int i = 0; i < nrectangles; i++) {
	RECTL rect;

	rect.xLeft = rectangles[i].x;
	rect.xRight = rectangles[i].x + rectangles[i].width;
	rect.yTop = height - rectangles[i].y;
	rect.yBottom = rect.yTop - rectangles[i].height;
	WinFillRect(hps, &rect, (LONG) gcPtr->foreground);
    }
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}

/*
 * The primitives still to come: they leave the drawable as it was.  The
 * arcs count their request, as X's do.
 */

int
XDrawLines(
    Display *display,
    Drawable d,
    GC gc,
    XPoint *points,
    int npoints,
    int mode)
{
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
    return 0;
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
    return 0;
}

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
    return 0;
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
