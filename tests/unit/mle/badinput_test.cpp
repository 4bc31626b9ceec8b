/*
 * badinput_test.cpp --
 *
 *	The MLE under input it does not expect: random keys, clicks and
 *	messages with random parameters.  Nothing may crash, and the text
 *	must stay consistent with its line count and export.
 */

#include "mletest.h"

#include <random>

using BadInputTest = MleTest;

// Drives the edit control with 4000 random steps from a fixed seed, so a failing run repeats
// exactly, then sends messages to a control that is gone. Each step is a key, a character, a click
// or a message, sent through the fixture. At intervals the queue is drained and the exported text
// is checked against the length, the line count and the cursor, which must agree however the steps
// were mixed.
TEST_F(BadInputTest, RandomKeysClicksAndMessages)
{
    Remake(WS_VISIBLE | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(3000));
    std::mt19937 random(99);
    const ULONG keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END,
        VK_PAGEUP, VK_PAGEDOWN, VK_BACKSPACE, VK_DELETE, VK_NEWLINE, VK_TAB,
        VK_INSERT};
    const ULONG modifiers[] = {0, KC_SHIFT, KC_CTRL, KC_SHIFT | KC_CTRL};
    char exportBuffer[64];
    std::string importText = "imported\r\nlines \x82\xff\r\n";
    for (int step = 0; step < 4000; step++) {
        // Both values run from -500 to 3499, so they reach below zero and past the 3000 character
        // limit.
        LONG a = LONG(random() % 4000) - 500, b = LONG(random() % 4000) - 500;
        switch (random() % 8) {
        case 0:
            Key(keys[random() % (sizeof keys / sizeof keys[0])], 0,
                modifiers[random() % 4]);
            break;
        case 1:
            Key(0, 32 + random() % 224, 0);
            break;
        case 2: {
            POINTL p = ToDesktop(LONG(random() % (kOwnerWidth + 40)) - 20,
                LONG(random() % (kOwnerHeight + 40)) - 20);
            Os2TestClick(p.x, p.y, OS2TEST_BUTTON1);
            Pump();
            break;
        }
        case 3:
            Send(MLM_SETSEL, MPFROMLONG(a), MPFROMLONG(b));
            break;
        case 4:
            // The remainder keeps the sign of b, so the count lies between -49 and 49 and one step
            // cannot empty a long text.
            Send(MLM_DELETE, MPFROMLONG(a), MPFROMLONG(b % 50));
            break;
        case 5: {
            // Set again before each import, because the export case points the control at another
            // buffer.
            Send(MLM_SETIMPORTEXPORT, MPFROMP(&importText[0]), MPFROMLONG(importText.size()));
            IPT at = a;
            Send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(ULONG(b)));
            break;
        }
        case 6: {
            Send(MLM_SETIMPORTEXPORT, MPFROMP(exportBuffer), MPFROMLONG(sizeof exportBuffer));
            IPT at = a;
            // A negative b becomes a very large count here; the buffer size must still bound what
            // is written.
            ULONG count = ULONG(b);
            ULONG bytes = LONGFROMMR(Send(MLM_EXPORT, MPFROMP(&at), MPFROMP(&count)));
            ASSERT_LE(bytes, sizeof exportBuffer);
            break;
        }
        case 7:
            Send(MLM_SETFIRSTCHAR, MPFROMLONG(a));
            Send(MLM_CHARFROMLINE, MPFROMLONG(b));
            Send(MLM_QUERYLINELENGTH, MPFROMLONG(a));
            Send(MLM_SETWRAP, MPFROMLONG(random() % 2));
            break;
        }
        if (step % 200 == 0) {
            Pump();
            std::string text = Text();
            LONG length = LONG(LONGFROMMR(Send(MLM_QUERYTEXTLENGTH)));
            LONG lines = LONG(LONGFROMMR(Send(MLM_QUERYLINECOUNT)));
            ASSERT_LE(length, 3000);
            // A line break is one character in the length but two bytes in the export: "ab\r\ncd"
            // has size 6, length 5 and 2 lines, and 6 = 5 + 2 - 1.
            ASSERT_EQ(LONG(text.size()), length + lines - 1);
            ASSERT_GE(Cursor(), 0);
            ASSERT_LE(Cursor(), length);
        }
    }
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(BadInputTest, MessagesAfterDestructionFailQuietly)
{
    HWND gone = mle;
    WinDestroyWindow(mle);
    // Cleared so that Remake does not destroy the same window twice.
    mle = 0;
    EXPECT_EQ(WinSendMsg(gone, MLM_QUERYTEXTLENGTH, MPVOID, MPVOID), MRESULT(0));
    EXPECT_EQ(WinQueryWindowTextLength(gone), 0);
    Remake(WS_VISIBLE);
}
