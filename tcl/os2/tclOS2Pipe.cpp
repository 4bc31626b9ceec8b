/*
 * tclOS2Pipe.cpp --
 *
 *	Pipelines of child processes: starting one stage with the process's
 *	standard handles pointed at the stage's files, pipes, waiting for
 *	children, the "pipe" channel of a command pipeline, and the "pid"
 *	command.  Variant A starts a stage with its runtime's spawn and waits
 *	with DosWaitChild; variant B starts each stage as a background
 *	session and waits with waitpid.
 */

#include "tclOS2Port.h"
#include <sys/wait.h>

#include <string>
#include <vector>

/*
 * A stage's argument vector holds the program, at most 254 arguments and
 * the closing null entry; the command interpreter's two more.  The name
 * searched for leaves room for ".EXE" in a full path of CCHMAXPATH.
 */

#define MAX_STAGE_WORDS 255
#define MAX_PROGRAM_NAME 255

/*
 * Instance data of a "pipe" channel.  asynch comes first, as in the file
 * channel's record.
 */

typedef struct PipeState {
    long asynch;		/* 1 after -blocking 0. */
    TclFile readFile;		/* Output of the last stage, or NULL. */
    TclFile writeFile;		/* Input of the first stage, or NULL. */
    TclFile errorFile;		/* The stages' standard error, read at
				 * close, or NULL. */
    int numPids;
    Tcl_Pid *pidPtr;		/* The stages' process ids, in stage order;
				 * owned by the record. */
    Tcl_Channel channel;
} PipeState;

static int PipeBlockMode(ClientData instanceData, int mode);
static int PipeClose(ClientData instanceData, Tcl_Interp *interp);
static int PipeClose2(ClientData instanceData, Tcl_Interp *interp,
	int flags);
static int PipeInput(ClientData instanceData, char *buf, int toRead,
	int *errorCode);
static int PipeOutput(ClientData instanceData, const char *buf,
	int toWrite, int *errorCode);
static void PipeWatch(ClientData instanceData, int mask);
static int PipeGetHandle(ClientData instanceData, int direction,
	ClientData *handlePtr);

static const Tcl_ChannelType pipeChannelType = {
    "pipe",			/* Type name. */
    TCL_CHANNEL_VERSION_5,
    PipeClose,
    PipeInput,
    PipeOutput,
    NULL,			/* Seek proc. */
    NULL,			/* Set option proc. */
    NULL,			/* Get option proc. */
    PipeWatch,
    PipeGetHandle,
    PipeClose2,
    PipeBlockMode,
    NULL,			/* flush proc. */
    NULL,			/* handler proc. */
    NULL,			/* wide seek proc. */
    NULL,			/* thread action proc. */
    NULL,			/* truncate proc. */
};

/*
 *----------------------------------------------------------------------
 *
 * TclpCreatePipe --
 *
 *	A pipe: its read and write ends, neither inherited by a child
 *	unless it is duplicated onto a standard handle.  Returns 1, or 0
 *	with errno set.
 *
 *----------------------------------------------------------------------
 */

int
TclpCreatePipe(
    TclFile *readPipe,
    TclFile *writePipe)
{
    HFILE readHandle, writeHandle;
    APIRET rc;

    rc = DosCreatePipe(&readHandle, &writeHandle, 1024);
    if (rc != NO_ERROR) {
	TclOS2ConvertError(rc);
	return 0;
    }
    DosSetFHState(readHandle, OPEN_FLAGS_NOINHERIT);
    DosSetFHState(writeHandle, OPEN_FLAGS_NOINHERIT);
    *readPipe = TclOS2MakeFile(readHandle, TCL_OS2_PIPE);
    *writePipe = TclOS2MakeFile(writeHandle, TCL_OS2_PIPE);
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * TclpMakeFile --
 *
 *	The file of a channel's handle in one direction, for a pipeline's
 *	redirections and for Tcl's standard channels; NULL when the channel
 *	has no handle there or the handle is of no known kind.
 *
 *----------------------------------------------------------------------
 */

TclFile
TclpMakeFile(
    Tcl_Channel channel,
    int direction)
{
    ClientData data;
    HFILE handle;
    int kind;

    if (Tcl_GetChannelHandle(channel, direction, &data) != TCL_OK) {
	return NULL;
    }
    handle = (HFILE) PTR2INT(data);
    kind = TclOS2FileType(handle);
    if (kind < TCL_OS2_PIPE || kind > TCL_OS2_DEVICE) {
	return NULL;
    }
    return TclOS2MakeFile(handle, kind);
}

/*
 * The process's standard handles, saved on fresh handles that no child
 * inherits, with their states.  A handle that was closed is closed again
 * when they are put back; one that no child was to inherit (a file that
 * "open" put there) is made so again.
 */

typedef struct SavedHandles {
    HFILE copy[3];
    int saved[3];
    ULONG state[3];
} SavedHandles;

static const char *const handleFailures[3] = {
    "couldn't duplicate input handle: ",
    "couldn't duplicate output handle: ",
    "couldn't duplicate error handle: ",
};

/*
 * Returns NULL, or the start of the message for a handle that is open but
 * could not be saved (errno set; nothing is left saved then).
 */

static const char *
SaveStandardHandles(
    SavedHandles *savedPtr)
{
    ULONG type, attributes;
    APIRET rc;

    for (HFILE h = 0; h < 3; h++) {
	savedPtr->state[h] = 0;
	DosQueryFHState(h, &savedPtr->state[h]);
	savedPtr->copy[h] = DUP_NEW_HANDLE;
	rc = DosDupHandle(h, &savedPtr->copy[h]);
	savedPtr->saved[h] = (rc == NO_ERROR);
	if (rc == NO_ERROR) {
	    DosSetFHState(savedPtr->copy[h], OPEN_FLAGS_NOINHERIT);
	} else if (DosQueryHType(h, &type, &attributes) == NO_ERROR) {
	    TclOS2ConvertError(rc);
	    for (HFILE earlier = 0; earlier < h; earlier++) {
		if (savedPtr->saved[earlier]) {
		    DosClose(savedPtr->copy[earlier]);
		}
	    }
	    return handleFailures[h];
	}
    }
    return NULL;
}

static void
RestoreStandardHandles(
    SavedHandles *savedPtr)
{
    for (HFILE h = 0; h < 3; h++) {
	if (savedPtr->saved[h]) {
	    HFILE target = h;

	    DosDupHandle(savedPtr->copy[h], &target);
	    DosClose(savedPtr->copy[h]);
	    if (savedPtr->state[h] & OPEN_FLAGS_NOINHERIT) {
		DosSetFHState(h, savedPtr->state[h]);
	    }
	} else {
	    DosClose(h);
	}
    }
}

/*
 * Puts a file on a standard handle (where it may already be, but perhaps
 * not inheritable, as "open" makes its files).
 */

static APIRET
RedirectHandle(
    TclFile file,
    HFILE target)
{
    HFILE handle = TclOS2FileHandle(file);
    ULONG state;

    if (handle != target) {
	return DosDupHandle(handle, &target);
    }
    if (DosQueryFHState(target, &state) == NO_ERROR
	    && (state & OPEN_FLAGS_NOINHERIT)) {
	return DosSetFHState(target, state & ~OPEN_FLAGS_NOINHERIT);
    }
    return NO_ERROR;
}

/*
 * Points a standard handle that the stage does not otherwise get at the
 * null device; if that cannot be opened the handle stays as it is.
 */

static void
RedirectToNull(
    HFILE target)
{
    HFILE nul, handle = target;
    ULONG action;

    if (DosOpen("NUL", &nul, &action, 0, FILE_NORMAL,
	    OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_FAIL_IF_EXISTS,
	    OPEN_SHARE_DENYNONE | (target == 0 ? OPEN_ACCESS_READONLY
	    : OPEN_ACCESS_WRITEONLY), NULL) != NO_ERROR) {
	return;
    }
    if (nul != target) {
	DosDupHandle(nul, &handle);
	DosClose(nul);
    }
}

/*
 * Points the standard handles at the stage's files.  Returns NULL, or
 * the start of the message of the handle that could not be set (errno
 * set); the error file shares the output's message when it is the output.
 */

static const char *
SetUpStageHandles(
    TclFile inputFile,
    TclFile outputFile,
    TclFile errorFile)
{
    TclFile files[3] = {inputFile, outputFile, errorFile};
    APIRET rc;

    for (HFILE h = 0; h < 3; h++) {
	if (files[h] == NULL) {
	    RedirectToNull(h);
	    continue;
	}
	rc = RedirectHandle(files[h], h);
	if (rc != NO_ERROR) {
	    TclOS2ConvertError(rc);
	    return handleFailures[(h == 2 && errorFile == outputFile) ? 1 : h];
	}
    }
    return NULL;
}

/*
 * The full path of a program on the PATH (the current directory first),
 * found by its name or by its name with ".EXE".
 */

static int
SearchProgram(
    const char *name,
    char fullPath[CCHMAXPATH])
{
    char withExtension[CCHMAXPATH];
    PCSZ path;

    if (DosScanEnv("PATH", &path) != NO_ERROR) {
	path = "";
    }
    if (DosSearchPath(SEARCH_CUR_DIRECTORY | SEARCH_IGNORENETERRS, path,
	    name, (PBYTE) fullPath, CCHMAXPATH) == NO_ERROR) {
	return 1;
    }
    snprintf(withExtension, sizeof(withExtension), "%s.EXE", name);
    return DosSearchPath(SEARCH_CUR_DIRECTORY | SEARCH_IGNORENETERRS, path,
	    withExtension, (PBYTE) fullPath, CCHMAXPATH) == NO_ERROR;
}

#ifdef TCL_OS2_VARIANT_A
/*
 * A word as the child's split of its argument string gives it back: an
 * empty word, or one holding blanks, tabs or double quotes, goes in
 * double quotes, with a backslash before each quote inside and the
 * backslashes before a quote (or before the closing one) doubled.
 */

static std::string
QuotedWord(
    const char *word)
{
    std::string out = "\"";
    size_t backslashes = 0;

    if (*word != '\0' && strpbrk(word, " \t\"") == NULL) {
	return word;
    }
    for (; *word != '\0'; word++) {
	if (*word == '\\') {
	    backslashes++;
	    continue;
	}
	out.append(*word == '"' ? backslashes * 2 + 1 : backslashes, '\\');
	backslashes = 0;
	out += *word;
    }
    out.append(backslashes * 2, '\\');
    return out + "\"";
}
#endif

/*
 * Starts a program without waiting for it: its process id, or -1 with
 * errno set.  Variant A's runtime joins the words with blanks as they
 * are, so each is quoted for the child's split first.
 */

static int
StartProgram(
    const char *program,
    const char *const argv[])
{
#ifdef TCL_OS2_VARIANT_A
    std::vector<std::string> words;
    std::vector<const char *> quoted;

    for (int i = 0; argv[i] != NULL; i++) {
	words.push_back(i == 0 ? std::string(argv[i]) : QuotedWord(argv[i]));
    }
    for (const std::string &word : words) {
	quoted.push_back(word.c_str());
    }
    quoted.push_back(NULL);
    return spawnv(P_NOWAIT, program, quoted.data());
#else
    return spawnv(P_SESSION | P_WINDOWED | P_BACKGROUND, program, argv);
#endif
}

/*
 * Starts a stage's program as found on the PATH, else through the
 * command interpreter.
 */

static int
StartStage(
    const char **argv)
{
    char fullPath[CCHMAXPATH];
    const char *cmdArgv[MAX_STAGE_WORDS + 3];
    PCSZ comspec;
    int pid = -1, i;

    if (SearchProgram(argv[0], fullPath)) {
	argv[0] = fullPath;
	pid = StartProgram(fullPath, argv);
    }
    if (pid != -1) {
	return pid;
    }
    if (DosScanEnv("COMSPEC", &comspec) != NO_ERROR) {
	comspec = "CMD";
    }
    cmdArgv[0] = comspec;
    cmdArgv[1] = "/C";
    for (i = 0; argv[i] != NULL; i++) {
	cmdArgv[i + 2] = argv[i];
    }
    cmdArgv[i + 2] = NULL;
    return StartProgram("CMD", cmdArgv);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpCreateProcess --
 *
 *	Starts one stage of a pipeline.  A child inherits the standard
 *	handles as they are when it starts, so the process's own handles 0,
 *	1 and 2 are pointed at the stage's files (the null device for a
 *	missing one) for the start and put back afterwards.  A program that
 *	is not found on the PATH, or cannot be started directly, is handed
 *	to the command interpreter.
 *
 *----------------------------------------------------------------------
 */

static int
ExecuteFailure(
    Tcl_Interp *interp,
    const char *program)
{
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("couldn't execute \"%s\": %s",
	    program, Tcl_PosixError(interp)));
    return TCL_ERROR;
}

int
TclpCreateProcess(
    Tcl_Interp *interp,
    int argc,
    const char **argv,
    TclFile inputFile,
    TclFile outputFile,
    TclFile errorFile,
    Tcl_Pid *pidPtr)
{
    Tcl_DString nativeWords, word;
    int offsets[MAX_STAGE_WORDS];
    const char *nativeArgv[MAX_STAGE_WORDS + 1];
    const char *failure;
    SavedHandles saved;
    int pid = -1, startErrno, i;

    if (argc > MAX_STAGE_WORDS) {
	errno = E2BIG;
	return ExecuteFailure(interp, argv[0]);
    }

    /*
     * The words in the system's encoding, one after the other.
     */

    Tcl_DStringInit(&nativeWords);
    for (i = 0; i < argc; i++) {
	offsets[i] = Tcl_DStringLength(&nativeWords);
	Tcl_UtfToExternalDString(NULL, argv[i], -1, &word);
	Tcl_DStringAppend(&nativeWords, Tcl_DStringValue(&word),
		Tcl_DStringLength(&word) + 1);
	Tcl_DStringFree(&word);
    }
    for (i = 0; i < argc; i++) {
	nativeArgv[i] = Tcl_DStringValue(&nativeWords) + offsets[i];
    }
    nativeArgv[argc] = NULL;
    if (argc > 0 && strlen(nativeArgv[0]) != (size_t) (argc > 1
	    ? offsets[1] - 1 : Tcl_DStringLength(&nativeWords) - 1)) {
	Tcl_DStringFree(&nativeWords);
	errno = EINVAL;
	return ExecuteFailure(interp, argv[0]);
    }
    if (strlen(nativeArgv[0]) > MAX_PROGRAM_NAME) {
	Tcl_DStringFree(&nativeWords);
	errno = ENAMETOOLONG;
	return ExecuteFailure(interp, argv[0]);
    }

    failure = SaveStandardHandles(&saved);
    if (failure == NULL) {
	failure = SetUpStageHandles(inputFile, outputFile, errorFile);
	if (failure == NULL) {
	    pid = StartStage(nativeArgv);
	}
	startErrno = errno;
	RestoreStandardHandles(&saved);
	errno = startErrno;
    }
    Tcl_DStringFree(&nativeWords);

    if (failure != NULL) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s%s", failure,
		Tcl_PosixError(interp)));
	return TCL_ERROR;
    }
    if (pid == -1) {
	return ExecuteFailure(interp, argv[0]);
    }
    *pidPtr = (Tcl_Pid) (intptr_t) pid;
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_WaitPid --
 *
 *	Waits for a child (not at all with WNOHANG).  Returns its id with
 *	the status stored, 0 when it has not ended yet under WNOHANG, or -1
 *	with errno set.  In variant A the status is the termination code
 *	(0 for a normal end, else the signal that ended the child) with the
 *	exit code above it.
 *
 *----------------------------------------------------------------------
 */

Tcl_Pid
Tcl_WaitPid(
    Tcl_Pid pid,
    int *statPtr,
    int options)
{
#ifdef TCL_OS2_VARIANT_A
    RESULTCODES results;
    PID ended;
    ULONG option = (options & WNOHANG) ? DCWW_NOWAIT : DCWW_WAIT;
    APIRET rc;

    rc = DosWaitChild(DCWA_PROCESS, option, &results, &ended,
	    (PID) PTR2INT(pid));
    if (rc == NO_ERROR) {
	if (statPtr != NULL) {
	    *statPtr = (int) ((results.codeTerminate & 0xff)
		    | (results.codeResult << 8));
	}
	return (Tcl_Pid) (intptr_t) ended;
    }
    if (rc == ERROR_CHILD_NOT_COMPLETE && option == DCWW_NOWAIT) {
	return 0;
    }
    TclOS2ConvertError(rc);
    return (Tcl_Pid) (intptr_t) -1;
#else
    pid_t result;

    do {
	result = waitpid((pid_t) PTR2INT(pid), statPtr, options);
    } while (result == -1 && errno == EINTR);
    return (Tcl_Pid) (intptr_t) result;
#endif
}

/*
 *----------------------------------------------------------------------
 *
 * TclpCreateCommandChannel --
 *
 *	The channel of a started pipeline, named after the first of its
 *	pipe ends and error file; it owns the process ids.
 *
 *----------------------------------------------------------------------
 */

Tcl_Channel
TclpCreateCommandChannel(
    TclFile readFile,
    TclFile writeFile,
    TclFile errorFile,
    int numPids,
    Tcl_Pid *pidPtr)
{
    PipeState *psPtr = (PipeState *) ckalloc(sizeof(PipeState));
    TclFile nameFile = readFile ? readFile : writeFile ? writeFile : errorFile;
    char channelName[16 + TCL_INTEGER_SPACE];
    int mode = (readFile ? TCL_READABLE : 0) | (writeFile ? TCL_WRITABLE : 0);

    psPtr->asynch = 0;
    psPtr->readFile = readFile;
    psPtr->writeFile = writeFile;
    psPtr->errorFile = errorFile;
    psPtr->numPids = numPids;
    psPtr->pidPtr = pidPtr;
    snprintf(channelName, sizeof(channelName), "file%lu",
	    nameFile ? (unsigned long) TclOS2FileHandle(nameFile) : 0ul);
    psPtr->channel = Tcl_CreateChannel(&pipeChannelType, channelName, psPtr,
	    mode);
    if (psPtr->channel == NULL) {
	ckfree(psPtr);
	return NULL;
    }
    if (TclOS2ChannelDefaults(NULL, psPtr->channel, "\x1a {}") != TCL_OK) {
	/*
	 * The caller still owns the files and ids when the answer is NULL.
	 */

	psPtr->readFile = psPtr->writeFile = psPtr->errorFile = NULL;
	psPtr->numPids = 0;
	Tcl_Close(NULL, psPtr->channel);
	return NULL;
    }
    return psPtr->channel;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_CreatePipe --
 *
 *	"chan pipe": a pipe as a readable and a writable channel, both
 *	registered in the interpreter.
 *
 *----------------------------------------------------------------------
 */

int
Tcl_CreatePipe(
    Tcl_Interp *interp,
    Tcl_Channel *rchan,
    Tcl_Channel *wchan,
    int flags)
{
    TclFile readFile, writeFile;

    if (!TclpCreatePipe(&readFile, &writeFile)) {
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("can't create pipe: %s",
		Tcl_PosixError(interp)));
	return TCL_ERROR;
    }
    *rchan = Tcl_MakeFileChannel(INT2PTR(TclOS2FileHandle(readFile)),
	    TCL_READABLE);
    *wchan = Tcl_MakeFileChannel(INT2PTR(TclOS2FileHandle(writeFile)),
	    TCL_WRITABLE);
    if (*rchan == NULL || *wchan == NULL) {
	/*
	 * A channel not made has closed its handle already.
	 */

	if (*rchan != NULL) {
	    Tcl_Close(NULL, *rchan);
	}
	if (*wchan != NULL) {
	    Tcl_Close(NULL, *wchan);
	}
	errno = EINVAL;
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("can't create pipe: %s",
		Tcl_PosixError(interp)));
	return TCL_ERROR;
    }
    Tcl_RegisterChannel(interp, *rchan);
    Tcl_RegisterChannel(interp, *wchan);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * TclGetAndDetachPids --
 *
 *	For a pipeline run in the background: its process ids become the
 *	result and are handed to the generic reaper, so that closing the
 *	channel waits for nothing.
 *
 *----------------------------------------------------------------------
 */

void
TclGetAndDetachPids(
    Tcl_Interp *interp,
    Tcl_Channel chan)
{
    PipeState *psPtr;
    Tcl_Obj *pidsObj;

    if (Tcl_GetChannelType(chan) != &pipeChannelType) {
	return;
    }
    psPtr = (PipeState *) Tcl_GetChannelInstanceData(chan);
    pidsObj = Tcl_NewObj();
    for (int i = 0; i < psPtr->numPids; i++) {
	Tcl_ListObjAppendElement(NULL, pidsObj,
		Tcl_NewIntObj(PTR2INT(psPtr->pidPtr[i])));
	Tcl_DetachPids(1, &psPtr->pidPtr[i]);
    }
    Tcl_SetObjResult(interp, pidsObj);
    if (psPtr->numPids > 0) {
	ckfree(psPtr->pidPtr);
	psPtr->pidPtr = NULL;
	psPtr->numPids = 0;
    }
}

void
TclpFinalizePipes(void)
{
}

/*
 *----------------------------------------------------------------------
 *
 * Pipe channel procedures --
 *
 *	Reads and writes block on the pipe ends, except that a read in
 *	non-blocking mode with nothing to read says so rather than wait.
 *	Events on the ends come through the notifier's descriptor wait.
 *
 *----------------------------------------------------------------------
 */

static int
PipeBlockMode(
    ClientData instanceData,
    int mode)
{
    PipeState *psPtr = (PipeState *) instanceData;

    psPtr->asynch = (mode == TCL_MODE_NONBLOCKING) ? 1 : 0;
    return 0;
}

static int
PipeInput(
    ClientData instanceData,
    char *buf,
    int toRead,
    int *errorCode)
{
    PipeState *psPtr = (PipeState *) instanceData;
    HFILE handle = TclOS2FileHandle(psPtr->readFile);

    if (psPtr->asynch && Os2HostDescriptorReady((int) handle,
	    OS2HOST_READABLE) == 0) {
	*errorCode = EAGAIN;
	return -1;
    }
    return TclOS2ReadHandle(handle, buf, toRead, errorCode);
}

static int
PipeOutput(
    ClientData instanceData,
    const char *buf,
    int toWrite,
    int *errorCode)
{
    PipeState *psPtr = (PipeState *) instanceData;

    return TclOS2WriteHandle(TclOS2FileHandle(psPtr->writeFile),
	    TCL_OS2_PIPE, TCL_OS2_AT_POINTER, buf, toWrite, errorCode);
}

static void
WatchPipeEnd(
    TclFile file,
    int mask,
    Tcl_Channel channel)
{
    int fd;

    if (file == NULL) {
	return;
    }
    fd = (int) TclOS2FileHandle(file);
    if (mask) {
	TclOS2CreateFileHandler(fd, TCL_OS2_PIPE, mask,
		(Tcl_FileProc *) Tcl_NotifyChannel, channel);
    } else {
	Tcl_DeleteFileHandler(fd);
    }
}

static void
PipeWatch(
    ClientData instanceData,
    int mask)
{
    PipeState *psPtr = (PipeState *) instanceData;

    WatchPipeEnd(psPtr->readFile, mask & (TCL_READABLE | TCL_EXCEPTION),
	    psPtr->channel);
    WatchPipeEnd(psPtr->writeFile, mask & (TCL_WRITABLE | TCL_EXCEPTION),
	    psPtr->channel);
}

static int
PipeGetHandle(
    ClientData instanceData,
    int direction,
    ClientData *handlePtr)
{
    PipeState *psPtr = (PipeState *) instanceData;
    TclFile file = (direction == TCL_READABLE) ? psPtr->readFile
	    : (direction == TCL_WRITABLE) ? psPtr->writeFile : NULL;

    if (file == NULL) {
	return TCL_ERROR;
    }
    *handlePtr = INT2PTR(TclOS2FileHandle(file));
    return TCL_OK;
}

/*
 * Closes one pipe end of the channel; an errno value or 0.
 */

static int
ClosePipeEnd(
    TclFile *filePtr)
{
    int fd;

    if (*filePtr == NULL) {
	return 0;
    }
    fd = (int) TclOS2FileHandle(*filePtr);
    Tcl_DeleteFileHandler(fd);
    *filePtr = NULL;
    if (TclpCloseFile(TclOS2MakeFile(fd, TCL_OS2_PIPE)) != 0) {
	return errno;
    }
    return 0;
}

/*
 * Closes the pipe ends, then waits for the stages and reports their
 * standard error and exit status.  A non-blocking channel, and every
 * channel while the process exits, leaves its stages to the generic
 * reaper instead of waiting for them.
 */

static int
PipeClose(
    ClientData instanceData,
    Tcl_Interp *interp)
{
    PipeState *psPtr = (PipeState *) instanceData;
    Tcl_Channel errChan = NULL;
    int errorCode, writeError, result = TCL_OK;

    errorCode = ClosePipeEnd(&psPtr->readFile);
    writeError = ClosePipeEnd(&psPtr->writeFile);
    if (errorCode == 0) {
	errorCode = writeError;
    }

    if (psPtr->asynch || TclInExit()) {
	Tcl_DetachPids(psPtr->numPids, psPtr->pidPtr);
	Tcl_ReapDetachedProcs();
	if (psPtr->errorFile != NULL) {
	    TclpCloseFile(psPtr->errorFile);
	}
    } else {
	if (psPtr->errorFile != NULL) {
	    errChan = Tcl_MakeFileChannel(
		    INT2PTR(TclOS2FileHandle(psPtr->errorFile)), TCL_READABLE);
	}
	result = TclCleanupChildren(interp, psPtr->numPids, psPtr->pidPtr,
		errChan);
    }

    if (psPtr->numPids > 0) {
	ckfree(psPtr->pidPtr);
    }
    ckfree(psPtr);
    return errorCode ? errorCode : result;
}

/*
 * Closing one direction closes that pipe end only.
 */

static int
PipeClose2(
    ClientData instanceData,
    Tcl_Interp *interp,
    int flags)
{
    PipeState *psPtr = (PipeState *) instanceData;

    switch (flags & (TCL_CLOSE_READ | TCL_CLOSE_WRITE)) {
    case TCL_CLOSE_READ:
	return ClosePipeEnd(&psPtr->readFile);
    case TCL_CLOSE_WRITE:
	return ClosePipeEnd(&psPtr->writeFile);
    default:
	return PipeClose(instanceData, interp);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_PidObjCmd --
 *
 *	"pid": the process id, or the ids of a pipeline channel's stages
 *	in stage order (nothing for another channel).
 *
 *----------------------------------------------------------------------
 */

int
Tcl_PidObjCmd(
    ClientData dummy,
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    Tcl_Channel chan;
    PipeState *psPtr;
    Tcl_Obj *pidsObj;

    if (objc > 2) {
	Tcl_WrongNumArgs(interp, 1, objv, "?channelId?");
	return TCL_ERROR;
    }
    if (objc == 1) {
	Tcl_SetObjResult(interp, Tcl_NewLongObj((long) getpid()));
	return TCL_OK;
    }
    chan = Tcl_GetChannel(interp, TclGetString(objv[1]), NULL);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    if (Tcl_GetChannelType(chan) != &pipeChannelType) {
	return TCL_OK;
    }
    psPtr = (PipeState *) Tcl_GetChannelInstanceData(chan);
    pidsObj = Tcl_NewObj();
    for (int i = 0; i < psPtr->numPids; i++) {
	Tcl_ListObjAppendElement(NULL, pidsObj,
		Tcl_NewIntObj(PTR2INT(psPtr->pidPtr[i])));
    }
    Tcl_SetObjResult(interp, pidsObj);
    return TCL_OK;
}
