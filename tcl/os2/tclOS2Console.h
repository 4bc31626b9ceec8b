/*
 * tclOS2Console.h --
 *
 *	The console's data that KORVEL exports, and its output procedure
 *	with the names of its line-break argument.
 */

#ifndef TCLOS2CONSOLE_H
#define TCLOS2CONSOLE_H

#include "tclOS2Port.h"
#include "pmgpi.h"

TCLOS2_KORVEL_EXPORT char cmdBuf[256];
TCLOS2_KORVEL_EXPORT IPT insPoint;
TCLOS2_KORVEL_EXPORT PFNWP oldEditProc;

/*
 * DisplayString's newline argument.
 */

enum {
    WITHOUT_LINE_BREAK = 0, WITH_LINE_BREAK = 1
};

MODULE_SCOPE void DisplayString(const char *str, int newline);

#endif /* TCLOS2CONSOLE_H */
