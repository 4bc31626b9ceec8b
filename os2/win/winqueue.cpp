/*
 * winqueue.cpp --
 *
 *	Anchor blocks, message queues and timers: one queue per thread,
 *	posted messages in FIFO order, sent messages as direct calls (queued
 *	only across threads), WM_PAINT and WM_TIMER synthesised when nothing
 *	else waits.  The wait is a poll() on the queue's wake-up descriptor,
 *	the host display's connection, the next timer deadline and the
 *	descriptors the thread asked to watch.
 */

#include "winint.h"
#include "../host/hostint.h"
#include "os2screen.h"
#include "os2host.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <pthread.h>

namespace os2win {

namespace {

/* A queue may hold this many posted messages; a post beyond fails. */
constexpr size_t QUEUE_LIMIT = 1u << 16;

// Reached through CurrentThread() and used by its own thread alone, so no lock guards it. The
// tables and other threads reach a queue through their own shared references, not through this
// record.
struct ThreadState {
    HAB hab = 0;
    // Nesting depth of WinInitialize. WinTerminate tears down the queue and the anchor block when
    // it falls to zero.
    int initCount = 0;
    std::shared_ptr<MessageQueue> queue;
    // Kept in the form poll() wants, at most one entry for a descriptor; WaitForActivity copies
    // them into each wait, so revents here stays zero.
    std::vector<pollfd> watches;
};

/* A thread's state lives on the heap until the thread ends, and for the
   process's first thread for ever: exit handlers may still call the window
   manager after the thread-local objects have been destroyed. */
pthread_key_t threadKey;
pthread_once_t threadKeyOnce = PTHREAD_ONCE_INIT;

void DeleteThreadState(void *state)
{
    delete static_cast<ThreadState *>(state);
}

ThreadState &CurrentThread()
{
    // A bare pointer has no destructor, so it can still be read while the thread's other
    // thread-local objects are going away.
    static thread_local ThreadState *state = nullptr;
    if (state == nullptr) {
        // The key belongs to the whole process. pthread_once lets two threads arriving together
        // create it once, and the second waits until the key is usable.
        pthread_once(&threadKeyOnce, [] {
            pthread_key_create(&threadKey, DeleteThreadState);
        });
        state = new ThreadState;
        pthread_setspecific(threadKey, state);
    }
    return *state;
}

/* The live anchor blocks, each with the thread that made it, and the
   queues.  Each table's lock is a leaf: nothing else is taken under it,
   and a queue is held by reference, not under the lock, while it is used.
   Handles come from one counter of their own (NewHandle), so a new
   handle is known to nobody until it is inserted. */
using AnchorTable = HandleTable<HAB, pid_t>;
using QueueTable = HandleTable<HMQ, std::shared_ptr<MessageQueue>>;

// The table is allocated and not freed, so calls made from exit handlers or static destructors
// still find it. Queues() does the same.
AnchorTable &Anchors()
{
    static AnchorTable *table = new AnchorTable;
    return *table;
}

QueueTable &Queues()
{
    static QueueTable *table = new QueueTable;
    return *table;
}

// Timer deadlines are in this unit and on this clock, so setting the wall clock neither fires nor
// delays them. For example, 12 s and 345678901 ns give 12345.
uint64_t MonotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

const uint64_t startMs = MonotonicMs();

/* hab 0 means the calling thread's; any live anchor block is accepted. */
bool CheckAnchor(HAB hab)
{
    // The usual case is settled from the thread's own state, without taking the table's lock.
    if (hab == 0 || hab == CurrentThread().hab) {
        return true;
    }
    auto anchor = Anchors().Lock(hab);
    if (anchor == nullptr) {
        return Fail(PMERR_INVALID_HAB, false);
    }
    return true;
}

// The anchor block is only checked, not used to choose: naming another thread's live anchor block
// still gives the calling thread's queue. The raw pointer borrows the reference held in the
// thread's state.
MessageQueue *QueueForCall(HAB hab)
{
    if (!CheckAnchor(hab)) {
        return nullptr;
    }
    if (!CurrentThread().queue) {
        SetError(PMERR_NO_MSG_QUEUE);
        return nullptr;
    }
    return CurrentThread().queue.get();
}

// Both bounds zero means no filter. A first bound above the last turns the range inside out: with
// first 0x20 and last 0x10, messages 0x11 to 0x1f are refused and the others pass.
bool MessageInRange(ULONG msg, ULONG first, ULONG last)
{
    if (first == 0 && last == 0) {
        return true;
    }
    if (first <= last) {
        return msg >= first && msg <= last;
    }
    return msg >= first || msg <= last;
}

// A filter takes in the named window and its descendants. The direct comparison comes first, so a
// message for the filter window itself passes even when the handle can no longer be looked up.
bool WindowMatches(HWND hwnd, HWND filter)
{
    if (filter == 0 || hwnd == filter) {
        return true;
    }
    Window *w = LookUpQuietly(hwnd);
    Window *f = LookUpQuietly(filter);
    return w && f && IsDescendant(w, f);
}

// The descriptor is non-blocking. One read returns the sum of the wake-ups and resets it, so three
// writes of 1 read as 3; the next read fails and ends the loop.
void DrainWake(int fd)
{
    uint64_t count;
    while (read(fd, &count, sizeof count) > 0) {
    }
}

// Runs on the queue's own thread, which is how a window procedure stays on the thread that owns
// the window. The lock is dropped before each call, because the procedure may post to this same
// queue and the mutex is not recursive.
void RunSentMessages(MessageQueue &q)
{
    for (;;) {
        SentMessage *sm;
        {
            std::lock_guard<std::mutex> guard(q.lock);
            if (q.sent.empty()) {
                return;
            }
            sm = q.sent.front();
            q.sent.pop_front();
        }
        Window *w = LookUpQuietly(sm->hwnd);
        // The window may have been destroyed after the message was queued; the sender then gets 0
        // instead of waiting for ever.
        sm->result = w ? CallWindowProc(w, sm->msg, sm->mp1, sm->mp2) : 0;
        // The record lives on the sender's stack. Once done is set the sender may return and the
        // record is gone, so the reference needed for the wake-up is copied first and the result
        // is stored before done.
        std::shared_ptr<MessageQueue> sender = sm->sender;
        sm->done = true;
        WakeQueue(*sender);
    }
}

QMSG StampedMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    QMSG m = {};
    m.hwnd = hwnd;
    m.msg = msg;
    m.mp1 = mp1;
    m.mp2 = mp2;
    m.time = CurrentTime();
    m.ptl = PointerPosition();
    return m;
}

/* The next due timer that passes the filters, or null. */
Timer *DueTimer(MessageQueue &q, uint64_t now, HWND filter, ULONG first,
    ULONG last)
{
    if (!MessageInRange(WM_TIMER, first, last)) {
        return nullptr;
    }
    // The caller holds the queue's lock, and the pointer returned points into q.timers, so it is
    // good only while that lock is held. The earliest deadline wins; of equal ones the first in
    // the list.
    Timer *best = nullptr;
    for (Timer &t : q.timers) {
        if (t.due <= now && WindowMatches(t.hwnd, filter)
            && (!best || t.due < best->due)) {
            best = &t;
        }
    }
    return best;
}

/* Whether a message taken leaves the queue, and whether taking waits for
   one. */
enum class Take { PEEK, REMOVE };
enum class Wait { POLL, BLOCK };

bool TakeTimer(MessageQueue &q, QMSG *out, HWND filter, ULONG first,
    ULONG last, Take take)
{
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.timers.empty()) {
        return false;
    }
    uint64_t now = MonotonicMs();
    Timer *t = DueTimer(q, now, filter, first, last);
    if (!t) {
        return false;
    }
    *out = StampedMessage(t->hwnd, WM_TIMER, MPFROMLONG(t->id), MPVOID);
    if (take == Take::REMOVE) {
        /* Periodic; a late timer does not fire in a burst to catch up. */
        t->due = std::max(t->due + t->interval, now + 1);
    }
    return true;
}

// There is no Take argument because nothing is stored: WM_PAINT is made afresh on each call for as
// long as FindWindowToPaint offers a window.
bool TakePaint(MessageQueue &q, QMSG *out, HWND filter, ULONG first,
    ULONG last)
{
    if (!MessageInRange(WM_PAINT, first, last)) {
        return false;
    }
    Window *w = FindWindowToPaint(q);
    if (!w || !WindowMatches(w->hwnd, filter)) {
        return false;
    }
    *out = StampedMessage(w->hwnd, WM_PAINT, MPVOID, MPVOID);
    return true;
}

bool TakePosted(MessageQueue &q, QMSG *out, HWND filter, ULONG first,
    ULONG last, Take take)
{
    std::lock_guard<std::mutex> guard(q.lock);
    // Messages the filter refuses are stepped over and keep their place, so a later call with a
    // wider filter still sees them in posting order.
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (MessageInRange(it->msg, first, last)
            && WindowMatches(it->hwnd, filter)) {
            *out = *it;
            if (take == Take::REMOVE) {
                q.posted.erase(it);
            }
            return true;
        }
    }
    return false;
}

/* Posted first, then WM_PAINT, then WM_TIMER; a window that never
 * validates its update region does not keep a due timer out for ever. */
bool TakeQueued(MessageQueue &q, QMSG *out, HWND filter, ULONG first,
    ULONG last, Take take)
{
    if (TakePosted(q, out, filter, first, last, take)) {
        return true;
    }
    // Paint and timer take turns when both are ready. After a removed WM_PAINT the flag is set and
    // the next call tries the timer first; taking it clears the flag, so the call after that
    // offers WM_PAINT again. Posted messages go ahead of both.
    if (q.paintServedLast && TakeTimer(q, out, filter, first, last, take)) {
        q.paintServedLast = false;
        return true;
    }
    if (TakePaint(q, out, filter, first, last)) {
        q.paintServedLast = take == Take::REMOVE;
        return true;
    }
    q.paintServedLast = false;
    return TakeTimer(q, out, filter, first, last, take);
}

// Gives a poll() timeout: -1 (no limit) without timers, 0 when one is overdue. The cap of 1 << 30
// ms, about twelve days, keeps the value within int; a wait that ends early at the cap just goes
// round GetOrPeek's loop again.
int MsUntilNextTimer(MessageQueue &q)
{
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.timers.empty()) {
        return -1;
    }
    uint64_t next = UINT64_MAX;
    for (const Timer &t : q.timers) {
        next = std::min(next, t.due);
    }
    uint64_t now = MonotonicMs();
    if (next <= now) {
        return 0;
    }
    return int(std::min<uint64_t>(next - now, 1u << 30));
}

/* Waits for something to happen.  Returns true when a watched descriptor
 * is ready, false when the queue may have something new. */
bool WaitForActivity(MessageQueue &q, Wait wait)
{
    bool block = wait == Wait::BLOCK;
    int hostFd = os2host::DisplayDescriptor();
    if (!block && hostFd < 0 && CurrentThread().watches.empty() && !os2host::DisplayPending()) {
        /* Nothing to look at but the wake-up, which only says that the
           queue, just looked at, may hold something: a later wait reads it. */
        return false;
    }
    // The wake-up descriptor is always entry 0 and the display's, if there is one, entry 1. The
    // watches start at firstWatch, which is therefore 1 or 2.
    std::vector<pollfd> fds;
    fds.push_back(pollfd{q.wakeFd, POLLIN, 0});
    if (hostFd >= 0) {
        fds.push_back(pollfd{hostFd, POLLIN, 0});
    }
    size_t firstWatch = fds.size();
    fds.insert(fds.end(), CurrentThread().watches.begin(), CurrentThread().watches.end());

    int timeout = block ? MsUntilNextTimer(q) : 0;
    // Input the display library has already read would not make its descriptor readable, so a
    // blocking poll() could sleep on top of it.
    if (block && os2host::DisplayPending()) {
        timeout = 0;
    }
    int n;
    do {
        n = poll(fds.data(), fds.size(), timeout);
    } while (n < 0 && errno == EINTR);
    // Draining before the queue is looked at again loses nothing: a poster adds its message first
    // and writes the wake-up afterwards, so a message whose wake-up is consumed here is already in
    // the queue.
    if (fds[0].revents) {
        DrainWake(q.wakeFd);
    }
    // The pump turns display traffic into queue entries, so it runs before the caller's next look
    // at the queue, even when a watched descriptor is about to be reported.
    if (hostFd >= 0 || os2host::DisplayPending()) {
        os2host::DisplayPump();
    }
    for (size_t i = firstWatch; i < fds.size(); i++) {
        if (fds[i].revents & (fds[i].events | POLLHUP | POLLERR | POLLNVAL)) {
            return true;
        }
    }
    return false;
}

bool GetOrPeek(HAB hab, PQMSG pqmsg, HWND filter, ULONG first, ULONG last,
    Take take, Wait wait)
{
    MessageQueue *q = QueueForCall(hab);
    if (!q) {
        return false;
    }
    if (!pqmsg) {
        return Fail(PMERR_INVALID_PARAMETERS, false);
    }
    // A polling call looks twice: once at what is there, then, after a wait of no length that
    // pumps the display, once more before it gives up. A blocking call goes round until it has a
    // message. Sent messages are served on each pass, ahead of anything taken.
    for (bool polled = false;; polled = true) {
        RunSentMessages(*q);
        QMSG m;
        if (TakeQueued(*q, &m, filter, first, last, take)) {
            *pqmsg = m;
            // A peek leaves lastTaken alone, so WinQueryMsgPos and WinQueryMsgTime keep describing
            // the last message really removed.
            if (take == Take::REMOVE) {
                q->lastTaken = m;
                InputMessageTaken(m);
            }
            return true;
        }
        if (wait == Wait::POLL && polled) {
            return false;
        }
        if (WaitForActivity(*q, wait)) {
            // A ready descriptor is reported as WM_NULL without a window, whatever the filters
            // say. The message loop thus gets control back to serve the descriptor, and
            // WinDispatchMsg ignores the message.
            m = StampedMessage(0, WM_NULL, MPVOID, MPVOID);
            *pqmsg = m;
            if (take == Take::REMOVE) {
                q->lastTaken = m;
            }
            return true;
        }
    }
}

/* The queue is held by value: erasing it from the registry may drop the
   reference the caller passed. */
void DestroyQueue(std::shared_ptr<MessageQueue> q)
{
    DestroyWindowsOfQueue(*q);
    // Cleared before the lists are emptied under the lock. A sender that got in earlier is found
    // among the orphans below; one that takes the lock later sees the flag and fails. No sender is
    // left waiting on a queue nobody serves.
    q->alive = false;
    std::deque<SentMessage *> orphans;
    {
        std::lock_guard<std::mutex> guard(q->lock);
        orphans.swap(q->sent);
        q->posted.clear();
        q->timers.clear();
    }
    // Each orphan's sender is blocked in SendToOtherThread. It is answered with 0, in the same
    // order as in RunSentMessages: reference copied, result, done, wake-up.
    for (SentMessage *sm : orphans) {
        std::shared_ptr<MessageQueue> sender = sm->sender;
        sm->result = 0;
        sm->done = true;
        WakeQueue(*sender);
    }
    {
        auto e = Queues().Lock(q->hmq);
        if (e != nullptr) {
            e.Erase();
        }
    }
    close(q->wakeFd);
    q->wakeFd = -1;
}

} // namespace

/* The window and graphics calls share the thread's last error. */
ULONG CurrentTime()
{
    return ULONG(MonotonicMs() - startMs);
}

std::shared_ptr<MessageQueue> CurrentQueue()
{
    return CurrentThread().queue;
}

void WakeQueue(MessageQueue &q)
{
    /* The queue's own thread is not waiting: it looks at the queue before
       it waits. */
    if (CurrentThread().queue.get() == &q) {
        return;
    }
    uint64_t one = 1;
    if (q.wakeFd >= 0) {
        // A failed write may be ignored: it can fail because the counter is full, and then the
        // descriptor is readable already and the thread wakes anyway.
        ssize_t n = write(q.wakeFd, &one, sizeof one);
        (void)n;
    }
}

bool PostToQueue(MessageQueue &q, HWND hwnd, ULONG msg, MPARAM mp1,
    MPARAM mp2, ULONG time, POINTL ptl)
{
    {
        std::lock_guard<std::mutex> guard(q.lock);
        // Checked under the lock, so a message cannot slip in after DestroyQueue has emptied the
        // list.
        if (!q.alive) {
            return Fail(PMERR_INVALID_HMQ, false);
        }
        if (q.posted.size() >= QUEUE_LIMIT) {
            return Fail(PMERR_QUEUE_TOO_LARGE, false);
        }
        QMSG m = {};
        m.hwnd = hwnd;
        m.msg = msg;
        m.mp1 = mp1;
        m.mp2 = mp2;
        m.time = time;
        m.ptl = ptl;
        q.posted.push_back(m);
    }
    // The wake-up follows the release of the lock, so the woken thread does not run straight into
    // it.
    WakeQueue(q);
    return true;
}

/* Input not yet taken is combined as the system does: a move replaces
 * the move before it, and auto-repeats of one key add to its count. */
bool PostInputToQueue(MessageQueue &q, const QMSG &m)
{
    {
        std::lock_guard<std::mutex> guard(q.lock);
        if (!q.alive) {
            return Fail(PMERR_INVALID_HMQ, false);
        }
        // Only the newest message may be changed, which preserves order: a move, a button press
        // and another move stay three messages. No wake-up is needed for a combined one, since the
        // message it joins had its own.
        QMSG *last = q.posted.empty() ? nullptr : &q.posted.back();
        bool sameTarget = last && last->hwnd == m.hwnd && last->msg == m.msg;
        if (sameTarget && m.msg == WM_MOUSEMOVE) {
            *last = m;
            return true;
        }
        ULONG kc = SHORT1FROMMP(m.mp1);
        if (sameTarget && m.msg == WM_CHAR && (kc & KC_PREVDOWN)
            && SHORT1FROMMP(last->mp1) == kc && CHAR4FROMMP(last->mp1) == CHAR4FROMMP(m.mp1)
            && last->mp2 == m.mp2 && CHAR3FROMMP(last->mp1) < 0xff) {
            // The count has one byte. A count of 3 and a repeat of 1 give 4; 0xfe and 3 stop at
            // 0xff. Once it stands at 0xff the test above fails and the next repeat becomes a
            // message of its own.
            ULONG count = CHAR3FROMMP(last->mp1) + CHAR3FROMMP(m.mp1);
            last->mp1 = MPFROMSH2CH(kc, std::min<ULONG>(count, 0xff), CHAR4FROMMP(m.mp1));
            last->time = m.time;
            return true;
        }
    }
    // PostToQueue takes the same lock, so the block above must have released it.
    return PostToQueue(q, m.hwnd, m.msg, m.mp1, m.mp2, m.time, m.ptl);
}

// Removes the timers and posted messages of one window and keeps the rest in order. Sent messages
// stay, because their senders are waiting for an answer; RunSentMessages gives them 0 if the
// window is gone.
void ForgetWindowInQueue(MessageQueue &q, HWND hwnd)
{
    std::lock_guard<std::mutex> guard(q.lock);
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                       [hwnd](const Timer &t) { return t.hwnd == hwnd; }),
        q.timers.end());
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(),
                       [hwnd](const QMSG &m) { return m.hwnd == hwnd; }),
        q.posted.end());
}

static MRESULT SendToOtherThread(Window *w, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::shared_ptr<MessageQueue> self = CurrentThread().queue;
    std::shared_ptr<MessageQueue> target = w->queue;
    if (!self) {
        return Fail(PMERR_NO_MSG_QUEUE, MRESULT(0));
    }
    // The target's queue holds a pointer to this local record, so the function must not return
    // between the push and done.
    SentMessage sm;
    sm.hwnd = w->hwnd;
    sm.msg = msg;
    sm.mp1 = mp1;
    sm.mp2 = mp2;
    sm.result = 0;
    sm.sender = self;
    {
        std::lock_guard<std::mutex> guard(target->lock);
        if (!target->alive) {
            return Fail(PMERR_INVALID_HWND, MRESULT(0));
        }
        target->sent.push_back(&sm);
    }
    WakeQueue(*target);
    /* Serve messages sent to us meanwhile, so two threads sending to
     * each other do not deadlock. */
    while (!sm.done) {
        RunSentMessages(*self);
        // The target sets done before it writes to this descriptor, so a wait without a time limit
        // does end. Draining may also swallow the wake-up of a posted message; that is harmless,
        // as GetOrPeek looks at the queue before it waits.
        pollfd pfd = {self->wakeFd, POLLIN, 0};
        if (!sm.done && poll(&pfd, 1, -1) > 0) {
            DrainWake(self->wakeFd);
        }
    }
    return sm.result;
}

// A window and id name one timer. Starting it again changes the interval and counts from now
// instead of adding a second entry: started with 500 and, 300 ms later, with 200, it is next due
// 500 ms after the first start.
static void StartQueueTimer(MessageQueue &q, HWND hwnd, ULONG id, ULONG ms)
{
    std::lock_guard<std::mutex> guard(q.lock);
    uint64_t due = MonotonicMs() + ms;
    for (Timer &t : q.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = ms;
            t.due = due;
            return;
        }
    }
    q.timers.push_back(Timer{hwnd, id, ms, due, false});
}

// Timer messages are made only when taken, so none is left over in the queue after the entry is
// removed.
static bool StopQueueTimer(MessageQueue &q, HWND hwnd, ULONG id)
{
    std::lock_guard<std::mutex> guard(q.lock);
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
        [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q.timers.end()) {
        return false;
    }
    q.timers.erase(it);
    return true;
}

// Safe to call from several threads at once. Anchor blocks and queues draw from the same counter,
// so a handle of one kind does not turn up as the other.
LHANDLE NewHandle()
{
    static std::atomic<LHANDLE> nextHandle{0x10000};
    return nextHandle++;
}

pid_t CurrentThreadId()
{
    return pid_t(syscall(SYS_gettid));
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

HAB OS2API WinInitialize(ULONG flOptions)
{
    // Further calls on the same thread return the same handle and only raise the count, so two
    // calls need two WinTerminate calls before anything is released.
    if (CurrentThread().hab == 0) {
        CurrentThread().hab = NewHandle();
        Anchors().Insert(CurrentThread().hab, CurrentThreadId());
    }
    CurrentThread().initCount++;
    InitializeDesktop();
    return CurrentThread().hab;
}

BOOL OS2API WinTerminate(HAB hab)
{
    if (CurrentThread().hab == 0 || (hab != 0 && hab != CurrentThread().hab)) {
        return Fail(PMERR_INVALID_HAB, FALSE);
    }
    if (--CurrentThread().initCount > 0) {
        return TRUE;
    }
    if (CurrentThread().queue) {
        // The local reference keeps the queue alive after the thread lets go of it. Calls made
        // while its windows are being destroyed already find the thread without a queue.
        std::shared_ptr<MessageQueue> q = CurrentThread().queue;
        CurrentThread().queue.reset();
        DestroyQueue(q);
    }
    auto anchor = Anchors().Lock(CurrentThread().hab);
    if (anchor != nullptr) {
        anchor.Erase();
    }
    CurrentThread().hab = 0;
    return TRUE;
}

HMQ OS2API WinCreateMsgQueue(HAB hab, LONG cmsg)
{
    if (!CheckAnchor(hab)) {
        return 0;
    }
    if (CurrentThread().queue) {
        return Fail(PMERR_MSG_QUEUE_ALREADY_EXISTS, HMQ(0));
    }
    if (cmsg < 0) {
        return Fail(PMERR_PARAMETER_OUT_OF_RANGE, HMQ(0));
    }
    // It must be non-blocking, since DrainWake reads until a read fails.
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        return Fail(PMERR_QUEUE_TOO_LARGE, HMQ(0));
    }
    auto q = std::make_shared<MessageQueue>();
    q->wakeFd = fd;
    q->hab = CurrentThread().hab;
    q->tid = CurrentThreadId();
    q->hmq = NewHandle();
    Queues().Insert(q->hmq, q);
    CurrentThread().queue = q;
    InitializeDesktop();
    return q->hmq;
}

BOOL OS2API WinDestroyMsgQueue(HMQ hmq)
{
    if (hmq == 0 || !CurrentThread().queue || CurrentThread().queue->hmq != hmq) {
        return Fail(PMERR_INVALID_HMQ, FALSE);
    }
    std::shared_ptr<MessageQueue> q = CurrentThread().queue;
    CurrentThread().queue.reset();
    DestroyQueue(q);
    return TRUE;
}

HMQ OS2API WinQueueFromID(HAB hab, PID pid, TID tid)
{
    if (!CheckAnchor(hab)) {
        return 0;
    }
    if (pid != 0 && pid != PID(getpid())) {
        return Fail(PMERR_INVALID_PARAMETERS, HMQ(0));
    }
    QueueTable &t = Queues();
    // The lock covers the whole walk, because other threads insert and erase queues. A tid of 0
    // takes the first queue in table order; otherwise tid is compared with the kernel's thread id
    // stored at creation.
    auto held = t.LockAll();
    for (auto &entry : t.records) {
        if (tid == 0 || entry.second->tid == pid_t(tid)) {
            return entry.first;
        }
    }
    return Fail(PMERR_INVALID_HMQ, HMQ(0));
}

HAB OS2API WinQueryAnchorBlock(HWND hwnd)
{
    Window *w = LookUp(hwnd);
    if (!w) {
        return 0;
    }
    return w->queue ? w->queue->hab : CurrentThread().hab;
}

BOOL OS2API WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter,
    ULONG msgFilterFirst, ULONG msgFilterLast)
{
    if (!GetOrPeek(hab, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast,
            Take::REMOVE, Wait::BLOCK)) {
        return FALSE;
    }
    // FALSE stands for both WM_QUIT and a failed call. With WM_QUIT the message has been removed
    // and *pqmsg is filled in.
    return pqmsg->msg != WM_QUIT;
}

BOOL OS2API WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter,
    ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl)
{
    if (fl & ~ULONG(PM_REMOVE)) {
        return Fail(PMERR_INVALID_FLAG, FALSE);
    }
    return GetOrPeek(hab, pqmsg, hwndFilter, msgFilterFirst, msgFilterLast,
        (fl & PM_REMOVE) ? Take::REMOVE : Take::PEEK, Wait::POLL);
}

MRESULT OS2API WinDispatchMsg(HAB hab, PQMSG pqmsg)
{
    // Messages without a window, such as the WM_NULL made for a watched descriptor, have no
    // procedure to go to and give 0 without an error.
    if (!CheckAnchor(hab) || !pqmsg || pqmsg->hwnd == 0) {
        return 0;
    }
    Window *w = LookUp(pqmsg->hwnd);
    if (!w) {
        return 0;
    }
    return CallWindowProc(w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

BOOL OS2API WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    std::shared_ptr<MessageQueue> q;
    if (hwnd == 0) {
        q = CurrentThread().queue;
        if (!q) {
            return Fail(PMERR_NO_MSG_QUEUE, FALSE);
        }
    } else {
        WindowRef w = HoldHandle(hwnd);
        if (!w) {
            return Fail(PMERR_INVALID_HWND, FALSE);
        }
        q = w->queue;
        if (!q) {
            return Fail(PMERR_INVALID_HWND, FALSE);
        }
    }
    return PostToQueue(*q, hwnd, msg, mp1, mp2, CurrentTime(), PointerPosition());
}

BOOL OS2API WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto e = Queues().Lock(hmq);
    if (e == nullptr) {
        return Fail(PMERR_INVALID_HMQ, FALSE);
    }
    std::shared_ptr<MessageQueue> q = *e;
    // The table's lock is released before the queue's lock is taken, as the leaf rule demands; the
    // copied reference keeps the queue alive meanwhile.
    e.Unlock();
    return PostToQueue(*q, 0, msg, mp1, mp2, CurrentTime(), PointerPosition());
}

MRESULT OS2API WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    WindowRef w = HoldHandle(hwnd);
    if (!w) {
        return Fail(PMERR_INVALID_HWND, MRESULT(0));
    }
    // Queues are compared, not thread ids. A window without a queue is called directly on the
    // calling thread, while a thread without a queue cannot send to a window that has one: it
    // would have nowhere to wait for the answer.
    if (w->queue && CurrentThread().queue != w->queue) {
        return SendToOtherThread(w.get(), msg, mp1, mp2);
    }
    return CallWindowProc(w.get(), msg, mp1, mp2);
}

BOOL OS2API WinQueryMsgPos(HAB hab, PPOINTL pptl)
{
    MessageQueue *q = QueueForCall(hab);
    if (!q) {
        return FALSE;
    }
    if (!pptl) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    *pptl = q->lastTaken.ptl;
    return TRUE;
}

ULONG OS2API WinQueryMsgTime(HAB hab)
{
    MessageQueue *q = QueueForCall(hab);
    return q ? q->lastTaken.time : 0;
}

ULONG OS2API WinQueryQueueStatus(HWND hwndDesktop)
{
    MessageQueue *q = CurrentThread().queue.get();
    if (!q) {
        return Fail(PMERR_NO_MSG_QUEUE, ULONG(0));
    }
    std::lock_guard<std::mutex> guard(q->lock);
    return q->posted.empty() ? 0 : QS_POSTMSG;
}

ULONG OS2API WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout)
{
    if (!CheckAnchor(hab)) {
        return 0;
    }
    std::shared_ptr<MessageQueue> q;
    if (hwnd == 0) {
        q = CurrentThread().queue;
        if (!q) {
            return Fail(PMERR_NO_MSG_QUEUE, ULONG(0));
        }
        /* Windowless timers get fresh ids above the range left to
         * applications for window timers. */
        static std::atomic<ULONG> nextId{TID_USERMAX + 1};
        idTimer = nextId++;
        // The ids wrap before they reach TID_FLASHWINDOW and begin again just above TID_USERMAX.
        if (idTimer >= TID_FLASHWINDOW) {
            nextId = TID_USERMAX + 1;
            idTimer = nextId++;
        }
    } else {
        WindowRef w = HoldHandle(hwnd);
        if (!w || !w->queue) {
            return Fail(PMERR_INVALID_HWND, ULONG(0));
        }
        if (idTimer == 0 || idTimer > 0xffff) {
            return Fail(PMERR_PARAMETER_OUT_OF_RANGE, ULONG(0));
        }
        q = w->queue;
    }
    StartQueueTimer(*q, hwnd, idTimer, dtTimeout);
    // The owner may be asleep with a timeout worked out before this timer existed, perhaps without
    // any limit. The wake-up makes it work out the timeout again.
    WakeQueue(*q);
    return idTimer;
}

BOOL OS2API WinStopTimer(HAB hab, HWND hwnd, ULONG ulTimer)
{
    if (!CheckAnchor(hab)) {
        return FALSE;
    }
    std::shared_ptr<MessageQueue> q;
    if (hwnd == 0) {
        // A windowless timer is looked for in the calling thread's queue only, so the thread that
        // started it has to stop it.
        q = CurrentThread().queue;
    } else {
        WindowRef w = HoldHandle(hwnd);
        if (!w) {
            return Fail(PMERR_INVALID_HWND, FALSE);
        }
        q = w->queue;
    }
    if (!q || !StopQueueTimer(*q, hwnd, ulTimer)) {
        return Fail(PMERR_TIMER_NOT_FOUND, FALSE);
    }
    return TRUE;
}

ULONG OS2API WinGetCurrentTime(HAB hab)
{
    return CurrentTime();
}

ERRORID OS2API WinGetLastError(HAB hab)
{
    ULONG code = ERRORIDERROR(Os2PmTakeLastError());
    return code ? MAKEERRORID(SEVERITY_ERROR, code) : 0;
}

static short PollEvents(ULONG events)
{
    short mask = 0;
    if (events & OS2HOST_READABLE) {
        mask |= POLLIN;
    }
    if (events & OS2HOST_WRITABLE) {
        mask |= POLLOUT;
    }
    if (events & OS2HOST_EXCEPTION) {
        mask |= POLLPRI;
    }
    return mask;
}

ULONG OS2API Os2HostDescriptorReady(int fd, ULONG events)
{
    return Os2HostWaitDescriptor(fd, events, 0);
}

ULONG OS2API Os2HostWaitDescriptor(int fd, ULONG events, LONG timeout)
{
    pollfd p{fd, PollEvents(events), 0};
    int got;
    // A mask of 0 means that no known event was asked for; without this test a negative timeout
    // could wait on it for ever.
    if (fd < 0 || p.events == 0) {
        return 0;
    }
    do {
        got = poll(&p, 1, timeout < 0 ? -1 : int(timeout));
    } while (got < 0 && errno == EINTR);
    if (got <= 0 || (p.revents & POLLNVAL)) {
        return 0;
    }
    ULONG ready = 0;
    // A hang-up or error counts as readable, so a reader goes on to read and learns of it. Masking
    // with events keeps out what was not asked for: a caller waiting only for OS2HOST_WRITABLE is
    // not told of readability.
    if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
        ready |= events & OS2HOST_READABLE;
    }
    if (p.revents & (POLLOUT | POLLERR)) {
        ready |= events & OS2HOST_WRITABLE;
    }
    if (p.revents & POLLPRI) {
        ready |= events & OS2HOST_EXCEPTION;
    }
    return ready;
}

BOOL OS2API Os2HostWatchDescriptor(int fd, ULONG events)
{
    if (fd < 0 || (events & ~ULONG(OS2HOST_READABLE | OS2HOST_WRITABLE
                                  | OS2HOST_EXCEPTION))) {
        return Fail(PMERR_INVALID_PARAMETERS, FALSE);
    }
    // The new events replace the old ones for that descriptor; they are not added to them. Zero
    // events ends the watch and succeeds even if there was none. The list is the calling thread's,
    // so only its own waits heed it.
    auto &watches = CurrentThread().watches;
    auto it = std::find_if(watches.begin(), watches.end(),
        [fd](const pollfd &p) { return p.fd == fd; });
    if (events == 0) {
        if (it != watches.end()) {
            watches.erase(it);
        }
        return TRUE;
    }
    short mask = PollEvents(events);
    if (it != watches.end()) {
        it->events = mask;
    } else {
        watches.push_back(pollfd{fd, mask, 0});
    }
    return TRUE;
}

OS2_EXTERN_C_END
