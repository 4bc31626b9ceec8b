/*
 * dosfile.cpp --
 *
 *	Files and handles.  A file handle is the host descriptor.  Handles
 *	opened with OPEN_FLAGS_NOINHERIT and fresh duplicates are
 *	close-on-exec; a duplicate onto a given handle is inheritable.  File
 *	attributes come from the host mode: read-only when the owner may not
 *	write, never hidden or system.
 */

#include "dosint.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace os2dos {

/* At start the standard handles are valid (the null device where closed),
   so that no file ever opens as 0, 1 or 2, and a write into a pipe without
   a reader fails with a broken pipe instead of ending the process. */
__attribute__((constructor)) static void StartControlProgram()
{
    // Going upwards matters: open returns the lowest free number, so with 0 already filled, a
    // closed 1 is normally filled by the open itself.
    for (int fd = 0; fd <= 2; fd++) {
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            int null = open("/dev/null", O_RDWR);
            // When open returned fd itself the slot is filled, and closing it would empty it
            // again.
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
    }
    signal(SIGPIPE, SIG_IGN);
}

// Only the owner's write bit counts: a directory of mode 0555 gives FILE_DIRECTORY and
// FILE_READONLY, while a file of mode 0644 gives neither.
ULONG AttributesFromMode(mode_t mode)
{
    ULONG attributes = FILE_NORMAL;
    if (S_ISDIR(mode)) {
        attributes |= FILE_DIRECTORY;
    }
    if (!(mode & S_IWUSR)) {
        attributes |= FILE_READONLY;
    }
    return attributes;
}

static const char STORED_ATTRIBUTE_NAME[] = "user.os2.attributes";
static const ULONG STORED_MASK = FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;

// Reads through fd when it is not negative and ignores host then; otherwise reads by name. A
// missing attribute, a failed call or a value longer than one byte gives 0, so callers cannot tell
// an error from nothing stored.
ULONG StoredAttributes(const std::string &host, int fd)
{
    unsigned char value = 0;
    ssize_t n = fd >= 0
        ? fgetxattr(fd, STORED_ATTRIBUTE_NAME, &value, 1)
        : getxattr(host.c_str(), STORED_ATTRIBUTE_NAME, &value, 1);
    // The mask keeps stray bits in the stored byte from showing up as read-only or directory,
    // which come from the host mode.
    return n == 1 ? (value & STORED_MASK) : 0;
}

/* A directory where stored attributes were set on an entry carries a mark,
   so that a search of a directory without it reads no entry's attributes. */
static const char HOLDS_STORED_NAME[] = "user.os2.holds";

// Only the presence of a one-byte value counts; what the byte holds is not looked at.
bool DirectoryHoldsStored(int dirFd)
{
    unsigned char value;
    return fgetxattr(dirFd, HOLDS_STORED_NAME, &value, 1) == 1;
}

// Cuts at the last slash: /a/b gives /a, while /a, / and a name without a slash give /.
static std::string ParentOf(const std::string &host)
{
    std::string::size_type slash = host.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "/" : host.substr(0, slash);
}

// Reads the mark before writing it, so a directory already marked needs no write access. The root
// is its own parent and counts as done without a mark.
static bool MarkParent(const std::string &host)
{
    std::string parent = ParentOf(host);
    unsigned char value = 1;
    return parent == host || getxattr(parent.c_str(), HOLDS_STORED_NAME, &value, 1) == 1 ||
        setxattr(parent.c_str(), HOLDS_STORED_NAME, &value, 1, 0) == 0;
}

APIRET StoreAttributes(const std::string &host, ULONG attributes)
{
    unsigned char value = static_cast<unsigned char>(attributes & STORED_MASK);
    // With no storable bit left the attribute is removed rather than written as 0. ENODATA means
    // there was none, and ENOTSUP that the file system cannot hold one, so both already are the
    // wanted state. The parent's mark stays, since other entries may still need it.
    if (value == 0) {
        if (removexattr(host.c_str(), STORED_ATTRIBUTE_NAME) != 0
                && errno != ENODATA && errno != ENOTSUP) {
            return ErrorFromErrno(errno);
        }
        return NO_ERROR;
    }
    // The parent is marked first: if that fails nothing is stored, and no entry gets attributes
    // that a search of its directory would pass over.
    if (!MarkParent(host)) {
        return ERROR_ACCESS_DENIED;
    }
    if (setxattr(host.c_str(), STORED_ATTRIBUTE_NAME, &value, 1, 0) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    return NO_ERROR;
}

/* The stamps of a directory's entries are mostly a few seconds, met in
   any order: the last conversion of each of a few slots is kept. */
void DateTimeFromHost(time_t when, FDATE &date, FTIME &time)
{
    static const int SLOTS = 8;
    struct Conversion {
        bool valid = false;
        time_t when;
        FDATE date;
        FTIME time;
    };
    static thread_local Conversion kept[SLOTS];
    // The cast to unsigned keeps the index within 0 to 7 for times before 1970 as well. A stamp of
    // 1003 goes to slot 3 and replaces whatever was kept there. The slots are per thread and need
    // no lock.
    Conversion &last = kept[static_cast<uint64_t>(when) % SLOTS];
    if (last.valid && last.when == when) {
        date = last.date;
        time = last.time;
        return;
    }
    struct tm local;
    date = FDATE();
    time = FTIME();
    // FDATE counts years from 1980, so an earlier or unconvertible time becomes midnight on 1
    // January 1980. It is kept in the slot like any other result.
    if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) {
        date.day = 1;
        date.month = 1;
        last = {true, when, date, time};
        return;
    }
    int year = local.tm_year - 80;
    // The year is held at 127, which stands for 2107, so that a later one does not wrap round in
    // the field.
    date.year = static_cast<USHORT>(year > 127 ? 127 : year);
    date.month = static_cast<USHORT>(local.tm_mon + 1);
    date.day = static_cast<USHORT>(local.tm_mday);
    time.hours = static_cast<USHORT>(local.tm_hour);
    time.minutes = static_cast<USHORT>(local.tm_min);
    // Seconds are stored in pairs: 59 becomes 29 and reads back as 58.
    time.twosecs = static_cast<USHORT>(local.tm_sec / 2);
    last = {true, when, date, time};
}

/* A zero date and time leave the stamp unchanged. */
static bool HostFromDateTime(const FDATE &date, const FTIME &time, struct timespec &when)
{
    // Returning before when is touched lets the caller preset what unchanged means; DosSetPathInfo
    // presets UTIME_OMIT.
    if (date.day == 0 && date.month == 0 && date.year == 0 &&
            time.hours == 0 && time.minutes == 0 && time.twosecs == 0) {
        return false;
    }
    struct tm local = {};
    local.tm_year = date.year + 80;
    // A date that is only partly zero still counts: month 0 is taken as January and day 0 as the
    // first, since mktime would otherwise roll back into the month before.
    local.tm_mon = date.month > 0 ? date.month - 1 : 0;
    local.tm_mday = date.day > 0 ? date.day : 1;
    local.tm_hour = time.hours;
    local.tm_min = time.minutes;
    local.tm_sec = time.twosecs * 2;
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    when.tv_sec = mktime(&local);
    when.tv_nsec = 0;
    return true;
}

/* A descriptor that is open but lacks the access asked for gives 5. */
static APIRET HandleError(HFILE hFile, int err)
{
    // The host gives EBADF both for a closed descriptor and for one opened without the needed
    // access, such as a read from a write-only handle. F_GETFD succeeds only on the open one and
    // so tells them apart.
    if (err == EBADF && fcntl(static_cast<int>(hFile), F_GETFD) >= 0) {
        return ERROR_ACCESS_DENIED;
    }
    return ErrorFromErrno(err);
}

static bool ValidHandle(HFILE hFile)
{
    // HFILE is unsigned, so a value above 0x7FFFFFFF would turn negative as a descriptor; it is
    // refused before the cast.
    return hFile <= 0x7FFFFFFF && fcntl(static_cast<int>(hFile), F_GETFD) >= 0;
}

// Fills the record for either supported level. The size is checked before anything is written, and
// the record is cleared first so that fields FillStatus does not set hold no leftovers. A null
// buffer is reported ahead of an unknown level.
static APIRET FillInfo(const struct stat &st, ULONG stored, ULONG level,
    PVOID info, ULONG cb)
{
    if (info == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (level == FIL_STANDARD) {
        if (cb < sizeof(FILESTATUS3)) {
            return ERROR_BUFFER_OVERFLOW;
        }
        FILESTATUS3 *status = static_cast<FILESTATUS3 *>(info);
        *status = FILESTATUS3();
        FillStatus(*status, st, stored);
        return NO_ERROR;
    }
    if (level == FIL_STANDARDL) {
        if (cb < sizeof(FILESTATUS3L)) {
            return ERROR_BUFFER_OVERFLOW;
        }
        FILESTATUS3L *status = static_cast<FILESTATUS3L *>(info);
        *status = FILESTATUS3L();
        FillStatus(*status, st, stored);
        return NO_ERROR;
    }
    return ERROR_INVALID_LEVEL;
}

// Shared by the 32-bit and 64-bit calls. It cuts the file or extends it with zeros, and does not
// move the file pointer.
static APIRET SetFileSize(HFILE hFile, LONGLONG size)
{
    if (size < 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!ValidHandle(hFile)) {
        return ERROR_INVALID_HANDLE;
    }
    while (ftruncate(static_cast<int>(hFile), size) != 0) {
        if (errno != EINTR) {
            // A negative size was refused above, so EINVAL here points at the handle, one not open
            // for writing or not a regular file, and not at a parameter.
            return errno == EINVAL ? ERROR_ACCESS_DENIED : HandleError(hFile, errno);
        }
    }
    return NO_ERROR;
}

/* Maps both names of a two-name call; neither may be the null device. */
static APIRET MapPair(PCSZ from, PCSZ to, MappedName &source, MappedName &target)
{
    // The first name's error wins, and the second name is then not mapped at all.
    APIRET rc = MapName(from, source);
    if (rc == NO_ERROR) {
        rc = MapName(to, target);
    }
    if (rc == NO_ERROR && (source.device || target.device)) {
        rc = ERROR_ACCESS_DENIED;
    }
    return rc;
}

// Copies from the current position of one descriptor to the other until end of file. Both stay
// open for the caller to close, and after an error the part already written remains.
static APIRET CopyData(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return ErrorFromErrno(errno);
        }
        if (got == 0) {
            return NO_ERROR;
        }
        // A write may take less than it was given: if 40000 of 65536 bytes go out, the next round
        // sends the remaining 25536 from offset 40000.
        for (ssize_t done = 0; done < got; ) {
            ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                return ErrorFromErrno(errno);
            }
            done += put;
        }
    }
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction,
    ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode,
    PEAOP2 peaop2)
{
    if (phf == nullptr || pulAction == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The action word has two halves: the low four bits say what to do when the file exists, the
    // next four what to do when it does not.
    ULONG ifExists = fsOpenFlags & 0x0F;
    ULONG ifNew = fsOpenFlags & 0xF0;
    // Any higher bit or unknown half is refused. So is 0, which asks to fail in both cases and
    // could never open anything.
    if ((fsOpenFlags & ~0xFFu) != 0 || ifExists > OPEN_ACTION_REPLACE_IF_EXISTS ||
            (ifNew != OPEN_ACTION_FAIL_IF_NEW && ifNew != OPEN_ACTION_CREATE_IF_NEW) ||
            fsOpenFlags == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    ULONG access = fsOpenMode & 0x7;
    // The check also guards the index into accessFlags below, which has three entries.
    if (access > OPEN_ACCESS_READWRITE) {
        return ERROR_INVALID_ACCESS;
    }
    /* Opens are not kept from sharing a file; a file made for exclusive
     * use is made for its owner alone, the nearest the host offers. */
    ULONG share = fsOpenMode & 0x70;
    if ((share != OPEN_SHARE_DENYNONE && share != OPEN_SHARE_DENYREADWRITE) ||
            (fsOpenMode & OPEN_FLAGS_DASD) || (fsOpenMode & 0xFFFF0000u) != 0) {
        return ERROR_INVALID_PARAMETER;
    }

    MappedName name;
    APIRET rc = MapName(pszFileName, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    // The order must follow the values of the OPEN_ACCESS constants, as access is the index.
    static const int accessFlags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    int flags = accessFlags[access];
    if (fsOpenMode & OPEN_FLAGS_NOINHERIT) {
        flags |= O_CLOEXEC;
    }
    if (fsOpenMode & OPEN_FLAGS_WRITE_THROUGH) {
        flags |= O_DSYNC;
    }

    /* The null device always opens, whatever the action. */
    if (name.device) {
        // No creation, truncation or size is applied to the device, and the action reported is
        // FILE_EXISTED.
        int fd = open(name.host.c_str(), flags);
        if (fd < 0) {
            return ErrorFromErrno(errno);
        }
        *phf = static_cast<HFILE>(fd);
        *pulAction = FILE_EXISTED;
        return NO_ERROR;
    }

    // These bits matter only if the open creates the file, and the process umask still takes bits
    // away. A read-only file can be filled through this first handle, because the host applies the
    // mode to later opens. With exclusive sharing 0666 becomes 0600 and 0444 becomes 0400.
    mode_t mode = (ulAttribute & FILE_READONLY) ? 0444 : 0666;
    if (share == OPEN_SHARE_DENYREADWRITE) {
        mode &= 0600;
    }
    auto openHost = [&](int how) {
        int opened;
        do {
            opened = open(name.host.c_str(), how, mode);
        } while (opened < 0 && errno == EINTR);
        return opened;
    };

    /* A name that its mapping found missing, or without another spelling
       in its directory, is created at once where it may be; a name that
       is only opened where it exists is opened at once.  When that finds
       the name there after all, or cannot open it, the status of now and
       the action decide, as without the attempt: what the mapping found
       missing may have been made since by another process. */
    int fd = -1;
    ULONG action = FILE_CREATED;
    if ((name.lookup == HostLookup::NO_TWIN || name.lookup == HostLookup::MISSING) &&
            ifNew == OPEN_ACTION_CREATE_IF_NEW) {
        // O_EXCL makes the host refuse a name that has appeared in the meantime. EEXIST then falls
        // through to the status check below, while any other failure is final.
        fd = openHost(flags | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST) {
            return ErrorFromErrnoAt(errno, name.host);
        }
    } else if (ifNew == OPEN_ACTION_FAIL_IF_NEW && ifExists == OPEN_ACTION_OPEN_IF_EXISTS) {
        fd = openHost(flags);
        action = FILE_EXISTED;
        // Errors other than a missing name leave fd negative and go on to the status check, which
        // for instance turns a directory opened for writing into ERROR_ACCESS_DENIED.
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            // The failed open is newer than the mapping's finding, so that finding is dropped
            // before the error code is chosen.
            if (name.lookup == HostLookup::PATH_MISSING) {
                name.lookup = HostLookup::UNKNOWN;
            }
            return MappedError(name, ENOENT);
        }
    }
    if (fd < 0) {
        // Only a name found present keeps its lookup; an earlier finding of absence may be out of
        // date by now and is reset before the status is asked for.
        if (name.lookup != HostLookup::PRESENT) {
            name.lookup = HostLookup::UNKNOWN;
        }
        struct stat st;
        bool exists = MappedStatus(name, st) == 0;
        if (exists && S_ISDIR(st.st_mode)) {
            return ERROR_ACCESS_DENIED;
        }
        if (exists) {
            // By now the low half of the action decides alone: fail, truncate, or open as it is.
            if (ifExists == OPEN_ACTION_FAIL_IF_EXISTS) {
                return ERROR_OPEN_FAILED;
            }
            if (ifExists == OPEN_ACTION_REPLACE_IF_EXISTS) {
                flags |= O_TRUNC;
                action = FILE_TRUNCATED;
            } else {
                action = FILE_EXISTED;
            }
        } else {
            if (ifNew != OPEN_ACTION_CREATE_IF_NEW) {
                return MappedError(name, ENOENT);
            }
            // If another process makes the file between the status check and this open, O_EXCL
            // turns that into EEXIST, reported as ERROR_OPEN_FAILED, rather than opening a foreign
            // file as newly created.
            flags |= O_CREAT | O_EXCL;
            action = FILE_CREATED;
        }
        fd = openHost(flags);
        if (fd < 0) {
            return errno == EEXIST ? ERROR_OPEN_FAILED : ErrorFromErrnoAt(errno, name.host);
        }
    }
    /* A file just made is no directory; a name that existed may have
       become one since it was looked at. */
    struct stat opened;
    // The order of the two tests matters: fstat runs only for files that were not created, and it
    // fills the status that the truncation case below reads.
    if (action == FILE_CREATED) {
        NoteEntryAdded(name);
    } else if (fstat(fd, &opened) == 0 && S_ISDIR(opened.st_mode)) {
        close(fd);
        return ERROR_ACCESS_DENIED;
    }
    if (action == FILE_TRUNCATED && (ulAttribute & FILE_READONLY)) {
        // Takes away all write bits, so 0644 becomes 0444. A file just created needs no such step,
        // as its mode was given to open.
        fchmod(fd, opened.st_mode & 07555);
    }
    // The initial size applies only to a created or truncated file; one opened as it stands keeps
    // its length. On failure the descriptor is closed here, because the caller gets no handle to
    // close.
    if (action != FILE_EXISTED && cbFile != 0 && ftruncate(fd, cbFile) != 0) {
        APIRET sizeError = ErrorFromErrno(errno);
        close(fd);
        return sizeError;
    }
    *phf = static_cast<HFILE>(fd);
    *pulAction = action;
    return NO_ERROR;
}

APIRET OS2API DosClose(HFILE hFile)
{
    if (hFile > 0x7FFFFFFF) {
        return ERROR_INVALID_HANDLE;
    }
    /* On Linux the descriptor is released even when close is interrupted. */
    if (close(static_cast<int>(hFile)) != 0 && errno != EINTR) {
        return ErrorFromErrno(errno);
    }
    return NO_ERROR;
}

// Success may bring fewer bytes than asked for, as from a pipe; a count of 0 for a nonzero request
// means end of file. A null buffer is accepted only with a count of 0.
APIRET OS2API DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual)
{
    if (pcbActual == nullptr || (pBuffer == nullptr && cbRead != 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (hFile > 0x7FFFFFFF) {
        return ERROR_INVALID_HANDLE;
    }
    ssize_t got;
    do {
        got = read(static_cast<int>(hFile), pBuffer, cbRead);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        *pcbActual = 0;
        return HandleError(hFile, errno);
    }
    *pcbActual = static_cast<ULONG>(got);
    return NO_ERROR;
}

APIRET OS2API DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite,
    PULONG pcbActual)
{
    if (pcbActual == nullptr || (pBuffer == nullptr && cbWrite != 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    if (hFile > 0x7FFFFFFF) {
        return ERROR_INVALID_HANDLE;
    }
    const char *data = static_cast<const char *>(pBuffer);
    ULONG done = 0;
    *pcbActual = 0;
    // The body runs at least once, so a write of zero bytes still reaches the host and a closed
    // handle is noticed. Partial writes are continued until everything is out.
    do {
        ssize_t put = write(static_cast<int>(hFile), data + done, cbWrite - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            /* A full disk reports the part that fitted. */
            if (done > 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
                break;
            }
            return HandleError(hFile, errno);
        }
        done += static_cast<ULONG>(put);
    } while (done < cbWrite);
    *pcbActual = done;
    return NO_ERROR;
}

APIRET OS2API DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method,
    PLONGLONG ibActual)
{
    // Indexed by method, so the order must match FILE_BEGIN, FILE_CURRENT and FILE_END; the check
    // below keeps the index in range.
    static const int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (method > FILE_END) {
        return ERROR_INVALID_FUNCTION;
    }
    if (hFile > 0x7FFFFFFF) {
        return ERROR_INVALID_HANDLE;
    }
    off_t position = lseek(static_cast<int>(hFile), ib, whence[method]);
    if (position < 0) {
        // The whence value is known to be good here, so EINVAL is taken as a position before the
        // start of the file. A pipe gives ESPIPE, which the table turns into ERROR_SEEK_ON_DEVICE.
        return errno == EINVAL ? ERROR_NEGATIVE_SEEK : ErrorFromErrno(errno);
    }
    if (ibActual != nullptr) {
        *ibActual = position;
    }
    return NO_ERROR;
}

APIRET OS2API DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual)
{
    LONGLONG position;
    LONGLONG start = 0;
    if (method > FILE_END) {
        return ERROR_INVALID_FUNCTION;
    }
    /* Positions beyond 4 GiB do not fit: the pointer stays where it was. */
    APIRET rc = DosSetFilePtrL(hFile, 0, FILE_CURRENT, &start);
    if (rc == NO_ERROR) {
        rc = DosSetFilePtrL(hFile, ib, method, &position);
    }
    // From 4294967290 a move by 10 gives 4294967300, above the limit of 4294967295. The move has
    // already happened by then, so the position saved in start is put back.
    if (rc == NO_ERROR && position > 0xFFFFFFFFll) {
        DosSetFilePtrL(hFile, start, FILE_BEGIN, &position);
        return ERROR_INVALID_PARAMETER;
    }
    if (rc == NO_ERROR && ibActual != nullptr) {
        *ibActual = static_cast<ULONG>(position);
    }
    return rc;
}

APIRET OS2API DosResetBuffer(HFILE hFile)
{
    // 0xFFFF is not treated as a descriptor but asks for all file systems to be flushed, so it is
    // tested before the range check.
    if (hFile == 0xFFFF) {
        sync();
        return NO_ERROR;
    }
    if (hFile > 0x7FFFFFFF) {
        return ERROR_INVALID_HANDLE;
    }
    /* Pipes and devices have nothing to flush. */
    if (fsync(static_cast<int>(hFile)) != 0 && errno != EINVAL && errno != EROFS) {
        return errno == EBADF ? ERROR_INVALID_HANDLE : ErrorFromErrno(errno);
    }
    return NO_ERROR;
}

APIRET OS2API DosSetFileSize(HFILE hFile, ULONG cbSize)
{
    // The unsigned size is widened, so it cannot arrive as negative; only the 64-bit call can run
    // into that check.
    return SetFileSize(hFile, cbSize);
}

APIRET OS2API DosSetFileSizeL(HFILE hFile, LONGLONG cbSize)
{
    return SetFileSize(hFile, cbSize);
}

APIRET OS2API DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr)
{
    if (pType == nullptr || pAttr == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    struct stat st;
    if (hFile > 0x7FFFFFFF || fstat(static_cast<int>(hFile), &st) != 0) {
        return ERROR_INVALID_HANDLE;
    }
    *pAttr = 0;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        struct stat null;
        *pType = HANDTYPE_DEVICE;
        *pAttr = 0x0080;
        // Compares device numbers and not paths, so the null device is recognised under any name
        // and through any duplicate.
        if (stat("/dev/null", &null) == 0 && null.st_rdev == st.st_rdev) {
            *pAttr |= 0x0004;
        }
    } else if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        *pType = HANDTYPE_PIPE;
    } else {
        *pType = HANDTYPE_FILE;
    }
    return NO_ERROR;
}

APIRET OS2API DosQueryFHState(HFILE hFile, PULONG pMode)
{
    if (pMode == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!ValidHandle(hFile)) {
        return ERROR_INVALID_HANDLE;
    }
    int fd = static_cast<int>(hFile);
    int status = fcntl(fd, F_GETFL);
    int descriptor = fcntl(fd, F_GETFD);
    // Sharing is not recorded on the descriptor, so deny-none is reported even for a file opened
    // with exclusive sharing.
    ULONG mode = OPEN_SHARE_DENYNONE;
    // The access mode is a small number within the flags and not a set of single bits, so it has
    // to be masked out and compared as a whole.
    switch (status & O_ACCMODE) {
    case O_WRONLY: mode |= OPEN_ACCESS_WRITEONLY; break;
    case O_RDWR: mode |= OPEN_ACCESS_READWRITE; break;
    default: mode |= OPEN_ACCESS_READONLY; break;
    }
    if (descriptor & FD_CLOEXEC) {
        mode |= OPEN_FLAGS_NOINHERIT;
    }
    if (status & O_DSYNC) {
        mode |= OPEN_FLAGS_WRITE_THROUGH;
    }
    *pMode = mode;
    return NO_ERROR;
}

APIRET OS2API DosSetFHState(HFILE hFile, ULONG mode)
{
    /* Access and sharing cannot change and are ignored; only the
       inheritance and caching flags may be set. */
    const ULONG settable = OPEN_FLAGS_NOINHERIT | OPEN_FLAGS_SEQUENTIAL |
        OPEN_FLAGS_RANDOM | OPEN_FLAGS_NO_CACHE | OPEN_FLAGS_FAIL_ON_ERROR |
        OPEN_FLAGS_WRITE_THROUGH;
    // The low seven bits pass so that a mode obtained from DosQueryFHState can be changed and
    // handed back. The sequential, random, no-cache and fail-on-error flags are accepted without
    // further effect.
    if ((mode & ~(settable | 0x7Fu)) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!ValidHandle(hFile)) {
        return ERROR_INVALID_HANDLE;
    }
    int fd = static_cast<int>(hFile);
    int descriptor = fcntl(fd, F_GETFD);
    // A mode without OPEN_FLAGS_NOINHERIT makes the handle inheritable again, so callers changing
    // another flag must pass this one along.
    descriptor = (mode & OPEN_FLAGS_NOINHERIT) ? (descriptor | FD_CLOEXEC) :
        (descriptor & ~FD_CLOEXEC);
    if (fcntl(fd, F_SETFD, descriptor) != 0) {
        return ErrorFromErrno(errno);
    }
    int status = fcntl(fd, F_GETFL);
    status = (mode & OPEN_FLAGS_WRITE_THROUGH) ? (status | O_DSYNC) : (status & ~O_DSYNC);
    fcntl(fd, F_SETFL, status);
    return NO_ERROR;
}

APIRET OS2API DosDupHandle(HFILE hFile, PHFILE pHfile)
{
    if (pHfile == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (!ValidHandle(hFile)) {
        return ERROR_INVALID_HANDLE;
    }
    int fd = static_cast<int>(hFile);
    // The target handle is read as input first: DUP_NEW_HANDLE asks for any free handle, and any
    // other value names the one to use.
    if (*pHfile == DUP_NEW_HANDLE) {
        // Starting the search at 3 keeps a copy from landing on a standard handle.
        int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (copy < 0) {
            return ErrorFromErrno(errno);
        }
        *pHfile = static_cast<HFILE>(copy);
        return NO_ERROR;
    }
    if (*pHfile > 0x7FFFFFFF) {
        return ERROR_INVALID_TARGET_HANDLE;
    }
    int target = static_cast<int>(*pHfile);
    // Duplicating a handle onto itself changes nothing, its inheritance flag included.
    if (target == fd) {
        return NO_ERROR;
    }
    int result;
    do {
        // If the target is open, the host closes it as part of the same step. EBUSY can come from
        // a race with an open in another thread and is retried.
        result = dup2(fd, target);
    } while (result < 0 && (errno == EINTR || errno == EBUSY));
    if (result < 0) {
        // The source was checked above, so EBADF is put down to the target, for example a number
        // beyond the descriptor limit.
        return errno == EBADF ? ERROR_INVALID_TARGET_HANDLE : ErrorFromErrno(errno);
    }
    return NO_ERROR;
}

APIRET OS2API DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel,
    PVOID pInfoBuf, ULONG cbInfoBuf)
{
    MappedName name;
    APIRET rc = MapName(pszPathName, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (pInfoBuf == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    // The full name is built from the mapping alone, before any status is asked for, so this level
    // does not require the file to exist.
    if (ulInfoLevel == FIL_QUERYFULLNAME) {
        std::string full = Os2FullName(name);
        // The closing null needs room too: a full name of 12 characters needs a buffer of 13
        // bytes.
        if (full.size() + 1 > cbInfoBuf) {
            return ERROR_BUFFER_OVERFLOW;
        }
        memcpy(pInfoBuf, full.c_str(), full.size() + 1);
        // Both strings are handed over here, so neither may be used afterwards; the copy to the
        // caller has to come first.
        KeepMapping(std::move(full), std::move(name));
        return NO_ERROR;
    }
    if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL) {
        return ERROR_INVALID_LEVEL;
    }
    struct stat st;
    if (MappedStatus(name, st) != 0) {
        return MappedError(name, errno);
    }
    return FillInfo(st, StoredAttributes(name.host), ulInfoLevel, pInfoBuf,
        cbInfoBuf);
}

APIRET OS2API DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo,
    ULONG cbInfoBuf)
{
    struct stat st;
    if (hf > 0x7FFFFFFF || fstat(static_cast<int>(hf), &st) != 0) {
        return ERROR_INVALID_HANDLE;
    }
    if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL) {
        return ERROR_INVALID_LEVEL;
    }
    // The attributes are read through the descriptor, so the call works without knowing the file's
    // name.
    return FillInfo(st, StoredAttributes("", static_cast<int>(hf)),
        ulInfoLevel, pInfo, cbInfoBuf);
}

APIRET OS2API DosSetPathInfo(PCSZ pszPathName, ULONG ulInfoLevel,
    PVOID pInfoBuf, ULONG cbInfoBuf, ULONG flOptions)
{
    const ULONG writeThrough = 0x10;
    // The write-through option is accepted but changes nothing in what follows.
    if ((flOptions & ~writeThrough) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (ulInfoLevel != FIL_STANDARD && ulInfoLevel != FIL_STANDARDL) {
        return ERROR_INVALID_LEVEL;
    }
    size_t needed = ulInfoLevel == FIL_STANDARD ? sizeof(FILESTATUS3) : sizeof(FILESTATUS3L);
    if (pInfoBuf == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (cbInfoBuf < needed) {
        return ERROR_BUFFER_OVERFLOW;
    }
    MappedName name;
    APIRET rc = MapName(pszPathName, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (name.device) {
        return ERROR_ACCESS_DENIED;
    }
    struct stat st;
    if (MappedStatus(name, st) != 0) {
        return MappedError(name, errno);
    }

    /* Both records begin with the same dates and times. */
    const FILESTATUS3 *status = static_cast<const FILESTATUS3 *>(pInfoBuf);
    ULONG attributes = ulInfoLevel == FIL_STANDARD ? status->attrFile :
        static_cast<const FILESTATUS3L *>(pInfoBuf)->attrFile;
    // Each stamp starts as UTIME_OMIT, and a zero date and time leaves it so. A caller can thus
    // set the last write and keep the last access.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    HostFromDateTime(status->fdateLastAccess, status->ftimeLastAccess, times[0]);
    HostFromDateTime(status->fdateLastWrite, status->ftimeLastWrite, times[1]);
    if (utimensat(AT_FDCWD, name.host.c_str(), times, 0) != 0) {
        return ErrorFromErrno(errno);
    }
    mode_t mode = st.st_mode & 07777;
    // Read-only takes away every write bit, but clearing it gives back only the owner's: 0666
    // becomes 0444 and then 0644.
    mode = (attributes & FILE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) :
        (mode | S_IWUSR);
    // The call is skipped when the mode is already right, so no permission to change it is needed
    // then.
    if (mode != (st.st_mode & 07777) && chmod(name.host.c_str(), mode) != 0) {
        return ErrorFromErrno(errno);
    }
    return StoreAttributes(name.host, attributes);
}

APIRET OS2API DosDelete(PCSZ pszFile)
{
    MappedName name;
    APIRET rc = MapName(pszFile, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    struct stat st;
    if (name.device) {
        return ERROR_ACCESS_DENIED;
    }
    // The mapping already holds the status of a name it found, which saves a call. Otherwise lstat
    // is used, so a link is judged as itself and not by its target.
    if (name.lookup == HostLookup::PRESENT) {
        st = name.status;
    } else if (lstat(name.host.c_str(), &st) != 0) {
        return MappedError(name, errno);
    }
    /* Read-only files and directories are not deleted. */
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))) {
        return ERROR_ACCESS_DENIED;
    }
    if (unlink(name.host.c_str()) != 0) {
        return ErrorFromErrnoAt(errno, name.host);
    }
    // The entry is reported as removed only after the host has really removed it; the early
    // returns leave it alone.
    NoteEntryRemoved(name);
    return NO_ERROR;
}

APIRET OS2API DosMove(PCSZ pszOld, PCSZ pszNew)
{
    MappedName source, target;
    APIRET rc = MapPair(pszOld, pszNew, source, target);
    if (rc != NO_ERROR) {
        return rc;
    }
    // Drive letters are compared, not host devices: a move between two drives is refused even when
    // both lie on one host file system.
    if (source.drive != target.drive) {
        return ERROR_NOT_SAME_DEVICE;
    }
    struct stat from, to;
    // The link itself is what gets renamed, so its own status is wanted and not that of its
    // target.
    if (lstat(source.host.c_str(), &from) != 0) {
        return ErrorFromErrnoAt(errno, source.host);
    }
    if (lstat(target.host.c_str(), &to) == 0) {
        /* Renaming to another case of the same name is allowed. */
        bool sameFile = from.st_dev == to.st_dev && from.st_ino == to.st_ino;
        if (!sameFile || pszNew == nullptr) {
            return ERROR_FILE_EXISTS;
        }
        std::string written(pszNew);
        // The mapping has found the existing spelling, so the new one is taken from the caller's
        // text. With docs/readme on the host and C:\docs\README as the new name, the target
        // becomes docs/README. The colon is a separator as well, so C:README gives README.
        std::string::size_type cut = written.find_last_of("\\/:");
        std::string leaf = cut == std::string::npos ? written : written.substr(cut + 1);
        target.host = target.host.substr(0, target.host.find_last_of('/') + 1) + leaf;
    }
    // RENAME_NOREPLACE guards against a target that appears after the check above. A file system
    // that does not know the flag answers EINVAL, and only then is the plain rename used.
    if (renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, target.host.c_str(),
            RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL || rename(source.host.c_str(), target.host.c_str()) != 0) {
            return ErrorFromErrnoAt(errno, target.host);
        }
    }
    NoteEntryRemoved(source);
    NoteEntryAdded(target);
    // Stored attributes travel with the file, so its new directory needs the mark too, or a search
    // there would not show them. Within one directory the mark is already in place.
    if (ParentOf(source.host) != ParentOf(target.host) &&
            StoredAttributes(target.host) != 0) {
        MarkParent(target.host);
    }
    return NO_ERROR;
}

APIRET OS2API DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG option)
{
    if ((option & ~(DCPY_EXISTING | DCPY_APPEND | DCPY_FAILEAS)) != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    MappedName source, target;
    APIRET rc = MapPair(pszOld, pszNew, source, target);
    if (rc != NO_ERROR) {
        return rc;
    }
    int from = open(source.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return ErrorFromErrnoAt(errno, source.host);
    }
    struct stat st;
    // Only regular files are copied; directories and devices are refused before the target is
    // opened or created.
    if (fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(from);
        return ERROR_ACCESS_DENIED;
    }
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    // Append wins when both options are given. With neither, O_EXCL makes an existing target fail
    // with ERROR_FILE_EXISTS.
    if (option & DCPY_APPEND) {
        flags |= O_APPEND;
    } else if (option & DCPY_EXISTING) {
        flags |= O_TRUNC;
    } else {
        flags |= O_EXCL;
    }
    int to = open(target.host.c_str(), flags, st.st_mode & 0777);
    if (to < 0) {
        // The code is worked out before from is closed, since close may change errno.
        rc = ErrorFromErrnoAt(errno, target.host);
        close(from);
        return rc;
    }
    NoteEntryAdded(target);
    struct stat written;
    if (fstat(to, &written) == 0 && written.st_dev == st.st_dev &&
            written.st_ino == st.st_ino) {
        rc = ERROR_ACCESS_DENIED;
    } else {
        rc = CopyData(from, to);
    }
    // Done after the data, because each write would set a new modification time. The mode is set
    // again because the umask cut it at creation: with a umask of 022 a source of 0666 gives 0644
    // at first. An appended file keeps its own mode and gets fresh times.
    if (rc == NO_ERROR && !(option & DCPY_APPEND)) {
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(to, times);
        fchmod(to, st.st_mode & 07777);
    }
    close(from);
    // Some file systems report a failed write only on close, so its result counts, but it does not
    // replace an earlier error.
    if (close(to) != 0 && rc == NO_ERROR) {
        rc = ErrorFromErrno(errno);
    }
    return rc;
}

APIRET OS2API DosCreateDir(PCSZ pszDirName, PEAOP2 peaop2)
{
    MappedName name;
    APIRET rc = MapName(pszDirName, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (name.device || name.components.empty()) {
        return ERROR_ACCESS_DENIED;
    }
    if (mkdir(name.host.c_str(), 0777) != 0) {
        // For mkdir, ENOENT means that a directory above the new one is missing, while the table
        // would report a missing file.
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
    }
    NoteEntryAdded(name);
    return NO_ERROR;
}

APIRET OS2API DosDeleteDir(PCSZ pszDir)
{
    MappedName name;
    APIRET rc = MapName(pszDir, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (name.device || name.components.empty()) {
        return ERROR_ACCESS_DENIED;
    }
    /* The current directory of a drive is not removed. */
    for (ULONG drive = 1; drive <= 26; drive++) {
        DriveView view;
        // Both sides are host paths, so the test covers each drive whose view can be had, not just
        // the one named in the call.
        if (GetDriveView(drive, view) && HostJoin(view.root, view.dir) == name.host) {
            return ERROR_CURRENT_DIRECTORY;
        }
    }
    if (rmdir(name.host.c_str()) != 0) {
        // A missing directory is reported as a missing path and not as a missing file. One that
        // still has entries gives ERROR_ACCESS_DENIED through the table.
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND :
            ErrorFromErrno(errno);
    }
    NoteEntryRemoved(name);
    // Besides its entry in the parent, what is kept about the directory itself must go, as a new
    // one may later be made under the same name.
    ForgetDirectory(name.host);
    return NO_ERROR;
}

OS2_EXTERN_C_END
