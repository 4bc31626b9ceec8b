/*
 * tkOS2Font.cpp --
 *
 *	Fonts as Tk's font code asks for them.  Until the layer's own font
 *	matching exists, every font Tk asks for is PM's default font of the
 *	shared presentation space, and says so: its attributes are that
 *	font's face and size, not the ones asked for.  Widths come from the
 *	font's width table.  Text is not drawn yet: that comes with the text
 *	drawing code, and the drawing calls leave the drawable as it was.
 */

#include "tkOS2Port.h"

extern "C" {
#include "tkFont.h"
}

typedef struct OS2Font {
    TkFont font;		/* Tk's part; first */
    LONG widths[256];
} OS2Font;

/*
 * The default font's metrics and width table, read from the shared
 * presentation space.
 */

static void
InitFont(
    OS2Font *fontPtr,
    Tk_Window tkwin)
{
    FONTMETRICS fm;

    memset(&fm, 0, sizeof(fm));
    memset(fontPtr->widths, 0, sizeof(fontPtr->widths));
    if (globalPS == NULLHANDLE || !GpiQueryFontMetrics(globalPS,
	    sizeof(FONTMETRICS), &fm)) {
	strcpy(fm.szFacename, "System Proportional");
	fm.lMaxAscender = 10;
	fm.lMaxDescender = 3;
	fm.lMaxCharInc = fm.lAveCharWidth = 8;
	fm.sNominalPointSize = 100;
    }
    if (globalPS == NULLHANDLE
	    || !GpiQueryWidthTable(globalPS, 0, 256, fontPtr->widths)) {
	for (LONG &w : fontPtr->widths) {
	    w = fm.lAveCharWidth;
	}
    }

    fontPtr->font.fid = 0;
    fontPtr->font.screen = Tk_Screen(tkwin);
    fontPtr->font.fa.family = Tk_GetUid(fm.szFacename);
    fontPtr->font.fa.size = fm.sNominalPointSize / 10.0;
    fontPtr->font.fa.weight = (fm.fsSelection & FM_SEL_BOLD)
	    ? TK_FW_BOLD : TK_FW_NORMAL;
    fontPtr->font.fa.slant = (fm.fsSelection & FM_SEL_ITALIC)
	    ? TK_FS_ITALIC : TK_FS_ROMAN;
    fontPtr->font.fa.underline = 0;
    fontPtr->font.fa.overstrike = 0;
    fontPtr->font.fm.ascent = fm.lMaxAscender;
    fontPtr->font.fm.descent = fm.lMaxDescender;
    fontPtr->font.fm.maxWidth = fm.lMaxCharInc;
    fontPtr->font.fm.fixed = (fm.fsType & FM_TYPE_FIXED) != 0;
}

void
TkpFontPkgInit(
    TkMainInfo *mainPtr)
{
}

/*
 * No font is known by a name of the system's own yet.
 */

TkFont *
TkpGetNativeFont(
    Tk_Window tkwin,
    const char *name)
{
    return NULL;
}

TkFont *
TkpGetFontFromAttributes(
    TkFont *tkFontPtr,
    Tk_Window tkwin,
    const TkFontAttributes *faPtr)
{
    OS2Font *fontPtr = (OS2Font *) tkFontPtr;

    if (fontPtr == NULL) {
	fontPtr = (OS2Font *) ckalloc(sizeof(OS2Font));
	memset(fontPtr, 0, sizeof(OS2Font));
    }
    InitFont(fontPtr, tkwin);
    return (TkFont *) fontPtr;
}

void
TkpDeleteFont(
    TkFont *tkFontPtr)
{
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
 *	How many bytes of a UTF-8 string fit in maxPixels (all, for a
 *	negative limit), and how wide they are.  Characters the font lacks
 *	are measured as '?'.  With TK_WHOLE_WORDS the string is broken
 *	before a space; with TK_AT_LEAST_ONE at least one character is
 *	taken; with TK_PARTIAL_OK the character that crosses the limit is.
 *
 *----------------------------------------------------------------------
 */

static int
CharWidth(
    const OS2Font *fontPtr,
    int ch)
{
    return (ch >= 0 && ch < 256) ? fontPtr->widths[ch] : fontPtr->widths['?'];
}

int
Tk_MeasureChars(
    Tk_Font tkfont,
    const char *source,
    int numBytes,
    int maxPixels,
    int flags,
    int *lengthPtr)
{
    const OS2Font *fontPtr = (const OS2Font *) tkfont;
    int curX = 0, curByte = 0, termX = 0, termByte = -1;

    while (curByte < numBytes) {
	Tcl_UniChar ch;
	int len = Tcl_UtfToUniChar(source + curByte, &ch);
	int newX = curX + CharWidth(fontPtr, ch);

	if (ch == ' ' && curByte > 0) {
	    termX = curX;
	    termByte = curByte;
	}
	if (maxPixels >= 0 && newX > maxPixels) {
	    if ((flags & TK_PARTIAL_OK)
		    || ((flags & TK_AT_LEAST_ONE) && curByte == 0)) {
		curByte += len;
		curX = newX;
	    }
	    if ((flags & TK_WHOLE_WORDS) && termByte > 0) {
		curByte = termByte;
		curX = termX;
	    } else if ((flags & TK_WHOLE_WORDS) && !(flags & TK_AT_LEAST_ONE)) {
		curByte = 0;
		curX = 0;
	    }
	    break;
	}
	curByte += len;
	curX = newX;
    }
    *lengthPtr = curX;
    return curByte;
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
}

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
}

void
TkUnixSetXftClipRegion(
    TkRegion clipRegion)
{
}
