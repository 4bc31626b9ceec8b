/*
 * tkOS2X.cpp --
 *
 *	The library's entry, the one X display of the layer (a Display with
 *	one Screen whose root stands for the PM desktop), the table from PM
 *	window handles to drawables, the window procedure of the "TkChild"
 *	class that every Tk window uses and the one every toplevel's frame
 *	is subclassed with, and the translation of PM's messages into X
 *	events.
 */

#include "tkOS2Port.h"
#include "os2dll.h"

#include <type_traits>

static HMODULE dllHandle;
static int initialized;
static int classFailed;
static Display *os2Display;
static const char os2ScreenName[] = "PM:0";
static Tcl_HashTable windowTable;
static int inMoveSize;

typedef std::remove_pointer<_XPrivDisplay>::type DisplayRecord;

/*
 *----------------------------------------------------------------------
 *
 * _DLL_InitTerm --
 *
 *	The library's entry: flag 0 at load makes the PM resources and
 *	registers "TkChild", flag 1 at unload gives them back; the module's
 *	load and unload call it (os2dll.h).
 *
 *----------------------------------------------------------------------
 */

extern "C" unsigned long
_DLL_InitTerm(
    HMODULE hmod,
    unsigned long flag)
{
    switch (flag) {
    case 0:
	dllHandle = hmod;
	TkOS2InitPM();
	TkOS2XInit(TkOS2GetAppInstance());
	return 1;
    case 1:
	TkOS2ExitPM();
	dllHandle = NULLHANDLE;
	return 1;
    default:
	return 0;
    }
}

OS2_DLL_INITTERM(_DLL_InitTerm)

HMODULE
TkOS2GetTkModule(void)
{
    return dllHandle;
}

/*
 * Registers the class of every Tk window, once.  At load Tcl cannot be
 * reached yet, so a failure is reported when the display is opened.
 */

void
TkOS2XInit(
    HAB anchor)
{
    if (initialized) {
	return;
    }
    initialized = 1;
    if (!WinRegisterClass(anchor, "TkChild", TkOS2ChildProc, 0, 4)) {
	classFailed = 1;
    }
}

Display *
TkOS2GetDisplay(void)
{
    return os2Display;
}

/*
 *----------------------------------------------------------------------
 *
 * TkGetDefaultScreenName --
 *
 *	A name given is kept; else DISPLAY, even when empty; else "PM:0".
 *
 *----------------------------------------------------------------------
 */

const char *
TkGetDefaultScreenName(
    Tcl_Interp *interp,
    const char *screenName)
{
    if (screenName != NULL && *screenName != '\0') {
	return screenName;
    }
    screenName = getenv("DISPLAY");
    return screenName != NULL ? screenName : os2ScreenName;
}

/*
 *----------------------------------------------------------------------
 *
 * XOpenDisplay --
 *
 *	The one display: built at the first call, handed out again for the
 *	same name.  Another name ends the process.  When memory runs out,
 *	nothing is kept and NULL is returned.
 *
 *----------------------------------------------------------------------
 */

static void
SetVisualClass(
    Visual *visual)
{
    LONG depth = aDevCaps[CAPS_COLOR_BITCOUNT];

    if (aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER) {
	visual->c_class = PseudoColor;
	visual->map_entries = aDevCaps[CAPS_COLOR_INDEX] + 1;
    } else if (depth == 4) {
	visual->c_class = StaticColor;
	visual->map_entries = 16;
    } else if (depth == 16 || depth >= 24) {
	visual->c_class = TrueColor;
	visual->map_entries = depth == 16 ? aDevCaps[CAPS_COLOR_INDEX] + 1 : 256;
	visual->red_mask = 0xFF;
	visual->green_mask = 0xFF00;
	visual->blue_mask = 0xFF0000;
    } else {
	/*
	 * Other depths without a palette manager: pixels index the shared
	 * logical colour table, which Tk sees as a fixed colour map.
	 */

	visual->c_class = StaticColor;
	visual->map_entries = aDevCaps[CAPS_COLOR_INDEX] + 1;
    }
}

Display *
XOpenDisplay(
    const char *displayName)
{
    DisplayRecord *display;
    Screen *screen;
    TkOS2Drawable *root;
    Visual *visual;

    if (displayName == NULL) {
	displayName = os2ScreenName;
    }
    if (os2Display != NULL) {
	if (strcmp(displayName, DisplayString(os2Display)) != 0) {
	    Tcl_Panic("XOpenDisplay: tried to open multiple displays");
	}
	return os2Display;
    }

    TkOS2PointerInit();
    Tcl_InitHashTable(&windowTable, TCL_ONE_WORD_KEYS);

    display = (DisplayRecord *) calloc(1, sizeof(DisplayRecord));
    char *name = display ? strdup(displayName) : NULL;
    screen = name ? (Screen *) calloc(1, sizeof(Screen)) : NULL;
    root = screen ? (TkOS2Drawable *) calloc(1, sizeof(TkOS2Drawable)) : NULL;
    visual = root ? (Visual *) calloc(1, sizeof(Visual)) : NULL;
    if (visual == NULL) {
	free(root);
	free(screen);
	free(name);
	free(display);
	return NULL;
    }

    display->display_name = name;
    display->nscreens = 1;
    display->default_screen = 0;
    display->request = 1;
    display->last_request_read = 1;
    display->qlen = 0;
    display->screens = screen;

    root->window.type = TKOS2_WINDOW;
    root->window.handle = HWND_DESKTOP;
    root->window.winPtr = NULL;

    visual->visualid = 0;
    visual->bits_per_rgb = aDevCaps[CAPS_COLOR_BITCOUNT];
    SetVisualClass(visual);

    screen->display = (Display *) display;
    screen->width = aDevCaps[CAPS_WIDTH];
    screen->height = yScreen;
    if (aDevCaps[CAPS_HORIZONTAL_RESOLUTION] > 0) {
	screen->mwidth = screen->width * 1000
		/ aDevCaps[CAPS_HORIZONTAL_RESOLUTION];
    }
    if (aDevCaps[CAPS_VERTICAL_RESOLUTION] > 0) {
	screen->mheight = screen->height * 1000
		/ aDevCaps[CAPS_VERTICAL_RESOLUTION];
    }
    screen->root = (Window) root;
    screen->root_depth = aDevCaps[CAPS_COLOR_BITCOUNT];
    screen->root_visual = visual;
    screen->white_pixel = 0xFFFFFF;
    screen->black_pixel = 0;

    screen->cmap = XCreateColormap((Display *) display, None, visual,
	    AllocNone);
    if (screen->cmap == None) {
	free(visual);
	free(root);
	free(screen);
	free(name);
	free(display);
	return NULL;
    }
    os2Display = (Display *) display;
    return os2Display;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpOpenDisplay, TkpCloseDisplay --
 *
 *	Tk's record of the display.  The X display itself lives until the
 *	process ends; closing gives back what the window manager and send
 *	keep for it.
 *
 *----------------------------------------------------------------------
 */

TkDisplay *
TkpOpenDisplay(
    const char *displayName)
{
    Display *display;
    TkDisplay *dispPtr;

    if (classFailed) {
	Tcl_Panic("Unable to register TkChild class");
    }
    display = XOpenDisplay(displayName);
    if (display == NULL) {
	return NULL;
    }
    dispPtr = (TkDisplay *) ckalloc(sizeof(TkDisplay));
    memset(dispPtr, 0, sizeof(TkDisplay));
    dispPtr->display = display;
    return dispPtr;
}

void
TkpCloseDisplay(
    TkDisplay *dispPtr)
{
    TkSendCleanup(dispPtr);
    TkWmCleanup(dispPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TkGetServerInfo --
 *
 *	"winfo server": the system and its version.
 *
 *----------------------------------------------------------------------
 */

void
TkGetServerInfo(
    Tcl_Interp *interp,
    Tk_Window tkwin)
{
    ULONG info[QSV_MAX_COMP_LENGTH - QSV_MAX_PATH_LENGTH + 1];
    char buffer[64];
    ULONG v;

    memset(info, 0, sizeof(info));
    DosQuerySysInfo(QSV_MAX_PATH_LENGTH, QSV_MAX_COMP_LENGTH, info,
	    sizeof(info));
    v = info[QSV_VERSION_MINOR - QSV_MAX_PATH_LENGTH];
    if (v > 11) {
	snprintf(buffer, sizeof(buffer), "%s %d.%d", "OS/2", (int) (v / 10),
		(int) (v % 10));
    } else {
	snprintf(buffer, sizeof(buffer), "%s %d.%d", "OS/2", (int) (v / 10),
		(int) v);
    }
    Tcl_AppendResult(interp, buffer, NULL);
}

/*
 *----------------------------------------------------------------------
 *
 * The event source.  PM messages reach the window procedures through the
 * notifier of the Tcl library, which dispatches every message it takes;
 * Tk needs no source of its own.
 *
 *----------------------------------------------------------------------
 */

void
TkCreateXEventSource(void)
{
}

int
TkUnixDoOneXEvent(
    Tcl_Time *timePtr)
{
    int flags = TCL_WINDOW_EVENTS;

    if (timePtr != NULL && timePtr->sec == 0 && timePtr->usec == 0) {
	flags |= TCL_DONT_WAIT;
    }
    return Tcl_DoOneEvent(flags);
}

/*
 * Every request is carried out before its call returns.
 */

void
TkpSync(
    Display *display)
{
    XSync(display, False);
}

/*
 *----------------------------------------------------------------------
 *
 * The window table: PM window handle to drawable, for every "TkChild"
 * window and every toplevel frame.
 *
 *----------------------------------------------------------------------
 */

TkOS2Drawable *
TkOS2GetDrawableFromHandle(
    HWND hwnd)
{
    Tcl_HashEntry *entryPtr;

    if (os2Display == NULL) {
	return NULL;
    }
    entryPtr = Tcl_FindHashEntry(&windowTable, (char *) hwnd);
    return entryPtr ? (TkOS2Drawable *) Tcl_GetHashValue(entryPtr) : NULL;
}

void
TkOS2AddWindow(
    HWND hwnd,
    TkOS2Drawable *todPtr)
{
    int isNew;
    Tcl_HashEntry *entryPtr = Tcl_CreateHashEntry(&windowTable,
	    (char *) hwnd, &isNew);

    if (!isNew) {
	Tcl_Panic("Duplicate window handle: %p", (void *) hwnd);
    }
    Tcl_SetHashValue(entryPtr, todPtr);
}

/*
 * A window of the table received WM_DESTROY.  A record whose Tk window is
 * gone goes with it; a toplevel's record forgets the PM window, and is
 * freed by XDestroyWindow later.
 */

void
DeleteWindow(
    HWND hwnd)
{
    Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(&windowTable, (char *) hwnd);
    TkOS2Drawable *todPtr;

    if (entryPtr != NULL) {
	Tcl_DeleteHashEntry(entryPtr);
    }
    todPtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd, QWL_USER);
    if (todPtr == NULL) {
	return;
    }
    if (todPtr->window.winPtr == NULL) {
	free(todPtr);
    } else if (todPtr->window.winPtr->flags & TK_TOP_LEVEL) {
	todPtr->window.handle = NULLHANDLE;
    }
}

/*
 * The windows below hwnd lose their Tk windows: generic Tk destroys the
 * children of a window before the window itself and never tells the layer
 * about them, so their records would otherwise point at freed windows when
 * their PM windows go with hwnd's.
 */

void
TkOS2DetachDescendants(
    HWND hwnd)
{
    for (HWND child = WinQueryWindow(hwnd, QW_TOP); child != NULLHANDLE;
	    child = WinQueryWindow(child, QW_NEXT)) {
	TkOS2Drawable *todPtr = TkOS2GetDrawableFromHandle(child);

	if (todPtr != NULL && todPtr->type != TKOS2_PIXMAP
		&& todPtr->window.winPtr != NULL) {
	    TkOS2PointerDeadWindow(todPtr->window.winPtr);
	    todPtr->window.winPtr = NULL;
	}
	TkOS2DetachDescendants(child);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2FrameProc --
 *
 *	The procedure with which every toplevel's frame window is
 *	subclassed.  Tracking limits and position changes go to the window
 *	manager code; WM_REALIZEPALETTE installs the toplevel's colormaps,
 *	and gaining the focus realises its palette; keys, focus and the loss
 *	of the clipboard become events of the toplevel; a destroyed frame
 *	leaves the window table.  Everything but keys, tracking limits and
 *	WM_DESTROY goes on to the frame class procedure.  While PM asks for
 *	the tracking limits, Tk's pending events run first, so that the
 *	toplevel is up to date.
 *
 *----------------------------------------------------------------------
 */

MRESULT
TkOS2FrameProc(
    HWND hwnd,
    ULONG message,
    MPARAM mp1,
    MPARAM mp2)
{
    if (inMoveSize) {
	TclOS2FlushEvents();
    }
    switch (message) {
    case WM_DESTROY:
	DeleteWindow(hwnd);
	return 0;
    case WM_QUERYTRACKINFO: {
	PTRACKINFO info = (PTRACKINFO) PVOIDFROMMP(mp2);
	SWP swp;

	inMoveSize = 1;
	if (WinQueryWindowPos(hwnd, &swp)) {
	    info->cxBorder = info->cyBorder = 4;
	    info->cxGrid = info->cyGrid = 1;
	    info->cxKeyboard = info->cyKeyboard = 8;
	    WinSetRect(hab, &info->rclTrack, swp.x, swp.y, swp.x + swp.cx,
		    swp.y + swp.cy);
	    WinSetRect(hab, &info->rclBoundary, 0, 0, xScreen, yScreen);
	    info->ptlMinTrackSize.x = info->ptlMinTrackSize.y = 0;
	    info->ptlMaxTrackSize.x = xScreen;
	    info->ptlMaxTrackSize.y = yScreen;
	    info->fs = SHORT1FROMMP(mp1);
	    TkOS2WmSetLimits(hwnd, info);
	}
	inMoveSize = 0;
	return (MRESULT) TRUE;
    }
    case WM_REALIZEPALETTE:
	TkOS2WmInstallColormaps(hwnd, WM_REALIZEPALETTE, 0);
	break;
    case WM_SETFOCUS: {
	TkOS2Drawable *todPtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd,
		QWL_USER);

	if (SHORT1FROMMP(mp2)) {
	    HPS hps = WinGetPS(hwnd);

	    if (todPtr != NULL && todPtr->window.winPtr != NULL) {
		ULONG changed;
		HPAL oldPalette = TkOS2SelectPalette(hps, hwnd,
			todPtr->window.winPtr->atts.colormap);

		WinRealizePalette(hwnd, hps, &changed);
		GpiSelectPalette(hps, oldPalette);
	    }
	    WinReleasePS(hps);
	}
	TranslateEvent(hwnd, message, mp1, mp2);
	break;
    }
    case WM_WINDOWPOSCHANGED: {
	TkOS2Drawable *todPtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd,
		QWL_USER);

	TkOS2WmConfigure(todPtr != NULL ? todPtr->window.winPtr : NULL,
		(PSWP) PVOIDFROMMP(mp1));
	break;
    }
    case WM_CHAR:
	TranslateEvent(hwnd, message, mp1, mp2);
	return 0;
    case WM_DESTROYCLIPBOARD:
	TranslateEvent(hwnd, message, mp1, mp2);
	break;
    default:
	break;
    }
    return oldFrameProc(hwnd, message, mp1, mp2);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ChildProc --
 *
 *	The window procedure of "TkChild".  A new window enters the table
 *	with the record its creator passed and goes to the top of its
 *	siblings; a destroyed one leaves it.  Input, painting, closing,
 *	focus and clipboard loss become X events.  A double click is a
 *	press and a release.  Motion is not passed on, so that the pointer
 *	shape stays the one the cursor code sets.
 *
 *----------------------------------------------------------------------
 */

MRESULT
TkOS2ChildProc(
    HWND hwnd,
    ULONG message,
    MPARAM mp1,
    MPARAM mp2)
{
    switch (message) {
    case WM_CREATE: {
	TkOS2Drawable *todPtr = (TkOS2Drawable *)
		((PCREATESTRUCT) PVOIDFROMMP(mp2))->pCtlData;

	TkOS2AddWindow(hwnd, todPtr);
	WinSetWindowPtr(hwnd, QWL_USER, todPtr);
	WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
	return 0;
    }
    case WM_DESTROY:
	TkOS2ClipboardMessage(hwnd, message, mp1);
	DeleteWindow(hwnd);
	return 0;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
	TranslateEvent(hwnd, message, mp1, mp2);
	break;
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
	TranslateEvent(hwnd, message - 2, mp1, mp2);
	TranslateEvent(hwnd, message - 1, mp1, mp2);
	break;
    case WM_RENDERFMT:
    case WM_DESTROYCLIPBOARD:
	TkOS2ClipboardMessage(hwnd, message, mp1);
	/* FALLTHRU */
    case WM_SETFOCUS:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_MOUSEMOVE:
    case WM_CHAR:
	TranslateEvent(hwnd, message, mp1, mp2);
	return 0;
    }
    return WinDefWindowProc(hwnd, message, mp1, mp2);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2GetModifierState --
 *
 *	The X state of an event: modifier keys, locks and buttons as they
 *	were just before it, X's way (a press does not hold its own button,
 *	a release does; a modifier key's own event reports whether it was
 *	down before).  With flags 0 Shift, Control and Alt are not known
 *	and never reported.
 *
 *----------------------------------------------------------------------
 */

unsigned int
TkOS2GetModifierState(
    ULONG message,
    USHORT flags,
    MPARAM mp1,
    MPARAM mp2)
{
    static const struct {
	USHORT vk, flag;
	unsigned int mask;
    } modifiers[] = {
	{VK_SHIFT, KC_SHIFT, ShiftMask},
	{VK_CTRL, KC_CTRL, ControlMask},
	{VK_ALT, KC_ALT, TKOS2_ALT_MASK},
    };
    static const struct {
	USHORT vk;
	unsigned int mask;
    } locks[] = {
	{VK_CAPSLOCK, LockMask}, {VK_NUMLOCK, Mod1Mask},
	{VK_SCRLLOCK, Mod3Mask},
    };
    int isKey = message == WM_CHAR
	    && (flags & (KC_CHAR | KC_VIRTUALKEY)) != 0;
    int wasDown = isKey && (flags & KC_PREVDOWN);
    USHORT vk = isKey ? SHORT2FROMMP(mp2) : 0;
    unsigned int state = 0;

    for (const auto &m : modifiers) {
	if (isKey && vk == m.vk ? wasDown : (flags & m.flag) != 0) {
	    state |= m.mask;
	}
    }
    if (isKey && vk == VK_F10 ? wasDown
	    : (WinGetKeyState(HWND_DESKTOP, VK_F10) & 0x8000) != 0) {
	state |= Mod2Mask;
    }
    for (const auto &l : locks) {
	int toggled = WinGetKeyState(HWND_DESKTOP, l.vk) & 0x0001;

	if (isKey && vk == l.vk && !(flags & KC_KEYUP)) {
	    toggled = (toggled != 0) == (wasDown != 0);
	}
	if (toggled) {
	    state |= l.mask;
	}
    }
    for (int b = 0; b < 3; b++) {
	ULONG down = WM_BUTTON1DOWN + 3 * b, up = WM_BUTTON1UP + 3 * b;

	if (message == up || (message != down
		&& (WinGetKeyState(HWND_DESKTOP, VK_BUTTON1 + b) & 0x8000))) {
	    state |= Button1Mask << b;
	}
    }
    return state;
}

/*
 *----------------------------------------------------------------------
 *
 * TranslateEvent --
 *
 *	Builds and queues the X event of one message.  Messages of windows
 *	whose Tk window is gone, or has no X window, make none.  Button and
 *	motion events go through the pointer code, which decides their
 *	window.
 *
 *----------------------------------------------------------------------
 */

/*
 * The members that pointer and key events share: the time, the state,
 * and where the pointer was when the message was posted.
 */

static void
SetPointerMembers(
    XEvent *eventPtr,
    TkWindow *winPtr,
    HWND target,
    LONG height,
    unsigned int state)
{
    POINTL screen, local;

    WinQueryMsgPos(hab, &screen);
    local = screen;
    WinMapWindowPoints(HWND_DESKTOP, target, &local, 1);
    eventPtr->xkey.root = RootWindow(winPtr->display, winPtr->screenNum);
    eventPtr->xkey.subwindow = None;
    eventPtr->xkey.time = WinGetCurrentTime(hab);
    eventPtr->xkey.x = local.x;
    eventPtr->xkey.y = TkOS2FlipRow(height, local.y);
    eventPtr->xkey.x_root = screen.x;
    eventPtr->xkey.y_root = TkOS2FlipRow(yScreen, screen.y);
    eventPtr->xkey.state = state;
    eventPtr->xkey.same_screen = True;
}

/*
 * WM_CHAR (mp1: flags, repeat count, scan code; mp2: character, virtual
 * key).  The keycode is the virtual key, or for Ctrl and Alt combinations
 * that PM translated into no character, the character itself.
 */

static void
SetKeyMembers(
    TkOS2KeyEvent *kePtr,
    MPARAM mp1,
    MPARAM mp2)
{
    XKeyEvent *keyPtr = &kePtr->key.keyEvent;
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT character = SHORT1FROMMP(mp2);

    keyPtr->type = (flags & KC_KEYUP) ? KeyRelease : KeyPress;
    keyPtr->keycode = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    kePtr->isVirtual = (flags & KC_VIRTUALKEY) != 0;
    kePtr->character = (unsigned char) character;
    if (flags & KC_CHAR) {
	kePtr->nchars = CHAR3FROMMP(mp1) < 4 ? CHAR3FROMMP(mp1) : 4;
	memset(kePtr->trans_chars, character & 0xFF, kePtr->nchars);
    } else if ((flags & (KC_ALT | KC_CTRL)) && character != 0) {
	keyPtr->keycode = character;
	kePtr->isVirtual = 0;
    }
}

void
TranslateEvent(
    HWND hwnd,
    ULONG message,
    MPARAM mp1,
    MPARAM mp2)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd,
	    QWL_USER);
    TkWindow *winPtr;
    HWND target;
    LONG height;
    XEvent event;

    if (todPtr == NULL || todPtr->window.winPtr == NULL
	    || todPtr->window.winPtr->window == None) {
	if (message == WM_PAINT) {
	    RECTL rect;

	    WinEndPaint(WinBeginPaint(hwnd, NULLHANDLE, &rect));
	}
	return;
    }
    winPtr = todPtr->window.winPtr;
    target = ((TkOS2Drawable *) winPtr->window)->window.handle;
    height = TkOS2WindowHeight(todPtr);

    memset(&event, 0, sizeof(event));
    event.xany.serial = ((_XPrivDisplay) winPtr->display)->request;
    TkOS2CountRequest(winPtr->display);
    event.xany.send_event = False;
    event.xany.display = winPtr->display;
    event.xany.window = winPtr->window;

    switch (message) {
    case WM_PAINT: {
	RECTL rect;

	WinEndPaint(WinBeginPaint(target, NULLHANDLE, &rect));
	event.type = Expose;
	event.xexpose.x = rect.xLeft;
	event.xexpose.y = height - rect.yTop;
	event.xexpose.width = rect.xRight - rect.xLeft;
	event.xexpose.height = rect.yTop - rect.yBottom;
	event.xexpose.count = 0;
	break;
    }
    case WM_CLOSE:
	event.type = ClientMessage;
	event.xclient.message_type =
		Tk_InternAtom((Tk_Window) winPtr, "WM_PROTOCOLS");
	event.xclient.format = 32;
	event.xclient.data.l[0] =
		Tk_InternAtom((Tk_Window) winPtr, "WM_DELETE_WINDOW");
	break;
    case WM_SETFOCUS:
	event.type = (SHORT1FROMMP(mp2) == 1) ? FocusIn : FocusOut;
	event.xfocus.mode = NotifyNormal;
	event.xfocus.detail = NotifyAncestor;
	break;
    case WM_DESTROYCLIPBOARD:
	event.type = SelectionClear;
	event.xselectionclear.selection =
		Tk_InternAtom((Tk_Window) winPtr, "CLIPBOARD");
	event.xselectionclear.time = WinGetCurrentTime(hab);
	break;
    case WM_CHAR:
	SetPointerMembers(&event, winPtr, target, height,
		TkOS2GetModifierState(message, SHORT1FROMMP(mp1), mp1, mp2));
	SetKeyMembers((TkOS2KeyEvent *) &event, mp1, mp2);
	break;
    case WM_MOUSEMOVE:
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
	SetPointerMembers(&event, winPtr, target, height,
		TkOS2GetModifierState(message, SHORT2FROMMP(mp2), mp1, mp2));
	if (message == WM_MOUSEMOVE) {
	    event.type = MotionNotify;
	    event.xmotion.is_hint = NotifyNormal;
	} else {
	    ULONG n = message - WM_BUTTON1DOWN;

	    event.type = (n % 3 == 0) ? ButtonPress : ButtonRelease;
	    event.xbutton.button = Button1 + n / 3;
	}
	TkOS2PointerEvent(&event, winPtr);
	return;
    default:
	return;
    }
    Tk_QueueWindowEvent(&event, TCL_QUEUE_TAIL);
}
