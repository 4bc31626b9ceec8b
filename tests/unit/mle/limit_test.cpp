/*
 * limit_test.cpp --
 *
 *	The text limit: the owner is asked to mend an overflow, with
 *	MLN_OVERFLOW for imports and pastes and MLN_TEXTOVERFLOW for typing,
 *	and the operation is tried once more when it answers TRUE.
 */

#include "mletest.h"

using LimitTest = MleTest;

// Sets small text limits and goes past them by import, typing and paste, then checks what the
// owner is told and what the text becomes. The owner's side is a function stored in the fixture,
// which is called while the control waits inside the operation. A refusal leaves the text as it
// was; an owner that deletes enough text and returns TRUE lets the same operation go through.
TEST_F(LimitTest, SettingAndQueryingTheLimit)
{
    EXPECT_TRUE(Send(MLM_SETTEXTLIMIT, MPFROMLONG(10)));
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYTEXTLIMIT)), 10u);
    Import("12345678", 0);
    // A limit below the 8 characters already there is refused and the old one stays.
    EXPECT_FALSE(Send(MLM_SETTEXTLIMIT, MPFROMLONG(5)));
    EXPECT_EQ(LONGFROMMR(Send(MLM_QUERYTEXTLIMIT)), 10u);
}

TEST_F(LimitTest, ImportOverTheLimitAsksTheOwner)
{
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(10));
    Import("12345678", 0);
    LONG overBy = 0;
    ULONG flags = 0;
    answer = [&](USHORT code, MPARAM mp2) -> MRESULT {
        // Other notifications come through the same function and must not be read as an overflow
        // record.
        if (code != MLN_OVERFLOW) {
            return 0;
        }
        auto *info = static_cast<PMLEOVERFLOW>(PVOIDFROMMP(mp2));
        overBy = info->nBytesOver;
        flags = info->afErrInd;
        return 0;
    };
    EXPECT_EQ(Import("abcd", 8), 0);
    // 8 characters present plus 4 imported, less the limit of 10.
    EXPECT_EQ(overBy, 2);
    EXPECT_EQ(flags, ULONG(MLFETL_TEXTBYTES));
    EXPECT_EQ(Text(), "12345678");
}

TEST_F(LimitTest, AnOwnerThatMakesRoomGetsTheImport)
{
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(10));
    Import("12345678", 0);
    IPT at = 8;
    answer = [&](USHORT code, MPARAM mp2) -> MRESULT {
        if (code != MLN_OVERFLOW) {
            return 0;
        }
        LONG over = static_cast<PMLEOVERFLOW>(PVOIDFROMMP(mp2))->nBytesOver;
        WinSendMsg(mle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(over));
        // The control holds the address of this variable, so the owner can move the insertion
        // point. Here 2 are over: "12" is deleted, the point goes from 8 to 6, and the 4 new
        // characters take it to 10.
        at -= over;
        return MRFROMLONG(TRUE);
    };
    std::string more = "abcd";
    Send(MLM_SETIMPORTEXPORT, MPFROMP(&more[0]), MPFROMLONG(4));
    EXPECT_EQ(LONGFROMMR(Send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(4))), 4u);
    /* The insertion point the owner moved is the one used. */
    EXPECT_EQ(at, 10);
    EXPECT_EQ(Text(), "345678abcd");
}

TEST_F(LimitTest, AnOwnerThatSaysTrueWithoutRoomIsAskedOnce)
{
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(4));
    answer = [](USHORT, MPARAM) -> MRESULT { return MRFROMLONG(TRUE); };
    EXPECT_EQ(Import("123456", 0), 0);
    // A second request would mean the control could loop for as long as the owner says TRUE.
    EXPECT_EQ(NotificationsOf(MLN_OVERFLOW).size(), 1u);
}

TEST_F(LimitTest, TypingOverTheLimitSendsTextOverflow)
{
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(3));
    Type("abc");
    notifications.clear();
    Type("d");
    auto overflows = NotificationsOf(MLN_TEXTOVERFLOW);
    ASSERT_EQ(overflows.size(), 1u);
    // For typing, mp2 is the number of characters over, not a pointer to a record.
    EXPECT_EQ(LONGFROMMP(overflows[0].mp2), 1u);
    EXPECT_EQ(Text(), "abc");
    EXPECT_GE(Os2TestAlarmCount(WA_WARNING), 1u);
    answer = [&](USHORT code, MPARAM) -> MRESULT {
        if (code == MLN_TEXTOVERFLOW) {
            // "abc" becomes "c", so the retried "e" fits and the result is "ce".
            WinSendMsg(mle, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(2));
            return MRFROMLONG(TRUE);
        }
        return 0;
    };
    Type("e");
    EXPECT_EQ(Text(), "ce");
    EXPECT_EQ(Cursor(), 2);
}

TEST_F(LimitTest, PasteOverTheLimitSendsOverflow)
{
    Send(MLM_SETTEXTLIMIT, MPFROMLONG(5));
    Type("abcde");
    Send(MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(5));
    EXPECT_TRUE(Send(MLM_COPY));
    // The selection is dropped first; a paste over it would replace 5 characters with 5 and fit.
    Send(MLM_SETSEL, MPFROMLONG(5), MPFROMLONG(5));
    notifications.clear();
    EXPECT_FALSE(Send(MLM_PASTE));
    ASSERT_EQ(NotificationsOf(MLN_OVERFLOW).size(), 1u);
    EXPECT_EQ(Text(), "abcde");
}
