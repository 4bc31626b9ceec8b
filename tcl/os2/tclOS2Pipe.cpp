/*
 * tclOS2Pipe.cpp --
 *
 *	Pipelines of child processes and the "pid" command.  Starting child
 *	processes is not available yet: every attempt fails with ENOSYS.
 */

#include "tclOS2Port.h"

int
TclpCreatePipe(
    TclFile *readPipe,
    TclFile *writePipe)
{
    errno = ENOSYS;
    return 0;
}

int
TclpCreateProcess(
    Tcl_Interp *interp,
    int argc,
    const char **argv,
    TclFile inputFile,
    TclFile outputFile,
    TclFile errorFile,
    Tcl_Pid *pidPtr)
{
    errno = ENOSYS;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("couldn't execute \"%s\": %s",
	    argv[0], Tcl_PosixError(interp)));
    return TCL_ERROR;
}

Tcl_Channel
TclpCreateCommandChannel(
    TclFile readFile,
    TclFile writeFile,
    TclFile errorFile,
    int numPids,
    Tcl_Pid *pidPtr)
{
    return NULL;
}

int
Tcl_CreatePipe(
    Tcl_Interp *interp,
    Tcl_Channel *rchan,
    Tcl_Channel *wchan,
    int flags)
{
    errno = ENOSYS;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("can't create pipe: %s",
	    Tcl_PosixError(interp)));
    return TCL_ERROR;
}

void
TclGetAndDetachPids(
    Tcl_Interp *interp,
    Tcl_Channel chan)
{
}

Tcl_Pid
Tcl_WaitPid(
    Tcl_Pid pid,
    int *statPtr,
    int options)
{
    errno = ECHILD;
    return (Tcl_Pid) -1;
}

void
TclpFinalizePipes(void)
{
}

/*
 * The handle of a channel, for a pipeline's redirections to channels.
 */

TclFile
TclpMakeFile(
    Tcl_Channel channel,
    int direction)
{
    ClientData data;
    HFILE handle;

    if (Tcl_GetChannelHandle(channel, direction, &data) != TCL_OK) {
	return NULL;
    }
    handle = (HFILE) PTR2INT(data);
    return TclOS2MakeFile(handle, TclOS2FileType(handle));
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_PidObjCmd --
 *
 *	"pid": the process id, or the ids of a pipeline channel's stages.
 *
 *----------------------------------------------------------------------
 */

int
Tcl_PidObjCmd(
    ClientData dummy,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    if (objc > 2) {
	Tcl_WrongNumArgs(interp, 1, objv, "?channelId?");
	return TCL_ERROR;
    }
    if (objc == 1) {
	Tcl_SetObjResult(interp, Tcl_NewLongObj((long) getpid()));
	return TCL_OK;
    }
    if (Tcl_GetChannel(interp, TclGetString(objv[1]), NULL) == NULL) {
	return TCL_ERROR;
    }
    return TCL_OK;
}
