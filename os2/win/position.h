/*
 * position.h --
 *
 *	Window geometry inside the window manager: z-order, visibility,
 *	visible regions and the exposure that follows changes.
 */

#ifndef OS2_WIN_POSITION_H
#define OS2_WIN_POSITION_H

#include "winint.h"

namespace os2win {

SIZEL ScreenSize();
/* Puts w among its parent's children: behind is HWND_TOP, HWND_BOTTOM or a
 * sibling to go directly below. */
void InsertInZOrder(Window *w, HWND behind);
/* w and all its ancestors have WS_VISIBLE. */
bool IsShowing(const Window *w);
POINTL DesktopOrigin(const Window *w);
RECTL DesktopRect(const Window *w);
/* Where w's own pels show, in desktop coordinates; within, when given,
   cuts it to a desktop rectangle. */
RectSet VisibleRegion(const Window *w, bool clipChildren,
    const RECTL *within = nullptr);
/* Invalidates, in every showing window, what lies in the desktop area. */
void ExposeDesktopArea(const RectSet &area);
/* Takes w off the screen before it is destroyed or re-parented. */
void RemoveFromScreen(Window *w);
void ShowWindowRecord(Window *w, bool show);
void SetWindowStyle(Window *w, ULONG style);
/* WinDefWindowProc's share of WM_WINDOWPOSCHANGED. */
void DefaultWindowPosChanged(Window *w, MPARAM mp1, MPARAM mp2);
/* Applies a change completely, then notifies the window. */
bool SetWindowPosRecord(Window *w, HWND behind, LONG x, LONG y, LONG cx,
    LONG cy, ULONG fl);

} // namespace os2win

#endif /* OS2_WIN_POSITION_H */
