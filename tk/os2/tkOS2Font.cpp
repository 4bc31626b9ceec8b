/*
 * tkOS2Font.cpp --
 *
 *	Tk's font interface over the layer's X font calls.  PM's and X's own
 *	name forms go to XLoadFont as they stand; Tk's descriptions are
 *	parsed by Tk and asked for as Tk lists of family, points and styles.
 *	Fonts of equal names share one font id.  Text arrives as UTF-8 and
 *	is measured and drawn as characters of the font's code page (850,
 *	or the symbol set), a character the code page lacks as the font's
 *	default character; widths come from the font's own width table, so
 *	what is measured is what XDrawString draws.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkFont.h"
}

#include <ctype.h>
#include <math.h>

#ifdef TK_OS2_VARIANT_A
#define DEFAULT_FAMILY "System Proportional"
#define DEFAULT_POINTS 10
#else
#define DEFAULT_FAMILY "WarpSans"
#define DEFAULT_POINTS 9
#endif
#define FIXED_FAMILY "Courier"
#define FIXED_POINTS 10

/*
 * Sizes Tk asks for are held within what a character box can take.
 */

#define MAX_POINTS 1000

/*
 * One loaded X font, shared by every Tk font of the same name.  A font
 * no longer used keeps its id until the ids above it are given back too,
 * and is used again when its name is asked for in the meantime.
 */

typedef struct LoadedFont {
    XFontStruct *fontStructPtr;
    int refCount;
    Tcl_HashEntry *hPtr;	/* in loadedFonts; NULL for font id 0 */
} LoadedFont;

static Tcl_HashTable loadedFonts;
static int loadedFontsInit = 0;
static LoadedFont *fontsById[TKOS2_MAX_FONTS + 1];

/*
 * Unicode to the bytes of a code page, 0 for a character it lacks.
 */

typedef struct CodePage {
    unsigned char bytes[0x10000];
    int ready;
} CodePage;

static CodePage cp850, symbolSet;

typedef struct PMFont {
    TkFont font;		/* Tk's part; first */
    LoadedFont *loadedPtr;
    const CodePage *codePage;
    unsigned char defaultChar;
    int widths[256];
} PMFont;

/*
 *----------------------------------------------------------------------
 *
 * CodePageOf --
 *
 *	The table of a code page, made from Tcl's encoding of it when first
 *	wanted.  Control characters have no byte: they are drawn as the
 *	default character.
 *
 *----------------------------------------------------------------------
 */

static const CodePage *
CodePageOf(
    int symbol)
{
    CodePage *pagePtr = symbol ? &symbolSet : &cp850;

    if (!pagePtr->ready) {
	Tcl_Encoding encoding = Tcl_GetEncoding(NULL, symbol ? "symbol" : "cp850");

	pagePtr->ready = 1;
	memset(pagePtr->bytes, 0, sizeof(pagePtr->bytes));
	for (int b = 0x20; b < 0x80; b++) {
	    pagePtr->bytes[b] = (unsigned char) b;
	}
	if (encoding == NULL) {
	    return pagePtr;
	}
	for (int b = 0xFF; b >= 0x20; b--) {
	    char byte = (char) b, utf[TCL_UTF_MAX + 1];
	    int read, wrote;
	    Tcl_UniChar ch = 0;

	    if (Tcl_ExternalToUtf(NULL, encoding, &byte, 1,
		    TCL_ENCODING_START | TCL_ENCODING_END
		    | TCL_ENCODING_STOPONERROR, NULL, utf, sizeof(utf),
		    &read, &wrote, NULL) != TCL_OK || wrote == 0) {
		continue;
	    }
	    utf[wrote] = '\0';
	    Tcl_UtfToUniChar(utf, &ch);
	    if (ch >= 0x20 && ch != 0x7F) {
		pagePtr->bytes[ch] = (unsigned char) b;
	    }
	}
	Tcl_FreeEncoding(encoding);
    }
    return pagePtr;
}

/*
 * The byte a character is drawn as, and how many bytes of UTF-8 it took.
 */

static inline int
NextChar(
    const PMFont *fontPtr,
    const char *source,
    unsigned char *bytePtr)
{
    int ch, length = TkUtfToUniChar(source, &ch);
    unsigned char byte = (ch >= 0 && ch < 0x10000)
	    ? fontPtr->codePage->bytes[ch] : 0;

    *bytePtr = byte != 0 ? byte : fontPtr->defaultChar;
    return length;
}

/*
 *----------------------------------------------------------------------
 *
 * AcquireFont, ReleaseFont --
 *
 *	The loaded font of a name, loading it when no Tk font uses it yet,
 *	and giving it up.  Ids are given back from the top while the fonts
 *	there are unused.
 *
 *----------------------------------------------------------------------
 */

static LoadedFont *
AcquireFont(
    const char *name)
{
    LoadedFont *loadedPtr;
    XFontStruct *fs;
    Tcl_HashEntry *hPtr;
    int isNew;

    if (!loadedFontsInit) {
	Tcl_InitHashTable(&loadedFonts, TCL_STRING_KEYS);
	loadedFontsInit = 1;
    }
    hPtr = Tcl_FindHashEntry(&loadedFonts, name);
    if (hPtr != NULL) {
	loadedPtr = (LoadedFont *) Tcl_GetHashValue(hPtr);
	loadedPtr->refCount++;
	return loadedPtr;
    }

    fs = XLoadQueryFont(TkOS2GetDisplay(), name);
    if (fs == NULL) {
	fs = XQueryFont(TkOS2GetDisplay(), 0);
	if (fs == NULL) {
	    Tcl_Panic("no memory for the metrics of font \"%s\"", name);
	}
    }
    loadedPtr = (LoadedFont *) ckalloc(sizeof(LoadedFont));
    loadedPtr->fontStructPtr = fs;
    loadedPtr->refCount = 1;
    loadedPtr->hPtr = NULL;
    if (fs->fid != 0) {
	loadedPtr->hPtr = Tcl_CreateHashEntry(&loadedFonts, name, &isNew);
	Tcl_SetHashValue(loadedPtr->hPtr, loadedPtr);
	fontsById[fs->fid] = loadedPtr;
    }
    return loadedPtr;
}

static void
FreeLoadedFont(
    LoadedFont *loadedPtr)
{
    XFontStruct *fs = loadedPtr->fontStructPtr;

    if (loadedPtr->hPtr != NULL) {
	Tcl_DeleteHashEntry(loadedPtr->hPtr);
	fontsById[fs->fid] = NULL;
    }
    XFreeFont(TkOS2GetDisplay(), fs);
    ckfree(loadedPtr);
}

static void
ReleaseFont(
    LoadedFont *loadedPtr)
{
    if (--loadedPtr->refCount > 0) {
	return;
    }
    if (loadedPtr->hPtr == NULL) {
	FreeLoadedFont(loadedPtr);
	return;
    }
    while (nextLogicalFont > 1) {
	LoadedFont *topPtr = fontsById[nextLogicalFont - 1];

	if (topPtr == NULL || topPtr->refCount > 0) {
	    break;
	}
	FreeLoadedFont(topPtr);
    }
}

/*
 *----------------------------------------------------------------------
 *
 * InitFont --
 *
 *	Fills a Tk font from the loaded font of a name: the attributes it
 *	actually has, its metrics and the width of every byte.
 *
 *----------------------------------------------------------------------
 */

static TkFont *
InitFont(
    PMFont *fontPtr,
    Tk_Window tkwin,
    const char *name)
{
    LoadedFont *loadedPtr = AcquireFont(name);
    XFontStruct *fs = loadedPtr->fontStructPtr;
    const TkOS2Font *recordPtr = &logfonts[fs->fid];
    const FONTMETRICS *fm = &recordPtr->fm;
    TkFontAttributes *faPtr = &fontPtr->font.fa;
    int defaultWidth;

    if (fontPtr->loadedPtr != NULL) {
	ReleaseFont(fontPtr->loadedPtr);
    }
    fontPtr->loadedPtr = loadedPtr;
    fontPtr->codePage = CodePageOf(fm->usCodePage == 65400);
    fontPtr->defaultChar = (unsigned char) (fm->sFirstChar + fm->sDefaultChar);

    fontPtr->font.fid = fs->fid;
    fontPtr->font.screen = Tk_Screen(tkwin);
    faPtr->family = Tk_GetUid(fm->szFacename);
    faPtr->size = (recordPtr->outline ? (double) recordPtr->deciPoints
	    : (double) fm->sNominalPointSize) / 10.0;
    faPtr->weight = (fm->fsSelection & FM_SEL_BOLD) ? TK_FW_BOLD : TK_FW_NORMAL;
    faPtr->slant = (fm->fsSelection & FM_SEL_ITALIC) ? TK_FS_ITALIC
	    : TK_FS_ROMAN;
    faPtr->underline = (recordPtr->fattrs.fsSelection
	    & FATTR_SEL_UNDERSCORE) != 0;
    faPtr->overstrike = (recordPtr->fattrs.fsSelection
	    & FATTR_SEL_STRIKEOUT) != 0;
    fontPtr->font.fm.ascent = fs->ascent;
    fontPtr->font.fm.descent = fs->descent;
    fontPtr->font.fm.maxWidth = fs->max_bounds.width;
    fontPtr->font.fm.fixed = fs->per_char == NULL;

    if (fs->per_char == NULL) {
	for (int &w : fontPtr->widths) {
	    w = fs->min_bounds.width;
	}
	return (TkFont *) fontPtr;
    }
    defaultWidth = fs->max_bounds.width;
    if (fontPtr->defaultChar >= fs->min_char_or_byte2
	    && fontPtr->defaultChar <= fs->max_char_or_byte2) {
	defaultWidth = fs->per_char[fontPtr->defaultChar
		- fs->min_char_or_byte2].width;
    }
    for (unsigned c = 0; c < 256; c++) {
	fontPtr->widths[c] = (c >= fs->min_char_or_byte2
		&& c <= fs->max_char_or_byte2)
		? fs->per_char[c - fs->min_char_or_byte2].width : defaultWidth;
    }
    return (TkFont *) fontPtr;
}

static PMFont *
NewFont(void)
{
    PMFont *fontPtr = (PMFont *) ckalloc(sizeof(PMFont));

    memset(fontPtr, 0, sizeof(PMFont));
    return fontPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpFontPkgInit --
 *
 *	Tk's named fonts, each the variant's default font; the fixed font
 *	is Courier at 10 points, the text widget's default.
 *
 *----------------------------------------------------------------------
 */

void
TkpFontPkgInit(
    TkMainInfo *mainPtr)
{
    static const char *const names[] = {
	"TkDefaultFont", "TkTextFont", "TkHeadingFont", "TkCaptionFont",
	"TkTooltipFont", "TkIconFont", "TkMenuFont", "TkSmallCaptionFont",
	NULL
    };
    TkWindow *winPtr = mainPtr->winPtr;
    TkMainInfo *keptMainPtr = winPtr->mainPtr;
    Tk_Window tkwin = (Tk_Window) winPtr;
    TkFontAttributes fa;

    /*
     * The main window joins its main record only after this call; named
     * fonts are found through it.
     */

    winPtr->mainPtr = mainPtr;
    memset(&fa, 0, sizeof(fa));
    fa.family = Tk_GetUid(DEFAULT_FAMILY);
    fa.size = DEFAULT_POINTS;
    fa.weight = TK_FW_NORMAL;
    fa.slant = TK_FS_ROMAN;
    for (int i = 0; names[i] != NULL; i++) {
	TkCreateNamedFont(mainPtr->interp, tkwin, names[i], &fa);
    }
    fa.family = Tk_GetUid(FIXED_FAMILY);
    fa.size = FIXED_POINTS;
    TkCreateNamedFont(mainPtr->interp, tkwin, "TkFixedFont", &fa);
    winPtr->mainPtr = keptMainPtr;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetNativeFont --
 *
 *	A font by a name of PM's or X's own forms; NULL for any other name,
 *	which Tk then parses as its own description.
 *
 *----------------------------------------------------------------------
 */

TkFont *
TkpGetNativeFont(
    Tk_Window tkwin,
    const char *name)
{
    if (!TkOS2IsNativeFontName(name)) {
	return NULL;
    }
    return InitFont(NewFont(), tkwin, name);
}

/*
 * Whether PM has fonts of a face.
 */

static int
FaceExists(
    const char *face)
{
    LONG count = 0;

    return GpiQueryFonts(globalPS, QF_PUBLIC, face, &count,
	    sizeof(FONTMETRICS), NULL) > 0;
}

/*
 *----------------------------------------------------------------------
 *
 * TkpGetFontFromAttributes --
 *
 *	The font nearest to Tk's attributes: a face PM has (the family, or
 *	one Tk knows as its alias), at the size in points, with the styles,
 *	asked for as a Tk list.  A size of 0 asks for the face alone.
 *
 *----------------------------------------------------------------------
 */

TkFont *
TkpGetFontFromAttributes(
    TkFont *tkFontPtr,
    Tk_Window tkwin,
    const TkFontAttributes *faPtr)
{
    PMFont *fontPtr = (PMFont *) tkFontPtr;
    const char *family = faPtr->family != NULL ? faPtr->family
	    : DEFAULT_FAMILY;
    Tcl_DString name;
    char points[TCL_INTEGER_SPACE];
    double size;
    TkFont *result;

    if (!FaceExists(family)) {
	const char *const *aliases = TkFontGetAliasList(family);

	for (int i = 0; aliases != NULL && aliases[i] != NULL; i++) {
	    if (FaceExists(aliases[i])) {
		family = aliases[i];
		break;
	    }
	}
    }

    Tcl_DStringInit(&name);
    if (faPtr->size == 0 && faPtr->weight != TK_FW_BOLD
	    && faPtr->slant == TK_FS_ROMAN && !faPtr->underline
	    && !faPtr->overstrike) {
	Tcl_DStringAppend(&name, family, -1);
    } else {
	size = faPtr->size;
	if (size < 0) {
	    size = -size * 72.0 / aDevCaps[CAPS_VERTICAL_FONT_RES];
	} else if (size == 0) {
	    size = 12.0 * 72.0 / aDevCaps[CAPS_VERTICAL_FONT_RES];
	}
	size = floor(size + 0.5);
	if (!(size >= 1)) {
	    size = 1;
	} else if (size > MAX_POINTS) {
	    size = MAX_POINTS;
	}
	snprintf(points, sizeof(points), "%d", (int) size);
	Tcl_DStringAppendElement(&name, family);
	Tcl_DStringAppendElement(&name, points);
	Tcl_DStringStartSublist(&name);
	if (faPtr->weight == TK_FW_BOLD) {
	    Tcl_DStringAppendElement(&name, "bold");
	}
	if (faPtr->slant != TK_FS_ROMAN) {
	    Tcl_DStringAppendElement(&name, "italic");
	}
	if (faPtr->underline) {
	    Tcl_DStringAppendElement(&name, "underline");
	}
	if (faPtr->overstrike) {
	    Tcl_DStringAppendElement(&name, "strikeout");
	}
	Tcl_DStringEndSublist(&name);
    }
    result = InitFont(fontPtr != NULL ? fontPtr : NewFont(), tkwin,
	    Tcl_DStringValue(&name));
    Tcl_DStringFree(&name);
    return result;
}

void
TkpDeleteFont(
    TkFont *tkFontPtr)
{
    PMFont *fontPtr = (PMFont *) tkFontPtr;

    if (fontPtr->loadedPtr != NULL) {
	ReleaseFont(fontPtr->loadedPtr);
	fontPtr->loadedPtr = NULL;
    }
}

/*
 * The faces of the system's public fonts, each once.
 */

void
TkpGetFontFamilies(
    Tcl_Interp *interp,
    Tk_Window tkwin)
{
    Tcl_Obj *resultPtr = Tcl_NewListObj(0, NULL);
    Tcl_HashTable seen;
    LONG count = 0;

    Tcl_InitHashTable(&seen, TCL_STRING_KEYS);
    count = GpiQueryFonts(globalPS, QF_PUBLIC, NULL, &count,
	    sizeof(FONTMETRICS), NULL);
    if (count > 0) {
	FONTMETRICS *metrics = (FONTMETRICS *) ckalloc(count
		* sizeof(FONTMETRICS));
	LONG wanted = count;

	GpiQueryFonts(globalPS, QF_PUBLIC, NULL, &wanted,
		sizeof(FONTMETRICS), metrics);
	for (LONG i = 0; i < wanted && i < count; i++) {
	    int isNew;

	    Tcl_CreateHashEntry(&seen, metrics[i].szFacename, &isNew);
	    if (isNew) {
		Tcl_ListObjAppendElement(NULL, resultPtr,
			Tcl_NewStringObj(metrics[i].szFacename, -1));
	    }
	}
	ckfree(metrics);
    }
    Tcl_DeleteHashTable(&seen);
    Tcl_SetObjResult(interp, resultPtr);
}

void
TkpGetSubFonts(
    Tcl_Interp *interp,
    Tk_Font tkfont)
{
    Tcl_Obj *familyPtr = Tcl_NewStringObj(((TkFont *) tkfont)->fa.family, -1);

    Tcl_SetObjResult(interp, Tcl_NewListObj(1, &familyPtr));
}

void
TkpGetFontAttrsForChar(
    Tk_Window tkwin,
    Tk_Font tkfont,
    int c,
    TkFontAttributes *faPtr)
{
    *faPtr = ((TkFont *) tkfont)->fa;
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_MeasureChars --
 *
 *	How many bytes of a UTF-8 string fit in maxLength pels (all, for a
 *	negative limit), and how wide they are.  With TK_WHOLE_WORDS the
 *	string is broken at a word boundary; TK_AT_LEAST_ONE takes at least
 *	one character; TK_PARTIAL_OK also takes the character that crosses
 *	the limit.
 *
 *----------------------------------------------------------------------
 */

int
Tk_MeasureChars(
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int maxLength,
    int flags,
    int *lengthPtr)
{
    const PMFont *fontPtr = (const PMFont *) tkfont;
    const char *p = source, *end = source + numBytes, *term;
    int curX = 0, newX = 0, termX, sawNonSpace;
    unsigned char byte;

    if (numBytes <= 0) {
	*lengthPtr = 0;
	return 0;
    }
    if (maxLength < 0) {
	while (p < end) {
	    p += NextChar(fontPtr, p, &byte);
	    curX += fontPtr->widths[byte];
	}
	*lengthPtr = curX;
	return (int) (p - source);
    }

    /*
     * p is the character being measured; term and termX the last place a
     * line may break at (after a word, before the blanks that follow it).
     */

    int ch;
    TkUtfToUniChar(p, &ch);
    sawNonSpace = ch > 255 || !isspace(ch);
    term = source;
    termX = 0;
    for (;;) {
	int length = NextChar(fontPtr, p, &byte);

	newX = curX + fontPtr->widths[byte];
	if (newX > maxLength) {
	    break;
	}
	curX = newX;
	p += length;
	if (p >= end) {
	    term = end;
	    termX = curX;
	    break;
	}
	TkUtfToUniChar(p, &ch);
	if (ch <= 255 && isspace(ch)) {
	    if (sawNonSpace) {
		term = p;
		termX = curX;
		sawNonSpace = 0;
	    }
	} else {
	    sawNonSpace = 1;
	}
    }

    if ((flags & TK_PARTIAL_OK) && p < end && curX < maxLength) {
	curX = newX;
	p += NextChar(fontPtr, p, &byte);
    }
    if ((flags & TK_AT_LEAST_ONE) && term == source && p < end) {
	term = p;
	termX = curX;
	if (term == source) {
	    term += NextChar(fontPtr, term, &byte);
	    termX = newX;
	}
    } else if (p >= end || !(flags & TK_WHOLE_WORDS)) {
	term = p;
	termX = curX;
    }
    *lengthPtr = termX;
    return (int) (term - source);
}

int
TkpMeasureCharsInContext(
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int rangeStart,
    int rangeLength,
    int maxLength,
    int flags,
    int *lengthPtr)
{
    (void) numBytes;
    return Tk_MeasureChars(tkfont, source + rangeStart, rangeLength,
	    maxLength, flags, lengthPtr);
}

/*
 *----------------------------------------------------------------------
 *
 * Tk_DrawChars --
 *
 *	Draws UTF-8 text in a font with the GC's colour and function, the
 *	baseline starting at (x, y).  The GC may have been made for another
 *	font: the font's id stands in it for the call.
 *
 *----------------------------------------------------------------------
 */

void
Tk_DrawChars(
    Display *display,
    Drawable drawable,
    GC gc,
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int x,
    int y)
{
    const PMFont *fontPtr = (const PMFont *) tkfont;
    XGCValues *gcPtr = (XGCValues *) gc;
    Font keptFont = gcPtr->font;
    char buffer[GPI_MAX_CHARS];
    const char *p = source, *end = source + numBytes;
    int length = 0;
    Tcl_DString text;
    char *bytes = buffer;

    if (numBytes <= 0) {
	return;
    }
    Tcl_DStringInit(&text);
    if (numBytes > (int) sizeof(buffer)) {
	Tcl_DStringSetLength(&text, numBytes);
	bytes = Tcl_DStringValue(&text);
    }
    while (p < end) {
	unsigned char byte;

	p += NextChar(fontPtr, p, &byte);
	bytes[length++] = (char) byte;
    }
    gcPtr->font = fontPtr->font.fid;
    XDrawString(display, drawable, gc, x, y, bytes, length);
    gcPtr->font = keptFont;
    Tcl_DStringFree(&text);
}

/*
 * Text at an angle is drawn level: PM's character angle is not used.
 */

void
TkDrawAngledChars(
    Display *display,
    Drawable drawable,
    GC gc,
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    double x,
    double y,
    double angle)
{
    (void) angle;
    Tk_DrawChars(display, drawable, gc, tkfont, source, numBytes,
	    (int) floor(x + 0.5), (int) floor(y + 0.5));
}

void
TkpDrawCharsInContext(
    Display *display,
    Drawable drawable,
    GC gc,
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int rangeStart,
    int rangeLength,
    int x,
    int y)
{
    TkpDrawAngledCharsInContext(display, drawable, gc, tkfont, source,
	    numBytes, rangeStart, rangeLength, x, y, 0.0);
}

void
TkpDrawAngledCharsInContext(
    Display *display,
    Drawable drawable,
    GC gc,
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int rangeStart,
    int rangeLength,
    double x,
    double y,
    double angle)
{
    int widthUntilStart;

    (void) numBytes;
    Tk_MeasureChars(tkfont, source, rangeStart, -1, 0, &widthUntilStart);
    TkDrawAngledChars(display, drawable, gc, tkfont, source + rangeStart,
	    rangeLength, x + widthUntilStart, y, angle);
}

void
TkUnixSetXftClipRegion(
    TkRegion clipRegion)
{
}
