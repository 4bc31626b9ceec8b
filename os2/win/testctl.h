/*
 * testctl.h --
 *
 *	What the window manager records for the test control.
 */

#ifndef OS2_WIN_TESTCTL_H
#define OS2_WIN_TESTCTL_H

#include "winint.h"
#include "os2test.h"

namespace os2win {

void LogAlarm(ULONG type);
void LogMessageBox(const OS2TESTMSGBOX &box);
/* The next queued answer, or 0 when none is queued. */
ULONG TakeQueuedAnswer();

} // namespace os2win

#endif /* OS2_WIN_TESTCTL_H */
