/*
 * solidfill_test.cpp --
 *
 *	Solid fills of 24-bit surfaces, checked pel by pel against a model:
 *	on the screen through clip rectangles (whole rows, which the engine
 *	fills as one run, and parts of rows, one pel wide to wider than a
 *	block of the colour) and on memory bitmaps whose rows are padded,
 *	in greys and in colours whose three bytes differ.
 */

#include <cstring>
#include <random>

#include "gpitest.h"

namespace {

struct Rng {
    std::mt19937 gen{24};
    LONG operator()(LONG lo, LONG hi) { return std::uniform_int_distribution<LONG>(lo, hi)(gen); }
};

ULONG RandomColour(Rng &rng)
{
    if (rng(0, 2) == 0) {
        ULONG v = (ULONG)rng(0, 255);
        return v | v << 8 | v << 16;
    }
    return (ULONG)rng(0, 0xFFFFFF);
}

bool Inside(const RECTL &r, LONG x, LONG y)
{
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

/* A box of the surface: often whole rows, sometimes one pel wide. */
RECTL RandomBox(Rng &rng, LONG cx, LONG cy)
{
    LONG y0 = rng(0, cy - 1), y1 = rng(y0 + 1, cy);
    switch (rng(0, 3)) {
    case 0:
        return {0, y0, cx, y1};
    case 1: {
        LONG x = rng(0, cx - 1);
        return {x, y0, x + 1, y1};
    }
    default: {
        LONG x0 = rng(0, cx - 1);
        return {x0, y0, rng(x0 + 1, cx), y1};
    }
    }
}

void FillBox(HPS ps, const RECTL &box, ULONG colour)
{
    GpiSetColor(ps, (LONG)colour);
    POINTL a = {box.xLeft, box.yBottom}, b = {box.xRight - 1, box.yTop - 1};
    GpiMove(ps, &a);
    ASSERT_NE(GpiBox(ps, DRO_FILL, &b, 0, 0), GPI_ERROR);
}

void SetPel(std::vector<BYTE> &bits, ULONG stride, LONG x, LONG y, ULONG colour)
{
    BYTE *p = bits.data() + (size_t)y * stride + (size_t)x * 3;
    p[0] = (BYTE)colour;
    p[1] = (BYTE)(colour >> 8);
    p[2] = (BYTE)(colour >> 16);
}

/* The model of a fill of a box of a bitmap's rows. */
void ModelFill(std::vector<BYTE> &bits, ULONG stride, const RECTL &box, ULONG colour)
{
    for (LONG y = box.yBottom; y < box.yTop; y++) {
        for (LONG x = box.xLeft; x < box.xRight; x++) {
            SetPel(bits, stride, x, y, colour);
        }
    }
}

}  // namespace

TEST(SolidFill, ScreenFillsThroughClipRectanglesMatchTheModel)
{
    OS2SCREENINFO info;
    ASSERT_TRUE(Os2ScreenQuery(&info));
    size_t size = (size_t)info.bytesPerRow * info.cy;
    Rng rng;
    for (int round = 0; round < 60; round++) {
        std::vector<RECTL> clip;
        for (int n = rng(1, 5); n > 0; n--) {
            clip.push_back(RandomBox(rng, info.cx, info.cy));
        }
        HPS ps = Os2ScreenCreatePS(0, 0, clip.data(), (ULONG)clip.size());
        ASSERT_NE(ps, (HPS)GPI_ERROR);
        GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        RECTL box = RandomBox(rng, info.cx, info.cy);
        ULONG colour = RandomColour(rng);
        std::vector<BYTE> want(info.bits, info.bits + size);
        for (LONG y = box.yBottom; y < box.yTop; y++) {
            for (LONG x = box.xLeft; x < box.xRight; x++) {
                for (const RECTL &c : clip) {
                    if (Inside(c, x, y)) {
                        SetPel(want, info.bytesPerRow, x, y, colour);
                        break;
                    }
                }
            }
        }
        FillBox(ps, box, colour);
        EXPECT_EQ(memcmp(want.data(), info.bits, size), 0) << "round " << round;
        Os2ScreenDestroyPS(ps);
    }
}

TEST(SolidFill, PaddedBitmapFillsMatchTheModel)
{
    Rng rng;
    for (int round = 0; round < 60; round++) {
        LONG cx = rng(1, 70), cy = rng(1, 12);
        MemorySurface s(cx, cy);
        ULONG stride = ((ULONG)cx * 24 + 31) / 32 * 4;
        std::vector<BYTE> want = s.scans();
        for (int n = 0; n < 4; n++) {
            RECTL box = RandomBox(rng, cx, cy);
            ULONG colour = RandomColour(rng);
            ModelFill(want, stride, box, colour);
            FillBox(s.ps, box, colour);
        }
        /* Padding bytes are not the model's business. */
        std::vector<BYTE> got = s.scans();
        for (LONG y = 0; y < cy; y++) {
            EXPECT_EQ(memcmp(want.data() + (size_t)y * stride, got.data() + (size_t)y * stride,
                (size_t)cx * 3), 0) << "round " << round << " row " << y;
        }
    }
}

/* Every run width up to past four blocks of the colour, from starts of
   each phase, over two rows of a padded bitmap: nothing outside the run
   changes, whatever the run is stored with. */
TEST(SolidFill, EveryWidthAndStartMatchesTheModel)
{
    const LONG cx = 401, cy = 4;
    const ULONG stride = ((ULONG)cx * 24 + 31) / 32 * 4;
    MemorySurface s(cx, cy);
    std::vector<BYTE> want = s.scans();
    const ULONG colours[] = {0x123456, 0x777777, 0xFFFFFF, 0x010000};
    int n = 0;
    for (LONG width = 1; width <= 260; width++) {
        for (LONG x0 : {0, 1, 2, 3, 5, 400 - 260}) {
            ULONG colour = colours[n++ % 4];
            RECTL box = {x0, 1, x0 + width, 3};
            ModelFill(want, stride, box, colour);
            FillBox(s.ps, box, colour);
            std::vector<BYTE> got = s.scans();
            for (LONG y = 0; y < cy; y++) {
                ASSERT_EQ(memcmp(want.data() + (size_t)y * stride, got.data() + (size_t)y * stride,
                    (size_t)cx * 3), 0) << "width " << width << " from " << x0 << " row " << y;
            }
        }
    }
}
