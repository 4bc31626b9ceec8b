/*
 * winint.h --
 *
 *	The window manager's internal records, shared by its source files:
 *	anchor blocks and queues (queue.cpp), windows and classes
 *	(window.cpp), and what the other parts of the family call between
 *	themselves.  Nothing here is visible outside the library.
 *
 *	Threads: the handle table, each queue and the other registries have
 *	their own locks, so posting, sending and looking windows up work from
 *	any thread.  The tree itself (links, geometry, update regions) is
 *	changed by the thread that owns the windows concerned, as the
 *	toolkits above do; such calls from other threads are not serialised.
 */

#ifndef OS2_WIN_WININT_H
#define OS2_WIN_WININT_H

#include "os2.h"
#include "../pmerror.h"
#include "os2test.h"
#include "rectset.h"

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
   ends it early).  Work on the whole table (adding, listing) holds
   LockAll. */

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

    std::map<Handle, Record> records; /* under the lock; in handle order */

private:
    std::mutex mutex_;
};

/* ---- Clock. */

ULONG CurrentTime();

/* ---- Queues (queue.cpp). */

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
void WakeQueue(MessageQueue &q);
/* Drops timers and posted messages of a window being destroyed. */
void ForgetWindowInQueue(MessageQueue &q, HWND hwnd);

/* ---- Windows (window.cpp). */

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

/* ---- System values and colours (sysvalues.cpp). */

LONG SysValue(LONG index);
ULONG SysColor(LONG clr);

/* ---- Pointers (pointer.cpp). */

HPOINTER CurrentPointer();
bool QueryPointerShape(HPOINTER hptr, OS2TESTPOINTER *pinfo);

/* ---- Input, focus and pointer (input.cpp). */

POINTL PointerPosition();
/* Key state and message position follow each message taken. */
void InputMessageTaken(const QMSG &m);
/* Focus leaves a subtree about to be destroyed; capture is dropped. */
void SubtreeLeaving(Window *root);

} // namespace os2win

#endif /* OS2_WIN_WININT_H */
