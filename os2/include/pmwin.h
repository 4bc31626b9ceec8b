/*
 * pmwin.h --
 *
 *	The window interface (Win* calls) of the platform stand-in: anchor
 *	blocks, message queues, window classes and windows, timers, focus,
 *	capture, pointers, message boxes.
 *
 *	Threads: each thread has its own anchor block and at most one
 *	message queue; a window belongs to the queue of the thread that made
 *	it.  WinSendMsg from another thread runs the window's procedure on
 *	that thread, when it next gets or peeks a message or while it waits
 *	in a WinSendMsg of its own.  Posting, sending, timers, looking
 *	handles up, pointers, the clipboard and the switch list work from
 *	any thread.  Creating, destroying, moving, showing and painting
 *	windows, and focus and capture, are done by one thread at a time:
 *	such calls from two threads at once are not serialised, even for
 *	windows of different threads.  WinGetLastError answers, and clears,
 *	the calling thread's last error.
 */

#ifndef PMWIN_H
#define PMWIN_H

#include "os2def.h"

/* Lays down the contract between window programs and the library behind the Win calls: handles,
   message numbers, flag bits, structure layouts and C entry points. A thread goes from
   WinInitialize to WinCreateMsgQueue, registers a class with its PFNWP, creates windows, then
   loops over WinGetMsg and WinDispatchMsg, which hands each QMSG to the window's procedure. What
   that procedure does not handle belongs in WinDefWindowProc. Teardown runs the other way:
   windows, queue, anchor block. The numbers are compiled into callers and library alike, so
   changing a value or a field's place means rebuilding both. */
OS2_EXTERN_C_BEGIN

typedef MRESULT (*PFNWP)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

/* These four are reserved small values, not created windows, so a real handle must not take the
   values 1 to 4. HWND_TOP and HWND_BOTTOM are meant for the insert-behind arguments, where they
   name an end of the z-order instead of a sibling. */
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

/* One queued message. WinGetMsg or WinPeekMsg fills it and WinDispatchMsg reads it; the first four
   fields are, in order, the arguments of a PFNWP. */
typedef struct _QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
} QMSG, *PQMSG;

/* ---- Messages. */

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_ADJUSTWINDOWPOS 0x0008
#define WM_CALCVALIDRECTS 0x0009
#define WM_SETWINDOWPARAMS 0x000a
#define WM_QUERYWINDOWPARAMS 0x000b
#define WM_HITTEST 0x000c
#define WM_ACTIVATE 0x000d
#define WM_SETFOCUS 0x000f
#define WM_SETSELECTION 0x0010
#define WM_PPAINT 0x0011
#define WM_PSETFOCUS 0x0012
#define WM_PSYSCOLORCHANGE 0x0013
#define WM_PSIZE 0x0014
#define WM_PACTIVATE 0x0015
#define WM_PCONTROL 0x0016
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_SEM1 0x0025
#define WM_SEM2 0x0026
#define WM_SEM3 0x0027
#define WM_SEM4 0x0028
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002a
#define WM_SYSCOLORCHANGE 0x002b
#define WM_SYSVALUECHANGED 0x002d
#define WM_APPTERMINATENOTIFY 0x002e
#define WM_PRESPARAMCHANGED 0x002f
#define WM_CONTROL 0x0030
#define WM_VSCROLL 0x0031
#define WM_HSCROLL 0x0032
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_DRAWITEM 0x0036
#define WM_MEASUREITEM 0x0037
#define WM_CONTROLPOINTER 0x0038
#define WM_QUERYDLGCODE 0x003a
#define WM_INITDLG 0x003b
#define WM_SUBSTITUTESTRING 0x003c
#define WM_MATCHMNEMONIC 0x003d
#define WM_SAVEAPPLICATION 0x003e
#define WM_FLASHWINDOW 0x0040
#define WM_FORMATFRAME 0x0041
#define WM_UPDATEFRAME 0x0042
#define WM_FOCUSCHANGE 0x0043
#define WM_SETBORDERSIZE 0x0044
#define WM_TRACKFRAME 0x0045
#define WM_MINMAXFRAME 0x0046
#define WM_SETICON 0x0047
#define WM_QUERYICON 0x0048
#define WM_SETACCELTABLE 0x0049
#define WM_QUERYACCELTABLE 0x004a
#define WM_TRANSLATEACCEL 0x004b
#define WM_QUERYTRACKINFO 0x004c
#define WM_QUERYBORDERSIZE 0x004d
#define WM_NEXTMENU 0x004e
#define WM_ERASEBACKGROUND 0x004f
#define WM_QUERYFRAMEINFO 0x0050
#define WM_QUERYFOCUSCHAIN 0x0051
#define WM_OWNERPOSCHANGE 0x0052
#define WM_CALCFRAMERECT 0x0053
#define WM_WINDOWPOSCHANGED 0x0055
#define WM_ADJUSTFRAMEPOS 0x0056
#define WM_QUERYFRAMECTLCOUNT 0x0059
#define WM_QUERYHELPINFO 0x005b
#define WM_SETHELPINFO 0x005c
#define WM_ERROR 0x005d
#define WM_REALIZEPALETTE 0x005e
#define WM_RENDERFMT 0x0060
#define WM_RENDERALLFMTS 0x0061
#define WM_DESTROYCLIPBOARD 0x0062
#define WM_PAINTCLIPBOARD 0x0063
#define WM_SIZECLIPBOARD 0x0064
#define WM_HSCROLLCLIPBOARD 0x0065
#define WM_VSCROLLCLIPBOARD 0x0066
#define WM_DRAWCLIPBOARD 0x0067
/* WM_MOUSEFIRST and WM_MOUSELAST bound the mouse messages for range tests and message filters.
   WM_MOUSEFIRST equals WM_MOUSEMOVE, so the two cannot both be case labels in one switch. */
#define WM_MOUSEFIRST 0x0070
#define WM_MOUSEMOVE 0x0070
/* Each button takes three numbers in the order down, up, double click, so button n starts at
   0x0071 + 3 * (n - 1): button 3 starts at 0x0077. */
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSELAST 0x0079
#define WM_CHAR 0x007a
#define WM_VIOCHAR 0x007b
#define WM_JOURNALNOTIFY 0x007c
/* Private messages start here. The system messages above end at 0x007c, so WM_USER + n with n from
   0 up cannot meet one of them. */
#define WM_USER 0x1000

/* ---- Anchor blocks and message queues. */

HAB OS2API WinInitialize(ULONG flOptions);
/* Call it after the thread's queue has been destroyed, since the queue was made under this anchor
   block. */
BOOL OS2API WinTerminate(HAB hab);
HAB OS2API WinQueryAnchorBlock(HWND hwnd);
HMQ OS2API WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL OS2API WinDestroyMsgQueue(HMQ hmq);
HMQ OS2API WinQueueFromID(HAB hab, PID pid, TID tid);

#define PM_REMOVE 0x0001
/* Zero, so a peek without PM_REMOVE leaves the message queued, and the next peek with the same
   filter can find it again. */
#define PM_NOREMOVE 0x0000

/* By PM convention the answer is FALSE when the message is WM_QUIT, which is what ends a message
   loop. Both filter bounds 0 let every message through. */
BOOL OS2API WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
    ULONG msgFilterLast);
BOOL OS2API WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst,
    ULONG msgFilterLast, ULONG fl);
MRESULT OS2API WinDispatchMsg(HAB hab, PQMSG pqmsg);
/* Posting queues the message and returns at once, so mp1 and mp2 must not point to storage that
   may be gone before the receiver runs; WinSendMsg returns only after the procedure has answered. */
BOOL OS2API WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL OS2API WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT OS2API WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL OS2API WinQueryMsgPos(HAB hab, PPOINTL pptl);
ULONG OS2API WinQueryMsgTime(HAB hab);
ULONG OS2API WinQueryQueueStatus(HWND hwndDesktop);

#define QS_KEY 0x0001
#define QS_MOUSEBUTTON 0x0002
#define QS_MOUSEMOVE 0x0004
/* Both mouse bits together: 0x0002 | 0x0004 = 0x0006. A nonzero AND with it means button or
   movement, not necessarily both. */
#define QS_MOUSE 0x0006
#define QS_TIMER 0x0008
#define QS_PAINT 0x0010
#define QS_POSTMSG 0x0020
#define QS_SEM1 0x0040
#define QS_SEM2 0x0080
#define QS_SEM3 0x0100
#define QS_SEM4 0x0200
#define QS_SENDMSG 0x0400

/* ---- Timers. */

#define TID_CURSOR 0xffff
#define TID_SCROLL 0xfffe
#define TID_FLASHWINDOW 0xfffd
/* Highest timer id meant for programs; the system's own ids sit at the top of the 16-bit range,
   from 0xfffd up, so the two groups cannot collide. */
#define TID_USERMAX 0x7fff

/* The interval is in milliseconds. The timer reports through WM_TIMER, with its id in mp1, until
   WinStopTimer is called with the same window and id. */
ULONG OS2API WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL OS2API WinStopTimer(HAB hab, HWND hwnd, ULONG ulTimer);
/* A 32-bit millisecond count that wraps after about 49.7 days. Compare times by unsigned
   subtraction, now - then, which stays right across one wrap; now > then does not. */
ULONG OS2API WinGetCurrentTime(HAB hab);

/* ---- Classes and windows. */

#define CS_MOVENOTIFY 0x00000001L
#define CS_SIZEREDRAW 0x00000004L
#define CS_HITTEST 0x00000008L
#define CS_PUBLIC 0x00000010L
#define CS_FRAME 0x00000020L
/* From here on the class bits have the same values as the WS_ bits of the same name, so they mean
   the same in a class style and in a window style. The low CS_ bits have no such counterpart. */
#define CS_CLIPCHILDREN 0x20000000L
#define CS_CLIPSIBLINGS 0x10000000L
#define CS_PARENTCLIP 0x08000000L
#define CS_SAVEBITS 0x04000000L
#define CS_SYNCPAINT 0x02000000L

/* ULONG holds 32 bits, but with a 64-bit long this constant is a 64-bit value. Its complement then
   has the upper bits set as well, so store results in a ULONG before comparing them. */
#define WS_VISIBLE 0x80000000L
#define WS_DISABLED 0x40000000L
#define WS_CLIPCHILDREN 0x20000000L
#define WS_CLIPSIBLINGS 0x10000000L
#define WS_PARENTCLIP 0x08000000L
#define WS_SAVEBITS 0x04000000L
#define WS_SYNCPAINT 0x02000000L
#define WS_MINIMIZED 0x01000000L
#define WS_MAXIMIZED 0x00800000L
#define WS_ANIMATE 0x00400000L
/* The general styles stay at 0x00010000 and above, which leaves the low 16 bits of a window style
   to each control class for its own styles. */
#define WS_GROUP 0x00010000L
#define WS_TABSTOP 0x00020000L
#define WS_MULTISELECT 0x00040000L

/* The class must be registered before WinCreateWindow can name it. cbWindowData is the room, in
   bytes, kept in each window of the class for window words, reached with indices from 0 up. */
BOOL OS2API WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc,
    ULONG flStyle, ULONG cbWindowData);
/* The procedure gets WM_CREATE before this call returns, so it cannot rely on the caller having
   stored the new handle yet. Pass a class name or one of the WC_ values as pszClass. */
HWND OS2API WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName,
    ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner,
    HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams);
BOOL OS2API WinDestroyWindow(HWND hwnd);
BOOL OS2API WinIsWindow(HAB hab, HWND hwnd);
MRESULT OS2API WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
/* The answer is the former procedure. Keep it: the new procedure has to pass on to it the messages
   it does not handle, or the window loses its class's behaviour. */
PFNWP OS2API WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
LONG OS2API WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch);

/* The preregistered classes, named by number as the system does. */
#define WC_FRAME ((PCSZ)0xffff0001L)
/* These are numbers dressed as string pointers, 0xffff in the high word and the class number in
   the low one. They do not address text, so code taking a class name must recognise them before it
   reads a character. */
#define WC_COMBOBOX ((PCSZ)0xffff0002L)
#define WC_BUTTON ((PCSZ)0xffff0003L)
#define WC_MENU ((PCSZ)0xffff0004L)
#define WC_STATIC ((PCSZ)0xffff0005L)
#define WC_ENTRYFIELD ((PCSZ)0xffff0006L)
#define WC_LISTBOX ((PCSZ)0xffff0007L)
#define WC_SCROLLBAR ((PCSZ)0xffff0008L)
#define WC_TITLEBAR ((PCSZ)0xffff0009L)
#define WC_MLE ((PCSZ)0xffff000aL)

/* ---- Frame windows. */

#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
/* The frame's parts are its children under fixed ids, so WinWindowFromID(hwndFrame, FID_CLIENT)
   finds the client. Other children of a frame need ids outside this group. */
#define FID_CLIENT 0x8008

#define FCF_TITLEBAR 0x00000001L
#define FCF_SYSMENU 0x00000002L
#define FCF_MENU 0x00000004L
#define FCF_SIZEBORDER 0x00000008L
#define FCF_MINBUTTON 0x00000010L
#define FCF_MAXBUTTON 0x00000020L
/* FCF_MINBUTTON | FCF_MAXBUTTON, 0x10 + 0x20. To test for both buttons compare the masked value
   with 0x30; nonzero only says that one of them is there. */
#define FCF_MINMAX 0x00000030L
#define FCF_VERTSCROLL 0x00000040L
#define FCF_HORZSCROLL 0x00000080L
#define FCF_DLGBORDER 0x00000100L
#define FCF_BORDER 0x00000200L
#define FCF_SHELLPOSITION 0x00000400L
#define FCF_TASKLIST 0x00000800L
#define FCF_NOBYTEALIGN 0x00001000L
#define FCF_NOMOVEWITHOWNER 0x00002000L
#define FCF_ICON 0x00004000L
#define FCF_ACCELTABLE 0x00008000L
#define FCF_SYSMODAL 0x00010000L
#define FCF_SCREENALIGN 0x00020000L
#define FCF_MOUSEALIGN 0x00040000L
#define FCF_HIDEBUTTON 0x01000000L
/* Holds two bits, FCF_HIDEBUTTON and FCF_MAXBUTTON, so clearing it also takes away the maximize
   button. */
#define FCF_HIDEMAX 0x01000020L
#define FCF_AUTOICON 0x40000000L
/* 0x003f is title bar, system menu, menu, size border and both buttons; 0x0c00 is shell position
   and task list; 0xc000 is icon and accelerator table. With it, idResources must therefore name a
   menu, an icon and an accelerator table. */
#define FCF_STANDARD 0x0000cc3fL

/* The FS_ bits do not line up with the FCF_ bits and must be translated one by one: FS_ICON is
   0x1, which among the FCF_ bits means a title bar, while FCF_ICON is 0x4000. */
#define FS_ICON 0x00000001L
#define FS_ACCELTABLE 0x00000002L
#define FS_SHELLPOSITION 0x00000004L
#define FS_TASKLIST 0x00000008L
#define FS_NOBYTEALIGN 0x00000010L
#define FS_NOMOVEWITHOWNER 0x00000020L
#define FS_SYSMODAL 0x00000040L
#define FS_DLGBORDER 0x00000080L
#define FS_BORDER 0x00000100L
#define FS_SCREENALIGN 0x00000200L
#define FS_MOUSEALIGN 0x00000400L
#define FS_SIZEBORDER 0x00000800L
#define FS_AUTOICON 0x00001000L

/* The control data of a frame: ten bytes, as callers fill it. */
#pragma pack(push, 2)
typedef struct _FRAMECDATA {
    USHORT cb;
    /* Lies at offset 2 because of the two-byte packing; natural alignment would move it to 4 and
       make the structure 12 bytes instead of 2 + 4 + 2 + 2 = 10. Don't hand out its address as an
       ordinary PULONG, since it may be misaligned. */
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
} FRAMECDATA, *PFRAMECDATA;
#pragma pack(pop)

/* WM_SYSCOMMAND commands. */
#define SC_SIZE 0x8000
#define SC_MOVE 0x8001
#define SC_MINIMIZE 0x8002
#define SC_MAXIMIZE 0x8003
#define SC_CLOSE 0x8004
#define SC_RESTORE 0x8008

/* Limits and options for dragging a rectangle; a frame asked with WM_QUERYTRACKINFO fills one in.
   Sizes are held between the two ptl fields, and fs takes the TF_ bits. */
typedef struct _TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs;
} TRACKINFO, *PTRACKINFO;

#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
/* All four edges, 1 + 2 + 4 + 8. Moving is tracking every edge at once, so a test for one edge bit
   is also true during a move. */
#define TF_MOVE 0x000f
#define TF_SETPOINTERPOS 0x0010
#define TF_GRID 0x0020
#define TF_STANDARD 0x0040
#define TF_ALLINBOUNDARY 0x0080
#define TF_VALIDATETRACKRECT 0x0100
#define TF_PARTINBOUNDARY 0x0200

/* Returns the frame and stores the client through phwndClient. The creation flags go in by
   pointer, unlike the two style arguments, which go by value. */
HWND OS2API WinCreateStdWindow(HWND hwndParent, ULONG flStyle,
    PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
    ULONG flClientStyle, HMODULE hmod, ULONG idResources, PHWND phwndClient);
/* Converts in place: prcl holds the known rectangle on entry and the calculated one afterwards, so
   copy it first if both are needed. */
BOOL OS2API WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);

/* ---- The switch list. */

#define MAXNAMEL 60
typedef LHANDLE HPROGRAM;

typedef struct _SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPROGRAM hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    /* 64 characters with the terminating NUL, so a longer title must be cut before it is copied
       in. */
    CHAR szSwtitle[MAXNAMEL + 4];
    ULONG bProgType;
} SWCNTRL, *PSWCNTRL;

#define SWL_INVISIBLE 0x01
#define SWL_GRAYED 0x02
#define SWL_VISIBLE 0x04
/* The same numbers as some visibility values but for another field: these go into fbJump, the
   three above into uchVisibility. SWL_NOTJUMPABLE and SWL_INVISIBLE are both 1. */
#define SWL_NOTJUMPABLE 0x01
#define SWL_JUMPABLE 0x02

typedef struct _SWENTRY {
    HSWITCH hswitch;
    SWCNTRL swctl;
} SWENTRY, *PSWENTRY;

typedef struct _SWBLOCK {
    ULONG cswentry;
    /* Declared with one element but used with cswentry of them. A buffer for n entries needs
       sizeof(SWBLOCK) + (n - 1) * sizeof(SWENTRY) bytes, and n = 0 must not go through that
       formula unsigned. */
    SWENTRY aswentry[1];
} SWBLOCK, *PSWBLOCK;

HSWITCH OS2API WinAddSwitchEntry(const SWCNTRL *pswctl);
/* By PM convention this call and WinChangeSwitchEntry answer 0 for success and an error code
   otherwise, the reverse of the BOOL calls. */
ULONG OS2API WinRemoveSwitchEntry(HSWITCH hsw);
HSWITCH OS2API WinQuerySwitchHandle(HWND hwnd, PID pid);
ULONG OS2API WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl);
ULONG OS2API WinChangeSwitchEntry(HSWITCH hsw, const SWCNTRL *pswctl);
ULONG OS2API WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cbBuf);

/* What WM_CREATE's mp2 points to. */
typedef struct _CREATESTRUCT {
    /* The fields are the parameters of WinCreateWindow in reverse order, from pPresParams back to
       hwndParent, so cy comes before cx and y before x. */
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
} CREATESTRUCT, *PCREATESTRUCT;

/* Relations. */
#define QW_NEXT 0
/* QW_NEXT and QW_PREV walk the siblings in z-order, next being the one beneath. A window destroyed
   or restacked during such a walk changes the path; the enumeration calls below are the
   alternative. */
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_NEXTTOP 6
#define QW_PREVTOP 7
#define QW_FRAMEOWNER 8

HWND OS2API WinQueryWindow(HWND hwnd, LONG cmd);
BOOL OS2API WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL OS2API WinSetOwner(HWND hwnd, HWND hwndNewOwner);
BOOL OS2API WinIsChild(HWND hwnd, HWND hwndParent);
HWND OS2API WinWindowFromID(HWND hwndParent, ULONG id);
HWND OS2API WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND OS2API WinQueryObjectWindow(HWND hwndDesktop);

typedef LHANDLE HENUM;
/* Starts a walk over the immediate children. Call WinGetNextWindow until it answers a null handle,
   then WinEndEnumWindows, also when leaving early, to release the enumeration. */
HENUM OS2API WinBeginEnumWindows(HWND hwnd);
HWND OS2API WinGetNextWindow(HENUM henum);
BOOL OS2API WinEndEnumWindows(HENUM henum);

/* WM_QUERYWINDOWPARAMS: a window that keeps its own text (the MLE)
 * answers TRUE; WinQueryWindowText asks it before the stored text.  With
 * WPM_TEXT, cchText is the buffer's size on the way in and the count
 * copied (without the NUL) on the way out. */
#define WPM_TEXT 0x0001
#define WPM_CTLDATA 0x0002
#define WPM_PRESPARAMS 0x0004
#define WPM_CCHTEXT 0x0008
#define WPM_CBCTLDATA 0x0010
#define WPM_CBPRESPARAMS 0x0020

typedef struct _WNDPARAMS {
    /* WPM_ bits saying which of the following fields are asked for; the others need not hold
       anything usable. */
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
} WNDPARAMS, *PWNDPARAMS;

BOOL OS2API WinSetWindowText(HWND hwnd, PCSZ pszText);
/* cchBufferMax counts the terminating NUL, while the returned length does not: "abc" needs a
   buffer of 4 and gives 3. Size buffers as WinQueryWindowTextLength plus one. */
LONG OS2API WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer);
LONG OS2API WinQueryWindowTextLength(HWND hwnd);

/* Window words: every slot is pointer-sized. */
#define QWL_USER 0
/* Negative indices reach what the system keeps for each window, so they cannot run into the
   class's own words, which start at 0. */
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)
#define QWS_ID (-1)

ULONG OS2API WinQueryWindowULong(HWND hwnd, LONG index);
BOOL OS2API WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
/* Use the pointer calls for addresses such as QWP_PFNWP. A ULONG has 32 bits, so on a 64-bit host
   the ULONG calls would lose the upper half. */
PVOID OS2API WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL OS2API WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
USHORT OS2API WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL OS2API WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);

/* ---- Position, size, z-order, visibility. */

typedef struct _SWP {
    ULONG fl;
    /* Height comes before width and y before x, the reverse of WinSetWindowPos's arguments. A
       positional initialiser must follow this order: {fl, cy, cx, y, x}. */
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
} SWP, *PSWP;

/* The flags choose which arguments count: without SWP_SIZE cx and cy are ignored, without SWP_MOVE
   x and y, and without SWP_ZORDER hwndInsertBehind. */
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_EXTSTATECHANGE 0x0200
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000
#define SWP_FOCUSACTIVATE 0x2000
#define SWP_FOCUSDEACTIVATE 0x4000
#define SWP_NOAUTOCLOSE 0x8000

/* WM_WINDOWPOSCHANGED's mp2. */
#define AWP_MINIMIZED 0x00010000L
/* The AWP_ bits begin above the 16 bits used by the SWP_ flags, so neither set can be mistaken for
   the other within one ULONG. */
#define AWP_MAXIMIZED 0x00020000L
#define AWP_RESTORED 0x00040000L
#define AWP_ACTIVATE 0x00080000L
#define AWP_DEACTIVATE 0x00100000L

BOOL OS2API WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y,
    LONG cx, LONG cy, ULONG fl);
/* Takes cswp consecutive SWP entries, each with its own hwnd and flags; the windows are expected
   to share one parent. */
BOOL OS2API WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp);
BOOL OS2API WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL OS2API WinShowWindow(HWND hwnd, BOOL fShow);
BOOL OS2API WinIsWindowVisible(HWND hwnd);
BOOL OS2API WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL OS2API WinIsWindowEnabled(HWND hwnd);
/* The rectangle is in the window's own coordinates, so its lower left corner is 0, 0 and xRight
   and yTop are the width and height. */
BOOL OS2API WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
/* Converts the points in place. A RECTL is two POINTLs in a row, so a rectangle is mapped with
   cwpt 2, not 1. */
BOOL OS2API WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl,
    LONG cwpt);
HWND OS2API WinWindowFromPoint(HWND hwnd, PPOINTL pptl, BOOL fChildren);

/* WM_HITTEST answers. */
#define HT_NORMAL 0
/* The special answers are negative, so an MRESULT holding one must be taken as signed before it is
   compared. */
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

/* ---- Update regions. */

BOOL OS2API WinInvalidateRect(HWND hwnd, const RECTL *prcl,
    BOOL fIncludeChildren);
BOOL OS2API WinValidateRect(HWND hwnd, const RECTL *prcl,
    BOOL fIncludeChildren);
BOOL OS2API WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
/* Has a pending update region painted now instead of when the queue is otherwise empty; without a
   region there is nothing to paint. */
BOOL OS2API WinUpdateWindow(HWND hwnd);

/* ---- Presentation spaces of windows.  A window's space draws on the
 * screen, clipped to what shows of the window. */

HPS OS2API WinGetPS(HWND hwnd);
HPS OS2API WinGetScreenPS(HWND hwndDesktop);
/* For spaces from WinGetPS or WinGetScreenPS; one from WinBeginPaint is given back through
   WinEndPaint. */
BOOL OS2API WinReleasePS(HPS hps);
/* A WM_PAINT handler has to make this call even if it draws nothing: it is what validates the
   update region, and while that region remains WM_PAINT keeps coming back. */
HPS OS2API WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL OS2API WinEndPaint(HPS hps);
/* Fills the left and bottom edges but not the right and top ones, so rectangles sharing an edge do
   not overlap. */
BOOL OS2API WinFillRect(HPS hps, const RECTL *prcl, LONG lColor);
HDC OS2API WinOpenWindowDC(HWND hwnd);
LONG OS2API WinRealizePalette(HWND hwnd, HPS hps, PULONG pcclr);
BOOL OS2API WinShowCursor(HWND hwnd, BOOL fShow);
BOOL OS2API WinInvalidateRegion(HWND hwnd, HRGN hrgn, BOOL fIncludeChildren);
LONG OS2API WinQueryUpdateRegion(HWND hwnd, HRGN hrgn);

#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATERGN 0x0002

/* Coordinates grow upward in PM, so a positive dy moves the contents up. Without SW_INVALIDATERGN
   the caller must repaint the uncovered strip itself. */
LONG OS2API WinScrollWindow(HWND hwnd, LONG dx, LONG dy,
    const RECTL *prclScroll, const RECTL *prclClip, HRGN hrgnUpdate,
    PRECTL prclUpdate, ULONG rgfsw);

/* ---- Rectangles. */

BOOL OS2API WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom,
    LONG xRight, LONG yTop);
BOOL OS2API WinSetRectEmpty(HAB hab, PRECTL prcl);
BOOL OS2API WinIsRectEmpty(HAB hab, const RECTL *prcl);
/* The left and bottom edges are inside, the right and top ones outside: in 0, 0, 10, 10 the point
   0, 0 counts and 10, 10 does not. */
BOOL OS2API WinPtInRect(HAB hab, const RECTL *prcl, const POINTL *pptl);
BOOL OS2API WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL *prcl1,
    const RECTL *prcl2);
BOOL OS2API WinUnionRect(HAB hab, PRECTL prclDst, const RECTL *prcl1,
    const RECTL *prcl2);
BOOL OS2API WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
/* Moves each edge outward, so the width grows by twice cx: 10, 10, 20, 20 inflated by 2, 2 becomes
   8, 8, 22, 22. Negative values shrink it. */
BOOL OS2API WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL OS2API WinCopyRect(HAB hab, PRECTL prclDst, const RECTL *prclSrc);
BOOL OS2API WinEqualRect(HAB hab, const RECTL *prcl1, const RECTL *prcl2);

/* ---- Focus, capture, alarm. */

BOOL OS2API WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND OS2API WinQueryFocus(HWND hwndDesktop);
/* A null window handle ends the capture. Until then mouse messages go to the capturing window
   wherever the pointer is. */
BOOL OS2API WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND OS2API WinQueryCapture(HWND hwndDesktop);

/* ---- Keyboard: WM_CHAR flags, virtual keys, key state. */

#define KC_NONE 0x0000
/* The first three bits say which parts of a WM_CHAR are valid, so check KC_CHAR before using the
   character and KC_VIRTUALKEY before using the key. */
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
/* WM_CHAR arrives for press and release alike; a handler that does not test this bit acts twice on
   one keystroke. */
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0a
#define VK_ALT 0x0b
#define VK_ALTGRAF 0x0c
#define VK_PAUSE 0x0d
#define VK_CAPSLOCK 0x0e
#define VK_ESC 0x0f
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1a
#define VK_DELETE 0x1b
#define VK_SCRLLOCK 0x1c
#define VK_NUMLOCK 0x1d
#define VK_ENTER 0x1e
#define VK_SYSRQ 0x1f
/* The function keys are consecutive: Fn is VK_F1 + n - 1, so F24 is 0x20 + 23 = 0x37. */
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2a
#define VK_F12 0x2b
#define VK_F13 0x2c
#define VK_F14 0x2d
#define VK_F15 0x2e
#define VK_F16 0x2f
#define VK_F17 0x30
#define VK_F18 0x31
#define VK_F19 0x32
#define VK_F20 0x33
#define VK_F21 0x34
#define VK_F22 0x35
#define VK_F23 0x36
#define VK_F24 0x37
#define VK_ENDDRAG 0x38
#define VK_CLEAR 0x39
/* The same number as VK_F10, so a switch can have only one of them as a case. */
#define VK_MENU VK_F10

/* In the answer the 0x8000 bit means the key is down and the 0x0001 bit that it is toggled, so
   test bits instead of comparing with TRUE. */
LONG OS2API WinGetKeyState(HWND hwndDesktop, LONG vkey);

/* ---- Activation, pointer position. */

HWND OS2API WinQueryActiveWindow(HWND hwndDesktop);
BOOL OS2API WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
BOOL OS2API WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL OS2API WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);

#define WA_WARNING 0
#define WA_NOTE 1
#define WA_ERROR 2

BOOL OS2API WinAlarm(HWND hwndDesktop, ULONG rgfType);

/* ---- Pointers. */

#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18
#define SPTR_FILE 19
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21
#define SPTR_PROGRAM 22
/* The highest index, for range checks, and not a pointer of its own; it must follow the last SPTR_
   value. */
#define SPTR_CPTR 22

/* With fLoad TRUE the caller gets a copy of its own and destroys it with WinDestroyPointer; with
   FALSE it gets the shared system handle, which it must not destroy. */
HPOINTER OS2API WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad);
BOOL OS2API WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER OS2API WinQueryPointer(HWND hwndDesktop);
/* A pointer from a module's RT_POINTER resource. */
HPOINTER OS2API WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL OS2API WinDestroyPointer(HPOINTER hptr);

/* ---- System values and system colours. */

#define SV_SWAPBUTTON 0
#define SV_DBLCLKTIME 1
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSIZEBORDER 4
#define SV_CYSIZEBORDER 5
#define SV_ALARM 6
#define SV_CURSORRATE 9
#define SV_FIRSTSCROLLRATE 10
#define SV_SCROLLRATE 11
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXVSCROLL 22
#define SV_CYHSCROLL 23
#define SV_CYVSCROLLARROW 24
#define SV_CXHSCROLLARROW 25
#define SV_CXBORDER 26
#define SV_CYBORDER 27
#define SV_CXDLGFRAME 28
#define SV_CYDLGFRAME 29
#define SV_CYTITLEBAR 30
#define SV_CYVSLIDER 31
#define SV_CXHSLIDER 32
#define SV_CXMINMAXBUTTON 33
#define SV_CYMINMAXBUTTON 34
#define SV_CYMENU 35
#define SV_CXFULLSCREEN 36
#define SV_CYFULLSCREEN 37
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_CMOUSEBUTTONS 43
#define SV_MOUSEPRESENT 48
/* A bound, not a value: indices run from 0 to 63, and the numbering above has gaps. */
#define SV_CSYSVALUES 64

LONG OS2API WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL OS2API WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue);

#include "pmsysclr.h"
#define SYSCLR_CSYSCOLORS 41L

LONG OS2API WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
BOOL OS2API WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat,
    LONG clrFirst, ULONG cclr, const LONG *pclr);

/* ---- The clipboard.  Data are pointer-sized: a CFI_POINTER block comes
 * from DosAllocSharedMem and belongs to the clipboard once set; data 0
 * announces delayed rendering through WM_RENDERFMT to the owner. */

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_DSPTEXT 3
#define CF_DSPBITMAP 4
#define CF_METAFILE 5
#define CF_DSPMETAFILE 6
#define CF_PALETTE 9

#define CFI_OWNERFREE 0x0001
#define CFI_OWNERDISPLAY 0x0002
#define CFI_HANDLE 0x0200
#define CFI_POINTER 0x0400

/* Open comes before the data calls and must be paired with WinCloseClipbrd on every path, since
   other programs cannot open the clipboard meanwhile. A writer opens, empties, sets its data and
   closes. */
BOOL OS2API WinOpenClipbrd(HAB hab);
BOOL OS2API WinCloseClipbrd(HAB hab);
BOOL OS2API WinEmptyClipbrd(HAB hab);
BOOL OS2API WinSetClipbrdData(HAB hab, uintptr_t ulData, ULONG fmt,
    ULONG rgfFmtInfo);
/* The data stay the clipboard's property: copy them before closing, and don't free them. */
uintptr_t OS2API WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL OS2API WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);
/* Start with fmt 0 and pass each answer back in to get the next format; 0 ends the list. */
ULONG OS2API WinEnumClipbrdFmts(HAB hab, ULONG fmt);
BOOL OS2API WinSetClipbrdOwner(HAB hab, HWND hwnd);
HWND OS2API WinQueryClipbrdOwner(HAB hab);

/* ---- Message boxes. */

#define MB_OK 0x0000
/* The low four bits are one number, not separate flags: MB_YESNOCANCEL, 5, contains the bits of
   MB_YESNO, 4. Mask with 0x000f and compare. */
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_WARNING MB_ICONEXCLAMATION
/* The icon is a field of its own too: 0x0030 is both 0x0010 and 0x0020, so mask before comparing.
   One choice from each field may be combined, as MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 =
   0x0114. */
#define MB_ICONASTERISK 0x0030
#define MB_INFORMATION MB_ICONASTERISK
#define MB_ICONHAND 0x0040
#define MB_ERROR MB_ICONHAND
#define MB_QUERY MB_ICONQUESTION
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
/* The result is a ULONG, so a failure has to be compared with 0xffff; a test against -1 would not
   match. */
#define MBID_ERROR 0xffff

ULONG OS2API WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText,
    PCSZ pszCaption, ULONG idWindow, ULONG flStyle);

/* ---- Errors.  WinGetLastError returns the thread's last error as an
 * ERRORID (severity in the high word) and clears it. */

typedef ULONG ERRORID;
#define SEVERITY_NOERROR 0x0000
#define SEVERITY_WARNING 0x0004
#define SEVERITY_ERROR 0x0008
#define SEVERITY_SEVERE 0x000c
#define SEVERITY_UNRECOVERABLE 0x0010
/* Severity goes above bit 16 and the code below: SEVERITY_ERROR with PMERR_INVALID_HWND gives
   0x00081001. The USHORT cast keeps a wide error value from spilling into the severity. */
#define MAKEERRORID(sev, error) ((ERRORID)(((ULONG)(sev) << 16) | (USHORT)(error)))
/* Take the code out before comparing it with a PMERR_ value; the whole ERRORID matches one only at
   severity 0. */
#define ERRORIDERROR(errid) (LOUSHORT(errid))
#define ERRORIDSEV(errid) (HIUSHORT(errid))

#define PMERR_OK 0x0000
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1038
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_CALL_FROM_WRONG_THREAD 0x1009
#define PMERR_RESOURCE_NOT_FOUND 0x100a
#define PMERR_INVALID_STRING_PARM 0x100b
#define PMERR_QUEUE_TOO_LARGE 0x1018
#define PMERR_INVALID_FLAG 0x1019
#define PMERR_INVALID_HPTR 0x101b
#define PMERR_INVALID_HENUM 0x101c
#define PMERR_INVALID_HAB 0x1002
#define PMERR_NO_MSG_QUEUE 0x1031
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1032
#define PMERR_INVALID_PARAMETERS 0x1033
#define PMERR_TIMER_NOT_FOUND 0x1034
#define PMERR_INVALID_HSWITCH 0x1035
#define PMERR_CLIPBOARD_NOT_OPEN 0x1036
#define PMERR_NO_DISPLAY 0x1037

/* Reading clears the error, so a second call no longer finds it: keep the answer in a variable if
   it is needed twice. */
ERRORID OS2API WinGetLastError(HAB hab);

OS2_EXTERN_C_END

#endif /* PMWIN_H */
