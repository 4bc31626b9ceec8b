#include "nettest.h"

#include <arpa/inet.h>

void Loopback::SetUp()
{
    listener = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // Port 0 lets the system pick a free port, so the address is read back below once the socket
    // is bound.
    bound = Address("127.0.0.1", 0);
    ASSERT_EQ(_os2_bind(listener, reinterpret_cast<sockaddr *>(&bound),
                  sizeof(bound)), 0);
    ASSERT_EQ(_os2_listen(listener, 16), 0);
    int len = sizeof(bound);
    ASSERT_EQ(_os2_getsockname(listener, reinterpret_cast<sockaddr *>(&bound),
                  &len), 0);
}

void Loopback::TearDown()
{
    // Stays -1 if no socket was made, and a test that closes the listener itself sets it back to
    // -1.
    if (listener >= 0) {
        _os2_close(listener);
    }
}

sockaddr_in Loopback::Address(const char *dotted, int port)
{
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = _os2_htons(static_cast<unsigned short>(port));
    a.sin_addr.s_addr = _os2_inet_addr(dotted);
    return a;
}

void Loopback::Connect(int &client, int &server)
{
    client = _os2_socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    // Succeeds before accept is called, because the system queues the connection, so one thread
    // can play both sides.
    ASSERT_EQ(_os2_connect(client, reinterpret_cast<sockaddr *>(&bound),
                  sizeof(bound)), 0);
    sockaddr_in peer {};
    int len = sizeof(peer);
    server = _os2_accept(listener, reinterpret_cast<sockaddr *>(&peer), &len);
    ASSERT_GE(server, 0);
    EXPECT_EQ(len, int(sizeof(peer)));
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
}

namespace {

enum class Wait { READABLE, WRITABLE };

bool Ready(int fd, long usec, Wait wait)
{
    os2_fd_set set;
    OS2_FD_ZERO(&set);
    OS2_FD_SET(fd, &set);
    // Splits the time into seconds and the rest: 2500000 gives 2 and 500000.
    timeval t = {usec / 1000000, usec % 1000000};
    bool forWriting = wait == Wait::WRITABLE;
    int n = _os2_select(fd + 1, forWriting ? nullptr : &set,
        forWriting ? &set : nullptr, nullptr, &t);
    return n == 1 && OS2_FD_ISSET(fd, &set);
}

}

bool Loopback::Readable(int fd, long usec)
{
    return Ready(fd, usec, Wait::READABLE);
}

bool Loopback::Writable(int fd, long usec)
{
    return Ready(fd, usec, Wait::WRITABLE);
}
