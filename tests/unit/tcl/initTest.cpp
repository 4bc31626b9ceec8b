// The search for init.tcl and its message when nothing is found.

#include "tclOS2Port.h"
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

// Runs in a child process: a library that has never seen this executable.
int
InitFailsWithTheCandidateList()
{
    // Tcl gets the path with its drive, while mkdir needs the host's form. There is one mkdir per
    // level because it does not create parents.
    std::string base = std::string(getenv("TEMP")) + "/init-search/a/b";

    mkdir((std::string(getenv("TEMP") + 2) + "/init-search").c_str(), 0777);
    mkdir((std::string(getenv("TEMP") + 2) + "/init-search/a").c_str(), 0777);
    mkdir((std::string(getenv("TEMP") + 2) + "/init-search/a/b").c_str(), 0777);
    // Must be set before Tcl_Init, which lists this directory first among the candidates.
    setenv("TCL_LIBRARY", "C:/no/such/library", 1);
    Tcl_FindExecutable("C:/no/such/bin/prog");
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_Obj *dir = Tcl_NewStringObj(base.c_str(), -1);
    Tcl_IncrRefCount(dir);
    Tcl_FSChdir(dir);

    // Each failed check returns a number of its own, so the child's exit status tells which one it
    // was.
    if (Tcl_Init(interp) != TCL_ERROR) {
	return 2;
    }
    // Asked back from Tcl so that the expected text uses its spelling of the path. From a
    // directory ending in /init-search/a/b, up1 ends in /init-search/a and up2 in /init-search.
    std::string cwd = Tcl_GetString(Tcl_FSGetCwd(interp));
    std::string up1 = cwd.substr(0, cwd.rfind('/'));
    std::string up2 = up1.substr(0, up1.rfind('/'));
    std::string expected =
	    "Can't find a usable init.tcl in the following directories: \n"
	    "    C:/no/such/library . C:/no/such/lib/tcl8.6 " + up2
	    + "/tcl8.6/library " + up1 + "/library\n"
	    "This probably means that Tcl wasn't installed properly.\n";
    std::string result = Tcl_GetStringResult(interp);
    if (result != expected) {
	fprintf(stderr, "got:\n%s\nexpected:\n%s\n", result.c_str(),
		expected.c_str());
	return 1;
    }
    // Even after the failure tcl_library is set: it holds the last candidate of the list.
    if (std::string(Tcl_GetVar(interp, "tcl_library", TCL_GLOBAL_ONLY))
	    != up1 + "/library") {
	return 3;
    }
    return 0;
}

TEST(InitDeathTest, NoUsableInitTcl)
{
    EXPECT_EXIT(exit(InitFailsWithTheCandidateList()),
	    testing::ExitedWithCode(0), "");
}

// Relies on TCL_LIBRARY naming a usable library in the environment of the test. The variable
// tcl_library must then equal it character for character.
int
InitFindsTheLibrary()
{
    Tcl_FindExecutable("test_tcl");
    Tcl_Interp *interp = Tcl_CreateInterp();

    if (Tcl_Init(interp) != TCL_OK) {
	fprintf(stderr, "%s\n", Tcl_GetStringResult(interp));
	return 1;
    }
    return std::string(Tcl_GetVar(interp, "tcl_library", TCL_GLOBAL_ONLY))
	    == getenv("TCL_LIBRARY") ? 0 : 2;
}

TEST(InitDeathTest, TclLibraryNamesTheDirectory)
{
    EXPECT_EXIT(exit(InitFindsTheLibrary()), testing::ExitedWithCode(0), "");
}

} // namespace
