/*
 * tclAppInit.cpp --
 *
 *	The shell program quelmor: runs a script file named on its command
 *	line, or opens the console.
 */

#include "tclOS2Port.h"
#include <locale.h>

#undef Tcl_Main
extern "C" void Tcl_Main(int argc, char **argv, Tcl_AppInitProc *appInitProc);
extern "C" int Tcltest_Init(Tcl_Interp *interp);
TCLOS2_SHELL_USES_MATHERR

static int
ShellAppInit(
    Tcl_Interp *interp)
{
    if (Tcl_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    if (Tcltest_Init(interp) == TCL_ERROR) {
	return TCL_ERROR;
    }
    Tcl_StaticPackage(interp, "Tcltest", Tcltest_Init, NULL);
    Tcl_SetVar(interp, "tcl_rcFileName", "~/.vandrelrc", TCL_GLOBAL_ONLY);
    return TCL_OK;
}

int
main(
    int argc,
    char **argv)
{
    setlocale(LC_ALL, "");
    Tcl_Main(argc, argv, ShellAppInit);
    return 0;
}
