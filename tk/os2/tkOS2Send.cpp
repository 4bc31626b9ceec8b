/*
 * tkOS2Send.cpp --
 *
 *	Application names and the send command.  The system keeps no
 *	registry of interpreters across processes.  PELLAN registers the
 *	names of the applications of its own process, each made unique, and
 *	its "send" reaches those; any other name is unknown.  pellix takes
 *	every name as given and has no "send".
 */

#include "tkOS2Port.h"

#ifdef TK_OS2_VARIANT_A

/*
 * One registered application of the process.
 */

typedef struct RegisteredInterp {
    char *name;			/* unique among the process's applications */
    Tcl_Interp *interp;		/* NULL once the interpreter is deleted */
    TkDisplay *dispPtr;
    struct RegisteredInterp *nextPtr;
} RegisteredInterp;

static RegisteredInterp *registry = NULL;

static RegisteredInterp *
LookUp(
    const char *name)
{
    for (RegisteredInterp *riPtr = registry; riPtr != NULL;
	    riPtr = riPtr->nextPtr) {
	if (riPtr->interp != NULL && strcmp(riPtr->name, name) == 0) {
	    return riPtr;
	}
    }
    return NULL;
}

static void
FreeRegistration(
    char *blockPtr)
{
    ckfree(((RegisteredInterp *) blockPtr)->name);
    ckfree(blockPtr);
}

static void
Unregister(
    RegisteredInterp *riPtr)
{
    for (RegisteredInterp **linkPtr = &registry; *linkPtr != NULL;
	    linkPtr = &(*linkPtr)->nextPtr) {
	if (*linkPtr == riPtr) {
	    *linkPtr = riPtr->nextPtr;
	    break;
	}
    }
    riPtr->interp = NULL;
    Tcl_EventuallyFree(riPtr, FreeRegistration);
}

static void
DeleteProc(
    ClientData clientData)
{
    Unregister((RegisteredInterp *) clientData);
}

/*
 *----------------------------------------------------------------------
 *
 * SendObjCmd --
 *
 *	send ?-async? ?-displayof window? ?--? app command ?arg ...?: the
 *	command, its words joined with spaces, evaluated in the application
 *	of that name at global level; its result, or its error with its
 *	errorInfo and errorCode, comes back.  -async discards the result.
 *
 *----------------------------------------------------------------------
 */

static int
SendObjCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    static const char *const sendOptions[] = {
	"-async", "-displayof", "--", NULL
    };
    enum { SEND_ASYNC, SEND_DISPLAYOF, SEND_LAST };
    RegisteredInterp *riPtr;
    Tcl_Interp *localInterp;
    Tk_Window tkwin = Tk_MainWindow(interp);
    const char *destName;
    int async = 0, i, index, result;

    for (i = 1; i < objc - 1; ) {
	if (Tcl_GetString(objv[i])[0] != '-') {
	    break;
	}
	if (Tcl_GetIndexFromObjStruct(interp, objv[i], sendOptions,
		sizeof(char *), "option", 0, &index) != TCL_OK) {
	    return TCL_ERROR;
	}
	if (index == SEND_ASYNC) {
	    async = 1;
	    i++;
	} else if (index == SEND_DISPLAYOF) {
	    tkwin = Tk_NameToWindow(interp, Tcl_GetString(objv[i + 1]),
		    tkwin);
	    if (tkwin == NULL) {
		return TCL_ERROR;
	    }
	    i += 2;
	} else {
	    i++;
	    break;
	}
    }
    if (objc < i + 2) {
	Tcl_WrongNumArgs(interp, 1, objv,
		"?-option value ...? interpName arg ?arg ...?");
	return TCL_ERROR;
    }
    destName = Tcl_GetString(objv[i]);
    riPtr = LookUp(destName);
    if (riPtr == NULL || tkwin == NULL
	    || riPtr->dispPtr != ((TkWindow *) tkwin)->dispPtr) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"no application named \"%s\"", destName));
	Tcl_SetErrorCode(interp, "TK", "LOOKUP", "APPLICATION", destName,
		NULL);
	return TCL_ERROR;
    }

    Tcl_Preserve(riPtr);
    localInterp = riPtr->interp;
    Tcl_Preserve(localInterp);
    if (i + 1 == objc - 1) {
	result = Tcl_EvalObjEx(localInterp, objv[i + 1], TCL_EVAL_GLOBAL);
    } else {
	Tcl_Obj *scriptPtr = Tcl_ConcatObj(objc - i - 1, objv + i + 1);

	Tcl_IncrRefCount(scriptPtr);
	result = Tcl_EvalObjEx(localInterp, scriptPtr, TCL_EVAL_GLOBAL);
	Tcl_DecrRefCount(scriptPtr);
    }
    if (interp != localInterp) {
	if (result == TCL_ERROR) {
	    Tcl_Obj *errorObjPtr;

	    Tcl_ResetResult(interp);
	    Tcl_AddErrorInfo(interp, Tcl_GetVar2(localInterp, "errorInfo",
		    NULL, TCL_GLOBAL_ONLY));
	    errorObjPtr = Tcl_GetVar2Ex(localInterp, "errorCode", NULL,
		    TCL_GLOBAL_ONLY);
	    if (errorObjPtr != NULL) {
		Tcl_SetObjErrorCode(interp, errorObjPtr);
	    }
	}
	Tcl_SetObjResult(interp, Tcl_GetObjResult(localInterp));
	Tcl_ResetResult(localInterp);
    }
    if (async && result != TCL_ERROR) {
	Tcl_ResetResult(interp);
    }
    Tcl_Release(localInterp);
    Tcl_Release(riPtr);
    return result;
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_SetAppName --
 *
 *	Registers the application under the name, or under "name #2",
 *	"name #3" ... when another application of the process has it, makes
 *	its "send" command the first time, and returns the name used.
 *
 *----------------------------------------------------------------------
 */

const char *
Tk_SetAppName(
    Tk_Window tkwin,
    const char *name)
{
    TkWindow *winPtr = (TkWindow *) tkwin;
    Tcl_Interp *interp = winPtr->mainPtr->interp;
    RegisteredInterp *riPtr = NULL;
    Tcl_DString unique;

    for (RegisteredInterp *p = registry; p != NULL; p = p->nextPtr) {
	if (p->interp == interp) {
	    riPtr = p;
	}
    }
    if (riPtr != NULL && strcmp(riPtr->name, name) == 0) {
	return riPtr->name;
    }
    Tcl_DStringInit(&unique);
    Tcl_DStringAppend(&unique, name, -1);
    for (int i = 2; ; i++) {
	RegisteredInterp *otherPtr = LookUp(Tcl_DStringValue(&unique));

	if (otherPtr == NULL || otherPtr == riPtr) {
	    break;
	}
	Tcl_DStringSetLength(&unique, 0);
	Tcl_DStringAppend(&unique, name, -1);
	Tcl_DStringAppend(&unique, " #", 2);
	char number[16];
	snprintf(number, sizeof(number), "%d", i);
	Tcl_DStringAppend(&unique, number, -1);
    }
    if (riPtr == NULL) {
	riPtr = (RegisteredInterp *) ckalloc(sizeof(RegisteredInterp));
	riPtr->interp = interp;
	riPtr->dispPtr = winPtr->dispPtr;
	riPtr->nextPtr = registry;
	registry = riPtr;
	Tcl_CreateObjCommand(interp, "send", SendObjCmd, riPtr, DeleteProc);
	if (Tcl_IsSafe(interp)) {
	    Tcl_HideCommand(interp, "send", "send");
	}
    } else {
	ckfree(riPtr->name);
    }
    riPtr->name = (char *) ckalloc(Tcl_DStringLength(&unique) + 1);
    strcpy(riPtr->name, Tcl_DStringValue(&unique));
    Tcl_DStringFree(&unique);
    return riPtr->name;
}

/*
 * winfo interps: the applications of the process on this display.
 */

int
TkGetInterpNames(
    Tcl_Interp *interp,
    Tk_Window tkwin)
{
    Tcl_Obj *resultPtr = Tcl_NewObj();

    for (RegisteredInterp *riPtr = registry; riPtr != NULL;
	    riPtr = riPtr->nextPtr) {
	if (riPtr->interp != NULL
		&& riPtr->dispPtr == ((TkWindow *) tkwin)->dispPtr) {
	    Tcl_ListObjAppendElement(NULL, resultPtr,
		    Tcl_NewStringObj(riPtr->name, -1));
	}
    }
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

/*
 * The display closes: its applications' names go (their "send" commands
 * then find nobody).
 */

void
TkSendCleanup(
    TkDisplay *dispPtr)
{
    for (RegisteredInterp *riPtr = registry; riPtr != NULL;
	    riPtr = riPtr->nextPtr) {
	if (riPtr->dispPtr == dispPtr) {
	    riPtr->dispPtr = NULL;
	}
    }
}

#else /* pellix */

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

#endif

/*
 * Tk's test command for send, which only X11 builds have.
 */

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
