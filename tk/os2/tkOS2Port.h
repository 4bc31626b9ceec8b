/*
 * tkOS2Port.h --
 *
 *	What every module of Tk's PM layer includes: the system's window and
 *	graphics interfaces, Tk's internals with the X11 declarations the
 *	archive was compiled with, and the layer's own declarations.
 */

#ifndef TKOS2PORT_H
#define TKOS2PORT_H

#include "os2.h"
#include "pmgpi.h"

/*
 * The X protocol header names two byte types as the system's headers do;
 * the X ones are renamed while it is read.  The Xlib emulation's functions
 * keep X11's names and are exported: the declarations they are checked
 * against get default visibility.
 */

#define BOOL X11_BOOL
#define BYTE X11_BYTE
#pragma GCC visibility push(default)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/keysym.h>
#include <X11/cursorfont.h>
extern "C" {
#include <X11/ImUtil.h>
}
#pragma GCC visibility pop
#undef BOOL
#undef BYTE

extern "C" {
#include "tkInt.h"
#include "tkIntPlatDecls.h"
}

#include "tkOS2Int.h"

#endif /* TKOS2PORT_H */
