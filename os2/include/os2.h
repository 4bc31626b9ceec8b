/*
 * os2.h --
 *
 *	The interfaces of the platform stand-in.
 */

#ifndef OS2_H
#define OS2_H

#include "os2def.h"
#include "bseerr.h"
#include "bsedos.h"
#include "pmwin.h"
#include "pmmle.h"

#endif /* OS2_H */
