/*
 * tkOS2Copy.cpp --
 *
 *	Area copies between and within drawables, depth-1 pixmaps painted
 *	in a GC's colours, and scrolling a window in place.  Every copy is
 *	one GpiBitBlt between the drawables' spaces, given the target's
 *	lower-left and upper-right corners and the source's lower-left
 *	corner in PM's bottom-up coordinates.
 */

#include "tkOS2Port.h"

/*
 * GC function (GXclear .. GXset) to raster operation.
 */

static const LONG bltModes[] = {
    0x00, 0x88, 0x44, 0xCC, 0x22, 0xAA, 0x66, 0xEE,
    0x11, 0x99, 0x55, 0xDD, 0x33, 0xBB, 0x77, 0xFF
};

/*
 * The three points of a copy of width x height pels from (srcX, srcY) of
 * a drawable srcHeight pels high to (destX, destY) of one destHeight high.
 */

static void
CopyPoints(
    POINTL points[3],
    LONG destHeight,
    LONG srcHeight,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY)
{
    points[0].x = destX;
    points[0].y = destHeight - destY - (LONG) height;
    points[1].x = destX + (LONG) width;
    points[1].y = destHeight - destY;
    points[2].x = srcX;
    points[2].y = srcHeight - srcY - (LONG) height;
}

/*
 *----------------------------------------------------------------------
 *
 * XCopyArea --
 *
 *	Copies a rectangle between two drawables, or within one, with the
 *	raster operation of the GC's function.
 *
 *----------------------------------------------------------------------
 */

int
XCopyArea(
    Display *display,
    Drawable src,
    Drawable dest,
    GC gc,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState srcState, destState;
    LONG destHeight, srcHeight;
    POINTL points[3];
    HPS srcPS, destPS;

    if (src == None || dest == None || width == 0 || height == 0
	    || width > 0x7FFF || height > 0x7FFF) {
	return 0;
    }
    destHeight = TkOS2WindowHeight((TkOS2Drawable *) dest);
    srcHeight = src == dest ? destHeight
	    : TkOS2WindowHeight((TkOS2Drawable *) src);
    CopyPoints(points, destHeight, srcHeight, srcX, srcY, width, height,
	    destX, destY);

    srcPS = TkOS2GetDrawablePS(display, src, &srcState);
    destPS = src == dest ? srcPS
	    : TkOS2GetDrawablePS(display, dest, &destState);
    GpiBitBlt(destPS, srcPS, 3, points, bltModes[gcPtr->function & 0xF],
	    BBO_IGNORE);
    if (src != dest) {
	TkOS2ReleaseDrawablePS(dest, destPS, &destState);
    }
    TkOS2ReleaseDrawablePS(src, srcPS, &srcState);
    return 0;
}

int
XCopyPlane(
    Display *display,
    Drawable src,
    Drawable dest,
    GC gc,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY,
    unsigned long plane)
{
    return 0;
}

int
TkScrollWindow(
    Tk_Window tkwin,
    GC gc,
    int x,
    int y,
    int width,
    int height,
    int dx,
    int dy,
    TkRegion damageRgn)
{
    XRectangle rect;

    rect.x = (short) x;
    rect.y = (short) y;
    rect.width = (unsigned short) width;
    rect.height = (unsigned short) height;
    XUnionRectWithRegion(&rect, (Region) damageRgn, (Region) damageRgn);
    return width > 0 && height > 0;
}
