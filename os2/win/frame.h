/*
 * frame.h --
 *
 *	Frame windows inside the window manager: minimised and maximised
 *	state, and the formatting of frame controls around the client.
 */

#ifndef OS2_WIN_FRAME_H
#define OS2_WIN_FRAME_H

#include "winint.h"

namespace os2win {

/* SWP_MINIMIZE or SWP_MAXIMIZE as the window stands now. */
ULONG MinMaxState(const Window *w);
/* Turns SWP_MINIMIZE, SWP_MAXIMIZE and SWP_RESTORE into the geometry they
 * stand for, before the change is applied; CommitMinMax records the new
 * state once it is. */
void ApplyMinMax(Window *w, SWP &want);
void CommitMinMax(Window *w, const SWP &want);
RECTL MaximizedRect(const Window *w);
/* Places the frame controls and the client after a size change. */
void FormatFrame(Window *w);
void RegisterBuiltInClasses();
/* Where the focus goes when the frame is activated: the window that had
 * it last, else the client, else the frame. */
Window *FocusTargetInFrame(Window *top);
/* Remembers w as the focus of its main window. */
void FrameFocusSaved(Window *w);
void FrameActivationChanged(Window *top);
void FrameTextChanged(Window *w);
bool IsFrame(const Window *w);
SIZEL FrameBorderSize(const Window *w);
bool FrameHasSizeBorder(const Window *w);
/* The client rectangle the frame's borders and title bar leave. */
RECTL ClientRect(const Window *w);
/* Whether a button-1 press at a desktop point on hit starts tracking a
 * frame, with the TF_* flags of the edges to move. */
bool FrameTrackingAt(Window *hit, POINTL p, ULONG *fs, Window **frame);
void DestroyFrameControls(Window *w);

} // namespace os2win

#endif /* OS2_WIN_FRAME_H */
