/*
 * tkOS2Region.cpp --
 *
 *	Tk's regions on GPI regions in screen coordinates: each X rectangle
 *	is flipped against the screen height, and the region calls borrow
 *	the desktop's presentation space for their GPI calls.  A GC's region
 *	becomes the clip region of the space a drawing call draws in, moved
 *	into the drawable's bottom-up coordinates; the opaque pels of an
 *	image with alpha become a region, row by row.
 */

#include "tkOS2Port.h"

#define HRGN_OF(r) ((HRGN) (r))

static RECTL
ToRect(
    const XRectangle *rect)
{
    RECTL rcl;

    rcl.xLeft = rect->x;
    rcl.xRight = rect->x + rect->width;
    rcl.yTop = yScreen - rect->y;
    rcl.yBottom = yScreen - rect->y - rect->height;
    return rcl;
}

Region
XCreateRegion(void)
{
    HPS hps = WinGetPS(HWND_DESKTOP);
    HRGN region = GpiCreateRegion(hps, 0, NULL);

    WinReleasePS(hps);
    return (Region) region;
}

int
XDestroyRegion(
    Region r)
{
    HPS hps = WinGetPS(HWND_DESKTOP);

    GpiDestroyRegion(hps, HRGN_OF(r));
    WinReleasePS(hps);
    return 0;
}

int
XClipBox(
    Region r,
    XRectangle *rect)
{
    HPS hps = WinGetPS(HWND_DESKTOP);
    RECTL box;

    if (GpiQueryRegionBox(hps, HRGN_OF(r), &box) != RGN_ERROR) {
	rect->x = (short) box.xLeft;
	rect->width = (unsigned short) (box.xRight - box.xLeft);
	rect->y = (short) (yScreen - box.yTop);
	rect->height = (unsigned short) (box.yTop - box.yBottom);
    }
    WinReleasePS(hps);
    return 0;
}

static int
Combine(
    Region sra,
    Region srb,
    Region dr,
    LONG mode)
{
    HPS hps = WinGetPS(HWND_DESKTOP);

    GpiCombineRegion(hps, HRGN_OF(dr), HRGN_OF(sra), HRGN_OF(srb), mode);
    WinReleasePS(hps);
    return 0;
}

void
TkOS2CopyRegion(
    Region src,
    Region dest)
{
    HPS hps = WinGetPS(HWND_DESKTOP);

    GpiCombineRegion(hps, HRGN_OF(dest), HRGN_OF(src), NULLHANDLE,
	    CRGN_COPY);
    WinReleasePS(hps);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ClipToGC --
 *
 *	Makes a drawable's space clip to its GC's region, moved by the clip
 *	origin into the drawable's bottom-up coordinates, until the space
 *	is released.  Nothing happens for a GC without a region.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2ClipToGC(
    HPS hps,
    Drawable d,
    GC gc,
    TkOS2PSState *state)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    HRGN clip;
    POINTL offset;

    if (gc == NULL || TkOS2GCClipRegion(gc) == NULL) {
	return;
    }
    clip = GpiCreateRegion(hps, 0, NULL);
    if (clip == NULLHANDLE || clip == HRGN_ERROR) {
	return;
    }
    GpiCombineRegion(hps, clip, HRGN_OF(TkOS2GCClipRegion(gc)), NULLHANDLE,
	    CRGN_COPY);
    offset.x = gcPtr->clip_x_origin;
    offset.y = TkOS2WindowHeight((TkOS2Drawable *) d) - yScreen
	    - gcPtr->clip_y_origin;
    GpiOffsetRegion(hps, clip, &offset);
    if (GpiSetClipRegion(hps, clip, NULL) == RGN_ERROR) {
	GpiDestroyRegion(hps, clip);
	return;
    }
    state->clip = clip;
}

/*
 * The space to draw a drawable on with a GC: TkOS2GetDrawablePS, clipped
 * to the GC's region until TkOS2ReleaseDrawablePS.
 */

HPS
TkOS2GetClippedPS(
    Display *display,
    Drawable d,
    GC gc,
    TkOS2PSState *state)
{
    HPS hps = TkOS2GetDrawablePS(display, d, state);

    TkOS2ClipToGC(hps, d, gc, state);
    return hps;
}

int
XIntersectRegion(
    Region sra,
    Region srb,
    Region dr)
{
    return Combine(sra, srb, dr, CRGN_AND);
}

int
XSubtractRegion(
    Region sra,
    Region srb,
    Region dr)
{
    return Combine(sra, srb, dr, CRGN_DIFF);
}

int
XUnionRectWithRegion(
    XRectangle *rect,
    Region src,
    Region dr)
{
    HPS hps = WinGetPS(HWND_DESKTOP);
    RECTL rcl = ToRect(rect);
    HRGN one = GpiCreateRegion(hps, 1, &rcl);

    GpiCombineRegion(hps, HRGN_OF(dr), HRGN_OF(src), one, CRGN_OR);
    GpiDestroyRegion(hps, one);
    WinReleasePS(hps);
    return 0;
}

int
XRectInRegion(
    Region r,
    int x,
    int y,
    unsigned int width,
    unsigned int height)
{
    HPS hps = WinGetPS(HWND_DESKTOP);
    XRectangle rect = {(short) x, (short) y, (unsigned short) width,
	    (unsigned short) height};
    RECTL rcl = ToRect(&rect);
    LONG inside = GpiRectInRegion(hps, HRGN_OF(r), &rcl);

    WinReleasePS(hps);
    switch (inside) {
    case RRGN_INSIDE:
	return RectangleIn;
    case RRGN_PARTIAL:
	return RectanglePart;
    default:
	return RectangleOut;
    }
}

/*
 * Adds to a region the pixels of an image whose alpha is not 0, one run
 * of such pixels of a row at a time.
 */

void
TkpBuildRegionFromAlphaData(
    TkRegion region,
    unsigned x,
    unsigned y,
    unsigned width,
    unsigned height,
    unsigned char *dataPtr,
    unsigned pixelStride,
    unsigned lineStride)
{
    for (unsigned row = 0; row < height; row++) {
	unsigned char *p = dataPtr + (size_t) row * lineStride;

	for (unsigned col = 0; col < width;) {
	    unsigned start;
	    XRectangle rect;

	    while (col < width && p[col * pixelStride] == 0) {
		col++;
	    }
	    if (col == width) {
		break;
	    }
	    start = col;
	    while (col < width && p[col * pixelStride] != 0) {
		col++;
	    }
	    rect.x = (short) (x + start);
	    rect.y = (short) (y + row);
	    rect.width = (unsigned short) (col - start);
	    rect.height = 1;
	    XUnionRectWithRegion(&rect, (Region) region, (Region) region);
	}
    }
}
