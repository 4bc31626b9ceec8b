/*
 * tkOS2Copy.cpp --
 *
 *	Area copies between and within drawables, depth-1 pixmaps painted
 *	in a GC's colours, images written onto drawables, and scrolling a
 *	window in place.  Copies are GpiBitBlt calls between the drawables'
 *	spaces, given the target's lower-left and upper-right corners and
 *	the source's lower-left corner in PM's bottom-up coordinates.  A
 *	depth-1 pixmap painted through a separate clip mask, and an image
 *	that is not whole rows of a pixmap of its own depth, pass through a
 *	scratch bitmap on the way.
 */

#include "tkOS2Port.h"

#include <algorithm>

/*
 * Tk's Unix port header makes TkPutImage another name for XPutImage; here
 * it is the procedure XPutImage hands over to, with a colour count.
 */

#undef TkPutImage

/*
 * GC function (GXclear .. GXset) to raster operation.
 */

static const LONG bltModes[] = {
    0x00, 0x88, 0x44, 0xCC, 0x22, 0xAA, 0x66, 0xEE,
    0x11, 0x99, 0x55, 0xDD, 0x33, 0xBB, 0x77, 0xFF
};

/*
 * The three points of a copy of width x height pels from (srcX, srcY) of
 * a drawable srcHeight pels high to (destX, destY) of one destHeight high.
 */

static void
CopyPoints(
    POINTL points[3],
    LONG destHeight,
    LONG srcHeight,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY)
{
    points[0].x = destX;
    points[0].y = destHeight - destY - (LONG) height;
    points[1].x = destX + (LONG) width;
    points[1].y = destHeight - destY;
    points[2].x = srcX;
    points[2].y = srcHeight - srcY - (LONG) height;
}

/*
 * The spaces of a copy's source and destination, one when they are the
 * same drawable, and the source's height.
 */

typedef struct CopySpaces {
    HPS srcPS, destPS;
    TkOS2PSState srcState, destState;
    LONG srcHeight;
} CopySpaces;

/*
 * Takes the spaces of a copy of width x height pels from (srcX, srcY) to
 * (destX, destY) and makes its three points; 0 when there is nothing to
 * copy.
 */

static int
BeginCopy(
    Display *display,
    Drawable src,
    Drawable dest,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY,
    POINTL points[3],
    CopySpaces *spaces)
{
    LONG destHeight;

    if (!TkOS2IsUsable(src) || !TkOS2IsUsable(dest) || width == 0
	    || height == 0 || width > 0x7FFF || height > 0x7FFF) {
	return 0;
    }
    destHeight = TkOS2WindowHeight((TkOS2Drawable *) dest);
    spaces->srcHeight = src == dest ? destHeight
	    : TkOS2WindowHeight((TkOS2Drawable *) src);
    CopyPoints(points, destHeight, spaces->srcHeight, srcX, srcY, width,
	    height, destX, destY);
    spaces->srcPS = TkOS2GetDrawablePS(display, src, &spaces->srcState);
    spaces->destPS = src == dest ? spaces->srcPS
	    : TkOS2GetDrawablePS(display, dest, &spaces->destState);
    return 1;
}

/*
 * Clips the destination's space to the GC's region.
 */

static void
ClipCopy(
    Drawable src,
    Drawable dest,
    GC gc,
    CopySpaces *spaces)
{
    TkOS2ClipToGC(spaces->destPS, dest, gc,
	    src == dest ? &spaces->srcState : &spaces->destState);
}

static void
EndCopy(
    Drawable src,
    Drawable dest,
    CopySpaces *spaces)
{
    if (src != dest) {
	TkOS2ReleaseDrawablePS(dest, spaces->destPS, &spaces->destState);
    }
    TkOS2ReleaseDrawablePS(src, spaces->srcPS, &spaces->srcState);
}

/*
 *----------------------------------------------------------------------
 *
 * XCopyArea --
 *
 *	Copies a rectangle between two drawables, or within one, with the
 *	raster operation of the GC's function.
 *
 *----------------------------------------------------------------------
 */

int
XCopyArea(
    Display *display,
    Drawable src,
    Drawable dest,
    GC gc,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    CopySpaces spaces;
    POINTL points[3];

    if (BeginCopy(display, src, dest, srcX, srcY, width, height, destX,
	    destY, points, &spaces)) {
	ClipCopy(src, dest, gc, &spaces);
	GpiBitBlt(spaces.destPS, spaces.srcPS, 3, points,
		bltModes[gcPtr->function & 0xF], BBO_IGNORE);
	EndCopy(src, dest, &spaces);
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XCopyPlane --
 *
 *	Paints a depth-1 pixmap onto a drawable: its 1 bits in the GC's
 *	foreground and its 0 bits in the background (opaque, no clip mask),
 *	only its 1 bits (the clip mask is the source itself), or both where a
 *	separate clip mask, placed at the GC's clip origin, has 1 bits.
 *
 *----------------------------------------------------------------------
 */

#define ROP_PAINT_WHERE_SET 0xE2	/* (S AND P) OR (NOT S AND D) */

static void
CopyThroughMask(
    Display *display,
    XGCValues *gcPtr,
    HPS srcPS,
    LONG srcHeight,
    HPS destPS,
    POINTL destPoints[3],
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY)
{
    Drawable mask = gcPtr->clip_mask;
    TkOS2PSState maskState;
    TkOS2Scratch scratch;
    LONG maskHeight = TkOS2WindowHeight((TkOS2Drawable *) mask);
    LONG color = GpiQueryColor(destPS), pattern = GpiQueryPattern(destPS);
    HPS maskPS = TkOS2GetDrawablePS(display, mask, &maskState);

    if (TkOS2OpenScratch(&scratch)) {
	if (TkOS2SelectScratchBitmap(&scratch, (LONG) width, (LONG) height,
		1)) {
	    POINTL fromSource[3] = {
		{0, 0}, {(LONG) width, (LONG) height},
		{srcX, srcHeight - srcY - (LONG) height}
	    };
	    POINTL fromMask[3] = {
		{0, 0}, {(LONG) width, (LONG) height},
		{destX - gcPtr->clip_x_origin,
		    maskHeight - (destY - gcPtr->clip_y_origin) - (LONG) height}
	    };
	    POINTL toDest[3] = {destPoints[0], destPoints[1], {0, 0}};

	    GpiBitBlt(scratch.hps, srcPS, 3, fromSource, ROP_SRCCOPY,
		    BBO_IGNORE);
	    GpiBitBlt(scratch.hps, maskPS, 3, fromMask, ROP_SRCAND,
		    BBO_IGNORE);
	    GpiSetColor(destPS, (LONG) gcPtr->foreground);
	    GpiSetPattern(destPS, PATSYM_SOLID);
	    GpiBitBlt(destPS, scratch.hps, 3, toDest, ROP_PAINT_WHERE_SET,
		    BBO_IGNORE);

	    GpiBitBlt(scratch.hps, srcPS, 3, fromSource, ROP_NOTSRCCOPY,
		    BBO_IGNORE);
	    GpiBitBlt(scratch.hps, maskPS, 3, fromMask, ROP_SRCAND,
		    BBO_IGNORE);
	    GpiSetColor(destPS, (LONG) gcPtr->background);
	    GpiSetPattern(destPS, PATSYM_SOLID);
	    GpiBitBlt(destPS, scratch.hps, 3, toDest, ROP_PAINT_WHERE_SET,
		    BBO_IGNORE);
	}
	TkOS2CloseScratch(&scratch);
    }
    TkOS2ReleaseDrawablePS(mask, maskPS, &maskState);
    GpiSetPattern(destPS, pattern);
    GpiSetColor(destPS, color);
}

int
XCopyPlane(
    Display *display,
    Drawable src,
    Drawable dest,
    GC gc,
    int srcX,
    int srcY,
    unsigned int width,
    unsigned int height,
    int destX,
    int destY,
    unsigned long plane)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    CopySpaces spaces;
    POINTL points[3];
    HPS destPS;

    TkOS2CountRequest(display);
    if (plane != 1) {
	Tcl_Panic("Unexpected plane specified for XCopyPlane");
    }
    if (!BeginCopy(display, src, dest, srcX, srcY, width, height, destX,
	    destY, points, &spaces)) {
	return 0;
    }
    ClipCopy(src, dest, gc, &spaces);
    destPS = spaces.destPS;
    if (gcPtr->clip_mask == src) {
	LONG color = GpiQueryColor(destPS);
	LONG backColor = GpiQueryBackColor(destPS);
	LONG pattern = GpiQueryPattern(destPS);

	GpiSetColor(destPS, (LONG) gcPtr->foreground);
	GpiSetBackColor(destPS, (LONG) gcPtr->background);
	GpiSetPattern(destPS, PATSYM_SOLID);
	GpiBitBlt(destPS, spaces.srcPS, 3, points, ROP_PAINT_WHERE_SET,
		BBO_IGNORE);
	GpiSetPattern(destPS, pattern);
	GpiSetBackColor(destPS, backColor);
	GpiSetColor(destPS, color);
    } else if (gcPtr->clip_mask == None) {
	LONG color = GpiQueryColor(destPS);
	LONG backColor = GpiQueryBackColor(destPS);
	LONG mix = GpiQueryMix(destPS);
	LONG backMix = GpiQueryBackMix(destPS);

	/*
	 * A one-bit source takes the colour for its 1 bits and the
	 * background colour for its 0 bits.
	 */

	GpiSetColor(destPS, (LONG) gcPtr->foreground);
	GpiSetBackColor(destPS, (LONG) gcPtr->background);
	GpiBitBlt(destPS, spaces.srcPS, 3, points, ROP_SRCCOPY, BBO_IGNORE);
	GpiSetColor(destPS, color);
	GpiSetBackColor(destPS, backColor);
	GpiSetMix(destPS, mix);
	GpiSetBackMix(destPS, backMix);
    } else if (TkOS2IsUsable(gcPtr->clip_mask)) {
	CopyThroughMask(display, gcPtr, spaces.srcPS, spaces.srcHeight,
		destPS, points, srcX, srcY, width, height, destX, destY);
    }
    EndCopy(src, dest, &spaces);
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TkScrollWindow --
 *
 *	Moves the contents of the rectangle (x, y, width, height) of a
 *	window by dx to the right and dy down, in place; child windows stay
 *	where they are and nothing is marked for painting.  damageRgn
 *	receives the area left to be redrawn, in the window's X coordinates
 *	as regions keep them.  1 when that area is not empty.
 *
 *----------------------------------------------------------------------
 */

int
TkScrollWindow(
    Tk_Window tkwin,
    GC gc,
    int x,
    int y,
    int width,
    int height,
    int dx,
    int dy,
    TkRegion damageRgn)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) Tk_WindowId(tkwin);
    HWND hwnd;
    LONG windowHeight, result;
    RECTL scroll;

    if (todPtr == NULL || todPtr->type == TKOS2_PIXMAP
	    || todPtr->window.handle == NULLHANDLE) {
	return 0;
    }
    hwnd = todPtr->window.handle;
    windowHeight = TkOS2WindowHeight(todPtr);
    scroll.xLeft = x;
    scroll.yBottom = windowHeight - y - height;
    scroll.xRight = x + width;
    scroll.yTop = windowHeight - y;

    WinShowCursor(hwnd, FALSE);
    result = WinScrollWindow(hwnd, dx, -dy, &scroll, NULL, (HRGN) damageRgn,
	    NULL, 0);
    WinShowCursor(hwnd, TRUE);

    /*
     * The window system reports the area bottom-up in the window; regions
     * flip X's rows against the screen's height.
     */

    if (result != RGN_ERROR) {
	HPS hps = WinGetPS(HWND_DESKTOP);
	POINTL offset = {0, yScreen - windowHeight};

	GpiOffsetRegion(hps, (HRGN) damageRgn, &offset);
	WinReleasePS(hps);
    }
    return result == RGN_NULL ? 0 : 1;
}

/*
 *----------------------------------------------------------------------
 *
 * TkPutImage, XPutImage --
 *
 *	Writes the width x height pels at (srcX, srcY) of an image to
 *	(destX, destY) of a pixmap or window.  The image's rows are written
 *	into a scratch bitmap of the drawable's depth, last row first as PM
 *	keeps them, and the rectangle is blitted from there with the GC
 *	function's raster operation; whole rows copied onto a pixmap of the
 *	image's depth and width, without a clip region, go into its bitmap
 *	directly.  Images of fewer than 24 bits per pel
 *	hold indices into the first ncolors entries of the drawable's
 *	palette or logical colour table; a depth-1 image put on a deeper
 *	drawable shows its 1 bits in the GC's foreground and 0 bits in its
 *	background.  The part of the rectangle outside the image is not
 *	written.
 *
 *----------------------------------------------------------------------
 */

static int
PelRowBytes(
    int width,
    int bitsPerPixel)
{
    return (int) ((((size_t) width * bitsPerPixel + 31) / 32) * 4);
}

/*
 * The header and colour table the image's rows are written with.
 */

static BITMAPINFO2 *
ImageInfo(
    HPS hps,
    XGCValues *gcPtr,
    XImage *image,
    int height,
    int ncolors,
    LONG destDepth)
{
    int bitsPerPixel = image->bits_per_pixel;
    int entries = bitsPerPixel >= 24 ? 0
	    : bitsPerPixel == 1 ? (destDepth == 1 ? 0 : 2)
	    : std::min(std::max(ncolors, 0), 1 << bitsPerPixel);
    BITMAPINFO2 *info = (BITMAPINFO2 *) calloc(1,
	    sizeof(BITMAPINFO2) + (size_t) entries * sizeof(RGB2));

    if (info == NULL) {
	return NULL;
    }
    info->cbFix = bitsPerPixel == 1 && entries == 0 ? 16 : 64;
    info->cx = image->width;
    info->cy = height;
    info->cPlanes = 1;
    info->cBitCount = bitsPerPixel;
    if (info->cbFix == 16) {
	return info;
    }
    info->cxResolution = aDevCaps[CAPS_HORIZONTAL_RESOLUTION];
    info->cyResolution = aDevCaps[CAPS_VERTICAL_RESOLUTION];
    info->cclrUsed = entries;
    if (entries == 0) {
	return info;
    }
    LONG *table = (LONG *) info->argbColor;

    if (bitsPerPixel == 1) {
	table[0] = GpiQueryRGBColor(hps, 0, (LONG) gcPtr->background);
	table[1] = GpiQueryRGBColor(hps, 0, (LONG) gcPtr->foreground);
    } else if (aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER) {
	GpiQueryPaletteInfo(GpiQueryPalette(hps), hps, 0, 0, entries,
		(PULONG) table);
    } else {
	GpiQueryLogColorTable(hps, 0, 0, entries, table);
    }
    return info;
}

/*
 * Whether a put covers whole scan lines of a pixmap that has the image's
 * depth and width, copying.
 */

static int
IsWholeRows(
    TkOS2Drawable *todPtr,
    XGCValues *gcPtr,
    XImage *image,
    int srcX,
    int destX,
    long width,
    int destY,
    long height,
    LONG destHeight)
{
    return todPtr->type == TKOS2_PIXMAP
	    && todPtr->bitmap.depth == image->bits_per_pixel
	    && gcPtr->function == GXcopy && srcX == 0 && destX == 0
	    && width == image->width
	    && TkOS2WindowWidth(todPtr) == image->width
	    && destY >= 0 && destY + height <= destHeight;
}

static int
TkPutImage(
    unsigned long *colors,
    int ncolors,
    Display *display,
    Drawable d,
    GC gc,
    XImage *image,
    int srcX,
    int srcY,
    int destX,
    int destY,
    unsigned int width,
    unsigned int height)
{
    XGCValues *gcPtr = (XGCValues *) gc;
    TkOS2PSState state;
    TkOS2Scratch scratch;
    XImage part;
    BITMAPINFO2 *info;
    LONG destHeight, destDepth;
    long w = (long) width, h = (long) height;
    int bitsPerPixel, rowBytes;
    char *rows;
    HPS hps;

    TkOS2CountRequest(display);
    if (!TkOS2IsUsable(d) || image == NULL || image->data == NULL) {
	return 0;
    }
    bitsPerPixel = image->bits_per_pixel;
    if ((bitsPerPixel != 1 && bitsPerPixel != 8 && bitsPerPixel != 24)
	    || image->width <= 0 || image->height <= 0
	    || image->width > 0x7FFF
	    || image->bytes_per_line < (image->width * bitsPerPixel + 7) / 8) {
	return 0;
    }

    /*
     * Only the part of the rectangle that lies in the image is written.
     */

    if (srcX < 0) {
	w += srcX;
	destX -= srcX;
	srcX = 0;
    }
    if (srcY < 0) {
	h += srcY;
	destY -= srcY;
	srcY = 0;
    }
    w = std::min(w, (long) image->width - srcX);
    h = std::min(h, (long) image->height - srcY);
    if (w <= 0 || h <= 0 || h > 0x7FFF) {
	return 0;
    }

    part = *image;
    part.data = image->data + (size_t) srcY * image->bytes_per_line;
    part.height = (int) h;
    rowBytes = PelRowBytes(image->width, bitsPerPixel);
    if (bitsPerPixel == 1
	    && (image->bytes_per_line + 3) / 4 * 4 == rowBytes) {
	rows = TkAlignImageData(&part, 4, MSBFirst);
    } else if (bitsPerPixel != 1 && image->bytes_per_line == rowBytes) {
	rows = TkOS2ReverseImageLines(&part, (int) h);
    } else {
	rows = TkOS2CopyRowsReversed(&part, (int) h, rowBytes,
		bitsPerPixel == 1 && part.bitmap_bit_order != MSBFirst
		? TKOS2_REVERSE_BITS : TKOS2_KEEP_BITS);
    }
    if (rows == NULL) {
	return 0;
    }

    destHeight = TkOS2WindowHeight((TkOS2Drawable *) d);
    destDepth = TkOS2DrawableDepth(display, d);
    hps = TkOS2GetClippedPS(display, d, gc, &state);
    info = ImageInfo(hps, gcPtr, image, (int) h, ncolors, destDepth);
    if (info != NULL && TkOS2GCClipRegion(gc) == NULL && IsWholeRows((TkOS2Drawable *) d, gcPtr, image,
	    srcX, destX, w, destY, h, destHeight)) {
	/*
	 * Whole scan lines of a pixmap of the image's depth and width take
	 * the rows directly.
	 */

	GpiSetBitmapBits(hps, destHeight - destY - (LONG) h, (LONG) h,
		(PBYTE) rows, info);
    } else if (info != NULL && TkOS2OpenScratch(&scratch)) {
	if (TkOS2SelectScratchBitmap(&scratch, image->width, (LONG) h,
		destDepth)) {
	    POINTL points[3];

	    GpiSetBitmapBits(scratch.hps, 0, (LONG) h, (PBYTE) rows, info);
	    CopyPoints(points, destHeight, (LONG) h, srcX, 0,
		    (unsigned) w, (unsigned) h, destX, destY);
	    GpiBitBlt(hps, scratch.hps, 3, points,
		    bltModes[gcPtr->function & 0xF], BBO_IGNORE);
	}
	TkOS2CloseScratch(&scratch);
    }
    free(info);
    free(rows);
    TkOS2ReleaseDrawablePS(d, hps, &state);
    return 0;
}

int
XPutImage(
    Display *display,
    Drawable d,
    GC gc,
    XImage *image,
    int srcX,
    int srcY,
    int destX,
    int destY,
    unsigned int width,
    unsigned int height)
{
    int ncolors = image != NULL && image->bits_per_pixel < 24
	    ? 1 << std::min(image->bits_per_pixel, 8) : 0;

    return TkPutImage(NULL, ncolors, display, d, gc, image, srcX, srcY,
	    destX, destY, width, height);
}
