/*
 * pointer.cpp --
 *
 *	Mouse pointers: the system pointers, the pointer shape in use, and
 *	pointers made by the application.  Handles are records of this file.
 */

#include "winint.h"

#include <map>

namespace os2win {

namespace {

// Hands out pointer handles and remembers which one is in use. System pointers get their handle
// and record on first request through SysPointer, and later requests return the same handle.
// WinSetPointer accepts only handles found in the table, or 0. One lock guards the records, the
// system slots and the current pointer.
constexpr LONG kSysPointerCount = 23;

struct PointerRecord {
    LONG sysId; /* SPTR_* for a system pointer, 0 otherwise */
    LONG xHotspot, yHotspot;
};

struct PointerTable {
    std::mutex lock;
    std::map<HPOINTER, PointerRecord> pointers;
    // One slot more than the count, so that ids 1 to 23 index it directly.
    HPOINTER sys[kSysPointerCount + 1] = {};
    HPOINTER current = 0;
};

PointerTable &Pointers()
{
    static PointerTable *table = new PointerTable;
    return *table;
}

// The id must already be in range, as it indexes sys unchecked; WinQuerySysPointer tests this.
HPOINTER SysPointer(LONG id)
{
    PointerTable &t = Pointers();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!t.sys[id]) {
        HPOINTER h = NewHandle();
        t.pointers[h] = PointerRecord{id, 0, 0};
        t.sys[id] = h;
    }
    return t.sys[id];
}

} // namespace

HPOINTER CurrentPointer()
{
    PointerTable &t = Pointers();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.current;
}

LONG SysPointerId(HPOINTER h)
{
    PointerTable &t = Pointers();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.pointers.find(h);
    // 0 means either an unknown handle or a pointer that is not a system one.
    return it == t.pointers.end() ? 0 : it->second.sysId;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

HPOINTER OS2API WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fLoad)
{
    if (iptr < 1 || iptr > kSysPointerCount) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, HPOINTER(0));
    }
    return SysPointer(iptr);
}

BOOL OS2API WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew)
{
    PointerTable &t = Pointers();
    std::lock_guard<std::mutex> guard(t.lock);
    // An unknown handle fails and leaves the current pointer as it was.
    if (hptrNew && !t.pointers.count(hptrNew)) {
        return Fail(PMERR_INVALID_HPTR, FALSE);
    }
    t.current = hptrNew;
    return TRUE;
}

HPOINTER OS2API WinQueryPointer(HWND hwndDesktop)
{
    return CurrentPointer();
}

OS2_EXTERN_C_END
