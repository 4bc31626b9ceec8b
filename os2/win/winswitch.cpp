/*
 * winswitch.cpp --
 *
 *	The switch list: one entry per main window that asked for one, with
 *	a title of at most 63 characters.
 */

#include "winint.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace os2win {

namespace {

/* Handles grow, so handle order is the order of creation. */
using SwitchList = HandleTable<HSWITCH, SWCNTRL>;

SwitchList &List()
{
    static SwitchList *list = new SwitchList;
    return *list;
}

/* Switch-list calls return 0 or an error code. */
constexpr ULONG SWITCH_ERROR = PMERR_INVALID_HSWITCH;

} // namespace

HSWITCH AddFrameSwitchEntry(HWND frame, PCSZ title)
{
    SWCNTRL c = {};
    c.hwnd = frame;
    c.idProcess = PID(getpid());
    c.uchVisibility = SWL_VISIBLE;
    c.fbJump = SWL_JUMPABLE;
    snprintf(c.szSwtitle, sizeof c.szSwtitle, "%.*s", MAXNAMEL + 3, title ? title : "");
    return WinAddSwitchEntry(&c);
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

HSWITCH OS2API WinAddSwitchEntry(const SWCNTRL *pswctl)
{
    if (!pswctl) {
        return Fail(PMERR_INVALID_PARAMETERS, HSWITCH(0));
    }
    SWCNTRL c = *pswctl;
    c.szSwtitle[sizeof c.szSwtitle - 1] = '\0';
    if (c.idProcess == 0) {
        c.idProcess = PID(getpid());
    }
    HSWITCH h = NewHandle();
    List().Insert(h, c);
    return h;
}

ULONG OS2API WinRemoveSwitchEntry(HSWITCH hsw)
{
    auto e = List().Lock(hsw);
    if (e == nullptr) {
        return SWITCH_ERROR;
    }
    e.Erase();
    return 0;
}

HSWITCH OS2API WinQuerySwitchHandle(HWND hwnd, PID pid)
{
    SwitchList &l = List();
    auto held = l.LockAll();
    for (auto &e : l.records) {
        if ((hwnd && e.second.hwnd == hwnd)
            || (!hwnd && pid && e.second.idProcess == pid)) {
            return e.first;
        }
    }
    return Fail(PMERR_INVALID_HSWITCH, HSWITCH(0));
}

ULONG OS2API WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl)
{
    auto e = List().Lock(hsw);
    if (e == nullptr || !pswctl) {
        return SWITCH_ERROR;
    }
    *pswctl = *e;
    return 0;
}

ULONG OS2API WinChangeSwitchEntry(HSWITCH hsw, const SWCNTRL *pswctl)
{
    auto e = List().Lock(hsw);
    if (e == nullptr || !pswctl) {
        return SWITCH_ERROR;
    }
    *e = *pswctl;
    e->szSwtitle[sizeof e->szSwtitle - 1] = '\0';
    return 0;
}

/* With no buffer (or one too small for a single entry), the count. */
ULONG OS2API WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cbBuf)
{
    SwitchList &l = List();
    auto held = l.LockAll();
    ULONG n = ULONG(l.records.size());
    size_t header = offsetof(SWBLOCK, aswentry);
    if (!pswblk || cbBuf < header + sizeof(SWENTRY)) {
        return n;
    }
    ULONG room = ULONG((cbBuf - header) / sizeof(SWENTRY));
    ULONG i = 0;
    for (auto &e : l.records) {
        if (i == room) {
            break;
        }
        pswblk->aswentry[i].hswitch = e.first;
        pswblk->aswentry[i].swctl = e.second;
        i++;
    }
    pswblk->cswentry = i;
    return i;
}

OS2_EXTERN_C_END
