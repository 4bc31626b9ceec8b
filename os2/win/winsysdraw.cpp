/*
 * winsysdraw.cpp --
 *
 *	The window manager's own drawing, in the system colours: the desktop
 *	background, frame borders, title bars and the frame buttons with
 *	their raised look.
 */

#include "winint.h"
#include "os2screen.h"
#include "pmgpi.h"
#include "../gpi/gpiint.h"

namespace os2win {

namespace {

/* Fills of a space of the window manager's own, not yet made. */
struct Pending {
    static constexpr size_t MOST = 32;
    os2gpi::ColourBox boxes[MOST];
    size_t count = 0;
};

/* A space to fill rectangles in.  In a space of the caller's, fills go
   through WinFillRect, which leaves its colour and current position as
   they were; in a space of the window manager's own they are gathered and
   filled together (Flush), the space set as each fill needs and left so. */
struct Space {
    HPS hps;
    Pending *pending; /* own space */
};

void Flush(const Space &s)
{
    if (s.pending && s.pending->count > 0) {
        os2gpi::FillBoxes(s.hps, s.pending->boxes, s.pending->count);
        s.pending->count = 0;
    }
}

void Fill(const Space &s, LONG x0, LONG y0, LONG x1, LONG y1, LONG color)
{
    if (!s.pending) {
        RECTL r = {x0, y0, x1, y1};
        WinFillRect(s.hps, &r, color);
        return;
    }
    if (x0 < x1 && y0 < y1) {
        if (s.pending->count == Pending::MOST) {
            Flush(s);
        }
        s.pending->boxes[s.pending->count++] = os2gpi::ColourBox{RECTL{x0, y0, x1, y1}, color};
    }
}

/* A raised button face with a one-pel light and dark edge. */
void RaisedFace(const Space &space, const RECTL &r)
{
    Fill(space, r.xLeft, r.yBottom, r.xRight, r.yTop, SysColor(SYSCLR_BUTTONMIDDLE));
    Fill(space, r.xLeft, r.yTop - 1, r.xRight, r.yTop, SysColor(SYSCLR_BUTTONLIGHT));
    Fill(space, r.xLeft, r.yBottom, r.xLeft + 1, r.yTop, SysColor(SYSCLR_BUTTONLIGHT));
    Fill(space, r.xLeft, r.yBottom, r.xRight, r.yBottom + 1, SysColor(SYSCLR_BUTTONDARK));
    Fill(space, r.xRight - 1, r.yBottom, r.xRight, r.yTop, SysColor(SYSCLR_BUTTONDARK));
}

void Outline(const Space &space, LONG x0, LONG y0, LONG x1, LONG y1, LONG color)
{
    Fill(space, x0, y0, x1, y0 + 1, color);
    Fill(space, x0, y1 - 1, x1, y1, color);
    Fill(space, x0, y0, x0 + 1, y1, color);
    Fill(space, x1 - 1, y0, x1, y1, color);
}

void Glyph(const Space &space, const RECTL &cell, ULONG command)
{
    LONG w = cell.xRight - cell.xLeft, h = cell.yTop - cell.yBottom;
    LONG cx = cell.xLeft + w / 2, cy = cell.yBottom + h / 2;
    LONG ink = SysColor(SYSCLR_WINDOWTEXT);
    switch (command) {
    case SC_CLOSE:
        Fill(space, cell.xLeft + w / 4, cy - 1, cell.xRight - w / 4, cy + 2, ink);
        break;
    case SC_MINIMIZE:
        Fill(space, cx - 2, cell.yBottom + h / 4, cx + 2, cell.yBottom + h / 4 + 3, ink);
        break;
    case SC_MAXIMIZE:
        Outline(space, cell.xLeft + w / 4, cell.yBottom + h / 4, cell.xRight - w / 4,
            cell.yTop - h / 4, ink);
        Fill(space, cell.xLeft + w / 4, cell.yTop - h / 4 - 2, cell.xRight - w / 4,
            cell.yTop - h / 4, ink);
        break;
    case SC_RESTORE:
        Outline(space, cx - 3, cy - 3, cx + 3, cy + 3, ink);
        Fill(space, cx - 3, cy + 1, cx + 3, cy + 3, ink);
        break;
    }
}

/* The text's box from the current position: its width is the concatenation
   point's x, and the font's cell runs from the bottom to the top of it. */
bool TextBox(HPS hps, const std::string &text, POINTL box[TXTBOX_COUNT])
{
    LONG n = LONG(std::min<size_t>(text.size(), GPI_MAX_CHARS));
    return GpiQueryTextBox(hps, n, text.c_str(), TXTBOX_COUNT, box);
}

} // namespace

LONG TextWidth(HPS hps, const std::string &text)
{
    POINTL box[TXTBOX_COUNT];
    if (text.empty() || !TextBox(hps, text, box)) {
        return 0;
    }
    return box[TXTBOX_CONCAT].x;
}

void DrawText(HPS hps, const std::string &text, const RECTL &r, LONG color,
    Align align)
{
    POINTL box[TXTBOX_COUNT];
    if (text.empty() || !TextBox(hps, text, box)) {
        return;
    }
    LONG width = box[TXTBOX_CONCAT].x;
    LONG ascender = box[TXTBOX_TOPLEFT].y - box[TXTBOX_CONCAT].y;
    LONG descender = box[TXTBOX_CONCAT].y - box[TXTBOX_BOTTOMLEFT].y;
    LONG x = align == Align::CENTRE ? r.xLeft + (r.xRight - r.xLeft - width) / 2 : r.xLeft;
    /* The baseline puts the font's cell in the middle of the rectangle. */
    LONG cell = ascender + descender;
    LONG y = r.yBottom + (r.yTop - r.yBottom - cell) / 2 + descender;
    GpiSetColor(hps, color);
    POINTL at = {std::max(x, r.xLeft), y};
    GpiCharStringAt(hps, &at, LONG(std::min<size_t>(text.size(), GPI_MAX_CHARS)),
        text.c_str());
}

namespace {

/* Runs draw inside WinBeginPaint and WinEndPaint, in RGB mode. */
template <typename Draw> void Painted(Window *w, Draw draw)
{
    RECTL bounds;
    HPS hps = WinBeginPaint(w->hwnd, 0, &bounds);
    if (!hps) {
        return;
    }
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    Pending pending;
    Space space = {hps, &pending};
    draw(space);
    Flush(space);
    WinEndPaint(hps);
}

} // namespace

void PaintDesktopArea(const RectSet &area)
{
    EnsureDesktopPainted();
    if (area.Empty()) {
        return;
    }
    const auto &r = area.Rects();
    HPS hps = Os2ScreenCreatePS(0, 0, r.data(), ULONG(r.size()));
    if (!hps) {
        return;
    }
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    RECTL b = area.Bounds();
    Pending pending;
    Space space = {hps, &pending};
    Fill(space, b.xLeft, b.yBottom, b.xRight, b.yTop, SysColor(SYSCLR_BACKGROUND));
    Flush(space);
    Os2ScreenDestroyPS(hps);
}

void PaintFrame(Window *frame)
{
    Painted(frame, [frame](const Space &space) {
        SIZEL b = FrameBorderSize(frame);
        bool active = ActiveWindow() == frame->hwnd;
        LONG cx = frame->cx, cy = frame->cy;
        LONG border = FrameHasSizeBorder(frame)
            ? SysColor(active ? SYSCLR_ACTIVEBORDER : SYSCLR_INACTIVEBORDER)
            : SysColor(SYSCLR_DIALOGBACKGROUND);
        Fill(space, 0, 0, cx, cy, border);
        if (b.cx > 0 || b.cy > 0) {
            Outline(space, 0, 0, cx, cy, SysColor(SYSCLR_WINDOWFRAME));
        }
        RECTL c = ClientRect(frame);
        Fill(space, c.xLeft, c.yBottom, c.xRight, c.yTop, SysColor(SYSCLR_WINDOW));
    });
}

void PaintTitleBar(Window *bar, bool active)
{
    Painted(bar, [bar, active](const Space &space) {
        Fill(space, 0, 0, bar->cx, bar->cy,
            SysColor(active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE));
        Flush(space);
        DrawText(space.hps, bar->text, RECTL{2, 0, bar->cx - 2, bar->cy},
            SysColor(active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT),
            Align::CENTRE);
    });
}

void PaintRaisedButton(HPS hps, const RECTL &r, const std::string &label,
    ButtonKind kind)
{
    Space caller = {hps, nullptr};
    RaisedFace(caller, r);
    if (kind == ButtonKind::DEFAULT) {
        Outline(caller, r.xLeft, r.yBottom, r.xRight, r.yTop, SysColor(SYSCLR_BUTTONDEFAULT));
    }
    DrawText(hps, label, r, SysColor(SYSCLR_WINDOWTEXT), Align::CENTRE);
}

void PaintFrameButtons(Window *control, const std::vector<ULONG> &commands)
{
    Painted(control, [control, &commands](const Space &space) {
        LONG n = LONG(commands.size());
        for (LONG i = 0; i < n; i++) {
            RECTL cell = {control->cx * i / n, 0, control->cx * (i + 1) / n, control->cy};
            RaisedFace(space, cell);
            Glyph(space, cell, commands[size_t(i)]);
        }
    });
}

} // namespace os2win
