/*
 * stubs.cpp --
 *
 *	The Xlib calls that have nothing to do on PM: window properties and
 *	the send registry, server-side window attributes and cursors,
 *	window-manager hints, input contexts, event-queue calls of the X
 *	client library, the screen saver, the error handler.  Each keeps
 *	X11's name and arguments and answers with a fixed value; none raises
 *	an X error.  Also the user-activity hooks, which PM does not offer,
 *	and Tk_UpdatePointer, since PM's messages carry the pointer's state.
 */

#include "tkOS2Port.h"

void _XInitImageFuncPtrs(XImage *image) {}
void XSetWMClientMachine(Display *display, Window w, XTextProperty *prop) {}
Status XStringListToTextProperty(char **list, int count, XTextProperty *prop)
{
    return 0;
}
int XChangeProperty(Display *display, Window w, Atom property, Atom type,
    int format, int mode, const unsigned char *data, int nelements)
{
    return 0;
}
Cursor XCreateGlyphCursor(Display *display, Font sourceFont, Font maskFont,
    unsigned int sourceChar, unsigned int maskChar, XColor const *fg,
    XColor const *bg)
{
    return 1;
}
XIC XCreateIC(XIM im, ...) { return NULL; }
Cursor XCreatePixmapCursor(Display *display, Pixmap source, Pixmap mask,
    XColor *fg, XColor *bg, unsigned int x, unsigned int y)
{
    return None;
}
int XDeleteProperty(Display *display, Window w, Atom property) { return 0; }
void XDestroyIC(XIC ic) {}
Bool XFilterEvent(XEvent *event, Window window) { return False; }
int XForceScreenSaver(Display *display, int mode) { return 0; }
int XFreeCursor(Display *display, Cursor cursor) { return 0; }
GContext XGContextFromGC(GC gc) { return 0; }
char *XGetAtomName(Display *display, Atom atom) { return NULL; }
Status XGetGeometry(Display *display, Drawable d, Window *root, int *x,
    int *y, unsigned int *width, unsigned int *height,
    unsigned int *borderWidth, unsigned int *depth)
{
    return 0;
}
Status XGetWindowAttributes(Display *display, Window w,
    XWindowAttributes *attributes)
{
    return 0;
}
Status XGetWMColormapWindows(Display *display, Window w, Window **windows,
    int *count)
{
    return 0;
}
Status XIconifyWindow(Display *display, Window w, int screen) { return 0; }
XHostAddress *XListHosts(Display *display, int *nhosts, Bool *state)
{
    return NULL;
}
Status XLookupColor(Display *display, Colormap colormap, const char *name,
    XColor *exact, XColor *screen)
{
    return 0;
}
int XNextEvent(Display *display, XEvent *event) { return 0; }
int XPutBackEvent(Display *display, XEvent *event) { return 0; }
int XQueryColors(Display *display, Colormap colormap, XColor *defs,
    int ncolors)
{
    return 0;
}
Status XQueryTree(Display *display, Window w, Window *root, Window *parent,
    Window **children, unsigned int *nchildren)
{
    return 0;
}
int XRefreshKeyboardMapping(XMappingEvent *event) { return 0; }

/*
 * Toplevels are made with parent None, which the layer takes as the
 * desktop.
 */

Window XRootWindow(Display *display, int screen) { return None; }
int XSelectInput(Display *display, Window w, long mask) { return 0; }
Status XSendEvent(Display *display, Window w, Bool propagate, long mask,
    XEvent *event)
{
    return 0;
}
int XSetCommand(Display *display, Window w, char **argv, int argc)
{
    return 0;
}
XErrorHandler XSetErrorHandler(XErrorHandler handler) { return NULL; }
int XSetIconName(Display *display, Window w, const char *name) { return 0; }
int XSetTransientForHint(Display *display, Window w, Window prop)
{
    return 0;
}
Status XSetWMColormapWindows(Display *display, Window w, Window *windows,
    int count)
{
    return 0;
}
int XSetWindowBackground(Display *display, Window w, unsigned long pixel)
{
    return 0;
}
int XSetWindowBackgroundPixmap(Display *display, Window w, Pixmap pixmap)
{
    return 0;
}
int XSetWindowBorder(Display *display, Window w, unsigned long pixel)
{
    return 0;
}
int XSetWindowBorderPixmap(Display *display, Window w, Pixmap pixmap)
{
    return 0;
}
int XSetWindowBorderWidth(Display *display, Window w, unsigned int width)
{
    return 0;
}
int XSetWindowColormap(Display *display, Window w, Colormap colormap)
{
    return 0;
}
Bool XTranslateCoordinates(Display *display, Window src, Window dest,
    int srcX, int srcY, int *destX, int *destY, Window *child)
{
    return False;
}
int XWindowEvent(Display *display, Window w, long mask, XEvent *event)
{
    return 0;
}
Status XWithdrawWindow(Display *display, Window w, int screen) { return 0; }
int XmbLookupString(XIC ic, XKeyPressedEvent *event, char *buffer,
    int bytes, KeySym *keysym, Status *status)
{
    return 0;
}
char *XGetICValues(XIC ic, ...) { return NULL; }
void XSetICFocus(XIC ic) {}
XVaNestedList XVaCreateNestedList(int unused, ...) { return NULL; }

/*
 * Every property reads as absent, without an error.
 */

int
XGetWindowProperty(
    Display *display,
    Window w,
    Atom property,
    long offset,
    long length,
    Bool deleteProperty,
    Atom requestedType,
    Atom *actualType,
    int *actualFormat,
    unsigned long *nitems,
    unsigned long *bytesAfter,
    unsigned char **data)
{
    *actualType = None;
    *actualFormat = 0;
    *nitems = 0;
    *bytesAfter = 0;
    *data = NULL;
    return Success;
}

/*
 * PM keeps no record of the user's activity: the time is unknown (-1)
 * and a reset has nothing to reset.
 */

long Tk_GetUserInactiveTime(Display *display) { return -1; }
void Tk_ResetUserInactiveTime(Display *display) {}

/*
 * Pointer state reaches Tk from PM's own messages, so there is nothing
 * to update here.
 */

void Tk_UpdatePointer(Tk_Window tkwin, int x, int y, int state) {}
