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

/* The formats, by number; who has the clipboard open, how many
   renderings are under way and the owner are under the table's lock too.
   Nothing else is done under it. */
struct Clipboard : HandleTable<ULONG, ClipFormat> {
    pid_t openBy = 0;
    int rendering = 0;
    HWND owner = 0;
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
    auto held = c.LockAll();
    if (c.openBy && !OpenHere(c)) {
        return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
    }
    c.openBy = CurrentThreadId();
    return TRUE;
}

BOOL OS2API WinCloseClipbrd(HAB hab)
{
    Clipboard &c = Clip();
    auto held = c.LockAll();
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
        auto held = c.LockAll();
        if (!OpenHere(c)) {
            return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
        }
        old.swap(c.records);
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
        auto f = c.Lock(fmt);
        if (!OpenHere(c) && c.rendering == 0) {
            return Fail(PMERR_CLIPBOARD_NOT_OPEN, FALSE);
        }
        if (f != nullptr) {
            old = *f;
        }
        c.records[fmt] = ClipFormat{ulData, rgfFmtInfo};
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
        auto f = c.Lock(fmt);
        if (f == nullptr) {
            return 0;
        }
        if (f->data) {
            return f->data;
        }
        owner = c.owner;
        c.rendering++;
    }
    if (owner && LookUpQuietly(owner)) {
        WinSendMsg(owner, WM_RENDERFMT, MPFROMSHORT(fmt), MPVOID);
    }
    auto f = c.Lock(fmt);
    c.rendering--;
    return f == nullptr ? 0 : f->data;
}

BOOL OS2API WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo)
{
    auto f = Clip().Lock(fmt);
    if (f == nullptr) {
        return FALSE;
    }
    if (prgfFmtInfo) {
        *prgfFmtInfo = f->info;
    }
    return TRUE;
}

ULONG OS2API WinEnumClipbrdFmts(HAB hab, ULONG fmt)
{
    Clipboard &c = Clip();
    auto held = c.LockAll();
    auto it = c.records.upper_bound(fmt);
    return it == c.records.end() ? 0 : it->first;
}

BOOL OS2API WinSetClipbrdOwner(HAB hab, HWND hwnd)
{
    if (hwnd && !LookUp(hwnd)) {
        return FALSE;
    }
    Clipboard &c = Clip();
    auto held = c.LockAll();
    c.owner = hwnd;
    return TRUE;
}

HWND OS2API WinQueryClipbrdOwner(HAB hab)
{
    Clipboard &c = Clip();
    auto held = c.LockAll();
    HWND owner = c.owner;
    held.unlock();
    return LookUpQuietly(owner) ? owner : 0;
}

OS2_EXTERN_C_END
