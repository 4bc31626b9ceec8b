/*
 * tclOS2Sock.cpp --
 *
 *	TCP socket channels over the runtime's socket library: client
 *	connections, listening servers and the connections they accept, all
 *	"tcp" channels named "sock" and the descriptor, and the notifier's
 *	socket hooks.  A watched socket ends the notifier's wait through the
 *	message queue's descriptor wait; whether it is ready is tested with
 *	select.  Sockets are always non-blocking; a channel in blocking mode
 *	waits in its input and output procedures.
 */

#include "tclOS2Port.h"
#include "os2sock.h"

/*
 * Tcl's headers map this name onto the C library's inet_ntoa; the stub
 * table wants it under its own.
 */

#undef TclpInetNtoa

/*
 * The socket library's calls, filled by InitSocketCalls.  Every socket
 * call goes through this table, except select.
 */

static struct {
    int (*accept)(int, struct sockaddr *, int *);
    int (*bind)(int, const struct sockaddr *, int);
    int (*close)(int);
    int (*connect)(int, const struct sockaddr *, int);
    int (*ioctl)(int, int, void *);
    int (*getsockopt)(int, int, int, void *, int *);
    unsigned short (*htons)(unsigned short);
    in_addr_t (*inet_addr)(const char *);
    char *(*inet_ntoa)(struct in_addr);
    int (*listen)(int, int);
    unsigned short (*ntohs)(unsigned short);
    int (*recv)(int, void *, int, int);
    int (*send)(int, const void *, int, int);
    int (*setsockopt)(int, int, int, const void *, int);
    int (*shutdown)(int, int);
    int (*socket)(int, int, int);
    struct hostent *(*gethostbyname)(const char *);
    struct hostent *(*gethostbyaddr)(const void *, int, int);
    int (*gethostname)(char *, int);
    int (*getpeername)(int, struct sockaddr *, int *);
    struct servent *(*getservbyname)(const char *, const char *);
    int (*getsockname)(int, struct sockaddr *, int *);
} socketCalls;

/*
 * One record per socket: the channel's instance data.
 */

typedef struct SocketState {
    int socket;
    int flags;			/* SOCKET_* bits below. */
    int selectEvents;		/* Every mask the notifier has watched. */
    Tcl_Channel channel;
    Tcl_TcpAcceptProc *acceptProc;	/* Listening sockets only. */
    ClientData acceptProcData;
    unsigned long lookedPass;	/* The pass that found readyEvents, */
    int readyEvents;		/* what the socket was ready for. */
    ULONG waitEvents;		/* Registered with the descriptor wait. */
    struct SocketState *nextPtr;
} SocketState;

#define SOCKET_NONBLOCKING 1	/* The channel is in non-blocking mode. */
#define SOCKET_WATCHED 2	/* The notifier has watched the socket. */
#define SOCKET_CLOSED 4		/* Closed; the record waits for its users. */

static SocketState *socketList;

/*
 * The records by descriptor, for the hooks' lookups in every pass; the
 * socket library never hands out a descriptor beyond the set size.
 */

static SocketState *socketByDescriptor[OS2_FD_SETSIZE];

static int socketsInitialized;
static int hasSockets;

static char hostnameBuffer[100];
static int hostnameInitialized;

/*
 * The readiness test waits this long for a socket that is not ready.
 */

static const struct timeval readyTimeout = {0, 100};

static int TcpClose2(ClientData instanceData, Tcl_Interp *interp,
	int flags);
static int TcpInput(ClientData instanceData, char *buf, int toRead,
	int *errorCodePtr);
static int TcpOutput(ClientData instanceData, const char *buf, int toWrite,
	int *errorCodePtr);
static int TcpGetOption(ClientData instanceData, Tcl_Interp *interp,
	const char *optionName, Tcl_DString *dsPtr);
static void TcpWatch(ClientData instanceData, int mask);
static int TcpGetHandle(ClientData instanceData, int direction,
	ClientData *handlePtr);
static int TcpBlockMode(ClientData instanceData, int mode);
static void TcpAccept(ClientData clientData, int mask);

static const Tcl_ChannelType tcpChannelType = {
    "tcp",			/* Type name. */
    TCL_CHANNEL_VERSION_5,
    TCL_CLOSE2PROC,		/* Closes through TcpClose2. */
    TcpInput,
    TcpOutput,
    NULL,			/* Seek proc. */
    NULL,			/* Set option proc. */
    TcpGetOption,
    TcpWatch,
    TcpGetHandle,
    TcpClose2,
    TcpBlockMode,
    NULL,			/* flush proc. */
    NULL,			/* handler proc. */
    NULL,			/* wide seek proc. */
    NULL,			/* thread action proc. */
    NULL,			/* truncate proc. */
};

/*
 *----------------------------------------------------------------------
 *
 * InitSocketCalls, TclpHasSockets --
 *
 *	Sockets become usable at the first TclpHasSockets; its outcome
 *	holds for the life of the process.
 *
 *----------------------------------------------------------------------
 */

static int
InitSocketCalls(void)
{
    socketCalls.accept = _os2_accept;
    socketCalls.bind = _os2_bind;
    socketCalls.close = _os2_close;
    socketCalls.connect = _os2_connect;
    socketCalls.ioctl = _os2_ioctl;
    socketCalls.getsockopt = _os2_getsockopt;
    socketCalls.htons = _os2_htons;
    socketCalls.inet_addr = _os2_inet_addr;
    socketCalls.inet_ntoa = _os2_inet_ntoa;
    socketCalls.listen = _os2_listen;
    socketCalls.ntohs = _os2_ntohs;
    socketCalls.recv = _os2_recv;
    socketCalls.send = _os2_send;
    socketCalls.setsockopt = _os2_setsockopt;
    socketCalls.shutdown = _os2_shutdown;
    socketCalls.socket = _os2_socket;
    socketCalls.gethostbyname = _os2_gethostbyname;
    socketCalls.gethostbyaddr = _os2_gethostbyaddr;
    socketCalls.gethostname = _os2_gethostname;
    socketCalls.getpeername = _os2_getpeername;
    socketCalls.getservbyname = _os2_getservbyname;
    socketCalls.getsockname = _os2_getsockname;
    return 1;
}

int
TclpHasSockets(
    Tcl_Interp *interp)
{
    if (!socketsInitialized) {
	hasSockets = InitSocketCalls();
	socketsInitialized = 1;
    }
    if (hasSockets) {
	return TCL_OK;
    }
    if (interp != NULL) {
	Tcl_AppendResult(interp, "sockets are not available on this system",
		NULL);
    }
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * NewSocketState, FreeSocketState, FindSocketState --
 *
 *	The records of all sockets, newest first, and by descriptor.
 *
 *----------------------------------------------------------------------
 */

static SocketState *
NewSocketState(
    int sock)
{
    SocketState *statePtr = (SocketState *) ckalloc(sizeof(SocketState));

    statePtr->socket = sock;
    statePtr->flags = 0;
    statePtr->selectEvents = 0;
    statePtr->channel = NULL;
    statePtr->acceptProc = NULL;
    statePtr->acceptProcData = NULL;
    statePtr->lookedPass = 0;
    statePtr->readyEvents = 0;
    statePtr->waitEvents = 0;
    statePtr->nextPtr = socketList;
    socketList = statePtr;
    if (OS2_FD_INRANGE(sock)) {
	socketByDescriptor[sock] = statePtr;
    }
    return statePtr;
}

static void
FreeSocketState(
    SocketState *statePtr)
{
    SocketState **linkPtr;

    for (linkPtr = &socketList; *linkPtr != NULL;
	    linkPtr = &(*linkPtr)->nextPtr) {
	if (*linkPtr == statePtr) {
	    *linkPtr = statePtr->nextPtr;
	    break;
	}
    }
    if (OS2_FD_INRANGE(statePtr->socket)
	    && socketByDescriptor[statePtr->socket] == statePtr) {
	socketByDescriptor[statePtr->socket] = NULL;
    }
    statePtr->flags |= SOCKET_CLOSED;
    Tcl_EventuallyFree(statePtr, TCL_DYNAMIC);
}

static SocketState *
FindSocketState(
    int sock)
{
    return OS2_FD_INRANGE(sock) ? socketByDescriptor[sock] : NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * BuildSocketAddress --
 *
 *	An Internet address of a host (NULL: any local address) and port.
 *	A dotted address needs no lookup; a name that finds no host leaves
 *	EHOSTUNREACH in errno, a port outside 0..65535 EINVAL.
 *
 *----------------------------------------------------------------------
 */

static int
BuildSocketAddress(
    struct sockaddr_in *sockaddrPtr,
    const char *host,
    int port)
{
    in_addr_t addr;
    struct hostent *hostent;

    memset(sockaddrPtr, 0, sizeof(*sockaddrPtr));
    if (port < 0 || port > 0xFFFF) {
	Tcl_SetErrno(EINVAL);
	return 0;
    }
    sockaddrPtr->sin_family = AF_INET;
    sockaddrPtr->sin_port = (*socketCalls.htons)((unsigned short) port);
    if (host == NULL) {
	sockaddrPtr->sin_addr.s_addr = INADDR_ANY;
	return 1;
    }
    addr = (*socketCalls.inet_addr)(host);
    if (addr != INADDR_NONE) {
	sockaddrPtr->sin_addr.s_addr = addr;
	return 1;
    }
    hostent = (*socketCalls.gethostbyname)(host);
    if (hostent == NULL || hostent->h_addr_list[0] == NULL
	    || hostent->h_length > (int) sizeof(struct in_addr)) {
	Tcl_SetErrno(EHOSTUNREACH);
	return 0;
    }
    memcpy(&sockaddrPtr->sin_addr, hostent->h_addr_list[0],
	    (size_t) hostent->h_length);
    return 1;
}

static int
SetNonBlocking(
    int sock)
{
    int on = 1;

    return (*socketCalls.ioctl)(sock, FIONBIO, &on);
}

/*
 *----------------------------------------------------------------------
 *
 * CreateTcpSocket --
 *
 *	A listening socket (server) or a connected one.  The connection is
 *	made blocking, whatever async says; the socket is then switched to
 *	non-blocking mode.
 *
 *----------------------------------------------------------------------
 */

static SocketState *
CreateTcpSocket(
    Tcl_Interp *interp,
    int port,
    const char *host,
    int server,
    const char *myaddr,
    int myport,
    int async)
{
    struct sockaddr_in sockaddr, mysockaddr;
    int hasLocal = (myaddr != NULL || myport != 0);
    int sock = -1;

    if (!BuildSocketAddress(&sockaddr, host, port)
	    || (hasLocal && !BuildSocketAddress(&mysockaddr, myaddr, myport))) {
	goto error;
    }
    sock = (*socketCalls.socket)(AF_INET, SOCK_STREAM, 0);
    if (sock == -1) {
	goto error;
    }
    TclSockMinimumBuffers(INT2PTR(sock), 4096);

    if (server) {
	if ((*socketCalls.bind)(sock, (struct sockaddr *) &sockaddr,
		sizeof(sockaddr)) == -1) {
	    goto error;
	}
	(*socketCalls.listen)(sock, SOMAXCONN);
    } else {
	if (hasLocal && (*socketCalls.bind)(sock,
		(struct sockaddr *) &mysockaddr, sizeof(mysockaddr)) == -1) {
	    goto error;
	}
	if ((*socketCalls.connect)(sock, (struct sockaddr *) &sockaddr,
		sizeof(sockaddr)) == -1) {
	    goto error;
	}
    }
    if (SetNonBlocking(sock) != 0) {
	goto error;
    }
    return NewSocketState(sock);

    /*
     * The message first, while errno still tells what failed; then the
     * half-made socket goes.
     */

  error:
    if (interp != NULL) {
	Tcl_AppendResult(interp, "couldn't open socket: ",
		Tcl_PosixError(interp), NULL);
    }
    if (sock != -1) {
	(*socketCalls.shutdown)(sock, 2);
	(*socketCalls.close)(sock);
    }
    return NULL;
}

/*
 * Wraps a socket's record in a channel "sock<descriptor>"; a failure to
 * set the channel's options closes it again.
 */

static Tcl_Channel
MakeSocketChannel(
    Tcl_Interp *interp,
    SocketState *statePtr,
    int mask)
{
    char channelName[16 + TCL_INTEGER_SPACE];
    int status;

    snprintf(channelName, sizeof(channelName), "sock%d", statePtr->socket);
    statePtr->channel = Tcl_CreateChannel(&tcpChannelType, channelName,
	    statePtr, mask);
    if (mask != 0) {
	status = TclOS2ChannelDefaults(interp, statePtr->channel, "");
    } else {
	status = Tcl_SetChannelOption(interp, statePtr->channel, "-eofchar",
		"");
    }
    if (status != TCL_OK) {
	Tcl_Close(NULL, statePtr->channel);
	return NULL;
    }
    return statePtr->channel;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_OpenTcpClient, Tcl_OpenTcpServer, Tcl_MakeTcpClientChannel --
 *
 *	The channels of a connection to a server, of a listening socket
 *	(which carries no data: accepted connections get channels of their
 *	own), and of a connected socket made elsewhere.
 *
 *----------------------------------------------------------------------
 */

Tcl_Channel
Tcl_OpenTcpClient(
    Tcl_Interp *interp,
    int port,
    const char *host,
    const char *myaddr,
    int myport,
    int async)
{
    SocketState *statePtr;

    if (TclpHasSockets(interp) != TCL_OK) {
	return NULL;
    }
    statePtr = CreateTcpSocket(interp, port, host, 0, myaddr, myport, async);
    if (statePtr == NULL) {
	return NULL;
    }
    return MakeSocketChannel(interp, statePtr, TCL_READABLE | TCL_WRITABLE);
}

Tcl_Channel
Tcl_OpenTcpServer(
    Tcl_Interp *interp,
    int port,
    const char *host,
    Tcl_TcpAcceptProc *acceptProc,
    ClientData acceptProcData)
{
    SocketState *statePtr;

    if (TclpHasSockets(interp) != TCL_OK) {
	return NULL;
    }
    statePtr = CreateTcpSocket(interp, port, host, 1, NULL, 0, 0);
    if (statePtr == NULL) {
	return NULL;
    }
    statePtr->acceptProc = acceptProc;
    statePtr->acceptProcData = acceptProcData;
    TclOS2CreateFileHandler(statePtr->socket, TCL_OS2_SOCKET, TCL_READABLE,
	    TcpAccept, statePtr);
    return MakeSocketChannel(interp, statePtr, 0);
}

Tcl_Channel
Tcl_MakeTcpClientChannel(
    ClientData tcpSocket)
{
    int sock = PTR2INT(tcpSocket);

    if (TclpHasSockets(NULL) != TCL_OK || SetNonBlocking(sock) != 0) {
	return NULL;
    }
    return MakeSocketChannel(NULL, NewSocketState(sock),
	    TCL_READABLE | TCL_WRITABLE);
}

/*
 *----------------------------------------------------------------------
 *
 * TcpAccept --
 *
 *	Run when a listening socket is readable: accepts the connections
 *	waiting in its queue, up to a queue's length at a time, gives each a
 *	channel and hands that to the server's callback with the peer's
 *	address and port.  A callback may close the server, which ends the
 *	round.  Failures are silent; the server keeps listening.
 *
 *----------------------------------------------------------------------
 */

static void
TcpAccept(
    ClientData clientData,
    int mask)
{
    SocketState *listenPtr = (SocketState *) clientData;
    int accepted;

    Tcl_Preserve(listenPtr);
    for (accepted = 0; accepted < SOMAXCONN
	    && !(listenPtr->flags & SOCKET_CLOSED); accepted++) {
	struct sockaddr_in addr;
	int len = sizeof(addr);
	int newSock;
	Tcl_Channel chan;

	newSock = (*socketCalls.accept)(listenPtr->socket,
		(struct sockaddr *) &addr, &len);
	if (newSock == -1) {
	    break;
	}
	if (SetNonBlocking(newSock) != 0) {
	    (*socketCalls.close)(newSock);
	    continue;
	}
	chan = MakeSocketChannel(NULL, NewSocketState(newSock),
		TCL_READABLE | TCL_WRITABLE);
	if (chan == NULL) {
	    continue;
	}
	if (listenPtr->acceptProc != NULL) {
	    listenPtr->acceptProc(listenPtr->acceptProcData, chan,
		    (*socketCalls.inet_ntoa)(addr.sin_addr),
		    (*socketCalls.ntohs)(addr.sin_port));
	}
    }
    Tcl_Release(listenPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * WaitForSocket --
 *
 *	Blocks until the socket is ready for mask (TCL_READABLE or
 *	TCL_WRITABLE): the wait of a channel in blocking mode.
 *
 *----------------------------------------------------------------------
 */

static int
WaitForSocket(
    int sock,
    int mask)
{
    os2_fd_set set;
    int n;

    do {
	OS2_FD_ZERO(&set);
	OS2_FD_SET(sock, &set);
	n = _os2_select(sock + 1, (mask & TCL_READABLE) ? &set : NULL,
		(mask & TCL_WRITABLE) ? &set : NULL, NULL, NULL);
    } while (n == -1 && errno == EINTR);
    return n > 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TcpInput, TcpOutput --
 *
 *	A connection reset by the peer reads as the end of the file.  In
 *	non-blocking mode EAGAIN goes up to the generic layer; in blocking
 *	mode the call waits for the socket and tries again.
 *
 *----------------------------------------------------------------------
 */

static int
TcpInput(
    ClientData instanceData,
    char *buf,
    int toRead,
    int *errorCodePtr)
{
    SocketState *statePtr = (SocketState *) instanceData;
    int bytesRead;

    *errorCodePtr = 0;
    for (;;) {
	bytesRead = (*socketCalls.recv)(statePtr->socket, buf, toRead, 0);
	if (bytesRead != -1) {
	    return bytesRead;
	}
	if (errno == ECONNRESET) {
	    return 0;
	}
	if (errno != EAGAIN || (statePtr->flags & SOCKET_NONBLOCKING)
		|| !WaitForSocket(statePtr->socket, TCL_READABLE)) {
	    *errorCodePtr = errno;
	    return -1;
	}
    }
}

static int
TcpOutput(
    ClientData instanceData,
    const char *buf,
    int toWrite,
    int *errorCodePtr)
{
    SocketState *statePtr = (SocketState *) instanceData;
    int written;

    *errorCodePtr = 0;
    for (;;) {
	written = (*socketCalls.send)(statePtr->socket, buf, toWrite, 0);
	if (written != -1) {
	    return written;
	}
	if (errno != EAGAIN || (statePtr->flags & SOCKET_NONBLOCKING)
		|| !WaitForSocket(statePtr->socket, TCL_WRITABLE)) {
	    *errorCodePtr = errno;
	    return -1;
	}
    }
}

static int
TcpBlockMode(
    ClientData instanceData,
    int mode)
{
    SocketState *statePtr = (SocketState *) instanceData;

    if (mode == TCL_MODE_NONBLOCKING) {
	statePtr->flags |= SOCKET_NONBLOCKING;
    } else {
	statePtr->flags &= ~SOCKET_NONBLOCKING;
    }
    return 0;
}

/*
 * Deleting the file handler also ends the descriptor wait's watch.
 */

static void
StopWatching(
    SocketState *statePtr)
{
    Tcl_DeleteFileHandler(statePtr->socket);
    statePtr->waitEvents = 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TcpClose, TcpClose2 --
 *
 *	Closing both directions shuts the connection down, stops watching
 *	the socket (a listening socket's accept handler with it) and closes
 *	it.  A socket that is not connected (listening, or reset by its
 *	peer) has nothing to shut down, which is no error.  Closing one
 *	direction shuts down only that one.
 *
 *----------------------------------------------------------------------
 */

static int
TcpClose(
    SocketState *statePtr)
{
    int errorCode = 0;

    if ((*socketCalls.shutdown)(statePtr->socket, 2) != 0
	    && errno != ENOTCONN) {
	errorCode = errno;
    }
    StopWatching(statePtr);
    (*socketCalls.close)(statePtr->socket);
    FreeSocketState(statePtr);
    return errorCode;
}

static int
TcpClose2(
    ClientData instanceData,
    Tcl_Interp *interp,
    int flags)
{
    SocketState *statePtr = (SocketState *) instanceData;
    int how;

    switch (flags & (TCL_CLOSE_READ | TCL_CLOSE_WRITE)) {
    case TCL_CLOSE_READ:
	how = 0;
	break;
    case TCL_CLOSE_WRITE:
	how = 1;
	break;
    default:
	return TcpClose(statePtr);
    }
    if ((*socketCalls.shutdown)(statePtr->socket, how) != 0) {
	return errno;
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TcpGetOption --
 *
 *	-peername and -sockname: the dotted address, the host's name (the
 *	dotted address again when it has none) and the port.  "-p" and
 *	"-s" are enough to name them.  -error: the socket's pending error,
 *	empty for none.
 *
 *----------------------------------------------------------------------
 */

static void
AppendAddress(
    Tcl_DString *dsPtr,
    const struct sockaddr_in *addrPtr)
{
    char dotted[16];
    char port[TCL_INTEGER_SPACE];
    struct hostent *hostent;

    snprintf(dotted, sizeof(dotted), "%s",
	    (*socketCalls.inet_ntoa)(addrPtr->sin_addr));
    Tcl_DStringAppendElement(dsPtr, dotted);
    hostent = (*socketCalls.gethostbyaddr)(&addrPtr->sin_addr,
	    sizeof(addrPtr->sin_addr), AF_INET);
    Tcl_DStringAppendElement(dsPtr, hostent != NULL ? hostent->h_name
	    : dotted);
    snprintf(port, sizeof(port), "%d", (*socketCalls.ntohs)(addrPtr->sin_port));
    Tcl_DStringAppendElement(dsPtr, port);
}

/*
 * One of the two address options.  Returns 1 when optionName names it,
 * with the call's errno in *failedPtr if the address could not be had.
 */

static int
GetAddressOption(
    SocketState *statePtr,
    const char *optionName,
    size_t len,
    const char *fullName,
    int (*getName)(int, struct sockaddr *, int *),
    Tcl_DString *dsPtr,
    int *failedPtr)
{
    struct sockaddr_in addr;
    int size = sizeof(addr);

    if (len != 0 && (len < 2 || optionName[1] != fullName[1]
	    || strncmp(optionName, fullName, len) != 0)) {
	return 0;
    }
    if ((*getName)(statePtr->socket, (struct sockaddr *) &addr, &size) != 0) {
	*failedPtr = errno;
	return 1;
    }
    if (len == 0) {
	Tcl_DStringAppendElement(dsPtr, fullName);
	Tcl_DStringStartSublist(dsPtr);
	AppendAddress(dsPtr, &addr);
	Tcl_DStringEndSublist(dsPtr);
    } else {
	AppendAddress(dsPtr, &addr);
    }
    return 1;
}

static int
TcpGetOption(
    ClientData instanceData,
    Tcl_Interp *interp,
    const char *optionName,
    Tcl_DString *dsPtr)
{
    SocketState *statePtr = (SocketState *) instanceData;
    size_t len = (optionName != NULL) ? strlen(optionName) : 0;
    int failed = 0;

    if (len > 1 && optionName[1] == 'e'
	    && strncmp(optionName, "-error", len) == 0) {
	int err = 0, size = sizeof(err);

	if ((*socketCalls.getsockopt)(statePtr->socket, SOL_SOCKET, SO_ERROR,
		&err, &size) != 0) {
	    err = errno;
	}
	if (err != 0) {
	    Tcl_DStringAppend(dsPtr, Tcl_ErrnoMsg(err), -1);
	}
	return TCL_OK;
    }
    if (GetAddressOption(statePtr, optionName, len, "-peername",
	    socketCalls.getpeername, dsPtr, &failed) && len != 0) {
	goto named;
    }
    if (GetAddressOption(statePtr, optionName, len, "-sockname",
	    socketCalls.getsockname, dsPtr, &failed) && len != 0) {
	goto named;
    }
    if (len == 0) {
	return TCL_OK;
    }
    Tcl_SetErrno(EINVAL);
    return Tcl_BadChannelOption(interp, optionName,
	    "error peername sockname");

  named:
    if (failed == 0) {
	return TCL_OK;
    }
    if (interp != NULL) {
	Tcl_SetErrno(failed);
	Tcl_SetObjResult(interp, Tcl_ObjPrintf("can't get %s: %s",
		optionName[1] == 'p' ? "peername" : "sockname",
		Tcl_PosixError(interp)));
    }
    Tcl_SetErrno(EINVAL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * TcpWatch, TcpGetHandle --
 *
 *	The channel's interest in events becomes a file handler of kind
 *	socket.  A listening socket keeps its accept handler: it is never
 *	readable or writable at the script's level.
 *
 *----------------------------------------------------------------------
 */

static void
TcpWatch(
    ClientData instanceData,
    int mask)
{
    SocketState *statePtr = (SocketState *) instanceData;

    if (statePtr->acceptProc != NULL) {
	return;
    }
    if (mask) {
	TclOS2CreateFileHandler(statePtr->socket, TCL_OS2_SOCKET, mask,
		(Tcl_FileProc *) Tcl_NotifyChannel, statePtr->channel);
    } else {
	StopWatching(statePtr);
    }
}

static int
TcpGetHandle(
    ClientData instanceData,
    int direction,
    ClientData *handlePtr)
{
    SocketState *statePtr = (SocketState *) instanceData;

    *handlePtr = INT2PTR(statePtr->socket);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 *
 * Tcl_GetHostName --
 *
 *	The host's name, asked of the socket library once and then kept;
 *	empty without sockets or when the library cannot tell (Tcl's
 *	"info hostname" would fail on NULL, where an empty answer is meant).
 *
 *----------------------------------------------------------------------
 */

const char *
Tcl_GetHostName(void)
{
    if (TclpHasSockets(NULL) != TCL_OK) {
	return "";
    }
    if (hostnameInitialized) {
	return hostnameBuffer;
    }
    if ((*socketCalls.gethostname)(hostnameBuffer,
	    sizeof(hostnameBuffer)) != 0) {
	hostnameBuffer[0] = '\0';
	return hostnameBuffer;
    }
    hostnameInitialized = 1;
    return hostnameBuffer;
}

/*
 *----------------------------------------------------------------------
 *
 * TclOS2WatchSocket, TclOS2NotifySocket, TclOS2SocketReady --
 *
 *	The notifier's socket hooks.  Before each wait, a watched socket
 *	is registered with the message queue's descriptor wait (again only
 *	when its events change), so that its readiness ends the wait.  Each
 *	wait starts a new pass.  After the wait, the pass's first readiness
 *	test looks at all watched sockets at once without waiting; only
 *	those found ready get the real test, a select of their own with a
 *	timeout of 100 microseconds, so an idle socket costs the pass no
 *	waiting.
 *
 *----------------------------------------------------------------------
 */

static unsigned long passCount = 1;

static ULONG
WaitEvents(
    int mask)
{
    ULONG events = 0;

    if (mask & TCL_READABLE) {
	events |= OS2HOST_READABLE;
    }
    if (mask & TCL_WRITABLE) {
	events |= OS2HOST_WRITABLE;
    }
    if (mask & TCL_EXCEPTION) {
	events |= OS2HOST_EXCEPTION;
    }
    return events;
}

void
TclOS2WatchSocket(
    int fd,
    int mask)
{
    SocketState *statePtr = FindSocketState(fd);
    ULONG events = WaitEvents(mask);

    if (statePtr == NULL) {
	Os2HostWatchDescriptor(fd, events);
	return;
    }
    statePtr->flags |= SOCKET_WATCHED;
    statePtr->selectEvents |= mask;
    if (statePtr->waitEvents != events) {
	Os2HostWatchDescriptor(fd, events);
	statePtr->waitEvents = events;
    }
}

void
TclOS2NotifySocket(void)
{
    passCount++;
}

/*
 * Looks, without waiting, at every watched socket for what it is watched
 * for and at the one asked about for mask, and records what each is ready
 * for in this pass.
 */

static void
PutInSets(
    int sock,
    int mask,
    os2_fd_set *readSet,
    os2_fd_set *writeSet,
    os2_fd_set *exceptSet)
{
    if (mask & TCL_READABLE) {
	OS2_FD_SET(sock, readSet);
    }
    if (mask & TCL_WRITABLE) {
	OS2_FD_SET(sock, writeSet);
    }
    if (mask & TCL_EXCEPTION) {
	OS2_FD_SET(sock, exceptSet);
    }
}

static int
ReadyInSets(
    int sock,
    const os2_fd_set *readSet,
    const os2_fd_set *writeSet,
    const os2_fd_set *exceptSet)
{
    return (OS2_FD_ISSET(sock, readSet) ? TCL_READABLE : 0)
	    | (OS2_FD_ISSET(sock, writeSet) ? TCL_WRITABLE : 0)
	    | (OS2_FD_ISSET(sock, exceptSet) ? TCL_EXCEPTION : 0);
}

static void
LookAtSockets(
    SocketState *askedPtr,
    int mask)
{
    os2_fd_set readSet, writeSet, exceptSet;
    struct timeval noWait = {0, 0};
    SocketState *statePtr;
    int nfds = askedPtr->socket + 1;
    int failed;

    OS2_FD_ZERO(&readSet);
    OS2_FD_ZERO(&writeSet);
    OS2_FD_ZERO(&exceptSet);
    PutInSets(askedPtr->socket, mask, &readSet, &writeSet, &exceptSet);
    for (statePtr = socketList; statePtr != NULL;
	    statePtr = statePtr->nextPtr) {
	if (statePtr->flags & SOCKET_WATCHED) {
	    PutInSets(statePtr->socket, statePtr->selectEvents, &readSet,
		    &writeSet, &exceptSet);
	    if (statePtr->socket >= nfds) {
		nfds = statePtr->socket + 1;
	    }
	}
    }
    failed = _os2_select(nfds, &readSet, &writeSet, &exceptSet, &noWait) < 0;
    for (statePtr = socketList; statePtr != NULL;
	    statePtr = statePtr->nextPtr) {
	if (!(statePtr->flags & SOCKET_WATCHED) && statePtr != askedPtr) {
	    continue;
	}
	statePtr->lookedPass = passCount;
	if (failed) {
	    /* Leave the answer to the socket's own test. */
	    statePtr->readyEvents = TCL_READABLE | TCL_WRITABLE | TCL_EXCEPTION;
	} else {
	    statePtr->readyEvents = ReadyInSets(statePtr->socket, &readSet,
		    &writeSet, &exceptSet);
	}
    }
}

/*
 * The readiness test proper: the socket in all three sets, a select with
 * the short timeout, the asked events that it reports.
 */

static int
SelectSocket(
    int sock,
    int mask)
{
    os2_fd_set readSet, writeSet, exceptSet;
    struct timeval timeout = readyTimeout;

    OS2_FD_ZERO(&readSet);
    OS2_FD_ZERO(&writeSet);
    OS2_FD_ZERO(&exceptSet);
    OS2_FD_SET(sock, &readSet);
    OS2_FD_SET(sock, &writeSet);
    OS2_FD_SET(sock, &exceptSet);
    if (_os2_select(sock + 1, &readSet, &writeSet, &exceptSet,
	    &timeout) <= 0) {
	return 0;
    }
    return mask & ReadyInSets(sock, &readSet, &writeSet, &exceptSet);
}

/*
 * A record's answer serves one test: asking about the same socket again
 * (a caller polling it in a loop) looks afresh.
 */

int
TclOS2SocketReady(
    int fd,
    int mask)
{
    SocketState *statePtr = FindSocketState(fd);

    if (statePtr != NULL) {
	if (statePtr->lookedPass != passCount
		|| (mask & ~statePtr->selectEvents)) {
	    LookAtSockets(statePtr, mask);
	}
	statePtr->lookedPass = 0;
	if (!(statePtr->readyEvents & mask)) {
	    return 0;
	}
    }
    return SelectSocket(fd, mask);
}

/*
 *----------------------------------------------------------------------
 *
 * TclpInetNtoa, TclpFinalizeSockets --
 *
 *	The dotted form of an address; nothing to do at finalisation: the
 *	sockets of channels still open go with the process.
 *
 *----------------------------------------------------------------------
 */

char *
TclpInetNtoa(
    struct in_addr addr)
{
    TclpHasSockets(NULL);
    return (*socketCalls.inet_ntoa)(addr);
}

void
TclpFinalizeSockets(void)
{
}
