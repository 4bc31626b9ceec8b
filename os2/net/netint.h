/*
 * netint.h --
 *
 *	State of the socket library: what each thread's calls leave behind
 *	(the entries of the name calls, the dotted address, the poll list of
 *	select).  Thread() is the calling thread's own state; no other thread
 *	sees it.
 */

#ifndef OS2_NET_NETINT_H
#define OS2_NET_NETINT_H

#include "os2sock.h"

#include <poll.h>
#include <string>
#include <vector>

namespace os2net {

struct HostEntry {
    hostent entry {};
    std::string name;
    std::vector<in_addr> addresses;
    std::vector<char *> addressList;
    char *aliases[1] = {nullptr};
};

struct ServiceEntry {
    servent entry {};
    std::vector<char> buffer = std::vector<char>(1024);
};

struct ThreadState {
    HostEntry host;
    ServiceEntry service;
    char dotted[16] = "";
    std::vector<pollfd> polled;
};

ThreadState &Thread();

}

#endif
