/*
 * tkOS2Wm.cpp --
 *
 *	Toplevel windows.  A toplevel's "TkChild" window stays a child of the
 *	desktop, without a frame: it takes the size its contents ask for,
 *	where Tk places it, and is shown when the toplevel is mapped.  The
 *	PM frame windows with their decorations, the window-manager
 *	protocols beyond deletion, gridded and limited geometry, icons and
 *	menubars come with the window-manager code; the wm command offers
 *	what this gives.
 */

#include "tkOS2Port.h"

#define WM_UPDATE_PENDING 0x1
#define WM_WITHDRAWN 0x2

static void TopLevelReqProc(ClientData clientData, Tk_Window tkwin);
static void UpdateGeometryInfo(ClientData clientData);

static const Tk_GeomMgr wmMgrType = {
    "wm", TopLevelReqProc, NULL
};

/*
 *----------------------------------------------------------------------
 *
 * TkWmNewWindow, TkWmDeadWindow, TkWmCleanup --
 *
 *	The record of a toplevel, from its creation to its end.
 *
 *----------------------------------------------------------------------
 */

void
TkWmNewWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = (struct TkWmInfo *) ckalloc(sizeof(*wmPtr));

    wmPtr->winPtr = winPtr;
    wmPtr->exStyle = 0;
    wmPtr->flags = 0;
    wmPtr->titlePtr = NULL;
    wmPtr->cmapList = NULL;
    wmPtr->cmapCount = 0;
    wmPtr->nextPtr = winPtr->dispPtr->firstWmPtr;
    winPtr->dispPtr->firstWmPtr = wmPtr;
    winPtr->wmInfoPtr = wmPtr;
    Tk_ManageGeometry((Tk_Window) winPtr, &wmMgrType, wmPtr);
}

static void
Unlink(
    struct TkWmInfo *wmPtr)
{
    TkDisplay *dispPtr = wmPtr->winPtr->dispPtr;

    if (wmPtr->titlePtr != NULL) {
	Tcl_DecrRefCount(wmPtr->titlePtr);
	wmPtr->titlePtr = NULL;
    }
    TkOS2WmFreeColormapWindows(wmPtr);

    for (struct TkWmInfo **linkPtr = &dispPtr->firstWmPtr; *linkPtr != NULL;
	    linkPtr = &(*linkPtr)->nextPtr) {
	if (*linkPtr == wmPtr) {
	    *linkPtr = wmPtr->nextPtr;
	    break;
	}
    }
    if (wmPtr->flags & WM_UPDATE_PENDING) {
	Tcl_CancelIdleCall(UpdateGeometryInfo, wmPtr);
    }
}

void
TkWmDeadWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    if (wmPtr == NULL) {
	return;
    }
    Unlink(wmPtr);
    winPtr->wmInfoPtr = NULL;
    ckfree(wmPtr);
}

void
TkWmCleanup(
    TkDisplay *dispPtr)
{
    while (dispPtr->firstWmPtr != NULL) {
	struct TkWmInfo *wmPtr = dispPtr->firstWmPtr;

	Unlink(wmPtr);
	wmPtr->winPtr->wmInfoPtr = NULL;
	ckfree(wmPtr);
    }
}

/*
 * A toplevel takes the size its contents ask for, at the next idle time
 * or when it is mapped.
 */

static void
TopLevelReqProc(
    ClientData clientData,
    Tk_Window tkwin)
{
    struct TkWmInfo *wmPtr = (struct TkWmInfo *) clientData;

    if (!(wmPtr->flags & WM_UPDATE_PENDING)) {
	wmPtr->flags |= WM_UPDATE_PENDING;
	Tcl_DoWhenIdle(UpdateGeometryInfo, wmPtr);
    }
}

static void
UpdateGeometryInfo(
    ClientData clientData)
{
    struct TkWmInfo *wmPtr = (struct TkWmInfo *) clientData;
    TkWindow *winPtr = wmPtr->winPtr;
    int width = Tk_ReqWidth((Tk_Window) winPtr);
    int height = Tk_ReqHeight((Tk_Window) winPtr);

    wmPtr->flags &= ~WM_UPDATE_PENDING;
    if (width < 1) {
	width = 1;
    }
    if (height < 1) {
	height = 1;
    }
    if (width != winPtr->changes.width || height != winPtr->changes.height) {
	Tk_MoveResizeWindow((Tk_Window) winPtr, winPtr->changes.x,
		winPtr->changes.y, width, height);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmMapWindow, TkWmUnmapWindow --
 *
 *	Showing and hiding a toplevel.
 *
 *----------------------------------------------------------------------
 */

void
TkWmMapWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    if (wmPtr->flags & WM_UPDATE_PENDING) {
	Tcl_CancelIdleCall(UpdateGeometryInfo, wmPtr);
    }
    UpdateGeometryInfo(wmPtr);
    if (wmPtr->flags & WM_WITHDRAWN) {
	return;
    }
    if (winPtr->window == None) {
	Tk_MakeWindowExist((Tk_Window) winPtr);
    }
    XMapWindow(winPtr->display, winPtr->window);
}

void
TkWmUnmapWindow(
    TkWindow *winPtr)
{
    if (winPtr->window != None) {
	XUnmapWindow(winPtr->display, winPtr->window);
    }
}

int
TkpWmSetState(
    TkWindow *winPtr,
    int state)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    switch (state) {
    case WithdrawnState:
	wmPtr->flags |= WM_WITHDRAWN;
	TkWmUnmapWindow(winPtr);
	return 1;
    case NormalState:
	wmPtr->flags &= ~WM_WITHDRAWN;
	TkWmMapWindow(winPtr);
	return 1;
    default:
	return 0;
    }
}

void
TkWmSetClass(
    TkWindow *winPtr)
{
}

/*
 * The user's request to close a toplevel: it is destroyed.
 */

void
TkWmProtocolEventProc(
    TkWindow *winPtr,
    XEvent *eventPtr)
{
    if ((Atom) eventPtr->xclient.data.l[0]
	    == Tk_InternAtom((Tk_Window) winPtr, "WM_DELETE_WINDOW")) {
	Tk_DestroyWindow((Tk_Window) winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Stacking and focus of toplevels.
 *
 *----------------------------------------------------------------------
 */

void
TkWmRestackToplevel(
    TkWindow *winPtr,
    int aboveBelow,
    TkWindow *otherPtr)
{
    XWindowChanges changes;
    unsigned int mask = CWStackMode;

    if (winPtr->window == None) {
	Tk_MakeWindowExist((Tk_Window) winPtr);
    }
    changes.stack_mode = aboveBelow;
    changes.sibling = None;
    if (otherPtr != NULL) {
	if (otherPtr->window == None) {
	    Tk_MakeWindowExist((Tk_Window) otherPtr);
	}
	changes.sibling = otherPtr->window;
	mask |= CWSibling;
    }
    XConfigureWindow(winPtr->display, winPtr->window, mask, &changes);
}

TkWindow *
TkWmFocusToplevel(
    TkWindow *winPtr)
{
    return (winPtr->flags & TK_TOP_HIERARCHY) ? winPtr : NULL;
}

TkWindow *
TkpGetWrapperWindow(
    TkWindow *winPtr)
{
    return winPtr;
}

/*
 * The mapped toplevels below parentPtr, lowest first, as an array that
 * ends in NULL and that the caller frees.
 */

static void
CollectToplevels(
    TkWindow *winPtr,
    Tcl_HashTable *tablePtr)
{
    for (TkWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
	if ((childPtr->flags & TK_TOP_HIERARCHY) && childPtr->window != None
		&& Tk_IsMapped((Tk_Window) childPtr)) {
	    int isNew;

	    Tcl_SetHashValue(Tcl_CreateHashEntry(tablePtr, (char *)
		    ((TkOS2Drawable *) childPtr->window)->window.handle,
		    &isNew), childPtr);
	}
	CollectToplevels(childPtr, tablePtr);
    }
}

TkWindow **
TkWmStackorderToplevel(
    TkWindow *parentPtr)
{
    Tcl_HashTable table;
    TkWindow **windows;
    int count = 0;

    Tcl_InitHashTable(&table, TCL_ONE_WORD_KEYS);
    if ((parentPtr->flags & TK_TOP_HIERARCHY) && parentPtr->window != None
	    && Tk_IsMapped((Tk_Window) parentPtr)) {
	int isNew;

	Tcl_SetHashValue(Tcl_CreateHashEntry(&table, (char *)
		((TkOS2Drawable *) parentPtr->window)->window.handle, &isNew),
		parentPtr);
    }
    CollectToplevels(parentPtr, &table);
    windows = (TkWindow **) ckalloc((table.numEntries + 1)
	    * sizeof(TkWindow *));
    for (HWND hwnd = WinQueryWindow(HWND_DESKTOP, QW_BOTTOM);
	    hwnd != NULLHANDLE; hwnd = WinQueryWindow(hwnd, QW_PREV)) {
	Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(&table, (char *) hwnd);

	if (entryPtr != NULL) {
	    windows[count++] = (TkWindow *) Tcl_GetHashValue(entryPtr);
	}
    }
    windows[count] = NULL;
    Tcl_DeleteHashTable(&table);
    return windows;
}

/*
 * Transient menus are override-redirect windows: no decorations, ever.
 */

void
TkpMakeMenuWindow(
    Tk_Window tkwin,
    int transient)
{
    XSetWindowAttributes atts;

    atts.override_redirect = transient ? True : False;
    atts.save_under = transient ? True : False;
    Tk_ChangeWindowAttributes(tkwin, CWOverrideRedirect | CWSaveUnder, &atts);
}

/*
 * Menubars are not shown until toplevels have frames to hold them.
 */

void
TkUnixSetMenubar(
    Tk_Window tkwin,
    Tk_Window menubar)
{
}

/*
 *----------------------------------------------------------------------
 *
 * Positions.
 *
 *----------------------------------------------------------------------
 */

void
Tk_GetRootCoords(
    Tk_Window tkwin,
    int *xPtr,
    int *yPtr)
{
    TkWindow *winPtr = (TkWindow *) tkwin;
    int x = 0, y = 0;

    while (winPtr != NULL) {
	if (winPtr->window != None
		&& ((TkOS2Drawable *) winPtr->window)->window.handle
		    != NULLHANDLE) {
	    TkOS2Drawable *todPtr = (TkOS2Drawable *) winPtr->window;
	    POINTL corner = {0, TkOS2WindowHeight(todPtr)};

	    WinMapWindowPoints(todPtr->window.handle, HWND_DESKTOP, &corner, 1);
	    x += corner.x;
	    y += yScreen - corner.y;
	    break;
	}
	x += winPtr->changes.x + winPtr->changes.border_width;
	y += winPtr->changes.y + winPtr->changes.border_width;
	if (winPtr->flags & TK_TOP_HIERARCHY) {
	    break;
	}
	winPtr = winPtr->parentPtr;
    }
    *xPtr = x;
    *yPtr = y;
}

/*
 * The window of this application under a point of the screen.
 */

Tk_Window
Tk_CoordsToWindow(
    int rootX,
    int rootY,
    Tk_Window tkwin)
{
    POINTL point = {rootX, yScreen - rootY};
    TkWindow *winPtr = (TkWindow *) tkwin;

    for (HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &point, TRUE);
	    hwnd != NULLHANDLE && hwnd != HWND_DESKTOP;
	    hwnd = WinQueryWindow(hwnd, QW_PARENT)) {
	TkOS2Drawable *todPtr = TkOS2GetDrawableFromHandle(hwnd);

	if (todPtr != NULL && todPtr->window.winPtr != NULL
		&& todPtr->window.winPtr->mainPtr == winPtr->mainPtr) {
	    return (Tk_Window) todPtr->window.winPtr;
	}
    }
    return NULL;
}

void
Tk_GetVRootGeometry(
    Tk_Window tkwin,
    int *xPtr,
    int *yPtr,
    int *widthPtr,
    int *heightPtr)
{
    *xPtr = 0;
    *yPtr = 0;
    *widthPtr = xScreen;
    *heightPtr = yScreen;
}

void
Tk_MoveToplevelWindow(
    Tk_Window tkwin,
    int x,
    int y)
{
    Tk_MoveWindow(tkwin, x, y);
}

/*
 * Gridded geometry comes with the window-manager code.
 */

void
Tk_SetGrid(
    Tk_Window tkwin,
    int reqWidth,
    int reqHeight,
    int gridWidth,
    int gridHeight)
{
}

void
Tk_UnsetGrid(
    Tk_Window tkwin)
{
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_WmObjCmd --
 *
 *	The wm command, with the options these toplevels have: title,
 *	state, withdraw, deiconify and geometry; the others report that
 *	they are not available.
 *
 *----------------------------------------------------------------------
 */

int
Tk_WmObjCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    static const char *const options[] = {
	"deiconify", "geometry", "state", "title", "withdraw", NULL
    };
    enum { WM_DEICONIFY, WM_GEOMETRY, WM_STATE, WM_TITLE, WM_WITHDRAW };
    Tk_Window mainWin = (Tk_Window) clientData;
    Tk_Window tkwin;
    TkWindow *winPtr;
    int index;

    if (objc < 3) {
	Tcl_WrongNumArgs(interp, 1, objv, "option window ?arg ...?");
	return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(NULL, objv[1], options, "option", 0, &index)
	    != TCL_OK) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"wm option \"%s\" is not available", Tcl_GetString(objv[1])));
	Tcl_SetErrorCode(interp, "TK", "WM", "UNSUPPORTED", NULL);
	return TCL_ERROR;
    }
    tkwin = Tk_NameToWindow(interp, Tcl_GetString(objv[2]), mainWin);
    if (tkwin == NULL) {
	return TCL_ERROR;
    }
    winPtr = (TkWindow *) tkwin;
    if (!(winPtr->flags & TK_TOP_LEVEL) || winPtr->wmInfoPtr == NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"window \"%s\" isn't a top-level window", winPtr->pathName));
	Tcl_SetErrorCode(interp, "TK", "LOOKUP", "TOPLEVEL", winPtr->pathName,
		NULL);
	return TCL_ERROR;
    }

    switch (index) {
    case WM_DEICONIFY:
    case WM_WITHDRAW:
	if (objc != 3) {
	    Tcl_WrongNumArgs(interp, 2, objv, "window");
	    return TCL_ERROR;
	}
	TkpWmSetState(winPtr, index == WM_DEICONIFY ? NormalState
		: WithdrawnState);
	return TCL_OK;
    case WM_STATE:
	if (objc != 3) {
	    Tcl_WrongNumArgs(interp, 2, objv, "window");
	    return TCL_ERROR;
	}
	Tcl_SetObjResult(interp, Tcl_NewStringObj(
		(winPtr->wmInfoPtr->flags & WM_WITHDRAWN) ? "withdrawn"
		: Tk_IsMapped(tkwin) ? "normal" : "withdrawn", -1));
	return TCL_OK;
    case WM_GEOMETRY:
	if (objc != 3) {
	    Tcl_WrongNumArgs(interp, 2, objv, "window");
	    return TCL_ERROR;
	}
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("%dx%d+%d+%d",
		Tk_Width(tkwin), Tk_Height(tkwin), Tk_X(tkwin), Tk_Y(tkwin)));
	return TCL_OK;
    case WM_TITLE:
	if (objc > 4) {
	    Tcl_WrongNumArgs(interp, 2, objv, "window ?newTitle?");
	    return TCL_ERROR;
	}
	if (objc == 4) {
	    Tcl_IncrRefCount(objv[3]);
	    if (winPtr->wmInfoPtr->titlePtr != NULL) {
		Tcl_DecrRefCount(winPtr->wmInfoPtr->titlePtr);
	    }
	    winPtr->wmInfoPtr->titlePtr = objv[3];
	} else {
	    Tcl_SetObjResult(interp, winPtr->wmInfoPtr->titlePtr != NULL
		    ? winPtr->wmInfoPtr->titlePtr
		    : Tcl_NewStringObj(winPtr->nameUid, -1));
	}
	return TCL_OK;
    }
    return TCL_OK;
}
