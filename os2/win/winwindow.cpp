/*
 * winwindow.cpp --
 *
 *	Window classes and windows: registration, creation and destruction,
 *	the parent and owner tree, window words, text, enumeration and the
 *	default window procedure.  The desktop's handle is HWND_DESKTOP and
 *	the object window's HWND_OBJECT; other handles are never reused.
 */

#include "winint.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

namespace os2win {

namespace {

// The lock guards both maps and the destroyed flag of each window. The windows map holds the
// owning references, while parent and child links inside windows are plain pointers that own
// nothing. The desktop and object pointers are set once, by CreateDesktop.
struct WindowTable {
    std::mutex lock;
    std::unordered_map<HWND, WindowRef> windows;
    std::map<std::string, WindowClass *> classes;
    Window *desktop = nullptr;
    Window *object = nullptr;
};

WindowTable &Table()
{
    // Held by pointer so that no destructor runs at exit while other threads or late callers may
    // still look up windows.
    static WindowTable *table = new WindowTable;
    return *table;
}

/* The enumerations under way: the children still to hand out. */
using EnumTable = HandleTable<HENUM, std::vector<HWND>>;

EnumTable &Enumerations()
{
    static EnumTable *table = new EnumTable;
    return *table;
}

/* The predefined classes are numbered; their names are "#n". */
std::string ClassKey(PCSZ name)
{
    uintptr_t v = uintptr_t(name);
    // A name whose value is 0xffff in the high half and a number in the low half is not an
    // address: 0xffff0003 becomes "#3". Anything else is read as a string, so the name must not be
    // null.
    if ((v & ~uintptr_t(0xffff)) == 0xffff0000u) {
        return "#" + std::to_string(v & 0xffff);
    }
    return name;
}

const WindowClass *FindClass(PCSZ name)
{
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.classes.find(ClassKey(name));
    // The pointer stays good after the lock is released, since class records are not deleted.
    return it == t.classes.end() ? nullptr : it->second;
}

} // namespace

void RegisterClassRecord(const std::string &key, PFNWP proc, ULONG style,
    ULONG cb)
{
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    // A reference to the map's slot, which is created null for a new name. Registering a name
    // again rewrites the same record, but existing windows keep the procedure and the number of
    // words they copied at creation.
    WindowClass *&cls = t.classes[key];
    /* Class records live for the process: windows keep pointers to them. */
    if (!cls) {
        cls = new WindowClass;
    }
    cls->name = key;
    cls->proc = proc;
    cls->style = style;
    cls->cbWindowData = cb;
}

namespace {

// On return the table holds the only owning reference. A caller that goes on to run window
// procedures must take its own with Hold, because they may destroy the window.
Window *NewWindowRecord(HWND hwnd)
{
    auto ref = std::make_shared<Window>();
    ref->hwnd = hwnd;
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.windows[hwnd] = ref;
    return ref.get();
}

MRESULT EXPENTRY DesktopProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    // Swallowed here because the default procedure would answer it by posting WM_QUIT.
    case WM_CLOSE:
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/* Post-order: children before their parent. */
void CollectSubtree(Window *w, std::vector<WindowRef> &out)
{
    for (Window *c : w->children) {
        CollectSubtree(c, out);
    }
    out.push_back(Hold(w));
}

// Marks the whole subtree before the first WM_DESTROY goes out, so a handler that destroys one of
// these windows again gets an immediate success from DestroyWindowRecord instead of a second
// teardown.
void MarkDestroying(Window *w)
{
    w->state |= WINSTATE_DESTROYING;
    for (Window *c : w->children) {
        MarkDestroying(c);
    }
}

/* Parent first, as the system does; words and links are still valid. */
void SendDestroy(Window *w)
{
    WindowRef hold = Hold(w);
    CallWindowProc(w, WM_DESTROY, MPVOID, MPVOID);
    // A copy, because handlers may change the child list during the loop. The parent test then
    // skips a child that a handler has moved elsewhere.
    std::vector<Window *> children = w->children;
    for (Window *c : children) {
        if (IsAlive(c) && c->parent == w) {
            SendDestroy(c);
        }
    }
}

void Unlink(Window *w)
{
    if (Window *p = w->parent) {
        auto &siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w),
            siblings.end());
        // Called once w has left the list but while w->parent is still set; the link is cleared
        // last.
        ChildUnlinked(w, p);
        w->parent = nullptr;
    }
}

void FreeSubtree(Window *w)
{
    std::vector<WindowRef> doomed;
    // Collected before anything is unlinked, since the walk needs the child lists. The references
    // also keep each record in memory after its table entry is erased.
    CollectSubtree(w, doomed);
    Unlink(w);
    WindowTable &t = Table();
    for (WindowRef &d : doomed) {
        // These clean-up steps run while the handle can still be looked up.
        DiscardPaintState(d.get());
        DestroyFrameControls(d.get());
        if (d->queue) {
            ForgetWindowInQueue(*d->queue, d->hwnd);
        }
        d->children.clear();
        d->grid.reset();
        d->parent = nullptr;
        // Taken this late because the mutex is not recursive and looking up a handle needs it. The
        // flag and the erase share one lock, so a lookup sees the window either whole or gone.
        std::lock_guard<std::mutex> guard(t.lock);
        d->destroyed = true;
        t.windows.erase(d->hwnd);
    }
}

// Takes a window off the screen, marks its subtree, sends WM_DESTROY from the top down and only
// then frees the records. The order must hold: handlers still need the links and words that
// FreeSubtree clears. A call for a window already being destroyed returns true and does nothing.
bool DestroyWindowRecord(Window *w)
{
    if (w->state & WINSTATE_DESTROYING) {
        return true;
    }
    WindowRef hold = Hold(w);
    SubtreeLeaving(w);
    RemoveFromScreen(w);
    MarkDestroying(w);
    SendDestroy(w);
    FreeSubtree(w);
    return true;
}

uintptr_t *WordSlot(Window *w, LONG index)
{
    // An index is a byte offset in steps of 4, but each step has a slot wide enough for a pointer.
    // With 12 bytes of window data there are 3 slots: index 8 is words[2], while 6 and 12 are
    // refused.
    if (index < 0 || index % 4 != 0 || size_t(index / 4) >= w->words.size()) {
        return nullptr;
    }
    return &w->words[index / 4];
}

bool SetSystemWord(Window *w, LONG index, uintptr_t value)
{
    switch (index) {
    case QWL_STYLE:
        SetWindowStyle(w, ULONG(value));
        return true;
    case QWP_PFNWP:
        w->proc = PFNWP(value);
        return true;
    case QWS_ID:
        // Ids set this way keep 16 bits: 0x12345 is stored as 0x2345.
        w->id = ULONG(value & 0xffff);
        return true;
    }
    // Unknown indexes end here, and so does QWL_HMQ, which can be queried but not set.
    return false;
}

bool QuerySystemWord(Window *w, LONG index, uintptr_t *value)
{
    switch (index) {
    case QWL_STYLE:
        *value = w->style;
        return true;
    case QWP_PFNWP:
        *value = uintptr_t(w->proc);
        return true;
    case QWL_HMQ:
        *value = w->queue ? w->queue->hmq : 0;
        return true;
    case QWS_ID:
        *value = w->id;
        return true;
    }
    return false;
}

bool SetWord(HWND hwnd, LONG index, uintptr_t value)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return false;
    }
    // Negative indexes name the system words, the others the window's own data. Fail is evaluated
    // only when the system word is refused; it records the error and yields false.
    if (index < 0) {
        return SetSystemWord(w, index, value)
            || Fail(PMERR_PARAMETER_OUT_OF_RANGE, false);
    }
    uintptr_t *slot = WordSlot(w, index);
    if (!slot) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, false);
    }
    *slot = value;
    return true;
}

bool QueryWord(HWND hwnd, LONG index, uintptr_t *value)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return false;
    }
    if (index < 0) {
        return QuerySystemWord(w, index, value)
            || Fail(PMERR_PARAMETER_OUT_OF_RANGE, false);
    }
    uintptr_t *slot = WordSlot(w, index);
    if (!slot) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, false);
    }
    *value = *slot;
    return true;
}

// Finds the topmost windows belonging to a queue. The walk stops at a match, because destroying
// that window takes its subtree along, but goes on below windows of other queues, where a match
// may be nested.
void CollectQueueWindows(Window *w, const MessageQueue &q,
    std::vector<HWND> &out)
{
    for (Window *c : w->children) {
        if (c->queue.get() == &q) {
            out.push_back(c->hwnd);
        } else {
            CollectQueueWindows(c, q, out);
        }
    }
}

// Classes are registered first because the FindClass results are used unchecked. Both root windows
// are built by hand and so have no parent, no queue and no WM_CREATE. Nothing called from here may
// call InitializeDesktop, which would wait for itself.
void CreateDesktop()
{
    WindowTable &t = Table();
    RegisterClassRecord("#desktop", DesktopProc, 0, 0);
    RegisterClassRecord("#object", WinDefWindowProc, 0, 0);
    RegisterBuiltInClasses();
    SIZEL screen = ScreenSize();
    Window *d = NewWindowRecord(HWND_DESKTOP);
    d->cls = FindClass("#desktop");
    d->proc = d->cls->proc;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    d->cx = screen.cx;
    d->cy = screen.cy;
    Window *o = NewWindowRecord(HWND_OBJECT);
    o->cls = FindClass("#object");
    o->proc = o->cls->proc;
    t.object = o;
    t.desktop = d;
}

} // namespace

/* Once per process, whichever thread comes first; the others wait. */
void InitializeDesktop()
{
    static std::once_flag once;
    std::call_once(once, CreateDesktop);
}

/* The first caller paints; painting calls this again, and returns. */
void EnsureDesktopPainted()
{
    static std::atomic<bool> painted{false};
    Window *d = Desktop();
    // The plain load keeps later calls cheap, and the exchange picks a single painter. The flag is
    // set before painting starts, which is what lets the nested call return. With no desktop yet
    // it stays clear, so a later call can still paint.
    if (d && !painted.load(std::memory_order_relaxed) && !painted.exchange(true)) {
        PaintDesktopArea(RectSet(RECTL{0, 0, d->cx, d->cy}));
    }
}

Window *Desktop()
{
    // Null until InitializeDesktop has run.
    return Table().desktop;
}

Window *ObjectWindow()
{
    return Table().object;
}

// For handles that may well be stale, as it sets no error. The pointer carries no ownership: use
// Hold or HoldHandle if the window must outlive code that could destroy it.
Window *LookUpQuietly(HWND hwnd)
{
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end() || it->second->destroyed) {
        return nullptr;
    }
    return it->second.get();
}

Window *LookUp(HWND hwnd)
{
    Window *w = LookUpQuietly(hwnd);
    if (!w) {
        SetError(PMERR_INVALID_HWND);
    }
    return w;
}

WindowRef HoldHandle(HWND hwnd)
{
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(hwnd);
    if (it == t.windows.end() || it->second->destroyed) {
        return nullptr;
    }
    // The reference is copied while the lock is held, leaving no gap in which another thread could
    // drop the last one.
    return it->second;
}

WindowRef Hold(Window *w)
{
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    // The pointer is compared as well as the handle, so a record that is no longer the table's
    // entry gets no reference. w->hwnd is read first, so w must still point to a valid record.
    auto it = t.windows.find(w->hwnd);
    if (it != t.windows.end() && it->second.get() == w) {
        return it->second;
    }
    /* Already unlinked: an empty hold that keeps nothing alive, which is
     * fine because callers check IsAlive before touching links. */
    return WindowRef();
}

bool IsAlive(const Window *w)
{
    if (!w) {
        return false;
    }
    WindowTable &t = Table();
    std::lock_guard<std::mutex> guard(t.lock);
    // The flag lives in the record itself, so the caller must be keeping that memory valid, for
    // instance with a WindowRef.
    return !w->destroyed;
}

bool IsDescendant(const Window *w, const Window *ancestor)
{
    // Starts at the parent, so a window does not count as its own descendant.
    for (const Window *p = w ? w->parent : nullptr; p; p = p->parent) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

MRESULT CallWindowProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // The procedure may destroy its own window; this reference keeps the record until the call
    // returns. A window already out of the table gets no message and the result is 0.
    WindowRef hold = Hold(w);
    if (!hold) {
        return 0;
    }
    // Read for every message, so a new procedure set by subclassing takes effect from the next
    // one.
    PFNWP proc = w->proc ? w->proc : WinDefWindowProc;
    return proc(w->hwnd, msg, mp1, mp2);
}

void DestroyWindowsOfQueue(MessageQueue &q)
{
    // Handles are gathered first because destroying changes the child lists being walked. A
    // WM_DESTROY handler may also destroy a later entry, so each handle is looked up again. The
    // desktop and object window must exist by now.
    std::vector<HWND> tops;
    CollectQueueWindows(Desktop(), q, tops);
    CollectQueueWindows(ObjectWindow(), q, tops);
    for (HWND h : tops) {
        if (Window *w = LookUpQuietly(h)) {
            DestroyWindowRecord(w);
        }
    }
}

Window *CreateWindowRecord(Window *parent, const WindowClass *cls,
    PCSZ pszClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
    HWND owner, HWND behind, ULONG id, PVOID ctlData, PVOID presParams)
{
    Window *w = NewWindowRecord(NewHandle());
    WindowRef hold = Hold(w);
    w->cls = cls;
    w->proc = cls->proc;
    // The top eight bits of the class style are merged in. WS_VISIBLE is held back, so the window
    // stays hidden until WM_CREATE and WM_SIZE have been handled.
    w->style = (style | (cls->style & 0xff000000u)) & ~ULONG(WS_VISIBLE);
    w->id = id;
    w->owner = owner;
    w->text = text ? text : "";
    // Rounded up to whole slots: 5 bytes give (5 + 3) / 4 = 2, and 0 bytes give none.
    w->words.assign((cls->cbWindowData + 3) / 4, 0);
    w->queue = CurrentQueue();
    w->x = x;
    w->y = y;
    w->cx = cx;
    w->cy = cy;
    w->parent = parent;
    InsertInZOrder(w, behind);

    // The fields run in the reverse order of the arguments, sizes before positions. The style
    // passed is the one the caller asked for, still with WS_VISIBLE and without the class bits.
    CREATESTRUCT cs = {presParams, ctlData, id, behind, owner, cy, cx, y, x,
        style, text, pszClass, parent->hwnd};
    // A nonzero answer refuses the creation. The handler may already have destroyed the window, so
    // it is checked first; hold keeps w readable for that check.
    if (CallWindowProc(w, WM_CREATE, MPFROMP(ctlData), MPFROMP(&cs))) {
        if (IsAlive(w)) {
            DestroyWindowRecord(w);
        }
        return Fail(PMERR_INVALID_PARAMETERS, nullptr);
    }
    // The handler can also accept the creation and still destroy the window.
    if (!IsAlive(w)) {
        return nullptr;
    }
    // The size is read again because WM_CREATE may have changed it. A window of 0 by 0 gets no
    // WM_SIZE.
    if (w->cx != 0 || w->cy != 0) {
        CallWindowProc(w, WM_SIZE, MPFROM2SHORT(0, 0),
            MPFROM2SHORT(w->cx, w->cy));
    }
    // Tests the argument, since WS_VISIBLE was stripped from w->style above. WM_SIZE may have
    // destroyed the window, and showing it may too, hence the check here and on return.
    if ((style & WS_VISIBLE) && IsAlive(w)) {
        ShowWindowRecord(w, Visibility::SHOWN);
    }
    return IsAlive(w) ? w : nullptr;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc,
    ULONG flStyle, ULONG cbWindowData)
{
    uintptr_t v = uintptr_t(pszClassName);
    // The numbered form is ruled out before the first character is read, because such a value is
    // not an address. Applications therefore cannot replace a predefined class by its number.
    if (!pszClassName || (v & ~uintptr_t(0xffff)) == 0xffff0000u
        || !*pszClassName) {
        return Fail(PMERR_INVALID_STRING_PARM, FALSE);
    }
    if (cbWindowData > 0x10000) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, FALSE);
    }
    RegisterClassRecord(pszClassName, pfnWndProc ? pfnWndProc : WinDefWindowProc,
        flStyle, cbWindowData);
    return TRUE;
}

HWND OS2API WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName,
    ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy, HWND hwndOwner,
    HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams)
{
    InitializeDesktop();
    Window *parent = LookUp(hwndParent);
    if (!parent) {
        return 0;
    }
    if (!pszClass) {
        return Fail(PMERR_INVALID_STRING_PARM, HWND(0));
    }
    const WindowClass *cls = FindClass(pszClass);
    if (!cls) {
        return Fail(PMERR_INVALID_STRING_PARM, HWND(0));
    }
    // An owner is optional, but one that is given must exist. LookUp has already set the error.
    if (hwndOwner && !LookUp(hwndOwner)) {
        return 0;
    }
    // The new window is tied to the calling thread's queue, so there must be one.
    if (!CurrentQueue()) {
        return Fail(PMERR_NO_MSG_QUEUE, HWND(0));
    }
    Window *w = CreateWindowRecord(parent, cls, pszClass, pszName, flStyle, x,
        y, cx, cy, hwndOwner, hwndInsertBehind, id, pCtlData, pPresParams);
    return w ? w->hwnd : 0;
}

BOOL OS2API WinDestroyWindow(HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    // The two roots last as long as the process; the rest of the code uses them without checking.
    if (w == Desktop() || w == ObjectWindow()) {
        return Fail(PMERR_INVALID_HWND, FALSE);
    }
    return DestroyWindowRecord(w);
}

BOOL OS2API WinIsWindow(HAB hab, HWND hwnd)
{
    return LookUpQuietly(hwnd) != nullptr;
}

PFNWP OS2API WinSubclassWindow(HWND hwnd, PFNWP pfnwp)
{
    Window *w = LookUp(hwnd);
    if (!w || w == Desktop()) {
        return Fail(PMERR_INVALID_HWND, PFNWP(nullptr));
    }
    if (!pfnwp) {
        return Fail(PMERR_INVALID_PARAMETERS, PFNWP(nullptr));
    }
    // Handed back so that the new procedure can pass on messages it does not handle.
    PFNWP old = w->proc;
    w->proc = pfnwp;
    return old;
}

LONG OS2API WinQueryClassName(HWND hwnd, LONG cchMax, PCHAR pch)
{
    Window *w = LookUp(hwnd);
    if (!w || !pch || cchMax <= 0) {
        return 0;
    }
    // cchMax counts the terminator: with 4, a class named "Frame" gives "Fra" and the result 3.
    // Predefined classes report their "#n" key.
    size_t n = std::min(w->cls->name.size(), size_t(cchMax - 1));
    memcpy(pch, w->cls->name.data(), n);
    pch[n] = '\0';
    return LONG(n);
}

ULONG OS2API WinQueryWindowULong(HWND hwnd, LONG index)
{
    uintptr_t v = 0;
    // Returns the low 32 bits of the slot. 0 is also the failure result.
    return QueryWord(hwnd, index, &v) ? ULONG(v) : 0;
}

BOOL OS2API WinSetWindowULong(HWND hwnd, LONG index, ULONG ul)
{
    return SetWord(hwnd, index, ul);
}

PVOID OS2API WinQueryWindowPtr(HWND hwnd, LONG index)
{
    uintptr_t v = 0;
    return QueryWord(hwnd, index, &v) ? PVOID(v) : nullptr;
}

BOOL OS2API WinSetWindowPtr(HWND hwnd, LONG index, PVOID p)
{
    return SetWord(hwnd, index, uintptr_t(p));
}

USHORT OS2API WinQueryWindowUShort(HWND hwnd, LONG index)
{
    uintptr_t v = 0;
    return QueryWord(hwnd, index, &v) ? USHORT(v) : 0;
}

BOOL OS2API WinSetWindowUShort(HWND hwnd, LONG index, USHORT us)
{
    return SetWord(hwnd, index, us);
}

HWND OS2API WinQueryWindow(HWND hwnd, LONG cmd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    Window *p = w->parent;
    // Relies on zPos being the window's position in its parent's list, where 0 is the top. Without
    // a parent it is -1, which keeps both cases below from touching p.
    auto index = [&]() -> long { return p ? long(w->zPos) : -1; };
    switch (cmd) {
    case QW_NEXT: {
        long i = index();
        return (i >= 0 && size_t(i + 1) < p->children.size())
            ? p->children[i + 1]->hwnd : 0;
    }
    case QW_PREV: {
        long i = index();
        return i > 0 ? p->children[i - 1]->hwnd : 0;
    }
    case QW_TOP:
        return w->children.empty() ? 0 : w->children.front()->hwnd;
    case QW_BOTTOM:
        return w->children.empty() ? 0 : w->children.back()->hwnd;
    case QW_OWNER:
        // Only the owner's handle is stored, so the owner may be gone by now; that yields 0 and no
        // error.
        return LookUpQuietly(w->owner) ? w->owner : 0;
    case QW_PARENT:
        return p ? p->hwnd : 0;
    case QW_FRAMEOWNER: {
        Window *o = LookUpQuietly(w->owner);
        // Climbs from the owner to the ancestor that is a sibling of w. If the owner is a button
        // inside frame A and w lies beside A, the result is A. Without such a sibling the climb
        // ends at the root.
        while (o && o->parent && o->parent != w->parent) {
            o = o->parent;
        }
        return o ? o->hwnd : 0;
    }
    case QW_NEXTTOP:
    case QW_PREVTOP: {
        /* The next or previous main window: a child of the desktop. */
        Window *top = w;
        while (top->parent && top->parent != Desktop()) {
            top = top->parent;
        }
        // Reached for the desktop itself and for windows under the object window.
        if (!top->parent) {
            return 0;
        }
        auto &s = top->parent->children;
        long i = long(top->zPos);
        long n = long(s.size());
        // Wraps at both ends: with 3 windows, next from 2 is 0 and previous from 0 is (0 + 3 - 1)
        // % 3 = 2. Adding n keeps the operand from going negative.
        long j = cmd == QW_NEXTTOP ? (i + 1) % n : (i + n - 1) % n;
        return s[j]->hwnd;
    }
    }
    return Fail(PMERR_PARAMETER_OUT_OF_RANGE, HWND(0));
}

BOOL OS2API WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw)
{
    Window *w = LookUp(hwnd);
    Window *np = LookUp(hwndNewParent);
    if (!w || !np) {
        return FALSE;
    }
    // Moving a window under itself or its own descendant would close a loop in the tree, and walks
    // up the parents would never end.
    if (w == Desktop() || w == ObjectWindow() || np == w
        || IsDescendant(np, w)) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    if (w->parent == np) {
        return TRUE;
    }
    // Taken off the screen while still linked to the old parent; only then does it change lists,
    // entering the new one on top.
    RemoveFromScreen(w);
    Unlink(w);
    w->parent = np;
    InsertInZOrder(w, HWND_TOP);
    if (fRedraw) {
        ExposeWindow(w);
    }
    return TRUE;
}

BOOL OS2API WinSetOwner(HWND hwnd, HWND hwndNewOwner)
{
    Window *w = LookUp(hwnd);
    if (!w || (hwndNewOwner && !LookUp(hwndNewOwner))) {
        return FALSE;
    }
    w->owner = hwndNewOwner;
    return TRUE;
}

BOOL OS2API WinIsChild(HWND hwnd, HWND hwndParent)
{
    Window *w = LookUpQuietly(hwnd);
    Window *p = LookUpQuietly(hwndParent);
    return w && p && IsDescendant(w, p);
}

HWND OS2API WinWindowFromID(HWND hwndParent, ULONG id)
{
    Window *p = LookUp(hwndParent);
    if (!p) {
        return 0;
    }
    // Looks at direct children only, topmost first, so of several with the same id the one highest
    // in the z-order wins.
    for (Window *c : p->children) {
        if (c->id == id) {
            return c->hwnd;
        }
    }
    return 0;
}

HWND OS2API WinQueryDesktopWindow(HAB hab, HDC hdc)
{
    InitializeDesktop();
    return HWND_DESKTOP;
}

HWND OS2API WinQueryObjectWindow(HWND hwndDesktop)
{
    InitializeDesktop();
    return HWND_OBJECT;
}

HENUM OS2API WinBeginEnumWindows(HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    // A snapshot of handles from top to bottom: children created later do not appear. It is kept
    // until WinEndEnumWindows erases it.
    std::vector<HWND> list;
    for (Window *c : w->children) {
        list.push_back(c->hwnd);
    }
    HENUM h = NewHandle();
    Enumerations().Insert(h, std::move(list));
    return h;
}

HWND OS2API WinGetNextWindow(HENUM henum)
{
    for (;;) {
        HWND next;
        {
            // The inner block ends before the window is looked up, so the enumeration entry is not
            // held while the window table is locked.
            auto e = Enumerations().Lock(henum);
            if (e == nullptr) {
                return Fail(PMERR_INVALID_HENUM, HWND(0));
            }
            if (e->empty()) {
                // The normal end sets no error, which tells it apart from a bad handle.
                return 0;
            }
            next = e->front();
            e->erase(e->begin());
        }
        /* Windows destroyed since the enumeration began are skipped. */
        if (LookUpQuietly(next)) {
            return next;
        }
    }
}

BOOL OS2API WinEndEnumWindows(HENUM henum)
{
    auto e = Enumerations().Lock(henum);
    if (e == nullptr) {
        return Fail(PMERR_INVALID_HENUM, FALSE);
    }
    e.Erase();
    return TRUE;
}

BOOL OS2API WinSetWindowText(HWND hwnd, PCSZ pszText)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    w->text = pszText ? pszText : "";
    FrameTextChanged(w);
    return TRUE;
}

LONG OS2API WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCHAR pchBuffer)
{
    Window *w = LookUp(hwnd);
    if (!w || !pchBuffer || cchBufferMax <= 0) {
        return 0;
    }
    // The window procedure is asked first, so a control can supply its own text. It writes
    // straight into the caller's buffer and sets cchText.
    WNDPARAMS wp = {WPM_TEXT, ULONG(cchBufferMax), pchBuffer, 0, nullptr, 0, nullptr};
    if (CallWindowProc(w, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID)) {
        // The reported length may exceed the buffer: with room for 10 and 25 reported, copied is 9
        // and the terminator goes into the last byte.
        size_t copied = std::min(size_t(wp.cchText), size_t(cchBufferMax - 1));
        pchBuffer[copied] = '\0';
        return LONG(copied);
    }
    // Reached when the procedure answers 0, as the default one does; the stored text is then cut
    // to fit.
    size_t n = std::min(w->text.size(), size_t(cchBufferMax - 1));
    memcpy(pchBuffer, w->text.data(), n);
    pchBuffer[n] = '\0';
    return LONG(n);
}

LONG OS2API WinQueryWindowTextLength(HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    WNDPARAMS wp = {WPM_CCHTEXT, 0, nullptr, 0, nullptr, 0, nullptr};
    if (CallWindowProc(w, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID)) {
        return LONG(wp.cchText);
    }
    return LONG(w->text.size());
}

MRESULT OS2API WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    switch (msg) {
    case WM_CLOSE:
        // Posted rather than sent, so it arrives through the queue; the window itself is not
        // destroyed here.
        WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
        return 0;
    case WM_CHAR:
        /* Keys nobody handled travel up the owner chain. */
        if (w->owner && LookUpQuietly(w->owner)) {
            // An owner that also leaves the key to this procedure passes it to its own owner,
            // until one has no living owner and the answer is FALSE.
            return WinSendMsg(w->owner, WM_CHAR, mp1, mp2);
        }
        return MRFROMLONG(FALSE);
    case WM_WINDOWPOSCHANGED:
        DefaultWindowPosChanged(w, mp1, mp2);
        return 0;
    case WM_PAINT:
        DefaultPaint(w);
        return 0;
    case WM_MOUSEMOVE:
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        return MRFROMLONG(TRUE);
    case WM_CONTROLPOINTER:
        // Returns the pointer proposed in mp2, so it stays unchanged.
        return MRESULT(mp2);
    case WM_HITTEST:
        return MRFROMLONG(HT_NORMAL);
    case WM_ERASEBACKGROUND:
    case WM_TRANSLATEACCEL:
    case WM_QUERYDLGCODE:
        return MRFROMLONG(FALSE);
    // FALSE is what makes WinQueryWindowText and WinQueryWindowTextLength fall back on the stored
    // text.
    case WM_QUERYWINDOWPARAMS:
    case WM_SETWINDOWPARAMS:
        return MRFROMLONG(FALSE);
    }
    return 0;
}

OS2_EXTERN_C_END
