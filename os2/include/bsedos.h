/*
 * bsedos.h --
 *
 *	The control-program interface (Dos* calls) of the platform stand-in:
 *	files and handles, pipes, directory search, drives and current
 *	directories, file-system names, system values, environment, programs,
 *	modules, memory and timing.
 *
 *	Every call may be made from any thread.  The drives and current
 *	directories, the search handles, the loaded modules and resources, the
 *	memory objects and the children nobody waits for are tables of the
 *	process, each under its own lock.  Each search has a lock of its own:
 *	calls on one search handle advance it one at a time, searches on
 *	different handles go on at once.  A file handle is the host descriptor
 *	and has no lock: calls of several threads on one handle meet as the
 *	host's calls do.
 */

#ifndef BSEDOS_H
#define BSEDOS_H

#include "os2def.h"
#include "bseerr.h"

OS2_EXTERN_C_BEGIN

typedef int64_t LONGLONG, *PLONGLONG;

/* ---- Dates and times of the file system (local time, 2-second steps). */

typedef struct _FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7; /* since 1980 */
} FDATE, *PFDATE;

typedef struct _FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
} FTIME, *PFTIME;

/* ---- File attributes. */

#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

#define MUST_HAVE_READONLY (FILE_READONLY << 8)
#define MUST_HAVE_HIDDEN (FILE_HIDDEN << 8)
#define MUST_HAVE_SYSTEM (FILE_SYSTEM << 8)
#define MUST_HAVE_DIRECTORY (FILE_DIRECTORY << 8)
#define MUST_HAVE_ARCHIVED (FILE_ARCHIVED << 8)

/* ---- DosOpen: open actions (low nibble: exists, high nibble: new). */

#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

/* DosOpen: open mode. */
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_NO_LOCALITY 0x0000
#define OPEN_FLAGS_SEQUENTIAL 0x0100
#define OPEN_FLAGS_RANDOM 0x0200
#define OPEN_FLAGS_NO_CACHE 0x1000
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000
#define OPEN_FLAGS_DASD 0x8000

/* Actions reported by DosOpen. */
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

typedef struct _EAOP2 *PEAOP2;

APIRET OS2API DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction,
    ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode,
    PEAOP2 peaop2);
APIRET OS2API DosClose(HFILE hFile);
APIRET OS2API DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead,
    PULONG pcbActual);
APIRET OS2API DosWrite(HFILE hFile, const void *pBuffer, ULONG cbWrite,
    PULONG pcbActual);

/* DosSetFilePtr methods. */
#define FILE_BEGIN 0x0000
#define FILE_CURRENT 0x0001
#define FILE_END 0x0002

APIRET OS2API DosSetFilePtr(HFILE hFile, LONG ib, ULONG method,
    PULONG ibActual);
APIRET OS2API DosSetFilePtrL(HFILE hFile, LONGLONG ib, ULONG method,
    PLONGLONG ibActual);
APIRET OS2API DosResetBuffer(HFILE hFile);
APIRET OS2API DosSetFileSize(HFILE hFile, ULONG cbSize);
APIRET OS2API DosSetFileSizeL(HFILE hFile, LONGLONG cbSize);

/* DosQueryHType: low bits of the type. */
#define HANDTYPE_FILE 0x0000
#define HANDTYPE_DEVICE 0x0001
#define HANDTYPE_PIPE 0x0002
#define HANDTYPE_NETWORK 0x8000

APIRET OS2API DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr);
APIRET OS2API DosQueryFHState(HFILE hFile, PULONG pMode);
APIRET OS2API DosSetFHState(HFILE hFile, ULONG mode);

/* DosDupHandle: a new handle of all bits set asks for a fresh handle. */
#define DUP_NEW_HANDLE ((HFILE)0xFFFFFFFFu)
APIRET OS2API DosDupHandle(HFILE hFile, PHFILE pHfile);
APIRET OS2API DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb);

/* ---- Path information. */

#define FIL_STANDARD 1
#define FIL_QUERYEASIZE 2
#define FIL_QUERYEASFROMLIST 3
#define FIL_QUERYFULLNAME 5
#define FIL_STANDARDL 11

typedef struct _FILESTATUS3 {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;
    ULONG cbFileAlloc;
    ULONG attrFile;
} FILESTATUS3, *PFILESTATUS3;

typedef struct _FILESTATUS3L {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    LONGLONG cbFile;
    LONGLONG cbFileAlloc;
    ULONG attrFile;
} FILESTATUS3L, *PFILESTATUS3L;

APIRET OS2API DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel,
    PVOID pInfoBuf, ULONG cbInfoBuf);
APIRET OS2API DosSetPathInfo(PCSZ pszPathName, ULONG ulInfoLevel,
    PVOID pInfoBuf, ULONG cbInfoBuf, ULONG flOptions);
APIRET OS2API DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo,
    ULONG cbInfoBuf);

/* ---- Files and directories by name. */

#define DCPY_EXISTING 0x0001
#define DCPY_APPEND 0x0002
#define DCPY_FAILEAS 0x0004

APIRET OS2API DosDelete(PCSZ pszFile);
APIRET OS2API DosMove(PCSZ pszOld, PCSZ pszNew);
APIRET OS2API DosCopy(PCSZ pszOld, PCSZ pszNew, ULONG option);
APIRET OS2API DosCreateDir(PCSZ pszDirName, PEAOP2 peaop2);
APIRET OS2API DosDeleteDir(PCSZ pszDir);

/* ---- Directory search. */

#define HDIR_SYSTEM ((HDIR)1)
#define HDIR_CREATE ((HDIR)0xFFFFFFFFu)
#define CCHMAXPATH 260
#define CCHMAXPATHCOMP 256

typedef struct _FILEFINDBUF3 {
    ULONG oNextEntryOffset;
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;
    ULONG cbFileAlloc;
    ULONG attrFile;
    UCHAR cchName;
    CHAR achName[CCHMAXPATHCOMP];
} FILEFINDBUF3, *PFILEFINDBUF3;

APIRET OS2API DosFindFirst(PCSZ pszFileSpec, PHDIR phdir, ULONG flAttribute,
    PVOID pfindbuf, ULONG cbBuf, PULONG pcFileNames, ULONG ulInfoLevel);
APIRET OS2API DosFindNext(HDIR hDir, PVOID pfindbuf, ULONG cbfindbuf,
    PULONG pcFilenames);
APIRET OS2API DosFindClose(HDIR hDir);

/* ---- Drives, current directories, file systems. */

APIRET OS2API DosQueryCurrentDisk(PULONG pdisknum, PULONG plogical);
APIRET OS2API DosSetDefaultDisk(ULONG disknum);
APIRET OS2API DosQueryCurrentDir(ULONG disknum, PBYTE pBuf, PULONG pcbBuf);
APIRET OS2API DosSetCurrentDir(PCSZ pszDir);

#define FSAIL_QUERYNAME 1
#define FSAIL_DEVNUMBER 2
#define FSAIL_DRVNUMBER 3

#define FSAT_CHARDEV 1
#define FSAT_PSEUDODEV 2
#define FSAT_LOCALDRV 3
#define FSAT_REMOTEDRV 4

typedef struct _FSQBUFFER2 {
    USHORT iType;
    USHORT cbName;
    USHORT cbFSDName;
    USHORT cbFSAData;
    UCHAR szName[1];    /* then szFSDName, then rgFSAData */
    UCHAR szFSDName[1];
    UCHAR rgFSAData[1];
} FSQBUFFER2, *PFSQBUFFER2;

APIRET OS2API DosQueryFSAttach(PCSZ pszDeviceName, ULONG ulOrdinal,
    ULONG ulFSAInfoLevel, PFSQBUFFER2 pfsqb, PULONG pcbBuffLength);

/* ---- System values. */

#define QSV_MAX_PATH_LENGTH 1
#define QSV_MAX_TEXT_SESSIONS 2
#define QSV_MAX_PM_SESSIONS 3
#define QSV_MAX_VDM_SESSIONS 4
#define QSV_BOOT_DRIVE 5
#define QSV_DYN_PRI_VARIATION 6
#define QSV_MAX_WAIT 7
#define QSV_MIN_SLICE 8
#define QSV_MAX_SLICE 9
#define QSV_PAGE_SIZE 10
#define QSV_VERSION_MAJOR 11
#define QSV_VERSION_MINOR 12
#define QSV_VERSION_REVISION 13
#define QSV_MS_COUNT 14
#define QSV_TIME_LOW 15
#define QSV_TIME_HIGH 16
#define QSV_TOTPHYSMEM 17
#define QSV_TOTRESMEM 18
#define QSV_TOTAVAILMEM 19
#define QSV_MAXPRMEM 20
#define QSV_MAXSHMEM 21
#define QSV_TIMER_INTERVAL 22
#define QSV_MAX_COMP_LENGTH 23
#define QSV_FOREGROUND_FS_SESSION 24
#define QSV_FOREGROUND_PROCESS 25
#define QSV_MAX QSV_FOREGROUND_PROCESS

APIRET OS2API DosQuerySysInfo(ULONG iStart, ULONG iLast, PVOID pBuf,
    ULONG cbBuf);

/* ---- Environment and search paths. */

#define SEARCH_PATH 0x0000
#define SEARCH_CUR_DIRECTORY 0x0001
#define SEARCH_ENVIRONMENT 0x0002
#define SEARCH_IGNORENETERRS 0x0004

APIRET OS2API DosScanEnv(PCSZ pszName, PCSZ *ppszValue);
APIRET OS2API DosSearchPath(ULONG flag, PCSZ pszPathOrName, PCSZ pszFilename,
    PBYTE pBuf, ULONG cbBuf);

/* ---- Timing and sound. */

APIRET OS2API DosSleep(ULONG msec);
APIRET OS2API DosBeep(ULONG freq, ULONG dur);

/* ---- Programs. */

#define EXEC_SYNC 0
#define EXEC_ASYNC 1
#define EXEC_ASYNCRESULT 2
#define EXEC_TRACE 3
#define EXEC_BACKGROUND 4

typedef struct _RESULTCODES {
    ULONG codeTerminate;
    ULONG codeResult;
} RESULTCODES, *PRESULTCODES;

/* Termination codes. */
#define TC_EXIT 0
#define TC_HARDERROR 1
#define TC_TRAP 2
#define TC_KILLPROCESS 3
#define TC_EXCEPTION 4

#define DCWA_PROCESS 0
#define DCWA_PROCESSTREE 1
#define DCWW_WAIT 0
#define DCWW_NOWAIT 1

#define DKP_PROCESSTREE 0
#define DKP_PROCESS 1

APIRET OS2API DosExecPgm(PCHAR pObjname, LONG cbObjname, ULONG execFlag,
    PCSZ pArg, PCSZ pEnv, PRESULTCODES pRes, PCSZ pName);
APIRET OS2API DosWaitChild(ULONG action, ULONG option, PRESULTCODES pres,
    PPID ppid, PID pid);
APIRET OS2API DosKillProcess(ULONG action, PID pid);

/* ---- Modules and resources. */

APIRET OS2API DosLoadModule(PSZ pszName, ULONG cbName, PCSZ pszModname,
    PHMODULE phmod);
APIRET OS2API DosQueryProcAddr(HMODULE hmod, ULONG ordinal, PCSZ pszName,
    PPFN ppfn);
APIRET OS2API DosFreeModule(HMODULE hmod);
APIRET OS2API DosQueryModuleName(HMODULE hmod, ULONG cbName, PCHAR pch);
APIRET OS2API DosQueryModuleHandle(PCSZ pszModname, PHMODULE phmod);
/* The module, its loadable object (segment) and the offset in it of an
   address; lets a module find its own handle from a constructor. */
APIRET OS2API DosQueryModFromEIP(PHMODULE phMod, PULONG pObjNum, ULONG cbBuf,
    PCHAR pBuf, PULONG pOffset, uintptr_t address);

#define RT_POINTER 1
#define RT_BITMAP 2

APIRET OS2API DosGetResource(HMODULE hmod, ULONG idType, ULONG idName,
    PPVOID ppb);
APIRET OS2API DosFreeResource(PVOID pb);
APIRET OS2API DosQueryResourceSize(HMODULE hmod, ULONG idt, ULONG idn,
    PULONG pulsize);

/* ---- Memory. */

#define PAG_READ 0x0001
#define PAG_WRITE 0x0002
#define PAG_EXECUTE 0x0004
#define PAG_GUARD 0x0008
#define PAG_COMMIT 0x0010
#define OBJ_TILE 0x0040
#define OBJ_GETTABLE 0x0100
#define OBJ_GIVEABLE 0x0200

APIRET OS2API DosAllocMem(PPVOID ppb, ULONG cb, ULONG flag);
APIRET OS2API DosAllocSharedMem(PPVOID ppb, PCSZ pszName, ULONG cb,
    ULONG flag);
APIRET OS2API DosGiveSharedMem(PVOID pb, PID pid, ULONG flag);
APIRET OS2API DosFreeMem(PVOID pb);

OS2_EXTERN_C_END

#endif /* BSEDOS_H */
