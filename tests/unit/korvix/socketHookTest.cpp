// The notifier's socket hooks: registration with the message queue's
// descriptor wait, the readiness test, and channels of sockets made
// elsewhere.

#include "tclOS2Port.h"
#include "os2sock.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

// Checks how sockets take part in Tcl's event loop and the PM message queue, over a loopback TCP
// connection made afresh for each fixture test. The near end is wrapped in a Tcl channel, while
// far stays a bare descriptor and plays the peer. Tests send from far, then run Tcl_DoOneEvent and
// look at fired, peek at the queue, or ask TclOS2SocketReady. The channel owns near, so a test
// that closes it must set channel to null, and TearDown closes only far directly.
class SocketHooks : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
	Tcl_FindExecutable("test_korvix");
	ASSERT_TRUE(PMInitialize());
    }

    void SetUp() override
    {
	int listener = _os2_socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in addr {};
	int len = sizeof(addr);

	addr.sin_family = AF_INET;
	addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(_os2_bind(listener, (sockaddr *) &addr, sizeof(addr)), 0);
	ASSERT_EQ(_os2_listen(listener, 1), 0);
	// The port was left at zero, so bind picked a free one; this writes it into addr for the
	// connect below.
	ASSERT_EQ(_os2_getsockname(listener, (sockaddr *) &addr, &len), 0);
	near = _os2_socket(AF_INET, SOCK_STREAM, 0);
	// The listen backlog holds the connection until accept, so one thread can play both ends.
	ASSERT_EQ(_os2_connect(near, (sockaddr *) &addr, sizeof(addr)), 0);
	far = _os2_accept(listener, nullptr, nullptr);
	ASSERT_GE(far, 0);
	_os2_close(listener);
	channel = Tcl_MakeTcpClientChannel(INT2PTR(near));
	ASSERT_NE(channel, nullptr);
	fired = 0;
	// A message left over from before would be mistaken for one caused by the socket.
	DrainQueue();
    }

    void TearDown() override
    {
	if (channel != nullptr) {
	    Tcl_Close(nullptr, channel);
	}
	_os2_close(far);
    }

    static void DrainQueue()
    {
	QMSG msg;

	while (WinPeekMsg(TclOS2GetHAB(), &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
	}
    }

    void SendFromFar()
    {
	ASSERT_EQ(_os2_send(far, "x", 1, 0), 1);
    }

    static void CountEvent(ClientData clientData, int mask)
    {
	fired |= mask;
    }

    int near = -1, far = -1;
    Tcl_Channel channel = nullptr;
    // Static because the handlers are registered with null client data, so CountEvent has no
    // fixture to reach.
    static int fired;
};

int SocketHooks::fired;

TEST_F(SocketHooks, ChannelIsNamedAfterTheSocket)
{
    EXPECT_EQ(std::string(Tcl_GetChannelName(channel)),
	    "sock" + std::to_string(near));
    EXPECT_STREQ(Tcl_ChannelName(Tcl_GetChannelType(channel)), "tcp");
}

TEST_F(SocketHooks, AWatchedSocketWithDataEndsTheQueueWait)
{
    QMSG msg;

    SendFromFar();
    TclOS2CreateFileHandler(near, TCL_OS2_SOCKET, TCL_READABLE, CountEvent,
	    nullptr);
    Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
    EXPECT_EQ(fired, TCL_READABLE);
    // CountEvent reads nothing, so the byte is still waiting and the watched socket makes the
    // queue yield a message with no window.
    ASSERT_TRUE(WinPeekMsg(TclOS2GetHAB(), &msg, NULLHANDLE, 0, 0,
	    PM_REMOVE));
    EXPECT_EQ(msg.msg, (ULONG) WM_NULL);
    EXPECT_EQ(msg.hwnd, NULLHANDLE);

    // The byte is still unread, so only the removal of the handler can explain the empty queue
    // below.
    Tcl_DeleteFileHandler(near);
    EXPECT_FALSE(WinPeekMsg(TclOS2GetHAB(), &msg, NULLHANDLE, 0, 0,
	    PM_REMOVE)) << "the watch goes with the handler";
}

TEST_F(SocketHooks, DataEndsAnUnboundedWait)
{
    TclOS2CreateFileHandler(near, TCL_OS2_SOCKET, TCL_READABLE, CountEvent,
	    nullptr);
    Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
    EXPECT_EQ(fired, 0);
    SendFromFar();
    // Without TCL_DONT_WAIT this call blocks until an event comes, so a missed wake-up would hang
    // the test.
    Tcl_DoOneEvent(TCL_FILE_EVENTS);
    EXPECT_EQ(fired, TCL_READABLE);
    Tcl_DeleteFileHandler(near);
}

TEST_F(SocketHooks, ReadinessIsTheSubsetOfTheMask)
{
    const int all = TCL_READABLE | TCL_WRITABLE | TCL_EXCEPTION;

    TclOS2NotifySocket();
    EXPECT_EQ(TclOS2SocketReady(near, TCL_READABLE), 0);
    // A new connection has room to send but nothing to read, so only the writable bit of the three
    // comes back.
    EXPECT_EQ(TclOS2SocketReady(near, all), TCL_WRITABLE);
    SendFromFar();
    TclOS2NotifySocket();
    EXPECT_EQ(TclOS2SocketReady(near, all), TCL_READABLE | TCL_WRITABLE);
    EXPECT_EQ(TclOS2SocketReady(near, TCL_EXCEPTION), 0);
}

/* Within one pass, asking again about the same socket looks afresh. */
TEST_F(SocketHooks, EachTestSeesTheSocketAsItIsNow)
{
    char c;

    SendFromFar();
    TclOS2NotifySocket();
    EXPECT_EQ(TclOS2SocketReady(near, TCL_READABLE), TCL_READABLE);
    // This takes the only byte, so the next answer must be 0 although TclOS2NotifySocket is not
    // called again.
    ASSERT_EQ(_os2_recv(near, &c, 1, 0), 1);
    EXPECT_EQ(TclOS2SocketReady(near, TCL_READABLE), 0);
}

TEST_F(SocketHooks, ASocketWithoutAChannelIsTestedDirectly)
{
    TclOS2NotifySocket();
    EXPECT_EQ(TclOS2SocketReady(far, TCL_WRITABLE), TCL_WRITABLE);
    EXPECT_EQ(TclOS2SocketReady(far, TCL_READABLE), 0);
}

TEST_F(SocketHooks, ClosingTheChannelClosesTheSocketAndItsWatch)
{
    QMSG msg;
    char c;

    // The handler gives the notifier a reason to watch near, so that closing the channel has a
    // watch to remove.
    Tcl_CreateChannelHandler(channel, TCL_READABLE, [](ClientData, int) {},
	    nullptr);
    Tcl_DoOneEvent(TCL_DONT_WAIT | TCL_FILE_EVENTS);
    ASSERT_EQ(Tcl_Close(nullptr, channel), TCL_OK);
    channel = nullptr;
    EXPECT_EQ(_os2_recv(far, &c, 1, 0), 0) << "the peer sees the end";
    SendFromFar();
    EXPECT_FALSE(WinPeekMsg(TclOS2GetHAB(), &msg, NULLHANDLE, 0, 0,
	    PM_REMOVE));
    sockaddr_in addr;
    int len = sizeof(addr);
    errno = 0;
    EXPECT_EQ(_os2_getsockname(near, (sockaddr *) &addr, &len), -1);
    EXPECT_EQ(errno, EBADF);
}

/*
 * The socket itself never blocks; a channel in blocking mode waits in its
 * input and output for the peer (here another thread).
 */

TEST_F(SocketHooks, ABlockingChannelWaitsForItsPeer)
{
    std::thread peer([this] {
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	_os2_send(far, "late line\r\n", 11, 0);
    });
    Tcl_Obj *line = Tcl_NewObj();

    Tcl_IncrRefCount(line);
    // Of the 11 bytes sent, the line end takes two and is not part of the line, which leaves 9.
    EXPECT_EQ(Tcl_GetsObj(channel, line), 9);
    EXPECT_STREQ(Tcl_GetString(line), "late line");
    Tcl_DecrRefCount(line);
    peer.join();
}

TEST_F(SocketHooks, ABlockingChannelWritesAllWhileThePeerIsSlow)
{
    const int total = 4 << 20;
    std::string data(total, 'z');
    int received = 0;
    std::thread peer([this, &received] {
	char buf[65536];
	int n;
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	while ((n = _os2_recv(far, buf, sizeof(buf), 0)) > 0) {
	    received += n;
	}
    });

    Tcl_SetChannelOption(nullptr, channel, "-translation", "binary");
    EXPECT_EQ(Tcl_Write(channel, data.data(), total), total);
    EXPECT_EQ(Tcl_Flush(channel), TCL_OK);
    // The peer's loop ends when recv returns 0, so the channel must be closed before the join or
    // the thread would never finish.
    EXPECT_EQ(Tcl_Close(nullptr, channel), TCL_OK);
    channel = nullptr;
    peer.join();
    EXPECT_EQ(received, total);
}

TEST(HostName, IsAskedOnceAndKept)
{
    const char *first = Tcl_GetHostName();
    char expected[100];

    ASSERT_NE(first, nullptr);
    ASSERT_EQ(_os2_gethostname(expected, sizeof(expected)), 0);
    EXPECT_STREQ(first, expected);
    // This compares addresses, not text: the second call returns the same stored string.
    EXPECT_EQ(Tcl_GetHostName(), first);
}

} // namespace
