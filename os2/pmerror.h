/*
 * pmerror.h --
 *
 *	The error helper of the presentation-manager families (the graphics
 *	engine and the window manager): a failing Gpi, Dev or Win call
 *	records its PMERR_* code as the calling thread's PM error, which
 *	WinGetLastError reports, and returns its failure value.
 */

#ifndef OS2_PMERROR_H
#define OS2_PMERROR_H

#include "os2screen.h"

namespace os2pm {

inline void SetError(ULONG code)
{
    Os2PmSetLastError(code);
}

/* Returns result after recording code: "fail with an error" in one line. */
template <typename T> T Fail(ULONG code, T result)
{
    SetError(code);
    return result;
}

} // namespace os2pm

#endif /* OS2_PMERROR_H */
