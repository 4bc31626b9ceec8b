/*
 * sysdraw.h --
 *
 *	What the window manager draws itself: the desktop background, frame
 *	borders, title bars and frame buttons, in the system colours.
 */

#ifndef OS2_WIN_SYSDRAW_H
#define OS2_WIN_SYSDRAW_H

#include "winint.h"

#include <string>

namespace os2win {

/* Paints an area of the desktop (desktop coordinates) at once: the
 * desktop belongs to no thread, so it never waits for WM_PAINT. */
void PaintDesktopArea(const RectSet &area);
void PaintFrame(Window *frame);
void PaintTitleBar(Window *bar, bool active);
/* SC_CLOSE draws the system menu; SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE
 * the min/max buttons, left to right. */
void PaintFrameButtons(Window *control, const std::vector<ULONG> &commands);

/* Text in the space's current font, its cell centred vertically in r. */
void DrawText(HPS hps, const std::string &text, const RECTL &r, LONG color,
    bool centred);
LONG TextWidth(HPS hps, const std::string &text);
void PaintRaisedButton(HPS hps, const RECTL &r, const std::string &label,
    bool isDefault);

} // namespace os2win

#endif /* OS2_WIN_DRAW_H */
