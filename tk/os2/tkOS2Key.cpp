/*
 * tkOS2Key.cpp --
 *
 *	The keyboard: key names (the X keysym names that Tk's bindings and
 *	the script library use, from Tk's own table of them, and single
 *	characters), the keymap from PM's virtual keys to keysyms, the
 *	characters of a key event, the modifier map, and the keyboard hooks
 *	of generic Tk.  The key events themselves come from TranslateEvent:
 *	their keycode is a virtual key, or the character of a Ctrl or Alt
 *	combination, and their characters are in code page 850.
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
 * keymap --
 *
 *	PM's virtual keys and their keysyms, ended by a row of zeros.
 *
 *----------------------------------------------------------------------
 */

typedef struct Keys {
    unsigned int keycode;
    KeySym keysym;
} Keys;

static const Keys keymap[] = {
    {VK_BREAK, XK_Cancel}, {VK_BACKSPACE, XK_BackSpace}, {VK_TAB, XK_Tab},
    {VK_CLEAR, XK_Clear}, {VK_NEWLINE, XK_Return}, {VK_ENTER, XK_Return},
    {VK_SHIFT, XK_Shift_L}, {VK_CTRL, XK_Control_L}, {VK_ALT, XK_Alt_L},
    {VK_ALTGRAF, XK_Alt_R}, {VK_PAUSE, XK_Pause},
    {VK_CAPSLOCK, XK_Caps_Lock}, {VK_ESC, XK_Escape}, {VK_SPACE, XK_space},
    {VK_PAGEUP, XK_Prior}, {VK_PAGEDOWN, XK_Next}, {VK_END, XK_End},
    {VK_HOME, XK_Home}, {VK_LEFT, XK_Left}, {VK_UP, XK_Up},
    {VK_RIGHT, XK_Right}, {VK_DOWN, XK_Down}, {VK_PRINTSCRN, XK_Print},
    {VK_INSERT, XK_Insert}, {VK_DELETE, XK_Delete},
    {VK_F1, XK_F1}, {VK_F2, XK_F2}, {VK_F3, XK_F3}, {VK_F4, XK_F4},
    {VK_F5, XK_F5}, {VK_F6, XK_F6}, {VK_F7, XK_F7}, {VK_F8, XK_F8},
    {VK_F9, XK_F9}, {VK_F10, XK_F10}, {VK_F11, XK_F11}, {VK_F12, XK_F12},
    {VK_F13, XK_F13}, {VK_F14, XK_F14}, {VK_F15, XK_F15}, {VK_F16, XK_F16},
    {VK_F17, XK_F17}, {VK_F18, XK_F18}, {VK_F19, XK_F19}, {VK_F20, XK_F20},
    {VK_F21, XK_F21}, {VK_F22, XK_F22}, {VK_F23, XK_F23}, {VK_F24, XK_F24},
    {VK_NUMLOCK, XK_Num_Lock}, {VK_SCRLLOCK, XK_Scroll_Lock},
    {0, 0}
};

static KeySym
KeymapKeysym(
    unsigned int keycode)
{
    for (const Keys *k = keymap; k->keycode != 0; k++) {
	if (k->keycode == keycode) {
	    return k->keysym;
	}
    }
    return NoSymbol;
}

static unsigned int
KeymapKeycode(
    KeySym keysym)
{
    for (const Keys *k = keymap; k->keycode != 0; k++) {
	if (k->keysym == keysym) {
	    return k->keycode;
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XLookupString --
 *
 *	The characters PM translated for a key event, at most the buffer's
 *	size, without a terminating NUL.
 *
 *----------------------------------------------------------------------
 */

int
XLookupString(
    XKeyEvent *eventPtr,
    char *buffer,
    int size,
    KeySym *keysymPtr,
    XComposeStatus *statusPtr)
{
    TkOS2KeyEvent *kePtr = (TkOS2KeyEvent *) eventPtr;
    int n;

    if (kePtr->nchars <= 0 || buffer == NULL) {
	return 0;
    }
    n = kePtr->nchars < size ? kePtr->nchars : size;
    if (n <= 0) {
	return 0;
    }
    memcpy(buffer, kePtr->trans_chars, n);
    if (keysymPtr != NULL) {
	*keysymPtr = NoSymbol;
    }
    return n;
}

/*
 *----------------------------------------------------------------------
 *
 * XKeycodeToKeysym, XKeysymToKeycode --
 *
 *	Character codes are their own keysyms; other codes are looked up in
 *	the keymap.  The index has no effect.
 *
 *----------------------------------------------------------------------
 */

KeySym
XKeycodeToKeysym(
    Display *display,
    KeyCode keycode,
    int index)
{
    if (keycode >= 0x21 && keycode <= 0xFE) {
	return keycode;
    }
    return KeymapKeysym(keycode);
}

KeyCode
XKeysymToKeycode(
    Display *display,
    KeySym keysym)
{
    if (keysym >= 0x20 && (keysym & 0xFFFF) != 0xFFFF) {
	return (KeyCode) (keysym & 0xFF);
    }
    return (KeyCode) KeymapKeycode(keysym);
}

/*
 *----------------------------------------------------------------------
 *
 * XGetModifierMapping, XFreeModifiermap --
 *
 *	One key per modifier, in X's order: Shift, Caps Lock, Ctrl, Num
 *	Lock, F10 (PM's menu key), Scroll Lock, none, none.  Alt is Tk's Alt
 *	bit and has no entry.
 *
 *----------------------------------------------------------------------
 */

XModifierKeymap *
XGetModifierMapping(
    Display *display)
{
    static const KeyCode codes[8] = {
	VK_SHIFT, VK_CAPSLOCK, VK_CTRL, VK_NUMLOCK, VK_F10, VK_SCRLLOCK, 0, 0
    };
    XModifierKeymap *map = (XModifierKeymap *) malloc(sizeof(XModifierKeymap));

    if (map == NULL) {
	return NULL;
    }
    map->modifiermap = (KeyCode *) malloc(sizeof(codes));
    if (map->modifiermap == NULL) {
	free(map);
	return NULL;
    }
    map->max_keypermod = 1;
    memcpy(map->modifiermap, codes, sizeof(codes));
    return map;
}

int
XFreeModifiermap(
    XModifierKeymap *map)
{
    if (map != NULL) {
	free(map->modifiermap);
	free(map);
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * Code page 850, the characters of PM's key messages, to Unicode (by
 * Latin-1 when Tcl has no encoding of it).
 *
 *----------------------------------------------------------------------
 */

static Tcl_Encoding
KeyEncoding(void)
{
    static Tcl_Encoding encoding;

    if (encoding == NULL) {
	encoding = Tcl_GetEncoding(NULL, "cp850");
	if (encoding == NULL) {
	    encoding = Tcl_GetEncoding(NULL, "iso8859-1");
	}
    }
    return encoding;
}

static int
Cp850ToUnicode(
    unsigned char byte)
{
    Tcl_DString ds;
    Tcl_UniChar ch = 0;
    char c = (char) byte;

    if (byte < 0x80) {
	return byte;
    }
    Tcl_ExternalToUtfDString(KeyEncoding(), &c, 1, &ds);
    Tcl_UtfToUniChar(Tcl_DStringValue(&ds), &ch);
    Tcl_DStringFree(&ds);
    return ch;
}

/*
 * The character a keysym types, or 0: Latin-1 and Unicode keysyms, and
 * the keys that type control characters.
 */

static int
KeysymCharacter(
    KeySym keysym)
{
    static const struct {
	KeySym keysym;
	int character;
    } controls[] = {
	{XK_BackSpace, '\b'}, {XK_Tab, '\t'}, {XK_Return, '\r'},
	{XK_KP_Enter, '\r'}, {XK_Escape, 0x1B}, {XK_Delete, 0x7F},
    };

    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
	return (int) keysym;
    }
    if (keysym >= 0x1000020 && keysym <= 0x110FFFF) {
	return (int) (keysym - 0x1000000);
    }
    for (const auto &c : controls) {
	if (c.keysym == keysym) {
	    return c.character;
	}
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetKeySym --
 *
 *	The keysym of a key event: the one "event generate" gave it; else a
 *	virtual key's from the keymap (so F2 to F24 and Clear are told apart
 *	from the characters that share their codes); else the character's,
 *	the keycode of a Ctrl or Alt combination or the character the
 *	message carried.  Kept in the event once found.
 *
 *----------------------------------------------------------------------
 */

KeySym
TkpGetKeySym(
    TkDisplay *dispPtr,
    XEvent *eventPtr)
{
    TkOS2KeyEvent *kePtr = (TkOS2KeyEvent *) eventPtr;
    unsigned int keycode = eventPtr->xkey.keycode;
    KeySym keysym = NoSymbol;
    int character = 0;

    if (kePtr->key.keysym != NoSymbol) {
	return kePtr->key.keysym;
    }
    if (eventPtr->type != KeyPress && eventPtr->type != KeyRelease) {
	return NoSymbol;
    }
    if (dispPtr != NULL && dispPtr->bindInfoStale) {
	TkpInitKeymapInfo(dispPtr);
    }
    if (kePtr->isVirtual) {
	keysym = (keycode == VK_BACKTAB) ? XK_Tab : KeymapKeysym(keycode);
    } else if (keycode != 0) {
	character = Cp850ToUnicode((unsigned char) keycode);
    }
    if (keysym == NoSymbol && character == 0) {
	character = kePtr->nchars > 0
		? Cp850ToUnicode((unsigned char) kePtr->trans_chars[0])
		: Cp850ToUnicode(kePtr->character);
    }
    if (keysym == NoSymbol && character >= 0x20) {
	keysym = CharacterKeysym(character);
    }
    kePtr->key.keysym = keysym;
    return keysym;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetString --
 *
 *	The characters of a key event in UTF-8, for "%A": what PM
 *	translated, from code page 850; for a generated event, the
 *	character of its keysym.  Kept in the event, which Tk frees.
 *
 *----------------------------------------------------------------------
 */

const char *
TkpGetString(
    TkWindow *winPtr,
    XEvent *eventPtr,
    Tcl_DString *dsPtr)
{
    TkOS2KeyEvent *kePtr = (TkOS2KeyEvent *) eventPtr;
    char buffer[4];
    int n;

    Tcl_DStringSetLength(dsPtr, 0);
    if (kePtr->key.charValuePtr != NULL) {
	Tcl_DStringAppend(dsPtr, kePtr->key.charValuePtr,
		kePtr->key.charValueLen);
	return Tcl_DStringValue(dsPtr);
    }
    n = XLookupString(&eventPtr->xkey, buffer, sizeof(buffer), NULL, NULL);
    if (n > 0) {
	Tcl_DString external;

	Tcl_ExternalToUtfDString(KeyEncoding(), buffer, n, &external);
	Tcl_DStringAppend(dsPtr, Tcl_DStringValue(&external),
		Tcl_DStringLength(&external));
	Tcl_DStringFree(&external);
    } else if (kePtr->generated && eventPtr->type == KeyPress) {
	int character = KeysymCharacter(kePtr->key.keysym);

	if (character != 0) {
	    char utf[TCL_UTF_MAX + 1];

	    Tcl_DStringAppend(dsPtr, utf, Tcl_UniCharToUtf(character, utf));
	}
    }
    kePtr->key.charValueLen = Tcl_DStringLength(dsPtr);
    kePtr->key.charValuePtr = (char *) ckalloc(kePtr->key.charValueLen + 1);
    memcpy(kePtr->key.charValuePtr, Tcl_DStringValue(dsPtr),
	    kePtr->key.charValueLen + 1);
    return Tcl_DStringValue(dsPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpInitKeymapInfo --
 *
 *	What Tk's bindings need of the modifier map: Lock is Caps Lock, the
 *	keys that are modifiers, and no Meta, Alt or mode-switch modifier
 *	(Alt patterns match Tk's own Alt bit).
 *
 *----------------------------------------------------------------------
 */

void
TkpInitKeymapInfo(
    TkDisplay *dispPtr)
{
    XModifierKeymap *map = XGetModifierMapping(dispPtr->display);
    int count;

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
    if (map == NULL) {
	return;
    }
    count = 8 * map->max_keypermod;
    for (int i = 0; i < map->max_keypermod; i++) {
	KeyCode code = map->modifiermap[LockMapIndex * map->max_keypermod + i];

	if (code != 0 && KeymapKeysym(code) == XK_Caps_Lock) {
	    dispPtr->lockUsage = TkDisplay::LU_CAPS;
	}
    }
    dispPtr->modKeyCodes = (KeyCode *) ckalloc(count * sizeof(KeyCode));
    for (int i = 0; i < count; i++) {
	KeyCode code = map->modifiermap[i];
	int seen = 0;

	for (int j = 0; j < dispPtr->numModKeyCodes; j++) {
	    seen |= dispPtr->modKeyCodes[j] == code;
	}
	if (code != 0 && !seen) {
	    dispPtr->modKeyCodes[dispPtr->numModKeyCodes++] = code;
	}
    }
    XFreeModifiermap(map);
}

/*
 *----------------------------------------------------------------------
 *
 * TkpSetKeycodeAndState --
 *
 *	"event generate" of a key: the keysym travels with the event, the
 *	keycode is the key PM would report (a virtual key, or the
 *	character), and a capital letter comes with Shift.
 *
 *----------------------------------------------------------------------
 */

void
TkpSetKeycodeAndState(
    Tk_Window tkwin,
    KeySym keySym,
    XEvent *eventPtr)
{
    TkOS2KeyEvent *kePtr = (TkOS2KeyEvent *) eventPtr;
    unsigned int vk = KeymapKeycode(keySym);

    kePtr->key.keysym = keySym;
    kePtr->generated = 1;
    kePtr->nchars = 0;
    kePtr->isVirtual = vk != 0;
    eventPtr->xkey.keycode = vk != 0 ? vk : XKeysymToKeycode(NULL, keySym);
    if (keySym >= 'A' && keySym <= 'Z') {
	eventPtr->xkey.state |= ShiftMask;
    }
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
