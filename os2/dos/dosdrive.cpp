/*
 * dosdrive.cpp --
 *
 *	Drives and current directories.  A table maps drive letters onto host
 *	directories (setting OS2_DRIVES, "C=/;D=/some/dir"; C: is "/" unless
 *	named) and names each drive's file system (OS2_FS, "C=HPFS;D=FAT",
 *	default HPFS).  The stand-in keeps the current drive and a current
 *	directory per drive, and keeps the host working directory in step so
 *	that children start where the process stands.
 */

#include "dosint.h"
#include "os2host.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace os2dos {

// Keeps one process-wide table that translates between OS/2 drive letters and host directories,
// and answers the Dos calls on disks and current directories from it. The table is filled from the
// environment on first use and afterwards only by an explicit reset, so later changes to the
// variables go unnoticed until then. Its mutex guards every access and is not recursive: static
// helpers that touch the table expect it held, while the functions offered to other code take it
// themselves and must not be called under it. Changing the current drive, or its directory, also
// moves the host working directory.
static const ULONG DRIVE_COUNT = 26;
static const char *const DEFAULT_FS_NAME = "HPFS";

// An unmapped drive has all its other fields empty. root is an absolute path with symbolic links
// resolved; dir holds the current directory as components below root, empty at the root itself.
struct Drive {
    bool mapped = false;
    std::string root;
    std::string fsName;
    std::vector<std::string> dir;
};

/* Made before every start-up procedure of the stand-in, which may read
   it (the temporary directory, the program's name). */
static struct {
    std::mutex lock;
    bool ready = false;
    Drive drives[DRIVE_COUNT + 1];    /* index = drive number, 1 = A */
    // 0 means that no drive could be made current.
    ULONG current = 0;
} driveState __attribute__((init_priority(101)));

// Empty items are dropped, so "C=/;;D=/x" gives two entries and "/a//b/" gives "a" and "b". The
// terminating null counts as a separator, which stores the last item.
static std::vector<std::string> SplitList(const char *text, char separator)
{
    std::vector<std::string> items;
    std::string item;
    for (const char *p = text; ; p++) {
        if (*p == separator || *p == '\0') {
            if (!item.empty()) {
                items.push_back(item);
            }
            item.clear();
            if (*p == '\0') {
                break;
            }
        } else {
            item += *p;
        }
    }
    return items;
}

/* "X=value" with a drive letter: the drive number, or 0. */
static ULONG ParseDriveEntry(const std::string &entry, std::string &value)
{
    // "D=" is the shortest valid entry and yields an empty value; "d=/x" yields 4 and "/x". On 0
    // the value is left untouched.
    if (entry.size() < 2 || entry[1] != '=' ||
            !isalpha(static_cast<unsigned char>(entry[0]))) {
        return 0;
    }
    value = entry.substr(2);
    return static_cast<ULONG>(toupper(static_cast<unsigned char>(entry[0])) - 'A' + 1);
}

static void MapDrive(ULONG drive, const std::string &hostDir)
{
    char resolved[PATH_MAX];
    struct stat st;
    Drive &d = driveState.drives[drive];
    // Cleared before the checks, so a bad directory leaves the drive unmapped instead of keeping
    // an earlier mapping: "C=" in OS2_DRIVES removes the default C:.
    d = Drive();
    // Relative paths are refused because their meaning would depend on the working directory.
    // Resolving links lets the root be compared as text with what getcwd and realpath return.
    if (hostDir.empty() || hostDir[0] != '/' ||
            realpath(hostDir.c_str(), resolved) == nullptr ||
            stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
        return;
    }
    d.mapped = true;
    d.root = resolved;
    d.fsName = DEFAULT_FS_NAME;
}

/* The components of path below root, when root is a prefix of it. */
static bool ComponentsBelow(const std::string &root, const std::string &path,
    std::vector<std::string> &components)
{
    std::string rest;
    // The root directory needs its own case: its slash is already the separator, so the test below
    // would look for a second one and reject "/home".
    if (root == "/") {
        rest = path;
    } else if (path.compare(0, root.size(), root) == 0 &&
            (path.size() == root.size() || path[root.size()] == '/')) {
        rest = path.substr(root.size());
    } else {
        return false;
    }
    components = SplitList(rest.c_str(), '/');
    return true;
}

// Called with the lock held. The order matters: mapping a drive resets its file system name, so
// OS2_FS is read after OS2_DRIVES. When a letter is named twice, the last entry wins.
static void LoadDrives()
{
    for (Drive &d : driveState.drives) {
        d = Drive();
    }
    MapDrive(3, "/");
    if (const char *drives = getenv("OS2_DRIVES")) {
        for (const std::string &entry : SplitList(drives, ';')) {
            std::string hostDir;
            if (ULONG drive = ParseDriveEntry(entry, hostDir)) {
                MapDrive(drive, hostDir);
            }
        }
    }
    if (const char *fsNames = getenv("OS2_FS")) {
        for (const std::string &entry : SplitList(fsNames, ';')) {
            std::string name;
            ULONG drive = ParseDriveEntry(entry, name);
            if (drive != 0 && !name.empty() && driveState.drives[drive].mapped) {
                for (char &c : name) {
                    // Names are stored in capitals because FsFoldsCase compares them exactly.
                    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
                }
                driveState.drives[drive].fsName = name;
            }
        }
    }

    /* The initial drive holds the host working directory. */
    driveState.current = 0;
    char cwd[PATH_MAX];
    size_t longest = 0;
    if (getcwd(cwd, sizeof cwd) != nullptr) {
        for (ULONG drive = 1; drive <= DRIVE_COUNT; drive++) {
            Drive &d = driveState.drives[drive];
            std::vector<std::string> below;
            // The deepest root wins, and the lowest letter on a tie. With C=/ and D=/home/u, a
            // process in /home/u/src starts on D: in "src", while C: stays at its root.
            if (d.mapped && ComponentsBelow(d.root, cwd, below) &&
                    (driveState.current == 0 || d.root.size() > longest)) {
                driveState.current = drive;
                longest = d.root.size();
                d.dir = below;
            }
        }
    }
    /* Outside every drive the process moves to the root of the first. */
    for (ULONG drive = 1; driveState.current == 0 && drive <= DRIVE_COUNT; drive++) {
        // A root that cannot be entered is passed over in favour of the next mapped drive.
        if (driveState.drives[drive].mapped && chdir(driveState.drives[drive].root.c_str()) == 0) {
            driveState.current = drive;
        }
    }
    driveState.ready = true;
}

// Called with the lock held, before anything else reads the table.
static void EnsureDrives()
{
    if (!driveState.ready) {
        LoadDrives();
    }
}

static bool IsMapped(ULONG drive)
{
    // The range is tested before the index is used. Drive 0 fails, so a caller for whom 0 means
    // the current drive must replace it first.
    return drive >= 1 && drive <= DRIVE_COUNT && driveState.drives[drive].mapped;
}

std::string HostJoin(const std::string &root,
    const std::vector<std::string> &components)
{
    if (components.empty()) {
        return root.empty() ? "/" : root;
    }
    // Every component brings its own leading slash, so the root "/" adds nothing: "home" and "u"
    // make 5 + 2 = 7 characters, "/home/u".
    size_t length = root == "/" ? 0 : root.size();
    for (const std::string &c : components) {
        length += c.size() + 1;
    }
    // Filled with slashes at its final length; the separators are thus in place and the loop below
    // only copies names between them.
    std::string path(length, '/');
    char *at = &path[0];
    if (root != "/") {
        memcpy(at, root.data(), root.size());
        at += root.size();
    }
    for (const std::string &c : components) {
        memcpy(at + 1, c.data(), c.size());
        at += c.size() + 1;
    }
    return path;
}

ULONG CurrentDrive()
{
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    return driveState.current;
}

// view.dir is written only when the directory is asked for; on false the view is not touched at
// all.
bool GetDriveView(ULONG drive, DriveView &view, ViewPart part)
{
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    if (!IsMapped(drive)) {
        return false;
    }
    const Drive &d = driveState.drives[drive];
    view.root = d.root;
    view.fsName = d.fsName;
    if (part == ViewPart::WITH_DIRECTORY) {
        view.dir = d.dir;
    }
    return true;
}

// Expects the name in capitals, as the table holds it. Any other file system is treated as
// case-sensitive.
bool FsFoldsCase(const std::string &fsName)
{
    return fsName == "FAT" || fsName == "HPFS" || fsName == "NTFS" ||
        fsName == "VINES";
}

bool HostToOs2Name(const std::string &hostPath, std::string &os2Name)
{
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    ULONG best = 0;
    std::vector<std::string> bestBelow;
    for (ULONG drive = 1; drive <= DRIVE_COUNT; drive++) {
        const Drive &d = driveState.drives[drive];
        std::vector<std::string> below;
        if (d.mapped && ComponentsBelow(d.root, hostPath, below) &&
                (best == 0 || d.root.size() > driveState.drives[best].root.size())) {
            best = drive;
            bestBelow = below;
        }
    }
    if (best == 0) {
        return false;
    }
    os2Name = std::string(1, static_cast<char>('A' + best - 1)) + ":";
    for (const std::string &c : bestBelow) {
        os2Name += '\\';
        os2Name += c;
    }
    // A drive's root needs the backslash, since "C:" alone stands for the current directory of C:.
    if (bestBelow.empty()) {
        os2Name += '\\';
    }
    return true;
}

/* Called with the lock held. */
static APIRET EnterDirectory(ULONG drive)
{
    Drive &d = driveState.drives[drive];
    // Moves only the host working directory; making the drive current is left to the caller, once
    // this has succeeded.
    if (chdir(HostJoin(d.root, d.dir).c_str()) == 0) {
        return NO_ERROR;
    }
    /* The directory went away meanwhile: the drive falls back to its root. */
    d.dir.clear();
    if (chdir(d.root.c_str()) == 0) {
        return NO_ERROR;
    }
    return ErrorFromErrno(errno);
}

/* The system's configuration gives every process TMP and TEMP.  When the
   environment names neither, both name the host's temporary directory
   (TMPDIR when it is a usable directory on a drive, else /tmp) in OS/2
   form; a value that is set is never changed. */
static void SetTemporaryDirectory()
{
    // One of the two being set is enough to leave both alone, even if it is empty.
    if (getenv("TMP") != nullptr || getenv("TEMP") != nullptr) {
        return;
    }
    const char *const candidates[] = {getenv("TMPDIR"), "/tmp"};
    for (const char *dir : candidates) {
        char real[PATH_MAX];
        struct stat st;
        std::string os2Name;
        // TMPDIR may be unset, hence the null test. Creating files in a directory takes both write
        // and search permission.
        if (dir != nullptr && realpath(dir, real) != nullptr &&
                stat(real, &st) == 0 && S_ISDIR(st.st_mode) &&
                access(real, W_OK | X_OK) == 0 && HostToOs2Name(real, os2Name)) {
            setenv("TMP", os2Name.c_str(), 0);
            setenv("TEMP", os2Name.c_str(), 0);
            return;
        }
    }
}

// Runs before main. Unless TMP or TEMP is set, looking up the temporary directory normally loads
// the drive table already here, so OS2_DRIVES and OS2_FS set later need Os2HostResetDrives.
__attribute__((constructor)) static void StartProcess()
{
    SetTemporaryDirectory();
}

} // namespace os2dos

using namespace os2dos;

OS2_EXTERN_C_BEGIN

void OS2API Os2HostResetDrives(void)
{
    // Loads even when the table is ready. The directories remembered per drive are lost; the
    // current drive is chosen anew from the host working directory.
    std::lock_guard<std::mutex> guard(driveState.lock);
    LoadDrives();
}

APIRET OS2API DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical)
{
    if (pdisknum == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    ULONG logical = 0;
    for (ULONG drive = 1; drive <= DRIVE_COUNT; drive++) {
        if (driveState.drives[drive].mapped) {
            // Bit 0 stands for A:, so C: and D: alone give 0xC.
            logical |= 1u << (drive - 1);
        }
    }
    *pdisknum = driveState.current;
    if (plogical != nullptr) {
        *plogical = logical;
    }
    return NO_ERROR;
}

APIRET OS2API DosSetDefaultDisk(ULONG disknum)
{
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    if (!IsMapped(disknum)) {
        return ERROR_INVALID_DRIVE;
    }
    // The host directory moves first, so that a failure leaves the old drive current.
    APIRET rc = EnterDirectory(disknum);
    if (rc == NO_ERROR) {
        driveState.current = disknum;
    }
    return rc;
}

APIRET OS2API DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf)
{
    if (pcbBuf == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    ULONG drive = disknum == 0 ? driveState.current : disknum;
    if (!IsMapped(drive)) {
        return ERROR_INVALID_DRIVE;
    }
    std::string dir;
    // The result has neither drive letter nor leading backslash; at the root it is an empty
    // string, which still needs one byte for its null.
    for (const std::string &c : driveState.drives[drive].dir) {
        if (!dir.empty()) {
            dir += '\\';
        }
        dir += c;
    }
    ULONG needed = static_cast<ULONG>(dir.size() + 1);
    // The length is checked before the buffer pointer, so a caller can pass a null buffer with
    // length 0 to learn the size needed.
    if (*pcbBuf < needed) {
        *pcbBuf = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    if (pBuf == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    memcpy(pBuf, dir.c_str(), needed);
    return NO_ERROR;
}

APIRET OS2API DosSetCurrentDir(PCSZ pszDir)
{
    MappedName name;
    APIRET rc = MapName(pszDir, name);
    if (rc != NO_ERROR) {
        return rc;
    }
    if (name.device) {
        return ERROR_PATH_NOT_FOUND;
    }
    struct stat st;
    if (stat(name.host.c_str(), &st) != 0) {
        // A parent that may not be searched is reported as denied access; any other failure counts
        // as a missing path.
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    }
    if (!S_ISDIR(st.st_mode)) {
        return ERROR_PATH_NOT_FOUND;
    }
    // Search permission is what entering a directory takes. Testing it here also covers drives
    // that are not current, for which no chdir follows.
    if (access(name.host.c_str(), X_OK) != 0) {
        return ERROR_ACCESS_DENIED;
    }

    std::lock_guard<std::mutex> guard(driveState.lock);
    EnsureDrives();
    // Checked again under the lock, as a reset may have changed the mapping since the name was
    // resolved.
    if (!IsMapped(name.drive)) {
        return ERROR_INVALID_DRIVE;
    }
    // Only the current drive moves the process. For another drive the directory is just recorded,
    // and EnterDirectory applies it when that drive is selected.
    if (name.drive == driveState.current && chdir(name.host.c_str()) != 0) {
        return ErrorFromErrno(errno);
    }
    // Stored after the move, so a failed chdir leaves the remembered directory as it was.
    driveState.drives[name.drive].dir = name.components;
    return NO_ERROR;
}

APIRET OS2API DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal,
    ULONG ulFSAInfoLevel, PFSQBUFFER2 pfsqb, PULONG pcbBuffLength)
{
    ULONG drive;
    if (ulFSAInfoLevel == FSAIL_DRVNUMBER) {
        drive = ulOrdinal;
    } else if (ulFSAInfoLevel == FSAIL_QUERYNAME) {
        // Exactly a letter and a colon are accepted; "C:\" is refused.
        if (pszDeviceName == nullptr || !isalpha(static_cast<unsigned char>(pszDeviceName[0])) ||
                pszDeviceName[1] != ':' || pszDeviceName[2] != '\0') {
            return ERROR_INVALID_DRIVE;
        }
        drive = static_cast<ULONG>(toupper(static_cast<unsigned char>(pszDeviceName[0])) - 'A' + 1);
    } else {
        return ERROR_INVALID_LEVEL;
    }
    if (pfsqb == nullptr || pcbBuffLength == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    DriveView view;
    // Also rejects ordinals outside 1 to 26, so the letter computed below is always A to Z.
    if (!GetDriveView(drive, view)) {
        return ERROR_INVALID_DRIVE;
    }

    char deviceName[3] = {static_cast<char>('A' + drive - 1), ':', '\0'};
    size_t nameOffset = offsetof(FSQBUFFER2, szName);
    // Both names lie back to back from szName on, each with its null: "C:" takes 3 bytes and
    // "HPFS" 5, so 8 beyond the offset.
    size_t needed = nameOffset + 3 + view.fsName.size() + 1;
    if (*pcbBuffLength < needed) {
        *pcbBuffLength = static_cast<ULONG>(needed);
        return ERROR_BUFFER_OVERFLOW;
    }
    pfsqb->iType = FSAT_LOCALDRV;
    // The length fields leave out the terminating nulls, though the bytes are stored and counted
    // in the size returned.
    pfsqb->cbName = 2;
    pfsqb->cbFSDName = static_cast<USHORT>(view.fsName.size());
    pfsqb->cbFSAData = 0;
    char *names = reinterpret_cast<char *>(pfsqb) + nameOffset;
    memcpy(names, deviceName, 3);
    memcpy(names + 3, view.fsName.c_str(), view.fsName.size() + 1);
    *pcbBuffLength = static_cast<ULONG>(needed);
    return NO_ERROR;
}

OS2_EXTERN_C_END
