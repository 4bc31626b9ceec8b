/*
 * display.cpp --
 *
 *	The host display.  OS2_HOST chooses it: "none" keeps the desktop in
 *	memory only.
 */

#include "host.h"

namespace os2host {

int DisplayDescriptor()
{
    return -1;
}

bool DisplayPending()
{
    return false;
}

void DisplayPump()
{
}

} // namespace os2host
