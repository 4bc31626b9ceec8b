/*
 * tclOS2File.cpp --
 *
 *	Files outside the channel system: the redirection files of "exec",
 *	the temporary files of pipelines, the executable's name, the working
 *	directory with its drive letter, and the standard handles.
 */

#include "tclOS2Port.h"

/*
 * OS/2 drive number n (1 for A) is the character at index n.
 */

static const char drives[] = "0ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/*
 * Set by a change of directory: the next query of the working directory
 * asks the system again.
 */

static int cwdChanged = 1;

/*
 * The temporary files that are open: handle -> name, deleted at close.
 */

static Tcl_HashTable tempFiles;
static int tempFilesInitialized;

static Tcl_HashTable *
TempFiles(void)
{
    if (!tempFilesInitialized) {
	Tcl_InitHashTable(&tempFiles, TCL_ONE_WORD_KEYS);
	tempFilesInitialized = 1;
    }
    return &tempFiles;
}

void
TclOS2RegisterTempFile(
    HFILE handle,
    char *name)
{
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(TempFiles(),
	    INT2PTR(handle), &isNew);

    if (!isNew) {
	TclOS2DeleteTempFile((char *) Tcl_GetHashValue(hPtr));
    }
    Tcl_SetHashValue(hPtr, name);
}

/*
 * Called when a handle is closed: a temporary file on it is deleted.
 */

void
TclOS2CloseTempFile(
    HFILE handle)
{
    Tcl_HashEntry *hPtr;

    if (!tempFilesInitialized) {
	return;
    }
    hPtr = Tcl_FindHashEntry(&tempFiles, INT2PTR(handle));
    if (hPtr != NULL) {
	char *name = (char *) Tcl_GetHashValue(hPtr);

	Tcl_DeleteHashEntry(hPtr);
	TclOS2DeleteTempFile(name);
    }
}

static int
TempNameInUse(
    const char *name)
{
    Tcl_HashSearch search;
    Tcl_HashEntry *hPtr;

    for (hPtr = Tcl_FirstHashEntry(TempFiles(), &search); hPtr != NULL;
	    hPtr = Tcl_NextHashEntry(&search)) {
	if (strcasecmp((const char *) Tcl_GetHashValue(hPtr), name) == 0) {
	    return 1;
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2DeleteTempFile --
 *
 *	Deletes a temporary file and frees its name.
 *
 *----------------------------------------------------------------------
 */

void
TclOS2DeleteTempFile(
    char *name)
{
    DosDelete(name);
    ckfree(name);
}

/*
 * Writes text with every line feed turned into CR LF.
 */

static APIRET
WriteWithCRLF(
    HFILE handle,
    const char *text,
    int length)
{
    const char *end = text + length;
    ULONG written;
    APIRET rc;

    while (text < end) {
	const char *lf = (const char *) memchr(text, '\n', end - text);
	const char *runEnd = lf ? lf : end;

	if (runEnd > text) {
	    rc = DosWrite(handle, text, (ULONG) (runEnd - text), &written);
	    if (rc != NO_ERROR) {
		return rc;
	    }
	}
	if (lf == NULL) {
	    break;
	}
	rc = DosWrite(handle, "\r\n", 2, &written);
	if (rc != NO_ERROR) {
	    return rc;
	}
	text = lf + 1;
    }
    return NO_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpCreateTempFile --
 *
 *	A temporary file in the TEMP (else TMP) directory, named by the
 *	clock, holding contents with CR LF line ends, positioned at its
 *	start.  It is inheritable and deleted when its handle is closed.
 *	It is always a new file: a name that exists is passed over.
 *
 *----------------------------------------------------------------------
 */

TclFile
TclpCreateTempFile(
    const char *contents)
{
    PCSZ directory;
    ULONG timeValues[2] = {0, 0}, action, position;
    unsigned short stamp;
    char *name;
    HFILE handle;
    APIRET rc;
    int attempts, length;

    if (DosScanEnv("TEMP", &directory) != NO_ERROR) {
	rc = DosScanEnv("TMP", &directory);
	if (rc != NO_ERROR) {
	    TclOS2ConvertError(rc);
	    return NULL;
	}
    }
    DosQuerySysInfo(QSV_TIME_LOW, QSV_TIME_HIGH, timeValues,
	    sizeof(timeValues));
    stamp = (unsigned short) timeValues[0];

    name = (char *) attemptckalloc(maxPath);
    if (name == NULL) {
	return NULL;
    }
    /*
     * The file is made new, never opened over one that exists (another
     * shell's, or a link planted under the name): a name that is taken
     * gives way to the next.  It is opened for this process alone, so no
     * other user reads a here-document or an error text from it.
     */

    rc = ERROR_OPEN_FAILED;
    for (attempts = 0; attempts < 0x10000; attempts++, stamp++) {
	length = snprintf(name, maxPath, "%s\\Tcl%04hx.TMP", directory, stamp);
	if (length < 0 || (ULONG) length >= maxPath) {
	    ckfree(name);
	    errno = ENAMETOOLONG;
	    return NULL;
	}
	if (TempNameInUse(name)) {
	    continue;
	}
	rc = DosOpen(name, &handle, &action, 0, FILE_NORMAL,
		OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
		OPEN_SHARE_DENYREADWRITE | OPEN_ACCESS_READWRITE, NULL);
	if (rc == ERROR_ACCESS_DENIED) {
	    FILESTATUS3 info;

	    /*
	     * A directory under the name takes it too; a directory that
	     * cannot be written to ends the search.
	     */

	    if (DosQueryPathInfo(name, FIL_STANDARD, &info, sizeof(info))
		    == NO_ERROR) {
		rc = ERROR_OPEN_FAILED;
	    }
	}
	if (rc != ERROR_OPEN_FAILED) {
	    break;
	}
    }
    if (rc != NO_ERROR) {
	if (rc == ERROR_OPEN_FAILED) {
	    errno = EEXIST;
	} else {
	    TclOS2ConvertError(rc);
	}
	ckfree(name);
	return NULL;
    }
    if (contents != NULL) {
	Tcl_DString native;

	Tcl_UtfToExternalDString(NULL, contents, -1, &native);
	rc = WriteWithCRLF(handle, Tcl_DStringValue(&native),
		Tcl_DStringLength(&native));
	Tcl_DStringFree(&native);
    }
    if (rc == NO_ERROR) {
	rc = DosSetFilePtr(handle, 0, FILE_BEGIN, &position);
    }
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	DosClose(handle);
	DosDelete(name);
	ckfree(name);
	return NULL;
    }
    TclOS2RegisterTempFile(handle, name);
    return TclOS2MakeFile(handle, TCL_OS2_FILE);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpOpenFile --
 *
 *	Opens a redirection file of a pipeline, with the open action, share
 *	mode and error mapping of the "open" command; the handle is not
 *	inherited (until it is duplicated onto a standard handle).  An
 *	append mode starts at the end of the file.
 *
 *----------------------------------------------------------------------
 */

TclFile
TclpOpenFile(
    const char *fname,
    int mode)
{
    ULONG access, action, attribute = FILE_NORMAL, actionTaken, position;
    Tcl_DString native;
    HFILE handle;
    APIRET rc;

    switch (mode & O_ACCMODE) {
    case O_RDONLY:
	access = OPEN_ACCESS_READONLY;
	break;
    case O_WRONLY:
	access = OPEN_ACCESS_WRITEONLY;
	break;
    case O_RDWR:
	access = OPEN_ACCESS_READWRITE;
	break;
    default:
	TclOS2ConvertError(ERROR_INVALID_FUNCTION);
	return NULL;
    }
    action = TclOS2OpenAction(mode);

    if (TclOS2ExternalName(fname, -1, &native) == NULL) {
	return NULL;
    }
    if (!(mode & O_CREAT)) {
	FILESTATUS3 info;

	attribute = 0;
	if (DosQueryPathInfo(Tcl_DStringValue(&native), FIL_STANDARD, &info,
		sizeof(info)) == NO_ERROR) {
	    attribute = info.attrFile;
	}
    }
    rc = DosOpen(Tcl_DStringValue(&native), &handle, &actionTaken, 0,
	    attribute, action,
	    access | OPEN_SHARE_DENYNONE | OPEN_FLAGS_NOINHERIT, NULL);
    Tcl_DStringFree(&native);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(TclOS2MapOpenError(rc, mode));
	return NULL;
    }
    if (mode & O_APPEND) {
	DosSetFilePtr(handle, 0, FILE_END, &position);
    }
    return TclOS2MakeFile(handle, TCL_OS2_FILE);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpCloseFile --
 *
 *	Closes a file or pipe handle (and deletes a temporary file).
 *
 *----------------------------------------------------------------------
 */

int
TclpCloseFile(
    TclFile file)
{
    HFILE handle = TclOS2FileHandle(file);
    int kind = TclOS2FileKind(file);
    APIRET rc;

    if (kind != TCL_OS2_FILE && kind != TCL_OS2_PIPE) {
	Tcl_Panic("Tcl_CloseFile: unexpected file type");
    }
    rc = DosClose(handle);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    TclOS2CloseTempFile(handle);
    return 0;
}

void
TclGetStdHandles(
    TclFile *stdinPtr,
    TclFile *stdoutPtr,
    TclFile *stderrPtr)
{
    *stdinPtr = TclOS2MakeFile(0, TCL_OS2_FILE);
    *stdoutPtr = TclOS2MakeFile(1, TCL_OS2_FILE);
    *stderrPtr = TclOS2MakeFile(2, TCL_OS2_FILE);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpFindExecutable --
 *
 *	Records the executable's name as given, with slashes for
 *	backslashes: no search along PATH, no conversion to an absolute path.
 *	A name without a drive, from a start by the host, is the system's
 *	name of the program instead.
 *
 *----------------------------------------------------------------------
 */

void
TclpFindExecutable(
    const char *argv0)
{
    Tcl_DString utfName;
    char fullName[CCHMAXPATH];
    char *p;

    if (argv0 == NULL) {
	TclSetObjNameOfExecutable(Tcl_NewObj(), NULL);
	return;
    }

    /*
     * The system names a program it starts with the drive that holds it.
     * A program started from the host has its host path instead, without
     * a drive: the system knows the program's own name.
     */

    if (!(isalpha((unsigned char) argv0[0]) && argv0[1] == ':')) {
	const char *base = argv0 + strlen(argv0);
	HMODULE program;

	while (base > argv0 && base[-1] != '/' && base[-1] != '\\') {
	    base--;
	}
	if (*base != '\0'
		&& DosQueryModuleHandle(base, &program) == NO_ERROR
		&& DosQueryModuleName(program, sizeof(fullName), fullName)
		== NO_ERROR && isalpha((unsigned char) fullName[0])
		&& fullName[1] == ':') {
	    argv0 = fullName;
	}
    }
    Tcl_ExternalToUtfDString(NULL, argv0, -1, &utfName);
    for (p = Tcl_DStringValue(&utfName); *p != '\0'; p++) {
	if (*p == '\\') {
	    *p = '/';
	}
    }
    TclSetObjNameOfExecutable(Tcl_NewStringObj(Tcl_DStringValue(&utfName),
	    Tcl_DStringLength(&utfName)), NULL);
    Tcl_DStringFree(&utfName);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpObjChdir --
 *
 *	Makes a directory the current drive and directory.  A drive prefix
 *	alone only selects the drive.  Returns 0, or -1 with errno set.
 *
 *----------------------------------------------------------------------
 */

int
TclpObjChdir(
    Tcl_Obj *pathPtr)
{
    const char *native = (const char *) Tcl_FSGetNativePath(pathPtr);
    APIRET rc;

    cwdChanged = 1;
    if (native == NULL) {
	errno = EINVAL;
	return -1;
    }
    if (native[0] != '\0' && native[1] == ':') {
	const char *letter = NULL;

	if (native[0] != '0') {
	    letter = strchr(drives + 1, toupper((unsigned char) native[0]));
	}
	if (letter == NULL || *letter == '\0') {
	    errno = ENOENT;
	    return -1;
	}
	rc = DosSetDefaultDisk((ULONG) (letter - drives));
	if (rc != NO_ERROR) {
	    TclOS2ConvertError(rc);
	    return -1;
	}
	native += 2;
    }
    if (*native == '\0') {
	return 0;
    }
    rc = DosSetCurrentDir(native);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return -1;
    }
    return 0;
}

/*
 * The working directory as drive letter, colon and path, with the
 * separator given.  Returns NULL with errno set, and a message when an
 * interpreter is given.
 */

static const char *
QueryCwd(
    Tcl_Interp *interp,
    char separator,
    Tcl_DString *cwdPtr)
{
    ULONG drive, logical, length = 261;
    char path[261];
    APIRET rc;
    char *p;

    rc = DosQueryCurrentDisk(&drive, &logical);
    if (rc != NO_ERROR || drive < 1 || drive > 26) {
	TclOS2ConvertError(rc != NO_ERROR ? rc : ERROR_INVALID_DRIVE);
	if (interp != NULL) {
	    Tcl_AppendResult(interp, "error getting default drive: ",
		    Tcl_PosixError(interp), NULL);
	}
	return NULL;
    }
    rc = DosQueryCurrentDir(0, (PBYTE) path, &length);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	if (length > 261) {
	    errno = ENAMETOOLONG;
	    if (interp != NULL) {
		Tcl_SetObjResult(interp, Tcl_NewStringObj(
			"working directory name is too long", -1));
	    }
	} else if (interp != NULL) {
	    Tcl_AppendResult(interp, "error getting working directory name: ",
		    Tcl_PosixError(interp), NULL);
	}
	return NULL;
    }
    Tcl_DStringInit(cwdPtr);
    Tcl_DStringAppend(cwdPtr, drives + drive, 1);
    Tcl_DStringAppend(cwdPtr, ":", 1);
    Tcl_DStringAppend(cwdPtr, &separator, 1);
    Tcl_DStringAppend(cwdPtr, path[0] == '\\' ? path + 1 : path, -1);
    for (p = Tcl_DStringValue(cwdPtr); *p != '\0'; p++) {
	if (*p == '\\' || *p == '/') {
	    *p = separator;
	}
    }
    return Tcl_DStringValue(cwdPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpGetNativeCwd --
 *
 *	The working directory in native form: the cached one (clientData)
 *	while Tcl has not changed directory since it was asked, else the
 *	system's answer.
 *
 *----------------------------------------------------------------------
 */

ClientData
TclpGetNativeCwd(
    ClientData clientData)
{
    Tcl_DString cwd;
    char *native;

    if (clientData != NULL && !cwdChanged) {
	return clientData;
    }
    if (QueryCwd(NULL, '\\', &cwd) == NULL) {
	return NULL;
    }
    cwdChanged = 0;
    if (clientData != NULL && strcmp((const char *) clientData,
	    Tcl_DStringValue(&cwd)) == 0) {
	Tcl_DStringFree(&cwd);
	return clientData;
    }
    native = (char *) ckalloc(Tcl_DStringLength(&cwd) + 1);
    memcpy(native, Tcl_DStringValue(&cwd), Tcl_DStringLength(&cwd) + 1);
    Tcl_DStringFree(&cwd);
    return native;
}

const char *
TclpGetCwd(
    Tcl_Interp *interp,
    Tcl_DString *cwdPtr)
{
    Tcl_DString native;

    if (QueryCwd(interp, '/', &native) == NULL) {
	return NULL;
    }
    Tcl_ExternalToUtfDString(NULL, Tcl_DStringValue(&native),
	    Tcl_DStringLength(&native), cwdPtr);
    Tcl_DStringFree(&native);
    return Tcl_DStringValue(cwdPtr);
}
