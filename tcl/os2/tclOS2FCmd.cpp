/*
 * tclOS2FCmd.cpp --
 *
 *	The native file system's operations on names: status, access and
 *	times, directories, deleting, copying and renaming, volumes, file
 *	attributes and "file tempfile", all on the control program's calls.
 */

#include "tclOS2Port.h"
#include <utime.h>

// The attribute mask for DosFindFirst. Directories, hidden and system entries are found only when
// their bits are given; without them a recursive delete would leave such entries behind and
// DosDeleteDir would then refuse the directory.
#define ALL_ENTRIES \
    (FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM | FILE_READONLY | FILE_ARCHIVED)

// Declared ahead because tclpFileAttrProcs below takes their addresses before they are defined.
static int GetAttribute(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj **attributePtrPtr);
static int SetAttribute(Tcl_Interp *interp, int objIndex, Tcl_Obj *fileName,
	Tcl_Obj *attributePtr);

/*
 * The file attributes of "file attributes", with the bit each stands for.
 */

extern "C" const char *const tclpFileAttrStrings[] = {
    "-archive", "-hidden", "-readonly", "-system", NULL
};

// Runs parallel to tclpFileAttrStrings: objIndex selects the same position in both, so index 2 is
// "-readonly" and FILE_READONLY. A new attribute needs an entry in the names, the bits and the
// procedures, at the same place in all three.
static const ULONG attributeBits[] = {
    FILE_ARCHIVED, FILE_HIDDEN, FILE_READONLY, FILE_SYSTEM
};

// One pair per name in tclpFileAttrStrings, without the closing NULL. The procedures are the same
// for all four and tell the attributes apart by objIndex.
extern "C" const TclFileAttrProcs tclpFileAttrProcs[] = {
    {GetAttribute, SetAttribute},
    {GetAttribute, SetAttribute},
    {GetAttribute, SetAttribute},
    {GetAttribute, SetAttribute},
};

// Gives the name in the form the control program takes. The string belongs to the path object, so
// callers must not free it. On NULL errno is already set, and callers just return their own
// failure value.
static const char *
NativeName(
    Tcl_Obj *pathPtr)
{
    const char *native = (const char *) Tcl_FSGetNativePath(pathPtr);

    if (native == NULL) {
	errno = EINVAL;
    }
    return native;
}

/*
 * File-system dates are local time in two-second steps.  The C library's
 * mktime reads the zone file again on every call when TZ is unset, while
 * localtime_r reads it once: a local time is turned into a time by the
 * offset from UTC that localtime_r reports near it.  The stamps of one
 * file are mostly the same, so the last answer is kept.
 */

static time_t
OffsetAt(
    time_t when)
{
    // tm_gmtoff is in seconds east of UTC, so it is subtracted from a local time to reach UTC. A
    // time that cannot be converted counts as UTC.
    struct tm local;

    return localtime_r(&when, &local) ? local.tm_gmtoff : 0;
}

static time_t
LocalToTime(
    const struct tm *tmPtr)
{
    // The last broken-down time and its answer. haveLast keeps the zeroed lastTm from matching
    // before anything has been stored.
    static struct tm lastTm;
    static time_t lastTime;
    static int haveLast = 0;
    // A copy, because timegm may normalize the fields of its argument, while the caller's are
    // const and are stored below as the cache key.
    struct tm utc = *tmPtr;
    time_t asUtc, when;

    // These six fields are the ones TimeFromFDate fills in, so they identify the time completely;
    // the rest of the structure is left out of the comparison.
    if (haveLast && lastTm.tm_year == tmPtr->tm_year
	    && lastTm.tm_mon == tmPtr->tm_mon && lastTm.tm_mday == tmPtr->tm_mday
	    && lastTm.tm_hour == tmPtr->tm_hour && lastTm.tm_min == tmPtr->tm_min
	    && lastTm.tm_sec == tmPtr->tm_sec) {
	return lastTime;
    }
    // Reads the local fields as if they were UTC. The result is wrong by exactly the zone's
    // offset, which the next two steps take off.
    asUtc = timegm(&utc);
    when = asUtc - OffsetAt(asUtc);
    // The first offset was looked up at a moment that is itself off by the offset, so it can fall
    // on the wrong side of a clock change. Take 01:30 local on the day Central Europe moves to
    // summer time at 01:00 UTC: the first pass looks at 01:30 UTC, finds two hours and gives
    // 23:30; the second looks there, finds one hour and gives the right 00:30 UTC.
    when = asUtc - OffsetAt(when);
    lastTm = *tmPtr;
    lastTime = when;
    haveLast = 1;
    return when;
}

// Returns 0 for a date that is not set, which NativeStat takes as the sign to use another stamp.
static time_t
TimeFromFDate(
    FDATE date,
    FTIME time)
{
    struct tm tm;

    // Days count from 1, so a zero day means that the file system keeps no such date, as FAT does
    // for creation and last access.
    if (date.day == 0) {
	return 0;
    }
    memset(&tm, 0, sizeof(tm));
    // FDATE counts years from 1980 and struct tm from 1900: 44 becomes 124, the year 2024. Months
    // go from 1-12 to 0-11, and a twosecs of 29 becomes 58 seconds.
    tm.tm_year = date.year + 80;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = time.hours;
    tm.tm_min = time.minutes;
    tm.tm_sec = time.twosecs * 2;
    return LocalToTime(&tm);
}

static void
FDateFromTime(
    time_t when,
    FDATE *datePtr,
    FTIME *timePtr)
{
    struct tm tm;

    localtime_r(&when, &tm);
    // FDATE cannot hold a year before 1980, and the unsigned field would wrap. Earlier times
    // become midnight on 1 January 1980; the cleared tm_mon of 0 is January.
    if (tm.tm_year < 80) {
	memset(&tm, 0, sizeof(tm));
	tm.tm_year = 80;
	tm.tm_mday = 1;
    }
    datePtr->year = (USHORT) (tm.tm_year - 80);
    datePtr->month = (USHORT) (tm.tm_mon + 1);
    datePtr->day = (USHORT) tm.tm_mday;
    timePtr->hours = (USHORT) tm.tm_hour;
    timePtr->minutes = (USHORT) tm.tm_min;
    // An odd second is lost: 59 is stored as 29 and reads back as 58, so a time set and then read
    // may differ by one second.
    timePtr->twosecs = (USHORT) (tm.tm_sec / 2);
}

/*
 * Programs are what OS/2 starts: names with these extensions.
 */

static int
IsProgramName(
    const char *native)
{
    const char *dot = strrchr(native, '.');
    static const char *const extensions[] = {".exe", ".com", ".cmd", ".bat"};

    // The last dot may belong to a directory: in "C:\\a.exe\\readme" the text from the dot on is
    // ".exe\\readme", and its backslash shows that the file itself has no extension.
    if (dot == NULL || strchr(dot, '\\') != NULL) {
	return 0;
    }
    for (const char *ext : extensions) {
	if (strcasecmp(dot, ext) == 0) {
	    return 1;
	}
    }
    return 0;
}

// Reads a name's size, dates and attributes at the level with 64-bit sizes. Returns 0, or -1 with
// errno set from the return code.
static int
QueryInfo(
    const char *native,
    FILESTATUS3L *infoPtr)
{
    APIRET rc = DosQueryPathInfo(native, FIL_STANDARDL, infoPtr,
	    sizeof(*infoPtr));

    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    return 0;
}

// Builds a POSIX status from what OS/2 keeps. Owner, group and inode have no counterpart and stay
// 0, so two files on one drive cannot be told apart by st_dev and st_ino.
static int
NativeStat(
    const char *native,
    Tcl_StatBuf *statPtr)
{
    FILESTATUS3L info;
    ULONG drive = 0;
    int mode;

    if (QueryInfo(native, &info) != 0) {
	return -1;
    }
    // Drives are numbered from 1 for A, so "C:\\x" gives 3. A name without a drive letter takes
    // the number of the current drive, which uses the same numbering.
    if (isalpha((unsigned char) native[0]) && native[1] == ':') {
	drive = (ULONG) (toupper((unsigned char) native[0]) - 'A' + 1);
    } else {
	ULONG logical;

	DosQueryCurrentDisk(&drive, &logical);
    }
    if (info.attrFile & FILE_DIRECTORY) {
	mode = S_IFDIR | 0555;
    } else {
	mode = S_IFREG | 0444;
	if (IsProgramName(native)) {
	    mode |= 0111;
	}
    }
    // Write permission comes from the read-only attribute alone. A writable "a.exe" ends up as
    // 0444 | 0111 | 0222 = 0777, and a read-only text file as 0444.
    if (!(info.attrFile & FILE_READONLY)) {
	mode |= 0222;
    }
    memset(statPtr, 0, sizeof(*statPtr));
    statPtr->st_mode = mode;
    statPtr->st_dev = drive;
    statPtr->st_rdev = drive;
    statPtr->st_nlink = 1;
    statPtr->st_size = info.cbFile;
    statPtr->st_blksize = 4096;
    // st_blocks counts units of 512 bytes, rounded up from the allocated size: 4096 bytes give 8
    // and 513 give 2.
    statPtr->st_blocks = (info.cbFileAlloc + 511) / 512;
    statPtr->st_mtime = TimeFromFDate(info.fdateLastWrite, info.ftimeLastWrite);
    statPtr->st_atime = TimeFromFDate(info.fdateLastAccess,
	    info.ftimeLastAccess);
    statPtr->st_ctime = TimeFromFDate(info.fdateCreation, info.ftimeCreation);
    // TimeFromFDate gave 0 for a date that is not kept. The last write stands in, so that scripts
    // do not see 1970.
    if (statPtr->st_atime == 0) {
	statPtr->st_atime = statPtr->st_mtime;
    }
    if (statPtr->st_ctime == 0) {
	statPtr->st_ctime = statPtr->st_mtime;
    }
    return 0;
}

int
TclpObjStat(
    Tcl_Obj *pathPtr,
    Tcl_StatBuf *statPtr)
{
    const char *native = NativeName(pathPtr);

    return native ? NativeStat(native, statPtr) : -1;
}

/*
 * OS/2 has no links: the status of a name is that of what it names.
 */

int
TclpObjLstat(
    Tcl_Obj *pathPtr,
    Tcl_StatBuf *statPtr)
{
    return TclpObjStat(pathPtr, statPtr);
}

/*
 * Every file that exists may be read.  Existence is the runtime's access,
 * which needs no attributes; writing needs the read-only attribute clear
 * (directories excepted), running a directory or a program's name.
 */

int
TclpObjAccess(
    Tcl_Obj *pathPtr,
    int mode)
{
    const char *native = NativeName(pathPtr);
    FILESTATUS3L info;

    if (native == NULL) {
	return -1;
    }
    // Neither W_OK nor X_OK is asked, so this is a test for existence or reading, and both come
    // down to F_OK.
    if (!(mode & (W_OK | X_OK))) {
	return _os2_access(native, F_OK);
    }
    if (QueryInfo(native, &info) != 0) {
	return -1;
    }
    // The read-only attribute of a directory does not stop files from being made in it, so it does
    // not count against W_OK.
    if ((mode & W_OK) && (info.attrFile & FILE_READONLY)
	    && !(info.attrFile & FILE_DIRECTORY)) {
	errno = EACCES;
	return -1;
    }
    if ((mode & X_OK) && !(info.attrFile & FILE_DIRECTORY)
	    && !IsProgramName(native)) {
	errno = EACCES;
	return -1;
    }
    return 0;
}

int
TclpUtime(
    Tcl_Obj *pathPtr,
    struct utimbuf *tval)
{
    const char *native = NativeName(pathPtr);
    FILESTATUS3 info;
    APIRET rc;

    if (native == NULL) {
	return -1;
    }
    // DosSetPathInfo writes the whole record back. Reading it first keeps the creation date and
    // the attributes as they were, and only the two stamps below change.
    rc = DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info));
    if (rc == NO_ERROR) {
	FDateFromTime(tval->actime, &info.fdateLastAccess,
		&info.ftimeLastAccess);
	FDateFromTime(tval->modtime, &info.fdateLastWrite,
		&info.ftimeLastWrite);
	rc = DosSetPathInfo(native, FIL_STANDARD, &info, sizeof(info), 0);
    }
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * Directories.
 *
 *----------------------------------------------------------------------
 */

int
TclpObjCreateDirectory(
    Tcl_Obj *pathPtr)
{
    const char *native = NativeName(pathPtr);
    APIRET rc;

    if (native == NULL) {
	return TCL_ERROR;
    }
    rc = DosCreateDir(native, NULL);
    if (rc != NO_ERROR) {
	FILESTATUS3L info;

	// The return code for a name already in use need not convert to EEXIST: an access-denied code
	// would give EACCES. Asking whether the name exists settles it, and rc still holds the
	// original reason if it does not.
	if (DosQueryPathInfo(native, FIL_STANDARDL, &info, sizeof(info))
		== NO_ERROR) {
	    errno = EEXIST;
	} else {
	    TclOS2ConvertError(rc);
	}
	return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * Calls proc for every entry of a directory but "." and "..", with the
 * entry's native name; stops at the first failure.
 */

typedef int (EntryProc)(const char *native, ULONG attributes,
	ClientData clientData);

// Returns 0 when the directory is empty or proc accepted the entries, -1 with errno set when the
// search cannot start, or else the nonzero value with which proc stopped the walk.
static int
ForEachEntry(
    const char *directory,
    EntryProc *proc,
    ClientData clientData)
{
    Tcl_DString spec;
    FILEFINDBUF3 found;
    // HDIR_CREATE asks for a new search handle. RemoveTree and CopyTree call this function again
    // from within proc, so several searches are open at once and must not share a handle.
    HDIR hdir = HDIR_CREATE;
    ULONG count = 1;
    APIRET rc;
    int result = 0;

    Tcl_DStringInit(&spec);
    Tcl_DStringAppend(&spec, directory, -1);
    Tcl_DStringAppend(&spec, "\\*", 2);
    rc = DosFindFirst(Tcl_DStringValue(&spec), &hdir, ALL_ENTRIES, &found,
	    sizeof(found), &count, FIL_STANDARD);
    if (rc != NO_ERROR) {
	Tcl_DStringFree(&spec);
	if (rc == ERROR_NO_MORE_FILES || rc == ERROR_FILE_NOT_FOUND) {
	    return 0;
	}
	TclOS2ConvertError(rc);
	return -1;
    }
    do {
	if (strcmp(found.achName, ".") != 0
		&& strcmp(found.achName, "..") != 0) {
	    // The buffer that held the search pattern is reused for "directory\\name". It is rewritten
	    // for the next entry, so proc must not keep the pointer after it returns.
	    Tcl_DStringSetLength(&spec, 0);
	    Tcl_DStringAppend(&spec, directory, -1);
	    Tcl_DStringAppend(&spec, "\\", 1);
	    Tcl_DStringAppend(&spec, found.achName, -1);
	    result = proc(Tcl_DStringValue(&spec), found.attrFile, clientData);
	    if (result != 0) {
		break;
	    }
	}
	// count is both input and output: the search calls replace the number of entries wanted with
	// the number found, so it is set again before the next call. found has room for one entry.
	count = 1;
    } while (DosFindNext(hdir, &found, sizeof(found), &count) == NO_ERROR);
    DosFindClose(hdir);
    Tcl_DStringFree(&spec);
    return result;
}

/*
 * The name of the entry where a recursive operation failed, for the
 * generic code's message.
 */

static Tcl_Obj *
ErrorName(
    const char *native)
{
    Tcl_DString ds;
    Tcl_Obj *objPtr;
    char *p;

    Tcl_ExternalToUtfDString(NULL, native, -1, &ds);
    for (p = Tcl_DStringValue(&ds); *p != '\0'; p++) {
	if (*p == '\\') {
	    *p = '/';
	}
    }
    objPtr = Tcl_NewStringObj(Tcl_DStringValue(&ds), -1);
    Tcl_DStringFree(&ds);
    // The object is returned with a reference already counted, which the receiver must release.
    Tcl_IncrRefCount(objPtr);
    return objPtr;
}

// Shared by the levels of one recursive walk through clientData. errorName stays empty until an
// entry fails, and target changes as CopyTree goes down and comes back.
typedef struct TreeState {
    Tcl_DString errorName;	/* Native name of the failing entry. */
    const char *target;		/* Copying: the target directory. */
} TreeState;

/*
 * The end of a recursive operation: on failure, the name of the entry that
 * failed (else the starting one) for the generic code's message.
 */

static int
FinishWalk(
    TreeState *statePtr,
    int result,
    const char *start,
    Tcl_Obj **errorPtr)
{
    // The starting name is used when no entry recorded itself, for instance when the search of the
    // starting directory fails. errorPtr is written on failure only.
    if (result != 0) {
	*errorPtr = ErrorName(Tcl_DStringLength(&statePtr->errorName) > 0
		? Tcl_DStringValue(&statePtr->errorName) : start);
    }
    // Must come after ErrorName, which reads the name out of this buffer.
    Tcl_DStringFree(&statePtr->errorName);
    return result == 0 ? TCL_OK : TCL_ERROR;
}

static int
DeleteNativeFile(
    const char *native)
{
    APIRET rc = DosDelete(native);

    if (rc == ERROR_ACCESS_DENIED) {
	FILESTATUS3 info;

	/*
	 * A read-only file is deleted as Tcl deletes one elsewhere: its
	 * attribute is cleared first, and put back if that does not help.
	 */

	if (DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info))
		== NO_ERROR && (info.attrFile & FILE_READONLY)
		&& !(info.attrFile & FILE_DIRECTORY)) {
	    info.attrFile &= ~FILE_READONLY;
	    if (DosSetPathInfo(native, FIL_STANDARD, &info, sizeof(info), 0)
		    == NO_ERROR) {
		rc = DosDelete(native);
		// The record read above still has the old dates, so restoring the one bit puts it back as
		// it was. rc keeps the reason of the second delete, since the result of the restoring call
		// is not looked at.
		if (rc != NO_ERROR) {
		    info.attrFile |= FILE_READONLY;
		    DosSetPathInfo(native, FIL_STANDARD, &info, sizeof(info), 0);
		}
	    }
	}
    }
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    return 0;
}

// An EntryProc that calls itself through ForEachEntry. A directory is emptied before it is
// deleted, because DosDeleteDir refuses one that still holds entries.
static int
RemoveTree(
    const char *native,
    ULONG attributes,
    ClientData clientData)
{
    TreeState *statePtr = (TreeState *) clientData;
    int result;

    if (attributes & FILE_DIRECTORY) {
	APIRET rc;

	result = ForEachEntry(native, RemoveTree, clientData);
	if (result != 0) {
	    return result;
	}
	rc = DosDeleteDir(native);
	if (rc != NO_ERROR) {
	    TclOS2ConvertError(rc);
	    result = -1;
	}
    } else {
	result = DeleteNativeFile(native);
    }
    // The innermost failing call gets here first. The length test stops the outer levels from
    // replacing its name with that of a parent.
    if (result != 0 && Tcl_DStringLength(&statePtr->errorName) == 0) {
	Tcl_DStringAppend(&statePtr->errorName, native, -1);
    }
    return result;
}

int
TclpObjRemoveDirectory(
    Tcl_Obj *pathPtr,
    int recursive,
    Tcl_Obj **errorPtr)
{
    const char *native = NativeName(pathPtr);
    APIRET rc;
    TreeState state;
    int result;

    if (native == NULL) {
	return TCL_ERROR;
    }
    // Tried first in both modes: an empty directory needs no walk. When it fails, errno is set at
    // once, and the code below replaces it only if it learns something more exact.
    rc = DosDeleteDir(native);
    if (rc == NO_ERROR) {
	return TCL_OK;
    }
    TclOS2ConvertError(rc);
    if (!recursive) {
	/*
	 * A directory that still holds entries cannot go without -force.
	 */

	if (ForEachEntry(native, [](const char *, ULONG, ClientData) {
		return 1; }, NULL) == 1) {
	    errno = EEXIST;
	}
	*errorPtr = ErrorName(native);
	return TCL_ERROR;
    }
    Tcl_DStringInit(&state.errorName);
    state.target = NULL;
    result = RemoveTree(native, FILE_DIRECTORY, &state);
    return FinishWalk(&state, result, native, errorPtr);
}

int
TclpObjDeleteFile(
    Tcl_Obj *pathPtr)
{
    const char *native = NativeName(pathPtr);

    if (native == NULL) {
	return TCL_ERROR;
    }
    return DeleteNativeFile(native) == 0 ? TCL_OK : TCL_ERROR;
}

int
TclpDeleteFile(
    const void *path)
{
    // path is a native name already, so it does not go through NativeName.
    return DeleteNativeFile((const char *) path) == 0 ? TCL_OK : TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * Copying and renaming.
 *
 *----------------------------------------------------------------------
 */

static int
CopyNativeFile(
    const char *source,
    const char *target)
{
    // DCPY_EXISTING lets the copy replace a target that exists; without it DosCopy would fail
    // there.
    APIRET rc = DosCopy(source, target, DCPY_EXISTING);

    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    return 0;
}

int
TclpObjCopyFile(
    Tcl_Obj *srcPathPtr,
    Tcl_Obj *destPathPtr)
{
    const char *source = NativeName(srcPathPtr);
    const char *target = NativeName(destPathPtr);

    if (source == NULL || target == NULL) {
	return TCL_ERROR;
    }
    return CopyNativeFile(source, target) == 0 ? TCL_OK : TCL_ERROR;
}

int
TclUnixCopyFile(
    const char *src,
    const char *dst,
    const Tcl_StatBuf *statBufPtr,
    int dontCopyAtts)
{
    // DosCopy itself carries over dates and attributes, and neither statBufPtr nor dontCopyAtts is
    // consulted.
    return CopyNativeFile(src, dst) == 0 ? TCL_OK : TCL_ERROR;
}

static int
CopyTree(
    const char *native,
    ULONG attributes,
    ClientData clientData)
{
    TreeState *statePtr = (TreeState *) clientData;
    Tcl_DString target;
    // Keeps the backslash, so the tail can be appended as it is: "C:\\a\\b.txt" with the target
    // "D:\\x" gives "D:\\x\\b.txt". It relies on ForEachEntry, which puts a backslash before each
    // entry's name.
    const char *tail = strrchr(native, '\\');
    int result = 0;

    Tcl_DStringInit(&target);
    Tcl_DStringAppend(&target, statePtr->target, -1);
    Tcl_DStringAppend(&target, tail, -1);
    if (attributes & FILE_DIRECTORY) {
	APIRET rc = DosCreateDir(Tcl_DStringValue(&target), NULL);

	if (rc != NO_ERROR) {
	    TclOS2ConvertError(rc);
	    result = -1;
	} else {
	    const char *outer = statePtr->target;

	    // While the subdirectory's entries are copied, its own copy is the target. The outer one
	    // must be put back before this function returns, both for the entries that follow and
	    // because the string behind this pointer is freed below.
	    statePtr->target = Tcl_DStringValue(&target);
	    result = ForEachEntry(native, CopyTree, clientData);
	    statePtr->target = outer;
	}
    } else {
	result = CopyNativeFile(native, Tcl_DStringValue(&target));
    }
    if (result != 0 && Tcl_DStringLength(&statePtr->errorName) == 0) {
	Tcl_DStringAppend(&statePtr->errorName, native, -1);
    }
    Tcl_DStringFree(&target);
    return result;
}

int
TclpObjCopyDirectory(
    Tcl_Obj *srcPathPtr,
    Tcl_Obj *destPathPtr,
    Tcl_Obj **errorPtr)
{
    const char *source = NativeName(srcPathPtr);
    const char *target = NativeName(destPathPtr);
    TreeState state;
    APIRET rc;
    int result;

    if (source == NULL || target == NULL) {
	return TCL_ERROR;
    }
    // The target must not exist yet: DosCreateDir fails on a name in use, and the error then names
    // the target, not the source.
    rc = DosCreateDir(target, NULL);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	*errorPtr = ErrorName(target);
	return TCL_ERROR;
    }
    Tcl_DStringInit(&state.errorName);
    state.target = target;
    // The top directory was made above, so the walk starts with its entries; CopyTree makes the
    // directories below it.
    result = ForEachEntry(source, CopyTree, &state);
    return FinishWalk(&state, result, source, errorPtr);
}

/*
 * Whether a native name is the root of a drive ("C:\\", or "\\" of the
 * current one).
 */

static int
IsDriveRoot(
    const char *native)
{
    // Expanding the name first lets one test cover the different spellings: with C as the current
    // drive, "\\" becomes "C:\\". A name that cannot be expanded counts as no root, and DosMove
    // then reports what is wrong with it.
    char fullName[CCHMAXPATH];

    if (DosQueryPathInfo(native, FIL_QUERYFULLNAME, fullName,
	    sizeof(fullName)) != NO_ERROR) {
	return 0;
    }
    return isalpha((unsigned char) fullName[0]) && fullName[1] == ':'
	    && (fullName[2] == '\\' || fullName[2] == '/')
	    && fullName[3] == '\0';
}

/*
 * A file renamed onto an existing file replaces it, as the generic code
 * expects; a directory is never replaced.
 */

int
TclpObjRenameFile(
    Tcl_Obj *srcPathPtr,
    Tcl_Obj *destPathPtr)
{
    const char *source = NativeName(srcPathPtr);
    const char *target = NativeName(destPathPtr);
    FILESTATUS3L sourceInfo, targetInfo;
    APIRET rc;

    if (source == NULL || target == NULL) {
	return TCL_ERROR;
    }

    /*
     * A drive's root cannot move; EINVAL makes the generic message say so.
     */

    if (IsDriveRoot(source)) {
	errno = EINVAL;
	return TCL_ERROR;
    }
    rc = DosMove(source, target);
    // The move is tried before anything is looked up, so the usual case costs one call. Both names
    // must exist to go on here; otherwise rc still holds the reason of the failed move, and its
    // conversion below replaces any errno that QueryInfo left.
    if (rc != NO_ERROR && QueryInfo(target, &targetInfo) == 0
	    && QueryInfo(source, &sourceInfo) == 0) {
	if ((targetInfo.attrFile & FILE_DIRECTORY)
		|| (sourceInfo.attrFile & FILE_DIRECTORY)) {
	    errno = EEXIST;
	    return TCL_ERROR;
	}
	if (DeleteNativeFile(target) != 0) {
	    return TCL_ERROR;
	}
	rc = DosMove(source, target);
    }
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return TCL_ERROR;
    }
    return TCL_OK;
}

Tcl_Obj *
TclpObjLink(
    Tcl_Obj *pathPtr,
    Tcl_Obj *toPtr,
    int linkType)
{
    // With toPtr the call asks for a new link, which is refused. Without it the call asks what
    // pathPtr links to, and NULL says that it is no link.
    if (toPtr != NULL) {
	errno = ENOTSUP;
    }
    return NULL;
}

/*
 * The volumes are the drives of the system, "C:/" and so on.
 */

Tcl_Obj *
TclpObjListVolumes(void)
{
    Tcl_Obj *resultPtr = Tcl_NewObj();
    ULONG drive, logical;
    char name[4] = "A:/";

    // logical is a map of the drives, with bit 0 for A: a value of 12 has bits 2 and 3 set and
    // gives "C:/" and "D:/". If the query fails the list is empty, not NULL.
    if (DosQueryCurrentDisk(&drive, &logical) == NO_ERROR) {
	for (int i = 0; i < 26; i++) {
	    if (logical & (1u << i)) {
		name[0] = (char) ('A' + i);
		Tcl_ListObjAppendElement(NULL, resultPtr,
			Tcl_NewStringObj(name, -1));
	    }
	}
    }
    // The caller receives this reference and must release it.
    Tcl_IncrRefCount(resultPtr);
    return resultPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * GetAttribute, SetAttribute --
 *
 *	The archive, hidden, read-only and system attributes of a file.
 *
 *----------------------------------------------------------------------
 */

static int
AttributeError(
    Tcl_Interp *interp,
    Tcl_Obj *fileName,
    const char *what)
{
    // Tcl_PosixError builds its text from errno, so errno must still hold the failure when this is
    // called. Without an interpreter there is only the return value.
    if (interp != NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"could not %s attributes of \"%s\": %s", what,
		TclGetString(fileName), Tcl_PosixError(interp)));
    }
    return TCL_ERROR;
}

static int
GetAttribute(
    Tcl_Interp *interp,
    int objIndex,
    Tcl_Obj *fileName,
    Tcl_Obj **attributePtrPtr)
{
    const char *native = NativeName(fileName);
    FILESTATUS3L info;

    // Both failures leave errno set, by NativeName or by QueryInfo, as AttributeError needs.
    if (native == NULL || QueryInfo(native, &info) != 0) {
	return AttributeError(interp, fileName, "read");
    }
    *attributePtrPtr = Tcl_NewBooleanObj(
	    (info.attrFile & attributeBits[objIndex]) != 0);
    return TCL_OK;
}

static int
SetAttribute(
    Tcl_Interp *interp,
    int objIndex,
    Tcl_Obj *fileName,
    Tcl_Obj *attributePtr)
{
    const char *native = NativeName(fileName);
    FILESTATUS3 info;
    int value;
    APIRET rc;

    // Comes before the file is touched. A value that is no boolean gets its message from Tcl
    // itself, so AttributeError is not used.
    if (Tcl_GetBooleanFromObj(interp, attributePtr, &value) != TCL_OK) {
	return TCL_ERROR;
    }
    if (native == NULL) {
	return AttributeError(interp, fileName, "set");
    }
    rc = DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info));
    // The record is read, one bit is changed and the whole is written back, so the other
    // attributes and the dates keep their values.
    if (rc == NO_ERROR) {
	if (value) {
	    info.attrFile |= attributeBits[objIndex];
	} else {
	    info.attrFile &= ~attributeBits[objIndex];
	}
	rc = DosSetPathInfo(native, FIL_STANDARD, &info, sizeof(info), 0);
    }
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return AttributeError(interp, fileName, "set");
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpOpenTemporaryFile --
 *
 *	"file tempfile": a new file in the given directory (else TEMP, TMP,
 *	or the current directory) named by the basename, a counter and the
 *	extension.  Without a name variable the file goes when the channel
 *	is closed.
 *
 *----------------------------------------------------------------------
 */

static int
OpenUniqueFile(
    Tcl_Obj *dirObj,
    Tcl_Obj *basenameObj,
    Tcl_Obj *extensionObj,
    Tcl_DString *nativeName,
    HFILE *handlePtr)
{
    // Kept between calls, so that files made one after another in a process start from different
    // names.
    static unsigned int counter;
    Tcl_DString utf;
    PCSZ directory = NULL;
    int attempt;

    Tcl_DStringInit(&utf);
    if (dirObj != NULL) {
	Tcl_DStringAppend(&utf, Tcl_GetString(dirObj), -1);
    } else if (DosScanEnv("TEMP", &directory) == NO_ERROR
	    || DosScanEnv("TMP", &directory) == NO_ERROR) {
	Tcl_DString ds;

	// Values from the environment are in the system's encoding, while the name is put together in
	// UTF-8 and converted as a whole further down.
	Tcl_ExternalToUtfDString(NULL, directory, -1, &ds);
	Tcl_DStringAppend(&utf, Tcl_DStringValue(&ds), -1);
	Tcl_DStringFree(&ds);
    } else {
	Tcl_DStringAppend(&utf, ".", 1);
    }
    Tcl_DStringAppend(&utf, "/", 1);
    Tcl_DStringAppend(&utf,
	    basenameObj ? Tcl_GetString(basenameObj) : "tcl", -1);
    // Marks the end of the part that stays the same. Each attempt cuts the name back to here
    // before it adds a new suffix and the extension.
    int prefixLength = Tcl_DStringLength(&utf);

    for (attempt = 0; attempt < 1000; attempt++) {
	ULONG action;
	APIRET rc;
	char suffix[16];

	// The unsigned arithmetic wraps by design. The process number makes processes that start from
	// the same counter diverge. From 0 with process 100 the counter becomes 12445, and dropping
	// the low 8 bits leaves 48, so the suffix is "000030".
	counter = counter * 1103515245u + 12345u + (unsigned) getpid();
	snprintf(suffix, sizeof(suffix), "%06x", (counter >> 8) & 0xffffff);
	Tcl_DStringSetLength(&utf, prefixLength);
	Tcl_DStringAppend(&utf, suffix, -1);
	if (extensionObj != NULL) {
	    Tcl_DStringAppend(&utf, Tcl_GetString(extensionObj), -1);
	}
	Tcl_UtfToExternalDString(NULL, Tcl_DStringValue(&utf), -1,
		nativeName);
	for (char *p = Tcl_DStringValue(nativeName); *p; p++) {
	    if (*p == '/') {
		*p = '\\';
	    }
	}
	// Creating the file and checking that the name is free are one step, so a file made by another
	// process in the meantime is not opened or overwritten.
	rc = DosOpen(Tcl_DStringValue(nativeName), handlePtr, &action, 0,
		FILE_NORMAL, OPEN_ACTION_CREATE_IF_NEW
		| OPEN_ACTION_FAIL_IF_EXISTS, OPEN_ACCESS_READWRITE
		| OPEN_SHARE_DENYNONE | OPEN_FLAGS_NOINHERIT, NULL);
	if (rc == NO_ERROR) {
	    Tcl_DStringFree(&utf);
	    return 0;
	}
	// The conversion sets nativeName up anew in each attempt, so it is released here first. After
	// success it stays with the caller to free; after -1 there is nothing to free.
	Tcl_DStringFree(nativeName);
	// These codes can mean that the name is taken, so another is tried, up to 1000 times. Any
	// other code would come back with the next name too and ends the search.
	if (rc != ERROR_OPEN_FAILED && rc != ERROR_FILE_EXISTS
		&& rc != ERROR_ACCESS_DENIED) {
	    TclOS2ConvertError(rc);
	    Tcl_DStringFree(&utf);
	    return -1;
	}
    }
    Tcl_DStringFree(&utf);
    errno = EEXIST;
    return -1;
}

Tcl_Channel
TclpOpenTemporaryFile(
    Tcl_Obj *dirObj,
    Tcl_Obj *basenameObj,
    Tcl_Obj *extensionObj,
    Tcl_Obj *resultingNameObj)
{
    Tcl_DString native;
    HFILE handle;
    Tcl_Channel chan;

    if (OpenUniqueFile(dirObj, basenameObj, extensionObj, &native, &handle)
	    != 0) {
	return NULL;
    }
    chan = Tcl_MakeFileChannel(INT2PTR(handle), TCL_READABLE | TCL_WRITABLE);
    // No channel owns the handle yet, so the file is closed and then deleted here; otherwise both
    // would be left over.
    if (chan == NULL) {
	DosClose(handle);
	DosDelete(Tcl_DStringValue(&native));
	Tcl_DStringFree(&native);
	errno = EMFILE;
	return NULL;
    }
    if (resultingNameObj != NULL) {
	// ErrorName serves here for its conversion to UTF-8 with forward slashes. Its reference is
	// dropped once the text is copied into the caller's object.
	Tcl_Obj *nameObj = ErrorName(Tcl_DStringValue(&native));

	Tcl_SetStringObj(resultingNameObj, Tcl_GetString(nameObj), -1);
	Tcl_DecrRefCount(nameObj);
    } else {
	// A separate copy, since native is freed below while the name is needed until the file is
	// closed. The length plus 1 takes in the closing null.
	char *name = (char *) ckalloc(Tcl_DStringLength(&native) + 1);

	memcpy(name, Tcl_DStringValue(&native), Tcl_DStringLength(&native) + 1);
	TclOS2RegisterTempFile(handle, name);
    }
    Tcl_DStringFree(&native);
    return chan;
}

int
TclUnixOpenTemporaryFile(
    Tcl_Obj *dirObj,
    Tcl_Obj *basenameObj,
    Tcl_Obj *extensionObj,
    Tcl_Obj *resultingNameObj)
{
    Tcl_DString native;
    HFILE handle;

    if (OpenUniqueFile(dirObj, basenameObj, extensionObj, &native, &handle)
	    != 0) {
	return -1;
    }
    if (resultingNameObj != NULL) {
	Tcl_Obj *nameObj = ErrorName(Tcl_DStringValue(&native));

	Tcl_SetStringObj(resultingNameObj, Tcl_GetString(nameObj), -1);
	Tcl_DecrRefCount(nameObj);
    }
    Tcl_DStringFree(&native);
    // The caller gets the open handle and has to close it. No temporary file is registered on this
    // path, so the file stays on disk even when no name was asked for.
    return (int) handle;
}

/*
 * The C library's directory streams are not OS/2's; nothing reads them.
 */

Tcl_DirEntry *
TclpReaddir(
    TclDIR *dir)
{
    errno = EBADF;
    return NULL;
}
