/*
 * os2dll.h --
 *
 *	The system's loader calls a DLL's entry with 0 when it loads the
 *	module and with 1 when it frees it.  On this host the module's ELF
 *	constructor and destructor make those calls: a module names its entry
 *	once with OS2_DLL_INITTERM.
 */

#ifndef OS2DLL_H
#define OS2DLL_H

#include "bsedos.h"

#define OS2_DLL_INITTERM(entry) \
    static HMODULE os2DllModule; \
    __attribute__((constructor)) static void Os2DllLoaded(void) \
    { \
	ULONG object, offset; \
	char name[CCHMAXPATH]; \
	DosQueryModFromEIP(&os2DllModule, &object, sizeof(name), name, \
		&offset, (uintptr_t) &Os2DllLoaded); \
	entry(os2DllModule, 0); \
    } \
    __attribute__((destructor)) static void Os2DllUnloaded(void) \
    { \
	entry(os2DllModule, 1); \
    }

#endif /* OS2DLL_H */
