/*
 * tkOS2Cursor.cpp --
 *
 *	Cursors.  A cursor name stands for a PM pointer: a few of Tk's names
 *	for PM's system pointers, the names of X's cursor font for the
 *	pointers the library carries as resources (pellix only), and any
 *	other name for the question-mark system pointer.  The record behind
 *	an X Cursor is allocated with ckalloc, since generic Tk frees it
 *	after TkpFreeCursor; its address is the Cursor value.  The pointer a
 *	window shows is its own cursor, or the nearest ancestor's, or the
 *	arrow at a toplevel.
 */

#include "tkOS2Port.h"

typedef struct CursorName {
    const char *name;
    ULONG id;
} CursorName;

static const CursorName cursorNames[] = {
    {"arrow", SPTR_ARROW},
    {"double_arrow", SPTR_SIZEWE},
    {"fleur", SPTR_MOVE},
    {"ibeam", SPTR_TEXT},
    {"left_ptr", SPTR_ARROW},
    {"left_side", SPTR_SIZEWE},
    {"left_tee", SPTR_SIZEWE},
    {"no", SPTR_ILLEGAL},
    {"sb_h_double_arrow", SPTR_SIZEWE},
    {"sb_v_double_arrow", SPTR_SIZENS},
    {"size_nw_se", SPTR_SIZENWSE},
    {"size_ne_sw", SPTR_SIZENESW},
    {"size", SPTR_MOVE},
    {"starting", SPTR_WAIT},
    {"uparrow", SPTR_SIZENS},
    {"watch", SPTR_WAIT},
    {"wait", SPTR_WAIT},
    {"xterm", SPTR_TEXT},
    {NULL, 0}
};

/*
 * The names of X's cursor font, in character order, and "tk": the ids of
 * the library's pointer resources.
 */

typedef struct myCursor {
    const char *name;
    ULONG id;
} myCursor;

static const myCursor cursors[] = {
    {"X_cursor", 4097}, {"arrow", 4098}, {"based_arrow_down", 4099},
    {"based_arrow_up", 4100}, {"boat", 4101}, {"bogosity", 4102},
    {"bottom_left_corner", 4103}, {"bottom_right_corner", 4104},
    {"bottom_side", 4105}, {"bottom_tee", 4106}, {"box_spiral", 4107},
    {"center_ptr", 4108}, {"circle", 4109}, {"clock", 4110},
    {"coffee_mug", 4111}, {"cross", 4112}, {"cross_reverse", 4113},
    {"crosshair", 4114}, {"diamond_cross", 4115}, {"dot", 4116},
    {"dotbox", 4117}, {"double_arrow", 4118}, {"draft_large", 4119},
    {"draft_small", 4120}, {"draped_box", 4121}, {"exchange", 4122},
    {"fleur", 4123}, {"gobbler", 4124}, {"gumby", 4125}, {"hand1", 4126},
    {"hand2", 4127}, {"heart", 4128}, {"icon", 4129}, {"iron_cross", 4130},
    {"left_ptr", 4131}, {"left_side", 4132}, {"left_tee", 4133},
    {"leftbutton", 4134}, {"ll_angle", 4135}, {"lr_angle", 4136},
    {"man", 4137}, {"middlebutton", 4138}, {"mouse", 4139},
    {"pencil", 4140}, {"pirate", 4141}, {"plus", 4142},
    {"question_arrow", 4143}, {"right_ptr", 4144}, {"right_side", 4145},
    {"right_tee", 4146}, {"rightbutton", 4147}, {"rtl_logo", 4148},
    {"sailboat", 4149}, {"sb_down_arrow", 4150},
    {"sb_h_double_arrow", 4151}, {"sb_left_arrow", 4152},
    {"sb_right_arrow", 4153}, {"sb_up_arrow", 4154},
    {"sb_v_double_arrow", 4155}, {"shuttle", 4156}, {"sizing", 4157},
    {"spider", 4158}, {"spraycan", 4159}, {"star", 4160}, {"target", 4161},
    {"tcross", 4162}, {"tk", 4096}, {"top_left_arrow", 4163},
    {"top_left_corner", 4164}, {"top_right_corner", 4165},
    {"top_side", 4166}, {"top_tee", 4167}, {"trek", 4168},
    {"ul_angle", 4169}, {"umbrella", 4170}, {"ur_angle", 4171},
    {"watch", 4172}, {"xterm", 4173},
    {NULL, 0}
};

#define FALLBACK_POINTER SPTR_ICONQUESTION

/*
 *----------------------------------------------------------------------
 *
 * TkGetCursorByName --
 *
 *	The cursor of a name, compared as a whole: a system pointer of the
 *	first table, a pointer resource of the second, or system pointer 12
 *	for any other name and for a resource that cannot be loaded.  Fails
 *	only when not even that can be had.
 *
 *----------------------------------------------------------------------
 */

TkCursor *
TkGetCursorByName(
    Tcl_Interp *interp,
    Tk_Window tkwin,
    Tk_Uid string)
{
    TkOS2Cursor *cursorPtr = (TkOS2Cursor *) attemptckalloc(
	    sizeof(TkOS2Cursor));
    const CursorName *namePtr;
    const myCursor *resPtr;

    if (cursorPtr == NULL) {
	goto badCursor;
    }
    memset(cursorPtr, 0, sizeof(TkOS2Cursor));
    for (namePtr = cursorNames; namePtr->name != NULL; namePtr++) {
	if (strcmp(string, namePtr->name) == 0) {
	    break;
	}
    }
    if (namePtr->name != NULL) {
	cursorPtr->OS2Pointer = WinQuerySysPointer(HWND_DESKTOP,
		namePtr->id, FALSE);
	cursorPtr->system = 1;
    } else {
	for (resPtr = cursors; resPtr->name != NULL; resPtr++) {
	    if (strcmp(string, resPtr->name) == 0) {
		break;
	    }
	}
	if (resPtr->name != NULL) {
	    cursorPtr->OS2Pointer = WinLoadPointer(HWND_DESKTOP,
		    TkOS2GetTkModule(), resPtr->id);
	}
	if (cursorPtr->OS2Pointer == NULLHANDLE) {
	    cursorPtr->OS2Pointer = WinQuerySysPointer(HWND_DESKTOP,
		    FALLBACK_POINTER, FALSE);
	    cursorPtr->system = 1;
	}
    }
    if (cursorPtr->OS2Pointer == NULLHANDLE) {
	ckfree(cursorPtr);
	goto badCursor;
    }
    cursorPtr->info.cursor = (Tk_Cursor) cursorPtr;
    cursorPtr->info.display = Tk_Display(tkwin);
    return &cursorPtr->info;

  badCursor:
    if (interp != NULL) {
	Tcl_AppendResult(interp, "bad cursor spec \"", string, "\"", NULL);
    }
    return NULL;
}

/*
 * Cursors from bitmap data are not made.
 */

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
    return NULL;
}

/*
 * A pointer loaded for the cursor goes with it; system pointers are PM's.
 * Generic Tk frees the record itself.
 */

void
TkpFreeCursor(
    TkCursor *cursorPtr)
{
    TkOS2Cursor *os2CursorPtr = (TkOS2Cursor *) cursorPtr;

    if (!os2CursorPtr->system && os2CursorPtr->OS2Pointer != NULLHANDLE) {
	WinDestroyPointer(os2CursorPtr->OS2Pointer);
	os2CursorPtr->OS2Pointer = NULLHANDLE;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2UpdateCursor --
 *
 *	Shows the pointer a window calls for: its own cursor, else the
 *	nearest ancestor's, else the arrow at its toplevel.  A NULL window
 *	changes nothing.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2UpdateCursor(
    TkWindow *winPtr)
{
    HPOINTER pointer = NULLHANDLE;

    for (; winPtr != NULL; winPtr = winPtr->parentPtr) {
	if (winPtr->atts.cursor != None) {
	    pointer = ((TkOS2Cursor *) winPtr->atts.cursor)->OS2Pointer;
	    break;
	}
	if (winPtr->flags & TK_TOP_LEVEL) {
	    pointer = WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE);
	    break;
	}
    }
    if (pointer != NULLHANDLE) {
	WinSetPointer(HWND_DESKTOP, pointer);
    }
}
