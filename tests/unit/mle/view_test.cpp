/*
 * view_test.cpp --
 *
 *	What the MLE shows: word wrap, scrolling to keep the cursor in view,
 *	the first visible character, suspended refresh, and its pels.
 */

#include "mletest.h"

#include <fstream>

using ViewTest = MleTest;

namespace {

// Checks what is on view in two ways: by asking which character is first in the window, and by
// reading pels back from the screen. Rows made by word wrap are display only, so line counts must
// stay the same whatever the width. Text is imported, then the view is moved by messages, the
// selection or clicks on the scroll bar. Tests that look at pels or at the update area drain the
// queue first, because painting happens when messages are dispatched.
std::string Words(int n)
{
    std::string s;
    for (int i = 0; i < n; i++) {
        s += "word" + std::to_string(i) + " ";
    }
    return s;
}

} // namespace

TEST_F(ViewTest, WordWrapMakesRowsNotLines)
{
    Remake(WS_VISIBLE | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
    std::string line = Words(200);
    Import(line, 0);
    // The 200 words come to 1490 characters and wrap into many rows, but there is no break among
    // them, so they are one line with one length.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINECOUNT)), 1u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(0))), ULONG(line.size()));
    /* The row that holds a point far into the line starts after a blank. */
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(500));
    LONG first = LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)));
    EXPECT_GT(first, 300);
    // The row that contains 500 cannot start after it, and the lower bound shows that the row is
    // far shorter than the line.
    EXPECT_LE(first, 500);
    EXPECT_EQ(line[size_t(first) - 1], ' ');
    /* Without wrap the same line is a single row. */
    EXPECT_TRUE(Send(MLM_SETWRAP, MPFROMLONG(FALSE)));
    EXPECT_FALSE(Send(MLM_QUERYWRAP));
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(500));
    // A row is now the whole line, so the one that holds 500 starts at 0.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 0u);
}

TEST_F(ViewTest, AWordLongerThanARowIsCut)
{
    Remake(WS_VISIBLE | MLS_WORDWRAP);
    std::string word(2000, 'x');
    Import(word, 0);
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(1500));
    LONG first = LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)));
    // There is no blank to break at, so the word has to be cut between characters. Left whole, it
    // would be one row and this would be 0.
    EXPECT_GT(first, 1000);
    EXPECT_LE(first, 1500);
}

TEST_F(ViewTest, SettingTheCursorScrollsItIntoView)
{
    Remake(WS_VISIBLE | MLS_WORDWRAP | MLS_VSCROLL);
    std::string lines;
    for (int i = 0; i < 200; i++) {
        lines += "output " + std::to_string(i) + "\r\n";
    }
    Import(lines, 0);
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 0u);
    LONG end = LONG(LONGFROMMR(Send(MLM_QUERYTEXTLENGTH)));
    Send(MLM_SETSEL, MPFROMLONG(end), MPFROMLONG(end));
    LONG first = LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)));
    LONG firstLine = LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR, MPFROMLONG(first))));
    // The break after "output 199" leaves the cursor on an empty line, index 200. The first
    // visible line must be above it by less than a windowful.
    EXPECT_GT(firstLine, 150);
    EXPECT_LT(firstLine, 200);
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 0u);
}

TEST_F(ViewTest, TheFirstCharacterIsARowStart)
{
    Import("abc\r\ndef\r\nghi", 0);
    EXPECT_TRUE(Send(MLM_SETFIRSTCHAR, MPFROMLONG(6)));
    // Lines start at 0, 4 and 8; position 6 is inside "def", so the view starts at 4.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 4u);
    /* Text removed in front of it carries it along. */
    Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(4));
    // The four characters removed lay in front of the view, so its start drops from 4 to 0 and
    // "def" stays at the top.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 0u);
    Send(MLM_SETFIRSTCHAR, MPFROMLONG(1000));
    // The text is now "def" and "ghi". A position past the end picks the last row, which starts at
    // 4.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 4u);
}

TEST_F(ViewTest, ScrollBarArrowsAndTroughScroll)
{
    Remake(WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
    std::string lines;
    for (int i = 0; i < 100; i++) {
        lines += "line " + std::to_string(i) + "\r\n";
    }
    Import(lines, 0);
    LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    // The height of the horizontal bar is needed because the vertical bar stands above it, and y
    // grows upwards.
    LONG cyh = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    /* The down arrow at the bottom of the vertical bar: one row. */
    POINTL down = ToDesktop(kOwnerWidth - cxv / 2 - 1, cyh + cxv / 2 + 1);
    Os2TestClick(down.x, down.y, OS2TEST_BUTTON1);
    Pump();
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)), 7u);
    /* Below the thumb: a page. */
    POINTL trough = ToDesktop(kOwnerWidth - cxv / 2 - 1, cyh + cxv * 2);
    Os2TestMovePointer(trough.x + 100, trough.y);
    Os2TestClick(trough.x, trough.y, OS2TEST_BUTTON1);
    Pump();
    LONG line = LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR,
        MPFROMLONG(LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR)))))));
    EXPECT_GT(line, 5);
    /* Above the thumb, just below the up arrow: a page back. */
    POINTL above = ToDesktop(kOwnerWidth - cxv / 2 - 1, kOwnerHeight - cxv - 3);
    Os2TestMovePointer(above.x + 100, above.y);
    Os2TestClick(above.x, above.y, OS2TEST_BUTTON1);
    Pump();
    EXPECT_LT(LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR,
        MPFROMLONG(LONG(LONGFROMMR(Send(MLM_QUERYFIRSTCHAR))))))), line);
}

TEST_F(ViewTest, RefreshCanBeSuspended)
{
    // Painting left over from setup is finished first, or its update area would fail the next
    // check.
    Pump();
    Send(MLM_DISABLEREFRESH);
    Import("quiet", 0);
    RECTL update;
    // The text has changed but nothing is marked for painting until refresh is enabled again.
    EXPECT_FALSE(WinQueryUpdateRect(mle, &update));
    Send(MLM_ENABLEREFRESH);
    EXPECT_TRUE(WinQueryUpdateRect(mle, &update));
    Pump();
    // Dispatching the paint message clears the update area.
    EXPECT_FALSE(WinQueryUpdateRect(mle, &update));
}

TEST_F(ViewTest, PaintShowsBorderTextCaretAndScrollBars)
{
    Import("Hello, world", 0);
    Send(MLM_SETSEL, MPFROMLONG(12), MPFROMLONG(12));
    Pump();
    POINTL origin = ToDesktop(0, 0);
    ULONG rgb;
    // The leftmost column at half height lies on the border.
    ASSERT_TRUE(Os2TestReadPel(origin.x, origin.y + 150, &rgb));
    EXPECT_EQ(rgb, ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOWFRAME, 0)));
    /* Some ink on the first row, and plain background well below it. */
    int ink = 0;
    ULONG background = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_WINDOW, 0));
    // This strip, 118 pels wide and 16 high, covers the first row and starts inside the border.
    for (LONG x = 2; x < 120; x++) {
        for (LONG y = kOwnerHeight - 18; y < LONG(kOwnerHeight) - 2; y++) {
            ASSERT_TRUE(Os2TestReadPel(origin.x + x, origin.y + y, &rgb));
            ink += rgb != background;
        }
    }
    // A low bound, so that the test does not depend on the exact shapes of the font.
    EXPECT_GT(ink, 20);
    ASSERT_TRUE(Os2TestReadPel(origin.x + 100, origin.y + 100, &rgb));
    EXPECT_EQ(rgb, background);
    /* The scroll bar's trough has its own colour. */
    LONG cxv = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    ASSERT_TRUE(Os2TestReadPel(origin.x + kOwnerWidth - cxv / 2 - 1, origin.y + 150, &rgb));
    EXPECT_EQ(rgb, ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_SCROLLBAR, 0)));
    ASSERT_TRUE(Os2TestSnapshot("mle.png", mle));
    std::ifstream png("mle.png", std::ios::binary);
    EXPECT_TRUE(png.good());
}

TEST_F(ViewTest, SelectionIsHighlighted)
{
    Import("selected text", 0);
    Pump();
    POINTL origin = ToDesktop(0, 0);
    // Counts pels in the first row's strip that match a colour exactly.
    auto count = [&](ULONG colour) {
        int n = 0;
        ULONG rgb;
        for (LONG x = 2; x < 100; x++) {
            for (LONG y = kOwnerHeight - 18; y < LONG(kOwnerHeight) - 2; y++) {
                Os2TestReadPel(origin.x + x, origin.y + y, &rgb);
                n += rgb == colour;
            }
        }
        return n;
    };
    ULONG hilite = ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_HILITEBACKGROUND, 0));
    // None may be there before the selection is made, so those counted afterwards come from it.
    EXPECT_EQ(count(hilite), 0);
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(8));
    Pump();
    EXPECT_GT(count(hilite), 100);
}

TEST_F(ViewTest, ZeroSizeIsSafe)
{
    WinSetWindowPos(mle, HWND_TOP, 0, 0, 0, 0, SWP_SIZE);
    Remake(WS_VISIBLE | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
    // Shrunk before the import, so that wrapping and scrolling have to work with no room at all.
    WinSetWindowPos(mle, HWND_TOP, 0, 0, 0, 0, SWP_SIZE);
    Import(Words(100) + "\r\nend", 0);
    // The 100 words are 690 characters, so both ends of this selection are in the first line.
    Send(MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(600));
    Pump();
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINECOUNT)), 2u);
    WinSetWindowPos(mle, HWND_TOP, 0, 0, 5, 5, SWP_SIZE);
    Pump();
    // There is one break in the text, so two lines, whether the window has no size or is 5 pels
    // square.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINECOUNT)), 2u);
}
