/*
 * dosmod.cpp --
 *
 *	Modules and resources.  A module is an ELF shared object (our build
 *	names them "*.dll"), loaded with dlopen; its handle is the loader's
 *	handle.  A bare name is searched in the executable's directory, then
 *	along OS2_LIBPATH, then LD_LIBRARY_PATH, with ".dll" added when it has
 *	no extension and without regard to case.  Resources are data that a
 *	module records from a constructor with Os2HostAddResource.
 */

#include "dosint.h"
#include "os2host.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <mutex>
#include <unistd.h>

namespace os2dos {

// A module's record of one resource. data points at the memory the module registered and is not
// copied, so it is good only as long as that memory is.
struct Resource {
    HMODULE module;
    ULONG type;
    ULONG name;
    const void *data;
    ULONG size;
};

// A count of 0 in loads marks a handle that is known from a query or a resource record but not
// from a load: it passes KnownModule, yet DosFreeModule refuses it.
static struct {
    std::mutex lock;
    std::map<HMODULE, ULONG> loads;    /* every handle handed out, with its
                                          count of DosLoadModule calls */
    std::vector<Resource> resources;
} moduleState;

static HMODULE MainProgram()
{
    // The static is set once, so repeated calls return one handle and take no further references
    // on the program.
    static HMODULE handle = reinterpret_cast<HMODULE>(dlopen(nullptr, RTLD_NOW));
    return handle;
}

/* Called with the lock held. */
static bool KnownModule(HMODULE module)
{
    // The program is known without an entry in loads, so its handle works before anything has been
    // recorded.
    return module == MainProgram() || moduleState.loads.count(module) != 0;
}

static void RememberModule(HMODULE module)
{
    std::lock_guard<std::mutex> guard(moduleState.lock);
    // emplace leaves an existing entry alone, so a module that was already loaded keeps its count.
    moduleState.loads.emplace(module, 0);
}

// Finds the module that contains an address. With glibc the link_map pointer is also the handle
// that dlopen returns, so the result can be compared with handles in loads. module is set only on
// success.
static bool ModuleAt(const void *address, HMODULE &module, Dl_info &info)
{
    struct link_map *map = nullptr;
    if (address == nullptr ||
            dladdr1(address, &info, reinterpret_cast<void **>(&map), RTLD_DL_LINKMAP) == 0 ||
            map == nullptr) {
        return false;
    }
    module = reinterpret_cast<HMODULE>(map);
    return true;
}

static std::string DirectoryOf(const std::string &path)
{
    std::string::size_type slash = path.find_last_of('/');
    // "/usr/lib/a.dll" gives "/usr/lib", "/a.dll" gives "/", and "a.dll" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

static std::string ExecutablePath()
{
    char path[PATH_MAX];
    // readlink does not terminate the text, so the string is built from the returned length. A
    // failure gives an empty path, which DirectoryOf turns into ".".
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Reads the handle as a link_map, so the module must still be loaded: callers that got the handle
// from outside check it first and hold the lock, which keeps DosFreeModule from unloading it
// meanwhile. When realpath fails, the loader's own name is returned.
static std::string ModulePath(HMODULE module)
{
    if (module == MainProgram()) {
        return ExecutablePath();
    }
    struct link_map *map = reinterpret_cast<struct link_map *>(module);
    char resolved[PATH_MAX];
    if (map->l_name == nullptr || realpath(map->l_name, resolved) == nullptr) {
        return map->l_name != nullptr ? map->l_name : "";
    }
    return resolved;
}

static std::string BaseName(const std::string &path)
{
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/* A module is named by its path, or by its file name with or without the
   extension, in any case. */
static bool ModuleMatches(const std::string &path, const std::string &name,
    const std::string &wantedPath)
{
    // A wanted path is compared exactly, which works because both sides have had their links
    // resolved. Without one, the file "/x/foo.dll" answers to "FOO.DLL" and to "foo"; the stem
    // ends at the first dot, so "libfoo.so.1" answers to "LIBFOO".
    if (!wantedPath.empty()) {
        return path == wantedPath;
    }
    std::string base = BaseName(path);
    std::string stem = base.substr(0, base.find('.'));
    return EqualNoCase(base, name) || EqualNoCase(base, name + ".dll") ||
        EqualNoCase(stem, name);
}

// Carries the request into the dl_iterate_phdr callback of DosQueryModuleHandle and the path of
// the match back out; found stays empty when no module matches.
struct ModuleSearch {
    std::string name;
    std::string wantedPath;
    std::string found;
};

// Builds the list in search order, and FindModuleFile takes the first hit. It is built anew for
// each search, so changes to the environment take effect at the next load.
static std::vector<std::string> LibraryDirectories()
{
    std::vector<std::string> dirs = {DirectoryOf(ExecutablePath())};
    auto addList = [&](const char *list) {
        for (const std::string &element : SplitSearchList(list)) {
            MappedName mapped;
            // An element that starts with "/" is taken as a host path as it stands; others go
            // through MapName, and those that cannot be mapped are left out.
            if (element[0] == '/') {
                dirs.push_back(element);
            } else if (MapName(element.c_str(), mapped) == NO_ERROR) {
                dirs.push_back(mapped.host);
            }
        }
    };
    /* OS2_LIBPATH holds OS/2 directories or host ones. */
    addList(getenv("OS2_LIBPATH"));
    addList(getenv("LD_LIBRARY_PATH"));
    return dirs;
}

static bool FindModuleFile(const std::string &name, std::string &host)
{
    std::string file = name.find('.') == std::string::npos ? name + ".dll" : name;
    for (const std::string &dir : LibraryDirectories()) {
        std::vector<std::string> entries;
        int err;
        // A directory that cannot be read is passed over, so a stale element in a search list does
        // not fail the load.
        if (!ReadDirectory(dir, entries, err)) {
            continue;
        }
        // Sorting makes the choice among spellings independent of directory order: for "Pm.dll",
        // with "PM.DLL" and "pm.dll" present, "PM.DLL" is taken because capitals sort first. An
        // exact spelling wins over both.
        std::sort(entries.begin(), entries.end());
        auto exact = std::find(entries.begin(), entries.end(), file);
        auto match = exact != entries.end() ? exact :
            std::find_if(entries.begin(), entries.end(),
                [&](const std::string &e) { return EqualNoCase(e, file); });
        struct stat st;
        if (match != entries.end()) {
            std::string candidate = dir == "/" ? "/" + *match : dir + "/" + *match;
            // stat follows links, so a link to a regular file counts. If the match is something
            // else, the search goes on with the next directory.
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                host = candidate;
                return true;
            }
        }
    }
    return false;
}

// Checks the file before dlopen sees it, so that a text file or a truncated one is reported as a
// bad format. A file shorter than the ELF header fails the length test.
static bool IsSharedObject(const std::string &host)
{
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    Elf64_Ehdr header;
    ssize_t got = read(fd, &header, sizeof header);
    close(fd);
    return got == static_cast<ssize_t>(sizeof header) &&
        memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_type == ET_DYN;
}

// Cuts the name to fit and always terminates it: size 4 and "FOOBAR" leave "FOO". A null buffer or
// zero size is accepted and nothing is written.
static void FillName(PSZ buffer, ULONG size, const std::string &name)
{
    if (buffer != nullptr && size > 0) {
        size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
        memcpy(buffer, name.c_str(), n);
        buffer[n] = '\0';
    }
}

/* The null handle stands for the program itself. */
static APIRET LookUpResource(HMODULE hmod, ULONG type, ULONG name, Resource &found)
{
    HMODULE module = hmod == NULLHANDLE ? MainProgram() : hmod;
    std::lock_guard<std::mutex> guard(moduleState.lock);
    if (!KnownModule(module)) {
        return ERROR_INVALID_HANDLE;
    }
    for (const Resource &r : moduleState.resources) {
        if (r.module == module && r.type == type && r.name == name) {
            found = r;
            return NO_ERROR;
        }
    }
    return ERROR_INVALID_PARAMETER;
}

// Uses the address of this very function to find the file that holds this code, which may be the
// program or a shared library. Links are resolved before the directory is taken.
std::string LibraryDirectory()
{
    Dl_info info;
    HMODULE self;
    if (!ModuleAt(reinterpret_cast<const void *>(&LibraryDirectory), self, info)) {
        return ".";
    }
    char resolved[PATH_MAX];
    return DirectoryOf(realpath(info.dli_fname, resolved) ? resolved : info.dli_fname);
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname, PHMODULE phmod)
{
    if (pszModname == nullptr || phmod == nullptr || *pszModname == '\0') {
        return ERROR_INVALID_PARAMETER;
    }
    std::string name(pszModname);
    std::string host;
    // A name with a separator or a drive is mapped as a path and never searched for; only a bare
    // name goes through FindModuleFile.
    if (name.find_first_of("\\/:") != std::string::npos) {
        MappedName mapped;
        APIRET rc = MapName(pszModname, mapped);
        struct stat st;
        if (rc == NO_ERROR && (mapped.device || stat(mapped.host.c_str(), &st) != 0 ||
                !S_ISREG(st.st_mode))) {
            rc = ERROR_FILE_NOT_FOUND;
        }
        if (rc != NO_ERROR) {
            FillName(pszName, cbName, name);
            return rc;
        }
        host = mapped.host;
    } else if (!FindModuleFile(name, host)) {
        FillName(pszName, cbName, name);
        return ERROR_FILE_NOT_FOUND;
    }
    if (!IsSharedObject(host)) {
        FillName(pszName, cbName, name);
        return ERROR_BAD_EXE_FORMAT;
    }

    // The lock must not be held here: dlopen runs the module's constructors, and these may call
    // Os2HostAddResource, which takes the same non-recursive mutex. RTLD_NOW makes unresolved
    // functions fail now instead of at their first call, and RTLD_GLOBAL offers the module's
    // symbols to modules loaded later.
    void *handle = dlopen(host.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        /* A missing dependency is named; other failures name the module. */
        const char *error = dlerror();
        std::string text = error != nullptr ? error : "";
        std::string::size_type colon = text.find(':');
        // The loader's message starts with the file it could not open: "libx.so: cannot open
        // shared object file: ..." puts "libx.so" in the caller's buffer.
        if (text.find("cannot open shared object file") != std::string::npos &&
                colon != std::string::npos) {
            FillName(pszName, cbName, text.substr(0, colon));
            return ERROR_FILE_NOT_FOUND;
        }
        FillName(pszName, cbName, name);
        return text.find("undefined symbol") != std::string::npos ?
            ERROR_PROC_NOT_FOUND : ERROR_BAD_EXE_FORMAT;
    }
    std::lock_guard<std::mutex> guard(moduleState.lock);
    // The entry may already exist with count 0, made by a constructor that registered a resource
    // during dlopen; it then becomes 1. Each further load of the module adds one, to be matched by
    // a DosFreeModule.
    moduleState.loads[reinterpret_cast<HMODULE>(handle)]++;
    *phmod = reinterpret_cast<HMODULE>(handle);
    return NO_ERROR;
}

APIRET OS2API DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName, PPFN ppfn)
{
    if (ppfn == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    {
        // The lock covers only the check of the handle and is released before the symbol look-up.
        std::lock_guard<std::mutex> guard(moduleState.lock);
        if (!KnownModule(hmod)) {
            return ERROR_INVALID_HANDLE;
        }
    }
    // Symbols are found by name only, so a nonzero ordinal is refused even when a name is given
    // too.
    if (ordinal != 0) {
        return ERROR_INVALID_ORDINAL;
    }
    if (pszName == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    void *address = dlsym(reinterpret_cast<void *>(hmod), pszName);
    if (address == nullptr) {
        return ERROR_PROC_NOT_FOUND;
    }
    *ppfn = reinterpret_cast<PFN>(address);
    return NO_ERROR;
}

APIRET OS2API DosFreeModule(HMODULE hmod)
{
    std::lock_guard<std::mutex> guard(moduleState.lock);
    auto entry = moduleState.loads.find(hmod);
    // Each successful load allows one free. A handle known only from a query, or already freed as
    // often as it was loaded, is refused, so that references held by others are not dropped.
    if (entry == moduleState.loads.end() || entry->second == 0) {
        return ERROR_INVALID_HANDLE;
    }
    // The path must be taken before dlclose, which may release the link_map that ModulePath reads.
    std::string path = ModulePath(hmod);
    entry->second--;
    dlclose(reinterpret_cast<void *>(hmod));
    if (entry->second > 0) {
        return NO_ERROR;
    }
    /* A module still in the process (linked, or loaded by others) keeps its
       handle and resources. */
    if (void *still = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        return NO_ERROR;
    }
    // The module has left the process, so its records must go too: their data pointers lead into
    // unmapped memory, and the loader may use the same handle value for another module.
    moduleState.loads.erase(entry);
    auto &resources = moduleState.resources;
    resources.erase(std::remove_if(resources.begin(), resources.end(),
        [&](const Resource &r) { return r.module == hmod; }), resources.end());
    return NO_ERROR;
}

APIRET OS2API DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch)
{
    if (pch == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::string path;
    {
        std::lock_guard<std::mutex> guard(moduleState.lock);
        if (!KnownModule(hmod)) {
            return ERROR_INVALID_HANDLE;
        }
        path = ModulePath(hmod);
    }
    std::string name;
    // A path that has no OS/2 form is returned as the host path.
    if (!HostToOs2Name(path, name)) {
        name = path;
    }
    // The name is not cut: 10 characters need cbName of at least 11, and a smaller buffer is left
    // unchanged.
    if (name.size() + 1 > cbName) {
        return ERROR_BUFFER_OVERFLOW;
    }
    memcpy(pch, name.c_str(), name.size() + 1);
    return NO_ERROR;
}

APIRET OS2API DosQueryModuleHandle(PCSZ pszModname, PHMODULE phmod)
{
    if (pszModname == nullptr || phmod == nullptr || *pszModname == '\0') {
        return ERROR_INVALID_PARAMETER;
    }
    std::string name(pszModname);
    std::string wantedPath;
    if (name.find_first_of("\\/:") != std::string::npos) {
        MappedName mapped;
        char resolved[PATH_MAX];
        // Links are resolved because the loaded modules' paths are resolved too before
        // ModuleMatches compares them.
        if (MapName(pszModname, mapped) != NO_ERROR ||
                realpath(mapped.host.c_str(), resolved) == nullptr) {
            return ERROR_MOD_NOT_FOUND;
        }
        wantedPath = resolved;
    }
    // The program is tested apart because the loader lists it with an empty name, which the
    // callback below skips.
    if (ModuleMatches(ExecutablePath(), name, wantedPath)) {
        *phmod = MainProgram();
        return NO_ERROR;
    }
    ModuleSearch search = {name, wantedPath, ""};
    // A nonzero return ends the walk, so the first match in the loader's order is taken. The
    // lambda captures nothing, as a C callback requires, and gets its state through data.
    dl_iterate_phdr([](struct dl_phdr_info *info, size_t, void *data) -> int {
        ModuleSearch *s = static_cast<ModuleSearch *>(data);
        char resolved[PATH_MAX];
        if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0' ||
                realpath(info->dlpi_name, resolved) == nullptr ||
                !ModuleMatches(resolved, s->name, s->wantedPath)) {
            return 0;
        }
        s->found = resolved;
        return 1;
    }, &search);
    if (search.found.empty()) {
        return ERROR_MOD_NOT_FOUND;
    }
    // Turns the path into a handle without loading anything; it fails if the module was unloaded
    // since the walk.
    void *handle = dlopen(search.found.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return ERROR_MOD_NOT_FOUND;
    }
    /* The probe's reference is dropped; the module stays in the process. */
    dlclose(handle);
    // Recorded with count 0 if new, so the handle can be used for look-ups but does not give the
    // caller a right to free it.
    RememberModule(reinterpret_cast<HMODULE>(handle));
    *phmod = reinterpret_cast<HMODULE>(handle);
    return NO_ERROR;
}

APIRET OS2API DosQueryModFromEIP(PHMODULE phMod, PULONG pObjNum, ULONG cbBuf,
    PCHAR pBuf, PULONG pOffset, uintptr_t address)
{
    if (phMod == nullptr || pObjNum == nullptr || pBuf == nullptr || pOffset == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    HMODULE module;
    Dl_info info;
    if (!ModuleAt(reinterpret_cast<const void *>(address), module, info)) {
        return ERROR_INVALID_ADDRESS;
    }
    std::string path = module == MainProgram() ? ExecutablePath() : ModulePath(module);
    std::string base = BaseName(path);
    std::string stem = base.substr(0, base.find('.'));
    // Checked before any output is written, so a buffer that is too small leaves all four results
    // unchanged.
    if (stem.size() + 1 > cbBuf) {
        return ERROR_BUFFER_OVERFLOW;
    }

    /* The object is the loadable segment that holds the address. */
    struct Segment {
        uintptr_t address;
        uintptr_t base;
        ULONG index;
        uintptr_t offset;
        bool found;
    } segment = {address, reinterpret_cast<struct link_map *>(module)->l_addr, 0, 0, false};
    dl_iterate_phdr([](struct dl_phdr_info *info, size_t, void *data) -> int {
        Segment *s = static_cast<Segment *>(data);
        // Modules are told apart by load address, which the link_map and the program header walk
        // both report.
        if (info->dlpi_addr != s->base) {
            return 0;
        }
        ULONG index = 0;
        // Only PT_LOAD segments are counted, from 0. With the module at 0x10000 and its second
        // loadable segment at 0x1000, address 0x11234 gives object 1 and offset 0x234, provided
        // the segment is longer than that.
        for (int i = 0; i < info->dlpi_phnum; i++) {
            const ElfW(Phdr) &ph = info->dlpi_phdr[i];
            if (ph.p_type != PT_LOAD) {
                continue;
            }
            uintptr_t start = info->dlpi_addr + ph.p_vaddr;
            if (s->address >= start && s->address < start + ph.p_memsz) {
                s->index = index;
                s->offset = s->address - start;
                s->found = true;
                return 1;
            }
            index++;
        }
        return 0;
    }, &segment);
    if (!segment.found) {
        // When no segment holds the address, the object stays 0 and the offset is counted from the
        // start of the module's image.
        segment.offset = address - reinterpret_cast<uintptr_t>(info.dli_fbase);
    }
    memcpy(pBuf, stem.c_str(), stem.size() + 1);
    *pObjNum = segment.index;
    *pOffset = static_cast<ULONG>(segment.offset);
    RememberModule(module);
    *phMod = module;
    return NO_ERROR;
}

// Any address inside the module identifies it, so a constructor needs no handle of its own. data
// is kept as a pointer and must stay valid while the record exists; a size of 0 is accepted.
APIRET OS2API Os2HostAddResource(const void *addressInModule, ULONG idType, ULONG idName,
    const void *data, ULONG cb)
{
    if (data == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    HMODULE module;
    Dl_info info;
    if (!ModuleAt(addressInModule, module, info)) {
        return ERROR_INVALID_ADDRESS;
    }
    std::lock_guard<std::mutex> guard(moduleState.lock);
    // Makes the handle known even while dlopen is still running and DosLoadModule has not counted
    // it yet.
    moduleState.loads.emplace(module, 0);
    auto &resources = moduleState.resources;
    // An earlier record with the same type and name is replaced, so a look-up has at most one
    // match for each module, type and name.
    resources.erase(std::remove_if(resources.begin(), resources.end(),
        [&](const Resource &r) {
            return r.module == module && r.type == idType && r.name == idName;
        }), resources.end());
    resources.push_back({module, idType, idName, data, cb});
    return NO_ERROR;
}

APIRET OS2API DosGetResource(HMODULE hmod, ULONG idType, ULONG idName, PPVOID ppb)
{
    Resource resource;
    // A null result pointer is refused before the look-up; resource is filled in, and read, only
    // when rc is NO_ERROR.
    APIRET rc = ppb == nullptr ? ERROR_INVALID_PARAMETER :
        LookUpResource(hmod, idType, idName, resource);
    if (rc == NO_ERROR) {
        *ppb = const_cast<void *>(resource.data);
    }
    return rc;
}

APIRET OS2API DosQueryResourceSize(HMODULE hmod, ULONG idt, ULONG idn, PULONG pulsize)
{
    Resource resource;
    APIRET rc = pulsize == nullptr ? ERROR_INVALID_PARAMETER :
        LookUpResource(hmod, idt, idn, resource);
    if (rc == NO_ERROR) {
        *pulsize = resource.size;
    }
    return rc;
}

// Releases nothing, since the data belongs to the module: it only checks that pb is the start of a
// recorded resource, and the pointer can still be used afterwards.
APIRET OS2API DosFreeResource(PVOID pb)
{
    std::lock_guard<std::mutex> guard(moduleState.lock);
    for (const Resource &r : moduleState.resources) {
        if (r.data == pb) {
            return NO_ERROR;
        }
    }
    return ERROR_INVALID_ADDRESS;
}

OS2_EXTERN_C_END
