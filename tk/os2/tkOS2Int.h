/*
 * tkOS2Int.h --
 *
 *	Declarations shared by the modules of Tk's PM layer: the PM resources
 *	of the layer, the drawable records behind X's Window and Pixmap
 *	values, the window-manager record, and the procedures one module
 *	offers the others.  Everything here stays inside the Tk library.
 */

#ifndef TKOS2INT_H
#define TKOS2INT_H

/*
 * The layer's PM resources (tkOS2Init), made when the library is loaded.
 */

extern HAB hab;
extern HMQ hmq;
extern LONG xScreen, yScreen;
extern LONG titleBar;
extern LONG xBorder, yBorder;
extern LONG xSizeBorder, ySizeBorder;
extern LONG xDlgBorder, yDlgBorder;
extern LONG aDevCaps[CAPS_COUNT];
extern HDC hScreenDC;
extern HPS globalPS;
extern HBITMAP globalBitmap;
extern ULONG nextColor;

void TkOS2InitPM(void);
void TkOS2ExitPM(void);
HAB TkOS2GetAppInstance(void);

/*
 * The record behind every X Window, Pixmap and Drawable value.
 */

#define TKOS2_PIXMAP 1
#define TKOS2_WINDOW 2
#define TKOS2_FRAME 3

typedef struct TkOS2Window {
    int type;			/* TKOS2_WINDOW or TKOS2_FRAME */
    HWND handle;		/* 0 once the PM window is gone */
    TkWindow *winPtr;		/* NULL for the root, or once Tk's is gone */
} TkOS2Window;

typedef struct TkOS2Bitmap {
    int type;			/* TKOS2_PIXMAP */
    HBITMAP handle;
    Colormap colormap;
    int depth;
    HWND parent;		/* the window it was made for */
    HDC dc;
    HPS hps;
} TkOS2Bitmap;

typedef union TkOS2Drawable {
    int type;
    TkOS2Window window;
    TkOS2Bitmap bitmap;
} TkOS2Drawable;

/*
 * Tk's window-manager record of a toplevel, hung on its wmInfoPtr.
 */

struct TkWmInfo {
    TkWindow *winPtr;
    ULONG exStyle;		/* frame creation flags of its frame */
    int flags;
    Tcl_Obj *titlePtr;		/* NULL: the window's name */
    struct TkWmInfo *nextPtr;
};

/*
 * The display and the window table (tkOS2X).  Every request is carried
 * out at once, so the last one processed is always the last one made.
 */

static inline void
TkOS2CountRequest(
    Display *display)
{
    _XPrivDisplay record = (_XPrivDisplay) display;

    record->request++;
    record->last_request_read = record->request;
}

void TkOS2XInit(HAB anchor);
HMODULE TkOS2GetTkModule(void);
Display *TkOS2GetDisplay(void);
MRESULT TkOS2ChildProc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);

/*
 * Event translation (tkOS2X).  TranslateEvent builds and queues the X
 * event of one message of a "TkChild" window or of a toplevel's frame
 * (WM_CHAR, WM_SETFOCUS, WM_DESTROYCLIPBOARD): the events of a frame's
 * messages go to its toplevel's window, measured in the client area.
 */

void TranslateEvent(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
unsigned int TkOS2GetModifierState(ULONG message, USHORT flags, MPARAM mp1,
	MPARAM mp2);

/*
 * Tk's Alt bit in event states.
 */

#define TKOS2_ALT_MASK 0x20000

/*
 * A key event carries the characters PM translated, in code page 850, in
 * a tail after Tk's own key record inside the XEvent: Tk copies whole
 * events, and "event generate" clears them, so a generated event starts
 * with no characters.
 */

typedef struct TkOS2KeyEvent {
    TkKeyEvent key;
    int nchars;			/* characters in trans_chars, 0 to 4 */
    char trans_chars[4];
    unsigned char character;	/* the message's character, with or
				 * without KC_CHAR */
    unsigned char isVirtual;	/* keycode is a PM virtual key */
    unsigned char generated;	/* made by "event generate" */
} TkOS2KeyEvent;

static_assert(sizeof(TkOS2KeyEvent) <= sizeof(XEvent),
	"the key tail fits in an XEvent");

/*
 * A pel's row in X's coordinates from a PM position, and back: rows are
 * counted from the top in X and from the bottom in PM.
 */

static inline LONG
TkOS2FlipRow(
    LONG height,
    LONG y)
{
    return height - 1 - y;
}
TkOS2Drawable *TkOS2GetDrawableFromHandle(HWND hwnd);
void DeleteWindow(HWND hwnd);
void TkOS2DetachDescendants(HWND hwnd);

/*
 * Drawables and windows (tkOS2Window, tkOS2Pixmap).
 */

LONG TkOS2WindowHeight(TkOS2Drawable *todPtr);
LONG TkOS2WindowWidth(TkOS2Drawable *todPtr);

/*
 * Pointer (tkOS2Pointer).
 */

void TkOS2PointerInit(void);
void TkOS2PointerDeadWindow(TkWindow *winPtr);
void TkOS2PointerEvent(XEvent *eventPtr, TkWindow *winPtr);

/*
 * Cursors (tkOS2Cursor).
 */

void TkOS2UpdateCursor(TkWindow *winPtr);

/*
 * Colours (tkOS2Color).
 */

typedef struct TkOS2Colormap {
    HPAL palette;
    ULONG size;
    int stale;
    Tcl_HashTable refCounts;
} TkOS2Colormap;

HPAL TkOS2SelectPalette(HPS hps, HWND hwnd, Colormap colormap);
HPAL TkOS2GetSystemPalette(void);

/*
 * Presentation spaces of drawables (tkOS2Draw).
 */

typedef struct TkOS2PSState {
    HPAL palette;
    HBITMAP bitmap;
} TkOS2PSState;

HPS TkOS2GetDrawablePS(Display *display, Drawable d, TkOS2PSState *state);
void TkOS2ReleaseDrawablePS(Drawable d, HPS hps, TkOS2PSState *state);

#endif /* TKOS2INT_H */
