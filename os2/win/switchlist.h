/*
 * switchlist.h --
 *
 *	The switch list inside the window manager.
 */

#ifndef OS2_WIN_SWITCHLIST_H
#define OS2_WIN_SWITCHLIST_H

#include "winint.h"

namespace os2win {

/* The entry a frame with FCF_TASKLIST gets: its title, visible. */
HSWITCH AddFrameSwitchEntry(HWND frame, PCSZ title);

} // namespace os2win

#endif /* OS2_WIN_SWITCHLIST_H */
