/* Programs: DosExecPgm, DosWaitChild and DosKillProcess, the runtime's
   spawnv and file calls, and the command interpreter CMD. */

#include "dostest.h"
#include "os2rt.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>

namespace {

// Starts real child processes through DosExecPgm, spawnv and CMD, and checks their output, their
// exit codes and the errors for bad calls. A test builds its argument block with argumentString,
// starts the child through runSync or spawnv, and wraps that in capture when the output matters.
// Most children are the helper dostest_echoargs, which lies beside the test binary, prints each
// argument in brackets and exits with the number in DOSTEST_EXIT. Handles 0 to 2, the environment
// and the list of children belong to the whole test process, so a test that changes one puts it
// back before it ends.
std::string binDirectory()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminating NUL, so the length has to come from its result. A failure
    // (-1) gives an empty string, and then an empty directory.
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.find_last_of('/'));
}

// Builds the block DosExecPgm takes: the program name, a NUL, the arguments joined by single
// blanks, then two NULs. {"sh", "-c", "\"exit 3\""} becomes sh\0-c "exit 3"\0\0. The list must
// hold at least the program name, since the first word is read without a check. Nothing is quoted
// here: a caller that wants a blank inside an argument writes the quotes itself.
std::string argumentString(std::initializer_list<const char *> words)
{
    auto word = words.begin();
    std::string text = *word++;
    text += '\0';
    for (bool first = true; word != words.end(); ++word, first = false) {
        text += first ? "" : " ";
        text += *word;
    }
    return text + '\0' + '\0';
}

class ProcessTest : public DriveTest {
protected:
    std::string echoArgs;

    void SetUp() override
    {
        DriveTest::SetUp();
        // Drive C: stands for the root of the host, so a host path becomes a valid name by putting
        // the drive before it.
        echoArgs = "C:" + binDirectory() + "/dostest_echoargs";
        // A value left in the environment would be inherited by the helper and change the exit
        // code the tests expect.
        unsetenv("DOSTEST_EXIT");
    }

    /* What the child that start() begins writes to its standard output. */
    template <class Start>
    std::string capture(Start start)
    {
        // DUP_NEW_HANDLE in saved asks for a fresh handle, while 1 in target names the handle to
        // replace. The child inherits handle 1 and so writes into the pipe. The pipe is read only
        // after start() returns, so a child that start() waits for must not write more than the
        // pipe holds, or both would wait for ever.
        HFILE readEnd, writeEnd, saved = DUP_NEW_HANDLE, target = 1;
        EXPECT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
        EXPECT_EQ(DosDupHandle(1, &saved), NO_ERROR);
        EXPECT_EQ(DosDupHandle(writeEnd, &target), NO_ERROR);
        // Handle 1 is now this process's only write end. Putting the saved handle back over it
        // below closes that one too, and without both steps the read loop would never see the end
        // of the data.
        DosClose(writeEnd);
        start();
        target = 1;
        // This runs even when an ASSERT fails inside start(), because such a failure leaves only
        // the lambda.
        EXPECT_EQ(DosDupHandle(saved, &target), NO_ERROR);
        DosClose(saved);
        std::string output;
        char buffer[256];
        ULONG got;
        while (DosRead(readEnd, buffer, sizeof buffer, &got) == NO_ERROR && got > 0) {
            output.append(buffer, got);
        }
        DosClose(readEnd);
        return output;
    }

    RESULTCODES runSync(const std::string &program, const std::string &arguments,
        APIRET expected = NO_ERROR)
    {
        // 99 is a marker: a call that fills in no result leaves it standing, so it can't pass for
        // a normal end with code 0.
        RESULTCODES result = {99, 99};
        char failed[64] = {};
        EXPECT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, arguments.c_str(), nullptr,
            &result, program.c_str()), expected);
        return result;
    }
};

TEST_F(ProcessTest, ArgumentStringIsSplitLikeAChildRuntime)
{
    std::string output = capture([&] {
        // Unquoted blanks separate, however many there are, so "one  two" arrives as two
        // arguments. A backslash before a quote makes the quote literal, two before a quote give
        // one backslash and let the quote open a group (c\\"d e" becomes c\d e), and a backslash
        // elsewhere stays. An empty pair of quotes is still an argument.
        runSync(echoArgs, argumentString({"echo", "one  two", "\"three four\"",
            "a\\\"b", "c\\\\\"d e\"", "back\\slash", "\"\""}));
    });
    EXPECT_EQ(output, "[one]\n[two]\n[three four]\n[a\"b]\n[c\\d e]\n[back\\slash]\n[]\n");
}

TEST_F(ProcessTest, SyncResultsGiveExitCodeAndSignal)
{
    RESULTCODES result = runSync("C:\\bin\\sh", argumentString({"sh", "-c", "\"exit 3\""}));
    EXPECT_EQ(result.codeTerminate, static_cast<ULONG>(TC_EXIT));
    EXPECT_EQ(result.codeResult, 3u);
    // The shell kills itself, so codeTerminate holds the signal number and codeResult is 0. The
    // odd case and the forward slashes also show that the program name is looked up like any other
    // file name.
    result = runSync("c:/BIN/SH", argumentString({"sh", "-c", "\"kill -9 $$\""}));
    EXPECT_EQ(result.codeTerminate, 9u);
    EXPECT_EQ(result.codeResult, 0u);
    // The host file is plain sh, so the name must be found with its .EXE left off.
    result = runSync("C:\\bin\\sh.EXE", argumentString({"sh", "-c", "\"kill -PIPE $$\""}));
    EXPECT_EQ(result.codeTerminate, static_cast<ULONG>(SIGPIPE));
}

TEST_F(ProcessTest, EnvironmentBlockReplacesTheEnvironment)
{
    // The \0 written at the end and the one the compiler adds together form the empty string that
    // closes the block.
    const char environment[] = "DOSTEST_EXIT=5\0OTHER=x\0";
    RESULTCODES result;
    std::string arguments = argumentString({"echo"});
    ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_SYNC, arguments.c_str(), environment, &result,
        echoArgs.c_str()), NO_ERROR);
    EXPECT_EQ(result.codeResult, 5u);
}

TEST_F(ProcessTest, FailuresNameTheProgram)
{
    char failed[64] = {};
    RESULTCODES result;
    EXPECT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, nullptr, nullptr, &result,
        "D:\\missing.exe"), ERROR_FILE_NOT_FOUND);
    EXPECT_STREQ(failed, "D:\\missing.exe");
    // Here the directory itself is missing, which has to be told apart from a missing file in an
    // existing directory.
    EXPECT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, nullptr, nullptr, &result,
        "D:\\none\\missing.exe"), ERROR_PATH_NOT_FOUND);
    writeFile(dDir + "/plain.txt", "just text\n");
    // With the execute bits set, the start can fail only because of the contents, not for lack of
    // permission.
    chmod((dDir + "/plain.txt").c_str(), 0755);
    // Four bytes hold "D:\" and its NUL. The buffer still contains the longer name from the calls
    // before, so the cut name must be terminated to compare equal.
    EXPECT_EQ(DosExecPgm(failed, 4, EXEC_SYNC, nullptr, nullptr, &result, "D:\\plain.txt"),
        ERROR_BAD_EXE_FORMAT);
    EXPECT_STREQ(failed, "D:\\");
    EXPECT_EQ(DosExecPgm(failed, sizeof failed, 77, nullptr, nullptr, &result, "C:\\bin\\sh"),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosExecPgm(failed, sizeof failed, EXEC_SYNC, nullptr, nullptr, nullptr,
        "C:\\bin\\sh"), ERROR_INVALID_PARAMETER);
}

TEST_F(ProcessTest, WaitChildCoversRunningEndedAndMissingChildren)
{
    RESULTCODES start, result;
    // The child blocks in read until a line arrives, so the NOWAIT call below is certain to find
    // it still running, with no need for a sleep.
    std::string arguments = argumentString({"sh", "-c", "\"read line; exit 7\""});
    HFILE readEnd, writeEnd, saved = DUP_NEW_HANDLE, target = 0;
    ASSERT_EQ(DosCreatePipe(&readEnd, &writeEnd, 1024), NO_ERROR);
    ASSERT_EQ(DosDupHandle(0, &saved), NO_ERROR);
    // The child inherits the pipe as its standard input. The test's own handle 0 is put back as
    // soon as the child has started.
    ASSERT_EQ(DosDupHandle(readEnd, &target), NO_ERROR);
    ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNCRESULT, arguments.c_str(), nullptr, &start,
        "C:\\bin\\sh"), NO_ERROR);
    target = 0;
    ASSERT_EQ(DosDupHandle(saved, &target), NO_ERROR);
    DosClose(saved);
    DosClose(readEnd);
    // After an asynchronous start codeTerminate carries the process ID, not a way of ending.
    PID child = start.codeTerminate, ended = 0;
    EXPECT_GT(child, 0u);

    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &result, &ended, child),
        ERROR_CHILD_NOT_COMPLETE);
    ULONG written;
    ASSERT_EQ(DosWrite(writeEnd, "go\n", 3, &written), NO_ERROR);
    DosClose(writeEnd);
    ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child), NO_ERROR);
    EXPECT_EQ(ended, child);
    EXPECT_EQ(result.codeTerminate, 0u);
    EXPECT_EQ(result.codeResult, 7u);
    // A result is handed out once. The wait above used it up, so the same ID now counts as no
    // child.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child),
        ERROR_WAIT_NO_CHILDREN);
    // Process 1 exists but is no child of the test.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_NOWAIT, &result, &ended, 1),
        ERROR_WAIT_NO_CHILDREN);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, 5, &result, &ended, child), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, nullptr, &ended, child),
        ERROR_INVALID_PARAMETER);
}

TEST_F(ProcessTest, KillProcessEndsAChild)
{
    RESULTCODES start, result;
    std::string arguments = argumentString({"sleep", "600"});
    ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNCRESULT, arguments.c_str(), nullptr, &start,
        "C:\\bin\\sleep"), NO_ERROR);
    PID child = start.codeTerminate, ended;
    ASSERT_EQ(DosKillProcess(DKP_PROCESS, child), NO_ERROR);
    // The wait must come before the second kill: it collects the child, and only then is its ID
    // unknown to DosKillProcess.
    ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, child), NO_ERROR);
    EXPECT_EQ(result.codeTerminate, static_cast<ULONG>(SIGTERM));
    // To the host's kill, 0 would mean the caller's whole process group, so it must be refused and
    // not passed on.
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, 0), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(DKP_PROCESS, child), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosKillProcess(9, child), ERROR_INVALID_PARAMETER);
}

TEST_F(ProcessTest, AsyncChildrenWithoutResultAreNotReported)
{
    RESULTCODES start, result;
    std::string arguments = argumentString({"true"});
    ASSERT_EQ(DosExecPgm(nullptr, 0, EXEC_ASYNC, arguments.c_str(), nullptr, &start,
        "C:\\bin\\true"), NO_ERROR);
    PID ended;
    // EXEC_ASYNC still returns the process ID, but the result is never offered. Process 0 below
    // asks for any child, so that check also relies on earlier tests having collected theirs.
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, start.codeTerminate),
        ERROR_WAIT_NO_CHILDREN);
    EXPECT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended, 0),
        ERROR_WAIT_NO_CHILDREN);
}

TEST_F(ProcessTest, ChildrenStartWithDefaultSigpipe)
{
    std::string output = capture([&] {
        runSync("C:\\bin\\sh", argumentString({"sh", "-c",
            "\"grep SigIgn /proc/self/status\""}));
    });
    unsigned long long ignored = 0;
    // The mask is hexadecimal, with bit n - 1 for signal n. SIGPIPE is 13, so its bit is 0x1000.
    // An ignored signal stays ignored across exec, so the bit would be set if the child had simply
    // inherited that state.
    ASSERT_EQ(sscanf(output.c_str(), "SigIgn: %llx", &ignored), 1) << output;
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u);
}

TEST_F(ProcessTest, SpawnvModes)
{
    // The same words serve every mode. P_NOWAIT joins them unquoted, so the child splits "a b" in
    // two, while a session start hands each word over whole.
    const char *const argv[] = {"echo", "a b", "c", nullptr};
    std::string output = capture([&] {
        int pid = spawnv(P_NOWAIT, echoArgs.c_str(), argv);
        ASSERT_GT(pid, 0);
        RESULTCODES result;
        PID ended;
        ASSERT_EQ(DosWaitChild(DCWA_PROCESS, DCWW_WAIT, &result, &ended,
            static_cast<PID>(pid)), NO_ERROR);
    });
    EXPECT_EQ(output, "[a]\n[b]\n[c]\n");

    output = capture([&] {
        int pid = spawnv(P_SESSION | P_MINIMIZE | P_BACKGROUND, echoArgs.c_str(), argv);
        ASSERT_GT(pid, 0);
        int status = -1;
        // A session isn't a child that DosWaitChild is asked for here; the host's waitpid collects
        // it instead.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(status, 0);
    });
    EXPECT_EQ(output, "[a b]\n[c]\n");

    // The helper inherits this through the environment, and P_WAIT returns its exit code where the
    // other modes return a process ID.
    setenv("DOSTEST_EXIT", "4", 1);
    output = capture([&] {
        EXPECT_EQ(spawnv(P_WAIT, echoArgs.c_str(), argv), 4);
    });
    unsetenv("DOSTEST_EXIT");
    errno = 0;
    EXPECT_EQ(spawnv(P_NOWAIT, "D:\\missing", argv), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(spawnv(0x77, echoArgs.c_str(), argv), -1);
    EXPECT_EQ(errno, EINVAL);
    // P_BACKGROUND is accepted together with P_SESSION above, but not with P_NOWAIT.
    EXPECT_EQ(spawnv(P_NOWAIT | P_BACKGROUND, echoArgs.c_str(), argv), -1);
    EXPECT_EQ(spawnv(P_WAIT, echoArgs.c_str(), nullptr), -1);
}

TEST_F(ProcessTest, SpawnvAddsExeWhenOnlyThatExists)
{
    // Only tool.EXE exists, so D:\tool can be found by adding the extension alone.
    std::filesystem::copy_file(binDirectory() + "/dostest_echoargs", dDir + "/tool.EXE");
    const char *const argv[] = {"tool", "x", nullptr};
    std::string output = capture([&] {
        EXPECT_EQ(spawnv(P_WAIT, "D:\\tool", argv), 0);
    });
    EXPECT_EQ(output, "[x]\n");
}

TEST_F(ProcessTest, CommandInterpreterRunsProgramsAndScripts)
{
    std::filesystem::create_directories(dDir + "/bin");
    std::filesystem::copy_file(binDirectory() + "/dostest_echoargs", dDir + "/bin/tool.exe");
    // The script is in the host shell's language, as $1 shows, and its exit code must come back
    // through CMD.
    writeFile(dDir + "/bin/script.cmd", "echo \"script:$1\"\nexit 6\n");
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";
    // The list mixes an OS/2 entry, a semicolon and the host's own list, so CMD has to cope with
    // both forms.
    setenv("PATH", ("D:\\bin;" + savedPath).c_str(), 1);

    std::string output;
    output = capture([&] {
        const char *const argv[] = {"CMD", "/C", "tool", "one", nullptr};
        EXPECT_EQ(spawnv(P_WAIT, "CMD", argv), 0);
    });
    EXPECT_EQ(output, "[one]\n");
    output = capture([&] {
        const char *const argv[] = {"CMD", "/c", "script", "arg", nullptr};
        EXPECT_EQ(spawnv(P_WAIT, "CMD.EXE", argv), 6);
    });
    EXPECT_EQ(output, "script:arg\n");
    output = capture([&] {
        RESULTCODES result = runSync("CMD", argumentString({"CMD", "/C", "echo", "host"}));
        EXPECT_EQ(result.codeResult, 0u);
    });
    EXPECT_EQ(output, "host\n");

    // Handle 2 goes to NUL while CMD runs an unknown program, which keeps its error message out of
    // the test output. The status is checked only once the handle is back.
    HFILE null, saved = DUP_NEW_HANDLE, target = 2;
    ULONG action;
    ASSERT_EQ(DosOpen("NUL", &null, &action, 0, 0, 0x01, 0x41, nullptr), NO_ERROR);
    ASSERT_EQ(DosDupHandle(2, &saved), NO_ERROR);
    ASSERT_EQ(DosDupHandle(null, &target), NO_ERROR);
    const char *const unknown[] = {"CMD", "/C", "no-such-program", nullptr};
    int status = spawnv(P_WAIT, "CMD", unknown);
    target = 2;
    DosDupHandle(saved, &target);
    DosClose(saved);
    DosClose(null);
    EXPECT_EQ(status, 1);
    // Later tests in this process use the same PATH.
    setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(ProcessTest, RuntimeFileCallsTakeOs2Names)
{
    std::filesystem::create_directories(dDir + "/Lib");
    writeFile(dDir + "/Lib/Init.tcl", "set x 1\n");
    // Both the directory and the file name differ in case from what is stored.
    FILE *file = _os2_fopen("d:\\lib\\init.TCL", "r");
    ASSERT_NE(file, nullptr);
    char line[32] = {};
    EXPECT_NE(fgets(line, sizeof line, file), nullptr);
    fclose(file);
    EXPECT_STREQ(line, "set x 1\n");
    EXPECT_EQ(_os2_access("D:/LIB/INIT.TCL", F_OK), 0);
    EXPECT_EQ(_os2_access("D:\\lib\\none", F_OK), -1);
    // No drive Q: is set up, and an unknown drive reports ENOENT like a missing file.
    EXPECT_EQ(_os2_access("Q:\\x", F_OK), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_os2_fopen("\\\\server\\share", "r"), nullptr);
}

TEST_F(ProcessTest, RuntimeExistenceFollowsLinksAndKnowsTheNullDevice)
{
    std::filesystem::create_directories(dDir + "/Links");
    writeFile(dDir + "/Links/Target.txt", "x");
    ASSERT_EQ(symlink("Target.txt", (dDir + "/Links/good").c_str()), 0);
    // The link itself exists but its target doesn't. Access follows the link, so the name must
    // count as missing.
    ASSERT_EQ(symlink("gone.txt", (dDir + "/Links/dangling").c_str()), 0);
    EXPECT_EQ(_os2_access("D:\\links\\GOOD", F_OK), 0);
    errno = 0;
    EXPECT_EQ(_os2_access("D:\\links\\dangling", F_OK), -1);
    EXPECT_EQ(errno, ENOENT);
    errno = 0;
    // Target.txt is a file, so nothing can lie below it. Which errno results is left open; it only
    // has to be set.
    EXPECT_EQ(_os2_access("D:\\links\\target.txt\\below", F_OK), -1);
    EXPECT_NE(errno, 0);
    // NUL exists in every directory, even in one that doesn't exist itself.
    EXPECT_EQ(_os2_access("D:\\nowhere\\NUL", F_OK), 0);
    EXPECT_EQ(_os2_access("D:\\links\\target.txt", R_OK), 0);
}

} // namespace
