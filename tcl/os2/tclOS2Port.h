/*
 * tclOS2Port.h --
 *
 *	Declarations shared by the modules of the OS/2 platform layer of Tcl:
 *	the file kinds, the PM handles of the shell, and the procedures that
 *	one module offers to the others.
 */

#ifndef TCLOS2PORT_H
#define TCLOS2PORT_H

#include "tclInt.h"
#include "tclFileSystem.h"
#include "tclIO.h"

#include "os2.h"
#include "os2rt.h"
#include "os2host.h"

/*
 * Kinds of the handles that the layer's channels and file handlers hold.
 */

#define TCL_OS2_PIPE 8
#define TCL_OS2_FILE 9
#define TCL_OS2_SOCKET 10
#define TCL_OS2_DEVICE 11

#define TCLOS2_EXPORT extern "C" __attribute__((visibility("default")))

/*
 * Variables that KORVEL exports; korvix keeps them to itself, so that a
 * library loaded beside it never binds to them by name.
 */

#ifdef TCL_OS2_VARIANT_A
#define TCLOS2_KORVEL_EXPORT TCLOS2_EXPORT
#else
#define TCLOS2_KORVEL_EXPORT extern "C" __attribute__((visibility("hidden")))
#endif

/*
 * Library start-up, PM initialisation, environment and time.
 */

TCLOS2_KORVEL_EXPORT HAB hab;
TCLOS2_KORVEL_EXPORT HMQ hmq;
TCLOS2_KORVEL_EXPORT ULONG maxPath;

TCLOS2_EXPORT int PMInitialize(void);
TCLOS2_EXPORT BOOL PMShutdown(void);
TCLOS2_EXPORT HAB TclOS2GetHAB(void);
TCLOS2_EXPORT HMODULE TclOS2GetTclInstance(void);
TCLOS2_EXPORT TclPlatformType *TclOS2GetPlatform(void);
TCLOS2_EXPORT void TclPlatformExit(int status) TCL_NORETURN;
TCLOS2_EXPORT int TclGetTimeZone(unsigned long currentTime);
TCLOS2_EXPORT void TclOS2Panic(const char *format, ...) TCL_NORETURN;

/*
 * Notifier.
 */

TCLOS2_EXPORT int TclOS2FlushEvents(void);
TCLOS2_EXPORT void TclOS2CreateFileHandler(int fd, int kind, int mask,
    Tcl_FileProc *proc, ClientData clientData);
TCLOS2_EXPORT void TclOS2WatchSocket(int fd, int mask);
TCLOS2_EXPORT void TclOS2NotifySocket(void);
TCLOS2_EXPORT int TclOS2SocketReady(int fd, int mask);

/*
 * Math-error hook (korvix).  A caller passes its record of the failure,
 * which the hook does not read; the shell program holds a reference to
 * the hook, bound when it is loaded.
 */

struct TclOS2MathException {
    int type;
    const char *name;
    double arg1;
    double arg2;
    double retval;
};

TCLOS2_EXPORT int tcl_MathInProgress;
TCLOS2_EXPORT int _matherr(struct TclOS2MathException *exception);

#ifdef TCL_OS2_VARIANT_B
#define TCLOS2_SHELL_USES_MATHERR \
    static int (*const shellMathErrorHook)(struct TclOS2MathException *) \
	    __attribute__((used)) = _matherr;
#else
#define TCLOS2_SHELL_USES_MATHERR
#endif

/*
 * Error conversion.
 */

TCLOS2_EXPORT void TclOS2ConvertError(ULONG code);

/*
 * Channels and files.
 */

TCLOS2_EXPORT int TclOS2FileType(HFILE handle);
TCLOS2_EXPORT int TclOS2PlainName(const char *name, int *lengthPtr);
TCLOS2_EXPORT const char *TclOS2ExternalName(const char *utf, int length,
    Tcl_DString *dsPtr);
TCLOS2_EXPORT const char *TclOS2ScriptName(const char *native, int length,
    Tcl_DString *dsPtr);
TCLOS2_EXPORT void TclOS2DeleteTempFile(char *name);
TCLOS2_EXPORT void TclGetStdHandles(TclFile *stdinPtr, TclFile *stdoutPtr,
    TclFile *stderrPtr);
TCLOS2_EXPORT ULONG TclOS2OpenAction(int mode);
TCLOS2_EXPORT ULONG TclOS2MapOpenError(ULONG rc, int mode);
TCLOS2_EXPORT int TclOS2ChannelDefaults(Tcl_Interp *interp, Tcl_Channel chan,
    const char *eofChar);
TCLOS2_EXPORT int TclOS2ReadHandle(HFILE handle, char *buf, int bufSize,
    int *errorCode);

/*
 * Where TclOS2WriteHandle writes on a disk file: at the file pointer, or
 * at the end of the file (a channel opened for appending).
 */

typedef enum TclOS2WritePlace {
    TCL_OS2_AT_POINTER, TCL_OS2_AT_END
} TclOS2WritePlace;

TCLOS2_EXPORT int TclOS2WriteHandle(HFILE handle, int kind,
    TclOS2WritePlace place, const char *buf, int toWrite, int *errorCode);

/*
 * A TclFile carries the handle plus one (so that handle 0 is not NULL) and
 * its kind above it; no allocation is needed, and the generic code never
 * releases TclFiles.
 */

#define TclOS2MakeFile(handle, kind) \
    ((TclFile) (uintptr_t) ((((uint64_t) (unsigned) (kind)) << 32) \
	    | ((uint64_t) (handle) + 1)))
#define TclOS2FileHandle(file) \
    ((HFILE) (((uintptr_t) (file) & 0xffffffffu) - 1))
#define TclOS2FileKind(file) ((int) (uint32_t) ((uintptr_t) (file) >> 32))

TCLOS2_EXPORT int TclOS2GlobObjCmd(ClientData clientData, Tcl_Interp *interp,
    int objc, Tcl_Obj *const objv[]);

/*
 * Temporary files: the handle's name, deleted when the handle is closed.
 */

TCLOS2_EXPORT void TclOS2RegisterTempFile(HFILE handle, char *name);
TCLOS2_EXPORT void TclOS2CloseTempFile(HFILE handle);

/*
 * Loading of DLLs.
 */

TCLOS2_EXPORT HMODULE TclOS2LoadLibrary(const char *name);
TCLOS2_EXPORT void UnloadLibraries(void);

/*
 * The shell's console (in the shell program and in KORVEL).
 */

TCLOS2_EXPORT BOOL RegisterTerminalClass(HAB hab);
TCLOS2_EXPORT HWND CreateTerminal(HAB hab, Tcl_Interp *interp);

#endif /* TCLOS2PORT_H */
