/*
 * os2testpkg.cpp --
 *
 *	The Os2test package: the test control for Tcl scripts.  Loaded only
 *	by tests (load os2test.dll), built against Tcl's stubs so that any of
 *	the system's Tcl libraries can load it.  Commands, in ::os2test:
 *
 *	    move x y			pointer to a desktop position (y up)
 *	    button n down|up		press or release button 1, 2 or 3
 *	    click x y ?n?		move, press and release (button 1)
 *	    drag x1 y1 x2 y2		drag with button 1
 *	    key ?-shift? ?-ctrl? ?-alt? ?-down|-up? name
 *					a key by name (Return, Left, F1 ...)
 *					or a single character; press and
 *					release unless -down or -up
 *	    type text			the keys of a text, in code page 850
 *	    reset			forget held buttons and keys and the
 *					last click
 *	    msgbox answer name		queue a message-box answer (ok, yes ...)
 *	    msgbox log			{title text style answer} per box
 *	    msgbox clear		forget the log and queued answers
 *	    text hwnd			the window's whole text, code page 850
 *					read as the system's characters
 *	    windows ?hwnd?		the children of hwnd (the desktop), top
 *					first: {hwnd class text x y cx cy
 *					visible id}
 *	    switchlist			{hwnd title visibility} per entry
 *	    clipboard			the clipboard's text, rendered if need be
 *	    clipboard set text		text put on the clipboard as another
 *					program puts it (emptied first)
 *	    focus, active, capture	the window handle, or 0
 *	    pointer			the pointer shown: {system id resource
 *					id hotspot {x y} colour 0|1}
 *	    snapshot file ?hwnd?	a PNG of the desktop or of one window
 *	    pel x y			0xRRGGBB at a desktop position
 *	    syscolor index ?rgb?	a PM system colour (SYSCLR_* index) as
 *					0xRRGGBB, set with WinSetSysColors
 *					first when rgb is given
 */

#include "os2.h"
#include "os2test.h"
#include "pmgpi.h"

#include <tcl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct KeyName {
    const char *name;
    ULONG vk;
};

const KeyName kKeyNames[] = {
    {"Return", VK_NEWLINE}, {"Enter", VK_ENTER}, {"Escape", VK_ESC},
    {"Tab", VK_TAB}, {"BackSpace", VK_BACKSPACE}, {"space", VK_SPACE},
    {"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Up", VK_UP}, {"Down", VK_DOWN},
    {"Home", VK_HOME}, {"End", VK_END}, {"Prior", VK_PAGEUP},
    {"Next", VK_PAGEDOWN}, {"Insert", VK_INSERT}, {"Delete", VK_DELETE},
    {"Shift", VK_SHIFT}, {"Control", VK_CTRL}, {"Alt", VK_ALT},
    {"Caps_Lock", VK_CAPSLOCK}, {"Num_Lock", VK_NUMLOCK},
    {"Scroll_Lock", VK_SCRLLOCK}, {"Pause", VK_PAUSE}, {"Break", VK_BREAK},
    {"Print", VK_PRINTSCRN},
};

int Usage(Tcl_Interp *interp, Tcl_Obj *const objv[], const char *args)
{
    Tcl_WrongNumArgs(interp, 1, objv, args);
    return TCL_ERROR;
}

int GetLongs(Tcl_Interp *interp, Tcl_Obj *const objv[], int n, LONG *out)
{
    for (int i = 0; i < n; i++) {
        int v;
        if (Tcl_GetIntFromObj(interp, objv[i], &v) != TCL_OK) {
            return TCL_ERROR;
        }
        out[i] = v;
    }
    return TCL_OK;
}

int GetHandle(Tcl_Interp *interp, Tcl_Obj *obj, HWND *out)
{
    Tcl_WideInt v;
    if (Tcl_GetWideIntFromObj(interp, obj, &v) != TCL_OK) {
        return TCL_ERROR;
    }
    *out = HWND(v);
    return TCL_OK;
}

Tcl_Obj *HandleObj(LHANDLE h)
{
    char buf[32];
    snprintf(buf, sizeof buf, "0x%llx", (unsigned long long)h);
    return Tcl_NewStringObj(buf, -1);
}

int Failed(Tcl_Interp *interp, const char *what)
{
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s failed", what));
    return TCL_ERROR;
}

int MoveCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    LONG p[2];
    if (objc != 3) {
        return Usage(interp, objv, "x y");
    }
    if (GetLongs(interp, objv + 1, 2, p) != TCL_OK) {
        return TCL_ERROR;
    }
    return Os2TestMovePointer(p[0], p[1]) ? TCL_OK : Failed(interp, "move");
}

int ButtonCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const states[] = {"down", "up", nullptr};
    int n, state;
    if (objc != 3) {
        return Usage(interp, objv, "button down|up");
    }
    if (Tcl_GetIntFromObj(interp, objv[1], &n) != TCL_OK
        || Tcl_GetIndexFromObj(interp, objv[2], states, "state", 0, &state) != TCL_OK) {
        return TCL_ERROR;
    }
    return Os2TestButton(ULONG(n), state == 0) ? TCL_OK : Failed(interp, "button");
}

int ClickCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    LONG p[3] = {0, 0, OS2TEST_BUTTON1};
    if (objc != 3 && objc != 4) {
        return Usage(interp, objv, "x y ?button?");
    }
    if (GetLongs(interp, objv + 1, objc - 1, p) != TCL_OK) {
        return TCL_ERROR;
    }
    return Os2TestClick(p[0], p[1], ULONG(p[2])) ? TCL_OK : Failed(interp, "click");
}

int DragCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    LONG p[4];
    if (objc != 5) {
        return Usage(interp, objv, "x1 y1 x2 y2");
    }
    if (GetLongs(interp, objv + 1, 4, p) != TCL_OK) {
        return TCL_ERROR;
    }
    return Os2TestDrag(p[0], p[1], p[2], p[3]) ? TCL_OK : Failed(interp, "drag");
}

int KeyCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    ULONG held = 0;
    bool down = true, up = true;
    int i = 1;
    for (; i < objc - 1; i++) {
        const char *opt = Tcl_GetString(objv[i]);
        if (strcmp(opt, "-shift") == 0) {
            held |= KC_SHIFT;
        } else if (strcmp(opt, "-ctrl") == 0) {
            held |= KC_CTRL;
        } else if (strcmp(opt, "-alt") == 0) {
            held |= KC_ALT;
        } else if (strcmp(opt, "-down") == 0) {
            up = false;
        } else if (strcmp(opt, "-up") == 0) {
            down = false;
        } else {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad option \"%s\"", opt));
            return TCL_ERROR;
        }
    }
    if (i != objc - 1) {
        return Usage(interp, objv, "?-shift? ?-ctrl? ?-alt? ?-down|-up? key");
    }
    const char *name = Tcl_GetString(objv[i]);
    ULONG vk = 0, ch = 0;
    for (const KeyName &k : kKeyNames) {
        if (strcmp(k.name, name) == 0) {
            vk = k.vk;
        }
    }
    int f;
    if (!vk && name[0] == 'F' && sscanf(name + 1, "%d", &f) == 1 && f >= 1 && f <= 24) {
        vk = VK_F1 + ULONG(f - 1);
    }
    if (!vk) {
        if (strlen(name) != 1) {
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("unknown key \"%s\"", name));
            return TCL_ERROR;
        }
        ch = UCHAR(name[0]);
    }
    if ((down && !Os2TestKey(vk, ch, held, TRUE))
        || (up && !Os2TestKey(vk, ch, held, FALSE))) {
        return Failed(interp, "key");
    }
    return TCL_OK;
}

int TypeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        return Usage(interp, objv, "text");
    }
    /* Typed in code page 850, as the keyboard gives it. */
    Tcl_Encoding cp850 = Tcl_GetEncoding(nullptr, "cp850");
    Tcl_DString ds;
    Tcl_UtfToExternalDString(cp850, Tcl_GetString(objv[1]), -1, &ds);
    BOOL typed = Os2TestTypeText(Tcl_DStringValue(&ds));
    Tcl_DStringFree(&ds);
    if (cp850) {
        Tcl_FreeEncoding(cp850);
    }
    return typed ? TCL_OK : Failed(interp, "type");
}

int ResetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        return Usage(interp, objv, "");
    }
    Os2TestResetInput();
    return TCL_OK;
}

int MsgBoxCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const subs[] = {"answer", "log", "clear", nullptr};
    static const char *const answers[] = {"ok", "cancel", "abort", "retry",
        "ignore", "yes", "no", "help", "enter", nullptr};
    int sub;
    if (objc < 2) {
        return Usage(interp, objv, "answer name | log | clear");
    }
    if (Tcl_GetIndexFromObj(interp, objv[1], subs, "subcommand", 0, &sub) != TCL_OK) {
        return TCL_ERROR;
    }
    if (sub == 0) {
        int a;
        if (objc != 3) {
            return Usage(interp, objv, "answer name");
        }
        if (Tcl_GetIndexFromObj(interp, objv[2], answers, "answer", 0, &a) != TCL_OK) {
            return TCL_ERROR;
        }
        return Os2TestQueueMsgBoxAnswer(ULONG(MBID_OK + a)) ? TCL_OK
                                                             : Failed(interp, "msgbox answer");
    }
    if (sub == 2) {
        Os2TestClearMsgBoxLog();
        return TCL_OK;
    }
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    ULONG n = Os2TestMsgBoxCount();
    for (ULONG i = 0; i < n; i++) {
        OS2TESTMSGBOX box;
        if (!Os2TestQueryMsgBox(i, &box)) {
            break;
        }
        Tcl_Obj *item[4] = {Tcl_NewStringObj(box.szTitle, -1),
            Tcl_NewStringObj(box.szText, -1), Tcl_NewWideIntObj(box.flStyle),
            Tcl_NewStringObj(box.idAnswer >= MBID_OK && box.idAnswer <= MBID_ENTER
                    ? answers[box.idAnswer - MBID_OK] : "error", -1)};
        Tcl_ListObjAppendElement(interp, list, Tcl_NewListObj(4, item));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

int WindowsCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND parent = HWND_DESKTOP;
    if (objc > 2) {
        return Usage(interp, objv, "?hwnd?");
    }
    if (objc == 2 && GetHandle(interp, objv[1], &parent) != TCL_OK) {
        return TCL_ERROR;
    }
    HENUM e = WinBeginEnumWindows(parent);
    if (!e) {
        return Failed(interp, "windows");
    }
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (HWND h; (h = WinGetNextWindow(e)) != 0;) {
        char cls[64], text[256];
        WinQueryClassName(h, sizeof cls, cls);
        WinQueryWindowText(h, sizeof text, text);
        SWP swp;
        WinQueryWindowPos(h, &swp);
        Tcl_Obj *item[9] = {HandleObj(h), Tcl_NewStringObj(cls, -1),
            Tcl_NewStringObj(text, -1), Tcl_NewIntObj(swp.x), Tcl_NewIntObj(swp.y),
            Tcl_NewIntObj(swp.cx), Tcl_NewIntObj(swp.cy),
            Tcl_NewIntObj(WinIsWindowVisible(h) ? 1 : 0),
            Tcl_NewWideIntObj(WinQueryWindowUShort(h, QWS_ID))};
        Tcl_ListObjAppendElement(interp, list, Tcl_NewListObj(9, item));
    }
    WinEndEnumWindows(e);
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// Text of the system (code page 850) as the interpreter's result, and the
// other way round.
// The encoding is kept once found: Tcl reads its file again whenever the
// last reference goes.
Tcl_Encoding CodePage()
{
    static Tcl_Encoding cp850 = Tcl_GetEncoding(nullptr, "cp850");
    return cp850;
}

void SetCodePageResult(Tcl_Interp *interp, const char *text, size_t length)
{
    if (std::all_of(text, text + length, [](char c) { return (unsigned char) c < 0x80; })) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(text, int(length)));
        return;
    }
    Tcl_DString ds;
    Tcl_ExternalToUtfDString(CodePage(), text, int(length), &ds);
    Tcl_DStringResult(interp, &ds);
}

std::string ToCodePage(Tcl_Obj *obj)
{
    Tcl_DString ds;
    int length;
    const char *utf = Tcl_GetStringFromObj(obj, &length);
    if (std::all_of(utf, utf + length, [](char c) { return (unsigned char) c < 0x80; })) {
        return std::string(utf, size_t(length));
    }
    Tcl_UtfToExternalDString(CodePage(), utf, length, &ds);
    std::string text(Tcl_DStringValue(&ds), size_t(Tcl_DStringLength(&ds)));
    Tcl_DStringFree(&ds);
    return text;
}

int TextCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd;
    if (objc != 2) {
        return Usage(interp, objv, "hwnd");
    }
    if (GetHandle(interp, objv[1], &hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!WinIsWindow(0, hwnd)) {
        return Failed(interp, "text");
    }
    std::string text(size_t(WinQueryWindowTextLength(hwnd)) + 1, '\0');
    text.resize(size_t(WinQueryWindowText(hwnd, LONG(text.size()), &text[0])));
    SetCodePageResult(interp, text.data(), text.size());
    return TCL_OK;
}

int SwitchListCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        return Usage(interp, objv, "");
    }
    ULONG n = WinQuerySwitchList(0, nullptr, 0);
    size_t size = sizeof(SWBLOCK) + n * sizeof(SWENTRY);
    std::string buf(size, '\0');
    auto *block = reinterpret_cast<PSWBLOCK>(&buf[0]);
    n = WinQuerySwitchList(0, block, ULONG(size));
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (ULONG i = 0; i < n; i++) {
        const SWCNTRL &c = block->aswentry[i].swctl;
        Tcl_Obj *item[3] = {HandleObj(c.hwnd), Tcl_NewStringObj(c.szSwtitle, -1),
            Tcl_NewStringObj(c.uchVisibility == SWL_VISIBLE ? "visible"
                    : c.uchVisibility == SWL_INVISIBLE ? "invisible" : "grayed", -1)};
        Tcl_ListObjAppendElement(interp, list, Tcl_NewListObj(3, item));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// The clipboard as another program uses it: its text read (rendered by
// its owner if need be), or text put on it after emptying it, with no
// owner of this process's windows.
int ClipboardCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc == 1) {
        const char *text = reinterpret_cast<const char *>(WinQueryClipbrdData(0, CF_TEXT));
        SetCodePageResult(interp, text ? text : "", text ? strlen(text) : 0);
        return TCL_OK;
    }
    if (objc != 3 || strcmp(Tcl_GetString(objv[1]), "set") != 0) {
        return Usage(interp, objv, "?set text?");
    }
    std::string text = ToCodePage(objv[2]);
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, ULONG(text.size() + 1),
            PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
        return Failed(interp, "clipboard");
    }
    memcpy(block, text.c_str(), text.size() + 1);
    if (!WinOpenClipbrd(0)) {
        DosFreeMem(block);
        return Failed(interp, "clipboard");
    }
    WinEmptyClipbrd(0);
    BOOL set = WinSetClipbrdData(0, uintptr_t(block), CF_TEXT, CFI_POINTER);
    WinSetClipbrdOwner(0, NULLHANDLE);
    WinCloseClipbrd(0);
    if (!set) {
        DosFreeMem(block);
        return Failed(interp, "clipboard");
    }
    return TCL_OK;
}

int FocusCmd(ClientData which, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        return Usage(interp, objv, "");
    }
    HWND (*query)(HWND) = reinterpret_cast<HWND (*)(HWND)>(which);
    Tcl_SetObjResult(interp, HandleObj(query(HWND_DESKTOP)));
    return TCL_OK;
}

int PointerCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, nullptr);
        return TCL_ERROR;
    }
    OS2TESTPOINTER info;
    HPOINTER shown = WinQueryPointer(HWND_DESKTOP);
    if (!shown || !Os2TestQueryPointer(shown, &info)) {
        Tcl_SetObjResult(interp, Tcl_NewListObj(0, nullptr));
        return TCL_OK;
    }
    Tcl_Obj *hotspot[2] = {Tcl_NewIntObj(info.xHotspot), Tcl_NewIntObj(info.yHotspot)};
    Tcl_Obj *item[8] = {Tcl_NewStringObj("system", -1), Tcl_NewWideIntObj(info.idSystem),
        Tcl_NewStringObj("resource", -1), Tcl_NewWideIntObj(info.idResource),
        Tcl_NewStringObj("hotspot", -1), Tcl_NewListObj(2, hotspot),
        Tcl_NewStringObj("colour", -1), Tcl_NewIntObj(info.fColour ? 1 : 0)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(8, item));
    return TCL_OK;
}

int SnapshotCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    HWND hwnd = 0;
    if (objc != 2 && objc != 3) {
        return Usage(interp, objv, "file ?hwnd?");
    }
    if (objc == 3 && GetHandle(interp, objv[2], &hwnd) != TCL_OK) {
        return TCL_ERROR;
    }
    return Os2TestSnapshot(Tcl_GetString(objv[1]), hwnd) ? TCL_OK
                                                         : Failed(interp, "snapshot");
}

int PelCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    LONG p[2];
    ULONG rgb;
    if (objc != 3) {
        return Usage(interp, objv, "x y");
    }
    if (GetLongs(interp, objv + 1, 2, p) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!Os2TestReadPel(p[0], p[1], &rgb)) {
        return Failed(interp, "pel");
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("0x%06x", unsigned(rgb)));
    return TCL_OK;
}

int SysColorCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    LONG p[2];
    if (objc != 2 && objc != 3) {
        return Usage(interp, objv, "index ?rgb?");
    }
    if (GetLongs(interp, objv + 1, objc - 1, p) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc == 3 && !WinSetSysColors(HWND_DESKTOP, 0, LCOLF_CONSECRGB, p[0], 1, &p[1])) {
        return Failed(interp, "syscolor");
    }
    Tcl_SetObjResult(interp,
        Tcl_ObjPrintf("0x%06x", unsigned(WinQuerySysColor(HWND_DESKTOP, p[0], 0))));
    return TCL_OK;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int Os2test_Init(Tcl_Interp *interp)
{
    if (!Tcl_InitStubs(interp, "8.6", 0)) {
        return TCL_ERROR;
    }
    struct Command {
        const char *name;
        Tcl_ObjCmdProc *proc;
        ClientData data;
    };
    const Command commands[] = {
        {"move", MoveCmd, nullptr}, {"button", ButtonCmd, nullptr},
        {"click", ClickCmd, nullptr}, {"drag", DragCmd, nullptr},
        {"key", KeyCmd, nullptr}, {"type", TypeCmd, nullptr},
        {"reset", ResetCmd, nullptr},
        {"msgbox", MsgBoxCmd, nullptr}, {"text", TextCmd, nullptr},
        {"windows", WindowsCmd, nullptr},
        {"switchlist", SwitchListCmd, nullptr}, {"clipboard", ClipboardCmd, nullptr},
        {"focus", FocusCmd, reinterpret_cast<ClientData>(WinQueryFocus)},
        {"active", FocusCmd, reinterpret_cast<ClientData>(WinQueryActiveWindow)},
        {"capture", FocusCmd, reinterpret_cast<ClientData>(WinQueryCapture)},
        {"snapshot", SnapshotCmd, nullptr}, {"pel", PelCmd, nullptr},
        {"pointer", PointerCmd, nullptr},
        {"syscolor", SysColorCmd, nullptr},
    };
    Tcl_CreateNamespace(interp, "::os2test", nullptr, nullptr);
    for (const Command &c : commands) {
        std::string full = std::string("::os2test::") + c.name;
        Tcl_CreateObjCommand(interp, full.c_str(), c.proc, c.data, nullptr);
    }
    return Tcl_PkgProvide(interp, "Os2test", "1.0");
}
