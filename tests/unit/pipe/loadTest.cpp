// Modules loaded for the lifetime of the Tcl library: each load is
// recorded, and the library's termination frees them newest first, once
// per load.

#include "tclOS2Port.h"
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string
Fixture(const std::string &name)
{
    return std::string(getenv("OS2_TEST_BIN")) + "/../fixtures/" + name;
}

bool
IsLoaded(const std::string &path)
{
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);

    if (handle == nullptr) {
	return false;
    }
    dlclose(handle);
    return true;
}

// Runs in a child process, so that the modules and the list are its own.
int
LoadTwiceAndTerminate()
{
    std::string log = std::string(getenv("TEMP") + 2) + "/unload-order.log";
    std::string a = Fixture("unloada.dll"), b = Fixture("unloadb.dll");

    remove(log.c_str());
    setenv("FIXTURE_UNLOAD_LOG", log.c_str(), 1);
    HMODULE first = TclOS2LoadLibrary(a.c_str());
    HMODULE second = TclOS2LoadLibrary(a.c_str());
    HMODULE third = TclOS2LoadLibrary(b.c_str());
    if (first == NULLHANDLE || second == NULLHANDLE || third == NULLHANDLE
	    || !IsLoaded(a) || !IsLoaded(b)) {
	return 2;
    }
    UnloadLibraries();

    std::stringstream order;
    order << std::ifstream(log).rdbuf();
    if (order.str() != "unloadb unloada ") {
	fprintf(stderr, "unload order: \"%s\"\n", order.str().c_str());
	return 3;
    }
    if (IsLoaded(a) || IsLoaded(b)) {
	return 4;
    }
    UnloadLibraries();	// nothing left: frees nothing twice
    return 0;
}

TEST(LoadDeathTest, FreedNewestFirstOncePerLoad)
{
    EXPECT_EXIT(exit(LoadTwiceAndTerminate()), testing::ExitedWithCode(0),
	    "");
}

TEST(Load, WhatCannotBeLoadedGivesNoHandle)
{
    std::string text = std::string(getenv("TEMP") + 2) + "/not-a-module.dll";

    std::ofstream(text) << "not a shared object\n";
    EXPECT_EQ(TclOS2LoadLibrary(("C:" + text).c_str()), NULLHANDLE);
    EXPECT_EQ(TclOS2LoadLibrary("C:\\no\\such\\module.dll"), NULLHANDLE);
    EXPECT_EQ(TclOS2LoadLibrary(""), NULLHANDLE);
    remove(text.c_str());
}

}  // namespace
