/*
 * dosproc.cpp --
 *
 *	Programs: starting, waiting and ending child processes.  A program
 *	gets its arguments as the OS/2 argument string ("prog\0args\0\0"),
 *	which is split into words the way the C runtime of a child would:
 *	blanks separate, double quotes group, backslashes escape quotes.  The
 *	name "CMD" (or "CMD.EXE") is the command interpreter of the build, or
 *	the program the setting OS2_CMD names.  Children start with SIGPIPE
 *	at its default action.
 */

#include "dosint.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts host programs with posix_spawn, collects their exit statuses with waitpid and ends them
// with SIGTERM. DosExecPgm resolves the name to a host path, splits the argument string and
// spawns; it then either waits at once or returns the process ID for a later DosWaitChild. Process
// IDs of children nobody will ask about go into the shared set "detached", guarded by its mutex.
// DosExecPgm and DosWaitChild both sweep that set first, so finished entries do not linger as
// zombies.
extern char **environ;

namespace os2dos {

/* Children started without a result: nobody waits for them, so they are
   reaped here and never reported by DosWaitChild. */
static struct {
    std::mutex lock;
    std::set<pid_t> pids;
} detached;

// Polls each recorded child without blocking. A result of 0 means it still runs, so the entry
// stays; ECHILD means the status was already collected elsewhere, so the entry is dropped as well.
// erase returns the next iterator, which keeps the loop valid.
static void ReapDetached()
{
    std::lock_guard<std::mutex> guard(detached.lock);
    for (auto it = detached.pids.begin(); it != detached.pids.end(); ) {
        int status;
        pid_t done = waitpid(*it, &status, WNOHANG);
        it = (done == *it || (done < 0 && errno == ECHILD)) ? detached.pids.erase(it) : ++it;
    }
}

static bool IsDetached(pid_t pid)
{
    std::lock_guard<std::mutex> guard(detached.lock);
    return detached.pids.count(pid) != 0;
}

// Quotes may open and close inside a word: a"b c"d gives the single word ab cd. A pair of quotes
// with nothing between gives an empty word, and an unclosed quote runs to the end of the text.
static std::vector<std::string> SplitArguments(const char *text)
{
    std::vector<std::string> words;
    const char *p = text;
    for (;;) {
        while (*p == ' ' || *p == '\t') {
            p++;
        }
        if (*p == '\0') {
            return words;
        }
        std::string word;
        bool quoted = false;
        while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '\\') {
                size_t backslashes = 0;
                while (*p == '\\') {
                    backslashes++;
                    p++;
                }
                // Backslashes are special only before a quote. Three of them and a quote give one
                // backslash and a literal quote; two and a quote give one backslash, and the quote
                // is left for the next pass to toggle grouping.
                if (*p == '"') {
                    word.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        word += '"';
                        p++;
                    }
                } else {
                    // Not followed by a quote, so all are kept and a path such as C:\DIR survives
                    // unchanged.
                    word.append(backslashes, '\\');
                }
            } else if (*p == '"') {
                quoted = !quoted;
                p++;
            } else {
                word += *p++;
            }
        }
        words.push_back(word);
    }
}

static bool IsCommandInterpreter(const std::string &name)
{
    return strcasecmp(name.c_str(), "CMD") == 0 || strcasecmp(name.c_str(), "CMD.EXE") == 0;
}

static bool RegularFile(const std::string &host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/* The host program a name stands for; a name with ".EXE" also finds the
   host program without it. */
static APIRET ResolveProgram(const std::string &name, std::string &host)
{
    if (IsCommandInterpreter(name)) {
        const char *setting = getenv("OS2_CMD");
        if (setting == nullptr || *setting == '\0') {
            host = LibraryDirectory() + "/CMD";
            return NO_ERROR;
        }
        // An absolute host path is taken without a check; if nothing can be run there, the spawn
        // reports it.
        if (setting[0] == '/') {
            host = setting;
            return NO_ERROR;
        }
        return ResolveProgram(setting, host);
    }
    MappedName mapped;
    APIRET rc = MapName(name.c_str(), mapped);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (mapped.device) {
        return ERROR_ACCESS_DENIED;
    }
    if (RegularFile(mapped.host)) {
        host = mapped.host;
        return NO_ERROR;
    }
    // The full name was tried first, so a host file that really has the extension wins. Otherwise
    // TOOL.EXE is looked up as TOOL; EndsWithExe demands more than four characters, so the
    // shortened name is not empty.
    if (EndsWithExe(name)) {
        MappedName plain;
        if (MapName(name.substr(0, name.size() - 4).c_str(), plain) == NO_ERROR &&
                RegularFile(plain.host)) {
            host = plain.host;
            return NO_ERROR;
        }
    }
    // Something that exists but is not a regular file, such as a directory, is refused as access
    // denied. If stat fails, its errno decides the error.
    struct stat st;
    if (stat(mapped.host.c_str(), &st) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return ErrorFromErrnoAt(errno, mapped.host);
}

static void ReportFailure(PCHAR pObjname, LONG cbObjname, const std::string &name)
{
    // The name is cut to fit and always terminated: with cbObjname 8, at most 7 characters are
    // copied. A null buffer or a size of 0 or less is left alone.
    if (pObjname != nullptr && cbObjname > 0) {
        size_t n = std::min(name.size(), static_cast<size_t>(cbObjname - 1));
        memcpy(pObjname, name.c_str(), n);
        pObjname[n] = '\0';
    }
}

static void ResultFromStatus(int status, RESULTCODES &result)
{
    // A child ended by a signal has no exit code, so the signal number goes into codeTerminate and
    // the result is 0. After a normal end only the low 8 bits of the exit code are available.
    if (WIFSIGNALED(status)) {
        result.codeTerminate = static_cast<ULONG>(WTERMSIG(status));
        result.codeResult = 0;
    } else {
        result.codeTerminate = TC_EXIT;
        result.codeResult = static_cast<ULONG>(WEXITSTATUS(status));
    }
}

/* A background child leaves the session of its parent. */
enum class Session { SHARED, OWN };

// The argv and envp arrays point into the caller's strings, so those must stay unchanged until
// posix_spawn returns. pid is meaningful only when NO_ERROR is returned.
static APIRET SpawnChild(const std::string &host, std::vector<std::string> &arguments,
    std::vector<std::string> *environment, Session session, pid_t &pid)
{
    std::vector<char *> argv;
    for (std::string &a : arguments) {
        argv.push_back(&a[0]);
    }
    argv.push_back(nullptr);
    std::vector<char *> envp;
    // A null environment means the child inherits the current one, while an empty vector gives it
    // an environment with no variables at all.
    if (environment != nullptr) {
        for (std::string &e : *environment) {
            envp.push_back(&e[0]);
        }
        envp.push_back(nullptr);
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    // A child would otherwise inherit the signals blocked in the calling thread.
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // posix_spawn ignores the attributes set above unless the matching flags are given.
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (session == Session::OWN) {
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&attributes, flags);
    // posix_spawn returns the error number instead of setting errno, and takes host as a path
    // without searching PATH.
    int err = posix_spawn(&pid, host.c_str(), nullptr, &attributes, argv.data(),
        environment != nullptr ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    if (err == 0) {
        return NO_ERROR;
    }
    return err == ENOEXEC ? ERROR_BAD_EXE_FORMAT : ErrorFromErrnoAt(err, host);
}

/* Descendants of a process, from the parent links of /proc. */
static std::vector<pid_t> ProcessTree(pid_t root)
{
    std::vector<std::pair<pid_t, pid_t>> links;
    std::vector<std::string> names;
    int err;
    if (ReadDirectory("/proc", names, err)) {
        for (const std::string &name : names) {
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            // A process may end between the listing and this open; it is then skipped.
            FILE *stat = fopen(("/proc/" + name + "/stat").c_str(), "re");
            if (stat == nullptr) {
                continue;
            }
            // One byte is held back so that the zeroed buffer stays terminated for strrchr.
            char line[512] = {};
            size_t got = fread(line, 1, sizeof line - 1, stat);
            fclose(stat);
            // The command name stands in parentheses and may itself contain blanks or parentheses,
            // so parsing starts after the last one. From "42 (a) b) S 7" the rest is " S 7": the
            // state is skipped and the parent is 7.
            const char *close = got > 0 ? strrchr(line, ')') : nullptr;
            int parent;
            if (close != nullptr && sscanf(close + 1, " %*c %d", &parent) == 1) {
                links.emplace_back(static_cast<pid_t>(atoi(name.c_str())), parent);
            }
        }
    }
    // The list grows while it is walked, hence the index instead of iterators. With 11 a child of
    // 10 and 12 a child of 11, root 10 gives 10, 11, 12. The search for duplicates keeps
    // inconsistent links from looping forever. If /proc cannot be read, only the root is returned.
    std::vector<pid_t> tree = {root};
    for (size_t i = 0; i < tree.size(); i++) {
        for (const auto &link : links) {
            if (link.second == tree[i] &&
                    std::find(tree.begin(), tree.end(), link.first) == tree.end()) {
                tree.push_back(link.first);
            }
        }
    }
    return tree;
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag,
    PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes, PCSZ pName)
{
    if (pName == nullptr || pRes == nullptr ||
            (execFlag != EXEC_SYNC && execFlag != EXEC_ASYNC &&
             execFlag != EXEC_ASYNCRESULT && execFlag != EXEC_BACKGROUND)) {
        return ERROR_INVALID_PARAMETER;
    }
    ReapDetached();
    std::string host;
    APIRET rc = ResolveProgram(pName, host);
    if (rc != NO_ERROR) {
        ReportFailure(pObjname, cbObjname, pName);
        return rc;
    }

    std::vector<std::string> arguments;
    // The program name becomes argv[0] unsplit, and the words after its null follow. A non-null
    // pArg must therefore hold a second string, even if empty.
    if (pArg != nullptr) {
        arguments.emplace_back(pArg);
        std::vector<std::string> rest = SplitArguments(pArg + strlen(pArg) + 1);
        arguments.insert(arguments.end(), rest.begin(), rest.end());
    } else {
        arguments.emplace_back(pName);
    }
    std::vector<std::string> environment;
    if (pEnv != nullptr) {
        // The block is a run of terminated strings that ends with an empty one.
        for (const char *p = pEnv; *p != '\0'; p += strlen(p) + 1) {
            environment.emplace_back(p);
        }
    }

    pid_t pid;
    rc = SpawnChild(host, arguments, pEnv != nullptr ? &environment : nullptr,
        execFlag == EXEC_BACKGROUND ? Session::OWN : Session::SHARED, pid);
    if (rc != NO_ERROR) {
        ReportFailure(pObjname, cbObjname, pName);
        return rc;
    }
    if (execFlag == EXEC_SYNC) {
        int status;
        // A signal handled by the caller can interrupt the wait, which is then resumed.
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                return ErrorFromErrno(errno);
            }
        }
        ResultFromStatus(status, *pRes);
        return NO_ERROR;
    }
    if (execFlag == EXEC_ASYNC || execFlag == EXEC_BACKGROUND) {
        std::lock_guard<std::mutex> guard(detached.lock);
        detached.pids.insert(pid);
    }
    // For a child still running, codeTerminate carries its process ID. DosWaitChild accepts it
    // after EXEC_ASYNCRESULT, but answers that there is no such child for the detached kinds.
    pRes->codeTerminate = static_cast<ULONG>(pid);
    pRes->codeResult = 0;
    return NO_ERROR;
}

APIRET OS2API DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres,
    PPID ppid, PID pid)
{
    if ((action != DCWA_PROCESS && action != DCWA_PROCESSTREE) ||
            (option != DCWW_WAIT && option != DCWW_NOWAIT) ||
            pres == nullptr || ppid == nullptr || pid > 0x7FFFFFFF) {
        return ERROR_INVALID_PARAMETER;
    }
    ReapDetached();
    // waitpid takes -1 as any child. Larger IDs were refused above because they would turn
    // negative and select a process group.
    pid_t wanted = pid == 0 ? -1 : static_cast<pid_t>(pid);
    if (wanted > 0 && IsDetached(wanted)) {
        return ERROR_WAIT_NO_CHILDREN;
    }
    for (;;) {
        int status;
        pid_t done = waitpid(wanted, &status, option == DCWW_NOWAIT ? WNOHANG : 0);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done < 0) {
            return errno == ECHILD ? ERROR_WAIT_NO_CHILDREN : ErrorFromErrno(errno);
        }
        // Happens only with WNOHANG: children exist, but none has finished.
        if (done == 0) {
            return ERROR_CHILD_NOT_COMPLETE;
        }
        // A wait for any child can also collect a detached one. Its status is now consumed, so the
        // entry is removed and the wait goes on. IsDetached has released the lock before the guard
        // takes it again.
        if (wanted < 0 && IsDetached(done)) {
            std::lock_guard<std::mutex> guard(detached.lock);
            detached.pids.erase(done);
            continue;
        }
        ResultFromStatus(status, *pres);
        *ppid = static_cast<PID>(done);
        return NO_ERROR;
    }
}

APIRET OS2API DosKillProcess(ULONG action, PID pid)
{
    if (action != DKP_PROCESS && action != DKP_PROCESSTREE) {
        return ERROR_INVALID_PARAMETER;
    }
    // kill reads 0 and negative numbers as process groups, so such values must not get through.
    if (pid == 0 || pid > 0x7FFFFFFF) {
        return ERROR_INVALID_PROCID;
    }
    // The tree is gathered before the first signal, because children of an ended process get a new
    // parent and could no longer be found.
    std::vector<pid_t> targets = action == DKP_PROCESSTREE ?
        ProcessTree(static_cast<pid_t>(pid)) : std::vector<pid_t>{static_cast<pid_t>(pid)};
    APIRET rc = NO_ERROR;
    for (pid_t target : targets) {
        // Descendants may already be gone, so only a failure on the requested process is returned.
        // Success means the signal was sent, not that the process has ended.
        if (kill(target, SIGTERM) != 0 && target == static_cast<pid_t>(pid)) {
            rc = ErrorFromErrno(errno);
        }
    }
    return rc;
}

OS2_EXTERN_C_END
