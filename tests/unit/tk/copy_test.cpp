// Area copies: the corners of a copy between and within drawables, the
// raster operation of each GC function, and copies onto windows.

#include "drawfixture.h"

class Copies : public DrawLayer {};

TEST_F(Copies, CopyLandsFlippedBetweenDrawablesOfOtherHeights)
{
    // 10 x 5 pels from (0, 0) of a pixmap 50 high to (20, 30) of one 200
    // high: PM corners (20, 165)-(30, 170), source corner (0, 45).
    Pixmap src = NewPixmap(40, 50, 0x00FF00);
    Pixmap dest = NewPixmap(60, 200, 0x000000);

    Fill(src, 0, 0, 10, 5, 0xFF0000);
    XCopyArea(display, src, dest, gc, 0, 0, 10, 5, 20, 30);
    ExpectBox(dest, 20, 30, 10, 5, 0xFF0000, 0x000000);
    FreePixmap(src);
    FreePixmap(dest);
}

TEST_F(Copies, OverlappingCopyWithinOneDrawable)
{
    Pixmap pixmap = NewPixmap(30, 30, 0x000000);

    Fill(pixmap, 0, 0, 10, 10, 0x0000FF);
    Fill(pixmap, 0, 0, 5, 5, 0xFFFFFF);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 10, 10, 3, 2);
    EXPECT_EQ(Pel(pixmap, 3, 2), 0xFFFFFFu);
    EXPECT_EQ(Pel(pixmap, 7, 6), 0xFFFFFFu);
    EXPECT_EQ(Pel(pixmap, 8, 7), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 12, 11), 0x0000FFu);
    EXPECT_EQ(Pel(pixmap, 13, 11), 0x000000u);
    EXPECT_EQ(Pel(pixmap, 12, 12), 0x000000u);
    FreePixmap(pixmap);
}

TEST_F(Copies, EachFunctionCombinesSourceAndDestination)
{
    struct Case {
	int function;
	unsigned long expected;
    } cases[] = {
	{GXclear, 0x000000}, {GXand, 0x0F0000}, {GXandReverse, 0xF00F00},
	{GXcopy, 0xFF0F00}, {GXandInverted, 0x0000F0}, {GXnoop, 0x0F00F0},
	{GXxor, 0xF00FF0}, {GXor, 0xFF0FF0}, {GXnor, 0x00F00F},
	{GXequiv, 0x0FF00F}, {GXinvert, 0xF0FF0F}, {GXorReverse, 0xFFFF0F},
	{GXcopyInverted, 0x00F0FF}, {GXorInverted, 0x0FF0FF},
	{GXnand, 0xF0FFFF}, {GXset, 0xFFFFFF},
    };
    Pixmap src = NewPixmap(4, 4, 0xFF0F00);

    for (const Case &c : cases) {
	Pixmap dest = NewPixmap(4, 4, 0x0F00F0);

	XSetFunction(display, gc, c.function);
	XCopyArea(display, src, dest, gc, 0, 0, 2, 2, 1, 1);
	XSetFunction(display, gc, GXcopy);
	EXPECT_EQ(Pel(dest, 1, 1), c.expected) << "function " << c.function;
	EXPECT_EQ(Pel(dest, 2, 2), c.expected) << "function " << c.function;
	EXPECT_EQ(Pel(dest, 3, 3), 0x0F00F0u) << "function " << c.function;
	EXPECT_EQ(Pel(dest, 0, 0), 0x0F00F0u) << "function " << c.function;
	FreePixmap(dest);
    }
    FreePixmap(src);
}

TEST_F(Copies, PixmapCopiedOntoAWindowIsShown)
{
    ASSERT_EQ(Eval("frame .copy -background #000000;"
	"place .copy -x 0 -y 0 -width 40 -height 30; update"), "");
    Window window = Tk_WindowId(Win(".copy"));
    Pixmap pixmap = NewPixmap(40, 30, 0x123456);

    Fill(pixmap, 5, 6, 7, 8, 0xABCDEF);
    XCopyArea(display, pixmap, window, gc, 5, 6, 7, 8, 10, 11);
    ExpectBox(window, 10, 11, 7, 8, 0xABCDEF, 0x000000);
    XCopyArea(display, window, pixmap, gc, 10, 11, 7, 8, 20, 15);
    ExpectBox(pixmap, 20, 15, 7, 8, 0xABCDEF, 0x123456);
    FreePixmap(pixmap);
    Eval("destroy .copy");
}

TEST_F(Copies, EmptyAndMissingDrawablesCopyNothing)
{
    Pixmap pixmap = NewPixmap(10, 10, 0x111111);

    XCopyArea(display, None, pixmap, gc, 0, 0, 5, 5, 0, 0);
    XCopyArea(display, pixmap, None, gc, 0, 0, 5, 5, 0, 0);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 0, 5, 1, 1);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, (unsigned) -1,
	(unsigned) -1, 1, 1);
    XCopyArea(display, pixmap, pixmap, gc, -100, -100, 5, 5, 1, 1);
    XCopyArea(display, pixmap, pixmap, gc, 0, 0, 5, 5, 30000, -30000);
    EXPECT_EQ(Pel(pixmap, 0, 0), 0x111111u);
    FreePixmap(pixmap);
}
