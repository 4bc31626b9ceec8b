/*
 * tkOS2Image.cpp --
 *
 *	Client-side images and bitmaps.  Image rows run top to bottom; a
 *	full-colour pixel has 24 bits on a true-colour display (three bytes,
 *	high to low: the byte order of PM's 24-bit bitmaps for a pixel built
 *	with the visual's masks) and 8 bits otherwise; a depth-1 image has 1
 *	bit per pixel, the most significant bit leftmost.  XGetImage reads
 *	pixmaps and windows back.  X bitmap data, given or read from a file,
 *	becomes a depth-1 pixmap.
 */

#include "tkOS2Port.h"

static unsigned long
GetPixel24(
    XImage *image,
    int x,
    int y)
{
    unsigned char *p = (unsigned char *) image->data
	    + y * image->bytes_per_line + x * 3;

    return ((unsigned long) p[0] << 16) | ((unsigned long) p[1] << 8) | p[2];
}

static int
PutPixel24(
    XImage *image,
    int x,
    int y,
    unsigned long pixel)
{
    unsigned char *p = (unsigned char *) image->data
	    + y * image->bytes_per_line + x * (image->bits_per_pixel / 8);

    p[0] = (pixel >> 16) & 0xFF;
    p[1] = (pixel >> 8) & 0xFF;
    p[2] = pixel & 0xFF;
    return 0;
}

static unsigned long
GetPixel8(
    XImage *image,
    int x,
    int y)
{
    return ((unsigned char *) image->data)[y * image->bytes_per_line + x];
}

static int
PutPixel8(
    XImage *image,
    int x,
    int y,
    unsigned long pixel)
{
    ((unsigned char *) image->data)[y * image->bytes_per_line + x]
	    = (unsigned char) pixel;
    return 0;
}

static unsigned long
GetPixel1(
    XImage *image,
    int x,
    int y)
{
    unsigned char byte = ((unsigned char *) image->data)
	    [y * image->bytes_per_line + x / 8];

    return (byte >> (7 - x % 8)) & 1;
}

static int
PutPixel1(
    XImage *image,
    int x,
    int y,
    unsigned long pixel)
{
    unsigned char *p = (unsigned char *) image->data
	    + y * image->bytes_per_line + x / 8;
    unsigned char bit = (unsigned char) (0x80 >> (x % 8));

    *p = (pixel & 1) ? (*p | bit) : (*p & ~bit);
    return 0;
}

/*
 * X's XDestroyImage: the rows and the record.
 */

static int
DestroyImage(
    XImage *image)
{
    free(image->data);
    free(image);
    return 0;
}

static int
RowBytes(
    unsigned int width,
    int bitsPerPixel)
{
    return (int) (((width * bitsPerPixel + 31) / 8) & ~3u);
}

/*
 *----------------------------------------------------------------------
 *
 * XCreateImage --
 *
 *	An image record for the caller's rows: 24 bits per pixel on a
 *	true-colour display, else 8, rows padded to 32 bits unless the caller
 *	gives their length.
 *
 *----------------------------------------------------------------------
 */

XImage *
XCreateImage(
    Display *display,
    Visual *visual,
    unsigned int depth,
    int format,
    int offset,
    char *data,
    unsigned int width,
    unsigned int height,
    int bitmapPad,
    int bytesPerLine)
{
    XImage *image = (XImage *) calloc(1, sizeof(XImage));

    if (image == NULL) {
	return NULL;
    }
    image->width = width;
    image->height = height;
    image->xoffset = offset;
    image->format = format;
    image->data = data;
    image->bitmap_pad = bitmapPad;
    image->depth = depth;
    image->byte_order = MSBFirst;
    image->bitmap_unit = 32;
    image->bitmap_bit_order = MSBFirst;
    if (visual->c_class == TrueColor) {
	image->bits_per_pixel = 24;
	image->f.put_pixel = PutPixel24;
	image->f.get_pixel = GetPixel24;
    } else {
	image->bits_per_pixel = 8;
	image->f.get_pixel = GetPixel8;
    }
    image->bytes_per_line = bytesPerLine != 0 ? bytesPerLine
	    : RowBytes(width, format == ZPixmap ? image->bits_per_pixel
		    : (int) depth);
    image->red_mask = visual->red_mask;
    image->green_mask = visual->green_mask;
    image->blue_mask = visual->blue_mask;
    image->f.destroy_image = DestroyImage;
    return image;
}

/*
 *----------------------------------------------------------------------
 *
 * XGetImage --
 *
 *	A copy of a rectangle of a pixmap or window as a new image of the
 *	drawable's depth, which the caller destroys.  The rectangle is copied
 *	into a bitmap of its own, whose rows are then read.  NULL when
 *	nothing can be copied.
 *
 *----------------------------------------------------------------------
 */

XImage *
XGetImage(
    Display *display,
    Drawable d,
    int x,
    int y,
    unsigned int width,
    unsigned int height,
    unsigned long planeMask,
    int format)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) d;
    Visual *visual = DefaultVisual(display, DefaultScreen(display));
    TkOS2Scratch scratch;
    TkOS2PSState state;
    int depth, bitsPerPixel, rowBytes;
    unsigned char *rows = NULL, *data = NULL;
    XImage *image = NULL;

    if (!TkOS2IsUsable(d) || width == 0 || height == 0
	    || width > 0x7FFF || height > 0x7FFF) {
	return NULL;
    }
    depth = TkOS2DrawableDepth(display, d);
    bitsPerPixel = depth == 1 ? 1 : visual->c_class == TrueColor ? 24 : 8;

    if (!TkOS2OpenScratch(&scratch)) {
	return NULL;
    }
    if (TkOS2SelectScratchBitmap(&scratch, (LONG) width, (LONG) height,
	    bitsPerPixel)) {
	LONG drawableHeight = TkOS2WindowHeight(todPtr);
	POINTL points[3] = {
	    {0, 0}, {(LONG) width, (LONG) height},
	    {x, drawableHeight - y - (LONG) height}
	};
	HPS source = TkOS2GetDrawablePS(display, d, &state);

	GpiBitBlt(scratch.hps, source, 3, points, ROP_SRCCOPY, BBO_IGNORE);
	TkOS2ReleaseDrawablePS(d, source, &state);

	rowBytes = RowBytes(width, bitsPerPixel);
	rows = (unsigned char *) malloc((size_t) rowBytes * height);
	size_t infoSize = sizeof(BITMAPINFO2) + 255 * sizeof(RGB2);
	BITMAPINFO2 *info = (BITMAPINFO2 *) calloc(1, infoSize);

	if (rows != NULL && info != NULL) {
	    info->cbFix = 16;
	    info->cx = width;
	    info->cy = height;
	    info->cPlanes = 1;
	    info->cBitCount = bitsPerPixel;
	    if (GpiQueryBitmapBits(scratch.hps, 0, height, rows, info)
		    == (LONG) height) {
		XImage pmRows;

		pmRows.data = (char *) rows;
		pmRows.bytes_per_line = rowBytes;
		data = (unsigned char *) TkOS2CopyRowsReversed(&pmRows,
			(int) height, rowBytes, TKOS2_KEEP_BITS);
		image = data != NULL
			? (XImage *) calloc(1, sizeof(XImage)) : NULL;
	    }
	}
	free(info);
	free(rows);
    }
    TkOS2CloseScratch(&scratch);

    if (image == NULL) {
	free(data);
	return NULL;
    }
    image->width = width;
    image->height = height;
    image->format = format == XYPixmap && depth != 1 ? ZPixmap : format;
    image->data = (char *) data;
    image->byte_order = MSBFirst;
    image->bitmap_unit = 32;
    image->bitmap_bit_order = MSBFirst;
    image->bitmap_pad = 32;
    image->depth = depth;
    image->bytes_per_line = rowBytes;
    image->bits_per_pixel = bitsPerPixel;
    image->red_mask = visual->red_mask;
    image->green_mask = visual->green_mask;
    image->blue_mask = visual->blue_mask;
    image->f.destroy_image = DestroyImage;
    switch (bitsPerPixel) {
    case 1:
	image->f.get_pixel = GetPixel1;
	image->f.put_pixel = PutPixel1;
	break;
    case 8:
	image->f.get_pixel = GetPixel8;
	image->f.put_pixel = PutPixel8;
	break;
    default:
	image->f.get_pixel = GetPixel24;
	image->f.put_pixel = PutPixel24;
	break;
    }
    return image;
}

/*
 *----------------------------------------------------------------------
 *
 * XCreateBitmapFromData --
 *
 *	A depth-1 pixmap holding X bitmap data (rows of whole bytes, the
 *	least significant bit leftmost).
 *
 *----------------------------------------------------------------------
 */

Pixmap
XCreateBitmapFromData(
    Display *display,
    Drawable d,
    const char *data,
    unsigned int width,
    unsigned int height)
{
    Pixmap pixmap = XCreatePixmap(display, d, width, height, 1);
    XImage image;
    GC gc;

    if (pixmap == None) {
	return None;
    }
    gc = XCreateGC(display, pixmap, 0, NULL);
    if (gc == NULL) {
	XFreePixmap(display, pixmap);
	return None;
    }
    memset(&image, 0, sizeof(image));
    image.width = width;
    image.height = height;
    image.depth = 1;
    image.bits_per_pixel = 1;
    image.xoffset = 0;
    image.format = XYBitmap;
    image.data = (char *) data;
    image.byte_order = LSBFirst;
    image.bitmap_unit = 8;
    image.bitmap_bit_order = LSBFirst;
    image.bitmap_pad = 8;
    image.bytes_per_line = (width + 7) / 8;
    TkPutImage(NULL, 0, display, pixmap, gc, &image, 0, 0, 0, 0, width,
	    height);
    XFreeGC(display, gc);
    return pixmap;
}

/*
 *----------------------------------------------------------------------
 *
 * XReadBitmapFile --
 *
 *	A depth-1 pixmap from an X bitmap file, read with Tk's own reader;
 *	BitmapFileInvalid for every failure, leaving *bitmapReturn alone.
 *
 *----------------------------------------------------------------------
 */

int
XReadBitmapFile(
    Display *display,
    Drawable d,
    const char *filename,
    unsigned int *widthReturn,
    unsigned int *heightReturn,
    Pixmap *bitmapReturn,
    int *xHotReturn,
    int *yHotReturn)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    int width = 0, height = 0, xHot = -1, yHot = -1;
    char *data;

    data = TkGetBitmapData(interp, NULL, filename, &width, &height, &xHot,
	    &yHot);
    if (data == NULL) {
	Tcl_DeleteInterp(interp);
	return BitmapFileInvalid;
    }
    *widthReturn = (unsigned int) width;
    *heightReturn = (unsigned int) height;
    if (xHotReturn != NULL) {
	*xHotReturn = xHot;
    }
    if (yHotReturn != NULL) {
	*yHotReturn = yHot;
    }
    *bitmapReturn = XCreateBitmapFromData(display, d, data, width, height);
    Tcl_DeleteInterp(interp);
    ckfree(data);
    return BitmapSuccess;
}
