/*
 * tkOS2Color.cpp --
 *
 *	Colours and colormaps.  Colours are named by the X11 colour database,
 *	by PM's system colours ("SystemButtonFace") or by "#" values.  A
 *	colormap is a record holding its PM palette (on displays with a
 *	palette manager), whose entries are handed out as pixels and counted;
 *	before anything is drawn its colours are loaded into the presentation
 *	space.  Each toplevel keeps the list of windows whose colormaps are
 *	installed with it.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkColor.h"
}

#include <vector>

/*
 * The colour-name tables.  Names are looked up without regard to case but
 * with their spaces; a name of 32 or more characters is unknown.
 */

typedef struct XColorEntry {
    unsigned char red, green, blue;
    const char *name;
} XColorEntry;

typedef struct SystemColorEntry {
    const char *name;
    LONG index;
} SystemColorEntry;

#define COLOR_NAME_SIZE 32

static XColorEntry xColors[] = {
#include "tkOS2XColors.h"
    {0, 0, 0, NULL}
};

static const SystemColorEntry sysColorEntries[] = {
    {"SystemActiveBorder", SYSCLR_ACTIVEBORDER},
    {"SystemActiveCaption", SYSCLR_ACTIVETITLE},
    {"SystemAppWorkspace", SYSCLR_APPWORKSPACE},
    {"SystemBackground", SYSCLR_BACKGROUND},
    {"SystemButtonFace", SYSCLR_BUTTONMIDDLE},
    {"SystemButtonHighlight", SYSCLR_BUTTONLIGHT},
    {"SystemButtonShadow", SYSCLR_BUTTONDARK},
    {"SystemButtonText", SYSCLR_MENUTEXT},
    {"SystemCaptionText", SYSCLR_TITLETEXT},
    {"SystemDisabledText", SYSCLR_MENUDISABLEDTEXT},
    {"SystemHighlight", SYSCLR_HILITEBACKGROUND},
    {"SystemHighlightText", SYSCLR_HILITEFOREGROUND},
    {"SystemInactiveBorder", SYSCLR_INACTIVEBORDER},
    {"SystemInactiveCaption", SYSCLR_INACTIVETITLE},
    {"SystemInactiveCaptionText", SYSCLR_INACTIVETITLETEXTBGND},
    {"SystemMenu", SYSCLR_MENU},
    {"SystemMenuText", SYSCLR_MENUTEXT},
    {"SystemScrollbar", SYSCLR_SCROLLBAR},
    {"SystemWindow", SYSCLR_WINDOW},
    {"SystemWindowFrame", SYSCLR_WINDOWFRAME},
    {"SystemWindowText", SYSCLR_WINDOWTEXT},
    {NULL, 0}
};

#define NUM_SYS_COLORS \
    (sizeof(sysColorEntries) / sizeof(sysColorEntries[0]))

static XColorEntry sysColors[NUM_SYS_COLORS];

static Tcl_HashTable colorTable;
static int initialized = 0;

/*
 * A name as the table keys it: at most COLOR_NAME_SIZE - 1 characters, the
 * letters A to Z lower-cased.  Returns 0 for a longer name.
 */

static int
ColorKey(
    const char *name,
    char key[COLOR_NAME_SIZE])
{
    size_t i;

    for (i = 0; name[i] != '\0'; i++) {
	if (i == COLOR_NAME_SIZE - 1) {
	    return 0;
	}
	key[i] = (name[i] >= 'A' && name[i] <= 'Z')
		? (char) (name[i] - 'A' + 'a') : name[i];
    }
    key[i] = '\0';
    return 1;
}

static void
EnterColors(
    XColorEntry *rows)
{
    char key[COLOR_NAME_SIZE];
    int isNew;

    for (XColorEntry *rowPtr = rows; rowPtr->name != NULL; rowPtr++) {
	if (ColorKey(rowPtr->name, key)) {
	    Tcl_SetHashValue(Tcl_CreateHashEntry(&colorTable, key, &isNew),
		    rowPtr);
	}
    }
}

/*
 * The PM system colours, read once: later changes are not seen.
 */

static void
SetSystemColors(void)
{
    for (size_t i = 0; i < NUM_SYS_COLORS; i++) {
	LONG rgb = sysColorEntries[i].name == NULL ? 0
		: WinQuerySysColor(HWND_DESKTOP, sysColorEntries[i].index, 0);

	sysColors[i].name = sysColorEntries[i].name;
	sysColors[i].red = (unsigned char) ((rgb >> 16) & 0xFF);
	sysColors[i].green = (unsigned char) ((rgb >> 8) & 0xFF);
	sysColors[i].blue = (unsigned char) (rgb & 0xFF);
    }
}

static void
InitColorTable(void)
{
    Tcl_InitHashTable(&colorTable, TCL_STRING_KEYS);
    EnterColors(xColors);
    SetSystemColors();
    EnterColors(sysColors);
    initialized = 1;
}

static int
GetColorByName(
    const char *name,
    XColor *colorPtr)
{
    char key[COLOR_NAME_SIZE];
    Tcl_HashEntry *entryPtr;
    XColorEntry *rowPtr;

    if (!initialized) {
	InitColorTable();
    }
    if (!ColorKey(name, key)
	    || (entryPtr = Tcl_FindHashEntry(&colorTable, key)) == NULL) {
	return 0;
    }
    rowPtr = (XColorEntry *) Tcl_GetHashValue(entryPtr);
    colorPtr->pixel = ((unsigned long) rowPtr->red << 16)
	    | ((unsigned long) rowPtr->green << 8) | rowPtr->blue;
    colorPtr->red = (unsigned short) (rowPtr->red << 8);
    colorPtr->green = (unsigned short) (rowPtr->green << 8);
    colorPtr->blue = (unsigned short) (rowPtr->blue << 8);
    colorPtr->flags = DoRed | DoGreen | DoBlue;
    return 1;
}

static int
HasPaletteManager(void)
{
    return (aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER) != 0;
}

static int
TrueColorDisplay(void)
{
    Display *display = TkOS2GetDisplay();

    return display != NULL
	    && DefaultVisual(display, DefaultScreen(display))->c_class
		== TrueColor;
}

/*
 * "#" and 1 to 4 hexadecimal digits per channel, kept as 8 bits each;
 * anything else in the value makes it invalid.
 */

static int
GetColorByValue(
    const char *value,
    XColor *colorPtr)
{
    size_t length = strlen(value);
    unsigned int red, green, blue;
    char format[32];
    int n;

    if (length == 0 || length % 3 != 0 || length > 12
	    || strspn(value, "0123456789abcdefABCDEF") != length) {
	return 0;
    }
    n = (int) (length / 3);
    snprintf(format, sizeof(format), "%%%dx%%%dx%%%dx", n, n, n);
    if (sscanf(value, format, &red, &green, &blue) != 3) {
	return 0;
    }
    switch (n) {
    case 1:
	red *= 16; green *= 16; blue *= 16;
	break;
    case 3:
	red >>= 4; green >>= 4; blue >>= 4;
	break;
    case 4:
	red >>= 8; green >>= 8; blue >>= 8;
	break;
    }
    colorPtr->pixel = (red << 16) | (green << 8) | blue;
    colorPtr->red = (unsigned short) (red << 8);
    colorPtr->green = (unsigned short) (green << 8);
    colorPtr->blue = (unsigned short) (blue << 8);
    colorPtr->flags = DoRed | DoGreen | DoBlue;
    return 1;
}

Status
XParseColor(
    Display *display,
    Colormap colormap,
    const char *spec,
    XColor *exactPtr)
{
    if (spec[0] == '#') {
	return GetColorByValue(spec + 1, exactPtr);
    }
    return GetColorByName(spec, exactPtr);
}

Status
XAllocNamedColor(
    Display *display,
    Colormap colormap,
    const char *name,
    XColor *screenPtr,
    XColor *exactPtr)
{
    if (!GetColorByName(name, exactPtr)) {
	return 0;
    }
    *screenPtr = *exactPtr;
    return XAllocColor(display, colormap, exactPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * XAllocColor --
 *
 *	The pixel of a colour.  With a palette manager: the colormap's
 *	palette entry of that colour, added when there is none and the
 *	palette has room, and counted; a full palette gives an entry given
 *	back earlier, or shares its nearest entry.  On true colour: the nearest device
 *	colour as 0xRRGGBB.  On a logical colour table: an entry of the
 *	shared table, added when the device can show the colour and the
 *	table has room.
 *
 *----------------------------------------------------------------------
 */

/*
 * The index of the palette entry (0xRRGGBB) closest to rgb, the first of
 * equals; -1 for no entries.
 */

static LONG
ClosestEntry(
    const ULONG *entries,
    ULONG count,
    ULONG rgb)
{
    int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    long best = -1;
    LONG found = -1;

    for (ULONG i = 0; i < count; i++) {
	int r = (entries[i] >> 16) & 0xFF, g = (entries[i] >> 8) & 0xFF,
		b = entries[i] & 0xFF;
	long distance = (long) (r - red) * (r - red)
		+ (long) (g - green) * (g - green)
		+ (long) (b - blue) * (b - blue);

	if (best < 0 || distance < best) {
	    best = distance;
	    found = (LONG) i;
	}
    }
    return found;
}

/*
 * The entry of a full palette nearest to rgb: one given back earlier when
 * there is such an entry, else the nearest colour of those in use, which
 * is then shared (counted once more, so that it is freed like any other).
 */

static LONG
NearestPaletteEntry(
    TkOS2Colormap *cmapPtr,
    const ULONG *entries,
    ULONG rgb)
{
    for (ULONG i = 0; i < cmapPtr->size; i++) {
	if (Tcl_FindHashEntry(&cmapPtr->refCounts,
		(char *) (uintptr_t) i) == NULL) {
	    return -1 - (LONG) i;
	}
    }
    return ClosestEntry(entries, cmapPtr->size, rgb);
}

static Status
AllocPaletteEntry(
    TkOS2Colormap *cmapPtr,
    ULONG rgb,
    XColor *colorPtr)
{
    HPS hps = WinGetScreenPS(HWND_DESKTOP);
    HPAL old = GpiSelectPalette(hps, cmapPtr->palette);
    std::vector<ULONG> entries(cmapPtr->size + 1);
    LONG found = -1;
    int isNew;
    Tcl_HashEntry *countPtr;

    if (old == (HPAL) PAL_ERROR) {
	WinReleasePS(hps);
	return 0;
    }
    if (cmapPtr->size > 0 && GpiQueryPaletteInfo(cmapPtr->palette, hps, 0, 0,
	    cmapPtr->size, entries.data()) == PAL_ERROR) {
	GpiSelectPalette(hps, old);
	WinReleasePS(hps);
	return 0;
    }
    for (ULONG i = 0; i < cmapPtr->size; i++) {
	if ((entries[i] & 0xFFFFFF) == rgb) {
	    found = (LONG) i;
	}
    }
    if (found < 0 && (LONG) cmapPtr->size >= aDevCaps[CAPS_COLOR_INDEX]) {
	found = NearestPaletteEntry(cmapPtr, entries.data(), rgb);
	if (found < -1) {
	    found = -1 - found;
	    entries[found] = rgb;
	    GpiSetPaletteEntries(cmapPtr->palette, LCOLF_CONSECRGB, 0,
		    cmapPtr->size, entries.data());
	} else if (found >= 0) {
	    colorPtr->red = (unsigned short) (((entries[found] >> 16) & 0xFF) << 8);
	    colorPtr->green = (unsigned short) (((entries[found] >> 8) & 0xFF) << 8);
	    colorPtr->blue = (unsigned short) ((entries[found] & 0xFF) << 8);
	}
    }
    if (found < 0) {
	if ((LONG) cmapPtr->size >= aDevCaps[CAPS_COLOR_INDEX]) {
	    GpiSelectPalette(hps, old);
	    WinReleasePS(hps);
	    return 0;
	}
	entries[cmapPtr->size++] = rgb;
	GpiSetPaletteEntries(cmapPtr->palette, LCOLF_CONSECRGB, 0,
		cmapPtr->size, entries.data());
	found = (LONG) cmapPtr->size - 1;
    }
    colorPtr->pixel = found;
    countPtr = Tcl_CreateHashEntry(&cmapPtr->refCounts,
	    (char *) (uintptr_t) found, &isNew);
    Tcl_SetHashValue(countPtr, (ClientData) (uintptr_t)
	    ((isNew ? 0 : (uintptr_t) Tcl_GetHashValue(countPtr)) + 1));
    GpiSelectPalette(hps, old);
    WinReleasePS(hps);
    return 1;
}

Status
XAllocColor(
    Display *display,
    Colormap colormap,
    XColor *colorPtr)
{
    LONG rgb = ((colorPtr->red >> 8) << 16) | ((colorPtr->green >> 8) << 8)
	    | (colorPtr->blue >> 8);
    LONG nearest, index, have;

    if (HasPaletteManager()) {
	return AllocPaletteEntry((TkOS2Colormap *) colormap, rgb, colorPtr);
    }
    nearest = GpiQueryNearestColor(globalPS, 0, rgb);
    colorPtr->pixel = nearest;
    colorPtr->red = (unsigned short) (((nearest >> 16) & 0xFF) << 8);
    colorPtr->green = (unsigned short) (((nearest >> 8) & 0xFF) << 8);
    colorPtr->blue = (unsigned short) ((nearest & 0xFF) << 8);
    if (TrueColorDisplay()) {
	return 1;
    }

    /*
     * The shared table stays in index mode: new entries are loaded as
     * consecutive RGB values.
     */

    index = GpiQueryColorIndex(globalPS, 0, nearest);
    have = nearest;
    GpiQueryLogColorTable(globalPS, 0, index, 1, &have);
    if (have != nearest && aDevCaps[CAPS_COLOR_TABLE_SUPPORT] != 0
	    && (LONG) nextColor <= aDevCaps[CAPS_COLOR_INDEX]
	    && GpiCreateLogColorTable(globalPS, 0, LCOLF_CONSECRGB, nextColor,
		    1, &nearest)) {
	colorPtr->pixel = nextColor++;
	return 1;
    }
    colorPtr->pixel = index;
    return 1;
}

/*
 * Gives pixels back.  Only palette entries are counted: an entry whose
 * last allocation goes is dropped once no entry after it is in use, so
 * that the pixels still handed out keep their colours.  Pixels of true
 * colour and of the shared table are never given back.
 */

int
XFreeColors(
    Display *display,
    Colormap colormap,
    unsigned long *pixels,
    int npixels,
    unsigned long planes)
{
    TkOS2Colormap *cmapPtr = (TkOS2Colormap *) colormap;

    if (!HasPaletteManager()) {
	return 0;
    }
    for (int i = 0; i < npixels; i++) {
	Tcl_HashEntry *countPtr = Tcl_FindHashEntry(&cmapPtr->refCounts,
		(char *) (uintptr_t) pixels[i]);
	uintptr_t count;

	if (countPtr == NULL) {
	    Tcl_Panic("Tried to free a color that isn't allocated.");
	}
	count = (uintptr_t) Tcl_GetHashValue(countPtr) - 1;
	if (count > 0) {
	    Tcl_SetHashValue(countPtr, (ClientData) count);
	    continue;
	}

	std::vector<ULONG> entries(cmapPtr->size);
	ULONG size = cmapPtr->size;

	if (GpiQueryPaletteInfo(cmapPtr->palette, NULLHANDLE, 0, 0, size,
		entries.data()) == PAL_ERROR) {
	    return 0;
	}
	Tcl_DeleteHashEntry(countPtr);
	while (size > 0 && Tcl_FindHashEntry(&cmapPtr->refCounts,
		(char *) (uintptr_t) (size - 1)) == NULL) {
	    size--;
	}
	if (size != cmapPtr->size) {
	    cmapPtr->size = size;
	    if (size > 0) {
		GpiSetPaletteEntries(cmapPtr->palette, LCOLF_CONSECRGB, 0,
			size, entries.data());
	    }
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XCreateColormap, XFreeColormap --
 *
 *	A colormap record, with a PM palette of one black entry on displays
 *	with a palette manager.
 *
 *----------------------------------------------------------------------
 */

Colormap
XCreateColormap(
    Display *display,
    Window w,
    Visual *visual,
    int alloc)
{
    static const ULONG black[1] = {0};
    TkOS2Colormap *cmapPtr = (TkOS2Colormap *) malloc(sizeof(TkOS2Colormap));

    if (cmapPtr == NULL) {
	return None;
    }
    cmapPtr->palette = HasPaletteManager()
	    ? GpiCreatePalette(hab, 0, LCOLF_CONSECRGB, 1, black) : NULLHANDLE;
    cmapPtr->size = 0;
    cmapPtr->stale = 0;
    Tcl_InitHashTable(&cmapPtr->refCounts, TCL_ONE_WORD_KEYS);
    return (Colormap) cmapPtr;
}

int
XFreeColormap(
    Display *display,
    Colormap colormap)
{
    TkOS2Colormap *cmapPtr = (TkOS2Colormap *) colormap;

    if (HasPaletteManager() && !GpiDeletePalette(cmapPtr->palette)) {
	Tcl_Panic("Unable to free colormap, palette is still selected.");
    }
    Tcl_DeleteHashTable(&cmapPtr->refCounts);
    free(cmapPtr);
    return Success;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2SelectPalette --
 *
 *	Makes a colormap's colours those of a presentation space: its palette
 *	selected and realised for hwnd; on true colour the space put in RGB
 *	mode; on a logical colour table the shared table copied in.  Returns
 *	the palette selected before, or 0.
 *
 *----------------------------------------------------------------------
 */

HPAL
TkOS2SelectPalette(
    HPS hps,
    HWND hwnd,
    Colormap colormap)
{
    if (HasPaletteManager()) {
	HPAL old = GpiSelectPalette(hps, ((TkOS2Colormap *) colormap)->palette);
	ULONG changed;

	WinRealizePalette(hwnd, hps, &changed);
	return old;
    }
    if (nextColor > 0) {
	LONG *table = (LONG *) malloc(nextColor * sizeof(LONG));

	if (table != NULL) {
	    if (GpiQueryLogColorTable(globalPS, 0, 0, nextColor, table) > 0) {
		GpiCreateLogColorTable(hps, 0, TrueColorDisplay() ? LCOLF_RGB
			: LCOLF_CONSECRGB, 0, nextColor, table);
	    }
	    free(table);
	}
    }
    return NULLHANDLE;
}

/*
 *----------------------------------------------------------------------
 *
 * Tk's colour hooks.
 *
 *----------------------------------------------------------------------
 */

static void NearestKnownColor(Tk_Window tkwin, XColor *colorPtr);

/*
 * A colour by its name or "#" value.  A known colour always gets a pixel,
 * so that Tk's generic code, which frees what it asked for unchecked,
 * never meets a colour it could not have.
 */

TkColor *
TkpGetColor(
    Tk_Window tkwin,
    Tk_Uid name)
{
    Display *display = Tk_Display(tkwin);
    Colormap colormap = Tk_Colormap(tkwin);
    XColor color;
    TkColor *tkColPtr;

    if (!XParseColor(display, colormap, name, &color)) {
	return NULL;
    }
    if (!XAllocColor(display, colormap, &color)) {
	NearestKnownColor(tkwin, &color);
    }
    tkColPtr = (TkColor *) ckalloc(sizeof(TkColor));
    tkColPtr->color = color;
    return tkColPtr;
}

/*
 * Where no pixel can be had (a palette that cannot be selected or read),
 * the nearest colour the colormap has, or the screen's black or white;
 * such a pixel is not counted (its flags are 0) and is not freed.
 */

static void
NearestKnownColor(
    Tk_Window tkwin,
    XColor *colorPtr)
{
    TkOS2Colormap *cmapPtr = (TkOS2Colormap *) Tk_Colormap(tkwin);
    Screen *screen = Tk_Screen(tkwin);
    int red = colorPtr->red >> 8, green = colorPtr->green >> 8,
	    blue = colorPtr->blue >> 8;
    int light = red * 30 + green * 59 + blue * 11 > 127 * 100;

    colorPtr->pixel = light ? WhitePixelOfScreen(screen)
	    : BlackPixelOfScreen(screen);
    colorPtr->red = colorPtr->green = colorPtr->blue = light ? 0xFFFF : 0;
    colorPtr->flags = 0;
    if (!HasPaletteManager() || cmapPtr->size == 0) {
	return;
    }

    std::vector<ULONG> entries(cmapPtr->size);

    if (GpiQueryPaletteInfo(cmapPtr->palette, NULLHANDLE, 0, 0,
	    cmapPtr->size, entries.data()) == PAL_ERROR) {
	return;
    }
    LONG i = ClosestEntry(entries.data(), cmapPtr->size,
	    ((ULONG) red << 16) | ((ULONG) green << 8) | (ULONG) blue);
    ULONG entry = entries[i];

    colorPtr->pixel = (unsigned long) i;
    colorPtr->red = (unsigned short) (((entry >> 16) & 0xFF) << 8);
    colorPtr->green = (unsigned short) (((entry >> 8) & 0xFF) << 8);
    colorPtr->blue = (unsigned short) ((entry & 0xFF) << 8);
}

TkColor *
TkpGetColorByValue(
    Tk_Window tkwin,
    XColor *colorPtr)
{
    TkColor *tkColPtr = (TkColor *) ckalloc(sizeof(TkColor));

    tkColPtr->color.red = colorPtr->red;
    tkColPtr->color.green = colorPtr->green;
    tkColPtr->color.blue = colorPtr->blue;
    tkColPtr->color.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(Tk_Display(tkwin), Tk_Colormap(tkwin),
	    &tkColPtr->color)) {
	NearestKnownColor(tkwin, &tkColPtr->color);
    }
    return tkColPtr;
}

void
TkpFreeColor(
    TkColor *tkColPtr)
{
    if (HasPaletteManager() && tkColPtr->color.flags != 0) {
	XFreeColors(DisplayOfScreen(tkColPtr->screen), tkColPtr->colormap,
		&tkColPtr->color.pixel, 1, 0);
    }
}

int
TkpCmapStressed(
    Tk_Window tkwin,
    Colormap colormap)
{
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * Colormap windows --
 *
 *	Each toplevel lists the windows below it that have colormaps of
 *	their own (cmapList of its WmInfo); entry 0 is the one whose colormap
 *	is realised in the toplevel's frame, and with an empty list the
 *	toplevel's own is.  Tk adds each such window followed by the toplevel
 *	again, unless the list was set with "wm colormapwindows".
 *
 *----------------------------------------------------------------------
 */

static TkWindow *
ToplevelOf(
    TkWindow *winPtr)
{
    for (TkWindow *topPtr = winPtr->parentPtr; topPtr != NULL;
	    topPtr = topPtr->parentPtr) {
	if (topPtr->flags & TK_TOP_HIERARCHY) {
	    return topPtr->wmInfoPtr != NULL ? topPtr : NULL;
	}
    }
    return NULL;
}

static HWND
WindowHandle(
    TkWindow *winPtr)
{
    return winPtr->window == None ? NULLHANDLE
	    : ((TkOS2Drawable *) winPtr->window)->window.handle;
}

static HPAL
PaletteOf(
    TkWindow *winPtr)
{
    return winPtr->atts.colormap == None ? NULLHANDLE
	    : ((TkOS2Colormap *) winPtr->atts.colormap)->palette;
}

/*
 * The PM frame window of a toplevel, or 0 before it has one.
 */

static HWND
FrameOf(
    TkWindow *topPtr)
{
    HWND handle = WindowHandle(topPtr), parent;
    TkOS2Drawable *todPtr;

    if (handle == NULLHANDLE) {
	return NULLHANDLE;
    }
    parent = WinQueryWindow(handle, QW_PARENT);
    todPtr = parent == NULLHANDLE ? NULL : TkOS2GetDrawableFromHandle(parent);
    return (todPtr != NULL && todPtr->type == TKOS2_FRAME) ? parent
	    : NULLHANDLE;
}

void
TkWmAddToColormapWindows(
    TkWindow *winPtr)
{
    TkWindow *topPtr, **newList;
    struct TkWmInfo *wmPtr;
    HWND frame;

    if (winPtr->window == None || (topPtr = ToplevelOf(winPtr)) == NULL) {
	return;
    }
    wmPtr = topPtr->wmInfoPtr;
    if (wmPtr->flags & WM_COLORMAPS_EXPLICIT) {
	return;
    }
    for (int i = 0; i < wmPtr->cmapCount; i++) {
	if (wmPtr->cmapList[i] == winPtr) {
	    return;
	}
    }
    newList = (TkWindow **) ckalloc((wmPtr->cmapCount + 2)
	    * sizeof(TkWindow *));
    for (int i = 0; i < wmPtr->cmapCount; i++) {
	newList[i] = wmPtr->cmapList[i];
    }
    newList[wmPtr->cmapCount] = winPtr;
    newList[wmPtr->cmapCount + 1] = topPtr;
    if (wmPtr->cmapList != NULL) {
	ckfree(wmPtr->cmapList);
    }
    wmPtr->cmapList = newList;
    wmPtr->cmapCount += 2;
    if ((frame = FrameOf(topPtr)) != NULLHANDLE) {
	TkOS2WmInstallColormaps(frame, WM_REALIZEPALETTE, 0);
    }
}

void
TkWmRemoveFromColormapWindows(
    TkWindow *winPtr)
{
    TkWindow *topPtr = ToplevelOf(winPtr);
    struct TkWmInfo *wmPtr;

    if (topPtr == NULL || (topPtr->flags & TK_ALREADY_DEAD)) {
	return;
    }
    wmPtr = topPtr->wmInfoPtr;
    for (int i = 0; i < wmPtr->cmapCount; i++) {
	if (wmPtr->cmapList[i] == winPtr) {
	    for (int j = i + 1; j < wmPtr->cmapCount; j++) {
		wmPtr->cmapList[j - 1] = wmPtr->cmapList[j];
	    }
	    wmPtr->cmapCount--;
	    return;
	}
    }
}

/*
 * Windows that show a colormap whose colours changed are drawn again: a
 * window and those of its descendants that are not toplevels.
 */

static void
InvalidateSubTree(
    TkWindow *winPtr,
    Colormap colormap)
{
    if (winPtr->atts.colormap == colormap && WindowHandle(winPtr)) {
	WinInvalidateRect(WindowHandle(winPtr), NULL, FALSE);
    }
    for (TkWindow *childPtr = winPtr->childList; childPtr != NULL;
	    childPtr = childPtr->nextPtr) {
	if (!(childPtr->flags & TK_TOP_HIERARCHY)
		&& (childPtr->flags & TK_MAPPED)) {
	    InvalidateSubTree(childPtr, colormap);
	}
    }
}

static void
RefreshColormap(
    TkDisplay *dispPtr,
    Colormap colormap)
{
    for (struct TkWmInfo *wmPtr = dispPtr->firstWmPtr; wmPtr != NULL;
	    wmPtr = wmPtr->nextPtr) {
	if (wmPtr->cmapCount == 0) {
	    TkWindow *topPtr = wmPtr->winPtr;

	    if (topPtr->atts.colormap == colormap
		    && (topPtr->flags & TK_MAPPED)) {
		InvalidateSubTree(topPtr, colormap);
	    }
	    continue;
	}
	for (int i = 0; i < wmPtr->cmapCount; i++) {
	    TkWindow *listedPtr = wmPtr->cmapList[i];

	    if (listedPtr->atts.colormap == colormap
		    && (listedPtr->flags & TK_MAPPED)) {
		InvalidateSubTree(listedPtr, colormap);
	    }
	}
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2WmInstallColormaps --
 *
 *	Realises the colormaps of the toplevel whose frame is hwnd: the
 *	first listed window's in the frame, redrawing what shows it when its
 *	colours changed, then each further one in its own window.  Returns 0
 *	when the frame has no Tk window (it is being destroyed), else 1.
 *	Realising a palette makes PM ask every frame to install its own
 *	again; an install asked for while one runs has nothing left to do.
 *
 *----------------------------------------------------------------------
 */

int
TkOS2WmInstallColormaps(
    HWND hwnd,
    int message,
    int isForemost)
{
    static int installing = 0;
    TkOS2Drawable *todPtr = (TkOS2Drawable *) WinQueryWindowPtr(hwnd,
	    QWL_USER);
    TkWindow *topPtr, *firstPtr;
    struct TkWmInfo *wmPtr;
    HPS hps;
    HPAL old;
    ULONG changed;

    if (todPtr == NULL || todPtr->type == TKOS2_PIXMAP
	    || (topPtr = todPtr->window.winPtr) == NULL
	    || (wmPtr = topPtr->wmInfoPtr) == NULL) {
	return 0;
    }
    if (installing) {
	return 1;
    }
    installing = 1;
    hps = WinGetPS(hwnd);
    firstPtr = wmPtr->cmapCount > 0 ? wmPtr->cmapList[0] : topPtr;
    old = GpiSelectPalette(hps, PaletteOf(firstPtr));
    if (WinRealizePalette(hwnd, hps, &changed) > 0) {
	RefreshColormap(topPtr->dispPtr, firstPtr->atts.colormap);
    }
    for (int i = 1; i < wmPtr->cmapCount; i++) {
	TkWindow *winPtr = wmPtr->cmapList[i];
	HWND handle = WindowHandle(winPtr);
	HPS wps;
	HPAL wold;

	if (handle == NULLHANDLE) {
	    continue;
	}
	wps = WinGetPS(handle);
	wold = GpiSelectPalette(wps, PaletteOf(winPtr));
	WinRealizePalette(handle, wps, &changed);
	GpiSelectPalette(wps, wold);
	WinReleasePS(wps);
    }
    GpiSelectPalette(hps, old);
    WinReleasePS(hps);
    installing = 0;
    return 1;
}

/*
 * The list set with "wm colormapwindows": the windows given (an array of
 * count entries, taken over), with the toplevel appended when it is not
 * among them.  Each window leaves the list when it is destroyed.
 * Installed at once when the toplevel has a frame.
 */

void
TkOS2WmSetColormapWindows(
    TkWindow *topPtr,
    TkWindow **windows,
    int count)
{
    struct TkWmInfo *wmPtr = topPtr->wmInfoPtr;
    int hasToplevel = 0;
    HWND frame;

    for (int i = 0; i < count; i++) {
	if (windows[i] == topPtr) {
	    hasToplevel = 1;
	} else {
	    windows[i]->flags |= TK_WM_COLORMAP_WINDOW;
	}
    }
    windows = (TkWindow **) ckrealloc(windows,
	    (count + 2) * sizeof(TkWindow *));
    wmPtr->flags &= ~WM_ADDED_TOPLEVEL_COLORMAP;
    if (!hasToplevel) {
	windows[count++] = topPtr;
	wmPtr->flags |= WM_ADDED_TOPLEVEL_COLORMAP;
    }
    if (wmPtr->cmapList != NULL) {
	ckfree(wmPtr->cmapList);
    }
    wmPtr->cmapList = windows;
    wmPtr->cmapCount = count;
    wmPtr->flags |= WM_COLORMAPS_EXPLICIT;
    if ((frame = FrameOf(topPtr)) != NULLHANDLE) {
	TkOS2WmInstallColormaps(frame, WM_REALIZEPALETTE, 0);
    }
}

/*
 * What "wm colormapwindows" reports: the list without a toplevel that the
 * command appended itself.
 */

int
TkOS2WmGetColormapWindows(
    TkWindow *topPtr,
    TkWindow ***windowsPtr)
{
    struct TkWmInfo *wmPtr = topPtr->wmInfoPtr;

    *windowsPtr = wmPtr->cmapList;
    return wmPtr->cmapCount
	    - ((wmPtr->flags & WM_ADDED_TOPLEVEL_COLORMAP) ? 1 : 0);
}

void
TkOS2WmFreeColormapWindows(
    struct TkWmInfo *wmPtr)
{
    if (wmPtr->cmapList != NULL) {
	ckfree(wmPtr->cmapList);
	wmPtr->cmapList = NULL;
    }
    wmPtr->cmapCount = 0;
}

/*
 * The layer keeps no system palette.
 */

HPAL
TkOS2GetSystemPalette(void)
{
    return NULLHANDLE;
}
