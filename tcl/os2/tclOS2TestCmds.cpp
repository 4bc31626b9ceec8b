/*
 * tclOS2TestCmds.cpp --
 *
 *	The shell's "Tcltest" package.  Tcl's own C test commands are not
 *	part of the installed Tcl library; this package is ours and holds
 *	only the test commands the system's tests use:
 *
 *	    testsetplatform unix|windows   select the path syntax
 *	    testgetplatform                the path syntax in use
 *	    testchannel type|name|mode|readable|writable|inputbuffered|
 *	                outputbuffered channel
 *
 *	It ends, as Tcl's test package does, in the platform's test hook.
 */

#include "tclOS2Port.h"

// Registers script commands through which tests switch the path syntax and query channels. Both
// platform commands go through the pointer from TclOS2GetPlatform, so what one writes the other
// reports, and a test that switches must switch back itself. The channel command resolves a name
// and answers one query about it, keeping no state of its own.
extern "C" TCLOS2_EXPORT int Tcltest_Init(Tcl_Interp *interp);

static int
TestsetplatformCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    // The index found here also selects from values, so both tables need the same order: "windows"
    // is index 1 and gives TCL_PLATFORM_WINDOWS.
    static const char *const platforms[] = {"unix", "windows", NULL};
    static const TclPlatformType values[] = {
	TCL_PLATFORM_UNIX, TCL_PLATFORM_WINDOWS
    };
    int index;

    if (objc != 2) {
	Tcl_WrongNumArgs(interp, 1, objv, "platform");
	return TCL_ERROR;
    }
    // With flags 0 a unique abbreviation such as "win" matches too; a bad name leaves the setting
    // untouched and an error message in interp.
    if (Tcl_GetIndexFromObj(interp, objv[1], platforms, "platform", 0,
	    &index) != TCL_OK) {
	return TCL_ERROR;
    }
    *TclOS2GetPlatform() = values[index];
    return TCL_OK;
}

static int
TestgetplatformCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    if (objc != 1) {
	Tcl_WrongNumArgs(interp, 1, objv, NULL);
	return TCL_ERROR;
    }
    // Every setting other than TCL_PLATFORM_WINDOWS reads as "unix".
    Tcl_SetObjResult(interp, Tcl_NewStringObj(
	    *TclOS2GetPlatform() == TCL_PLATFORM_WINDOWS ? "windows" : "unix",
	    -1));
    return TCL_OK;
}

static int
TestchannelCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    static const char *const options[] = {
	"inputbuffered", "mode", "name", "outputbuffered", "readable", "type",
	"writable", NULL
    };
    // These follow the order of options, because the switch compares them with the index found
    // there.
    enum { INPUTBUFFERED, MODE, NAME, OUTPUTBUFFERED, READABLE, TYPE,
	WRITABLE };
    Tcl_Channel chan;
    int index, mode;
    Tcl_Obj *resultPtr;

    if (objc != 3) {
	Tcl_WrongNumArgs(interp, 1, objv, "subcommand channel");
	return TCL_ERROR;
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], options, "subcommand", 0,
	    &index) != TCL_OK) {
	return TCL_ERROR;
    }
    // Besides finding the channel, this fills mode with its TCL_READABLE and TCL_WRITABLE bits,
    // which three of the queries use.
    chan = Tcl_GetChannel(interp, Tcl_GetString(objv[2]), &mode);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    switch (index) {
    case INPUTBUFFERED:
	resultPtr = Tcl_NewIntObj(Tcl_InputBuffered(chan));
	break;
    case OUTPUTBUFFERED:
	resultPtr = Tcl_NewIntObj(Tcl_OutputBuffered(chan));
	break;
    case MODE:
	// The list has two elements whatever the mode: a write-only channel gives {} write.
	resultPtr = Tcl_NewObj();
	Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewStringObj(
		(mode & TCL_READABLE) ? "read" : "", -1));
	Tcl_ListObjAppendElement(NULL, resultPtr, Tcl_NewStringObj(
		(mode & TCL_WRITABLE) ? "write" : "", -1));
	break;
    case NAME:
	resultPtr = Tcl_NewStringObj(Tcl_GetChannelName(chan), -1);
	break;
    case READABLE:
	resultPtr = Tcl_NewBooleanObj(mode & TCL_READABLE);
	break;
    case WRITABLE:
	resultPtr = Tcl_NewBooleanObj(mode & TCL_WRITABLE);
	break;
    // Only TYPE gets here, since the lookup has rejected unknown words.
    default:
	resultPtr = Tcl_NewStringObj(
		Tcl_ChannelName(Tcl_GetChannelType(chan)), -1);
	break;
    }
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

int
Tcltest_Init(
    Tcl_Interp *interp)
{
    // Providing comes first, so a version conflict returns before any command is created.
    if (Tcl_PkgProvide(interp, "Tcltest", TCL_PATCH_LEVEL) != TCL_OK) {
	return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "testsetplatform", TestsetplatformCmd,
	    NULL, NULL);
    Tcl_CreateObjCommand(interp, "testgetplatform", TestgetplatformCmd,
	    NULL, NULL);
    Tcl_CreateObjCommand(interp, "testchannel", TestchannelCmd, NULL, NULL);
    return TclplatformtestInit(interp);
}
