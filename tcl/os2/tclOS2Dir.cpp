/*
 * tclOS2Dir.cpp --
 *
 *	A directory listing in the manner of the POSIX directory functions,
 *	exported for other programs: the normal files of a directory, one
 *	entry per call, found with the directory-search calls.  The names
 *	opendir, readdir and closedir are exported under a version of their
 *	own that is never the default, so a program linked with the library
 *	still binds the C library's functions; other programs ask for these
 *	by version.
 *
 *	This module includes none of the C library's directory declarations:
 *	its DIR and dirent are the system's own records.
 */

#include "os2.h"

#include <stdlib.h>
#include <string.h>

struct dirent {
    int32_t d_ino;		/* Always 0. */
    int32_t d_off;		/* Size of the file in bytes. */
    uint16_t d_reclen;		/* Not filled. */
    char d_name[258];
};

typedef struct DIR {
    ULONG handle;		/* The directory-search handle. */
    int32_t gotOne;		/* The opening search's entry is not out yet. */
    struct dirent cur;		/* What every readdir fills and returns. */
} DIR;

#define DIR_EXPORT extern "C" __attribute__((visibility("default")))

DIR_EXPORT DIR *TclOS2OpenDir(const char *path);
DIR_EXPORT struct dirent *TclOS2ReadDir(DIR *dir);
DIR_EXPORT int TclOS2CloseDir(DIR *dir);

__asm__(".symver TclOS2OpenDir, opendir@KORVEL_DIR");
__asm__(".symver TclOS2ReadDir, readdir@KORVEL_DIR");
__asm__(".symver TclOS2CloseDir, closedir@KORVEL_DIR");

static void
FillEntry(
    struct dirent *entry,
    const FILEFINDBUF3 *found)
{
    entry->d_ino = 0;
    entry->d_off = (int32_t) found->cbFile;
    strncpy(entry->d_name, found->achName, sizeof(entry->d_name) - 1);
    entry->d_name[sizeof(entry->d_name) - 1] = '\0';
}

/*
 *----------------------------------------------------------------------
 *
 * opendir (TclOS2OpenDir) --
 *
 *	A listing positioned before the first normal file of a directory;
 *	an empty listing when there is none; NULL when the directory cannot
 *	be searched.
 *
 *----------------------------------------------------------------------
 */

DIR *
TclOS2OpenDir(
    const char *path)
{
    DIR *dir;
    char *spec;
    size_t length = strlen(path);
    FILEFINDBUF3 found;
    ULONG count = 1;
    APIRET rc;

    dir = (DIR *) malloc(sizeof(DIR));
    spec = (char *) malloc(length + 3);
    if (dir == NULL || spec == NULL) {
	free(dir);
	free(spec);
	return NULL;
    }
    memcpy(spec, path, length);
    memcpy(spec + length, "\\*", 3);
    dir->handle = HDIR_CREATE;
    rc = DosFindFirst(spec, &dir->handle, FILE_NORMAL, &found, sizeof(found),
	    &count, FIL_STANDARD);
    free(spec);
    switch (rc) {
    case NO_ERROR:
	dir->gotOne = 1;
	FillEntry(&dir->cur, &found);
	return dir;
    case ERROR_NO_MORE_FILES:
    case ERROR_FILE_NOT_FOUND:
	dir->gotOne = 0;
	return dir;
    default:
	free(dir);
	return NULL;
    }
}

struct dirent *
TclOS2ReadDir(
    DIR *dir)
{
    FILEFINDBUF3 found;
    ULONG count = 1;

    if (dir->gotOne) {
	dir->gotOne = 0;
	return &dir->cur;
    }
    if (DosFindNext(dir->handle, &found, sizeof(found), &count) != NO_ERROR) {
	return NULL;
    }
    FillEntry(&dir->cur, &found);
    return &dir->cur;
}

int
TclOS2CloseDir(
    DIR *dir)
{
    if (DosFindClose(dir->handle) != NO_ERROR) {
	return -1;
    }
    free(dir);
    return 0;
}
