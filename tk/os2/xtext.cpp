/*
 * xtext.cpp --
 *
 *	XDrawString, the one text primitive: a string of 8-bit characters in
 *	the GC's font and foreground with its baseline starting at a point,
 *	written plainly into the drawable's space or, with a stipple,
 *	through a scratch bitmap and two raster-operation passes.  The font
 *	is created in the space that draws, from its record, for the call.
 *	No text background is painted: opaque stipples draw as stipples.
 */

#include "tkOS2Port.h"

/*
 * Creating and selecting the GC's font in a space.  Returns the character
 * set to put back.
 */

static LONG
SelectFontIn(
    HPS hps,
    Font font)
{
    GpiCreateLogFont(hps, NULL, (LONG) font, &logfonts[font].fattrs);
    return TkOS2SelectFont(hps, font);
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
	TkOS2DeselectFont(hps, font, previous);
    }

    GpiSetBackMix(hps, backMix);
    GpiSetAttrs(hps, PRIM_CHAR, CBB_COLOR, 0, &kept);
    GpiSetTextAlignment(hps, alignH, alignV);
}

/*
 *----------------------------------------------------------------------
 *
 * DrawStippled --
 *
 *	Text through the GC's stipple: the string is written into a scratch
 *	bitmap the size of its text box, twice.  The first pass, written
 *	in all one bits, clears the target's pels where the text and the
 *	stipple's 1 bits meet ((NOT (S AND P)) AND D); the second, written
 *	in the foreground, puts the colour there ((S AND P) OR D).  Text pels
 *	under the stipple's 0 bits, and everything around the text, stay.
 *
 *----------------------------------------------------------------------
 */

#define ROP_CLEAR_STIPPLED 0x2A
#define ROP_PUT_STIPPLED 0xEA

static void
TextBounds(
    HPS hps,
    const char *string,
    int length,
    RECTL *bounds)
{
    LONG offset = 0;

    bounds->xLeft = bounds->xRight = bounds->yBottom = bounds->yTop = 0;
    do {
	LONG piece = length > GPI_MAX_CHARS ? GPI_MAX_CHARS : length;
	POINTL box[TXTBOX_COUNT];

	if (!GpiQueryTextBox(hps, piece, string, TXTBOX_COUNT, box)) {
	    break;
	}
	for (int i = 0; i < TXTBOX_CONCAT; i++) {
	    if (offset + box[i].x < bounds->xLeft) {
		bounds->xLeft = offset + box[i].x;
	    }
	    if (offset + box[i].x > bounds->xRight) {
		bounds->xRight = offset + box[i].x;
	    }
	    if (box[i].y < bounds->yBottom) {
		bounds->yBottom = box[i].y;
	    }
	    if (box[i].y > bounds->yTop) {
		bounds->yTop = box[i].y;
	    }
	}
	offset += box[TXTBOX_CONCAT].x;
	string += piece;
	length -= piece;
    } while (length > 0);

    /*
     * Room for glyphs that reach beyond their advance.
     */

    LONG margin = (bounds->yTop - bounds->yBottom) / 2 + 1;
    bounds->xLeft -= margin;
    bounds->xRight += margin;
}

static void
SetCharColor(
    HPS hps,
    LONG color)
{
    CHARBUNDLE bundle;

    GpiQueryAttrs(hps, PRIM_CHAR, CBB_COLOR, &bundle);
    bundle.lColor = color;
    GpiSetAttrs(hps, PRIM_CHAR, CBB_COLOR, 0, &bundle);
}

static void
DrawStippled(
    Display *display,
    Drawable d,
    HPS hps,
    XGCValues *gcPtr,
    Font font,
    const POINTL *at,
    LONG height,
    const char *string,
    int length)
{
    TkOS2Drawable *stipple = (TkOS2Drawable *) gcPtr->stipple;
    TkOS2Scratch scratch;
    RECTL bounds;
    POINTL textAt, blit[3];
    AREABUNDLE area, keptArea;
    LONG oldPatternSet, width, boxHeight;
    POINTL oldRefPoint;
    static const LONG rops[2] = {ROP_CLEAR_STIPPLED, ROP_PUT_STIPPLED};

    if (stipple->type != TKOS2_PIXMAP) {
	Tcl_Panic("unexpected drawable type in stipple");
    }
    if (!TkOS2OpenScratch(&scratch)) {
	return;
    }
    TkOS2SelectPalette(scratch.hps, HWND_DESKTOP, stipple->bitmap.colormap);
    if (font != 0) {
	SelectFontIn(scratch.hps, font);
    }
    GpiSetTextAlignment(scratch.hps, TA_LEFT, TA_BASE);
    GpiSetBackMix(scratch.hps, BM_LEAVEALONE);
    GpiSetBackColor(scratch.hps, CLR_FALSE);
    TextBounds(scratch.hps, string, length, &bounds);
    width = bounds.xRight - bounds.xLeft;
    boxHeight = bounds.yTop - bounds.yBottom;
    if (width <= 0 || boxHeight <= 0 || !TkOS2SelectScratchBitmap(&scratch,
	    width, boxHeight, TkOS2DrawableDepth(display, d))) {
	TkOS2CloseScratch(&scratch);
	return;
    }

    TkOS2SetStipple(hps, stipple->bitmap.hps, stipple->bitmap.handle,
	    gcPtr->ts_x_origin, height - gcPtr->ts_y_origin, &oldPatternSet,
	    &oldRefPoint);
    GpiQueryAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, &keptArea);
    area = keptArea;
    area.lColor = CLR_TRUE;
    area.lBackColor = CLR_FALSE;
    GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &area);

    textAt.x = -bounds.xLeft;
    textAt.y = -bounds.yBottom;
    blit[0].x = at->x + bounds.xLeft;
    blit[0].y = at->y + bounds.yBottom;
    blit[1].x = blit[0].x + width;
    blit[1].y = blit[0].y + boxHeight;
    blit[2].x = blit[2].y = 0;
    for (int pass = 0; pass < 2; pass++) {
	POINTL clear[2] = {{0, 0}, {width, boxHeight}};

	GpiBitBlt(scratch.hps, NULLHANDLE, 2, clear, ROP_ZERO, BBO_IGNORE);
	SetCharColor(scratch.hps, pass == 0 ? CLR_TRUE
		: (LONG) gcPtr->foreground);
	WriteString(scratch.hps, &textAt, string, length);
	GpiBitBlt(hps, scratch.hps, 3, blit, rops[pass], BBO_IGNORE);
    }

    GpiSetAttrs(hps, PRIM_AREA, ABB_COLOR | ABB_BACK_COLOR, 0, &keptArea);
    TkOS2UnsetStipple(hps, stipple->bitmap.hps, stipple->bitmap.handle,
	    oldPatternSet, &oldRefPoint);
    TkOS2ReleaseScratchBitmap(&scratch);
    TkOS2CloseScratch(&scratch);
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
    LONG height;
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
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    GpiSetMix(hps, mixModes[gcPtr->function]);
    height = TkOS2WindowHeight((TkOS2Drawable *) d);
    at.x = x;
    at.y = height - y;
    if ((gcPtr->fill_style == FillStippled
	    || gcPtr->fill_style == FillOpaqueStippled)
	    && gcPtr->stipple != None) {
	DrawStippled(display, d, hps, gcPtr, font, &at, height, string,
		length);
    } else {
	DrawPlain(hps, gcPtr, font, &at, string, length);
    }
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}
