/*
 * tkOS2Embed.cpp --
 *
 *	Embedding of windows of other applications, and the windows of
 *	"tk busy".  PM windows of other processes cannot be adopted, so
 *	-use fails and a container never gets a client.  A busy window is
 *	a record in Tk's tree without a PM window: it stands for its area
 *	in Tk, and PM's input goes on to the PM windows beneath it.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkBusy.h"
}

int
TkpUseWindow(
    Tcl_Interp *interp,
    Tk_Window tkwin,
    const char *string)
{
    if (interp != NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"can't embed in window \"%s\": embedding is not supported",
		string));
	Tcl_SetErrorCode(interp, "TK", "EMBED", "UNSUPPORTED", NULL);
    }
    return TCL_ERROR;
}

void
TkpMakeContainer(
    Tk_Window tkwin)
{
    ((TkWindow *) tkwin)->flags |= TK_CONTAINER;
}

TkWindow *
TkpGetOtherWindow(
    TkWindow *winPtr)
{
    return NULL;
}

Window
TkUnixContainerId(
    TkWindow *winPtr)
{
    return None;
}

void
TkpClaimFocus(
    TkWindow *topLevelPtr,
    int force)
{
}

void
TkpRedirectKeyEvent(
    TkWindow *winPtr,
    XEvent *eventPtr)
{
}

int
TkpTestembedCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * The busy window stands in Tk's tree with a record but no PM window.
 */

void
TkpMakeTransparentWindowExist(
    Tk_Window tkwin,
    Window parent)
{
    TkWindow *winPtr = (TkWindow *) tkwin;
    TkOS2Drawable *todPtr;
    int isNew;

    if (winPtr->window != None) {
	return;
    }
    todPtr = (TkOS2Drawable *) calloc(1, sizeof(TkOS2Drawable));
    if (todPtr == NULL) {
	Tcl_Panic("TkpMakeTransparentWindowExist: out of memory");
    }
    todPtr->type = TKOS2_WINDOW;
    todPtr->window.winPtr = winPtr;
    winPtr->window = (Window) todPtr;
    Tcl_SetHashValue(Tcl_CreateHashEntry(&winPtr->dispPtr->winTable,
	    (char *) winPtr->window, &isNew), winPtr);
    winPtr->dirtyAtts = 0;
    winPtr->dirtyChanges = 0;
}

void
TkpCreateBusy(
    Tk_FakeWin *winPtr,
    Tk_Window tkRef,
    Window *parentPtr,
    Tk_Window tkParent,
    TkBusy busy)
{
    *parentPtr = Tk_WindowId(tkParent);
}

void
TkpShowBusyWindow(
    TkBusy busy)
{
    Busy *busyPtr = (Busy *) busy;

    if (busyPtr->tkBusy != NULL) {
	Tk_MapWindow(busyPtr->tkBusy);
	XRaiseWindow(Tk_Display(busyPtr->tkBusy), Tk_WindowId(busyPtr->tkBusy));
    }
}

void
TkpHideBusyWindow(
    TkBusy busy)
{
    Busy *busyPtr = (Busy *) busy;

    if (busyPtr->tkBusy != NULL) {
	Tk_UnmapWindow(busyPtr->tkBusy);
    }
}
