/*
 * input.h --
 *
 *	Focus, activation and hit testing inside the window manager.
 */

#ifndef OS2_WIN_INPUT_H
#define OS2_WIN_INPUT_H

#include "winint.h"

namespace os2win {

/* The deepest showing window under a desktop point, starting at w and
 * passing over the windows in skip. */
Window *HitTest(Window *w, POINTL desktopPoint, bool children,
    const std::vector<Window *> *skip = nullptr);
void ActivateFrameOf(Window *w);
/* The next main window of the queue becomes active instead. */
void DeactivateFrameOf(Window *w);
/* Focus and capture leave a subtree that was hidden. */
void SubtreeHidden(Window *w);
void MovePointer(POINTL desktopPoint);
void SetPhysicalKey(ULONG vk, bool down);
USHORT PhysicalKeyState(ULONG vk);
HWND FocusWindow();
HWND ActiveWindow();
HWND CaptureWindow();

} // namespace os2win

#endif /* OS2_WIN_INPUT_H */
