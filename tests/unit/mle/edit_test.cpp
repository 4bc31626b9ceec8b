/*
 * edit_test.cpp --
 *
 *	Editing the MLE as a user does: keys, the mouse and the clipboard,
 *	through the test control.
 */

#include "mletest.h"

#include <cstring>

using EditTest = MleTest;

// Plays key presses, mouse actions and clipboard commands into the control and compares the text,
// anchor and cursor that result. Most input goes through the fixture's key and typing helpers or
// the test control, which queue events that must be pumped before anything is checked; a few mouse
// and key messages are sent straight to the window instead. Keys the control does not use are
// looked for in the list the owner window keeps. Each test begins with the new, focused control
// the fixture makes.
struct KeyStep {
    ULONG vk;
    ULONG ch;
    ULONG modifiers;
};

// One row of the key table. The expected text has CR LF breaks, while the anchor and cursor count
// a break as one character: after Enter in "ab" the text is "a\r\nb" and the cursor is 2, not 3.
struct KeyCase {
    const char *name;
    const char *start;   /* typed first */
    std::vector<KeyStep> keys;
    const char *text;    /* the text after, CR LF */
    IPT anchor, cursor;
};

TEST_F(EditTest, KeysEditTheText)
{
    // Typing leaves the cursor at the end, so that is where the keys begin. In the column case it
    // starts after "ab" on the third row; two Ups keep column 2, which is between b and c of
    // "abc", and X gives "abXc" with the cursor at 3. A selection made leftwards has its anchor
    // above its cursor, as with Shift+Home in "abc": anchor 3, cursor 0.
    const KeyCase cases[] = {
        {"typing", "hello", {}, "hello", 5, 5},
        {"left and backspace", "hello", {{VK_LEFT, 0, 0}, {VK_BACKSPACE, 0, 0}}, "helo", 3, 3},
        {"delete at home", "hello", {{VK_HOME, 0, 0}, {VK_DELETE, 0, 0}}, "ello", 0, 0},
        {"end after home", "hello", {{VK_HOME, 0, 0}, {VK_END, 0, 0}, {0, '!', 0}}, "hello!", 6, 6},
        {"enter breaks the line", "ab", {{VK_LEFT, 0, 0}, {VK_NEWLINE, 0, 0}}, "a\r\nb", 2, 2},
        {"shifted selection is replaced", "hello",
            {{VK_LEFT, 0, KC_SHIFT}, {VK_LEFT, 0, KC_SHIFT}, {0, 'P', 0}}, "helP", 4, 4},
        {"shift+home selects to the row start", "abc", {{VK_HOME, 0, KC_SHIFT}}, "abc", 3, 0},
        {"backspace removes the selection", "abcd",
            {{VK_LEFT, 0, KC_SHIFT}, {VK_LEFT, 0, KC_SHIFT}, {VK_BACKSPACE, 0, 0}}, "ab", 2, 2},
        {"left collapses a selection", "abcd",
            {{VK_HOME, 0, KC_SHIFT}, {VK_RIGHT, 0, 0}}, "abcd", 4, 4},
        {"up and down keep the column", "abc\nabcde\nab",
            {{VK_UP, 0, 0}, {VK_UP, 0, 0}, {0, 'X', 0}}, "abXc\r\nabcde\r\nab", 3, 3},
        {"ctrl+home and ctrl+end", "ab\ncd", {{VK_HOME, 0, KC_CTRL}, {0, '<', 0},
            {VK_END, 0, KC_CTRL}, {0, '>', 0}}, "<ab\r\ncd>", 7, 7},
        {"ctrl+left by words", "one two", {{VK_LEFT, 0, KC_CTRL}, {0, '_', 0}}, "one _two", 5, 5},
        {"backspace joins lines", "a\nb", {{VK_LEFT, 0, 0}, {VK_BACKSPACE, 0, 0}}, "ab", 1, 1},
        {"insert toggles overwrite", "abc", {{VK_HOME, 0, 0}, {VK_INSERT, 0, 0},
            {0, 'X', 0}, {0, 'Y', 0}}, "XYc", 2, 2},
        {"tab is text", "a", {{VK_TAB, 0, 0}}, "a\t", 2, 2},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case, so no text or selection carries over from the one before.
        Remake(WS_VISIBLE | MLS_BORDER | MLS_VSCROLL);
        Type(c.start);
        for (const KeyStep &k : c.keys) {
            Key(k.vk, k.ch, k.modifiers);
        }
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Anchor(), c.anchor);
        EXPECT_EQ(Cursor(), c.cursor);
    }
}

TEST_F(EditTest, PageKeysMoveByAWindowful)
{
    std::string lines;
    for (int i = 0; i < 100; i++) {
        lines += "row " + std::to_string(i) + "\r\n";
    }
    Import(lines, 0);
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    Key(VK_PAGEDOWN);
    // -1 asks for the line that holds the cursor.
    LONG line = LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1))));
    // The bounds are loose because the rows in a page depend on the height of the font.
    EXPECT_GT(line, 5);
    EXPECT_LT(line, 40);
    EXPECT_GT(LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR))), 0);
    Key(VK_PAGEUP);
    // One page up must undo one page down, for the cursor as well as for the view.
    EXPECT_EQ(LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR, MPFROMLONG(-1)))), 0);
    EXPECT_EQ(LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR))), 0);
}

TEST_F(EditTest, CommandKeysGoToTheOwner)
{
    Type("x");
    Key(0, 'c', KC_CTRL);
    Key(VK_ESC);
    Key(VK_F4, 0, KC_ALT);
    EXPECT_EQ(Text(), "x");
    /* The presses (and every release) arrive at the owner. */
    std::vector<std::pair<USHORT, USHORT>> presses;
    // The owner stores mp1 and mp2 of each key message one after the other, so the list is read
    // two entries at a time.
    for (size_t i = 0; i + 1 < ownerKeys.size(); i += 2) {
        USHORT kc = SHORT1FROMMP(ownerKeys[i]);
        // Releases are passed over, which leaves three presses in the order sent: Ctrl+C, Esc,
        // Alt+F4.
        if (!(kc & KC_KEYUP)) {
            presses.emplace_back(kc, SHORT1FROMMP(ownerKeys[i + 1]));
        }
    }
    // Must hold before the entries are indexed below.
    ASSERT_EQ(presses.size(), 3u);
    EXPECT_TRUE(presses[0].first & KC_CTRL);
    EXPECT_FALSE(presses[0].first & KC_CHAR);
    EXPECT_EQ(presses[0].second, 'c');
    EXPECT_TRUE(presses[2].first & KC_ALT);
}

TEST_F(EditTest, RepeatCountTypesSeveralCharacters)
{
    // Sent directly because Key has no parameter for a repeat count. One message with a count of 3
    // must insert three characters.
    WinSendMsg(mle, WM_CHAR, MPFROMSH2CH(KC_CHAR, 3, 0x1e), MPFROM2SHORT('a', 0));
    EXPECT_EQ(Text(), "aaa");
}

TEST_F(EditTest, ClipboardCutCopyPaste)
{
    Type("one two");
    Key(VK_LEFT, 0, KC_SHIFT);
    Key(VK_LEFT, 0, KC_SHIFT);
    Key(VK_LEFT, 0, KC_SHIFT);
    // The three shifted Lefts have selected "two" from the end of the text; Ctrl+Insert copies it.
    Key(VK_INSERT, 0, KC_CTRL);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    const char *data = reinterpret_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data, "two");
    // Closed before the next paste or cut, since the control has to open the clipboard itself.
    WinCloseClipbrd(hab);
    // Home drops the selection and moves to the row start, so the paste inserts in front of "one"
    // and does not replace "two".
    Key(VK_HOME);
    Key(VK_INSERT, 0, KC_SHIFT);
    EXPECT_EQ(Text(), "twoone two");
    EXPECT_EQ(Cursor(), 3);
    // The cursor is at 3 after the paste, so Shift+Home selects just the pasted "two" for the cut.
    Key(VK_HOME, 0, KC_SHIFT);
    Key(VK_DELETE, 0, KC_SHIFT);
    EXPECT_EQ(Text(), "one two");
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_STREQ(reinterpret_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT)), "two");
    WinCloseClipbrd(hab);
}

TEST_F(EditTest, PastedLinesBecomeLines)
{
    const char text[] = "% set a 1\r\n% set b 2";
    PVOID block;
    // Clipboard data passed by pointer has to be giveable shared memory. The size includes the
    // closing NUL, which ends text in CF_TEXT format.
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, sizeof text,
                  PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE), NO_ERROR);
    memcpy(block, text, sizeof text);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    WinEmptyClipbrd(hab);
    // Once this succeeds the block belongs to the system, so the test does not free it.
    ASSERT_TRUE(WinSetClipbrdData(hab, uintptr_t(block), CF_TEXT, CFI_POINTER));
    WinCloseClipbrd(hab);
    EXPECT_TRUE(Send(MLM_PASTE));
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINECOUNT)), 2u);
    EXPECT_EQ(Text(), text);
}

TEST_F(EditTest, CopyWithoutSelectionLeavesTheClipboard)
{
    Type("abc");
    // With nothing selected, copy and clear report FALSE; cut succeeds below once two characters
    // are selected.
    EXPECT_FALSE(Send(MLM_COPY));
    EXPECT_FALSE(Send(MLM_CLEAR));
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(2));
    EXPECT_TRUE(Send(MLM_CUT));
    EXPECT_EQ(Text(), "c");
}

TEST_F(EditTest, ClickPlacesTheCursorAndDragSelects)
{
    Type("hello world");
    /* The text starts near the top left, inside the border. */
    POINTL start = ToDesktop(4, kOwnerHeight - 8);
    // Window coordinates start at the bottom left, so a height less 8 is on the top row. This x
    // lies beyond the text, and a click there goes to the end of the row, position 11.
    POINTL far = ToDesktop(kOwnerWidth - 40, kOwnerHeight - 8);
    Os2TestClick(start.x, start.y, OS2TEST_BUTTON1);
    Pump();
    EXPECT_EQ(Cursor(), 0);
    EXPECT_EQ(Anchor(), 0);
    Os2TestClick(far.x, far.y, OS2TEST_BUTTON1);
    Pump();
    EXPECT_EQ(Cursor(), 11);
    Os2TestDrag(start.x, start.y, far.x, far.y);
    Pump();
    EXPECT_EQ(Anchor(), 0);
    EXPECT_EQ(Cursor(), 11);
    // The drag must have let go of the mouse when the button came up.
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    /* Shift with a click extends what is selected.  (The test control
     * cannot hold Shift down across a click, so the press is sent.) */
    Os2TestClick(far.x, far.y, OS2TEST_BUTTON1);
    Pump();
    // The click before this left anchor and cursor at 11. With Shift the anchor stays there and
    // only the cursor moves, to somewhere inside the text.
    WinSendMsg(mle, WM_BUTTON1DOWN, MPFROM2SHORT(30, kOwnerHeight - 8),
        MPFROM2SHORT(HT_NORMAL, KC_SHIFT));
    WinSendMsg(mle, WM_BUTTON1UP, MPFROM2SHORT(30, kOwnerHeight - 8),
        MPFROM2SHORT(HT_NORMAL, KC_SHIFT));
    EXPECT_EQ(Anchor(), 11);
    EXPECT_GT(Cursor(), 0);
    EXPECT_LT(Cursor(), 11);
}

TEST_F(EditTest, DoubleClickSelectsAWord)
{
    Type("alpha beta gamma");
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    /* Find an x inside "beta" with presses sent straight to the MLE, then
     * double-click there as a user would. */
    LONG y = kOwnerHeight - 8, x = 4;
    // Steps right one pel at a time until a click lands on 8, the middle of "beta", which spans 6
    // to 10. Searching keeps the test free of character widths.
    for (; x < LONG(kOwnerWidth) - 20; x++) {
        WinSendMsg(mle, WM_BUTTON1DOWN, MPFROM2SHORT(x, y), MPFROM2SHORT(HT_NORMAL, 0));
        WinSendMsg(mle, WM_BUTTON1UP, MPFROM2SHORT(x, y), MPFROM2SHORT(HT_NORMAL, 0));
        if (Cursor() == 8) {
            break;
        }
    }
    POINTL p = ToDesktop(x, y);
    Os2TestClick(p.x, p.y, OS2TEST_BUTTON1);
    Os2TestClick(p.x, p.y, OS2TEST_BUTTON1);
    Pump();
    // The selection covers the word without the blank after it.
    EXPECT_EQ(Anchor(), 6);
    EXPECT_EQ(Cursor(), 10);
}

TEST_F(EditTest, ReadOnlyRefusesEdits)
{
    // The text is given at creation, since a read-only control takes neither typing nor imports.
    Remake(WS_VISIBLE | MLS_READONLY, nullptr, "fixed");
    Type("more");
    Key(VK_BACKSPACE);
    Key(VK_DELETE);
    EXPECT_EQ(Text(), "fixed");
    EXPECT_EQ(Import("x", 0), 0);
}

TEST_F(EditTest, ChangesAndFocusAreNotified)
{
    Type("a");
    EXPECT_FALSE(NotificationsOf(MLN_CHANGE).empty());
    WinSetFocus(HWND_DESKTOP, owner);
    Pump();
    // Remake cleared the list after giving the control the focus, so exactly one loss and one gain
    // are counted here.
    EXPECT_EQ(NotificationsOf(MLN_KILLFOCUS).size(), 1u);
    WinSetFocus(HWND_DESKTOP, mle);
    Pump();
    EXPECT_EQ(NotificationsOf(MLN_SETFOCUS).size(), 1u);
}
