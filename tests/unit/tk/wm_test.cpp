// Toplevel frames at C level: the tracking limits the frame procedure gives
// PM, keys that reach a frame, and the frame's record.

#include "tkfixture.h"

class Frames : public TkLayer {
protected:
    // This runs after a failed ASSERT too, so the next test can create .t again.
    void TearDown() override
    {
	Eval("destroy .t");
    }

    static HWND Frame(const char *path)
    {
	struct TkWmInfo *wmPtr = ((TkWindow *) Win(path))->wmInfoPtr;

	// reparent is the frame's record cast to an X window id. A toplevel without a frame has None
	// there, which must not be dereferenced.
	return wmPtr->reparent == None ? NULLHANDLE
		: ((TkOS2Drawable *) wmPtr->reparent)->window.handle;
    }

    // What the frame procedure answers to WM_QUERYTRACKINFO.
    static TRACKINFO Limits(const char *path)
    {
	TRACKINFO info = {};

	// TRUE is the answer that lets PM go on with tracking. A failed check does not stop the
	// helper, and the zeroed info is returned as the procedure left it.
	EXPECT_EQ(LONGFROMMR(WinSendMsg(Frame(path), WM_QUERYTRACKINFO,
		MPFROMSHORT(TF_MOVE), MPFROMP(&info))), TRUE);
	return info;
    }
};

TEST_F(Frames, TheFrameIsARecordOfItsOwn)
{
    ASSERT_EQ(Eval("toplevel .t -width 200 -height 100; update"), "");
    HWND frame = Frame(".t");
    TkOS2Drawable *framePtr = (TkOS2Drawable *) WinQueryWindowPtr(frame,
	    QWL_USER);

    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(framePtr->type, TKOS2_FRAME);
    EXPECT_EQ(framePtr->window.winPtr, (TkWindow *) Win(".t"));
    EXPECT_EQ(TkOS2GetDrawableFromHandle(frame), framePtr);
    EXPECT_EQ(WinQueryWindow(Record(".t")->window.handle, QW_PARENT), frame);
    // The size is that of the inside, as asked for in Tk; the PM window itself is 8 wider and 28
    // higher.
    EXPECT_EQ(TkOS2WindowHeight(framePtr), 100);
    EXPECT_EQ(TkOS2WindowWidth(framePtr), 200);
}

TEST_F(Frames, TrackingLimitsOfAnUngriddedToplevel)
{
    ASSERT_EQ(Eval("toplevel .t -width 200 -height 100; update"), "");
    TRACKINFO info = Limits(".t");

    // Nothing set: 1 x 1 inside the borders, up to the screen.
    EXPECT_EQ(info.ptlMinTrackSize.x, 1 + 8);
    EXPECT_EQ(info.ptlMinTrackSize.y, 1 + 28);
    EXPECT_EQ(info.ptlMaxTrackSize.x, xScreen);
    EXPECT_EQ(info.ptlMaxTrackSize.y, yScreen);
    EXPECT_EQ(info.cxGrid, 1);
    EXPECT_EQ(info.fs, (ULONG) TF_MOVE);

    ASSERT_EQ(Eval("wm minsize .t 50 40; wm maxsize .t 300 200"), "");
    info = Limits(".t");
    // PM limits the outer window and Tk the inside, so the borders are added: 50 + 8 = 58 and 40 +
    // 28 = 68, and likewise 308 and 228 for the maximum.
    EXPECT_EQ(info.ptlMinTrackSize.x, 58);
    EXPECT_EQ(info.ptlMinTrackSize.y, 68);
    EXPECT_EQ(info.ptlMaxTrackSize.x, 308);
    EXPECT_EQ(info.ptlMaxTrackSize.y, 228);

    ASSERT_EQ(Eval("wm resizable .t 0 1"), "");
    info = Limits(".t");
    // A width that may not change pins both limits to the current one, 200 + 8 = 208. The height
    // keeps its own minimum, and the minsize that was set is still reported.
    EXPECT_EQ(info.ptlMinTrackSize.x, 208);
    EXPECT_EQ(info.ptlMaxTrackSize.x, 208);
    EXPECT_EQ(info.ptlMinTrackSize.y, 68);
    EXPECT_EQ(Eval("wm minsize .t"), "50 40");
}

TEST_F(Frames, TrackingLimitsOfAGriddedToplevel)
{
    ASSERT_EQ(Eval("toplevel .t -width 200 -height 100; update;"
	    " wm grid .t 20 10 5 5; update"), "");
    TRACKINFO info = Limits(".t");

    // Base 200 - 5 x 20 = 100 and 100 - 5 x 10 = 50, plus the borders;
    // at least one unit, at most what the screen holds in whole units.
    EXPECT_EQ(info.ptlMinTrackSize.x, 108 + 5);
    EXPECT_EQ(info.ptlMinTrackSize.y, 78 + 5);
    EXPECT_EQ(info.ptlMaxTrackSize.x, 108 + 183 * 5);
    EXPECT_EQ(info.ptlMaxTrackSize.y, 78 + 138 * 5);
    EXPECT_EQ(Eval("wm minsize .t"), "1 1");
    // Tk answers in grid units here: 183 stands for 108 + 915 = 1023 pels of outer width, and 138
    // for 78 + 690 = 768 of height.
    EXPECT_EQ(Eval("wm maxsize .t"), "183 138");

    // Zero increments count as one: nothing divides by them.
    ASSERT_EQ(Eval("wm grid .t 20 10 0 0; update"), "");
    info = Limits(".t");
    EXPECT_GT(info.ptlMaxTrackSize.x, 0);
    // The zeros are kept as given; one takes their place only in the calculation.
    EXPECT_EQ(Eval("wm grid .t"), "20 10 0 0");
}

TEST_F(Frames, AKeyReachingTheFrameGoesToTheFocus)
{
    ASSERT_EQ(Eval("toplevel .t -width 100 -height 50; frame .t.f;"
	    " pack .t.f; update; focus -force .t.f; update;"
	    " set ::key {}; bind .t.f <KeyPress> {set ::key {%W %A}}"), "");
    // The message goes straight to the frame's procedure although .t.f has the focus. The update
    // in the next script lets Tk deliver the key before ::key is read.
    WinSendMsg(Frame(".t"), WM_CHAR, MPFROM2SHORT(KC_CHAR, 1),
	    MPFROM2SHORT('a', 0));
    EXPECT_EQ(Eval("update; set ::key"), ".t.f a");
}

TEST_F(Frames, PositionsFromTheLeftEdgeMayBeNegative)
{
    ASSERT_EQ(Eval("toplevel .t -width 100 -height 50; update;"
	    " wm geometry .t +-10+-20; update"), "");
    SWP swp = {};

    WinQueryWindowPos(Frame(".t"), &swp);
    EXPECT_EQ(swp.x, -10);
    // PM places the lower left corner. The outer height is 50 + 28 = 78, and the top edge lies 20
    // above the screen, which raises y by 20.
    EXPECT_EQ(swp.y, yScreen - 78 + 20);
    EXPECT_EQ(Eval("wm geometry .t"), "100x50+-10+-20");
    // The root position is that of the inside, 4 pels to the right of the frame's edge: -10 + 4 =
    // -6.
    EXPECT_EQ(Eval("winfo rootx .t"), "-6");
}
