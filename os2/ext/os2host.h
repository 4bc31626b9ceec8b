/*
 * os2host.h --
 *
 *	What the platform stand-in offers beyond the OS/2 interfaces: the
 *	descriptors whose readiness ends a message wait, the mapping of OS/2
 *	file names onto host paths and the resources of modules.
 */

#ifndef OS2HOST_H
#define OS2HOST_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

/*
 * A watched descriptor that becomes ready (for any of the events asked)
 * ends the wait of WinGetMsg on the calling thread's queue, which then
 * returns a WM_NULL message without a window.  Events 0 removes the watch.
 */
#define OS2HOST_READABLE 0x1
#define OS2HOST_WRITABLE 0x2
#define OS2HOST_EXCEPTION 0x4

BOOL OS2API Os2HostWatchDescriptor(int fd, ULONG events);

/*
 * The events (of those asked) for which a descriptor is ready now, without
 * waiting; 0 for none or a bad descriptor.
 */

ULONG OS2API Os2HostDescriptorReady(int fd, ULONG events);

/*
 * The same, waiting up to timeout milliseconds (-1: for ever) for the
 * descriptor to become ready; 0 when the time ran out.
 */

ULONG OS2API Os2HostWaitDescriptor(int fd, ULONG events, LONG timeout);

/*
 * Maps an OS/2 file name (drive letter, "\" or "/", relative to the current
 * drive and directory) onto the host path it stands for.  Returns NO_ERROR,
 * the code DosOpen would return for a name that cannot be mapped, or
 * ERROR_BUFFER_OVERFLOW when the host path does not fit.
 */
APIRET OS2API Os2HostMapName(PCSZ pszName, PCHAR pszHost, ULONG cbHost);

/*
 * Reads the drive settings (OS2_DRIVES, OS2_FS) again and takes the current
 * drive and directory from the host working directory, as at start.
 */
void OS2API Os2HostResetDrives(void);

/*
 * Records a resource of the module that holds addressInModule (any address
 * in it, typically of the resource data itself), called from the module's
 * constructor.  DosGetResource then hands out data, which stays the
 * module's.  A second record of the same type and name replaces the first.
 */
APIRET OS2API Os2HostAddResource(const void *addressInModule, ULONG idType,
    ULONG idName, const void *data, ULONG cb);

OS2_EXTERN_C_END

#endif /* OS2HOST_H */
