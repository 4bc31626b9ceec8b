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

/*
 * A procedure run after each successful call of one of Tk's commands
 * (tkOS2Init).
 */

typedef void (TkOS2AfterCommandProc)(Tcl_Interp *interp, int objc,
	Tcl_Obj *const objv[]);
void TkOS2FollowCommand(Tcl_Interp *interp, const char *name,
	TkOS2AfterCommandProc *afterProc);
void TkOS2ExitPM(void);
HAB TkOS2GetAppInstance(void);

/*
 * The record behind every X Window, Pixmap and Drawable value.
 */

#define TKOS2_PIXMAP 1
#define TKOS2_WINDOW 2
#define TKOS2_FRAME 3
#define TKOS2_FREED 4		/* a pixmap's record after XFreePixmap */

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
 * Tk's window-manager record of a toplevel, hung on its wmInfoPtr
 * (tkOS2Wm), and one window-manager protocol binding of it.
 */

typedef struct ProtocolHandler {
    Atom protocol;
    struct ProtocolHandler *nextPtr;
    Tcl_Interp *interp;		/* where the command runs */
    char command[1];		/* the command, to its NUL */
} ProtocolHandler;

typedef struct {
    LONG x;
    LONG y;
} TkOS2Ratio;

struct TkWmInfo {
    TkWindow *winPtr;		/* the toplevel */
    Window reparent;		/* the frame's drawable; None until mapped */
    Tk_Uid titleUid;
    Tk_Uid iconName;
    Window master;		/* of a transient, else None */
    XWMHints hints;
    Tk_Uid leaderName;
    Tk_Uid masterWindowName;
    Tk_Window icon;		/* the toplevel that is its icon window */
    Tk_Window iconFor;		/* the toplevel it is the icon window of */
    LONG withdrawn;
    LONG defMinWidth, defMinHeight;	/* PM's tracking limits */
    LONG defMaxWidth, defMaxHeight;
    LONG sizeHintsFlags;	/* USPosition, PPosition, PBaseSize ... */
    LONG minWidth, minHeight;
    LONG maxWidth, maxHeight;	/* 0 or less: none */
    Tk_Window gridWin;		/* the window that grids it, or NULL */
    LONG widthInc, heightInc;
    TkOS2Ratio minAspect, maxAspect;
    LONG reqGridWidth, reqGridHeight;
    LONG gravity;
    LONG width, height;		/* -1: the requested size */
    LONG x, y;			/* the frame's outer top-left corner */
    LONG xInParent, yInParent;	/* the client's place in the frame */
    LONG borderWidth, borderHeight;	/* what the frame adds around it */
    LONG configWidth, configHeight;	/* the client size last applied */
    LONG style;			/* the frame's window style */
    LONG exStyle;		/* the frame's creation flags */
    TkWindow **cmapList;	/* the colormap windows */
    LONG cmapCount;
    ProtocolHandler *protPtr;	/* newest first */
    LONG cmdArgc;
    const char **cmdArgv;
    char *clientMachine;
    LONG flags;			/* WM_* bits of tkOS2Wm */
    struct TkWmInfo *nextPtr;
    Tcl_Obj *attributes;	/* the attributes recorded for it, a dict */
};

/*
 * Frames of toplevels.  tkOS2Wm subclasses each frame with TkOS2FrameProc
 * (tkOS2X), keeping the class procedure in oldFrameProc; the frame
 * procedure and the window procedure pass what PM tells a frame to
 * TkOS2WmSetLimits and TkOS2WmConfigure.
 */

MRESULT TkOS2FrameProc(HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2);
void TkOS2WmSetLimits(HWND hwnd, PTRACKINFO info);
void TkOS2WmConfigure(TkWindow *winPtr, PSWP pos);
extern PFNWP oldFrameProc;
extern "C" int TclOS2FlushEvents(void);

/*
 * Bits of its flags that the colormap-window list uses.
 */

#define WM_COLORMAPS_EXPLICIT		0x100
#define WM_ADDED_TOPLEVEL_COLORMAP	0x200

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

/*
 * The window table (tkOS2X): the drawable of each "TkChild" window and
 * toplevel frame by PM window handle.
 */

TkOS2Drawable *TkOS2GetDrawableFromHandle(HWND hwnd);
void TkOS2AddWindow(HWND hwnd, TkOS2Drawable *todPtr);
void DeleteWindow(HWND hwnd);
void TkOS2DetachDescendants(HWND hwnd);

/*
 * Drawables and windows (tkOS2Window, tkOS2Pixmap).
 */

LONG TkOS2WindowHeight(TkOS2Drawable *todPtr);

/*
 * Whether a drawing call can draw on d: not None, and not a freed pixmap.
 */

static inline int
TkOS2IsUsable(
    Drawable d)
{
    return d != None && ((TkOS2Drawable *) d)->type != TKOS2_FREED;
}

LONG TkOS2WindowWidth(TkOS2Drawable *todPtr);
void TkOS2KeepChildrenInPlace(TkWindow *winPtr, LONG oldHeight, HWND handle);

/*
 * Pointer (tkOS2Pointer).
 */

void TkOS2PointerInit(void);
void TkOS2PointerDeadWindow(TkWindow *winPtr);
void TkOS2PointerEvent(XEvent *eventPtr, TkWindow *winPtr);

/*
 * Cursors (tkOS2Cursor).  The X Cursor is the record's address.
 */

typedef struct TkOS2Cursor {
    TkCursor info;		/* generic Tk's record; its cursor member
				 * is this record's address */
    HPOINTER OS2Pointer;
    int system;			/* OS2Pointer is a system pointer */
} TkOS2Cursor;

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
 * The colormap windows of a toplevel (tkOS2Color): its frame procedure
 * installs them on WM_REALIZEPALETTE; "wm colormapwindows" sets (the array
 * is taken over) and reads them; the list goes with the WmInfo.
 */

int TkOS2WmInstallColormaps(HWND hwnd, int message, int isForemost);
void TkOS2WmSetColormapWindows(TkWindow *topPtr, TkWindow **windows,
	int count);
int TkOS2WmGetColormapWindows(TkWindow *topPtr, TkWindow ***windowsPtr);
void TkOS2WmFreeColormapWindows(struct TkWmInfo *wmPtr);

/*
 * The clipboard (tkOS2Clipboard): the child window procedure hands it
 * WM_RENDERFMT and WM_DESTROYCLIPBOARD; each interpreter's "clipboard"
 * command announces changed text.
 */

void TkOS2ClipboardRender(TkWindow *winPtr, ULONG format);
void TkOS2ClipboardMessage(HWND hwnd, ULONG message, MPARAM mp1);
void TkOS2ClipboardInit(Tcl_Interp *interp);

/*
 * The port's widget defaults (tkOS2Config).
 */

typedef enum TkOS2DisplayKind {
    TKOS2_COLOR_DISPLAY, TKOS2_MONOCHROME_DISPLAY
} TkOS2DisplayKind;

const char *TkOS2GetDefaultOption(const char *className, const char *dbName,
	TkOS2DisplayKind display);
void TkOS2AddDefaultOptions(Tk_Window mainWin);
void TkOS2DefaultsInit(Tcl_Interp *interp);

/*
 * Presentation spaces of drawables (tkOS2Draw).
 */

typedef struct TkOS2PSState {
    HPAL palette;
    HBITMAP bitmap;
    HRGN clip;			/* Clip region set from a GC, or 0. */
} TkOS2PSState;

extern const LONG mixModes[16];

/*
 * A GC: X's values and the GC's own copy of the region set by XSetRegion
 * (Tk's region coordinates), NULL when it has none.  clip_mask is None
 * while a region is set.
 */

typedef struct TkOS2GC {
    XGCValues values;
    Region clipRegion;
} TkOS2GC;

#define TkOS2GCClipRegion(gc) (((TkOS2GC *) (gc))->clipRegion)

void TkOS2CopyRegion(Region src, Region dest);
void TkOS2ClipToGC(HPS hps, Drawable d, GC gc, TkOS2PSState *state);
HPS TkOS2GetClippedPS(Display *display, Drawable d, GC gc,
    TkOS2PSState *state);

HPS TkOS2GetDrawablePS(Display *display, Drawable d, TkOS2PSState *state);
void TkOS2ReleaseDrawablePS(Drawable d, HPS hps, TkOS2PSState *state);
LONG TkOS2GetMixMode(int function);
LONG TkOS2DrawableDepth(Display *display, Drawable d);
POINTL *ConvertPoints(Drawable d, XPoint *points, int npoints, int mode,
	RECTL *bbox);
void RenderObject(HPS hps, GC gc, Drawable d, XPoint *points, int npoints,
	int mode, PLINEBUNDLE pLineBundle, int func);
void TkOS2SetStipple(HPS destPS, HPS bmpPS, HBITMAP stipple, LONG x, LONG y,
	LONG *oldPatternSet, POINTL *oldRefPoint);
void TkOS2UnsetStipple(HPS destPS, HPS bmpPS, HBITMAP stipple,
	LONG oldPatternSet, POINTL *oldRefPoint);

/*
 * A memory space made for one call, with the bitmap selected in it.
 */

typedef struct TkOS2Scratch {
    HDC dc;
    HPS hps;
    HBITMAP bitmap;
    HBITMAP previous;		/* the bitmap it replaced */
} TkOS2Scratch;

int TkOS2OpenScratch(TkOS2Scratch *scratch);
int TkOS2SelectScratchBitmap(TkOS2Scratch *scratch, LONG width, LONG height,
	LONG bitCount);
void TkOS2ReleaseScratchBitmap(TkOS2Scratch *scratch);
void TkOS2CloseScratch(TkOS2Scratch *scratch);

/*
 * Image rows in PM's order (tkOS2ImgUtil).
 */

typedef enum TkOS2BitOrder {
    TKOS2_KEEP_BITS, TKOS2_REVERSE_BITS
} TkOS2BitOrder;

char *TkOS2CopyRowsReversed(XImage *image, int lines, int rowBytes,
	TkOS2BitOrder bits);
char *TkAlignImageData(XImage *image, int alignment, int bitOrder);
char *TkOS2ReverseImageLines(XImage *image, int lines);

/*
 * Fonts (xfont): the logical fonts of the shared space, by font id.
 */

#define TKOS2_MAX_FONTS 254

typedef struct TkOS2Font {
    FATTRS fattrs;		/* what GpiCreateLogFont is given */
    POINTL shear;		/* set while the font is in use when setShear */
    BOOL setShear;
    BOOL outline;		/* scaled to deciPoints when selected */
    ULONG deciPoints;		/* the size asked for */
    FONTMETRICS fm;		/* as XQueryFont last read them */
} TkOS2Font;

extern TkOS2Font logfonts[TKOS2_MAX_FONTS + 1];
extern ULONG nextLogicalFont;

BOOL TkOS2ScaleFont(HPS hps, ULONG size, ULONG width);
LONG TkOS2SelectFont(HPS hps, Font fid);
void TkOS2DeselectFont(HPS hps, Font fid, LONG previous);
void TkOS2ParseFontName(const char *name, TkOS2Font *fontPtr);
int TkOS2IsNativeFontName(const char *name);

#endif /* TKOS2INT_H */
