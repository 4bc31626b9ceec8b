/*
 * tclOS2Init.cpp --
 *
 *	The Tcl library's place in an OS/2 process: its load and unload
 *	entry, the shell's PM anchor block and message queue, the platform
 *	variables of every interpreter and the commands the layer puts in
 *	place of generic ones (cd to a drive alone, glob, info
 *	sharedlibextension), the search for init.tcl, the process
 *	environment, the encodings, the startup script and start-up file of
 *	a main program, and the last step of exit.
 */

#include "tclOS2Port.h"
#include "os2dll.h"

/*
 * The library's module handle and the shell's PM pair.
 */

static HMODULE tclInstance;
HAB hab;
HMQ hmq;

/*
 * The system's maximum path length, filled for every interpreter.
 */

ULONG maxPath = CCHMAXPATH;

static const char *const processors[] = {"intel", "ppc"};

/*
 * The script that Tcl_Init evaluates before it calls tclInit: it defines
 * tclInit, which finds and sources init.tcl.  A library named relative to
 * the current directory is tried after the one beside the programs where
 * that exists, so that a start in a large directory does not search it
 * first.
 */

static const char initScript[] =
"proc tclInit {} {\n"
"    global tcl_library tcl_version tcl_patchLevel env\n"
"    rename tclInit {}\n"
"    set dirs {}\n"
"    if {[info exists env(TCL_LIBRARY)]} {\n"
"        lappend dirs $env(TCL_LIBRARY)\n"
"    }\n"
"    set beside [file join [file dirname [file dirname [info nameofexecutable]]] lib tcl$tcl_version]\n"
"    if {[file pathtype [info library]] eq \"relative\"\n"
"            && [file isdirectory $beside]} {\n"
"        lappend dirs $beside [info library]\n"
"    } else {\n"
"        lappend dirs [info library] $beside\n"
"    }\n"
"    if {[string match {*[ab]*} $tcl_patchLevel]} {\n"
"        set lib tcl$tcl_patchLevel\n"
"    } else {\n"
"        set lib tcl$tcl_version\n"
"    }\n"
"    lappend dirs [file join [file dirname [file dirname [pwd]]] $lib library]\n"
"    lappend dirs [file join [file dirname [pwd]] library]\n"
"    foreach i $dirs {\n"
"        set tcl_library $i\n"
"        if {![catch {uplevel #0 source [list $i/init.tcl]}]} {\n"
"            return\n"
"        }\n"
"    }\n"
"    set msg \"Can't find a usable init.tcl in the following directories: \\n\"\n"
"    append msg \"    $dirs\\n\"\n"
"    append msg \"This probably means that Tcl wasn't installed properly.\\n\"\n"
"    error $msg\n"
"}\n";

/*
 * The startup script and main loop that a main program may register.
 */

static Tcl_Obj *startupScriptPath;
static Tcl_Obj *startupScriptEncoding;
static Tcl_MainLoopProc *mainLoopProc;

static void PlatformExitHandler(void);
static int SharedLibExtensionCmd(ClientData clientData, Tcl_Interp *interp,
	int objc, Tcl_Obj *const objv[]);
static int DriveCdCmd(ClientData clientData, Tcl_Interp *interp, int objc,
	Tcl_Obj *const objv[]);

/*
 *----------------------------------------------------------------------
 *
 * _DLL_InitTerm --
 *
 *	The library entry: records the module handle at load and frees the
 *	DLLs that "load" brought in at unload; the module's load and unload
 *	call it (os2dll.h).
 *
 *----------------------------------------------------------------------
 */

extern "C" __attribute__((visibility("hidden"))) unsigned long
_DLL_InitTerm(
    HMODULE hmod,
    unsigned long flag)
{
    switch (flag) {
    case 0:
	tclInstance = hmod;
	return 1;
    case 1:
	UnloadLibraries();
	return 1;
    default:
	return 0;
    }
}

OS2_DLL_INITTERM(_DLL_InitTerm)

HMODULE
TclOS2GetTclInstance(void)
{
    return tclInstance;
}

/*
 *----------------------------------------------------------------------
 *
 * PMInitialize, PMShutdown, TclOS2GetHAB --
 *
 *	The shell's anchor block and message queue.  A failed
 *	initialisation leaves no half-made pair behind.
 *
 *----------------------------------------------------------------------
 */

int
PMInitialize(void)
{
    hab = WinInitialize(0);
    if (hab == NULLHANDLE) {
	return 0;
    }
    hmq = WinCreateMsgQueue(hab, 64);
    if (hmq == NULLHANDLE) {
	WinTerminate(hab);
	hab = NULLHANDLE;
	return 0;
    }
    return 1;
}

BOOL
PMShutdown(void)
{
    BOOL result;

    WinSetPointer(HWND_DESKTOP,
	    WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
    WinDestroyMsgQueue(hmq);
    result = WinTerminate(hab);
    hmq = NULLHANDLE;
    hab = NULLHANDLE;
    return result;
}

HAB
TclOS2GetHAB(void)
{
    return hab;
}

TclPlatformType *
TclOS2GetPlatform(void)
{
    return TclGetPlatform();
}

/*
 *----------------------------------------------------------------------
 *
 * TclPlatformExit --
 *
 *	The last step of exit: the focus goes back to the desktop and the
 *	shell's queue and anchor block are destroyed.  Tcl_Exit ends in the
 *	C runtime's exit once the exit handlers have run; the teardown is
 *	registered with it, so it follows them in every exit.
 *
 *----------------------------------------------------------------------
 */

static void
PlatformExitHandler(void)
{
    WinSetFocus(HWND_DESKTOP, HWND_DESKTOP);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    hmq = NULLHANDLE;
    hab = NULLHANDLE;
}

void
TclPlatformExit(
    int status)
{
    exit(status);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpInitPlatform --
 *
 *	Once per process: the path syntax, the system's path length, the
 *	init.tcl search and the exit teardown.
 *
 *	The generic path code knows the Unix and Windows syntaxes only; the
 *	Windows one is OS/2's.
 *
 *----------------------------------------------------------------------
 */

static void
QueryMaxPath(void)
{
    ULONG values[QSV_MAX_COMP_LENGTH - QSV_MAX_PATH_LENGTH + 1];

    if (DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_COMP_LENGTH, values,
	    sizeof(values)) == NO_ERROR) {
	maxPath = values[0];
    }
}

void
TclpInitPlatform(void)
{
    tclPlatform = TCL_PLATFORM_WINDOWS;
    QueryMaxPath();
    TclSetPreInitScript(initScript);
    atexit(PlatformExitHandler);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpSetVariables --
 *
 *	The platform variables of a new interpreter: tcl_platform, an empty
 *	tcl_library until init.tcl is found, and a home directory.
 *
 *----------------------------------------------------------------------
 */

static void
SetOSVersion(
    Tcl_Interp *interp)
{
    ULONG version[2] = {0, 0};
    char buffer[TCL_INTEGER_SPACE * 2 + 2];
    ULONG major, minor;

    DosQuerySysInfo(QSV_VERSION_MAJOR, QSV_VERSION_MINOR, version,
	    sizeof(version));
    if (version[1] > 11) {
	major = version[1] / 10;
	minor = version[1] % 10;
    } else {
	major = version[0] / 10;
	minor = version[1];
    }
    snprintf(buffer, sizeof(buffer), "%d.%d", (int) major, (int) minor);
    Tcl_SetVar2(interp, "tcl_platform", "osVersion", buffer, TCL_GLOBAL_ONLY);
}

static void
SetHomeDefault(
    Tcl_Interp *interp)
{
    Tcl_DString home;
    const char *value;

    if (Tcl_GetVar2(interp, "env", "HOME", TCL_GLOBAL_ONLY) != NULL) {
	return;
    }
    Tcl_DStringInit(&home);
    value = Tcl_GetVar2(interp, "env", "HOMEDRIVE", TCL_GLOBAL_ONLY);
    if (value != NULL) {
	Tcl_DStringAppend(&home, value, -1);
    }
    value = Tcl_GetVar2(interp, "env", "HOMEPATH", TCL_GLOBAL_ONLY);
    if (value != NULL) {
	Tcl_DStringAppend(&home, value, -1);
    }
    Tcl_SetVar2(interp, "env", "HOME", Tcl_DStringLength(&home) > 0
	    ? Tcl_DStringValue(&home) : "c:/", TCL_GLOBAL_ONLY);
    Tcl_DStringFree(&home);
}

void
TclpSetVariables(
    Tcl_Interp *interp)
{
    const char *user;

    tclPlatform = TCL_PLATFORM_WINDOWS;
    QueryMaxPath();
    Tcl_SetVar2(interp, "tcl_platform", "platform", "OS/2", TCL_GLOBAL_ONLY);
    Tcl_SetVar2(interp, "tcl_platform", "os", "OS/2", TCL_GLOBAL_ONLY);
    SetOSVersion(interp);
    Tcl_SetVar2(interp, "tcl_platform", "machine", processors[0],
	    TCL_GLOBAL_ONLY);

    /*
     * The script library reads these two; OS/2 has no user database, so
     * the user is whoever the environment names.
     */

    user = Tcl_GetVar2(interp, "env", "USER", TCL_GLOBAL_ONLY);
    Tcl_SetVar2(interp, "tcl_platform", "user", user ? user : "",
	    TCL_GLOBAL_ONLY);
    Tcl_SetVar2(interp, "tcl_platform", "pathSeparator", ";",
	    TCL_GLOBAL_ONLY);

    Tcl_SetVar(interp, "tcl_library", ".", TCL_GLOBAL_ONLY);
    SetHomeDefault(interp);

    /*
     * The generic library answers the host's extension; the system's
     * shared libraries are DLLs.
     */

    Tcl_CreateObjCommand(interp, "::tcl::info::sharedlibextension",
	    SharedLibExtensionCmd, NULL, NULL);

    /*
     * The generic path code reads a drive letter alone as that drive's
     * root; "cd" with a drive alone keeps the drive's directory.
     */

    Tcl_CreateObjCommand(interp, "::cd", DriveCdCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "::glob", TclOS2GlobObjCmd, NULL, NULL);
}

static int
DriveCdCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    const char *dir = (objc == 2) ? Tcl_GetString(objv[1]) : "";
    char fullName[CCHMAXPATH];

    if (objc == 2 && isalpha(UCHAR(dir[0])) && dir[1] == ':' && dir[2] == '\0'
	    && DosQueryPathInfo(dir, FIL_QUERYFULLNAME, fullName,
		    sizeof(fullName)) == NO_ERROR) {
	Tcl_Obj *args[2];
	Tcl_DString utf;
	int result;

	Tcl_ExternalToUtfDString(NULL, fullName, -1, &utf);
	for (char *p = Tcl_DStringValue(&utf); *p != '\0'; p++) {
	    if (*p == '\\') {
		*p = '/';
	    }
	}
	args[0] = objv[0];
	args[1] = Tcl_NewStringObj(Tcl_DStringValue(&utf), -1);
	Tcl_DStringFree(&utf);
	Tcl_IncrRefCount(args[1]);
	result = Tcl_CdObjCmd(clientData, interp, 2, args);
	Tcl_DecrRefCount(args[1]);
	return result;
    }
    return Tcl_CdObjCmd(clientData, interp, objc, objv);
}

static int
SharedLibExtensionCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    if (objc != 1) {
	Tcl_WrongNumArgs(interp, 1, objv, NULL);
	return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(".dll", -1));
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpInitLibraryPath --
 *
 *	The directories where the script library and its encodings may lie:
 *	TCL_LIBRARY, then lib/tcl8.6 beside the executable's directory.
 *
 *----------------------------------------------------------------------
 */

void
TclpInitLibraryPath(
    char **valuePtr,
    int *lengthPtr,
    Tcl_Encoding *encodingPtr)
{
    Tcl_Obj *pathPtr = Tcl_NewObj();
    Tcl_Obj *exePtr;
    const char *library, *bytes;
    Tcl_DString ds;

    Tcl_IncrRefCount(pathPtr);
    library = getenv("TCL_LIBRARY");
    if (library != NULL && *library != '\0') {
	Tcl_ExternalToUtfDString(NULL, library, -1, &ds);
	Tcl_ListObjAppendElement(NULL, pathPtr,
		Tcl_NewStringObj(Tcl_DStringValue(&ds), -1));
	Tcl_DStringFree(&ds);
    }
    exePtr = TclGetObjNameOfExecutable();
    if (exePtr != NULL && Tcl_GetCharLength(exePtr) > 0) {
	Tcl_Obj *dirPtr = TclPathPart(NULL, exePtr, TCL_PATH_DIRNAME);
	Tcl_Obj *topPtr = TclPathPart(NULL, dirPtr, TCL_PATH_DIRNAME);
	Tcl_Obj *libPtr = Tcl_DuplicateObj(topPtr);
	int length;
	const char *top = Tcl_GetStringFromObj(libPtr, &length);

	/*
	 * A drive's root already ends in its separator.
	 */

	if (length > 0 && (top[length - 1] == '/' || top[length - 1] == '\\')) {
	    Tcl_AppendToObj(libPtr, "lib/tcl" TCL_VERSION, -1);
	} else {
	    Tcl_AppendToObj(libPtr, "/lib/tcl" TCL_VERSION, -1);
	}
	Tcl_ListObjAppendElement(NULL, pathPtr, libPtr);
	Tcl_DecrRefCount(dirPtr);
	Tcl_DecrRefCount(topPtr);
    }

    *encodingPtr = NULL;
    bytes = Tcl_GetStringFromObj(pathPtr, lengthPtr);
    *valuePtr = (char *) ckalloc(*lengthPtr + 1);
    memcpy(*valuePtr, bytes, *lengthPtr + 1);
    Tcl_DecrRefCount(pathPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpSetInitialEncodings, Tcl_GetEncodingNameFromEnvironment --
 *
 *	The system encoding is the system's code page, 850.
 *
 *----------------------------------------------------------------------
 */

const char *
Tcl_GetEncodingNameFromEnvironment(
    Tcl_DString *bufPtr)
{
    Tcl_DStringInit(bufPtr);
    return Tcl_DStringAppend(bufPtr, "cp850", -1);
}

void
TclpSetInitialEncodings(void)
{
    Tcl_DString encodingName;

    Tcl_SetSystemEncoding(NULL,
	    Tcl_GetEncodingNameFromEnvironment(&encodingName));
    Tcl_DStringFree(&encodingName);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpFindVariable --
 *
 *	The index of a variable in the process environment, which the
 *	generic env code keeps itself; -1 with the number of entries when
 *	there is none.
 *
 *----------------------------------------------------------------------
 */

int
TclpFindVariable(
    const char *name,
    int *lengthPtr)
{
    int i, result = -1;
    const char *env, *p1, *p2;
    Tcl_DString envString;

    Tcl_DStringInit(&envString);
    for (i = 0, env = environ[i]; env != NULL; i++, env = environ[i]) {
	p1 = Tcl_ExternalToUtfDString(NULL, env, -1, &envString);
	p2 = name;
	for (; *p2 == *p1; p1++, p2++) {
	}
	if ((*p1 == '=') && (*p2 == '\0')) {
	    *lengthPtr = p2 - name;
	    result = i;
	    Tcl_DStringFree(&envString);
	    return result;
	}
	Tcl_DStringFree(&envString);
    }
    *lengthPtr = i;
    return result;
}

/*
 *----------------------------------------------------------------------
 *
 * Startup script, start-up file and main loop of a main program.
 *
 *----------------------------------------------------------------------
 */

void
Tcl_SetStartupScript(
    Tcl_Obj *path,
    const char *encoding)
{
    Tcl_Obj *encodingObj = encoding ? Tcl_NewStringObj(encoding, -1) : NULL;

    if (path != NULL) {
	Tcl_IncrRefCount(path);
    }
    if (startupScriptPath != NULL) {
	Tcl_DecrRefCount(startupScriptPath);
    }
    startupScriptPath = path;
    if (encodingObj != NULL) {
	Tcl_IncrRefCount(encodingObj);
    }
    if (startupScriptEncoding != NULL) {
	Tcl_DecrRefCount(startupScriptEncoding);
    }
    startupScriptEncoding = encodingObj;
}

Tcl_Obj *
Tcl_GetStartupScript(
    const char **encodingPtr)
{
    if (encodingPtr != NULL) {
	*encodingPtr = startupScriptEncoding
		? Tcl_GetString(startupScriptEncoding) : NULL;
    }
    return startupScriptPath;
}

void
Tcl_SetMainLoop(
    Tcl_MainLoopProc *proc)
{
    mainLoopProc = proc;
}

int
TclFullFinalizationRequested(void)
{
    return 0;
}

static void
WarningBox(
    const char *text)
{
    char buffer[1000];

    snprintf(buffer, sizeof(buffer), "%s\n", text);
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, buffer, "Vandrel", 0,
	    MB_OK | MB_WARNING);
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_SourceRCFile --
 *
 *	Sources the start-up file named by tcl_rcFileName when it can be
 *	opened for reading; failures are shown in a warning box.
 *
 *----------------------------------------------------------------------
 */

void
Tcl_SourceRCFile(
    Tcl_Interp *interp)
{
    Tcl_DString temp;
    const char *fileName, *fullName;

    fileName = Tcl_GetVar(interp, "tcl_rcFileName", TCL_GLOBAL_ONLY);
    if (fileName == NULL) {
	return;
    }
    fullName = Tcl_TranslateFileName(interp, fileName, &temp);
    if (fullName == NULL) {
	WarningBox(Tcl_GetStringResult(interp));
    } else {
	Tcl_DString native;
	FILE *f;

	f = NULL;
	if (TclOS2ExternalName(fullName, -1, &native) != NULL) {
	    f = _os2_fopen(Tcl_DStringValue(&native), "r");
	    Tcl_DStringFree(&native);
	}
	if (f != NULL) {
	    if (Tcl_EvalFile(interp, fullName) != TCL_OK) {
		WarningBox(Tcl_GetStringResult(interp));
	    }
	    fclose(f);
	}
    }
    Tcl_DStringFree(&temp);
}

/*
 * The processor identification of the Windows port; the system reports
 * its machine as "intel" without asking the processor.
 */

int
TclWinCPUID(
    unsigned int index,
    unsigned int *regs)
{
    return TCL_ERROR;
}
