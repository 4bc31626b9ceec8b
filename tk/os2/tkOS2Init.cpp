/*
 * tkOS2Init.cpp --
 *
 *	The PM resources of Tk's layer, made when the library is loaded:
 *	its anchor block and message queue (unless the thread has a queue
 *	already), the screen metrics, the display's device capabilities and
 *	the shared presentation space.  Then Tk's platform initialisation of
 *	each interpreter: the port's widget defaults and clipboard hook,
 *	tk_library and the search for tk.tcl, the application name and
 *	warnings for the user; and the wrapping of one of Tk's commands so
 *	that a procedure of the layer follows each successful call.
 */

#include "tkOS2Port.h"

HAB hab;
HMQ hmq;
LONG xScreen, yScreen;
LONG titleBar;
LONG xBorder, yBorder;
LONG xSizeBorder, ySizeBorder;
LONG xDlgBorder, yDlgBorder;
LONG aDevCaps[CAPS_COUNT];
HDC hScreenDC;
HPS globalPS;
HBITMAP globalBitmap;
ULONG nextColor;

/*
 * The search for tk.tcl, which generic Tk runs as tkInit once the
 * platform is initialised.  The first directory whose tk.tcl sources
 * without error wins; tk_library keeps it.
 */

static const char initScript[] =
"proc tkInit {} {\n"
"    global tk_library tk_version tk_patchLevel env\n"
"    rename tkInit {}\n"
"    set dirs {}\n"
"    if {[info exists env(TK_LIBRARY)]} {\n"
"        lappend dirs $env(TK_LIBRARY)\n"
"    }\n"
"    lappend dirs $tk_library\n"
"    lappend dirs [file dirname [info library]]/lib/tk$tk_version\n"
"    lappend dirs [file dirname [file dirname [info nameofexecutable]]]/lib/tk$tk_version\n"
"    if {[string match {*[ab]*} $tk_patchLevel]} {\n"
"        set lib tk$tk_patchLevel\n"
"    } else {\n"
"        set lib tk$tk_version\n"
"    }\n"
"    lappend dirs [file dirname [file dirname [pwd]]]/$lib/library\n"
"    lappend dirs [file dirname [pwd]]/library\n"
"    foreach i $dirs {\n"
"        set tk_library $i\n"
"        if {![catch {uplevel #0 source [list $i/tk.tcl]}]} {\n"
"            return\n"
"        }\n"
"    }\n"
"    set msg \"Can't find a usable tk.tcl in the following directories: \\n\"\n"
"    append msg \"    $dirs\\n\"\n"
"    append msg \"This probably means that Tk wasn't installed properly.\\n\"\n"
"    error $msg\n"
"}\n";

/*
 *----------------------------------------------------------------------
 *
 * TkOS2InitPM --
 *
 *	Makes the layer's PM resources.  In a shell that has its own queue
 *	on this thread, WinInitialize hands back the thread's anchor block
 *	and WinCreateMsgQueue fails: hmq stays 0 and the layer never owns,
 *	and never destroys, the shell's queue.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2InitPM(void)
{
    static const LONG sysValues[] = {
	SV_CXSCREEN, SV_CYSCREEN, SV_CYTITLEBAR, SV_CXBORDER, SV_CYBORDER,
	SV_CXSIZEBORDER, SV_CYSIZEBORDER, SV_CXDLGFRAME, SV_CYDLGFRAME
    };
    LONG *const targets[] = {
	&xScreen, &yScreen, &titleBar, &xBorder, &yBorder,
	&xSizeBorder, &ySizeBorder, &xDlgBorder, &yDlgBorder
    };
    DEVOPENSTRUC dop = {NULL, (PSZ) "DISPLAY", NULL, NULL, NULL, NULL, NULL,
	    NULL, NULL};
    SIZEL size = {0, 0};
    BITMAPINFOHEADER2 bmih;

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 64);

    for (size_t i = 0; i < sizeof(sysValues) / sizeof(sysValues[0]); i++) {
	*targets[i] = WinQuerySysValue(HWND_DESKTOP, sysValues[i]);
    }

    hScreenDC = DevOpenDC(hab, OD_MEMORY, "*", 0, (PDEVOPENDATA) &dop,
	    NULLHANDLE);
    DevQueryCaps(hScreenDC, CAPS_FAMILY, CAPS_COUNT, aDevCaps);

    globalPS = GpiCreatePS(hab, hScreenDC, &size,
	    PU_PELS | GPIT_MICRO | GPIA_ASSOC);
    if (globalPS == NULLHANDLE) {
	return;
    }
    GpiSetCharMode(globalPS, CM_MODE2);

    memset(&bmih, 0, sizeof(bmih));
    bmih.cbFix = 16;
    bmih.cx = xScreen;
    bmih.cy = yScreen;
    bmih.cPlanes = 1;
    bmih.cBitCount = aDevCaps[CAPS_COLOR_BITCOUNT];
    globalBitmap = GpiCreateBitmap(globalPS, &bmih, 0, NULL, NULL);
    GpiSetBitmap(globalPS, globalBitmap);

    if (!(aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER)
	    && aDevCaps[CAPS_COLOR_TABLE_SUPPORT] != 0) {
	LONG colorData[4];

	GpiQueryColorData(globalPS, 4, colorData);
	nextColor = colorData[QCD_LCT_HIINDEX] + 1;
    }
}

/*
 * Gives the resources back at unload.  The bitmap stays: PM frees it with
 * the process.
 */

void
TkOS2ExitPM(void)
{
    GpiSetBitmap(globalPS, NULLHANDLE);
    GpiDestroyPS(globalPS);
    DevCloseDC(hScreenDC);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    hab = NULLHANDLE;
    hmq = NULLHANDLE;
}

HAB
TkOS2GetAppInstance(void)
{
    return hab;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2FollowCommand --
 *
 *	Has a procedure of the layer run after each successful call of one
 *	of Tk's commands in an interpreter, for what Tk 8.6 does not tell
 *	the platform (clipboard text changed, the option database cleared).
 *
 *----------------------------------------------------------------------
 */

typedef struct FollowedCommand {
    Tcl_ObjCmdProc *proc;	/* Tk's own */
    ClientData clientData;
    Tcl_CmdDeleteProc *deleteProc;
    ClientData deleteData;
    TkOS2AfterCommandProc *afterProc;
} FollowedCommand;

static int
FollowedObjCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    FollowedCommand *cmdPtr = (FollowedCommand *) clientData;
    int result;

    Tcl_Preserve(cmdPtr);
    result = cmdPtr->proc(cmdPtr->clientData, interp, objc, objv);
    if (result == TCL_OK) {
	cmdPtr->afterProc(interp, objc, objv);
    }
    Tcl_Release(cmdPtr);
    return result;
}

static void
DeleteFollowedCommand(
    ClientData clientData)
{
    FollowedCommand *cmdPtr = (FollowedCommand *) clientData;

    if (cmdPtr->deleteProc != NULL) {
	cmdPtr->deleteProc(cmdPtr->deleteData);
    }
    Tcl_EventuallyFree(cmdPtr, TCL_DYNAMIC);
}

void
TkOS2FollowCommand(
    Tcl_Interp *interp,
    const char *name,
    TkOS2AfterCommandProc *afterProc)
{
    Tcl_CmdInfo info;
    FollowedCommand *cmdPtr;

    if (!Tcl_GetCommandInfo(interp, name, &info) || info.objProc == NULL
	    || info.objProc == FollowedObjCmd) {
	return;
    }
    cmdPtr = (FollowedCommand *) ckalloc(sizeof(FollowedCommand));
    cmdPtr->proc = info.objProc;
    cmdPtr->clientData = info.objClientData;
    cmdPtr->deleteProc = info.deleteProc;
    cmdPtr->deleteData = info.deleteData;
    cmdPtr->afterProc = afterProc;
    info.objProc = FollowedObjCmd;
    info.objClientData = cmdPtr;
    info.deleteProc = DeleteFollowedCommand;
    info.deleteData = cmdPtr;
    Tcl_SetCommandInfo(interp, name, &info);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpInit --
 *
 *	Tk's platform initialisation of an interpreter: the port's widget
 *	defaults enter the option database (and do again after "option
 *	clear"), the clipboard command learns to announce changed text,
 *	tk_library defaults to "." and tkInit, which generic Tk runs next,
 *	is defined.
 *
 *----------------------------------------------------------------------
 */

int
TkpInit(
    Tcl_Interp *interp)
{
    TkOS2DefaultsInit(interp);
    TkOS2ClipboardInit(interp);
    if (Tcl_GetVar(interp, "tk_library", TCL_GLOBAL_ONLY) == NULL) {
	Tcl_SetVar(interp, "tk_library", ".", TCL_GLOBAL_ONLY);
    }
    return Tcl_Eval(interp, initScript);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetAppName --
 *
 *	The application's default name: the last component of argv0, with
 *	either separator, or "tk".
 *
 *----------------------------------------------------------------------
 */

void
TkpGetAppName(
    Tcl_Interp *interp,
    Tcl_DString *namePtr)
{
    const char *p = Tcl_GetVar(interp, "argv0", TCL_GLOBAL_ONLY);

    if (p == NULL || *p == '\0') {
	p = "tk";
    } else {
	for (const char *q = p; *q != '\0'; q++) {
	    if (*q == '/' || *q == '\\') {
		p = q + 1;
	    }
	}
    }
    Tcl_DStringAppend(namePtr, p, -1);
}

/*
 * A warning for the user outside any script: a PM message box.
 */

void
TkpDisplayWarning(
    const char *msg,
    const char *title)
{
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, msg, title, 0,
	    MB_OK | MB_WARNING);
}
