/*
 * tclOS2Main.cpp --
 *
 *	The main procedure of the PM shell and its panic procedure.  Every
 *	message for the user goes into a PM message box; standard input is
 *	never read.
 */

#include "tclOS2Port.h"

#undef Tcl_Main
extern "C" TCLOS2_EXPORT void Tcl_Main(int argc, char **argv,
	Tcl_AppInitProc *appInitProc);

static Tcl_Interp *interp;

/*
 * A message box of the shell: the desktop is its parent, it has no owner
 * and one OK button.  The text is shown whole, however long.
 */

static void
ShellMessage(
    const char *format,
    const char *text,
    ULONG style)
{
    Tcl_Obj *message = Tcl_ObjPrintf(format, text);

    Tcl_IncrRefCount(message);
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, Tcl_GetString(message), "Vandrel",
	    0, MB_OK | style);
    Tcl_DecrRefCount(message);
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_Main --
 *
 *	Brings up PM, creates the interpreter and runs the application's
 *	initialisation; then evaluates the script file named by the first
 *	argument and exits, or sources the start-up file, opens the console
 *	and runs the event loop for ever.
 *
 *----------------------------------------------------------------------
 */

void
Tcl_Main(
    int argc,
    char **argv,
    Tcl_AppInitProc *appInitProc)
{
    const char *fileName = NULL;
    const char *program = argv[0];
    Tcl_DString argString, ds;
    char buffer[TCL_INTEGER_SPACE];
    int code, exitCode = 0;

    if (!PMInitialize()) {
	return;
    }
    Tcl_SetPanicProc(TclOS2Panic);
    if (!RegisterTerminalClass(TclOS2GetHAB())) {
	WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Cannot register Terminal",
		"Vandrel", 0, MB_OK | MB_ERROR);
	PMShutdown();
	return;
    }
    Tcl_FindExecutable(program);
    interp = Tcl_CreateInterp();

    if (argc > 1 && argv[1][0] != '-') {
	fileName = argv[1];
	argc--;
	argv++;
    }

    /*
     * The arguments come in the system code page; Tcl's strings are UTF-8.
     */

    Tcl_DStringInit(&argString);
    for (int i = 1; i < argc; i++) {
	Tcl_ExternalToUtfDString(NULL, argv[i], -1, &ds);
	Tcl_DStringAppendElement(&argString, Tcl_DStringValue(&ds));
	Tcl_DStringFree(&ds);
    }
    Tcl_SetVar(interp, "argv", Tcl_DStringValue(&argString), TCL_GLOBAL_ONLY);
    Tcl_DStringFree(&argString);
    snprintf(buffer, sizeof(buffer), "%d", argc - 1);
    Tcl_SetVar(interp, "argc", buffer, TCL_GLOBAL_ONLY);
    Tcl_ExternalToUtfDString(NULL, fileName ? fileName : program, -1, &ds);
    Tcl_SetVar(interp, "argv0", Tcl_DStringValue(&ds), TCL_GLOBAL_ONLY);
    Tcl_DStringFree(&ds);
    Tcl_SetVar(interp, "tcl_interactive", fileName ? "0" : "1",
	    TCL_GLOBAL_ONLY);

    if (appInitProc(interp) != TCL_OK) {
	ShellMessage("application-specific initialization failed: %s\n",
		Tcl_GetStringResult(interp), MB_WARNING);
    }

    if (fileName != NULL) {
	Tcl_ExternalToUtfDString(NULL, fileName, -1, &ds);
	code = Tcl_EvalFile(interp, Tcl_DStringValue(&ds));
	Tcl_DStringFree(&ds);
	if (code != TCL_OK) {
	    ShellMessage("%s\n", Tcl_GetStringResult(interp), MB_ERROR);
	    exitCode = 1;
	}
	PMShutdown();
	snprintf(buffer, sizeof(buffer), "exit %d", exitCode);
	Tcl_Eval(interp, buffer);
	return;
    }

    Tcl_SourceRCFile(interp);

    if (CreateTerminal(TclOS2GetHAB(), interp) == NULLHANDLE) {
	WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Cannot create Terminal",
		"Vandrel", 0, MB_OK | MB_ERROR);
	PMShutdown();
	return;
    }
    Tcl_GetStdChannel(TCL_STDIN);
    Tcl_GetStdChannel(TCL_STDOUT);
    Tcl_GetStdChannel(TCL_STDERR);
    for (;;) {
	Tcl_DoOneEvent(TCL_ALL_EVENTS);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2Panic --
 *
 *	Shows a fatal error in a message box and ends the process with
 *	status 1.  A text longer than the buffer is cut.
 *
 *----------------------------------------------------------------------
 */

void
TclOS2Panic(
    const char *format,
    ...)
{
    char buffer[1024];
    va_list args;

    va_start(args, format);
    vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    WinAlarm(HWND_DESKTOP, WA_ERROR);
    WinMessageBox(HWND_DESKTOP, NULLHANDLE, buffer, "Fatal Error in Vandrel",
	    0, MB_OK | MB_ERROR);
    PMShutdown();
    exit(1);
}
