/*
 * Draws through one GC made for the main window and reads pels back, so that tests can compare the
 * picture with what they expect. NewPixmap and Bitmap paint by way of Fill, while Count and
 * ExpectBox look at the result by way of Pel. SetUp has to run first, as the helpers use the
 * display or GC it stores. Pixmaps are freed by the test and not by TearDown.
 */
#include "drawfixture.h"

void
DrawLayer::SetUp()
{
    display = TheDisplay();
    gc = XCreateGC(display, Tk_WindowId(Win(".")), 0, nullptr);
    ASSERT_NE(gc, nullptr);
}

void
DrawLayer::TearDown()
{
    XFreeGC(display, gc);
}

Pixmap
DrawLayer::NewPixmap(
    int width,
    int height,
    unsigned long colour,
    int depth)
{
    Pixmap pixmap = XCreatePixmap(display, Tk_WindowId(Win(".")), width,
	height, depth);

    EXPECT_NE(pixmap, None);
    Fill(pixmap, 0, 0, width, height, colour);
    return pixmap;
}

void
DrawLayer::FreePixmap(
    Pixmap pixmap)
{
    XFreePixmap(display, pixmap);
}

void
DrawLayer::Fill(
    Drawable d,
    int x,
    int y,
    int width,
    int height,
    unsigned long colour)
{
    // The GC is shared with the test, so its whole record is copied and put back. The function,
    // fill style and foreground a test has set survive a Fill.
    XGCValues saved = *(XGCValues *) gc;

    XSetFunction(display, gc, GXcopy);
    XSetFillStyle(display, gc, FillSolid);
    XSetForeground(display, gc, colour);
    XFillRectangle(display, d, gc, x, y, width, height);
    *(XGCValues *) gc = saved;
}

unsigned long
DrawLayer::Pel(
    Drawable d,
    int x,
    int y)
{
    XImage *image = XGetImage(display, d, x, y, 1, 1, AllPlanes, ZPixmap);
    // No 24-bit colour or single bit equals ~0, so a failed read cannot pass for a match.
    unsigned long pel = ~0ul;

    if (image == nullptr) {
	return pel;
    }
    const unsigned char *p = (const unsigned char *) image->data;
    switch (image->bits_per_pixel) {
    case 1:
	// The leftmost pel is the highest bit of the byte.
	pel = p[0] >> 7;
	break;
    case 8:
	pel = p[0];
	break;
    default:
	// The bytes are stored blue, green, red.
	pel = ((unsigned long) p[2] << 16) | ((unsigned long) p[1] << 8)
	    | p[0];
	break;
    }
    XDestroyImage(image);
    return pel;
}

int
DrawLayer::Count(
    Drawable d,
    int x,
    int y,
    int width,
    int height,
    unsigned long colour)
{
    int n = 0;

    for (int row = y; row < y + height; row++) {
	for (int column = x; column < x + width; column++) {
	    // Each pel is fetched as an image of its own, so large areas are slow.
	    n += Pel(d, column, row) == colour;
	}
    }
    return n;
}

Pixmap
DrawLayer::Bitmap(
    const char *const *rows,
    int height)
{
    // The first row sets the width, so the others must be at least as long.
    int width = (int) strlen(rows[0]);
    Pixmap bitmap = NewPixmap(width, height, 0, 1);

    for (int y = 0; y < height; y++) {
	for (int x = 0; x < width; x++) {
	    if (rows[y][x] == 'X') {
		Fill(bitmap, x, y, 1, 1, 1);
	    }
	}
    }
    return bitmap;
}

void
DrawLayer::ExpectBox(
    Drawable d,
    int x,
    int y,
    int width,
    int height,
    unsigned long inside,
    unsigned long outside)
{
    int r = x + width - 1, b = y + height - 1;
    int mx = x + width / 2, my = y + height / 2;
    struct {
	int x, y;
	unsigned long expected;
    } pels[] = {
	{x, y, inside}, {r, y, inside}, {x, b, inside}, {r, b, inside},
	{x - 1, my, outside}, {r + 1, my, outside},
	{mx, y - 1, outside}, {mx, b + 1, outside},
	{x - 1, y - 1, outside}, {r + 1, b + 1, outside},
    };

    for (const auto &p : pels) {
	// Pels beyond the left or top edge are skipped, but those at the right and bottom are not, so
	// a box needs a free pel there.
	if (p.x < 0 || p.y < 0) {
	    continue;
	}
	EXPECT_EQ(Pel(d, p.x, p.y), p.expected)
	    << "pel (" << p.x << ", " << p.y << ") of the box (" << x << ", "
	    << y << ") " << width << " x " << height;
    }
}
