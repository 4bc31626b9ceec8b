/* A listening loopback socket and connections to it, made with the socket
   library under test. */

#ifndef NETTEST_H
#define NETTEST_H

#include "os2sock.h"

#include <gtest/gtest.h>

class Loopback : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static sockaddr_in Address(const char *dotted, int port);
    /* A connected client and the server's end of it. */
    void Connect(int &client, int &server);
    /* Readiness of one descriptor within the time given (microseconds). */
    static bool Readable(int fd, long usec);
    static bool Writable(int fd, long usec);

    int listener = -1;
    sockaddr_in bound {};
};

#endif
