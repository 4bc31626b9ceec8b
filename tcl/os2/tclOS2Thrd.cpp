/*
 * tclOS2Thrd.cpp --
 *
 *	Locks, conditions and thread-specific data for Tcl's threaded core on
 *	a system where Tcl runs in one thread only: locks and conditions have
 *	nothing to guard, thread-specific data is one slot per key, and new
 *	threads cannot be created.
 */

#include "tclOS2Port.h"

static void *allocCache;
static Tcl_Mutex allocMutex;

void TclpInitLock(void) {}
void TclpInitUnlock(void) {}
void TclpGlobalLock(void) {}
void TclpGlobalUnlock(void) {}
void TclFinalizeLock(void) {}
void Tcl_MutexLock(Tcl_Mutex *mutexPtr) {}
void Tcl_MutexUnlock(Tcl_Mutex *mutexPtr) {}
void TclpFinalizeMutex(Tcl_Mutex *mutexPtr) {}
void Tcl_ConditionNotify(Tcl_Condition *condPtr) {}
void TclpFinalizeCondition(Tcl_Condition *condPtr) {}

/*
 * With one thread nobody can signal a condition while its waiter sleeps:
 * a bounded wait just lets the time pass, an unbounded one returns.
 */

void
Tcl_ConditionWait(
    Tcl_Condition *condPtr,
    Tcl_Mutex *mutexPtr,
    const Tcl_Time *timePtr)
{
    if (timePtr != NULL) {
	DosSleep((ULONG) (timePtr->sec * 1000 + timePtr->usec / 1000));
    }
}

Tcl_ThreadId
Tcl_GetCurrentThread(void)
{
    return (Tcl_ThreadId) 1;
}

int
TclpThreadCreate(
    Tcl_ThreadId *idPtr,
    Tcl_ThreadCreateProc *proc,
    ClientData clientData,
    int stackSize,
    int flags)
{
    return TCL_ERROR;
}

int
Tcl_JoinThread(
    Tcl_ThreadId threadId,
    int *result)
{
    return TCL_ERROR;
}

void
TclpThreadExit(
    int status)
{
    exit(status);
}

/*
 * Thread-specific data: a key is a slot that holds the one thread's value.
 */

void *
TclpThreadCreateKey(void)
{
    void **slot = (void **) malloc(sizeof(void *));

    if (slot == NULL) {
	Tcl_Panic("unable to allocate thread key");
    }
    *slot = NULL;
    return slot;
}

void
TclpThreadDeleteKey(
    void *keyPtr)
{
    free(keyPtr);
}

void
TclpThreadSetGlobalTSD(
    void *tsdKeyPtr,
    void *ptr)
{
    *(void **) tsdKeyPtr = ptr;
}

void *
TclpThreadGetGlobalTSD(
    void *tsdKeyPtr)
{
    return *(void **) tsdKeyPtr;
}

/*
 * The allocator's per-thread cache and its mutexes.
 */

Tcl_Mutex *
Tcl_GetAllocMutex(void)
{
    return &allocMutex;
}

Tcl_Mutex *
TclpNewAllocMutex(void)
{
    Tcl_Mutex *mutexPtr = (Tcl_Mutex *) malloc(sizeof(Tcl_Mutex));

    if (mutexPtr == NULL) {
	Tcl_Panic("unable to allocate mutex");
    }
    *mutexPtr = NULL;
    return mutexPtr;
}

void
TclpFreeAllocMutex(
    Tcl_Mutex *mutex)
{
    free(mutex);
}

void *
TclpGetAllocCache(void)
{
    return allocCache;
}

void
TclpSetAllocCache(
    void *ptr)
{
    allocCache = ptr;
}

void
TclpFreeAllocCache(
    void *ptr)
{
    if (ptr != NULL) {
	TclFreeAllocCache(ptr);
	allocCache = NULL;
    }
}
