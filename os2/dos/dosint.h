/*
 * dosint.h --
 *
 *	Internal interface between the control-program families: the drive
 *	table, the mapping of OS/2 names onto host paths, directory reading,
 *	file status records and the translation of host errors.
 *
 *	Threads: everything here may be called from any thread.  The drive
 *	table is read and changed under its own lock; a mapping copies the view
 *	of its drive once, so a current directory changed by another thread
 *	meanwhile is seen by the next mapping.  The folded-name cache has one
 *	lock, held while a directory is read into it.  The mapping kept for the
 *	next call and the last date conversion belong to the calling thread;
 *	a change of names made by any thread voids every thread's kept mapping.
 *	The workers have one lock for their queue of tasks.  The rest keeps no
 *	state.
 */

#ifndef OS2_DOS_DOSINT_H
#define OS2_DOS_DOSINT_H

#include "bsedos.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace os2dos {

/* ---- Errors (doserror.cpp). */

APIRET ErrorFromErrno(int err);
/* Like ErrorFromErrno, but a missing name gives 2 when its directory exists
   and 3 when a directory on the way is missing. */
APIRET ErrorFromErrnoAt(int err, const std::string &hostPath);

/* ---- Search lists and program names (dossearch.cpp, which CMD compiles
   too). */

/* The directories of a search list in OS/2 form ("C:\\bin;D:/lib") or in
   host form ("/bin:/usr/lib"), or mixed. */
std::vector<std::string> SplitSearchList(const char *list);
/* The last component of the name has a dot. */
bool HasExtension(const std::string &name);
bool EndsWithNoCase(const std::string &text, const char *tail);
/* A program name with ".EXE" also stands for the host program without it;
   one without an extension also finds the file with ".EXE". */
bool EndsWithExe(const std::string &name);
#define OS2_PROGRAM_SUFFIX ".EXE"

/* ---- Code page 850 (doscp.cpp). */

/* The character (Unicode) of a byte, and the byte of a character, or 0
   when code page 850 has none. */
ULONG UnicodeFromCp850(ULONG byte);
ULONG Cp850FromUnicode(ULONG ch);

/* ---- Drives (dosdrive.cpp). */

struct DriveView {
    std::string root;                /* host directory of the drive root */
    std::string fsName;              /* "HPFS", "FAT", ... */
    std::vector<std::string> dir;    /* current directory, stored case */
};

ULONG CurrentDrive();
/* A name from the root needs no current directory. */
enum class ViewPart { ROOT, WITH_DIRECTORY };
bool GetDriveView(ULONG drive, DriveView &view,
    ViewPart part = ViewPart::WITH_DIRECTORY);
/* FAT, HPFS, NTFS and VINES drives find names without regard to case. */
bool FsFoldsCase(const std::string &fsName);
/* The OS/2 name of a host path: drive whose root is the longest prefix. */
bool HostToOs2Name(const std::string &hostPath, std::string &os2Name);
std::string HostJoin(const std::string &root,
    const std::vector<std::string> &components);

/* ---- Names (dospath.cpp). */

/* What the mapping of a name found on the host, so that the call need not
   ask again. */
enum class HostLookup {
    UNKNOWN,          /* not looked at */
    PRESENT,          /* status holds the name's lstat */
    MISSING,          /* the name is absent, its directory exists */
    PATH_MISSING,     /* a directory on the way is absent */
    NO_TWIN           /* its directory exists and stores no other spelling
                         of it; whether this one exists was not asked */
};

struct MappedName {
    ULONG drive = 0;
    std::vector<std::string> components;  /* below the drive root */
    std::string host;
    bool device = false;                  /* the null device */
    bool foldsCase = false;
    HostLookup lookup = HostLookup::UNKNOWN;
    struct stat status = {};
    bool parentKnown = false;             /* parent: lstat of the directory */
    struct stat parent = {};              /* the last component was sought in */
};

APIRET MapName(PCSZ name, MappedName &out);
std::string Os2FullName(const MappedName &name);
/* The status of a mapped name with links followed, as stat(2) gives it:
   from the mapping where it saw the name, else asked anew. */
int MappedStatus(const MappedName &name, struct stat &st);
/* ErrorFromErrnoAt for a mapped name, from what the mapping saw. */
APIRET MappedError(const MappedName &name, int err);
/* A mapping that FIL_QUERYFULLNAME made, kept for the next call of the
   same thread on that full name, so that an operation maps its name once;
   any change of names by the stand-in voids it. */
void KeepMapping(std::string fullName, MappedName name);
void NamesChanged();

/* ---- Folded names of directories (dosnamecache.cpp). */

/* The stored name under which a directory holds a name that differs only
   in case; dirStatus is the directory's lstat, just taken. */
bool FindCaseTwin(const std::string &hostDir, const struct stat &dirStatus,
    const std::string &component, std::string &stored);
/* Whether the cache holds the directory without any spelling of the
   component, as last read or kept; and whether it still does for
   dirStatus, the directory's status just taken. */
bool CachedWithout(const std::string &hostDir, const std::string &component);
bool CurrentWithout(const std::string &hostDir, const struct stat &dirStatus,
    const std::string &component);
void ForgetDirectory(const std::string &hostDir);
/* The stand-in's own changes of a directory's entries. */
void NoteEntryAdded(const MappedName &name);
void NoteEntryRemoved(const MappedName &name);

/* Entries of a directory without "." and "..", read with getdents64 (the
   C library's readdir may be displaced by a module of the process). */
bool ReadDirectory(const std::string &hostDir,
    std::vector<std::string> &names, int &err);
/* The same from a directory descriptor: take is given each name and its
   length, the name still in the buffer of the read. */
bool ReadEntries(int fd, int &err,
    const std::function<void(const char *, size_t)> &take);
bool EqualNoCase(const std::string &a, const std::string &b);
/* The host path of an entry of a host directory. */
std::string ChildPath(const std::string &dir, const std::string &name);

/* ---- File status records (dosfile.cpp). */

ULONG AttributesFromMode(mode_t mode);
void DateTimeFromHost(time_t when, FDATE &date, FTIME &time);

/* The attributes the host has no bits for (hidden, system, archived) are
   kept in an extended attribute of the file; -1 for a descriptor means
   "by name". */
ULONG StoredAttributes(const std::string &host, int fd = -1);
APIRET StoreAttributes(const std::string &host, ULONG attributes);
/* Whether entries of the directory may hold stored attributes. */
bool DirectoryHoldsStored(int dirFd);

/* A size as a record's field holds it: a 32-bit field at most 0xFFFFFFFF. */
template <class Field>
Field SizeField(int64_t size)
{
    if (sizeof(Field) < sizeof(int64_t) && size > 0xFFFFFFFF) {
        return static_cast<Field>(0xFFFFFFFFu);
    }
    return static_cast<Field>(size);
}

/* Dates, sizes and attributes of a standard record (32- or 64-bit sizes). */
template <class Record>
void FillStatus(Record &rec, const struct stat &st, ULONG stored)
{
    DateTimeFromHost(st.st_mtime, rec.fdateLastWrite, rec.ftimeLastWrite);
    rec.fdateCreation = rec.fdateLastWrite;
    rec.ftimeCreation = rec.ftimeLastWrite;
    DateTimeFromHost(st.st_atime, rec.fdateLastAccess, rec.ftimeLastAccess);
    rec.cbFile = SizeField<decltype(rec.cbFile)>(st.st_size);
    rec.cbFileAlloc = SizeField<decltype(rec.cbFileAlloc)>(int64_t(st.st_blocks) * 512);
    rec.attrFile = AttributesFromMode(st.st_mode) | stored;
}

/* ---- Tasks run on a few threads at once (dosworkers.cpp). */

/* The tasks one call hands to the stand-in's workers.  Finish runs on the
   calling thread every task no worker has taken yet and returns when all
   have ended; a batch is finished before it is destroyed.  A batch that
   was given no task costs nothing. */
class WorkBatch {
public:
    WorkBatch() = default;
    WorkBatch(const WorkBatch &) = delete;
    WorkBatch &operator=(const WorkBatch &) = delete;
    ~WorkBatch() { Finish(); }
    void Add(std::function<void()> run);
    void Finish();

    size_t outstanding = 0;     /* under the workers' lock */
private:
    bool used = false;          /* the calling thread's own */
};

/* ---- Modules (dosmod.cpp). */

/* The directory of the stand-in library, where the build puts every
   deliverable (the command interpreter too). */
std::string LibraryDirectory();

} // namespace os2dos

#endif /* OS2_DOS_DOSINT_H */
