/*
 * tclOS2SockStub.cpp --
 *
 *	The socket hooks and socket entry points of a library without TCP
 *	sockets: nothing is ever watched or ready, and every attempt to make
 *	a socket fails without a message.
 */

#include "tclOS2Port.h"

void
TclOS2WatchSocket(
    int fd,
    int mask)
{
}

void
TclOS2NotifySocket(void)
{
}

int
TclOS2SocketReady(
    int fd,
    int mask)
{
    return 0;
}

/*
 * Tcl's socket command calls this first and fails with whatever the
 * result then holds: an empty message.
 */

int
TclpHasSockets(
    Tcl_Interp *interp)
{
    return TCL_ERROR;
}

Tcl_Channel
Tcl_OpenTcpClient(
    Tcl_Interp *interp,
    int port,
    const char *address,
    const char *myaddr,
    int myport,
    int flags)
{
    return NULL;
}

Tcl_Channel
Tcl_OpenTcpServer(
    Tcl_Interp *interp,
    int port,
    const char *host,
    Tcl_TcpAcceptProc *acceptProc,
    ClientData callbackData)
{
    return NULL;
}

Tcl_Channel
Tcl_MakeTcpClientChannel(
    ClientData tcpSocket)
{
    return NULL;
}

/*
 * "info hostname" appends this; the empty name keeps its result empty.
 */

const char *
Tcl_GetHostName(void)
{
    return "";
}

/*
 * The Unix port header renames this one to the C library's inet_ntoa; the
 * stub table wants it under its own name.
 */

#undef TclpInetNtoa

char *
TclpInetNtoa(
    struct in_addr addr)
{
    static char buffer[16];
    const unsigned char *b = (const unsigned char *) &addr;

    snprintf(buffer, sizeof(buffer), "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return buffer;
}

void
TclpFinalizeSockets(void)
{
}
