/*
 * wintestctl.cpp --
 *
 *	The test control's C interface: queued message-box answers and the
 *	logs of message boxes and alarms.
 */

#include "winint.h"
#include "os2screen.h"
#include "os2host.h"

#include <cstring>

namespace os2win {

namespace {

// One mutex guards all three logs. Answers form a queue, taken oldest first, while message boxes
// are kept in the order they were logged and read by index.
struct TestLog {
    std::mutex lock;
    std::deque<ULONG> answers;
    std::vector<OS2TESTMSGBOX> boxes;
    // Indexed by alarm type, with WA_ERROR as the highest, hence the extra element.
    ULONG alarms[WA_ERROR + 1] = {};
};

TestLog &Log()
{
    static TestLog *log = new TestLog;
    return *log;
}

} // namespace

void LogAlarm(ULONG type)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    if (type <= WA_ERROR) {
        l.alarms[type]++;
    }
}

void LogMessageBox(const OS2TESTMSGBOX &box)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    l.boxes.push_back(box);
}

ULONG TakeQueuedAnswer()
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    if (l.answers.empty()) {
        // 0 means that nothing is queued. It cannot be mistaken for an answer, as
        // Os2TestQueueMsgBoxAnswer accepts only ids from MBID_OK to MBID_ENTER.
        return 0;
    }
    ULONG a = l.answers.front();
    l.answers.pop_front();
    return a;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

BOOL OS2API Os2TestQueueMsgBoxAnswer(ULONG idAnswer)
{
    if (idAnswer < MBID_OK || idAnswer > MBID_ENTER) {
        return FALSE;
    }
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    l.answers.push_back(idAnswer);
    return TRUE;
}

ULONG OS2API Os2TestMsgBoxCount(void)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    return ULONG(l.boxes.size());
}

BOOL OS2API Os2TestQueryMsgBox(ULONG index, POS2TESTMSGBOX pbox)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    if (!pbox || index >= l.boxes.size()) {
        return FALSE;
    }
    *pbox = l.boxes[index];
    return TRUE;
}

void OS2API Os2TestClearMsgBoxLog(void)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    l.boxes.clear();
    // Unused answers go too, so that they cannot reply to a later test's boxes. Alarm counts are
    // kept.
    l.answers.clear();
}

BOOL OS2API Os2TestSnapshot(PCSZ name, HWND hwnd)
{
    /* The file is named as the system names files (drive, backslashes). */
    char path[4096];
    if (!name || Os2HostMapName(name, path, sizeof path) != NO_ERROR) {
        return FALSE;
    }
    InitializeDesktop();
    EnsureDesktopPainted();
    if (!hwnd) {
        // A zero handle asks for the whole screen, passed on as a null rectangle.
        return Os2ScreenWritePNG(nullptr, path);
    }
    Window *w = LookUp(hwnd);
    if (!w) {
        return FALSE;
    }
    SIZEL screen = ScreenSize();
    // Only the part on the screen is written: a window spanning x -10 to 90 yields 90 columns. One
    // wholly outside leaves an empty rectangle and the call fails.
    RECTL r = RectIntersect(DesktopRect(w), RECTL{0, 0, screen.cx, screen.cy});
    if (RectIsEmpty(r)) {
        return FALSE;
    }
    return Os2ScreenWritePNG(&r, path);
}

BOOL OS2API Os2TestReadPel(LONG x, LONG y, PULONG prgb)
{
    InitializeDesktop();
    EnsureDesktopPainted();
    OS2SCREENINFO info;
    // The order matters: info is filled by Os2ScreenQuery before x and y are compared with its
    // size.
    if (!prgb || !Os2ScreenQuery(&info) || x < 0 || y < 0 || x >= info.cx
        || y >= info.cy) {
        return FALSE;
    }
    return Os2ScreenReadRGB(x, y, 1, prgb);
}

ULONG OS2API Os2TestAlarmCount(ULONG rgfType)
{
    TestLog &l = Log();
    std::lock_guard<std::mutex> guard(l.lock);
    return rgfType <= WA_ERROR ? l.alarms[rgfType] : 0;
}

OS2_EXTERN_C_END
