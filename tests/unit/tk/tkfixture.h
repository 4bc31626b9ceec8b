// Tk started in one interpreter, as a shell that loads Tk does it, with
// the layer's own procedures and records at hand.

#ifndef TK_UNIT_FIXTURE_H
#define TK_UNIT_FIXTURE_H

// GoogleTest first: the X headers define None, Bool and Status as macros.
#include <gtest/gtest.h>

#include "tkOS2Port.h"

#include <string>

extern "C" void TclOS2Panic(const char *format, ...);

class TkLayer : public testing::Test {
protected:
    static void SetUpTestSuite();

    // The result of a script, or "error: " and its message.
    static std::string Eval(const char *script);
    static Tk_Window Win(const char *path);
    static TkOS2Drawable *Record(const char *path);
    static Display *TheDisplay();
    static unsigned long Request();

    static Tcl_Interp *interp;
};

// Tcl through its stubs, as the layer calls it: an interpreter of the
// library, then the stubs table from it.
Tcl_Interp *NewInterpreter();

#endif
