/*
 * paint.h --
 *
 *	Update regions inside the window manager.
 */

#ifndef OS2_WIN_PAINT_H
#define OS2_WIN_PAINT_H

#include "winint.h"

namespace os2win {

/* Adds a region in window coordinates to w's update region. */
void AddToUpdate(Window *w, const RectSet &area);
/* Invalidates all that shows of w and its descendants. */
void ExposeWindow(Window *w);
void DiscardSubtreeUpdate(Window *w);
void DiscardPaintState(Window *w);
/* WinDefWindowProc's WM_PAINT: validates what is pending. */
void DefaultPaint(Window *w);
/* Presentation spaces out for windows follow moves and z-order changes. */
void RefreshWindowSpaces();

} // namespace os2win

#endif /* OS2_WIN_PAINT_H */
