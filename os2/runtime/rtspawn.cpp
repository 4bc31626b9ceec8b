/*
 * rtspawn.cpp --
 *
 *	The runtime's program start and its file calls with OS/2 names, built
 *	on the control-program calls.  A vector becomes the OS/2 argument
 *	string: joined by blanks as it is (the no-wait mode of one variant), or
 *	quoted so that the child's split gives the vector back (sessions).
 */

#include "bsedos.h"
#include "os2host.h"
#include "os2rt.h"
#include "../dos/dosint.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Several OS/2 codes share one errno, so a caller cannot tell a missing file from a missing path
// or drive; a code not listed becomes EINVAL, so errno is set for every failure.
int ErrnoFromCode(APIRET rc)
{
    switch (rc) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY: return ENOMEM;
    case ERROR_BAD_ENVIRONMENT: return E2BIG;
    case ERROR_BAD_FORMAT:
    case ERROR_BAD_EXE_FORMAT:
        return ENOEXEC;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_BUFFER_OVERFLOW: return ENAMETOOLONG;
    default: return EINVAL;
    }
}

// Backslashes are counted and held back until the next character shows whether they stand before a
// quote, since only there do they need doubling.
std::string Quoted(const std::string &word)
{
    // An empty word must be quoted too, or it would vanish between the blanks and shift the later
    // arguments.
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
        return word;
    }
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            backslashes++;
            continue;
        }
        // A run of n backslashes before a quote becomes 2n+1, the last one escaping the quote: \"
        // is written as \\\". Before another character the run stays as it is, so c:\my dir keeps
        // its single backslash.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}

enum class Words { JOINED, QUOTED };

/* "prog\0arg1 arg2\0\0" */
std::string ArgumentString(const char *const argv[], Words words)
{
    std::string text = argv[0];
    text += '\0';
    for (size_t i = 1; argv[i] != nullptr; i++) {
        if (i > 1) {
            text += ' ';
        }
        // With JOINED, a word holding a blank reaches the child as several words.
        text += words == Words::QUOTED ? Quoted(argv[i]) : std::string(argv[i]);
    }
    text += '\0';
    text += '\0';
    return text;
}

/* The name, or the name with ".EXE" when only that exists. */
std::string ProgramName(const char *path)
{
    std::string name(path);
    FILESTATUS3 status;
    // CMD and names with an extension pass without a file check.
    if (strcasecmp(path, "CMD") == 0 || os2dos::HasExtension(name) ||
            DosQueryPathInfo(path, FIL_STANDARD, &status, sizeof status) == NO_ERROR) {
        return name;
    }
    std::string withExe = name + OS2_PROGRAM_SUFFIX;
    // When neither form exists the plain name is returned, leaving DosExecPgm to report the error.
    return DosQueryPathInfo(withExe.c_str(), FIL_STANDARD, &status, sizeof status) == NO_ERROR ?
        withExe : name;
}

} // namespace

OS2_EXTERN_C_BEGIN

int OS2API spawnv(int mode, const char *path, const char *const argv[])
{
    const int windowState = 0x0F00;
    int kind = mode & 0xFF;
    // The low byte of mode selects the kind; the window-state and background bits are accepted
    // only with P_SESSION.
    if (path == nullptr || argv == nullptr || argv[0] == nullptr ||
            (mode & ~(0xFF | windowState | P_BACKGROUND)) != 0 ||
            (kind != P_WAIT && kind != P_NOWAIT && kind != P_SESSION) ||
            (kind != P_SESSION && (mode & ~0xFF) != 0)) {
        errno = EINVAL;
        return -1;
    }
    std::string name = ProgramName(path);
    std::string arguments = ArgumentString(argv,
        kind == P_SESSION ? Words::QUOTED : Words::JOINED);
    char failed[CCHMAXPATH];
    RESULTCODES result;
    APIRET rc = DosExecPgm(failed, sizeof failed, kind == P_WAIT ? EXEC_SYNC : EXEC_ASYNCRESULT,
        arguments.c_str(), nullptr, &result, name.c_str());
    if (rc != NO_ERROR) {
        errno = ErrnoFromCode(rc);
        return -1;
    }
    // For a child started without waiting, codeTerminate holds its process id; after a synchronous
    // run it tells how the child ended.
    if (kind != P_WAIT) {
        return static_cast<int>(result.codeTerminate);
    }
    if (result.codeTerminate != TC_EXIT) {
        errno = EINTR;
        return -1;
    }
    return static_cast<int>(result.codeResult);
}

OS2API FILE *_os2_fopen(const char *name, const char *mode)
{
    char host[PATH_MAX];
    APIRET rc = Os2HostMapName(name, host, sizeof host);
    if (rc != NO_ERROR) {
        errno = ErrnoFromCode(rc);
        return nullptr;
    }
    return fopen(host, mode);
}

/* Existence is answered from what the mapping of the name saw. */
int OS2API _os2_access(const char *name, int mode)
{
    os2dos::MappedName mapped;
    APIRET rc = os2dos::MapName(name, mapped);
    if (rc != NO_ERROR) {
        errno = ErrnoFromCode(rc);
        return -1;
    }
    // Other modes, and devices, need the host's own check through access().
    if (mode == F_OK && !mapped.device) {
        struct stat st;
        return os2dos::MappedStatus(mapped, st) == 0 ? 0 : -1;
    }
    return access(mapped.host.c_str(), mode);
}

OS2_EXTERN_C_END
