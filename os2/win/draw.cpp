/*
 * draw.cpp --
 *
 *	The window manager's own drawing.
 */

#include "draw.h"
#include "paint.h"

namespace os2win {

void PaintDesktop()
{
    DefaultPaint(Desktop());
}

void PaintFrame(Window *frame)
{
    DefaultPaint(frame);
}

void PaintTitleBar(Window *bar, bool active)
{
    DefaultPaint(bar);
}

void PaintFrameButtons(Window *control, const std::vector<ULONG> &commands)
{
    DefaultPaint(control);
}

} // namespace os2win
