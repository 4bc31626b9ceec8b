// The shell programs run as a user runs them: a script file and its
// arguments, the exit status, the message boxes (on standard error without
// a display), the start-up file of interactive mode.

#include <gtest/gtest.h>

#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test runs once per program named at the end, by starting the real executable and checking
// its exit status and what it printed. Bin gives the program's path, Scratch and WriteFile lay
// down the script or start-up file, and RunProgram returns an Outcome with both output streams
// collected. OS2_TEST_BIN and TEMP must be set beforehand, TEMP with a two-character drive prefix.
// Files stay in the scratch directories after a run, so a test that depends on a file being absent
// removes it first.
extern char **environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string
Bin(const std::string &name)
{
    return std::string(getenv("OS2_TEST_BIN")) + "/" + name;
}

// A host directory for this test's files.
std::string
Scratch(const std::string &name)
{
    // Skipping two characters drops the drive, so C:/tmp/x becomes /tmp/x, which the host's own
    // calls accept.
    std::string dir = std::string(getenv("TEMP") + 2) + "/shell-" + name;
    // The result is ignored because the directory may be there from an earlier run and is then
    // used again.
    mkdir(dir.c_str(), 0777);
    return dir;
}

std::string
WriteFile(const std::string &path, const std::string &text)
{
    // The unnamed stream is destroyed at the end of the statement, so the text is flushed and the
    // file closed before a program reads it.
    std::ofstream(path) << text;
    return path;
}

// Entries of env have the form NAME=value and take the place of the inherited variable. NAME= with
// nothing after it removes the variable from the child. An entry must not be empty, since its last
// character is looked at.
Outcome
RunProgram(const std::string &program, const std::vector<std::string> &args,
	const std::vector<std::string> &env = {})
{
    int out[2], err[2];
    std::vector<std::string> envCopy;
    std::vector<char *> argv, envp;
    posix_spawn_file_actions_t actions;
    pid_t pid;
    Outcome run;

    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const auto &a : args) {
	argv.push_back(const_cast<char *>(a.c_str()));
    }
    argv.push_back(nullptr);
    for (char **e = environ; *e; e++) {
	std::string entry = *e;
	bool replaced = false;

	for (const auto &change : env) {
	    // The names are compared with their equals sign, so a change to HOME= leaves a variable
	    // such as HOMEDIR= alone.
	    if (entry.substr(0, entry.find('=') + 1)
		    == change.substr(0, change.find('=') + 1)) {
		replaced = true;
	    }
	}
	if (!replaced) {
	    envCopy.push_back(entry);
	}
    }
    for (const auto &change : env) {
	if (change.back() != '=') {
	    envCopy.push_back(change);
	}
    }
    // Pointers are taken only once envCopy is complete. Taken while it still grew, they could be
    // left dangling when the vector moves its strings.
    for (auto &e : envCopy) {
	envp.push_back(const_cast<char *>(e.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr,
	    argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the reads below would never meet end of file
    // after the child has gone.
    close(out[1]);
    close(err[1]);

    // Both pipes are served together. Reading one to its end first could block for ever once the
    // child had filled the other.
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0 && poll(fds, 2, -1) > 0) {
	for (int i = 0; i < 2; i++) {
	    // Any event counts, not only POLLIN: a closed pipe may report just a hang-up, and the read
	    // then returns 0.
	    if (fds[i].revents) {
		char buffer[4096];
		ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));

		if (n <= 0) {
		    // poll skips negative descriptors and clears their revents, so a finished pipe is not
		    // counted down twice.
		    fds[i].fd = -1;
		    open--;
		} else {
		    (i == 0 ? run.out : run.err).append(buffer, n);
		}
	    }
	}
    }
    close(out[0]);
    close(err[0]);
    int status;
    waitpid(pid, &status, 0);
    // A child ended by a signal gets 128 plus its number, so signal 11 shows as 139 and cannot
    // pass for a normal 0 or 1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class Shell : public testing::TestWithParam<const char *> {
protected:
    std::string Program() const { return Bin(GetParam()); }
};

TEST_P(Shell, AScriptThatEndsNormallyExitsWithZero)
{
    std::string script = WriteFile(Scratch("ok") + "/ok.tcl",
	    "puts hello\nputs [list $argc $argv $argv0 $tcl_interactive]\n");
    Outcome run = RunProgram(Program(), {script, "a b", "c"});

    EXPECT_EQ(run.status, 0) << run.err;
    // argc counts 2 because the script's name goes to argv0, and the braces show that "a b"
    // arrived as one argument. Lines of standard output end in CR LF.
    EXPECT_EQ(run.out, "hello\r\n2 {{a b} c} " + script + " 0\r\n");
    EXPECT_EQ(run.err, "");
}

TEST_P(Shell, AScriptThatFailsShowsOneErrorBoxAndExitsWithOne)
{
    std::string script = WriteFile(Scratch("fail") + "/fail.tcl",
	    "puts before\nerror {something broke}\nputs after\n");
    Outcome run = RunProgram(Program(), {script});

    EXPECT_EQ(run.status, 1);
    // The missing "after" shows that the script stopped at the error.
    EXPECT_EQ(run.out, "before\r\n");
    EXPECT_NE(run.err.find("Vandrel"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("something broke"), std::string::npos) << run.err;
}

TEST_P(Shell, ExitStatusOfTheScript)
{
    std::string script = WriteFile(Scratch("exit") + "/exit.tcl", "exit 7\n");

    EXPECT_EQ(RunProgram(Program(), {script}).status, 7);
}

TEST_P(Shell, AMissingScriptIsAnError)
{
    Outcome run = RunProgram(Program(), {"C:/no/such/script.tcl"});

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("couldn't read file"), std::string::npos)
	    << run.err;
}

// The start-up files below end the interactive shell from its event loop.

TEST_P(Shell, InteractiveModeSourcesTheStartupFile)
{
    std::string home = Scratch("home");
    std::string marker = home + "/sourced";

    // A marker from an earlier run would let the test pass without the start-up file having been
    // read.
    unlink(marker.c_str());
    WriteFile(home + "/.vandrelrc",
	    "set f [open [file join $env(HOME) sourced] w]\n"
	    "puts $f [list $tcl_interactive $argv $argv0]\nclose $f\n"
	    "after 200 {exit 0}\n");
    // The first argument begins with a dash and is not taken as a script, so the shell turns
    // interactive and both words land in argv.
    Outcome run = RunProgram(Program(), {"-x", "y"}, {"HOME=C:" + home});

    std::ifstream in(marker);
    std::string line;
    std::getline(in, line);
    // getline removes only the line feed, so the carriage return of the CR LF is still there.
    EXPECT_EQ(line, "1 {-x y} " + Program() + "\r");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_P(Shell, AFailingStartupFileShowsAWarning)
{
    std::string home = Scratch("badrc");

    // The exit is scheduled before the error because nothing after the error runs. The other way
    // round the shell would stay in its event loop and RunProgram would wait for ever.
    WriteFile(home + "/.vandrelrc",
	    "after 200 {exit 0}\nerror {rc file broke}\n");
    Outcome run = RunProgram(Program(), {}, {"HOME=C:" + home});

    EXPECT_NE(run.err.find("rc file broke"), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 0);
}

TEST_P(Shell, NoUsableInitTclIsAWarningAndTheScriptStillRuns)
{
    // A copy of the program in a directory that holds no library (the
    // system names a program by the file it was started from; the host
    // would resolve a link to the original).
    std::string dir = Scratch("noinit");
    std::string bin = dir + "/bin";
    mkdir(bin.c_str(), 0777);
    std::string program = bin + "/" + GetParam();
    // copy_file throws when the target exists, so a copy from an earlier run has to go first.
    unlink(program.c_str());
    std::filesystem::copy_file(Program(), program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::string script = WriteFile(dir + "/s.tcl",
	    "puts [list [info commands testchannel] [info exists tcl_rcFileName]]\n");

    Outcome run = RunProgram(program, {script},
	    {"TCL_LIBRARY=C:/no/such/library"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{} 0\r\n");
    EXPECT_NE(run.err.find("application-specific initialization failed: "
	    "Can't find a usable init.tcl"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(BothVariants, Shell,
	testing::Values("quelmor", "korvelsh"));

} // namespace
