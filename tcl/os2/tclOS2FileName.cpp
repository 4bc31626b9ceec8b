/*
 * tclOS2FileName.cpp --
 *
 *	The native form of file names.  Tcl's generic path code splits,
 *	joins and classifies names in the Windows syntax, which is OS/2's;
 *	this module completes the normalisation of a name (drive, current
 *	directory, the case the file system stores), turns a normalised name
 *	("C:/tcl/lib") into the native one (system code page, backslashes)
 *	and back, names the file system of a drive, and knows that there is
 *	no user database.
 */

#include "tclOS2Port.h"

static void
ReplaceChar(
    char *p,
    char from,
    char to)
{
    for (; *p != '\0'; p++) {
	if (*p == from) {
	    *p = to;
	}
    }
}

/*
 * Whether the system encoding gives each ASCII character as itself both
 * ways, as code page 850 does: a name in plain ASCII then needs no
 * conversion.  Asked again when the system encoding changes.
 */

static int
SystemEncodingKeepsAscii(void)
{
    static char checkedName[64];
    static int keeps;
    const char *name = Tcl_GetEncodingName(NULL);
    char ascii[128];
    Tcl_DString there, back;
    int c;

    if (strcmp(name, checkedName) == 0) {
	return keeps;
    }
    for (c = 1; c < 128; c++) {
	ascii[c - 1] = (char) c;
    }
    ascii[127] = '\0';
    Tcl_UtfToExternalDString(NULL, ascii, 127, &there);
    Tcl_ExternalToUtfDString(NULL, ascii, 127, &back);
    keeps = Tcl_DStringLength(&there) == 127
	    && memcmp(Tcl_DStringValue(&there), ascii, 127) == 0
	    && Tcl_DStringLength(&back) == 127
	    && memcmp(Tcl_DStringValue(&back), ascii, 127) == 0;
    Tcl_DStringFree(&there);
    Tcl_DStringFree(&back);
    if (strlen(name) < sizeof(checkedName)) {
	strcpy(checkedName, name);
    }
    return keeps;
}

/*
 * A name of plain ASCII characters, without NUL (Tcl writes a NUL
 * character as two bytes above 0x7F); length -1: up to its end.
 */

static int
IsPlainAscii(
    const char *name,
    int *lengthPtr)
{
    const unsigned char *p = (const unsigned char *) name;
    int length = *lengthPtr;
    int i;

    if (length < 0) {
	for (i = 0; p[i] != '\0'; i++) {
	    if (p[i] > 0x7F) {
		return 0;
	    }
	}
	*lengthPtr = i;
	return 1;
    }
    for (i = 0; i < length; i++) {
	if (p[i] == '\0' || p[i] > 0x7F) {
	    return 0;
	}
    }
    return 1;
}

/*
 * A name that reads the same in the system's form and in UTF-8 (length
 * -1: up to its end, then set to the name's length).
 */

int
TclOS2PlainName(
    const char *name,
    int *lengthPtr)
{
    return IsPlainAscii(name, lengthPtr) && SystemEncodingKeepsAscii();
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2ExternalName, TclOS2ScriptName --
 *
 *	The system's form of a name given in UTF-8 (length -1: up to its
 *	end), in dsPtr.  A name holding a NUL character has none: the
 *	system would read it only up to the NUL.  Returns NULL with errno
 *	EINVAL then, with dsPtr freed.  TclOS2ScriptName gives the UTF-8
 *	form of a name of the system.
 *
 *----------------------------------------------------------------------
 */

const char *
TclOS2ExternalName(
    const char *utf,
    int length,
    Tcl_DString *dsPtr)
{
    if (TclOS2PlainName(utf, &length)) {
	Tcl_DStringInit(dsPtr);
	return Tcl_DStringAppend(dsPtr, utf, length);
    }
    Tcl_UtfToExternalDString(NULL, utf, length, dsPtr);
    if (strlen(Tcl_DStringValue(dsPtr))
	    != (size_t) Tcl_DStringLength(dsPtr)) {
	Tcl_DStringFree(dsPtr);
	errno = EINVAL;
	return NULL;
    }
    return Tcl_DStringValue(dsPtr);
}

const char *
TclOS2ScriptName(
    const char *native,
    int length,
    Tcl_DString *dsPtr)
{
    if (TclOS2PlainName(native, &length)) {
	Tcl_DStringInit(dsPtr);
	return Tcl_DStringAppend(dsPtr, native, length);
    }
    return Tcl_ExternalToUtfDString(NULL, native, length, dsPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TclNativeCreateNativeRep --
 *
 *	The native form of a path: its name in the system code page with
 *	backslashes, relative where the script's name is relative and the
 *	current directory is a native one, else normalised.  A name with an
 *	embedded NUL has none.
 *
 *----------------------------------------------------------------------
 */

ClientData
TclNativeCreateNativeRep(
    Tcl_Obj *pathPtr)
{
    Tcl_Obj *validPathPtr;
    const char *str;
    char *nativePathPtr;
    Tcl_DString ds;
    int len;

    if (TclFSCwdIsNative()) {
	/*
	 * The translated name, still relative where the script's was, is
	 * resolved by the system against the current directory of each use.
	 */

	validPathPtr = Tcl_FSGetTranslatedPath(NULL, pathPtr);
	if (validPathPtr == NULL) {
	    return NULL;
	}
    } else {
	validPathPtr = Tcl_FSGetNormalizedPath(NULL, pathPtr);
	if (validPathPtr == NULL) {
	    return NULL;
	}
	Tcl_IncrRefCount(validPathPtr);
    }
    str = Tcl_GetStringFromObj(validPathPtr, &len);
    str = TclOS2ExternalName(str, len, &ds);
    Tcl_DecrRefCount(validPathPtr);
    if (str == NULL) {
	return NULL;
    }

    len = Tcl_DStringLength(&ds);
    nativePathPtr = (char *) ckalloc(len + 1);
    memcpy(nativePathPtr, Tcl_DStringValue(&ds), len + 1);
    Tcl_DStringFree(&ds);
    ReplaceChar(nativePathPtr, '/', '\\');
    return nativePathPtr;
}

ClientData
TclNativeDupInternalRep(
    ClientData clientData)
{
    const char *native = (const char *) clientData;
    size_t len;
    char *copy;

    if (native == NULL) {
	return NULL;
    }
    len = strlen(native) + 1;
    copy = (char *) ckalloc(len);
    memcpy(copy, native, len);
    return copy;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpNativeToNormalized --
 *
 *	The script-level name of a native one: UTF-8 with slashes.
 *
 *----------------------------------------------------------------------
 */

Tcl_Obj *
TclpNativeToNormalized(
    ClientData clientData)
{
    Tcl_DString ds;
    Tcl_Obj *objPtr;

    TclOS2ScriptName((const char *) clientData, -1, &ds);
    ReplaceChar(Tcl_DStringValue(&ds), '\\', '/');
    objPtr = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
    Tcl_DStringFree(&ds);
    return objPtr;
}

/*
 * Completes an absolute name that the system cannot complete (a device,
 * a drive that is not there, a name too long for it): the drive letter in
 * upper case, the current drive for a name without one, the drive's root
 * for a drive letter alone, the current directory for a device name.
 * Network names stay as they are.
 */

static void
CompleteName(
    Tcl_Obj *pathPtr)
{
    int len;
    const char *path = Tcl_GetStringFromObj(pathPtr, &len);
    Tcl_DString full;

    Tcl_DStringInit(&full);
    if (isalpha((unsigned char) path[0]) && path[1] == ':') {
	char drive[3] = {(char) toupper((unsigned char) path[0]), ':', '\0'};

	Tcl_DStringAppend(&full, drive, 2);
	if (path[2] != '/' && path[2] != '\\') {
	    Tcl_DStringAppend(&full, "/", 1);
	}
	Tcl_DStringAppend(&full, path + 2, len - 2);
    } else if ((path[0] == '/' || path[0] == '\\')
	    && path[1] != '/' && path[1] != '\\') {
	ULONG disk, logical;
	char drive[3] = {'C', ':', '\0'};

	if (DosQueryCurrentDisk(&disk, &logical) == NO_ERROR
		&& disk >= 1 && disk <= 26) {
	    drive[0] = (char) ('A' + disk - 1);
	}
	Tcl_DStringAppend(&full, drive, 2);
	Tcl_DStringAppend(&full, path, len);
    } else if (path[0] != '/' && path[0] != '\\' && path[0] != '\0'
	    && TclpGetCwd(NULL, &full) != NULL) {
	/*
	 * A device name ("nul"), which the generic code takes for absolute:
	 * the device in the current directory.
	 */

	if (Tcl_DStringValue(&full)[Tcl_DStringLength(&full) - 1] != '/') {
	    Tcl_DStringAppend(&full, "/", 1);
	}
	Tcl_DStringAppend(&full, path, len);
    } else {
	return;
    }
    Tcl_SetStringObj(pathPtr, Tcl_DStringValue(&full),
	    Tcl_DStringLength(&full));
    Tcl_DStringFree(&full);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpObjNormalizePath --
 *
 *	The generic code has made the path absolute and removed "." and
 *	".." elements; the system completes it: a drive letter alone stands
 *	for that drive's current directory, a name without a drive ("/tcl")
 *	lies on the current drive, the drive letter is upper case and the
 *	existing elements take the case the file system stores.  A name the
 *	system cannot complete, or completes without a drive (a device),
 *	gets the drive and its case all the same; network names stay as they
 *	are.
 *
 *----------------------------------------------------------------------
 */

int
TclpObjNormalizePath(
    Tcl_Interp *interp,
    Tcl_Obj *pathPtr,
    int nextCheckpoint)
{
    int len;
    const char *path = Tcl_GetStringFromObj(pathPtr, &len);
    Tcl_DString native, full;
    char fullName[CCHMAXPATH];

    if (TclOS2ExternalName(path, len, &native) != NULL) {
	ReplaceChar(Tcl_DStringValue(&native), '/', '\\');
	if (DosQueryPathInfo(Tcl_DStringValue(&native), FIL_QUERYFULLNAME,
		fullName, sizeof(fullName)) == NO_ERROR
		&& isalpha((unsigned char) fullName[0]) && fullName[1] == ':') {
	    TclOS2ScriptName(fullName, -1, &full);
	    ReplaceChar(Tcl_DStringValue(&full), '\\', '/');
	    Tcl_SetStringObj(pathPtr, Tcl_DStringValue(&full),
		    Tcl_DStringLength(&full));
	    Tcl_DStringFree(&full);
	    Tcl_DStringFree(&native);
	    Tcl_GetStringFromObj(pathPtr, &len);
	    return len;
	}
	Tcl_DStringFree(&native);
    }
    CompleteName(pathPtr);
    Tcl_GetStringFromObj(pathPtr, &len);
    return len;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpFilesystemPathType --
 *
 *	The name of the file system that holds a path's drive.
 *
 *----------------------------------------------------------------------
 */

Tcl_Obj *
TclpFilesystemPathType(
    Tcl_Obj *pathPtr)
{
    Tcl_Obj *normPtr = Tcl_FSGetNormalizedPath(NULL, pathPtr);
    const char *path;
    union {
	FSQBUFFER2 info;
	char bytes[1024];
    } buffer;
    ULONG size = sizeof(buffer);
    int letter;

    if (normPtr == NULL) {
	return NULL;
    }
    path = Tcl_GetString(normPtr);
    letter = toupper((unsigned char) path[0]);
    if (letter < 'A' || letter > 'Z' || path[1] != ':') {
	return NULL;
    }
    if (DosQueryFSAttach(NULL, (ULONG) (letter - 'A' + 1), FSAIL_DRVNUMBER,
	    &buffer.info, &size) != NO_ERROR) {
	return NULL;
    }
    return Tcl_NewStringObj(buffer.bytes + offsetof(FSQBUFFER2, szName)
	    + buffer.info.cbName + 1, -1);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpGetUserHome --
 *
 *	There is no user database: "~name" never expands.
 *
 *----------------------------------------------------------------------
 */

const char *
TclpGetUserHome(
    const char *name,
    Tcl_DString *bufferPtr)
{
    return NULL;
}
