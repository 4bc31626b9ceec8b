/*
 * winint.h --
 *
 *	The window manager's internal records and the calls its source files
 *	make between themselves: rectangle sets, anchor blocks and queues,
 *	windows and classes, positions, update regions, the system's own
 *	drawing, frames, the switch list, input and the test control's
 *	records.  Nothing here is visible outside the library.
 *
 *	Threads: the window table and every HandleTable (queues, anchor
 *	blocks, frames, pointers, the clipboard, switch entries, window
 *	spaces, enumerations, edit controls) have a lock each, a leaf lock
 *	that nothing else is taken under, so handles are made, looked up and
 *	dropped from any thread.  Each queue's lock guards its posted and
 *	sent messages and its timers, so posting, sending to another thread
 *	and timers work from any thread.  The pointer position and physical
 *	key state, the system values, the message-box answers and the test
 *	control's logs have a lock of their own.  Nothing else is locked: the
 *	window tree (links, geometry, styles, update regions, text, words),
 *	a frame's state, focus, activation and capture, the key state that
 *	follows the messages taken, and the input router.  They are changed
 *	by one thread at a time, as the toolkits above do from their one GUI
 *	thread; two threads changing them at once, even creating top-level
 *	windows side by side (both link into the desktop), are not
 *	serialised, and neither is a thread that takes messages, and so may
 *	search the tree for a window to paint, while another changes it.
 */

#ifndef OS2_WIN_WININT_H
#define OS2_WIN_WININT_H

#include "os2.h"
#include "../pmerror.h"
#include "os2test.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace os2win {

/* ---- Rectangle sets (winrectset.cpp): sets of disjoint rectangles
   (exclusive right and top), the window manager's form of visible and
   update regions. */

bool RectIsEmpty(const RECTL &r);
RECTL RectIntersect(const RECTL &a, const RECTL &b);
bool RectContains(const RECTL &r, LONG x, LONG y);

class RectSet {
public:
    RectSet() = default;
    explicit RectSet(const RECTL &r) { Unite(r); }
    /* The union of any rectangles. */
    static RectSet FromRects(const std::vector<RECTL> &rects);

    bool Empty() const { return rects_.empty(); }
    const std::vector<RECTL> &Rects() const { return rects_; }
    RECTL Bounds() const;
    bool Contains(LONG x, LONG y) const;

    void Clear() { rects_.clear(); }
    void Unite(const RECTL &r);
    void Unite(const RectSet &other);
    void Subtract(const RECTL &r);
    void Subtract(const RectSet &other);
    /* Takes away the union of any rectangles. */
    void Subtract(const std::vector<RECTL> &holes);
    void Intersect(const RECTL &r);
    void Intersect(const RectSet &other);
    void Offset(LONG dx, LONG dy);

private:
    std::vector<RECTL> rects_;
};

/* ---- Window and class records (winwindow.cpp). */

struct MessageQueue;
struct ChildGrid;

struct WindowClass {
    std::string name;
    PFNWP proc;
    ULONG style;
    ULONG cbWindowData;
};

/* Window state bits beyond the style, read and written by the window's
   own thread. */
enum : ULONG {
    WINSTATE_DESTROYING = 0x1, /* WM_DESTROY sent or being sent */
};

struct Window {
    HWND hwnd = 0;
    const WindowClass *cls = nullptr;
    PFNWP proc = nullptr;
    ULONG style = 0;
    ULONG state = 0;
    /* Unlinked; the record outlives callers.  Read and written under the
       window table's lock only (IsAlive, LookUp, HoldHandle), since any
       thread may look a handle up. */
    bool destroyed = false;
    ULONG id = 0;
    Window *parent = nullptr;
    HWND owner = 0;
    std::vector<Window *> children; /* z-order, topmost first */
    LONG x = 0, y = 0, cx = 0, cy = 0;
    std::vector<uintptr_t> words;   /* one pointer-sized slot per 4 bytes */
    std::string text;
    std::shared_ptr<MessageQueue> queue;
    RectSet update;                 /* window coordinates */
    /* Kept by winchildren.cpp as the tree changes. */
    size_t zPos = 0;                /* among the parent's children, 0 on top */
    std::shared_ptr<ChildGrid> grid; /* the children by area, once many */
    RECTL placed = {};              /* where the parent's grid holds it */
    bool inGrid = false;
    std::atomic<long> paintBelow{0}; /* windows here and below with an update region */
    std::atomic<size_t> paintFrom{0}; /* no child above this place has one */
};

using WindowRef = std::shared_ptr<Window>;

/* ---- Errors (../pmerror.h): the calling thread's last PM error. */

using os2pm::Fail;
using os2pm::SetError;

/* ---- Handle tables: one per kind of handle the window manager hands out
   beside windows, each with its one look-up-and-lock helper.  An entry
   point reads
       auto e = table.Lock(handle);
       if (e == nullptr) {
           return error;
       }
   then its work; the table's lock is held while the value lives (Unlock
   ends it early).  Insert adds a record; other work on the whole table
   (listing, searching) holds LockAll.  A table with state of its own
   beside the records derives from HandleTable, and that state is under
   the same lock. */

template <typename Handle, typename Record> class HandleTable {
public:
    class Locked {
    public:
        Locked(std::unique_lock<std::mutex> &&held, HandleTable *table,
            Handle handle, Record *record)
            : held_(std::move(held)), table_(table), handle_(handle),
              record_(record) {}
        Record *operator->() const { return record_; }
        Record &operator*() const { return *record_; }
        operator Record *() const { return record_; }
        /* Removes the record; the lock stays held. */
        void Erase()
        {
            table_->records.erase(handle_);
            record_ = nullptr;
        }
        void Unlock() { held_.unlock(); }

    private:
        std::unique_lock<std::mutex> held_;
        HandleTable *table_;
        Handle handle_;
        Record *record_;
    };

    Locked Lock(Handle handle)
    {
        std::unique_lock<std::mutex> held(mutex_);
        auto it = records.find(handle);
        return Locked(std::move(held), this, handle,
            it == records.end() ? nullptr : &it->second);
    }
    std::unique_lock<std::mutex> LockAll()
    {
        return std::unique_lock<std::mutex>(mutex_);
    }
    void Insert(Handle handle, Record record)
    {
        std::lock_guard<std::mutex> held(mutex_);
        records[handle] = std::move(record);
    }

    std::map<Handle, Record> records; /* under the lock; in handle order */

private:
    std::mutex mutex_;
};

/* ---- Clock (winqueue.cpp). */

ULONG CurrentTime();

/* ---- Queues (winqueue.cpp). */

struct Timer {
    HWND hwnd;
    ULONG id;
    ULONG interval;
    uint64_t due;
    bool pending;
};

struct SentMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1, mp2;
    MRESULT result;
    std::atomic<bool> done{false};
    std::shared_ptr<MessageQueue> sender;
};

struct MessageQueue {
    HMQ hmq = 0;
    HAB hab = 0;
    pid_t tid = 0;
    int wakeFd = -1;
    std::mutex lock; /* guards posted, sent and timers */
    std::deque<QMSG> posted;
    std::deque<SentMessage *> sent;
    std::vector<Timer> timers;
    bool paintServedLast = false;
    std::atomic<int> paintCount{0}; /* windows with an update region */
    QMSG lastTaken = {};
    std::atomic<bool> alive{true};
};

/* A process-wide handle value, never handed out twice. */
LHANDLE NewHandle();
/* The calling thread's id, as queues and the clipboard record it. */
pid_t CurrentThreadId();
std::shared_ptr<MessageQueue> CurrentQueue();
bool PostToQueue(MessageQueue &q, HWND hwnd, ULONG msg, MPARAM mp1,
    MPARAM mp2, ULONG time, POINTL ptl);
bool PostInputToQueue(MessageQueue &q, const QMSG &m);
/* Ends the wait of the queue's thread for messages (from the thread
   itself, which is not waiting, nothing is done). */
void WakeQueue(MessageQueue &q);
/* Drops timers and posted messages of a window being destroyed. */
void ForgetWindowInQueue(MessageQueue &q, HWND hwnd);

/* ---- Windows (winwindow.cpp). */

void InitializeDesktop();
/* The desktop's first painting waits until something draws on the screen
   or reads it; everything that does calls this first. */
void EnsureDesktopPainted();
void RegisterClassRecord(const std::string &key, PFNWP proc, ULONG style,
    ULONG cbWindowData);
Window *Desktop();
Window *ObjectWindow();
/* A live window or null (and PMERR_INVALID_HWND recorded). */
Window *LookUp(HWND hwnd);
Window *LookUpQuietly(HWND hwnd);
WindowRef HoldHandle(HWND hwnd);
WindowRef Hold(Window *w);
bool IsAlive(const Window *w);
bool IsDescendant(const Window *w, const Window *ancestor);
MRESULT CallWindowProc(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2);
void DestroyWindowsOfQueue(MessageQueue &q);

/* ---- Children (winchildren.cpp): z-order places, the children by area
   and the windows with an update region in each subtree. */

/* c has just been put among c->parent's children. */
void ChildLinked(Window *c);
/* c has just been taken out of p's children. */
void ChildUnlinked(Window *c, Window *p);
/* p's children changed order. */
void ChildrenReordered(Window *p);
/* c's rectangle changed. */
void ChildMoved(Window *c);
/* The visible children of p above the place "above" whose rectangles
   meet an area (p's coordinates), topmost first. */
void ChildrenMeeting(const Window *p, const RECTL &area, size_t above,
    std::vector<Window *> &out);
/* w's update region became empty or not empty. */
void NotePaintPending(Window *w, bool pending);
/* The first window of the queue with a pending update region. */
Window *FindWindowToPaint(const MessageQueue &q);

/* ---- Positions (winposition.cpp): z-order, visibility, visible regions
   and the exposure that follows changes. */

SIZEL ScreenSize();
/* Puts w among its parent's children: behind is HWND_TOP, HWND_BOTTOM or a
 * sibling to go directly below. */
void InsertInZOrder(Window *w, HWND behind);
/* w and all its ancestors have WS_VISIBLE. */
bool IsShowing(const Window *w);
POINTL DesktopOrigin(const Window *w);
RECTL DesktopRect(const Window *w);
/* w's rectangle in its parent's coordinates. */
RECTL RectInParent(const Window *w);
/* Where w's own pels show, in desktop coordinates, with its children's
   areas cut out (ChildClip::CUT) or not; within, when given, cuts it to a
   desktop rectangle.  ChildClipOf follows w's WS_CLIPCHILDREN. */
enum class ChildClip { NONE, CUT };
ChildClip ChildClipOf(const Window *w);
RectSet VisibleRegion(const Window *w, ChildClip childClip,
    const RECTL *within = nullptr);
/* Invalidates, in every showing window, what lies in the desktop area. */
void ExposeDesktopArea(const RectSet &area);
/* Takes w off the screen before it is destroyed or re-parented. */
void RemoveFromScreen(Window *w);
enum class Visibility { HIDDEN, SHOWN };
void ShowWindowRecord(Window *w, Visibility visibility);
void SetWindowStyle(Window *w, ULONG style);
/* WinDefWindowProc's share of WM_WINDOWPOSCHANGED. */
void DefaultWindowPosChanged(Window *w, MPARAM mp1, MPARAM mp2);
/* Applies a change completely, then notifies the window. */
bool SetWindowPosRecord(Window *w, HWND behind, LONG x, LONG y, LONG cx,
    LONG cy, ULONG fl);

/* ---- Update regions (winpaint.cpp). */

/* Adds a region in window coordinates to w's update region. */
void AddToUpdate(Window *w, const RectSet &area);
/* Invalidates all that shows of w and its descendants. */
void ExposeWindow(Window *w);
void DiscardSubtreeUpdate(Window *w);
void DiscardPaintState(Window *w);
/* WinDefWindowProc's WM_PAINT: validates what is pending. */
void DefaultPaint(Window *w);
/* Presentation spaces out for windows follow moves and z-order changes. */
void RefreshWindowSpaces();

/* ---- What the window manager draws itself (winsysdraw.cpp): the desktop
   background, frame borders, title bars and frame buttons, in the system
   colours. */

/* Paints an area of the desktop (desktop coordinates) at once: the
 * desktop belongs to no thread, so it never waits for WM_PAINT. */
void PaintDesktopArea(const RectSet &area);
void PaintFrame(Window *frame);
void PaintTitleBar(Window *bar, bool active);
/* SC_CLOSE draws the system menu; SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE
 * the min/max buttons, left to right. */
void PaintFrameButtons(Window *control, const std::vector<ULONG> &commands);

/* Text in the space's current font, its cell centred vertically in r and
 * the text at r's left or in its middle. */
enum class Align { LEFT, CENTRE };
void DrawText(HPS hps, const std::string &text, const RECTL &r, LONG color,
    Align align);
LONG TextWidth(HPS hps, const std::string &text);
/* A default button has an outline of its own. */
enum class ButtonKind { PLAIN, DEFAULT };
void PaintRaisedButton(HPS hps, const RECTL &r, const std::string &label,
    ButtonKind kind);

/* ---- Frame windows (winframe.cpp): minimised and maximised state, and
   the formatting of frame controls around the client. */

/* SWP_MINIMIZE or SWP_MAXIMIZE as the window stands now. */
ULONG MinMaxState(const Window *w);
/* Turns SWP_MINIMIZE, SWP_MAXIMIZE and SWP_RESTORE into the geometry they
 * stand for, before the change is applied; CommitMinMax records the new
 * state once it is. */
void ApplyMinMax(Window *w, SWP &want);
void CommitMinMax(Window *w, const SWP &want);
RECTL MaximizedRect(const Window *w);
/* Places the frame controls and the client after a size change. */
void FormatFrame(Window *w);
void RegisterBuiltInClasses();
/* Where the focus goes when the frame is activated: the window that had
 * it last, else the client, else the frame. */
Window *FocusTargetInFrame(Window *top);
/* Remembers w as the focus of its main window. */
void FrameFocusSaved(Window *w);
void FrameActivationChanged(Window *top);
void FrameTextChanged(Window *w);
bool IsFrame(const Window *w);
SIZEL FrameBorderSize(const Window *w);
bool FrameHasSizeBorder(const Window *w);
/* The client rectangle the frame's borders and title bar leave. */
RECTL ClientRect(const Window *w);
/* Whether a button-1 press at a desktop point on hit starts tracking a
 * frame, with the TF_* flags of the edges to move. */
bool FrameTrackingAt(Window *hit, POINTL p, ULONG *fs, Window **frame);
void DestroyFrameControls(Window *w);

/* ---- The switch list (winswitch.cpp). */

/* The entry a frame with FCF_TASKLIST gets: its title, visible. */
HSWITCH AddFrameSwitchEntry(HWND frame, PCSZ title);

/* ---- System values and colours (winsysval.cpp). */

LONG SysValue(LONG index);
ULONG SysColor(LONG clr);

/* ---- Pointers (winpointer.cpp). */

HPOINTER CurrentPointer();
bool QueryPointerShape(HPOINTER hptr, OS2TESTPOINTER *pinfo);

/* ---- Input, focus and pointer (wininput.cpp). */

POINTL PointerPosition();
/* Key state and message position follow each message taken. */
void InputMessageTaken(const QMSG &m);
/* Focus leaves a subtree about to be destroyed; capture is dropped. */
void SubtreeLeaving(Window *root);
/* The deepest showing window under a desktop point, starting at w (only
 * w itself with Search::WINDOW) and passing over the windows in skip. */
enum class Search { WINDOW, DESCENDANTS };
Window *HitTest(Window *w, POINTL desktopPoint, Search search,
    const std::vector<Window *> *skip = nullptr);
void ActivateFrameOf(Window *w);
/* The next main window of the queue becomes active instead. */
void DeactivateFrameOf(Window *w);
/* Focus and capture leave a subtree that was hidden. */
void SubtreeHidden(Window *w);
void MovePointer(POINTL desktopPoint);
/* A key, or a mouse button (a virtual key too), going down or up. */
enum class Key { UP, DOWN };
void SetPhysicalKey(ULONG vk, Key key);
USHORT PhysicalKeyState(ULONG vk);
HWND FocusWindow();
HWND ActiveWindow();
HWND CaptureWindow();

/* ---- The input router (winrouter.cpp): where host and injected input
   enter the window manager.  Positions are desktop coordinates. */

void RoutePointerMove(POINTL p);
void RouteButton(ULONG button, Key key);
/* A key's first press, or one that its auto-repeat made. */
enum class KeyRepeat { FIRST, AUTO };
/* A key with everything known: virtual key, character, scan code. */
void RouteKey(ULONG vk, ULONG ch, ULONG scan, Key key, KeyRepeat repeat);
/* A key given by virtual key or character; the rest is looked up.  held
 * adds KC_SHIFT, KC_CTRL or KC_ALT for this key only. */
void RouteKeyStroke(ULONG vk, ULONG ch, USHORT held, Key key);
ULONG ScanCodeToVirtualKey(ULONG scan);
bool IsTracking();

/* ---- What the window manager records for the test control
   (wintestctl.cpp). */

void LogAlarm(ULONG type);
void LogMessageBox(const OS2TESTMSGBOX &box);
/* The next queued answer, or 0 when none is queued. */
ULONG TakeQueuedAnswer();

} // namespace os2win

#endif /* OS2_WIN_WININT_H */
