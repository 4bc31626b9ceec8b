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
    return dir == "/" ? "/" + name : dir + "/" + name;
}

/* Looks the name up on the host: a missing component is replaced by the
   one its directory stores under a name that differs only in case, up to
   the first that has no such twin.  Records what was found. */
static void LookUpName(const std::string &root, std::vector<std::string> &components,
    MappedName &out)
{
    struct stat st;
    if (lstat(HostJoin(root, components).c_str(), &st) == 0) {
        out.lookup = HostLookup::PRESENT;
        out.status = st;
        return;
    }
    if ((errno != ENOENT && errno != ENOTDIR) || components.empty()) {
        return;
    }

    /* The deepest directory on the way that is there as written; links
       on the way are followed, the name itself is not. */
    size_t have = components.size();
    std::vector<std::string> prefix(components);
    struct stat dirStatus;
    for (;;) {
        have--;
        prefix.pop_back();
        if (stat(HostJoin(root, prefix).c_str(), &dirStatus) == 0) {
            break;
        }
        if ((errno != ENOENT && errno != ENOTDIR) || have == 0) {
            return;
        }
    }

    std::string path = HostJoin(root, prefix);
    for (size_t i = have; i < components.size(); i++) {
        bool last = i + 1 == components.size();
        if (!S_ISDIR(dirStatus.st_mode)) {
            out.lookup = HostLookup::PATH_MISSING;
            return;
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
                    return;
                }
            }
            if (!FindCaseTwin(path, dirStatus, components[i], stored)) {
                break;
            }
            candidate = ChildPath(path, stored);
            if (statusOf(candidate)) {
                components[i] = stored;
                found = true;
            }
        }
        if (!found) {
            out.lookup = last ? HostLookup::MISSING : HostLookup::PATH_MISSING;
            out.parentKnown = last;
            out.parent = dirStatus;
            return;
        }
        path = candidate;
        dirStatus = st;
    }
    out.lookup = HostLookup::PRESENT;
    out.status = dirStatus;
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

void KeepMapping(const std::string &fullName, const MappedName &name)
{
    keptMapping.valid = true;
    keptMapping.fullName = fullName;
    keptMapping.name = name;
    /* Sizes and modes change without a change of names: only an absence
       is kept. */
    if (name.lookup == HostLookup::PRESENT) {
        keptMapping.name.lookup = HostLookup::UNKNOWN;
    }
    keptMapping.generation = namesGeneration.load();
    clock_gettime(CLOCK_MONOTONIC_COARSE, &keptMapping.made);
}

void NamesChanged()
{
    namesGeneration++;
}

/* The kept mapping is for the next mapping of the thread only. */
static bool TakeKeptMapping()
{
    bool valid = keptMapping.valid;
    keptMapping.valid = false;
    return valid;
}

/* The kept mapping, when fullName is the name it was kept for and no name
   changed since. */
static bool UseKeptMapping(const std::string &fullName, MappedName &out)
{
    if (fullName != keptMapping.fullName || keptMapping.generation != namesGeneration.load() ||
            NanosecondsSince(keptMapping.made) > KEPT_MAPPING_LIFE) {
        return false;
    }
    out = keptMapping.name;
    return true;
}

static std::string FullName(ULONG drive, const std::vector<std::string> &components)
{
    std::string full = std::string(1, static_cast<char>('A' + drive - 1)) + ":";
    for (const std::string &c : components) {
        full += '\\';
        full += c;
    }
    if (components.empty()) {
        full += '\\';
    }
    return full;
}

APIRET MappedError(const MappedName &name, int err)
{
    if (err == ENOENT && name.lookup == HostLookup::MISSING) {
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
    std::string rest;
    if (text.size() >= 2 && text[1] == ':') {
        if (!isalpha(static_cast<unsigned char>(text[0]))) {
            return ERROR_INVALID_DRIVE;
        }
        drive = static_cast<ULONG>(toupper(static_cast<unsigned char>(text[0])) - 'A' + 1);
        rest = text.substr(2);
    } else {
        drive = CurrentDrive();
        rest = text;
    }
    DriveView view;
    if (!GetDriveView(drive, view)) {
        return ERROR_INVALID_DRIVE;
    }

    std::vector<std::string> components;
    if (rest.empty() || rest[0] != '\\') {
        components = view.dir;
    }
    std::string::size_type start = 0;
    while (start <= rest.size()) {
        std::string::size_type end = rest.find('\\', start);
        if (end == std::string::npos) {
            end = rest.size();
        }
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            if (!components.empty()) {
                components.pop_back();
            }
            continue;
        }
        if (part.size() > MAX_COMPONENT) {
            return ERROR_FILENAME_EXCED_RANGE;
        }
        components.push_back(part);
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
    if (out.foldsCase) {
        LookUpName(view.root, components, out);
    }
    out.components = components;
    if (Os2FullName(out).size() >= CCHMAXPATH) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    out.host = HostJoin(view.root, components);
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
