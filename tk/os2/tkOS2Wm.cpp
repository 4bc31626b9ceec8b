/*
 * tkOS2Wm.cpp --
 *
 *	The window manager of Tk's toplevels.  Every toplevel's "TkChild"
 *	window is put, at its first map, into a PM frame window with a title
 *	bar, system menu, borders and a task-list entry (menus and other
 *	override-redirect toplevels get a thin border only, transients no
 *	size border); the layer then moves, sizes, shows, minimizes and
 *	destroys the frame on Tk's behalf and turns what the user does to it
 *	into Tk's events.  Here are the window-manager record of a toplevel,
 *	the frame's life, the protocols, gridded geometry and size limits,
 *	screen positions of windows, and the wm command (whose
 *	"colormapwindows" list tkOS2Color keeps).
 */

#include "tkOS2Port.h"

/*
 * Bits of WmInfo.flags.
 */

#define WM_NEVER_MAPPED			0x1
#define WM_UPDATE_PENDING		0x2
#define WM_NEGATIVE_X			0x4
#define WM_NEGATIVE_Y			0x8
#define WM_LAYER_CHANGE			0x20
#define WM_CREATE_PENDING		0x40
#define WM_MOVE_PENDING			0x80
#define WM_WIDTH_NOT_RESIZABLE		0x400
#define WM_HEIGHT_NOT_RESIZABLE		0x800

#define FRAME_STYLE (WS_CLIPCHILDREN | WS_CLIPSIBLINGS)
#define FRAME_NORMAL (FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER \
	| FCF_MINBUTTON | FCF_MAXBUTTON | FCF_TASKLIST | FCF_NOBYTEALIGN)
#define FRAME_TRANSIENT (FCF_TITLEBAR | FCF_BORDER | FCF_TASKLIST \
	| FCF_NOBYTEALIGN)
#define FRAME_OVERRIDE (FCF_BORDER | FCF_NOBYTEALIGN)

/*
 * Sizes and positions beyond this are taken as this: X's geometry is
 * 16 bits.
 */

#define MAX_SIZE 32767

PFNWP oldFrameProc;
static int wmTracing;

static void TopLevelReqProc(ClientData clientData, Tk_Window tkwin);
static void UpdateGeometryInfo(ClientData clientData);
static void TopLevelEventProc(ClientData clientData, XEvent *eventPtr);
static void IconifyWindow(TkWindow *winPtr);
static void DeiconifyWindow(TkWindow *winPtr);

static const Tk_GeomMgr wmMgrType = {
    "wm", TopLevelReqProc, NULL
};

static HWND
FrameHandle(
    struct TkWmInfo *wmPtr)
{
    return wmPtr->reparent != None
	    ? ((TkOS2Drawable *) wmPtr->reparent)->window.handle : NULLHANDLE;
}

static HWND
ClientHandle(
    TkWindow *winPtr)
{
    return winPtr->window != None
	    ? ((TkOS2Drawable *) winPtr->window)->window.handle : NULLHANDLE;
}

/*
 * Grid increments below 1 count as 1 wherever sizes are computed.
 */

static LONG
WidthInc(
    struct TkWmInfo *wmPtr)
{
    return wmPtr->widthInc > 0 ? wmPtr->widthInc : 1;
}

static LONG
HeightInc(
    struct TkWmInfo *wmPtr)
{
    return wmPtr->heightInc > 0 ? wmPtr->heightInc : 1;
}

/*
 * One geometry update at the next idle time, none before the first map.
 */

static void
ScheduleGeometry(
    struct TkWmInfo *wmPtr)
{
    if (!(wmPtr->flags & (WM_NEVER_MAPPED | WM_UPDATE_PENDING))) {
	Tcl_DoWhenIdle(UpdateGeometryInfo, wmPtr->winPtr);
	wmPtr->flags |= WM_UPDATE_PENDING;
    }
}

/*
 * The frame's own changes are made under WM_LAYER_CHANGE, so that the
 * WM_WINDOWPOSCHANGED they cause is not taken for the user's.
 */

static void
SetFramePos(
    struct TkWmInfo *wmPtr,
    HWND behind,
    LONG x,
    LONG y,
    LONG cx,
    LONG cy,
    ULONG fl)
{
    LONG saved = wmPtr->flags & WM_LAYER_CHANGE;

    wmPtr->flags |= WM_LAYER_CHANGE;
    WinSetWindowPos(FrameHandle(wmPtr), behind, x, y, cx, cy, fl);
    wmPtr->flags = (wmPtr->flags & ~WM_LAYER_CHANGE) | saved;
}

static void
SetSwitchVisibility(
    struct TkWmInfo *wmPtr,
    UCHAR visibility)
{
    HSWITCH hswitch;
    SWCNTRL entry;

    if (!(wmPtr->exStyle & FCF_TASKLIST) || wmPtr->reparent == None) {
	return;
    }
    hswitch = WinQuerySwitchHandle(FrameHandle(wmPtr), 0);
    if (hswitch != NULLHANDLE && WinQuerySwitchEntry(hswitch, &entry) == 0) {
	entry.uchVisibility = visibility;
	WinChangeSwitchEntry(hswitch, &entry);
    }
}

/*
 * The client window at its place in the frame; its children keep their
 * distances from its top when its height changes.
 */

static void
PlaceClient(
    TkWindow *winPtr,
    LONG width,
    LONG height,
    ULONG fl)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    HWND client = ClientHandle(winPtr);
    SWP swp;

    if (client == NULLHANDLE || !WinQueryWindowPos(client, &swp)) {
	return;
    }
    if (swp.x == wmPtr->xInParent && swp.y == wmPtr->yInParent
	    && swp.cx == width && swp.cy == height
	    && (!(fl & SWP_SHOW) || WinIsWindowVisible(client))) {
	return;
    }
    WinSetWindowPos(client, HWND_TOP, wmPtr->xInParent, wmPtr->yInParent,
	    width, height, fl);
    TkOS2KeepChildrenInPlace(winPtr, swp.cy, client);
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmNewWindow --
 *
 *	The record of a new toplevel.  No PM window is made here: the frame
 *	comes at the first map.
 *
 *----------------------------------------------------------------------
 */

void
TkWmNewWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = (struct TkWmInfo *) ckalloc(sizeof(*wmPtr));
    Screen *screen = Tk_Screen((Tk_Window) winPtr);

    memset(wmPtr, 0, sizeof(*wmPtr));
    wmPtr->winPtr = winPtr;
    wmPtr->reparent = None;
    wmPtr->master = None;
    wmPtr->hints.flags = InputHint | StateHint;
    wmPtr->hints.input = True;
    wmPtr->hints.initial_state = NormalState;
    wmPtr->defMaxWidth = WidthOfScreen(screen);
    wmPtr->defMaxHeight = HeightOfScreen(screen);
    wmPtr->minWidth = wmPtr->minHeight = 1;
    wmPtr->widthInc = wmPtr->heightInc = 1;
    wmPtr->minAspect.x = wmPtr->minAspect.y = 1;
    wmPtr->maxAspect.x = wmPtr->maxAspect.y = 1;
    wmPtr->reqGridWidth = wmPtr->reqGridHeight = -1;
    wmPtr->gravity = NorthWestGravity;
    wmPtr->width = wmPtr->height = -1;
    wmPtr->x = winPtr->changes.x;
    wmPtr->y = winPtr->changes.y;
    wmPtr->borderWidth = wmPtr->borderHeight = -1;
    wmPtr->configWidth = wmPtr->configHeight = -1;
    wmPtr->style = FRAME_STYLE;
    wmPtr->exStyle = FRAME_NORMAL;
    wmPtr->flags = WM_NEVER_MAPPED;
    wmPtr->nextPtr = winPtr->dispPtr->firstWmPtr;
    winPtr->dispPtr->firstWmPtr = wmPtr;
    winPtr->wmInfoPtr = wmPtr;

    Tk_CreateEventHandler((Tk_Window) winPtr, StructureNotifyMask,
	    TopLevelEventProc, winPtr);
    Tk_ManageGeometry((Tk_Window) winPtr, &wmMgrType, winPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmMapWindow --
 *
 *	Maps a toplevel.  The first map makes its frame from what was
 *	recorded; later ones bring the frame's geometry and switch-list
 *	entry up to date.  Then the frame takes the toplevel's state.
 *
 *----------------------------------------------------------------------
 */

static void
CreateFrame(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    TkOS2Drawable *framePtr;
    FRAMECDATA data;
    HWND frame;
    LONG x, y, cx, cy;
    XEvent event;

    wmPtr->flags &= ~WM_NEVER_MAPPED;
    if (wmPtr->titleUid == NULL) {
	wmPtr->titleUid = winPtr->nameUid;
    }
    TkOS2WmFreeColormapWindows(wmPtr);

    if (winPtr->atts.override_redirect) {
	wmPtr->exStyle = FRAME_OVERRIDE;
    } else if (wmPtr->master != None) {
	wmPtr->exStyle = FRAME_TRANSIENT;
    } else {
	wmPtr->exStyle = FRAME_NORMAL;
    }
    wmPtr->style = FRAME_STYLE;
    if (wmPtr->hints.initial_state == NormalState) {
	wmPtr->style |= WS_VISIBLE;
    }

    if (wmPtr->exStyle & FCF_SIZEBORDER) {
	wmPtr->xInParent = xSizeBorder;
	wmPtr->yInParent = ySizeBorder;
    } else if (wmPtr->exStyle & FCF_DLGBORDER) {
	wmPtr->xInParent = xDlgBorder;
	wmPtr->yInParent = yDlgBorder;
    } else if (wmPtr->exStyle & FCF_BORDER) {
	wmPtr->xInParent = xBorder;
	wmPtr->yInParent = yBorder;
    } else {
	wmPtr->xInParent = wmPtr->yInParent = 0;
    }
    wmPtr->borderWidth = 2 * wmPtr->xInParent;
    wmPtr->borderHeight = 2 * wmPtr->yInParent;
    if (wmPtr->exStyle & FCF_TITLEBAR) {
	wmPtr->borderHeight += titleBar;
    }

    wmPtr->flags |= WM_CREATE_PENDING | WM_MOVE_PENDING;
    UpdateGeometryInfo(winPtr);
    wmPtr->flags &= ~(WM_CREATE_PENDING | WM_MOVE_PENDING);

    cx = winPtr->changes.width + wmPtr->borderWidth;
    cy = winPtr->changes.height + wmPtr->borderHeight;
    if (wmPtr->sizeHintsFlags & (USPosition | PPosition)) {
	x = winPtr->changes.x;
	y = winPtr->changes.y;
    } else {
	x = y = 0;
	wmPtr->style |= FS_MOUSEALIGN;
    }

    framePtr = (TkOS2Drawable *) calloc(1, sizeof(TkOS2Drawable));
    if (framePtr == NULL) {
	Tcl_Panic("out of memory for the frame of %s", winPtr->pathName);
    }
    framePtr->window.type = TKOS2_FRAME;
    framePtr->window.winPtr = winPtr;
    wmPtr->reparent = (Window) framePtr;

    data.cb = sizeof(FRAMECDATA);
    data.flCreateFlags = wmPtr->exStyle;
    data.hmodResources = 0;
    data.idResources = 0;
    /*
     * The frame is made, formatted and filled while hidden; the state
     * step below shows it (WS_VISIBLE stays in style for what it records).
     */

    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, wmPtr->titleUid,
	    wmPtr->style & ~WS_VISIBLE, x, yScreen - cy - y, cx, cy, NULLHANDLE,
	    HWND_TOP, 1, &data, NULL);
    if (frame == NULLHANDLE) {
	Tcl_Panic("couldn't create the frame window of %s", winPtr->pathName);
    }
    WinSendMsg(frame, WM_UPDATEFRAME, MPVOID, MPVOID);
    WinSetWindowPtr(frame, QWL_USER, framePtr);
    oldFrameProc = WinSubclassWindow(frame, (PFNWP) TkOS2FrameProc);
    framePtr->window.handle = frame;
    TkOS2AddWindow(frame, framePtr);

    WinSetParent(ClientHandle(winPtr), frame, FALSE);
    PlaceClient(winPtr, winPtr->changes.width, winPtr->changes.height,
	    SWP_SIZE | SWP_MOVE | SWP_SHOW);

    memset(&event, 0, sizeof(event));
    event.type = ReparentNotify;
    TkOS2CountRequest(winPtr->display);
    event.xreparent.serial = ((_XPrivDisplay) winPtr->display)->request;
    event.xreparent.send_event = False;
    event.xreparent.display = winPtr->display;
    event.xreparent.event = winPtr->window;
    event.xreparent.window = winPtr->window;
    event.xreparent.parent = wmPtr->reparent;
    event.xreparent.x = wmPtr->xInParent;
    event.xreparent.y = wmPtr->yInParent;
    event.xreparent.override_redirect = winPtr->atts.override_redirect;
    Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

void
TkWmMapWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    if (wmPtr == NULL) {
	return;
    }
    if (winPtr->window == None) {
	Tk_MakeWindowExist((Tk_Window) winPtr);
    }
    if (wmPtr->flags & WM_NEVER_MAPPED) {
	CreateFrame(winPtr);
    } else {
	if (wmPtr->hints.initial_state == WithdrawnState) {
	    return;
	}
	if (wmPtr->flags & WM_UPDATE_PENDING) {
	    Tcl_CancelIdleCall(UpdateGeometryInfo, winPtr);
	}
	UpdateGeometryInfo(winPtr);
	SetSwitchVisibility(wmPtr, SWL_VISIBLE);
    }

    switch (wmPtr->hints.initial_state) {
    case IconicState:
	/*
	 * Shown minimized: a frame made, or withdrawn, hidden would else
	 * leave an iconic toplevel nowhere on the screen.
	 */

	SetFramePos(wmPtr, HWND_TOP, 0, 0, 0, 0, SWP_MINIMIZE | SWP_SHOW);
	if (!wmPtr->withdrawn && (winPtr->flags & TK_MAPPED)) {
	    XUnmapWindow(winPtr->display, winPtr->window);
	}
	break;
    case NormalState: {
	/*
	 * A frame made visible takes the focus before it is subclassed;
	 * activating it then tells the toplevel nothing.  Menus and other
	 * override-redirect toplevels come to the front without taking the
	 * activation from the frame they belong to.
	 */

	int hadFocus = WinQueryFocus(HWND_DESKTOP) == FrameHandle(wmPtr);

	XMapWindow(winPtr->display, winPtr->window);
	SetFramePos(wmPtr, HWND_TOP, 0, 0, 0, 0, SWP_RESTORE | SWP_SHOW
		| SWP_ZORDER | (wmPtr->exStyle == FRAME_OVERRIDE
		? 0 : SWP_ACTIVATE));
	if (hadFocus && WinQueryFocus(HWND_DESKTOP) == FrameHandle(wmPtr)) {
	    TranslateEvent(FrameHandle(wmPtr), WM_SETFOCUS,
		    MPFROMHWND(NULLHANDLE), MPFROMSHORT(TRUE));
	}
	break;
    }
    default:
	SetSwitchVisibility(wmPtr, SWL_INVISIBLE);
	break;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmUnmapWindow --
 *
 *	Hides the frame and its switch-list entry and unmaps the toplevel.
 *
 *----------------------------------------------------------------------
 */

void
TkWmUnmapWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    if (wmPtr != NULL && wmPtr->reparent != None) {
	LONG saved = wmPtr->flags & WM_LAYER_CHANGE;

	wmPtr->flags |= WM_LAYER_CHANGE;
	WinShowWindow(FrameHandle(wmPtr), FALSE);
	SetSwitchVisibility(wmPtr, SWL_INVISIBLE);
	wmPtr->flags = (wmPtr->flags & ~WM_LAYER_CHANGE) | saved;
    }
    if (winPtr->window != None && (winPtr->flags & TK_MAPPED)) {
	XUnmapWindow(winPtr->display, winPtr->window);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmDeadWindow, TkWmCleanup --
 *
 *	The end of a toplevel's record: what it holds is released, its
 *	frame destroyed (the client window inside goes with it).
 *
 *----------------------------------------------------------------------
 */

static void
FreeRecord(
    struct TkWmInfo *wmPtr)
{
    TkWindow *winPtr = wmPtr->winPtr;

    if (wmPtr->hints.flags & IconPixmapHint) {
	Tk_FreeBitmap(winPtr->display, wmPtr->hints.icon_pixmap);
    }
    if (wmPtr->hints.flags & IconMaskHint) {
	Tk_FreeBitmap(winPtr->display, wmPtr->hints.icon_mask);
    }
    if (wmPtr->icon != NULL) {
	struct TkWmInfo *iconPtr = ((TkWindow *) wmPtr->icon)->wmInfoPtr;

	if (iconPtr != NULL) {
	    iconPtr->iconFor = NULL;
	    iconPtr->withdrawn = 1;
	}
    }
    if (wmPtr->iconFor != NULL) {
	struct TkWmInfo *forPtr = ((TkWindow *) wmPtr->iconFor)->wmInfoPtr;

	if (forPtr != NULL) {
	    forPtr->icon = NULL;
	    forPtr->hints.flags &= ~IconWindowHint;
	}
    }
    while (wmPtr->protPtr != NULL) {
	ProtocolHandler *protPtr = wmPtr->protPtr;

	wmPtr->protPtr = protPtr->nextPtr;
	Tcl_EventuallyFree(protPtr, TCL_DYNAMIC);
    }
    if (wmPtr->cmdArgv != NULL) {
	ckfree(wmPtr->cmdArgv);
    }
    if (wmPtr->clientMachine != NULL) {
	ckfree(wmPtr->clientMachine);
    }
    TkOS2WmFreeColormapWindows(wmPtr);
    if (wmPtr->attributes != NULL) {
	Tcl_DecrRefCount(wmPtr->attributes);
    }
    if (wmPtr->flags & WM_UPDATE_PENDING) {
	Tcl_CancelIdleCall(UpdateGeometryInfo, winPtr);
    }
    if (wmPtr->reparent != None) {
	TkOS2Drawable *framePtr = (TkOS2Drawable *) wmPtr->reparent;
	HWND client = ClientHandle(winPtr);

	framePtr->window.winPtr = NULL;
	if (client != NULLHANDLE) {
	    TkOS2DetachDescendants(client);
	}
	if (framePtr->window.handle != NULLHANDLE) {
	    WinDestroyWindow(framePtr->window.handle);
	}
    }
    winPtr->wmInfoPtr = NULL;
    ckfree(wmPtr);
}

void
TkWmDeadWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    struct TkWmInfo **linkPtr;

    if (wmPtr == NULL) {
	return;
    }
    for (linkPtr = &winPtr->dispPtr->firstWmPtr; *linkPtr != wmPtr;
	    linkPtr = &(*linkPtr)->nextPtr) {
	if (*linkPtr == NULL) {
	    Tcl_Panic("couldn't unlink window in TkWmDeadWindow");
	}
    }
    *linkPtr = wmPtr->nextPtr;
    FreeRecord(wmPtr);
}

void
TkWmCleanup(
    TkDisplay *dispPtr)
{
    while (dispPtr->firstWmPtr != NULL) {
	struct TkWmInfo *wmPtr = dispPtr->firstWmPtr;

	dispPtr->firstWmPtr = wmPtr->nextPtr;
	FreeRecord(wmPtr);
    }
}

void
TkWmSetClass(
    TkWindow *winPtr)
{
}

/*
 * A toplevel whose window is destroyed from outside Tk goes with it.
 */

static void
TopLevelEventProc(
    ClientData clientData,
    XEvent *eventPtr)
{
    TkWindow *winPtr = (TkWindow *) clientData;

    if (eventPtr->type == DestroyNotify
	    && !(winPtr->flags & TK_ALREADY_DEAD)) {
	Tk_ErrorHandler handler = Tk_CreateErrorHandler(winPtr->display,
		-1, -1, -1, NULL, NULL);

	Tk_DestroyWindow((Tk_Window) winPtr);
	Tk_DeleteErrorHandler(handler);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmProtocolEventProc --
 *
 *	PM asks a toplevel to close: the script's handler of the protocol
 *	runs, or, without one, WM_DELETE_WINDOW destroys the toplevel.
 *
 *----------------------------------------------------------------------
 */

void
TkWmProtocolEventProc(
    TkWindow *winPtr,
    XEvent *eventPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    Atom protocol = (Atom) eventPtr->xclient.data.l[0];

    if (wmPtr == NULL) {
	return;
    }
    for (ProtocolHandler *protPtr = wmPtr->protPtr; protPtr != NULL;
	    protPtr = protPtr->nextPtr) {
	if (protPtr->protocol == protocol) {
	    Tcl_Interp *interp = protPtr->interp;

	    Tcl_Preserve(protPtr);
	    Tcl_Preserve(interp);
	    if (Tcl_GlobalEval(interp, protPtr->command) != TCL_OK) {
		Tcl_AddErrorInfo(interp, "\n    (command for \"");
		Tcl_AddErrorInfo(interp,
			Tk_GetAtomName((Tk_Window) winPtr, protocol));
		Tcl_AddErrorInfo(interp, "\" window manager protocol)");
		Tcl_BackgroundError(interp);
	    }
	    Tcl_Release(interp);
	    Tcl_Release(protPtr);
	    return;
	}
    }
    if (protocol == Tk_InternAtom((Tk_Window) winPtr, "WM_DELETE_WINDOW")) {
	Tk_DestroyWindow((Tk_Window) winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkWmRestackToplevel --
 *
 *	Raises or lowers a toplevel's frame, above or below another's; a
 *	toplevel never mapped is mapped first, so that its frame exists.
 *
 *----------------------------------------------------------------------
 */

static Window
RestackWindow(
    TkWindow *winPtr)
{
    if (winPtr->window == None) {
	Tk_MakeWindowExist((Tk_Window) winPtr);
    }
    if (winPtr->wmInfoPtr != NULL
	    && (winPtr->wmInfoPtr->flags & WM_NEVER_MAPPED)) {
	TkWmMapWindow(winPtr);
    }
    if (winPtr->wmInfoPtr != NULL && winPtr->wmInfoPtr->reparent != None) {
	return winPtr->wmInfoPtr->reparent;
    }
    return winPtr->window;
}

void
TkWmRestackToplevel(
    TkWindow *winPtr,
    int aboveBelow,
    TkWindow *otherPtr)
{
    XWindowChanges changes;
    unsigned int mask = CWStackMode;
    Window window = RestackWindow(winPtr);

    changes.stack_mode = aboveBelow;
    changes.sibling = None;
    if (otherPtr != NULL) {
	changes.sibling = RestackWindow(otherPtr);
	mask |= CWSibling;
    }
    XConfigureWindow(winPtr->display, window, mask, &changes);
}

/*
 *----------------------------------------------------------------------
 *
 * IconifyWindow, DeiconifyWindow --
 *
 *	A toplevel becomes iconic (its frame minimized, its window unmapped)
 *	or normal again.  Before the first map only the state is recorded.
 *
 *----------------------------------------------------------------------
 */

static void
IconifyWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    wmPtr->hints.initial_state = IconicState;
    if (wmPtr->flags & WM_NEVER_MAPPED) {
	/*
	 * A toplevel withdrawn before its first map and then iconified is
	 * iconic, not withdrawn, when it is mapped.
	 */

	wmPtr->withdrawn = 0;
	return;
    }
    if (wmPtr->withdrawn) {
	Tk_MapWindow((Tk_Window) winPtr);
	wmPtr->withdrawn = 0;
	return;
    }
    SetFramePos(wmPtr, HWND_DESKTOP, 0, 0, 0, 0, SWP_MINIMIZE);
    if (winPtr->flags & TK_MAPPED) {
	XUnmapWindow(winPtr->display, winPtr->window);
    }
}

static void
DeiconifyWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    wmPtr->hints.initial_state = NormalState;
    wmPtr->withdrawn = 0;
    if (!(wmPtr->flags & WM_NEVER_MAPPED)) {
	Tk_MapWindow((Tk_Window) winPtr);
    }
}

static void
WithdrawWindow(
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    wmPtr->hints.initial_state = WithdrawnState;
    wmPtr->withdrawn = 1;
    if (!(wmPtr->flags & WM_NEVER_MAPPED)) {
	TkWmUnmapWindow(winPtr);
    }
}

/*
 * Tk's own changes of state (the menus' and the wm command's of 8.6).
 */

int
TkpWmSetState(
    TkWindow *winPtr,
    int state)
{
    if (winPtr->wmInfoPtr == NULL) {
	return 0;
    }
    switch (state) {
    case WithdrawnState:
	WithdrawWindow(winPtr);
	return 1;
    case NormalState:
	DeiconifyWindow(winPtr);
	return 1;
    case IconicState:
	if (winPtr->atts.override_redirect
		|| winPtr->wmInfoPtr->master != None) {
	    return 0;
	}
	IconifyWindow(winPtr);
	return 1;
    default:
	return 0;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Focus, wrapper and stacking order of toplevels.
 *
 *----------------------------------------------------------------------
 */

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
 * The mapped toplevels of parentPtr's application below it, lowest frame
 * first, as an array that ends in NULL and that the caller frees.
 */

static void
CollectToplevels(
    TkWindow *winPtr,
    Tcl_HashTable *tablePtr)
{
    if ((winPtr->flags & TK_TOP_HIERARCHY) && winPtr->wmInfoPtr != NULL
	    && winPtr->wmInfoPtr->reparent != None
	    && Tk_IsMapped((Tk_Window) winPtr)) {
	int isNew;

	Tcl_SetHashValue(Tcl_CreateHashEntry(tablePtr,
		(char *) FrameHandle(winPtr->wmInfoPtr), &isNew), winPtr);
    }
    for (TkWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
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
 * Transient menus are override-redirect toplevels: their frames get a
 * thin border and nothing else.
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
 * A menubar is not shown: the frame holds the toplevel's window alone.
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
 * Tk_GetRootCoords, Tk_CoordsToWindow, Tk_GetVRootGeometry --
 *
 *	Screen positions of windows.  A toplevel's changes hold its frame's
 *	outer left edge and, below the title bar, its top edge; the client's
 *	place inside the frame is added.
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
	x += winPtr->changes.x + winPtr->changes.border_width;
	y += winPtr->changes.y + winPtr->changes.border_width;
	if (winPtr->flags & TK_TOP_HIERARCHY) {
	    if (winPtr->wmInfoPtr != NULL) {
		x += winPtr->wmInfoPtr->xInParent;
		y += winPtr->wmInfoPtr->yInParent;
	    }
	    break;
	}
	winPtr = winPtr->parentPtr;
    }
    *xPtr = x;
    *yPtr = y;
}

/*
 * Only a Tk window itself counts: a frame's border or title bar, or a
 * window of another application, gives none.
 */

Tk_Window
Tk_CoordsToWindow(
    int rootX,
    int rootY,
    Tk_Window tkwin)
{
    POINTL point = {rootX, yScreen - rootY};
    HWND hwnd = WinWindowFromPoint(HWND_DESKTOP, &point, TRUE);
    TkOS2Drawable *todPtr;

    if (hwnd == NULLHANDLE || hwnd == HWND_DESKTOP) {
	return NULL;
    }
    todPtr = TkOS2GetDrawableFromHandle(hwnd);
    if (todPtr == NULL || todPtr->type != TKOS2_WINDOW
	    || todPtr->window.winPtr == NULL
	    || todPtr->window.winPtr->mainPtr
		!= ((TkWindow *) tkwin)->mainPtr) {
	return NULL;
    }
    return (Tk_Window) todPtr->window.winPtr;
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
    *widthPtr = WidthOfScreen(Tk_Screen(tkwin));
    *heightPtr = HeightOfScreen(Tk_Screen(tkwin));
}

/*
 *----------------------------------------------------------------------
 *
 * TopLevelReqProc, UpdateGeometryInfo --
 *
 *	The geometry manager "wm": a toplevel takes the size its contents
 *	ask for unless a user size or a grid says otherwise, at the next
 *	idle time.  The frame is the client plus the borders.
 *
 *----------------------------------------------------------------------
 */

static void
TopLevelReqProc(
    ClientData clientData,
    Tk_Window tkwin)
{
    TkWindow *winPtr = (TkWindow *) clientData;

    if (winPtr->wmInfoPtr != NULL) {
	ScheduleGeometry(winPtr->wmInfoPtr);
    }
}

/*
 * The size of one dimension of the window: the requested one, or the
 * user's in pixels or grid units, kept within 1 and MAX_SIZE.
 */

static LONG
AppliedSize(
    LONG size,
    LONG reqSize,
    LONG reqGridSize,
    LONG inc,
    int gridded)
{
    if (size == -1) {
	size = reqSize;
    } else if (gridded) {
	size = reqSize + (size - reqGridSize) * inc;
    }
    return size <= 0 ? 1 : size > MAX_SIZE ? MAX_SIZE : size;
}

static void
UpdateGeometryInfo(
    ClientData clientData)
{
    TkWindow *winPtr = (TkWindow *) clientData;
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    Screen *screen = Tk_Screen((Tk_Window) winPtr);
    LONG width, height, x, y;

    if (wmPtr == NULL) {
	return;
    }
    wmPtr->flags &= ~WM_UPDATE_PENDING;

    width = AppliedSize(wmPtr->width, winPtr->reqWidth, wmPtr->reqGridWidth,
	    WidthInc(wmPtr), wmPtr->gridWin != NULL);
    height = AppliedSize(wmPtr->height, winPtr->reqHeight,
	    wmPtr->reqGridHeight, HeightInc(wmPtr), wmPtr->gridWin != NULL);

    if (wmPtr->flags & WM_NEGATIVE_X) {
	x = WidthOfScreen(screen) - wmPtr->x - wmPtr->borderWidth - width;
    } else {
	x = wmPtr->x;
    }
    if (wmPtr->flags & WM_NEGATIVE_Y) {
	y = HeightOfScreen(screen) - wmPtr->y - wmPtr->borderHeight - height;
    } else {
	y = wmPtr->y;
    }

    x = x < -MAX_SIZE ? -MAX_SIZE : x > MAX_SIZE ? MAX_SIZE : x;
    y = y < -MAX_SIZE ? -MAX_SIZE : y > MAX_SIZE ? MAX_SIZE : y;

    if (!(wmPtr->flags & WM_MOVE_PENDING) && width == wmPtr->configWidth
	    && height == wmPtr->configHeight) {
	return;
    }
    wmPtr->configWidth = width;
    wmPtr->configHeight = height;

    if (wmPtr->flags & WM_CREATE_PENDING) {
	winPtr->changes.x = x;
	winPtr->changes.y = y;
	winPtr->changes.width = width;
	winPtr->changes.height = height;
	return;
    }
    if (wmPtr->reparent == None) {
	return;
    }
    SetFramePos(wmPtr, HWND_TOP, x, yScreen - height - wmPtr->borderHeight - y,
	    width + wmPtr->borderWidth, height + wmPtr->borderHeight,
	    SWP_SIZE | SWP_MOVE);
}

/*
 *----------------------------------------------------------------------
 *
 * ParseGeometry --
 *
 *	Takes a geometry specification, ?=??widthxheight??(+|-)x(+|-)y?,
 *	into the record.  Nothing is stored when it is malformed.
 *
 *----------------------------------------------------------------------
 */

static int
ParseGeometry(
    Tcl_Interp *interp,
    const char *string,
    TkWindow *winPtr)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    long x = wmPtr->x, y = wmPtr->y;
    unsigned long width = 0, height = 0;
    int sized = 0;
    LONG flags = wmPtr->flags;
    const char *p = string;
    char *end;

    if (*p == '=') {
	p++;
    }
    if (isdigit(UCHAR(*p))) {
	width = strtoul(p, &end, 10);
	p = end;
	if (*p != 'x' || !isdigit(UCHAR(p[1]))) {
	    goto error;
	}
	p++;
	height = strtoul(p, &end, 10);
	p = end;
	sized = 1;
    }
    if (*p != '\0') {
	flags &= ~(WM_NEGATIVE_X | WM_NEGATIVE_Y);
	if (*p == '-') {
	    flags |= WM_NEGATIVE_X;
	} else if (*p != '+') {
	    goto error;
	}
	p++;
	x = strtol(p, &end, 10);
	p = end;
	if (*p == '-') {
	    flags |= WM_NEGATIVE_Y;
	} else if (*p != '+') {
	    goto error;
	}
	p++;
	y = strtol(p, &end, 10);
	if (*end != '\0') {
	    goto error;
	}
	if (!(wmPtr->sizeHintsFlags & (USPosition | PPosition))) {
	    wmPtr->sizeHintsFlags |= USPosition;
	}
    }
    if ((sized && (width > INT_MAX || height > INT_MAX)) || x < INT_MIN
	    || x > INT_MAX || y < INT_MIN || y > INT_MAX) {
	goto error;
    }

    if (sized) {
	wmPtr->width = (LONG) width;
	wmPtr->height = (LONG) height;
    }
    if (x != wmPtr->x || y != wmPtr->y
	    || (flags & (WM_NEGATIVE_X | WM_NEGATIVE_Y))
		!= (wmPtr->flags & (WM_NEGATIVE_X | WM_NEGATIVE_Y))) {
	wmPtr->x = (LONG) x;
	wmPtr->y = (LONG) y;
	flags |= WM_MOVE_PENDING;
    }
    wmPtr->flags = flags;
    ScheduleGeometry(wmPtr);
    return TCL_OK;

  error:
    Tcl_AppendResult(interp, "bad geometry specifier \"", string, "\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_SetGrid, Tk_UnsetGrid --
 *
 *	Gridded geometry, asked for by a window inside the toplevel (a
 *	listbox or text widget) or by the wm command.
 *
 *----------------------------------------------------------------------
 */

static TkWindow *
ToplevelOf(
    Tk_Window tkwin)
{
    TkWindow *winPtr = (TkWindow *) tkwin;

    while (winPtr != NULL && !(winPtr->flags & TK_TOP_LEVEL)) {
	winPtr = winPtr->parentPtr;
    }
    return winPtr;
}

void
Tk_SetGrid(
    Tk_Window tkwin,
    int reqWidth,
    int reqHeight,
    int widthInc,
    int heightInc)
{
    TkWindow *winPtr = ToplevelOf(tkwin);
    struct TkWmInfo *wmPtr;

    if (winPtr == NULL || (wmPtr = winPtr->wmInfoPtr) == NULL) {
	return;
    }
    if (wmPtr->gridWin != NULL && wmPtr->gridWin != tkwin) {
	return;
    }
    if (wmPtr->reqGridWidth == reqWidth && wmPtr->reqGridHeight == reqHeight
	    && wmPtr->widthInc == widthInc && wmPtr->heightInc == heightInc
	    && (wmPtr->sizeHintsFlags & (PBaseSize | PResizeInc))
		== (PBaseSize | PResizeInc)) {
	return;
    }
    if (wmPtr->gridWin == NULL && !(wmPtr->flags & WM_NEVER_MAPPED)) {
	wmPtr->width = -1;
	wmPtr->height = -1;
    }
    wmPtr->gridWin = tkwin;
    wmPtr->reqGridWidth = reqWidth;
    wmPtr->reqGridHeight = reqHeight;
    wmPtr->widthInc = widthInc;
    wmPtr->heightInc = heightInc;
    wmPtr->sizeHintsFlags |= PBaseSize | PResizeInc;
    ScheduleGeometry(wmPtr);
}

/*
 * Gridding ends: a user size in grid units becomes one in pixels.
 */

static void
UngridSizes(
    struct TkWmInfo *wmPtr)
{
    TkWindow *winPtr = wmPtr->winPtr;

    wmPtr->sizeHintsFlags &= ~(PBaseSize | PResizeInc);
    if (wmPtr->width != -1) {
	wmPtr->width = winPtr->reqWidth
		+ (wmPtr->width - wmPtr->reqGridWidth) * WidthInc(wmPtr);
	wmPtr->height = winPtr->reqHeight
		+ (wmPtr->height - wmPtr->reqGridHeight) * HeightInc(wmPtr);
    }
    wmPtr->widthInc = 1;
    wmPtr->heightInc = 1;
    ScheduleGeometry(wmPtr);
}

void
Tk_UnsetGrid(
    Tk_Window tkwin)
{
    TkWindow *winPtr = ToplevelOf(tkwin);
    struct TkWmInfo *wmPtr;

    if (winPtr == NULL || (wmPtr = winPtr->wmInfoPtr) == NULL
	    || tkwin != wmPtr->gridWin) {
	return;
    }
    wmPtr->gridWin = NULL;
    UngridSizes(wmPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * GetMinSize, GetMaxSize --
 *
 *	The sizes the user may drag the toplevel to, in grid units while it
 *	is gridded, else in pixels of its window.
 *
 *----------------------------------------------------------------------
 */

static void
GetMinSize(
    struct TkWmInfo *wmPtr,
    int *minWidthPtr,
    int *minHeightPtr)
{
    TkWindow *winPtr = wmPtr->winPtr;
    LONG w = wmPtr->defMinWidth - wmPtr->borderWidth;
    LONG h = wmPtr->defMinHeight - wmPtr->borderHeight;

    if (w < 0) {
	w = 0;
    }
    if (h < 0) {
	h = 0;
    }
    if (wmPtr->gridWin != NULL) {
	LONG base = winPtr->reqWidth - WidthInc(wmPtr) * wmPtr->reqGridWidth;

	if (base < 0) {
	    base = 0;
	}
	w = (w + WidthInc(wmPtr) - base - 1) / WidthInc(wmPtr);
	base = winPtr->reqHeight - HeightInc(wmPtr) * wmPtr->reqGridHeight;
	if (base < 0) {
	    base = 0;
	}
	h = (h + HeightInc(wmPtr) - base - 1) / HeightInc(wmPtr);
    }
    *minWidthPtr = w > wmPtr->minWidth ? w : wmPtr->minWidth;
    *minHeightPtr = h > wmPtr->minHeight ? h : wmPtr->minHeight;
}

static void
GetMaxSize(
    struct TkWmInfo *wmPtr,
    int *maxWidthPtr,
    int *maxHeightPtr)
{
    TkWindow *winPtr = wmPtr->winPtr;

    if (wmPtr->maxWidth > 0) {
	*maxWidthPtr = wmPtr->maxWidth;
    } else {
	LONG w = wmPtr->defMaxWidth - wmPtr->borderWidth;

	if (wmPtr->gridWin != NULL) {
	    w = wmPtr->reqGridWidth + (w - winPtr->reqWidth) / WidthInc(wmPtr);
	}
	*maxWidthPtr = w;
    }
    if (wmPtr->maxHeight > 0) {
	*maxHeightPtr = wmPtr->maxHeight;
    } else {
	LONG h = wmPtr->defMaxHeight - wmPtr->borderHeight;

	if (wmPtr->gridWin != NULL) {
	    h = wmPtr->reqGridHeight
		    + (h - winPtr->reqHeight) / HeightInc(wmPtr);
	}
	*maxHeightPtr = h;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2WmSetLimits --
 *
 *	Narrows PM's tracking limits, while the user drags a frame, to the
 *	toplevel's minimum and maximum sizes and resizable flags.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2WmSetLimits(
    HWND hwnd,
    PTRACKINFO info)
{
    TkOS2Drawable *framePtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd,
	    QWL_USER);
    TkWindow *winPtr;
    struct TkWmInfo *wmPtr;
    int minWidth, minHeight, maxWidth, maxHeight;

    if (framePtr == NULL || (winPtr = framePtr->window.winPtr) == NULL
	    || (wmPtr = winPtr->wmInfoPtr) == NULL) {
	return;
    }
    wmPtr->defMinWidth = info->ptlMinTrackSize.x;
    wmPtr->defMinHeight = info->ptlMinTrackSize.y;
    wmPtr->defMaxWidth = info->ptlMaxTrackSize.x;
    wmPtr->defMaxHeight = info->ptlMaxTrackSize.y;

    GetMaxSize(wmPtr, &maxWidth, &maxHeight);
    GetMinSize(wmPtr, &minWidth, &minHeight);
    if (wmPtr->gridWin != NULL) {
	LONG bx = winPtr->reqWidth - WidthInc(wmPtr) * wmPtr->reqGridWidth;
	LONG by = winPtr->reqHeight - HeightInc(wmPtr) * wmPtr->reqGridHeight;

	if (bx < 0) {
	    bx = 0;
	}
	if (by < 0) {
	    by = 0;
	}
	bx += wmPtr->borderWidth;
	by += wmPtr->borderHeight;
	info->ptlMinTrackSize.x = bx + minWidth * WidthInc(wmPtr);
	info->ptlMinTrackSize.y = by + minHeight * HeightInc(wmPtr);
	info->ptlMaxTrackSize.x = bx + maxWidth * WidthInc(wmPtr);
	info->ptlMaxTrackSize.y = by + maxHeight * HeightInc(wmPtr);
    } else {
	info->ptlMinTrackSize.x = minWidth + wmPtr->borderWidth;
	info->ptlMinTrackSize.y = minHeight + wmPtr->borderHeight;
	info->ptlMaxTrackSize.x = maxWidth + wmPtr->borderWidth;
	info->ptlMaxTrackSize.y = maxHeight + wmPtr->borderHeight;
    }
    if (wmPtr->flags & WM_WIDTH_NOT_RESIZABLE) {
	info->ptlMinTrackSize.x = info->ptlMaxTrackSize.x
		= wmPtr->borderWidth + winPtr->changes.width;
    }
    if (wmPtr->flags & WM_HEIGHT_NOT_RESIZABLE) {
	info->ptlMinTrackSize.y = info->ptlMaxTrackSize.y
		= wmPtr->borderHeight + winPtr->changes.height;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2WmConfigure --
 *
 *	A frame has a new position: the toplevel takes it over, and Tk hears
 *	of it as a ConfigureNotify.  A change the user made is recorded as
 *	the toplevel's size and position; minimizing and restoring the frame
 *	make the toplevel iconic and normal.
 *
 *----------------------------------------------------------------------
 */

/*
 * A size the user dragged one dimension to becomes the toplevel's, in
 * grid units while gridded; one that only matches the request while none
 * was set is not recorded.
 */

static void
UserSize(
    LONG *sizePtr,
    LONG size,
    LONG reqSize,
    LONG reqGridSize,
    LONG inc,
    int gridded)
{
    if (*sizePtr == -1 && size == reqSize) {
	return;
    }
    if (gridded) {
	size = reqGridSize + (size - reqSize) / inc;
	if (size < 0) {
	    size = 0;
	}
    }
    *sizePtr = size;
}

void
TkOS2WmConfigure(
    TkWindow *winPtr,
    PSWP pos)
{
    struct TkWmInfo *wmPtr;
    SWP state;
    LONG frameY, width, height;
    XEvent event;

    if (winPtr == NULL || (wmPtr = winPtr->wmInfoPtr) == NULL
	    || wmPtr->reparent == None) {
	return;
    }
    frameY = yScreen - pos->cy - pos->y;
    if (!WinQueryWindowPos(FrameHandle(wmPtr), &state)) {
	return;
    }
    if (state.fl & SWP_MINIMIZE) {
	if (wmPtr->hints.initial_state == NormalState) {
	    IconifyWindow(winPtr);
	}
	return;
    }
    if (wmPtr->hints.initial_state == IconicState
	    || (wmPtr->hints.initial_state == WithdrawnState
		&& (pos->fl & SWP_RESTORE))) {
	DeiconifyWindow(winPtr);
	if (winPtr->wmInfoPtr != wmPtr || wmPtr->reparent == None) {
	    return;
	}
    }

    width = pos->cx - wmPtr->borderWidth;
    height = pos->cy - wmPtr->borderHeight;
    if (width < 0) {
	width = 0;
    }
    if (height < 0) {
	height = 0;
    }
    if (!(wmPtr->flags & WM_LAYER_CHANGE)) {
	if (width != winPtr->changes.width
		|| height != winPtr->changes.height) {
	    UserSize(&wmPtr->width, width, winPtr->reqWidth,
		    wmPtr->reqGridWidth, WidthInc(wmPtr), wmPtr->gridWin != NULL);
	    UserSize(&wmPtr->height, height, winPtr->reqHeight,
		    wmPtr->reqGridHeight, HeightInc(wmPtr),
		    wmPtr->gridWin != NULL);
	    wmPtr->configWidth = width;
	    wmPtr->configHeight = height;
	}
	wmPtr->x = pos->x;
	wmPtr->y = frameY;
	wmPtr->flags &= ~(WM_NEGATIVE_X | WM_NEGATIVE_Y);
    }

    winPtr->changes.x = pos->x;
    winPtr->changes.y = frameY
	    + ((wmPtr->exStyle & FCF_TITLEBAR) ? titleBar : 0);
    winPtr->changes.width = width;
    winPtr->changes.height = height;
    PlaceClient(winPtr, width, height, SWP_MOVE | SWP_SIZE);

    memset(&event, 0, sizeof(event));
    event.type = ConfigureNotify;
    event.xconfigure.serial = ((_XPrivDisplay) winPtr->display)->request;
    event.xconfigure.send_event = False;
    event.xconfigure.display = winPtr->display;
    event.xconfigure.event = winPtr->window;
    event.xconfigure.window = winPtr->window;
    event.xconfigure.x = winPtr->changes.x;
    event.xconfigure.y = winPtr->changes.y;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    event.xconfigure.border_width = winPtr->changes.border_width;
    event.xconfigure.above = winPtr->changes.stack_mode == Above
	    ? winPtr->changes.sibling : None;
    event.xconfigure.override_redirect = winPtr->atts.override_redirect;
    Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_MoveToplevelWindow --
 *
 *	Puts a toplevel's frame at a screen position (menus are posted so).
 *
 *----------------------------------------------------------------------
 */

void
Tk_MoveToplevelWindow(
    Tk_Window tkwin,
    int x,
    int y)
{
    TkWindow *winPtr = (TkWindow *) tkwin;
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    if (!(winPtr->flags & TK_TOP_LEVEL) || wmPtr == NULL) {
	Tcl_Panic("Tk_MoveToplevelWindow called with non-toplevel window");
    }
    wmPtr->x = x;
    wmPtr->y = y;
    wmPtr->flags |= WM_MOVE_PENDING;
    wmPtr->flags &= ~(WM_NEGATIVE_X | WM_NEGATIVE_Y);
    if (!(wmPtr->sizeHintsFlags & (USPosition | PPosition))) {
	wmPtr->sizeHintsFlags |= USPosition;
    }
    if (!(wmPtr->flags & WM_NEVER_MAPPED)) {
	if (wmPtr->flags & WM_UPDATE_PENDING) {
	    Tcl_CancelIdleCall(UpdateGeometryInfo, winPtr);
	}
	UpdateGeometryInfo(winPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_WmCmd --
 *
 *	The wm command: queries and changes the window-manager records of
 *	toplevels.  Hints that only an X window manager would read are
 *	recorded and reported.
 *
 *----------------------------------------------------------------------
 */

typedef struct WmOption {
    const char *name;
    int minimum;		/* characters an abbreviation needs */
    const char *usage;
} WmOption;

enum {
    OPT_ASPECT, OPT_CLIENT, OPT_COLORMAPWINDOWS, OPT_COMMAND, OPT_DEICONIFY,
    OPT_FOCUSMODEL, OPT_FRAME, OPT_GEOMETRY, OPT_GRID, OPT_GROUP,
    OPT_ICONBITMAP, OPT_ICONIFY, OPT_ICONMASK, OPT_ICONNAME,
    OPT_ICONPOSITION, OPT_ICONWINDOW, OPT_MAXSIZE, OPT_MINSIZE,
    OPT_OVERRIDEREDIRECT, OPT_POSITIONFROM, OPT_PROTOCOL, OPT_RESIZABLE,
    OPT_SIZEFROM, OPT_STATE, OPT_TITLE, OPT_TRANSIENT, OPT_WITHDRAW,
    OPT_COUNT
};

static const WmOption wmOptions[OPT_COUNT] = {
    {"aspect", 1, "aspect window ?minNumer minDenom maxNumer maxDenom?"},
    {"client", 2, "client window ?name?"},
    {"colormapwindows", 3, "colormapwindows window ?windowList?"},
    {"command", 3, "command window ?value?"},
    {"deiconify", 1, "deiconify window"},
    {"focusmodel", 2, "focusmodel window ?active|passive?"},
    {"frame", 2, "frame window"},
    {"geometry", 2, "geometry window ?newGeometry?"},
    {"grid", 3, "grid window ?baseWidth baseHeight widthInc heightInc?"},
    {"group", 3, "group window ?pathName?"},
    {"iconbitmap", 5, "iconbitmap window ?bitmap?"},
    {"iconify", 5, "iconify window"},
    {"iconmask", 5, "iconmask window ?bitmap?"},
    {"iconname", 5, "iconname window ?newName?"},
    {"iconposition", 5, "iconposition window ?x y?"},
    {"iconwindow", 5, "iconwindow window ?pathName?"},
    {"maxsize", 2, "maxsize window ?width height?"},
    {"minsize", 2, "minsize window ?width height?"},
    {"overrideredirect", 1, "overrideredirect window ?boolean?"},
    {"positionfrom", 2, "positionfrom window ?user/program?"},
    {"protocol", 2, "protocol window ?name? ?command?"},
    {"resizable", 1, "resizable window ?width height?"},
    {"sizefrom", 2, "sizefrom window ?user|program?"},
    {"state", 2, "state window"},
    {"title", 2, "title window ?newTitle?"},
    {"transient", 3, "transient window ?master?"},
    {"withdraw", 1, "withdraw window"},
};

/*
 * Word counts each option takes: a bit per count from 3 to 7.
 */

static const int wmCounts[OPT_COUNT] = {
    0x11, 0x3, 0x3, 0x3, 0x1, 0x3, 0x1, 0x3, 0x11, 0x3,
    0x3, 0x1, 0x3, 0x3, 0x5, 0x3, 0x5, 0x5, 0x3, 0x3,
    0x7, 0x5, 0x3, 0x1, 0x3, 0x3, 0x1,
};

static int
MatchOption(
    const char *word,
    const char *name,
    int minimum)
{
    size_t length = strlen(word);

    return length >= (size_t) minimum && length <= strlen(name)
	    && UCHAR(word[0]) == UCHAR(name[0])
	    && strncmp(word, name, length) == 0;
}

static int
MappedBefore(
    struct TkWmInfo *wmPtr)
{
    return !(wmPtr->flags & WM_NEVER_MAPPED);
}

typedef enum {
    DESELECT_PRESSES, SELECT_PRESSES
} PressSelection;

static void
SetIconButtonPresses(
    Tk_Window icon,
    PressSelection selection)
{
    XSetWindowAttributes atts;

    atts.event_mask = Tk_Attributes(icon)->event_mask;
    if (selection == SELECT_PRESSES) {
	atts.event_mask |= ButtonPressMask;
    } else {
	atts.event_mask &= ~ButtonPressMask;
    }
    Tk_ChangeWindowAttributes(icon, CWEventMask, &atts);
}

/*
 * The switch-list entry and the title bar show a new title at once.
 */

static void
ShowTitle(
    struct TkWmInfo *wmPtr)
{
    HWND frame = FrameHandle(wmPtr);
    HSWITCH hswitch = WinQuerySwitchHandle(frame, 0);
    SWCNTRL entry;

    if (hswitch != NULLHANDLE && WinQuerySwitchEntry(hswitch, &entry) == 0) {
	strncpy(entry.szSwtitle, wmPtr->titleUid, sizeof(entry.szSwtitle) - 1);
	entry.szSwtitle[sizeof(entry.szSwtitle) - 1] = '\0';
	WinChangeSwitchEntry(hswitch, &entry);
    }
    WinSetWindowText(frame, wmPtr->titleUid);
}

static int
WmGeometryOption(
    Tcl_Interp *interp,
    TkWindow *winPtr,
    int option,
    int argc,
    const char **argv)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    char buffer[200];

    switch (option) {
    case OPT_GEOMETRY:
	if (argc == 3) {
	    long width = winPtr->changes.width;
	    long height = winPtr->changes.height;

	    if (wmPtr->gridWin != NULL) {
		width = wmPtr->reqGridWidth
			+ (width - winPtr->reqWidth) / WidthInc(wmPtr);
		height = wmPtr->reqGridHeight
			+ (height - winPtr->reqHeight) / HeightInc(wmPtr);
	    }
	    snprintf(buffer, sizeof(buffer), "%ldx%ld%c%d%c%d", width, height,
		    (wmPtr->flags & WM_NEGATIVE_X) ? '-' : '+', (int) wmPtr->x,
		    (wmPtr->flags & WM_NEGATIVE_Y) ? '-' : '+', (int) wmPtr->y);
	    Tcl_AppendResult(interp, buffer, NULL);
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->width = -1;
	    wmPtr->height = -1;
	    ScheduleGeometry(wmPtr);
	    return TCL_OK;
	}
	return ParseGeometry(interp, argv[3], winPtr);

    case OPT_GRID: {
	int values[4];
	static const char *const names[4] = {
	    "baseWidth", "baseHeight", "widthInc", "heightInc"
	};

	if (argc == 3) {
	    if (wmPtr->sizeHintsFlags & PBaseSize) {
		snprintf(buffer, sizeof(buffer), "%d %d %d %d",
			(int) wmPtr->reqGridWidth, (int) wmPtr->reqGridHeight,
			(int) wmPtr->widthInc, (int) wmPtr->heightInc);
		Tcl_AppendResult(interp, buffer, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    UngridSizes(wmPtr);
	    return TCL_OK;
	}
	for (int i = 0; i < 4; i++) {
	    if (Tcl_GetInt(interp, argv[3 + i], &values[i]) != TCL_OK) {
		return TCL_ERROR;
	    }
	}
	for (int i = 0; i < 4; i++) {
	    if (values[i] < 0) {
		Tcl_AppendResult(interp, names[i], " can't be < 0", NULL);
		return TCL_ERROR;
	    }
	}
	Tk_SetGrid((Tk_Window) winPtr, values[0], values[1], values[2],
		values[3]);
	ScheduleGeometry(wmPtr);
	return TCL_OK;
    }

    case OPT_ASPECT: {
	int values[4];

	if (argc == 3) {
	    if (wmPtr->sizeHintsFlags & PAspect) {
		snprintf(buffer, sizeof(buffer), "%d %d %d %d",
			(int) wmPtr->minAspect.x, (int) wmPtr->minAspect.y,
			(int) wmPtr->maxAspect.x, (int) wmPtr->maxAspect.y);
		Tcl_AppendResult(interp, buffer, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->sizeHintsFlags &= ~PAspect;
	    ScheduleGeometry(wmPtr);
	    return TCL_OK;
	}
	for (int i = 0; i < 4; i++) {
	    if (Tcl_GetInt(interp, argv[3 + i], &values[i]) != TCL_OK) {
		return TCL_ERROR;
	    }
	}
	for (int i = 0; i < 4; i++) {
	    if (values[i] <= 0) {
		Tcl_AppendResult(interp, "aspect number can't be <= 0", NULL);
		return TCL_ERROR;
	    }
	}
	wmPtr->minAspect.x = values[0];
	wmPtr->minAspect.y = values[1];
	wmPtr->maxAspect.x = values[2];
	wmPtr->maxAspect.y = values[3];
	wmPtr->sizeHintsFlags |= PAspect;
	ScheduleGeometry(wmPtr);
	return TCL_OK;
    }

    case OPT_MAXSIZE:
    case OPT_MINSIZE: {
	int width, height;

	if (argc == 3) {
	    if (option == OPT_MAXSIZE) {
		GetMaxSize(wmPtr, &width, &height);
	    } else {
		GetMinSize(wmPtr, &width, &height);
	    }
	    snprintf(buffer, sizeof(buffer), "%d %d", width, height);
	    Tcl_AppendResult(interp, buffer, NULL);
	    return TCL_OK;
	}
	if (Tcl_GetInt(interp, argv[3], &width) != TCL_OK
		|| Tcl_GetInt(interp, argv[4], &height) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (option == OPT_MAXSIZE) {
	    wmPtr->maxWidth = width;
	    wmPtr->maxHeight = height;
	} else {
	    wmPtr->minWidth = width;
	    wmPtr->minHeight = height;
	}
	ScheduleGeometry(wmPtr);
	return TCL_OK;
    }

    case OPT_RESIZABLE: {
	int width, height;

	if (argc == 3) {
	    snprintf(buffer, sizeof(buffer), "%d %d",
		    (wmPtr->flags & WM_WIDTH_NOT_RESIZABLE) ? 0 : 1,
		    (wmPtr->flags & WM_HEIGHT_NOT_RESIZABLE) ? 0 : 1);
	    Tcl_AppendResult(interp, buffer, NULL);
	    return TCL_OK;
	}
	if (Tcl_GetBoolean(interp, argv[3], &width) != TCL_OK
		|| Tcl_GetBoolean(interp, argv[4], &height) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (width) {
	    wmPtr->flags &= ~WM_WIDTH_NOT_RESIZABLE;
	} else {
	    wmPtr->flags |= WM_WIDTH_NOT_RESIZABLE;
	}
	if (height) {
	    wmPtr->flags &= ~WM_HEIGHT_NOT_RESIZABLE;
	} else {
	    wmPtr->flags |= WM_HEIGHT_NOT_RESIZABLE;
	}
	ScheduleGeometry(wmPtr);
	return TCL_OK;
    }

    case OPT_POSITIONFROM:
    case OPT_SIZEFROM: {
	LONG user = option == OPT_POSITIONFROM ? USPosition : USSize;
	LONG program = option == OPT_POSITIONFROM ? PPosition : PSize;
	size_t length;

	if (argc == 3) {
	    if (wmPtr->sizeHintsFlags & user) {
		Tcl_AppendResult(interp, "user", NULL);
	    } else if (wmPtr->sizeHintsFlags & program) {
		Tcl_AppendResult(interp, "program", NULL);
	    }
	    return TCL_OK;
	}
	length = strlen(argv[3]);
	if (length == 0) {
	    wmPtr->sizeHintsFlags &= ~(user | program);
	} else if (argv[3][0] == 'u' && strncmp(argv[3], "user", length) == 0) {
	    wmPtr->sizeHintsFlags = (wmPtr->sizeHintsFlags & ~program) | user;
	} else if (argv[3][0] == 'p'
		&& strncmp(argv[3], "program", length) == 0) {
	    wmPtr->sizeHintsFlags = (wmPtr->sizeHintsFlags & ~user) | program;
	} else {
	    Tcl_AppendResult(interp, "bad argument \"", argv[3],
		    "\": must be program or user", NULL);
	    return TCL_ERROR;
	}
	ScheduleGeometry(wmPtr);
	return TCL_OK;
    }
    }
    return TCL_OK;
}

/*
 * A toplevel serving as another's icon window refuses state changes.
 */

static int
IsIcon(
    Tcl_Interp *interp,
    struct TkWmInfo *wmPtr,
    const char *action,
    const char *name)
{
    if (wmPtr->iconFor == NULL) {
	return 0;
    }
    Tcl_AppendResult(interp, "can't ", action, " ", name,
	    ": it is an icon for ", Tk_PathName(wmPtr->iconFor), NULL);
    return 1;
}

static int
WmStateOption(
    Tcl_Interp *interp,
    TkWindow *winPtr,
    int option,
    const char **argv)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;

    switch (option) {
    case OPT_ICONIFY:
	if (winPtr->atts.override_redirect) {
	    Tcl_AppendResult(interp, "can't iconify \"", winPtr->pathName,
		    "\": override-redirect flag is set", NULL);
	    return TCL_ERROR;
	}
	if (wmPtr->master != None) {
	    Tcl_AppendResult(interp, "can't iconify \"", winPtr->pathName,
		    "\": it is a transient", NULL);
	    return TCL_ERROR;
	}
	if (IsIcon(interp, wmPtr, "iconify", argv[2])) {
	    return TCL_ERROR;
	}
	IconifyWindow(winPtr);
	return TCL_OK;
    case OPT_DEICONIFY:
	if (IsIcon(interp, wmPtr, "deiconify", argv[2])) {
	    return TCL_ERROR;
	}
	DeiconifyWindow(winPtr);
	return TCL_OK;
    case OPT_WITHDRAW:
	if (IsIcon(interp, wmPtr, "withdraw", argv[2])) {
	    return TCL_ERROR;
	}
	WithdrawWindow(winPtr);
	return TCL_OK;
    case OPT_STATE:
	if (wmPtr->iconFor != NULL) {
	    Tcl_AppendResult(interp, "icon", NULL);
	} else if (wmPtr->withdrawn) {
	    Tcl_AppendResult(interp, "withdrawn", NULL);
	} else if (Tk_IsMapped((Tk_Window) winPtr)
		|| ((wmPtr->flags & WM_NEVER_MAPPED)
		    && wmPtr->hints.initial_state == NormalState)) {
	    Tcl_AppendResult(interp, "normal", NULL);
	} else {
	    Tcl_AppendResult(interp, "iconic", NULL);
	}
	return TCL_OK;
    }
    return TCL_OK;
}

/*
 * Options that name another window: the group leader, the transient's
 * master and the icon window.
 */

static int
WmRelationOption(
    Tcl_Interp *interp,
    Tk_Window mainWin,
    TkWindow *winPtr,
    int option,
    int argc,
    const char **argv)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    Tk_Window other;

    switch (option) {
    case OPT_GROUP:
	if (argc == 3) {
	    if (wmPtr->hints.flags & WindowGroupHint) {
		Tcl_AppendResult(interp, wmPtr->leaderName, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->hints.flags &= ~WindowGroupHint;
	    wmPtr->leaderName = NULL;
	    return TCL_OK;
	}
	other = Tk_NameToWindow(interp, argv[3], mainWin);
	if (other == NULL) {
	    return TCL_ERROR;
	}
	Tk_MakeWindowExist(other);
	wmPtr->hints.window_group = Tk_WindowId(other);
	wmPtr->hints.flags |= WindowGroupHint;
	wmPtr->leaderName = Tk_GetUid(Tk_PathName(other));
	return TCL_OK;

    case OPT_TRANSIENT:
	if (argc == 3) {
	    if (wmPtr->master != None) {
		Tcl_AppendResult(interp, wmPtr->masterWindowName, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->master = None;
	    wmPtr->masterWindowName = NULL;
	    return TCL_OK;
	}
	other = Tk_NameToWindow(interp, argv[3], mainWin);
	if (other == NULL) {
	    return TCL_ERROR;
	}
	Tk_MakeWindowExist(other);
	wmPtr->master = Tk_WindowId(other);
	wmPtr->masterWindowName = Tk_GetUid(Tk_PathName(other));
	if (MappedBefore(wmPtr)) {
	    XSetTransientForHint(winPtr->display, winPtr->window,
		    wmPtr->master);
	}
	return TCL_OK;

    case OPT_ICONWINDOW: {
	struct TkWmInfo *iconPtr;

	if (argc == 3) {
	    if (wmPtr->icon != NULL) {
		Tcl_AppendResult(interp, Tk_PathName(wmPtr->icon), NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->hints.flags &= ~IconWindowHint;
	    if (wmPtr->icon != NULL) {
		SetIconButtonPresses(wmPtr->icon, SELECT_PRESSES);
		iconPtr = ((TkWindow *) wmPtr->icon)->wmInfoPtr;
		iconPtr->iconFor = NULL;
		iconPtr->withdrawn = 1;
		iconPtr->hints.initial_state = WithdrawnState;
	    }
	    wmPtr->icon = NULL;
	    return TCL_OK;
	}
	other = Tk_NameToWindow(interp, argv[3], mainWin);
	if (other == NULL) {
	    return TCL_ERROR;
	}
	if (!Tk_IsTopLevel(other) || ((TkWindow *) other)->wmInfoPtr == NULL) {
	    Tcl_AppendResult(interp, "can't use ", argv[3],
		    " as icon window: not at top level", NULL);
	    return TCL_ERROR;
	}
	iconPtr = ((TkWindow *) other)->wmInfoPtr;
	if (iconPtr->iconFor != NULL) {
	    Tcl_AppendResult(interp, argv[3], " is already an icon for ",
		    Tk_PathName(iconPtr->iconFor), NULL);
	    return TCL_ERROR;
	}
	if (wmPtr->icon != NULL) {
	    struct TkWmInfo *oldPtr = ((TkWindow *) wmPtr->icon)->wmInfoPtr;

	    oldPtr->iconFor = NULL;
	    oldPtr->withdrawn = 1;
	    SetIconButtonPresses(wmPtr->icon, SELECT_PRESSES);
	}
	SetIconButtonPresses(other, DESELECT_PRESSES);
	Tk_MakeWindowExist(other);
	wmPtr->hints.icon_window = Tk_WindowId(other);
	wmPtr->hints.flags |= IconWindowHint;
	wmPtr->icon = other;
	iconPtr->iconFor = (Tk_Window) winPtr;
	if (!iconPtr->withdrawn && !(iconPtr->flags & WM_NEVER_MAPPED)) {
	    if (XWithdrawWindow(Tk_Display(other), Tk_WindowId(other),
		    Tk_ScreenNumber(other)) == 0) {
		Tcl_AppendResult(interp,
			"couldn't send withdraw message to window manager",
			NULL);
		return TCL_ERROR;
	    }
	}
	return TCL_OK;
    }
    }
    return TCL_OK;
}

/*
 * Hints recorded for an X window manager and reported back.
 */

static int
WmHintOption(
    Tcl_Interp *interp,
    Tk_Window mainWin,
    TkWindow *winPtr,
    int option,
    int argc,
    const char **argv)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    char buffer[64];

    switch (option) {
    case OPT_FOCUSMODEL: {
	size_t length;

	if (argc == 3) {
	    Tcl_AppendResult(interp, wmPtr->hints.input ? "passive" : "active",
		    NULL);
	    return TCL_OK;
	}
	length = strlen(argv[3]);
	if (length > 0 && argv[3][0] == 'a'
		&& strncmp(argv[3], "active", length) == 0) {
	    wmPtr->hints.input = False;
	} else if (length > 0 && argv[3][0] == 'p'
		&& strncmp(argv[3], "passive", length) == 0) {
	    wmPtr->hints.input = True;
	} else {
	    Tcl_AppendResult(interp, "bad argument \"", argv[3],
		    "\": must be active or passive", NULL);
	    return TCL_ERROR;
	}
	return TCL_OK;
    }

    case OPT_ICONBITMAP:
    case OPT_ICONMASK: {
	long hint = option == OPT_ICONBITMAP ? IconPixmapHint : IconMaskHint;
	Pixmap *pixmapPtr = option == OPT_ICONBITMAP
		? &wmPtr->hints.icon_pixmap : &wmPtr->hints.icon_mask;
	Pixmap pixmap;

	if (argc == 3) {
	    if (wmPtr->hints.flags & hint) {
		Tcl_AppendResult(interp,
			Tk_NameOfBitmap(winPtr->display, *pixmapPtr), NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    if (wmPtr->hints.flags & hint) {
		Tk_FreeBitmap(winPtr->display, *pixmapPtr);
	    }
	    wmPtr->hints.flags &= ~hint;
	    return TCL_OK;
	}
	pixmap = Tk_GetBitmap(interp, option == OPT_ICONBITMAP
		? (Tk_Window) winPtr : mainWin, Tk_GetUid(argv[3]));
	if (pixmap == None) {
	    return TCL_ERROR;
	}
	if (wmPtr->hints.flags & hint) {
	    Tk_FreeBitmap(winPtr->display, *pixmapPtr);
	}
	*pixmapPtr = pixmap;
	wmPtr->hints.flags |= hint;
	return TCL_OK;
    }

    case OPT_ICONNAME:
	if (argc == 3) {
	    Tcl_AppendResult(interp,
		    wmPtr->iconName != NULL ? wmPtr->iconName : "", NULL);
	    return TCL_OK;
	}
	wmPtr->iconName = Tk_GetUid(argv[3]);
	if (MappedBefore(wmPtr)) {
	    XSetIconName(winPtr->display, winPtr->window, wmPtr->iconName);
	}
	return TCL_OK;

    case OPT_ICONPOSITION: {
	int x, y;

	if (argc == 3) {
	    if (wmPtr->hints.flags & IconPositionHint) {
		snprintf(buffer, sizeof(buffer), "%d %d", wmPtr->hints.icon_x,
			wmPtr->hints.icon_y);
		Tcl_AppendResult(interp, buffer, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    wmPtr->hints.flags &= ~IconPositionHint;
	    return TCL_OK;
	}
	if (Tcl_GetInt(interp, argv[3], &x) != TCL_OK
		|| Tcl_GetInt(interp, argv[4], &y) != TCL_OK) {
	    return TCL_ERROR;
	}
	wmPtr->hints.icon_x = x;
	wmPtr->hints.icon_y = y;
	wmPtr->hints.flags |= IconPositionHint;
	return TCL_OK;
    }

    case OPT_CLIENT:
	if (argc == 3) {
	    if (wmPtr->clientMachine != NULL) {
		Tcl_AppendResult(interp, wmPtr->clientMachine, NULL);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    if (wmPtr->clientMachine != NULL) {
		ckfree(wmPtr->clientMachine);
		wmPtr->clientMachine = NULL;
		if (MappedBefore(wmPtr)) {
		    XDeleteProperty(winPtr->display, winPtr->window,
			    Tk_InternAtom((Tk_Window) winPtr,
			    "WM_CLIENT_MACHINE"));
		}
	    }
	    return TCL_OK;
	}
	if (wmPtr->clientMachine != NULL) {
	    ckfree(wmPtr->clientMachine);
	}
	wmPtr->clientMachine = (char *) ckalloc(strlen(argv[3]) + 1);
	strcpy(wmPtr->clientMachine, argv[3]);
	if (MappedBefore(wmPtr)) {
	    XTextProperty property;

	    if (XStringListToTextProperty(&wmPtr->clientMachine, 1,
		    &property) != 0) {
		XSetWMClientMachine(winPtr->display, winPtr->window,
			&property);
		XFree(property.value);
	    }
	}
	return TCL_OK;

    case OPT_COMMAND: {
	int cmdArgc;
	const char **cmdArgv;

	if (argc == 3) {
	    if (wmPtr->cmdArgv != NULL) {
		Tcl_SetResult(interp, Tcl_Merge(wmPtr->cmdArgc,
			wmPtr->cmdArgv), TCL_DYNAMIC);
	    }
	    return TCL_OK;
	}
	if (*argv[3] == '\0') {
	    if (wmPtr->cmdArgv != NULL) {
		ckfree(wmPtr->cmdArgv);
		wmPtr->cmdArgv = NULL;
		if (MappedBefore(wmPtr)) {
		    XDeleteProperty(winPtr->display, winPtr->window,
			    Tk_InternAtom((Tk_Window) winPtr, "WM_COMMAND"));
		}
	    }
	    return TCL_OK;
	}
	if (Tcl_SplitList(interp, argv[3], &cmdArgc, &cmdArgv) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (wmPtr->cmdArgv != NULL) {
	    ckfree(wmPtr->cmdArgv);
	}
	wmPtr->cmdArgc = cmdArgc;
	wmPtr->cmdArgv = cmdArgv;
	if (MappedBefore(wmPtr)) {
	    XSetCommand(winPtr->display, winPtr->window, (char **) cmdArgv,
		    cmdArgc);
	}
	return TCL_OK;
    }
    }
    return TCL_OK;
}

static int
WmProtocolOption(
    Tcl_Interp *interp,
    TkWindow *winPtr,
    int argc,
    const char **argv)
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    ProtocolHandler *protPtr, *prevPtr;
    Atom protocol;

    if (argc == 3) {
	for (protPtr = wmPtr->protPtr; protPtr != NULL;
		protPtr = protPtr->nextPtr) {
	    Tcl_AppendElement(interp,
		    Tk_GetAtomName((Tk_Window) winPtr, protPtr->protocol));
	}
	return TCL_OK;
    }
    protocol = Tk_InternAtom((Tk_Window) winPtr, argv[3]);
    if (argc == 4) {
	for (protPtr = wmPtr->protPtr; protPtr != NULL;
		protPtr = protPtr->nextPtr) {
	    if (protPtr->protocol == protocol) {
		Tcl_AppendResult(interp, protPtr->command, NULL);
		break;
	    }
	}
	return TCL_OK;
    }
    for (protPtr = wmPtr->protPtr, prevPtr = NULL; protPtr != NULL;
	    prevPtr = protPtr, protPtr = protPtr->nextPtr) {
	if (protPtr->protocol == protocol) {
	    if (prevPtr == NULL) {
		wmPtr->protPtr = protPtr->nextPtr;
	    } else {
		prevPtr->nextPtr = protPtr->nextPtr;
	    }
	    Tcl_EventuallyFree(protPtr, TCL_DYNAMIC);
	    break;
	}
    }
    if (*argv[4] != '\0') {
	size_t length = strlen(argv[4]);

	protPtr = (ProtocolHandler *) ckalloc(
		offsetof(ProtocolHandler, command) + length + 1);
	protPtr->protocol = protocol;
	protPtr->nextPtr = wmPtr->protPtr;
	protPtr->interp = interp;
	memcpy(protPtr->command, argv[4], length + 1);
	wmPtr->protPtr = protPtr;
    }
    return TCL_OK;
}

static int
WmColormapWindowsOption(
    Tcl_Interp *interp,
    Tk_Window mainWin,
    TkWindow *winPtr,
    int argc,
    const char **argv)
{
    TkWindow **cmapList;
    int windowArgc;
    const char **windowArgv;

    if (argc == 3) {
	int count;

	Tk_MakeWindowExist((Tk_Window) winPtr);
	count = TkOS2WmGetColormapWindows(winPtr, &cmapList);
	for (int i = 0; i < count; i++) {
	    Tcl_AppendElement(interp, cmapList[i]->pathName);
	}
	return TCL_OK;
    }
    if (Tcl_SplitList(interp, argv[3], &windowArgc, &windowArgv) != TCL_OK) {
	return TCL_ERROR;
    }
    cmapList = (TkWindow **) ckalloc((windowArgc + 1) * sizeof(TkWindow *));
    for (int i = 0; i < windowArgc; i++) {
	TkWindow *otherPtr = (TkWindow *) Tk_NameToWindow(interp,
		windowArgv[i], mainWin);

	if (otherPtr == NULL) {
	    ckfree(cmapList);
	    ckfree(windowArgv);
	    return TCL_ERROR;
	}
	if (otherPtr->window == None) {
	    Tk_MakeWindowExist((Tk_Window) otherPtr);
	}
	cmapList[i] = otherPtr;
    }
    ckfree(windowArgv);
    TkOS2WmSetColormapWindows(winPtr, cmapList, windowArgc);
    return TCL_OK;
}

static int
Tk_WmCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int argc,
    const char **argv)
{
    Tk_Window mainWin = (Tk_Window) clientData;
    TkWindow *winPtr;
    struct TkWmInfo *wmPtr;
    int option;

    if (argc < 2) {
	goto wrongArgs;
    }
    if (MatchOption(argv[1], "tracing", 3)) {
	if (argc == 2) {
	    Tcl_AppendResult(interp, wmTracing ? "on" : "off", NULL);
	    return TCL_OK;
	}
	if (argc == 3) {
	    return Tcl_GetBoolean(interp, argv[2], &wmTracing);
	}
	Tcl_AppendResult(interp, "wrong # arguments: must be \"", argv[0],
		" tracing ?boolean?\"", NULL);
	return TCL_ERROR;
    }
    if (argc < 3) {
	goto wrongArgs;
    }
    winPtr = (TkWindow *) Tk_NameToWindow(interp, argv[2], mainWin);
    if (winPtr == NULL) {
	return TCL_ERROR;
    }
    if (!(winPtr->flags & TK_TOP_LEVEL) || winPtr->wmInfoPtr == NULL) {
	Tcl_AppendResult(interp, "window \"", winPtr->pathName,
		"\" isn't a top-level window", NULL);
	return TCL_ERROR;
    }
    wmPtr = winPtr->wmInfoPtr;

    for (option = 0; option < OPT_COUNT; option++) {
	if (MatchOption(argv[1], wmOptions[option].name,
		wmOptions[option].minimum)) {
	    break;
	}
    }
    if (option == OPT_COUNT) {
	Tcl_AppendResult(interp, "unknown or ambiguous option \"", argv[1],
		"\": must be aspect, client, command, deiconify, focusmodel, "
		"frame, geometry, grid, group, iconbitmap, iconify, iconmask, "
		"iconname, iconposition, iconwindow, maxsize, minsize, "
		"overrideredirect, positionfrom, protocol, resizable, sizefrom, "
		"state, title, tracing, transient, or withdraw", NULL);
	return TCL_ERROR;
    }
    if (argc > 7 || !(wmCounts[option] & (1 << (argc - 3)))) {
	Tcl_AppendResult(interp, "wrong # arguments: must be \"", argv[0], " ",
		wmOptions[option].usage, "\"", NULL);
	return TCL_ERROR;
    }

    switch (option) {
    case OPT_GEOMETRY:
    case OPT_GRID:
    case OPT_ASPECT:
    case OPT_MAXSIZE:
    case OPT_MINSIZE:
    case OPT_RESIZABLE:
    case OPT_POSITIONFROM:
    case OPT_SIZEFROM:
	return WmGeometryOption(interp, winPtr, option, argc, argv);
    case OPT_ICONIFY:
    case OPT_DEICONIFY:
    case OPT_WITHDRAW:
    case OPT_STATE:
	return WmStateOption(interp, winPtr, option, argv);
    case OPT_GROUP:
    case OPT_TRANSIENT:
    case OPT_ICONWINDOW:
	return WmRelationOption(interp, mainWin, winPtr, option, argc, argv);
    case OPT_FOCUSMODEL:
    case OPT_ICONBITMAP:
    case OPT_ICONMASK:
    case OPT_ICONNAME:
    case OPT_ICONPOSITION:
    case OPT_CLIENT:
    case OPT_COMMAND:
	return WmHintOption(interp, mainWin, winPtr, option, argc, argv);
    case OPT_PROTOCOL:
	return WmProtocolOption(interp, winPtr, argc, argv);
    case OPT_COLORMAPWINDOWS:
	return WmColormapWindowsOption(interp, mainWin, winPtr, argc, argv);
    case OPT_TITLE:
	if (argc == 3) {
	    Tcl_AppendResult(interp, wmPtr->titleUid != NULL
		    ? wmPtr->titleUid : winPtr->nameUid, NULL);
	    return TCL_OK;
	}
	wmPtr->titleUid = Tk_GetUid(argv[3]);
	if (MappedBefore(wmPtr) && wmPtr->reparent != None) {
	    ShowTitle(wmPtr);
	}
	return TCL_OK;
    case OPT_OVERRIDEREDIRECT: {
	int boolean;
	XSetWindowAttributes atts;

	if (argc == 3) {
	    Tcl_AppendResult(interp,
		    winPtr->atts.override_redirect ? "1" : "0", NULL);
	    return TCL_OK;
	}
	if (Tcl_GetBoolean(interp, argv[3], &boolean) != TCL_OK) {
	    return TCL_ERROR;
	}
	atts.override_redirect = boolean ? True : False;
	Tk_ChangeWindowAttributes((Tk_Window) winPtr, CWOverrideRedirect,
		&atts);
	return TCL_OK;
    }
    case OPT_FRAME: {
	char buffer[32];
	Window window = wmPtr->reparent != None ? wmPtr->reparent
		: winPtr->window;

	snprintf(buffer, sizeof(buffer), "0x%lx", (unsigned long) window);
	Tcl_AppendResult(interp, buffer, NULL);
	return TCL_OK;
    }
    }
    return TCL_OK;

  wrongArgs:
    Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
	    " option window ?arg ...?\"", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_WmObjCmd --
 *
 *	The wm command as Tk 8.6 registers it.  The options its script
 *	library and dialogs use beyond the classic ones (attributes,
 *	stackorder, iconphoto, manage and forget) are answered here; the
 *	others go to Tk_WmCmd.
 *
 *----------------------------------------------------------------------
 */

static const char *const attributeNames[] = {
    "-alpha", "-fullscreen", "-toolwindow", "-topmost", "-type", "-zoomed",
    NULL
};
enum { ATT_ALPHA, ATT_FULLSCREEN, ATT_TOOLWINDOW, ATT_TOPMOST, ATT_TYPE,
       ATT_ZOOMED };

static Tcl_Obj *
AttributeValue(
    struct TkWmInfo *wmPtr,
    int attribute)
{
    Tcl_Obj *valuePtr = NULL;
    Tcl_Obj *keyPtr;

    if (attribute == ATT_ZOOMED && wmPtr->reparent != None) {
	SWP swp;

	return Tcl_NewIntObj(WinQueryWindowPos(FrameHandle(wmPtr), &swp)
		&& (swp.fl & SWP_MAXIMIZE));
    }
    keyPtr = Tcl_NewStringObj(attributeNames[attribute], -1);
    if (wmPtr->attributes != NULL) {
	Tcl_DictObjGet(NULL, wmPtr->attributes, keyPtr, &valuePtr);
    }
    Tcl_DecrRefCount(keyPtr);
    if (valuePtr != NULL) {
	return valuePtr;
    }
    switch (attribute) {
    case ATT_ALPHA:
	return Tcl_NewDoubleObj(1.0);
    case ATT_TYPE:
	return Tcl_NewObj();
    default:
	return Tcl_NewIntObj(0);
    }
}

static int
WmAttributesCmd(
    Tcl_Interp *interp,
    TkWindow *winPtr,
    int objc,
    Tcl_Obj *const objv[])
{
    struct TkWmInfo *wmPtr = winPtr->wmInfoPtr;
    Tcl_Obj *values[6];
    int attributes[6];
    int count = 0;

    if (objc == 3) {
	Tcl_Obj *resultPtr = Tcl_NewObj();

	for (int i = 0; attributeNames[i] != NULL; i++) {
	    Tcl_ListObjAppendElement(NULL, resultPtr,
		    Tcl_NewStringObj(attributeNames[i], -1));
	    Tcl_ListObjAppendElement(NULL, resultPtr,
		    AttributeValue(wmPtr, i));
	}
	Tcl_SetObjResult(interp, resultPtr);
	return TCL_OK;
    }
    if (objc == 4) {
	int attribute;

	if (Tcl_GetIndexFromObj(interp, objv[3], attributeNames, "attribute",
		0, &attribute) != TCL_OK) {
	    return TCL_ERROR;
	}
	Tcl_SetObjResult(interp, AttributeValue(wmPtr, attribute));
	return TCL_OK;
    }
    if (objc % 2 == 0 || objc > 3 + 2 * 6) {
	Tcl_WrongNumArgs(interp, 2, objv, "window"
		" ?-alpha ?double?? ?-fullscreen ?boolean??"
		" ?-toolwindow ?boolean?? ?-topmost ?boolean??"
		" ?-type ?list?? ?-zoomed ?boolean??");
	return TCL_ERROR;
    }

    /*
     * Every value is checked before any is stored.
     */

    for (int i = 3; i < objc; i += 2, count++) {
	Tcl_Obj *valuePtr = objv[i + 1];

	if (Tcl_GetIndexFromObj(interp, objv[i], attributeNames, "attribute",
		0, &attributes[count]) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (attributes[count] == ATT_ALPHA) {
	    double alpha;

	    if (Tcl_GetDoubleFromObj(interp, valuePtr, &alpha) != TCL_OK) {
		return TCL_ERROR;
	    }
	    valuePtr = Tcl_NewDoubleObj(alpha < 0.0 ? 0.0
		    : alpha > 1.0 ? 1.0 : alpha);
	} else if (attributes[count] == ATT_TYPE) {
	    int length;

	    if (Tcl_ListObjLength(interp, valuePtr, &length) != TCL_OK) {
		return TCL_ERROR;
	    }
	} else {
	    int boolean;

	    if (Tcl_GetBooleanFromObj(interp, valuePtr, &boolean) != TCL_OK) {
		return TCL_ERROR;
	    }
	    valuePtr = Tcl_NewIntObj(boolean);
	}
	values[count] = valuePtr;
    }

    if (wmPtr->attributes == NULL) {
	wmPtr->attributes = Tcl_NewDictObj();
	Tcl_IncrRefCount(wmPtr->attributes);
    }
    for (int i = 0; i < count; i++) {
	int on = 0;

	Tcl_DictObjPut(NULL, wmPtr->attributes,
		Tcl_NewStringObj(attributeNames[attributes[i]], -1), values[i]);
	if (attributes[i] == ATT_TOPMOST || attributes[i] == ATT_ZOOMED) {
	    Tcl_GetBooleanFromObj(NULL, values[i], &on);
	}
	if (wmPtr->reparent == None) {
	    continue;
	}
	if (attributes[i] == ATT_TOPMOST && on) {
	    SetFramePos(wmPtr, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
	} else if (attributes[i] == ATT_ZOOMED) {
	    WinSendMsg(FrameHandle(wmPtr), WM_SYSCOMMAND,
		    MPFROMSHORT(on ? SC_MAXIMIZE : SC_RESTORE), MPVOID);
	}
    }
    return TCL_OK;
}

static int
WmStackorderCmd(
    Tcl_Interp *interp,
    Tk_Window mainWin,
    TkWindow *winPtr,
    int objc,
    Tcl_Obj *const objv[])
{
    static const char *const relations[] = {"isabove", "isbelow", NULL};
    TkWindow **windows, *otherPtr;
    int relation, index1 = -1, index2 = -1;

    if (objc != 3 && objc != 5) {
	Tcl_WrongNumArgs(interp, 2, objv, "window ?isabove|isbelow window?");
	return TCL_ERROR;
    }
    if (objc == 3) {
	Tcl_Obj *resultPtr = Tcl_NewObj();

	windows = TkWmStackorderToplevel(winPtr);
	for (TkWindow **p = windows; *p != NULL; p++) {
	    Tcl_ListObjAppendElement(NULL, resultPtr,
		    Tcl_NewStringObj((*p)->pathName, -1));
	}
	ckfree(windows);
	Tcl_SetObjResult(interp, resultPtr);
	return TCL_OK;
    }
    otherPtr = (TkWindow *) Tk_NameToWindow(interp, Tcl_GetString(objv[4]),
	    mainWin);
    if (otherPtr == NULL) {
	return TCL_ERROR;
    }
    if (!(otherPtr->flags & TK_TOP_LEVEL)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"window \"%s\" isn't a top-level window", otherPtr->pathName));
	return TCL_ERROR;
    }
    if (!Tk_IsMapped((Tk_Window) winPtr)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("window \"%s\" isn't mapped",
		winPtr->pathName));
	return TCL_ERROR;
    }
    if (!Tk_IsMapped((Tk_Window) otherPtr)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("window \"%s\" isn't mapped",
		otherPtr->pathName));
	return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[3], relations, "argument", 0,
	    &relation) != TCL_OK) {
	return TCL_ERROR;
    }
    windows = TkWmStackorderToplevel(winPtr->mainPtr->winPtr);
    for (int i = 0; windows[i] != NULL; i++) {
	if (windows[i] == winPtr) {
	    index1 = i;
	}
	if (windows[i] == otherPtr) {
	    index2 = i;
	}
    }
    ckfree(windows);
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(relation == 0
	    ? index1 > index2 : index1 < index2));
    return TCL_OK;
}

static int
WmIconphotoCmd(
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    int first = 3;

    if (objc > 3 && strcmp(Tcl_GetString(objv[3]), "-default") == 0) {
	first = 4;
    }
    if (objc <= first) {
	Tcl_WrongNumArgs(interp, 2, objv,
		"window ?-default? image1 ?image2 ...?");
	return TCL_ERROR;
    }
    for (int i = first; i < objc; i++) {
	if (Tk_FindPhoto(interp, Tcl_GetString(objv[i])) == NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "can't use \"%s\" as iconphoto: not a photo image",
		    Tcl_GetString(objv[i])));
	    return TCL_ERROR;
	}
    }
    return TCL_OK;
}

static int
WmManageCmd(
    Tcl_Interp *interp,
    TkWindow *winPtr,
    int manage,
    int objc,
    Tcl_Obj *const objv[])
{
    if (objc != 3) {
	Tcl_WrongNumArgs(interp, 2, objv, "window");
	return TCL_ERROR;
    }
    if (manage) {
	if (winPtr->flags & TK_TOP_LEVEL) {
	    return TCL_OK;
	}
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"can't manage \"%s\": only toplevels have frames here",
		winPtr->pathName));
	return TCL_ERROR;
    }
    if (!(winPtr->flags & TK_TOP_LEVEL)) {
	return TCL_OK;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
	    "can't forget \"%s\": a toplevel keeps its frame",
	    winPtr->pathName));
    return TCL_ERROR;
}

int
Tk_WmObjCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    static const WmOption extraOptions[] = {
	{"attributes", 2, NULL}, {"forget", 3, NULL},
	{"iconphoto", 6, NULL}, {"manage", 3, NULL},
	{"stackorder", 4, NULL}, {NULL, 0, NULL}
    };
    enum { EX_ATTRIBUTES, EX_FORGET, EX_ICONPHOTO, EX_MANAGE, EX_STACKORDER };
    Tk_Window mainWin = (Tk_Window) clientData;
    const char **argv;
    int extra = -1, result;

    if (objc >= 2) {
	for (int i = 0; extraOptions[i].name != NULL; i++) {
	    if (MatchOption(Tcl_GetString(objv[1]), extraOptions[i].name,
		    extraOptions[i].minimum)) {
		extra = i;
		break;
	    }
	}
    }
    if (extra >= 0 && objc >= 3) {
	TkWindow *winPtr = (TkWindow *) Tk_NameToWindow(interp,
		Tcl_GetString(objv[2]), mainWin);

	if (winPtr == NULL) {
	    return TCL_ERROR;
	}
	if (extra == EX_MANAGE || extra == EX_FORGET) {
	    return WmManageCmd(interp, winPtr, extra == EX_MANAGE, objc, objv);
	}
	if (!(winPtr->flags & TK_TOP_LEVEL) || winPtr->wmInfoPtr == NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "window \"%s\" isn't a top-level window", winPtr->pathName));
	    return TCL_ERROR;
	}
	switch (extra) {
	case EX_ATTRIBUTES:
	    return WmAttributesCmd(interp, winPtr, objc, objv);
	case EX_STACKORDER:
	    return WmStackorderCmd(interp, mainWin, winPtr, objc, objv);
	default:
	    return WmIconphotoCmd(interp, objc, objv);
	}
    }

    argv = (const char **) ckalloc((objc + 1) * sizeof(char *));
    for (int i = 0; i < objc; i++) {
	argv[i] = Tcl_GetString(objv[i]);
    }
    argv[objc] = NULL;
    result = Tk_WmCmd(clientData, interp, objc, argv);
    ckfree(argv);
    return result;
}
