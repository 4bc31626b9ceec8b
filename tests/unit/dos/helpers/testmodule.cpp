/* Test module: an init procedure, one exported with a leading underscore
   only, and a resource recorded from the constructor under the module's
   own handle. */

#include "os2.h"
#include "os2host.h"

#include <cstdint>

static const char pointerData[] = "pointer bits";
static HMODULE ownHandle;

__attribute__((constructor)) static void recordResources()
{
    ULONG object, offset;
    char name[64];
    DosQueryModFromEIP(&ownHandle, &object, sizeof name, name, &offset,
        reinterpret_cast<uintptr_t>(&recordResources));
    Os2HostAddResource(pointerData, RT_POINTER, 7, pointerData, sizeof pointerData);
}

extern "C" __attribute__((visibility("default"))) int Dostestmod_Init(void)
{
    return 42;
}

extern "C" __attribute__((visibility("default"))) int _Dostestmod_SafeInit(void)
{
    return 43;
}

extern "C" __attribute__((visibility("default"))) HMODULE Dostestmod_Handle(void)
{
    return ownHandle;
}
