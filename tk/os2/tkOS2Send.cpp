/*
 * tkOS2Send.cpp --
 *
 *	Application names and the send command.  The system offers no
 *	registry of interpreters across processes: every name is taken as
 *	given and no other interpreter is known.
 */

#include "tkOS2Port.h"

const char *
Tk_SetAppName(
    Tk_Window tkwin,
    const char *name)
{
    return name;
}

int
TkGetInterpNames(
    Tcl_Interp *interp,
    Tk_Window tkwin)
{
    Tcl_ResetResult(interp);
    return TCL_OK;
}

void
TkSendCleanup(
    TkDisplay *dispPtr)
{
}

int
TkpTestsendCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj("send is not supported", -1));
    return TCL_ERROR;
}
