// Access checks of the Tcl layer: existence and reading need no attribute
// read; writing follows the read-only attribute, running a directory or a
// program's name.

#include "fixture.h"

#include <dlfcn.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

namespace {

// Checks what Tcl's file exists, readable, writable and executable answer, and that the first two
// do so without reading an extended attribute. The program defines getxattr, lgetxattr and
// fgetxattr itself; each adds to attributeReads and passes the call on to the real function found
// by Next. The fixture builds one set of files for both tests, and the second test sets the
// counter to zero for each name it tries.
int attributeReads = 0;

template <class Proc>
Proc Next(const char *name)
{
    // RTLD_NEXT searches only behind this program. An ordinary lookup would find the counting
    // function itself, which would then call itself without end.
    return reinterpret_cast<Proc>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Every extended-attribute read of the process is counted.
#define COUNTED_BY_NAME(proc) \
    extern "C" ssize_t proc(const char *path, const char *name, void *value, \
	size_t size) \
    { \
	static auto next = Next<ssize_t (*)(const char *, const char *, \
	    void *, size_t)>(#proc); \
	attributeReads++; \
	return next(path, name, value, size); \
    }

COUNTED_BY_NAME(getxattr)
COUNTED_BY_NAME(lgetxattr)

extern "C" ssize_t fgetxattr(int fd, const char *name, void *value,
    size_t size)
{
    static auto next = Next<ssize_t (*)(int, const char *, void *,
	size_t)>("fgetxattr");
    attributeReads++;
    return next(fd, name, value, size);
}

namespace {

class Access : public TclLibrary {
protected:
    void SetUp() override
    {
	// Both strings name the same directory: host for the host's calls, os2 with the drive in front
	// for Tcl.
	host = std::string(getenv("TEMP") + 2) + "/access";
	os2 = "C:" + host;
	mkdir(host.c_str(), 0777);
	mkdir((host + "/sub").c_str(), 0777);
	for (const char *name : {"plain.txt", "ro.txt", "hidden.txt",
		"prog.exe"}) {
	    std::ofstream(host + "/" + name) << "x";
	}
	// SetUp runs before each test, so the file may already be read-only when the stream above
	// tries to write it. That does no harm, as only its presence and mode matter.
	chmod((host + "/ro.txt").c_str(), 0444);
	ASSERT_EQ(Eval("file attributes {" + os2 + "/hidden.txt} -hidden 1"),
		"");
    }

    std::string Eval(const std::string &script)
    {
	// A failed script leaves its message as the result, so it is printed along with the script.
	EXPECT_EQ(Tcl_EvalEx(interp, script.c_str(), -1, 0), TCL_OK)
		<< script << ": " << Tcl_GetStringResult(interp);
	return Tcl_GetStringResult(interp);
    }

    std::string host, os2;
};

TEST_F(Access, FollowsTheAttributes)
{
    static const struct {
	const char *name;
	const char *exists, *readable, *writable, *executable;
    } cases[] = {
	{"plain.txt", "1", "1", "1", "0"},
	{"ro.txt", "1", "1", "0", "0"},
	{"hidden.txt", "1", "1", "1", "0"},
	{"prog.exe", "1", "1", "1", "1"},
	{"sub", "1", "1", "1", "1"},
	{"missing.txt", "0", "0", "0", "0"},
	{"missing/deeper.txt", "0", "0", "0", "0"},
	{"plain.txt/below", "0", "0", "0", "0"},
    };

    for (const auto &c : cases) {
	std::string name = "{" + os2 + "/" + c.name + "}";

	EXPECT_EQ(Eval("file exists " + name), c.exists) << c.name;
	EXPECT_EQ(Eval("file readable " + name), c.readable) << c.name;
	EXPECT_EQ(Eval("file writable " + name), c.writable) << c.name;
	EXPECT_EQ(Eval("file executable " + name), c.executable) << c.name;
    }
}

TEST_F(Access, ExistenceReadsNoAttributes)
{
    for (const char *name : {"plain.txt", "hidden.txt", "sub", "missing.txt",
	    "HIDDEN.TXT"}) {
	std::string path = "{" + os2 + "/" + name + "}";
	// Only missing.txt begins with an m. HIDDEN.TXT must be found although the file was created in
	// lower case.
	std::string expected = name[0] == 'm' ? "0" : "1";

	attributeReads = 0;
	EXPECT_EQ(Eval("file exists " + path), expected) << name;
	EXPECT_EQ(Eval("file readable " + path), expected) << name;
	EXPECT_EQ(attributeReads, 0) << name;
    }
}

} // namespace
