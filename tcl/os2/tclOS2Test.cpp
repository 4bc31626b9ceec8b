/*
 * tclOS2Test.cpp --
 *
 *	The platform hook of Tcl's test package: the OS/2 layer adds no test
 *	commands of its own.
 */

#include "tclOS2Port.h"

int
TclplatformtestInit(
    Tcl_Interp *interp)
{
    return TCL_OK;
}
