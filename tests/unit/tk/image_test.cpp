// Images and bitmaps: image records and their rows, the rows handed to PM,
// X bitmap data and files as depth-1 pixmaps, and images put on pixmaps
// and windows at any offset.

#include "drawfixture.h"

#include <fstream>
#include <vector>

// Draws images and bitmaps and checks the result pel by pel. Most drawing tests fill an image
// through Pattern, put it on a pixmap or window, compare single pels with Colour and count the
// untouched background, so both misplaced and surplus pels show up. The other tests look at the
// bytes directly: row padding, bit order, row order and parsed bitmap files. Image records made
// over a std::vector are released with free, because the vector owns the pels.
static const unsigned long black = 0x000000, white = 0xFFFFFF;

// Supplies the test picture and temporary files; pixmaps, pel reading and the shared gc come from
// DrawLayer.
class Images : public DrawLayer {
protected:
    Visual *TheVisual()
    {
	return DefaultVisual(display, DefaultScreen(display));
    }

    // A 24-bit image whose pel (x, y) is the colour Colour(x, y).
    XImage *Pattern(int width, int height, std::vector<char> &data)
    {
	// A bytes_per_line of 0 lets XCreateImage work out the row length, which is then used to size
	// the buffer. The image only borrows that buffer, so the caller's vector must outlive it and
	// must not be resized meanwhile.
	XImage *image = XCreateImage(display, TheVisual(), 24, ZPixmap, 0,
	    nullptr, width, height, 32, 0);
	data.assign((size_t) image->bytes_per_line * height, 0);
	image->data = data.data();
	for (int y = 0; y < height; y++) {
	    for (int x = 0; x < width; x++) {
		// Red and blue change places on the way in: Colour(1, 0) is 0x202130 and is stored as
		// pixel 0x302120.
		unsigned long rgb = Colour(x, y);
		// Pixel values of images are composed with the visual's
		// masks: red in the low byte.
		XPutPixel(image, x, y, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00)
		    | ((rgb & 0xFF) << 16));
	    }
	}
	return image;
    }

    static unsigned long Colour(int x, int y)
    {
	// Red follows x and blue follows y, so the pels of the small test images all differ, and none
	// is black, which the background counts rely on. Colour(2, 1) is 0x302340. Larger coordinates
	// would carry into the neighbouring byte: y must stay at 12 or below and x at 14 or below.
	return 0x102030 + 0x100000 * x + 0x000010 * y + 0x000100 * (x ^ y);
    }

    std::string TempFile(const char *name, const std::string &contents)
    {
	std::string path = std::string(getenv("OS2_TEST_DRIVE_D")
	    ? getenv("OS2_TEST_DRIVE_D") : "/tmp") + "/" + name;
	// The unnamed stream is destroyed at the end of this statement, so the file is flushed and
	// closed before its path is returned. An existing file of that name is overwritten.
	std::ofstream(path) << contents;
	return path;
    }
};

TEST_F(Images, CreatedImagesHaveThisLayersLayout)
{
    // Rows are padded to 32 bits: 5 pels of 24 bits take 15 bytes and become 16, while 33 single
    // bits need two units, or 8 bytes. A row length given by the caller, 40 here, is kept.
    struct Case {
	unsigned depth;
	int format;
	unsigned width;
	int bytesPerLine;
	int expectedBytes;
    } cases[] = {
	{24, ZPixmap, 5, 0, 16},
	{1, XYBitmap, 33, 0, 8},
	{24, ZPixmap, 5, 40, 40},
    };

    for (const Case &c : cases) {
	XImage *image = XCreateImage(display, TheVisual(), c.depth, c.format,
	    0, nullptr, c.width, 3, 32, c.bytesPerLine);
	ASSERT_NE(image, nullptr);
	// Holds for the XYBitmap case too, so bits_per_pixel does not tell the depth of a created
	// image.
	EXPECT_EQ(image->bits_per_pixel, 24);
	EXPECT_EQ(image->bytes_per_line, c.expectedBytes) << "width "
	    << c.width;
	EXPECT_EQ(image->byte_order, MSBFirst);
	EXPECT_EQ(image->bitmap_unit, 32);
	EXPECT_EQ(image->bitmap_bit_order, MSBFirst);
	free(image);
    }
}

TEST_F(Images, PutPixelWritesHighByteFirst)
{
    std::vector<char> data(16 * 2, 0);
    XImage *image = XCreateImage(display, TheVisual(), 24, ZPixmap, 0,
	data.data(), 5, 2, 32, 0);

    // Rows are 16 bytes long, so pel (2, 1) starts at 1 * 16 + 2 * 3 = 22. Bytes 21 and 25 belong
    // to its neighbours and must stay 0.
    XPutPixel(image, 2, 1, 0x123456);
    EXPECT_EQ((unsigned char) data[22], 0x12);
    EXPECT_EQ((unsigned char) data[23], 0x34);
    EXPECT_EQ((unsigned char) data[24], 0x56);
    EXPECT_EQ(data[21], 0);
    EXPECT_EQ(data[25], 0);
    free(image);
}

TEST_F(Images, AlignedRowsOfABitmapComeLastFirst)
{
    // 10 x 2 X bitmap data: rows of 2 bytes, least significant bit first.
    char bits[] = {(char) 0x01, (char) 0x02, (char) 0x03, (char) 0xC0};
    XImage image = {};
    image.width = 10;
    image.height = 2;
    image.bits_per_pixel = 1;
    image.depth = 1;
    image.bytes_per_line = 2;
    image.bitmap_bit_order = LSBFirst;
    image.data = bits;

    // Each 2-byte row is padded to 4, the last row comes first, and the bits of each byte are
    // mirrored because source and requested order differ: 0x03 becomes 0xC0 and 0x01 becomes 0x80.
    // The caller frees the returned buffer.
    char *rows = TkAlignImageData(&image, 4, MSBFirst);
    const unsigned char expected[] = {0xC0, 0x03, 0, 0, 0x80, 0x40, 0, 0};
    EXPECT_EQ(memcmp(rows, expected, sizeof(expected)), 0);
    free(rows);

    // With equal bit orders the bytes stay as they are; only the row order and the padding change.
    image.bitmap_bit_order = MSBFirst;
    rows = TkAlignImageData(&image, 4, MSBFirst);
    const unsigned char same[] = {0x03, 0xC0, 0, 0, 0x01, 0x02, 0, 0};
    EXPECT_EQ(memcmp(rows, same, sizeof(same)), 0);
    free(rows);

    // The same four bytes now count as four rows of one byte. Asking for 3 lines reverses the
    // first three and leaves out the fourth.
    image.bytes_per_line = 1;
    image.height = 4;
    rows = TkOS2ReverseImageLines(&image, 3);
    EXPECT_EQ(rows[0], bits[2]);
    EXPECT_EQ(rows[1], bits[1]);
    EXPECT_EQ(rows[2], bits[0]);
    free(rows);
}

TEST_F(Images, AligningADeepImageEndsTheProgram)
{
    // The threadsafe style runs the test program anew for the dying statement instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({
	XImage image = {};
	image.bits_per_pixel = 8;
	TkAlignImageData(&image, 4, MSBFirst);
    }, "TkAlignImageData: Can't handle image depths greater than 1.");
}

TEST_F(Images, BitmapDataBecomesADepthOnePixmap)
{
    // 10 x 3: the leftmost and the rightmost pel of row 0, pel 4 of row 1.
    const char bits[] = {0x01, 0x02, 0x10, 0x00, 0x00, 0x00};
    // Rows take 2 bytes and the lowest bit is the leftmost pel, so 0x02 in the second byte of row
    // 0 is pel 8 + 1 = 9.
    Pixmap bitmap = XCreateBitmapFromData(display, Tk_WindowId(Win(".")),
	bits, 10, 3);

    ASSERT_NE(bitmap, None);
    // A Pixmap id is the address of its TkOS2Drawable, which makes the depth readable here.
    EXPECT_EQ(((TkOS2Drawable *) bitmap)->bitmap.depth, 1);
    EXPECT_EQ(Pel(bitmap, 0, 0), 1u);
    EXPECT_EQ(Pel(bitmap, 9, 0), 1u);
    EXPECT_EQ(Pel(bitmap, 4, 1), 1u);
    EXPECT_EQ(Count(bitmap, 0, 0, 10, 3, 1), 3);
    FreePixmap(bitmap);
}

TEST_F(Images, BitmapFilesAreReadOrRefused)
{
    // Width 9 needs 2 bytes per row, so the second and fourth bytes each set pel 8 of their row.
    std::string good = TempFile("good.xbm",
	"#define good_width 9\n#define good_height 2\n"
	"#define good_x_hot 4\n#define good_y_hot 1\n"
	"static unsigned char good_bits[] = { 0x01, 0x01, 0x00, 0x01 };\n");
    unsigned width = 0, height = 0;
    int xHot = 0, yHot = 0;
    Pixmap bitmap = None;

    ASSERT_EQ(XReadBitmapFile(display, Tk_WindowId(Win(".")), good.c_str(),
	&width, &height, &bitmap, &xHot, &yHot), BitmapSuccess);
    EXPECT_EQ(width, 9u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(xHot, 4);
    EXPECT_EQ(yHot, 1);
    EXPECT_EQ(Pel(bitmap, 0, 0), 1u);
    EXPECT_EQ(Pel(bitmap, 8, 0), 1u);
    EXPECT_EQ(Pel(bitmap, 8, 1), 1u);
    EXPECT_EQ(Count(bitmap, 0, 0, 9, 2, 1), 3);
    FreePixmap(bitmap);

    // Among the refused files are one without a height, one with a single byte for two rows, one
    // with a negative width and one whose data is not a number.
    const char *bad[] = {
	"",
	"#define w_width 9\nstatic char w_bits[] = { 0x01 };\n",
	"#define w_width 8\n#define w_height 2\nstatic char w_bits[] = { 1 };\n",
	"#define w_width -8\n#define w_height 2\nstatic char w_bits[] = {1,2};\n",
	"#define w_width 8\n#define w_height 2\nstatic char w_bits[] = { zz, 1 };\n",
    };
    for (const char *contents : bad) {
	std::string path = TempFile("bad.xbm", contents);
	// The marker value shows that a failed read leaves the caller's bitmap variable alone.
	Pixmap kept = (Pixmap) 0x1234;
	EXPECT_EQ(XReadBitmapFile(display, Tk_WindowId(Win(".")),
	    path.c_str(), &width, &height, &kept, &xHot, &yHot),
	    BitmapFileInvalid) << contents;
	EXPECT_EQ(kept, (Pixmap) 0x1234);
    }
    // A file that cannot be opened gives the same result code as a malformed one.
    Pixmap kept = (Pixmap) 0x1234;
    EXPECT_EQ(XReadBitmapFile(display, Tk_WindowId(Win(".")),
	"/no/such/file.xbm", &width, &height, &kept, &xHot, &yHot),
	BitmapFileInvalid);
    EXPECT_EQ(kept, (Pixmap) 0x1234);
}

TEST_F(Images, SubRectangleLandsAtItsDestination)
{
    std::vector<char> data;
    XImage *image = Pattern(6, 4, data);
    Pixmap pixmap = NewPixmap(20, 20, black);

    XPutImage(display, pixmap, gc, image, 2, 1, 5, 7, 3, 2);
    for (int y = 0; y < 2; y++) {
	for (int x = 0; x < 3; x++) {
	    EXPECT_EQ(Pel(pixmap, 5 + x, 7 + y), Colour(2 + x, 1 + y))
		<< "pel " << x << ", " << y;
	}
    }
    // 3 x 2 pels were written and no pattern colour is black, so all the others must still be
    // black.
    EXPECT_EQ(Count(pixmap, 0, 0, 20, 20, black), 400 - 6);

    // Beyond the image's edges nothing is written.
    Pixmap clipped = NewPixmap(20, 20, black);
    // Only columns 4 and 5 exist from x = 4 on, and source row -1 is empty, so image row 0 lands
    // on row 1. That leaves 2 x 4 = 8 pels.
    XPutImage(display, clipped, gc, image, 4, -1, 0, 0, 10, 10);
    EXPECT_EQ(Pel(clipped, 0, 1), Colour(4, 0));
    EXPECT_EQ(Pel(clipped, 1, 4), Colour(5, 3));
    EXPECT_EQ(Count(clipped, 0, 0, 20, 20, black), 400 - 8);
    FreePixmap(clipped);
    FreePixmap(pixmap);
    free(image);
}

TEST_F(Images, ImagePutOnAWindowAndReadBack)
{
    // The update has the frame created and painted first; a repaint still pending could cover the
    // image later.
    ASSERT_EQ(Eval("frame .put -background #000000;"
	"place .put -x 0 -y 0 -width 30 -height 30; update"), "");
    Window window = Tk_WindowId(Win(".put"));
    std::vector<char> data;
    XImage *image = Pattern(5, 5, data);

    XPutImage(display, window, gc, image, 0, 0, 10, 12, 5, 5);
    EXPECT_EQ(Pel(window, 10, 12), Colour(0, 0));
    EXPECT_EQ(Pel(window, 14, 16), Colour(4, 4));
    EXPECT_EQ(Pel(window, 9, 12), black);
    EXPECT_EQ(Pel(window, 15, 16), black);
    EXPECT_EQ(Pel(window, 10, 11), black);

    XImage *back = XGetImage(display, window, 10, 12, 5, 5, AllPlanes,
	ZPixmap);
    ASSERT_NE(back, nullptr);
    // Compares the 15 colour bytes of the first row and leaves out the padding byte after them.
    EXPECT_EQ(memcmp(back->data, image->data, 5 * 3), 0);
    // The image read back owns its data, which goes with it; the pattern's data belongs to the
    // vector, so only its record is freed.
    XDestroyImage(back);
    free(image);
    Eval("destroy .put");
}

TEST_F(Images, DepthOneImageOnAColourPixmapTakesTheGCColours)
{
    const char bits[] = {0x05};
    XImage image = {};
    image.width = 3;
    image.height = 1;
    image.depth = 1;
    image.bits_per_pixel = 1;
    image.format = XYBitmap;
    image.data = (char *) bits;
    image.bytes_per_line = 1;
    image.bitmap_bit_order = LSBFirst;
    Pixmap pixmap = NewPixmap(5, 3, 0x00FF00);

    XSetForeground(display, gc, 0xFF0000);
    XSetBackground(display, gc, 0x0000FF);
    // 0x05 read from the lowest bit is 1, 0, 1: set bits take the foreground and clear bits the
    // background, so the clear bit is painted too.
    XPutImage(display, pixmap, gc, &image, 0, 0, 1, 1, 3, 1);
    EXPECT_EQ(Pel(pixmap, 1, 1), 0xFF0000u);
    EXPECT_EQ(Pel(pixmap, 2, 1), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 3, 1), 0xFF0000u);
    EXPECT_EQ(Pel(pixmap, 4, 1), 0x00FF00u);
    EXPECT_EQ(Pel(pixmap, 1, 0), 0x00FF00u);
    FreePixmap(pixmap);
}

TEST_F(Images, BadImagesWriteNothing)
{
    Pixmap pixmap = NewPixmap(10, 10, black);
    std::vector<char> data;
    XImage *image = Pattern(4, 4, data);
    // Refused calls are still counted as requests, which the check after the first five relies on.
    unsigned long before = Request();

    XPutImage(display, pixmap, gc, nullptr, 0, 0, 0, 0, 4, 4);
    XPutImage(display, None, gc, image, 0, 0, 0, 0, 4, 4);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, 0, 4);
    // Source (5, 5) lies past the 4 x 4 image, and the next call's columns -10 to -7 lie wholly to
    // its left.
    XPutImage(display, pixmap, gc, image, 5, 5, 0, 0, 4, 4);
    XPutImage(display, pixmap, gc, image, -10, 0, 0, 0, 4, 4);
    EXPECT_EQ(Request(), before + 5);
    // Four pels of 24 bits need 12 bytes per row. Each field is put right before the next one is
    // spoiled, so every call has a single reason to be refused.
    image->bytes_per_line = 2;
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, 4, 4);
    image->bytes_per_line = 12;
    image->bits_per_pixel = 13;
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, 4, 4);
    image->bits_per_pixel = 24;
    image->width = 100000;
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, 4, 4);
    EXPECT_EQ(Count(pixmap, 0, 0, 10, 10, black), 100);

    // An image much larger than the screen, put far off the pixmap.
    image->width = 4000;
    image->height = 3000;
    image->bytes_per_line = 12000;
    // The record now describes 3000 rows of 12000 bytes, so it needs a buffer of that size. Equal
    // bytes make every pel 0x7F7F7F whatever the byte order.
    std::vector<char> big((size_t) 12000 * 3000, 0x7F);
    image->data = big.data();
    // Pel (9, 9) of the pixmap shows image pel (2009, 1509), so the visible part comes from the
    // middle of the image.
    XPutImage(display, pixmap, gc, image, 0, 0, -2000, -1500, 4000, 3000);
    EXPECT_EQ(Pel(pixmap, 9, 9), 0x7F7F7Fu);
    free(image);
    FreePixmap(pixmap);
}

TEST_F(Images, WholeRowsOfAPixmapTakeTheImage)
{
    std::vector<char> data;
    XImage *image = Pattern(6, 5, data);
    Pixmap pixmap = NewPixmap(6, 9, black);

    // The copy is exactly as wide as both image and pixmap. Image rows 1 to 4 go to pixmap rows 3
    // to 6, leaving five of the nine rows black.
    XPutImage(display, pixmap, gc, image, 0, 1, 0, 3, 6, 4);
    for (int y = 0; y < 4; y++) {
	for (int x = 0; x < 6; x++) {
	    EXPECT_EQ(Pel(pixmap, x, 3 + y), Colour(x, 1 + y))
		<< "pel " << x << ", " << y;
	}
    }
    EXPECT_EQ(Count(pixmap, 0, 0, 6, 9, black), 6 * 5);
    FreePixmap(pixmap);
    free(image);
}
