/*
 * tkOS2Window.cpp --
 *
 *	The PM window of every Tk window, one "TkChild" window each, child of
 *	its parent's (a toplevel's is a child of the desktop until its frame
 *	takes it), the size of a drawable's contents, and the X window calls
 *	generic Tk makes on them: map, unmap, move, resize, restack, clear,
 *	attributes and destroy.  X's y runs down from a window's top, PM's up
 *	from its bottom: positions are flipped against the height of the PM
 *	parent.
 */

#include "tkOS2Port.h"

static void NotifyVisibility(XEvent *eventPtr, TkWindow *winPtr);

static HWND
WindowHandle(
    Window w)
{
    return w != None ? ((TkOS2Drawable *) w)->window.handle : NULLHANDLE;
}

/*
 * The height of a window's PM parent, against which its position flips.
 */

static LONG
ParentHeight(
    HWND hwnd)
{
    SWP swp;

    if (!WinQueryWindowPos(WinQueryWindow(hwnd, QW_PARENT), &swp)) {
	return 0;
    }
    return swp.cy;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2WindowHeight, TkOS2WindowWidth --
 *
 *	The size a drawable's contents have: a pixmap's bitmap size, a
 *	window's size, and for a toplevel's frame its client area, less the
 *	decorations its creation flags name.
 *
 *----------------------------------------------------------------------
 */

static ULONG
FrameFlags(
    TkOS2Drawable *todPtr)
{
    TkWindow *winPtr = todPtr->window.winPtr;

    if (todPtr->type != TKOS2_FRAME || winPtr == NULL
	    || winPtr->wmInfoPtr == NULL
	    || WinQueryWindow(todPtr->window.handle, QW_PARENT)
		!= HWND_DESKTOP) {
	return 0;
    }
    return winPtr->wmInfoPtr->exStyle;
}

static LONG
BorderSize(
    ULONG flags,
    LONG sizeBorder,
    LONG dlgBorder,
    LONG border)
{
    if (flags & FCF_SIZEBORDER) {
	return 2 * sizeBorder;
    } else if (flags & FCF_DLGBORDER) {
	return 2 * dlgBorder;
    } else if (flags & FCF_BORDER) {
	return 2 * border;
    }
    return 0;
}

LONG
TkOS2WindowHeight(
    TkOS2Drawable *todPtr)
{
    SWP swp;
    ULONG flags;
    LONG height;

    if (todPtr->type == TKOS2_PIXMAP) {
	SIZEL size = {0, 0};

	GpiQueryBitmapDimension(todPtr->bitmap.handle, &size);
	return size.cy;
    }
    if (!WinQueryWindowPos(todPtr->window.handle, &swp)) {
	return 0;
    }
    flags = FrameFlags(todPtr);
    height = swp.cy - BorderSize(flags, ySizeBorder, yDlgBorder, yBorder);
    if (flags & FCF_TITLEBAR) {
	height -= titleBar;
    }
    return height;
}

LONG
TkOS2WindowWidth(
    TkOS2Drawable *todPtr)
{
    SWP swp;

    if (todPtr->type == TKOS2_PIXMAP) {
	SIZEL size = {0, 0};

	GpiQueryBitmapDimension(todPtr->bitmap.handle, &size);
	return size.cx;
    }
    if (!WinQueryWindowPos(todPtr->window.handle, &swp)) {
	return 0;
    }
    return swp.cx - BorderSize(FrameFlags(todPtr), xSizeBorder, xDlgBorder,
	    xBorder);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpMakeWindow --
 *
 *	Makes the "TkChild" window of a Tk window, with its record as the
 *	control data (its WM_CREATE enters it in the window table).  A child
 *	is visible from the start whenever its parent is; a toplevel's window
 *	is a hidden child of the desktop until its first map, so toplevels
 *	that are never mapped never show.
 *
 *----------------------------------------------------------------------
 */

Window
TkpMakeWindow(
    TkWindow *winPtr,
    Window parent)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) calloc(1,
	    sizeof(TkOS2Drawable));
    HWND hwndParent;
    ULONG style;
    LONG y;

    if (todPtr == NULL) {
	return None;
    }
    todPtr->type = TKOS2_WINDOW;
    todPtr->window.winPtr = winPtr;

    if (parent != None) {
	TkOS2Drawable *parentPtr = (TkOS2Drawable *) parent;

	hwndParent = parentPtr->window.handle;
	style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
	y = TkOS2WindowHeight(parentPtr) - winPtr->changes.y
		- winPtr->changes.height;
    } else {
	hwndParent = HWND_DESKTOP;
	style = WS_CLIPCHILDREN | WS_PARENTCLIP;
	y = yScreen - winPtr->changes.y - winPtr->changes.height;
    }

    todPtr->window.handle = WinCreateWindow(hwndParent, "TkChild", "", style,
	    winPtr->changes.x, y, winPtr->changes.width, winPtr->changes.height,
	    NULLHANDLE, HWND_TOP, FID_CLIENT, todPtr, NULL);
    if (todPtr->window.handle == NULLHANDLE) {
	free(todPtr);
	return None;
    }
    return (Window) todPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * XDestroyWindow --
 *
 *	Detaches the record from its Tk window and destroys the PM window,
 *	whose WM_DESTROY frees the record.  A record whose PM window is gone
 *	already is freed at once.  A child whose parent is being destroyed
 *	keeps its PM window, which goes with the parent's.
 *
 *----------------------------------------------------------------------
 */

int
XDestroyWindow(
    Display *display,
    Window w)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    TkWindow *winPtr;
    HWND handle;
    int goesWithParent;

    TkOS2CountRequest(display);
    if (todPtr == NULL) {
	return BadWindow;
    }
    winPtr = todPtr->window.winPtr;
    handle = todPtr->window.handle;
    goesWithParent = winPtr != NULL
	    && (winPtr->flags & TK_DONT_DESTROY_WINDOW)
	    && !(winPtr->flags & TK_TOP_HIERARCHY);

    if (winPtr != NULL) {
	TkOS2PointerDeadWindow(winPtr);
    }
    todPtr->window.winPtr = NULL;

    if (handle == NULLHANDLE || !WinIsWindow(hab, handle)) {
	free(todPtr);
	return Success;
    }
    if (goesWithParent) {
	return Success;
    }
    TkOS2DetachDescendants(handle);
    WinDestroyWindow(handle);
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * XMapWindow, XUnmapWindow --
 *
 *	Show or hide the PM window and queue what an X server would report
 *	beyond what generic Tk reports itself (it makes the map and unmap
 *	events of windows inside a toplevel): MapNotify and UnmapNotify of
 *	toplevels, and VisibilityNotify for the window and its mapped
 *	descendants once the window has become viewable.
 *
 *----------------------------------------------------------------------
 */

int
XMapWindow(
    Display *display,
    Window w)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    TkWindow *winPtr;
    XEvent event;
    int viewable;

    TkOS2CountRequest(display);
    if (todPtr == NULL || todPtr->window.winPtr == NULL) {
	return BadWindow;
    }
    winPtr = todPtr->window.winPtr;
    WinShowWindow(todPtr->window.handle, TRUE);
    winPtr->flags |= TK_MAPPED;

    memset(&event, 0, sizeof(event));
    event.type = MapNotify;
    event.xmap.serial = ((_XPrivDisplay) display)->request;
    event.xmap.send_event = False;
    event.xmap.display = display;
    event.xmap.event = winPtr->window;
    event.xmap.window = winPtr->window;
    event.xmap.override_redirect = winPtr->atts.override_redirect;
    if (winPtr->flags & TK_TOP_HIERARCHY) {
	Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
    }

    viewable = (winPtr->flags & TK_TOP_LEVEL) != 0;
    for (TkWindow *p = winPtr->parentPtr; !viewable && p != NULL;
	    p = p->parentPtr) {
	if (!(p->flags & TK_MAPPED)) {
	    break;
	}
	viewable = (p->flags & TK_TOP_LEVEL) != 0;
    }
    if (viewable) {
	event.type = VisibilityNotify;
	event.xvisibility.state = VisibilityUnobscured;
	NotifyVisibility(&event, winPtr);
    }
    return Success;
}

static void
NotifyVisibility(
    XEvent *eventPtr,
    TkWindow *winPtr)
{
    eventPtr->xvisibility.window = winPtr->window;
    Tk_QueueWindowEvent(eventPtr, TCL_QUEUE_TAIL);
    for (winPtr = winPtr->childList; winPtr != NULL;
	    winPtr = winPtr->nextPtr) {
	if (winPtr->flags & TK_MAPPED) {
	    NotifyVisibility(eventPtr, winPtr);
	}
    }
}

int
XUnmapWindow(
    Display *display,
    Window w)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    TkWindow *winPtr;
    XEvent event;

    TkOS2CountRequest(display);
    if (todPtr == NULL || todPtr->window.winPtr == NULL) {
	return BadWindow;
    }
    winPtr = todPtr->window.winPtr;
    WinShowWindow(todPtr->window.handle, FALSE);
    winPtr->flags &= ~TK_MAPPED;

    memset(&event, 0, sizeof(event));
    event.type = UnmapNotify;
    event.xunmap.serial = ((_XPrivDisplay) display)->request;
    event.xunmap.send_event = False;
    event.xunmap.display = display;
    event.xunmap.event = winPtr->window;
    event.xunmap.window = winPtr->window;
    event.xunmap.from_configure = False;
    if (winPtr->flags & TK_TOP_HIERARCHY) {
	Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
    }
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * Moving and resizing.  A PM child keeps its place above its parent's
 * bottom edge; when a window's height changes its children are moved
 * again, so that their distances from its top, which Tk keeps, hold.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2KeepChildrenInPlace(
    TkWindow *winPtr,
    LONG oldHeight,
    HWND handle)
{
    SWP swp;

    if (winPtr == NULL || !WinQueryWindowPos(handle, &swp)
	    || swp.cy == oldHeight) {
	return;
    }
    for (TkWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
	HWND child;

	if ((childPtr->flags & TK_TOP_HIERARCHY) || childPtr->window == None) {
	    continue;
	}
	child = WindowHandle(childPtr->window);
	if (child != NULLHANDLE && WinQueryWindow(child, QW_PARENT) == handle) {
	    WinSetWindowPos(child, HWND_TOP, childPtr->changes.x,
		    swp.cy - childPtr->changes.y - childPtr->changes.height,
		    0, 0, SWP_MOVE);
	}
    }
}

static LONG
CurrentHeight(
    HWND handle)
{
    SWP swp;

    return WinQueryWindowPos(handle, &swp) ? swp.cy : 0;
}

static void
PlaceWindow(
    TkOS2Drawable *todPtr,
    LONG x,
    LONG y,
    LONG width,
    LONG height,
    ULONG flags)
{
    HWND handle = todPtr->window.handle;
    LONG oldHeight = CurrentHeight(handle);

    WinSetWindowPos(handle, HWND_TOP, x, ParentHeight(handle) - height - y,
	    width, height, flags);
    TkOS2KeepChildrenInPlace(todPtr->window.winPtr, oldHeight, handle);
}

int
XMoveResizeWindow(
    Display *display,
    Window w,
    int x,
    int y,
    unsigned int width,
    unsigned int height)
{
    TkOS2CountRequest(display);
    if (w == None) {
	return BadWindow;
    }
    PlaceWindow((TkOS2Drawable *) w, x, y, width, height,
	    SWP_MOVE | SWP_SIZE);
    return Success;
}

int
XMoveWindow(
    Display *display,
    Window w,
    int x,
    int y)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;

    TkOS2CountRequest(display);
    if (todPtr == NULL || todPtr->window.winPtr == NULL) {
	return BadWindow;
    }
    PlaceWindow(todPtr, x, y, todPtr->window.winPtr->changes.width,
	    todPtr->window.winPtr->changes.height, SWP_MOVE);
    return Success;
}

/*
 * The size alone: PM keeps the lower-left corner.  Tk has updated the
 * window's changes before the call.
 */

int
XResizeWindow(
    Display *display,
    Window w,
    unsigned int width,
    unsigned int height)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    TkWindow *winPtr;

    TkOS2CountRequest(display);
    if (todPtr == NULL || todPtr->window.winPtr == NULL) {
	return BadWindow;
    }
    winPtr = todPtr->window.winPtr;
    PlaceWindow(todPtr, winPtr->changes.x, winPtr->changes.y,
	    winPtr->changes.width, winPtr->changes.height, SWP_SIZE);
    return Success;
}

int
XRaiseWindow(
    Display *display,
    Window w)
{
    TkOS2CountRequest(display);
    if (w == None) {
	return BadWindow;
    }
    WinSetWindowPos(WindowHandle(w), HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * XConfigureWindow --
 *
 *	Geometry from the Tk window's changes, and stacking: directly above
 *	or below a sibling, or at the top or bottom.
 *
 *----------------------------------------------------------------------
 */

int
XConfigureWindow(
    Display *display,
    Window w,
    unsigned int valueMask,
    XWindowChanges *changesPtr)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    HWND handle;

    TkOS2CountRequest(display);
    if (todPtr == NULL) {
	return BadWindow;
    }
    handle = todPtr->window.handle;

    if ((valueMask & (CWX | CWY | CWWidth | CWHeight))
	    && todPtr->window.winPtr != NULL) {
	XWindowChanges *changes = &todPtr->window.winPtr->changes;

	PlaceWindow(todPtr, changes->x, changes->y, changes->width,
		changes->height, SWP_MOVE | SWP_SIZE);
    }

    if (valueMask & CWStackMode) {
	if ((valueMask & CWSibling) && changesPtr->sibling != None) {
	    HWND sibling = WindowHandle(changesPtr->sibling);

	    WinSetWindowPos(handle, sibling, 0, 0, 0, 0, SWP_ZORDER);
	    if (changesPtr->stack_mode == Above) {
		WinSetWindowPos(sibling, handle, 0, 0, 0, 0, SWP_ZORDER);
	    }
	} else {
	    WinSetWindowPos(handle, changesPtr->stack_mode == Above
		    ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
	}
    }
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * XClearWindow --
 *
 *	Fills the window with its background pixel.
 *
 *----------------------------------------------------------------------
 */

int
XClearWindow(
    Display *display,
    Window w)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    HWND handle;
    HPS hps;
    HPAL oldPalette;
    LONG oldPattern;
    RECTL rect;

    TkOS2CountRequest(display);
    if (todPtr == NULL || todPtr->window.winPtr == NULL) {
	return BadWindow;
    }
    handle = todPtr->window.handle;
    hps = WinGetPS(handle);
    oldPalette = TkOS2SelectPalette(hps, handle,
	    DefaultColormap(display, DefaultScreen(display)));
    oldPattern = GpiQueryPattern(hps);
    GpiSetPattern(hps, PATSYM_SOLID);
    WinQueryWindowRect(handle, &rect);
    WinFillRect(hps, &rect, todPtr->window.winPtr->atts.background_pixel);
    GpiSetPattern(hps, oldPattern);
    GpiSelectPalette(hps, oldPalette);
    WinReleasePS(hps);
    return Success;
}

/*
 * Of the attributes only the cursor means something on PM.
 */

int
XChangeWindowAttributes(
    Display *display,
    Window w,
    unsigned long valueMask,
    XSetWindowAttributes *attributes)
{
    if (valueMask & CWCursor) {
	XDefineCursor(display, w, attributes->cursor);
    }
    return Success;
}
