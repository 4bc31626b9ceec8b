/*
 * mkpointers.cpp --
 *
 *	Build-time tool: makes the pointer resources of pellix.dll.  Each
 *	shape of X's cursor font (a PCF file, gzip-compressed, as Debian's
 *	xfonts-base installs it) with its mask becomes a 32 x 32 monochrome
 *	pointer, ids 4097 upwards in character order; the "tk" pointer
 *	(id 4096) is a colour pointer drawn here.  The pointers are in the
 *	1.x bitmap-file layout the window manager's WinLoadPointer reads.
 *	The output is a C++ source that records them as RT_POINTER resources
 *	of the module it is linked into.
 *
 *	Usage: mkpointers cursor.pcf.gz output.cpp
 */

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The mask code relies on this being 32: a mask row is one uint32_t with a bit for each column.
constexpr int kSize = 32;
constexpr unsigned kFirstId = 4097;
constexpr unsigned kTkId = 4096;
// Shapes sit at even character codes and their masks at the odd code after, so 77 shapes need
// codes 0 to 153 and take ids 4097 to 4173.
constexpr int kShapes = 77;

/* PCF table types and format bits. */
constexpr uint32_t kMetrics = 1u << 2;
constexpr uint32_t kBitmaps = 1u << 3;
constexpr uint32_t kEncodings = 1u << 5;
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kByteMsb = 1u << 2;
constexpr uint32_t kBitMsb = 1u << 3;

// Extents are relative to the glyph's origin, with ascent counted upwards and descent downwards. A
// default Glyph is empty, and pel() does no range check, so callers test x and y first.
struct Glyph {
    int left = 0, right = 0, ascent = 0, descent = 0;
    std::vector<uint8_t> rows; /* one byte per pel, top row first */
    int width() const { return right - left; }
    int height() const { return ascent + descent; }
    bool pel(int x, int y) const { return rows[size_t(y) * width() + x] != 0; }
};

// A cursor over bytes it doesn't own. The reads are unchecked: call fits() before them. PCF stores
// each table's format word least significant byte first, so a Reader starts with msb false and
// switches once that word is known.
struct Reader {
    const std::vector<uint8_t> &data;
    size_t at;
    bool msb;

    bool fits(size_t n) const { return at + n <= data.size(); }
    uint32_t u32()
    {
        const uint8_t *p = &data[at];
        at += 4;
        return msb ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    int16_t s16()
    {
        const uint8_t *p = &data[at];
        at += 2;
        // The cast restores the sign: bytes FF FE read with msb set give 0xFFFE, which becomes -2.
        return int16_t(msb ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
    }
    uint8_t u8() { return data[at++]; }
};

bool ReadFile(const char *path, std::vector<uint8_t> *out)
{
    // zlib passes data without a gzip header through unchanged, so an already unpacked font works
    // too.
    gzFile f = gzopen(path, "rb");
    if (!f) {
        return false;
    }
    uint8_t buffer[8192];
    int n;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) {
        out->insert(out->end(), buffer, buffer + n);
    }
    gzclose(f);
    // gzread returns 0 at the end of the data and a negative value on error, so a damaged archive
    // is reported as failure even when some bytes were read.
    return n == 0;
}

/* The glyphs of the font by character code. */
bool ParseFont(const std::vector<uint8_t> &data, std::vector<Glyph> *byCode)
{
    if (data.size() < 8 || memcmp(data.data(), "\1fcp", 4) != 0) {
        return false;
    }
    Reader toc{data, 4, false};
    uint32_t count = toc.u32();
    size_t metricsAt = 0, bitmapsAt = 0, encodingsAt = 0;
    // Each directory entry is four 32-bit words. The fits() test ends the loop at the end of the
    // data, whatever count claims.
    for (uint32_t i = 0; i < count && toc.fits(16); i++) {
        uint32_t type = toc.u32();
        toc.u32(); /* format, repeated in the table */
        toc.u32(); /* size */
        uint32_t offset = toc.u32();
        if (type == kMetrics) {
            metricsAt = offset;
        } else if (type == kBitmaps) {
            bitmapsAt = offset;
        } else if (type == kEncodings) {
            encodingsAt = offset;
        }
    }
    // Zero can stand for "not found" because offset 0 holds the file's own signature.
    if (!metricsAt || !bitmapsAt || !encodingsAt) {
        return false;
    }

    std::vector<Glyph> glyphs;
    Reader m{data, metricsAt, false};
    if (!m.fits(6)) {
        return false;
    }
    uint32_t format = m.u32();
    m.msb = (format & kByteMsb) != 0;
    // The compressed form has a 16-bit count; going through uint16_t keeps counts above 32767 from
    // turning negative and then huge.
    size_t n = (format & kCompressedMetrics) ? size_t(uint16_t(m.s16())) : m.u32();
    for (size_t i = 0; i < n; i++) {
        Glyph g;
        if (format & kCompressedMetrics) {
            if (!m.fits(5)) {
                return false;
            }
            // Compressed metrics are bytes biased by 0x80: 0x7E means -2 and 0x90 means 16.
            g.left = m.u8() - 0x80;
            g.right = m.u8() - 0x80;
            m.u8(); /* width */
            g.ascent = m.u8() - 0x80;
            g.descent = m.u8() - 0x80;
        } else {
            if (!m.fits(12)) {
                return false;
            }
            g.left = m.s16();
            g.right = m.s16();
            m.s16();
            g.ascent = m.s16();
            g.descent = m.s16();
            m.s16();
        }
        // Width and height are converted to size_t below, where a negative value would become an
        // enormous size.
        if (g.width() < 0 || g.height() < 0) {
            return false;
        }
        glyphs.push_back(g);
    }

    Reader b{data, bitmapsAt, false};
    if (!b.fits(8)) {
        return false;
    }
    format = b.u32();
    b.msb = (format & kByteMsb) != 0;
    // Metrics and bitmaps are matched by index, so the counts must agree. The space checked is one
    // 32-bit offset per glyph plus the four sizes.
    if (b.u32() != glyphs.size() || !b.fits(4 * glyphs.size() + 16)) {
        return false;
    }
    std::vector<uint32_t> offsets(glyphs.size());
    for (uint32_t &o : offsets) {
        o = b.u32();
    }
    uint32_t sizes[4];
    for (uint32_t &s : sizes) {
        s = b.u32();
    }
    size_t bits = b.at;
    // The low two format bits give the row padding, 1, 2, 4 or 8 bytes, and also pick which of the
    // four total sizes applies to this data.
    size_t pad = size_t(1) << (format & 3);
    if (bits + sizes[format & 3] > data.size()) {
        return false;
    }
    for (size_t i = 0; i < glyphs.size(); i++) {
        Glyph &g = glyphs[i];
        // Rounds the row up to whole padding units. With pad 4, a width of 17 gives 48 / 32 * 4 =
        // 4 bytes, and a width of 33 gives 64 / 32 * 4 = 8.
        size_t stride = (size_t(g.width()) + 8 * pad - 1) / (8 * pad) * pad;
        // Checked before any row pointer is formed, so the unpacking below stays inside the bitmap
        // data.
        if (offsets[i] + stride * g.height() > sizes[format & 3]) {
            return false;
        }
        g.rows.assign(size_t(g.width()) * g.height(), 0);
        for (int y = 0; y < g.height(); y++) {
            const uint8_t *row = &data[bits + offsets[i] + stride * y];
            for (int x = 0; x < g.width(); x++) {
                // Pel 10 is in byte 1: bit 5 when the leftmost pel is the high bit, bit 2 when it
                // is the low one.
                int bit = (format & kBitMsb) ? 7 - x % 8 : x % 8;
                g.rows[size_t(y) * g.width() + x] = (row[x / 8] >> bit) & 1;
            }
        }
    }

    Reader e{data, encodingsAt, false};
    if (!e.fits(14)) {
        return false;
    }
    format = e.u32();
    e.msb = (format & kByteMsb) != 0;
    // The declarators are evaluated left to right, so the four reads follow the file's order;
    // rearranging them would swap the limits.
    int min2 = e.s16(), max2 = e.s16(), min1 = e.s16(), max1 = e.s16();
    e.s16(); /* default character */
    // Only fonts with single-byte codes are accepted, which makes the index table one row of max2
    // - min2 + 1 entries.
    if (min1 != 0 || max1 != 0 || min2 < 0 || max2 < min2
        || !e.fits(2 * size_t(max2 - min2 + 1))) {
        return false;
    }
    // Sized so that a character code is the index. Codes below min2, or without a glyph, keep an
    // empty Glyph.
    byCode->assign(size_t(max2) + 1, Glyph());
    for (int code = min2; code <= max2; code++) {
        uint16_t index = uint16_t(e.s16());
        // 0xFFFF marks a code that has no glyph.
        if (index != 0xFFFF && index < glyphs.size()) {
            (*byCode)[size_t(code)] = glyphs[index];
        }
    }
    return true;
}

void Put16(std::vector<uint8_t> &out, int v)
{
    // Low byte first whatever the host's order; a negative v comes out in two's complement.
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, int(v & 0xFFFF));
    Put16(out, int(v >> 16));
}

/* One bitmap-file header: type, hot spot, bits offset, size and depth. */
void PutHeader(std::vector<uint8_t> &out, const char *type, int xHot, int yHot,
    uint32_t offBits, int cy, int bitCount)
{
    out.push_back(uint8_t(type[0]));
    out.push_back(uint8_t(type[1]));
    // 26 is the length of what this function writes: 14 bytes up to and including the bits offset,
    // then the 12-byte bitmap header whose own length follows.
    Put32(out, 26);
    Put16(out, xHot);
    Put16(out, yHot);
    Put32(out, offBits);
    Put32(out, 12);
    Put16(out, kSize);
    // For a mask pair the caller passes twice kSize, as the two masks are stacked in one bitmap.
    Put16(out, cy);
    Put16(out, 1);
    Put16(out, bitCount);
}

void PutMonoTable(std::vector<uint8_t> &out)
{
    // Entry 0 is black and entry 1 white, three bytes each.
    static const uint8_t table[6] = {0, 0, 0, 0xFF, 0xFF, 0xFF};
    out.insert(out.end(), table, table + 6);
}

/* The masks, rows top first, each bit 31 leftmost: XOR rows bottom first,
 * then AND rows bottom first. */
void PutMasks(std::vector<uint8_t> &out, const uint32_t *xorRows, const uint32_t *andRows)
{
    for (const uint32_t *rows : {xorRows, andRows}) {
        for (int r = kSize - 1; r >= 0; r--) {
            // Bytes go out from the high end, so bit 31 lands leftmost on any host. The two masks
            // together take 2 * 32 * 4 = 256 bytes.
            for (int shift = 24; shift >= 0; shift -= 8) {
                out.push_back(uint8_t(rows[r] >> shift));
            }
        }
    }
}

/* A shape of the cursor font with its mask: black where the shape is set,
 * white where only the mask is, the screen elsewhere.  The glyphs' common
 * box is put at the top left; the hot spot is the glyphs' origin. */
bool MonoPointer(const Glyph &shape, const Glyph &mask, std::vector<uint8_t> &out)
{
    int left = std::min(shape.left, mask.left);
    int top = std::max(shape.ascent, mask.ascent);
    if (std::max(shape.right, mask.right) - left > kSize
        || top + std::max(shape.descent, mask.descent) > kSize) {
        return false;
    }
    uint32_t xorRows[kSize] = {}, andRows[kSize];
    // AND 1 with XOR 0 leaves the screen as it is, so every pel starts out transparent.
    for (uint32_t &r : andRows) {
        r = 0xFFFFFFFFu;
    }
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            // gy grows upwards while y grows downwards. With top 11 and a shape ascent of 10, y =
            // 0 gives gy = 11: row 0 of a mask with ascent 11, but py = -1, outside the shape.
            int gx = x + left, gy = top - y; /* relative to the origin */
            auto at = [&](const Glyph &g) {
                int px = gx - g.left, py = g.ascent - gy;
                return px >= 0 && px < g.width() && py >= 0 && py < g.height() && g.pel(px, py);
            };
            uint32_t bit = 0x80000000u >> x;
            // Clearing the AND bit makes the pel opaque; XOR then chooses black (0) or white (1).
            // The shape wins where both glyphs are set.
            if (at(mask) || at(shape)) {
                andRows[y] &= ~bit;
                if (!at(shape)) {
                    xorRows[y] |= bit;
                }
            }
        }
    }
    // The hot spot's y counts from the bottom row: with top 11 the origin is in row 11 from the
    // top, so yHot is 31 - 11 = 20.
    int xHot = -left, yHot = kSize - 1 - top;
    // The bits start at 32, after the 26-byte header and 6-byte colour table.
    PutHeader(out, "PT", xHot, yHot, 32, 2 * kSize, 1);
    PutMonoTable(out);
    PutMasks(out, xorRows, andRows);
    return true;
}

/* The "tk" pointer: a leaf of our own drawing, pel values of the 16-colour
 * table below, '.' the screen. */
const char *const kTkArt[kSize] = {
    "................................",
    "................................",
    "........................000.....",
    "......................00aa0.....",
    "....................00aaaa0.....",
    "..................00aaaaaa0.....",
    "................00aaaaaaa20.....",
    "..............00aaaaaaa220......",
    ".............0aaaaaaaa2aa0......",
    "............0aaaaaaa22aaa0......",
    "...........0aaaaaaa2aaaa0.......",
    "..........0aaaaaa22aaaaa0.......",
    ".........0aaaaaa2aaaaaa0........",
    "........0aaaaa22aaaaaaa0........",
    "........0aaaa2aaaaaaaa0.........",
    ".......0aaaa2aaaaaaaa0..........",
    ".......0aaa2aaaaaaaa0...........",
    "......0aaa2aaaaaaa00............",
    "......0aa2aaaaaa00..............",
    "......0a2aaaaa00................",
    ".....0a2aaa000..................",
    ".....02a000.....................",
    "....020.........................",
    "...020..........................",
    "..020.....00000...00.....00.....",
    ".020........0.....00....00......",
    "020.........0.....00..00........",
    "00..........0.....0000..........",
    "............0.....00..00........",
    "............0.....00....00......",
    "............0.....00.....00.....",
    "................................",
};

int ArtValue(char c)
{
    // Digits stand for themselves and letters go on from 'a' = 10, as in hexadecimal. The caller
    // must deal with '.' first.
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c - 'a' + 10;
}

void TkPointer(std::vector<uint8_t> &out)
{
    static const uint8_t colours[16][3] = {/* blue, green, red */
        {0, 0, 0}, {0, 0, 0x80}, {0, 0x80, 0}, {0, 0x80, 0x80},
        {0x80, 0, 0}, {0x80, 0, 0x80}, {0x80, 0x80, 0}, {0xC0, 0xC0, 0xC0},
        {0x80, 0x80, 0x80}, {0, 0, 0xFF}, {0, 0xFF, 0}, {0, 0xFF, 0xFF},
        {0xFF, 0, 0}, {0xFF, 0, 0xFF}, {0xFF, 0xFF, 0}, {0xFF, 0xFF, 0xFF}};
    // The XOR mask stays zero; only AND is filled in, to mark the pels where the screen shows.
    uint32_t xorRows[kSize] = {}, andRows[kSize] = {};
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            if (kTkArt[y][x] == '.') {
                andRows[y] |= 0x80000000u >> x;
            }
        }
    }
    // Offsets count from the start of the resource. Two headers with their tables take 26 + 6 + 26
    // + 48 = 106 bytes, and the masks' 256 bytes bring the colour bits to 362. Changing a table or
    // kSize means recomputing both.
    PutHeader(out, "CI", 16, 16, 106, 2 * kSize, 1);
    PutMonoTable(out);
    PutHeader(out, "CI", 16, 16, 362, kSize, 4);
    for (const auto &c : colours) {
        out.insert(out.end(), c, c + 3);
    }
    PutMasks(out, xorRows, andRows);
    // Rows go bottom first with two pels to a byte, the left one in the high half: "a2" becomes
    // 0xA2. A row is 16 bytes, already a multiple of four, so it needs no padding.
    for (int r = kSize - 1; r >= 0; r--) {
        for (int x = 0; x < kSize; x += 2) {
            auto value = [&](int col) {
                char c = kTkArt[r][col];
                // Transparent pels get colour 0, to go with their AND bit of 1.
                return c == '.' ? 0 : ArtValue(c);
            };
            out.push_back(uint8_t(value(x) << 4 | value(x + 1)));
        }
    }
}

void WriteArray(FILE *f, unsigned id, const std::vector<uint8_t> &bytes)
{
    // main() builds the same pointer%u names when it writes the registration calls, so the two
    // formats must change together.
    fprintf(f, "static const unsigned char pointer%u[%zu] = {", id, bytes.size());
    for (size_t i = 0; i < bytes.size(); i++) {
        fprintf(f, "%s0x%02x,", i % 16 ? " " : "\n    ", bytes[i]);
    }
    fprintf(f, "\n};\n\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: mkpointers cursor.pcf.gz output.cpp\n");
        return 2;
    }
    std::vector<uint8_t> data;
    std::vector<Glyph> glyphs;
    // The size test guarantees that the loop below can index codes up to 2 * 76 + 1 = 153.
    if (!ReadFile(argv[1], &data) || !ParseFont(data, &glyphs)
        || glyphs.size() < size_t(2 * kShapes)) {
        fprintf(stderr, "mkpointers: %s is not X's cursor font\n", argv[1]);
        return 1;
    }
    std::vector<std::pair<unsigned, std::vector<uint8_t>>> pointers;
    for (int i = 0; i < kShapes; i++) {
        std::vector<uint8_t> bytes;
        // For i = 3 this pairs codes 6 and 7 and yields id 4100.
        if (!MonoPointer(glyphs[size_t(2 * i)], glyphs[size_t(2 * i + 1)], bytes)) {
            fprintf(stderr, "mkpointers: shape %d is larger than a pointer\n", 2 * i);
            return 1;
        }
        pointers.emplace_back(kFirstId + unsigned(i), bytes);
    }
    std::vector<uint8_t> tk;
    TkPointer(tk);
    pointers.emplace_back(kTkId, tk);

    // Opened only once every pointer has been built, so an unusable font leaves an earlier output
    // file untouched.
    FILE *f = fopen(argv[2], "w");
    if (!f) {
        perror(argv[2]);
        return 1;
    }
    fprintf(f, "/* Made by mkpointers from %s: the pointer resources of the Tk library. */\n\n"
               "#include \"os2.h\"\n#include \"os2host.h\"\n\n", argv[1]);
    for (const auto &p : pointers) {
        WriteArray(f, p.first, p.second);
    }
    // The generated function runs when the module is loaded, before anything has to call it. It
    // follows the arrays because it takes their addresses and sizeof.
    fprintf(f, "__attribute__((constructor)) static void RecordPointers(void)\n{\n");
    for (const auto &p : pointers) {
        fprintf(f, "    Os2HostAddResource(pointer%u, RT_POINTER, %u, pointer%u, sizeof(pointer%u));\n",
            p.first, p.first, p.first, p.first);
    }
    fprintf(f, "}\n");
    // Buffered output may not reach the disk until fclose, so its result decides the exit status
    // and a full disk fails the build.
    return fclose(f) == 0 ? 0 : 1;
}
