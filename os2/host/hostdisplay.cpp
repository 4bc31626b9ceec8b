/*
 * hostdisplay.cpp --
 *
 *	The host display.  OS2_HOST chooses it: "none" keeps the desktop in
 *	memory only; "x11" shows it in one window on the X server DISPLAY
 *	names, through XCB, and feeds that window's mouse and keyboard to
 *	the input router; "auto" (the default) is x11 when the server
 *	answers, else none.  Drawing only marks the screen damaged; the
 *	damaged area is sent to the server before the message wait blocks.
 *	If the server goes away the desktop carries on without a display.
 */

#include "hostint.h"
#include "../dos/dosint.h"
#include "../win/winint.h"
#include "os2screen.h"
#include "os2test.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace os2host {

namespace {

// Shows the desktop in one X window and turns that window's events into routed input, with the
// state kept in one shared record. Open does its work once, under lock, on the first DisplayActive
// or DisplayDescriptor call; while conn is null nothing is read or sent. Drawing threads leave one
// bounding rectangle in damage under damageLock, and DisplayPump collects it: events first, then
// the pointer's shape, then the damaged pels, then a flush. Where both locks are held, lock is
// taken before damageLock. Desktop y counts up from the bottom and X's counts down, so coordinates
// are flipped both ways.
struct Display {
    /* Recursive: routed input runs window procedures, which may wait for
     * messages again. */
    std::recursive_mutex lock;
    // Set before the first attempt and never cleared, so a failed or closed display is not tried
    // again.
    bool opened = false;
    // Null means no display; the methods that talk to the server test this first.
    xcb_connection_t *conn = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t gc = 0;
    // What a window manager's close request carries; HandleEvent compares against it.
    xcb_atom_t deleteAtom = 0;
    uint8_t depth = 0;
    // The desktop's size when the window was made, used to flip the y of incoming events.
    LONG cx = 0, cy = 0;
    bool damaged = false;
    // Meaningful only while damaged is true; xRight and yTop lie one past the last pel.
    RECTL damage = {0, 0, 0, 0};
    xcb_keycode_t minKeycode = 0;
    int keysymsPerCode = 0;
    // One run of keysymsPerCode entries for each key code, starting at minKeycode.
    std::vector<xcb_keysym_t> keysyms;
    // Indexed by the X key code, which is 8 bits wide, so 256 entries cover it.
    bool keyDown[256] = {};
    bool pointerChanged = false;
    xcb_cursor_t cursor = 0;
    xcb_font_t cursorFont = 0;
    std::mutex damageLock; /* damage may be reported from any thread */
};

// The record is allocated once and never deleted, so a thread that still draws while the process
// destroys its static objects finds the locks intact.
Display &Host()
{
    static Display *d = new Display;
    return *d;
}

// Runs on whichever thread draws, so it touches nothing but the damage fields and never the
// connection. The rectangle is copied; r need not outlive the call.
void OnDamage(const RECTL *r)
{
    Display &d = Host();
    std::lock_guard<std::mutex> guard(d.damageLock);
    if (!d.damaged) {
        d.damage = *r;
        d.damaged = true;
        return;
    }
    // Grows one rectangle to cover both areas, which may take in pels that did not change: {0, 0,
    // 10, 10} and {100, 50, 120, 60} become {0, 0, 120, 60}.
    d.damage.xLeft = std::min(d.damage.xLeft, r->xLeft);
    d.damage.yBottom = std::min(d.damage.yBottom, r->yBottom);
    d.damage.xRight = std::max(d.damage.xRight, r->xRight);
    d.damage.yTop = std::max(d.damage.yTop, r->yTop);
}

// Waits for the server's answer. The 0 passed for only_if_exists makes the server create a name it
// does not know yet; a failed request gives 0.
xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c,
        xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}

// Runs at connect and again when the server reports a changed mapping. Without a reply the former
// table stays in use; if there was none, keysymsPerCode is 0 and KeysymOf finds no keysym.
void LoadKeyboardMap(Display &d)
{
    const xcb_setup_t *setup = xcb_get_setup(d.conn);
    d.minKeycode = setup->min_keycode;
    // Both ends count: codes 8 to 255 make 248, which still fits the 8-bit request field.
    uint8_t count = uint8_t(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t *r = xcb_get_keyboard_mapping_reply(d.conn,
        xcb_get_keyboard_mapping(d.conn, setup->min_keycode, count), nullptr);
    if (!r) {
        return;
    }
    d.keysymsPerCode = r->keysyms_per_keycode;
    xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
    // The keysyms lie inside the reply, so they are copied out before it is freed.
    d.keysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
    free(r);
}

// Callers take the damage procedure away first, so drawing stops reporting to a display that is
// gone. The ids made on the connection end with it.
void CloseDisplay(Display &d)
{
    if (d.conn) {
        xcb_disconnect(d.conn);
    }
    d.conn = nullptr;
    d.window = 0;
}

/* Whether a server that cannot be used is reported on standard error. */
enum class NoServer { QUIET, COMPLAIN };

/* Connects and maps the desktop window; false when no server answers. */
bool Connect(Display &d, NoServer noServer)
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        if (noServer == NoServer::COMPLAIN) {
            const char *name = getenv("DISPLAY");
            fprintf(stderr, "OS2_HOST=x11: no X server answers at \"%s\"; "
                "the desktop runs without a display\n", name ? name : "");
        }
        // xcb_connect returns an object even when it fails, and that object has to be released
        // too.
        xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the screen the display name selected; the test of rem stops the walk at the end of
    // the list.
    for (int i = 0; i < screenNumber && it.rem; i++) {
        xcb_screen_next(&it);
    }
    xcb_screen_t *screen = it.data;
    if (!screen || screen->root_depth < 24) {
        if (noServer == NoServer::COMPLAIN) {
            fprintf(stderr, "OS2_HOST=x11: the X screen needs a depth of 24; "
                "the desktop runs without a display\n");
        }
        xcb_disconnect(c);
        return false;
    }
    OS2SCREENINFO info;
    // Painted before the size is asked for, and before the window can show anything.
    os2win::EnsureDesktopPainted();
    if (!Os2ScreenQuery(&info)) {
        xcb_disconnect(c);
        return false;
    }
    // Nothing in d is filled in until the checks above have passed, so a false return leaves conn
    // null.
    d.conn = c;
    d.depth = screen->root_depth;
    d.cx = info.cx;
    d.cy = info.cy;
    d.window = xcb_generate_id(c);
    // X takes the values in the order of their mask bits: the back pixel comes before the event
    // mask.
    uint32_t values[2] = {screen->black_pixel,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_POINTER_MOTION
            | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
            | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE
            | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, d.window, screen->root, 0, 0,
        uint16_t(d.cx), uint16_t(d.cy), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char *title = "Desktop";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, d.window, XCB_ATOM_WM_NAME,
        XCB_ATOM_STRING, 8, uint32_t(strlen(title)), title);
    xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    d.deleteAtom = Atom(c, "WM_DELETE_WINDOW");
    // Announces that a close request should come as a client message, which lets HandleEvent drop
    // the display in an orderly way instead of the connection being cut.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, d.window, protocols,
        XCB_ATOM_ATOM, 32, 1, &d.deleteAtom);
    d.gc = xcb_generate_id(c);
    xcb_create_gc(c, d.gc, d.window, 0, nullptr);
    LoadKeyboardMap(d);
    xcb_map_window(c, d.window);
    xcb_flush(c);
    return true;
}

// Call with d.lock held. An unset or empty OS2_HOST counts as "auto".
void Open()
{
    Display &d = Host();
    if (d.opened) {
        return;
    }
    // Set before connecting, so a call that comes back here while Connect runs returns at once.
    d.opened = true;
    const char *v = getenv("OS2_HOST");
    std::string mode = v && *v ? v : "auto";
    if (mode == "none") {
        return;
    }
    if (mode != "x11" && mode != "auto") {
        fprintf(stderr, "OS2_HOST=%s is not none, x11 or auto; "
            "the desktop runs without a display\n", mode.c_str());
        return;
    }
    // Returning before the first XCB call also keeps libxcb from being loaded, so "auto" works on
    // a host that has neither a server nor the library.
    if (mode == "auto" && !getenv("DISPLAY")) {
        return;
    }
    if (Connect(d, mode == "x11" ? NoServer::COMPLAIN : NoServer::QUIET)) {
        Os2ScreenSetDamageProc(OnDamage);
        // Marks the whole desktop damaged, so the first pump sends what was drawn before the
        // damage procedure was installed.
        RECTL all = {0, 0, d.cx, d.cy};
        OnDamage(&all);
    }
}

/* Glyphs of the server's cursor font for the system pointers. */
uint16_t CursorGlyph(ULONG sptr)
{
    switch (sptr) {
    case SPTR_TEXT: return 152;
    case SPTR_WAIT: return 150;
    case SPTR_SIZE:
    case SPTR_MOVE: return 52;
    case SPTR_SIZENWSE: return 14;
    case SPTR_SIZENESW: return 12;
    case SPTR_SIZEWE: return 108;
    case SPTR_SIZENS: return 116;
    case SPTR_ILLEGAL: return 0;
    case SPTR_ICONQUESTION: return 92;
    }
    // The remaining pointers, SPTR_ARROW among them, share this glyph.
    return 68;
}

enum class MaskRows { AS_GIVEN, INVERTED };

/* A 1-bit pixmap of 32 rows (bottom row first), inverted if asked, then
 * or-ed with orRows when given. */
xcb_pixmap_t MaskPixmap(Display &d, const ULONG rows[32], MaskRows form,
    const ULONG *orRows)
{
    // The caller frees the pixmap. The temporary graphics context exists to give set bits the
    // value 1 and clear bits 0.
    xcb_pixmap_t pm = xcb_generate_id(d.conn);
    xcb_create_pixmap(d.conn, 1, pm, d.window, 32, 32);
    xcb_gcontext_t gc = xcb_generate_id(d.conn);
    uint32_t values[2] = {1, 0};
    xcb_create_gc(d.conn, gc, pm, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, values);
    /* XY bitmaps go least significant bit first unless the server says
     * otherwise; build each row in the server's order, top row first. */
    const xcb_setup_t *setup = xcb_get_setup(d.conn);
    bool msbFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_MSB_FIRST;
    uint32_t pad = setup->bitmap_format_scanline_pad;
    // Rounds a row up to the server's padding: 32 bits take 4 bytes with a pad of 8, 16 or 32.
    size_t rowBytes = ((32 + pad - 1) / pad) * pad / 8;
    std::vector<uint8_t> bits(rowBytes * 32, 0);
    for (int y = 0; y < 32; y++) {
        // Row 0 of the input is the bottom one, so the image's top row comes from rows[31].
        uint32_t v = rows[31 - y];
        if (form == MaskRows::INVERTED) {
            v = ~v;
        }
        if (orRows) {
            v |= orRows[31 - y];
        }
        for (int x = 0; x < 32; x++) {
            if (v & (0x80000000u >> x)) {
                // The leftmost pel is the input's highest bit. Pel 9 lands in byte 1, as 0x40 when
                // the most significant bit goes first and as 0x02 otherwise.
                bits[y * rowBytes + x / 8] |= uint8_t(msbFirst ? 0x80 >> (x % 8) : 1 << (x % 8));
            }
        }
    }
    xcb_put_image(d.conn, XCB_IMAGE_FORMAT_XY_BITMAP, pm, gc, 32, 32, 0, 0, 0, 1,
        uint32_t(bits.size()), bits.data());
    xcb_free_gc(d.conn, gc);
    return pm;
}

/* PM's masks as an X cursor: AND 0 XOR 1 is white, AND 0 XOR 0 black,
 * AND 1 XOR 0 the screen; an inverted pel shows black. */
void UpdateCursor(Display &d)
{
    OS2TESTPOINTER shape;
    HPOINTER h = WinQueryPointer(HWND_DESKTOP);
    xcb_cursor_t cursor = xcb_generate_id(d.conn);
    // System pointers, and the lack of a pointer, go to the server's font; other shapes are built
    // from their own masks.
    if (!h || !os2win::QueryPointerShape(h, &shape) || shape.idSystem) {
        // The font is opened once and kept, since later system pointers use it again.
        if (!d.cursorFont) {
            d.cursorFont = xcb_generate_id(d.conn);
            xcb_open_font(d.conn, d.cursorFont, 6, "cursor");
        }
        uint16_t glyph = CursorGlyph(h ? shape.idSystem : SPTR_ARROW);
        // In the cursor font a shape's mask is the glyph right after it, so glyph 68 is paired
        // with 69. The shape is drawn black with a white edge.
        xcb_create_glyph_cursor(d.conn, cursor, d.cursorFont, d.cursorFont,
            glyph, uint16_t(glyph + 1), 0, 0, 0, 0xffff, 0xffff, 0xffff);
    } else {
        ULONG white[32];
        for (int y = 0; y < 32; y++) {
            // A source bit selects white, a clear one black. AND 1 XOR 1 gives source 0, and the
            // mask below gives ~1 | 1 = 1, so an inverted pel is opaque black.
            white[y] = shape.aulXor[y] & ~shape.aulAnd[y];
        }
        xcb_pixmap_t source = MaskPixmap(d, white, MaskRows::AS_GIVEN, nullptr);
        xcb_pixmap_t mask = MaskPixmap(d, shape.aulAnd, MaskRows::INVERTED, shape.aulXor);
        // The hot spot is clamped to the 32 by 32 shape and its y flipped: a yHotspot of 31, the
        // top row, becomes 0.
        xcb_create_cursor(d.conn, cursor, source, mask, 0xffff, 0xffff, 0xffff,
            0, 0, 0, uint16_t(std::min<LONG>(std::max<LONG>(shape.xHotspot, 0), 31)),
            uint16_t(31 - std::min<LONG>(std::max<LONG>(shape.yHotspot, 0), 31)));
        xcb_free_pixmap(d.conn, source);
        xcb_free_pixmap(d.conn, mask);
    }
    // The window gets the new cursor before the old one is freed, so it is never left without one.
    xcb_change_window_attributes(d.conn, d.window, XCB_CW_CURSOR, &cursor);
    if (d.cursor) {
        xcb_free_cursor(d.conn, d.cursor);
    }
    d.cursor = cursor;
}

/* Sends a desktop area to the window, top row first, in bands that fit
 * one request. */
void PushArea(Display &d, RECTL r)
{
    OS2SCREENINFO info;
    if (!Os2ScreenQuery(&info)) {
        return;
    }
    // Clips to the desktop; an area wholly outside leaves no width or height and sends nothing.
    r.xLeft = std::max<LONG>(r.xLeft, 0);
    r.yBottom = std::max<LONG>(r.yBottom, 0);
    r.xRight = std::min(r.xRight, info.cx);
    r.yTop = std::min(r.yTop, info.cy);
    LONG w = r.xRight - r.xLeft;
    if (w <= 0 || r.yTop <= r.yBottom) {
        return;
    }
    // The limit comes in units of 4 bytes, and 64 bytes are held back for the request's header.
    // With 65535 units and a width of 640, 262076 / 2560 gives bands of 102 rows.
    uint32_t maxBytes = xcb_get_maximum_request_length(d.conn) * 4 - 64;
    LONG band = std::max<LONG>(1, LONG(maxBytes / (uint32_t(w) * 4)));
    std::vector<ULONG> pels;
    for (LONG top = r.yTop; top > r.yBottom; top -= band) {
        LONG rows = std::min(band, top - r.yBottom);
        pels.resize(size_t(w) * rows);
        for (LONG i = 0; i < rows; i++) {
            // The band is filled from its top row downwards: yTop is exclusive, so the first row
            // read is top - 1.
            Os2ScreenReadRGB(r.xLeft, top - 1 - i, w, &pels[size_t(i) * w]);
        }
        // The flip puts a band whose top equals cy at window row 0; after 102 rows, top is cy -
        // 102 and the next band starts at row 102.
        xcb_put_image(d.conn, XCB_IMAGE_FORMAT_Z_PIXMAP, d.window, d.gc,
            uint16_t(w), uint16_t(rows), int16_t(r.xLeft),
            int16_t(info.cy - top), 0, d.depth,
            uint32_t(pels.size() * 4), reinterpret_cast<const uint8_t *>(pels.data()));
    }
}

// Looks at the first two columns of a key's run, plain and shifted. With minKeycode 8 and 7
// keysyms per code, code 38 starts at (38 - 8) * 7 = 210. A key without a shifted keysym gives its
// plain one; an unknown code gives 0.
xcb_keysym_t KeysymOf(const Display &d, xcb_keycode_t code, bool shifted)
{
    if (d.keysymsPerCode == 0 || code < d.minKeycode) {
        return 0;
    }
    size_t base = size_t(code - d.minKeycode) * d.keysymsPerCode;
    if (base >= d.keysyms.size()) {
        return 0;
    }
    xcb_keysym_t plain = d.keysyms[base];
    xcb_keysym_t shift = d.keysymsPerCode > 1 ? d.keysyms[base + 1] : 0;
    return (shifted && shift) ? shift : plain;
}

struct KeysymVk {
    xcb_keysym_t keysym;
    ULONG vk;
};

// Left and right Shift, Ctrl and Alt share one virtual key each. Keysyms that are plain characters
// need no entry, except space, which has both a virtual key and a character.
const KeysymVk KEYSYM_VKS[] = {
    {0xff0d, VK_NEWLINE}, {0xff8d, VK_ENTER}, {0xff08, VK_BACKSPACE},
    {0xff09, VK_TAB}, {0xfe20, VK_BACKTAB}, {0xff1b, VK_ESC}, {0x0020, VK_SPACE},
    {0xff50, VK_HOME}, {0xff51, VK_LEFT}, {0xff52, VK_UP}, {0xff53, VK_RIGHT},
    {0xff54, VK_DOWN}, {0xff55, VK_PAGEUP}, {0xff56, VK_PAGEDOWN},
    {0xff57, VK_END}, {0xff63, VK_INSERT}, {0xffff, VK_DELETE},
    {0xffe1, VK_SHIFT}, {0xffe2, VK_SHIFT}, {0xffe3, VK_CTRL}, {0xffe4, VK_CTRL},
    {0xffe9, VK_ALT}, {0xffea, VK_ALT}, {0xfe03, VK_ALTGRAF}, {0xffe5, VK_CAPSLOCK},
    {0xff7f, VK_NUMLOCK}, {0xff14, VK_SCRLLOCK}, {0xff13, VK_PAUSE},
    {0xff61, VK_PRINTSCRN}, {0xff6b, VK_BREAK}, {0xff0b, VK_CLEAR},
};

// A key reaches the router as a virtual key, a character or both, with 0 for the part it lacks.
// Letters have a character alone, function keys a virtual key alone.
void HandleKey(Display &d, const xcb_key_press_event_t *e, bool down)
{
    bool shifted = (e->state & XCB_MOD_MASK_SHIFT) != 0;
    xcb_keysym_t sym = KeysymOf(d, e->detail, shifted);
    ULONG vk = 0, ch = 0;
    for (const KeysymVk &k : KEYSYM_VKS) {
        if (k.keysym == sym) {
            vk = k.vk;
        }
    }
    // Function keysyms are consecutive, so 0xffc1 becomes VK_F1 + 3.
    if (sym >= 0xffbe && sym <= 0xffd5) {
        vk = VK_F1 + (sym - 0xffbe);
    }
    if (sym >= 0x20 && sym < 0x7f) {
        ch = sym;
    } else if (sym >= 0xa0 && sym <= 0xff) {
        /* X's keysyms 0xa0 to 0xff are Latin-1 characters; PM's are
           code page 850. */
        ch = os2dos::Cp850FromUnicode(sym);
    } else if (vk == VK_NEWLINE || vk == VK_ENTER) {
        ch = '\r';
    } else if (vk == VK_BACKSPACE) {
        ch = '\b';
    } else if (vk == VK_TAB) {
        ch = '\t';
    } else if (vk == VK_ESC) {
        ch = 27;
    }
    // Keys with neither part are dropped before keyDown is touched.
    if (!vk && !ch) {
        return;
    }
    /* The server's key codes are the keyboard's scan codes plus 8. */
    ULONG scan = e->detail >= 8 ? ULONG(e->detail - 8) & 0xff : 0;
    // Read before the next line stores the new state; a release is never a repeat.
    bool repeat = down && d.keyDown[e->detail];
    d.keyDown[e->detail] = down;
    os2win::RouteKey(vk, ch, scan, down ? os2win::Key::DOWN : os2win::Key::UP,
        repeat ? os2win::KeyRepeat::AUTO : os2win::KeyRepeat::FIRST);
}

/* X buttons 1, 2, 3 are left, middle, right; PM's 2 is the right one. */
ULONG PmButton(uint8_t xButton)
{
    switch (xButton) {
    case 1: return 1;
    case 2: return 3;
    case 3: return 2;
    }
    return 0;
}

// Called with d.lock held and may null d.conn, so the caller must test it before using the
// connection again. The caller also frees ev.
void HandleEvent(Display &d, xcb_generic_event_t *ev)
{
    // The top bit marks events sent by another client and is masked off. X errors arrive here as
    // type 0 and match no case.
    switch (ev->response_type & 0x7f) {
    case XCB_EXPOSE: {
        auto *e = reinterpret_cast<xcb_expose_event_t *>(ev);
        // Edges are flipped without the extra 1 that single pels need: with cy 480, y 10 and
        // height 20 give yBottom 450 and yTop 470.
        RECTL r = {e->x, d.cy - (e->y + e->height), e->x + e->width, d.cy - e->y};
        OnDamage(&r);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        auto *e = reinterpret_cast<xcb_motion_notify_event_t *>(ev);
        // A pel's row is flipped as cy - 1 - y, so window row 0 is desktop row 479 when cy is 480.
        os2win::RoutePointerMove(POINTL{e->event_x, d.cy - 1 - e->event_y});
        break;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        auto *e = reinterpret_cast<xcb_button_press_event_t *>(ev);
        ULONG b = PmButton(e->detail);
        if (b) {
            // The pointer is moved first, so the button is routed at the place where it was
            // pressed; buttons PmButton does not know, such as the wheel's, do neither.
            os2win::RoutePointerMove(POINTL{e->event_x, d.cy - 1 - e->event_y});
            os2win::RouteButton(b, (ev->response_type & 0x7f) == XCB_BUTTON_PRESS
                ? os2win::Key::DOWN : os2win::Key::UP);
        }
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        HandleKey(d, reinterpret_cast<xcb_key_press_event_t *>(ev),
            (ev->response_type & 0x7f) == XCB_KEY_PRESS);
        break;
    case XCB_MAPPING_NOTIFY:
        LoadKeyboardMap(d);
        break;
    case XCB_CLIENT_MESSAGE: {
        auto *e = reinterpret_cast<xcb_client_message_event_t *>(ev);
        if (e->data.data32[0] == d.deleteAtom) {
            /* The user closed the host window: carry on without it. */
            Os2ScreenSetDamageProc(nullptr);
            CloseDisplay(d);
        }
        break;
    }
    }
}

} // namespace

// May open the display, so the answer can be waited on right away.
int DisplayDescriptor()
{
    Display &d = Host();
    std::lock_guard<std::recursive_mutex> guard(d.lock);
    Open();
    return d.conn ? xcb_get_file_descriptor(d.conn) : -1;
}

bool DisplayPending()
{
    Display &d = Host();
    std::lock_guard<std::recursive_mutex> guard(d.lock);
    if (!d.conn) {
        return false;
    }
    // Both flags are written by other threads under damageLock, so lock alone is not enough to
    // read them.
    std::lock_guard<std::mutex> damage(d.damageLock);
    return d.damaged || d.pointerChanged;
}

void DisplayPump()
{
    Display &d = Host();
    std::lock_guard<std::recursive_mutex> guard(d.lock);
    if (!d.conn) {
        return;
    }
    while (xcb_generic_event_t *ev = xcb_poll_for_event(d.conn)) {
        HandleEvent(d, ev);
        free(ev);
        // The event, or a pump nested inside its routing, may have closed the display.
        if (!d.conn) {
            return;
        }
    }
    // Polling returns null both for an empty queue and for a lost connection; this tells them
    // apart.
    if (xcb_connection_has_error(d.conn)) {
        fprintf(stderr, "the X server went away; the desktop runs without a display\n");
        Os2ScreenSetDamageProc(nullptr);
        CloseDisplay(d);
        return;
    }
    bool pointerChanged;
    {
        // The flag is taken and cleared in one step, then the lock is dropped, so UpdateCursor
        // does not hold up drawing threads and a change made meanwhile is kept for the next pump.
        std::lock_guard<std::mutex> damage(d.damageLock);
        pointerChanged = d.pointerChanged;
        d.pointerChanged = false;
    }
    if (pointerChanged) {
        UpdateCursor(d);
    }
    RECTL area;
    {
        std::lock_guard<std::mutex> damage(d.damageLock);
        if (!d.damaged) {
            // A new cursor may still sit in the output buffer although no pels changed.
            xcb_flush(d.conn);
            return;
        }
        area = d.damage;
        // Cleared before the pels are read: drawing that happens during PushArea marks its area
        // again and is sent by the next pump.
        d.damaged = false;
    }
    PushArea(d, area);
    xcb_flush(d.conn);
}

// Leaves a note for the next pump instead of using the connection, so it does not wait for a
// thread that holds lock.
void PointerChanged()
{
    Display &d = Host();
    std::lock_guard<std::mutex> damage(d.damageLock);
    d.pointerChanged = true;
}

// Does not open the display. The flush makes the bell sound now instead of at the next pump.
void Bell()
{
    Display &d = Host();
    std::lock_guard<std::recursive_mutex> guard(d.lock);
    if (d.conn) {
        xcb_bell(d.conn, 0);
        xcb_flush(d.conn);
    }
}

bool DisplayActive()
{
    Display &d = Host();
    std::lock_guard<std::recursive_mutex> guard(d.lock);
    Open();
    return d.conn != nullptr;
}

} // namespace os2host
