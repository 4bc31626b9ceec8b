/*
 * winclipbrd.cpp --
 *
 *	The clipboard of the process: formats with their data, delayed
 *	rendering (data 0, rendered on demand by WM_RENDERFMT sent to the
 *	owner) and the owner, who gets WM_DESTROYCLIPBOARD when the
 *	clipboard is emptied and stays the owner until WinSetClipbrdOwner.
 */

#include "winint.h"

#include <unistd.h>

#include <map>

namespace os2win {

namespace {

struct ClipFormat {
    uintptr_t data;
    ULONG info;
};

struct Clipboard {
    std::mutex lock;
    pid_t openBy = 0;
    int rendering = 0;
    HWND owner = 0;
    std::map<ULONG, ClipFormat> formats;
};

Clipboard &Clip()
{
    static Clipboard *c = new Clipboard;
    return *c;
}

void Release(const ClipFormat &f)
{
    if (f.data && (f.info & CFI_POINTER) && !(f.info & CFI_OWNERFREE)) {
        DosFreeMem(PVOID(f.data));
    }
}

bool OpenHere(const Clipboard &c)
{
    return c.openBy == CurrentThreadId();
}

} // namespace

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API WinOpenClipbrd(HAB hab)
{
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.openBy && !OpenHere(c)) {
        return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
    }
    c.openBy = CurrentThreadId();
    return TRUE;
}

BOOL OS2API WinCloseClipbrd(HAB hab)
{
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!OpenHere(c)) {
        return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
    }
    c.openBy = 0;
    return TRUE;
}

BOOL OS2API WinEmptyClipbrd(HAB hab)
{
    Clipboard &c = Clip();
    std::map<ULONG, ClipFormat> old;
    HWND owner;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!OpenHere(c)) {
            return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
        }
        old.swap(c.formats);
        owner = c.owner;
    }
    if (owner && LookUpQuietly(owner)) {
        WinSendMsg(owner, WM_DESTROYCLIPBOARD, MPVOID, MPVOID);
    }
    for (auto &f : old) {
        Release(f.second);
    }
    return TRUE;
}

BOOL OS2API WinSetClipbrdData(HAB hab, uintptr_t ulData, ULONG fmt,
    ULONG rgfFmtInfo)
{
    if (fmt == 0) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, FALSE);
    }
    Clipboard &c = Clip();
    ClipFormat old = {0, 0};
    {
        std::lock_guard<std::mutex> guard(c.lock);
        if (!OpenHere(c) && c.rendering == 0) {
            return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
        }
        auto it = c.formats.find(fmt);
        if (it != c.formats.end()) {
            old = it->second;
        }
        c.formats[fmt] = ClipFormat{ulData, rgfFmtInfo};
    }
    if (old.data != ulData) {
        Release(old);
    }
    return TRUE;
}

uintptr_t OS2API WinQueryClipbrdData(HAB hab, ULONG fmt)
{
    Clipboard &c = Clip();
    HWND owner;
    {
        std::lock_guard<std::mutex> guard(c.lock);
        auto it = c.formats.find(fmt);
        if (it == c.formats.end()) {
            return 0;
        }
        if (it->second.data) {
            return it->second.data;
        }
        owner = c.owner;
        c.rendering++;
    }
    if (owner && LookUpQuietly(owner)) {
        WinSendMsg(owner, WM_RENDERFMT, MPFROMSHORT(fmt), MPVOID);
    }
    std::lock_guard<std::mutex> guard(c.lock);
    c.rendering--;
    auto it = c.formats.find(fmt);
    return it == c.formats.end() ? 0 : it->second.data;
}

BOOL OS2API WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo)
{
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    auto it = c.formats.find(fmt);
    if (it == c.formats.end()) {
        return FALSE;
    }
    if (prgfFmtInfo) {
        *prgfFmtInfo = it->second.info;
    }
    return TRUE;
}

ULONG OS2API WinEnumClipbrdFmts(HAB hab, ULONG fmt)
{
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    auto it = c.formats.upper_bound(fmt);
    return it == c.formats.end() ? 0 : it->first;
}

BOOL OS2API WinSetClipbrdOwner(HAB hab, HWND hwnd)
{
    if (hwnd && !LookUp(hwnd)) {
        return FALSE;
    }
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    c.owner = hwnd;
    return TRUE;
}

HWND OS2API WinQueryClipbrdOwner(HAB hab)
{
    Clipboard &c = Clip();
    std::lock_guard<std::mutex> guard(c.lock);
    return LookUpQuietly(c.owner) ? c.owner : 0;
}

OS2_EXTERN_C_END
