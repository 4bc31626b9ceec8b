/*
 * gpipng.cpp --
 *
 *	PNG files of bitmaps and of the screen, as 8-bit RGB, top row first.
 */

#include <png.h>

#include <cstdio>

#include "gpiint.h"

using namespace os2gpi;

namespace {

bool WritePNG(const Bitmap &bm, const RECTL &area, PCSZ path)
{
    FILE *file = fopen(path, "wb");
    if (file == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, false);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    LONG cx = area.xRight - area.xLeft, cy = area.yTop - area.yBottom;
    // The row buffer is built before setjmp, so a longjmp out of libpng never skips its
    // destructor. It holds one row at three bytes a pel.
    std::vector<png_byte> row((size_t)cx * 3);
    bool ok = png != nullptr && info != nullptr;
    // With no error handler given at creation, a libpng error jumps back here with a nonzero value
    // and lands in the else branch, so the cleanup below runs on both paths.
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, (png_uint_32)cx, (png_uint_32)cy, 8, PNG_COLOR_TYPE_RGB,
            PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Bitmap rows count up from the bottom while PNG rows run down, so yBottom 0 and yTop 3
        // are written as y = 2, 1, 0.
        for (LONG y = area.yTop - 1; y >= area.yBottom; y--) {
            for (LONG x = 0; x < cx; x++) {
                // Red sits in bits 16 to 23: 0x112233 becomes the bytes 0x11, 0x22, 0x33.
                ULONG rgb = PelToRGB(bm, GetPel(bm, area.xLeft + x, y));
                row[(size_t)x * 3] = (png_byte)(rgb >> 16);
                row[(size_t)x * 3 + 1] = (png_byte)(rgb >> 8);
                row[(size_t)x * 3 + 2] = (png_byte)rgb;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose comes first in the test so the file is closed even after a failure, and a failed
    // final flush counts as a failure too.
    ok = fclose(file) == 0 && ok;
    if (!ok) {
        remove(path);
        SetError(PMERR_INSUFFICIENT_MEMORY);
    }
    return ok;
}

}  // namespace

OS2_EXTERN_C_BEGIN

BOOL OS2API Os2ScreenWritePNG(const RECTL *rcl, PCSZ path)
{
    Guard g(State().lock);
    if (path == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    const Bitmap &screen = ScreenBitmap();
    RECTL all = {0, 0, screen.cx, screen.cy};
    // A null rectangle means the whole screen; others are clipped, so on a 640 by 480 screen {600,
    // 0, 700, 10} writes 40 by 10 pels.
    RECTL area = rcl ? IntersectRects(*rcl, all) : all;
    if (RectIsEmpty(area)) {
        return Fail(PMERR_INV_COORDINATE, FALSE);
    }
    return WritePNG(screen, area, path) ? TRUE : FALSE;
}

BOOL OS2API Os2BitmapWritePNG(HBITMAP hbm, PCSZ path)
{
    auto bm = LockBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    if (path == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    RECTL all = {0, 0, bm->cx, bm->cy};
    return WritePNG(*bm, all, path) ? TRUE : FALSE;
}

OS2_EXTERN_C_END
