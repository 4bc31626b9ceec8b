/*
 * tkOS2Pointer.cpp --
 *
 *	The pointer, grabs and focus as far as they need no translated
 *	input: pointer grabs capture PM's mouse for the grab window, focus
 *	goes to a window's PM window, and the pointer's position is read
 *	and set through PM.  The routing of pointer messages to Tk's windows
 *	(crossings, implicit grabs) comes with the event translation.
 */

#include "tkOS2Port.h"

/*
 * The window holding the pointer grab, if any.
 */

static TkWindow *grabWinPtr;

void
TkOS2PointerInit(void)
{
    grabWinPtr = NULL;
}

void
TkOS2PointerDeadWindow(
    TkWindow *winPtr)
{
    if (grabWinPtr == winPtr) {
	grabWinPtr = NULL;
	WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
}

static HWND
HandleOf(
    Window w)
{
    return w != None ? ((TkOS2Drawable *) w)->window.handle : NULLHANDLE;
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
    if (grabWindow == None) {
	return GrabNotViewable;
    }
    grabWinPtr = ((TkOS2Drawable *) grabWindow)->window.winPtr;
    WinSetCapture(HWND_DESKTOP, HandleOf(grabWindow));
    return GrabSuccess;
}

int
XUngrabPointer(
    Display *display,
    Time time)
{
    TkOS2CountRequest(display);
    grabWinPtr = NULL;
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    return 0;
}

/*
 * PM delivers keys to the focus window only, which a keyboard grab does
 * not change.
 */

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
    return GrabSuccess;
}

int
XUngrabKeyboard(
    Display *display,
    Time time)
{
    TkOS2CountRequest(display);
    return 0;
}

/*
 * The X state bits of the buttons and modifier keys as PM reports them.
 */

static unsigned int
PointerState(void)
{
    static const struct {
	LONG vk;
	unsigned int mask;
    } keys[] = {
	{VK_SHIFT, ShiftMask}, {VK_CTRL, ControlMask},
	{VK_BUTTON1, Button1Mask}, {VK_BUTTON2, Button2Mask},
	{VK_BUTTON3, Button3Mask}
    };
    unsigned int state = 0;

    for (const auto &k : keys) {
	if (WinGetKeyState(HWND_DESKTOP, k.vk) & 0x8000) {
	    state |= k.mask;
	}
    }
    if (WinGetKeyState(HWND_DESKTOP, VK_ALT) & 0x8000) {
	state |= ALT_MASK;
    }
    return state;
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
    POINTL screen, local;
    TkOS2Drawable *todPtr = (TkOS2Drawable *) w;

    WinQueryPointerPos(HWND_DESKTOP, &screen);
    *rootReturn = RootWindow(display, DefaultScreen(display));
    *childReturn = None;
    *rootX = screen.x;
    *rootY = yScreen - screen.y;
    local = screen;
    if (todPtr != NULL && todPtr->window.handle != HWND_DESKTOP) {
	WinMapWindowPoints(HWND_DESKTOP, todPtr->window.handle, &local, 1);
	*winX = local.x;
	*winY = TkOS2WindowHeight(todPtr) - local.y;
    } else {
	*winX = *rootX;
	*winY = *rootY;
    }
    *mask = PointerState();
    return True;
}

void
TkGetPointerCoords(
    Tk_Window tkwin,
    int *xPtr,
    int *yPtr)
{
    POINTL screen;

    WinQueryPointerPos(HWND_DESKTOP, &screen);
    *xPtr = screen.x;
    *yPtr = yScreen - screen.y;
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
    WinSetPointerPos(HWND_DESKTOP, x, yScreen - y);
}

/*
 * Pointer shapes come with the cursor code; the window keeps PM's.
 */

int
XDefineCursor(
    Display *display,
    Window w,
    Cursor cursor)
{
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * Focus.
 *
 *----------------------------------------------------------------------
 */

int
XSetInputFocus(
    Display *display,
    Window focus,
    int revertTo,
    Time time)
{
    TkOS2CountRequest(display);
    if (focus != None) {
	WinSetFocus(HWND_DESKTOP, HandleOf(focus));
    }
    return 0;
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
	HWND focus = WinQueryFocus(HWND_DESKTOP);

	if (focus == NULLHANDLE || TkOS2GetDrawableFromHandle(focus) == NULL) {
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
