/*
 * dospath.cpp --
 *
 *	OS/2 names.  Every call that takes a name maps it here: drive letters
 *	in any case, "\" or "/", drive-relative ("c:x"), root-relative ("\x")
 *	and relative names, "." and "..".  On drives whose file system ignores
 *	case a missing component is looked up again without regard to case.
 *	"NUL", with any directory or extension, is the null device.  The
 *	directory search is in dosfind.cpp.
 */

#include "dosint.h"
#include "os2host.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/syscall.h>
#include <unistd.h>

namespace os2dos {

static const size_t MAX_COMPONENT = 255;

bool EqualNoCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

struct HostDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

bool ReadEntries(int fd, int &err,
    const std::function<void(const char *, size_t)> &take)
{
    alignas(8) char buffer[32768];
    for (;;) {
        long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            err = errno;
            return false;
        }
        if (got == 0) {
            return true;
        }
        for (long offset = 0; offset < got; ) {
            const HostDirent64 *entry =
                reinterpret_cast<const HostDirent64 *>(buffer + offset);
            const char *name = entry->d_name;
            if (name[0] != '.' || (name[1] != '\0' && (name[1] != '.' || name[2] != '\0'))) {
                take(name, strlen(name));
            }
            offset += entry->d_reclen;
        }
    }
}

bool ReadDirectory(const std::string &hostDir, std::vector<std::string> &names,
    int &err)
{
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = ReadEntries(fd, err, [&](const char *name, size_t length) {
        names.emplace_back(name, length);
    });
    close(fd);
    return ok;
}

static bool IsNullDevice(const std::string &component)
{
    std::string base = component.substr(0, component.find('.'));
    return EqualNoCase(base, "NUL");
}

std::string ChildPath(const std::string &dir, const std::string &name)
{
    std::string path;
    path.reserve(dir.size() + 1 + name.size());
    if (dir != "/") {
        path = dir;
    }
    path += '/';
    path += name;
    return path;
}

/* The host path of the first have components of a name whose whole host
   path is host (HostJoin of the same root): a prefix of it. */
static std::string PrefixPath(const std::string &host,
    const std::vector<std::string> &components, size_t have)
{
    size_t cut = host.size();
    for (size_t i = components.size(); i > have; i--) {
        cut -= components[i - 1].size() + 1;
    }
    return cut == 0 ? "/" : host.substr(0, cut);
}

/* Looks the name up on the host: a missing component is replaced by the
   one its directory stores under a name that differs only in case, up to
   the first that has no such twin.  host is the name's host path as
   written.  Records what was found; true when a component was replaced. */
static bool LookUpName(std::vector<std::string> &components, const std::string &host,
    MappedName &out)
{
    /* Where the cached names of the directory hold no spelling of the
       last component, the status of the directory tells whether they
       still answer for it: then the name as written is the one to use,
       and whether it exists is left to the call (an exclusive create
       asks the file system itself). */
    std::string path;
    struct stat dirStatus;
    bool dirKnown = false;
    if (!components.empty()) {
        path = PrefixPath(host, components, components.size() - 1);
        if (CachedWithout(path, components.back()) && stat(path.c_str(), &dirStatus) == 0) {
            if (CurrentWithout(path, dirStatus, components.back())) {
                out.lookup = HostLookup::NO_TWIN;
                out.parentKnown = true;
                out.parent = dirStatus;
                return false;
            }
            dirKnown = true;
        }
    }

    struct stat st;
    if (lstat(host.c_str(), &st) == 0) {
        out.lookup = HostLookup::PRESENT;
        out.status = st;
        return false;
    }
    if ((errno != ENOENT && errno != ENOTDIR) || components.empty()) {
        return false;
    }

    /* The deepest directory on the way that is there as written; links
       on the way are followed, the name itself is not. */
    size_t have = components.size() - 1;
    if (!dirKnown) {
        for (;;) {
            path = PrefixPath(host, components, have);
            if (stat(path.c_str(), &dirStatus) == 0) {
                break;
            }
            if ((errno != ENOENT && errno != ENOTDIR) || have == 0) {
                return false;
            }
            have--;
        }
    }

    bool changed = false;
    for (size_t i = have; i < components.size(); i++) {
        bool last = i + 1 == components.size();
        if (!S_ISDIR(dirStatus.st_mode)) {
            out.lookup = HostLookup::PATH_MISSING;
            return changed;
        }
        auto statusOf = [&](const std::string &host) {
            return (last ? lstat(host.c_str(), &st) : stat(host.c_str(), &st)) == 0;
        };
        std::string candidate = ChildPath(path, components[i]);
        bool found = i > have && statusOf(candidate);
        /* A twin is confirmed on the file system; one that is gone makes
           the directory be read again. */
        for (int attempt = 0; !found && attempt < 2; attempt++) {
            std::string stored;
            if (attempt > 0) {
                ForgetDirectory(path);
                if (stat(path.c_str(), &dirStatus) != 0) {
                    return changed;
                }
            }
            if (!FindCaseTwin(path, dirStatus, components[i], stored)) {
                break;
            }
            candidate = ChildPath(path, stored);
            if (statusOf(candidate)) {
                components[i] = stored;
                changed = true;
                found = true;
            }
        }
        if (!found) {
            out.lookup = last ? HostLookup::MISSING : HostLookup::PATH_MISSING;
            out.parentKnown = last;
            out.parent = dirStatus;
            return changed;
        }
        path = std::move(candidate);
        dirStatus = st;
    }
    out.lookup = HostLookup::PRESENT;
    out.status = dirStatus;
    return changed;
}

/* The mapping FIL_QUERYFULLNAME made last in this thread. */
static std::atomic<unsigned long> namesGeneration{0};

static thread_local struct {
    bool valid = false;
    std::string fullName;
    MappedName name;
    unsigned long generation = 0;
    struct timespec made = {};
} keptMapping;

static const long KEPT_MAPPING_LIFE = 10000000;    /* ns */

static long NanosecondsSince(const struct timespec &then)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return (now.tv_sec - then.tv_sec) * 1000000000L + (now.tv_nsec - then.tv_nsec);
}

void KeepMapping(std::string fullName, MappedName name)
{
    auto &kept = keptMapping;
    kept.valid = true;
    kept.fullName = std::move(fullName);
    kept.name = std::move(name);
    /* Sizes and modes change without a change of names: only an absence
       is kept. */
    if (kept.name.lookup == HostLookup::PRESENT) {
        kept.name.lookup = HostLookup::UNKNOWN;
    }
    kept.generation = namesGeneration.load();
    clock_gettime(CLOCK_MONOTONIC_COARSE, &kept.made);
}

void NamesChanged()
{
    namesGeneration++;
}

/* The kept mapping is for the next mapping of the thread only. */
static bool TakeKeptMapping()
{
    auto &kept = keptMapping;
    bool valid = kept.valid;
    kept.valid = false;
    return valid;
}

/* Whether text, a name with backslashes, is the kept full name as it was
   written: whole, or from the root of the current drive. */
static bool IsKeptName(const std::string &text)
{
    const std::string &full = keptMapping.fullName;
    if (full.size() < 3 || full[1] != ':') {
        return false;
    }
    if (text.size() == full.size() && text[1] == ':') {
        return toupper(static_cast<unsigned char>(text[0])) == full[0] &&
            text.compare(2, std::string::npos, full, 2, std::string::npos) == 0;
    }
    return text.size() + 2 == full.size() && text[0] == '\\' && text[1] != '\\' &&
        full.compare(2, std::string::npos, text) == 0 &&
        full[0] == static_cast<char>('A' + CurrentDrive() - 1);
}

/* The kept mapping, when it was kept for the name fullName or text stands
   for and no name changed since; it is handed over, not copied. */
static bool UseKeptMapping(const std::string &text, MappedName &out)
{
    auto &kept = keptMapping;
    if (text != kept.fullName && !IsKeptName(text)) {
        return false;
    }
    if (kept.generation != namesGeneration.load() ||
            NanosecondsSince(kept.made) > KEPT_MAPPING_LIFE) {
        return false;
    }
    out = std::move(kept.name);
    return true;
}

static size_t FullNameLength(const std::vector<std::string> &components)
{
    size_t length = components.empty() ? 3 : 2;
    for (const std::string &c : components) {
        length += c.size() + 1;
    }
    return length;
}

static std::string FullName(ULONG drive, const std::vector<std::string> &components)
{
    std::string full(FullNameLength(components), '\\');
    full[0] = static_cast<char>('A' + drive - 1);
    full[1] = ':';
    char *at = &full[2];
    for (const std::string &c : components) {
        memcpy(at + 1, c.data(), c.size());
        at += c.size() + 1;
    }
    return full;
}

APIRET MappedError(const MappedName &name, int err)
{
    if (err == ENOENT && (name.lookup == HostLookup::MISSING ||
            name.lookup == HostLookup::NO_TWIN)) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (err == ENOENT && name.lookup == HostLookup::PATH_MISSING) {
        return ERROR_PATH_NOT_FOUND;
    }
    return ErrorFromErrnoAt(err, name.host);
}

int MappedStatus(const MappedName &name, struct stat &st)
{
    switch (name.lookup) {
    case HostLookup::PRESENT:
        if (!S_ISLNK(name.status.st_mode)) {
            st = name.status;
            return 0;
        }
        break;
    case HostLookup::MISSING:
    case HostLookup::PATH_MISSING:
        errno = ENOENT;
        return -1;
    case HostLookup::UNKNOWN:
    case HostLookup::NO_TWIN:
        break;
    }
    return stat(name.host.c_str(), &st);
}

APIRET MapName(PCSZ name, MappedName &out)
{
    if (name == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::string text(name);
    std::replace(text.begin(), text.end(), '/', '\\');
    /* The name as FIL_QUERYFULLNAME gave it, or any other form of it
       (drive-less, relative), finds the kept mapping. */
    bool kept = TakeKeptMapping();
    if (kept && UseKeptMapping(text, out)) {
        return NO_ERROR;
    }
    if (text.empty()) {
        return ERROR_FILE_NOT_FOUND;
    }
    if (text.compare(0, 2, "\\\\") == 0) {
        return ERROR_BAD_NETPATH;
    }

    ULONG drive;
    size_t restStart = 0;
    if (text.size() >= 2 && text[1] == ':') {
        if (!isalpha(static_cast<unsigned char>(text[0]))) {
            return ERROR_INVALID_DRIVE;
        }
        drive = static_cast<ULONG>(toupper(static_cast<unsigned char>(text[0])) - 'A' + 1);
        restStart = 2;
    } else {
        drive = CurrentDrive();
    }
    bool fromRoot = restStart < text.size() && text[restStart] == '\\';
    DriveView view;
    if (!GetDriveView(drive, view, fromRoot ? ViewPart::ROOT : ViewPart::WITH_DIRECTORY)) {
        return ERROR_INVALID_DRIVE;
    }

    std::vector<std::string> components;
    if (!fromRoot) {
        components = std::move(view.dir);
    }
    components.reserve(components.size() +
        static_cast<size_t>(std::count(text.begin() + restStart, text.end(), '\\')) + 1);
    for (size_t start = restStart; start <= text.size(); ) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t length = end - start;
        const char *part = text.data() + start;
        start = end + 1;
        if (length == 0 || (length == 1 && part[0] == '.')) {
            continue;
        }
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            if (!components.empty()) {
                components.pop_back();
            }
            continue;
        }
        if (length > MAX_COMPONENT) {
            return ERROR_FILENAME_EXCED_RANGE;
        }
        components.emplace_back(part, length);
    }
    if (kept && UseKeptMapping(FullName(drive, components), out)) {
        return NO_ERROR;
    }

    out = MappedName();
    out.drive = drive;
    out.foldsCase = FsFoldsCase(view.fsName);
    if (!components.empty() && IsNullDevice(components.back())) {
        out.device = true;
        out.components = {"DEV", "NUL"};
        out.host = "/dev/null";
        return NO_ERROR;
    }
    /* A stored spelling differs from the written one only in case, so
       the length is known before the look-up. */
    if (FullNameLength(components) >= CCHMAXPATH) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    out.host = HostJoin(view.root, components);
    if (out.foldsCase && LookUpName(components, out.host, out)) {
        out.host = HostJoin(view.root, components);
    }
    out.components = std::move(components);
    return NO_ERROR;
}

std::string Os2FullName(const MappedName &name)
{
    std::string full = FullName(name.drive, name.components);
    return name.device ? full.substr(2) : full;
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API Os2HostMapName(PCSZ pszName, PCHAR pszHost, ULONG cbHost)
{
    MappedName name;
    APIRET rc = MapName(pszName, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (pszHost == nullptr || name.host.size() + 1 > cbHost) {
        return ERROR_BUFFER_OVERFLOW;
    }
    memcpy(pszHost, name.host.c_str(), name.host.size() + 1);
    return NO_ERROR;
}

OS2_EXTERN_C_END
