/*
 * os2test.h --
 *
 *	The test control of the platform stand-in: what tests use to drive
 *	the desktop as a user would and to read what it shows.  Not part of
 *	the OS/2 interfaces; only test programs and the test package call it.
 */

#ifndef OS2TEST_H
#define OS2TEST_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

/* ---- Input, as the user would give it; positions are desktop
 * coordinates (y up).  The messages are queued for the windows' threads
 * and arrive at their next WinGetMsg or WinPeekMsg.  The input router
 * keeps its state (buttons and keys held, the last click) without a lock:
 * make these calls from one thread, and not while the host display feeds
 * it input (OS2_HOST=x11). */

#define OS2TEST_BUTTON1 1
#define OS2TEST_BUTTON2 2
#define OS2TEST_BUTTON3 3

BOOL OS2API Os2TestMovePointer(LONG x, LONG y);
BOOL OS2API Os2TestButton(ULONG button, BOOL fDown);
/* Moves there, then presses and releases the button. */
BOOL OS2API Os2TestClick(LONG x, LONG y, ULONG button);
/* Drags with button 1 from one point to another. */
BOOL OS2API Os2TestDrag(LONG x1, LONG y1, LONG x2, LONG y2);

/* A key: a virtual key (VK_*, or 0) and/or a character, with KC_SHIFT,
 * KC_CTRL and KC_ALT as modifiers held. */
BOOL OS2API Os2TestKey(ULONG vk, ULONG ch, ULONG kcModifiers, BOOL fDown);
/* Presses and releases the keys of a text. */
BOOL OS2API Os2TestTypeText(PCSZ text);

/* Forgets held buttons, keys and modifiers and the last click, so that a
 * test's first click is never taken as the second of a double click. */
void OS2API Os2TestResetInput(void);

/* ---- What the desktop shows. */

/* A PNG of the desktop (hwnd 0) or of the screen area of one window. */
BOOL OS2API Os2TestSnapshot(PCSZ path, HWND hwnd);
/* The colour (0xRRGGBB) at a desktop position. */
BOOL OS2API Os2TestReadPel(LONG x, LONG y, PULONG prgb);

/* ---- Pointers: the shape behind a pointer handle, 32 x 32, row 0 the
 * bottom row, bit 31 of a row its leftmost pel; a colour pointer also has
 * its image as 0xRRGGBB, bottom row first. */

typedef struct _OS2TESTPOINTER {
    ULONG idSystem; /* SPTR_* for a system pointer, else 0 */
    LONG xHotspot;
    LONG yHotspot;
    BOOL fColour;
    ULONG aulAnd[32];
    ULONG aulXor[32];
    ULONG aulColour[32 * 32];
    ULONG idResource; /* the RT_POINTER resource it was loaded from, or 0 */
} OS2TESTPOINTER, *POS2TESTPOINTER;

BOOL OS2API Os2TestQueryPointer(HPOINTER hptr, POS2TESTPOINTER pinfo);

/* ---- Message boxes: answers queued here are used before those of the
 * OS2_MSGBOX_ANSWER setting; every box shown is logged.  These calls and
 * the alarm count may be made from any thread (the log has its lock). */

typedef struct _OS2TESTMSGBOX {
    ULONG flStyle;
    ULONG idWindow;
    ULONG idAnswer;
    CHAR szTitle[256];
    CHAR szText[4096];
} OS2TESTMSGBOX, *POS2TESTMSGBOX;

BOOL OS2API Os2TestQueueMsgBoxAnswer(ULONG idAnswer);
ULONG OS2API Os2TestMsgBoxCount(void);
BOOL OS2API Os2TestQueryMsgBox(ULONG index, POS2TESTMSGBOX pbox);
void OS2API Os2TestClearMsgBoxLog(void);

/* ---- Alarms (WinAlarm): how many of each kind were sounded. */

ULONG OS2API Os2TestAlarmCount(ULONG rgfType);

OS2_EXTERN_C_END

#endif /* OS2TEST_H */
