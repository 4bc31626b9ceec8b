/* Names and addresses: host entries by name and by address, the host name,
   services, dotted addresses and byte order. */

#include "os2sock.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Copies the bytes instead of casting, since the list holds plain char pointers with no promise of
// in_addr alignment. The entry must be non-null and have at least one address, so callers check
// the lookup first.
in_addr FirstAddress(const hostent *h)
{
    in_addr a {};
    std::memcpy(&a, h->h_addr_list[0], sizeof(a));
    return a;
}

struct NameCase {
    const char *name;
    const char *address;
};

class HostByName : public testing::TestWithParam<NameCase> {};

TEST_P(HostByName, GivesTheInternetAddress)
{
    hostent *h = _os2_gethostbyname(GetParam().name);
    ASSERT_NE(h, nullptr) << GetParam().name;
    EXPECT_EQ(h->h_addrtype, AF_INET);
    EXPECT_EQ(h->h_length, 4);
    EXPECT_STREQ(inet_ntoa(FirstAddress(h)), GetParam().address);
    EXPECT_NE(h->h_name, nullptr);
    // Stops the test on a null list, because the next line reads its first element.
    ASSERT_NE(h->h_aliases, nullptr);
    EXPECT_EQ(h->h_aliases[0], nullptr);
}

INSTANTIATE_TEST_SUITE_P(Names, HostByName, testing::Values(
    NameCase{"localhost", "127.0.0.1"},
    NameCase{"127.0.0.1", "127.0.0.1"},
    NameCase{"10.1.2.3", "10.1.2.3"},
    NameCase{"255.255.255.255", "255.255.255.255"}));

TEST(HostByNameFailures, UnknownAndMissingNamesFindNothing)
{
    EXPECT_EQ(_os2_gethostbyname("no.such.host.invalid"), nullptr);
    EXPECT_EQ(_os2_gethostbyname(""), nullptr);
    // Cleared so that EINVAL can only come from the call with the null name.
    errno = 0;
    EXPECT_EQ(_os2_gethostbyname(nullptr), nullptr);
    EXPECT_EQ(errno, EINVAL);
}

TEST(HostByAddr, NamesTheLoopbackAddress)
{
    in_addr loopback = {htonl(INADDR_LOOPBACK)};
    hostent *h = _os2_gethostbyaddr(&loopback, 4, AF_INET);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->h_name, "localhost");
    EXPECT_EQ(FirstAddress(h).s_addr, loopback.s_addr);
}

TEST(HostByAddr, RefusesOtherFamiliesAndLengths)
{
    // Each call below spoils one argument and keeps the others valid: the length, then the family,
    // then the pointer.
    in_addr loopback = {htonl(INADDR_LOOPBACK)};
    EXPECT_EQ(_os2_gethostbyaddr(&loopback, 16, AF_INET), nullptr);
    EXPECT_EQ(_os2_gethostbyaddr(&loopback, 4, AF_INET6), nullptr);
    EXPECT_EQ(_os2_gethostbyaddr(nullptr, 4, AF_INET), nullptr);
}

/* Each thread has its own entry: another thread's lookup leaves it alone. */
TEST(HostEntries, BelongToTheirThread)
{
    // The pointer is kept across the other lookup, and the join makes sure that lookup is over.
    // With shared storage the last check would read 10.9.8.7.
    hostent *mine = _os2_gethostbyname("localhost");
    ASSERT_NE(mine, nullptr);
    std::thread other([] { _os2_gethostbyname("10.9.8.7"); });
    other.join();
    EXPECT_STREQ(inet_ntoa(FirstAddress(mine)), "127.0.0.1");
}

TEST(HostName, IsTheHostsName)
{
    char expected[256], name[256];
    ASSERT_EQ(gethostname(expected, sizeof(expected)), 0);
    ASSERT_EQ(_os2_gethostname(name, sizeof(name)), 0);
    EXPECT_STREQ(name, expected);
    // A size of 0 leaves no room even for the terminating null.
    EXPECT_EQ(_os2_gethostname(name, 0), -1);
    EXPECT_EQ(_os2_gethostname(nullptr, 10), -1);
}

TEST(Services, AreFoundByNameAndProtocol)
{
    servent *s = _os2_getservbyname("http", "tcp");
    ASSERT_NE(s, nullptr);
    // The port is stored in network order. On a little-endian host 80 (0x0050) reads as 0x5000
    // until it is swapped.
    EXPECT_EQ(_os2_ntohs(static_cast<unsigned short>(s->s_port)), 80);
    EXPECT_EQ(_os2_getservbyname("no-such-service", "tcp"), nullptr);
    EXPECT_EQ(_os2_getservbyname(nullptr, "tcp"), nullptr);
}

TEST(Dotted, AddressesConvertBothWays)
{
    // The valid broadcast address and the failures share one value, so a caller cannot tell them
    // apart by the result.
    struct {
        const char *text;
        in_addr_t value;
    } cases[] = {
        {"1.2.3.4", htonl(0x01020304)},
        {"127.0.0.1", htonl(INADDR_LOOPBACK)},
        {"255.255.255.255", INADDR_NONE},
        {"bogus", INADDR_NONE},
        {"1.2.3.256", INADDR_NONE},
        {nullptr, INADDR_NONE},
    };
    for (const auto &c : cases) {
        // A null text is printed as a word, since streaming a null char pointer is undefined.
        EXPECT_EQ(_os2_inet_addr(c.text), c.value)
            << (c.text ? c.text : "NULL");
    }
    in_addr a = {htonl(0xC0A80A01)};
    EXPECT_STREQ(_os2_inet_ntoa(a), "192.168.10.1");
    // In this direction the all-ones value is an ordinary address and no error mark.
    a.s_addr = INADDR_NONE;
    EXPECT_STREQ(_os2_inet_ntoa(a), "255.255.255.255");
}

TEST(ByteOrder, SwapsToNetworkOrderAndBack)
{
    EXPECT_EQ(_os2_htons(0x1234), htons(0x1234));
    // Both bytes of 0xBEEF have their top bit set, so a sign extension in either swap would show.
    EXPECT_EQ(_os2_ntohs(_os2_htons(0xBEEF)), 0xBEEF);
}

}
