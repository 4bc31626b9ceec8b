/*
 * netsocket.cpp --
 *
 *	Sockets of the runtime's socket library over the host's: creation,
 *	connections, data, options and select.  Every socket is close-on-exec
 *	and below OS2_FD_SETSIZE, so that a descriptor set can always hold it;
 *	select runs on ppoll, which has no limit of its own and waits with
 *	microsecond precision.  A connection that cannot be given a descriptor
 *	is taken from the queue and dropped, so that a listening socket never
 *	stays readable for a connection nobody can accept.
 */

#include "netint.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <time.h>
#include <unistd.h>

namespace os2net {

ThreadState &Thread()
{
    thread_local ThreadState state;
    return state;
}

}

using namespace os2net;

namespace {

int FailWith(int err)
{
    errno = err;
    return -1;
}

/* A new descriptor that a descriptor set could not hold is given back. */
int KeepInSetRange(int fd)
{
    if (fd >= OS2_FD_SETSIZE) {
        close(fd);
        return FailWith(EMFILE);
    }
    return fd;
}

/* One descriptor held back from the first listen on, for dropping the
   connection at the head of a queue when the process has none left. */
struct Reserve {
    std::mutex lock;
    int fd = -1;
};

Reserve &TheReserve()
{
    static Reserve *reserve = new Reserve;
    return *reserve;
}

void HoldReserve()
{
    Reserve &r = TheReserve();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.fd < 0) {
        r.fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

void DropPendingConnection(int s)
{
    Reserve &r = TheReserve();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.fd < 0) {
        return;
    }
    pollfd pending = {s, POLLIN, 0};
    if (poll(&pending, 1, 0) != 1 || !(pending.revents & POLLIN)) {
        return;
    }
    close(r.fd);
    int fd = accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        close(fd);
    }
    r.fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

/* The in-out length of the address calls, checked and converted. */
bool TakeLength(const void *buffer, const int *length, socklen_t &out)
{
    if (buffer == nullptr) {
        out = 0;
        return true;
    }
    if (length == nullptr || *length < 0) {
        errno = length == nullptr ? EFAULT : EINVAL;
        return false;
    }
    out = static_cast<socklen_t>(*length);
    return true;
}

void GiveLength(int *length, socklen_t value)
{
    if (length != nullptr) {
        *length = static_cast<int>(value);
    }
}

/* The address of either end of a connection. */
int AddressOf(int s, sockaddr *name, int *namelen,
    int (*hostCall)(int, sockaddr *, socklen_t *))
{
    socklen_t len;
    if (name == nullptr) {
        return FailWith(EFAULT);
    }
    if (!TakeLength(name, namelen, len) || hostCall(s, name, &len) != 0) {
        return -1;
    }
    GiveLength(namelen, len);
    return 0;
}

/* A blocking connect that a signal interrupted goes on in the background:
   wait for its outcome. */
int FinishConnect(int s)
{
    pollfd p = {s, POLLOUT, 0};
    int n;
    do {
        n = poll(&p, 1, -1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        return -1;
    }
    int err = 0;
    socklen_t len = sizeof(err);
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
        return -1;
    }
    return err == 0 ? 0 : FailWith(err);
}

bool ValidTimeout(const timeval *timeout)
{
    return timeout == nullptr || (timeout->tv_sec >= 0
        && timeout->tv_usec >= 0 && timeout->tv_usec < 1000000);
}

constexpr short READ_READY = POLLIN | POLLHUP | POLLERR;
constexpr short WRITE_READY = POLLOUT | POLLERR;
constexpr short EXCEPT_READY = POLLPRI;

/* Keeps fd in a set only if it is ready for what the set stands for. */
int KeepIfReady(int fd, os2_fd_set *set, short revents, short readyMask)
{
    if (set == nullptr || !OS2_FD_ISSET(fd, set)) {
        return 0;
    }
    if (revents & readyMask) {
        return 1;
    }
    OS2_FD_CLR(fd, set);
    return 0;
}

ULONG SetWord(const os2_fd_set *set, unsigned word)
{
    return set != nullptr ? set->fds_bits[word] : 0;
}

}

OS2_EXTERN_C_BEGIN

int OS2API _os2_socket(int domain, int type, int protocol)
{
    if (domain != AF_INET) {
        return FailWith(EAFNOSUPPORT);
    }
    int fd = socket(domain, type | SOCK_CLOEXEC, protocol);
    return fd < 0 ? -1 : KeepInSetRange(fd);
}

int OS2API _os2_accept(int s, struct sockaddr *addr, int *addrlen)
{
    socklen_t len;
    if (!TakeLength(addr, addrlen, len)) {
        return -1;
    }
    int fd;
    do {
        fd = accept4(s, addr, addr != nullptr ? &len : nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE) {
            int err = errno;
            DropPendingConnection(s);
            errno = err;
        }
        return -1;
    }
    if (addr != nullptr) {
        GiveLength(addrlen, len);
    }
    return KeepInSetRange(fd);
}

int OS2API _os2_bind(int s, const struct sockaddr *name, int namelen)
{
    if (namelen < 0) {
        return FailWith(EINVAL);
    }
    return bind(s, name, static_cast<socklen_t>(namelen));
}

int OS2API _os2_connect(int s, const struct sockaddr *name, int namelen)
{
    if (namelen < 0) {
        return FailWith(EINVAL);
    }
    if (connect(s, name, static_cast<socklen_t>(namelen)) == 0) {
        return 0;
    }
    if (errno != EINTR) {
        return -1;
    }
    return FinishConnect(s);
}

int OS2API _os2_listen(int s, int backlog)
{
    HoldReserve();
    return listen(s, backlog);
}

int OS2API _os2_shutdown(int s, int how)
{
    return shutdown(s, how);
}

int OS2API _os2_close(int s)
{
    /* On this host the descriptor is gone even when close is interrupted. */
    if (close(s) != 0 && errno != EINTR) {
        return -1;
    }
    return 0;
}

int OS2API _os2_recv(int s, void *buf, int len, int flags)
{
    if (len < 0) {
        return FailWith(EINVAL);
    }
    ssize_t n;
    do {
        n = recv(s, buf, static_cast<size_t>(len), flags);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int OS2API _os2_send(int s, const void *buf, int len, int flags)
{
    if (len < 0) {
        return FailWith(EINVAL);
    }
    ssize_t n;
    do {
        n = send(s, buf, static_cast<size_t>(len), flags | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return static_cast<int>(n);
}

int OS2API _os2_ioctl(int s, int request, void *arg)
{
    if (request != static_cast<int>(FIONBIO)) {
        return FailWith(EINVAL);
    }
    if (arg == nullptr) {
        return FailWith(EFAULT);
    }
    int flags = fcntl(s, F_GETFL);
    if (flags < 0) {
        return -1;
    }
    flags = *static_cast<const int *>(arg) ? (flags | O_NONBLOCK)
                                           : (flags & ~O_NONBLOCK);
    return fcntl(s, F_SETFL, flags) < 0 ? -1 : 0;
}

int OS2API _os2_getsockopt(int s, int level, int optname, void *optval,
    int *optlen)
{
    socklen_t len;
    if (!TakeLength(optval, optlen, len)) {
        return -1;
    }
    if (getsockopt(s, level, optname, optval, &len) != 0) {
        return -1;
    }
    GiveLength(optlen, len);
    return 0;
}

int OS2API _os2_setsockopt(int s, int level, int optname, const void *optval,
    int optlen)
{
    if (optlen < 0) {
        return FailWith(EINVAL);
    }
    return setsockopt(s, level, optname, optval,
        static_cast<socklen_t>(optlen));
}

int OS2API _os2_getpeername(int s, struct sockaddr *name, int *namelen)
{
    return AddressOf(s, name, namelen, getpeername);
}

int OS2API _os2_getsockname(int s, struct sockaddr *name, int *namelen)
{
    return AddressOf(s, name, namelen, getsockname);
}

int OS2API _os2_select(int nfds, os2_fd_set *readfds, os2_fd_set *writefds,
    os2_fd_set *exceptfds, const struct timeval *timeout)
{
    if (nfds < 0 || nfds > OS2_FD_SETSIZE || !ValidTimeout(timeout)) {
        return FailWith(EINVAL);
    }
    std::vector<pollfd> &polled = Thread().polled;
    polled.clear();
    for (unsigned word = 0; word * 32 < unsigned(nfds); word++) {
        ULONG any = SetWord(readfds, word) | SetWord(writefds, word)
            | SetWord(exceptfds, word);
        for (unsigned bit = 0; any != 0 && bit < 32; bit++, any >>= 1) {
            int fd = int(word * 32 + bit);
            if (!(any & 1) || fd >= nfds) {
                continue;
            }
            short events = 0;
            if (readfds != nullptr && OS2_FD_ISSET(fd, readfds)) {
                events |= POLLIN;
            }
            if (writefds != nullptr && OS2_FD_ISSET(fd, writefds)) {
                events |= POLLOUT;
            }
            if (exceptfds != nullptr && OS2_FD_ISSET(fd, exceptfds)) {
                events |= POLLPRI;
            }
            polled.push_back(pollfd{fd, events, 0});
        }
    }

    timespec wait;
    if (timeout != nullptr) {
        wait.tv_sec = timeout->tv_sec;
        wait.tv_nsec = long(timeout->tv_usec) * 1000;
    }
    int n = ppoll(polled.data(), polled.size(),
        timeout != nullptr ? &wait : nullptr, nullptr);
    if (n < 0) {
        return -1;
    }
    int ready = 0;
    for (const pollfd &p : polled) {
        if (p.revents & POLLNVAL) {
            return FailWith(EBADF);
        }
    }
    for (const pollfd &p : polled) {
        ready += KeepIfReady(p.fd, readfds, p.revents, READ_READY);
        ready += KeepIfReady(p.fd, writefds, p.revents, WRITE_READY);
        ready += KeepIfReady(p.fd, exceptfds, p.revents, EXCEPT_READY);
    }
    return ready;
}

OS2_EXTERN_C_END
