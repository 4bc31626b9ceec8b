/*
 * tkOS2Copy.cpp --
 *
 *	Area copies and scrolling.  The copies between drawables are not
 *	made yet: they come with the blit code, and leave the target as it
 *	was.  Scrolling reports the whole area as damaged, so Tk redraws it
 *	rather than copying it.
 */

#include "tkOS2Port.h"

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
