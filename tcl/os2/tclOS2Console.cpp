/*
 * tclOS2Console.cpp --
 *
 *	The shell's console window, class "Terminal".  The window itself
 *	waits for the multi-line edit control: the class is registered, but
 *	no console can be created yet.
 */

#include "tclOS2Port.h"

static MRESULT
TerminalProc(
    HWND hwnd,
    ULONG msg,
    MPARAM mp1,
    MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

BOOL
RegisterTerminalClass(
    HAB hab)
{
    return WinRegisterClass(hab, "Terminal", TerminalProc, CS_SIZEREDRAW,
	    sizeof(void *));
}

HWND
CreateTerminal(
    HAB hab,
    Tcl_Interp *interp)
{
    return NULLHANDLE;
}
