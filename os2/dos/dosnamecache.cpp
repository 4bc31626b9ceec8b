/*
 * dosnamecache.cpp --
 *
 *	The folded names of recently searched directories, so that finding a
 *	name without regard to case costs a hash look-up instead of a read of
 *	the whole directory.  An entry is used only while the directory has the
 *	identity and change time it had when the entry was made or last kept
 *	current; any change by another process moves the change time and the
 *	next look-up reads the directory again.  The stand-in's own creates,
 *	renames and deletes update the entry in place, so that making n files
 *	costs n look-ups, not n reads: the entry takes the directory's new
 *	change time when the mapping of that call had found it current.  For
 *	a name that a current entry holds in no spelling, the directory's
 *	status is the whole look-up: the name as written is the one to use,
 *	and whether it exists is still asked of the file system (an exclusive
 *	create asks it in the same call).
 *
 *	A change by another process that falls between that mapping's status
 *	of the directory and the status taken after our change cannot be told
 *	from ours, since both move the one change time.  A name it removed is
 *	caught, because a twin is confirmed on the file system before it is
 *	used; a name it added is not seen as a twin until the directory changes
 *	again without a note of ours, or the entry has taken more notes than
 *	max(64, its number of names) since it was read, or it is dropped to
 *	make room.  The
 *	host gives no count of a directory's changes that would close this.
 *
 *	Threads: one lock guards the whole cache, and it is held while a
 *	directory is read into it, so a look-up of another thread waits for
 *	that read.
 */

#include "dosint.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace os2dos {

/* Directories kept, and names summed over them, before the least recently
   used are dropped. */
static const size_t MAX_DIRECTORIES = 64;
static const size_t MAX_NAMES = 1u << 20;

struct CachedDirectory {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec ctime = {};
    /* Folded name -> the smallest stored name that folds to it, and how
       many do. */
    struct Stored {
        std::string name;
        unsigned variants = 0;
    };
    std::unordered_map<std::string, Stored> names;
    size_t count = 0;
    bool lost = false;               /* a twin went, or the entry is out
                                        of date: read again */
    size_t notes = 0;                /* own changes since the last read */
    unsigned long long used = 0;
};

struct NameCache {
    std::mutex lock;
    std::unordered_map<std::string, CachedDirectory> dirs;
    size_t names = 0;
    unsigned long long clock = 0;
};

/* Never freed: a process that ends need not take its directories apart. */
static NameCache &cache = *new NameCache;

/* Letters fold as tolower folds them in the locale of the moment; small
   letters, digits and the common punctuation are their own fold in every
   locale, so the usual name asks it for few bytes. */
static bool OwnFold(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
        c == '-';
}

static std::string Fold(const std::string &name)
{
    std::string folded(name);
    for (char &c : folded) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (!OwnFold(byte)) {
            c = static_cast<char>(tolower(byte));
        }
    }
    return folded;
}

static bool SameStamp(const CachedDirectory &dir, const struct stat &st)
{
    return dir.dev == st.st_dev && dir.ino == st.st_ino &&
        dir.ctime.tv_sec == st.st_ctim.tv_sec &&
        dir.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

static void TakeStamp(CachedDirectory &dir, const struct stat &st)
{
    dir.dev = st.st_dev;
    dir.ino = st.st_ino;
    dir.ctime = st.st_ctim;
}

/* A name read from the directory, or made by us where no name of that
   spelling was. */
static void AddName(CachedDirectory &dir, const std::string &name)
{
    CachedDirectory::Stored &stored = dir.names[Fold(name)];
    if (stored.variants > 0 && stored.name == name) {
        return;
    }
    if (stored.variants == 0 || name < stored.name) {
        stored.name = name;
    }
    stored.variants++;
    dir.count++;
    cache.names++;
}

/* Which spellings remain when one of several goes is not kept: the
   directory is read again at its next look-up. */
static void RemoveName(CachedDirectory &dir, const std::string &name)
{
    auto found = dir.names.find(Fold(name));
    if (found == dir.names.end()) {
        return;
    }
    if (found->second.variants > 1) {
        dir.lost = true;
        return;
    }
    if (found->second.name == name) {
        dir.names.erase(found);
        dir.count--;
        cache.names--;
    }
}

static void DropDirectory(std::unordered_map<std::string, CachedDirectory>::iterator at)
{
    cache.names -= at->second.count;
    cache.dirs.erase(at);
}

static void MakeRoom(size_t incoming)
{
    while (!cache.dirs.empty() && (cache.dirs.size() >= MAX_DIRECTORIES ||
            cache.names + incoming > MAX_NAMES)) {
        auto oldest = cache.dirs.begin();
        for (auto at = cache.dirs.begin(); at != cache.dirs.end(); ++at) {
            if (at->second.used < oldest->second.used) {
                oldest = at;
            }
        }
        DropDirectory(oldest);
    }
}

/* Reads the directory into its entry; the stamp is the one taken before
   the read, so that a change during the read shows at the next look-up. */
static CachedDirectory *LoadDirectory(const std::string &hostDir, const struct stat &st)
{
    auto old = cache.dirs.find(hostDir);
    if (old != cache.dirs.end()) {
        DropDirectory(old);
    }
    std::vector<std::string> names;
    int err;
    if (!ReadDirectory(hostDir, names, err)) {
        return nullptr;
    }
    MakeRoom(names.size());
    CachedDirectory &dir = cache.dirs[hostDir];
    TakeStamp(dir, st);
    dir.names.reserve(names.size());
    for (const std::string &name : names) {
        AddName(dir, name);
    }
    return &dir;
}

/* An entry answers for the directory of that status. */
static bool IsCurrent(const CachedDirectory &dir, const struct stat &dirStatus)
{
    return SameStamp(dir, dirStatus) && !dir.lost &&
        dir.notes <= std::max<size_t>(64, dir.count);
}

bool CachedWithout(const std::string &hostDir, const std::string &component)
{
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.dirs.find(hostDir);
    return found != cache.dirs.end() && !found->second.lost &&
        found->second.names.find(Fold(component)) == found->second.names.end();
}

/* An entry found out of date is read again at its next look-up; until
   then names are looked up as written first, as without it. */
bool CurrentWithout(const std::string &hostDir, const struct stat &dirStatus,
    const std::string &component)
{
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.dirs.find(hostDir);
    if (found == cache.dirs.end()) {
        return false;
    }
    if (!IsCurrent(found->second, dirStatus)) {
        found->second.lost = true;
        return false;
    }
    found->second.used = ++cache.clock;
    return found->second.names.find(Fold(component)) == found->second.names.end();
}

bool FindCaseTwin(const std::string &hostDir, const struct stat &dirStatus,
    const std::string &component, std::string &stored)
{
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.dirs.find(hostDir);
    CachedDirectory *dir = nullptr;
    if (found != cache.dirs.end() && IsCurrent(found->second, dirStatus)) {
        dir = &found->second;
    } else {
        dir = LoadDirectory(hostDir, dirStatus);
    }
    if (dir == nullptr) {
        return false;
    }
    dir->used = ++cache.clock;
    auto twin = dir->names.find(Fold(component));
    if (twin == dir->names.end()) {
        return false;
    }
    stored = twin->second.name;
    return true;
}

void ForgetDirectory(const std::string &hostDir)
{
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.dirs.find(hostDir);
    if (found != cache.dirs.end()) {
        DropDirectory(found);
    }
}

enum class EntryChange { ADDED, REMOVED };

/* An entry of ours appeared or went.  The cached directory takes the
   names at once; it takes the directory's new stamp only when the mapping
   of the name found it current just before the change, else the next
   look-up reads the directory again. */
static void NoteChange(const MappedName &name, EntryChange change)
{
    NamesChanged();
    std::string::size_type slash = name.host.find_last_of('/');
    if (!name.foldsCase || name.device || slash == std::string::npos) {
        return;
    }
    std::string parent = slash == 0 ? "/" : name.host.substr(0, slash);
    std::string leaf = name.host.substr(slash + 1);
    std::lock_guard<std::mutex> guard(cache.lock);
    auto found = cache.dirs.find(parent);
    if (found == cache.dirs.end()) {
        return;
    }
    CachedDirectory &dir = found->second;
    if (change == EntryChange::ADDED) {
        AddName(dir, leaf);
    } else {
        RemoveName(dir, leaf);
    }
    struct stat st;
    if (name.parentKnown && SameStamp(dir, name.parent) &&
            stat(parent.c_str(), &st) == 0) {
        TakeStamp(dir, st);
        dir.notes++;
    }
}

void NoteEntryAdded(const MappedName &name)
{
    NoteChange(name, EntryChange::ADDED);
}

void NoteEntryRemoved(const MappedName &name)
{
    NoteChange(name, EntryChange::REMOVED);
}

} // namespace os2dos
