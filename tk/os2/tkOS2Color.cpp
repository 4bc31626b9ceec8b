/*
 * tkOS2Color.cpp --
 *
 *	Colours and colormaps.  A colormap is a record holding its PM palette
 *	(on displays with a palette manager); before anything is drawn its
 *	colours are loaded into the presentation space.  Colours are given as
 *	"#" values here; the colour names of the X11 database and of PM's
 *	system colours, and the allocation of palette entries on displays
 *	with a palette manager, come with the colour-name table, which is not
 *	part of the layer yet: those requests fail, and Tk reports the colour
 *	as unknown.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkColor.h"
}

static int
HasPaletteManager(void)
{
    return (aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER) != 0;
}

/*
 * "#" and 1 to 4 hexadecimal digits per channel, kept as 8 bits each.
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

    if (length == 0 || length % 3 != 0 || length > 12) {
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
    return 0;
}

Status
XAllocNamedColor(
    Display *display,
    Colormap colormap,
    const char *name,
    XColor *screenPtr,
    XColor *exactPtr)
{
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XAllocColor --
 *
 *	The pixel of a colour: on true colour the nearest device colour as
 *	0xRRGGBB, on a logical colour table an entry of the shared table,
 *	added when the device can show the colour and the table has room.
 *
 *----------------------------------------------------------------------
 */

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
	return 0;
    }
    nearest = GpiQueryNearestColor(globalPS, 0, rgb);
    colorPtr->pixel = nearest;
    colorPtr->red = (unsigned short) (((nearest >> 16) & 0xFF) << 8);
    colorPtr->green = (unsigned short) (((nearest >> 8) & 0xFF) << 8);
    colorPtr->blue = (unsigned short) ((nearest & 0xFF) << 8);
    if (DefaultVisual(display, DefaultScreen(display))->c_class == TrueColor) {
	return 1;
    }

    index = GpiQueryColorIndex(globalPS, 0, nearest);
    have = nearest;
    GpiQueryLogColorTable(globalPS, 0, index, 1, &have);
    if (have != nearest && aDevCaps[CAPS_COLOR_TABLE_SUPPORT] != 0
	    && (LONG) nextColor <= aDevCaps[CAPS_COLOR_INDEX]
	    && GpiCreateLogColorTable(globalPS, 0, LCOLF_RGB, nextColor, 1,
		    &nearest)) {
	colorPtr->pixel = nextColor++;
	return 1;
    }
    colorPtr->pixel = index;
    return 1;
}

/*
 * Pixels of true colour and of the shared table are never given back;
 * palette entries are not handed out yet.
 */

int
XFreeColors(
    Display *display,
    Colormap colormap,
    unsigned long *pixels,
    int npixels,
    unsigned long planes)
{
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
 *	selected and realised for hwnd, or the shared logical colour table
 *	copied in (which puts true-colour spaces in RGB mode).  Returns the
 *	palette selected before, or 0.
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
		GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, nextColor, table);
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

TkColor *
TkpGetColor(
    Tk_Window tkwin,
    Tk_Uid name)
{
    Display *display = Tk_Display(tkwin);
    Colormap colormap = Tk_Colormap(tkwin);
    XColor color;
    TkColor *tkColPtr;

    if (name[0] == '#') {
	if (!XParseColor(display, colormap, name, &color)
		|| !XAllocColor(display, colormap, &color)) {
	    return NULL;
	}
    } else {
	XColor screen;

	if (!XAllocNamedColor(display, colormap, name, &screen, &color)) {
	    return NULL;
	}
    }
    tkColPtr = (TkColor *) ckalloc(sizeof(TkColor));
    tkColPtr->color = color;
    return tkColPtr;
}

/*
 * A colour by its channels.  Where no pixel can be had, the screen's
 * black or white, whichever is nearer.
 */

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
	Screen *screen = Tk_Screen(tkwin);
	int light = (colorPtr->red >> 8) * 30 + (colorPtr->green >> 8) * 59
		+ (colorPtr->blue >> 8) * 11 > 127 * 100;

	tkColPtr->color.pixel = light ? WhitePixelOfScreen(screen)
		: BlackPixelOfScreen(screen);
	tkColPtr->color.red = tkColPtr->color.green = tkColPtr->color.blue
		= light ? 0xFFFF : 0;
    }
    return tkColPtr;
}

void
TkpFreeColor(
    TkColor *tkColPtr)
{
    if (HasPaletteManager()) {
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
 * The colormap windows of a toplevel are installed with its frame, which
 * the window manager code does not make yet.
 */

void
TkWmAddToColormapWindows(
    TkWindow *winPtr)
{
}

void
TkWmRemoveFromColormapWindows(
    TkWindow *winPtr)
{
}
