/*
 * tclOS2Load.cpp --
 *
 *	Loading of DLLs for the "load" command.  Every module loaded stays
 *	loaded, in a list that the library frees, newest first, when it is
 *	itself unloaded.
 */

#include "tclOS2Port.h"

typedef struct LibraryList {
    HMODULE handle;
    struct LibraryList *nextPtr;
} LibraryList;

static LibraryList *libraryList;

static void *FindSymbol(Tcl_Interp *interp, Tcl_LoadHandle loadHandle,
	const char *symbol);
static void UnloadFile(Tcl_LoadHandle loadHandle);

/*
 *----------------------------------------------------------------------
 *
 * TclOS2LoadLibrary --
 *
 *	Loads a module (a name or a path) for the lifetime of the library.
 *	Returns its handle, or 0.
 *
 *----------------------------------------------------------------------
 */

TCLOS2_EXPORT HMODULE
TclOS2LoadLibrary(
    const char *name)
{
    char loadError[256];
    HMODULE handle;
    LibraryList *nodePtr;

    if (DosLoadModule(loadError, sizeof(loadError), name, &handle)
	    != NO_ERROR) {
	return NULLHANDLE;
    }
    nodePtr = (LibraryList *) malloc(sizeof(LibraryList));
    if (nodePtr == NULL) {
	DosFreeModule(handle);
	return NULLHANDLE;
    }
    nodePtr->handle = handle;
    nodePtr->nextPtr = libraryList;
    libraryList = nodePtr;
    return handle;
}

void
UnloadLibraries(void)
{
    while (libraryList != NULL) {
	LibraryList *nodePtr = libraryList;

	DosFreeModule(nodePtr->handle);
	libraryList = nodePtr->nextPtr;
	free(nodePtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TclpDlopen --
 *
 *	The native file system's load: the file by its native name, or, for
 *	a bare module name, wherever the system searches modules.  Any
 *	failure reads "file not found".
 *
 *----------------------------------------------------------------------
 */

int
TclpDlopen(
    Tcl_Interp *interp,
    Tcl_Obj *pathPtr,
    Tcl_LoadHandle *loadHandle,
    Tcl_FSUnloadFileProc **unloadProcPtr,
    int flags)
{
    const char *native = (const char *) Tcl_FSGetNativePath(pathPtr);
    const char *fileName = TclGetString(pathPtr);
    HMODULE handle = NULLHANDLE;
    Tcl_LoadHandle newHandle;

    if (native != NULL) {
	handle = TclOS2LoadLibrary(native);
    }
    if (handle == NULLHANDLE && strpbrk(fileName, "/\\:") == NULL) {
	Tcl_DString ds;

	if (TclOS2ExternalName(fileName, -1, &ds) != NULL) {
	    handle = TclOS2LoadLibrary(Tcl_DStringValue(&ds));
	    Tcl_DStringFree(&ds);
	}
    }
    if (handle == NULLHANDLE) {
	/*
	 * Not EXDEV, which would send the generic code to copying the file
	 * elsewhere.
	 */

	errno = ENOENT;
	if (interp != NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "couldn't load file \"%s\": file not found", fileName));
	}
	return TCL_ERROR;
    }
    newHandle = (Tcl_LoadHandle) ckalloc(sizeof(*newHandle));
    newHandle->clientData = (ClientData) handle;
    newHandle->findSymbolProcPtr = FindSymbol;
    newHandle->unloadFileProcPtr = UnloadFile;
    *loadHandle = newHandle;
    *unloadProcPtr = UnloadFile;
    return TCL_OK;
}

/*
 * A procedure by its name, else by the name with a leading underscore;
 * NULL when neither is exported, with a message when there is an
 * interpreter (the generic code reports only that message).
 */

static void *
FindSymbol(
    Tcl_Interp *interp,
    Tcl_LoadHandle loadHandle,
    const char *symbol)
{
    HMODULE handle = (HMODULE) loadHandle->clientData;
    PFN proc = NULL;
    Tcl_DString ds;

    Tcl_UtfToExternalDString(NULL, symbol, -1, &ds);
    if (DosQueryProcAddr(handle, 0, Tcl_DStringValue(&ds), &proc)
	    != NO_ERROR) {
	Tcl_DString underscored;

	Tcl_DStringInit(&underscored);
	Tcl_DStringAppend(&underscored, "_", 1);
	Tcl_DStringAppend(&underscored, Tcl_DStringValue(&ds), -1);
	if (DosQueryProcAddr(handle, 0, Tcl_DStringValue(&underscored), &proc)
		!= NO_ERROR) {
	    proc = NULL;
	}
	Tcl_DStringFree(&underscored);
    }
    Tcl_DStringFree(&ds);
    if (proc == NULL && interp != NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot find symbol \"%s\"",
		symbol));
	Tcl_SetErrorCode(interp, "TCL", "LOOKUP", "LOAD_SYMBOL", symbol,
		NULL);
    }
    return (void *) proc;
}

/*
 * The module stays loaded until the library terminates.
 */

static void
UnloadFile(
    Tcl_LoadHandle loadHandle)
{
    ckfree(loadHandle);
}

int
TclGuessPackageName(
    const char *fileName,
    Tcl_DString *bufPtr)
{
    return 0;
}

/*
 * Modules are loaded from the native file system only.
 */

Tcl_Obj *
TclpTempFileNameForLibrary(
    Tcl_Interp *interp,
    Tcl_Obj *pathPtr)
{
    if (interp != NULL) {
	Tcl_SetObjResult(interp, Tcl_NewStringObj(
		"couldn't load from current filesystem", -1));
    }
    return NULL;
}
