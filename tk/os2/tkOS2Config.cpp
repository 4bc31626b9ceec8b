/*
 * tkOS2Config.cpp --
 *
 *	Widget defaults of the port: PM's system colours for the colour
 *	options of Tk's classic widgets.  They are entries of the option
 *	database, where anything the user adds wins over them, and the
 *	answers of TkpGetSystemDefault for widgets configured through option
 *	tables (so that they hold after "option clear" as well).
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
 *----------------------------------------------------------------------
 *
 * TkOS2GetDefaultOption --
 *
 *	The port's default of an option of a widget class on a colour or a
 *	monochrome display, or NULL when the port has none.
 *
 *----------------------------------------------------------------------
 */

const char *
TkOS2GetDefaultOption(
    const char *className,
    const char *dbName,
    TkOS2DisplayKind display)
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
		return display == TKOS2_MONOCHROME_DISPLAY
			? optPtr->monoValue : optPtr->value;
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
    TkOS2DisplayKind display;

    if (tkwin == NULL) {
	return NULL;
    }
    display = Tk_Depth(tkwin) <= 1 ? TKOS2_MONOCHROME_DISPLAY
	    : TKOS2_COLOR_DISPLAY;
    value = TkOS2GetDefaultOption(Tk_Class(tkwin), dbName, display);
    if (value == NULL && Tk_IsTopLevel(tkwin)) {
	value = TkOS2GetDefaultOption("Toplevel", dbName, display);
    }
    return value == NULL ? NULL : Tcl_NewStringObj(value, -1);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2AddDefaultOptions --
 *
 *	Enters the port's defaults into the option database of an
 *	application, at the priority of widget defaults: the canvas and the
 *	scrollbar find them only there, and Tk's script library
 *	(tk_setPalette) reads them there to tell which colours are still
 *	the defaults.  The main window's class takes the toplevel's, unless
 *	it cannot be part of a pattern (a script name such as "run.tcl").
 *
 *----------------------------------------------------------------------
 */

static void
AddOption(
    Tk_Window mainWin,
    Tcl_DString *patternPtr,
    const char *className,
    size_t length,
    const DefaultOption *optPtr,
    int monochrome)
{
    Tcl_DStringSetLength(patternPtr, 0);
    Tcl_DStringAppend(patternPtr, "*", 1);
    Tcl_DStringAppend(patternPtr, className, (int) length);
    Tcl_DStringAppend(patternPtr, ".", 1);
    Tcl_DStringAppend(patternPtr, optPtr->dbName, -1);
    Tk_AddOption(mainWin, Tcl_DStringValue(patternPtr),
	    monochrome ? optPtr->monoValue : optPtr->value,
	    TK_WIDGET_DEFAULT_PRIO);
}

void
TkOS2AddDefaultOptions(
    Tk_Window mainWin)
{
    int monochrome = Tk_Depth(mainWin) <= 1;
    const char *mainClass = Tk_Class(mainWin);
    Tcl_DString pattern;

    Tcl_DStringInit(&pattern);
    for (const DefaultOption *optPtr = defaultOptions; optPtr->dbName != NULL;
	    optPtr++) {
	for (const char *p = optPtr->classes; *p != '\0'; ) {
	    size_t length;

	    p += strspn(p, " ");
	    length = strcspn(p, " ");
	    if (length > 0) {
		AddOption(mainWin, &pattern, p, length, optPtr, monochrome);
	    }
	    p += length;
	}
	if (mainClass != NULL && strpbrk(mainClass, ".*?") == NULL
		&& strstr(optPtr->classes, " Toplevel ") != NULL
		&& TkOS2GetDefaultOption(mainClass, optPtr->dbName,
			TKOS2_COLOR_DISPLAY) == NULL) {
	    AddOption(mainWin, &pattern, mainClass, strlen(mainClass), optPtr,
		    monochrome);
	}
    }
    Tcl_DStringFree(&pattern);
}

/*
 * "option clear" empties the database, the port's defaults included: they
 * go in again, as compiled-in defaults would stay.
 */

static void
OptionCommandDone(
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    Tk_Window tkwin = Tk_MainWindow(interp);
    const char *subcommand = objc > 1 ? Tcl_GetString(objv[1]) : "";

    if (tkwin != NULL && subcommand[0] != '\0'
	    && strncmp(subcommand, "clear", strlen(subcommand)) == 0) {
	TkOS2AddDefaultOptions(tkwin);
    }
}

void
TkOS2DefaultsInit(
    Tcl_Interp *interp)
{
    TkOS2AddDefaultOptions(Tk_MainWindow(interp));
    TkOS2FollowCommand(interp, "option", OptionCommandDone);
}
