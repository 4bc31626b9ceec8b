/*
 * gpibitmap.cpp --
 *
 *	Bitmaps: creation in 1, 4, 8 and 24 bits per pel, selection into
 *	memory presentation spaces, whole scan lines in and out (bottom row
 *	first, rows padded to 4 bytes), bitmaps as pattern sets under local
 *	identifiers, and the bit-block transfer with its 256 raster
 *	operations between and within surfaces.
 */

#include <algorithm>
#include <cstring>

#include "gpiint.h"

using namespace os2gpi;

namespace {

constexpr LONG MAX_BITMAP_SIDE = 32767;
// This limit applies to the padded rows times the height, so it also refuses bitmaps whose two
// sides are each within MAX_BITMAP_SIDE.
constexpr uint64_t MAX_BITMAP_BYTES = 256u << 20;
constexpr LONG MIN_LCID = 1;
constexpr LONG MAX_LCID = 254;

// ReadFormat and ValidHeader both refuse other depths, so the pel loops below only meet these
// four.
bool SupportedDepth(ULONG bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

/* The format of scan lines in memory, as a BITMAPINFO2 describes it. */
struct ScanFormat {
    // Pels per scan line in the caller's buffer, which may be more or fewer than the bitmap has.
    LONG cx;
    ULONG bitCount;
    // Bytes from one scan line to the next, always derived from cx and bitCount and never taken
    // from the caller.
    ULONG stride;
    std::vector<ULONG> colors;	/* indexed data: its table as 0xRRGGBB */
};

/* Whether the colour table after the header is read into the format. */
enum class TableUse { READ, IGNORE };

// Checks a caller's description and fills f from it. Headers may be cut short, so a field beyond
// the 16-byte minimum is read only when cbFix says it is there. On failure the error is recorded
// and f may be left unfilled.
bool ReadFormat(const BITMAPINFO2 *bmi, LONG defaultCx, TableUse tableUse, ScanFormat &f)
{
    if (bmi == nullptr || bmi->cbFix < BITMAPINFOHEADER2_MIN_CB || bmi->cPlanes != 1
        || !SupportedDepth(bmi->cBitCount)) {
        return Fail(PMERR_INV_INFO_TABLE, false);
    }
    if (bmi->cbFix >= 20 && bmi->ulCompression != BCA_UNCOMP) {
        return Fail(PMERR_INV_INFO_TABLE, false);
    }
    // A width of 0 or beyond the limit is not an error; the caller's default width stands in for
    // it.
    f.cx = bmi->cx > 0 && bmi->cx <= (ULONG)MAX_BITMAP_SIDE ? (LONG)bmi->cx : defaultCx;
    f.bitCount = bmi->cBitCount;
    f.stride = BytesPerRowFor(f.cx, f.bitCount);
    f.colors.clear();
    if (f.bitCount == 24 || tableUse == TableUse::IGNORE) {
        return true;
    }
    // A header too short to hold cclrUsed leaves the table empty, and WriteScans then takes the
    // standard colours of that depth. Otherwise the count is capped by the depth: for 8 bits,
    // cclrUsed 0 or 300 both give 256 entries, and 16 gives 16.
    ULONG count = 0;
    if (bmi->cbFix >= 36) {
        count = bmi->cclrUsed ? std::min<ULONG>(bmi->cclrUsed, 1u << f.bitCount)
                              : 1u << f.bitCount;
    }
    // The table starts cbFix bytes into the structure, not at a fixed offset, so a shortened
    // header has its colours right behind its last field.
    const RGB2 *table = (const RGB2 *)((const BYTE *)bmi + bmi->cbFix);
    for (ULONG i = 0; i < count; i++) {
        f.colors.push_back((ULONG)table[i].bRed << 16 | (ULONG)table[i].bGreen << 8
            | table[i].bBlue);
    }
    return true;
}

/* Writes scan lines of data in format f into bm, from scan line start. */
void WriteScans(Bitmap &bm, LONG start, LONG scans, const BYTE *data, const ScanFormat &f)
{
    // Data narrower than the bitmap leaves the pels to the right of it as they were; wider data is
    // cut off. Callers have already limited start and scans to the bitmap's rows, as nothing is
    // checked here.
    LONG width = std::min(f.cx, bm.cx);
    bool sameDepth = f.bitCount == bm.bitCount;
    // An otherwise empty bitmap that only carries a depth, so that SurfaceColors can be asked for
    // the standard colours of the data's format.
    Bitmap sourceKind;
    sourceKind.bitCount = f.bitCount;
    const std::vector<ULONG> &table = f.colors.empty() ? SurfaceColors(sourceKind) : f.colors;
    for (LONG i = 0; i < scans; i++) {
        const BYTE *src = data + (size_t)i * f.stride;
        LONG y = start + i;
        // At equal depth pel values go in unchanged and the data's colour table plays no part. The
        // whole-row copy needs data at least as wide as the bitmap, since it reads bm.bytesPerRow
        // bytes from each scan line.
        if (sameDepth && f.cx >= bm.cx) {
            memcpy(bm.Row(y), src, bm.bytesPerRow);
            continue;
        }
        for (LONG x = 0; x < width; x++) {
            ULONG v = ReadScanPel(src, x, f.bitCount);
            if (!sameDepth) {
                // An index beyond the table counts as black: with a table of 8 colours, the 4-bit
                // pel 12 becomes RGB 0 before the nearest target pel is sought.
                ULONG rgb = f.bitCount == 24 ? v : v < table.size() ? table[v] : 0;
                v = NearestPel(bm, rgb);
            }
            PutPel(bm, x, y, v);
        }
    }
}

bool ValidHeader(const BITMAPINFOHEADER2 *h)
{
    if (h == nullptr || h->cbFix < BITMAPINFOHEADER2_MIN_CB) {
        return Fail(PMERR_INV_INFO_TABLE, false);
    }
    if (h->cPlanes != 1 || !SupportedDepth(h->cBitCount)) {
        return Fail(PMERR_INV_INFO_TABLE, false);
    }
    // The sides are checked first, so the casts to LONG and the 64-bit product cannot overflow. At
    // 24 bits, 32767 x 32767 needs 98304 * 32767 bytes, about 3 GB, and is refused; at 1 bit it
    // needs 4096 * 32767, about 128 MB, and passes.
    if (h->cx == 0 || h->cy == 0 || h->cx > (ULONG)MAX_BITMAP_SIDE
        || h->cy > (ULONG)MAX_BITMAP_SIDE
        || (uint64_t)BytesPerRowFor((LONG)h->cx, h->cBitCount) * h->cy > MAX_BITMAP_BYTES) {
        return Fail(PMERR_INV_BITMAP_DIMENSION, false);
    }
    return true;
}

/* ---- Bit-block transfer. */

bool RopUsesSource(unsigned rop)
{
    // A raster operation is a truth table whose bit number is P*4 + S*2 + D. Shifting by 2 lays
    // the results for S=1 over those for S=0; the source matters if any differ. 0xCC gives 0x33
    // against 0x00, so it uses the source; 0xF0 gives 0x30 against 0x30, so it does not.
    return ((rop >> 2) & 0x33) != (rop & 0x33);
}

bool RopUsesPattern(unsigned rop)
{
    // The same test for P, whose two halves lie 4 bits apart: 0xF0 gives 0x0F against 0x00 and
    // needs the pattern, 0xCC gives 0x0C twice and does not.
    return ((rop >> 4) & 0x0F) != (rop & 0x0F);
}

/* How source pels become pel values of the target. */
struct SourceConv {
    // Tested first by the call operator; while it is true the other fields are ignored.
    bool identity = true;
    std::vector<ULONG> lut;		/* indexed sources */
    bool fromRGB = false;		/* 24-bit source, other target */
    bool toMono = false;
    // The source's background colour as RGB; 24-bit pels of exactly this colour become 0 in a
    // 1-bit target and others become 1.
    ULONG monoBack = 0;
    // Not owned: the target surface must outlive the conversion. It is read only for 24-bit pels
    // going to an indexed target of more than one bit.
    const Bitmap *target = nullptr;

    ULONG operator()(ULONG v) const
    {
        if (identity) {
            return v;
        }
        if (!fromRGB) {
            return v < lut.size() ? lut[v] : 0;
        }
        if (toMono) {
            return v == monoBack ? 0 : 1;
        }
        return NearestPel(*target, v);
    }
};

// Chooses the conversion once per transfer, so that the pel loop only does a lookup or a
// nearest-colour search. Equal depths pass pel values through without looking at colours.
SourceConv MakeConversion(const Bitmap &src, const PresSpace &srcPS, const Bitmap &dst,
    const PresSpace &dstPS, bool usesPattern)
{
    SourceConv c;
    c.target = &dst;
    if (src.bitCount == dst.bitCount) {
        return c;
    }
    c.identity = false;
    ULONG srcBack = ColorToRGB(srcPS, srcPS.prim[IMAGE_PRIM].backColor, ColorUse::BACKGROUND);
    if (src.bitCount == 24) {
        c.fromRGB = true;
        c.toMono = dst.bitCount == 1;
        c.monoBack = srcBack;
        return c;
    }
    // A 1-bit source has no colours of its own: its 0 and 1 pels take the image background and
    // foreground colours of the target space, not of the source space.
    if (src.bitCount == 1) {
        // With a pattern in the operation the bits become all zeros or all ones instead. In 0xE2,
        // for example, source bit 1 then yields the pattern pel and source bit 0 keeps the target
        // pel, which colours in place of the mask would spoil.
        if (usesPattern) {
            c.lut = {0, dst.PelMask()};	/* a mask, so P selects */
        } else {
            c.lut = {ColorToPel(dstPS, dst, dstPS.prim[IMAGE_PRIM].backColor, ColorUse::BACKGROUND),
                ColorToPel(dstPS, dst, dstPS.prim[IMAGE_PRIM].color, ColorUse::FOREGROUND)};
        }
        return c;
    }
    const std::vector<ULONG> &colors = SurfaceColors(src);
    // Each colour of the indexed source is converted in advance. For a 1-bit target, entries equal
    // to the source's background colour become 0 and all others 1, as for 24-bit sources.
    for (ULONG rgb : colors) {
        c.lut.push_back(dst.bitCount == 1 ? (rgb == srcBack ? 0 : 1) : NearestPel(dst, rgb));
    }
    return c;
}

/* Transfer geometry in surface coordinates, wide enough for any pair of points. */
struct BlitGeometry {
    int64_t tx0, ty0, tx1, ty1;	/* the target, exclusive upper-right */
    int64_t sx0, sy0;		/* the source point of the target's lower-left */
    int64_t sw, sh;		/* the source size (stretching when it differs) */

    int64_t Tw() const { return tx1 - tx0; }
    int64_t Th() const { return ty1 - ty0; }
    int64_t SourceX(int64_t tx) const { return SourceCoord(tx - tx0, Tw(), sx0, sw); }
    int64_t SourceY(int64_t ty) const { return SourceCoord(ty - ty0, Th(), sy0, sh); }

    // Maps an offset in the target to a source coordinate, rounding down. Stretching 2 pels to 4
    // reads offsets 0, 0, 1, 1; shrinking 8 to 4 reads 0, 2, 4, 6 and drops the rest. The product
    // can exceed 64 bits, hence __int128. tsize must not be 0, which GpiBitBlt ensures by
    // returning early for empty rectangles.
    static int64_t SourceCoord(int64_t offset, int64_t tsize, int64_t s0, int64_t ssize)
    {
        if (tsize == ssize) {
            return s0 + offset;
        }
        return s0 + (int64_t)((__int128)offset * ssize / tsize);
    }
};

/* The part of a clip rectangle inside the target whose source pels exist. */
RECTL TransferPart(const BlitGeometry &g, const Bitmap *src, const RECTL &clip)
{
    RECTL r = {(LONG)std::max<int64_t>(clip.xLeft, g.tx0), (LONG)std::max<int64_t>(clip.yBottom, g.ty0),
        (LONG)std::min<int64_t>(clip.xRight, g.tx1), (LONG)std::min<int64_t>(clip.yTop, g.ty1)};
    // Without a source only the clip and the target rectangle limit the drawing.
    if (RectIsEmpty(r) || src == nullptr) {
        return r;
    }
    // Source coordinates never decrease as target coordinates grow, so trimming the four edges is
    // enough. With an unscaled source starting at -3 and a target starting at 10, the left edge
    // moves to 13; the target pels cut off this way keep their contents.
    while (r.xLeft < r.xRight && g.SourceX(r.xLeft) < 0) {
        r.xLeft++;
    }
    while (r.xRight > r.xLeft && g.SourceX(r.xRight - 1) >= src->cx) {
        r.xRight--;
    }
    while (r.yBottom < r.yTop && g.SourceY(r.yBottom) < 0) {
        r.yBottom++;
    }
    while (r.yTop > r.yBottom && g.SourceY(r.yTop - 1) >= src->cy) {
        r.yTop--;
    }
    return r;
}

// Copies whole rows as bytes. It is only right for an unscaled plain copy without conversion,
// which the caller has to establish. It returns false, with nothing drawn, for packed depths below
// 8 bits, where a row part need not start on a byte; BlitRect then does the work.
bool CopyRowsFast(Canvas &cv, const Bitmap &src, const BlitGeometry &g, const RECTL &r)
{
    if (src.bitCount != cv.surface->bitCount || src.bitCount < 8) {
        return false;
    }
    size_t pelBytes = src.bitCount / 8;
    // Within one surface, a source below the target is copied from the top row down. Moving rows 0
    // to 4 up by 2 starts with 4 to 6; starting with 0 to 2 would overwrite row 2 before it was
    // read.
    bool upward = &src == cv.surface && g.sy0 < g.ty0;
    for (LONG i = 0; i < r.yTop - r.yBottom; i++) {
        LONG ty = upward ? r.yTop - 1 - i : r.yBottom + i;
        LONG sy = (LONG)g.SourceY(ty), sx = (LONG)g.SourceX(r.xLeft);
        // Source and target may overlap within a row when a surface is copied sideways onto
        // itself, so memcpy would not do.
        memmove(cv.surface->Row(ty) + (size_t)r.xLeft * pelBytes,
            src.Row(sy) + (size_t)sx * pelBytes, (size_t)(r.xRight - r.xLeft) * pelBytes);
        MarkDamage(cv, r.xLeft, ty, r.xRight);
    }
    return true;
}

// The general transfer, pel by pel. It does nothing about overlap, so a source within the target
// surface must come in as a snapshot.
void BlitRect(Canvas &cv, const Bitmap *src, const BlitGeometry &g, const RECTL &r,
    unsigned rop, const SourceConv &conv, const Brush &pattern, bool usesPattern)
{
    Bitmap &dst = *cv.surface;
    ULONG mask = dst.PelMask();
    // The truth-table test for D, whose two cases are neighbouring bits: 0xCC gives 0x44 twice and
    // skips reading the target, 0x66 gives 0x44 against 0x11 and needs it.
    bool needD = (rop & 0x55) != ((rop >> 1) & 0x55);
    for (LONG ty = r.yBottom; ty < r.yTop; ty++) {
        LONG sy = src ? (LONG)g.SourceY(ty) : 0;
        for (LONG tx = r.xLeft; tx < r.xRight; tx++) {
            ULONG s = 0, p = 0, d = 0;
            if (src != nullptr) {
                s = conv(GetPel(*src, (LONG)g.SourceX(tx), sy));
            }
            if (usesPattern) {
                p = PatternPel(pattern, dst, tx, ty);
            }
            if (needD) {
                d = GetPel(dst, tx, ty);
            }
            // The mask drops bits above the target's depth, which an inverting operation such as
            // 0x33 would otherwise set.
            PutPel(dst, tx, ty, EvalRop(rop, p, s, d) & mask);
        }
        MarkDamage(cv, r.xLeft, ty, r.xRight);
    }
}

/* A copy of part of a surface, so that a transfer within it reads the old pels. */
std::unique_ptr<Bitmap> Snapshot(const Bitmap &src, const RECTL &area)
{
    // The copy keeps the source's depth and pel values, but its lower-left pel is (0, 0), so the
    // caller has to shift its source coordinates by the corner of the area.
    auto copy = std::make_unique<Bitmap>();
    copy->Allocate(area.xRight - area.xLeft, area.yTop - area.yBottom, src.bitCount);
    for (LONG y = 0; y < copy->cy; y++) {
        for (LONG x = 0; x < copy->cx; x++) {
            PutPel(*copy, x, y, GetPel(src, area.xLeft + x, area.yBottom + y));
        }
    }
    return copy;
}

}  // namespace

OS2_EXTERN_C_BEGIN

HBITMAP OS2API GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2 *pbmpNew, ULONG flOptions,
    const BYTE *pbInitData, const BITMAPINFO2 *pbmiInfoTable)
{
    Guard g(State().lock);
    // The space only has to exist; the format comes from the header alone.
    if (FindPS(hps) == nullptr) {
        return GPI_ERROR;
    }
    if (!ValidHeader(pbmpNew)) {
        return GPI_ERROR;
    }
    if (flOptions & ~(ULONG)CBM_INIT) {
        return Fail(PMERR_INV_OR_INCOMPAT_OPTIONS, (HBITMAP)GPI_ERROR);
    }
    ScanFormat format;
    bool init = (flOptions & CBM_INIT) != 0;
    if (init) {
        // Without a separate table the header itself describes the data, so for indexed data of
        // another kind a colour table is looked for directly behind it.
        const BITMAPINFO2 *info = pbmiInfoTable ? pbmiInfoTable : (const BITMAPINFO2 *)pbmpNew;
        if (pbInitData == nullptr || !ReadFormat(info, (LONG)pbmpNew->cx, TableUse::READ, format)) {
            return Fail(PMERR_INV_INFO_TABLE, (HBITMAP)GPI_ERROR);
        }
    }
    auto bm = std::make_unique<Bitmap>();
    bm->handle = NewHandle(HandleKind::BITMAP);
    bm->Allocate((LONG)pbmpNew->cx, (LONG)pbmpNew->cy, pbmpNew->cBitCount);
    if (init) {
        WriteScans(*bm, 0, bm->cy, pbInitData, format);
    }
    // The handle is fetched before the move, which leaves bm empty. From then on the table in
    // State() owns the bitmap.
    HBITMAP h = bm->handle;
    State().bitmaps[h] = std::move(bm);
    return h;
}

// Erasing the table entry frees the bitmap. Spaces hold a plain pointer to their selected bitmap,
// and pattern sets refer to it by handle, so deletion is refused until it is deselected and each
// of its identifiers is released.
BOOL OS2API GpiDeleteBitmap(HBITMAP hbm)
{
    auto bm = LockBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    if (bm->selectedIn != nullptr || bm->patternUses > 0) {
        return Fail(PMERR_BITMAP_IN_USE, FALSE);
    }
    State().bitmaps.erase(hbm);
    return TRUE;
}

// Selects a bitmap into a memory space, or none for handle 0, and returns the handle selected
// before. Every check comes before the first change, so a failing call leaves the old selection in
// place.
HBITMAP OS2API GpiSetBitmap(HPS hps, HBITMAP hbm)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return HBM_ERROR;
    }
    if (ps->dc == nullptr || ps->dc->kind != DcKind::MEMORY) {
        return Fail(PMERR_INV_HDC, HBM_ERROR);
    }
    Bitmap *bm = nullptr;
    if (hbm != 0) {
        bm = FindBitmap(hbm);
        if (bm == nullptr) {
            return HBM_ERROR;
        }
        // A bitmap belongs to at most one space, though selecting it again into the same one is
        // allowed. GpiSetBitmapId refuses selected bitmaps in turn, so none is both a drawing
        // surface and a pattern.
        if ((bm->selectedIn != nullptr && bm->selectedIn != ps) || bm->patternUses > 0) {
            return Fail(PMERR_BITMAP_IN_USE, HBM_ERROR);
        }
    }
    HBITMAP previous = ps->bitmap ? ps->bitmap->handle : 0;
    // The old link is cut before the new one is set; in the other order, selecting the same bitmap
    // again would leave its selectedIn null.
    if (ps->bitmap != nullptr) {
        ps->bitmap->selectedIn = nullptr;
    }
    ps->bitmap = bm;
    if (bm != nullptr) {
        bm->selectedIn = ps;
    }
    return previous;
}

LONG OS2API GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans, const BYTE *pbBuffer,
    const BITMAPINFO2 *pbmiInfoTable)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    if (ps->bitmap == nullptr || ps->onScreen) {
        return Fail(PMERR_BITMAP_NOT_SELECTED, (LONG)GPI_ALTERROR);
    }
    Bitmap &bm = *ps->bitmap;
    ScanFormat format;
    // At equal depth WriteScans never looks at the colours, so the table is not read and the
    // caller need not supply one.
    bool sameDepth = pbmiInfoTable != nullptr && pbmiInfoTable->cBitCount == bm.bitCount;
    if (!ReadFormat(pbmiInfoTable, bm.cx, sameDepth ? TableUse::IGNORE : TableUse::READ, format)) {
        return GPI_ALTERROR;
    }
    // A start equal to the height is accepted and writes 0 lines.
    if (lScanStart < 0 || lScanStart > bm.cy) {
        return Fail(PMERR_INV_SCAN_START, (LONG)GPI_ALTERROR);
    }
    if (lScans < 0 || (lScans > 0 && pbBuffer == nullptr)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (LONG)GPI_ALTERROR);
    }
    LONG scans = std::min(lScans, bm.cy - lScanStart);
    WriteScans(bm, lScanStart, scans, pbBuffer, format);
    return scans;
}

// Reads scan lines in the depth the caller asks for, and also fills in the size and colour table
// of the caller's structure. Lines are always as wide as the bitmap, whatever cx the caller gave.
LONG OS2API GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans, PBYTE pbBuffer,
    PBITMAPINFO2 pbmiInfoTable)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return GPI_ALTERROR;
    }
    if (ps->bitmap == nullptr) {
        return Fail(PMERR_BITMAP_NOT_SELECTED, (LONG)GPI_ALTERROR);
    }
    const Bitmap &bm = *ps->bitmap;
    ScanFormat format;
    if (!ReadFormat(pbmiInfoTable, bm.cx, TableUse::IGNORE, format)) {
        return GPI_ALTERROR;
    }
    if (lScanStart < 0 || lScanStart > bm.cy) {
        return Fail(PMERR_INV_SCAN_START, (LONG)GPI_ALTERROR);
    }
    if (lScans < 0) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, (LONG)GPI_ALTERROR);
    }
    // ReadFormat took the caller's width, so the width and stride are set again from the bitmap;
    // the buffer must have room for rows of this stride.
    format.cx = bm.cx;
    format.stride = BytesPerRowFor(bm.cx, format.bitCount);
    pbmiInfoTable->cx = (ULONG)bm.cx;
    pbmiInfoTable->cy = (ULONG)bm.cy;
    Bitmap outKind;
    outKind.bitCount = format.bitCount;
    // At equal depth the pels go out unchanged, so the table has to be the bitmap's own colours;
    // otherwise it is the standard table of the requested depth.
    const std::vector<ULONG> &outColors =
        format.bitCount == bm.bitCount ? SurfaceColors(bm) : SurfaceColors(outKind);
    if (format.bitCount != 24) {
        // The full table is written behind the header whatever cclrUsed says, so the caller needs
        // room for it: 256 entries of 4 bytes for 8 bits. Entries without a colour are black.
        RGB2 *table = (RGB2 *)((BYTE *)pbmiInfoTable + pbmiInfoTable->cbFix);
        for (size_t i = 0; i < (1u << format.bitCount); i++) {
            ULONG rgb = i < outColors.size() ? outColors[i] : 0;
            table[i] = {(BYTE)rgb, (BYTE)(rgb >> 8), (BYTE)(rgb >> 16), 0};
        }
    }
    // A null buffer asks only for the header and colours, which are filled in by now.
    if (pbBuffer == nullptr) {
        return 0;
    }
    LONG scans = std::min(lScans, bm.cy - lScanStart);
    for (LONG i = 0; i < scans; i++) {
        BYTE *out = pbBuffer + (size_t)i * format.stride;
        LONG y = lScanStart + i;
        if (format.bitCount == bm.bitCount) {
            memcpy(out, bm.Row(y), bm.bytesPerRow);
            continue;
        }
        memset(out, 0, format.stride);
        Bitmap row;
        // A one-row bitmap of the requested depth lets PutPel pack the pels; its padded row then
        // has the same length as a line of the buffer.
        row.Allocate(bm.cx, 1, format.bitCount);
        for (LONG x = 0; x < bm.cx; x++) {
            ULONG rgb = PelToRGB(bm, GetPel(bm, x, y));
            ULONG v = format.bitCount == 24 ? rgb
                : NearestInTable(outColors.data(), outColors.size(), rgb);
            PutPel(row, x, 0, v);
        }
        memcpy(out, row.bits.data(), format.stride);
    }
    return scans;
}

BOOL OS2API GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData)
{
    auto bm = LockBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    // A cbFix larger than the structure is refused because the copy below would read past h. A
    // smaller one gets just the leading fields: 16 bytes end after the bit count.
    if (pbmpData == nullptr || pbmpData->cbFix < BITMAPINFOHEADER2_MIN_CB
        || pbmpData->cbFix > sizeof(BITMAPINFOHEADER2)) {
        return Fail(PMERR_INV_INFO_TABLE, FALSE);
    }
    BITMAPINFOHEADER2 h = {};
    h.cbFix = pbmpData->cbFix;
    h.cx = (ULONG)bm->cx;
    h.cy = (ULONG)bm->cy;
    h.cPlanes = 1;
    h.cBitCount = (USHORT)bm->bitCount;
    h.cxResolution = (ULONG)DeviceCaps(CAPS_HORIZONTAL_RESOLUTION);
    h.cyResolution = (ULONG)DeviceCaps(CAPS_VERTICAL_RESOLUTION);
    memcpy(pbmpData, &h, h.cbFix);
    return TRUE;
}

// The dimension is only kept for GpiQueryBitmapDimension; it affects neither the pels nor the
// scaling in GpiBitBlt.
BOOL OS2API GpiSetBitmapDimension(HBITMAP hbm, const SIZEL *psizlBitmapDimension)
{
    auto bm = LockBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    if (psizlBitmapDimension == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    bm->dimension = *psizlBitmapDimension;
    return TRUE;
}

BOOL OS2API GpiQueryBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension)
{
    auto bm = LockBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    if (psizlBitmapDimension == nullptr) {
        return Fail(PMERR_INVALID_PARAMETER, FALSE);
    }
    *psizlBitmapDimension = bm->dimension;
    return TRUE;
}

// Makes a bitmap available as a pattern set of this space. Each identifier given to a bitmap adds
// one to patternUses, which blocks deletion and selection until GpiDeleteSetId takes it back.
BOOL OS2API GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    Bitmap *bm = FindBitmap(hbm);
    if (bm == nullptr) {
        return FALSE;
    }
    if (lLcid < MIN_LCID || lLcid > MAX_LCID) {
        return Fail(PMERR_INV_SETID, FALSE);
    }
    // Fonts and bitmaps share the identifiers of a space, so one held by a font is refused too. An
    // existing entry must be deleted first; overwriting it would lose the count on its bitmap.
    if (ps->lcids.count(lLcid) != 0) {
        return Fail(PMERR_SETID_IN_USE, FALSE);
    }
    if (bm->selectedIn != nullptr) {
        return Fail(PMERR_BITMAP_IN_USE, FALSE);
    }
    LcidEntry entry;
    entry.bitmap = hbm;
    ps->lcids[lLcid] = entry;
    bm->patternUses++;
    return TRUE;
}

HBITMAP OS2API GpiQueryBitmapHandle(HPS hps, LONG lLcid)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return 0;
    }
    auto it = ps->lcids.find(lLcid);
    // An unknown identifier and one that names a font both give 0, with no error recorded here.
    if (it == ps->lcids.end() || it->second.isFont) {
        return 0;
    }
    return it->second.bitmap;
}

BOOL OS2API GpiDeleteSetId(HPS hps, LONG lLcid)
{
    auto ps = LockPS(hps);
    if (ps == nullptr) {
        return FALSE;
    }
    // Undoes the count taken by GpiSetBitmapId; font entries hold no count.
    auto release = [&ps](const LcidEntry &entry) {
        if (!entry.isFont) {
            auto bm = State().bitmaps.find(entry.bitmap);
            if (bm != State().bitmaps.end()) {
                bm->second->patternUses--;
            }
        }
    };
    // Deleting everything also puts the current character and pattern sets back to the default, as
    // they might name a deleted entry. A single identifier that is current is refused instead.
    if (lLcid == LCID_ALL) {
        for (auto &entry : ps->lcids) {
            release(entry.second);
        }
        ps->lcids.clear();
        ps->charSet = LCID_DEFAULT;
        ps->patternSet = LCID_DEFAULT;
        return TRUE;
    }
    auto it = ps->lcids.find(lLcid);
    if (it == ps->lcids.end()) {
        return Fail(PMERR_SETID_NOT_FOUND, FALSE);
    }
    if (ps->charSet == lLcid || ps->patternSet == lLcid) {
        return Fail(PMERR_SETID_IN_USE, FALSE);
    }
    // The entry must be released before it is erased, because release reads the bitmap handle from
    // it.
    release(it->second);
    ps->lcids.erase(it);
    return TRUE;
}

LONG OS2API GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL *aptlPoints,
    LONG lRop, ULONG flOptions)
{
    auto target = LockPS(hpsTarget);
    if (target == nullptr) {
        return GPI_ERROR;
    }
    if (lRop < 0 || lRop > 0xFF) {
        return Fail(PMERR_INV_BITBLT_MIX, GPI_ERROR);
    }
    if (flOptions & ~(ULONG)(BBO_AND | BBO_IGNORE | BBO_PAL_COLORS | BBO_NO_COLOR_INFO)) {
        return Fail(PMERR_INV_BITBLT_STYLE, GPI_ERROR);
    }
    unsigned rop = (unsigned)lRop;
    // A source space is looked up only if the operation depends on it; for a pattern fill,
    // hpsSource is ignored and two points are enough.
    bool usesSource = RopUsesSource(rop), usesPattern = RopUsesPattern(rop);
    if (aptlPoints == nullptr || lCount < 2 || lCount > 4 || (usesSource && lCount < 3)) {
        return Fail(PMERR_INV_LENGTH_OR_COUNT, GPI_ERROR);
    }
    PresSpace *source = nullptr;
    if (usesSource) {
        source = FindPS(hpsSource);
        if (source == nullptr) {
            return GPI_ERROR;
        }
        if (source->bitmap == nullptr) {
            return Fail(PMERR_BITMAP_NOT_SELECTED, GPI_ERROR);
        }
    }
    Canvas cv;
    if (!MakeCanvas(*target, cv)) {
        return GPI_OK;
    }
    const POINTL *p = aptlPoints;
    BlitGeometry geo;
    // The first two points may be any opposite corners; they are sorted, so swapped corners do not
    // mirror the image. The sums are 64 bits wide because a point plus the origin may exceed a
    // LONG.
    geo.tx0 = (int64_t)std::min(p[0].x, p[1].x) + cv.dx;
    geo.ty0 = (int64_t)std::min(p[0].y, p[1].y) + cv.dy;
    geo.tx1 = (int64_t)std::max(p[0].x, p[1].x) + cv.dx;
    geo.ty1 = (int64_t)std::max(p[0].y, p[1].y) + cv.dy;
    geo.sx0 = geo.sy0 = 0;
    // The source size starts out equal to the target's, so three points mean no scaling.
    geo.sw = geo.Tw();
    geo.sh = geo.Th();
    const Bitmap *src = nullptr;
    std::unique_ptr<Bitmap> copy;
    if (usesSource) {
        int64_t sdx = source->onScreen ? source->xOrigin : 0;
        int64_t sdy = source->onScreen ? source->yOrigin : 0;
        geo.sx0 = p[2].x + sdx;
        geo.sy0 = p[2].y + sdy;
        // A fourth point gives the opposite source corner: a target from (10,10) to (14,14) with a
        // source from (0,0) to (2,2) doubles each pel in both directions.
        if (lCount == 4) {
            geo.sw = std::abs((int64_t)p[3].x - p[2].x);
            geo.sh = std::abs((int64_t)p[3].y - p[2].y);
            geo.sx0 = std::min(p[2].x, p[3].x) + sdx;
            geo.sy0 = std::min(p[2].y, p[3].y) + sdy;
        }
        src = source->bitmap;
    }
    // An empty target or source rectangle draws nothing but counts as success; it also keeps zero
    // out of the scaling division.
    if (geo.Tw() <= 0 || geo.Th() <= 0 || geo.sw <= 0 || geo.sh <= 0) {
        return GPI_OK;
    }
    SourceConv conv;
    if (src != nullptr) {
        conv = MakeConversion(*src, *source, *cv.surface, *target, usesPattern);
    }
    Brush pattern = AreaBrush(*target, cv);
    // 0xCC is the plain source copy. As it uses the source, src is known to be set wherever
    // fastCopy holds.
    bool fastCopy = rop == 0xCC && conv.identity && geo.sw == geo.Tw() && geo.sh == geo.Th();
    /* Only the row copy of 8 bits and more takes overlapping rows in order. */
    if (src == cv.surface
        && !(fastCopy && cv.clip.rects.size() == 1 && src->bitCount >= 8)) {
        // The snapshot covers just the source pels that exist: x from -3 with width 10 gives 0 to
        // 7. Even a plain copy needs it with several clip rectangles, since drawing one could
        // overwrite source pels of the next.
        RECTL area = {(LONG)std::clamp<int64_t>(geo.sx0, 0, src->cx),
            (LONG)std::clamp<int64_t>(geo.sy0, 0, src->cy),
            (LONG)std::clamp<int64_t>(geo.sx0 + geo.sw, 0, src->cx),
            (LONG)std::clamp<int64_t>(geo.sy0 + geo.sh, 0, src->cy)};
        if (RectIsEmpty(area)) {
            return GPI_OK;
        }
        copy = Snapshot(*src, area);
        // Source coordinates now count from the snapshot's corner. A start that was negative stays
        // so, and TransferPart still trims it.
        geo.sx0 -= area.xLeft;
        geo.sy0 -= area.yBottom;
        src = copy.get();
    }
    for (const RECTL &clipRect : cv.clip.rects) {
        RECTL r = TransferPart(geo, src, clipRect);
        if (RectIsEmpty(r)) {
            continue;
        }
        // The row copy declines depths below 8 bits, which then go through BlitRect.
        if (fastCopy && CopyRowsFast(cv, *src, geo, r)) {
            continue;
        }
        BlitRect(cv, src, geo, r, rop, conv, pattern, usesPattern);
    }
    FinishCanvas(cv);
    return GPI_OK;
}

OS2_EXTERN_C_END
