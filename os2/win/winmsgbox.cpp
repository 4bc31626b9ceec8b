/*
 * winmsgbox.cpp --
 *
 *	WinMessageBox.  With a host display the box is a real modal window
 *	on the desktop: its owner is disabled and the thread's messages are
 *	dispatched until a button is chosen by click, Enter or Escape.
 *	Without a display the box is written to standard error as one block.
 *	Either way an answer queued by the test control, then one from the
 *	OS2_MSGBOX_ANSWER setting (a comma-separated list such as
 *	"yes,no,ok", one answer per box) is taken at once; otherwise a
 *	headless box gets its safe default: OK where there is an OK button,
 *	No for a yes/no question.  Every box is logged for the test control.
 */

#include "winint.h"
#include "../host/hostint.h"
#include "pmgpi.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os2win {

namespace {

// One row per button style. The order of buttons is the order they are drawn in, left to right,
// and MB_DEFBUTTON2 and MB_DEFBUTTON3 pick by position in it, so reordering a row changes which
// button is the default.
struct ButtonSet {
    ULONG style;
    std::vector<ULONG> buttons;
    // Taken when nobody answers: a headless box without a usable queued answer, or a displayed box
    // whose window goes away before a choice. It is independent of the MB_DEFBUTTON flags, which
    // only move the default button on the screen.
    ULONG safeDefault;
};

const ButtonSet BUTTON_SETS[] = {
    {MB_OK, {MBID_OK}, MBID_OK},
    {MB_OKCANCEL, {MBID_OK, MBID_CANCEL}, MBID_OK},
    {MB_RETRYCANCEL, {MBID_RETRY, MBID_CANCEL}, MBID_CANCEL},
    {MB_ABORTRETRYIGNORE, {MBID_ABORT, MBID_RETRY, MBID_IGNORE}, MBID_ABORT},
    {MB_YESNO, {MBID_YES, MBID_NO}, MBID_NO},
    {MB_YESNOCANCEL, {MBID_YES, MBID_NO, MBID_CANCEL}, MBID_NO},
    {MB_CANCEL, {MBID_CANCEL}, MBID_CANCEL},
    {MB_ENTER, {MBID_ENTER}, MBID_ENTER},
    {MB_ENTERCANCEL, {MBID_ENTER, MBID_CANCEL}, MBID_ENTER},
};

struct AnswerName {
    const char *name;
    ULONG id;
};

// The words accepted in the setting, also used for output in the headless block. Every id here is
// nonzero, which lets 0 stand for "no answer" throughout.
const AnswerName ANSWER_NAMES[] = {
    {"ok", MBID_OK}, {"cancel", MBID_CANCEL}, {"abort", MBID_ABORT},
    {"retry", MBID_RETRY}, {"ignore", MBID_IGNORE}, {"yes", MBID_YES},
    {"no", MBID_NO}, {"help", MBID_HELP}, {"enter", MBID_ENTER},
};

// Indexed directly by MBID value, so the order must match the constants: MBID_OK is 1, hence the
// unused entry at 0, and MBID_ENTER is 9.
const char *const BUTTON_LABELS[] = {"", "OK", "Cancel", "Abort", "Retry",
    "Ignore", "Yes", "No", "Help", "Enter"};

const char *AnswerLabel(ULONG id)
{
    for (const AnswerName &a : ANSWER_NAMES) {
        if (a.id == id) {
            return a.name;
        }
    }
    return "?";
}

// Matches without regard to case, so "YES" and "yes" both give MBID_YES. An unknown word gives 0.
ULONG ParseAnswer(const std::string &word)
{
    for (const AnswerName &a : ANSWER_NAMES) {
        if (strcasecmp(word.c_str(), a.name) == 0) {
            return a.id;
        }
    }
    return 0;
}

/* The setting's answers; read again whenever its value changes. */
struct SettingAnswers {
    std::mutex lock;
    std::string value;
    std::deque<std::string> words;
};

// Allocated once and never deleted, so a message box raised while static objects are being
// destroyed at exit still finds its lock and list.
SettingAnswers &Setting()
{
    static SettingAnswers *s = new SettingAnswers;
    return *s;
}

// Blanks around a word are trimmed and empty entries dropped: " yes, ,no" gives "yes" and "no".
// For an all-blank entry the first erase removes everything, and the second then gets npos + 1,
// which is 0, and is harmless on the empty string.
void SplitAnswers(const std::string &all, std::deque<std::string> &out)
{
    out.clear();
    size_t start = 0;
    while (start < all.size()) {
        size_t comma = all.find(',', start);
        if (comma == std::string::npos) {
            comma = all.size();
        }
        std::string w = all.substr(start, comma - start);
        w.erase(0, w.find_first_not_of(" \t"));
        w.erase(w.find_last_not_of(" \t") + 1);
        if (!w.empty()) {
            out.push_back(w);
        }
        start = comma + 1;
    }
}

// Each call uses up one word. The list is rebuilt only when the text of the setting differs from
// the last one seen, so after "yes,no" has served two boxes a third gets "", and setting the same
// text again does not restart it.
std::string TakeSettingAnswer()
{
    SettingAnswers &s = Setting();
    std::lock_guard<std::mutex> guard(s.lock);
    const char *v = getenv("OS2_MSGBOX_ANSWER");
    std::string value = v ? v : "";
    if (value != s.value) {
        s.value = value;
        SplitAnswers(value, s.words);
    }
    if (s.words.empty()) {
        return "";
    }
    std::string w = s.words.front();
    s.words.pop_front();
    return w;
}

// Help belongs to no set because MB_HELP adds it to any of them. It passes here unconditionally,
// and QueuedAnswer checks the flag itself.
bool HasButton(const ButtonSet &set, ULONG id)
{
    return std::find(set.buttons.begin(), set.buttons.end(), id)
        != set.buttons.end() || id == MBID_HELP;
}

/* A queued answer for this box, or 0. */
ULONG QueuedAnswer(const ButtonSet &set, ULONG flStyle, std::string &note)
{
    ULONG answer = TakeQueuedAnswer();
    std::string from = "test control";
    // The setting is consulted only when the test control has nothing, so its next word is kept
    // for a later box.
    if (!answer) {
        std::string word = TakeSettingAnswer();
        if (!word.empty()) {
            answer = ParseAnswer(word);
            from = "OS2_MSGBOX_ANSWER";
            if (!answer) {
                note = "unknown answer \"" + word + "\" in OS2_MSGBOX_ANSWER";
            }
        }
    }
    // An answer the box cannot give is turned into 0 with a note. It has already been taken from
    // its queue, so the next box gets the following one, and a rejected test control answer does
    // not fall back to the setting.
    if (answer && (answer == MBID_HELP ? !(flStyle & MB_HELP)
                                       : !HasButton(set, answer))) {
        note = std::string("answer \"") + AnswerLabel(answer) + "\" from "
            + from + " is not a button of this box";
        answer = 0;
    }
    return answer;
}

// The whole block is built in one string and written by a single fputs, which keeps its lines
// together. Null title or text counts as empty.
void WriteBlock(PCSZ title, PCSZ text, ULONG flStyle, const ButtonSet &set,
    ULONG answer, const std::string &note)
{
    std::string out = "+--- message box: ";
    out += title ? title : "";
    out += "\n";
    std::string body = text ? text : "";
    size_t start = 0;
    // Runs at least once, so an empty text still yields one "| " line, and a text ending in a
    // newline yields a blank last line.
    for (;;) {
        size_t nl = body.find('\n', start);
        out += "| " + body.substr(start, nl == std::string::npos
                ? std::string::npos : nl - start) + "\n";
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    out += "| buttons:";
    for (ULONG b : set.buttons) {
        out += std::string(" ") + AnswerLabel(b);
    }
    if (flStyle & MB_HELP) {
        out += " help";
    }
    char style[32];
    snprintf(style, sizeof style, "0x%04x", unsigned(flStyle));
    out += std::string("  style: ") + style + "\n";
    if (!note.empty()) {
        out += "| note: " + note + "\n";
    }
    out += std::string("+--- answer: ") + AnswerLabel(answer) + "\n";
    fputs(out.c_str(), stderr);
    fflush(stderr);
}

/* ---- The box on the desktop. */

constexpr LONG MARGIN = 12;
constexpr LONG BUTTON_HEIGHT = 26;
constexpr LONG BUTTON_GAP = 8;

// Shared between ShowBox, on whose stack it lives, and BoxProc, which reaches it through the
// client's QWL_USER pointer. A nonzero result is the signal that ends ShowBox's loop.
struct BoxState {
    std::vector<std::string> lines;
    std::vector<ULONG> buttons;
    // An index into buttons, not an MBID. buttonRects runs parallel to buttons.
    size_t defaultButton = 0;
    std::vector<RECTL> buttonRects; /* client coordinates */
    LONG lineHeight = 16;
    // What Escape and closing the window answer; 0 when the set offers no such button.
    ULONG cancelAnswer = 0;
    ULONG result = 0;
};

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos) {
            return lines;
        }
        start = nl + 1;
    }
}

MRESULT EXPENTRY BoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    auto *box = static_cast<BoxState *>(WinQueryWindowPtr(hwnd, QWL_USER));
    // The pointer is null while the window is being created and again once ShowBox has cleared it,
    // so messages at those times must not touch the box.
    if (!box) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case WM_PAINT: {
        RECTL r;
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        // Switches the space to RGB mode, so that the colour arguments below are read as RGB
        // values and not as colour indexes.
        GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, SysColor(SYSCLR_DIALOGBACKGROUND));
        // Window coordinates grow upwards, so the text starts below the top edge and y goes down
        // by one line height at a time.
        LONG y = r.yTop - MARGIN;
        for (const std::string &line : box->lines) {
            DrawText(hps, line, RECTL{MARGIN, y - box->lineHeight, r.xRight - MARGIN, y},
                SysColor(SYSCLR_WINDOWTEXT), Align::LEFT);
            y -= box->lineHeight;
        }
        for (size_t i = 0; i < box->buttons.size(); i++) {
            PaintRaisedButton(hps, box->buttonRects[i], BUTTON_LABELS[box->buttons[i]],
                i == box->defaultButton ? ButtonKind::DEFAULT : ButtonKind::PLAIN);
        }
        WinEndPaint(hps);
        return 0;
    }
    case WM_BUTTON1DOWN: {
        // The position comes as two packed 16-bit halves; the SHORT casts keep the sign of a
        // negative coordinate.
        POINTL p = {SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
        for (size_t i = 0; i < box->buttons.size(); i++) {
            if (RectContains(box->buttonRects[i], p.x, p.y)) {
                box->result = box->buttons[i];
            }
        }
        return MRFROMLONG(TRUE);
    }
    case WM_CHAR: {
        USHORT kc = SHORT1FROMMP(mp1);
        USHORT vk = SHORT2FROMMP(mp2);
        // Releases are swallowed, so that one keystroke does not act twice.
        if (kc & KC_KEYUP) {
            return MRFROMLONG(TRUE);
        }
        if (vk == VK_NEWLINE || vk == VK_ENTER || vk == VK_SPACE) {
            box->result = box->buttons[box->defaultButton];
        } else if (vk == VK_ESC && box->cancelAnswer) {
            box->result = box->cancelAnswer;
        } else if (vk == VK_TAB || vk == VK_RIGHT || vk == VK_LEFT) {
            size_t n = box->buttons.size();
            // The index is unsigned, so n is added before subtracting 1. With three buttons and
            // index 0, Left gives (0 + 3 - 1) % 3 = 2, the last button.
            box->defaultButton = vk == VK_LEFT ? (box->defaultButton + n - 1) % n
                                               : (box->defaultButton + 1) % n;
            WinInvalidateRect(hwnd, nullptr, FALSE);
        }
        return MRFROMLONG(TRUE);
    }
    case WM_CLOSE:
        // Only records an answer and leaves the window alone; ShowBox destroys it after its loop.
        // Abort/Retry/Ignore has no cancel answer, so closing it takes the button that is the
        // default at that moment.
        box->result = box->cancelAnswer ? box->cancelAnswer
                                        : box->buttons[box->defaultButton];
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

/* Lays the box out: text lines above a centred row of buttons. */
SIZEL LayOut(BoxState &box, ULONG flStyle, const ButtonSet &set)
{
    box.buttons = set.buttons;
    if (flStyle & MB_HELP) {
        box.buttons.push_back(MBID_HELP);
    }
    size_t wanted = (flStyle & MB_DEFBUTTON3) ? 2 : (flStyle & MB_DEFBUTTON2) ? 1 : 0;
    // Clamped because the flag may ask for more buttons than there are: MB_OK with MB_DEFBUTTON3
    // gives min(2, 0) = 0.
    box.defaultButton = std::min(wanted, box.buttons.size() - 1);
    for (ULONG b : set.buttons) {
        // No stands for cancel only in the two-button set. The count comes from set.buttons, so an
        // added Help button does not turn Yes/No into a three-button box.
        if (b == MBID_CANCEL || (b == MBID_NO && set.buttons.size() == 2)) {
            box.cancelAnswer = b;
        }
    }
    HPS hps = WinGetPS(HWND_DESKTOP);
    FONTMETRICS fm = {};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    box.lineHeight = std::max<LONG>(fm.lMaxBaselineExt, 12);
    LONG textWidth = 0;
    for (const std::string &line : box.lines) {
        textWidth = std::max(textWidth, TextWidth(hps, line));
    }
    std::vector<LONG> widths;
    LONG row = 0;
    for (ULONG b : box.buttons) {
        widths.push_back(std::max<LONG>(72, TextWidth(hps, BUTTON_LABELS[b]) + 16));
        row += widths.back() + BUTTON_GAP;
    }
    row -= BUTTON_GAP;
    WinReleasePS(hps);
    // Two buttons at the minimum width give row = 72 + 8 + 72 = 152, then cx = 152 + 24 = 176 if
    // the text is narrower, raised to 200. The first button starts at (200 - 152) / 2 = 24 and the
    // second at 104.
    LONG cx = std::max(textWidth, row) + 2 * MARGIN;
    cx = std::max<LONG>(cx, 200);
    // Three margins: above the text, between text and buttons, and below the buttons.
    LONG cy = 3 * MARGIN + LONG(box.lines.size()) * box.lineHeight + BUTTON_HEIGHT;
    LONG x = (cx - row) / 2;
    for (LONG w : widths) {
        box.buttonRects.push_back(RECTL{x, MARGIN, x + w, MARGIN + BUTTON_HEIGHT});
        x += w + BUTTON_GAP;
    }
    return SIZEL{cx, cy};
}

/* The top-level window whose input the box holds off. */
Window *OwnerFrame(HWND owner)
{
    // Climbs to the ancestor that sits directly on the desktop. A chain that does not end there
    // gives null, and ShowBox then disables nothing.
    Window *w = LookUpQuietly(owner);
    while (w && w->parent && w->parent != Desktop()) {
        w = w->parent;
    }
    return (w && w->parent == Desktop()) ? w : nullptr;
}

ULONG ShowBox(PCSZ text, PCSZ title, HWND owner, ULONG flStyle,
    const ButtonSet &set, ULONG queued)
{
    static bool registered = false;
    if (!registered) {
        RegisterClassRecord("#msgbox", BoxProc, CS_SAVEBITS, 8);
        registered = true;
    }
    BoxState box;
    box.lines = SplitLines(text ? text : "");
    SIZEL size = LayOut(box, flStyle, set);
    // LayOut returns the client size; the dialog border on both sides and the title bar are added
    // to get the frame size.
    LONG border = 2 * SysValue(SV_CXDLGFRAME);
    size.cx += border;
    size.cy += border + SysValue(SV_CYTITLEBAR);
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    HWND client;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "#msgbox",
        title ? title : "", 0, 0, 0, &client);
    if (!frame) {
        return 0;
    }
    // Must come before the frame is shown, since BoxProc paints nothing of its own without the
    // pointer.
    WinSetWindowPtr(client, QWL_USER, &box);
    WinSetOwner(frame, owner);
    SIZEL screen = ScreenSize();
    Window *ownerFrame = OwnerFrame(owner);
    // Remembers whether this box did the disabling. A second box for an already disabled owner
    // must leave it disabled when it closes.
    bool disabled = ownerFrame && !(ownerFrame->style & WS_DISABLED);
    if (disabled) {
        WinEnableWindow(ownerFrame->hwnd, FALSE);
    }
    HWND previousFocus = WinQueryFocus(HWND_DESKTOP);
    WinSetWindowPos(frame, HWND_TOP, (screen.cx - size.cx) / 2,
        (screen.cy - size.cy) / 2, size.cx, size.cy,
        SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE);
    WinSetFocus(HWND_DESKTOP, client);
    WinUpdateWindow(frame);
    // Set after the window is shown and painted, so a box with a queued answer still appears, but
    // the loop is skipped and it closes at once.
    box.result = queued;
    QMSG q;
    bool quit = false;
    // WinGetMsg has no window filter, so the thread's other windows go on being served. The loop
    // also ends if one of those messages destroys the box.
    while (!box.result && WinIsWindow(0, client)) {
        if (!WinGetMsg(0, &q, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(0, &q);
    }
    ULONG answer = box.result;
    if (WinIsWindow(0, client)) {
        // Detaches the stack object first, because WinDestroyWindow still sends messages to
        // BoxProc.
        WinSetWindowPtr(client, QWL_USER, nullptr);
    }
    if (disabled && LookUpQuietly(ownerFrame->hwnd)) {
        WinEnableWindow(ownerFrame->hwnd, TRUE);
    }
    WinDestroyWindow(frame);
    if (previousFocus && WinIsWindow(0, previousFocus)) {
        WinSetFocus(HWND_DESKTOP, previousFocus);
    }
    if (quit) {
        /* The loop that owns WM_QUIT gets it back. */
        WinPostMsg(0, WM_QUIT, MPVOID, MPVOID);
        return MBID_ERROR;
    }
    return answer ? answer : set.safeDefault;
}

} // namespace

ULONG RunMessageBox(PCSZ text, PCSZ title, HWND owner, ULONG idWindow,
    ULONG flStyle)
{
    const ButtonSet *set = nullptr;
    for (const ButtonSet &s : BUTTON_SETS) {
        // Only the low four bits select the buttons: 0x0104 gives 4, MB_YESNO, with the second
        // button as default. A value matching no row, such as 9, fails with PMERR_INVALID_FLAG.
        if (s.style == (flStyle & 0x000f)) {
            set = &s;
        }
    }
    if (!set) {
        return Fail(PMERR_INVALID_FLAG, ULONG(MBID_ERROR));
    }
    std::string note;
    ULONG answer = QueuedAnswer(*set, flStyle, note);
    // The window needs a message loop, so a thread without a queue gets the text block even when a
    // display is active.
    if (os2host::DisplayActive() && CurrentQueue()) {
        answer = ShowBox(text, title, owner, flStyle, *set, answer);
        // 0 means the frame could not be created. A box ended by WM_QUIT returns MBID_ERROR, which
        // is nonzero, and is logged like an answer.
        if (!answer) {
            return Fail(PMERR_INVALID_PARAMETERS, ULONG(MBID_ERROR));
        }
    } else {
        if (!answer) {
            answer = set->safeDefault;
        }
        WriteBlock(title, text, flStyle, *set, answer, note);
    }
    OS2TESTMSGBOX box = {};
    box.flStyle = flStyle;
    box.idWindow = idWindow;
    box.idAnswer = answer;
    snprintf(box.szTitle, sizeof box.szTitle, "%s", title ? title : "");
    snprintf(box.szText, sizeof box.szText, "%s", text ? text : "");
    LogMessageBox(box);
    return answer;
}

} // namespace os2win

using namespace os2win;

OS2_EXTERN_C_BEGIN

ULONG OS2API WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText,
    PCSZ pszCaption, ULONG idWindow, ULONG flStyle)
{
    // The parent is only checked; the box is placed on the desktop whatever it is. 0 is accepted
    // for both parent and owner.
    if (hwndParent && hwndParent != HWND_DESKTOP && !LookUp(hwndParent)) {
        return MBID_ERROR;
    }
    if (hwndOwner && !LookUp(hwndOwner)) {
        return MBID_ERROR;
    }
    return RunMessageBox(pszText, pszCaption, hwndOwner, idWindow, flStyle);
}

OS2_EXTERN_C_END
