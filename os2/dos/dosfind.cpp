/*
 * dosfind.cpp --
 *
 *	Directory search.  A search holds the matching names of its directory,
 *	in the order of the file system, and a descriptor of the directory.
 *	Each call takes the status of every entry it hands out during the call,
 *	relative to that descriptor, so that no record is older than the call
 *	that returns it.  For many entries the statuses are taken on the
 *	stand-in's workers at once; DosFindFirst gives them the entries that
 *	its buffer can hold while it is still reading the directory.
 */

#include "dosint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <endian.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace os2dos {

/* Fewer entries than this are taken one by one on the calling thread. */
static const size_t PARALLEL_MIN = 512;
/* Entries per task of the workers. */
static const size_t TASK_ENTRIES = 256;
/* How far ahead a walk in sorted order fetches what it reads next. */
static const size_t PREFETCH_AHEAD = 8;

/* The fields of a record that an entry's status gives, in the record's
   own layout: that of a path's standard information. */
using RecordStatus = FILESTATUS3;
static_assert(offsetof(FILEFINDBUF3, cchName) - offsetof(FILEFINDBUF3, fdateCreation) ==
    sizeof(RecordStatus), "a record's status fields lie together");

/* An entry's status and the call that took it (0: none). */
struct EntryStatus {
    uint64_t call;
    bool present;
    RecordStatus record;
};

/* Names lie end to end in the text of their block, each ending in a null;
   a block is sealed when it is full, and then neither its text nor its
   statuses move again. */
struct NameBlock {
    std::unique_ptr<char[]> text;
    size_t used = 0, capacity = 0;
    std::unique_ptr<EntryStatus[]> statuses;
    size_t count = 0;
};

struct Entry {
    const char *name;           /* once its block is sealed */
    uint32_t length;
    uint32_t offset;            /* in the text of its block */
    EntryStatus *status;        /* once its block is sealed */
};

struct Search {
    std::mutex lock;            /* one call at a time */
    int dirFd = -1;
    std::string dirHost;
    ULONG wanted = 0;
    bool holdsStored = false;   /* the directory holds stored attributes */
    uint64_t call = 1;          /* DosFindFirst's is 1 */
    std::vector<std::unique_ptr<NameBlock>> blocks;
    std::vector<Entry> entries;
    size_t next = 0;

    Search();
    Search(const Search &) = delete;
    Search &operator=(const Search &) = delete;
    ~Search();

    void CloseDirectory()
    {
        if (dirFd >= 0) {
            close(dirFd);
            dirFd = -1;
        }
    }
};

static struct {
    std::mutex lock;
    std::map<HDIR, std::shared_ptr<Search>> searches;
    HDIR lastHandle = HDIR_SYSTEM;
} findState;

/* The byte each byte folds to: tolower's answer where the drive folds
   case, the byte itself where it does not. */
struct FoldTable {
    unsigned char to[256];

    explicit FoldTable(bool fold)
    {
        for (int c = 0; c < 256; c++) {
            to[c] = static_cast<unsigned char>(fold ? tolower(c) : c);
        }
    }
    unsigned char operator()(char c) const { return to[static_cast<unsigned char>(c)]; }
};

static bool MatchWildcards(const char *pattern, const char *name, const FoldTable &fold)
{
    for (; *pattern != '\0'; pattern++, name++) {
        if (*pattern == '*') {
            while (*++pattern == '*') {
            }
            if (*pattern == '\0') {
                return true;
            }
            for (const char *rest = name; *rest != '\0'; rest++) {
                if (MatchWildcards(pattern, rest, fold)) {
                    return true;
                }
            }
            return false;
        }
        if (*name == '\0' || (*pattern != '?' && fold(*pattern) != fold(*name))) {
            return false;
        }
    }
    return *name == '\0';
}

/* OS/2 lets "x.*" match a name without any extension as well. */
static bool MatchName(const std::string &pattern, const char *name, const FoldTable &fold)
{
    if (MatchWildcards(pattern.c_str(), name, fold)) {
        return true;
    }
    size_t n = pattern.size();
    return n >= 2 && pattern.compare(n - 2, 2, ".*") == 0 &&
        strchr(name, '.') == nullptr &&
        MatchWildcards(pattern.substr(0, n - 2).c_str(), name, fold);
}

/* The may-have rule: directories, hidden and system entries only when
   asked, and every must-have attribute present. */
static bool AttributesAllow(ULONG wanted, ULONG attributes)
{
    ULONG mayHave = wanted & 0xFF;
    ULONG mustHave = (wanted >> 8) & 0xFF;
    ULONG onlyWhenAsked = FILE_DIRECTORY | FILE_HIDDEN | FILE_SYSTEM;
    if (attributes & onlyWhenAsked & ~mayHave) {
        return false;
    }
    return (attributes & mustHave) == mustHave;
}

/* The bytes of an entry's record, aligned to 4 as records are packed. */
static size_t RecordSize(uint32_t length)
{
    return (offsetof(FILEFINDBUF3, achName) + length + 1 + 3) & ~static_cast<size_t>(3);
}

/* A descriptor of the search's directory for one task: a thread of its
   own, since every call on a descriptor that several threads share counts
   references on one record of the kernel. */
struct TaskDirectory {
    int own, fd;

    explicit TaskDirectory(const Search &search)
        : own(openat(search.dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
          fd(own >= 0 ? own : search.dirFd)
    {
    }
    ~TaskDirectory()
    {
        if (own >= 0) {
            close(own);
        }
    }
};

static void TakeStatus(const Search &search, int dirFd, const char *name,
    EntryStatus &status, uint64_t call)
{
    struct stat st;
    status.call = call;
    status.present = fstatat(dirFd, name, &st, 0) == 0 ||
        fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!status.present) {
        return;
    }
    ULONG stored = search.holdsStored ? StoredAttributes(ChildPath(search.dirHost, name)) : 0;
    FillStatus(status.record, st, stored);
}

/* ---- Reading the directory.  The names are kept in blocks; the workers
   may take the statuses of a sealed block's entries while the reading goes
   on. */

struct Reading {
    Search &search;
    WorkBatch *batch;           /* null: no statuses taken ahead */
    size_t room;                /* bytes of records the call can return */
    size_t countLeft;           /* records the call can return */
    size_t sealed = 0;          /* entries whose block is sealed */
    size_t blocksAhead = 0;     /* blocks given to the workers */

    void Add(const char *name, size_t length)
    {
        if (search.blocks.empty() || search.entries.size() - sealed >= TASK_ENTRIES) {
            Seal();
            search.blocks.push_back(std::make_unique<NameBlock>());
        }
        NameBlock &block = *search.blocks.back();
        if (block.used + length + 1 > block.capacity) {
            size_t capacity = std::max(block.used + length + 1,
                std::max(2 * block.capacity, TASK_ENTRIES * 24));
            std::unique_ptr<char[]> text(new char[capacity]);
            if (block.used > 0) {
                memcpy(text.get(), block.text.get(), block.used);
            }
            block.text = std::move(text);
            block.capacity = capacity;
        }
        search.entries.push_back({nullptr, static_cast<uint32_t>(length),
            static_cast<uint32_t>(block.used), nullptr});
        memcpy(block.text.get() + block.used, name, length + 1);
        block.used += length + 1;
    }

    /* Seals the last block.  While all that was read would fit in the
       records of this call, the sealed blocks go to the workers once they
       hold enough entries. */
    void Seal()
    {
        size_t end = search.entries.size();
        if (sealed == end) {
            return;
        }
        NameBlock &block = *search.blocks.back();
        block.count = end - sealed;
        block.statuses.reset(new EntryStatus[block.count]);
        for (size_t i = sealed; i < end; i++) {
            Entry &entry = search.entries[i];
            entry.name = block.text.get() + entry.offset;
            entry.status = &block.statuses[i - sealed];
            entry.status->call = 0;
            size_t size = RecordSize(entry.length);
            if (batch != nullptr && size <= room && countLeft > 0) {
                room -= size;
                countLeft--;
            } else {
                batch = nullptr;
            }
        }
        sealed = end;
        if (batch == nullptr || end < PARALLEL_MIN) {
            return;
        }
        for (; blocksAhead < search.blocks.size(); blocksAhead++) {
            NameBlock *own = search.blocks[blocksAhead].get();
            const Search *of = &search;
            uint64_t call = search.call;
            batch->Add([of, own, call] {
                TaskDirectory dir(*of);
                const char *name = own->text.get();
                for (size_t i = 0; i < own->count; i++) {
                    TakeStatus(*of, dir.fd, name, own->statuses[i], call);
                    name += strlen(name) + 1;
                }
            });
        }
    }
};

/* The first 16 bytes of a folded name, in an order that compares as the
   bytes do. */
struct SortKey {
    uint64_t high, low;
    uint32_t index;
};

/* The large arrays of a search are kept for the thread's next search, up
   to KEEP_MAX elements each, so that searching a large directory again
   maps no new memory: while the workers run, every unmapping makes each
   processor that runs one of them drop its address translations. */
static const size_t KEEP_MAX = 1 << 16;

/* Set when the thread's kept arrays are gone, as the thread ends (a search
   may still end after that, as the tables of the process are destroyed). */
static thread_local bool keptGone = false;

static thread_local struct Kept {
    std::vector<Entry> entries, sorted;
    std::vector<SortKey> keys, other;

    ~Kept() { keptGone = true; }
} kept;

template <class T>
static std::vector<T> TakeArray(std::vector<T> &spare)
{
    std::vector<T> taken;
    if (!keptGone) {
        taken.swap(spare);
        taken.clear();
    }
    return taken;
}

template <class T>
static void KeepArray(std::vector<T> &spare, std::vector<T> &array)
{
    if (!keptGone && array.capacity() <= KEEP_MAX && array.capacity() > spare.capacity()) {
        array.clear();
        spare.swap(array);
    }
}

Search::Search() : entries(TakeArray(kept.entries))
{
}

Search::~Search()
{
    CloseDirectory();
    KeepArray(kept.entries, entries);
}

static SortKey KeyOf(const Entry &entry, uint32_t index, const FoldTable &fold)
{
    unsigned char bytes[16] = {};
    uint32_t n = std::min<uint32_t>(entry.length, 16);
    for (uint32_t i = 0; i < n; i++) {
        bytes[i] = fold(entry.name[i]);
    }
    uint64_t high, low;
    memcpy(&high, bytes, 8);
    memcpy(&low, bytes + 8, 8);
    return {be64toh(high), be64toh(low), index};
}

static int CompareBytes(const char *a, uint32_t aLength, const char *b, uint32_t bLength,
    const FoldTable &fold)
{
    uint32_t n = std::min(aLength, bLength);
    for (uint32_t i = 0; i < n; i++) {
        if (fold(a[i]) != fold(b[i])) {
            return fold(a[i]) < fold(b[i]) ? -1 : 1;
        }
    }
    return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
}

/* The order of two names whose keys are equal: the folded rest, then the
   exact bytes. */
static bool TieBefore(const Entry &x, const Entry &y, const FoldTable &fold)
{
    static const FoldTable exact(false);
    int order = x.length > 16 && y.length > 16 ?
        CompareBytes(x.name + 16, x.length - 16, y.name + 16, y.length - 16, fold) :
        CompareBytes(x.name, x.length, y.name, y.length, fold);
    if (order == 0) {
        order = CompareBytes(x.name, x.length, y.name, y.length, exact);
    }
    return order < 0;
}

/* Sorts the keys by (high, low), stably, one byte at a time from the last;
   bytes that all keys share are passed over. */
static void RadixSort(std::vector<SortKey> &keys, std::vector<SortKey> &other)
{
    uint64_t differHigh = 0, differLow = 0;
    for (const SortKey &key : keys) {
        differHigh |= key.high ^ keys[0].high;
        differLow |= key.low ^ keys[0].low;
    }
    other.resize(keys.size());
    auto pass = [&](uint64_t SortKey::*part, int shift) {
        size_t count[256] = {};
        for (const SortKey &key : keys) {
            count[(key.*part >> shift) & 0xFF]++;
        }
        size_t start = 0;
        for (size_t &n : count) {
            size_t here = n;
            n = start;
            start += here;
        }
        for (const SortKey &key : keys) {
            other[count[(key.*part >> shift) & 0xFF]++] = key;
        }
        keys.swap(other);
    };
    for (int shift = 0; shift < 64; shift += 8) {
        if ((differLow >> shift) & 0xFF) {
            pass(&SortKey::low, shift);
        }
    }
    for (int shift = 0; shift < 64; shift += 8) {
        if ((differHigh >> shift) & 0xFF) {
            pass(&SortKey::high, shift);
        }
    }
}

/* Orders the entries from the first to sort on as HPFS does: without
   regard to case where the drive folds case, the exact bytes deciding
   between twins; elsewhere by their bytes. */
static void SortEntries(Search &search, size_t first, const FoldTable &fold)
{
    std::vector<Entry> &entries = search.entries;
    size_t count = entries.size() - first;
    if (count < 2) {
        return;
    }
    std::vector<SortKey> keys = TakeArray(kept.keys);
    keys.reserve(count);
    for (size_t i = first; i < entries.size(); i++) {
        keys.push_back(KeyOf(entries[i], static_cast<uint32_t>(i), fold));
    }
    auto sameKey = [](const SortKey &a, const SortKey &b) {
        return a.high == b.high && a.low == b.low;
    };
    auto tieBefore = [&](const SortKey &a, const SortKey &b) {
        return TieBefore(entries[a.index], entries[b.index], fold);
    };
    if (count >= 64) {
        std::vector<SortKey> other = TakeArray(kept.other);
        RadixSort(keys, other);
        KeepArray(kept.other, other);
        for (size_t i = 0; i < count; ) {
            size_t j = i + 1;
            while (j < count && sameKey(keys[i], keys[j])) {
                j++;
            }
            if (j - i > 1) {
                std::sort(keys.begin() + i, keys.begin() + j, tieBefore);
            }
            i = j;
        }
    } else {
        std::sort(keys.begin(), keys.end(), [&](const SortKey &a, const SortKey &b) {
            if (a.high != b.high) {
                return a.high < b.high;
            }
            if (a.low != b.low) {
                return a.low < b.low;
            }
            return tieBefore(a, b);
        });
    }
    std::vector<Entry> sorted = TakeArray(kept.sorted);
    sorted.reserve(entries.size());
    sorted.insert(sorted.end(), entries.begin(), entries.begin() + first);
    for (size_t i = 0; i < keys.size(); i++) {
        if (i + PREFETCH_AHEAD < keys.size()) {
            __builtin_prefetch(&entries[keys[i + PREFETCH_AHEAD].index]);
        }
        sorted.push_back(entries[keys[i].index]);
    }
    entries.swap(sorted);
    KeepArray(kept.sorted, sorted);
    KeepArray(kept.keys, keys);
}

/* Reads the names of the search specification's directory that match its
   pattern.  While it reads, the entries that the first call's records can
   hold (room bytes, count records) have their statuses taken in batch. */
static APIRET CollectEntries(PCSZ spec, ULONG wanted, Search &search, WorkBatch &batch,
    size_t room, size_t count)
{
    std::string text(spec);
    std::string::size_type cut = text.find_last_of("\\/:");
    std::string dirPart = cut == std::string::npos ? "" : text.substr(0, cut + 1);
    std::string pattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (pattern.empty()) {
        return ERROR_NO_MORE_FILES;
    }
    if (dirPart.size() > 1 && (dirPart.back() == '\\' || dirPart.back() == '/') &&
            dirPart[dirPart.size() - 2] != ':') {
        dirPart.pop_back();
    }
    MappedName dir;
    APIRET rc = MapName(dirPart.empty() ? "." : dirPart.c_str(), dir);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (dir.device) {
        return ERROR_PATH_NOT_FOUND;
    }
    search.dirFd = open(dir.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (search.dirFd < 0) {
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
    search.dirHost = dir.host;
    search.wanted = wanted;
    search.holdsStored = DirectoryHoldsStored(search.dirFd);
    FoldTable fold(dir.foldsCase);
    Reading reading{search, &batch, room, count};
    /* "." and ".." come first, below a drive's root. */
    if (!dir.components.empty()) {
        for (const char *dot : {".", ".."}) {
            if (MatchName(pattern, dot, fold)) {
                reading.Add(dot, strlen(dot));
            }
        }
    }
    size_t dots = search.entries.size();
    int err;
    bool read = ReadEntries(search.dirFd, err, [&](const char *name, size_t length) {
        if (MatchName(pattern, name, fold)) {
            reading.Add(name, length);
        }
    });
    reading.Seal();
    if (!read) {
        return err == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
    /* In the process's own descriptor directories the search's descriptor
       is no entry. */
    struct statfs fs;
    if (fstatfs(search.dirFd, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC) {
        std::string own = std::to_string(search.dirFd);
        search.entries.erase(std::remove_if(search.entries.begin() + dots,
            search.entries.end(), [&](const Entry &e) { return own == e.name; }),
            search.entries.end());
    }
    SortEntries(search, dots, fold);
    return NO_ERROR;
}

/* Takes the statuses of the entries from the cursor on that this call may
   still return: at once on the workers when they are many, else the
   cursor's own. */
static void TakeStatuses(Search &search, size_t room, size_t count)
{
    const std::vector<Entry> &entries = search.entries;
    size_t end = search.next;
    while (end < entries.size() && count > 0 && entries[end].status->call != search.call) {
        size_t size = RecordSize(entries[end].length);
        if (size > room) {
            break;
        }
        room -= size;
        count--;
        end++;
    }
    if (end - search.next < PARALLEL_MIN) {
        const Entry &entry = entries[search.next];
        TakeStatus(search, search.dirFd, entry.name, *entry.status, search.call);
        return;
    }
    /* The entries stay where they are until the batch is finished. */
    WorkBatch batch;
    for (size_t from = search.next; from < end; from += TASK_ENTRIES) {
        const Entry *first = entries.data() + from;
        size_t n = std::min(end - from, TASK_ENTRIES);
        const Search *of = &search;
        uint64_t call = search.call;
        batch.Add([of, first, n, call] {
            TaskDirectory dir(*of);
            for (size_t i = 0; i < n; i++) {
                TakeStatus(*of, dir.fd, first[i].name, *first[i].status, call);
            }
        });
    }
    batch.Finish();
}

/* Packs entries from the cursor on; records are aligned to 4 bytes. */
static APIRET PackEntries(Search &search, PVOID buffer, ULONG cbBuf, PULONG pcount)
{
    ULONG wanted = *pcount;
    ULONG packed = 0;
    size_t offset = 0;
    FILEFINDBUF3 *previous = nullptr;
    char *base = static_cast<char *>(buffer);
    while (packed < wanted && search.next < search.entries.size()) {
        const Entry &entry = search.entries[search.next];
        /* The entries are in the order of the file system, their names and
           statuses in the order they were read. */
        if (search.next + PREFETCH_AHEAD < search.entries.size()) {
            const Entry &ahead = search.entries[search.next + PREFETCH_AHEAD];
            __builtin_prefetch(ahead.status);
            __builtin_prefetch(ahead.name);
        }
        /* The last record's padding may end past the buffer. */
        if (entry.status->call != search.call) {
            TakeStatuses(search, offset < cbBuf ? cbBuf - offset : 0, wanted - packed);
        }
        const EntryStatus &status = *entry.status;
        if (!status.present || !AttributesAllow(search.wanted, status.record.attrFile)) {
            search.next++;
            continue;
        }
        size_t size = offsetof(FILEFINDBUF3, achName) + entry.length + 1;
        if (offset + size > cbBuf) {
            break;
        }
        FILEFINDBUF3 *record = reinterpret_cast<FILEFINDBUF3 *>(base + offset);
        record->oNextEntryOffset = 0;
        memcpy(&record->fdateCreation, &status.record, sizeof status.record);
        record->cchName = static_cast<UCHAR>(entry.length);
        memcpy(record->achName, entry.name, entry.length + 1);
        if (previous != nullptr) {
            previous->oNextEntryOffset =
                static_cast<ULONG>(reinterpret_cast<char *>(record) -
                    reinterpret_cast<char *>(previous));
        }
        previous = record;
        offset = (offset + size + 3) & ~static_cast<size_t>(3);
        search.next++;
        packed++;
    }
    if (search.next >= search.entries.size()) {
        search.CloseDirectory();
    }
    if (packed == 0) {
        return search.next < search.entries.size() ? ERROR_BUFFER_OVERFLOW :
            ERROR_NO_MORE_FILES;
    }
    *pcount = packed;
    return NO_ERROR;
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute,
    PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel)
{
    if (pszFileSpec == nullptr || phdir == nullptr || pfindbuf == nullptr ||
            pcFileNames == nullptr || *pcFileNames == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (ulInfoLevel != FIL_STANDARD) {
        return ERROR_INVALID_LEVEL;
    }
    HDIR handle = *phdir;
    if (handle != HDIR_CREATE && handle != HDIR_SYSTEM) {
        std::lock_guard<std::mutex> guard(findState.lock);
        if (findState.searches.count(handle) == 0) {
            return ERROR_INVALID_HANDLE;
        }
    }

    auto search = std::make_shared<Search>();
    APIRET rc;
    {
        WorkBatch batch;
        rc = CollectEntries(pszFileSpec, flAttribute, *search, batch, cbBuf, *pcFileNames);
        batch.Finish();
    }
    if (rc == NO_ERROR) {
        rc = PackEntries(*search, pfindbuf, cbBuf, pcFileNames);
    }

    /* A failed search holds no handle; a reused handle is left empty. */
    std::lock_guard<std::mutex> guard(findState.lock);
    if (rc != NO_ERROR) {
        if (handle != HDIR_CREATE) {
            findState.searches[handle] = std::make_shared<Search>();
        }
        return rc;
    }
    if (handle == HDIR_CREATE) {
        do {
            findState.lastHandle = findState.lastHandle >= 0x7FFFFFFF ?
                HDIR_SYSTEM + 1 : findState.lastHandle + 1;
        } while (findState.searches.count(findState.lastHandle) != 0);
        handle = findState.lastHandle;
    }
    findState.searches[handle] = std::move(search);
    *phdir = handle;
    return NO_ERROR;
}

APIRET OS2API DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf,
    PULONG pcFilenames)
{
    std::shared_ptr<Search> search;
    {
        std::lock_guard<std::mutex> guard(findState.lock);
        auto found = findState.searches.find(hDir);
        if (found == findState.searches.end()) {
            return ERROR_INVALID_HANDLE;
        }
        search = found->second;
    }
    if (pfindbuf == nullptr || pcFilenames == nullptr || *pcFilenames == 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(search->lock);
    search->call++;
    return PackEntries(*search, pfindbuf, cbfindbuf, pcFilenames);
}

APIRET OS2API DosFindClose(HDIR hDir)
{
    if (hDir == HDIR_CREATE) {
        return NO_ERROR;
    }
    std::lock_guard<std::mutex> guard(findState.lock);
    return findState.searches.erase(hDir) != 0 ? NO_ERROR : ERROR_INVALID_HANDLE;
}

OS2_EXTERN_C_END
