/*
 * bitmap_test.cpp --
 *
 *	Bitmap formats, scan lines in and out (bottom row first, rows padded
 *	to 4 bytes), conversions between depths, and bad bitmaps.
 */

#include <cstring>

#include "gpitest.h"

namespace {

// Sends scan lines into bitmaps of 1, 4, 8 and 24 bits, reads them back, and checks creation,
// deletion, clipping and stretching. Info describes the caller's side of a transfer: a header with
// room for 256 colours behind it, passed to GPI as one block. The bitmap selected into the space
// is the other side, and when the two depths differ the colours are converted through a table.
// Scans count from the bottom, while picture() lists the top row first.
struct Info {
    BITMAPINFOHEADER2 header = {};
    // Has to follow the header directly: GPI looks for the colours cbFix bytes from the start of
    // the block, which is this array when cbFix is sizeof(BITMAPINFOHEADER2).
    RGB2 table[256] = {};

    // The default of 16 bytes ends the header right after cBitCount (4 + 4 + 4 + 2 + 2), so later
    // members such as cclrUsed count only with the full size.
    explicit Info(ULONG bits, ULONG cbFix = 16, ULONG cx = 0, ULONG cy = 0)
    {
        header.cbFix = cbFix;
        header.cx = cx;
        header.cy = cy;
        header.cPlanes = 1;
        header.cBitCount = (USHORT)bits;
    }
    PBITMAPINFO2 info() { return (PBITMAPINFO2)&header; }
};

}  // namespace

TEST(Bitmaps, ScanLinesRoundTripAtEveryDepth)
{
    for (ULONG bits : {1u, 4u, 8u, 24u}) {
        MemorySurface s(5, 3, bits);
        // Rounds a row of 5 pels up to whole 32-bit units: 4 bytes at 1 and 4 bits, 8 at 8 bits,
        // and 16 at 24 bits, where the pels take 15.
        ULONG stride = (5 * bits + 31) / 32 * 4;
        std::vector<BYTE> data(stride * 3);
        for (size_t i = 0; i < data.size(); i++) {
            // The factor 37 is odd, so the values do not repeat within 256 bytes and a swapped row
            // or byte shows.
            data[i] = (BYTE)(i * 37 + 11);
        }
        Info in(bits);
        EXPECT_EQ(GpiSetBitmapBits(s.ps, 0, 3, data.data(), in.info()), 3) << bits;
        std::vector<BYTE> out = s.scans();
        /* Pels beyond the width are padding; compare the pels. */
        for (LONG y = 0; y < 3; y++) {
            for (LONG x = 0; x < 5; x++) {
                const BYTE *row = data.data() + y * stride;
                ULONG expected;
                // Unpacks the pel by hand: the leftmost pel sits in the highest bits of its byte,
                // and 24-bit pels are stored blue, green, red. At 1 bit, x = 4 shifts by 3.
                switch (bits) {
                case 1: expected = (row[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: expected = x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4; break;
                case 8: expected = row[x]; break;
                default: expected = row[x * 3] | row[x * 3 + 1] << 8 | (ULONG)row[x * 3 + 2] << 16;
                }
                EXPECT_EQ(s.pel(x, y), expected) << bits << " bits at " << x << "," << y;
            }
        }
    }
}

TEST(Bitmaps, ScanZeroIsTheBottomRow)
{
    MemorySurface s(8, 4, 1);
    // 0x81 is binary 10000001, which lights pels 0 and 7.
    BYTE row[4] = {0x81, 0, 0, 0};
    Info in(1);
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 2, 1, row, in.info()), 1);
    // Scan 2 of 4 is the second row from the top, so it is entry 4 - 1 - 2 = 1 of the picture.
    EXPECT_EQ(s.picture(), (std::vector<std::string>{"........", "#......#", "........", "........"}));
    // Of the 5 scans asked for, scan 3 alone exists. The buffer holds a single row, so reading all
    // 5 would run past its end.
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 3, 5, row, in.info()), 1) << "only the scans that exist";
}

TEST(Bitmaps, SameDepthIsVerbatimWhateverTheTable)
{
    /* A 1-bit transfer with a 16-byte header and no table arrives bit for bit. */
    MemorySurface s(8, 1, 1);
    BYTE row[4] = {0xA5, 0, 0, 0};
    Info in(1);
    GpiSetBitmapBits(s.ps, 0, 1, row, in.info());
    EXPECT_EQ(s.picture()[0], "#.#..#.#");
    /* An 8-bit transfer into an 8-bit bitmap ignores the table it brings. */
    MemorySurface e(2, 1, 8);
    BYTE idx[4] = {7, 200, 0, 0};
    Info t(8, sizeof(BITMAPINFOHEADER2));
    t.header.cclrUsed = 2;
    // If the table were used, index 7 would be treated as this colour; the test expects the plain
    // 7 to be stored.
    t.table[7] = {0x10, 0x20, 0x30, 0};
    GpiSetBitmapBits(e.ps, 0, 1, idx, t.info());
    EXPECT_EQ(e.pel(0, 0), 7u);
    EXPECT_EQ(e.pel(1, 0), 200u);
}

TEST(Bitmaps, OtherDepthsConvertThroughTheTable)
{
    MemorySurface s(3, 1, 24);
    // With cclrUsed at 2, indices 0 and 1 have a colour and 5 has none, which gives black.
    BYTE idx[4] = {0, 1, 5, 0};
    Info t(8, sizeof(BITMAPINFOHEADER2));
    t.header.cclrUsed = 2;
    // RGB2 holds blue, green, red in that order, so these bytes mean 0x123456.
    t.table[0] = {0x56, 0x34, 0x12, 0};
    t.table[1] = {0xFF, 0x00, 0x00, 0};
    GpiSetBitmapBits(s.ps, 0, 1, idx, t.info());
    EXPECT_EQ(s.pel(0, 0), 0x123456u);
    EXPECT_EQ(s.pel(1, 0), 0x0000FFu);
    EXPECT_EQ(s.pel(2, 0), 0u) << "an index beyond the table";
    /* 24 bits into 1: nearest of black and white. */
    MemorySurface m(2, 1, 1);
    // Two pels of three bytes and two bytes of padding: the light grey becomes 1 and the dark grey
    // 0.
    BYTE rgb[8] = {0xF0, 0xF0, 0xF0, 0x10, 0x10, 0x10, 0, 0};
    Info t24(24);
    GpiSetBitmapBits(m.ps, 0, 1, rgb, t24.info());
    EXPECT_EQ(m.picture()[0], "#.");
}

TEST(Bitmaps, QueryGivesTheTableAndConverts)
{
    MemorySurface s(2, 1, 4);
    BYTE row[4] = {0xC9, 0, 0, 0};	/* pels 12 (red) and 9 (blue) */
    Info in(4);
    GpiSetBitmapBits(s.ps, 0, 1, row, in.info());
    Info q(24, sizeof(BITMAPINFOHEADER2));
    BYTE out[8] = {};
    EXPECT_EQ(GpiQueryBitmapBits(s.ps, 0, 1, out, q.info()), 1);
    // The extent was 0 before the call; the query fills it in from the bitmap.
    EXPECT_EQ(q.header.cx, 2u);
    EXPECT_EQ(out[2], 0xFF);	/* red is B, G, R = 00 00 FF */
    EXPECT_EQ(out[3], 0xFF);	/* blue */
    Info q4(4, sizeof(BITMAPINFOHEADER2));
    // Without a buffer no scans are copied and the count is 0, but the colour table is still
    // delivered.
    EXPECT_EQ(GpiQueryBitmapBits(s.ps, 0, 1, nullptr, q4.info()), 0);
    EXPECT_EQ(q4.table[12].bRed, 0xFF);
    EXPECT_EQ(q4.table[15].bGreen, 0xFF);
}

TEST(Bitmaps, InitialisedAtCreation)
{
    MemorySurface s(2, 2);
    // Creation takes the size from the header, so unlike the transfers above this one needs cx and
    // cy.
    Info h(8, 16, 2, 2);
    BYTE bits[8] = {1, 2, 0, 0, 3, 4, 0, 0};
    HBITMAP bm = GpiCreateBitmap(s.ps, &h.header, CBM_INIT, bits, nullptr);
    ASSERT_NE(bm, (HBITMAP)GPI_ERROR);
    BITMAPINFOHEADER2 got = {};
    // Tells the query how much of the structure it may fill; 16 bytes reach as far as cBitCount.
    got.cbFix = 16;
    EXPECT_TRUE(GpiQueryBitmapInfoHeader(bm, &got));
    EXPECT_EQ(got.cx, 2u);
    EXPECT_EQ(got.cBitCount, 8u);
    // The dimension is a stored note apart from the size in pels: 123 by 45 is accepted for a
    // bitmap of 2 by 2.
    SIZEL dim = {123, 45}, back = {};
    EXPECT_TRUE(GpiSetBitmapDimension(bm, &dim));
    EXPECT_TRUE(GpiQueryBitmapDimension(bm, &back));
    EXPECT_EQ(back.cx, 123);
    EXPECT_EQ(back.cy, 45);
    EXPECT_TRUE(GpiDeleteBitmap(bm));
}

TEST(Bitmaps, BadBitmapsAreRefused)
{
    MemorySurface s(1, 1);
    struct {
        const char *what;
        ULONG cx, cy;
        USHORT planes, bits;
        ERRORID error;
    } cases[] = {
        {"16 bits", 4, 4, 1, 16, PMERR_INV_INFO_TABLE},
        {"2 planes", 4, 4, 2, 1, PMERR_INV_INFO_TABLE},
        {"no width", 0, 4, 1, 8, PMERR_INV_BITMAP_DIMENSION},
        {"negative height", 4, (ULONG)-4, 1, 8, PMERR_INV_BITMAP_DIMENSION},
        {"huge", 32767, 32767, 1, 24, PMERR_INV_BITMAP_DIMENSION},
    };
    for (const auto &c : cases) {
        Info h(c.bits, 16, c.cx, c.cy);
        h.header.cPlanes = c.planes;
        EXPECT_EQ(GpiCreateBitmap(s.ps, &h.header, 0, nullptr, nullptr), (HBITMAP)GPI_ERROR) << c.what;
        EXPECT_EQ(Os2PmTakeLastError(), c.error) << c.what;
    }
    // A good header, so the next three calls fail for the space, the missing header and the
    // missing bits in turn.
    Info ok(8, 16, 4, 4);
    EXPECT_EQ(GpiCreateBitmap(0, &ok.header, 0, nullptr, nullptr), (HBITMAP)GPI_ERROR);
    EXPECT_EQ(GpiCreateBitmap(s.ps, nullptr, 0, nullptr, nullptr), (HBITMAP)GPI_ERROR);
    EXPECT_EQ(GpiCreateBitmap(s.ps, &ok.header, CBM_INIT, nullptr, nullptr), (HBITMAP)GPI_ERROR);
    Info h15(15);
    BYTE row[4] = {};
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 0, 1, row, h15.info()), GPI_ALTERROR);
    Info h1(1);
    EXPECT_EQ(GpiSetBitmapBits(s.ps, -1, 1, row, h1.info()), GPI_ALTERROR);
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 0, -1, row, h1.info()), GPI_ALTERROR);
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 0, 1, nullptr, h1.info()), GPI_ALTERROR);
    // The surface has one row, so a start of 5 is an error and not a transfer of 0 scans.
    EXPECT_EQ(GpiSetBitmapBits(s.ps, 5, 1, row, h1.info()), GPI_ALTERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_SCAN_START);
}

TEST(Bitmaps, DeletedBitmapsAndSpacesWithoutOne)
{
    MemorySurface s(2, 2);
    Info h(8, 16, 2, 2);
    HBITMAP bm = GpiCreateBitmap(s.ps, &h.header, 0, nullptr, nullptr);
    EXPECT_TRUE(GpiDeleteBitmap(bm));
    // The value in bm is unchanged, so this and the calls below check that a stale handle is
    // recognised.
    EXPECT_FALSE(GpiDeleteBitmap(bm));
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_INV_HBITMAP);
    EXPECT_EQ(GpiSetBitmap(s.ps, bm), HBM_ERROR);
    SIZEL dim;
    EXPECT_FALSE(GpiQueryBitmapDimension(bm, &dim));
    EXPECT_FALSE(Os2BitmapWritePNG(bm, "never.png"));
    /* A space without a bitmap draws nothing and a copy from it fails. */
    GpiSetBitmap(s.ps, 0);
    POINTL a = {0, 0}, b = {1, 1};
    GpiMove(s.ps, &a);
    EXPECT_EQ(GpiBox(s.ps, DRO_FILL, &b, 0, 0), GPI_OK);
    MemorySurface t(2, 2);
    POINTL pts[3] = {{0, 0}, {2, 2}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(t.ps, s.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE), GPI_ERROR);
    EXPECT_EQ(Os2PmTakeLastError(), (ULONG)PMERR_BITMAP_NOT_SELECTED);
    GpiSetBitmap(s.ps, s.bm);
}

TEST(Bitmaps, CopiesClipToTheSource)
{
    MemorySurface src(2, 2), dst(6, 2);
    GpiSetColor(src.ps, 0xFFFFFF);
    POINTL a = {0, 0}, b = {1, 1};
    GpiMove(src.ps, &a);
    GpiBox(src.ps, DRO_FILL, &b, 0, 0);
    GpiSetColor(dst.ps, 0x0000FF);
    POINTL c = {0, 0}, d = {5, 1};
    GpiMove(dst.ps, &c);
    GpiBox(dst.ps, DRO_FILL, &d, 0, 0);
    /* Source corner (-1, 0): the first column has no source and stays. */
    POINTL pts[3] = {{0, 0}, {6, 2}, {-1, 0}};
    // Target column x reads source column x - 1: columns 1 and 2 are copied, and column 3 would
    // need source column 2, which a bitmap 2 wide does not have.
    GpiBitBlt(dst.ps, src.ps, 3, pts, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(dst.pel(0, 0), 0x0000FFu);
    EXPECT_EQ(dst.pel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.pel(2, 1), 0xFFFFFFu);
    EXPECT_EQ(dst.pel(3, 0), 0x0000FFu);
    // The target is 4000000000 pels wide, more than a LONG can hold, and clipping still has to end
    // in GPI_OK.
    POINTL far[3] = {{-2000000000, -5}, {2000000000, 2000000000}, {0, 0}};
    EXPECT_EQ(GpiBitBlt(dst.ps, src.ps, 3, far, ROP_SRCCOPY, BBO_IGNORE), GPI_OK);
}

TEST(Bitmaps, StretchingWithFourPoints)
{
    MemorySurface src(2, 1), dst(4, 2);
    GpiSetColor(src.ps, 0xFFFFFF);
    POINTL p = {0, 0};
    GpiSetPel(src.ps, &p);
    // The fourth point gives the source its own size, so 2 by 1 is stretched to 4 by 2 and each
    // source pel covers a block of 2 by 2.
    POINTL pts[4] = {{0, 0}, {4, 2}, {0, 0}, {2, 1}};
    GpiBitBlt(dst.ps, src.ps, 4, pts, ROP_SRCCOPY, BBO_IGNORE);
    EXPECT_EQ(dst.picture(), (std::vector<std::string>{"##..", "##.."}));
}
