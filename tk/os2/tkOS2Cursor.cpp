/*
 * tkOS2Cursor.cpp --
 *
 *	Cursors.  The record behind an X Cursor is allocated as Tk frees it
 *	(generic Tk releases it after TkpFreeCursor), its address the Cursor
 *	value.  Every name and every bitmap cursor is accepted; the PM
 *	pointers they stand for come with the cursor table, and until then
 *	no window changes PM's pointer.
 */

#include "tkOS2Port.h"

static TkCursor *
NewCursor(
    Tk_Window tkwin)
{
    TkCursor *cursorPtr = (TkCursor *) ckalloc(sizeof(TkCursor));

    memset(cursorPtr, 0, sizeof(TkCursor));
    cursorPtr->cursor = (Tk_Cursor) cursorPtr;
    cursorPtr->display = Tk_Display(tkwin);
    return cursorPtr;
}

TkCursor *
TkGetCursorByName(
    Tcl_Interp *interp,
    Tk_Window tkwin,
    Tk_Uid string)
{
    return NewCursor(tkwin);
}

TkCursor *
TkCreateCursorFromData(
    Tk_Window tkwin,
    const char *source,
    const char *mask,
    int width,
    int height,
    int xHot,
    int yHot,
    XColor fg,
    XColor bg)
{
    return NewCursor(tkwin);
}

void
TkpFreeCursor(
    TkCursor *cursorPtr)
{
}
