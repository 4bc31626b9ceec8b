/*
 * os2def.h --
 *
 *	Base types of the OS/2 interfaces as this platform stand-in offers
 *	them.  LP64: ULONG and LONG are 32 bits; handles, message parameters
 *	and window words are pointer-sized.
 */

#ifndef OS2DEF_H
#define OS2DEF_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
/* C linkage keeps the names of the Dos* and socket calls unmangled, so C and C++ callers link to
   the same symbols. */
#define OS2_EXTERN_C_BEGIN extern "C" {
#define OS2_EXTERN_C_END }
#else
#define OS2_EXTERN_C_BEGIN
#define OS2_EXTERN_C_END
#endif

#define APIENTRY
#define EXPENTRY
/* Keeps a call exported even when the library is built with hidden visibility as its default. */
#define OS2API __attribute__((visibility("default")))

/* Fixed-width types are needed because long has 64 bits under LP64, which would change the layout
   of every structure built from ULONG and LONG. */
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef uint8_t UCHAR;
typedef uint8_t BYTE;
typedef char CHAR;
#ifndef VOID
#define VOID void
#endif
/* A full 32 bits wide, unlike C++ bool, so structures and PBOOL targets must reserve four bytes. */
typedef ULONG BOOL;
typedef ULONG APIRET;

typedef ULONG *PULONG;
typedef LONG *PLONG;
typedef USHORT *PUSHORT;
typedef SHORT *PSHORT;
typedef UCHAR *PUCHAR;
typedef BYTE *PBYTE;
typedef CHAR *PCHAR;
typedef void *PVOID;
typedef void **PPVOID;
typedef BOOL *PBOOL;
typedef char *PSZ;
typedef const char *PCSZ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif

/* Handles of the window and graphics interfaces: pointer-sized. */
typedef uintptr_t LHANDLE;
#define NULLHANDLE ((LHANDLE)0)

typedef LHANDLE HMODULE, *PHMODULE;
typedef LHANDLE HWND, *PHWND;
typedef LHANDLE HAB, *PHAB;
typedef LHANDLE HMQ, *PHMQ;
typedef LHANDLE HPS, *PHPS;
typedef LHANDLE HDC, *PHDC;
typedef LHANDLE HBITMAP, *PHBITMAP;
typedef LHANDLE HPOINTER, *PHPOINTER;
typedef LHANDLE HRGN, *PHRGN;
typedef LHANDLE HPAL, *PHPAL;
typedef LHANDLE HSWITCH, *PHSWITCH;
typedef LHANDLE HACCEL;
typedef LHANDLE HMF;
typedef HPOINTER HICON;

/* Control-program handles: 32 bits.  A file handle is a host descriptor. */
typedef ULONG HFILE, *PHFILE;
typedef ULONG HDIR, *PHDIR;
typedef ULONG PID, *PPID;
typedef ULONG TID, *PTID;
/* Pointer-sized, unlike the 32-bit handles above; storing one in a ULONG would cut off its upper
   half. */
typedef LHANDLE HEV, *PHEV;
typedef LHANDLE HMTX, *PHMTX;

/* A generic entry address: cast it to the function's real signature before calling it. */
typedef int (*PFN)(void);
typedef PFN *PPFN;

/* Message parameters and results. */
typedef void *MPARAM;
typedef MPARAM *PMPARAM;
typedef void *MRESULT;
typedef MRESULT *PMRESULT;

#define MPVOID ((MPARAM)0)
#define MPFROMP(p) ((MPARAM)(void *)(p))
#define MPFROMHWND(h) ((MPARAM)(uintptr_t)(h))
/* The step through UCHAR stops sign extension: a char of -23 becomes 0xE9, not 0xFFE9. */
#define MPFROMCHAR(c) ((MPARAM)(uintptr_t)(USHORT)(UCHAR)(c))
#define MPFROMSHORT(s) ((MPARAM)(uintptr_t)(USHORT)(s))
#define MPFROM2SHORT(s1, s2) \
    ((MPARAM)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
/* The characters land in bytes 3 and 4: 0x1234, 0x56, 0x78 gives 0x78561234, which CHAR3FROMMP and
   CHAR4FROMMP take apart again. */
#define MPFROMSH2CH(s, c1, c2) \
    MPFROM2SHORT((s), ((USHORT)(UCHAR)(c1)) | (((USHORT)(UCHAR)(c2)) << 8))
/* Keeps 32 bits and zero-extends, so -1 travels as 0xFFFFFFFF; pointers need MPFROMP instead. */
#define MPFROMLONG(l) ((MPARAM)(uintptr_t)(ULONG)(l))

#define PVOIDFROMMP(mp) ((void *)(mp))
#define HWNDFROMMP(mp) ((HWND)(uintptr_t)(mp))
#define CHAR1FROMMP(mp) ((UCHAR)((uintptr_t)(mp)))
#define CHAR2FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 8))
#define CHAR3FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 16))
#define CHAR4FROMMP(mp) ((UCHAR)((uintptr_t)(mp) >> 24))
/* The result is unsigned: a packed -1 comes back as 65535 until the receiver casts it to SHORT. */
#define SHORT1FROMMP(mp) ((USHORT)(uintptr_t)(mp))
#define SHORT2FROMMP(mp) ((USHORT)((uintptr_t)(mp) >> 16))
#define LONGFROMMP(mp) ((ULONG)(uintptr_t)(mp))

#define MRFROMP(p) ((MRESULT)(void *)(p))
#define MRFROMSHORT(s) ((MRESULT)(uintptr_t)(USHORT)(s))
#define MRFROM2SHORT(s1, s2) \
    ((MRESULT)(uintptr_t)(((ULONG)(USHORT)(s1)) | (((ULONG)(USHORT)(s2)) << 16)))
#define MRFROMLONG(l) ((MRESULT)(uintptr_t)(ULONG)(l))
#define PVOIDFROMMR(mr) ((void *)(mr))
#define SHORT1FROMMR(mr) ((USHORT)(uintptr_t)(mr))
#define SHORT2FROMMR(mr) ((USHORT)((uintptr_t)(mr) >> 16))
#define LONGFROMMR(mr) ((ULONG)(uintptr_t)(mr))

/* The low half comes first: MAKEULONG(0x1234, 0x5678) is 0x56781234. */
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define MAKEUSHORT(l, h) ((USHORT)(((UCHAR)(l)) | ((USHORT)((UCHAR)(h))) << 8))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l)) >> 16))
#define LOBYTE(w) ((UCHAR)(w))
#define HIBYTE(w) ((UCHAR)((USHORT)(w) >> 8))

typedef struct _POINTL {
    LONG x;
    LONG y;
} POINTL, *PPOINTL;

typedef struct _POINTS {
    SHORT x;
    SHORT y;
} POINTS, *PPOINTS;

/* Right and top edges are exclusive. */
typedef struct _RECTL {
    /* With exclusive edges the width is xRight - xLeft: 10 to 15 covers the five columns 10 to 14. */
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
} RECTL, *PRECTL;

typedef struct _SIZEL {
    LONG cx;
    LONG cy;
} SIZEL, *PSIZEL;

typedef LONG FIXED, *PFIXED;
/* 16.16 fixed point whose fraction always adds upwards: (1, 0x8000) is 1.5, but (-1, 0x8000) is
   -0.5. */
#define MAKEFIXED(intpart, fractpart) \
    ((FIXED)(((LONG)(intpart) << 16) + (USHORT)(fractpart)))
/* Rounds down, not towards zero: -0.5 gives -1, with FIXEDFRAC returning the remaining 0x8000. */
#define FIXEDINT(fx) ((SHORT)((fx) >> 16))
#define FIXEDFRAC(fx) ((USHORT)(fx))

typedef LONG COLOR;

#endif /* OS2DEF_H */
