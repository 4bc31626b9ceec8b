// The Xlib calls without effect, and the key names.

#include "tkfixture.h"

// Success with type None is how X reports a property that does not exist, so storing one first and
// reading it back this way shows that nothing is kept.
TEST(Stubs, EveryPropertyReadsAsAbsent)
{
    unsigned char value[] = "x";
    // The outputs start with other values than the ones expected, so the checks prove that the
    // call writes them.
    Atom type = 1;
    int format = 1;
    unsigned long items = 1, after = 1;
    unsigned char *data = value;

    XChangeProperty(nullptr, 1, 2, XA_STRING, 8, PropModeReplace, value, 1);
    EXPECT_EQ(XGetWindowProperty(nullptr, 1, 2, 0, 100, False, AnyPropertyType,
	&type, &format, &items, &after, &data), Success);
    EXPECT_EQ(type, None);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(items, 0u);
    EXPECT_EQ(after, 0u);
    EXPECT_EQ(data, nullptr);
}

static int
Handler(Display *, XErrorEvent *)
{
    return 0;
}

TEST(Stubs, FixedAnswers)
{
    EXPECT_EQ(XSetErrorHandler(Handler), nullptr);
    // Had the first call stored Handler, this one would return it as the previous handler.
    EXPECT_EQ(XSetErrorHandler(Handler), nullptr);
    EXPECT_EQ(XCreateGlyphCursor(nullptr, 1, 1, 0, 0, nullptr, nullptr), 1u);
    // Other fonts and characters yield the same nonzero id, so the arguments play no part in it.
    EXPECT_EQ(XCreateGlyphCursor(nullptr, 2, 2, 5, 5, nullptr, nullptr), 1u);
    EXPECT_EQ(XRootWindow(nullptr, 0), None);
    EXPECT_EQ(XGContextFromGC(nullptr), 0u);
    EXPECT_EQ(XGetAtomName(nullptr, 70), nullptr);
    EXPECT_EQ(XCreateIC(nullptr, NULL), nullptr);
    EXPECT_EQ(XFilterEvent(nullptr, None), False);
    EXPECT_EQ(XLookupColor(nullptr, None, "red", nullptr, nullptr), 0);
    EXPECT_EQ(XListHosts(nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(Tk_GetUserInactiveTime(nullptr), -1);

    // A working XQueryColors would replace the red, green and blue of the entry with those of its
    // pixel; red staying 1 shows that it is not overwritten.
    XColor color = {0x12, 1, 2, 3, 0, 0};
    XQueryColors(nullptr, None, &color, 1);
    EXPECT_EQ(color.pixel, 0x12u);
    EXPECT_EQ(color.red, 1);
}

// U with hex digits maps to 0x1000000 plus the code, so U20AC gives 0x10020AC, while a lone U is
// the letter and Uxyz is no keysym.
TEST(Keys, NamesAndKeysyms)
{
    struct Case {
	const char *name;
	KeySym keysym;
	// The name the reverse lookup picks, which need not be the one looked up: 0xff0d and Return
	// share a keysym that reads back as Return. Null skips the reverse lookup.
	const char *back;
    } cases[] = {
	{"a", 0x61, "a"},
	{"A", 0x41, "A"},
	{"space", 0x20, "space"},
	{"Return", 0xFF0D, "Return"},
	{"F1", 0xFFBE, "F1"},
	{"Control_L", 0xFFE3, "Control_L"},
	{"adiaeresis", 0xE4, "adiaeresis"},
	{"\xc3\xa4", 0xE4, "adiaeresis"},
	{"U20AC", 0x10020AC, "U20AC"},
	{"U", 0x55, "U"},
	{"U263A", 0x100263A, "U263A"},
	{"0xff0d", 0xFF0D, "Return"},
	{"Nonsense", NoSymbol, nullptr},
	{"", NoSymbol, nullptr},
	{"Uxyz", NoSymbol, nullptr},
    };
    for (const Case &c : cases) {
	EXPECT_EQ(XStringToKeysym(c.name), c.keysym) << c.name;
	if (c.back) {
	    EXPECT_STREQ(XKeysymToString(c.keysym), c.back) << c.name;
	}
    }
    EXPECT_EQ(XKeysymToString(0x7FFFFFFF), nullptr);
}
