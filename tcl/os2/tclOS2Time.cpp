/*
 * tclOS2Time.cpp --
 *
 *	The clock procedures of Tcl's porting interface: seconds, clicks,
 *	the current time (the host clock cut to milliseconds, the system's
 *	resolution), the time zone, and the broken-down time conversions.
 */

#include "tclOS2Port.h"
#include <sys/time.h>

static int setTZ;

static void NativeGetTime(Tcl_Time *timePtr, ClientData clientData);
static void NativeScaleTime(Tcl_Time *timePtr, ClientData clientData);

Tcl_GetTimeProc *tclGetTimeProcPtr = NativeGetTime;
Tcl_ScaleTimeProc *tclScaleTimeProcPtr = NativeScaleTime;
ClientData tclTimeClientData = NULL;

/*
 * Broken-down times are handed out in one static record, as the C runtime
 * does: Tcl runs in one thread.
 */

static struct tm tmBuffer;

unsigned long
TclpGetSeconds(void)
{
    return (unsigned long) time(NULL);
}

/*
 * Clicks are PM's milliseconds since the system was started, or those of
 * the time procedure set with Tcl_SetTimeProc.
 */

unsigned long
TclpGetClicks(void)
{
    unsigned long now;

    if (tclGetTimeProcPtr != NativeGetTime) {
	Tcl_Time time;

	tclGetTimeProcPtr(&time, tclTimeClientData);
	now = (unsigned long) (time.sec * 1000 + time.usec / 1000);
    } else {
	now = WinGetCurrentTime(hab);
    }
    return now;
}

Tcl_WideInt
TclpGetMicroseconds(void)
{
    Tcl_Time time;

    tclGetTimeProcPtr(&time, tclTimeClientData);
    return ((Tcl_WideInt) time.sec) * 1000000 + time.usec;
}

/*
 *----------------------------------------------------------------------
 *
 * TclGetTimeZone --
 *
 *	The local time zone in minutes west of Greenwich, from the runtime's
 *	time-zone information, initialised on the first call.
 *
 *----------------------------------------------------------------------
 */

int
TclGetTimeZone(
    unsigned long currentTime)
{
    if (!setTZ) {
	tzset();
	setTZ = 1;
    }
    return (int) (timezone / 60);
}

void
Tcl_GetTime(
    Tcl_Time *timePtr)
{
    tclGetTimeProcPtr(timePtr, tclTimeClientData);
}

void
Tcl_SetTimeProc(
    Tcl_GetTimeProc *getProc,
    Tcl_ScaleTimeProc *scaleProc,
    ClientData clientData)
{
    tclGetTimeProcPtr = getProc;
    tclScaleTimeProcPtr = scaleProc;
    tclTimeClientData = clientData;
}

void
Tcl_QueryTimeProc(
    Tcl_GetTimeProc **getProc,
    Tcl_ScaleTimeProc **scaleProc,
    ClientData *clientData)
{
    if (getProc) {
	*getProc = tclGetTimeProcPtr;
    }
    if (scaleProc) {
	*scaleProc = tclScaleTimeProcPtr;
    }
    if (clientData) {
	*clientData = tclTimeClientData;
    }
}

/*
 * The time of day with the runtime's millisecond resolution.
 */

static void
NativeGetTime(
    Tcl_Time *timePtr,
    ClientData clientData)
{
    struct timespec now;

    clock_gettime(CLOCK_REALTIME, &now);
    timePtr->sec = now.tv_sec;
    timePtr->usec = (now.tv_nsec / 1000000) * 1000;
}

static void
NativeScaleTime(
    Tcl_Time *timePtr,
    ClientData clientData)
{
}

struct tm *
TclpGetDate(
    const time_t *time,
    int useGMT)
{
    return useGMT ? gmtime_r(time, &tmBuffer) : localtime_r(time, &tmBuffer);
}

struct tm *
TclpGmtime(
    const time_t *timePtr)
{
    return gmtime_r(timePtr, &tmBuffer);
}

struct tm *
TclpLocaltime(
    const time_t *timePtr)
{
    return localtime_r(timePtr, &tmBuffer);
}
