/*
 * dosint.h --
 *
 *	Internal interface between the control-program families: the drive
 *	table, the mapping of OS/2 names onto host paths, directory reading,
 *	file status records and the translation of host errors.
 */

#ifndef OS2_DOS_DOSINT_H
#define OS2_DOS_DOSINT_H

#include "bsedos.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <vector>

namespace os2dos {

/* ---- Errors (doserror.cpp). */

APIRET errorFromErrno(int err);
/* Like errorFromErrno, but a missing name gives 2 when its directory exists
   and 3 when a directory on the way is missing. */
APIRET errorFromErrnoAt(int err, const std::string &hostPath);

/* ---- Search lists and program names (dossearch.cpp, which CMD compiles
   too). */

/* The directories of a search list in OS/2 form ("C:\\bin;D:/lib") or in
   host form ("/bin:/usr/lib"), or mixed. */
std::vector<std::string> splitSearchList(const char *list);
/* The last component of the name has a dot. */
bool hasExtension(const std::string &name);
bool endsWithNoCase(const std::string &text, const char *tail);
/* A program name with ".EXE" also stands for the host program without it;
   one without an extension also finds the file with ".EXE". */
bool endsWithExe(const std::string &name);
#define OS2_PROGRAM_SUFFIX ".EXE"

/* ---- Code page 850 (doscp.cpp). */

/* The character (Unicode) of a byte, and the byte of a character, or 0
   when code page 850 has none. */
ULONG unicodeFromCp850(ULONG byte);
ULONG cp850FromUnicode(ULONG ch);

/* ---- Drives (dosdrive.cpp). */

struct DriveView {
    std::string root;                /* host directory of the drive root */
    std::string fsName;              /* "HPFS", "FAT", ... */
    std::vector<std::string> dir;    /* current directory, stored case */
};

ULONG currentDrive();
bool driveView(ULONG drive, DriveView &view);
/* FAT, HPFS, NTFS and VINES drives find names without regard to case. */
bool fsFoldsCase(const std::string &fsName);
/* The OS/2 name of a host path: drive whose root is the longest prefix. */
bool hostToOs2Name(const std::string &hostPath, std::string &os2Name);
std::string hostJoin(const std::string &root,
    const std::vector<std::string> &components);

/* ---- Names (dospath.cpp). */

/* What the mapping of a name found on the host, so that the call need not
   ask again. */
enum class HostLookup {
    unknown,          /* not looked at */
    present,          /* status holds the name's lstat */
    missing,          /* the name is absent, its directory exists */
    pathMissing       /* a directory on the way is absent */
};

struct MappedName {
    ULONG drive = 0;
    std::vector<std::string> components;  /* below the drive root */
    std::string host;
    bool device = false;                  /* the null device */
    bool foldsCase = false;
    HostLookup lookup = HostLookup::unknown;
    struct stat status = {};
    bool parentKnown = false;             /* parent: lstat of the directory */
    struct stat parent = {};              /* the last component was sought in */
};

APIRET mapName(PCSZ name, MappedName &out);
std::string os2FullName(const MappedName &name);
/* The status of a mapped name with links followed, as stat(2) gives it:
   from the mapping where it saw the name, else asked anew. */
int mappedStatus(const MappedName &name, struct stat &st);
/* errorFromErrnoAt for a mapped name, from what the mapping saw. */
APIRET mappedError(const MappedName &name, int err);
/* A mapping that FIL_QUERYFULLNAME made, kept for the next call of the
   same thread on that full name, so that an operation maps its name once;
   any change of names by the stand-in voids it. */
void keepMapping(const std::string &fullName, const MappedName &name);
void namesChanged();

/* ---- Folded names of directories (dosnamecache.cpp). */

/* The stored name under which a directory holds a name that differs only
   in case; dirStatus is the directory's lstat, just taken. */
bool findCaseTwin(const std::string &hostDir, const struct stat &dirStatus,
    const std::string &component, std::string &stored);
void forgetDirectory(const std::string &hostDir);
/* The stand-in's own changes of a directory's entries. */
void noteEntryAdded(const MappedName &name);
void noteEntryRemoved(const MappedName &name);

/* Entries of a directory without "." and "..", read with getdents64 (the
   C library's readdir may be displaced by a module of the process). */
bool readDirectory(const std::string &hostDir,
    std::vector<std::string> &names, int &err);
/* The same from a directory descriptor, keeping the names keep accepts. */
bool readEntries(int fd, std::vector<std::string> &names, int &err,
    const std::function<bool(const char *)> &keep);
bool equalNoCase(const std::string &a, const std::string &b);

/* ---- File status records (dosfile.cpp). */

ULONG attributesFromMode(mode_t mode);
void dateTimeFromHost(time_t when, FDATE &date, FTIME &time);

/* The attributes the host has no bits for (hidden, system, archived) are
   kept in an extended attribute of the file; -1 for a descriptor means
   "by name". */
ULONG storedAttributes(const std::string &host, int fd = -1);
APIRET storeAttributes(const std::string &host, ULONG attributes);
/* Whether entries of the directory may hold stored attributes. */
bool directoryHoldsStored(int dirFd);

template <class Record>
void fillStatus(Record &rec, const struct stat &st, ULONG stored)
{
    dateTimeFromHost(st.st_mtime, rec.fdateCreation, rec.ftimeCreation);
    dateTimeFromHost(st.st_atime, rec.fdateLastAccess, rec.ftimeLastAccess);
    dateTimeFromHost(st.st_mtime, rec.fdateLastWrite, rec.ftimeLastWrite);
    rec.attrFile = attributesFromMode(st.st_mode) | stored;
}

/* ---- Modules (dosmod.cpp). */

/* The directory of the stand-in library, where the build puts every
   deliverable (the command interpreter too). */
std::string libraryDirectory();

} // namespace os2dos

#endif /* OS2_DOS_DOSINT_H */
