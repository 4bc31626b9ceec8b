/*
 * dospipe.cpp --
 *
 *	Anonymous pipes.  Both ends are close-on-exec until duplicated onto a
 *	standard handle, so that no child inherits a stray end and every
 *	reader sees end of file once the writers it was meant for are gone.
 */

#include "dosint.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace os2dos;

OS2_EXTERN_C_BEGIN

APIRET OS2API DosCreatePipe(PHFILE phfRead, PHFILE phfWrite, ULONG cb)
{
    if (phfRead == nullptr || phfWrite == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return ErrorFromErrno(errno);
    }
    *phfRead = static_cast<HFILE>(ends[0]);
    *phfWrite = static_cast<HFILE>(ends[1]);
    return NO_ERROR;
}

OS2_EXTERN_C_END
