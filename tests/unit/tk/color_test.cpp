// Colours: names and "#" values, allocation in palettes, the port's widget
// defaults, and the colormap windows of a toplevel.

#include "tkfixture.h"

#include <vector>

// Checks colour lookup and allocation by calling the Xlib entry points and the port's own
// functions directly, and by reading the port's records afterwards. The lookups are tables of
// inputs and expected results. The toplevel test is a chain: each step starts from the colormap
// list that the step before left. The Palette tests allocate and free in a private colormap and
// follow its size and reference counts; they are skipped on a device without a palette manager.
class Colour : public TkLayer {};

TEST_F(Colour, NamesAndValues)
{
    struct Case {
	const char *spec;
	// Names match in any case, with or without the single space, but not with two. After "#" come
	// 3, 6, 9 or 12 hex digits; 8 digits, no digits, letters beyond f and the empty string are
	// refused.
	Status known;
	unsigned long pixel;
	// Each channel keeps 8 bits, in its high byte. Longer groups are cut: #123456789 splits into
	// 123, 456 and 789, which give 0x12, 0x45 and 0x78. A single digit is padded with 0 and not
	// repeated, so #fff is 0xF0F0F0, not white.
	unsigned short red, green, blue;
    } cases[] = {
	{"NAVY Blue", 1, 0x000080, 0, 0, 0x8000},
	{"navy blue", 1, 0x000080, 0, 0, 0x8000},
	{"NavyBlue", 1, 0x000080, 0, 0, 0x8000},
	{"navy  blue", 0, 0, 0, 0, 0},
	{"gray", 1, 0xBEBEBE, 0xBE00, 0xBE00, 0xBE00},
	{"green", 1, 0x00FF00, 0, 0xFF00, 0},
	{"#fff", 1, 0xF0F0F0, 0xF000, 0xF000, 0xF000},
	{"#123456", 1, 0x123456, 0x1200, 0x3400, 0x5600},
	{"#123456789", 1, 0x124578, 0x1200, 0x4500, 0x7800},
	{"#ffffffffffff", 1, 0xFFFFFF, 0xFF00, 0xFF00, 0xFF00},
	{"#12345678", 0, 0, 0, 0, 0},
	{"#", 0, 0, 0, 0, 0},
	{"#xyz", 0, 0, 0, 0, 0},
	{"", 0, 0, 0, 0, 0},
	{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
	XColor color = {};

	EXPECT_EQ(XParseColor(TheDisplay(), None, c.spec, &color), c.known)
		<< c.spec;
	if (c.known) {
	    EXPECT_EQ(color.pixel, c.pixel) << c.spec;
	    EXPECT_EQ(color.red, c.red) << c.spec;
	    EXPECT_EQ(color.green, c.green) << c.spec;
	    EXPECT_EQ(color.blue, c.blue) << c.spec;
	}
    }
}

TEST_F(Colour, SystemColourNames)
{
    XColor color = {};

    ASSERT_EQ(XParseColor(TheDisplay(), None, "systembuttonface", &color), 1);
    // The expected value is asked of PM at run time, since system colours depend on the user's
    // settings.
    EXPECT_EQ(color.pixel,
	    (unsigned long) WinQuerySysColor(HWND_DESKTOP, SYSCLR_BUTTONMIDDLE, 0));
    ASSERT_EQ(XParseColor(TheDisplay(), None, "SystemInactiveCaptionText",
	    &color), 1);
    EXPECT_EQ(color.pixel, (unsigned long) WinQuerySysColor(HWND_DESKTOP,
	    SYSCLR_INACTIVETITLETEXTBGND, 0));
}

TEST_F(Colour, NamedAllocationKeepsTheDatabaseColour)
{
    Display *display = TheDisplay();
    Colormap colormap = DefaultColormap(display, DefaultScreen(display));
    XColor screen = {}, exact = {};

    // Only names are allocated here: a "#" value gives 0, although XParseColor() accepts it.
    EXPECT_EQ(XAllocNamedColor(display, colormap, "#123456", &screen, &exact),
	    0);
    ASSERT_EQ(XAllocNamedColor(display, colormap, "maroon", &screen, &exact),
	    1);
    EXPECT_EQ(screen.pixel, 0xB03060u);
    EXPECT_EQ(screen.red, 0xB000);
    EXPECT_EQ(TkOS2GetSystemPalette(), NULLHANDLE);
}

TEST_F(Colour, DefaultsOfMonochromeDisplays)
{
    struct Case {
	// A null pointer stands for no default at all, which differs from an empty string, a default
	// in its own right. "Butto" makes sure that the beginning of a class name does not match.
	const char *className, *dbName, *colour, *mono;
    } cases[] = {
	{"Button", "background", "SystemButtonFace", "White"},
	{"Button", "activeBackground", "SystemButtonHighlight", "Black"},
	{"Menu", "disabledForeground", "SystemDisabledText", ""},
	{"Listbox", "selectBackground", "SystemHighlight", "Black"},
	{"Text", "selectForeground", "SystemHighlightText", "White"},
	{"Scale", "troughColor", "SystemScrollbar", "White"},
	{"Frame", "highlightBackground", "SystemButtonFace", "SystemButtonFace"},
	{"Label", "activeBackground", nullptr, nullptr},
	{"Menu", "highlightBackground", nullptr, nullptr},
	{"Butto", "background", nullptr, nullptr},
	{"Spinbox", "background", nullptr, nullptr},
	{"", "background", nullptr, nullptr},
    };
    for (const Case &c : cases) {
	const char *colour = TkOS2GetDefaultOption(c.className, c.dbName,
		TKOS2_COLOR_DISPLAY);
	const char *mono = TkOS2GetDefaultOption(c.className, c.dbName,
		TKOS2_MONOCHROME_DISPLAY);

	// EXPECT_STREQ takes null pointers: two of them are equal, and null differs from "".
	EXPECT_STREQ(colour, c.colour) << c.className << " " << c.dbName;
	EXPECT_STREQ(mono, c.mono) << c.className << " " << c.dbName;
    }
}

TEST_F(Colour, ColormapWindowsOfAToplevel)
{
    ASSERT_EQ(Eval("toplevel .cmaps; frame .cmaps.a -colormap new;"
	    " frame .cmaps.b -colormap new; pack .cmaps.a .cmaps.b; update"), "");
    TkWindow *topPtr = (TkWindow *) Win(".cmaps");
    TkWindow *aPtr = (TkWindow *) Win(".cmaps.a");
    TkWindow *bPtr = (TkWindow *) Win(".cmaps.b");
    struct TkWmInfo *wmPtr = topPtr->wmInfoPtr;

    // Each frame with a colormap of its own is followed by the toplevel, so two frames make four
    // entries and the toplevel stands there twice.
    ASSERT_EQ(wmPtr->cmapCount, 4);
    EXPECT_EQ(wmPtr->cmapList[0], aPtr);
    EXPECT_EQ(wmPtr->cmapList[1], topPtr);
    EXPECT_EQ(wmPtr->cmapList[2], bPtr);
    EXPECT_EQ(wmPtr->cmapList[3], topPtr);

    // A window already in the list is not added again.
    TkWmAddToColormapWindows(bPtr);
    EXPECT_EQ(wmPtr->cmapCount, 4);

    ASSERT_EQ(Eval("destroy .cmaps.a"), "");
    // Only the destroyed frame's entry goes; the others move down one place and keep their order.
    ASSERT_EQ(wmPtr->cmapCount, 3);
    EXPECT_EQ(wmPtr->cmapList[0], topPtr);
    EXPECT_EQ(wmPtr->cmapList[1], bPtr);

    // A list set explicitly is not extended, and reports without the
    // toplevel appended to it.
    TkWindow **windows = (TkWindow **) ckalloc(sizeof(TkWindow *));
    windows[0] = bPtr;
    TkOS2WmSetColormapWindows(topPtr, windows, 1);
    ASSERT_EQ(Eval("frame .cmaps.c -colormap new; pack .cmaps.c; update"), "");
    TkWindow **reported;
    ASSERT_EQ(TkOS2WmGetColormapWindows(topPtr, &reported), 1);
    EXPECT_EQ(reported[0], bPtr);
    // The count includes the toplevel appended to the explicit list, hence 2 here against the 1
    // reported.
    EXPECT_EQ(wmPtr->cmapCount, 2);

    // Destroyed windows leave it; the toplevel's frame (or its window)
    // installs them.
    ASSERT_EQ(Eval("destroy .cmaps.b"), "");
    EXPECT_EQ(TkOS2WmGetColormapWindows(topPtr, &reported), 0);
    EXPECT_EQ(wmPtr->cmapCount, 1);
    HWND handle = ((TkOS2Drawable *) topPtr->window)->window.handle;
    // The toplevel's own window is a child of its PM frame; both handles have to lead to the same
    // colormap list.
    HWND frame = WinQueryWindow(handle, QW_PARENT);
    TkOS2Drawable *frameRecord = TkOS2GetDrawableFromHandle(frame);
    ASSERT_NE(frameRecord, nullptr);
    EXPECT_EQ(frameRecord->type, TKOS2_FRAME);
    EXPECT_EQ(TkOS2WmInstallColormaps(frame, WM_REALIZEPALETTE, 0), 1);
    EXPECT_EQ(TkOS2WmInstallColormaps(handle, WM_REALIZEPALETTE, 0), 1);
    ASSERT_EQ(Eval("destroy .cmaps"), "");
}

// The palette of a colormap on a palette-manager display (OS2_DEPTH=8).
class Palette : public TkLayer {
protected:
    void SetUp() override
    {
	if (!(aDevCaps[CAPS_ADDITIONAL_GRAPHICS] & CAPS_PALETTE_MANAGER)) {
	    // GTEST_SKIP returns from SetUp(), but TearDown() still runs; colormap is None then and
	    // nothing is freed.
	    GTEST_SKIP() << "no palette manager";
	}
	colormap = XCreateColormap(TheDisplay(), None, nullptr, AllocNone);
	// In this port a Colormap is the address of its record, so the cast gives access to the size
	// and counts.
	cmapPtr = (TkOS2Colormap *) colormap;
    }
    void TearDown() override
    {
	if (colormap != None) {
	    XFreeColormap(TheDisplay(), colormap);
	}
    }
    // Spreads 0xRRGGBB over the 16-bit channels, each byte in the high half: 0x102030 becomes
    // 0x1000, 0x2000 and 0x3000. On return the colour holds the pixel allocated.
    Status Alloc(unsigned rgb, XColor *colorPtr)
    {
	*colorPtr = {};
	colorPtr->red = (unsigned short) (((rgb >> 16) & 0xFF) << 8);
	colorPtr->green = (unsigned short) (((rgb >> 8) & 0xFF) << 8);
	colorPtr->blue = (unsigned short) ((rgb & 0xFF) << 8);
	return XAllocColor(TheDisplay(), colormap, colorPtr);
    }
    uintptr_t Count(unsigned long pixel)
    {
	// The table is keyed by the pixel itself, cast to a pointer, and the count is stored in the
	// value's place. A pixel without an entry counts as 0.
	Tcl_HashEntry *entryPtr = Tcl_FindHashEntry(&cmapPtr->refCounts,
		(char *) (uintptr_t) pixel);
	return entryPtr == nullptr ? 0 : (uintptr_t) Tcl_GetHashValue(entryPtr);
    }

    Colormap colormap = None;
    TkOS2Colormap *cmapPtr = nullptr;
};

TEST_F(Palette, SameColourSamePixelCounted)
{
    XColor first, again;

    ASSERT_EQ(Alloc(0x102030, &first), 1);
    // The pixel is an index into the palette, not an RGB value, so the first colour gets 0.
    EXPECT_EQ(first.pixel, 0u);
    ASSERT_EQ(Alloc(0x102030, &again), 1);
    EXPECT_EQ(again.pixel, 0u);
    EXPECT_EQ(Count(0), 2u);
    XFreeColors(TheDisplay(), colormap, &first.pixel, 1, 0);
    EXPECT_EQ(Count(0), 1u);
    EXPECT_EQ(cmapPtr->size, 1u);
    XFreeColors(TheDisplay(), colormap, &again.pixel, 1, 0);
    EXPECT_EQ(Count(0), 0u);
    EXPECT_EQ(cmapPtr->size, 0u);
}

TEST_F(Palette, FullPaletteSharesItsNearestEntry)
{
    LONG entries = aDevCaps[CAPS_COLOR_INDEX];
    std::vector<unsigned long> pixels;
    XColor color;

    for (LONG i = 0; i < entries; i++) {
	// The colours must differ, or two would share an entry and the palette would not fill: i = 0,
	// 1, 2 give 0x000001, 0x008081, 0x010101.
	ASSERT_EQ(Alloc((unsigned) (i * 0x010101 / 2) | 0x000001, &color), 1);
	pixels.push_back(color.pixel);
    }
    ASSERT_EQ((LONG) cmapPtr->size, entries);

    // Nearest to 0x000002 is the first entry, 0x000001.
    ASSERT_EQ(Alloc(0x000002, &color), 1);
    EXPECT_EQ(color.pixel, pixels[0]);
    // The colour comes back as the entry's own, blue 0x01, not as the 0x02 asked for.
    EXPECT_EQ(color.blue, 0x0100);
    EXPECT_EQ(Count(pixels[0]), 2u);

    // Freed like any other: the entry stays for its first owner.
    XFreeColors(TheDisplay(), colormap, &color.pixel, 1, 0);
    EXPECT_EQ(Count(pixels[0]), 1u);

    // An entry given back in the middle is taken for the next new colour.
    XFreeColors(TheDisplay(), colormap, &pixels[10], 1, 0);
    ASSERT_EQ(Alloc(0xABCDEF, &color), 1);
    EXPECT_EQ(color.pixel, pixels[10]);
    EXPECT_EQ(Count(pixels[10]), 1u);

    // pixels[10] now stands for 0xABCDEF, so one free per pixel gives back the last reference of
    // each entry.
    for (unsigned long pixel : pixels) {
	XFreeColors(TheDisplay(), colormap, &pixel, 1, 0);
    }
    EXPECT_EQ(cmapPtr->size, 0u);
}
