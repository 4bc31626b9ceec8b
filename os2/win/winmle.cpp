/*
 * winmle.cpp --
 *
 *	The multi-line edit control, WC_MLE: a text of code page 850
 *	characters with line breaks, shown with word wrap or scrolled
 *	sideways, a border, vertical and horizontal scroll bars, a caret and
 *	a selection; keyboard and mouse editing, the clipboard (Shift+Delete,
 *	Ctrl+Insert, Shift+Insert), import and export through a buffer the
 *	owner lends, and a text limit whose overflow the owner is asked to
 *	mend.  The control keeps no copy of its text in the window record:
 *	WinQueryWindowText asks it with WM_QUERYWINDOWPARAMS.
 *
 *	Text is kept so that output at the end and removal at the front cost
 *	what they touch, whatever the size of the text: the front of the
 *	buffer is dropped lazily and line starts are stored against an
 *	origin that moves with it.  Rows (what word wrap makes of a line)
 *	are laid out on demand; only their count per line is remembered.
 */

#include "winint.h"
#include "pmgpi.h"

#include <cstring>
#include <deque>
#include <map>
#include <new>

namespace os2win {

namespace {

constexpr char LINE_BREAK = '\n';
constexpr LONG MARGIN = 2;          /* pels between the text and its edge */
constexpr LONG CARET_WIDTH = 2;
constexpr LONG MIN_THUMB = 8;
constexpr LONG TAB_COLUMNS = 8;
constexpr LONG NO_LIMIT = 0x7fffffff;

/* The text in a gap buffer: edits where the last one was cost what they
 * insert or remove, and removal at the front is dropped lazily. */
class TextBuffer {
public:
    LONG Length() const { return LONG(gapStart - head + buf.size() - gapEnd); }
    char At(LONG i) const
    {
        size_t p = head + size_t(i);
        return p < gapStart ? buf[p] : buf[p + gapEnd - gapStart];
    }
    /* n characters from i, which need not lie on one side of the gap. */
    void Copy(LONG i, LONG n, char *out) const
    {
        for (LONG k = 0; k < n; k++) {
            out[k] = At(i + k);
        }
    }
    void Insert(LONG at, const std::string &s)
    {
        MoveGap(at);
        if (gapEnd - gapStart < s.size()) {
            Grow(s.size());
        }
        memcpy(&buf[gapStart], s.data(), s.size());
        gapStart += s.size();
    }
    void Erase(LONG at, LONG n)
    {
        if (at == 0 && head + size_t(n) <= gapStart) {
            head += size_t(n);
            if (head > COMPACT_AT && head > (gapStart - head)) {
                buf.erase(0, head);
                gapStart -= head;
                gapEnd -= head;
                head = 0;
            }
            return;
        }
        MoveGap(at);
        gapEnd += size_t(n);
    }

private:
    static constexpr size_t COMPACT_AT = 1 << 16;

    void MoveGap(LONG at)
    {
        size_t to = head + size_t(at);
        if (to < gapStart) {
            size_t n = gapStart - to;
            memmove(&buf[gapEnd - n], &buf[to], n);
            gapStart -= n;
            gapEnd -= n;
        } else if (to > gapStart) {
            size_t n = to - gapStart;
            memmove(&buf[gapStart], &buf[gapEnd], n);
            gapStart += n;
            gapEnd += n;
        }
    }
    void Grow(size_t need)
    {
        size_t before = gapStart - head, after = buf.size() - gapEnd;
        size_t gap = std::max(need, (before + after) / 2 + 64);
        std::string grown(before + gap + after, '\0');
        memcpy(&grown[0], buf.data() + head, before);
        memcpy(&grown[before + gap], buf.data() + gapEnd, after);
        buf.swap(grown);
        head = 0;
        gapStart = before;
        gapEnd = before + gap;
    }

    std::string buf;
    size_t head = 0;     /* characters before it were removed */
    size_t gapStart = 0, gapEnd = 0;
};

/* Where lines start, split in two at the line last edited: the lines up
 * to it are stored as IPT plus an origin that grows as the front of the
 * text is removed; the lines after it, nearest last, as their distance
 * from the end of the text.  Neither kind changes for text inserted or
 * removed at the split, and moving the split moves one line at a time.
 * Each line also has its row count (0 when not laid out yet) and a
 * version that changes with its text. */
class LineIndex {
public:
    LineIndex() { before.push_back(Line{0, 0, ++versions}); }
    LONG Count() const { return LONG(before.size() + after.size()); }
    LONG Start(LONG line) const
    {
        size_t i = size_t(line);
        return i < before.size() ? LONG(before[i].start - origin)
                                 : LONG(length - AfterLine(i).start);
    }
    LONG LineOf(LONG ipt) const
    {
        size_t lo = 0, hi = size_t(Count());
        while (hi - lo > 1) {
            size_t mid = (lo + hi) / 2;
            if (Start(LONG(mid)) <= ipt) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        return LONG(lo);
    }
    LONG RowCount(LONG line) const { return At(size_t(line)).rows; }
    void SetRowCount(LONG line, LONG n) { At(size_t(line)).rows = n; }
    uint64_t Version(LONG line) const { return At(size_t(line)).version; }
    void ForgetRows()
    {
        for (Line &l : before) {
            l.rows = 0;
        }
        for (Line &l : after) {
            l.rows = 0;
        }
    }

    /* s (internal characters) was inserted at ipt. */
    void Inserted(LONG ipt, const std::string &s)
    {
        LONG line = LineOf(ipt);
        MoveSplit(size_t(line) + 1);
        Touch(before.back());
        for (size_t k = 0; k < s.size(); k++) {
            if (s[k] == LINE_BREAK) {
                before.push_back(Line{int64_t(ipt) + int64_t(k) + 1 + origin, 0, ++versions});
            }
        }
        length += int64_t(s.size());
    }

    /* n characters at ipt were removed: the lines whose breaks went are
     * dropped. */
    void Erased(LONG ipt, LONG n)
    {
        size_t first = size_t(LineOf(ipt));
        size_t dropped = size_t(LineOf(ipt + n)) - first;
        if (ipt != 0) {
            MoveSplit(first + 1);
        } else {
            size_t inFront = std::min(dropped, before.size() - 1);
            before.erase(before.begin() + 1, before.begin() + 1 + LONG(inFront));
            dropped -= inFront;
        }
        after.resize(after.size() - dropped);
        length -= n;
        if (ipt == 0) {
            origin += n;
            before[0].start = origin;
        }
        Touch(At(first));
    }

private:
    struct Line {
        int64_t start;
        LONG rows;
        uint64_t version;
    };
    const Line &AfterLine(size_t i) const { return after[after.size() - 1 - (i - before.size())]; }
    const Line &At(size_t i) const { return i < before.size() ? before[i] : AfterLine(i); }
    Line &At(size_t i) { return const_cast<Line &>(static_cast<const LineIndex *>(this)->At(i)); }
    void Touch(Line &l)
    {
        l.rows = 0;
        l.version = ++versions;
    }
    void MoveSplit(size_t to)
    {
        while (before.size() > to) {
            Line l = before.back();
            before.pop_back();
            l.start = length - (l.start - origin);
            after.push_back(l);
        }
        while (before.size() < to) {
            Line l = after.back();
            after.pop_back();
            l.start = length - l.start + origin;
            before.push_back(l);
        }
    }

    uint64_t versions = 0;
    std::deque<Line> before; /* line 0 is always here */
    std::vector<Line> after;
    int64_t origin = 0;
    int64_t length = 0;
};

struct RowPos {
    LONG line;
    LONG row;
};

bool operator<(const RowPos &a, const RowPos &b)
{
    return a.line < b.line || (a.line == b.line && a.row < b.row);
}

/* Parts of the window, in window coordinates. */
struct Layout {
    RECTL text;    /* where rows are drawn */
    RECTL vscroll; /* empty without MLS_VSCROLL */
    RECTL hscroll;
    RECTL corner;
    LONG border;
};

enum class Drag { NONE, TEXT, V_THUMB, H_THUMB };

/* Row starts of a line at one version of its text. */
struct LaidOutLine {
    uint64_t version = 0;
    uint64_t lastUse = 0;
    std::vector<LONG> starts;
};

/* Lately laid-out lines: a line of a million characters is laid out
 * once, not at every key. */
constexpr size_t LAID_OUT_LINES = 8;

struct Mle {
    HWND hwnd = 0;
    bool alive = true;
    TextBuffer text;
    LineIndex lines;
    LONG limit = NO_LIMIT;
    IPT anchor = 0, cursor = 0;
    IPT top = 0;            /* first character of the top row */
    LONG xOffset = 0;       /* pels scrolled sideways, without word wrap */
    LONG goalX = -1;        /* x kept by up and down moves */
    bool wrap = false;
    bool overwrite = false;
    bool focused = false;
    bool refreshOff = false;
    bool paintPending = false;
    USHORT format = MLFIE_CFTEXT;
    char *ieBuffer = nullptr;
    ULONG ieSize = 0;
    LONG widths[256] = {};
    LONG rowHeight = 16, ascender = 12, tabStop = 64;
    LONG widestLine = 0;    /* the widest row seen, for the side scroll bar */
    Drag drag = Drag::NONE;
    LONG dragOffset = 0;    /* pointer to thumb, while a thumb is dragged */
    LaidOutLine laidOut[LAID_OUT_LINES];
    uint64_t layoutUses = 0;
};

using MleRef = std::shared_ptr<Mle>;

/* Every control of the process, each used by its window's thread. */
using ControlTable = HandleTable<HWND, MleRef>;

ControlTable &Controls()
{
    static auto *table = new ControlTable;
    return *table;
}

MleRef Find(HWND hwnd)
{
    auto e = Controls().Lock(hwnd);
    return e == nullptr ? nullptr : *e;
}

void Keep(HWND hwnd, MleRef m)
{
    ControlTable &t = Controls();
    auto held = t.LockAll();
    if (m) {
        t.records[hwnd] = std::move(m);
    } else {
        t.records.erase(hwnd);
    }
}

ULONG StyleOf(const Mle &m)
{
    Window *w = LookUpQuietly(m.hwnd);
    return w ? w->style : 0;
}

MRESULT Notify(Mle &m, USHORT code, MPARAM mp2)
{
    Window *w = LookUpQuietly(m.hwnd);
    if (!w || !w->owner || !LookUpQuietly(w->owner)) {
        return 0;
    }
    return WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(USHORT(w->id), code), mp2);
}

/* ---- Geometry. */

Layout LayOut(const Mle &m)
{
    Window *w = LookUpQuietly(m.hwnd);
    ULONG style = w ? w->style : 0;
    LONG cx = w ? w->cx : 0, cy = w ? w->cy : 0;
    Layout l = {};
    l.border = (style & MLS_BORDER) ? SysValue(SV_CXBORDER) : 0;
    RECTL in = {l.border, l.border, std::max(l.border, cx - l.border),
        std::max(l.border, cy - l.border)};
    LONG vx = (style & MLS_VSCROLL) ? SysValue(SV_CXVSCROLL) : 0;
    LONG hy = (style & MLS_HSCROLL) ? SysValue(SV_CYHSCROLL) : 0;
    vx = std::min(vx, in.xRight - in.xLeft);
    hy = std::min(hy, in.yTop - in.yBottom);
    if (vx) {
        l.vscroll = RECTL{in.xRight - vx, in.yBottom + hy, in.xRight, in.yTop};
    }
    if (hy) {
        l.hscroll = RECTL{in.xLeft, in.yBottom, in.xRight - vx, in.yBottom + hy};
    }
    if (vx && hy) {
        l.corner = RECTL{in.xRight - vx, in.yBottom, in.xRight, in.yBottom + hy};
    }
    l.text = RECTL{in.xLeft, in.yBottom + hy, in.xRight - vx, in.yTop};
    return l;
}

LONG WrapWidth(const Mle &m)
{
    RECTL t = LayOut(m).text;
    return t.xRight - t.xLeft - 2 * MARGIN;
}

LONG VisibleRows(const Mle &m)
{
    RECTL t = LayOut(m).text;
    return std::max<LONG>(1, (t.yTop - t.yBottom) / m.rowHeight);
}

/* ---- Lines and rows. */

LONG LineEnd(const Mle &m, LONG line)
{
    return line + 1 < m.lines.Count() ? m.lines.Start(line + 1) - 1 : m.text.Length();
}

LONG Advance(const Mle &m, char c, LONG x)
{
    if (c == '\t') {
        return m.tabStop - x % m.tabStop;
    }
    return m.widths[UCHAR(c)];
}

void LayOutLine(Mle &m, LONG line, std::vector<LONG> &starts)
{
    starts.assign(1, 0);
    LONG s = m.lines.Start(line), e = LineEnd(m, line);
    LONG width = WrapWidth(m);
    if (m.wrap && width > 0) {
        LONG x = 0, rowStart = s, afterBlank = -1;
        for (LONG i = s; i < e; i++) {
            char c = m.text.At(i);
            bool blank = c == ' ' || c == '\t';
            LONG cw = Advance(m, c, x);
            /* Blanks may hang past the edge; a word that does not fit goes
             * to the next row, or is cut when it fills a row alone. */
            if (!blank && x + cw > width && i > rowStart) {
                rowStart = afterBlank > rowStart ? afterBlank : i;
                starts.push_back(rowStart - s);
                afterBlank = -1;
                x = 0;
                for (LONG k = rowStart; k < i; k++) {
                    x += Advance(m, m.text.At(k), x);
                }
                cw = Advance(m, c, x);
            }
            x += cw;
            if (blank) {
                afterBlank = i + 1;
            }
        }
    }
}

/* Where the rows of a line start, as offsets from the line's start; the
 * answer holds until the next call. */
const std::vector<LONG> &RowStarts(Mle &m, LONG line)
{
    uint64_t version = m.lines.Version(line);
    LaidOutLine *slot = &m.laidOut[0];
    for (LaidOutLine &l : m.laidOut) {
        if (l.version == version) {
            l.lastUse = ++m.layoutUses;
            return l.starts;
        }
        if (l.lastUse < slot->lastUse) {
            slot = &l;
        }
    }
    /* The line used longest ago makes room: the line at the top of the
     * view stays while the one being typed into changes at every key. */
    LayOutLine(m, line, slot->starts);
    slot->version = version;
    slot->lastUse = ++m.layoutUses;
    m.lines.SetRowCount(line, LONG(slot->starts.size()));
    return slot->starts;
}

LONG RowCount(Mle &m, LONG line)
{
    LONG n = m.lines.RowCount(line);
    return n ? n : LONG(RowStarts(m, line).size());
}

/* The row showing ipt; a position where a row wraps belongs to the row it
 * begins. */
RowPos RowOf(Mle &m, IPT ipt)
{
    LONG line = m.lines.LineOf(ipt);
    const std::vector<LONG> &starts = RowStarts(m, line);
    LONG off = ipt - m.lines.Start(line);
    LONG row = LONG(std::upper_bound(starts.begin(), starts.end(), off) - starts.begin()) - 1;
    return RowPos{line, row};
}

/* The characters of a row: [*start, *end), the line break left out. */
void RowSpan(Mle &m, RowPos p, LONG *start, LONG *end)
{
    const std::vector<LONG> &starts = RowStarts(m, p.line);
    LONG s = m.lines.Start(p.line);
    LONG row = std::min<LONG>(p.row, LONG(starts.size()) - 1);
    *start = s + starts[size_t(row)];
    *end = size_t(row) + 1 < starts.size() ? s + starts[size_t(row) + 1] : LineEnd(m, p.line);
}

RowPos StepRows(Mle &m, RowPos p, LONG delta)
{
    while (delta > 0) {
        LONG n = RowCount(m, p.line);
        if (p.row + delta < n) {
            p.row += delta;
            return p;
        }
        if (p.line + 1 >= m.lines.Count()) {
            p.row = n - 1;
            return p;
        }
        delta -= n - p.row;
        p.line++;
        p.row = 0;
    }
    while (delta < 0) {
        if (p.row + delta >= 0) {
            p.row += delta;
            return p;
        }
        if (p.line == 0) {
            p.row = 0;
            return p;
        }
        delta += p.row + 1;
        p.line--;
        p.row = RowCount(m, p.line) - 1;
    }
    return p;
}

/* Rows from a down to b (a not after b), counting no further than cap. */
LONG RowsBetween(Mle &m, RowPos a, RowPos b, LONG cap)
{
    if (a.line == b.line) {
        return b.row - a.row;
    }
    LONG n = RowCount(m, a.line) - a.row;
    for (LONG l = a.line + 1; l < b.line && n < cap; l++) {
        n += RowCount(m, l);
    }
    return n >= cap ? cap : n + b.row;
}

LONG RowStartIpt(Mle &m, RowPos p)
{
    LONG s, e;
    RowSpan(m, p, &s, &e);
    return s;
}

/* x of ipt in its row, from the row's start. */
LONG XInRow(Mle &m, LONG rowStart, IPT ipt)
{
    LONG x = 0;
    for (LONG i = rowStart; i < ipt; i++) {
        x += Advance(m, m.text.At(i), x);
    }
    return x;
}

/* The position in a row nearest to x. */
IPT IptAtX(Mle &m, RowPos p, LONG x)
{
    LONG s, e;
    RowSpan(m, p, &s, &e);
    bool lastRow = p.row + 1 >= RowCount(m, p.line);
    LONG at = 0;
    for (LONG i = s; i < e; i++) {
        LONG cw = Advance(m, m.text.At(i), at);
        if (x < at + cw / 2) {
            return i;
        }
        at += cw;
    }
    /* Past a wrapped row's end: before its last character, so that the
     * caret stays on this row. */
    return (lastRow || e == s) ? e : e - 1;
}

/* ---- The view. */

/* The whole window is painted again; once asked, it is not asked again
 * before the paint. */
void Invalidate(Mle &m)
{
    if (!m.refreshOff && !m.paintPending) {
        m.paintPending = true;
        WinInvalidateRect(m.hwnd, nullptr, FALSE);
    }
}

void SetTop(Mle &m, IPT top)
{
    top = RowStartIpt(m, RowOf(m, std::min(std::max<IPT>(top, 0), m.text.Length())));
    if (top != m.top) {
        m.top = top;
        Invalidate(m);
        Notify(m, MLN_VSCROLL, MPVOID);
    }
}

void SetXOffset(Mle &m, LONG x)
{
    x = m.wrap ? 0 : std::max<LONG>(0, x);
    if (x != m.xOffset) {
        m.xOffset = x;
        Invalidate(m);
        Notify(m, MLN_HSCROLL, MPVOID);
    }
}

void ShowCursor(Mle &m)
{
    RowPos c = RowOf(m, m.cursor);
    RowPos t = RowOf(m, m.top);
    LONG visible = VisibleRows(m);
    if (c < t) {
        SetTop(m, RowStartIpt(m, c));
    } else if (RowsBetween(m, t, c, visible) >= visible) {
        SetTop(m, RowStartIpt(m, StepRows(m, c, -(visible - 1))));
    }
    if (!m.wrap) {
        LONG x = XInRow(m, RowStartIpt(m, c), m.cursor);
        LONG width = std::max<LONG>(1, WrapWidth(m) - CARET_WIDTH);
        if (x < m.xOffset) {
            SetXOffset(m, x - width / 4);
        } else if (x > m.xOffset + width) {
            SetXOffset(m, x - width * 3 / 4);
        }
    }
}

/* Lines were re-laid out: the top goes back to the start of its row. */
void Reformat(Mle &m)
{
    m.lines.ForgetRows();
    for (LaidOutLine &l : m.laidOut) {
        l.version = 0;
    }
    m.top = RowStartIpt(m, RowOf(m, m.top));
    if (m.wrap) {
        m.xOffset = 0;
    }
    Invalidate(m);
}

void Select(Mle &m, IPT anchor, IPT cursor)
{
    LONG len = m.text.Length();
    m.anchor = std::min(std::max<IPT>(anchor, 0), len);
    m.cursor = std::min(std::max<IPT>(cursor, 0), len);
    ShowCursor(m);
    Invalidate(m);
}

IPT SelMin(const Mle &m)
{
    return std::min(m.anchor, m.cursor);
}

IPT SelMax(const Mle &m)
{
    return std::max(m.anchor, m.cursor);
}

/* ---- Editing. */

IPT ShiftForInsert(IPT p, IPT at, LONG n)
{
    return p > at ? p + n : p;
}

IPT ShiftForErase(IPT p, IPT at, LONG n)
{
    return p <= at ? p : p < at + n ? at : p - n;
}

void InsertRaw(Mle &m, IPT at, const std::string &s)
{
    m.text.Insert(at, s);
    m.lines.Inserted(at, s);
    LONG n = LONG(s.size());
    m.anchor = ShiftForInsert(m.anchor, at, n);
    m.cursor = ShiftForInsert(m.cursor, at, n);
    m.top = ShiftForInsert(m.top, at, n);
    m.top = RowStartIpt(m, RowOf(m, m.top));
    Invalidate(m);
}

LONG EraseRaw(Mle &m, IPT at, LONG n)
{
    at = std::min(std::max<IPT>(at, 0), m.text.Length());
    n = std::min(std::max<LONG>(n, 0), m.text.Length() - at);
    if (n == 0) {
        return 0;
    }
    m.lines.Erased(at, n);
    m.text.Erase(at, n);
    m.anchor = ShiftForErase(m.anchor, at, n);
    m.cursor = ShiftForErase(m.cursor, at, n);
    m.top = RowStartIpt(m, RowOf(m, ShiftForErase(m.top, at, n)));
    Invalidate(m);
    Notify(m, MLN_CHANGE, MPVOID);
    return n;
}

/* Where inserted text comes from: typed at the keyboard, or given by the
 * program (messages, the clipboard). */
enum class Entry { PROGRAM, KEYBOARD };

/* Makes room for n more characters, asking the owner when the limit is
 * in the way: MLN_TEXTOVERFLOW for typing, MLN_OVERFLOW otherwise.  The
 * owner answers TRUE after mending, and the check is made once more. */
bool RoomFor(const MleRef &m, LONG n, Entry entry)
{
    bool typed = entry == Entry::KEYBOARD;
    for (int attempt = 0;; attempt++) {
        int64_t over = int64_t(m->text.Length()) + n - m->limit;
        if (over <= 0) {
            return true;
        }
        if (attempt > 0) {
            break;
        }
        LONG overBy = LONG(std::min<int64_t>(over, NO_LIMIT));
        MLEOVERFLOW info = {MLFETL_TEXTBYTES, overBy, 0, 0};
        MRESULT mended = typed ? Notify(*m, MLN_TEXTOVERFLOW, MPFROMLONG(overBy))
                               : Notify(*m, MLN_OVERFLOW, MPFROMP(&info));
        if (!m->alive || !mended) {
            break;
        }
    }
    if (typed && m->alive) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
    }
    return false;
}

/* Inserts s at *at, advancing *at past it; *at is read after the owner
 * has mended an overflow, which may move it.  False when nothing was
 * inserted. */
bool Insert(const MleRef &m, IPT *at, const std::string &s, Entry entry)
{
    if (s.empty()) {
        return true;
    }
    if (!RoomFor(m, LONG(s.size()), entry)) {
        return false;
    }
    IPT where = std::min(std::max<IPT>(*at, 0), m->text.Length());
    try {
        InsertRaw(*m, where, s);
    } catch (const std::bad_alloc &) {
        Notify(*m, MLN_MEMERROR, MPVOID);
        return false;
    }
    *at = where + LONG(s.size());
    Notify(*m, MLN_CHANGE, MPVOID);
    return true;
}

/* Bytes in the import format to internal characters; a NUL ends them. */
std::string FromExternal(const char *p, size_t n, USHORT format)
{
    std::string s;
    s.reserve(n);
    for (size_t i = 0; i < n && p[i]; i++) {
        if (p[i] == '\r' && format != MLFIE_NOTRANS && i + 1 < n && p[i + 1] == '\n') {
            continue;
        }
        s += p[i];
    }
    return s;
}

/* Internal characters from ipt to bytes: at most count characters and
 * size bytes; a break is never split.  Returns the characters taken. */
LONG ToExternal(const Mle &m, IPT ipt, LONG count, size_t size, std::string &out)
{
    bool crlf = m.format != MLFIE_NOTRANS;
    LONG taken = 0;
    LONG len = m.text.Length();
    while (taken < count && ipt + taken < len) {
        char c = m.text.At(ipt + taken);
        size_t need = (c == LINE_BREAK && crlf) ? 2 : 1;
        if (out.size() + need > size) {
            break;
        }
        if (c == LINE_BREAK && crlf) {
            out += '\r';
        }
        out += c;
        taken++;
    }
    return taken;
}

std::string Selected(const Mle &m)
{
    std::string out;
    LONG n = SelMax(m) - SelMin(m);
    ToExternal(m, SelMin(m), n, size_t(n) * 2, out);
    return out;
}

void DeleteSelection(Mle &m)
{
    IPT lo = SelMin(m);
    EraseRaw(m, lo, SelMax(m) - lo);
    m.anchor = m.cursor = lo;
}

/* Replaces the selection with s; the caret ends behind it. */
bool ReplaceSelection(const MleRef &m, const std::string &s, Entry entry)
{
    if (StyleOf(*m) & MLS_READONLY) {
        return false;
    }
    DeleteSelection(*m);
    /* The cursor itself is the insertion point: an owner mending an
     * overflow moves it with the text. */
    if (!Insert(m, &m->cursor, s, entry)) {
        return false;
    }
    Select(*m, m->cursor, m->cursor);
    return true;
}

/* ---- The clipboard, in CF_TEXT: CR LF lines ending in a NUL. */

bool CopyToClipboard(Mle &m)
{
    if (m.anchor == m.cursor) {
        return false;
    }
    std::string text = Selected(m);
    HAB hab = WinQueryAnchorBlock(m.hwnd);
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, ULONG(text.size() + 1),
            PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
        Notify(m, MLN_MEMERROR, MPVOID);
        return false;
    }
    memcpy(block, text.c_str(), text.size() + 1);
    if (!WinOpenClipbrd(hab)) {
        DosFreeMem(block);
        Notify(m, MLN_CLPBDFAIL, MPVOID);
        return false;
    }
    WinEmptyClipbrd(hab);
    BOOL set = WinSetClipbrdData(hab, uintptr_t(block), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    if (!set) {
        DosFreeMem(block);
        Notify(m, MLN_CLPBDFAIL, MPVOID);
    }
    return set;
}

bool PasteFromClipboard(const MleRef &m)
{
    HAB hab = WinQueryAnchorBlock(m->hwnd);
    if (!WinOpenClipbrd(hab)) {
        Notify(*m, MLN_CLPBDFAIL, MPVOID);
        return false;
    }
    const char *data = reinterpret_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT));
    std::string text = data ? FromExternal(data, strlen(data), MLFIE_CFTEXT) : "";
    WinCloseClipbrd(hab);
    return data && m->alive && ReplaceSelection(m, text, Entry::PROGRAM);
}

/* ---- Keyboard. */

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == LINE_BREAK;
}

IPT WordRight(const Mle &m, IPT p)
{
    LONG len = m.text.Length();
    while (p < len && !IsBlank(m.text.At(p))) {
        p++;
    }
    while (p < len && IsBlank(m.text.At(p))) {
        p++;
    }
    return p;
}

IPT WordLeft(const Mle &m, IPT p)
{
    while (p > 0 && IsBlank(m.text.At(p - 1))) {
        p--;
    }
    while (p > 0 && !IsBlank(m.text.At(p - 1))) {
        p--;
    }
    return p;
}

IPT RowEndIpt(Mle &m, RowPos p)
{
    LONG s, e;
    RowSpan(m, p, &s, &e);
    bool lastRow = p.row + 1 >= RowCount(m, p.line);
    return (lastRow || e == s) ? e : e - 1;
}

/* The cursor moves; with Shift the anchor stays, extending the selection.
 * Moves up and down keep the column they began in as their goal. */
enum class Selection { COLLAPSE, EXTEND };
enum class Goal { RESET, KEEP };

Selection SelectionFor(bool shift)
{
    return shift ? Selection::EXTEND : Selection::COLLAPSE;
}

void MoveCursor(Mle &m, IPT to, Selection selection, Goal goal = Goal::RESET)
{
    if (goal == Goal::RESET) {
        m.goalX = -1;
    }
    Select(m, selection == Selection::EXTEND ? m.anchor : to, to);
}

/* Page keys scroll the view by as many rows as the cursor moves. */
enum class View { STAYS, SCROLLS };

void MoveRows(Mle &m, LONG delta, Selection selection, View view)
{
    RowPos c = RowOf(m, m.cursor);
    if (m.goalX < 0) {
        m.goalX = XInRow(m, RowStartIpt(m, c), m.cursor);
    }
    RowPos to = StepRows(m, c, delta);
    if (view == View::SCROLLS) {
        SetTop(m, RowStartIpt(m, StepRows(m, RowOf(m, m.top), delta)));
    }
    MoveCursor(m, IptAtX(m, to, m.goalX), selection, Goal::KEEP);
}

bool VirtualKey(const MleRef &mr, USHORT vk, USHORT kc, LONG repeat)
{
    Mle &m = *mr;
    bool shift = (kc & KC_SHIFT) != 0, ctrl = (kc & KC_CTRL) != 0;
    Selection selection = SelectionFor(shift);
    bool readOnly = (StyleOf(m) & MLS_READONLY) != 0;
    switch (vk) {
    case VK_LEFT:
        if (!shift && m.anchor != m.cursor) {
            MoveCursor(m, SelMin(m), Selection::COLLAPSE);
        } else {
            MoveCursor(m, ctrl ? WordLeft(m, m.cursor) : m.cursor - repeat, selection);
        }
        return true;
    case VK_RIGHT:
        if (!shift && m.anchor != m.cursor) {
            MoveCursor(m, SelMax(m), Selection::COLLAPSE);
        } else {
            MoveCursor(m, ctrl ? WordRight(m, m.cursor) : m.cursor + repeat, selection);
        }
        return true;
    case VK_UP:
        MoveRows(m, -repeat, selection, View::STAYS);
        return true;
    case VK_DOWN:
        MoveRows(m, repeat, selection, View::STAYS);
        return true;
    case VK_PAGEUP:
        MoveRows(m, -repeat * std::max<LONG>(1, VisibleRows(m) - 1), selection, View::SCROLLS);
        return true;
    case VK_PAGEDOWN:
        MoveRows(m, repeat * std::max<LONG>(1, VisibleRows(m) - 1), selection, View::SCROLLS);
        return true;
    case VK_HOME:
        MoveCursor(m, ctrl ? 0 : RowStartIpt(m, RowOf(m, m.cursor)), selection);
        return true;
    case VK_END:
        MoveCursor(m, ctrl ? m.text.Length() : RowEndIpt(m, RowOf(m, m.cursor)), selection);
        return true;
    case VK_INSERT:
        if (ctrl) {
            CopyToClipboard(m);
        } else if (shift) {
            if (!readOnly) {
                PasteFromClipboard(mr);
            }
        } else {
            m.overwrite = !m.overwrite;
        }
        return true;
    case VK_DELETE:
        if (readOnly) {
            return true;
        }
        if (shift) {
            if (CopyToClipboard(m)) {
                DeleteSelection(m);
                Select(m, m.cursor, m.cursor);
            }
        } else if (m.anchor != m.cursor) {
            DeleteSelection(m);
            Select(m, m.cursor, m.cursor);
        } else {
            EraseRaw(m, m.cursor, repeat);
            Select(m, m.cursor, m.cursor);
        }
        return true;
    case VK_BACKSPACE:
        if (readOnly) {
            return true;
        }
        if (m.anchor != m.cursor) {
            DeleteSelection(m);
        } else {
            IPT from = std::max<IPT>(0, m.cursor - repeat);
            EraseRaw(m, from, m.cursor - from);
            m.anchor = m.cursor = from;
        }
        Select(m, m.cursor, m.cursor);
        return true;
    case VK_NEWLINE:
    case VK_ENTER:
        if (!readOnly) {
            ReplaceSelection(mr, std::string(size_t(repeat), LINE_BREAK), Entry::KEYBOARD);
        }
        return true;
    case VK_TAB:
        if (StyleOf(m) & MLS_IGNORETAB) {
            return false;
        }
        if (!readOnly) {
            ReplaceSelection(mr, std::string(size_t(repeat), '\t'), Entry::KEYBOARD);
        }
        return true;
    }
    return false;
}

bool TypeCharacter(const MleRef &mr, UCHAR ch, LONG repeat)
{
    Mle &m = *mr;
    if (StyleOf(m) & MLS_READONLY) {
        return true;
    }
    if (m.overwrite && m.anchor == m.cursor) {
        IPT end = LineEnd(m, m.lines.LineOf(m.cursor));
        EraseRaw(m, m.cursor, std::min<LONG>(repeat, end - m.cursor));
    }
    ReplaceSelection(mr, std::string(size_t(repeat), char(ch)), Entry::KEYBOARD);
    return true;
}

MRESULT KeyMessage(const MleRef &m, MPARAM mp1, MPARAM mp2)
{
    USHORT kc = SHORT1FROMMP(mp1);
    LONG repeat = std::max<LONG>(1, LONG((LONGFROMMP(mp1) >> 16) & 0xff));
    USHORT ch = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
    if (kc & KC_KEYUP) {
        return WinDefWindowProc(m->hwnd, WM_CHAR, mp1, mp2);
    }
    if ((kc & KC_VIRTUALKEY) && !(kc & KC_ALT) && VirtualKey(m, vk, kc, repeat)) {
        return MRFROMLONG(TRUE);
    }
    if ((kc & KC_CHAR) && !(kc & (KC_CTRL | KC_ALT)) && ch >= ' ' && ch <= 0xff
        && !(kc & KC_VIRTUALKEY && vk != VK_SPACE)) {
        return MRFROMLONG(TypeCharacter(m, UCHAR(ch), repeat));
    }
    /* Everything else (Ctrl and Alt keys among them) is the owner's. */
    return WinDefWindowProc(m->hwnd, WM_CHAR, mp1, mp2);
}

/* ---- Scroll bars: each is an arrow at either end, a trough and a
 * thumb whose size shows how much of the whole is in view. */

struct ScrollState {
    LONG total;   /* rows, or pels */
    LONG visible;
    LONG pos;
};

ScrollState VerticalState(Mle &m)
{
    ScrollState s = {0, VisibleRows(m), 0};
    LONG topLine = m.lines.LineOf(m.top);
    for (LONG l = 0; l < m.lines.Count(); l++) {
        if (l == topLine) {
            s.pos = s.total + RowOf(m, m.top).row;
        }
        s.total += RowCount(m, l);
    }
    return s;
}

ScrollState HorizontalState(Mle &m)
{
    LONG width = std::max<LONG>(1, WrapWidth(m));
    return ScrollState{m.wrap ? width : std::max(m.widestLine, m.xOffset + width), width,
        m.xOffset};
}

/* A scroll bar seen along its length, from the end where scrolling
 * starts (the top, or the left): an arrow, the trough, an arrow. */
struct Bar {
    RECTL r;
    bool vertical;
    LONG arrow;

    LONG Length() const { return vertical ? r.yTop - r.yBottom : r.xRight - r.xLeft; }
    LONG Trough() const { return Length() - 2 * arrow; }
    /* How far into the trough a point lies. */
    LONG Along(LONG x, LONG y) const
    {
        return vertical ? r.yTop - arrow - y : x - r.xLeft - arrow;
    }
    /* The part of the bar from one distance to another. */
    RECTL Part(LONG from, LONG to) const
    {
        return vertical ? RECTL{r.xLeft, r.yTop - to, r.xRight, r.yTop - from}
                        : RECTL{r.xLeft + from, r.yBottom, r.xLeft + to, r.yTop};
    }
};

Bar MakeBar(const RECTL &r, bool vertical)
{
    LONG thickness = vertical ? r.xRight - r.xLeft : r.yTop - r.yBottom;
    LONG length = vertical ? r.yTop - r.yBottom : r.xRight - r.xLeft;
    return Bar{r, vertical, std::min(thickness, length / 2)};
}

ScrollState StateOf(Mle &m, bool vertical)
{
    return vertical ? VerticalState(m) : HorizontalState(m);
}

/* The thumb inside the trough: its start and length. */
void ThumbSpan(const ScrollState &s, LONG trough, LONG *start, LONG *length)
{
    LONG range = std::max<LONG>(s.total, 1);
    LONG len = std::max<LONG>(MIN_THUMB, LONG(int64_t(trough) * std::min(s.visible, range) / range));
    len = std::min(len, trough);
    LONG movable = std::max<LONG>(0, s.total - s.visible);
    *start = movable > 0 ? LONG(int64_t(trough - len) * std::min(s.pos, movable) / movable) : 0;
    *length = len;
}

/* Rows from the top of the text, to a top character. */
IPT RowNumberToIpt(Mle &m, LONG row)
{
    LONG l = 0;
    for (; l + 1 < m.lines.Count() && row >= RowCount(m, l); l++) {
        row -= RowCount(m, l);
    }
    return RowStartIpt(m, RowPos{l, std::min(row, RowCount(m, l) - 1)});
}

void ScrollRows(Mle &m, LONG delta)
{
    SetTop(m, RowStartIpt(m, StepRows(m, RowOf(m, m.top), delta)));
}

/* Scrolls by steps (a row, or four blanks sideways) or by windowfuls. */
void ScrollBy(Mle &m, bool vertical, LONG steps, LONG pages)
{
    ScrollState s = StateOf(m, vertical);
    if (vertical) {
        ScrollRows(m, steps + pages * std::max<LONG>(1, s.visible - 1));
    } else {
        LONG step = std::max<LONG>(1, m.widths[UCHAR(' ')]) * 4;
        SetXOffset(m, m.xOffset + steps * step + pages * s.visible);
    }
}

/* A press on a scroll bar at (x, y); true when it was on one. */
bool ScrollBarPress(Mle &m, LONG x, LONG y)
{
    Layout l = LayOut(m);
    for (bool vertical : {true, false}) {
        const RECTL &r = vertical ? l.vscroll : l.hscroll;
        if (!RectContains(r, x, y)) {
            continue;
        }
        Bar bar = MakeBar(r, vertical);
        LONG start, len;
        ThumbSpan(StateOf(m, vertical), bar.Trough(), &start, &len);
        LONG along = bar.Along(x, y);
        if (along < 0) {
            ScrollBy(m, vertical, -1, 0);
        } else if (along >= bar.Trough()) {
            ScrollBy(m, vertical, 1, 0);
        } else if (along < start) {
            ScrollBy(m, vertical, 0, -1);
        } else if (along >= start + len) {
            ScrollBy(m, vertical, 0, 1);
        } else if (vertical || !m.wrap) {
            m.drag = vertical ? Drag::V_THUMB : Drag::H_THUMB;
            m.dragOffset = along - start;
            WinSetCapture(HWND_DESKTOP, m.hwnd);
        }
        return true;
    }
    return RectContains(l.corner, x, y);
}

void DragThumb(Mle &m, LONG x, LONG y)
{
    Layout l = LayOut(m);
    bool vertical = m.drag == Drag::V_THUMB;
    Bar bar = MakeBar(vertical ? l.vscroll : l.hscroll, vertical);
    ScrollState s = StateOf(m, vertical);
    LONG start, len;
    ThumbSpan(s, bar.Trough(), &start, &len);
    LONG movable = std::max<LONG>(0, s.total - s.visible);
    LONG room = bar.Trough() - len;
    LONG at = room > 0 ? LONG(int64_t(bar.Along(x, y) - m.dragOffset) * movable / room) : 0;
    at = std::min(std::max<LONG>(at, 0), movable);
    if (vertical) {
        SetTop(m, RowNumberToIpt(m, at));
    } else {
        SetXOffset(m, at);
    }
}

/* ---- Mouse. */

IPT IptAtPoint(Mle &m, LONG x, LONG y)
{
    RECTL t = LayOut(m).text;
    LONG rowsDown = y >= t.yTop ? -1 : (t.yTop - 1 - y) / m.rowHeight;
    RowPos p = StepRows(m, RowOf(m, m.top), rowsDown);
    return IptAtX(m, p, x - t.xLeft - MARGIN + m.xOffset);
}

void SelectWordAt(Mle &m, IPT p)
{
    IPT lo = p, hi = p;
    LONG len = m.text.Length();
    while (lo > 0 && !IsBlank(m.text.At(lo - 1))) {
        lo--;
    }
    while (hi < len && !IsBlank(m.text.At(hi))) {
        hi++;
    }
    Select(m, lo, hi);
}

MRESULT MouseMessage(Mle &m, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    LONG x = SHORT(SHORT1FROMMP(mp1)), y = SHORT(SHORT2FROMMP(mp1));
    bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
    RECTL t = LayOut(m).text;
    switch (msg) {
    case WM_BUTTON1DOWN:
        WinSetFocus(HWND_DESKTOP, m.hwnd);
        if (!ScrollBarPress(m, x, y) && RectContains(t, x, y)) {
            m.drag = Drag::TEXT;
            WinSetCapture(HWND_DESKTOP, m.hwnd);
            MoveCursor(m, IptAtPoint(m, x, y), SelectionFor(shift));
        }
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DBLCLK:
        if (RectContains(t, x, y)) {
            SelectWordAt(m, IptAtPoint(m, x, y));
        } else {
            ScrollBarPress(m, x, y);
        }
        return MRFROMLONG(TRUE);
    case WM_MOUSEMOVE:
        if (m.drag == Drag::TEXT) {
            /* Dragging past the top or bottom scrolls a row at a time. */
            if (y >= t.yTop) {
                ScrollRows(m, -1);
            } else if (y < t.yBottom) {
                ScrollRows(m, 1);
            }
            MoveCursor(m, IptAtPoint(m, std::max(x, t.xLeft),
                std::min(std::max(y, t.yBottom), t.yTop - 1)), Selection::EXTEND);
        } else if (m.drag != Drag::NONE) {
            DragThumb(m, x, y);
        }
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP,
            RectContains(t, x, y) ? SPTR_TEXT : SPTR_ARROW, FALSE));
        return MRFROMLONG(TRUE);
    case WM_BUTTON1UP:
        if (m.drag != Drag::NONE) {
            m.drag = Drag::NONE;
            WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        }
        return MRFROMLONG(TRUE);
    }
    return 0;
}

/* ---- Painting. */

void Fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG color)
{
    RECTL r = {x0, y0, x1, y1};
    if (x0 < x1 && y0 < y1) {
        WinFillRect(hps, &r, color);
    }
}

/* An arrow button: a raised square with a triangle pointing dx, dy. */
void Arrow(HPS hps, const RECTL &r, int dx, int dy, bool enabled)
{
    PaintRaisedButton(hps, r, "", ButtonKind::PLAIN);
    LONG cx = (r.xLeft + r.xRight) / 2, cy = (r.yBottom + r.yTop) / 2;
    LONG size = std::max<LONG>(2, std::min(r.xRight - r.xLeft, r.yTop - r.yBottom) / 4);
    LONG ink = SysColor(enabled ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
    for (LONG i = 0; i < size; i++) {
        LONG half = size - i; /* the triangle narrows towards its point */
        LONG at = i - size / 2;
        if (dy) {
            LONG yy = cy + dy * at;
            Fill(hps, cx - half + 1, yy, cx + half, yy + 1, ink);
        } else {
            LONG xx = cx + dx * at;
            Fill(hps, xx, cy - half + 1, xx + 1, cy + half, ink);
        }
    }
}

enum class Axis { HORIZONTAL, VERTICAL };

void PaintScrollBar(HPS hps, const RECTL &r, const ScrollState &s, Axis axis)
{
    if (RectIsEmpty(r)) {
        return;
    }
    bool vertical = axis == Axis::VERTICAL;
    bool enabled = s.total > s.visible;
    Bar bar = MakeBar(r, vertical);
    Fill(hps, r.xLeft, r.yBottom, r.xRight, r.yTop, SysColor(SYSCLR_SCROLLBAR));
    Arrow(hps, bar.Part(0, bar.arrow), vertical ? 0 : -1, vertical ? 1 : 0, enabled);
    Arrow(hps, bar.Part(bar.Length() - bar.arrow, bar.Length()), vertical ? 0 : 1,
        vertical ? -1 : 0, enabled);
    if (enabled && bar.Trough() > 0) {
        LONG start, len;
        ThumbSpan(s, bar.Trough(), &start, &len);
        PaintRaisedButton(hps, bar.Part(bar.arrow + start, bar.arrow + start + len), "",
            ButtonKind::PLAIN);
    }
}

/* Draws characters [s, e) of a row from pel x; tabs are skipped over. */
void DrawRun(Mle &m, HPS hps, LONG s, LONG e, LONG rowStart, LONG originX, LONG baseline)
{
    LONG i = s;
    while (i < e) {
        LONG j = i;
        while (j < e && m.text.At(j) != '\t' && j - i < GPI_MAX_CHARS) {
            j++;
        }
        if (j > i) {
            char run[GPI_MAX_CHARS];
            m.text.Copy(i, j - i, run);
            POINTL at = {originX + XInRow(m, rowStart, i), baseline};
            GpiCharStringAt(hps, &at, j - i, run);
        }
        i = (j < e && m.text.At(j) == '\t') ? j + 1 : j;
    }
}

void PaintRow(Mle &m, HPS hps, RowPos p, RowPos caret, LONG rowTop, const RECTL &t)
{
    LONG s, e;
    RowSpan(m, p, &s, &e);
    LONG originX = t.xLeft + MARGIN - m.xOffset;
    LONG baseline = rowTop - m.ascender;
    IPT lo = SelMin(m), hi = SelMax(m);
    LONG rowWidth = XInRow(m, s, e);
    m.widestLine = std::max(m.widestLine, rowWidth + CARET_WIDTH);
    /* The selection's background, with a blank's width for a selected
     * line break. */
    if (lo < hi && lo <= e && hi > s) {
        IPT a = std::max(lo, s), b = std::min(hi, e);
        LONG x0 = originX + XInRow(m, s, a), x1 = originX + XInRow(m, s, b);
        bool breakSelected = e < m.text.Length() && m.text.At(e) == LINE_BREAK && hi > e && lo <= e;
        if (breakSelected) {
            x1 += m.widths[UCHAR(' ')];
        }
        Fill(hps, x0, rowTop - m.rowHeight, x1, rowTop, SysColor(SYSCLR_HILITEBACKGROUND));
    }
    LONG a = std::min(std::max(lo, s), e), b = std::min(std::max(hi, s), e);
    GpiSetColor(hps, SysColor(SYSCLR_WINDOWTEXT));
    DrawRun(m, hps, s, a, s, originX, baseline);
    DrawRun(m, hps, b, e, s, originX, baseline);
    GpiSetColor(hps, SysColor(SYSCLR_HILITEFOREGROUND));
    DrawRun(m, hps, a, b, s, originX, baseline);
    if (m.focused && caret.line == p.line && caret.row == p.row) {
        LONG x = originX + XInRow(m, s, m.cursor);
        Fill(hps, x, rowTop - m.rowHeight, x + CARET_WIDTH, rowTop, SysColor(SYSCLR_WINDOWTEXT));
    }
}

void Paint(Mle &m)
{
    RECTL bounds;
    m.paintPending = false;
    HPS hps = WinBeginPaint(m.hwnd, 0, &bounds);
    if (!hps) {
        return;
    }
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    Window *w = LookUpQuietly(m.hwnd);
    Layout l = LayOut(m);
    if (w && l.border > 0) {
        LONG frame = SysColor(SYSCLR_WINDOWFRAME);
        Fill(hps, 0, 0, w->cx, l.border, frame);
        Fill(hps, 0, w->cy - l.border, w->cx, w->cy, frame);
        Fill(hps, 0, 0, l.border, w->cy, frame);
        Fill(hps, w->cx - l.border, 0, w->cx, w->cy, frame);
    }
    const RECTL &t = l.text;
    Fill(hps, t.xLeft, t.yBottom, t.xRight, t.yTop, SysColor(SYSCLR_WINDOW));
    HRGN clip = RectIsEmpty(t) ? 0 : GpiCreateRegion(hps, 1, &t);
    if (clip) {
        HRGN old = 0;
        GpiSetClipRegion(hps, clip, &old);
        RowPos p = RowOf(m, m.top);
        RowPos caret = RowOf(m, m.cursor);
        for (LONG rowTop = t.yTop; rowTop > t.yBottom; rowTop -= m.rowHeight) {
            PaintRow(m, hps, p, caret, rowTop, t);
            RowPos next = StepRows(m, p, 1);
            if (!(p < next)) {
                break;
            }
            p = next;
        }
        GpiSetClipRegion(hps, 0, &old);
        GpiDestroyRegion(hps, clip);
    }
    PaintScrollBar(hps, l.vscroll, VerticalState(m), Axis::VERTICAL);
    PaintScrollBar(hps, l.hscroll, HorizontalState(m), Axis::HORIZONTAL);
    if (!RectIsEmpty(l.corner)) {
        Fill(hps, l.corner.xLeft, l.corner.yBottom, l.corner.xRight, l.corner.yTop,
            SysColor(SYSCLR_BUTTONMIDDLE));
    }
    WinEndPaint(hps);
}

/* ---- Messages. */

void SetUp(Mle &m, const CREATESTRUCT *cs, const MLECTLDATA *data)
{
    ULONG style = cs ? cs->flStyle : 0;
    m.wrap = (style & MLS_WORDWRAP) != 0;
    HPS hps = WinGetPS(m.hwnd);
    FONTMETRICS fm;
    if (hps && GpiQueryFontMetrics(hps, sizeof fm, &fm)) {
        m.rowHeight = std::max<LONG>(1, fm.lMaxBaselineExt);
        m.ascender = fm.lMaxAscender;
        m.tabStop = std::max<LONG>(1, TAB_COLUMNS * fm.lAveCharWidth);
        GpiQueryWidthTable(hps, 0, 256, m.widths);
    }
    if (hps) {
        WinReleasePS(hps);
    }
    /* Control data is read as far as its size field says it reaches. */
    if (data) {
        auto has = [data](size_t end) { return data->cbCtlData >= end; };
        if (has(offsetof(MLECTLDATA, afIEFormat) + sizeof(USHORT))) {
            m.format = data->afIEFormat;
        }
        if (has(offsetof(MLECTLDATA, cchText) + sizeof(ULONG)) && data->cchText > 0) {
            m.limit = LONG(std::min<ULONG>(data->cchText, NO_LIMIT));
        }
    }
    if (cs && cs->pszText && *cs->pszText) {
        std::string s = FromExternal(cs->pszText, strlen(cs->pszText), m.format);
        s.resize(std::min(s.size(), size_t(m.limit)));
        InsertRaw(m, 0, s);
    }
    if (data && data->cbCtlData >= offsetof(MLECTLDATA, iptCursor) + sizeof(IPT)) {
        Select(m, data->iptAnchor, data->iptCursor);
    }
}

MRESULT ImportMessage(const MleRef &m, MPARAM mp1, MPARAM mp2)
{
    PIPT pipt = static_cast<PIPT>(PVOIDFROMMP(mp1));
    ULONG cb = LONGFROMMP(mp2);
    if (!pipt || !m->ieBuffer || (StyleOf(*m) & MLS_READONLY)) {
        return 0;
    }
    std::string s = FromExternal(m->ieBuffer, std::min(cb, m->ieSize), m->format);
    if (*pipt < 0) {
        *pipt = m->cursor;
    }
    /* The owner may move *pipt while it mends an overflow. */
    return Insert(m, pipt, s, Entry::PROGRAM) ? MRFROMLONG(s.size()) : 0;
}

MRESULT ExportMessage(Mle &m, MPARAM mp1, MPARAM mp2)
{
    PIPT pipt = static_cast<PIPT>(PVOIDFROMMP(mp1));
    PULONG pcount = static_cast<PULONG>(PVOIDFROMMP(mp2));
    if (!pipt || !pcount || !m.ieBuffer) {
        return 0;
    }
    IPT at = std::min(std::max<IPT>(*pipt, 0), m.text.Length());
    std::string out;
    LONG taken = ToExternal(m, at, LONG(std::min<ULONG>(*pcount, NO_LIMIT)), m.ieSize, out);
    memcpy(m.ieBuffer, out.data(), out.size());
    *pipt = at + taken;
    *pcount -= ULONG(taken);
    return MRFROMLONG(out.size());
}

MRESULT QueryParams(Mle &m, PWNDPARAMS wp)
{
    if (!wp || !(wp->fsStatus & (WPM_TEXT | WPM_CCHTEXT))) {
        return MRFROMLONG(FALSE);
    }
    if (wp->fsStatus & WPM_TEXT) {
        if (!wp->pszText || wp->cchText == 0) {
            return MRFROMLONG(FALSE);
        }
        std::string out;
        ToExternal(m, 0, m.text.Length(), size_t(wp->cchText - 1), out);
        memcpy(wp->pszText, out.data(), out.size());
        wp->pszText[out.size()] = '\0';
        wp->cchText = ULONG(out.size());
    } else {
        LONG breaks = m.format == MLFIE_NOTRANS ? 0 : m.lines.Count() - 1;
        wp->cchText = ULONG(m.text.Length() + breaks);
    }
    return MRFROMLONG(TRUE);
}

IPT CursorIfNegative(const Mle &m, MPARAM mp)
{
    IPT ipt = LONG(LONGFROMMP(mp));
    return ipt < 0 ? m.cursor : std::min(ipt, m.text.Length());
}

MRESULT EditMessage(const MleRef &mr, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Mle &m = *mr;
    switch (msg) {
    case MLM_SETTEXTLIMIT: {
        LONG limit = LONG(LONGFROMMP(mp1));
        if (limit < 0) {
            limit = NO_LIMIT;
        }
        if (limit < m.text.Length()) {
            return MRFROMLONG(FALSE);
        }
        m.limit = limit;
        return MRFROMLONG(TRUE);
    }
    case MLM_QUERYTEXTLIMIT:
        return MRFROMLONG(m.limit);
    case MLM_SETWRAP:
        if (m.wrap != (LONGFROMMP(mp1) != 0)) {
            m.wrap = !m.wrap;
            Reformat(m);
        }
        return MRFROMLONG(TRUE);
    case MLM_QUERYWRAP:
        return MRFROMLONG(m.wrap);
    case MLM_QUERYLINECOUNT:
        return MRFROMLONG(m.lines.Count());
    case MLM_CHARFROMLINE: {
        LONG line = LONG(LONGFROMMP(mp1));
        line = line < 0 ? m.lines.LineOf(m.cursor) : std::min(line, m.lines.Count() - 1);
        return MRFROMLONG(m.lines.Start(line));
    }
    case MLM_LINEFROMCHAR:
        return MRFROMLONG(m.lines.LineOf(CursorIfNegative(m, mp1)));
    case MLM_QUERYLINELENGTH: {
        IPT ipt = CursorIfNegative(m, mp1);
        return MRFROMLONG(LineEnd(m, m.lines.LineOf(ipt)) - ipt);
    }
    case MLM_QUERYTEXTLENGTH:
        return MRFROMLONG(m.text.Length());
    case MLM_SETIMPORTEXPORT:
        if (!mp1 || LONGFROMMP(mp2) == 0) {
            return MRFROMLONG(FALSE);
        }
        m.ieBuffer = static_cast<char *>(PVOIDFROMMP(mp1));
        m.ieSize = LONGFROMMP(mp2);
        return MRFROMLONG(TRUE);
    case MLM_SETIEFORMAT:
        if (LONGFROMMP(mp1) > MLFIE_WINFMT) {
            return MRFROMLONG(FALSE);
        }
        m.format = USHORT(LONGFROMMP(mp1));
        return MRFROMLONG(TRUE);
    case MLM_QUERYIEFORMAT:
        return MRFROMLONG(m.format);
    case MLM_IMPORT:
        return ImportMessage(mr, mp1, mp2);
    case MLM_EXPORT:
        return ExportMessage(m, mp1, mp2);
    case MLM_DELETE:
        return MRFROMLONG(EraseRaw(m, LONG(LONGFROMMP(mp1)), LONG(LONGFROMMP(mp2))));
    case MLM_SETSEL:
        Select(m, LONG(LONGFROMMP(mp1)), LONG(LONGFROMMP(mp2)));
        return MRFROMLONG(TRUE);
    case MLM_QUERYSEL:
        switch (LONGFROMMP(mp1)) {
        case MLFQS_MINMAXSEL:
            return MRFROM2SHORT(SelMin(m), SelMax(m));
        case MLFQS_MINSEL:
            return MRFROMLONG(SelMin(m));
        case MLFQS_MAXSEL:
            return MRFROMLONG(SelMax(m));
        case MLFQS_ANCHORSEL:
            return MRFROMLONG(m.anchor);
        case MLFQS_CURSORSEL:
            return MRFROMLONG(m.cursor);
        }
        return MRFROMLONG(-1);
    case MLM_QUERYFIRSTCHAR:
        return MRFROMLONG(m.top);
    case MLM_SETFIRSTCHAR:
        SetTop(m, LONG(LONGFROMMP(mp1)));
        return MRFROMLONG(TRUE);
    case MLM_COPY:
        return MRFROMLONG(CopyToClipboard(m));
    case MLM_CUT:
        if ((StyleOf(m) & MLS_READONLY) || !CopyToClipboard(m)) {
            return MRFROMLONG(FALSE);
        }
        DeleteSelection(m);
        Select(m, m.cursor, m.cursor);
        return MRFROMLONG(TRUE);
    case MLM_PASTE:
        return MRFROMLONG(!(StyleOf(m) & MLS_READONLY) && PasteFromClipboard(mr));
    case MLM_CLEAR:
        if ((StyleOf(m) & MLS_READONLY) || m.anchor == m.cursor) {
            return MRFROMLONG(FALSE);
        }
        DeleteSelection(m);
        Select(m, m.cursor, m.cursor);
        return MRFROMLONG(TRUE);
    case MLM_DISABLEREFRESH:
        m.refreshOff = true;
        return MRFROMLONG(TRUE);
    case MLM_ENABLEREFRESH:
        m.refreshOff = false;
        Invalidate(m);
        return MRFROMLONG(TRUE);
    }
    return WinDefWindowProc(m.hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CREATE) {
        auto m = std::make_shared<Mle>();
        m->hwnd = hwnd;
        Keep(hwnd, m);
        try {
            SetUp(*m, static_cast<const CREATESTRUCT *>(PVOIDFROMMP(mp2)),
                static_cast<const MLECTLDATA *>(PVOIDFROMMP(mp1)));
        } catch (const std::bad_alloc &) {
            Keep(hwnd, nullptr);
            return MRFROMLONG(TRUE);
        }
        return 0;
    }
    MleRef m = Find(hwnd);
    if (!m) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case WM_DESTROY:
        m->alive = false;
        if (WinQueryCapture(HWND_DESKTOP) == hwnd) {
            WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        }
        Keep(hwnd, nullptr);
        return 0;
    case WM_SIZE:
        /* A window of no size is never painted: ask again. */
        m->paintPending = false;
        Reformat(*m);
        return 0;
    case WM_PAINT:
        Paint(*m);
        return 0;
    case WM_SETFOCUS:
        m->focused = SHORT1FROMMP(mp2) != 0;
        Invalidate(*m);
        Notify(*m, m->focused ? MLN_SETFOCUS : MLN_KILLFOCUS, MPFROMHWND(hwnd));
        return 0;
    case WM_CHAR:
        return KeyMessage(m, mp1, mp2);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON1UP:
    case WM_MOUSEMOVE:
        return MouseMessage(*m, msg, mp1, mp2);
    case WM_QUERYWINDOWPARAMS:
        return QueryParams(*m, static_cast<PWNDPARAMS>(PVOIDFROMMP(mp1)));
    }
    if (msg >= MLM_SETTEXTLIMIT && msg <= MLM_QUERYIEFORMAT) {
        return EditMessage(m, msg, mp1, mp2);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/* WC_MLE is one of the system's classes, there from the library's start. */
struct MleClass {
    MleClass() { RegisterClassRecord("#10", MleProc, CS_SIZEREDRAW, 4); }
} mleClass;

} // namespace

} // namespace os2win
