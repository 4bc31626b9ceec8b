/*
 * os2.h --
 *
 *	The interfaces of the platform stand-in that a program includes as
 *	one: the base types, the control program's calls and error codes,
 *	the window manager and its multi-line edit control.  The graphics
 *	engine (pmgpi.h), the socket library (os2sock.h) and the stand-in's
 *	own extensions (os2/ext) are included by name.
 */

#ifndef OS2_H
#define OS2_H

#include "os2def.h"
#include "bseerr.h"
#include "bsedos.h"
#include "pmwin.h"
#include "pmmle.h"

#endif /* OS2_H */
