/*
 * os2sock.h --
 *
 *	The runtime's BSD socket library: Internet-domain sockets whose
 *	descriptors are runtime file handles, the name and address calls,
 *	and select on descriptor sets.  Addresses, host and service entries
 *	have the BSD layout (a sockaddr_in is 16 bytes).  Failures return -1
 *	(or NULL) and leave the reason in errno.
 *
 *	A descriptor set holds OS2_FD_SETSIZE descriptors.  The library never
 *	hands out a socket that a set could not hold: socket and accept fail
 *	with EMFILE instead.
 *
 *	Every call may be made from any thread.  What a call hands back that
 *	the caller does not own (host and service entries, the dotted address)
 *	is the calling thread's own; the only state threads share is one
 *	descriptor held back under a lock from the first listen on, spent to
 *	drop a connection that accept could find no descriptor for.
 */

#ifndef OS2SOCK_H
#define OS2SOCK_H

#include "os2def.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>

OS2_EXTERN_C_BEGIN

#define OS2_FD_SETSIZE 1024

typedef struct os2_fd_set {
    ULONG fds_bits[OS2_FD_SETSIZE / 32];
} os2_fd_set;

/* Descriptors outside the set's range are never members. */
#define OS2_FD_INRANGE(fd) ((unsigned) (fd) < OS2_FD_SETSIZE)
#define OS2_FD_ZERO(set) \
    do { \
	for (unsigned os2_i = 0; os2_i < OS2_FD_SETSIZE / 32; os2_i++) { \
	    (set)->fds_bits[os2_i] = 0; \
	} \
    } while (0)
#define OS2_FD_SET(fd, set) \
    (OS2_FD_INRANGE(fd) \
	? (void) ((set)->fds_bits[(unsigned) (fd) / 32] \
	    |= (ULONG) 1 << ((unsigned) (fd) % 32)) : (void) 0)
#define OS2_FD_CLR(fd, set) \
    (OS2_FD_INRANGE(fd) \
	? (void) ((set)->fds_bits[(unsigned) (fd) / 32] \
	    &= ~((ULONG) 1 << ((unsigned) (fd) % 32))) : (void) 0)
#define OS2_FD_ISSET(fd, set) \
    (OS2_FD_INRANGE(fd) \
	&& ((set)->fds_bits[(unsigned) (fd) / 32] \
	    >> ((unsigned) (fd) % 32) & 1))

/* Sockets; new ones are not inherited by child processes. */
int OS2API _os2_socket(int domain, int type, int protocol);
int OS2API _os2_accept(int s, struct sockaddr *addr, int *addrlen);
int OS2API _os2_bind(int s, const struct sockaddr *name, int namelen);
int OS2API _os2_connect(int s, const struct sockaddr *name, int namelen);
int OS2API _os2_listen(int s, int backlog);
int OS2API _os2_shutdown(int s, int how);
int OS2API _os2_close(int s);

/* Data; writing to a connection the peer has closed fails with EPIPE. */
int OS2API _os2_recv(int s, void *buf, int len, int flags);
int OS2API _os2_send(int s, const void *buf, int len, int flags);

/* Options and modes; ioctl knows FIONBIO (an int, non-zero: non-blocking). */
int OS2API _os2_ioctl(int s, int request, void *arg);
int OS2API _os2_getsockopt(int s, int level, int optname, void *optval,
    int *optlen);
int OS2API _os2_setsockopt(int s, int level, int optname, const void *optval,
    int optlen);
int OS2API _os2_getpeername(int s, struct sockaddr *name, int *namelen);
int OS2API _os2_getsockname(int s, struct sockaddr *name, int *namelen);

/*
 * Waits up to timeout (NULL: for ever) until a descriptor of the sets is
 * ready; the sets keep only the ready ones.  Returns the number of ready
 * memberships, 0 when the time has passed.
 */
int OS2API _os2_select(int nfds, os2_fd_set *readfds, os2_fd_set *writefds,
    os2_fd_set *exceptfds, const struct timeval *timeout);

/* Byte order and dotted addresses. */
unsigned short OS2API _os2_htons(unsigned short value);
unsigned short OS2API _os2_ntohs(unsigned short value);
in_addr_t OS2API _os2_inet_addr(const char *cp);
/* The text lives in storage of the calling thread until its next call. */
OS2API char *_os2_inet_ntoa(struct in_addr in);

/*
 * Names.  The entries returned live in storage of the calling thread: a
 * host entry until the thread's next gethostbyname or gethostbyaddr, a
 * service entry until its next getservbyname.
 */
OS2API struct hostent *_os2_gethostbyname(const char *name);
OS2API struct hostent *_os2_gethostbyaddr(const void *addr, int len,
    int type);
int OS2API _os2_gethostname(char *name, int namelen);
OS2API struct servent *_os2_getservbyname(const char *name,
    const char *proto);

OS2_EXTERN_C_END

#endif /* OS2SOCK_H */
