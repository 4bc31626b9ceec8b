/* Copies within one bitmap whose source and target overlap read the old
   pels, at every depth. */

#include "gpitest.h"

TEST(OverlappingCopy, RowsMovedUpOrDownKeepTheirContents)
{
    for (ULONG bits : {1u, 4u, 24u}) {
        for (LONG dy : {3L, -3L}) {
            MemorySurface s(8, 16, bits);
            /* Rows 5 to 10, alternately white and black. */
            for (LONG y = 5; y < 11; y += 2) {
                RECTL row = {0, y, 8, y + 1};
                WinFillRect(s.ps, &row, 0xFFFFFF);
            }
            ULONG white = s.pel(0, 5), black = s.pel(0, 6);
            ASSERT_NE(white, black);
            POINTL pts[3] = {{0, 5 + dy}, {8, 11 + dy}, {0, 5}};
            GpiBitBlt(s.ps, s.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
            for (LONG y = 5; y < 11; y++) {
                ULONG expected = (y % 2 == 1) ? white : black;
                EXPECT_EQ(s.pel(3, y + dy), expected)
                    << bits << " bits, moved by " << dy << ", row " << y;
            }
        }
    }
}
