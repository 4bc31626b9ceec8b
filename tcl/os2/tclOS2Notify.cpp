/*
 * tclOS2Notify.cpp --
 *
 *	Tcl's notifier on the PM message queue of the calling thread: waiting
 *	for an event means taking one PM message and dispatching it to its
 *	window procedure.  Files that channels watch are kept in a handler
 *	table by kind: disk files are always ready; sockets are handed to
 *	the socket hooks before the wait, which make them end it, and asked
 *	through them after it; pipes end the wait when they become ready,
 *	through the message queue's descriptor wait; devices are never
 *	ready.
 */

#include "tclOS2Port.h"

/*
 * One watched handle.
 */

typedef struct FileHandler {
    int fd;
    int kind;			/* TCL_OS2_FILE, _PIPE, _SOCKET, _DEVICE, -1 */
    int mask;			/* Events the handler wants. */
    int readyMask;		/* Events seen ready and not yet handled. */
    Tcl_FileProc *proc;
    ClientData clientData;
    struct FileHandler *nextPtr;
} FileHandler;

/*
 * The event queued when a watched handle is found ready.
 */

typedef struct FileHandlerEvent {
    Tcl_Event header;
    int fd;
} FileHandlerEvent;

static FileHandler *firstFileHandlerPtr;

/*
 * While set, Tcl_WaitForEvent returns at once without touching the queue.
 */

static int ignoreEvents;

static int FileHandlerEventProc(Tcl_Event *evPtr, int flags);

ClientData
Tcl_InitNotifier(void)
{
    return NULL;
}

void
Tcl_FinalizeNotifier(
    ClientData clientData)
{
}

/*
 * Wakes a wait from outside the event loop: a message without a window.
 */

void
Tcl_AlertNotifier(
    ClientData clientData)
{
    if (hmq != NULLHANDLE) {
	WinPostQueueMsg(hmq, WM_NULL, MPVOID, MPVOID);
    }
}

void
Tcl_SetTimer(
    const Tcl_Time *timePtr)
{
}

void
Tcl_ServiceModeHook(
    int mode)
{
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_CreateFileHandler, TclOS2CreateFileHandler, Tcl_DeleteFileHandler --
 *
 *	Watch a handle for the events of mask.  The kind decides how its
 *	readiness is found; Tcl_CreateFileHandler asks the system for it.
 *
 *----------------------------------------------------------------------
 */

void
TclOS2CreateFileHandler(
    int fd,
    int kind,
    int mask,
    Tcl_FileProc *proc,
    ClientData clientData)
{
    FileHandler *filePtr;

    for (filePtr = firstFileHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	if (filePtr->fd == fd) {
	    break;
	}
    }
    if (filePtr == NULL) {
	filePtr = (FileHandler *) ckalloc(sizeof(FileHandler));
	filePtr->fd = fd;
	filePtr->readyMask = 0;
	filePtr->nextPtr = firstFileHandlerPtr;
	firstFileHandlerPtr = filePtr;
    }
    filePtr->kind = kind;
    filePtr->proc = proc;
    filePtr->clientData = clientData;
    filePtr->mask = mask;
}

void
Tcl_CreateFileHandler(
    int fd,
    int mask,
    Tcl_FileProc *proc,
    ClientData clientData)
{
    TclOS2CreateFileHandler(fd, TclOS2FileType((HFILE) fd), mask, proc,
	    clientData);
}

void
Tcl_DeleteFileHandler(
    int fd)
{
    FileHandler *filePtr, *prevPtr = NULL;

    for (filePtr = firstFileHandlerPtr; filePtr != NULL;
	    prevPtr = filePtr, filePtr = filePtr->nextPtr) {
	if (filePtr->fd == fd) {
	    Os2HostWatchDescriptor(fd, 0);
	    if (prevPtr == NULL) {
		firstFileHandlerPtr = filePtr->nextPtr;
	    } else {
		prevPtr->nextPtr = filePtr->nextPtr;
	    }
	    ckfree(filePtr);
	    return;
	}
    }
}

static ULONG
WaitEvents(
    int mask)
{
    return ((mask & TCL_READABLE) ? OS2HOST_READABLE : 0)
	    | ((mask & TCL_WRITABLE) ? OS2HOST_WRITABLE : 0)
	    | ((mask & TCL_EXCEPTION) ? OS2HOST_EXCEPTION : 0);
}

/*
 * Before a wait: what a watched handle asks of it.  A socket is handed to
 * the socket hooks; a pipe's readiness is to end the wait; a disk file,
 * always ready, keeps the wait from blocking (the result).
 */

static int
WatchFile(
    FileHandler *filePtr)
{
    switch (filePtr->kind) {
    case TCL_OS2_SOCKET:
	TclOS2WatchSocket(filePtr->fd, filePtr->mask);
	return 0;
    case TCL_OS2_PIPE:
	Os2HostWatchDescriptor(filePtr->fd, WaitEvents(filePtr->mask));
	return 0;
    case TCL_OS2_FILE:
	return 1;
    default:
	return 0;
    }
}

/*
 * After a wait: the events of mask that the handle satisfies now.
 */

static int
FileReady(
    FileHandler *filePtr,
    int mask)
{
    ULONG ready;

    switch (filePtr->kind) {
    case TCL_OS2_SOCKET:
	return TclOS2SocketReady(filePtr->fd, mask);
    case TCL_OS2_PIPE:
	ready = Os2HostDescriptorReady(filePtr->fd, WaitEvents(mask));
	return ((ready & OS2HOST_READABLE) ? TCL_READABLE : 0)
		| ((ready & OS2HOST_WRITABLE) ? TCL_WRITABLE : 0)
		| ((ready & OS2HOST_EXCEPTION) ? TCL_EXCEPTION : 0);
    case TCL_OS2_FILE:
	return mask;
    default:
	return 0;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_WaitForEvent --
 *
 *	Takes at most one PM message, waiting for it as long as timePtr
 *	allows (for ever when NULL; not at all below one millisecond), and
 *	dispatches it.  WM_QUIT ends the process.  Then every watched handle
 *	that is ready gets an event queued for its handler.
 *
 *	Returns 1 when a message was dispatched, so that Tcl's event loop
 *	returns and a vwait sees what the window procedure changed; else 0.
 *
 *----------------------------------------------------------------------
 */

int
Tcl_WaitForEvent(
    const Tcl_Time *timePtr)
{
    QMSG msg;
    int gotMessage = 0;
    FileHandler *filePtr;
    Tcl_Time zeroTime = {0, 0};

    if (ignoreEvents) {
	return 0;
    }
    TclOS2NotifySocket();

    /*
     * The watched handles are set up here, inside the wait, so a disk file
     * shortens this very wait.
     */

    for (filePtr = firstFileHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	if (WatchFile(filePtr)) {
	    timePtr = &zeroTime;
	}
    }

    if (timePtr == NULL) {
	WinGetMsg(hab, &msg, NULLHANDLE, 0, 0);
	gotMessage = 1;
    } else {
	ULONG ms = (ULONG) (timePtr->sec * 1000 + timePtr->usec / 1000);

	if (ms != 0) {
	    ULONG timer = WinStartTimer(hab, NULLHANDLE, 1, ms);

	    WinGetMsg(hab, &msg, NULLHANDLE, 0, 0);
	    gotMessage = 1;
	    WinStopTimer(hab, NULLHANDLE, timer);
	} else {
	    gotMessage = WinPeekMsg(hab, &msg, NULLHANDLE, 0, 0, PM_REMOVE);
	}
    }

    if (gotMessage) {
	if (msg.msg == WM_QUIT) {
	    Tcl_Exit(0);
	}
	WinDispatchMsg(hab, &msg);
    }

    for (filePtr = firstFileHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	int ready = FileReady(filePtr, filePtr->mask);

	if (ready == 0) {
	    continue;
	}
	if (filePtr->readyMask == 0) {
	    FileHandlerEvent *evPtr = (FileHandlerEvent *)
		    ckalloc(sizeof(FileHandlerEvent));

	    evPtr->header.proc = FileHandlerEventProc;
	    evPtr->fd = filePtr->fd;
	    Tcl_QueueEvent((Tcl_Event *) evPtr, TCL_QUEUE_TAIL);
	}
	filePtr->readyMask = ready;
    }
    return gotMessage;
}

/*
 * Runs the handler of a ready handle, if it is still watched and still
 * wants what was found ready.
 */

static int
FileHandlerEventProc(
    Tcl_Event *evPtr,
    int flags)
{
    FileHandlerEvent *fileEvPtr = (FileHandlerEvent *) evPtr;
    FileHandler *filePtr;
    int mask;

    if (!(flags & TCL_FILE_EVENTS)) {
	return 0;
    }
    for (filePtr = firstFileHandlerPtr; filePtr != NULL;
	    filePtr = filePtr->nextPtr) {
	if (filePtr->fd != fileEvPtr->fd) {
	    continue;
	}
	mask = filePtr->readyMask & filePtr->mask;
	filePtr->readyMask = 0;
	if (mask != 0) {
	    filePtr->proc(filePtr->clientData, mask);
	}
	break;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_Sleep --
 *
 *	Blocks the thread for ms milliseconds.
 *
 *----------------------------------------------------------------------
 */

void
Tcl_Sleep(
    int ms)
{
    DosSleep(ms > 0 ? (ULONG) ms : 0);
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2FlushEvents --
 *
 *	Runs Tcl's pending window events and idle handlers without taking
 *	any PM message: used while a PM window procedure is still active.
 *
 *----------------------------------------------------------------------
 */

int
TclOS2FlushEvents(void)
{
    ignoreEvents = 1;
    while (Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_WINDOW_EVENTS
	    | TCL_IDLE_EVENTS)) {
    }
    ignoreEvents = 0;
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TclUnixWaitForFile --
 *
 *	The events of mask that a handle satisfies, waiting up to timeout
 *	milliseconds (-1: for ever) on the descriptor of a socket or pipe;
 *	as in the event loop, disk files are ready and devices are not, and
 *	for both the answer comes at once.
 *
 *----------------------------------------------------------------------
 */

int
TclUnixWaitForFile(
    int fd,
    int mask,
    int timeout)
{
    FileHandler handler;
    ULONG start = WinGetCurrentTime(hab);

    handler.fd = fd;
    handler.kind = TclOS2FileType((HFILE) fd);
    for (;;) {
	int ready = FileReady(&handler, mask);

	if (ready != 0 || timeout == 0 || (handler.kind != TCL_OS2_SOCKET
		&& handler.kind != TCL_OS2_PIPE)) {
	    return ready;
	}
	LONG wait = -1;
	if (timeout > 0) {
	    ULONG elapsed = WinGetCurrentTime(hab) - start;

	    if (elapsed >= (ULONG) timeout) {
		return 0;
	    }
	    wait = (LONG) ((ULONG) timeout - elapsed);
	}
	Os2HostWaitDescriptor(fd, WaitEvents(mask), wait);
    }
}
