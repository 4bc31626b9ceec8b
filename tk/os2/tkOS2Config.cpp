/*
 * tkOS2Config.cpp --
 *
 *	Widget defaults of the port: PM's system colours for the colour
 *	options of Tk's classic widgets.  Widgets configured through option
 *	tables ask TkpGetSystemDefault; the canvas and the scrollbar, which
 *	Tk still configures the old way, find the same defaults in the option
 *	database, where anything the user adds wins over them.
 */

#include "tkOS2Port.h"
#include "tkOS2Default.h"

/*
 * One default: the widget classes it applies to (space-separated, with a
 * space at each end), the option's database name, its value, and its
 * value on monochrome displays.
 */

typedef struct DefaultOption {
    const char *classes;
    const char *dbName;
    const char *value;
    const char *monoValue;
} DefaultOption;

#define BUTTONS " Button Checkbutton Radiobutton "

static const DefaultOption defaultOptions[] = {
    {BUTTONS "Menu Menubutton Scale Scrollbar ", "activeBackground",
	    ACTIVE_BG, BLACK},
    {BUTTONS "Label Canvas Entry Frame Toplevel Listbox Menu Menubutton "
	    "Message Scale Scrollbar Text ", "background", NORMAL_BG, WHITE},
    {BUTTONS "Menu Menubutton ", "disabledForeground", DISABLED, ""},
    {BUTTONS "Label Canvas Entry Frame Toplevel Listbox Menubutton Message "
	    "Scale Scrollbar Text ", "highlightBackground", NORMAL_BG,
	    NORMAL_BG},
    {" Canvas Entry Listbox Text ", "selectBackground", SELECT_BG, BLACK},
    {" Entry Listbox Text ", "selectForeground", SELECT_FG, WHITE},
    {" Scale Scrollbar ", "troughColor", TROUGH, WHITE},
    {NULL, NULL, NULL, NULL}
};

/*
 * The classes configured the old way, whose defaults go into the option
 * database.
 */

static const char *const databaseClasses[] = {"Canvas", "Scrollbar", NULL};

/*
 *----------------------------------------------------------------------
 *
 * TkOS2GetDefaultOption --
 *
 *	The port's default of an option of a widget class, or NULL when the
 *	port has none.
 *
 *----------------------------------------------------------------------
 */

const char *
TkOS2GetDefaultOption(
    const char *className,
    const char *dbName,
    int monochrome)
{
    size_t length;

    if (className == NULL || dbName == NULL
	    || (length = strlen(className)) == 0) {
	return NULL;
    }
    for (const DefaultOption *optPtr = defaultOptions; optPtr->dbName != NULL;
	    optPtr++) {
	const char *p;

	if (strcmp(optPtr->dbName, dbName) != 0) {
	    continue;
	}
	for (p = strstr(optPtr->classes, className); p != NULL;
		p = strstr(p + 1, className)) {
	    if (p[-1] == ' ' && p[length] == ' ') {
		return monochrome ? optPtr->monoValue : optPtr->value;
	    }
	}
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetSystemDefault --
 *
 *	Tk's hook for an option's default, asked when the option database
 *	has nothing for it.  The window's class chooses the row; toplevels
 *	of any class take the toplevel's defaults.
 *
 *----------------------------------------------------------------------
 */

Tcl_Obj *
TkpGetSystemDefault(
    Tk_Window tkwin,
    const char *dbName,
    const char *className)
{
    const char *value;
    int monochrome;

    if (tkwin == NULL) {
	return NULL;
    }
    monochrome = Tk_Depth(tkwin) <= 1;
    value = TkOS2GetDefaultOption(Tk_Class(tkwin), dbName, monochrome);
    if (value == NULL && Tk_IsTopLevel(tkwin)) {
	value = TkOS2GetDefaultOption("Toplevel", dbName, monochrome);
    }
    return value == NULL ? NULL : Tcl_NewStringObj(value, -1);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2AddDefaultOptions --
 *
 *	Enters the defaults of the classes configured the old way into the
 *	option database of an application, at the priority of widget
 *	defaults.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2AddDefaultOptions(
    Tk_Window mainWin)
{
    int monochrome = Tk_Depth(mainWin) <= 1;
    Tcl_DString pattern;

    Tcl_DStringInit(&pattern);
    for (const char *const *classPtr = databaseClasses; *classPtr != NULL;
	    classPtr++) {
	for (const DefaultOption *optPtr = defaultOptions;
		optPtr->dbName != NULL; optPtr++) {
	    const char *value = TkOS2GetDefaultOption(*classPtr,
		    optPtr->dbName, monochrome);

	    if (value == NULL) {
		continue;
	    }
	    Tcl_DStringSetLength(&pattern, 0);
	    Tcl_DStringAppend(&pattern, "*", 1);
	    Tcl_DStringAppend(&pattern, *classPtr, -1);
	    Tcl_DStringAppend(&pattern, ".", 1);
	    Tcl_DStringAppend(&pattern, optPtr->dbName, -1);
	    Tk_AddOption(mainWin, Tcl_DStringValue(&pattern), value,
		    TK_WIDGET_DEFAULT_PRIO);
	}
    }
    Tcl_DStringFree(&pattern);
}
