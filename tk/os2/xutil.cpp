/*
 * xutil.cpp --
 *
 *	Small display services of the Xlib emulation: atoms, visual lookup,
 *	the bell, memory handed to callers, and the calls that wait for a
 *	server, which has nothing outstanding here.
 */

#include "tkOS2Port.h"

/*
 * The last atom handed out; the predefined atoms lie below 69.
 */

static Atom atom = XA_LAST_PREDEFINED;

/*
 * A new atom for every call: generic Tk keeps its own table from names to
 * atoms and interns each name once per display.
 */

Atom
XInternAtom(
    Display *display,
    const char *name,
    Bool onlyIfExists)
{
    TkOS2CountRequest(display);
    return ++atom;
}

/*
 * The root visual of screen 0, when it matches the template in every
 * member the mask names; the caller frees the record.
 */

XVisualInfo *
XGetVisualInfo(
    Display *display,
    long mask,
    XVisualInfo *templ,
    int *count)
{
    Visual *visual = DefaultVisual(display, 0);
    XVisualInfo *info = (XVisualInfo *) malloc(sizeof(XVisualInfo));

    if (info == NULL) {
	return NULL;
    }
    info->visual = visual;
    info->visualid = visual->visualid;
    info->screen = 0;
    info->depth = visual->bits_per_rgb;
    info->c_class = visual->c_class;
    info->red_mask = visual->red_mask;
    info->green_mask = visual->green_mask;
    info->blue_mask = visual->blue_mask;
    info->colormap_size = visual->map_entries;
    info->bits_per_rgb = visual->bits_per_rgb;

    if (((mask & VisualIDMask) && templ->visualid != info->visualid)
	    || ((mask & VisualScreenMask) && templ->screen != info->screen)
	    || ((mask & VisualDepthMask) && templ->depth != info->depth)
	    || ((mask & VisualClassMask) && templ->c_class != info->c_class)
	    || ((mask & VisualRedMaskMask) && templ->red_mask != info->red_mask)
	    || ((mask & VisualGreenMaskMask)
		    && templ->green_mask != info->green_mask)
	    || ((mask & VisualBlueMaskMask)
		    && templ->blue_mask != info->blue_mask)
	    || ((mask & VisualColormapSizeMask)
		    && templ->colormap_size != info->colormap_size)
	    || ((mask & VisualBitsPerRGBMask)
		    && templ->bits_per_rgb != info->bits_per_rgb)) {
	free(info);
	return NULL;
    }
    *count = 1;
    return info;
}

VisualID
XVisualIDFromVisual(
    Visual *visual)
{
    return visual->visualid;
}

int
XBell(
    Display *display,
    int percent)
{
    return (int) DosBeep(770, 300);
}

/*
 * What the emulation hands out is allocated with the runtime's malloc.
 */

int
XFree(
    void *data)
{
    free(data);
    return 0;
}

/*
 * Every request is carried out before its call returns: there is nothing
 * to flush or wait for, and synchronous mode changes nothing.
 */

int
XFlush(
    Display *display)
{
    return 0;
}

int
XSync(
    Display *display,
    Bool discard)
{
    _XPrivDisplay record = (_XPrivDisplay) display;

    record->last_request_read = record->request;
    return 0;
}

int
(*XSynchronize(
    Display *display,
    Bool onoff))(Display *)
{
    return NULL;
}
