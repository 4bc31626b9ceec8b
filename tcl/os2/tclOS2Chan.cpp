/*
 * tclOS2Chan.cpp --
 *
 *	The "file" channel type of the OS/2 layer: channels for files opened
 *	by "open", for existing handles and for the standard channels.  Reads
 *	and writes block on the handle with DosRead and DosWrite; the generic
 *	I/O layer does the buffering, translation and channel events.
 */

#include "tclOS2Port.h"

/*
 * Instance data of a "file" channel.  asynch is first, as in the pipe
 * channel's record: it is only recorded, reads and writes block anyway.
 */

typedef struct FileState {
    long asynch;		/* 1 after -blocking 0. */
    long append;		/* Every write goes to the end of the file. */
    HFILE handle;
    int kind;			/* TCL_OS2_FILE, _PIPE, _DEVICE or -1. */
    int validMask;		/* TCL_READABLE and/or TCL_WRITABLE. */
    Tcl_Channel channel;
} FileState;

static int FilePipeBlockMode(ClientData instanceData, int mode);
static int FileClose(ClientData instanceData, Tcl_Interp *interp);
static int FileInput(ClientData instanceData, char *buf, int bufSize,
	int *errorCode);
static int FileOutput(ClientData instanceData, const char *buf, int toWrite,
	int *errorCode);
static int FileSeek(ClientData instanceData, long offset, int mode,
	int *errorCodePtr);
static Tcl_WideInt FileWideSeek(ClientData instanceData, Tcl_WideInt offset,
	int mode, int *errorCodePtr);
static int FileTruncate(ClientData instanceData, Tcl_WideInt length);
static void FileWatch(ClientData instanceData, int mask);
static int FileGetHandle(ClientData instanceData, int direction,
	ClientData *handlePtr);

/*
 * Every write to a disk file is committed to the disk: channels on disk
 * files write in pieces of this size by default, fewer commits than Tcl's
 * 4 KB would make.
 */

#define FILE_BUFFER_SIZE 65536

static const Tcl_ChannelType fileChannelType = {
    "file",			/* Type name. */
    TCL_CHANNEL_VERSION_5,
    FileClose,
    FileInput,
    FileOutput,
    FileSeek,
    NULL,			/* Set option proc. */
    NULL,			/* Get option proc. */
    FileWatch,
    FileGetHandle,
    NULL,			/* close2proc. */
    FilePipeBlockMode,
    NULL,			/* flush proc. */
    NULL,			/* handler proc. */
    FileWideSeek,
    NULL,			/* thread action proc. */
    FileTruncate,
};

/*
 *----------------------------------------------------------------------
 *
 * TclOS2FileType --
 *
 *	The kind of a handle: disk file, pipe, character device, or -1 when
 *	it cannot be queried.
 *
 *----------------------------------------------------------------------
 */

int
TclOS2FileType(
    HFILE handle)
{
    ULONG type, attributes;

    if (DosQueryHType(handle, &type, &attributes) != NO_ERROR) {
	return -1;
    }
    switch (type & 3) {
    case HANDTYPE_FILE:
	return TCL_OS2_FILE;
    case HANDTYPE_DEVICE:
	return TCL_OS2_DEVICE;
    case HANDTYPE_PIPE:
	return TCL_OS2_PIPE;
    default:
	return -1;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2ReadHandle, TclOS2WriteHandle --
 *
 *	The input and output of the layer's channels.  A read from a pipe
 *	whose writer is gone is the end of the file, not an error.  A write
 *	to a disk file in append mode goes to the end; a successful one is
 *	committed to the disk.
 *
 *----------------------------------------------------------------------
 */

int
TclOS2ReadHandle(
    HFILE handle,
    char *buf,
    int bufSize,
    int *errorCode)
{
    ULONG bytesRead;
    APIRET rc;

    *errorCode = 0;
    rc = DosRead(handle, buf, (ULONG) bufSize, &bytesRead);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	if (errno == EPIPE) {
	    return 0;
	}
	*errorCode = errno;
	return -1;
    }
    return (int) bytesRead;
}

int
TclOS2WriteHandle(
    HFILE handle,
    int kind,
    TclOS2WritePlace place,
    const char *buf,
    int toWrite,
    int *errorCode)
{
    ULONG bytesWritten, position;
    APIRET rc;

    *errorCode = 0;
    if (kind == TCL_OS2_FILE && place == TCL_OS2_AT_END) {
	DosSetFilePtr(handle, 0, FILE_END, &position);
    }
    rc = DosWrite(handle, buf, (ULONG) toWrite, &bytesWritten);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	*errorCode = errno;
	return -1;
    }
    if (kind == TCL_OS2_FILE) {
	DosResetBuffer(handle);
    }
    return (int) bytesWritten;
}

static int
FilePipeBlockMode(
    ClientData instanceData,
    int mode)
{
    if (instanceData != NULL) {
	*(long *) instanceData = (mode == TCL_MODE_NONBLOCKING) ? 1 : 0;
    }
    return 0;
}

static int
FileInput(
    ClientData instanceData,
    char *buf,
    int bufSize,
    int *errorCode)
{
    FileState *fsPtr = (FileState *) instanceData;

    return TclOS2ReadHandle(fsPtr->handle, buf, bufSize, errorCode);
}

static int
FileOutput(
    ClientData instanceData,
    const char *buf,
    int toWrite,
    int *errorCode)
{
    FileState *fsPtr = (FileState *) instanceData;

    return TclOS2WriteHandle(fsPtr->handle, fsPtr->kind,
	    fsPtr->append ? TCL_OS2_AT_END : TCL_OS2_AT_POINTER, buf, toWrite,
	    errorCode);
}

/*
 * Positions are the system's 64-bit file pointer.  The narrow procedure
 * is only for callers that know nothing wider: a position it cannot
 * answer is an overflow, never a cut one.
 */

static Tcl_WideInt
FileWideSeek(
    ClientData instanceData,
    Tcl_WideInt offset,
    int mode,
    int *errorCodePtr)
{
    FileState *fsPtr = (FileState *) instanceData;
    LONGLONG newPosition;
    ULONG method;
    APIRET rc;

    *errorCodePtr = 0;
    switch (mode) {
    case SEEK_SET:
	method = FILE_BEGIN;
	break;
    case SEEK_CUR:
	method = FILE_CURRENT;
	break;
    default:
	method = FILE_END;
	break;
    }
    rc = DosSetFilePtrL(fsPtr->handle, offset, method, &newPosition);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	*errorCodePtr = errno;
	return -1;
    }
    return newPosition;
}

static int
FileSeek(
    ClientData instanceData,
    long offset,
    int mode,
    int *errorCodePtr)
{
    FileState *fsPtr = (FileState *) instanceData;
    LONGLONG start, ignored;
    Tcl_WideInt position;

    if (DosSetFilePtrL(fsPtr->handle, 0, FILE_CURRENT, &start) != NO_ERROR) {
	start = -1;
    }
    position = FileWideSeek(instanceData, offset, mode, errorCodePtr);
    if (position > INT_MAX) {
	if (start >= 0) {
	    DosSetFilePtrL(fsPtr->handle, start, FILE_BEGIN, &ignored);
	}
	*errorCodePtr = EOVERFLOW;
	return -1;
    }
    return (int) position;
}

/*
 * Sets the file's size; the file pointer stays where it is.  Returns 0 or
 * an errno value.
 */

static int
FileTruncate(
    ClientData instanceData,
    Tcl_WideInt length)
{
    FileState *fsPtr = (FileState *) instanceData;
    APIRET rc;

    if (length < 0) {
	return EINVAL;
    }
    rc = DosSetFileSizeL(fsPtr->handle, length);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return errno;
    }
    return 0;
}

/*
 * Closes the handle once; a temporary file goes with it.
 */

static int
FileClose(
    ClientData instanceData,
    Tcl_Interp *interp)
{
    FileState *fsPtr = (FileState *) instanceData;
    int errorCode = 0;
    APIRET rc;

    Tcl_DeleteFileHandler((int) fsPtr->handle);
    rc = DosClose(fsPtr->handle);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	errorCode = errno;
    }
    TclOS2CloseTempFile(fsPtr->handle);
    ckfree(fsPtr);
    return errorCode;
}

static void
FileWatch(
    ClientData instanceData,
    int mask)
{
    FileState *fsPtr = (FileState *) instanceData;

    if (mask) {
	TclOS2CreateFileHandler((int) fsPtr->handle, fsPtr->kind, mask,
		(Tcl_FileProc *) Tcl_NotifyChannel, fsPtr->channel);
    } else {
	Tcl_DeleteFileHandler((int) fsPtr->handle);
    }
}

static int
FileGetHandle(
    ClientData instanceData,
    int direction,
    ClientData *handlePtr)
{
    FileState *fsPtr = (FileState *) instanceData;

    if (direction & fsPtr->validMask) {
	*handlePtr = INT2PTR(fsPtr->handle);
	return TCL_OK;
    }
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2ChannelDefaults --
 *
 *	The options every channel of the layer starts with: any line end on
 *	input and CR LF on output, and Ctrl-Z as the end of input (nothing
 *	appended on output; eofChar gives the list to set).
 *
 *----------------------------------------------------------------------
 */

int
TclOS2ChannelDefaults(
    Tcl_Interp *interp,
    Tcl_Channel chan,
    const char *eofChar)
{
    if (Tcl_SetChannelOption(interp, chan, "-translation", "auto crlf")
	    != TCL_OK) {
	return TCL_ERROR;
    }
    return Tcl_SetChannelOption(NULL, chan, "-eofchar", eofChar);
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2OpenAction, TclOS2MapOpenError --
 *
 *	The DosOpen action of the runtime's open flags, and the return code
 *	reported for a failed DosOpen (converted to ENOENT, EEXIST or
 *	EACCES).
 *
 *----------------------------------------------------------------------
 */

ULONG
TclOS2OpenAction(
    int mode)
{
    if (mode & O_CREAT) {
	if (mode & O_EXCL) {
	    return OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS;
	}
	if (mode & O_TRUNC) {
	    return OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
	}
	return OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
    }
    if (mode & O_TRUNC) {
	return OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS;
    }
    return OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
}

ULONG
TclOS2MapOpenError(
    ULONG rc,
    int mode)
{
    switch (rc) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
	return ERROR_FILE_NOT_FOUND;
    case ERROR_ACCESS_DENIED:
    case ERROR_INVALID_ACCESS:
    case ERROR_SHARING_VIOLATION:
    case ERROR_CANNOT_MAKE:
	return (mode & O_CREAT) ? ERROR_FILE_EXISTS : ERROR_FILE_NOT_FOUND;
    default:
	return 156;
    }
}

/*
 * The attribute of a created or replaced file: read-only when the
 * permissions lack the owner's write bit; an existing file keeps its own.
 * An open that neither creates nor replaces needs none.
 */

static ULONG
OpenAttribute(
    const char *native,
    int mode,
    int permissions)
{
    FILESTATUS3 info;

    if (mode & O_CREAT) {
	return (permissions & 0200) ? FILE_NORMAL : FILE_READONLY;
    }
    if (!(mode & O_TRUNC)) {
	return 0;
    }
    if (DosQueryPathInfo(native, FIL_STANDARD, &info, sizeof(info))
	    == NO_ERROR) {
	return info.attrFile;
    }
    return 0;
}

/*
 * The name "file%lu" of a channel on a handle; buf holds
 * CHANNEL_NAME_SIZE bytes.
 */

#define CHANNEL_NAME_SIZE (16 + TCL_INTEGER_SPACE)

static void
ChannelName(
    char *buf,
    HFILE handle)
{
    snprintf(buf, CHANNEL_NAME_SIZE, "file%lu", (unsigned long) handle);
}

static FileState *
NewFileState(
    HFILE handle,
    int kind,
    int validMask,
    TclOS2WritePlace place)
{
    FileState *fsPtr = (FileState *) ckalloc(sizeof(FileState));

    fsPtr->asynch = 0;
    fsPtr->append = (place == TCL_OS2_AT_END);
    fsPtr->handle = handle;
    fsPtr->kind = kind;
    fsPtr->validMask = validMask;
    fsPtr->channel = NULL;
    return fsPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpOpenFileChannel --
 *
 *	Opens a file for the "open" command.  The generic code has parsed
 *	the access string and moves to the end for the append modes.
 *
 *----------------------------------------------------------------------
 */

Tcl_Channel
TclpOpenFileChannel(
    Tcl_Interp *interp,
    Tcl_Obj *pathPtr,
    int mode,
    int permissions)
{
    ULONG access, action, attribute, actionTaken;
    int channelPermissions;
    const char *native;
    HFILE handle;
    APIRET rc;
    FileState *fsPtr;
    Tcl_Channel chan;
    char channelName[CHANNEL_NAME_SIZE];

    switch (mode & O_ACCMODE) {
    case O_RDONLY:
	access = OPEN_ACCESS_READONLY;
	channelPermissions = TCL_READABLE;
	break;
    case O_WRONLY:
	access = OPEN_ACCESS_WRITEONLY;
	channelPermissions = TCL_WRITABLE;
	break;
    case O_RDWR:
	access = OPEN_ACCESS_READWRITE;
	channelPermissions = TCL_READABLE | TCL_WRITABLE;
	break;
    default:
	Tcl_Panic("Tcl_OpenFileChannel: invalid mode value");
    }
    action = TclOS2OpenAction(mode);

    native = (const char *) Tcl_FSGetNativePath(pathPtr);
    if (native == NULL) {
	errno = EINVAL;
	if (interp != NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf("couldn't open \"%s\": "
		    "filename is invalid on this platform",
		    TclGetString(pathPtr)));
	}
	return NULL;
    }
    attribute = OpenAttribute(native, mode, permissions);

    rc = DosOpen(native, &handle, &actionTaken, 0, attribute, action,
	    access | OPEN_SHARE_DENYNONE | OPEN_FLAGS_NOINHERIT, NULL);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(TclOS2MapOpenError(rc, mode));
	if (interp != NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf("couldn't open \"%s\": %s",
		    TclGetString(pathPtr), Tcl_PosixError(interp)));
	}
	return NULL;
    }

    fsPtr = NewFileState(handle, TCL_OS2_FILE, channelPermissions,
	    (mode & O_APPEND) ? TCL_OS2_AT_END : TCL_OS2_AT_POINTER);
    ChannelName(channelName, handle);
    chan = Tcl_CreateChannel(&fileChannelType, channelName, fsPtr,
	    channelPermissions);
    if (chan == NULL) {
	if (interp != NULL) {
	    Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		    "could not open channel \"%s\": %s", channelName,
		    Tcl_PosixError(interp)));
	}
	DosClose(handle);
	ckfree(fsPtr);
	return NULL;
    }
    fsPtr->channel = chan;

    if (TclOS2ChannelDefaults(interp, chan, "\x1a {}") != TCL_OK) {
	Tcl_Close(NULL, chan);
	return NULL;
    }
    Tcl_SetChannelBufferSize(chan, FILE_BUFFER_SIZE);
    return chan;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_MakeFileChannel --
 *
 *	A channel around an existing handle, named after it; its kind is
 *	what the system reports for the handle.
 *
 *----------------------------------------------------------------------
 */

Tcl_Channel
Tcl_MakeFileChannel(
    ClientData rawHandle,
    int mode)
{
    HFILE handle = (HFILE) PTR2INT(rawHandle);
    FileState *fsPtr;
    Tcl_Channel chan;
    char channelName[CHANNEL_NAME_SIZE];

    mode &= TCL_READABLE | TCL_WRITABLE;
    if (mode == 0) {
	return NULL;
    }
    fsPtr = NewFileState(handle, TclOS2FileType(handle), mode,
	    TCL_OS2_AT_POINTER);
    ChannelName(channelName, handle);
    chan = Tcl_CreateChannel(&fileChannelType, channelName, fsPtr, mode);
    if (chan == NULL) {
	ckfree(fsPtr);
	return NULL;
    }
    fsPtr->channel = chan;
    if (TclOS2ChannelDefaults(NULL, chan, "\x1a {}") != TCL_OK) {
	Tcl_Close(NULL, chan);
	return NULL;
    }
    if (fsPtr->kind == TCL_OS2_FILE) {
	Tcl_SetChannelBufferSize(chan, FILE_BUFFER_SIZE);
    }
    return chan;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpGetDefaultStdChannel --
 *
 *	The standard channels, made the first time they are needed, on the
 *	handles 0, 1 and 2; standard error is unbuffered.
 *
 *----------------------------------------------------------------------
 */

Tcl_Channel
TclpGetDefaultStdChannel(
    int type)
{
    HFILE handle;
    int mode;
    const char *buffering;
    Tcl_Channel chan;

    switch (type) {
    case TCL_STDIN:
	handle = 0;
	mode = TCL_READABLE;
	buffering = "line";
	break;
    case TCL_STDOUT:
	handle = 1;
	mode = TCL_WRITABLE;
	buffering = "line";
	break;
    case TCL_STDERR:
	handle = 2;
	mode = TCL_WRITABLE;
	buffering = "none";
	break;
    default:
	Tcl_Panic("TclGetDefaultStdChannel: Unexpected channel type");
    }

    chan = Tcl_MakeFileChannel(INT2PTR(handle), mode);
    if (chan == NULL) {
	return NULL;
    }
    if (TclOS2ChannelDefaults(NULL, chan, "\x1a {}") != TCL_OK
	    || Tcl_SetChannelOption(NULL, chan, "-buffering", buffering)
	    != TCL_OK) {
	Tcl_Close(NULL, chan);
	return NULL;
    }
    return chan;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_GetOpenFile --
 *
 *	The handle of a channel opened in the direction asked.
 *
 *----------------------------------------------------------------------
 */

int
Tcl_GetOpenFile(
    Tcl_Interp *interp,
    const char *chanID,
    int forWriting,
    int checkUsage,
    ClientData *filePtr)
{
    Tcl_Channel chan;
    int chanMode;
    ClientData data;

    chan = Tcl_GetChannel(interp, chanID, &chanMode);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    if (forWriting && !(chanMode & TCL_WRITABLE)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"\"%s\" wasn't opened for writing", chanID));
	return TCL_ERROR;
    }
    if (!forWriting && !(chanMode & TCL_READABLE)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"\"%s\" wasn't opened for reading", chanID));
	return TCL_ERROR;
    }
    if (Tcl_GetChannelHandle(chan, forWriting ? TCL_WRITABLE : TCL_READABLE,
	    &data) != TCL_OK) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf(
		"cannot get a handle from channel \"%s\"", chanID));
	return TCL_ERROR;
    }
    *filePtr = data;
    return TCL_OK;
}
