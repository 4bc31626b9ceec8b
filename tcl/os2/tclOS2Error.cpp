/*
 * tclOS2Error.cpp --
 *
 *	Conversion of OS/2 return codes into errno values: the one bridge
 *	between the control program's failures and Tcl's POSIX error reporting.
 */

#include "tclOS2Port.h"

/*
 * One errno value for each return code from 0 to 234, in code order.
 */

static const int errorTable[] = {
    0, EINVAL, ENOENT, ENOENT, EMFILE,   /* 0-4 */
    EACCES, EBADF, ENOMEM, ENOMEM, ENOMEM,   /* 5-9 */
    E2BIG, ENOEXEC, EACCES, EINVAL, ENOMEM,   /* 10-14 */
    ENOENT, EACCES, EXDEV, ENOENT, EROFS,   /* 15-19 */
    EIO, EAGAIN, EIO, EIO, EIO,   /* 20-24 */
    EIO, EIO, EIO, EAGAIN, EIO,   /* 25-29 */
    EIO, EIO, EACCES, EACCES, EIO,   /* 30-34 */
    ENOENT, ENOENT, EINVAL, EIO, ENOSPC,   /* 35-39 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 40-44 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 45-49 */
    ENOENT, EAGAIN, EEXIST, ENOENT, EAGAIN,   /* 50-54 */
    ENOENT, EAGAIN, EIO, EIO, EIO,   /* 55-59 */
    EINVAL, ENOSPC, ENOSPC, ENOENT, ENOENT,   /* 60-64 */
    EACCES, ENOENT, ENOENT, ENOENT, EIO,   /* 65-69 */
    EAGAIN, EINVAL, EAGAIN, EACCES, EAGAIN,   /* 70-74 */
    ENOMEM, EINVAL, EINVAL, EINVAL, EINVAL,   /* 75-79 */
    EEXIST, EINVAL, ENOSPC, EIO, ENOENT,   /* 80-84 */
    EEXIST, EPERM, EINVAL, EIO, EAGAIN,   /* 85-89 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 90-94 */
    EINVAL, EINVAL, EINVAL, EINVAL, EAGAIN,   /* 95-99 */
    EINVAL, EEXIST, EACCES, EINVAL, EACCES,   /* 100-104 */
    EINVAL, EINVAL, EXDEV, EAGAIN, EPIPE,   /* 105-109 */
    ENOENT, EIO, ENOSPC, EMFILE, EBADF,   /* 110-114 */
    EACCES, EINVAL, EINVAL, EINVAL, ENOENT,   /* 115-119 */
    ENOENT, EINVAL, EINVAL, ENOENT, ENOENT,   /* 120-124 */
    ENOENT, ENOENT, ESRCH, ECHILD, ECHILD,   /* 125-129 */
    EINVAL, EACCES, ESPIPE, EACCES, EACCES,   /* 130-134 */
    EACCES, EACCES, EACCES, EACCES, EACCES,   /* 135-139 */
    EACCES, EACCES, EAGAIN, EACCES, EACCES,   /* 140-144 */
    EACCES, EACCES, EACCES, EAGAIN, EACCES,   /* 145-149 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 150-154 */
    EINVAL, EACCES, EINVAL, EACCES, ENOENT,   /* 155-159 */
    ENOENT, ENOENT, EINVAL, EINVAL, EINVAL,   /* 160-164 */
    ENOENT, EINVAL, EACCES, EINVAL, EINVAL,   /* 165-169 */
    EAGAIN, EINVAL, EINVAL, EINVAL, ENOENT,   /* 170-174 */
    ENOENT, EINVAL, EINVAL, EINVAL, EINVAL,   /* 175-179 */
    EINVAL, EINVAL, EINVAL, EEXIST, ECHILD,   /* 180-184 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 185-189 */
    EINVAL, EINVAL, EACCES, EINVAL, ERANGE,   /* 190-194 */
    EINVAL, EACCES, EACCES, EINVAL, ERANGE,   /* 195-199 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 200-204 */
    EINVAL, ENAMETOOLONG, EINVAL, ENAMETOOLONG, EINVAL,   /* 205-209 */
    EINVAL, EINVAL, EACCES, EINVAL, EINVAL,   /* 210-214 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 215-219 */
    EINVAL, EINVAL, EINVAL, EINVAL, EINVAL,   /* 220-224 */
    EINVAL, EINVAL, EINVAL, ECHILD, EINVAL,   /* 225-229 */
    EPIPE, EWOULDBLOCK, EINVAL, EPIPE, EINVAL,   /* 230-234 */
};

// The bound that TclOS2ConvertError tests before it indexes the table. It is counted from the
// initializer, so with 235 entries the valid indexes run from 0 to 234.
static const unsigned int tableLen = sizeof(errorTable) / sizeof(errorTable[0]);

// The table is indexed directly by return code, so an entry dropped or added by mistake would
// shift the meaning of the codes after it. The build stops if the count changes: with one EINVAL
// lost there would be 234 entries. Two entries swapped within the table still pass, so the order
// must be checked by eye.
static_assert(sizeof(errorTable) / sizeof(errorTable[0]) == 235,
	"one entry for every code from 0 to 234");

/*
 *----------------------------------------------------------------------
 *
 * TclOS2ConvertError --
 *
 *	Stores in errno the value that matches an OS/2 return code; codes
 *	beyond the table give EINVAL.
 *
 *----------------------------------------------------------------------
 */

void
TclOS2ConvertError(
    ULONG code)
{
    // ULONG is unsigned, so this one comparison covers both ends of the range; there is no
    // negative code to exclude.
    if (code < tableLen) {
	// For example, 5 (ERROR_ACCESS_DENIED) gives EACCES, 80 (ERROR_FILE_EXISTS) gives EEXIST and
	// 206 gives ENAMETOOLONG. Code 0 stores 0, which wipes an earlier errno, so callers should
	// test for NO_ERROR first and convert failures only.
	errno = errorTable[code];
    } else {
	// Code 235 is the first to land here. A caller then still sees a nonzero errno, though the
	// original code can no longer be told from it.
	errno = EINVAL;
    }
}
