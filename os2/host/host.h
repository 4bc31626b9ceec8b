/*
 * host.h --
 *
 *	The host display as the window manager sees it: a descriptor to wait
 *	on, and a pump that turns what arrived into routed input.
 */

#ifndef OS2_HOST_HOST_H
#define OS2_HOST_HOST_H

namespace os2host {

/* Whether the desktop is shown on a host display (opened on first use). */
bool DisplayActive();
/* The connection's descriptor, or -1 without a display. */
int DisplayDescriptor();
/* True when events were read ahead and wait in the connection's buffer. */
bool DisplayPending();
/* Reads the host's events and feeds them to the input router; sends
 * what was drawn and the pointer's shape to the display. */
void DisplayPump();
/* The desktop's pointer shape changed (WinSetPointer). */
void PointerChanged();
/* Sounds the display's bell, if there is a display. */
void Bell();

} // namespace os2host

#endif /* OS2_HOST_HOST_H */
