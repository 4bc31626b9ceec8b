/*
 * gpitest.h --
 *
 *	Fixtures of the graphics engine's tests: a memory space with a bitmap
 *	selected, and pictures of its pels as rows of characters, top row first.
 */

#ifndef GPITEST_H
#define GPITEST_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include "os2.h"
#include "pmgpi.h"
#include "os2screen.h"
}

/* A memory device context and space with a cx by cy bitmap of bitCount bits selected. */
struct MemorySurface {
    HDC dc = 0;
    HPS ps = 0;
    HBITMAP bm = 0;
    LONG cx, cy;
    ULONG bitCount;

    MemorySurface(LONG width, LONG height, ULONG bits = 24, bool rgb = true)
        : cx(width), cy(height), bitCount(bits)
    {
        dc = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
        SIZEL size = {0, 0};
        ps = GpiCreatePS(0, dc, &size, PU_PELS | GPIT_MICRO | GPIA_ASSOC);
        BITMAPINFOHEADER2 h = {};
        h.cbFix = 16;
        h.cx = (ULONG)width;
        h.cy = (ULONG)height;
        h.cPlanes = 1;
        h.cBitCount = (USHORT)bits;
        bm = GpiCreateBitmap(ps, &h, 0, nullptr, nullptr);
        GpiSetBitmap(ps, bm);
        if (rgb) {
            GpiCreateLogColorTable(ps, 0, LCOLF_RGB, 0, 0, nullptr);
        }
        clear(0);
    }

    ~MemorySurface()
    {
        GpiSetBitmap(ps, 0);
        GpiDeleteBitmap(bm);
        GpiDestroyPS(ps);
        DevCloseDC(dc);
    }

    /* Sets every pel to 0 or to all one bits. */
    void clear(int ones)
    {
        POINTL pts[2] = {{0, 0}, {cx, cy}};
        GpiBitBlt(ps, 0, 2, pts, ones ? ROP_ONE : ROP_ZERO, BBO_IGNORE);
    }

    std::vector<BYTE> scans() const
    {
        ULONG stride = ((ULONG)cx * bitCount + 31) / 32 * 4;
        std::vector<BYTE> data((size_t)stride * (size_t)cy);
        std::vector<BYTE> info(sizeof(BITMAPINFOHEADER2) + 256 * sizeof(RGB2));
        BITMAPINFOHEADER2 *h = (BITMAPINFOHEADER2 *)info.data();
        h->cbFix = sizeof(BITMAPINFOHEADER2);
        h->cPlanes = 1;
        h->cBitCount = (USHORT)bitCount;
        GpiQueryBitmapBits(ps, 0, cy, data.data(), (PBITMAPINFO2)info.data());
        return data;
    }

    ULONG pel(LONG x, LONG y) const
    {
        std::vector<BYTE> data = scans();
        ULONG stride = ((ULONG)cx * bitCount + 31) / 32 * 4;
        const BYTE *row = data.data() + (size_t)y * stride;
        switch (bitCount) {
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
        case 4: return x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4;
        case 8: return row[x];
        default: return row[x * 3] | row[x * 3 + 1] << 8 | (ULONG)row[x * 3 + 2] << 16;
        }
    }

    /* The pels of [x0, x1) x [y0, y1): '#' for non-zero, '.' for zero, top row first. */
    std::vector<std::string> picture(LONG x0, LONG y0, LONG x1, LONG y1) const
    {
        std::vector<BYTE> data = scans();
        ULONG stride = ((ULONG)cx * bitCount + 31) / 32 * 4;
        std::vector<std::string> rows;
        for (LONG y = y1 - 1; y >= y0; y--) {
            std::string s;
            const BYTE *row = data.data() + (size_t)y * stride;
            for (LONG x = x0; x < x1; x++) {
                ULONG v;
                switch (bitCount) {
                case 1: v = (row[x / 8] >> (7 - x % 8)) & 1; break;
                case 4: v = x % 2 ? row[x / 2] & 0xF : row[x / 2] >> 4; break;
                case 8: v = row[x]; break;
                default: v = row[x * 3] | row[x * 3 + 1] | row[x * 3 + 2];
                }
                s += v ? '#' : '.';
            }
            rows.push_back(s);
        }
        return rows;
    }

    std::vector<std::string> picture() const { return picture(0, 0, cx, cy); }
};

/* A small generator of our own, so that random scenes never change. */
struct Random {
    uint64_t s;
    explicit Random(uint64_t seed) : s(seed) {}
    uint32_t next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return (uint32_t)(s >> 33);
    }
    LONG in(LONG lo, LONG hi) { return lo + (LONG)(next() % (uint32_t)(hi - lo + 1)); }
};

/* The FNV-1a digest of bytes, going on from h. */
inline uint64_t digest(const std::vector<BYTE> &bytes, uint64_t h)
{
    for (BYTE b : bytes) {
        h = (h ^ b) * 1099511628211ULL;
    }
    return h;
}

/* A region's rectangles in the order the engine keeps them. */
inline std::vector<RECTL> rectsOf(HPS ps, HRGN rgn)
{
    std::vector<RECTL> rects(10000);
    RGNRECT control = {1, (ULONG)rects.size(), 0, RECTDIR_LFRT_BOTTOP};
    EXPECT_TRUE(GpiQueryRegionRects(ps, rgn, nullptr, &control, rects.data()));
    rects.resize(control.crcReturned);
    return rects;
}

#endif /* GPITEST_H */
