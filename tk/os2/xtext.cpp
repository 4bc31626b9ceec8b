/*
 * xtext.cpp --
 *
 *	XDrawString, the one text primitive: a string of 8-bit characters in
 *	the GC's font and foreground with its baseline starting at a point,
 *	written plainly into the drawable's space or, with a stipple,
 *	through a scratch bitmap and two raster-operation passes.  The font
 *	is created in the space that draws, from its record, for the call.
 */

#include "tkOS2Port.h"

static const POINTL uprightShear = {0, 1};

/*
 * Creating and selecting the GC's font in a space; 0 leaves the space's
 * current character set.  Returns the character set to put back.
 */

static LONG
SelectFontIn(
    HPS hps,
    Font font)
{
    TkOS2Font *fontPtr = &logfonts[font];
    LONG previous;

    GpiCreateLogFont(hps, NULL, (LONG) font, &fontPtr->fattrs);
    previous = GpiQueryCharSet(hps);
    GpiSetCharSet(hps, (LONG) font);
    if (fontPtr->setShear) {
	GpiSetCharShear(hps, &fontPtr->shear);
    }
    if (fontPtr->outline) {
	TkOS2ScaleFont(hps, fontPtr->deciPoints, 0);
    }
    return previous;
}

/*
 * The string from the point, in pieces of as many characters as one
 * GpiCharString takes.
 */

static void
WriteString(
    HPS hps,
    const POINTL *at,
    const char *string,
    int length)
{
    GpiSetCurrentPosition(hps, at);
    while (length > GPI_MAX_CHARS) {
	GpiCharString(hps, GPI_MAX_CHARS, string);
	string += GPI_MAX_CHARS;
	length -= GPI_MAX_CHARS;
    }
    GpiCharString(hps, length, string);
}

static void
DrawPlain(
    HPS hps,
    XGCValues *gcPtr,
    Font font,
    const POINTL *at,
    const char *string,
    int length)
{
    LONG alignH, alignV, backMix, previous = LCID_DEFAULT;
    CHARBUNDLE bundle, kept;

    GpiQueryTextAlignment(hps, &alignH, &alignV);
    GpiSetTextAlignment(hps, TA_LEFT, TA_BASE);
    GpiQueryAttrs(hps, PRIM_CHAR, CBB_COLOR, &kept);
    bundle = kept;
    bundle.lColor = (LONG) gcPtr->foreground;
    GpiSetAttrs(hps, PRIM_CHAR, CBB_COLOR, 0, &bundle);
    backMix = GpiQueryBackMix(hps);
    GpiSetBackMix(hps, BM_LEAVEALONE);

    if (font != 0) {
	previous = SelectFontIn(hps, font);
    }
    WriteString(hps, at, string, length);
    GpiSetCharSet(hps, LCID_DEFAULT);
    if (font != 0) {
	GpiDeleteSetId(hps, (LONG) font);
	if (logfonts[font].setShear) {
	    GpiSetCharShear(hps, &uprightShear);
	}
	GpiSetCharSet(hps, previous);
    }

    GpiSetBackMix(hps, backMix);
    GpiSetAttrs(hps, PRIM_CHAR, CBB_COLOR, 0, &kept);
    GpiSetTextAlignment(hps, alignH, alignV);
}

/*
 *----------------------------------------------------------------------
 *
 * XDrawString --
 *
 *	Draws a string with its baseline starting at (x, y).
 *
 *----------------------------------------------------------------------
 */

int
XDrawString(
    Display *display,
    Drawable d,
    GC gc,
    int x,
    int y,
    _Xconst char *string,
    int length)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    POINTL at;
    Font font;
    HPS hps;

    TkOS2CountRequest(display);
    if (d == None) {
	return 0;
    }
    if (length < 0) {
	length = 0;
    }
    font = gcPtr->font <= TKOS2_MAX_FONTS ? gcPtr->font : 0;
    hps = TkOS2GetDrawablePS(display, d, &state);
    GpiSetMix(hps, mixModes[gcPtr->function]);
    at.x = x;
    at.y = TkOS2WindowHeight((TkOS2Drawable *) d) - y;
    DrawPlain(hps, gcPtr, font, &at, string, length);
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}
