/*
 * xfont.cpp --
 *
 *	X's core font calls over PM logical fonts.  A font name (an X
 *	logical font description, a Tk list of family, size and styles, one
 *	of a few aliases, or PM's "points.face.options" form; anything else
 *	is a face name) becomes PM font attributes; the best PM font of that
 *	face and size is chosen and created on the shared presentation space
 *	under a local identifier, which is the X Font value.  Identifiers are
 *	handed out upwards from 1 and taken back only from the top.  Metrics
 *	and widths come from PM's metrics of the logical font.
 */

#include "tkOS2Port.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

TkOS2Font logfonts[TKOS2_MAX_FONTS + 1];
ULONG nextLogicalFont = 1;

#define FATTRS_LENGTH 56
#define SYMBOL_CODE_PAGE 65400
#define START_SCORE 30000

/*
 * Upright-relative slants as points scaled by 10000: 15 degrees forward,
 * 30 degrees backward and 15 degrees backward.
 */

static const POINTL obliqueShear = {2588, 9659};
static const POINTL reverseItalicShear = {-5000, 8660};
static const POINTL reverseObliqueShear = {-2588, 9659};
static const POINTL uprightShear = {0, 1};

static LONG
HorizontalFontRes(void)
{
    return aDevCaps[CAPS_HORIZONTAL_FONT_RES];
}

static LONG
VerticalFontRes(void)
{
    return aDevCaps[CAPS_VERTICAL_FONT_RES];
}

static void
ResetFont(
    TkOS2Font *fontPtr)
{
    memset(&fontPtr->fattrs, 0, sizeof(FATTRS));
    fontPtr->fattrs.usRecordLength = FATTRS_LENGTH;
    fontPtr->fattrs.lMaxBaselineExt = 12;
    fontPtr->shear = uprightShear;
    fontPtr->setShear = FALSE;
    fontPtr->outline = FALSE;
    fontPtr->deciPoints = 120;
}

static void
SetFace(
    TkOS2Font *fontPtr,
    const char *face,
    size_t length)
{
    if (length > FACESIZE - 1) {
	length = FACESIZE - 1;
    }
    memset(fontPtr->fattrs.szFacename, 0, FACESIZE);
    memcpy(fontPtr->fattrs.szFacename, face, length);
}

static int
IsSymbolFace(
    const char *face)
{
    static const char *const symbolFaces[] = {
	"Symbol", "Symbol Set", "WingDings", "ZapfDingbats", "StarBats", NULL
    };

    for (int i = 0; symbolFaces[i] != NULL; i++) {
	if (strcasecmp(face, symbolFaces[i]) == 0) {
	    return 1;
	}
    }
    return 0;
}

/*
 * A decimal integer from the start of a field: optional sign, digits; 0
 * when there are none.  Values beyond 32 bits are held at the limit.
 */

static LONG
FieldValue(
    const char *field)
{
    long long value = 0;
    int negative = 0;

    if (*field == '+' || *field == '-') {
	negative = (*field == '-');
	field++;
    }
    while (*field >= '0' && *field <= '9') {
	if (value < 0x80000000LL) {
	    value = value * 10 + (*field - '0');
	}
	field++;
    }
    if (value > 0x7FFFFFFFLL) {
	value = 0x7FFFFFFFLL;
    }
    return (LONG) (negative ? -value : value);
}

static int
IsWildcard(
    const char *field)
{
    return field[0] == '\0' || ((field[0] == '*' || field[0] == '?')
	    && field[1] == '\0');
}

/*
 *----------------------------------------------------------------------
 *
 * XNameToFont --
 *
 *	Parses an X logical font description into the record: family,
 *	weight, slant, pixel and point size and average width.  Returns 0
 *	when the name is not one; what was stored before the failing field
 *	stays.
 *
 *----------------------------------------------------------------------
 */

#define XLFD_MAX_ENDED 12

static int
XNameToFont(
    const char *name,
    TkOS2Font *fontPtr,
    int *endedPtr)
{
    char fields[XLFD_MAX_ENDED + 1][256];
    int ended = 0;
    size_t length = 0;
    const char *p = name;

    *endedPtr = 0;
    if (*p == '-') {
	p++;
    } else if (*p != '*') {
	return 0;
    }
    memset(fields, 0, sizeof(fields));

    /*
     * Fields end at "-"; a "*" ends a non-empty field and is a field of
     * its own, taking a "-" after it along.  The rest after the twelfth
     * ended field is the last field.
     */

    while (*p != '\0' && ended < XLFD_MAX_ENDED) {
	if (*p == '-') {
	    ended++;
	    length = 0;
	    p++;
	} else if (*p == '*') {
	    if (length > 0) {
		ended++;
		length = 0;
		if (ended == XLFD_MAX_ENDED) {
		    break;
		}
	    }
	    strcpy(fields[ended], "*");
	    ended++;
	    p++;
	    if (*p == '-') {
		p++;
	    }
	} else {
	    if (length < sizeof(fields[0]) - 1) {
		fields[ended][length++] = *p;
	    }
	    p++;
	}
    }
    *endedPtr = ended;
    if (ended < 8) {
	return 0;
    }
    if (ended == XLFD_MAX_ENDED) {
	size_t rest = strlen(p);

	if (rest > sizeof(fields[0]) - 1 - length) {
	    rest = sizeof(fields[0]) - 1 - length;
	}
	memcpy(fields[ended] + length, p, rest);
    }

    if (!IsWildcard(fields[1])) {
	SetFace(fontPtr, fields[1], strlen(fields[1]));
	if (IsSymbolFace(fontPtr->fattrs.szFacename)) {
	    fontPtr->fattrs.usCodePage = SYMBOL_CODE_PAGE;
	}
    }

    size_t weightLength = strlen(fields[2]);
    if (!IsWildcard(fields[2]) && weightLength <= 4
	    && strncasecmp(fields[2], "bold", weightLength) == 0) {
	fontPtr->fattrs.fsSelection |= FATTR_SEL_BOLD;
    } else {
	fontPtr->fattrs.fsSelection &= ~FATTR_SEL_BOLD;
    }

    if (!IsWildcard(fields[3])) {
	const char *slant = fields[3];
	const POINTL *shear = NULL;

	if (strcasecmp(slant, "r") == 0) {
	    fontPtr->fattrs.fsSelection &= ~FATTR_SEL_ITALIC;
	} else if (strcasecmp(slant, "i") == 0) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_ITALIC;
	} else if (strcasecmp(slant, "o") == 0) {
	    shear = &obliqueShear;
	} else if (strcasecmp(slant, "ri") == 0) {
	    shear = &reverseItalicShear;
	} else if (strcasecmp(slant, "ro") == 0) {
	    shear = &reverseObliqueShear;
	} else if (strcasecmp(slant, "ot") != 0) {
	    return 0;
	}
	if (shear != NULL) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_ITALIC;
	    fontPtr->shear = *shear;
	    fontPtr->setShear = TRUE;
	    fontPtr->fattrs.fsFontUse |= FATTR_FONTUSE_TRANSFORMABLE;
	}
    }

    if (!IsWildcard(fields[6])) {
	LONG pixels = FieldValue(fields[6]);

	fontPtr->fattrs.lMaxBaselineExt = pixels;
	fontPtr->deciPoints = (ULONG) (LONG) ((long long) pixels * 10 * 72
		/ VerticalFontRes());
    }
    if (!IsWildcard(fields[7])) {
	fontPtr->deciPoints = (ULONG) FieldValue(fields[7]);
	fontPtr->fattrs.lMaxBaselineExt = (LONG) ((ULONG) VerticalFontRes()
		* fontPtr->deciPoints / 72 / 10);
    }
    if (ended >= 11 && !IsWildcard(fields[11])) {
	fontPtr->fattrs.lAveCharWidth = FieldValue(fields[11]) / 10;
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * NameToFont --
 *
 *	Parses a Tk list of exactly three elements, family, size in points
 *	and styles, into the record.  Returns 0 when the name is not one.
 *
 *----------------------------------------------------------------------
 */

static int
NameToFont(
    const char *name,
    TkOS2Font *fontPtr)
{
    int argc, styleCount, points, result = 0;
    const char **argv = NULL, **styles = NULL;

    if (Tcl_SplitList(NULL, name, &argc, &argv) != TCL_OK) {
	return 0;
    }
    if (argc != 3) {
	goto done;
    }
    SetFace(fontPtr, argv[0], strlen(argv[0]));
    fontPtr->fattrs.usCodePage = IsSymbolFace(fontPtr->fattrs.szFacename)
	    ? SYMBOL_CODE_PAGE : 0;
    if (Tcl_GetInt(NULL, argv[1], &points) != TCL_OK) {
	goto done;
    }
    fontPtr->fattrs.lMaxBaselineExt = (LONG) ((long long) VerticalFontRes()
	    * points / 72);
    fontPtr->deciPoints = (ULONG) points * 10;
    if (Tcl_SplitList(NULL, argv[2], &styleCount, &styles) != TCL_OK) {
	goto done;
    }
    for (int i = 0; i < styleCount; i++) {
	const char *style = styles[i];

	if (strcasecmp(style, "bold") == 0 || strcasecmp(style, "heavy") == 0
		|| strcasecmp(style, "semibold") == 0
		|| strcasecmp(style, "extrabold") == 0) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_BOLD;
	} else if (strcasecmp(style, "italic") == 0
		|| strcasecmp(style, "oblique") == 0) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_ITALIC;
	} else if (strcasecmp(style, "underline") == 0) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_UNDERSCORE;
	} else if (strcasecmp(style, "strikeout") == 0) {
	    fontPtr->fattrs.fsSelection |= FATTR_SEL_STRIKEOUT;
	}
    }
    result = 1;

  done:
    if (styles != NULL) {
	Tcl_Free((char *) styles);
    }
    Tcl_Free((char *) argv);
    return result;
}

/*
 * The aliases: a face name and nothing else.
 */

static int
AliasToFont(
    const char *name,
    TkOS2Font *fontPtr)
{
    static const struct {
	const char *prefix;
	const char *face;
    } prefixes[] = {
	{"systemmonospaced", "System Monospaced"},
	{"ansifixed", "System Monospaced"},
	{"systemfixed", "System Monospaced"},
	{"oemfixed", "System Monospaced"},
	{"systemproportional", "System Proportional"},
	{"ansi", "System Proportional"},
	{NULL, NULL}
    };
    const char *face = NULL;

    if (strcasecmp(name, "system") == 0 || strcasecmp(name, "device") == 0) {
	face = "System VIO";
    }
    for (int i = 0; face == NULL && prefixes[i].prefix != NULL; i++) {
	if (strncasecmp(name, prefixes[i].prefix,
		strlen(prefixes[i].prefix)) == 0) {
	    face = prefixes[i].face;
	}
    }
    if (face == NULL) {
	return 0;
    }
    SetFace(fontPtr, face, strlen(face));
    return 1;
}

/*
 * Where the points form's integer and its "." end, or NULL: as "%d." reads
 * it, blanks, an optional sign and at least one digit.
 */

static const char *
PointsPrefix(
    const char *name,
    LONG *pointsPtr)
{
    const char *p = name;

    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
	p++;
    }
    const char *number = p;
    if (*p == '+' || *p == '-') {
	p++;
    }
    if (*p < '0' || *p > '9') {
	return NULL;
    }
    while (*p >= '0' && *p <= '9') {
	p++;
    }
    if (*p != '.') {
	return NULL;
    }
    if (pointsPtr != NULL) {
	*pointsPtr = FieldValue(number);
    }
    return p + 1;
}

/*
 *----------------------------------------------------------------------
 *
 * PointsToFont --
 *
 *	Parses PM's form "points.face.options" ("12.Helv.bold.italic").
 *
 *----------------------------------------------------------------------
 */

static int
PointsToFont(
    const char *name,
    TkOS2Font *fontPtr)
{
    static const struct {
	const char *option;
	USHORT flag;
    } options[] = {
	{".bold", FATTR_SEL_BOLD},
	{".italic", FATTR_SEL_ITALIC},
	{".underline", FATTR_SEL_UNDERSCORE},
	{".strikeout", FATTR_SEL_STRIKEOUT},
	{".outline", FATTR_SEL_OUTLINE},
	{NULL, 0}
    };
    LONG points;
    const char *face = PointsPrefix(name, &points);

    if (face == NULL) {
	return 0;
    }
    fontPtr->fattrs.lMaxBaselineExt = (LONG) ((long long) VerticalFontRes()
	    * points / 72);
    fontPtr->deciPoints = (ULONG) points * 10;

    const char *end = strchr(face, '.');
    if (end == NULL) {
	SetFace(fontPtr, face, strlen(face));
	return 1;
    }
    if (end == face) {
	return 1;
    }
    SetFace(fontPtr, face, (size_t) (end - face));
    for (const char *p = end; *p != '\0';) {
	int i;

	for (i = 0; options[i].option != NULL; i++) {
	    size_t length = strlen(options[i].option);

	    if (strncasecmp(p, options[i].option, length) == 0) {
		fontPtr->fattrs.fsSelection |= options[i].flag;
		p += length;
		break;
	    }
	}
	if (options[i].option == NULL) {
	    break;
	}
    }
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ParseFontName --
 *
 *	Fills a record from a font name over the defaults (12 pels, 12
 *	points, no face), trying the forms in their order.  No name is
 *	refused: the last form takes any name as a face.
 *
 *----------------------------------------------------------------------
 */

void
TkOS2ParseFontName(
    const char *name,
    TkOS2Font *fontPtr)
{
    int ended;

    ResetFont(fontPtr);
    if ((name[0] == '-' || name[0] == '*')
	    && XNameToFont(name, fontPtr, &ended)) {
	return;
    }
    if (NameToFont(name, fontPtr) || AliasToFont(name, fontPtr)) {
	return;
    }
    if (PointsPrefix(name, NULL) != NULL) {
	PointsToFont(name, fontPtr);
	return;
    }
    SetFace(fontPtr, name, strlen(name));
}

/*
 * Whether a name takes one of the forms that are PM's or X's rather than
 * Tk's: one that looks like an X logical font description (enough fields,
 * whatever they hold), an alias, or the points form.
 */

int
TkOS2IsNativeFontName(
    const char *name)
{
    TkOS2Font scratch;
    int ended;

    ResetFont(&scratch);
    if (name[0] == '-' || name[0] == '*') {
	XNameToFont(name, &scratch, &ended);
	return ended >= 8 || name[0] == '*';
    }
    return AliasToFont(name, &scratch) || PointsPrefix(name, NULL) != NULL;
}

/*
 *----------------------------------------------------------------------
 *
 * ChooseFont --
 *
 *	Picks among the PM fonts of the face: the bitmap font nearest in
 *	height (and width, when one was asked for), unless only an outline
 *	font fits.  Falls back to PM's default font.  Returns 0 when no
 *	logical font could be made for the id; the id is then not defined.
 *
 *----------------------------------------------------------------------
 */

static int
ChooseFont(
    TkOS2Font *fontPtr,
    LONG id,
    const FONTMETRICS *fonts,
    LONG count)
{
    FATTRS *fa = &fontPtr->fattrs;
    const FONTMETRICS *best = NULL, *outline = NULL;
    LONG bestScore = START_SCORE;

    for (LONG i = 0; i < count; i++) {
	const FONTMETRICS *fm = &fonts[i];
	LONG score;

	if (fm->fsDefn & FM_DEFN_OUTLINE) {
	    outline = fm;
	    continue;
	}
	score = 10 * labs((long) fm->lEmHeight - fa->lMaxBaselineExt);
	if (fa->lAveCharWidth != 0) {
	    score += 3 * labs((long) fa->lAveCharWidth - fm->lAveCharWidth);
	}
	if (fm->sXDeviceRes != HorizontalFontRes()
		|| fm->sYDeviceRes != VerticalFontRes()) {
	    score += 1;
	}
	if (score < bestScore) {
	    bestScore = score;
	    best = fm;
	    if (score == 0) {
		break;
	    }
	}
    }

    const FONTMETRICS *chosen = NULL;
    if (best != NULL && bestScore <= 1) {
	chosen = best;
    } else if (outline != NULL) {
	chosen = outline;
	fontPtr->outline = TRUE;
    } else {
	chosen = best;
    }

    if (chosen != NULL) {
	fa->idRegistry = chosen->idRegistry;
	fa->lMatch = chosen->lMatch;
	memcpy(fa->szFacename, chosen->szFacename, FACESIZE);
	fa->szFacename[FACESIZE - 1] = '\0';
	if (fontPtr->outline) {
	    fa->lMaxBaselineExt = 0;
	    fa->lAveCharWidth = 0;
	    fa->fsFontUse |= FATTR_FONTUSE_OUTLINE;
	} else {
	    fa->lMaxBaselineExt = chosen->lMaxBaselineExt;
	    fa->lAveCharWidth = chosen->lAveCharWidth;
	}
	return 1;
    }

    /*
     * PM knows no font of the face: its default font, under the id, with
     * the default font's own attributes.
     */

    FONTMETRICS fm;
    LONG match;

    memset(fa->szFacename, 0, FACESIZE);
    match = GpiCreateLogFont(globalPS, NULL, id, fa);
    if (match == GPI_ERROR) {
	return 0;
    }
    GpiDeleteSetId(globalPS, id);
    if (match != FONT_DEFAULT
	    || !GpiQueryFontMetrics(globalPS, sizeof(FONTMETRICS), &fm)) {
	return 0;
    }
    fa->lMatch = 0;
    memcpy(fa->szFacename, fm.szFacename, FACESIZE);
    fa->szFacename[FACESIZE - 1] = '\0';
    fa->idRegistry = fm.idRegistry;
    fa->usCodePage = fm.usCodePage;
    fa->lMaxBaselineExt = fm.lMaxBaselineExt;
    fa->lAveCharWidth = fm.lAveCharWidth;
    fa->fsType = 0;
    fa->fsFontUse = 0;
    return 1;
}

/*
 *----------------------------------------------------------------------
 *
 * XLoadFont --
 *
 *	Makes a logical font for a name and returns its id, or 0 when the
 *	table is full or the font cannot be made.
 *
 *----------------------------------------------------------------------
 */

Font
XLoadFont(
    Display *display,
    _Xconst char *name)
{
    LONG id = (LONG) nextLogicalFont;
    TkOS2Font *fontPtr;
    FONTMETRICS *fonts = NULL;
    LONG count = 0, available;
    int created = 0;

    if (nextLogicalFont > TKOS2_MAX_FONTS) {
	return 0;
    }
    fontPtr = &logfonts[id];
    TkOS2ParseFontName(name != NULL ? name : "", fontPtr);

    available = GpiQueryFonts(globalPS, QF_PUBLIC, fontPtr->fattrs.szFacename,
	    &count, sizeof(FONTMETRICS), NULL);
    if (available > 0) {
	fonts = (FONTMETRICS *) attemptckalloc(available * sizeof(FONTMETRICS));
	if (fonts == NULL) {
	    return 0;
	}
	count = available;
	if (GpiQueryFonts(globalPS, QF_PUBLIC, fontPtr->fattrs.szFacename,
		&count, sizeof(FONTMETRICS), fonts) == GPI_ALTERROR) {
	    count = 0;
	}
    }

    if (ChooseFont(fontPtr, id, fonts, count)) {
	if (GpiCreateLogFont(globalPS, NULL, id, &fontPtr->fattrs)
		== GPI_ERROR) {
	    memset(fontPtr->fattrs.szFacename, 0, FACESIZE);
	    created = GpiCreateLogFont(globalPS, NULL, id, &fontPtr->fattrs)
		    != GPI_ERROR;
	} else {
	    created = 1;
	}
	if (created && fontPtr->outline) {
	    TkOS2ScaleFont(globalPS, fontPtr->deciPoints, 0);
	}
    }
    if (fonts != NULL) {
	ckfree(fonts);
    }
    if (!created) {
	return 0;
    }
    nextLogicalFont++;
    return (Font) id;
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2ScaleFont --
 *
 *	Sets the character box of a space for an outline font of a size in
 *	decipoints (and a width, or the size when 0), to the nearest pel.
 *
 *----------------------------------------------------------------------
 */

BOOL
TkOS2ScaleFont(
    HPS hps,
    ULONG size,
    ULONG width)
{
    HDC hdc = GpiQueryDevice(hps);
    LONG horizontal = HorizontalFontRes(), vertical = VerticalFontRes();
    POINTL points[2];
    SIZEF box;

    if (width == 0) {
	width = size;
    }
    if (hdc == HDC_ERROR) {
	return FALSE;
    }
    if (hdc != NULLHANDLE) {
	if (!DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &horizontal)) {
	    horizontal = HorizontalFontRes();
	}
	if (!DevQueryCaps(hdc, CAPS_VERTICAL_FONT_RES, 1, &vertical)) {
	    vertical = VerticalFontRes();
	}
    }
    points[0].x = points[0].y = 0;
    points[1].x = (LONG) (((ULONG) (width * (ULONG) horizontal) + 361.409)
	    / 722.818);
    points[1].y = (LONG) (((ULONG) (size * (ULONG) vertical) + 361.409)
	    / 722.818);
    GpiConvert(hps, CVTC_DEVICE, CVTC_PAGE, 2, points);
    box.cx = (FIXED) ((ULONG) ((points[1].x - points[0].x) & 0xFFFF) << 16);
    box.cy = (FIXED) ((ULONG) ((points[1].y - points[0].y) & 0xFFFF) << 16);
    return GpiSetCharBox(hps, &box);
}

/*
 *----------------------------------------------------------------------
 *
 * TkOS2SelectFont, TkOS2DeselectFont --
 *
 *	Makes a font id the character set of a space, with its shear and,
 *	for an outline font, its size; and puts the space's character set
 *	and shear back afterwards.  The character box is not restored.
 *
 *----------------------------------------------------------------------
 */

LONG
TkOS2SelectFont(
    HPS hps,
    Font fid)
{
    TkOS2Font *fontPtr = &logfonts[fid];
    LONG previous = GpiQueryCharSet(hps);

    GpiSetCharSet(hps, (LONG) fid);
    if (fontPtr->setShear) {
	GpiSetCharShear(hps, &fontPtr->shear);
    }
    if (fontPtr->outline) {
	TkOS2ScaleFont(hps, fontPtr->deciPoints, 0);
    }
    return previous;
}

void
TkOS2DeselectFont(
    HPS hps,
    Font fid,
    LONG previous)
{
    if (logfonts[fid].setShear) {
	GpiSetCharShear(hps, &uprightShear);
    }
    GpiSetCharSet(hps, previous);
}

static int
ValidFontId(
    Font fid)
{
    return fid < nextLogicalFont && fid <= TKOS2_MAX_FONTS;
}

/*
 *----------------------------------------------------------------------
 *
 * XQueryFont --
 *
 *	A new font structure with the metrics of a font id: bounds, ascent
 *	and descent, and the width of every character unless the font is of
 *	fixed pitch.  NULL when the metrics or memory are not to be had.
 *
 *----------------------------------------------------------------------
 */

XFontStruct *
XQueryFont(
    Display *display,
    XID fid)
{
    XFontStruct *fs;
    TkOS2Font *fontPtr;
    FONTMETRICS *fm;
    LONG previous;

    if (!ValidFontId(fid)) {
	return NULL;
    }
    fs = (XFontStruct *) attemptckalloc(sizeof(XFontStruct));
    if (fs == NULL) {
	return NULL;
    }
    memset(fs, 0, sizeof(XFontStruct));
    fs->fid = fid;
    fontPtr = &logfonts[fid];
    fm = &fontPtr->fm;
    previous = TkOS2SelectFont(globalPS, fid);
    if (!GpiQueryFontMetrics(globalPS, sizeof(FONTMETRICS), fm)) {
	goto failed;
    }

    fs->direction = (fm->sInlineDir >= 90 && fm->sInlineDir <= 270)
	    ? FontRightToLeft : FontLeftToRight;
    fs->min_char_or_byte2 = (unsigned) fm->sFirstChar;
    fs->max_char_or_byte2 = (unsigned) (fm->sFirstChar + fm->sLastChar);
    fs->min_byte1 = fs->max_byte1 = 0;
    fs->all_chars_exist = 1;
    fs->default_char = (unsigned) fm->sDefaultChar;
    fs->n_properties = 0;
    fs->properties = NULL;
    fs->max_bounds.lbearing = 0;
    fs->max_bounds.rbearing = (short) fm->lMaxCharInc;
    fs->max_bounds.width = (short) fm->lMaxCharInc;
    fs->max_bounds.ascent = (short) fm->lMaxAscender;
    fs->max_bounds.descent = (short) fm->lMaxDescender;
    fs->max_bounds.attributes = 0;
    fs->min_bounds = fs->max_bounds;
    fs->ascent = fm->lMaxAscender;
    fs->descent = fm->lMaxDescender;

    if (!(fm->fsType & FM_TYPE_FIXED)) {
	int count = fm->sLastChar + 1;
	LONG *widths;

	if (count > 255) {
	    count = 255;
	}
	if (count < 1) {
	    count = 1;
	}
	fs->per_char = (XCharStruct *) attemptckalloc(count
		* sizeof(XCharStruct));
	widths = (LONG *) attemptckalloc(count * sizeof(LONG));
	if (fs->per_char == NULL || widths == NULL) {
	    if (widths != NULL) {
		ckfree(widths);
	    }
	    goto failed;
	}
	if (fontPtr->outline) {
	    for (int i = 0; i < count; i++) {
		char ch = (char) (fm->sFirstChar + i);
		POINTL positions[2];

		if (!GpiQueryCharStringPos(globalPS, 0, 1, &ch, NULL,
			positions)) {
		    ckfree(widths);
		    goto failed;
		}
		widths[i] = positions[1].x - positions[0].x;
	    }
	} else if (!GpiQueryWidthTable(globalPS, fm->sFirstChar, count,
		widths)) {
	    ckfree(widths);
	    goto failed;
	}
	for (int i = 0; i < count; i++) {
	    fs->per_char[i] = fs->max_bounds;
	    fs->per_char[i].width = (short) widths[i];
	    if (widths[i] < fs->min_bounds.width) {
		fs->min_bounds.width = (short) widths[i];
	    }
	}
	ckfree(widths);

	/*
	 * Callers index per_char up to max_char_or_byte2: no further than
	 * the table goes.
	 */

	if (fs->max_char_or_byte2 > fs->min_char_or_byte2 + count - 1) {
	    fs->max_char_or_byte2 = fs->min_char_or_byte2 + count - 1;
	}
    }
    TkOS2DeselectFont(globalPS, fid, previous);
    return fs;

  failed:
    TkOS2DeselectFont(globalPS, fid, previous);
    if (fs->per_char != NULL) {
	ckfree(fs->per_char);
    }
    ckfree(fs);
    return NULL;
}

XFontStruct *
XLoadQueryFont(
    Display *display,
    _Xconst char *name)
{
    return XQueryFont(display, XLoadFont(display, name));
}

/*
 *----------------------------------------------------------------------
 *
 * XFreeFont --
 *
 *	Frees a font structure; its id is given back when it is the most
 *	recently loaded one.
 *
 *----------------------------------------------------------------------
 */

int
XFreeFont(
    Display *display,
    XFontStruct *fs)
{
    if (fs == NULL) {
	return 0;
    }
    if (fs->fid >= 1 && fs->fid == nextLogicalFont - 1) {
	GpiDeleteSetId(globalPS, (LONG) fs->fid);
	nextLogicalFont--;
    }
    if (fs->per_char != NULL) {
	ckfree(fs->per_char);
    }
    ckfree(fs);
    return 0;
}

/*
 * The width of a string on the shared space by its text box, in pieces
 * of as many characters as one query takes.
 */

static LONG
TextBoxWidth(
    Font fid,
    const char *string,
    int count)
{
    LONG previous = TkOS2SelectFont(globalPS, fid), width = 0;

    while (count > 0) {
	LONG piece = count > GPI_MAX_CHARS ? GPI_MAX_CHARS : count;
	POINTL box[TXTBOX_COUNT];

	if (GpiQueryTextBox(globalPS, piece, string, TXTBOX_COUNT, box)) {
	    width += box[TXTBOX_BOTTOMRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
	}
	string += piece;
	count -= piece;
    }
    TkOS2DeselectFont(globalPS, fid, previous);
    return width;
}

int
XTextWidth(
    XFontStruct *fs,
    _Xconst char *string,
    int count)
{
    if (fs == NULL || !ValidFontId(fs->fid)) {
	return 0;
    }
    if (!logfonts[fs->fid].outline) {
	return (int) logfonts[fs->fid].fattrs.lAveCharWidth;
    }
    return (int) TextBoxWidth(fs->fid, string, count);
}

int
XTextExtents(
    XFontStruct *fs,
    _Xconst char *string,
    int nchars,
    int *directionReturn,
    int *fontAscentReturn,
    int *fontDescentReturn,
    XCharStruct *overallReturn)
{
    LONG width;

    *directionReturn = fs->direction;
    *fontAscentReturn = fs->ascent;
    *fontDescentReturn = fs->descent;
    width = ValidFontId(fs->fid) ? TextBoxWidth(fs->fid, string, nchars) : 0;
    overallReturn->lbearing = 0;
    overallReturn->rbearing = (short) width;
    overallReturn->width = (short) width;
    if (ValidFontId(fs->fid)) {
	overallReturn->ascent = (short) logfonts[fs->fid].fm.lMaxAscender;
	overallReturn->descent = (short) logfonts[fs->fid].fm.lMaxDescender;
    }
    return 0;
}

/*
 *----------------------------------------------------------------------
 *
 * XGetFontProperty --
 *
 *	The predefined font properties that PM's metrics answer.
 *
 *----------------------------------------------------------------------
 */

Bool
XGetFontProperty(
    XFontStruct *fs,
    Atom atom,
    unsigned long *valuePtr)
{
    const FONTMETRICS *fm;
    long value;

    if (fs == NULL || fs->fid > TKOS2_MAX_FONTS) {
	return False;
    }
    fm = &logfonts[fs->fid].fm;
    switch (atom) {
    case XA_SUPERSCRIPT_X: value = fm->lSuperscriptXOffset; break;
    case XA_SUPERSCRIPT_Y: value = fm->lSuperscriptYOffset; break;
    case XA_SUBSCRIPT_X: value = fm->lSubscriptXOffset; break;
    case XA_SUBSCRIPT_Y: value = fm->lSubscriptYOffset; break;
    case XA_UNDERLINE_POSITION: value = fm->lUnderscorePosition; break;
    case XA_UNDERLINE_THICKNESS: value = fm->lUnderscoreSize; break;
    case XA_STRIKEOUT_ASCENT: value = fm->lStrikeoutPosition; break;
    case XA_STRIKEOUT_DESCENT:
	value = fm->lStrikeoutSize - fm->lStrikeoutPosition;
	break;
    case XA_ITALIC_ANGLE: value = 5760 - (fm->sCharSlope >> 2); break;
    case XA_X_HEIGHT: value = fm->lXHeight; break;
    case XA_QUAD_WIDTH: value = fm->lEmInc; break;
    case XA_WEIGHT: value = (long) fm->usWeightClass * 100; break;
    case XA_POINT_SIZE: value = fm->sNominalPointSize; break;
    case XA_RESOLUTION: value = (long) fm->sXDeviceRes * 722818; break;
    case XA_CAP_HEIGHT: value = fm->lMaxAscender; break;
    default:
	return False;
    }
    *valuePtr = (unsigned long) value;
    return True;
}
