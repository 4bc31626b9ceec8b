/*
 * dossys.cpp --
 *
 *	System values, the environment, search paths, sleeping and the beep.
 *	The version the system reports comes from the setting OS2_VERSION
 *	("major.minor", default 20.40).  Search lists are separated by ";";
 *	an element without a drive is also split on ":", and one that starts
 *	with "/" is a host directory, so that OS/2 and host lists both work.
 */

#include "dosint.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sched.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace os2dos {

// Answers queries for system values and environment variables, finds files along search lists, and
// handles sleep and beep requests. DosQuerySysInfo walks an index range through SystemValue, which
// passes memory indexes on to MemoryValue; one MemoryFigures object travels along, so the memory
// values of a query share one snapshot. Byte counts are computed in 64 bits and capped at
// 0xFFFFFFFF instead of wrapping. DosSearchPath builds candidate names in order and lets
// FindRegularFile test each until one matches.
static ULONG ClampValue(unsigned long long value)
{
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<ULONG>(value);
}

static void VersionValues(ULONG &major, ULONG &minor)
{
    major = 20;
    minor = 40;
    const char *setting = getenv("OS2_VERSION");
    unsigned int givenMajor, givenMinor;
    // Both numbers must parse before either default is replaced: "4.5" gives 4 and 5, while "4"
    // alone leaves 20 and 40.
    if (setting != nullptr && sscanf(setting, "%u.%u", &givenMajor, &givenMinor) == 2) {
        major = givenMajor;
        minor = givenMinor;
    }
}

/* The host's memory figures, asked once per query and only when an index
   needs them. */
struct MemoryFigures {
    bool asked = false;
    struct sysinfo memory = {};
};

static ULONG MemoryValue(ULONG index, MemoryFigures &figures)
{
    // The first memory index of a query fetches the figures and later ones reuse them.
    if (!figures.asked) {
        sysinfo(&figures.memory);
        figures.asked = true;
    }
    const struct sysinfo &memory = figures.memory;
    // sysinfo counts in units of mem_unit bytes, and a unit of 0 is taken as 1. With 8 GiB the
    // product is 8589934592, which is reported as 4294967295.
    unsigned long long unit = memory.mem_unit ? memory.mem_unit : 1;
    switch (index) {
    case QSV_TOTPHYSMEM: return ClampValue(memory.totalram * unit);
    case QSV_TOTRESMEM: return ClampValue((memory.totalram - memory.freeram) * unit);
    case QSV_TOTAVAILMEM: return ClampValue((memory.freeram + memory.freeswap) * unit);
    // Serves QSV_MAXPRMEM and QSV_MAXSHMEM, which count free RAM without swap.
    default: return ClampValue(memory.freeram * unit);
    }
}

static ULONG SystemValue(ULONG index, MemoryFigures &figures)
{
    ULONG major, minor;
    struct timespec now;
    time_t seconds;

    switch (index) {
    case QSV_MAX_PATH_LENGTH: return CCHMAXPATH;
    case QSV_MAX_TEXT_SESSIONS: return 16;
    case QSV_MAX_PM_SESSIONS: return 16;
    case QSV_MAX_VDM_SESSIONS: return 0;
    case QSV_BOOT_DRIVE: return 3;
    case QSV_DYN_PRI_VARIATION: return 1;
    case QSV_MAX_WAIT: return 3;
    case QSV_MIN_SLICE: return 32;
    case QSV_MAX_SLICE: return 248;
    case QSV_PAGE_SIZE: return static_cast<ULONG>(sysconf(_SC_PAGESIZE));
    case QSV_VERSION_MAJOR:
        VersionValues(major, minor);
        return major;
    case QSV_VERSION_MINOR:
        VersionValues(major, minor);
        return minor;
    case QSV_VERSION_REVISION: return 0;
    case QSV_MS_COUNT:
        // The monotonic clock is not moved by changes to the time of day. 5 s and 250000000 ns
        // give 5250; the sum is formed in 64 bits and then cut to 32, so the count wraps after
        // about 49.7 days.
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<ULONG>(static_cast<unsigned long long>(now.tv_sec) * 1000 +
            static_cast<unsigned long long>(now.tv_nsec) / 1000000);
    case QSV_TIME_LOW:
        seconds = time(nullptr);
        return static_cast<ULONG>(static_cast<uint64_t>(seconds));
    case QSV_TIME_HIGH:
        seconds = time(nullptr);
        return static_cast<ULONG>(static_cast<uint64_t>(seconds) >> 32);
    case QSV_TOTPHYSMEM:
    case QSV_TOTRESMEM:
    case QSV_TOTAVAILMEM:
    case QSV_MAXPRMEM:
    case QSV_MAXSHMEM:
        return MemoryValue(index, figures);
    case QSV_TIMER_INTERVAL: return 310;
    case QSV_MAX_COMP_LENGTH: return CCHMAXPATHCOMP - 1;
    case QSV_FOREGROUND_FS_SESSION: return 1;
    case QSV_FOREGROUND_PROCESS: return static_cast<ULONG>(getpid());
    // An index without a case yields 0, so it does not fail the whole range.
    default: return 0;
    }
}

// The tests run in order, since name.host is usable only after MapName succeeds and devices must
// not reach stat. fullName is written only on success.
static bool FindRegularFile(const std::string &os2Name, std::string &fullName)
{
    MappedName name;
    struct stat st;
    if (MapName(os2Name.c_str(), name) != NO_ERROR || name.device ||
            stat(name.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    fullName = Os2FullName(name);
    return true;
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf, ULONG cbBuf)
{
    if (iStart < 1 || iLast > QSV_MAX || iStart > iLast || pBuf == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The checks above keep this from underflowing. Indexes 5 to 7 give 3 values and need 12
    // bytes; a smaller buffer is refused before anything is written.
    ULONG count = iLast - iStart + 1;
    if (cbBuf < count * sizeof(ULONG)) {
        return ERROR_BUFFER_OVERFLOW;
    }
    MemoryFigures figures;
    for (ULONG i = 0; i < count; i++) {
        ULONG value = SystemValue(iStart + i, figures);
        // Copied bytewise because the caller's buffer need not be aligned for ULONG.
        memcpy(static_cast<char *>(pBuf) + i * sizeof(ULONG), &value, sizeof value);
    }
    return NO_ERROR;
}

APIRET OS2API DosScanEnv(PCSZ pszName, PCSZ *ppszValue)
{
    if (pszName == nullptr || ppszValue == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The caller receives a pointer into the environment itself, not a copy, so it must not be
    // freed and may become stale when the variable changes.
    const char *value = getenv(pszName);
    if (value == nullptr) {
        return ERROR_ENVVAR_NOT_FOUND;
    }
    *ppszValue = value;
    return NO_ERROR;
}

APIRET OS2API DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename,
    PBYTE pBuf, ULONG cbBuf)
{
    if ((flag & ~(SEARCH_CUR_DIRECTORY | SEARCH_ENVIRONMENT | SEARCH_IGNORENETERRS)) != 0 ||
            pszFilename == nullptr || *pszFilename == '\0' || pBuf == nullptr || cbBuf == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    // Without SEARCH_ENVIRONMENT a null list counts as empty, which leaves only the current
    // directory if its flag is set. With the flag, the argument names a variable and is required.
    const char *list = pszPathOrName != nullptr ? pszPathOrName : "";
    if (flag & SEARCH_ENVIRONMENT) {
        if (pszPathOrName == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        list = getenv(pszPathOrName);
        if (list == nullptr) {
            return ERROR_ENVVAR_NOT_FOUND;
        }
    }

    std::string file(pszFilename);
    std::string found;
    bool located = false;
    // A name with a drive or directory part is tested as it stands; neither the list nor the
    // current directory flag is consulted.
    if (file.find_first_of("\\/:") != std::string::npos) {
        located = FindRegularFile(file, found);
    } else {
        std::vector<std::string> dirs = SplitSearchList(list);
        if (flag & SEARCH_CUR_DIRECTORY) {
            // Put in front so that the current directory wins over the list.
            dirs.insert(dirs.begin(), ".");
        }
        for (const std::string &dir : dirs) {
            std::string os2Dir = dir;
            // Elements are not empty, because SplitSearchList drops those, so dir[0] is a real
            // character. A host directory with no OS/2 name is passed over and the search
            // continues.
            if (dir[0] == '/' && !HostToOs2Name(dir, os2Dir)) {
                continue;
            }
            if (FindRegularFile(os2Dir + "\\" + file, found)) {
                located = true;
                break;
            }
        }
    }
    if (!located) {
        return ERROR_FILE_NOT_FOUND;
    }
    // The terminating null counts: a name of 10 characters needs 11 bytes. The first match is
    // final, so a short buffer does not lead to a later directory.
    if (found.size() + 1 > cbBuf) {
        return ERROR_BUFFER_OVERFLOW;
    }
    memcpy(pBuf, found.c_str(), found.size() + 1);
    return NO_ERROR;
}

APIRET OS2API DosSleep(ULONG msec)
{
    // A sleep of 0 only gives up the rest of the time slice.
    if (msec == 0) {
        sched_yield();
        return NO_ERROR;
    }
    // 1500 ms becomes 1 s and 500000000 ns, which keeps the nanoseconds below one second as
    // nanosleep requires.
    struct timespec rest = {static_cast<time_t>(msec / 1000),
        static_cast<long>(msec % 1000) * 1000000L};
    // When interrupted, nanosleep stores the remaining time in rest, so a retry does not start the
    // full sleep again.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
    return NO_ERROR;
}

APIRET OS2API DosBeep(ULONG freq, ULONG dur)
{
    // Accepts 37 to 32767 Hz, both ends included. The duration is not checked, and the call does
    // not wait for it.
    if (freq < 0x25 || freq > 0x7FFF) {
        return ERROR_INVALID_FREQUENCY;
    }
    /* There is no speaker; OS2_BEEP_LOG makes beeps visible. */
    if (getenv("OS2_BEEP_LOG") != nullptr) {
        fprintf(stderr, "beep: %u Hz, %u ms\n", static_cast<unsigned>(freq),
            static_cast<unsigned>(dur));
    }
    return NO_ERROR;
}

OS2_EXTERN_C_END
