/*
 * doserror.cpp --
 *
 *	Translation of host errors into control-program return codes.  The
 *	codes are chosen so that the Tcl layer's table (OS/2 code -> errno)
 *	gives back the errno a caller expects.
 */

#include "dosint.h"

#include <cerrno>

namespace os2dos {

// Turns a host errno into an OS/2 return code by a linear search of a constant table. One entry
// point maps the number alone; the other also looks at the host path, because ENOENT by itself
// does not tell a missing file from a missing directory above it. Neither reads the global errno,
// so callers must pass the value saved from the failing call.
struct ErrnoCode {
    int err;
    APIRET code;
};

static const ErrnoCode ERRNO_CODES[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ELOOP, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {ENOTEMPTY, ERROR_ACCESS_DENIED},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EEXIST, ERROR_FILE_EXISTS},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {E2BIG, ERROR_BAD_ENVIRONMENT},
    {ENOEXEC, ERROR_BAD_FORMAT},
    {EXDEV, ERROR_NOT_SAME_DEVICE},
    {EROFS, ERROR_WRITE_PROTECT},
    {EIO, ERROR_GEN_FAILURE},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    {EFBIG, ERROR_DISK_FULL},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ESPIPE, ERROR_SEEK_ON_DEVICE},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EFAULT, ERROR_INVALID_ADDRESS},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {ECHILD, ERROR_WAIT_NO_CHILDREN},
    {ESRCH, ERROR_INVALID_PROCID},
    {EAGAIN, ERROR_PIPE_BUSY},
};

// An errno without a row, 0 included, comes back as ERROR_GEN_FAILURE, so call this only after a
// failure.
APIRET ErrorFromErrno(int err)
{
    for (const ErrnoCode &entry : ERRNO_CODES) {
        if (entry.err == err) {
            return entry.code;
        }
    }
    return ERROR_GEN_FAILURE;
}

APIRET ErrorFromErrnoAt(int err, const std::string &hostPath)
{
    if (err != ENOENT) {
        return ErrorFromErrno(err);
    }
    std::string::size_type slash = hostPath.find_last_of('/');
    if (slash == std::string::npos) {
        return ERROR_FILE_NOT_FOUND;
    }
    // For /a/b/c the parent is /a/b: if that is a directory only c is missing, otherwise the path
    // is. For /c it is the root.
    std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat st;
    if (stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_PATH_NOT_FOUND;
}

} // namespace os2dos
