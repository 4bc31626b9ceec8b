/*
 * tkOS2Clipboard.cpp --
 *
 *	Selections.  Tk serves its own clipboard and selections by itself;
 *	the exchange with PM's clipboard comes with the clipboard code, and
 *	until then a selection owned outside this application does not
 *	exist.
 */

#include "tkOS2Port.h"

int
TkSelGetSelection(
    Tcl_Interp *interp,
    Tk_Window tkwin,
    Atom selection,
    Atom target,
    Tk_GetSelProc *proc,
    ClientData clientData)
{
    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
	    "%s selection doesn't exist or form \"%s\" not defined",
	    Tk_GetAtomName(tkwin, selection), Tk_GetAtomName(tkwin, target)));
    return TCL_ERROR;
}

int
XSetSelectionOwner(
    Display *display,
    Atom selection,
    Window owner,
    Time time)
{
    TkOS2CountRequest(display);
    return 0;
}

void
TkSelEventProc(
    Tk_Window tkwin,
    XEvent *eventPtr)
{
}

void
TkSelPropProc(
    XEvent *eventPtr)
{
}

/*
 * Called as the display closes: the hidden window that owns Tk's
 * clipboard goes.
 */

void
TkClipCleanup(
    TkDisplay *dispPtr)
{
    if (dispPtr->clipWindow != NULL) {
	Tk_DeleteSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom,
		dispPtr->applicationAtom);
	Tk_DeleteSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom,
		dispPtr->windowAtom);
	Tk_DestroyWindow(dispPtr->clipWindow);
	Tcl_Release(dispPtr->clipWindow);
	dispPtr->clipWindow = NULL;
    }
}
