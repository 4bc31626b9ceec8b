/*
 * winsysval.cpp --
 *
 *	System values (SV_*) and system colours (SYSCLR_*).  The defaults
 *	give size borders of 4, dialog borders of 3, thin borders of 1 and a
 *	title bar of 20 pels; the screen size is the desktop's.
 */

#include "winint.h"

namespace os2win {

namespace {

// Both tables sit behind one mutex, which the query and set functions take for each access. The
// constructor fills them before Settings() hands the object out, so it needs no lock itself.
struct SystemSettings {
    std::mutex lock;
    LONG values[SV_CSYSVALUES];
    ULONG colors[SYSCLR_CSYSCOLORS];

    SystemSettings()
    {
        static const std::pair<LONG, LONG> DEFAULT_VALUES[] = {
            {SV_DBLCLKTIME, 500}, {SV_CXDBLCLK, 4}, {SV_CYDBLCLK, 4},
            {SV_CXSIZEBORDER, 4}, {SV_CYSIZEBORDER, 4}, {SV_ALARM, 1},
            {SV_CURSORRATE, 500}, {SV_FIRSTSCROLLRATE, 200},
            {SV_SCROLLRATE, 50}, {SV_CXVSCROLL, 16}, {SV_CYHSCROLL, 16},
            {SV_CYVSCROLLARROW, 16}, {SV_CXHSCROLLARROW, 16},
            {SV_CXBORDER, 1}, {SV_CYBORDER, 1}, {SV_CXDLGFRAME, 3},
            {SV_CYDLGFRAME, 3}, {SV_CYTITLEBAR, 20}, {SV_CYVSLIDER, 16},
            {SV_CXHSLIDER, 16}, {SV_CXMINMAXBUTTON, 18},
            {SV_CYMINMAXBUTTON, 18}, {SV_CYMENU, 20}, {SV_CXICON, 32},
            {SV_CYICON, 32}, {SV_CXPOINTER, 32}, {SV_CYPOINTER, 32},
            {SV_CMOUSEBUTTONS, 3}, {SV_MOUSEPRESENT, 1},
        };
        // The array has no initializer of its own, so this pass is what makes a value with no
        // default read as 0.
        for (LONG &v : values) {
            v = 0;
        }
        for (auto &p : DEFAULT_VALUES) {
            values[p.first] = p.second;
        }
        static const std::pair<LONG, ULONG> DEFAULT_COLORS[] = {
            {SYSCLR_SHADOWHILITEBGND, 0x808080}, {SYSCLR_SHADOWHILITEFGND, 0xffffff},
            {SYSCLR_SHADOWTEXT, 0x808080}, {SYSCLR_ENTRYFIELD, 0xffffcc},
            {SYSCLR_MENUDISABLEDTEXT, 0x808080}, {SYSCLR_MENUHILITE, 0xffffff},
            {SYSCLR_MENUHILITEBGND, 0x808080}, {SYSCLR_PAGEBACKGROUND, 0xffffff},
            {SYSCLR_FIELDBACKGROUND, 0xcccccc}, {SYSCLR_BUTTONLIGHT, 0xffffff},
            {SYSCLR_BUTTONMIDDLE, 0xcccccc}, {SYSCLR_BUTTONDARK, 0x808080},
            {SYSCLR_BUTTONDEFAULT, 0x000000}, {SYSCLR_TITLEBOTTOM, 0x808080},
            {SYSCLR_SHADOW, 0x808080}, {SYSCLR_ICONTEXT, 0xffffff},
            {SYSCLR_DIALOGBACKGROUND, 0xcccccc}, {SYSCLR_HILITEFOREGROUND, 0xffffff},
            {SYSCLR_HILITEBACKGROUND, 0x808080}, {SYSCLR_INACTIVETITLETEXTBGND, 0xc0c0c0},
            {SYSCLR_ACTIVETITLETEXTBGND, 0x000080}, {SYSCLR_INACTIVETITLETEXT, 0x808080},
            {SYSCLR_ACTIVETITLETEXT, 0xffffff}, {SYSCLR_OUTPUTTEXT, 0x000000},
            {SYSCLR_WINDOWSTATICTEXT, 0x000080}, {SYSCLR_SCROLLBAR, 0xc0c0c0},
            {SYSCLR_BACKGROUND, 0x008080}, {SYSCLR_ACTIVETITLE, 0x000080},
            {SYSCLR_INACTIVETITLE, 0xcccccc}, {SYSCLR_MENU, 0xcccccc},
            {SYSCLR_WINDOW, 0xffffff}, {SYSCLR_WINDOWFRAME, 0x000000},
            {SYSCLR_MENUTEXT, 0x000000}, {SYSCLR_WINDOWTEXT, 0x000000},
            {SYSCLR_TITLETEXT, 0xffffff}, {SYSCLR_ACTIVEBORDER, 0xffff80},
            {SYSCLR_INACTIVEBORDER, 0xcccccc}, {SYSCLR_APPWORKSPACE, 0xffffe0},
            {SYSCLR_HELPBACKGROUND, 0xffffe0}, {SYSCLR_HELPTEXT, 0x000080},
            {SYSCLR_HELPHILITE, 0x008080},
        };
        for (auto &p : DEFAULT_COLORS) {
            // The same mapping as ColorSlot below; change the two together, or defaults land in
            // slots that queries do not read.
            colors[SYSCLR_CSYSCOLORS + p.first + 9] = p.second;
        }
    }
};

SystemSettings &Settings()
{
    // Built by the first caller, with C++ making concurrent first calls wait. It is held by
    // pointer so that no destructor runs at exit and late callers still find it.
    static SystemSettings *s = new SystemSettings;
    return *s;
}

/* SYSCLR indices run from -50 to -10. */
bool ColorSlot(LONG clr, size_t *slot)
{
    // Turns a negative index into an array slot: -10 gives SYSCLR_CSYSCOLORS - 1, the last slot,
    // and each lower index sits one slot further down. The sum is signed, so an index that is too
    // low comes out negative and can be tested.
    long i = long(SYSCLR_CSYSCOLORS) + clr + 9;
    // The upper end is tested on clr itself, since -9 would map to SYSCLR_CSYSCOLORS, one past the
    // array. On failure *slot is left unset.
    if (clr > SYSCLR_HELPHILITE || i < 0) {
        return false;
    }
    *slot = size_t(i);
    return true;
}

} // namespace

LONG SysValue(LONG index)
{
    // Goes through the public query so that computed values such as the screen size work here too.
    // That query locks the settings, so do not call this with the lock held.
    return WinQuerySysValue(HWND_DESKTOP, index);
}

ULONG SysColor(LONG clr)
{
    // An index out of range yields 0, which is also black; callers here cannot tell the two apart
    // by value.
    return ULONG(WinQuerySysColor(HWND_DESKTOP, clr, 0));
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

LONG OS2API WinQuerySysValue(HWND hwndDesktop, LONG iSysValue)
{
    // Screen sizes are worked out on each call and never read from the table. A title bar takes no
    // width, so the full-screen width is the whole width.
    if (iSysValue == SV_CXSCREEN || iSysValue == SV_CXFULLSCREEN) {
        return ScreenSize().cx;
    }
    if (iSysValue == SV_CYSCREEN) {
        return ScreenSize().cy;
    }
    if (iSysValue == SV_CYFULLSCREEN) {
        // With a screen 768 high and the default title bar of 20 this gives 748. SysValue comes
        // back into this function and takes the lock, so this branch has to stay above the guard:
        // the mutex is not recursive.
        return ScreenSize().cy - SysValue(SV_CYTITLEBAR);
    }
    if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, LONG(0));
    }
    SystemSettings &s = Settings();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.values[iSysValue];
}

BOOL OS2API WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue)
{
    // The four screen sizes are refused because the query computes them and would ignore a stored
    // value.
    if (iSysValue < 0 || iSysValue >= SV_CSYSVALUES || iSysValue == SV_CXSCREEN
        || iSysValue == SV_CYSCREEN || iSysValue == SV_CXFULLSCREEN
        || iSysValue == SV_CYFULLSCREEN) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, FALSE);
    }
    SystemSettings &s = Settings();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values[iSysValue] = lValue;
    return TRUE;
}

LONG OS2API WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved)
{
    size_t slot;
    if (!ColorSlot(clr, &slot)) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, LONG(0));
    }
    SystemSettings &s = Settings();
    std::lock_guard<std::mutex> guard(s.lock);
    return LONG(s.colors[slot]);
}

BOOL OS2API WinSetSysColors(HWND hwndDesktop, ULONG flOptions, ULONG flFormat,
    LONG clrFirst, ULONG cclr, const LONG *pclr)
{
    // A null array is accepted with a count of 0; the loop then does nothing, but the desktop is
    // still invalidated.
    if (cclr && !pclr) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    SystemSettings &s = Settings();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        for (ULONG i = 0; i < cclr; i++) {
            size_t slot;
            // Entry i belongs to index clrFirst + i: three colours from -12 set -12, -11 and -10,
            // while a fourth would reach -9 and fail.
            if (!ColorSlot(clrFirst + LONG(i), &slot)) {
                return Fail(PMERR_PARAMETER_OUT_OF_RANGE, FALSE);
            }
            // Only the low 24 bits are kept, so a stored colour stays non-negative when the query
            // returns it as a LONG.
            s.colors[slot] = ULONG(pclr[i]) & 0xffffff;
        }
    }
    // Done after the inner block has released the lock, because code reached from here that asks
    // for a colour takes the same mutex.
    WinInvalidateRect(HWND_DESKTOP, nullptr, TRUE);
    return TRUE;
}

OS2_EXTERN_C_END
