/*
 * rtcmd.cpp --
 *
 *	The command interpreter of the system, as far as programs use it:
 *	"CMD /C prog args" runs prog, found along PATH (OS/2 or host form)
 *	under its own name, with ".CMD" (a script run by /bin/sh) or with
 *	".EXE".  An unknown program is reported on standard error and gives
 *	exit status 1.
 */

#include "os2.h"
#include "os2host.h"
#include "../dos/dosint.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using os2dos::EndsWithNoCase;

namespace {

bool RegularHostFile(const std::string &os2Name, std::string &host)
{
    char mapped[PATH_MAX];
    struct stat st;
    if (os2Name[0] == '/') {
        snprintf(mapped, sizeof mapped, "%s", os2Name.c_str());
    } else if (Os2HostMapName(os2Name.c_str(), mapped, sizeof mapped) != NO_ERROR) {
        return false;
    }
    if (stat(mapped, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    host = mapped;
    return true;
}

/* Each directory is tried with every suffix before the next one. */
bool FindProgram(const std::string &name, std::string &host)
{
    static const char *const suffixes[] = {"", ".CMD", OS2_PROGRAM_SUFFIX};
    if (name.find_first_of("\\/:") != std::string::npos) {
        for (const char *suffix : suffixes) {
            if (RegularHostFile(name + suffix, host)) {
                return true;
            }
        }
        return false;
    }
    /* PATH in OS/2 form (";") or host form (":"). */
    std::vector<std::string> dirs = {"."};
    for (const std::string &dir : os2dos::SplitSearchList(getenv("PATH"))) {
        dirs.push_back(dir);
    }
    for (const std::string &dir : dirs) {
        for (const char *suffix : suffixes) {
            char found[CCHMAXPATH];
            std::string candidate = name + suffix;
            if (DosSearchPath(SEARCH_PATH, dir.c_str(), candidate.c_str(),
                    reinterpret_cast<PBYTE>(found), sizeof found) == NO_ERROR &&
                    RegularHostFile(found, host)) {
                return true;
            }
        }
    }
    return false;
}

void RunScript(const std::string &host, char **args)
{
    std::vector<char *> argv = {const_cast<char *>("sh"), const_cast<char *>(host.c_str())};
    for (char **a = args; *a != nullptr; a++) {
        argv.push_back(*a);
    }
    argv.push_back(nullptr);
    execv("/bin/sh", argv.data());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || strcasecmp(argv[1], "/C") != 0) {
        fprintf(stderr, "CMD: only \"CMD /C program arguments\" is supported\n");
        return 1;
    }
    if (argc < 3) {
        return 0;
    }
    std::string name = argv[2];
    std::string host;
    if (!FindProgram(name, host)) {
        fprintf(stderr, "CMD: \"%s\" is not a program or command script\n", name.c_str());
        return 1;
    }

    /* The program gets the signal actions of a fresh process. */
    signal(SIGPIPE, SIG_DFL);
    if (EndsWithNoCase(host, ".CMD")) {
        RunScript(host, argv + 3);
    } else {
        argv[2] = const_cast<char *>(name.c_str());
        execv(host.c_str(), argv + 2);
        if (errno == ENOEXEC) {
            RunScript(host, argv + 3);
        }
    }
    fprintf(stderr, "CMD: cannot run \"%s\": %s\n", name.c_str(), strerror(errno));
    return 1;
}
