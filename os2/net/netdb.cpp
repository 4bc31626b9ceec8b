/*
 * netdb.cpp --
 *
 *	Names and addresses of the runtime's socket library: host and service
 *	entries from the host's resolver (getaddrinfo, getnameinfo), the host
 *	name, dotted addresses and byte order.  Entries are built in storage
 *	of the calling thread, as the calls' interface promises.
 */

#include "netint.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace os2net;

namespace {

// Answers name, address and service lookups in the C structures of the classic socket calls, and
// converts dotted addresses and byte order. Both host calls end in FillHostEntry, which copies the
// result into the thread's HostEntry and points the hostent at that copy. Callers get pointers
// into thread state and must not free them; the next host lookup on the same thread, by name or by
// address, overwrites the previous one.
hostent *FillHostEntry(HostEntry &host, const char *name,
    std::vector<in_addr> addresses)
{
    host.name = name;
    host.addresses = std::move(addresses);
    host.addressList.clear();
    for (in_addr &a : host.addresses) {
        // Points into host.addresses itself, hence the loop by reference; resizing that vector
        // afterwards would leave these pointers dangling.
        host.addressList.push_back(reinterpret_cast<char *>(&a));
    }
    // Callers find the end of the list by this null.
    host.addressList.push_back(nullptr);
    host.entry.h_name = &host.name[0];
    host.entry.h_aliases = host.aliases;
    host.entry.h_addrtype = AF_INET;
    host.entry.h_length = sizeof(in_addr);
    host.entry.h_addr_list = host.addressList.data();
    return &host.entry;
}

bool Contains(const std::vector<in_addr> &list, in_addr a)
{
    for (const in_addr &b : list) {
        if (b.s_addr == a.s_addr) {
            return true;
        }
    }
    return false;
}

}

OS2_EXTERN_C_BEGIN

OS2API struct hostent *_os2_gethostbyname(const char *name)
{
    if (name == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver may repeat each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo *found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0) {
        return nullptr;
    }
    std::vector<in_addr> addresses;
    for (addrinfo *ai = found; ai != nullptr; ai = ai->ai_next) {
        in_addr a = reinterpret_cast<sockaddr_in *>(ai->ai_addr)->sin_addr;
        if (!Contains(addresses, a)) {
            addresses.push_back(a);
        }
    }
    // The canonical name lives in the resolver's list, so it has to be copied before freeaddrinfo.
    const char *official = found->ai_canonname ? found->ai_canonname : name;
    hostent *entry = FillHostEntry(Thread().host, official,
        std::move(addresses));
    freeaddrinfo(found);
    return entry;
}

OS2API struct hostent *_os2_gethostbyaddr(const void *addr, int len,
    int type)
{
    if (addr == nullptr || type != AF_INET || len != int(sizeof(in_addr))) {
        errno = EINVAL;
        return nullptr;
    }
    sockaddr_in sa {};
    sa.sin_family = AF_INET;
    std::memcpy(&sa.sin_addr, addr, sizeof(in_addr));
    char name[NI_MAXHOST];
    // NI_NAMEREQD makes an address without a name fail instead of coming back as digits.
    if (getnameinfo(reinterpret_cast<sockaddr *>(&sa), sizeof(sa), name,
            sizeof(name), nullptr, 0, NI_NAMEREQD) != 0) {
        return nullptr;
    }
    return FillHostEntry(Thread().host, name, {sa.sin_addr});
}

int OS2API _os2_gethostname(char *name, int namelen)
{
    if (name == nullptr || namelen <= 0) {
        errno = EINVAL;
        return -1;
    }
    return gethostname(name, static_cast<size_t>(namelen));
}

OS2API struct servent *_os2_getservbyname(const char *name,
    const char *proto)
{
    if (name == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    ServiceEntry &service = Thread().service;
    servent *result = nullptr;
    // ERANGE means the buffer is too small, so it doubles, 1024 to 2048 and on, and keeps its size
    // for later calls. An unknown service leaves result null.
    while (getservbyname_r(name, proto, &service.entry, service.buffer.data(),
               service.buffer.size(), &result) == ERANGE) {
        service.buffer.resize(service.buffer.size() * 2);
    }
    return result;
}

in_addr_t OS2API _os2_inet_addr(const char *cp)
{
    return cp != nullptr ? inet_addr(cp) : INADDR_NONE;
}

OS2API char *_os2_inet_ntoa(struct in_addr in)
{
    char *dotted = Thread().dotted;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(&in);
    snprintf(dotted, sizeof(Thread().dotted), "%u.%u.%u.%u", b[0], b[1], b[2],
        b[3]);
    return dotted;
}

unsigned short OS2API _os2_htons(unsigned short value)
{
    return htons(value);
}

unsigned short OS2API _os2_ntohs(unsigned short value)
{
    return ntohs(value);
}

OS2_EXTERN_C_END
