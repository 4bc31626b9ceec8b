/*
 * clipboard_test.cpp --
 *
 *	The clipboard: immediate and delayed rendering, the owner and
 *	WM_DESTROYCLIPBOARD.
 */

#include "wintest.h"

#include <cstring>

namespace {

class ClipboardTest : public WinTest {};

// Static storage, since the clipboard keeps only the pointer; CFI_OWNERFREE leaves freeing to the
// owner, and this array must not be freed. The tests compare its address, not its text.
char renderedText[] = "rendered late";

TEST_F(ClipboardTest, DelayedFormatIsRenderedByTheOwnerOnDemand)
{
    HWND owner = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    handlers[WM_RENDERFMT] = [](HWND, MPARAM mp1, MPARAM) -> MRESULT {
        EXPECT_EQ(SHORT1FROMMP(mp1), CF_TEXT);
        /* Set while rendering, without opening the clipboard. */
        EXPECT_TRUE(WinSetClipbrdData(0, uintptr_t(renderedText), CF_TEXT,
            CFI_POINTER | CFI_OWNERFREE));
        return 0;
    };
    ASSERT_TRUE(WinOpenClipbrd(hab));
    ASSERT_TRUE(WinEmptyClipbrd(hab));
    ASSERT_TRUE(WinSetClipbrdOwner(hab, owner));
    // Data of 0 promises the format without supplying it, so an owner must already be set to
    // receive WM_RENDERFMT.
    ASSERT_TRUE(WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER));
    ASSERT_TRUE(WinCloseClipbrd(hab));
    // The query makes the owner's handler run, and returns the pointer set there.
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), uintptr_t(renderedText));
    EXPECT_EQ(Take(WM_RENDERFMT).size(), 1u);
    /* Rendered once. */
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), uintptr_t(renderedText));
    // The count covers both queries; a second rendering would make it 2.
    EXPECT_EQ(Take(WM_RENDERFMT).size(), 1u);
    // Enumeration starts from 0, continues from the previous format and ends with 0.
    EXPECT_EQ(WinEnumClipbrdFmts(hab, 0), ULONG(CF_TEXT));
    EXPECT_EQ(WinEnumClipbrdFmts(hab, CF_TEXT), 0u);
}

TEST_F(ClipboardTest, EmptyingTellsTheOwnerWhoStaysTheOwner)
{
    HWND owner = MakeWindow(HWND_OBJECT, 0, 0, 0, 0, 0);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    ASSERT_TRUE(WinSetClipbrdOwner(hab, owner));
    // Keeps setup messages out of the count below.
    Clear();
    ASSERT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_EQ(Take(WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_EQ(WinQueryClipbrdOwner(hab), owner);
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    ASSERT_TRUE(WinCloseClipbrd(hab));
    /* Not open: no changes. */
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    // Data is nonzero, so this is not a delayed-rendering request.
    EXPECT_FALSE(WinSetClipbrdData(hab, 1, CF_TEXT, CFI_POINTER));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_CLIPBOARD_NOT_OPEN);
    // Destroying the owner window must also clear the ownership.
    WinDestroyWindow(owner);
    EXPECT_EQ(WinQueryClipbrdOwner(hab), 0u);
}

} // namespace
