// A Tcl library started as the shell starts it: executable recorded, PM
// initialised, one interpreter.

#ifndef TCL_UNIT_FIXTURE_H
#define TCL_UNIT_FIXTURE_H

#include "tclOS2Port.h"
#include <gtest/gtest.h>

class TclLibrary : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
	if (interp == nullptr) {
	    Tcl_FindExecutable("test_tcl");
	    ASSERT_TRUE(PMInitialize());
	    interp = Tcl_CreateInterp();
	}
    }

    static Tcl_Interp *interp;
};

#endif
