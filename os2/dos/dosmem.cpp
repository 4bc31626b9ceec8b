/*
 * dosmem.cpp --
 *
 *	Memory objects: private and shared, whole pages from mmap.  The
 *	process is the only one on the desktop, so shared memory is memory of
 *	this process that others may be given; named objects live under
 *	"\SHAREMEM\".
 */

#include "dosint.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace os2dos {

// Describes one block mapped by Allocate, from its creation until DosFreeMem erases the entry.
// flags keeps the caller's flags unchanged, so that DosGiveSharedMem can test OBJ_GIVEABLE later;
// name is empty for private and for unnamed shared blocks.
struct MemoryObject {
    size_t size;
    ULONG flags;
    bool shared;
    std::string name;
};

// The map is keyed by the exact address that mmap returned, so an address inside a block is found
// by neither DosGiveSharedMem nor DosFreeMem.
static struct {
    std::mutex lock;
    std::map<void *, MemoryObject> objects;
} memoryState;

static const ULONG ACCESS_FLAGS = PAG_READ | PAG_WRITE | PAG_EXECUTE;

// Write or execute access also brings read access: PAG_WRITE alone gives PROT_READ | PROT_WRITE.
static int ProtectionOf(ULONG flags)
{
    int protection = PROT_NONE;
    if (flags & PAG_READ) {
        protection |= PROT_READ;
    }
    if (flags & PAG_WRITE) {
        protection |= PROT_READ | PROT_WRITE;
    }
    if (flags & PAG_EXECUTE) {
        protection |= PROT_READ | PROT_EXEC;
    }
    return protection;
}

/* Whether a memory object may be seen by other processes. */
enum class Sharing { PRIVATE, SHARED };

static APIRET Allocate(PPVOID ppb, ULONG cb, ULONG flags, ULONG allowed, Sharing sharing,
    const std::string &name)
{
    bool shared = sharing == Sharing::SHARED;
    // Each caller passes the flags it allows, so OBJ_GIVEABLE is refused from DosAllocMem but
    // accepted from DosAllocSharedMem. At least one access flag is required.
    if (ppb == nullptr || cb == 0 || (flags & ~allowed) != 0 || (flags & ACCESS_FLAGS) == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    void *block = mmap(nullptr, cb, ProtectionOf(flags),
        (shared ? MAP_SHARED : MAP_PRIVATE) | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    std::lock_guard<std::mutex> guard(memoryState.lock);
    memoryState.objects[block] = MemoryObject{cb, flags, shared, name};
    *ppb = block;
    return NO_ERROR;
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag)
{
    return Allocate(ppb, cb, flag, ACCESS_FLAGS | PAG_GUARD | PAG_COMMIT | OBJ_TILE,
        Sharing::PRIVATE, "");
}

APIRET OS2API DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb, ULONG flag)
{
    const ULONG allowed = ACCESS_FLAGS | PAG_GUARD | PAG_COMMIT | OBJ_TILE |
        OBJ_GETTABLE | OBJ_GIVEABLE;
    std::string name;
    if (pszName != nullptr) {
        name = pszName;
        // The prefix is 10 characters long, so 11 is the shortest name that has something after
        // it.
        if (name.size() < 11 || strncasecmp(name.c_str(), "\\SHAREMEM\\", 10) != 0) {
            return ERROR_INVALID_NAME;
        }
        std::lock_guard<std::mutex> guard(memoryState.lock);
        // Blocks without a name cannot match, since name has at least 11 characters here. A name
        // can be used again once DosFreeMem has erased its entry.
        for (const auto &entry : memoryState.objects) {
            if (EqualNoCase(entry.second.name, name)) {
                return ERROR_ALREADY_EXISTS;
            }
        }
    } else if ((flag & (OBJ_GETTABLE | OBJ_GIVEABLE)) == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    return Allocate(ppb, cb, flag, allowed, Sharing::SHARED, name);
}

APIRET OS2API DosGiveSharedMem(PVOID pb, PID pid, ULONG flag)
{
    if ((flag & ~(ACCESS_FLAGS | PAG_GUARD)) != 0 || (flag & ACCESS_FLAGS) == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    {
        std::lock_guard<std::mutex> guard(memoryState.lock);
        auto found = memoryState.objects.find(pb);
        // Unknown, private and non-giveable blocks give the same error, and they give it before
        // the process is looked at.
        if (found == memoryState.objects.end() || !found->second.shared ||
                !(found->second.flags & OBJ_GIVEABLE)) {
            return ERROR_INVALID_ADDRESS;
        }
    }
    /* Only this process shares the desktop: a gift to another is refused. */
    if (pid != static_cast<PID>(getpid())) {
        return ERROR_INVALID_PROCID;
    }
    return NO_ERROR;
}

APIRET OS2API DosFreeMem(PVOID pb)
{
    std::lock_guard<std::mutex> guard(memoryState.lock);
    auto found = memoryState.objects.find(pb);
    if (found == memoryState.objects.end()) {
        return ERROR_INVALID_ADDRESS;
    }
    // The lock is held across both steps: once the pages are gone, mmap may hand the same address
    // to another thread, whose Allocate must not record it until the old entry is erased.
    munmap(pb, found->second.size);
    memoryState.objects.erase(found);
    return NO_ERROR;
}

OS2_EXTERN_C_END
