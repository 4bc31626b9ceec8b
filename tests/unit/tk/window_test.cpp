// Drawables: the PM window of each Tk window, map and visibility events,
// destruction in either order, stacking, heights, pixmaps, and what the
// drawing calls leave in a pixmap.

#include "tkfixture.h"

#include <algorithm>
#include <vector>

// The main window outlives each test, so a test destroys the widgets it made; one left behind
// would take up its name and its place in the next.
class Windows : public TkLayer {
protected:
    void SetUp() override
    {
	ASSERT_EQ(Eval(". configure -width 300 -height 300; update"), "");
    }

    // The position is in PM terms: the lower left corner, counted upward from the bottom of the
    // parent.
    static SWP Pos(HWND hwnd)
    {
	SWP swp = {};
	WinQueryWindowPos(hwnd, &swp);
	return swp;
    }
};

TEST_F(Windows, ChildIsFlippedWithinItsParent)
{
    ASSERT_EQ(Eval("frame .p; place .p -x 0 -y 0 -width 100 -height 200;"
	"frame .p.c; place .p.c -x 3 -y 10 -width 20 -height 40; update"), "");
    TkOS2Drawable *child = Record(".p.c");
    SWP swp = Pos(child->window.handle);

    EXPECT_EQ(child->type, TKOS2_WINDOW);
    EXPECT_EQ(child->window.winPtr, (TkWindow *) Win(".p.c"));
    EXPECT_EQ(WinQueryWindow(child->window.handle, QW_PARENT),
	Record(".p")->window.handle);
    EXPECT_EQ(swp.x, 3);
    // Tk's y is the gap above the child, PM's the gap below it: 200 - 10 - 40 = 150.
    EXPECT_EQ(swp.y, 150);
    EXPECT_EQ(swp.cx, 20);
    EXPECT_EQ(swp.cy, 40);
    EXPECT_EQ(TkOS2GetDrawableFromHandle(child->window.handle), child);
    EXPECT_EQ(WinQueryWindowPtr(child->window.handle, QWL_USER), child);
    Eval("destroy .p");
}

TEST_F(Windows, ChildrenKeepTheirPlaceWhenTheParentGrows)
{
    ASSERT_EQ(Eval("frame .p; place .p -x 0 -y 0 -width 100 -height 50;"
	"frame .p.c; place .p.c -x 0 -y 5 -width 10 -height 10; update;"
	"place .p -height 80; update"), "");
    // PM keeps a child's distance from the bottom when its parent grows, whereas Tk wants the
    // distance from the top kept. So y has to go from 50 - 5 - 10 = 35 to 65.
    EXPECT_EQ(Pos(Record(".p.c")->window.handle).y, 80 - 5 - 10);
    Eval("destroy .p");
}

struct SeenEvent {
    int type;
    Window window;
    // Kept to tell whether several events stem from the same request.
    unsigned long serial;
};

// Map, unmap and visibility events of the windows being watched.
struct Watch {
    // Events of windows not listed here are dropped, so that other widgets do not upset the
    // counts.
    std::vector<Window> windows;
    std::vector<SeenEvent> seen;
};

static int
RecordEvent(
    ClientData clientData,
    XEvent *eventPtr)
{
    Watch *watch = (Watch *) clientData;

    if ((eventPtr->type == MapNotify || eventPtr->type == VisibilityNotify
	    || eventPtr->type == UnmapNotify)
	    && std::find(watch->windows.begin(), watch->windows.end(),
		eventPtr->xany.window) != watch->windows.end()) {
	watch->seen.push_back(
	    {eventPtr->type, eventPtr->xany.window, eventPtr->xany.serial});
    }
    // Zero lets Tk go on with the event; any other value would end its handling here, before Tk's
    // own handlers and bindings see it.
    return 0;
}

// Handles window events until none is ready, without waiting. Timers and idle callbacks are left
// pending, so only what the call under test queued is worked off.
static void
Flush()
{
    while (Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_DONT_WAIT)) {
    }
}

// Generic Tk reports the map and unmap of windows inside a toplevel
// itself; the layer adds those of toplevels and the visibility events.
TEST_F(Windows, MapReportsVisibilityOnceViewable)
{
    Watch watch;
    std::vector<SeenEvent> &seen = watch.seen;
    ASSERT_EQ(Eval("toplevel .t; wm withdraw .t;"
	"frame .t.c -width 10 -height 10; update"), "");
    // The frame is not managed and its toplevel is withdrawn, so it may have no window yet. Record
    // makes it exist before the id is read.
    Window child = Record(".t.c") ? Tk_WindowId(Win(".t.c")) : None;
    Window top = Tk_WindowId(Win(".t"));

    ASSERT_FALSE(Tk_IsMapped(Win(".t")));
    watch.windows = {top, child};
    Tk_CreateGenericHandler(RecordEvent, &watch);
    XMapWindow(TheDisplay(), child);
    Flush();
    // The child is flagged as mapped at once, but under an unmapped toplevel it is not viewable,
    // so no visibility event may come yet.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(Tk_IsMapped(Win(".t.c")));

    XMapWindow(TheDisplay(), top);
    Flush();
    // The handler holds a pointer to a local variable, so it has to go before the test returns,
    // and a failing ASSERT below returns early.
    Tk_DeleteGenericHandler(RecordEvent, &watch);
    // Mapping the toplevel makes both windows viewable: its MapNotify comes first, then visibility
    // from the parent down. All three carry one serial, since a single request caused them.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, MapNotify);
    EXPECT_EQ(seen[0].window, top);
    EXPECT_EQ(seen[1].type, VisibilityNotify);
    EXPECT_EQ(seen[1].window, top);
    EXPECT_EQ(seen[2].type, VisibilityNotify);
    EXPECT_EQ(seen[2].window, child);
    EXPECT_EQ(seen[1].serial, seen[0].serial);
    EXPECT_EQ(seen[2].serial, seen[0].serial);
    Eval("destroy .t");
}

TEST_F(Windows, UnmapHidesAndReports)
{
    Watch watch;
    std::vector<SeenEvent> &seen = watch.seen;
    ASSERT_EQ(Eval("frame .u -width 10 -height 10; pack .u; update"), "");
    HWND hwnd = Record(".u")->window.handle;

    watch.windows = {Tk_WindowId(Win(".u"))};
    Tk_CreateGenericHandler(RecordEvent, &watch);
    Tk_UnmapWindow(Win(".u"));
    Flush();
    Tk_DeleteGenericHandler(RecordEvent, &watch);
    EXPECT_FALSE(WinIsWindowVisible(hwnd));
    EXPECT_FALSE(Tk_IsMapped(Win(".u")));
    // Generic Tk already reports this unmap, so a second event would mean that the layer reports
    // it as well.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, UnmapNotify);
    Eval("destroy .u");
}

TEST_F(Windows, ChildrenGoWithTheirParent)
{
    ASSERT_EQ(Eval("frame .q -width 40 -height 40; pack .q;"
	"frame .q.c -width 10 -height 10; pack .q.c;"
	"frame .q.c.d -width 5 -height 5; pack .q.c.d; update"), "");
    // The handles are read while the widgets exist, since their path names no longer resolve after
    // the destroy.
    HWND parent = Record(".q")->window.handle;
    HWND child = Record(".q.c")->window.handle;
    HWND grandchild = Record(".q.c.d")->window.handle;

    ASSERT_EQ(Eval("destroy .q; update"), "");
    EXPECT_FALSE(WinIsWindow(hab, parent));
    EXPECT_FALSE(WinIsWindow(hab, child));
    EXPECT_FALSE(WinIsWindow(hab, grandchild));
    // The lookup by handle has to forget the descendants too, though only .q was named in the
    // destroy; otherwise an old handle would still lead to a record.
    EXPECT_EQ(TkOS2GetDrawableFromHandle(child), nullptr);
    EXPECT_EQ(TkOS2GetDrawableFromHandle(grandchild), nullptr);
}

TEST_F(Windows, ToplevelWhosePMWindowIsGoneAlready)
{
    ASSERT_EQ(Eval("toplevel .g -width 20 -height 20; update"), "");
    TkOS2Drawable *record = Record(".g");
    HWND hwnd = record->window.handle;

    WinDestroyWindow(hwnd);
    // The record outlives its PM window because Tk still knows .g. Only the handle is cleared and
    // the lookup entry dropped, and the later destroy has to cope with a toplevel in that state.
    EXPECT_EQ(record->window.handle, NULLHANDLE);
    EXPECT_EQ(record->window.winPtr, (TkWindow *) Win(".g"));
    EXPECT_EQ(TkOS2GetDrawableFromHandle(hwnd), nullptr);
    EXPECT_EQ(Eval("destroy .g; update; winfo exists .g"), "0");
}

TEST_F(Windows, StackingAboveASiblingOrAtTheBottom)
{
    ASSERT_EQ(Eval("foreach w {.s1 .s2 .s3} {frame $w -width 5 -height 5;"
	"pack $w}; update"), "");
    HWND h1 = Record(".s1")->window.handle;
    HWND h3 = Record(".s3")->window.handle;
    HWND parent = Record(".")->window.handle;
    XWindowChanges changes = {};

    changes.sibling = Tk_WindowId(Win(".s3"));
    changes.stack_mode = Above;
    XConfigureWindow(TheDisplay(), Tk_WindowId(Win(".s1")),
	CWSibling | CWStackMode, &changes);
    // QW_NEXT is the sibling just beneath, so .s1 now lies directly on top of .s3.
    EXPECT_EQ(WinQueryWindow(h1, QW_NEXT), h3);

    // The sibling field still holds .s3, but without CWSibling in the mask it is ignored, and the
    // mode then refers to the whole stack: Below means the bottom, Above the top.
    changes.stack_mode = Below;
    XConfigureWindow(TheDisplay(), Tk_WindowId(Win(".s1")), CWStackMode,
	&changes);
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), h1);

    changes.stack_mode = Above;
    XConfigureWindow(TheDisplay(), Tk_WindowId(Win(".s1")), CWStackMode,
	&changes);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), h1);
    Eval("destroy .s1 .s2 .s3");
}

TEST_F(Windows, HeightsOfPixmapsAndFrames)
{
    Pixmap pixmap = XCreatePixmap(TheDisplay(), Tk_WindowId(Win(".")), 30,
	20, 24);
    ASSERT_NE(pixmap, None);
    EXPECT_EQ(TkOS2WindowHeight((TkOS2Drawable *) pixmap), 20);
    EXPECT_EQ(TkOS2WindowWidth((TkOS2Drawable *) pixmap), 30);
    XFreePixmap(TheDisplay(), pixmap);

    FRAMECDATA data = {sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_SIZEBORDER, 0, 0};
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300,
	200, NULLHANDLE, HWND_TOP, 1, &data, NULL);
    ASSERT_NE(frame, NULLHANDLE);
    // Hand-made Tk records around a real PM frame let the border arithmetic be checked without a
    // toplevel; only the fields set here are filled in.
    TkWindow winPtr = {};
    struct TkWmInfo wm = {};
    wm.exStyle = FCF_TITLEBAR | FCF_SIZEBORDER;
    winPtr.wmInfoPtr = &wm;
    TkOS2Drawable record = {};
    record.window.type = TKOS2_FRAME;
    record.window.handle = frame;
    record.window.winPtr = &winPtr;
    // The result is the inside of the frame: the outer 200 less the title bar and a border at both
    // top and bottom. The width loses two borders but no title bar.
    EXPECT_EQ(TkOS2WindowHeight(&record), 200 - titleBar - 2 * ySizeBorder);
    EXPECT_EQ(TkOS2WindowWidth(&record), 300 - 2 * xSizeBorder);

    // The PM frame keeps the style it was created with, so the changed result shows that the
    // decorations are taken from exStyle. Without a title bar only the two dialog borders come
    // off.
    wm.exStyle = FCF_DLGBORDER;
    EXPECT_EQ(TkOS2WindowHeight(&record), 200 - 2 * yDlgBorder);
    record.window.handle = NULLHANDLE;
    EXPECT_EQ(TkOS2WindowHeight(&record), 0);
    WinDestroyWindow(frame);
}

TEST_F(Windows, RequestsCountedAsTheCallsSay)
{
    unsigned long before = Request();
    // The request is counted even though there is no pixmap to free.
    XFreePixmap(TheDisplay(), None);
    EXPECT_EQ(Request(), before + 1);

    TkOS2Drawable *record = Record(".");
    // A byte copy of the record, compared after the call, shows that setting a background pixel
    // changes nothing in it.
    TkOS2Drawable copy = *record;
    XSetWindowAttributes atts = {};
    atts.background_pixel = 0x123456;
    before = Request();
    XChangeWindowAttributes(TheDisplay(), Tk_WindowId(Win(".")), CWBackPixel,
	&atts);
    EXPECT_EQ(Request(), before);
    EXPECT_EQ(memcmp(&copy, record, sizeof(copy)), 0);
}

// The colour of a pel of a pixmap at X position (x, y).
static LONG
PixmapPel(
    Pixmap pixmap,
    int x,
    int y)
{
    TkOS2Drawable *todPtr = (TkOS2Drawable *) pixmap;
    // X counts rows from the top and GPI from the bottom: in a pixmap 100 high, X row 10 is GPI
    // row 100 - 1 - 10 = 89.
    POINTL point = {x, TkOS2WindowHeight(todPtr) - 1 - y};

    return GpiQueryPel(todPtr->bitmap.hps, &point);
}

TEST_F(Windows, FilledRectangleLandsFlippedInAPixmap)
{
    Display *display = TheDisplay();
    Pixmap pixmap = XCreatePixmap(display, Tk_WindowId(Win(".")), 40, 100,
	24);
    GC gc = XCreateGC(display, pixmap, 0, nullptr);

    XSetForeground(display, gc, 0x000000);
    // X leaves the contents of a new pixmap undefined, so the whole of it is made black before
    // pels outside the rectangle are compared with 0.
    XFillRectangle(display, pixmap, gc, 0, 0, 40, 100);
    XSetForeground(display, gc, 0xFF0000);
    XFillRectangle(display, pixmap, gc, 10, 10, 20, 5);
    // The rectangle covers columns 10 to 29 and rows 10 to 14. Two opposite corners are checked,
    // then one pel just beyond each of the four edges. Without the flip the fill would land on
    // rows 85 to 89.
    EXPECT_EQ(PixmapPel(pixmap, 10, 10), 0xFF0000);
    EXPECT_EQ(PixmapPel(pixmap, 29, 14), 0xFF0000);
    EXPECT_EQ(PixmapPel(pixmap, 30, 14), 0);
    EXPECT_EQ(PixmapPel(pixmap, 10, 15), 0);
    EXPECT_EQ(PixmapPel(pixmap, 9, 10), 0);
    EXPECT_EQ(PixmapPel(pixmap, 10, 9), 0);

    XSetFunction(display, gc, GXxor);
    XSetForeground(display, gc, 0xFFFFFF);
    XFillRectangle(display, pixmap, gc, 10, 10, 1, 1);
    // The pel held 0xFF0000, and xor with 0xFFFFFF inverts it to 0x00FFFF.
    EXPECT_EQ(PixmapPel(pixmap, 10, 10), 0x00FFFF);

    // Drawing to None has no result to compare; the test is that the call returns.
    XFillRectangle(display, None, gc, 0, 0, 5, 5);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
}

TEST_F(Windows, ImagesReadBackFromPixmapsAndWindows)
{
    Display *display = TheDisplay();
    Pixmap pixmap = XCreatePixmap(display, Tk_WindowId(Win(".")), 8, 6, 24);
    GC gc = XCreateGC(display, pixmap, 0, nullptr);

    XSetForeground(display, gc, 0x102030);
    XFillRectangle(display, pixmap, gc, 0, 0, 8, 6);
    XSetForeground(display, gc, 0xA0B0C0);
    XFillRectangle(display, pixmap, gc, 2, 1, 1, 1);
    XImage *image = XGetImage(display, pixmap, 1, 1, 4, 3, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->bits_per_pixel, 24);
    // The image starts at pixmap pel (1, 1), so the marked pel (2, 1) turns up at (1, 0), while
    // (3, 2) is pixmap pel (4, 3) and plain. The values are compared with each other, not with the
    // colours set, so the pixel layout does not matter.
    unsigned long plain = XGetPixel(image, 0, 0);
    unsigned long marked = XGetPixel(image, 1, 0);
    EXPECT_NE(plain, marked);
    EXPECT_EQ(XGetPixel(image, 3, 2), plain);
    XPutPixel(image, 0, 0, marked);
    EXPECT_EQ(XGetPixel(image, 0, 0), marked);
    XDestroyImage(image);

    ASSERT_EQ(Eval("frame .img -background #00ff00;"
	"place .img -x 0 -y 0 -width 10 -height 10; update"), "");
    image = XGetImage(display, Tk_WindowId(Win(".img")), 0, 0, 10, 10,
	AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // Opposite corners of a frame in one solid colour have to agree; which value they hold is not
    // checked.
    EXPECT_EQ(XGetPixel(image, 0, 0), XGetPixel(image, 9, 9));
    XDestroyImage(image);
    Eval("destroy .img");

    // An empty area gives null instead of an image without pels, so there is nothing to destroy
    // here.
    EXPECT_EQ(XGetImage(display, pixmap, 0, 0, 0, 0, AllPlanes, ZPixmap),
	nullptr);
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
}
