/*
 * tkOS2Clipboard.cpp --
 *
 *	The CLIPBOARD selection on PM's clipboard, in its text format.  Tk
 *	serves its other selections (PRIMARY ...) inside the application.
 *	Claiming the clipboard announces text that is rendered only when
 *	another program asks for it; another program's copy takes the
 *	selection from Tk.  Tk's buffers hold UTF-8, PM's text is in the
 *	process's code page with CR LF line ends: reading drops the carriage
 *	returns, writing leaves line feeds single.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkSelect.h"
}

#include <signal.h>
#include <unistd.h>

/*
 * Text between Tk's UTF-8 and the code page; text of 7-bit characters
 * only, the same in both, is copied as it is.
 */

static int
IsAscii(
    const char *text,
    size_t length)
{
    for (size_t i = 0; i < length; i++) {
	if ((unsigned char) text[i] >= 0x80) {
	    return 0;
	}
    }
    return 1;
}

typedef enum {
    FROM_CODE_PAGE, TO_CODE_PAGE
} Conversion;

static void
ConvertText(
    Conversion direction,
    const char *text,
    size_t length,
    Tcl_DString *resultPtr)
{
    if (IsAscii(text, length)) {
	Tcl_DStringInit(resultPtr);
	Tcl_DStringAppend(resultPtr, text, (int) length);
    } else if (direction == TO_CODE_PAGE) {
	Tcl_UtfToExternalDString(NULL, text, (int) length, resultPtr);
    } else {
	Tcl_ExternalToUtfDString(NULL, text, (int) length, resultPtr);
    }
}

/*
 * The PM window behind a Tk window, or 0.
 */

static HWND
PMWindow(
    Window window)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) window;

    if (todPtr == NULL || todPtr->type == TKOS2_PIXMAP) {
	return NULLHANDLE;
    }
    return todPtr->window.handle;
}

/*
 *----------------------------------------------------------------------
 *
 * TkSelGetSelection --
 *
 *	A selection no window of this application owns: the text on PM's
 *	clipboard, for CLIPBOARD as STRING; nothing else exists.
 *
 *----------------------------------------------------------------------
 */

int
TkSelGetSelection(
    Tcl_Interp *interp,
    Tk_Window tkwin,
    Atom selection,
    Atom target,
    Tk_GetSelProc *proc,
    ClientData clientData)
{
    if (selection == Tk_InternAtom(tkwin, "CLIPBOARD") && target == XA_STRING
	    && WinOpenClipbrd(hab)) {
	const char *text = (const char *) WinQueryClipbrdData(hab, CF_TEXT);

	size_t length = text != NULL ? strlen(text) : 0, n = 0;
	char *copy = text != NULL ? (char *) attemptckalloc(length + 1) : NULL;

	if (copy != NULL) {
	    Tcl_DString utf;
	    int result;

	    for (const char *p = text, *end = text + length; p < end; ) {
		const char *cr = (const char *) memchr(p, '\r', end - p);
		size_t run = (cr != NULL ? cr : end) - p;

		memcpy(copy + n, p, run);
		n += run;
		p += run + 1;
	    }
	    copy[n] = '\0';
	    WinCloseClipbrd(hab);
	    if (IsAscii(copy, n)) {
		result = proc(clientData, interp, copy);
	    } else {
		ConvertText(FROM_CODE_PAGE, copy, n, &utf);
		result = proc(clientData, interp, Tcl_DStringValue(&utf));
		Tcl_DStringFree(&utf);
	    }
	    ckfree(copy);
	    return result;
	}
	WinCloseClipbrd(hab);
    }
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, Tk_GetAtomName(tkwin, selection),
	    " selection doesn't exist or form \"",
	    Tk_GetAtomName(tkwin, target), "\" not defined", NULL);
    return TCL_ERROR;
}

/*
 *----------------------------------------------------------------------
 *
 * ClipboardSignal --
 *
 *	Installed for SIGFPE, SIGTERM and SIGSEGV whenever a window claims
 *	the clipboard.  Only what is safe in a signal handler is done: the
 *	process's windows, and with them its clipboard ownership, end with
 *	the process.  SIGTERM ends it with status 1; a crash stays a crash,
 *	handed on to whatever handled the signal before (the default action
 *	of a core dump included).
 *
 *----------------------------------------------------------------------
 */

static struct sigaction previousFPE, previousSEGV;
static int handlersSaved = 0;

static void
ClipboardSignal(
    int sig)
{
    if (sig == SIGTERM) {
	_exit(1);
    }
    sigaction(sig, sig == SIGFPE ? &previousFPE : &previousSEGV, NULL);
    raise(sig);
}

static void
InstallSignalHandlers(void)
{
    static const int signals[] = {SIGFPE, SIGTERM, SIGSEGV};
    struct sigaction action;

    memset(&action, 0, sizeof(action));
    action.sa_handler = ClipboardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (int sig : signals) {
	struct sigaction old;

	sigaction(sig, &action, &old);
	if (!handlersSaved && sig != SIGTERM) {
	    *(sig == SIGFPE ? &previousFPE : &previousSEGV) = old;
	}
    }
    handlersSaved = 1;
}

/*
 *----------------------------------------------------------------------
 *
 * XSetSelectionOwner --
 *
 *	The owner of CLIPBOARD becomes PM's clipboard owner: the clipboard
 *	is emptied and text announced for rendering on demand.  Claiming
 *	again for the owner changes nothing; None empties the clipboard and
 *	gives the ownership up.  Other selections stay inside Tk.
 *
 *----------------------------------------------------------------------
 */

int
XSetSelectionOwner(
    Display *display,
    Atom selection,
    Window owner,
    Time time)
{
    HWND hwnd = PMWindow(owner);
    TkMainInfo *mainPtr = TkGetMainInfoList();

    TkOS2CountRequest(display);
    if (mainPtr == NULL || selection != Tk_InternAtom(
	    (Tk_Window) mainPtr->winPtr, "CLIPBOARD")) {
	return Success;
    }
    if (WinQueryClipbrdOwner(hab) == hwnd) {
	return Success;
    }
    if (WinOpenClipbrd(hab)) {
	WinEmptyClipbrd(hab);
	if (hwnd != NULLHANDLE) {
	    WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER);
	}
	WinCloseClipbrd(hab);
    }
    InstallSignalHandlers();
    WinSetClipbrdOwner(hab, hwnd);
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ClipboardRender --
 *
 *	Puts Tk's clipboard text (its STRING target, or nothing) on PM's
 *	clipboard, in the process's code page.  Without memory for it the
 *	request stays unanswered.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2ClipboardRender(
    TkWindow *winPtr,
    ULONG format)
{
    TkClipboardTarget *targetPtr;
    TkClipboardBuffer *cbPtr;
    Tcl_DString utf, text;
    size_t length = 0;
    int ascii = 1;
    PVOID block;

    if (format != CF_TEXT || winPtr == NULL) {
	return;
    }
    for (targetPtr = winPtr->dispPtr->clipTargetPtr; targetPtr != NULL;
	    targetPtr = targetPtr->nextPtr) {
	if (targetPtr->type == XA_STRING) {
	    break;
	}
    }
    Tcl_DStringInit(&text);
    for (cbPtr = targetPtr ? targetPtr->firstBufferPtr : NULL; cbPtr != NULL;
	    cbPtr = cbPtr->nextPtr) {
	length += cbPtr->length;
	ascii = ascii && IsAscii(cbPtr->buffer, cbPtr->length);
    }
    if (!ascii) {
	Tcl_DStringInit(&utf);
	for (cbPtr = targetPtr->firstBufferPtr; cbPtr != NULL;
		cbPtr = cbPtr->nextPtr) {
	    Tcl_DStringAppend(&utf, cbPtr->buffer, (int) cbPtr->length);
	}
	ConvertText(TO_CODE_PAGE, Tcl_DStringValue(&utf),
		Tcl_DStringLength(&utf), &text);
	Tcl_DStringFree(&utf);
	length = Tcl_DStringLength(&text);
    }
    if (DosAllocSharedMem(&block, NULL, length + 1,
	    OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE | PAG_READ) == NO_ERROR) {
	char *p = (char *) block;

	if (ascii) {
	    for (cbPtr = targetPtr ? targetPtr->firstBufferPtr : NULL;
		    cbPtr != NULL; cbPtr = cbPtr->nextPtr) {
		memcpy(p, cbPtr->buffer, cbPtr->length);
		p += cbPtr->length;
	    }
	} else {
	    memcpy(p, Tcl_DStringValue(&text), length);
	    p += length;
	}
	*p = '\0';
	if (!WinSetClipbrdData(hab, (uintptr_t) block, CF_TEXT,
		CFI_POINTER)) {
	    DosFreeMem(block);
	}
    }
    Tcl_DStringFree(&text);
}

/*
 * An owner about to go renders the text it announced, so that other
 * programs keep it, and leaves the clipboard without an owner.
 */

static void
RenderBeforeLeaving(
    HWND hwnd,
    TkOS2Drawable *todPtr)
{
    TkWindow *winPtr = (todPtr != NULL && todPtr->type != TKOS2_PIXMAP)
	    ? todPtr->window.winPtr : NULL;
    TkMainInfo *mainPtr = TkGetMainInfoList();

    if (winPtr == NULL && mainPtr != NULL) {
	winPtr = mainPtr->winPtr;
    }
    if (winPtr != NULL && WinOpenClipbrd(hab)) {
	TkOS2ClipboardRender(winPtr, CF_TEXT);
	WinCloseClipbrd(hab);
    }
    WinSetClipbrdOwner(hab, NULLHANDLE);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ClipboardMessage --
 *
 *	The clipboard's messages to a Tk window: WM_RENDERFMT asks for the
 *	text; WM_DESTROYCLIPBOARD tells that another program emptied the
 *	clipboard, and the window stops being its owner, so that Tk's next
 *	claim takes it again (the SelectionClear that tells Tk follows as an
 *	event); an owner that is destroyed renders its text first.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2ClipboardMessage(
    HWND hwnd,
    ULONG message,
    MPARAM mp1)
{
    TkOS2Drawable *todPtr = TkOS2GetDrawableFromHandle(hwnd);

    if (message == WM_RENDERFMT) {
	if (todPtr != NULL && todPtr->type != TKOS2_PIXMAP) {
	    TkOS2ClipboardRender(todPtr->window.winPtr,
		    SHORT1FROMMP(mp1));
	}
    } else if (message == WM_DESTROYCLIPBOARD
	    && WinQueryClipbrdOwner(hab) == hwnd) {
	WinSetClipbrdOwner(hab, NULLHANDLE);
    } else if (message == WM_DESTROY && WinQueryClipbrdOwner(hab) == hwnd) {
	RenderBeforeLeaving(hwnd, todPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkSelUpdateClipboard --
 *
 *	Tk 8.6 changes its clipboard text without telling the platform (its
 *	headers define TkSelUpdateClipboard away), so the text is announced
 *	again after each "clipboard" command of a script: text that PM holds
 *	rendered already is replaced by the announcement, and the next
 *	program that asks gets the text as it is now.
 *
 *----------------------------------------------------------------------
 */

static void
AnnounceAgain(
    Tk_Window tkwin)
{
    TkDisplay *dispPtr = ((TkWindow *) tkwin)->dispPtr;
    HWND hwnd;

    if (dispPtr->clipWindow == NULL) {
	return;
    }
    hwnd = PMWindow(((TkWindow *) dispPtr->clipWindow)->window);
    if (hwnd != NULLHANDLE && WinQueryClipbrdOwner(hab) == hwnd
	    && WinOpenClipbrd(hab)) {
	WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER);
	WinCloseClipbrd(hab);
    }
}

static void
ClipboardChanged(
    Tcl_Interp *interp,
    int objc,
    Tcl_Obj *const objv[])
{
    Tk_Window tkwin = Tk_MainWindow(interp);

    if (tkwin != NULL && objc > 1
	    && strcmp(Tcl_GetString(objv[1]), "get") != 0) {
	AnnounceAgain(tkwin);
    }
}

void
TkOS2ClipboardInit(
    Tcl_Interp *interp)
{
    TkOS2FollowCommand(interp, "clipboard", ClipboardChanged);
}

void
TkSelEventProc(
    Tk_Window tkwin,
    XEvent *eventPtr)
{
    if (eventPtr->type == SelectionClear) {
	TkSelClearSelection(tkwin, eventPtr);
    }
}

void
TkSelPropProc(
    XEvent *eventPtr)
{
}

/*
 *----------------------------------------------------------------------
 *
 * TkClipCleanup --
 *
 *	Called as the display closes.  When Tk's hidden clipboard window
 *	still owns PM's clipboard, its text is rendered now, so that other
 *	programs keep it; then the window goes.
 *
 *----------------------------------------------------------------------
 */

void
TkClipCleanup(
    TkDisplay *dispPtr)
{
    if (dispPtr->clipWindow != NULL) {
	TkWindow *clipPtr = (TkWindow *) dispPtr->clipWindow;
	HWND hwnd = PMWindow(clipPtr->window);

	if (hwnd != NULLHANDLE && WinQueryClipbrdOwner(hab) == hwnd) {
	    RenderBeforeLeaving(hwnd, (TkOS2Drawable *) clipPtr->window);
	}
	Tk_DeleteSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom,
		dispPtr->applicationAtom);
	Tk_DeleteSelHandler(dispPtr->clipWindow, dispPtr->clipboardAtom,
		dispPtr->windowAtom);
	Tk_DestroyWindow(dispPtr->clipWindow);
	Tcl_Release(dispPtr->clipWindow);
	dispPtr->clipWindow = NULL;
    }
}
