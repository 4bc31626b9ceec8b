/*
 * tkOS2Key.cpp --
 *
 *	Key names: the X keysym names that Tk's bindings and the script
 *	library use, from Tk's own table of them, and single characters.
 *	Then the keyboard hooks of generic Tk.  Key events do not reach Tk
 *	yet (the window procedures translate no key messages until the
 *	keyboard mapping is in place), so the hooks answer for events that
 *	carry no key.
 */

#include "tkOS2Port.h"

#include <string>
#include <unordered_map>

namespace {

struct KeysymName {
    const char *name;
    KeySym value;
};

const KeysymName keysymNames[] = {
#include "ks_names.h"
};

struct KeysymTables {
    std::unordered_map<std::string, KeySym> byName;
    std::unordered_map<KeySym, const char *> byValue;
    std::unordered_map<KeySym, std::string> unicodeNames;
};

KeysymTables &
Tables()
{
    static KeysymTables *tables = [] {
	KeysymTables *t = new KeysymTables;
	for (const KeysymName &k : keysymNames) {
	    t->byName.emplace(k.name, k.value);
	    t->byValue.emplace(k.value, k.name);
	}
	return t;
    }();
    return *tables;
}

/*
 * A hexadecimal number of at most maxDigits digits filling the text.
 */

bool
ParseHex(
    const char *text,
    size_t maxDigits,
    unsigned long *valuePtr)
{
    size_t n = strlen(text);
    char *end;

    if (n == 0 || n > maxDigits || !isxdigit((unsigned char) text[0])) {
	return false;
    }
    *valuePtr = strtoul(text, &end, 16);
    return *end == '\0';
}

KeySym
CharacterKeysym(
    unsigned long ch)
{
    if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF)) {
	return ch;
    }
    return 0x1000000 + ch;
}

} // namespace

/*
 *----------------------------------------------------------------------
 *
 * XStringToKeysym --
 *
 *	A keysym by its X name, by "U" and its Unicode value in hexadecimal,
 *	by "0x" and its value, or by the one character it stands for.
 *
 *----------------------------------------------------------------------
 */

KeySym
XStringToKeysym(
    const char *string)
{
    KeysymTables &t = Tables();
    auto it = t.byName.find(string);
    unsigned long value;
    Tcl_UniChar ch;

    if (it != t.byName.end()) {
	return it->second;
    }
    if (string[0] == 'U' && ParseHex(string + 1, 6, &value)
	    && value <= 0x10FFFF) {
	return CharacterKeysym(value);
    }
    if (string[0] == '0' && string[1] == 'x' && ParseHex(string + 2, 8,
	    &value)) {
	return value;
    }
    if (string[0] != '\0' && string[Tcl_UtfToUniChar(string, &ch)] == '\0'
	    && ch >= 0x20) {
	return CharacterKeysym(ch);
    }
    return NoSymbol;
}

/*
 * The first name of the table for a keysym, or "U" and the hexadecimal
 * value of a Unicode keysym; NULL for any other value.
 */

char *
XKeysymToString(
    KeySym keysym)
{
    KeysymTables &t = Tables();
    auto it = t.byValue.find(keysym);

    if (it != t.byValue.end()) {
	return (char *) it->second;
    }
    if (keysym >= 0x1000100 && keysym <= 0x110FFFF) {
	auto named = t.unicodeNames.find(keysym);

	if (named == t.unicodeNames.end()) {
	    char buffer[16];

	    snprintf(buffer, sizeof(buffer), "U%04lX", keysym - 0x1000000);
	    named = t.unicodeNames.emplace(keysym, buffer).first;
	}
	return (char *) named->second.c_str();
    }
    return NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * The keyboard hooks.
 *
 *----------------------------------------------------------------------
 */

/*
 * No modifier keys are named yet: Lock means nothing, and Alt patterns
 * match Tk's own Alt bit.
 */

void
TkpInitKeymapInfo(
    TkDisplay *dispPtr)
{
    dispPtr->bindInfoStale = 0;
    dispPtr->lockUsage = TkDisplay::LU_IGNORE;
    dispPtr->modeModMask = 0;
    dispPtr->metaModMask = 0;
    dispPtr->altModMask = 0;
    if (dispPtr->modKeyCodes != NULL) {
	ckfree(dispPtr->modKeyCodes);
    }
    dispPtr->modKeyCodes = NULL;
    dispPtr->numModKeyCodes = 0;
}

/*
 * A key event's keysym as the event carries it: the ones that "event
 * generate" makes.
 */

KeySym
TkpGetKeySym(
    TkDisplay *dispPtr,
    XEvent *eventPtr)
{
    return ((TkKeyEvent *) eventPtr)->keysym;
}

/*
 * The characters of a key event: none until key messages are translated.
 */

const char *
TkpGetString(
    TkWindow *winPtr,
    XEvent *eventPtr,
    Tcl_DString *dsPtr)
{
    Tcl_DStringSetLength(dsPtr, 0);
    return Tcl_DStringValue(dsPtr);
}

/*
 * "event generate" of a key: the keysym travels with the event.
 */

void
TkpSetKeycodeAndState(
    Tk_Window tkwin,
    KeySym keySym,
    XEvent *eventPtr)
{
    eventPtr->xkey.keycode = 0;
    ((TkKeyEvent *) eventPtr)->keysym = keySym;
}

/*
 * PM's text cursor is never used by Tk's windows.
 */

void
Tk_SetCaretPos(
    Tk_Window tkwin,
    int x,
    int y,
    int height)
{
}
