/*
 * os2rt.h --
 *
 *	The C runtime calls of the system's two build variants that have no
 *	host equivalent: starting programs with spawnv, and the file calls
 *	that take OS/2 names.
 */

#ifndef OS2RT_H
#define OS2RT_H

#include "os2def.h"

#include <stdio.h>

OS2_EXTERN_C_BEGIN

/* spawnv modes (low byte) */
#define P_WAIT 0
#define P_NOWAIT 1
#define P_SESSION 4

/* Window state of a session (bits 8-11) and its start in the background. */
#define P_DEFAULT 0x0000
#define P_MINIMIZE 0x0100
#define P_MAXIMIZE 0x0200
#define P_FULLSCREEN 0x0300
#define P_WINDOWED 0x0400
#define P_FOREGROUND 0x0000
#define P_BACKGROUND 0x1000

/*
 * Starts the program path (an OS/2 name; "CMD" is the command interpreter;
 * ".EXE" is added when the plain name does not exist) with the arguments
 * argv, a vector ending in NULL.  P_WAIT and P_NOWAIT pass the arguments
 * as one string joined by blanks, which the child splits again: P_WAIT
 * waits and returns the exit code (-1 with errno EINTR when the child was
 * killed), P_NOWAIT returns the process id for DosWaitChild.  P_SESSION
 * passes them exactly and returns the process id for waitpid; only it
 * takes the window-state and background bits.  Failure: -1 and errno.
 */
int OS2API spawnv(int mode, const char *path, const char *const argv[]);

/* fopen and access of an OS/2 name. */
OS2API FILE *_os2_fopen(const char *name, const char *mode);
int OS2API _os2_access(const char *name, int mode);

OS2_EXTERN_C_END

#endif /* OS2RT_H */
