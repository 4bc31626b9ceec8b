/*
 * tkOS2Config.cpp --
 *
 *	Widget defaults of the port.  They name PM's system colours, which
 *	come with the colour-name table; until then the widgets keep the
 *	defaults compiled into Tk.
 */

#include "tkOS2Port.h"

Tcl_Obj *
TkpGetSystemDefault(
    Tk_Window tkwin,
    const char *dbName,
    const char *className)
{
    return NULL;
}
