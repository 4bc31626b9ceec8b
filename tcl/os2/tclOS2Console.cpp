/*
 * tclOS2Console.cpp --
 *
 *	The shell's console window, class "Terminal": a frame whose client
 *	is filled by a multi-line edit control.  The user types a command
 *	at the end of the text and Enter evaluates it; results, prompts and
 *	the output of puts without a channel are inserted at insPoint, the
 *	place just after the last output or prompt.  The window's text is
 *	code page 850, Tcl's strings are UTF-8.
 */

#include "tclOS2Console.h"

#include <algorithm>

#define CONSOLE_ID 1
#define CONSOLE_ENTER 0xFF
#define TEXT_LIMIT 1048576
#define MIN_DELETE 1024

static const char szAppName[] = "Vandrel 7.5";

static HWND hwndEdit;
PFNWP oldEditProc;
IPT insPoint;
char cmdBuf[256];
static Tcl_DString command;
static LONG cxFrame, cyFrame, cyCaption, cxVScroll;

static MRESULT EXPENTRY TerminalProc(HWND hwnd, ULONG msg, MPARAM mp1,
	MPARAM mp2);
static MRESULT EXPENTRY EditProc(HWND hwnd, ULONG msg, MPARAM mp1,
	MPARAM mp2);
static int TerminalPutsCmd(ClientData clientData, Tcl_Interp *interp,
	int argc, const char **argv);

/*
 *----------------------------------------------------------------------
 *
 * RegisterTerminalClass --
 *
 *	Registers the console's window class.
 *
 *----------------------------------------------------------------------
 */

BOOL
RegisterTerminalClass(
    HAB hab)
{
    return WinRegisterClass(hab, "Terminal", TerminalProc, CS_SIZEREDRAW,
	    sizeof(ULONG));
}

/*
 *----------------------------------------------------------------------
 *
 * CreateTerminal --
 *
 *	Creates the console for interp, 80 by 25 characters of the desktop
 *	font, and makes its puts the interpreter's.  Returns the client
 *	window, or 0.
 *
 *----------------------------------------------------------------------
 */

HWND
CreateTerminal(
    HAB hab,
    Tcl_Interp *interp)
{
    FONTMETRICS fm;
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON
	    | FCF_MAXBUTTON | FCF_SHELLPOSITION | FCF_TASKLIST;
    HWND hwndFrame, hwndClient = NULLHANDLE;
    HPS hps;

    Tcl_DStringInit(&command);
    hps = WinGetPS(HWND_DESKTOP);
    if (!GpiQueryFontMetrics(hps, sizeof(fm), &fm)) {
	WinReleasePS(hps);
	return NULLHANDLE;
    }
    cxFrame = WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    cyFrame = WinQuerySysValue(HWND_DESKTOP, SV_CYSIZEBORDER);
    cyCaption = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    cxVScroll = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    hwndFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "Terminal",
	    szAppName, 0, NULLHANDLE, 1, &hwndClient);
    if (hwndFrame != NULLHANDLE && hwndClient != NULLHANDLE) {
	/*
	 * Window words are pointer-sized here: word 0 holds the address
	 * whole, which WinSetWindowULong would cut to 32 bits.
	 */

	WinSetWindowPtr(hwndClient, 0, interp);
	WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0,
		80 * fm.lAveCharWidth + 2 * cxFrame + cxVScroll,
		25 * fm.lMaxBaselineExt + cyCaption + 2 * cyFrame,
		SWP_SIZE | SWP_SHOW);
	Tcl_CreateCommand(interp, "puts", TerminalPutsCmd, NULL, NULL);
    }
    WinReleasePS(hps);
    return hwndClient;
}

/*
 *----------------------------------------------------------------------
 *
 * DisplayString --
 *
 *	Inserts str (code page 850) at insPoint, followed by a line break
 *	if newline is non-zero (WITH_LINE_BREAK), and puts the cursor behind
 *	it.
 *
 *----------------------------------------------------------------------
 */

void
DisplayString(
    const char *str,
    int newline)
{
    size_t length = strlen(str);
    size_t lineFeeds = std::count(str, str + length, '\n');
    size_t size = length + lineFeeds + (newline ? 3 : 1);
    char *buffer = (char *) malloc(size);
    char *p = buffer;

    if (buffer == NULL) {
	return;
    }
    for (const char *s = str; *s; s++) {
	if (*s == '\n') {
	    *p++ = '\r';
	}
	*p++ = *s;
    }
    if (newline) {
	*p++ = '\r';
	*p++ = '\n';
    }
    *p = '\0';
    WinSendMsg(hwndEdit, MLM_DISABLEREFRESH, MPVOID, MPVOID);
    if (WinSendMsg(hwndEdit, MLM_SETIMPORTEXPORT, MPFROMP(buffer),
	    MPFROMLONG(size))) {
	WinSendMsg(hwndEdit, MLM_IMPORT, MPFROMP(&insPoint), MPFROMLONG(size));
    }
    WinSendMsg(hwndEdit, MLM_SETSEL, MPFROMLONG(insPoint),
	    MPFROMLONG(insPoint));
    WinSendMsg(hwndEdit, MLM_ENABLEREFRESH, MPVOID, MPVOID);
    free(buffer);
}

/*
 * Shows a UTF-8 string: characters the code page lacks become '?', and
 * NUL characters, which would end the text early, are left out.
 */

static void
DisplayUtf(
    const char *utf,
    int newline)
{
    Tcl_DString ds;
    char *text = Tcl_UtfToExternalDString(NULL, utf, -1, &ds);
    int length = Tcl_DStringLength(&ds);

    Tcl_DStringSetLength(&ds,
	    (int) (std::remove(text, text + length, '\0') - text));
    DisplayString(Tcl_DStringValue(&ds), newline);
    Tcl_DStringFree(&ds);
}

/*
 *----------------------------------------------------------------------
 *
 * TakeInputLine --
 *
 *	Exports the rest of the line at insPoint into lineBuf, which
 *	insPoint then follows.  cmdBuf takes at most 254 characters at a
 *	time (room stays for the line feed and NUL the Enter handling
 *	appends), so a longer line is taken in several exports.  Returns
 *	FALSE if the buffer cannot be set.
 *
 *----------------------------------------------------------------------
 */

static BOOL
TakeInputLine(
    Tcl_DString *lineBuf)
{
    ULONG length = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYLINELENGTH,
	    MPFROMLONG(insPoint), MPVOID));

    if (!WinSendMsg(hwndEdit, MLM_SETIMPORTEXPORT, MPFROMP(cmdBuf),
	    MPFROMLONG(sizeof(cmdBuf) - 2))) {
	return FALSE;
    }
    while (length > 0) {
	ULONG bytes = LONGFROMMR(WinSendMsg(hwndEdit, MLM_EXPORT,
		MPFROMP(&insPoint), MPFROMP(&length)));

	if (bytes == 0) {
	    break;
	}
	Tcl_DStringAppend(lineBuf, cmdBuf, (int) bytes);
    }
    return TRUE;
}

/*
 * Takes all of the input: the text from insPoint to the end, typed or
 * pasted, in lines that end in line feeds, and removes it from the
 * window, whose end insPoint is then.  Returns FALSE if the buffer cannot
 * be set.
 */

static BOOL
TakeInput(
    Tcl_DString *inputBuf)
{
    IPT start = insPoint;
    ULONG length = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYTEXTLENGTH,
	    MPVOID, MPVOID)) - (ULONG) insPoint;
    IPT from = insPoint;
    Tcl_DString exported;
    const char *p;

    if ((LONG) length < 0 || !WinSendMsg(hwndEdit, MLM_SETIMPORTEXPORT,
	    MPFROMP(cmdBuf), MPFROMLONG(sizeof(cmdBuf) - 2))) {
	return FALSE;
    }
    Tcl_DStringInit(&exported);
    while (length > 0) {
	ULONG bytes = LONGFROMMR(WinSendMsg(hwndEdit, MLM_EXPORT,
		MPFROMP(&from), MPFROMP(&length)));

	if (bytes == 0) {
	    break;
	}
	Tcl_DStringAppend(&exported, cmdBuf, (int) bytes);
    }
    WinSendMsg(hwndEdit, MLM_DELETE, MPFROMLONG(start),
	    MPFROMLONG(from - start));
    insPoint = start;
    for (p = Tcl_DStringValue(&exported); *p != '\0'; p++) {
	if (*p != '\r') {
	    Tcl_DStringAppend(inputBuf, p, 1);
	}
    }
    Tcl_DStringFree(&exported);
    return TRUE;
}

/*
 * What one line of input does: it is shown and added to the command; a
 * complete command is recorded in the history and evaluated, its result
 * and the next prompt shown.  The command is evaluated from a copy and
 * the dynamic string emptied first, so that lines entered while it runs
 * in a nested event loop (vwait, update) start a command of their own and
 * cannot disturb it.
 */

static void
EnterOneLine(
    Tcl_Interp *interp,
    const char *line,
    int length)
{
    Tcl_DString native, utf;
    const char *text;

    Tcl_DStringInit(&native);
    Tcl_DStringAppend(&native, line, length);
    DisplayString(Tcl_DStringValue(&native), WITH_LINE_BREAK);
    Tcl_DStringAppend(&native, "\n", 1);
    text = Tcl_DStringValue(&native);
    if (text[0] == '%' || text[0] == '>') {
	text += (text[1] == ' ') ? 2 : 1;
    }
    Tcl_ExternalToUtfDString(NULL, text, -1, &utf);
    Tcl_DStringAppend(&command, Tcl_DStringValue(&utf),
	    Tcl_DStringLength(&utf));
    Tcl_DStringFree(&utf);
    Tcl_DStringFree(&native);

    if (Tcl_CommandComplete(Tcl_DStringValue(&command))) {
	Tcl_DString script;
	const char *result;

	Tcl_DStringInit(&script);
	Tcl_DStringAppend(&script, Tcl_DStringValue(&command),
		Tcl_DStringLength(&command));
	Tcl_DStringFree(&command);
	Tcl_Preserve(interp);
	/*
	 * Typed commands run at the global level, as they would from the
	 * shell's own event loop, also when a proc waits in vwait.
	 */

	Tcl_RecordAndEval(interp, Tcl_DStringValue(&script), TCL_EVAL_GLOBAL);
	Tcl_DStringFree(&script);
	result = Tcl_GetStringResult(interp);
	if (*result != '\0') {
	    DisplayUtf(result, WITH_LINE_BREAK);
	}
	Tcl_Release(interp);
	DisplayString("% ", WITHOUT_LINE_BREAK);
    } else {
	DisplayString("> ", WITHOUT_LINE_BREAK);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * EnterLine --
 *
 *	What Enter does: all of the input after insPoint is taken, and its
 *	lines are entered one after the other, as a terminal feeds the
 *	lines of a paste; Enter ends the last one (or is the end of a paste
 *	that ends in a line break).
 *
 *----------------------------------------------------------------------
 */

static void
EnterLine(
    Tcl_Interp *interp)
{
    Tcl_DString input;
    const char *line, *end;

    Tcl_DStringInit(&input);
    if (!TakeInput(&input)) {
	Tcl_DStringFree(&input);
	return;
    }
    line = Tcl_DStringValue(&input);
    end = line + Tcl_DStringLength(&input);
    for (;;) {
	const char *lf = (const char *) memchr(line, '\n', end - line);

	EnterOneLine(interp, line, (int) ((lf ? lf : end) - line));
	if (lf == NULL || lf + 1 == end) {
	    break;
	}
	line = lf + 1;
    }
    Tcl_DStringFree(&input);
}

/*
 * Keeps edits out of the text before insPoint (output and prompts), so
 * that it stays where the next command is read from: an edit whose
 * selection lies before it is made at the end of the input instead, or
 * on the part of the selection after it; a backspace at it is ignored.
 * Returns FALSE when the edit is to be dropped.
 */

typedef enum {
    GUARD_EDIT, GUARD_BACKSPACE
} GuardedKey;

static BOOL
GuardInput(
    HWND hwnd,
    GuardedKey key)
{
    IPT first = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYSEL,
	    MPFROMLONG(MLFQS_MINSEL), MPVOID));
    IPT last = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYSEL,
	    MPFROMLONG(MLFQS_MAXSEL), MPVOID));

    if (first >= insPoint) {
	return !(key == GUARD_BACKSPACE && first == insPoint
		&& last == insPoint);
    }
    if (last > insPoint) {
	WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(insPoint), MPFROMLONG(last));
    } else {
	IPT end = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, MPVOID,
		MPVOID));

	WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(end), MPFROMLONG(end));
	return !(key == GUARD_BACKSPACE && end == insPoint);
    }
    return TRUE;
}

/*
 *----------------------------------------------------------------------
 *
 * TerminalProc --
 *
 *	Window procedure of "Terminal", the console's client window.
 *
 *----------------------------------------------------------------------
 */

static MRESULT EXPENTRY
TerminalProc(
    HWND hwnd,
    ULONG msg,
    MPARAM mp1,
    MPARAM mp2)
{
    Tcl_Interp *interp = (Tcl_Interp *) WinQueryWindowPtr(hwnd, 0);

    switch (msg) {
    case WM_CREATE: {
	MLECTLDATA mleCtlData;
	IPT firstChar;

	memset(&mleCtlData, 0, sizeof(mleCtlData));
	mleCtlData.cbCtlData = 32;
	mleCtlData.afIEFormat = MLFIE_CFTEXT;
	mleCtlData.cchText = TEXT_LIMIT;
	mleCtlData.afFormatFlags = MLFFMTRECT_MATCHWINDOW;
	hwndEdit = WinCreateWindow(hwnd, WC_MLE, NULL,
		WS_VISIBLE | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL
		| MLS_HSCROLL, 0, 0, 0, 0, hwnd, HWND_TOP, CONSOLE_ID,
		&mleCtlData, NULL);
	oldEditProc = WinSubclassWindow(hwndEdit, EditProc);
	insPoint = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYFIRSTCHAR,
		MPVOID, MPVOID));
	firstChar = insPoint;
	DisplayString("Welcome to the Vandrel 7.5 for OS/2 Presentation Manager",
		WITH_LINE_BREAK);
	DisplayString("% ", WITHOUT_LINE_BREAK);
	WinSendMsg(hwndEdit, MLM_SETFIRSTCHAR, MPFROMLONG(firstChar), MPVOID);
	return 0;
    }

    case WM_SIZE:
	WinSetWindowPos(hwndEdit, HWND_TOP, 0, 0, SHORT1FROMMP(mp2),
		SHORT2FROMMP(mp2), SWP_MOVE | SWP_SIZE);
	return 0;

    case WM_SETFOCUS:
	WinSetFocus(HWND_DESKTOP, hwndEdit);
	return 0;

    case WM_CLOSE:
	if (WinMessageBox(HWND_DESKTOP, hwnd, "Do you really want to exit?",
		szAppName, 0, MB_YESNO | MB_ICONQUESTION) == MBID_YES) {
	    Tcl_Eval(interp, "exit");
	    PMShutdown();
	    exit(0);
	}
	return 0;

    case WM_CONTROL:
	if (SHORT1FROMMP(mp1) != CONSOLE_ID) {
	    break;
	}
	switch (SHORT2FROMMP(mp1)) {
	case CONSOLE_ENTER:
	    EnterLine(interp);
	    return 0;

	case MLN_OVERFLOW: {
	    PMLEOVERFLOW overflow = (PMLEOVERFLOW) PVOIDFROMMP(mp2);
	    LONG limit, lastLine, lastStart;

	    if (!(overflow->afErrInd & MLFETL_TEXTBYTES)) {
		return MRFROMLONG(FALSE);
	    }
	    limit = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYTEXTLIMIT,
		    MPVOID, MPVOID));
	    if (overflow->nBytesOver > limit) {
		WinSendMsg(hwndEdit, MLM_SETTEXTLIMIT,
			MPFROMLONG(limit + overflow->nBytesOver), MPVOID);
	    }
	    WinSendMsg(hwndEdit, MLM_DELETE, MPFROMLONG(0),
		    MPFROMLONG(std::max<LONG>(overflow->nBytesOver, MIN_DELETE)));
	    lastLine = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYLINECOUNT,
		    MPVOID, MPVOID));
	    lastStart = LONGFROMMR(WinSendMsg(hwndEdit, MLM_CHARFROMLINE,
		    MPFROMLONG(lastLine), MPVOID));
	    insPoint = lastStart + LONGFROMMR(WinSendMsg(hwndEdit,
		    MLM_QUERYLINELENGTH, MPFROMLONG(lastStart), MPVOID));
	    return MRFROMLONG(TRUE);
	}

	case MLN_TEXTOVERFLOW: {
	    IPT lineStart = LONGFROMMR(WinSendMsg(hwndEdit, MLM_CHARFROMLINE,
		    MPFROMLONG(0), MPVOID));
	    LONG deleted = LONGFROMMR(WinSendMsg(hwndEdit, MLM_DELETE,
		    MPFROMLONG(lineStart), MPFROMLONG(std::max<LONG>(
		    LONGFROMMP(mp2), MIN_DELETE))));

	    /*
	     * The text behind the deletion moved: insPoint goes with it, so
	     * that it still marks the end of the last output.
	     */

	    insPoint = std::max<IPT>(lineStart, insPoint - deleted);
	    return MRFROMLONG(TRUE);
	}

	case MLN_MEMERROR:
	    WinMessageBox(HWND_DESKTOP, hwnd, "MLE says \"MLN_MEMERROR\"",
		    szAppName, 0, MB_ERROR);
	    return 0;
	}
	return 0;

    case WM_CHAR:
	if ((SHORT1FROMMP(mp1) & (KC_CTRL | KC_KEYUP)) == KC_CTRL
		&& SHORT1FROMMP(mp2) == 'c') {
	    Tcl_DString discard;

	    /*
	     * All of the input is abandoned, pasted lines not yet taken
	     * included.
	     */

	    Tcl_DStringInit(&discard);
	    TakeInputLine(&discard);
	    Tcl_DStringFree(&discard);
	    insPoint = LONGFROMMR(WinSendMsg(hwndEdit, MLM_QUERYTEXTLENGTH,
		    MPVOID, MPVOID));
	    Tcl_DStringFree(&command);
	    Tcl_Eval(interp, "break");
	    DisplayString("", WITH_LINE_BREAK);
	    DisplayString("% ", WITHOUT_LINE_BREAK);
	}
	break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/*
 *----------------------------------------------------------------------
 *
 * EditProc --
 *
 *	Subclass procedure of the edit control: Enter is not typed into
 *	the text but sent to the client as notification 0xFF.  Only key
 *	presses count, so that a release does not take a line again.  Keys
 *	and messages that change the text are kept to the input.
 *
 *----------------------------------------------------------------------
 */

static MRESULT EXPENTRY
EditProc(
    HWND hwnd,
    ULONG msg,
    MPARAM mp1,
    MPARAM mp2)
{
    USHORT flags = SHORT1FROMMP(mp1), ch = SHORT1FROMMP(mp2),
	    vk = SHORT2FROMMP(mp2);

    if (msg == WM_CHAR && (flags & (KC_CHAR | KC_KEYUP)) == KC_CHAR
	    && (ch == '\r' || ch == '\n')) {
	WinSendMsg(WinQueryWindow(hwnd, QW_PARENT), WM_CONTROL,
		MPFROM2SHORT(CONSOLE_ID, CONSOLE_ENTER), MPFROMHWND(hwnd));
	return 0;
    }
    if (msg == WM_CHAR && !(flags & KC_KEYUP)) {
	BOOL typed = (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT))
		&& ch >= ' ';
	BOOL editKey = (flags & KC_VIRTUALKEY) && (vk == VK_BACKSPACE
		|| vk == VK_DELETE || vk == VK_TAB
		|| (vk == VK_INSERT && (flags & KC_SHIFT)));

	if ((typed || editKey)
		&& !GuardInput(hwnd, editKey && vk == VK_BACKSPACE
		    ? GUARD_BACKSPACE : GUARD_EDIT)) {
	    return MRFROMLONG(TRUE);
	}
    } else if (msg == MLM_PASTE || msg == MLM_CUT || msg == MLM_CLEAR
	    || msg == MLM_INSERT) {
	GuardInput(hwnd, GUARD_EDIT);
    }
    return oldEditProc(hwnd, msg, mp1, mp2);
}

/*
 *----------------------------------------------------------------------
 *
 * TerminalPutsCmd --
 *
 *	The console's puts: without a channel the string goes into the
 *	window, otherwise to the channel as Tcl's puts would write it.
 *
 *----------------------------------------------------------------------
 */

static int
TerminalPutsCmd(
    ClientData clientData,
    Tcl_Interp *interp,
    int argc,
    const char **argv)
{
    Tcl_Channel chan;
    int mode, newline = WITH_LINE_BREAK, i = 1;

    if (argc >= 2 && strcmp(argv[1], "-nonewline") == 0) {
	newline = WITHOUT_LINE_BREAK;
	i = 2;
    }
    if (i < argc - 3 || i >= argc) {
	Tcl_AppendResult(interp, "wrong # args: should be \"", argv[0],
		" ?-nonewline? ?channelId? string\"", (char *) NULL);
	return TCL_ERROR;
    }
    if (i == argc - 3) {
	size_t length = strlen(argv[argc - 1]);

	if (strncmp(argv[argc - 1], "nonewline", length) != 0) {
	    Tcl_AppendResult(interp, "bad argument \"", argv[argc - 1],
		    "\": should be \"nonewline\"", (char *) NULL);
	    return TCL_ERROR;
	}
	newline = WITHOUT_LINE_BREAK;
    }
    if (i == argc - 1) {
	DisplayUtf(argv[i], newline);
	return TCL_OK;
    }
    chan = Tcl_GetChannel(interp, argv[i], &mode);
    if (chan == NULL) {
	return TCL_ERROR;
    }
    if (!(mode & TCL_WRITABLE)) {
	Tcl_AppendResult(interp, "channel \"", argv[i],
		"\" wasn't opened for writing", (char *) NULL);
	return TCL_ERROR;
    }
    if (Tcl_WriteChars(chan, argv[i + 1], -1) < 0
	    || (newline && Tcl_WriteChars(chan, "\n", 1) < 0)) {
	Tcl_AppendResult(interp, "error writing \"", Tcl_GetChannelName(chan),
		"\": ", Tcl_PosixError(interp), (char *) NULL);
	return TCL_ERROR;
    }
    return TCL_OK;
}
