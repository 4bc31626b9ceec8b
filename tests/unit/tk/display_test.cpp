// The display: its name, the one Display with its Screen and Visual,
// atoms, visual lookup, the server's description, and the search for
// tk.tcl.

#include "tkfixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

// The first atoms of a fresh display (when no test has opened it yet).
TEST(FreshDisplay, AtomsFollowThePredefinedOnes)
{
    // Each XInternAtom call uses up a number, so the exact values 69 and 70 hold only if nothing
    // in this process has opened the display and made atoms before.
    if (TkOS2GetDisplay() != nullptr) {
	GTEST_SKIP() << "the display is open already";
    }
    NewInterpreter();
    Display *display = XOpenDisplay("PM:0");
    ASSERT_NE(display, nullptr);
    // X predefines the atoms 1 to 68, so the first new one is 69. Asking again for the same name,
    // even with only_if_exists set to True, gives 70: no lookup by name takes place.
    EXPECT_EQ(XInternAtom(display, "NAME", False), 69u);
    EXPECT_EQ(XInternAtom(display, "NAME", True), 70u);
}

class Display_ : public TkLayer {};

TEST_F(Display_, DefaultScreenName)
{
    // A non-empty given name wins over DISPLAY. NULL or "" falls back to DISPLAY, and "PM:0" comes
    // in when that is unset. A DISPLAY that is set but empty counts as set, so "" with "" gives
    // "".
    struct Case {
	const char *given;
	const char *display;	// nullptr: DISPLAY unset
	const char *expected;
    } cases[] = {
	{nullptr, nullptr, "PM:0"},
	{"", nullptr, "PM:0"},
	{"", "", ""},
	{nullptr, "host:1", "host:1"},
	{"PM:0", "host:1", "PM:0"},
    };
    for (const Case &c : cases) {
	if (c.display) {
	    setenv("DISPLAY", c.display, 1);
	} else {
	    unsetenv("DISPLAY");
	}
	EXPECT_STREQ(TkGetDefaultScreenName(interp, c.given), c.expected)
	    << (c.given ? c.given : "NULL") << " / "
	    << (c.display ? c.display : "unset");
    }
    // The environment belongs to the whole process, so the last case's value must not reach later
    // tests.
    unsetenv("DISPLAY");
}

TEST_F(Display_, SameNameGivesTheSameDisplay)
{
    Display *display = TheDisplay();
    // The handle is taken before the second open, so the lookup below also shows that opening
    // again leaves the mapping from handles to drawables intact.
    HWND top = Record(".")->window.handle;

    EXPECT_EQ(XOpenDisplay(DisplayString(display)), display);
    EXPECT_EQ(TkOS2GetDrawableFromHandle(top), Record("."));
}

TEST_F(Display_, AnotherNameEndsTheProcess)
{
    // The call runs in a child process, which has to exit with code 1 and print the message. The
    // display of this process stays usable for later tests.
    EXPECT_EXIT(XOpenDisplay("elsewhere:0"), testing::ExitedWithCode(1),
	"XOpenDisplay: tried to open multiple displays");
}

TEST_F(Display_, ScreenAndVisualOfTheDefaultDisplay)
{
    Display *display = TheDisplay();
    Screen *screen = DefaultScreenOfDisplay(display);
    Visual *visual = DefaultVisual(display, 0);
    // The X window id is really a pointer to a TkOS2Drawable, hence the cast before its fields are
    // read.
    TkOS2Drawable *root = (TkOS2Drawable *) RootWindow(display, 0);

    EXPECT_EQ(ScreenCount(display), 1);
    EXPECT_EQ(DefaultScreen(display), 0);
    EXPECT_EQ(screen->display, display);
    EXPECT_EQ(screen->width, 1024);
    EXPECT_EQ(screen->height, 768);
    // The sizes in millimetres fit 96 pels per inch with the fraction dropped: 1024 * 25.4 / 96 =
    // 270.9 gives 270, and 768 * 25.4 / 96 = 203.2 gives 203.
    EXPECT_EQ(screen->mwidth, 270);
    EXPECT_EQ(screen->mheight, 203);
    EXPECT_EQ(screen->root_depth, 24);
    EXPECT_EQ(screen->white_pixel, 0xFFFFFFu);
    EXPECT_EQ(screen->black_pixel, 0u);
    EXPECT_NE(screen->cmap, None);
    EXPECT_EQ(root->type, TKOS2_WINDOW);
    EXPECT_EQ(root->window.handle, HWND_DESKTOP);
    EXPECT_EQ(root->window.winPtr, nullptr);
    EXPECT_EQ(visual->c_class, TrueColor);
    EXPECT_EQ(visual->map_entries, 256);
    EXPECT_EQ(visual->bits_per_rgb, 24);
    EXPECT_EQ(visual->red_mask, 0xFFu);
    EXPECT_EQ(visual->green_mask, 0xFF00u);
    EXPECT_EQ(visual->blue_mask, 0xFF0000u);
}

TEST_F(Display_, AtomsAreNewOnEveryCall)
{
    // The numbers are compared with each other, not with constants, because earlier tests may have
    // made atoms already.
    Atom a = XInternAtom(TheDisplay(), "SAME", False);
    Atom b = XInternAtom(TheDisplay(), "SAME", False);

    EXPECT_GT(a, 68u);
    EXPECT_EQ(b, a + 1);
}

TEST_F(Display_, VisualInfoMatchesTheTemplate)
{
    // With a mask of 0 the template's fields are ignored, so a zeroed one matches the single
    // visual. The count starts at -1 to show whether the call writes it.
    XVisualInfo templ = {};
    int count = -1;
    XVisualInfo *info = XGetVisualInfo(TheDisplay(), 0, &templ, &count);

    ASSERT_NE(info, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(info->visual, DefaultVisual(TheDisplay(), 0));
    EXPECT_EQ(info->depth, 24);
    EXPECT_EQ(info->colormap_size, 256);
    EXPECT_EQ(XVisualIDFromVisual(info->visual), info->visualid);
    XFree(info);

    // Without a match the result is null and count keeps its old value, so callers must test the
    // pointer and not the count.
    templ.c_class = PseudoColor;
    count = -1;
    EXPECT_EQ(XGetVisualInfo(TheDisplay(), VisualClassMask, &templ, &count),
	nullptr);
    EXPECT_EQ(count, -1);

    templ.c_class = TrueColor;
    templ.depth = 24;
    info = XGetVisualInfo(TheDisplay(), VisualClassMask | VisualDepthMask,
	&templ, &count);
    EXPECT_NE(info, nullptr);
    XFree(info);
}

TEST_F(Display_, ServerNamesTheSystemVersion)
{
    // The part after the point decides: 30 becomes 3.0 and 45 becomes 4.5, but 10 is printed whole
    // as 1.10, and 0 gives 0.0.
    struct Case {
	const char *version;
	const char *expected;
    } cases[] = {
	{"20.30", "OS/2 3.0"},
	{"20.40", "OS/2 4.0"},
	{"20.45", "OS/2 4.5"},
	{"20.10", "OS/2 1.10"},
	{"20.0", "OS/2 0.0"},
    };
    for (const Case &c : cases) {
	setenv("OS2_VERSION", c.version, 1);
	// Clearing the result keeps the text of the previous case out of this comparison.
	Tcl_ResetResult(interp);
	TkGetServerInfo(interp, Tk_MainWindow(interp));
	EXPECT_STREQ(Tcl_GetStringResult(interp), c.expected) << c.version;
    }
    // With the variable gone, the version falls back to 4.0.
    unsetenv("OS2_VERSION");
    EXPECT_EQ(Eval("winfo server ."), "OS/2 4.0");
}

// tk.tcl found nowhere: Tk_Init fails with the search's message.  Run in a
// child process, whose executable and directory are made to lead nowhere.
static void
StartWithoutLibrary(
    const char *presetLibrary)
{
    // TK_LIBRARY supplies the first directory of the search, and the executable's made-up path
    // supplies /nonexistent/lib/tk8.6. The parentheses around Tcl_FindExecutable keep a
    // function-like macro of that name, if there is one, from expanding.
    setenv("TK_LIBRARY", "/nowhere", 1);
    (Tcl_FindExecutable)("/nonexistent/bin/prog");
    Tcl_Interp *child = NewInterpreter();
    Tcl_Init(child);
    // Two nested levels are made because the expected list has entries one and two levels above
    // the current directory: tk-nolib/a/library and tk-nolib/tk8.6/library.
    if (Tcl_Eval(child, "file mkdir tk-nolib/a/b; cd tk-nolib/a/b") != TCL_OK) {
	// The codes 2 and 3 tell a failed setup from a Tk that started, while the parent accepts only
	// 0. _exit leaves without running the exit handlers inherited from the test program.
	_exit(2);
    }
    if (presetLibrary) {
	Tcl_SetVar(child, "tk_library", presetLibrary, TCL_GLOBAL_ONLY);
    }
    if (Tk_Init(child) == TCL_OK) {
	fprintf(stderr, "Tk started");
	_exit(3);
    }
    // The bars separate the message from the final tk_library, so that one pattern can check both.
    // The variable is left at the last directory tried.
    fprintf(stderr, "%s|%s|", Tcl_GetStringResult(child),
	Tcl_GetVar(child, "tk_library", TCL_GLOBAL_ONLY));
    _exit(0);
}

// The directory the search derives from Tcl's own library (lib/tk8.6 beside
// it), as a regular expression.
static std::string
LibraryBesideTcl(
    Tcl_Interp *interp)
{
    // If Tcl's library were /usr/lib/tcl8.6, this would give /usr/lib/lib/tk8.6.
    if (Tcl_Eval(interp, "file join [file dirname [info library]] lib tk8.6")
	    != TCL_OK) {
	return "?";
    }
    std::string quoted;
    for (const char *p = Tcl_GetStringResult(interp); *p; p++) {
	// Path characters that mean something in a regular expression get a backslash, so tk8.6
	// becomes tk8\.6. The loop ends before the terminating zero, which strchr would otherwise find
	// as well.
	if (strchr(".[]()*+?{}|^$\\", *p)) {
	    quoted += '\\';
	}
	quoted += *p;
    }
    return quoted;
}

TEST_F(Display_, TkLibraryNowhere)
{
    // Without a preset tk_library the second place in the list is ".". The [^\n]* parts stand for
    // the directory the tests happen to run in.
    EXPECT_EXIT(StartWithoutLibrary(nullptr), testing::ExitedWithCode(0),
	"^Can't find a usable tk\\.tcl in the following directories: \n"
	"    /nowhere \\. " + LibraryBesideTcl(interp) +
	" /nonexistent/lib/tk8\\.6 "
	"[^\n]*/tk-nolib/tk8\\.6/library [^\n]*/tk-nolib/a/library\n"
	"This probably means that Tk wasn't installed properly\\.\n"
	"\\|[^|]*/tk-nolib/a/library\\|$");
}

TEST_F(Display_, TkLibraryPresetIsSearchedSecond)
{
    // The pattern has no anchors, as only the start of the list matters here: the preset takes the
    // place that "." has without one.
    EXPECT_EXIT(StartWithoutLibrary("/preset"), testing::ExitedWithCode(0),
	"    /nowhere /preset " + LibraryBesideTcl(interp) + " ");
}
