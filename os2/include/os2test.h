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

/* ---- Message boxes: answers queued here are used before those of the
 * OS2_MSGBOX_ANSWER setting; every box shown is logged. */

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
