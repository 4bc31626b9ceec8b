/*
 * hostint.h --
 *
 *	The host display as the window manager sees it: a descriptor to wait
 *	on, and a pump that turns what arrived into routed input.
 *
 *	Every call may be made from any thread.  The display's connection is
 *	held under one recursive lock, taken by each call but PointerChanged
 *	(routed input runs window procedures, which may wait for messages and
 *	so pump again on the same thread); PointerChanged, and the damage the
 *	engine reports from any drawing thread, take only a second lock that
 *	guards the pending damage and pointer change.
 */

#ifndef OS2_HOST_HOSTINT_H
#define OS2_HOST_HOSTINT_H

namespace os2host {

/* Whether the desktop is shown on a host display (opened on first use). */
bool DisplayActive();
/* The connection's descriptor, or -1 without a display. */
int DisplayDescriptor();
/* True when damage or a pointer change waits to be sent to the display. */
bool DisplayPending();
/* Reads the host's events and feeds them to the input router; sends
 * what was drawn and the pointer's shape to the display. */
void DisplayPump();
/* The desktop's pointer shape changed (WinSetPointer). */
void PointerChanged();
/* Sounds the display's bell, if there is a display. */
void Bell();

} // namespace os2host

#endif /* OS2_HOST_HOSTINT_H */
