/*
 * Starts one Tcl interpreter with Tk for the first suite that asks and keeps it in a static
 * pointer, so later suites share its main window and whatever state earlier tests left. The
 * helpers built on that pointer run scripts and turn widget paths into Tk windows and drawable
 * records. They need the suite setup to have run first.
 */
#include "tkfixture.h"

#include <climits>
#include <unistd.h>

Tcl_Interp *TkLayer::interp = nullptr;

Tcl_Interp *
NewInterpreter()
{
    // The parentheses keep a function-like stub macro from expanding, as the stubs table is not
    // filled until Tcl_InitStubs has run.
    Tcl_Interp *interp = (Tcl_CreateInterp)();

    Tcl_InitStubs(interp, "8.6", 0);
    return interp;
}

void
TkLayer::SetUpTestSuite()
{
    if (interp != nullptr) {
	return;
    }
    char exe[PATH_MAX] = "";
    // readlink adds no terminator, so one byte is held back for it; a failure (-1) leaves an empty
    // path.
    ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    exe[n > 0 ? n : 0] = '\0';
    (Tcl_FindExecutable)(exe);
    interp = NewInterpreter();
    Tcl_SetPanicProc(TclOS2Panic);
    ASSERT_EQ(Tcl_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);
    ASSERT_EQ(Tk_Init(interp), TCL_OK) << Tcl_GetStringResult(interp);
    ASSERT_EQ(Eval("update"), "");
}

std::string
TkLayer::Eval(const char *script)
{
    int code = Tcl_EvalEx(interp, script, -1, TCL_EVAL_GLOBAL);
    std::string result = Tcl_GetStringResult(interp);
    return code == TCL_OK ? result : "error: " + result;
}

Tk_Window
TkLayer::Win(const char *path)
{
    return Tk_NameToWindow(interp, path, Tk_MainWindow(interp));
}

TkOS2Drawable *
TkLayer::Record(const char *path)
{
    Tk_Window tkwin = Win(path);
    // Tk creates windows lazily, and the id, which is a pointer to the record, is None until then.
    Tk_MakeWindowExist(tkwin);
    return (TkOS2Drawable *) Tk_WindowId(tkwin);
}

Display *
TkLayer::TheDisplay()
{
    return Tk_Display(Tk_MainWindow(interp));
}

unsigned long
TkLayer::Request()
{
    return ((_XPrivDisplay) TheDisplay())->request;
}
