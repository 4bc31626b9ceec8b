/*
 * xdraw.cpp --
 *
 *	The single-shape drawing calls, which hand over to the many-shape
 *	ones with X's 16-bit coordinates.
 */

#include "tkOS2Port.h"

int
XDrawLine(
    Display *display,
    Drawable d,
    GC gc,
    int x1,
    int y1,
    int x2,
    int y2)
{
    XPoint points[2];

    points[0].x = (short) x1;
    points[0].y = (short) y1;
    points[1].x = (short) x2;
    points[1].y = (short) y2;
    return XDrawLines(display, d, gc, points, 2, CoordModeOrigin);
}

int
XFillRectangle(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    unsigned int width,
    unsigned int height)
{
    XRectangle rectangle;

    rectangle.x = (short) x;
    rectangle.y = (short) y;
    rectangle.width = (unsigned short) width;
    rectangle.height = (unsigned short) height;
    return XFillRectangles(display, d, gc, &rectangle, 1);
}
