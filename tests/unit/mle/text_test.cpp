/*
 * text_test.cpp --
 *
 *	The MLE's text as messages see it: import and export formats, lines,
 *	deletion, and a long run of random edits checked against a plain
 *	string.
 */

#include "mletest.h"

#include <random>

using TextTest = MleTest;

// Checks the text through messages alone: what imports take in, what exports give back, and how
// lines, lengths and deletions are counted. Positions inside the control count a line break as one
// character, while the default exchange format writes it as CR LF, and much of the arithmetic here
// turns on that difference. An import or export needs its buffer set first, then moves the
// caller's position as it goes. The last test keeps a plain string in step with the control and
// compares the two at intervals.
struct ImportCase {
    const char *name;
    std::string bytes;
    LONG taken;      /* characters the import reports */
    LONG lines;
    std::string exported;
};

TEST_F(TextTest, ImportTakesCrLfAndStopsAtNul)
{
    // The first case has 6 bytes but takes 5 characters, as CR LF counts once. A break at the very
    // end opens an empty last line, hence 3 lines for "ab\ncd\n". The NUL case gives its length
    // explicitly, because the string would otherwise end at the NUL before the control saw it.
    const ImportCase cases[] = {
        {"crlf", "ab\r\ncd", 5, 2, "ab\r\ncd"},
        {"lone lf is a break", "ab\ncd\n", 6, 3, "ab\r\ncd\r\n"},
        {"lone cr is text", "a\rb", 3, 1, "a\rb"},
        {"nul ends it", std::string("ab\0cd", 5), 2, 1, "ab"},
        {"code page 850 bytes", "\x82t\xe9", 3, 1, "\x82t\xe9"},
        {"control bytes kept", "\x01\x1b\x7f", 3, 1, "\x01\x1b\x7f"},
    };
    for (const ImportCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The count is far more than the text holds and is cut to it, which empties the control
        // for the next case.
        Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(1 << 20));
        EXPECT_EQ(Import(c.bytes, 0), c.taken);
        EXPECT_EQ(LONG(LONGFROMMR(Send(MLM_QUERYLINECOUNT))), c.lines);
        EXPECT_EQ(Text(), c.exported);
    }
}

TEST_F(TextTest, ImportAdvancesTheInsertionPoint)
{
    IPT at = 0;
    std::string first = "one\r\n";
    Send(MLM_SETIMPORTEXPORT, MPFROMP(&first[0]), MPFROMLONG(first.size()));
    // 5 bytes go in as 4 characters, and the position moves by characters, to 4. The second import
    // continues from there and ends at 7.
    EXPECT_EQ(LONGFROMMR(Send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(first.size()))), 4u);
    EXPECT_EQ(at, 4);
    std::string second = "two";
    Send(MLM_SETIMPORTEXPORT, MPFROMP(&second[0]), MPFROMLONG(second.size()));
    Send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(second.size()));
    EXPECT_EQ(at, 7);
    // A separate position of 0 puts the text in front of what is there.
    IPT front = 0;
    std::string zero = "0";
    Send(MLM_SETIMPORTEXPORT, MPFROMP(&zero[0]), MPFROMLONG(1));
    Send(MLM_IMPORT, MPFROMP(&front), MPFROMLONG(1));
    EXPECT_EQ(Text(), "0one\r\ntwo");
}

TEST_F(TextTest, ExportNeverSplitsALineBreak)
{
    Import("ab\r\ncd");
    char out[8];
    // Room for 3 bytes: "ab" takes two, and the break needs two more, so it is left for the next
    // call.
    Send(MLM_SETIMPORTEXPORT, MPFROMP(out), MPFROMLONG(3));
    IPT at = 0;
    ULONG count = 5;
    EXPECT_EQ(LONGFROMMR(Send(MLM_EXPORT, MPFROMP(&at), MPFROMP(&count))), 2u);
    EXPECT_EQ(std::string(out, 2), "ab");
    EXPECT_EQ(at, 2);
    // The count is lowered by the characters exported: 5 - 2 = 3. The next call writes 3 bytes but
    // only 2 characters, so the position becomes 4 and the count 1.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_EXPORT, MPFROMP(&at), MPFROMP(&count))), 3u);
    EXPECT_EQ(std::string(out, 3), std::string("\r\nc"));
    EXPECT_EQ(at, 4);
    EXPECT_EQ(count, 1u);
}

TEST_F(TextTest, ExportWithoutTranslationEndsLinesInLf)
{
    Import("ab\r\ncd");
    EXPECT_TRUE(Send(MLM_SETIEFORMAT, MPFROMLONG(MLFIE_NOTRANS)));
    // The format also governs the window text, which is what Text reads.
    EXPECT_EQ(Text(), "ab\ncd");
    // An unknown format is refused.
    EXPECT_FALSE(Send(MLM_SETIEFORMAT, MPFROMLONG(7)));
}

TEST_F(TextTest, LinesAndTheirLengths)
{
    Import("first\r\nsecond line\r\n\r\nlast");
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINECOUNT)), 4u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYTEXTLENGTH)), 23u);
    // Each start is the one before plus the line and its break: 5 + 1 = 6, then 11 + 1 more is 18,
    // and the empty third line adds 1 to give 19. The last 4 characters end at 23.
    const LONG starts[] = {0, 6, 18, 19};
    for (LONG line = 0; line < 4; line++) {
        EXPECT_EQ(LONG(LONGFROMMR(Send(MLM_CHARFROMLINE, MPFROMLONG(line)))), starts[line]);
        EXPECT_EQ(LONG(LONGFROMMR(Send(MLM_LINEFROMCHAR, MPFROMLONG(starts[line])))), line);
    }
    /* Length runs from the point to the end of its line. */
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(6))), 11u);
    // The second line ends at 17, so 8 characters remain from 9.
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(9))), 8u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(18))), 0u);
    /* Past the last line: the last line, so that its start and length
     * reach the end of the text. */
    LONG count = LONG(LONGFROMMR(Send(MLM_QUERYLINECOUNT)));
    LONG start = LONG(LONGFROMMR(Send(MLM_CHARFROMLINE, MPFROMLONG(count))));
    LONG length = LONG(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(start))));
    EXPECT_EQ(start + length, LONG(LONGFROMMR(Send(MLM_QUERYTEXTLENGTH))));
}

TEST_F(TextTest, DeleteIsClampedToTheText)
{
    Import("0123456789");
    // From 8 there are two characters left, so 2 is returned for the 100 asked. A start past the
    // end deletes nothing.
    EXPECT_EQ(LONGFROMMR(Send(MLM_DELETE, MPFROMLONG(8), MPFROMLONG(100))), 2u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_DELETE, MPFROMLONG(50), MPFROMLONG(1))), 0u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_DELETE, MPFROMLONG(0), MPFROMLONG(3))), 3u);
    EXPECT_EQ(Text(), "34567");
}

TEST_F(TextTest, BadImportAndExportArgumentsFail)
{
    IPT at = 0;
    ULONG count = 1;
    // This new control has been given no buffer yet, so both transfers return 0.
    EXPECT_EQ(LONGFROMMR(Send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(1))), 0u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_EXPORT, MPFROMP(&at), MPFROMP(&count))), 0u);
    EXPECT_FALSE(Send(MLM_SETIMPORTEXPORT, MPVOID, MPFROMLONG(10)));
    char b[4];
    EXPECT_FALSE(Send(MLM_SETIMPORTEXPORT, MPFROMP(b), MPFROMLONG(0)));
    // With a valid buffer in place, the null position and null count are what make the next two
    // calls fail.
    EXPECT_TRUE(Send(MLM_SETIMPORTEXPORT, MPFROMP(b), MPFROMLONG(4)));
    EXPECT_EQ(LONGFROMMR(Send(MLM_IMPORT, MPVOID, MPFROMLONG(1))), 0u);
    EXPECT_EQ(LONGFROMMR(Send(MLM_EXPORT, MPFROMP(&at), MPVOID)), 0u);
}

TEST_F(TextTest, WindowTextIsTheWholeText)
{
    std::string big;
    for (int i = 0; i < 500; i++) {
        big += "line " + std::to_string(i) + "\r\n";
    }
    Import(big);
    // The window text length counts both bytes of each break, unlike the control's own text
    // length.
    EXPECT_EQ(WinQueryWindowTextLength(mle), LONG(big.size()));
    EXPECT_EQ(Text(), big);
    char small[6];
    // A buffer of 6 holds 5 characters and the closing NUL; the count leaves the NUL out.
    EXPECT_EQ(WinQueryWindowText(mle, sizeof small, small), 5);
    EXPECT_STREQ(small, "line ");
}

TEST_F(TextTest, CreationTextAndControlData)
{
    MLECTLDATA data = {};
    data.cbCtlData = 32;
    data.afIEFormat = MLFIE_CFTEXT;
    data.cchText = 12;
    data.iptAnchor = 1;
    data.iptCursor = 3;
    // The text is 7 characters, within the limit of 12 set in the control data.
    Remake(WS_VISIBLE, &data, "abc\r\ndef");
    EXPECT_EQ(Text(), "abc\r\ndef");
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYTEXTLIMIT)), 12u);
    EXPECT_EQ(Anchor(), 1);
    EXPECT_EQ(Cursor(), 3);
    /* A short size field: the fields past it are not read. */
    MLECTLDATA shortData = data;
    shortData.cbCtlData = 4;
    Remake(WS_VISIBLE, &shortData);
    // The copied record still contains 12, so a limit of 12 would show that the field had been
    // read.
    EXPECT_NE(LONGFROMMR(Send(MLM_QUERYTEXTLIMIT)), 12u);
}

/* Random edits against a plain string: the line index, the text and the
 * front removals the console makes must agree with it throughout. */
TEST_F(TextTest, RandomEditsAgreeWithAPlainString)
{
    std::mt19937 random(1234);
    // Breaks are kept as a single '\n', so an index into this string is also a position in the
    // control.
    std::string model;
    const char alphabet[] = "ab \n";
    for (int step = 0; step < 3000; step++) {
        int what = int(random() % 4);
        LONG len = LONG(model.size());
        // Cases 0 and 1 insert, at the end and at a random place; 2 and 3 delete, from the front
        // and from a random place. An empty text is always inserted into, which also keeps the
        // remainder by len from dividing by zero.
        if (what < 2 || len == 0) {
            std::string piece;
            // Counts down through 0, so a piece has 1 to 12 characters and is never empty.
            for (int k = int(random() % 12); k >= 0; k--) {
                piece += alphabet[random() % 4];
            }
            LONG at = what == 0 ? len : LONG(random() % (len + 1));
            std::string external;
            for (char c : piece) {
                external += c == '\n' ? std::string("\r\n") : std::string(1, c);
            }
            ASSERT_EQ(Import(external, at), LONG(piece.size()));
            model.insert(size_t(at), piece);
        } else {
            LONG at = what == 2 ? 0 : LONG(random() % len);
            LONG n = LONG(random() % 20);
            LONG done = LONG(LONGFROMMR(Send(MLM_DELETE, MPFROMLONG(at), MPFROMLONG(n))));
            // Deletion stops at the end of the text: with 10 characters, 19 asked for at 8 gives
            // 2.
            ASSERT_EQ(done, std::min(n, len - at));
            model.erase(size_t(at), size_t(done));
        }
        // The full comparison walks every line, so it runs on each hundredth step.
        if (step % 100 != 99) {
            continue;
        }
        LONG lines = 1;
        for (char c : model) {
            // Each break adds a line, including one at the very end, which leaves an empty last
            // line.
            lines += c == '\n';
        }
        ASSERT_EQ(LONG(LONGFROMMR(Send(MLM_QUERYLINECOUNT))), lines);
        size_t start = 0;
        for (LONG line = 0; line < lines; line++) {
            size_t end = model.find('\n', start);
            // The last line has no break after it and runs to the end of the text.
            if (end == std::string::npos) {
                end = model.size();
            }
            ASSERT_EQ(LONG(LONGFROMMR(Send(MLM_CHARFROMLINE, MPFROMLONG(line)))), LONG(start));
            ASSERT_EQ(LONG(LONGFROMMR(Send(MLM_QUERYLINELENGTH, MPFROMLONG(start)))),
                LONG(end - start));
            // Steps over the break to the next line's first character.
            start = end + 1;
        }
        std::string expected;
        for (char c : model) {
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        ASSERT_EQ(Text(), expected);
    }
}
