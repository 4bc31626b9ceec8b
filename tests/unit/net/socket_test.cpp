/* Sockets of the runtime's socket library: connections, data, half-close,
   resets, modes, select, descriptor limits and bad arguments. */

#include "nettest.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using SocketTest = Loopback;

// A stream may deliver data in pieces, so this reads until count bytes have come. End of input or
// an error stops it early and returns the shorter text, which then fails the caller's comparison.
// It may return more than count, since each read takes whatever fits in the buffer.
std::string Receive(int fd, int count)
{
    std::string data;
    char buf[256];
    while (int(data.size()) < count) {
        int n = _os2_recv(fd, buf, int(sizeof(buf)), 0);
        if (n <= 0) {
            break;
        }
        data.append(buf, size_t(n));
    }
    return data;
}

TEST_F(SocketTest, EchoesThroughAConnection)
{
    int client, server;
    Connect(client, server);
    ASSERT_EQ(_os2_send(client, "hello", 5, 0), 5);
    EXPECT_EQ(Receive(server, 5), "hello");
    ASSERT_EQ(_os2_send(server, "back", 4, 0), 4);
    EXPECT_EQ(Receive(client, 4), "back");

    sockaddr_in peer {}, local {};
    int peerLen = sizeof(peer), localLen = sizeof(local);
    ASSERT_EQ(_os2_getpeername(server, reinterpret_cast<sockaddr *>(&peer),
                  &peerLen), 0);
    ASSERT_EQ(_os2_getsockname(client, reinterpret_cast<sockaddr *>(&local),
                  &localLen), 0);
    EXPECT_EQ(peerLen, 16);
    // The port the server sees as its peer must be the one the client has as its own.
    EXPECT_EQ(peer.sin_port, local.sin_port);
    _os2_close(client);
    _os2_close(server);
}

TEST_F(SocketTest, SocketsAreNotInherited)
{
    int client, server;
    Connect(client, server);
    // Covers both ways of getting a descriptor: socket for the first two, accept for the last.
    for (int fd : {listener, client, server}) {
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    }
    _os2_close(client);
    _os2_close(server);
}

TEST_F(SocketTest, OnlyTheInternetDomain)
{
    errno = 0;
    EXPECT_EQ(_os2_socket(AF_UNIX, SOCK_STREAM, 0), -1);
    EXPECT_EQ(errno, EAFNOSUPPORT);
}

TEST_F(SocketTest, ConnectionToAClosedPortIsRefused)
{
    // The port was in use a moment ago and loses its listener here, so the connection has nobody
    // to answer it.
    sockaddr_in closed = bound;
    _os2_close(listener);
    // Keeps TearDown from closing this number again, which the new socket may have been given.
    listener = -1;
    int s = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    errno = 0;
    EXPECT_EQ(_os2_connect(s, reinterpret_cast<sockaddr *>(&closed),
                  sizeof(closed)), -1);
    EXPECT_EQ(errno, ECONNREFUSED);
    _os2_close(s);
}

TEST_F(SocketTest, HalfCloseEndsTheOtherSidesInputOnly)
{
    int client, server;
    Connect(client, server);
    ASSERT_EQ(_os2_shutdown(client, SHUT_WR), 0);
    char c;
    // A result of 0 is the end of input, not an error. The opposite direction must still carry
    // data, as the next lines show.
    EXPECT_EQ(_os2_recv(server, &c, 1, 0), 0);
    ASSERT_EQ(_os2_send(server, "late", 4, 0), 4);
    EXPECT_EQ(Receive(client, 4), "late");
    _os2_close(client);
    _os2_close(server);
}

TEST_F(SocketTest, ResetByThePeerIsReported)
{
    int client, server;
    Connect(client, server);
    // Lingering switched on with a time of zero makes close send a reset instead of an orderly
    // end.
    linger abort = {1, 0};
    ASSERT_EQ(_os2_setsockopt(server, SOL_SOCKET, SO_LINGER, &abort,
                  sizeof(abort)), 0);
    _os2_close(server);
    // Waits up to two seconds for the reset to arrive before reading.
    ASSERT_TRUE(Readable(client, 2000000));
    char c;
    errno = 0;
    EXPECT_EQ(_os2_recv(client, &c, 1, 0), -1);
    EXPECT_EQ(errno, ECONNRESET);
    _os2_close(client);
}

/* With SIGPIPE at its default action, a write to a vanished peer must fail
   and not end the process. */
TEST_F(SocketTest, WritingToAVanishedPeerFails)
{
    int client, server;
    Connect(client, server);
    _os2_close(client);
    struct sigaction dfl {}, old {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, &old);
    std::vector<char> block(65536, 'x');
    int n = 0;
    // The first sends may succeed, as they only fill the socket's buffer before the peer's reset
    // is noticed. The loop goes on until one fails, with a bound of 64 blocks of 64 KiB, 4 MiB in
    // all.
    for (int i = 0; i < 64 && n >= 0; i++) {
        n = _os2_send(server, block.data(), int(block.size()), 0);
    }
    // Saved at once, because restoring the signal action could change errno.
    int err = errno;
    sigaction(SIGPIPE, &old, nullptr);
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(err == EPIPE || err == ECONNRESET) << strerror(err);
    _os2_close(server);
}

TEST_F(SocketTest, NonBlockingModeComesAndGoes)
{
    int client, server;
    Connect(client, server);
    int on = 1, off = 0;
    ASSERT_EQ(_os2_ioctl(client, FIONBIO, &on), 0);
    EXPECT_TRUE(fcntl(client, F_GETFL) & O_NONBLOCK);
    char c;
    errno = 0;
    // Nothing was sent to the client, so a blocking read would hang here.
    EXPECT_EQ(_os2_recv(client, &c, 1, 0), -1);
    EXPECT_EQ(errno, EAGAIN);
    ASSERT_EQ(_os2_ioctl(client, FIONBIO, &off), 0);
    EXPECT_FALSE(fcntl(client, F_GETFL) & O_NONBLOCK);
    _os2_close(client);
    _os2_close(server);
}

TEST_F(SocketTest, SelectTellsWhatIsReady)
{
    int client, server;
    Connect(client, server);
    // A fresh connection has nothing to read but has room to write.
    EXPECT_FALSE(Readable(client, 100));
    EXPECT_TRUE(Writable(client, 100));
    ASSERT_EQ(_os2_send(server, "x", 1, 0), 1);
    EXPECT_TRUE(Readable(client, 1000000));

    /* Of two sockets asked about, the set keeps the ready one only. */
    os2_fd_set read;
    OS2_FD_ZERO(&read);
    OS2_FD_SET(client, &read);
    OS2_FD_SET(server, &read);
    timeval t = {0, 100};
    // The first argument is one more than the highest descriptor in the set. Only the client has
    // unread data, so the count is 1.
    EXPECT_EQ(_os2_select(std::max(client, server) + 1, &read, nullptr,
                  nullptr, &t), 1);
    EXPECT_TRUE(OS2_FD_ISSET(client, &read));
    EXPECT_FALSE(OS2_FD_ISSET(server, &read));

    /* A pending connection makes the listening socket readable. */
    EXPECT_FALSE(Readable(listener, 100));
    // This connection is never accepted. It stays pending, which is what makes the listener
    // readable.
    int other = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(_os2_connect(other, reinterpret_cast<sockaddr *>(&bound),
                  sizeof(bound)), 0);
    EXPECT_TRUE(Readable(listener, 1000000));
    for (int fd : {client, server, other}) {
        _os2_close(fd);
    }
}

TEST_F(SocketTest, SelectWithEmptySetsJustWaits)
{
    timeval t = {0, 1000};
    // With no descriptors to watch, only the timeout can end the call, and 0 means that it ran
    // out.
    EXPECT_EQ(_os2_select(0, nullptr, nullptr, nullptr, &t), 0);
}

TEST_F(SocketTest, DescriptorsAbove256AreServed)
{
    int client, server;
    Connect(client, server);
    // Gives the same socket a second number, the lowest free one from 300 up. Data sent to the
    // client can then be waited for on the high number, without opening hundreds of sockets.
    int high = fcntl(client, F_DUPFD_CLOEXEC, 300);
    ASSERT_GE(high, 300);
    ASSERT_LT(high, OS2_FD_SETSIZE);
    ASSERT_EQ(_os2_send(server, "y", 1, 0), 1);
    EXPECT_TRUE(Readable(high, 1000000));
    close(high);
    _os2_close(client);
    _os2_close(server);
}

TEST(FdSet, DescriptorsOutsideTheSetAreNeverMembers)
{
    os2_fd_set set;
    OS2_FD_ZERO(&set);
    // The first number past the end and a negative one must be ignored. The last valid number is
    // set as well, to show that the limit itself is not off by one.
    OS2_FD_SET(OS2_FD_SETSIZE, &set);
    OS2_FD_SET(-1, &set);
    OS2_FD_SET(OS2_FD_SETSIZE - 1, &set);
    EXPECT_FALSE(OS2_FD_ISSET(OS2_FD_SETSIZE, &set));
    EXPECT_FALSE(OS2_FD_ISSET(-1, &set));
    EXPECT_TRUE(OS2_FD_ISSET(OS2_FD_SETSIZE - 1, &set));
    // Looks for stray bits in each 32-bit word but the last, which holds the one valid member.
    for (unsigned i = 0; i < OS2_FD_SETSIZE / 32 - 1; i++) {
        EXPECT_EQ(set.fds_bits[i], 0u);
    }
    OS2_FD_CLR(OS2_FD_SETSIZE - 1, &set);
    EXPECT_FALSE(OS2_FD_ISSET(OS2_FD_SETSIZE - 1, &set));
}

/* A soft descriptor limit of the test's choosing, and descriptors taken
   up to a point. */
class DescriptorLimit : public Loopback {
protected:
    // Saves the present limits first, as TearDown puts them back. Returns false if the wanted
    // limit is above the hard limit or is refused.
    bool SetSoftLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit changed = saved;
        changed.rlim_cur = limit;
        return limit <= saved.rlim_max
            && setrlimit(RLIMIT_NOFILE, &changed) == 0;
    }

    /* Takes every free descriptor below end (or all there are). */
    void TakeDescriptorsBelow(int end)
    {
        // The system hands out the lowest free number, so the first one at or above end proves
        // that those below are taken. That one is closed again, which leaves end itself free.
        // Descriptor 0 must be open, as it is the one duplicated.
        for (int fd; (fd = fcntl(0, F_DUPFD_CLOEXEC, 0)) >= 0;) {
            if (fd >= end) {
                close(fd);
                return;
            }
            fillers.push_back(fd);
        }
    }

    // Gives back the descriptors and the limit. It replaces the base method, so it must call it,
    // or the listener would stay open.
    void TearDown() override
    {
        for (int fd : fillers) {
            close(fd);
        }
        setrlimit(RLIMIT_NOFILE, &saved);
        Loopback::TearDown();
    }

    static bool Open(int fd)
    {
        return fcntl(fd, F_GETFD) != -1;
    }

    // Filled by SetSoftLimit, which therefore has to run before TearDown.
    rlimit saved {};
    std::vector<int> fillers;
};

/* Every descriptor below the set size taken: a new socket, or an accepted
   one, would not fit in a set, so the call fails and keeps nothing open. */
class FullDescriptorTable : public DescriptorLimit {
protected:
    void SetUp() override
    {
        Loopback::SetUp();
        // The 64 extra numbers let the system still open descriptors past the set size. A failure
        // then comes from the library's own check and not from the system's limit.
        if (!SetSoftLimit(OS2_FD_SETSIZE + 64)) {
            GTEST_SKIP() << "descriptor limit cannot be raised";
        }
    }

    // Left to each test to call, since a test may need a socket of its own before the table is
    // full.
    void Fill()
    {
        TakeDescriptorsBelow(OS2_FD_SETSIZE);
    }
};

TEST_F(FullDescriptorTable, SocketFailsWithTooManyFiles)
{
    Fill();
    errno = 0;
    EXPECT_EQ(_os2_socket(AF_INET, SOCK_STREAM, 0), -1);
    EXPECT_EQ(errno, EMFILE);
    // With the lower numbers taken, a new descriptor would get exactly this number, so finding it
    // closed shows that nothing leaked.
    EXPECT_FALSE(Open(OS2_FD_SETSIZE));
}

TEST_F(FullDescriptorTable, AcceptFailsAndDropsTheConnection)
{
    // The client must exist before Fill, as no socket can be made afterwards.
    int client = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(_os2_connect(client, reinterpret_cast<sockaddr *>(&bound),
                  sizeof(bound)), 0);
    Fill();
    errno = 0;
    EXPECT_EQ(_os2_accept(listener, nullptr, nullptr), -1);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_FALSE(Open(OS2_FD_SETSIZE));
    ASSERT_TRUE(Readable(client, 2000000));
    char c;
    // End of input (0) and a reset (-1) both show that the server's side is gone.
    EXPECT_LE(_os2_recv(client, &c, 1, 0), 0);
    _os2_close(client);
}

/* The process itself out of descriptors: accept fails, and the connection
   it could not take is dropped rather than left to keep the listening
   socket readable. */
class ProcessOutOfDescriptors : public DescriptorLimit {
protected:
    void SetUp() override
    {
        Loopback::SetUp();
        // With a limit of 256 the system runs out of descriptors long before a number is too high
        // for a set.
        ASSERT_TRUE(SetSoftLimit(256));
    }
};

TEST_F(ProcessOutOfDescriptors, AcceptDropsWhatItCannotTake)
{
    int client = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(_os2_connect(client, reinterpret_cast<sockaddr *>(&bound),
                  sizeof(bound)), 0);
    // No descriptor reaches INT_MAX, so the filling stops only when the system refuses one. The
    // next line checks that this was for want of descriptors.
    TakeDescriptorsBelow(INT_MAX);
    ASSERT_EQ(errno, EMFILE);
    // Readable before the accept and not after it: the failed call must have taken the connection
    // off the queue. Otherwise a server that waits with select would wake for it again and again.
    EXPECT_TRUE(Readable(listener, 100));
    errno = 0;
    EXPECT_EQ(_os2_accept(listener, nullptr, nullptr), -1);
    EXPECT_EQ(errno, EMFILE);
    EXPECT_FALSE(Readable(listener, 100));
    ASSERT_TRUE(Readable(client, 2000000));
    char c;
    EXPECT_LE(_os2_recv(client, &c, 1, 0), 0);
    _os2_close(client);
}

TEST_F(SocketTest, BadArgumentsFailWithTheirReason)
{
    int client, server;
    Connect(client, server);
    char buf[4];
    sockaddr_in a {};
    sockaddr *sa = reinterpret_cast<sockaddr *>(&a);
    int negative = -1, size = sizeof(a), on = 1;
    // Microseconds must stay below one million, so this is the smallest value that is out of
    // range.
    timeval badTime = {0, 1000000};
    os2_fd_set set;
    OS2_FD_ZERO(&set);
    // The calls capture the locals above by reference and run in the loop below, while those
    // locals and both sockets still exist. Each is meant to fail for one reason, given as the
    // expected errno.
    struct Case {
        const char *what;
        std::function<int()> call;
        int err;
    } cases[] = {
        {"recv negative length", [&] { return _os2_recv(client, buf, -1, 0); },
            EINVAL},
        {"send negative length", [&] { return _os2_send(client, buf, -1, 0); },
            EINVAL},
        {"recv bad descriptor", [&] { return _os2_recv(-1, buf, 1, 0); },
            EBADF},
        {"bind negative length", [&] { return _os2_bind(client, sa, -1); },
            EINVAL},
        {"connect negative length",
            [&] { return _os2_connect(client, sa, -1); }, EINVAL},
        {"accept negative length",
            [&] { return _os2_accept(listener, sa, &negative); }, EINVAL},
        {"accept without length",
            [&] { return _os2_accept(listener, sa, nullptr); }, EFAULT},
        {"peer of a listener",
            [&] { return _os2_getpeername(listener, sa, &size); }, ENOTCONN},
        {"peer without buffer",
            [&] { return _os2_getpeername(client, nullptr, &size); }, EFAULT},
        {"unknown ioctl", [&] { return _os2_ioctl(client, FIONREAD, &on); },
            EINVAL},
        {"ioctl without argument",
            [&] { return _os2_ioctl(client, FIONBIO, nullptr); }, EFAULT},
        {"ioctl bad descriptor", [&] { return _os2_ioctl(-1, FIONBIO, &on); },
            EBADF},
        {"close bad descriptor", [&] { return _os2_close(-1); }, EBADF},
        {"select too many", [&] {
            // One more than the highest count a set can serve.
            return _os2_select(OS2_FD_SETSIZE + 1, &set, nullptr, nullptr,
                nullptr);
        }, EINVAL},
        {"select bad time", [&] {
            // The set is empty and the count is valid, which leaves the time as the only thing to
            // refuse.
            return _os2_select(1, &set, nullptr, nullptr, &badTime);
        }, EINVAL},
        {"setsockopt negative length", [&] {
            return _os2_setsockopt(client, SOL_SOCKET, SO_KEEPALIVE, &on, -1);
        }, EINVAL},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that an error left by the case before cannot pass for this
        // one's.
        errno = 0;
        EXPECT_EQ(c.call(), -1) << c.what;
        EXPECT_EQ(errno, c.err) << c.what;
    }
    _os2_close(client);
    _os2_close(server);
}

TEST_F(SocketTest, SelectOnAClosedDescriptorFails)
{
    int s = _os2_socket(AF_INET, SOCK_STREAM, 0);
    // The number is kept after the close. Nothing is opened before the select, so it still names
    // no open descriptor.
    _os2_close(s);
    os2_fd_set set;
    OS2_FD_ZERO(&set);
    OS2_FD_SET(s, &set);
    timeval t = {0, 100};
    errno = 0;
    EXPECT_EQ(_os2_select(s + 1, &set, nullptr, nullptr, &t), -1);
    EXPECT_EQ(errno, EBADF);
}

}
