/*
 * tkOS2Pointer.cpp --
 *
 *	The pointer, grabs and focus.  Every button and motion event passes
 *	through here on its way to Tk: while buttons are down PM's mouse is
 *	captured and the window of the press (the implicit grab) gets the
 *	pointer events; crossings between Tk windows become Enter and Leave
 *	events, and a 250 ms timer notices the pointer leaving the
 *	application, of which PM says nothing.  Pointer grabs capture PM's
 *	mouse for the grab window; the pointer shape follows the window the
 *	pointer is over; focus goes to a window's PM window.
 */

#include "tkOS2Port.h"

static int captured;		/* the layer holds PM's mouse capture */
static TkWindow *grabWinPtr;	/* window of the pointer grab */
static TkWindow *keyboardWinPtr; /* window of the keyboard grab */
static TkWindow *restrictWinPtr; /* implicit grab while buttons are down */
static int mouseTimerSet;
static POINTL lastMousePos;	/* PM screen coordinates */
static HWND lastMouseWindow;	/* PM window under lastMousePos */
static TkWindow *lastMouseWinPtr; /* Tk window last under the pointer */
static Tcl_TimerToken mouseTimer;

static const unsigned int buttonStates[] = {
    0, Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask
};

static void MouseTimerProc(ClientData clientData);

/*
 * With a pointer grab, whether a window lies in the grab's tree; without
 * one every window does.
 */

static int
InGrabTree(
    TkWindow *winPtr)
{
    return grabWinPtr == NULL
	    || TkPositionInTree(winPtr, grabWinPtr) == TK_GRAB_IN_TREE;
}

/*
 * The window whose cursor the pointer shows when the pointer is over
 * mouseWinPtr.
 */

static TkWindow *
CursorWindow(
    TkWindow *mouseWinPtr)
{
    if (restrictWinPtr != NULL) {
	return restrictWinPtr;
    }
    if (grabWinPtr != NULL) {
	return (mouseWinPtr != NULL && InGrabTree(mouseWinPtr))
		? mouseWinPtr : grabWinPtr;
    }
    return mouseWinPtr;
}

static HWND
HandleOf(
    Window w)
{
    return w != None ? ((TkOS2Drawable *) w)->window.handle : NULLHANDLE;
}

/*
 * The Tk window of a PM window of the table, if it is a "TkChild" one.
 */

static TkWindow *
TkWindowOf(
    HWND hwnd)
{
    TkOS2Drawable *todPtr = TkOS2GetDrawableFromHandle(hwnd);

    return (todPtr != NULL && todPtr->type == TKOS2_WINDOW)
	    ? todPtr->window.winPtr : NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2PointerInit, TkOS2PointerDeadWindow --
 *
 *	The state starts empty, with the pointer where PM has it.  A dying
 *	window is forgotten; when no grab is left, so is the capture.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2PointerInit(void)
{
    captured = 0;
    grabWinPtr = NULL;
    keyboardWinPtr = NULL;
    restrictWinPtr = NULL;
    mouseTimerSet = 0;
    WinQueryPointerPos(HWND_DESKTOP, &lastMousePos);
    lastMouseWindow = WinWindowFromPoint(HWND_DESKTOP, &lastMousePos, TRUE);
    lastMouseWinPtr = NULL;
}

void
TkOS2PointerDeadWindow(
    TkWindow *winPtr)
{
    if (lastMouseWinPtr == winPtr) {
	lastMouseWinPtr = NULL;
    }
    if (grabWinPtr == winPtr) {
	grabWinPtr = NULL;
    }
    if (restrictWinPtr == winPtr) {
	restrictWinPtr = NULL;
    }
    if (keyboardWinPtr == winPtr) {
	keyboardWinPtr = NULL;
    }
    if (restrictWinPtr == NULL && grabWinPtr == NULL) {
	captured = 0;
	WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * InitializeCrossingEvent --
 *
 *	The members of an Enter or Leave event that do not depend on its
 *	window; the caller sets the type, window and detail.
 *
 *----------------------------------------------------------------------
 */

static void
InitializeCrossingEvent(
    XEvent *eventPtr,
    TkWindow *winPtr,
    int x,
    int y)
{
    memset(eventPtr, 0, sizeof(XEvent));
    eventPtr->xcrossing.serial = ((_XPrivDisplay) winPtr->display)->request;
    TkOS2CountRequest(winPtr->display);
    eventPtr->xcrossing.send_event = False;
    eventPtr->xcrossing.display = winPtr->display;
    eventPtr->xcrossing.root = RootWindow(winPtr->display, winPtr->screenNum);
    eventPtr->xcrossing.time = TkCurrentTime(winPtr->dispPtr);
    eventPtr->xcrossing.x_root = x;
    eventPtr->xcrossing.y_root = y;
    eventPtr->xcrossing.state = TkOS2GetModifierState(WM_MOUSEMOVE, 0, 0, 0);
    eventPtr->xcrossing.mode = NotifyNormal;
    eventPtr->xcrossing.focus = False;
}

/*
 *----------------------------------------------------------------------
 *
 * UpdateMousePosition --
 *
 *	The pointer is at (x, y) of the X screen, over the PM window hwnd
 *	and the Tk window winPtr (NULL when over none).  Queues the crossing
 *	events from the window it was over before, shows the right pointer
 *	shape, and keeps the timer running while the pointer is over a Tk
 *	window.  Returns whether crossing events were queued.
 *
 *----------------------------------------------------------------------
 */

static int
UpdateMousePosition(
    HWND hwnd,
    TkWindow *winPtr,
    int x,
    int y)
{
    int crossed = 0;
    XEvent event;

    if (winPtr != lastMouseWinPtr) {
	if (restrictWinPtr != NULL) {
	    int newPos = TkPositionInTree(winPtr, restrictWinPtr);
	    int oldPos = TkPositionInTree(lastMouseWinPtr, restrictWinPtr);

	    if (newPos != oldPos && (newPos == TK_GRAB_IN_TREE
		    || oldPos == TK_GRAB_IN_TREE)) {
		InitializeCrossingEvent(&event, restrictWinPtr, x, y);
		event.type = (newPos == TK_GRAB_IN_TREE)
			? EnterNotify : LeaveNotify;
		event.xcrossing.detail = (newPos == TK_GRAB_ANCESTOR
			|| oldPos == TK_GRAB_ANCESTOR)
			? NotifyAncestor : NotifyVirtual;
		event.xcrossing.window = restrictWinPtr->window;
		TkChangeEventWindow(&event, restrictWinPtr);
		Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
	    }
	} else {
	    TkWindow *sourcePtr = (lastMouseWinPtr != NULL
		    && lastMouseWinPtr->window != None)
		    ? lastMouseWinPtr : winPtr;

	    if (sourcePtr != NULL && sourcePtr->window != None) {
		InitializeCrossingEvent(&event, sourcePtr, x, y);
		TkInOutEvents(&event, lastMouseWinPtr, winPtr, LeaveNotify,
			EnterNotify, TCL_QUEUE_TAIL);
		TkOS2UpdateCursor((winPtr != NULL && InGrabTree(winPtr))
			? winPtr : grabWinPtr);
		crossed = 1;
	    }
	}
	lastMouseWinPtr = winPtr;
    }
    TkOS2UpdateCursor(CursorWindow(winPtr));
    lastMouseWindow = hwnd;
    lastMousePos.x = x;
    lastMousePos.y = TkOS2FlipRow(yScreen, y);
    if (winPtr != NULL && !mouseTimerSet) {
	mouseTimerSet = 1;
	mouseTimer = Tcl_CreateTimerHandler(250, MouseTimerProc, NULL);
    }
    return crossed;
}

/*
 * Every 250 ms while the pointer is over a Tk window: where is it now?
 */

static void
MouseTimerProc(
    ClientData clientData)
{
    POINTL pos;
    HWND hwnd;
    TkWindow *winPtr;

    mouseTimerSet = 0;
    WinQueryPointerPos(HWND_DESKTOP, &pos);
    if (pos.x == lastMousePos.x && pos.y == lastMousePos.y) {
	hwnd = lastMouseWindow;
    } else {
	hwnd = WinWindowFromPoint(HWND_DESKTOP, &pos, TRUE);
    }
    winPtr = (hwnd == lastMouseWindow) ? lastMouseWinPtr : TkWindowOf(hwnd);
    UpdateMousePosition(hwnd, winPtr, pos.x, TkOS2FlipRow(yScreen, pos.y));
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2PointerEvent --
 *
 *	Routes a button or motion event that TranslateEvent built for the
 *	Tk window winPtr, and queues it: to the implicit-grab window while
 *	buttons are down, else to the grab window when the pointer is over
 *	no Tk window during a pointer grab, else to the window under the
 *	pointer.  A motion event that caused crossing events is dropped.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2PointerEvent(
    XEvent *eventPtr,
    TkWindow *winPtr)
{
    HWND hwnd;
    TkWindow *finalPtr;
    int x = eventPtr->xbutton.x_root, y = eventPtr->xbutton.y_root;

    if (captured) {
	POINTL pos = {x, TkOS2FlipRow(yScreen, y)};

	hwnd = WinWindowFromPoint(HWND_DESKTOP, &pos, TRUE);
	winPtr = TkWindowOf(hwnd);
    } else {
	hwnd = HandleOf(winPtr->window);
    }

    switch (eventPtr->type) {
    case MotionNotify:
	if (UpdateMousePosition(hwnd, winPtr, x, y)) {
	    return;
	}
	break;
    case ButtonPress:
	if (restrictWinPtr != NULL) {
	    break;
	}
	if (grabWinPtr == NULL) {
	    if (winPtr == NULL) {
		break;
	    }
	    restrictWinPtr = winPtr;
	    captured = 1;
	    WinSetCapture(HWND_DESKTOP, hwnd);
	} else if (!(eventPtr->xbutton.state & ALL_BUTTONS)) {
	    restrictWinPtr = (winPtr != NULL && InGrabTree(winPtr))
		    ? winPtr : grabWinPtr;
	    captured = 1;
	    WinSetCapture(HWND_DESKTOP, HandleOf(restrictWinPtr->window));
	}
	break;
    case ButtonRelease:
	if (eventPtr->xbutton.button >= Button1
		&& eventPtr->xbutton.button <= Button5
		&& (eventPtr->xbutton.state & ALL_BUTTONS)
		== buttonStates[eventPtr->xbutton.button]) {
	    if (grabWinPtr == NULL) {
		captured = 0;
		WinSetCapture(HWND_DESKTOP, NULLHANDLE);
	    }
	    if (restrictWinPtr != NULL) {
		if (eventPtr->xany.window != restrictWinPtr->window) {
		    TkChangeEventWindow(eventPtr, restrictWinPtr);
		}
		Tk_QueueWindowEvent(eventPtr, TCL_QUEUE_TAIL);
		lastMouseWinPtr = restrictWinPtr;
		restrictWinPtr = NULL;
		UpdateMousePosition(hwnd, winPtr, x, y);
		return;
	    }
	}
	break;
    }

    if (restrictWinPtr != NULL) {
	finalPtr = restrictWinPtr;
    } else if (grabWinPtr != NULL && winPtr == NULL) {
	finalPtr = grabWinPtr;
    } else {
	finalPtr = winPtr;
    }
    if (finalPtr != NULL && eventPtr->xany.window != finalPtr->window) {
	TkChangeEventWindow(eventPtr, finalPtr);
    }
    Tk_QueueWindowEvent(eventPtr, TCL_QUEUE_TAIL);
}

/*
 *----------------------------------------------------------------------
 *
 * Grabs.  A pointer grab captures PM's mouse for the grab window until
 * it is released; Tk itself filters the events against the grab.  PM
 * delivers keys to the focus window only, which a keyboard grab does not
 * change: the window is recorded and nothing more.
 *
 *----------------------------------------------------------------------
 */

/*
 * X grants a pointer grab only on a viewable window: mapped, in mapped
 * ancestors, on the screen.
 */

static int
WindowViewable(
    TkWindow *winPtr)
{
    TkWindow *w;

    for (w = winPtr; w != NULL; w = w->parentPtr) {
	if (!(w->flags & TK_MAPPED)) {
	    return 0;
	}
	if (w->flags & TK_TOP_HIERARCHY) {
	    break;
	}
    }
    return winPtr != NULL && WinIsWindowVisible(HandleOf(winPtr->window));
}

int
XGrabPointer(
    Display *display,
    Window grabWindow,
    Bool ownerEvents,
    unsigned int eventMask,
    int pointerMode,
    int keyboardMode,
    Window confineTo,
    Cursor cursor,
    Time time)
{
    TkOS2CountRequest(display);
    if (grabWindow == None || !WindowViewable(
	    ((TkOS2Drawable *) grabWindow)->window.winPtr)) {
	return GrabNotViewable;
    }
    grabWinPtr = ((TkOS2Drawable *) grabWindow)->window.winPtr;
    captured = 1;
    restrictWinPtr = NULL;
    WinSetCapture(HWND_DESKTOP, HandleOf(grabWindow));
    TkOS2UpdateCursor((lastMouseWinPtr != NULL && InGrabTree(lastMouseWinPtr))
	    ? lastMouseWinPtr : grabWinPtr);
    return GrabSuccess;
}

int
XUngrabPointer(
    Display *display,
    Time time)
{
    TkOS2CountRequest(display);
    captured = 0;
    grabWinPtr = NULL;
    restrictWinPtr = NULL;
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    TkOS2UpdateCursor(lastMouseWinPtr);
    return 0;
}

int
XGrabKeyboard(
    Display *display,
    Window grabWindow,
    Bool ownerEvents,
    int pointerMode,
    int keyboardMode,
    Time time)
{
    TkOS2CountRequest(display);
    keyboardWinPtr = grabWindow != None
	    ? ((TkOS2Drawable *) grabWindow)->window.winPtr : NULL;
    return GrabSuccess;
}

int
XUngrabKeyboard(
    Display *display,
    Time time)
{
    TkOS2CountRequest(display);
    keyboardWinPtr = NULL;
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * The pointer's position and state.  The state holds the locks, the menu
 * key and the buttons; the modifier keys are not known outside a message.
 *
 *----------------------------------------------------------------------
 */

void
TkGetPointerCoords(
    Tk_Window tkwin,
    int *xPtr,
    int *yPtr)
{
    POINTL screen;

    WinQueryPointerPos(HWND_DESKTOP, &screen);
    *xPtr = screen.x;
    *yPtr = TkOS2FlipRow(yScreen, screen.y);
}

Bool
XQueryPointer(
    Display *display,
    Window w,
    Window *rootReturn,
    Window *childReturn,
    int *rootX,
    int *rootY,
    int *winX,
    int *winY,
    unsigned int *mask)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;
    POINTL local;

    WinQueryPointerPos(HWND_DESKTOP, &local);
    *rootX = local.x;
    *rootY = TkOS2FlipRow(yScreen, local.y);
    *rootReturn = RootWindow(display, DefaultScreen(display));
    *childReturn = None;
    *winX = *rootX;
    *winY = *rootY;
    if (todPtr != NULL && todPtr->type != TKOS2_PIXMAP
	    && todPtr->window.handle != HWND_DESKTOP
	    && WinMapWindowPoints(HWND_DESKTOP, todPtr->window.handle,
		    &local, 1)) {
	*winX = local.x;
	*winY = TkOS2FlipRow(TkOS2WindowHeight(todPtr), local.y);
    }
    *mask = TkOS2GetModifierState(WM_MOUSEMOVE, 0, 0, 0);
    return True;
}

void
TkpWarpPointer(
    TkDisplay *dispPtr)
{
    int x = dispPtr->warpX, y = dispPtr->warpY;

    if (dispPtr->warpWindow != NULL) {
	int rootX, rootY;

	Tk_GetRootCoords(dispPtr->warpWindow, &rootX, &rootY);
	x += rootX;
	y += rootY;
    }
    WinSetPointerPos(HWND_DESKTOP, x, TkOS2FlipRow(yScreen, y));
}

/*
 * Generic Tk has stored the cursor in the window's attributes already;
 * the pointer changes when it is over that window.
 */

int
XDefineCursor(
    Display *display,
    Window w,
    Cursor cursor)
{
    TkWindow *winPtr = w != None ? ((TkOS2Drawable *) w)->window.winPtr
	    : NULL;

    if (winPtr != NULL && winPtr == CursorWindow(lastMouseWinPtr)) {
	TkOS2UpdateCursor(winPtr);
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * Focus.  PM tells the windows losing and gaining the focus with
 * WM_SETFOCUS, in that order, which become FocusOut and FocusIn.
 *
 *----------------------------------------------------------------------
 */

int
XGetInputFocus(
    Display *display,
    Window *focusReturn,
    int *revertToReturn)
{
    TkOS2Drawable *todPtr =
	    TkOS2GetDrawableFromHandle(WinQueryFocus(HWND_DESKTOP));

    *focusReturn = (todPtr != NULL && todPtr->type != TKOS2_PIXMAP
	    && todPtr->window.winPtr != NULL)
	    ? todPtr->window.winPtr->window : None;
    *revertToReturn = RevertToParent;
    return 0;
}

int
XSetInputFocus(
    Display *display,
    Window focus,
    int revertTo,
    Time time)
{
    TkOS2CountRequest(display);
    if (focus == None) {
	return 0;
    }
    return WinSetFocus(HWND_DESKTOP, HandleOf(focus));
}

/*
 * Moves PM's focus to a toplevel.  Unless forced, only while the focus is
 * on a window of this application.  Returns the serial of the change, or
 * 0 when there was none.
 */

int
TkpChangeFocus(
    TkWindow *winPtr,
    int force)
{
    Display *display = winPtr->display;
    int serial;

    if (winPtr->atts.override_redirect) {
	return 0;
    }
    if (!force) {
	Window focus;
	int revertTo;

	XGetInputFocus(display, &focus, &revertTo);
	if (focus == None) {
	    return 0;
	}
    }
    if (winPtr->window == None) {
	Tk_MakeWindowExist((Tk_Window) winPtr);
    }
    XSetInputFocus(display, winPtr->window, RevertToParent, CurrentTime);
    serial = (int) NextRequest(display);
    TkOS2CountRequest(display);
    return serial;
}
