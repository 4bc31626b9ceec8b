/*
 * tkOS2ImgUtil.cpp --
 *
 *	Image rows in the order PM's bitmaps keep them: the last row first,
 *	each row a whole number of words.  Depth-1 rows can have the order
 *	of their bits reversed on the way.
 */

#include "tkOS2Port.h"

#include <algorithm>

/*
 * Entry i is the byte i with its eight bits in reverse order.
 */

static unsigned char xBitReverseTable[256];

static void
InitBitReverseTable(void)
{
    if (xBitReverseTable[1] != 0) {
	return;
    }
    for (int i = 0; i < 256; i++) {
	unsigned char reversed = 0;

	for (int bit = 0; bit < 8; bit++) {
	    if (i & (1 << bit)) {
		reversed |= (unsigned char) (0x80 >> bit);
	    }
	}
	xBitReverseTable[i] = reversed;
    }
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2CopyRowsReversed --
 *
 *	A newly allocated copy of the first `lines` rows of an image, last
 *	row first, each row `rowBytes` long: as much of the image's row as
 *	fits, then zero bytes; with the bits of each byte reversed for
 *	TKOS2_REVERSE_BITS.
 *	NULL without memory.  The caller frees it.
 *
 *----------------------------------------------------------------------
 */

char *
TkOS2CopyRowsReversed(
    XImage *image,
    int lines,
    int rowBytes,
    TkOS2BitOrder bits)
{
    size_t copied = (size_t) std::min(rowBytes, image->bytes_per_line);
    char *rows = (char *) malloc((size_t) rowBytes * (size_t) lines);

    if (rows == NULL) {
	return NULL;
    }
    if (bits == TKOS2_REVERSE_BITS) {
	InitBitReverseTable();
    }
    for (int i = 0; i < lines; i++) {
	const unsigned char *src = (const unsigned char *) image->data
		+ (size_t) (lines - 1 - i) * image->bytes_per_line;
	unsigned char *dest = (unsigned char *) rows + (size_t) i * rowBytes;

	if (bits == TKOS2_REVERSE_BITS) {
	    for (size_t b = 0; b < copied; b++) {
		dest[b] = xBitReverseTable[src[b]];
	    }
	} else {
	    memcpy(dest, src, copied);
	}
	memset(dest + copied, 0, (size_t) rowBytes - copied);
    }
    return rows;
}

/*
 *----------------------------------------------------------------------
 *
 * TkAlignImageData --
 *
 *	The rows of a depth-1 image for PM: last row first, each padded to a
 *	multiple of alignment bytes, bits in the order bitOrder.
 *
 *----------------------------------------------------------------------
 */

char *
TkAlignImageData(
    XImage *image,
    int alignment,
    int bitOrder)
{
    int rowBytes = image->bytes_per_line;

    if (image->bits_per_pixel != 1) {
	Tcl_Panic("TkAlignImageData: Can't handle image depths greater than 1.");
    }
    if (rowBytes % alignment != 0) {
	rowBytes += alignment - rowBytes % alignment;
    }
    return TkOS2CopyRowsReversed(image, image->height, rowBytes,
	    bitOrder != image->bitmap_bit_order ? TKOS2_REVERSE_BITS
	    : TKOS2_KEEP_BITS);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ReverseImageLines --
 *
 *	The first `lines` rows of an image, last first, each unchanged.
 *
 *----------------------------------------------------------------------
 */

char *
TkOS2ReverseImageLines(
    XImage *image,
    int lines)
{
    return TkOS2CopyRowsReversed(image, lines, image->bytes_per_line,
	    TKOS2_KEEP_BITS);
}
