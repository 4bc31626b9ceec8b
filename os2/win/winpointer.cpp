/*
 * winpointer.cpp --
 *
 *	Mouse pointers: the system pointers, the pointer shape in use, and
 *	pointers loaded from a module's RT_POINTER resources (32 x 32, in the
 *	1.x bitmap-file layout: a "PT" monochrome pointer, or a "CI" colour
 *	pointer whose masks are followed by a colour image).  Pointer handles
 *	are records of this file's table.
 */

#include "winint.h"
#include "os2test.h"
#include "../host/hostint.h"

#include <cstring>

namespace os2win {

namespace {

constexpr LONG SYS_POINTER_COUNT = 23;

constexpr LONG POINTER_SIZE = 32;

struct PointerRecord {
    LONG sysId = 0; /* SPTR_* for a system pointer, 0 otherwise */
    ULONG resourceId = 0; /* the resource a loaded pointer came from */
    LONG xHotspot = 0, yHotspot = 0;
    /* Row 0 is the bottom row; bit 31 of a row is its leftmost pel. */
    uint32_t andMask[POINTER_SIZE] = {};
    uint32_t xorMask[POINTER_SIZE] = {};
    bool colour = false;
    ULONG rgb[POINTER_SIZE * POINTER_SIZE] = {};
};

/* The pointers of the process; the system pointers, made when first
   asked for, and the pointer in use are under the table's lock too. */
struct PointerTable : HandleTable<HPOINTER, PointerRecord> {
    HPOINTER sys[SYS_POINTER_COUNT + 1] = {};
    HPOINTER current = 0;
};

PointerTable &Pointers()
{
    static PointerTable *table = new PointerTable;
    return *table;
}

HPOINTER SysPointer(LONG id)
{
    PointerTable &t = Pointers();
    auto held = t.LockAll();
    if (!t.sys[id]) {
        HPOINTER h = NewHandle();
        PointerRecord r;
        r.sysId = id;
        t.records[h] = r;
        t.sys[id] = h;
    }
    return t.sys[id];
}

/* The fields of a 1.x bitmap-file header that a pointer uses. */
struct BitmapHeader {
    char type[2];
    LONG xHotspot, yHotspot;
    ULONG offBits;
    ULONG cx, cy, bitCount;
    size_t colorTable; /* offset of the colour table */
};

ULONG Le16(const BYTE *p)
{
    return ULONG(p[0]) | ULONG(p[1]) << 8;
}

ULONG Le32(const BYTE *p)
{
    return Le16(p) | Le16(p + 2) << 16;
}

bool ReadHeader(const BYTE *data, size_t size, size_t at, BitmapHeader *h)
{
    if (at + 26 > size || Le32(data + at + 2) != 26 || Le32(data + at + 14) != 12) {
        return false;
    }
    memcpy(h->type, data + at, 2);
    h->xHotspot = SHORT(Le16(data + at + 6));
    h->yHotspot = SHORT(Le16(data + at + 8));
    h->offBits = Le32(data + at + 10);
    h->cx = Le16(data + at + 18);
    h->cy = Le16(data + at + 20);
    h->bitCount = Le16(data + at + 24);
    h->colorTable = at + 26;
    return true;
}

size_t RowBytes(ULONG cx, ULONG bitCount)
{
    return ((size_t(cx) * bitCount + 31) / 32) * 4;
}

/* The masks: a 32 x 64 one-bit image, XOR mask in the lower half. */
bool ReadMasks(const BYTE *data, size_t size, const BitmapHeader &h,
    PointerRecord *p)
{
    if (h.cx != POINTER_SIZE || h.cy != 2 * POINTER_SIZE || h.bitCount != 1
        || h.offBits + RowBytes(h.cx, 1) * h.cy > size) {
        return false;
    }
    const BYTE *bits = data + h.offBits;
    for (LONG y = 0; y < POINTER_SIZE; y++) {
        p->xorMask[y] = uint32_t(Le32(bits + 4 * y));
        p->andMask[y] = uint32_t(Le32(bits + 4 * (y + POINTER_SIZE)));
        /* Stored most significant byte first. */
        p->xorMask[y] = __builtin_bswap32(p->xorMask[y]);
        p->andMask[y] = __builtin_bswap32(p->andMask[y]);
    }
    return true;
}

bool ReadColourImage(const BYTE *data, size_t size, const BitmapHeader &h,
    PointerRecord *p)
{
    if (h.cx != POINTER_SIZE || h.cy != POINTER_SIZE
        || (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24)) {
        return false;
    }
    size_t entries = h.bitCount <= 8 ? size_t(1) << h.bitCount : 0;
    size_t row = RowBytes(h.cx, h.bitCount);
    if (h.colorTable + 3 * entries > size || h.offBits + row * h.cy > size) {
        return false;
    }
    const BYTE *table = data + h.colorTable;
    for (LONG y = 0; y < POINTER_SIZE; y++) {
        const BYTE *bits = data + h.offBits + row * y;
        for (LONG x = 0; x < POINTER_SIZE; x++) {
            const BYTE *bgr;
            if (h.bitCount == 24) {
                bgr = bits + 3 * x;
            } else {
                ULONG bitPos = ULONG(x) * h.bitCount;
                ULONG v = (bits[bitPos / 8] >> (8 - h.bitCount - bitPos % 8))
                    & ((1u << h.bitCount) - 1);
                bgr = table + 3 * v;
            }
            p->rgb[y * POINTER_SIZE + x] = ULONG(bgr[2]) << 16 | ULONG(bgr[1]) << 8 | bgr[0];
        }
    }
    p->colour = true;
    return true;
}

bool ParsePointer(const BYTE *data, size_t size, PointerRecord *p)
{
    BitmapHeader masks;
    if (!ReadHeader(data, size, 0, &masks)) {
        return false;
    }
    p->xHotspot = masks.xHotspot;
    p->yHotspot = masks.yHotspot;
    if (memcmp(masks.type, "PT", 2) == 0) {
        return ReadMasks(data, size, masks, p);
    }
    BitmapHeader image;
    return memcmp(masks.type, "CI", 2) == 0 && ReadMasks(data, size, masks, p)
        && ReadHeader(data, size, masks.colorTable + 6, &image)
        && memcmp(image.type, "CI", 2) == 0 && ReadColourImage(data, size, image, p);
}

} // namespace

HPOINTER CurrentPointer()
{
    PointerTable &t = Pointers();
    auto held = t.LockAll();
    return t.current;
}

bool QueryPointerShape(HPOINTER hptr, OS2TESTPOINTER *pinfo)
{
    auto p = Pointers().Lock(hptr);
    if (p == nullptr || !pinfo) {
        return false;
    }
    pinfo->idSystem = ULONG(p->sysId);
    pinfo->xHotspot = p->xHotspot;
    pinfo->yHotspot = p->yHotspot;
    pinfo->fColour = p->colour;
    for (LONG y = 0; y < POINTER_SIZE; y++) {
        pinfo->aulAnd[y] = p->andMask[y];
        pinfo->aulXor[y] = p->xorMask[y];
    }
    memcpy(pinfo->aulColour, p->rgb, sizeof pinfo->aulColour);
    pinfo->idResource = p->resourceId;
    return true;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

HPOINTER OS2API WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad)
{
    if (iptr < 1 || iptr > SYS_POINTER_COUNT) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, HPOINTER(0));
    }
    return SysPointer(iptr);
}

BOOL OS2API WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew)
{
    PointerTable &t = Pointers();
    auto p = t.Lock(hptrNew);
    if (hptrNew && p == nullptr) {
        return Fail(PMERR_INVALID_HPTR, FALSE);
    }
    if (t.current == hptrNew) {
        return TRUE;
    }
    t.current = hptrNew;
    p.Unlock();
    os2host::PointerChanged();
    return TRUE;
}

HPOINTER OS2API WinQueryPointer(HWND hwndDesktop)
{
    return CurrentPointer();
}

HPOINTER OS2API WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres)
{
    ULONG size = 0;
    PVOID data = nullptr;
    if (DosQueryResourceSize(hmod, RT_POINTER, idres, &size) != NO_ERROR
        || DosGetResource(hmod, RT_POINTER, idres, &data) != NO_ERROR) {
        return Fail(PMERR_RESOURCE_NOT_FOUND, HPOINTER(0));
    }
    PointerRecord p;
    p.resourceId = idres;
    bool ok = ParsePointer(static_cast<const BYTE *>(data), size, &p);
    DosFreeResource(data);
    if (!ok) {
        return Fail(PMERR_RESOURCE_NOT_FOUND, HPOINTER(0));
    }
    HPOINTER h = NewHandle();
    Pointers().Insert(h, p);
    return h;
}

BOOL OS2API Os2TestQueryPointer(HPOINTER hptr, POS2TESTPOINTER pinfo)
{
    return QueryPointerShape(hptr, pinfo);
}

BOOL OS2API WinDestroyPointer(HPOINTER hptr)
{
    PointerTable &t = Pointers();
    auto p = t.Lock(hptr);
    if (p == nullptr || p->sysId != 0) {
        return Fail(PMERR_INVALID_HPTR, FALSE);
    }
    if (t.current == hptr) {
        t.current = t.sys[SPTR_ARROW];
    }
    p.Erase();
    return TRUE;
}

OS2_EXTERN_C_END
