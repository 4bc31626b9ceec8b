/*
 * router.h --
 *
 *	The input router: where host and injected input enter the window
 *	manager.  Positions are desktop coordinates.
 */

#ifndef OS2_WIN_ROUTER_H
#define OS2_WIN_ROUTER_H

#include "winint.h"

namespace os2win {

void RoutePointerMove(POINTL p);
void RouteButton(ULONG button, bool down);
/* A key with everything known: virtual key, character, scan code. */
void RouteKey(ULONG vk, ULONG ch, ULONG scan, bool down, bool repeat);
/* A key given by virtual key or character; the rest is looked up.  held
 * adds KC_SHIFT, KC_CTRL or KC_ALT for this key only. */
void RouteKeyStroke(ULONG vk, ULONG ch, USHORT held, bool down);
ULONG ScanCodeToVirtualKey(ULONG scan);
bool IsTracking();

} // namespace os2win

#endif /* OS2_WIN_ROUTER_H */
