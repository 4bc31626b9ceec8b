/*
 * msgbox.cpp --
 *
 *	WinMessageBox.  Without a display the box is written to standard
 *	error as one block and answered from the test control's queue, then
 *	from the OS2_MSGBOX_ANSWER setting (a comma-separated list such as
 *	"yes,no,ok", one answer per box), and otherwise by the box's safe
 *	default: OK where there is an OK button, No for a yes/no question.
 */

#include "winint.h"
#include "testctl.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os2win {

namespace {

// Answers a message box without a user. WinMessageBox checks the window handles,
// HeadlessMessageBox picks a button set from the style, ChooseAnswer settles on an answer that set
// allows, and WriteBlock prints the box before it is logged and the answer returned. The button
// and name tables are constant, while the words still unused from the setting are shared by all
// callers under a lock.
struct ButtonSet {
    ULONG style;
    std::vector<ULONG> buttons;
    ULONG safeDefault;
};

const ButtonSet kButtonSets[] = {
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

// One table serves both directions: ParseAnswer reads these names and AnswerLabel prints them, as
// answers and as button labels.
const AnswerName kAnswerNames[] = {
    {"ok", MBID_OK}, {"cancel", MBID_CANCEL}, {"abort", MBID_ABORT},
    {"retry", MBID_RETRY}, {"ignore", MBID_IGNORE}, {"yes", MBID_YES},
    {"no", MBID_NO}, {"help", MBID_HELP}, {"enter", MBID_ENTER},
};

const char *AnswerLabel(ULONG id)
{
    for (const AnswerName &a : kAnswerNames) {
        if (a.id == id) {
            return a.name;
        }
    }
    return "?";
}

// Ignores case, so "Yes" and "yes" are the same. An unknown word gives 0, which ChooseAnswer
// treats as no answer.
ULONG ParseAnswer(const std::string &word)
{
    for (const AnswerName &a : kAnswerNames) {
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

SettingAnswers &Setting()
{
    static SettingAnswers *s = new SettingAnswers;
    return *s;
}

// Splits at commas, trims blanks and tabs, and drops empty words: "yes, no,,ok" gives yes, no and
// ok.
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
        // For a word of blanks only, the search gives npos and the erase empties it. The next
        // search also gives npos, and npos + 1 wraps to 0, which is still valid on an empty
        // string.
        w.erase(0, w.find_first_not_of(" \t"));
        w.erase(w.find_last_not_of(" \t") + 1);
        if (!w.empty()) {
            out.push_back(w);
        }
        start = comma + 1;
    }
}

std::string TakeSettingAnswer()
{
    // The lock covers both the comparison and the removal, so two threads cannot take the same
    // word.
    SettingAnswers &s = Setting();
    std::lock_guard<std::mutex> guard(s.lock);
    const char *v = getenv("OS2_MSGBOX_ANSWER");
    std::string value = v ? v : "";
    // The list is refilled only when the text differs from the last one seen. After "yes,no" has
    // been used up, setting "yes,no" again yields nothing more; a different value starts a new
    // list.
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

bool HasButton(const ButtonSet &set, ULONG id)
{
    return std::find(set.buttons.begin(), set.buttons.end(), id)
        != set.buttons.end() || id == MBID_HELP;
}

ULONG ChooseAnswer(const ButtonSet &set, ULONG flStyle, std::string &note)
{
    ULONG answer = TakeQueuedAnswer();
    std::string from = "test control";
    // The setting is consulted only when the test control gave nothing, so a queued answer does
    // not use up a word of the setting.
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
    // HasButton accepts help for any set, so help is tested against MB_HELP here instead. A
    // refused answer has already been taken from its source and is not put back; the box falls to
    // its default with a note, without trying the next source.
    if (answer && (answer == MBID_HELP ? !(flStyle & MB_HELP)
                                       : !HasButton(set, answer))) {
        note = std::string("answer \"") + AnswerLabel(answer) + "\" from "
            + from + " is not a button of this box";
        answer = 0;
    }
    return answer ? answer : set.safeDefault;
}

void WriteBlock(PCSZ title, PCSZ text, ULONG flStyle, const ButtonSet &set,
    ULONG answer, const std::string &note)
{
    // The block is built in one string and written with one call, so that output from other
    // threads is less likely to split it.
    std::string out = "+--- message box: ";
    out += title ? title : "";
    out += "\n";
    std::string body = text ? text : "";
    size_t start = 0;
    // Puts the bar before each line of the text. Empty text still gives one bar line, and a
    // trailing newline gives an extra empty one.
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

} // namespace

ULONG HeadlessMessageBox(PCSZ text, PCSZ title, ULONG idWindow, ULONG flStyle)
{
    const ButtonSet *set = nullptr;
    for (const ButtonSet &s : kButtonSets) {
        if (s.style == (flStyle & 0x000f)) {
            set = &s;
        }
    }
    // An unknown button style fails before ChooseAnswer runs, so it uses up no answer and writes
    // no block.
    if (!set) {
        return Fail(PMERR_INVALID_FLAG, ULONG(MBID_ERROR));
    }
    std::string note;
    ULONG answer = ChooseAnswer(*set, flStyle, note);
    WriteBlock(title, text, flStyle, *set, answer, note);
    OS2TESTMSGBOX box = {};
    box.flStyle = flStyle;
    box.idWindow = idWindow;
    box.idAnswer = answer;
    // snprintf cuts a long title or text to the record's fixed size and still ends it with a null;
    // the block on standard error has the full text.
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
    // No parent, or HWND_DESKTOP, passes without a lookup. Any other parent, and any owner that is
    // not 0, must be found, or the box is neither shown nor logged.
    if (hwndParent && hwndParent != HWND_DESKTOP && !LookUp(hwndParent)) {
        return MBID_ERROR;
    }
    if (hwndOwner && !LookUp(hwndOwner)) {
        return MBID_ERROR;
    }
    return HeadlessMessageBox(pszText, pszCaption, idWindow, flStyle);
}

OS2_EXTERN_C_END
