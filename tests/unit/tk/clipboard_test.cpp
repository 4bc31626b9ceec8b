// The CLIPBOARD selection on PM's clipboard: claiming, rendering on
// demand, and the signal handlers installed with each claim.

#include "tkfixture.h"

#include <csignal>
#include <cstring>

class Clipboard : public TkLayer {
protected:
    static Window ClipWindow()
    {
	TkDisplay *dispPtr = ((TkWindow *) Win("."))->dispPtr;

	Eval("clipboard clear");
	return Tk_WindowId(dispPtr->clipWindow);
    }
    static HWND Handle(Window window)
    {
	return ((TkOS2Drawable *) window)->window.handle;
    }
    static Atom ClipboardAtom()
    {
	return Tk_InternAtom(Win("."), "CLIPBOARD");
    }
};

TEST_F(Clipboard, ClaimingTwiceEmptiesOnce)
{
    Window owner = ClipWindow();
    const ULONG otherFormat = 7;

    ASSERT_EQ(WinQueryClipbrdOwner(hab), Handle(owner));

    // Another format put beside Tk's text survives a second claim.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    ASSERT_TRUE(WinSetClipbrdData(hab, 0x1234, otherFormat, CFI_HANDLE));
    WinCloseClipbrd(hab);
    XSetSelectionOwner(TheDisplay(), ClipboardAtom(), owner, CurrentTime);
    ULONG info = 0;
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, otherFormat, &info));
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));
    EXPECT_EQ(info, (ULONG) CFI_POINTER);

    // Giving it up empties the clipboard and leaves no owner.
    ASSERT_EQ(Eval("selection clear -selection CLIPBOARD"), "");
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, otherFormat, &info));
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_TEXT, &info));
    EXPECT_EQ(WinQueryClipbrdOwner(hab), NULLHANDLE);

    // Other selections never reach PM.
    Window again = ClipWindow();
    XSetSelectionOwner(TheDisplay(), XA_PRIMARY, None, CurrentTime);
    EXPECT_EQ(WinQueryClipbrdOwner(hab), Handle(again));
}

TEST_F(Clipboard, RenderingOnDemand)
{
    Window owner = ClipWindow();
    TkWindow *ownerPtr = ((TkOS2Drawable *) owner)->window.winPtr;

    ASSERT_EQ(Eval("clipboard append -type FOO foo; clipboard append a;"
	    " clipboard append \"b\\n\""), "");
    const char *text = (const char *) WinQueryClipbrdData(hab, CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "ab\n");

    // Formats other than text are not rendered.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    WinSetClipbrdData(hab, 0, 7, CFI_POINTER);
    WinCloseClipbrd(hab);
    TkOS2ClipboardRender(ownerPtr, 7);
    EXPECT_EQ(WinQueryClipbrdData(hab, 7), 0u);
}

TEST_F(Clipboard, SignalsAfterAClaim)
{
    ClipWindow();
    EXPECT_EXIT(raise(SIGTERM), testing::ExitedWithCode(1), "");
#if !defined(__SANITIZE_ADDRESS__)
    // A crash stays a crash, not a plain exit.
    EXPECT_EXIT(raise(SIGSEGV), testing::KilledBySignal(SIGSEGV), "");
    EXPECT_EXIT(raise(SIGFPE), testing::KilledBySignal(SIGFPE), "");
#endif
}
