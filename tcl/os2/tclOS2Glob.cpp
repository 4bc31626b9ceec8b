/*
 * tclOS2Glob.cpp --
 *
 *	The directory matcher of "glob": one pattern component against the
 *	entries of one directory, searched with the directory-search calls.
 *	Letter case follows the file system of the drive: FAT compares
 *	without case and returns lower-case names, HPFS compares without case
 *	and keeps the stored case, NFS and EXT2FS compare exactly.
 */

#include "tclOS2Port.h"

#include <string>
#include <utility>
#include <vector>

#define CASE_SENSITIVE 1
#define CASE_PRESERVED 2

/*
 * Entries are asked for by the bufferful: a megabyte holds the records of
 * some 20,000 entries, whose statuses the search then takes at once.
 */

#define GLOB_BUFFER_SIZE (1 << 20)

static const struct {
    const char *name;
    int rule;
} caseRules[] = {
    {"FAT", 0}, {"HPFS", CASE_PRESERVED},
    {"NFS", CASE_SENSITIVE | CASE_PRESERVED},
    {"EXT2FS", CASE_SENSITIVE | CASE_PRESERVED},
    {"VINES", 0}, {"NTFS", CASE_PRESERVED},
};

/*
 * The case rule of the drive that holds a native absolute name, the
 * current drive for a name from the root ("\dir"); a network name has no
 * drive and gets rule 0.  *knownPtr tells whether the drive's
 * file system is one of the table, whose directory search then compares
 * names as the rule does.
 */

static int
CaseRule(
    const char *native,
    int *knownPtr)
{
    union {
	FSQBUFFER2 info;
	char bytes[1024];
    } buffer;
    ULONG size = sizeof(buffer);
    int letter = toupper((unsigned char) native[0]);
    ULONG drive, logical;
    const char *fsName;
    size_t offset;

    *knownPtr = 0;
    if (letter >= 'A' && letter <= 'Z' && native[1] == ':') {
	drive = (ULONG) (letter - 'A' + 1);
    } else if (native[0] == '\\' && native[1] != '\\') {
	if (DosQueryCurrentDisk(&drive, &logical) != NO_ERROR) {
	    return 0;
	}
    } else {
	return 0;
    }
    if (DosQueryFSAttach(NULL, drive, FSAIL_DRVNUMBER,
	    &buffer.info, &size) != NO_ERROR) {
	return 0;
    }
    /*
     * The driver's name follows the device name, inside the buffer.
     */

    offset = offsetof(FSQBUFFER2, szName) + buffer.info.cbName + 1;
    if (offset >= sizeof(buffer.bytes)) {
	return 0;
    }
    buffer.bytes[sizeof(buffer.bytes) - 1] = '\0';
    fsName = buffer.bytes + offset;
    for (const auto &entry : caseRules) {
	if (strcmp(fsName, entry.name) == 0) {
	    *knownPtr = 1;
	    return entry.rule;
	}
    }
    return 0;
}

static int
IsProgram(
    const char *name)
{
    const char *dot = strrchr(name, '.');

    return dot != NULL && (strcasecmp(dot, ".exe") == 0
	    || strcasecmp(dot, ".com") == 0 || strcasecmp(dot, ".cmd") == 0
	    || strcasecmp(dot, ".bat") == 0);
}

/*
 * Whether an entry with these attributes passes the -types filter.
 */

static int
MatchesTypes(
    ULONG attributes,
    const char *name,
    Tcl_GlobTypeData *types)
{
    int isDirectory = (attributes & FILE_DIRECTORY) != 0;

    if (types == NULL) {
	return !(attributes & FILE_HIDDEN);
    }
    if ((types->perm & TCL_GLOB_PERM_HIDDEN) && !(attributes & FILE_HIDDEN)) {
	return 0;
    }
    if (!(types->perm & TCL_GLOB_PERM_HIDDEN) && (attributes & FILE_HIDDEN)) {
	return 0;
    }
    if ((types->perm & TCL_GLOB_PERM_RONLY) && !(attributes & FILE_READONLY)) {
	return 0;
    }
    if ((types->perm & TCL_GLOB_PERM_W) && (attributes & FILE_READONLY)
	    && !isDirectory) {
	return 0;
    }
    if ((types->perm & TCL_GLOB_PERM_X) && !isDirectory && !IsProgram(name)) {
	return 0;
    }
    if (types->type != 0) {
	int wanted = isDirectory ? TCL_GLOB_TYPE_DIR : TCL_GLOB_TYPE_FILE;

	if (!(types->type & wanted)) {
	    return 0;
	}
    }
    return 1;
}

/*
 * The native name of the directory pathPtr.  A drive letter alone stands
 * for that drive's current directory, which the generic normalisation of
 * names would make its root.  Returns 0 when there is no native name.
 */

static int
NativeDirectory(
    Tcl_Obj *pathPtr,
    Tcl_DString *nativePtr)
{
    const char *path = TclGetString(pathPtr);
    const char *native;

    Tcl_DStringInit(nativePtr);
    if (isalpha((unsigned char) path[0]) && path[1] == ':'
	    && path[2] == '\0') {
	char current[CCHMAXPATH];
	ULONG length = sizeof(current);

	Tcl_DStringAppend(nativePtr, path, 2);
	if (DosQueryCurrentDir((ULONG) (toupper((unsigned char) path[0])
		- 'A' + 1), (PBYTE) current, &length) == NO_ERROR) {
	    Tcl_DStringAppend(nativePtr, "\\", 1);
	    Tcl_DStringAppend(nativePtr, current, -1);
	}
	return 1;
    }
    native = (const char *) Tcl_FSGetNativePath(pathPtr);
    if (native == NULL) {
	return 0;
    }
    Tcl_DStringAppend(nativePtr, native, -1);
    return 1;
}

/*
 * A pattern the directory search matches as Tcl_StringCaseMatch does, or
 * with more names (OS/2 lets "x.*" match "x"): printable ASCII, "*" and
 * "?", no brackets or backslashes.
 */

static int
IsSearchPattern(
    const char *pattern)
{
    for (const char *p = pattern; *p != '\0'; p++) {
	unsigned char c = (unsigned char) *p;

	if (c < 0x20 || c > 0x7E || c == '[' || c == ']' || c == '\\') {
	    return 0;
	}
    }
    return 1;
}

/*
 * A drive's root: "C:\" or, on the current drive, "\".
 */

static int
IsRootName(
    const char *native)
{
    return (native[0] != '\0' && native[1] == ':' && native[2] == '\\'
	    && native[3] == '\0') || (native[0] == '\\' && native[1] == '\0');
}

static void
AppendMatch(
    Tcl_Interp *interp,
    Tcl_Obj *resultPtr,
    Tcl_Obj *pathPtr,
    const char *utfName,
    int length)
{
    Tcl_ListObjAppendElement(interp, resultPtr,
	    TclNewFSPathObj(pathPtr, utfName, length));
}

/*
 *----------------------------------------------------------------------
 *
 * TclpMatchInDirectory --
 *
 *	Appends to resultPtr the entries of the directory pathPtr that match
 *	pattern and types, in the order of the directory search.  Hidden
 *	entries are skipped unless asked for, dot entries unless the pattern
 *	begins with a dot.  With no pattern, pathPtr itself is tested.  A
 *	name that is not a directory matches nothing; a directory that
 *	cannot be searched is an error.
 *
 *----------------------------------------------------------------------
 */

int
TclpMatchInDirectory(
    Tcl_Interp *interp,
    Tcl_Obj *resultPtr,
    Tcl_Obj *pathPtr,
    const char *pattern,
    Tcl_GlobTypeData *types)
{
    FILESTATUS3 info;
    Tcl_DString nativeDir, spec, utfPattern, utfName;
    HDIR hdir = HDIR_CREATE;
    ULONG count, searchAttributes = FILE_DIRECTORY;
    APIRET rc;
    int rule, known, handOver, matchDots;
    const char *native;
    char *buffer;

    if (!NativeDirectory(pathPtr, &nativeDir)) {
	return TCL_OK;
    }
    native = Tcl_DStringValue(&nativeDir);
    if (pattern == NULL || *pattern == '\0') {
	const char *tail;

	if (DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info))
		== NO_ERROR) {
	    tail = strrchr(native, '\\');
	    if (types == NULL || MatchesTypes(info.attrFile,
		    tail ? tail + 1 : native, types)) {
		Tcl_ListObjAppendElement(interp, resultPtr, pathPtr);
	    }
	}
	Tcl_DStringFree(&nativeDir);
	return TCL_OK;
    }

    if (DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info))
	    != NO_ERROR || !(info.attrFile & FILE_DIRECTORY)) {
	Tcl_DStringFree(&nativeDir);
	return TCL_OK;
    }
    rule = CaseRule(native, &known);
    if (types != NULL && (types->perm & TCL_GLOB_PERM_HIDDEN)) {
	searchAttributes |= FILE_HIDDEN;
    }

    /*
     * Where the search compares names as Tcl does, it is given the pattern
     * and hands back only the names that can match; each is still matched
     * here.  A search of anything but a drive's root finds "." and "..",
     * so that finding nothing there means that nothing matched; a root
     * that holds nothing is an error, as with every pattern.
     */

    handOver = known && IsSearchPattern(pattern) && !IsRootName(native);

    Tcl_DStringInit(&spec);
    Tcl_DStringAppend(&spec, native, -1);
    Tcl_DStringFree(&nativeDir);
    if (Tcl_DStringLength(&spec) == 0
	    || Tcl_DStringValue(&spec)[Tcl_DStringLength(&spec) - 1] != '\\') {
	Tcl_DStringAppend(&spec, "\\", 1);
    }
    Tcl_DStringAppend(&spec, handOver ? pattern : "*", -1);
    buffer = (char *) ckalloc(GLOB_BUFFER_SIZE);
    count = GLOB_BUFFER_SIZE;
    rc = DosFindFirst(Tcl_DStringValue(&spec), &hdir, searchAttributes,
	    buffer, GLOB_BUFFER_SIZE, &count, FIL_STANDARD);
    Tcl_DStringFree(&spec);
    if (rc == ERROR_NO_MORE_FILES && handOver) {
	ckfree(buffer);
	return TCL_OK;
    }
    if (rc != NO_ERROR) {
	ckfree(buffer);
	TclOS2ConvertError(rc);
	if (interp != NULL) {
	    Tcl_ResetResult(interp);
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "couldn't read directory \"%s\": %s",
		    TclGetString(pathPtr), Tcl_PosixError(interp)));
	}
	return TCL_ERROR;
    }

    matchDots = (pattern[0] == '.') || (pattern[0] == '\\'
	    && pattern[1] == '.');
    Tcl_DStringInit(&utfPattern);
    Tcl_DStringAppend(&utfPattern, pattern, -1);
    if (!(rule & CASE_SENSITIVE)) {
	Tcl_DStringSetLength(&utfPattern, Tcl_UtfToLower(
		Tcl_DStringValue(&utfPattern)));
    }
    Tcl_DStringInit(&utfName);
    do {
	FILEFINDBUF3 *found = (FILEFINDBUF3 *) buffer;

	for (;;) {
	    if (found->achName[0] != '.' || matchDots) {
		const char *name = found->achName;
		int length = found->cchName;
		int converted = !(rule & CASE_PRESERVED)
			|| !TclOS2PlainName(name, &length);

		if (converted) {
		    Tcl_ExternalToUtfDString(NULL, found->achName, -1,
			    &utfName);
		    if (!(rule & CASE_PRESERVED)) {
			Tcl_UtfToLower(Tcl_DStringValue(&utfName));
		    }
		    name = Tcl_DStringValue(&utfName);
		    length = (int) strlen(name);
		}
		if (Tcl_StringCaseMatch(name, Tcl_DStringValue(&utfPattern),
			!(rule & CASE_SENSITIVE))
			&& MatchesTypes(found->attrFile, found->achName, types)) {
		    AppendMatch(interp, resultPtr, pathPtr, name, length);
		}
		if (converted) {
		    Tcl_DStringFree(&utfName);
		}
	    }
	    if (found->oNextEntryOffset == 0) {
		break;
	    }
	    found = (FILEFINDBUF3 *) ((char *) found + found->oNextEntryOffset);
	}
    } while ((count = GLOB_BUFFER_SIZE, DosFindNext(hdir, buffer,
	    GLOB_BUFFER_SIZE, &count)) == NO_ERROR);
    DosFindClose(hdir);
    ckfree(buffer);
    Tcl_DStringFree(&utfPattern);
    return TCL_OK;
}

/*
 * Whether a pattern names a place relative to the current drive's root
 * (a slash or backslash, then a name), as opposed to a network name.
 */

static int
IsDriveRelative(
    const char *pattern)
{
    return (pattern[0] == '/' || pattern[0] == '\\')
	    && pattern[1] != '/' && pattern[1] != '\\';
}

/*
 * A drive-relative pattern with the drive of the current directory in
 * front and its first separator a slash, as the generic code reads it.
 */

static Tcl_Obj *
WithDrive(
    const char *drive,
    Tcl_Obj *patternPtr)
{
    Tcl_Obj *objPtr = Tcl_NewStringObj(drive, 2);

    Tcl_AppendToObj(objPtr, "/", 1);
    Tcl_AppendToObj(objPtr, TclGetString(patternPtr) + 1, -1);
    Tcl_IncrRefCount(objPtr);
    return objPtr;
}

/*
 * An error message of the generic command names the patterns it was
 * given: put back the ones the script gave.
 */

static void
RestorePatterns(
    Tcl_Interp *interp,
    const std::vector<std::pair<Tcl_Obj *, Tcl_Obj *>> &rewritten)
{
    std::string message = TclGetString(Tcl_GetObjResult(interp));

    for (const auto &entry : rewritten) {
	std::string given = TclGetString(entry.first);
	std::string passed = TclGetString(entry.second);
	size_t at = message.find(passed);

	if (at != std::string::npos) {
	    message.replace(at, passed.size(), given);
	}
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(message.data(),
	    (int) message.size()));
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2GlobObjCmd --
 *
 *	The "glob" command.  A pattern relative to the current drive's root
 *	is handed on with that drive in front ("\etc\*" as "C:/etc\*"),
 *	which the generic command answers with the same names; given as it
 *	stands, the generic command keeps a reference to the pattern's root
 *	on every call.  With -join the joined pattern is the one looked at.
 *	Everything else goes to the generic command unchanged.
 *
 *----------------------------------------------------------------------
 */

int
TclOS2GlobObjCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    static const char *const options[] = {
	"-directory", "-join", "-nocomplain", "-path", "-tails", "-types",
	"--", NULL
    };
    enum {
	GLOB_DIR, GLOB_JOIN, GLOB_NOCOMPLAIN, GLOB_PATH, GLOB_TAILS,
	GLOB_TYPE, GLOB_LAST
    };
    std::vector<Tcl_Obj *> words;
    std::vector<std::pair<Tcl_Obj *, Tcl_Obj *>> rewritten;
    Tcl_Obj *cwdPtr, *joinedPtr = NULL;
    int i, index, join = 0, result;

    for (i = 1; i < objc && TclGetString(objv[i])[0] == '-'; i++) {
	if (Tcl_GetIndexFromObj(NULL, objv[i], options, "option", 0, &index)
		!= TCL_OK || index == GLOB_DIR || index == GLOB_PATH) {
	    return Tcl_GlobObjCmd(clientData, interp, objc, objv);
	}
	if (index == GLOB_TYPE && i + 1 < objc) {
	    i++;
	} else if (index == GLOB_JOIN) {
	    join = 1;
	} else if (index == GLOB_LAST) {
	    i++;
	    break;
	}
    }
    if (join && i < objc) {
	joinedPtr = Tcl_FSJoinPath(Tcl_NewListObj(objc - i, objv + i), -1);
	Tcl_IncrRefCount(joinedPtr);
    }
    cwdPtr = Tcl_FSGetCwd(NULL);
    if (cwdPtr != NULL) {
	const char *cwd = TclGetString(cwdPtr);

	if (isalpha((unsigned char) cwd[0]) && cwd[1] == ':') {
	    if (joinedPtr != NULL) {
		if (IsDriveRelative(TclGetString(joinedPtr))) {
		    rewritten.emplace_back(joinedPtr, WithDrive(cwd,
			    joinedPtr));
		}
	    } else {
		for (int j = i; j < objc; j++) {
		    if (IsDriveRelative(TclGetString(objv[j]))) {
			rewritten.emplace_back(objv[j], WithDrive(cwd,
				objv[j]));
		    }
		}
	    }
	}
	Tcl_DecrRefCount(cwdPtr);
    }
    if (rewritten.empty()) {
	result = Tcl_GlobObjCmd(clientData, interp, objc, objv);
    } else if (joinedPtr != NULL) {
	for (int j = 0; j < i; j++) {
	    if (Tcl_GetIndexFromObj(NULL, objv[j], options, "option", 0,
		    &index) != TCL_OK || index != GLOB_JOIN) {
		words.push_back(objv[j]);
	    }
	}
	words.push_back(rewritten[0].second);
	result = Tcl_GlobObjCmd(clientData, interp, (int) words.size(),
		words.data());
    } else {
	size_t next = 0;

	words.assign(objv, objv + objc);
	for (int j = i; j < objc; j++) {
	    if (next < rewritten.size() && rewritten[next].first == objv[j]) {
		words[j] = rewritten[next++].second;
	    }
	}
	result = Tcl_GlobObjCmd(clientData, interp, objc, words.data());
    }
    if (result != TCL_OK && !rewritten.empty()) {
	RestorePatterns(interp, rewritten);
    }
    for (const auto &entry : rewritten) {
	Tcl_DecrRefCount(entry.second);
    }
    if (joinedPtr != NULL) {
	Tcl_DecrRefCount(joinedPtr);
    }
    return result;
}
