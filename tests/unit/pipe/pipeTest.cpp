// Starting one stage of a pipeline, pipes and waiting for children: the
// handles a stage gets, what the process keeps, the program search and
// the statuses reported.

#include "fixture.h"
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string
FixtureDir()
{
    std::string dir = std::string(getenv("OS2_TEST_BIN")) + "/../fixtures";
    char *resolved = realpath(dir.c_str(), nullptr);

    if (resolved != nullptr) {
	dir = resolved;
	free(resolved);
    }
    return dir;
}

// A host path as an OS/2 name on drive C (the host's root).
std::string
OnDriveC(std::string path)
{
    for (char &c : path) {
	if (c == '/') {
	    c = '\\';
	}
    }
    return "C:" + path;
}

std::string
Helper()
{
    return FixtureDir() + "/pipehelper";
}

// The open descriptors of the process.
std::vector<int>
OpenDescriptors()
{
    std::vector<int> fds;

    for (int fd = 0; fd < 1024; fd++) {
	if (fcntl(fd, F_GETFD) != -1) {
	    fds.push_back(fd);
	}
    }
    return fds;
}

// What a standard handle refers to, to see that it is the same afterwards.
std::pair<dev_t, ino_t>
Identity(int fd)
{
    struct stat info;

    if (fstat(fd, &info) != 0) {
	return {0, 0};
    }
    return {info.st_dev, info.st_ino};
}

std::string
ReadAll(TclFile file)
{
    std::string text;
    char buffer[4096];
    ULONG got;

    while (DosRead(TclOS2FileHandle(file), buffer, sizeof(buffer), &got)
	    == NO_ERROR && got > 0) {
	text.append(buffer, got);
    }
    return text;
}

Tcl_Pid
AsPid(int pid)
{
    return (Tcl_Pid) (intptr_t) pid;
}

class Pipeline : public TclLibrary {
protected:
    void SetUp() override
    {
	Tcl_ResetResult(interp);
	for (int fd = 0; fd < 3; fd++) {
	    standardBefore[fd] = Identity(fd);
	}
	descriptorsBefore = OpenDescriptors();
    }

    // The process holds what it held before, on the same standard handles.
    void ExpectHandlesUnchanged()
    {
	for (int fd = 0; fd < 3; fd++) {
	    EXPECT_EQ(Identity(fd), standardBefore[fd]) << "handle " << fd;
	}
	EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
    }

    // Starts one stage; its process id, or -1 with the message kept.
    int Start(const std::vector<std::string> &words, TclFile in,
	    TclFile out, TclFile err)
    {
	std::vector<const char *> argv;
	Tcl_Pid pid;

	for (const auto &w : words) {
	    argv.push_back(w.c_str());
	}
	argv.push_back(nullptr);
	if (TclpCreateProcess(interp, int(words.size()), argv.data(), in, out,
		err, &pid) != TCL_OK) {
	    message = Tcl_GetStringResult(interp);
	    return -1;
	}
	return int(PTR2INT(pid));
    }

    static int Wait(int pid)
    {
	int status = -1;

	EXPECT_EQ(PTR2INT(Tcl_WaitPid(AsPid(pid), &status, 0)), pid);
	return status;
    }

    std::pair<dev_t, ino_t> standardBefore[3];
    std::vector<int> descriptorsBefore;
    std::string message;
};

TEST_F(Pipeline, PipeEndsAreNotInherited)
{
    TclFile readEnd, writeEnd;

    ASSERT_EQ(TclpCreatePipe(&readEnd, &writeEnd), 1);
    EXPECT_EQ(TclOS2FileKind(readEnd), TCL_OS2_PIPE);
    EXPECT_EQ(TclOS2FileKind(writeEnd), TCL_OS2_PIPE);
    for (TclFile end : {readEnd, writeEnd}) {
	int fd = int(TclOS2FileHandle(end));

	EXPECT_GT(fd, 2);
	EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << "handle " << fd;
    }
    EXPECT_EQ(TclpCloseFile(readEnd), 0);
    EXPECT_EQ(TclpCloseFile(writeEnd), 0);
    ExpectHandlesUnchanged();
}

// The descriptors a child inherits: 0, 1, 2 and those of the process not
// marked close-on-exec.
std::string
InheritedDescriptors()
{
    std::string list = "0 1 2";

    for (int fd : OpenDescriptors()) {
	if (fd > 2 && !(fcntl(fd, F_GETFD) & FD_CLOEXEC)) {
	    list += " " + std::to_string(fd);
	}
    }
    return list + "\n";
}

// Input from a temporary file, output into a pipe, errors into another
// temporary file.  The stage holds no pipe end but its output and none of
// the saved standard handles.
TEST_F(Pipeline, StageGetsItsFilesAndNoPipeEnds)
{
    TclFile input = TclpCreateTempFile("line one\nline two\n");
    TclFile errors = TclpCreateTempFile(nullptr);
    TclFile readEnd, writeEnd;

    ASSERT_NE(input, nullptr);
    ASSERT_NE(errors, nullptr);
    ASSERT_EQ(TclpCreatePipe(&readEnd, &writeEnd), 1);
    std::vector<int> held = OpenDescriptors();
    std::string inherited = InheritedDescriptors();

    int pid = Start({Helper(), "fds", "cat", "err", "oops"}, input, writeEnd,
	    errors);
    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(OpenDescriptors(), held);
    TclpCloseFile(writeEnd);
    EXPECT_EQ(ReadAll(readEnd), inherited + "line one\r\nline two\r\n");
    EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(ReadAll(errors), "");	// positioned after what it wrote
    ULONG position;
    DosSetFilePtr(TclOS2FileHandle(errors), 0, FILE_BEGIN, &position);
    EXPECT_EQ(ReadAll(errors), "oops");
    TclpCloseFile(readEnd);
    TclpCloseFile(input);
    TclpCloseFile(errors);
    ExpectHandlesUnchanged();
}

// Missing files are the null device: nothing to read, output dropped.
TEST_F(Pipeline, MissingFilesAreTheNullDevice)
{
    TclFile readEnd, writeEnd;

    ASSERT_EQ(TclpCreatePipe(&readEnd, &writeEnd), 1);
    int pid = Start({Helper(), "count"}, nullptr, writeEnd, nullptr);
    ASSERT_GT(pid, 0) << message;
    TclpCloseFile(writeEnd);
    EXPECT_EQ(ReadAll(readEnd), "0\n");
    EXPECT_EQ(Wait(pid), 0);
    TclpCloseFile(readEnd);

    pid = Start({Helper(), "out", "lost", "err", "lost"}, nullptr, nullptr,
	    nullptr);
    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(Wait(pid), 0);
    ExpectHandlesUnchanged();
}

// Output and errors on one pipe, as for "|&".
TEST_F(Pipeline, ErrorsJoinTheOutput)
{
    TclFile readEnd, writeEnd;

    ASSERT_EQ(TclpCreatePipe(&readEnd, &writeEnd), 1);
    int pid = Start({Helper(), "out", "a", "err", "b", "out", "c"}, nullptr,
	    writeEnd, writeEnd);
    ASSERT_GT(pid, 0) << message;
    TclpCloseFile(writeEnd);
    EXPECT_EQ(ReadAll(readEnd), "abc");
    EXPECT_EQ(Wait(pid), 0);
    TclpCloseFile(readEnd);
    ExpectHandlesUnchanged();
}

TEST_F(Pipeline, StatusesOfChildren)
{
    int status;
    int pid = Start({Helper(), "sleep", "300"}, nullptr, nullptr, nullptr);

    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(PTR2INT(Tcl_WaitPid(AsPid(pid), &status, WNOHANG)), 0);
    status = Wait(pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    pid = Start({Helper(), "exit", "3"}, nullptr, nullptr, nullptr);
    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(Wait(pid), 0x0300);

    pid = Start({Helper(), "kill", "9"}, nullptr, nullptr, nullptr);
    ASSERT_GT(pid, 0) << message;
    status = Wait(pid);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    errno = 0;
    EXPECT_EQ(PTR2INT(Tcl_WaitPid(AsPid(getpid()), &status, 0)), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(PTR2INT(Tcl_WaitPid(AsPid(pid), &status, WNOHANG)), -1);
    EXPECT_EQ(errno, ECHILD);
    ExpectHandlesUnchanged();
}

// Only the name plus ".EXE" exists on the PATH: the stage gets the full
// path as its first argument.
TEST_F(Pipeline, ProgramFoundWithExeOnThePath)
{
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    TclFile readEnd, writeEnd;

    setenv("PATH", (OnDriveC(FixtureDir()) + ";" + savedPath).c_str(), 1);
    ASSERT_EQ(TclpCreatePipe(&readEnd, &writeEnd), 1);
    int pid = Start({"exehelper", "argv0"}, nullptr, writeEnd, nullptr);
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_GT(pid, 0) << message;
    TclpCloseFile(writeEnd);
    std::string argv0 = ReadAll(readEnd);
    EXPECT_EQ(Wait(pid), 0);
    TclpCloseFile(readEnd);
    EXPECT_EQ(argv0.substr(0, 2), "C:");
    EXPECT_NE(argv0.find("\\fixtures\\exehelper.EXE\n"), std::string::npos)
	    << argv0;
    ExpectHandlesUnchanged();
}

// A name found nowhere runs through the command interpreter, which
// reports it and fails.
TEST_F(Pipeline, UnknownProgramGoesToTheCommandInterpreter)
{
    TclFile errors = TclpCreateTempFile(nullptr);
    int pid = Start({"no-such-program-here", "a"}, nullptr, nullptr, errors);

    ASSERT_GT(pid, 0) << message;
    EXPECT_EQ(Wait(pid), 0x0100);
    ULONG position;
    DosSetFilePtr(TclOS2FileHandle(errors), 0, FILE_BEGIN, &position);
    EXPECT_NE(ReadAll(errors).find("no-such-program-here"), std::string::npos);
    TclpCloseFile(errors);
    ExpectHandlesUnchanged();
}

TEST_F(Pipeline, RequestsThatDoNotFitAreRefused)
{
    std::vector<std::string> many(256, "x");

    many[0] = Helper();
    EXPECT_EQ(Start(many, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(message, "couldn't execute \"" + Helper()
	    + "\": argument list too long");
    many.resize(255);
    int pid = Start(many, nullptr, nullptr, nullptr);
    EXPECT_GT(pid, 0) << message;
    if (pid > 0) {
	Wait(pid);
    }

    std::string longName(256, 'n');
    EXPECT_EQ(Start({longName}, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(message, "couldn't execute \"" + longName
	    + "\": file name too long");
    ExpectHandlesUnchanged();
}

TEST_F(Pipeline, HandleThatCannotBeDuplicated)
{
    const struct {
	int which;
	const char *expected;
    } cases[] = {
	{0, "couldn't duplicate input handle: bad file number"},
	{1, "couldn't duplicate output handle: bad file number"},
	{2, "couldn't duplicate error handle: bad file number"},
    };
    TclFile bad = TclOS2MakeFile(900, TCL_OS2_PIPE);

    for (const auto &c : cases) {
	TclFile files[3] = {nullptr, nullptr, nullptr};

	files[c.which] = bad;
	EXPECT_EQ(Start({Helper()}, files[0], files[1], files[2]), -1);
	EXPECT_EQ(message, c.expected);
	ExpectHandlesUnchanged();
    }
}

// A standard handle that was closed is closed again afterwards, even when
// the stage had a file on it.  Runs in a child process.
int
StartWithStandardInputClosed(const std::string &helper, Tcl_Interp *interp)
{
    TclFile input = TclpCreateTempFile("data");
    const char *argv[] = {helper.c_str(), "count", nullptr};
    Tcl_Pid pid;
    int status = -1;

    close(0);
    if (TclpCreateProcess(interp, 2, argv, input, nullptr, nullptr, &pid)
	    != TCL_OK) {
	return 1;
    }
    Tcl_WaitPid(pid, &status, 0);
    return (fcntl(0, F_GETFD) == -1 && status == 0) ? 0 : 2;
}

TEST_F(Pipeline, ClosedStandardHandleStaysClosed)
{
    EXPECT_EXIT(exit(StartWithStandardInputClosed(Helper(), interp)),
	    testing::ExitedWithCode(0), "");
}

TEST_F(Pipeline, ChannelWithoutAKnownHandle)
{
    Tcl_Channel chan = Tcl_MakeFileChannel(INT2PTR(900), TCL_READABLE);

    ASSERT_NE(chan, nullptr);
    EXPECT_EQ(TclpMakeFile(chan, TCL_READABLE), nullptr);
    EXPECT_EQ(TclpMakeFile(chan, TCL_WRITABLE), nullptr);
    Tcl_Close(nullptr, chan);
}

}  // namespace
