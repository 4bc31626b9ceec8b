/*
 * dosworkers.cpp --
 *
 *	A few threads of the stand-in that run the tasks of a call at once
 *	(the statuses of a large directory's entries).  They are started at
 *	the first task and then wait for the next; they block every signal, so
 *	that signals still reach the program's own threads, and run at a lower
 *	priority than those.  The thread that gave the tasks runs those no
 *	worker has taken yet, so a batch ends even when no worker is free.
 *	The child of a fork has no workers and starts none: it runs every task
 *	itself.
 */

#include "dosint.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace os2dos {

static const int MAX_WORKERS = 6;
/* How much nicer than the program's threads the workers are, so that the
   thread that gave the tasks keeps its processor. */
static const int WORKER_NICENESS = 5;

namespace {

struct Task {
    WorkBatch *batch;
    std::function<void()> run;
};

struct Pool {
    std::mutex lock;
    std::condition_variable wake;       /* a task was queued */
    std::condition_variable finished;   /* a batch's last task ended */
    std::deque<Task> tasks;
    bool started = false;
};

} // namespace

/* Never destroyed: workers may still wait on it while the process exits.
   A forked child takes a new one, since the old lock may be held by a
   thread the child does not have. */
static Pool *pool = new Pool;

static void ForgetPoolInChild()
{
    pool = new Pool;
    pool->started = true;
}

static int WorkerCount()
{
    cpu_set_t cpus;
    int n = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) :
        static_cast<int>(std::thread::hardware_concurrency());
    return std::max(0, std::min(MAX_WORKERS, n - 1));
}

static void Work(Pool *own)
{
    id_t self = static_cast<id_t>(gettid());
    errno = 0;
    int niceness = getpriority(PRIO_PROCESS, self);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, self, std::min(niceness + WORKER_NICENESS, 19));
    }
    std::unique_lock<std::mutex> guard(own->lock);
    for (;;) {
        own->wake.wait(guard, [&] { return !own->tasks.empty(); });
        Task task = std::move(own->tasks.front());
        own->tasks.pop_front();
        guard.unlock();
        task.run();
        guard.lock();
        if (--task.batch->outstanding == 0) {
            own->finished.notify_all();
        }
    }
}

/* Called with the pool's lock held. */
static void StartWorkers(Pool &own)
{
    static std::once_flag registered;
    std::call_once(registered, [] { pthread_atfork(nullptr, nullptr, ForgetPoolInChild); });
    own.started = true;
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    for (int i = WorkerCount(); i > 0; i--) {
        try {
            std::thread(Work, &own).detach();
        } catch (const std::system_error &) {
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void WorkBatch::Add(std::function<void()> run)
{
    Pool &own = *pool;
    used = true;
    {
        std::lock_guard<std::mutex> guard(own.lock);
        if (!own.started) {
            StartWorkers(own);
        }
        own.tasks.push_back({this, std::move(run)});
        outstanding++;
    }
    own.wake.notify_one();
}

void WorkBatch::Finish()
{
    if (!used) {
        return;
    }
    Pool &own = *pool;
    std::unique_lock<std::mutex> guard(own.lock);
    while (outstanding > 0) {
        auto mine = std::find_if(own.tasks.begin(), own.tasks.end(),
            [&](const Task &task) { return task.batch == this; });
        if (mine == own.tasks.end()) {
            own.finished.wait(guard);
            continue;
        }
        std::function<void()> run = std::move(mine->run);
        own.tasks.erase(mine);
        guard.unlock();
        run();
        guard.lock();
        outstanding--;
    }
}

} // namespace os2dos
