// Drawing on pixmaps and windows, read back with XGetImage: a GC, pixmaps
// filled with one colour, pels as 0xRRGGBB, and the check of one pel
// inside and one just outside each edge of a box.

#ifndef TK_UNIT_DRAWFIXTURE_H
#define TK_UNIT_DRAWFIXTURE_H

#include "tkfixture.h"

class DrawLayer : public TkLayer {
protected:
    void SetUp() override;
    void TearDown() override;

    Pixmap NewPixmap(int width, int height, unsigned long colour,
	int depth = 24);
    void FreePixmap(Pixmap pixmap);
    void Fill(Drawable d, int x, int y, int width, int height,
	unsigned long colour);

    // The pel at X position (x, y): 0xRRGGBB, or the bit of a depth-1
    // pixmap; ~0 when it cannot be read.
    unsigned long Pel(Drawable d, int x, int y);

    // How many pels of the X rectangle (x, y, width, height) have the
    // colour.
    int Count(Drawable d, int x, int y, int width, int height,
	unsigned long colour);

    // A depth-1 pixmap whose 1 bits are the 'X' characters of the rows.
    Pixmap Bitmap(const char *const *rows, int height);

    // Pels inside the box at its four corners are `inside`; the pels just
    // outside the middle of each edge and outside each corner are
    // `outside`.
    void ExpectBox(Drawable d, int x, int y, int width, int height,
	unsigned long inside, unsigned long outside);

    Display *display = nullptr;
    GC gc = nullptr;
};

#endif
