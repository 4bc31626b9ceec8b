/*
 * hostlibs.cpp --
 *
 *	The host libraries that only drawing and the host display need,
 *	loaded when one of their procedures is first called: a script that
 *	never draws starts without FreeType, libpng or XCB.  Each procedure
 *	the stand-in uses is defined here under its own name and forwards to
 *	the library's, found once.  Any thread may call them: the first call
 *	into a library loads it while other callers wait.  A library that
 *	cannot be loaded ends the process with a message, as a missing one
 *	did at start before.
 */

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <png.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {

// Stands between the program and three shared libraries: a procedure defined here has the
// library's own name and signature, and passes its arguments on unchanged. On the first call of a
// wrapper, HOST_PROCEDURE asks FindProcedure for the address, which loads the library if no other
// wrapper has done so. The address then stays in the wrapper's static variable, so later calls go
// straight through. One HostLibrary per library holds the shared state, and nothing is unloaded.
struct HostLibrary {
    // Being constexpr, it lets the static libraries below be set up at compile time, so a wrapper
    // may be called even from another file's static initializer.
    constexpr explicit HostLibrary(const char *name) : soname(name) {}

    // The pointer is kept, not the text, so it must outlive the object; the string literals used
    // here do.
    const char *soname;
    std::once_flag loaded;
    // Written inside call_once and read after it, so no further lock is needed. Stays null if
    // loading fails.
    void *handle = nullptr;
};

// Never returns null: a library or procedure that cannot be found ends the process, so the
// wrappers call the result without a test.
void *FindProcedure(HostLibrary &library, const char *name)
{
    // dlopen reports failure by a null result and not by an exception, so the flag counts as done
    // either way and loading is tried once.
    std::call_once(library.loaded, [&] {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of drawing;
        // RTLD_LOCAL keeps the library's names from serving other modules' lookups.
        library.handle = dlopen(library.soname, RTLD_NOW | RTLD_LOCAL);
    });
    // Searching through the handle finds the library's procedure and not the wrapper of the same
    // name, which would call itself. For the same reason a null handle must not reach dlsym, where
    // glibc takes it as a search of the whole program.
    void *address = library.handle ? dlsym(library.handle, name) : nullptr;
    if (address == nullptr) {
        fprintf(stderr, "korvix: %s of %s cannot be loaded: %s\n", name,
            library.soname, dlerror());
        abort();
    }
    return address;
}

// dlsym gives a data pointer, which POSIX allows to be converted to a function pointer. Nothing
// checks that Call fits the procedure, so it should come from HOST_PROCEDURE.
template <typename Call>
Call Procedure(HostLibrary &library, const char *name)
{
    return reinterpret_cast<Call>(FindProcedure(library, name));
}

// Takes the type from the library's header and the looked-up string from the same word, so the two
// cannot disagree: FT_Done_Face gives its declared pointer type and the text "FT_Done_Face".
#define HOST_PROCEDURE(library, name) Procedure<decltype(&name)>(library, #name)

} // namespace

extern "C" {

/* ---- FreeType, for the text of the graphics engine. */

static HostLibrary freetype("libfreetype.so.6");

/* FreeType declares its procedures visible outside; these stay inside
   the stand-in. */
asm(".hidden FT_Done_Face");
// The directive acts on the symbol in this object file, so other objects linked into the same
// module still reach the wrapper. A FreeType wrapper added below needs its own line here.
asm(".hidden FT_Get_Char_Index");
asm(".hidden FT_Get_Sfnt_Table");
asm(".hidden FT_Init_FreeType");
asm(".hidden FT_Load_Glyph");
asm(".hidden FT_New_Face");
asm(".hidden FT_Outline_EmboldenXY");
asm(".hidden FT_Render_Glyph");
asm(".hidden FT_Select_Charmap");
asm(".hidden FT_Set_Pixel_Sizes");
asm(".hidden FT_Set_Transform");

// The language initializes a local static once, even when several threads arrive together, so the
// lookup is not repeated. The other wrappers rely on the same rule.
FT_Error FT_Done_Face(FT_Face face)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Done_Face);
    return call(face);
}

FT_UInt FT_Get_Char_Index(FT_Face face, FT_ULong charcode)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Get_Char_Index);
    return call(face, charcode);
}

// The table belongs to the face and must not be used after FT_Done_Face.
void *FT_Get_Sfnt_Table(FT_Face face, FT_Sfnt_Tag tag)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Get_Sfnt_Table);
    return call(face, tag);
}

// FreeType's other calls need a library object or a face made from one, so this is normally the
// call that loads the library.
FT_Error FT_Init_FreeType(FT_Library *alibrary)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Init_FreeType);
    return call(alibrary);
}

FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph_index,
    FT_Int32 load_flags)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Load_Glyph);
    return call(face, glyph_index, load_flags);
}

// The parameter library is FreeType's own object; the HostLibrary passed to the macro is freetype.
FT_Error FT_New_Face(FT_Library library, const char* filepathname,
    FT_Long face_index, FT_Face *aface)
{
    static auto call = HOST_PROCEDURE(freetype, FT_New_Face);
    return call(library, filepathname, face_index, aface);
}

FT_Error FT_Outline_EmboldenXY(FT_Outline* outline, FT_Pos xstrength,
    FT_Pos ystrength)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Outline_EmboldenXY);
    return call(outline, xstrength, ystrength);
}

// Works on the slot that FT_Load_Glyph filled, so any change to the outline, such as
// FT_Outline_EmboldenXY, has to come before it.
FT_Error FT_Render_Glyph(FT_GlyphSlot slot, FT_Render_Mode render_mode)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Render_Glyph);
    return call(slot, render_mode);
}

FT_Error FT_Select_Charmap(FT_Face face, FT_Encoding encoding)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Select_Charmap);
    return call(face, encoding);
}

FT_Error FT_Set_Pixel_Sizes(FT_Face face, FT_UInt pixel_width,
    FT_UInt pixel_height)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Set_Pixel_Sizes);
    return call(face, pixel_width, pixel_height);
}

// Takes effect when a glyph is next loaded, not on one already in the slot.
void FT_Set_Transform(FT_Face face, FT_Matrix* matrix, FT_Vector* delta)
{
    static auto call = HOST_PROCEDURE(freetype, FT_Set_Transform);
    return call(face, matrix, delta);
}

/* ---- libpng, for snapshots of the desktop. */

static HostLibrary png("libpng16.so.16");

png_infop png_create_info_struct(png_const_structrp png_ptr)
{
    static auto call = HOST_PROCEDURE(png, png_create_info_struct);
    return call(png_ptr);
}

// The caller passes the version of the header it was compiled with, and libpng returns null if its
// own does not match, which matters here because the library is chosen at run time.
png_structp png_create_write_struct(png_const_charp user_png_ver,
    png_voidp error_ptr, png_error_ptr error_fn, png_error_ptr warn_fn)
{
    static auto call = HOST_PROCEDURE(png, png_create_write_struct);
    return call(user_png_ver, error_ptr, error_fn, warn_fn);
}

// Takes the addresses of the caller's pointers and clears them, so they must be passed on as they
// are.
void png_destroy_write_struct(png_structpp png_ptr_ptr, png_infopp info_ptr_ptr)
{
    static auto call = HOST_PROCEDURE(png, png_destroy_write_struct);
    call(png_ptr_ptr, info_ptr_ptr);
}

// The stream stays the caller's to close.
void png_init_io(png_structrp png_ptr, png_FILE_p fp)
{
    static auto call = HOST_PROCEDURE(png, png_init_io);
    call(png_ptr, fp);
}

// Belongs before png_write_info, which writes out the header set here.
void png_set_IHDR(png_const_structrp png_ptr, png_inforp info_ptr,
    png_uint_32 width, png_uint_32 height, int bit_depth, int color_type,
    int interlace_method, int compression_method, int filter_method)
{
    static auto call = HOST_PROCEDURE(png, png_set_IHDR);
    call(png_ptr, info_ptr, width, height, bit_depth, color_type,
        interlace_method, compression_method, filter_method);
}

// The header's png_jmpbuf macro expands to this call, so it is needed even where no caller names
// it.
jmp_buf* png_set_longjmp_fn(png_structrp png_ptr, png_longjmp_ptr longjmp_fn,
    size_t jmp_buf_size)
{
    static auto call = HOST_PROCEDURE(png, png_set_longjmp_fn);
    return call(png_ptr, longjmp_fn, jmp_buf_size);
}

void png_write_end(png_structrp png_ptr, png_inforp info_ptr)
{
    static auto call = HOST_PROCEDURE(png, png_write_end);
    call(png_ptr, info_ptr);
}

void png_write_info(png_structrp png_ptr, png_const_inforp info_ptr)
{
    static auto call = HOST_PROCEDURE(png, png_write_info);
    call(png_ptr, info_ptr);
}

// A libpng error may jump from inside the call to the caller's setjmp, past this frame. That
// leaves nothing half done here, because call was initialized before the library was entered.
void png_write_row(png_structrp png_ptr, png_const_bytep row)
{
    static auto call = HOST_PROCEDURE(png, png_write_row);
    call(png_ptr, row);
}

/* ---- XCB, for the desktop shown on an X server. */

static HostLibrary xcb("libxcb.so.1");

xcb_void_cookie_t xcb_bell(xcb_connection_t *c, int8_t percent)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_bell);
    return call(c, percent);
}

// data_len counts elements of format bits, not bytes: format 32 with a length of 1 is four bytes.
xcb_void_cookie_t xcb_change_property(xcb_connection_t *c, uint8_t mode,
    xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
    uint32_t data_len, const void *data)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_change_property);
    return call(c, mode, window, property, type, format, data_len, data);
}

// The returned cookie may be ignored, as the host display does; an error then turns up among the
// polled events.
xcb_void_cookie_t xcb_change_window_attributes(xcb_connection_t *c,
    xcb_window_t window, uint32_t value_mask, const void *value_list)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_change_window_attributes);
    return call(c, window, value_mask, value_list);
}

// The first XCB procedure the host display calls, so a missing libxcb ends the process here. A
// null displayname means the DISPLAY variable.
xcb_connection_t * xcb_connect(const char *displayname, int *screenp)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_connect);
    return call(displayname, screenp);
}

int xcb_connection_has_error(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_connection_has_error);
    return call(c);
}

// The server keeps its own copy of the shape, so both pixmaps may be freed right after the
// request.
xcb_void_cookie_t xcb_create_cursor(xcb_connection_t *c, xcb_cursor_t cid,
    xcb_pixmap_t source, xcb_pixmap_t mask, uint16_t fore_red,
    uint16_t fore_green, uint16_t fore_blue, uint16_t back_red,
    uint16_t back_green, uint16_t back_blue, uint16_t x, uint16_t y)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_create_cursor);
    return call(c, cid, source, mask, fore_red, fore_green, fore_blue, back_red,
        back_green, back_blue, x, y);
}

xcb_void_cookie_t xcb_create_gc(xcb_connection_t *c, xcb_gcontext_t cid,
    xcb_drawable_t drawable, uint32_t value_mask, const void *value_list)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_create_gc);
    return call(c, cid, drawable, value_mask, value_list);
}

xcb_void_cookie_t xcb_create_glyph_cursor(xcb_connection_t *c, xcb_cursor_t cid,
    xcb_font_t source_font, xcb_font_t mask_font, uint16_t source_char,
    uint16_t mask_char, uint16_t fore_red, uint16_t fore_green,
    uint16_t fore_blue, uint16_t back_red, uint16_t back_green,
    uint16_t back_blue)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_create_glyph_cursor);
    return call(c, cid, source_font, mask_font, source_char, mask_char,
        fore_red, fore_green, fore_blue, back_red, back_green, back_blue);
}

xcb_void_cookie_t xcb_create_pixmap(xcb_connection_t *c, uint8_t depth,
    xcb_pixmap_t pid, xcb_drawable_t drawable, uint16_t width, uint16_t height)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_create_pixmap);
    return call(c, depth, pid, drawable, width, height);
}

xcb_void_cookie_t xcb_create_window(xcb_connection_t *c, uint8_t depth,
    xcb_window_t wid, xcb_window_t parent, int16_t x, int16_t y, uint16_t width,
    uint16_t height, uint16_t border_width, uint16_t _class,
    xcb_visualid_t visual, uint32_t value_mask, const void *value_list)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_create_window);
    return call(c, depth, wid, parent, x, y, width, height, border_width,
        _class, visual, value_mask, value_list);
}

// Frees the connection object, also one whose connect failed; c and the setup data reached through
// it are invalid afterwards.
void xcb_disconnect(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_disconnect);
    call(c);
}

int xcb_flush(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_flush);
    return call(c);
}

xcb_void_cookie_t xcb_free_cursor(xcb_connection_t *c, xcb_cursor_t cursor)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_free_cursor);
    return call(c, cursor);
}

xcb_void_cookie_t xcb_free_gc(xcb_connection_t *c, xcb_gcontext_t gc)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_free_gc);
    return call(c, gc);
}

xcb_void_cookie_t xcb_free_pixmap(xcb_connection_t *c, xcb_pixmap_t pixmap)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_free_pixmap);
    return call(c, pixmap);
}

// The id names nothing on the server until a create request uses it.
uint32_t xcb_generate_id(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_generate_id);
    return call(c);
}

// The descriptor stays the connection's: it may be waited on but must not be closed.
int xcb_get_file_descriptor(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_file_descriptor);
    return call(c);
}

xcb_get_keyboard_mapping_cookie_t xcb_get_keyboard_mapping(xcb_connection_t *c,
    xcb_keycode_t first_keycode, uint8_t count)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_keyboard_mapping);
    return call(c, first_keycode, count);
}

// Points into R, so the keysyms last until the reply is freed.
xcb_keysym_t * xcb_get_keyboard_mapping_keysyms(
    const xcb_get_keyboard_mapping_reply_t *R)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_keyboard_mapping_keysyms);
    return call(R);
}

int xcb_get_keyboard_mapping_keysyms_length(
    const xcb_get_keyboard_mapping_reply_t *R)
{
    static auto call =
        HOST_PROCEDURE(xcb, xcb_get_keyboard_mapping_keysyms_length);
    return call(R);
}

// Blocks until the server answers. The reply is the caller's to free; null means the request
// failed.
xcb_get_keyboard_mapping_reply_t * xcb_get_keyboard_mapping_reply(
    xcb_connection_t *c, xcb_get_keyboard_mapping_cookie_t cookie,
    xcb_generic_error_t **e)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_keyboard_mapping_reply);
    return call(c, cookie, e);
}

uint32_t xcb_get_maximum_request_length(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_maximum_request_length);
    return call(c);
}

// The setup data belongs to the connection and must not be freed.
const struct xcb_setup_t * xcb_get_setup(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_get_setup);
    return call(c);
}

xcb_intern_atom_cookie_t xcb_intern_atom(xcb_connection_t *c,
    uint8_t only_if_exists, uint16_t name_len, const char *name)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_intern_atom);
    return call(c, only_if_exists, name_len, name);
}

xcb_intern_atom_reply_t * xcb_intern_atom_reply(xcb_connection_t *c,
    xcb_intern_atom_cookie_t cookie, xcb_generic_error_t **e)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_intern_atom_reply);
    return call(c, cookie, e);
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t *c, xcb_window_t window)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_map_window);
    return call(c, window);
}

xcb_void_cookie_t xcb_open_font(xcb_connection_t *c, xcb_font_t fid,
    uint16_t name_len, const char *name)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_open_font);
    return call(c, fid, name_len, name);
}

// Does not block. The event is allocated for the caller, who frees it.
xcb_generic_event_t * xcb_poll_for_event(xcb_connection_t *c)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_poll_for_event);
    return call(c);
}

// The pels are sent or copied into the output buffer before the call returns, so the caller may
// reuse data for the next band.
xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, uint8_t format,
    xcb_drawable_t drawable, xcb_gcontext_t gc, uint16_t width, uint16_t height,
    int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth,
    uint32_t data_len, const uint8_t *data)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_put_image);
    return call(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad,
        depth, data_len, data);
}

// Advances the caller's iterator in place and lowers its rem by one.
void xcb_screen_next(xcb_screen_iterator_t *i)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_screen_next);
    call(i);
}

xcb_screen_iterator_t xcb_setup_roots_iterator(const xcb_setup_t *R)
{
    static auto call = HOST_PROCEDURE(xcb, xcb_setup_roots_iterator);
    return call(R);
}

} // extern "C"
