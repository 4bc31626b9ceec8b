/*
 * tkOS2Pixmap.cpp --
 *
 *	Pixmaps: a bitmap in a memory device context with a presentation
 *	space of its own, which every drawing call on the pixmap uses.  The
 *	pixel size is kept with the bitmap.  A freed pixmap's record is kept,
 *	marked as freed, for the next pixmap made: a drawing call given a
 *	pixmap after it was freed finds the mark and draws nothing.
 */

#include "tkOS2Port.h"

#include <vector>

static std::vector<TkOS2Drawable *> &freedRecords =
	*new std::vector<TkOS2Drawable *>;

/*
 * Gives back what a pixmap holds, as far as it was made.
 */

static void
ReleasePixmap(
    TkOS2Drawable *todPtr)
{
    if (todPtr->bitmap.hps != NULLHANDLE) {
	GpiSetBitmap(todPtr->bitmap.hps, NULLHANDLE);
    }
    if (todPtr->bitmap.handle != NULLHANDLE) {
	GpiDeleteBitmap(todPtr->bitmap.handle);
    }
    if (todPtr->bitmap.hps != NULLHANDLE) {
	GpiDestroyPS(todPtr->bitmap.hps);
    }
    if (todPtr->bitmap.dc != NULLHANDLE) {
	DevCloseDC(todPtr->bitmap.dc);
    }
    memset(todPtr, 0, sizeof(TkOS2Drawable));
    todPtr->type = TKOS2_FREED;
    freedRecords.push_back(todPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * XCreatePixmap --
 *
 *	A pixmap of the given size and depth for drawable d, from which it
 *	takes its colormap and the window it belongs to.  Its pels are not
 *	defined.  None when any step fails.
 *
 *----------------------------------------------------------------------
 */

Pixmap
XCreatePixmap(
    Display *display,
    Drawable d,
    unsigned int width,
    unsigned int height,
    unsigned int depth)
{
    TkOS2Drawable *source = (TkOS2Drawable *) d;
    TkOS2Drawable *todPtr;
    DEVOPENSTRUC dop = {NULL, (PSZ) "DISPLAY", NULL, NULL, NULL, NULL, NULL,
	    NULL, NULL};
    SIZEL size = {(LONG) width, (LONG) height};
    BITMAPINFOHEADER2 bmih;

    TkOS2CountRequest(display);
    if (!freedRecords.empty()) {
	todPtr = freedRecords.back();
	freedRecords.pop_back();
    } else {
	todPtr = (TkOS2Drawable *) calloc(1, sizeof(TkOS2Drawable));
	if (todPtr == NULL) {
	    return None;
	}
    }
    todPtr->type = TKOS2_PIXMAP;
    todPtr->bitmap.depth = depth;
    if (source != NULL && source->type == TKOS2_PIXMAP) {
	todPtr->bitmap.colormap = source->bitmap.colormap;
	todPtr->bitmap.parent = source->bitmap.parent;
    } else {
	todPtr->bitmap.parent = source ? source->window.handle : HWND_DESKTOP;
	todPtr->bitmap.colormap = (source && source->window.winPtr)
		? source->window.winPtr->atts.colormap
		: DefaultColormap(display, DefaultScreen(display));
    }

    todPtr->bitmap.dc = DevOpenDC(hab, OD_MEMORY, "*", 5,
	    (PDEVOPENDATA) &dop, NULLHANDLE);
    if (todPtr->bitmap.dc == NULLHANDLE) {
	ReleasePixmap(todPtr);
	return None;
    }
    todPtr->bitmap.hps = GpiCreatePS(hab, todPtr->bitmap.dc, &size,
	    PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (todPtr->bitmap.hps == NULLHANDLE) {
	ReleasePixmap(todPtr);
	return None;
    }

    memset(&bmih, 0, sizeof(bmih));
    bmih.cbFix = 16;
    bmih.cx = width;
    bmih.cy = height;
    bmih.cPlanes = 1;
    bmih.cBitCount = depth;
    todPtr->bitmap.handle = GpiCreateBitmap(todPtr->bitmap.hps, &bmih, 0,
	    NULL, NULL);
    if (todPtr->bitmap.handle == NULLHANDLE) {
	ReleasePixmap(todPtr);
	return None;
    }
    GpiSetBitmapDimension(todPtr->bitmap.handle, &size);
    if (GpiSetBitmap(todPtr->bitmap.hps, todPtr->bitmap.handle)
	    == HBM_ERROR) {
	ReleasePixmap(todPtr);
	return None;
    }
    return (Pixmap) todPtr;
}

int
XFreePixmap(
    Display *display,
    Pixmap pixmap)
{
    TkOS2CountRequest(display);
    if (pixmap != None && ((TkOS2Drawable *) pixmap)->type == TKOS2_PIXMAP) {
	ReleasePixmap((TkOS2Drawable *) pixmap);
    }
    return Success;
}
