/*
 * pmgpi.h --
 *
 *	The graphics interface (Gpi* and Dev* calls) of the platform stand-in:
 *	device contexts, presentation spaces in pels, bitmaps, colour tables
 *	and palettes, lines, areas, arcs and paths, bit-block transfers,
 *	fonts and text, regions.  Failing calls set the thread's PM error
 *	(PMERR_* below), which WinGetLastError reports.  Any thread may make
 *	the calls, on any handle; they run one at a time, under one lock for
 *	the whole engine.
 */

#ifndef PMGPI_H
#define PMGPI_H

#include "os2def.h"

/* Declares the constants, records and C-callable functions through which a program draws. Handles
   tie the calls together: a device context comes from DevOpenDC, a presentation space is
   associated with it, and colours, fonts, patterns, regions and the current position are then set
   on that space for the drawing calls to use. For off-screen work a bitmap is selected into a
   space on a memory device context, and blits move pels between spaces. Objects that are still
   selected have to be released from their space before they are deleted, so teardown runs in the
   reverse order of setup. */
OS2_EXTERN_C_BEGIN

typedef ULONG ERRORID;

/* ---- Error codes of the graphics calls. */

#define PMERR_OK 0x0000
/* These codes tell why a call failed; the call's own return value tells that it failed. The
   failure value differs between groups of calls (0, -1, -255 or an all-ones handle), so test
   against the constant meant for that call before asking for the code. */
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HAB 0x1002
#define PMERR_INVALID_PARAMETER 0x1208
#define PMERR_INSUFFICIENT_MEMORY 0x203E
#define PMERR_INV_HDC 0x207C
#define PMERR_INV_HPS 0x207F
#define PMERR_INV_HBITMAP 0x2064
#define PMERR_INV_HRGN 0x2081
#define PMERR_INV_HPAL 0x2115
#define PMERR_INV_DC_TYPE 0x2060
#define PMERR_INV_DC_DATA 0x205F
#define PMERR_INV_PS_SIZE 0x2082
#define PMERR_INV_OR_INCOMPAT_OPTIONS 0x2084
#define PMERR_INV_COLOR_ATTR 0x2022
#define PMERR_INV_BACKGROUND_COL_ATTR 0x2014
#define PMERR_INV_COLOR_INDEX 0x2026
#define PMERR_INV_COLOR_FORMAT 0x2025
#define PMERR_INV_COLOR_DATA 0x2024
#define PMERR_INV_COLOR_OPTIONS 0x2027
#define PMERR_INV_COLOR_START_INDEX 0x2028
#define PMERR_INV_MIX_ATTR 0x2069
#define PMERR_INV_BACKGROUND_MIX_ATTR 0x2015
#define PMERR_INV_LINE_TYPE_ATTR 0x2067
#define PMERR_INV_LINE_END_ATTR 0x2065
#define PMERR_INV_LINE_JOIN_ATTR 0x2066
#define PMERR_INV_LINE_WIDTH_ATTR 0x2068
#define PMERR_INV_GEOM_LINE_WIDTH_ATTR 0x2051
#define PMERR_INV_PATTERN_ATTR 0x2074
#define PMERR_INV_PATTERN_SET_ATTR 0x2076
#define PMERR_INV_PATTERN_SET_FONT 0x2077
#define PMERR_INV_PRIMITIVE_TYPE 0x2080
#define PMERR_INV_ATTR_MASK 0x2009
#define PMERR_INV_SETID 0x20A8
#define PMERR_INV_SETID_TYPE 0x20AA
#define PMERR_SETID_IN_USE 0x20A5
#define PMERR_SETID_NOT_FOUND 0x20A6
#define PMERR_INV_INFO_TABLE 0x205D
#define PMERR_INV_BITMAP_DIMENSION 0x200E
#define PMERR_INV_BITBLT_MIX 0x2010
#define PMERR_INV_BITBLT_STYLE 0x2011
#define PMERR_INV_COORDINATE 0x205B
#define PMERR_INV_LENGTH_OR_COUNT 0x2092
#define PMERR_INV_SCAN_START 0x20A2
#define PMERR_INV_REGION_CONTROL 0x2095
#define PMERR_INV_REGION_MIX_MODE 0x2096
#define PMERR_INV_ARC_CONTROL 0x2008
#define PMERR_INV_MULTIPLIER 0x2070
/* The IN_AREA and IN_PATH codes belong to calls made inside an open bracket that does not admit
   them; the NOT_IN codes belong to an end call without its begin. PMERR_PATH_UNKNOWN is for a path
   identifier that names no finished path. */
#define PMERR_INV_IN_AREA 0x2054
#define PMERR_INV_IN_PATH 0x2055
#define PMERR_NOT_IN_AREA 0x20D3
#define PMERR_NOT_IN_PATH 0x20D6
#define PMERR_PATH_UNKNOWN 0x20DB
#define PMERR_INV_CHAR_SHEAR_ATTR 0x2021
#define PMERR_INV_CHAR_MODE_ATTR 0x201D
#define PMERR_INV_CHAR_SET_ATTR 0x201F
#define PMERR_INV_CHAR_ALIGN_ATTR 0x201B
#define PMERR_INV_FONT_ATTRS 0x2049
#define PMERR_INV_FONT_SELECTION 0x20A9
#define PMERR_INV_FIRST_CHAR 0x2047
#define PMERR_INV_FONT_FILE_DATA 0x2109
/* The codes from here to PMERR_PS_BUSY report objects in the wrong state rather than bad handles:
   the same call can succeed once the bitmap, palette or region has been released from the space
   that holds it. */
#define PMERR_BITMAP_IN_USE 0x2029
#define PMERR_BITMAP_NOT_SELECTED 0x20C7
#define PMERR_INCOMPATIBLE_BITMAP 0x2032
#define PMERR_PALETTE_SELECTED 0x211A
#define PMERR_REGION_IS_CLIP_REGION 0x20B0
#define PMERR_HDC_BUSY 0x2050
#define PMERR_PS_BUSY 0x20F4
#define PMERR_NOT_CREATED_BY_DEVOPENDC 0x20D0
#define PMERR_INV_DEVICE_CAPS_INDEX 0x2002

/* ---- Device contexts. */

typedef PSZ *PDEVOPENDATA;

/* DevOpenDC takes this record as an array of pointers, so a caller casts it to PDEVOPENDATA, and
   the field order is part of the interface. The lCount argument says how many fields from the
   front are supplied: 4 covers pszLogAddress to pszDataType, and 9 covers the whole record. */
typedef struct _DEVOPENSTRUC {
    PSZ pszLogAddress;
    PSZ pszDriverName;
    PVOID pdriv;
    PSZ pszDataType;
    PSZ pszComment;
    PSZ pszQueueProcName;
    PSZ pszQueueProcParams;
    PSZ pszSpoolerParams;
    PSZ pszNetworkParams;
} DEVOPENSTRUC, *PDEVOPENSTRUC;

/* These are plain numbers, not flags: compare lType for equality. OD_MEMORY is the type that goes
   with GpiSetBitmap, since a memory device context has no drawing surface until a bitmap is
   selected. */
#define OD_QUEUED 2L
#define OD_DIRECT 5L
#define OD_INFO 6L
#define OD_METAFILE 7L
#define OD_MEMORY 8L
#define OD_METAFILE_NOQUERY 9L

/* DEV_ERROR is zero but HDC_ERROR is an all-ones handle, so a test for a null handle does not
   catch HDC_ERROR. */
#define DEV_ERROR 0L
#define DEV_OK 1L
#define HDC_ERROR ((HDC) - 1)

/* Device capabilities: indices into the array DevQueryCaps fills. */
#define CAPS_FAMILY 0L
/* The numbers run from 0 without gaps, so CAPS_COUNT (41) is one past the last index, 40.
   DevQueryCaps puts the value for lStart in alArray[0]: a start of CAPS_HEIGHT and a count of 2
   gives the height in alArray[0] and the width in alArray[1]. Note that height comes before width. */
#define CAPS_IO_CAPS 1L
#define CAPS_TECHNOLOGY 2L
#define CAPS_DRIVER_VERSION 3L
#define CAPS_HEIGHT 4L
#define CAPS_WIDTH 5L
#define CAPS_HEIGHT_IN_CHARS 6L
#define CAPS_WIDTH_IN_CHARS 7L
#define CAPS_VERTICAL_RESOLUTION 8L
#define CAPS_HORIZONTAL_RESOLUTION 9L
#define CAPS_CHAR_HEIGHT 10L
#define CAPS_CHAR_WIDTH 11L
#define CAPS_SMALL_CHAR_HEIGHT 12L
#define CAPS_SMALL_CHAR_WIDTH 13L
#define CAPS_COLORS 14L
#define CAPS_COLOR_PLANES 15L
#define CAPS_COLOR_BITCOUNT 16L
#define CAPS_COLOR_TABLE_SUPPORT 17L
#define CAPS_MOUSE_BUTTONS 18L
#define CAPS_FOREGROUND_MIX_SUPPORT 19L
#define CAPS_BACKGROUND_MIX_SUPPORT 20L
#define CAPS_VIO_LOADABLE_FONTS 21L
#define CAPS_WINDOW_BYTE_ALIGNMENT 22L
#define CAPS_BITMAP_FORMATS 23L
#define CAPS_RASTER_CAPS 24L
#define CAPS_MARKER_HEIGHT 25L
#define CAPS_MARKER_WIDTH 26L
#define CAPS_DEVICE_FONTS 27L
#define CAPS_GRAPHICS_SUBSET 28L
#define CAPS_GRAPHICS_VERSION 29L
#define CAPS_GRAPHICS_VECTOR_SUBSET 30L
#define CAPS_DEVICE_WINDOWING 31L
#define CAPS_ADDITIONAL_GRAPHICS 32L
#define CAPS_PHYS_COLORS 33L
#define CAPS_COLOR_INDEX 34L
#define CAPS_GRAPHICS_CHAR_WIDTH 35L
#define CAPS_GRAPHICS_CHAR_HEIGHT 36L
#define CAPS_HORIZONTAL_FONT_RES 37L
#define CAPS_VERTICAL_FONT_RES 38L
#define CAPS_DEVICE_FONT_SIM 39L
#define CAPS_LINEWIDTH_THICK 40L
#define CAPS_COUNT 41L

/* From here on the CAPS_ names are values found in the array, not indices into it.
   CAPS_TECH_RASTER_DISPLAY is a value of CAPS_TECHNOLOGY, CAPS_PALETTE_MANAGER a bit in
   CAPS_ADDITIONAL_GRAPHICS, and the CAPS_RASTER_ names are bits in CAPS_RASTER_CAPS. */
#define CAPS_TECH_RASTER_DISPLAY 0L
#define CAPS_PALETTE_MANAGER 0x0100L
#define CAPS_RASTER_BITBLT 0x0001L
#define CAPS_RASTER_BANDING 0x0002L
#define CAPS_RASTER_BITBLT_SCALING 0x0004L
#define CAPS_RASTER_SET_PEL 0x0010L
#define CAPS_RASTER_FONTS 0x0020L

/* The hdcComp argument names a device context whose device a memory context should be compatible
   with. Each context opened here is to be closed with DevCloseDC, which refuses others with
   PMERR_NOT_CREATED_BY_DEVOPENDC. */
HDC OS2API DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount,
    PDEVOPENDATA pdopData, HDC hdcComp);
HMF OS2API DevCloseDC(HDC hdc);
BOOL OS2API DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

/* ---- Presentation spaces. */

#define PU_ARBITRARY 0x0004L
/* The unit is a number held in bits 2 to 4 of flOptions, not a set of flags: PU_TWIPS (0x1C)
   contains the bits of PU_PELS (0x08). Mask with 0x1C and compare. The GPIF_, GPIT_ and GPIA_
   groups use higher bits, so one of each can be ORed together: PU_PELS | GPIT_MICRO | GPIA_ASSOC
   is 0x5008. */
#define PU_PELS 0x0008L
#define PU_LOMETRIC 0x000CL
#define PU_HIMETRIC 0x0010L
#define PU_LOENGLISH 0x0014L
#define PU_HIENGLISH 0x0018L
#define PU_TWIPS 0x001CL
#define GPIF_DEFAULT 0L
#define GPIF_SHORT 0x0100L
#define GPIF_LONG 0x0200L
#define GPIT_NORMAL 0L
#define GPIT_MICRO 0x1000L
#define GPIA_NOASSOC 0L
#define GPIA_ASSOC 0x4000L
#define HPS_ERROR ((HPS) - 1)

/* GPI_ALTERROR serves calls for which 0 is a meaningful result, such as a count of scan lines. As
   -1 it is nonzero, so a plain truth test would take it for success. */
#define GPI_ERROR 0L
#define GPI_OK 1L
#define GPI_ALTERROR (-1L)

HPS OS2API GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlSize, ULONG flOptions);
BOOL OS2API GpiDestroyPS(HPS hps);
BOOL OS2API GpiAssociate(HPS hps, HDC hdc);
/* Distinguishes two cases that are easily merged: a null handle means that no device context is
   associated, while HDC_ERROR means that the query itself failed. */
HDC OS2API GpiQueryDevice(HPS hps);
BOOL OS2API GpiQueryPS(HPS hps, PSIZEL psizlSize);

#define CVTC_WORLD 1L
#define CVTC_MODEL 2L
#define CVTC_DEFAULTPAGE 3L
#define CVTC_PAGE 4L
#define CVTC_DEVICE 5L

/* Converts in place: the lCount points in aptlPoints are overwritten, so keep a copy if the source
   coordinates are still needed. */
BOOL OS2API GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, PPOINTL aptlPoints);

/* ---- Colours. */

#define CLR_ERROR (-255L)
/* The special colours are negative so that they stay apart from table indices and from RGB values
   of the form 0x00RRGGBB. CLR_ERROR lies far below them because -1 is already CLR_BLACK. */
#define CLR_FALSE (-5L)
#define CLR_TRUE (-4L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
/* These numbers are indices into the default colour table. Once a space is switched to LCOLF_RGB
   the same numbers are read as RGB values, so CLR_RED (2) would then mean 0x000002, almost black. */
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

/* System colours accepted as colour values (their RGB comes from the window manager). */
#include "pmsysclr.h"

/* Logical colour tables. */
#define LCOL_RESET 0x0001L
/* The LCOL_ names are option bits for creating tables and palettes, the LCOLF_ names are format
   numbers, and the LCOLOPT_ names are option bits for queries. The groups overlap in value
   (LCOLF_INDRGB, LCOL_RESET and LCOLOPT_REALIZED are all 1), so a constant passed in the wrong
   argument is not noticed by the compiler. */
#define LCOL_REALIZABLE 0x0002L
#define LCOL_PURECOLOR 0x0004L
#define LCOL_OVERRIDE_DEFAULT_COLORS 0x0008L
#define LCOL_REALIZED 0x0010L
#define LCOLF_DEFAULT 0L
#define LCOLF_INDRGB 1L
#define LCOLF_CONSECRGB 2L
#define LCOLF_RGB 3L
#define LCOLF_PALETTE 4L
#define LCOLOPT_REALIZED 0x0001L
#define LCOLOPT_INDEX 0x0002L
/* QLCT_ERROR and QLCT_NOTLOADED are both -1 and are told apart by where they appear: the first is
   the return value of GpiQueryLogColorTable, the second an array entry for an index with no colour
   loaded. QLCT_RGB is returned when the space is in RGB mode and has no table to list. */
#define QLCT_ERROR (-1L)
#define QLCT_RGB (-2L)
#define QLCT_NOTLOADED (-1L)

/* Positions in the array that GpiQueryColorData fills. An lCount of 4 reaches QCD_LCT_OPTIONS; a
   smaller count stops earlier. */
#define QCD_LCT_FORMAT 0L
#define QCD_LCT_LOINDEX 1L
#define QCD_LCT_HIINDEX 2L
#define QCD_LCT_OPTIONS 3L

BOOL OS2API GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat,
    LONG lStart, LONG lCount, PLONG alTable);
/* With LCOLOPT_INDEX the array holds pairs, an index followed by its RGB value, so an lCount of 8
   has room for four colours, not eight. */
LONG OS2API GpiQueryLogColorTable(HPS hps, ULONG flOptions, LONG lStart,
    LONG lCount, PLONG alArray);
BOOL OS2API GpiQueryColorData(HPS hps, LONG lCount, PLONG alArray);
LONG OS2API GpiQueryNearestColor(HPS hps, ULONG flOptions, LONG lRgbIn);
LONG OS2API GpiQueryColorIndex(HPS hps, ULONG flOptions, LONG lRgbColor);
LONG OS2API GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);

/* Palettes. */
#define PAL_ERROR (-1L)
/* These flags travel in the top byte of a palette entry, above the RGB value: PC_RESERVED with
   pure red is 0x01FF0000. */
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

HPAL OS2API GpiCreatePalette(HAB hab, ULONG flOptions, ULONG ulFormat,
    ULONG ulCount, const ULONG *aulTable);
BOOL OS2API GpiDeletePalette(HPAL hpal);
/* Returns the palette that was selected before, so that the caller can put it back. A palette has
   to be deselected before GpiDeletePalette, or the deletion fails with PMERR_PALETTE_SELECTED. */
HPAL OS2API GpiSelectPalette(HPS hps, HPAL hpal);
HPAL OS2API GpiQueryPalette(HPS hps);
LONG OS2API GpiQueryPaletteInfo(HPAL hpal, HPS hps, ULONG flOptions,
    ULONG ulStart, ULONG ulCount, PULONG aulArray);
BOOL OS2API GpiSetPaletteEntries(HPAL hpal, ULONG ulFormat, ULONG ulStart,
    ULONG ulCount, const ULONG *aulTable);


/* ---- Attributes. */

#define FM_ERROR (-1L)
#define FM_DEFAULT 0L
/* The numbers skip 3 and otherwise run from 1 to 17, which makes sixteen modes: one for each
   possible Boolean function of a source bit and a destination bit. They are codes, not flags;
   FM_LEAVEALONE (5) is not FM_OR combined with FM_XOR. */
#define FM_OR 1L
#define FM_OVERPAINT 2L
#define FM_XOR 4L
#define FM_LEAVEALONE 5L
#define FM_AND 6L
#define FM_SUBTRACT 7L
#define FM_MASKSRCNOT 8L
#define FM_ZERO 9L
#define FM_NOTMERGESRC 10L
#define FM_NOTXORSRC 11L
#define FM_INVERT 12L
#define FM_MERGESRCNOT 13L
#define FM_NOTCOPYSRC 14L
#define FM_MERGENOTSRC 15L
#define FM_NOTMASKSRC 16L
#define FM_ONE 17L

#define BM_ERROR (-1L)
#define BM_DEFAULT 0L
/* Background modes carry the same numbers as the foreground modes of the same name, but just these
   four are defined besides the default. */
#define BM_OR 1L
#define BM_OVERPAINT 2L
#define BM_XOR 4L
#define BM_LEAVEALONE 5L

BOOL OS2API GpiSetColor(HPS hps, LONG lColor);
LONG OS2API GpiQueryColor(HPS hps);
BOOL OS2API GpiSetBackColor(HPS hps, LONG lColor);
LONG OS2API GpiQueryBackColor(HPS hps);
BOOL OS2API GpiSetMix(HPS hps, LONG lMixMode);
LONG OS2API GpiQueryMix(HPS hps);
BOOL OS2API GpiSetBackMix(HPS hps, LONG lMixMode);
LONG OS2API GpiQueryBackMix(HPS hps);

#define PRIM_LINE 1L
#define PRIM_CHAR 2L
#define PRIM_MARKER 3L
#define PRIM_AREA 4L
#define PRIM_IMAGE 5L

/* The low four bits mean colour, background colour, mix and background mix in all five mask
   groups, matching the four fields that open every bundle. From 0x0010 upward the meaning depends
   on the primitive: 0x0020 is the geometric width for lines, the mode for characters and the
   symbol for markers and areas. */
#define LBB_COLOR 0x0001L
#define LBB_BACK_COLOR 0x0002L
#define LBB_MIX_MODE 0x0004L
#define LBB_BACK_MIX_MODE 0x0008L
#define LBB_WIDTH 0x0010L
#define LBB_GEOM_WIDTH 0x0020L
#define LBB_TYPE 0x0040L
#define LBB_END 0x0080L
#define LBB_JOIN 0x0100L

#define CBB_COLOR 0x0001L
#define CBB_BACK_COLOR 0x0002L
#define CBB_MIX_MODE 0x0004L
#define CBB_BACK_MIX_MODE 0x0008L
#define CBB_SET 0x0010L
#define CBB_MODE 0x0020L
#define CBB_BOX 0x0040L
#define CBB_ANGLE 0x0080L
#define CBB_SHEAR 0x0100L
#define CBB_DIRECTION 0x0200L
#define CBB_TEXT_ALIGN 0x0400L
#define CBB_EXTRA 0x0800L
#define CBB_BREAK_EXTRA 0x1000L

#define MBB_COLOR 0x0001L
#define MBB_BACK_COLOR 0x0002L
#define MBB_MIX_MODE 0x0004L
#define MBB_BACK_MIX_MODE 0x0008L
#define MBB_SET 0x0010L
#define MBB_SYMBOL 0x0020L
#define MBB_BOX 0x0040L

#define ABB_COLOR 0x0001L
#define ABB_BACK_COLOR 0x0002L
#define ABB_MIX_MODE 0x0004L
#define ABB_BACK_MIX_MODE 0x0008L
#define ABB_SET 0x0010L
#define ABB_SYMBOL 0x0020L
#define ABB_REF_POINT 0x0040L

#define IBB_COLOR 0x0001L
#define IBB_BACK_COLOR 0x0002L
#define IBB_MIX_MODE 0x0004L
#define IBB_BACK_MIX_MODE 0x0008L

/* Both sizes are 16.16 fixed-point numbers, so whole units have to be shifted left by 16: a width
   of 12 is 0x000C0000. */
typedef struct _SIZEF {
    FIXED cx;
    FIXED cy;
} SIZEF, *PSIZEF;

/* The two widths are separate attributes. fxWidth is the cosmetic width of ordinary lines, a FIXED
   multiple of the normal width; lGeomWidth is the width in coordinate units that GpiStrokePath
   uses. */
typedef struct _LINEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    FIXED fxWidth;
    LONG lGeomWidth;
    USHORT usType;
    USHORT usEnd;
    USHORT usJoin;
    USHORT usReserved;
} LINEBUNDLE, *PLINEBUNDLE;

/* Mix modes and text alignment are narrower here than in the single-attribute calls, which take
   LONG. usTextAlign packs both directions into one value: TA_CENTER | TA_BASE gives 0x0403. */
typedef struct _CHARBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usPrecision;
    SIZEF sizfxCell;
    POINTL ptlAngle;
    POINTL ptlShear;
    USHORT usDirection;
    USHORT usTextAlign;
    FIXED fxExtra;
    FIXED fxBreakExtra;
} CHARBUNDLE, *PCHARBUNDLE;

typedef struct _MARKERBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    SIZEF sizfxCell;
} MARKERBUNDLE, *PMARKERBUNDLE;

typedef struct _AREABUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
    USHORT usSet;
    USHORT usSymbol;
    POINTL ptlRefPoint;
} AREABUNDLE, *PAREABUNDLE;

typedef struct _IMAGEBUNDLE {
    LONG lColor;
    LONG lBackColor;
    USHORT usMixMode;
    USHORT usBackMixMode;
} IMAGEBUNDLE, *PIMAGEBUNDLE;

typedef PVOID PBUNDLE;

/* Attributes named in flAttrMask are taken from the bundle, except those also named in flDefMask,
   which return to their defaults. Bundle fields outside the mask are not read, so they may stay
   unset. The bundle type has to match lPrimType; the untyped pointer gives the compiler no way to
   check it. */
BOOL OS2API GpiSetAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask,
    ULONG flDefMask, const void *ppbunAttrs);
LONG OS2API GpiQueryAttrs(HPS hps, LONG lPrimType, ULONG flAttrMask, PBUNDLE ppbunAttrs);

/* Lines. */
#define LINETYPE_ERROR (-1L)
#define LINETYPE_DEFAULT 0L
#define LINETYPE_DOT 1L
#define LINETYPE_SHORTDASH 2L
#define LINETYPE_DASHDOT 3L
#define LINETYPE_DOUBLEDOT 4L
#define LINETYPE_LONGDASH 5L
#define LINETYPE_DASHDOUBLEDOT 6L
#define LINETYPE_SOLID 7L
#define LINETYPE_INVISIBLE 8L
#define LINETYPE_ALTERNATE 9L

#define LINEWIDTH_ERROR (-1L)
#define LINEWIDTH_DEFAULT 0L
/* Written in 16.16 fixed point: 0x00010000 is 1.0 and 0x00020000 is 2.0. Passing a plain 2 to
   GpiSetLineWidth would mean 2/65536. */
#define LINEWIDTH_NORMAL 0x00010000L
#define LINEWIDTH_THICK 0x00020000L
#define LINEWIDTHGEOM_ERROR (-1L)

#define LINEEND_ERROR (-1L)
#define LINEEND_DEFAULT 0L
#define LINEEND_FLAT 1L
#define LINEEND_SQUARE 2L
#define LINEEND_ROUND 3L

#define LINEJOIN_ERROR (-1L)
#define LINEJOIN_DEFAULT 0L
#define LINEJOIN_BEVEL 1L
#define LINEJOIN_ROUND 2L
#define LINEJOIN_MITRE 3L

BOOL OS2API GpiSetLineType(HPS hps, LONG lLineType);
LONG OS2API GpiQueryLineType(HPS hps);
BOOL OS2API GpiSetLineWidth(HPS hps, FIXED fxLineWidth);
FIXED OS2API GpiQueryLineWidth(HPS hps);
BOOL OS2API GpiSetLineWidthGeom(HPS hps, LONG lLineWidth);
LONG OS2API GpiQueryLineWidthGeom(HPS hps);
BOOL OS2API GpiSetLineEnd(HPS hps, LONG lLineEnd);
LONG OS2API GpiQueryLineEnd(HPS hps);
BOOL OS2API GpiSetLineJoin(HPS hps, LONG lLineJoin);
LONG OS2API GpiQueryLineJoin(HPS hps);

/* Patterns. */
#define PATSYM_ERROR (-1L)
#define PATSYM_DEFAULT 0L
#define PATSYM_DENSE1 1L
#define PATSYM_DENSE2 2L
#define PATSYM_DENSE3 3L
#define PATSYM_DENSE4 4L
#define PATSYM_DENSE5 5L
#define PATSYM_DENSE6 6L
#define PATSYM_DENSE7 7L
#define PATSYM_DENSE8 8L
#define PATSYM_VERT 9L
#define PATSYM_HORIZ 10L
#define PATSYM_DIAG1 11L
#define PATSYM_DIAG2 12L
#define PATSYM_DIAG3 13L
#define PATSYM_DIAG4 14L
#define PATSYM_NOSHADE 15L
#define PATSYM_SOLID 16L
#define PATSYM_HALFTONE 17L
#define PATSYM_HATCH 18L
#define PATSYM_DIAGHATCH 19L
#define PATSYM_BLANK 64L

#define LCID_ERROR (-1L)
#define LCID_DEFAULT 0L
/* Has the same value as LCID_ERROR. As an argument of GpiDeleteSetId it names all local
   identifiers; as a query result, -1 means failure. */
#define LCID_ALL (-1L)

BOOL OS2API GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG OS2API GpiQueryPattern(HPS hps);
BOOL OS2API GpiSetPatternSet(HPS hps, LONG lSet);
LONG OS2API GpiQueryPatternSet(HPS hps);
/* The reference point fixes where the pattern's origin falls. Adjoining areas drawn with the same
   point have patterns that meet without a seam; after scrolling, the point has to move with the
   contents for new areas to line up with old ones. */
BOOL OS2API GpiSetPatternRefPoint(HPS hps, const POINTL *pptlRefPoint);
BOOL OS2API GpiQueryPatternRefPoint(HPS hps, PPOINTL pptlRefPoint);

/* Local identifiers: logical fonts and bitmaps used as pattern sets. */
#define LCIDT_FONT 6L
#define LCIDT_BITMAP 7L

/* Gives a bitmap a local identifier, which GpiSetPatternSet then selects as the fill pattern. To
   undo it, go back to LCID_DEFAULT first and then call GpiDeleteSetId; an identifier that is still
   selected gives PMERR_SETID_IN_USE. Logical fonts draw on the same identifiers, so one number
   cannot serve both at once. */
BOOL OS2API GpiSetBitmapId(HPS hps, HBITMAP hbm, LONG lLcid);
HBITMAP OS2API GpiQueryBitmapHandle(HPS hps, LONG lLcid);
BOOL OS2API GpiDeleteSetId(HPS hps, LONG lLcid);

/* ---- Drawing. */

BOOL OS2API GpiSetCurrentPosition(HPS hps, const POINTL *pptlPoint);
BOOL OS2API GpiQueryCurrentPosition(HPS hps, PPOINTL pptlPoint);
BOOL OS2API GpiMove(HPS hps, const POINTL *pptlPoint);
/* Draws from the current position and leaves the position at the end point, so successive calls
   join up. GpiPolyLine works the same way: three points give three connected lines, the first
   starting at the current position. */
LONG OS2API GpiLine(HPS hps, const POINTL *pptlEndPoint);
LONG OS2API GpiPolyLine(HPS hps, LONG lCount, const POINTL *aptlPoints);
LONG OS2API GpiSetPel(HPS hps, const POINTL *pptlPoint);
LONG OS2API GpiQueryPel(HPS hps, const POINTL *pptlPoint);

/* A third outcome of the drawing calls beside GPI_ERROR and GPI_OK. Compare with GPI_ERROR to
   detect failure, because a test for GPI_OK alone would count hits as errors. */
#define GPI_HITS 2L

#define DRO_FILL 1L
#define DRO_OUTLINE 2L
#define DRO_OUTLINEFILL 3L

/* The current position is one corner of the box and pptlPoint the opposite one, so a GpiMove
   normally comes first. lHRound and lVRound are the full axes of the corner ellipses; zero for
   either gives square corners. */
LONG OS2API GpiBox(HPS hps, LONG lControl, const POINTL *pptlPoint,
    LONG lHRound, LONG lVRound);

/* Describes how the unit circle is mapped to an ellipse: x = P cos a + R sin a and y = S cos a + Q
   sin a. With P and Q at 10 and R and S at 0 the result is a circle of radius 10, and a multiplier
   of 0x00020000 (2.0) doubles the radius to 20. */
typedef struct _ARCPARAMS {
    LONG lP;
    LONG lQ;
    LONG lR;
    LONG lS;
} ARCPARAMS, *PARCPARAMS;

BOOL OS2API GpiSetArcParams(HPS hps, const ARCPARAMS *parcpArcParams);
BOOL OS2API GpiQueryArcParams(HPS hps, PARCPARAMS parcpArcParams);
LONG OS2API GpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier);
/* Angles are in degrees as 16.16 fixed point, so 90 degrees is 0x005A0000. A line is also drawn
   from the current position to the start of the arc; move to the start point first if that line is
   not wanted. */
LONG OS2API GpiPartialArc(HPS hps, const POINTL *pptlCenter, FIXED fxMultiplier,
    FIXED fxStartAngle, FIXED fxSweepAngle);

/* Areas. */
#define BA_NOBOUNDARY 0L
/* The zero names only document a default and cannot be tested as bits. For two nested squares
   drawn in the same direction, the alternate rule leaves the inner one empty (two crossings, an
   even number), while the winding rule fills it (a count of 2, not zero). */
#define BA_BOUNDARY 0x0001L
#define BA_ALTERNATE 0L
#define BA_WINDING 0x0002L
#define BA_INCL 0L
#define BA_EXCL 0x0008L

BOOL OS2API GpiBeginArea(HPS hps, ULONG flOptions);
LONG OS2API GpiEndArea(HPS hps);

#define POLYGON_NOBOUNDARY 0L
#define POLYGON_BOUNDARY 0x0001L
#define POLYGON_ALTERNATE 0L
#define POLYGON_WINDING 0x0002L
#define POLYGON_INCL 0L
#define POLYGON_EXCL 0x0008L

typedef struct _POLYGON {
    ULONG ulPoints;
    PPOINTL aPointl;
} POLYGON, *PPOLYGON;

/* The options are split over two arguments: boundary and fill rule go in flOptions, POLYGON_INCL
   or POLYGON_EXCL in flModel. */
LONG OS2API GpiPolygons(HPS hps, ULONG ulCount, const POLYGON *paplgn,
    ULONG flOptions, ULONG flModel);

/* Paths. */
#define FPATH_ALTERNATE 0L
#define FPATH_WINDING 0x0002L
#define FPATH_INCL 0L
#define FPATH_EXCL 0x0008L

/* Figures drawn between GpiBeginPath and GpiEndPath are recorded instead of shown. GpiCloseFigure
   has to come before GpiEndPath, and stroking or filling comes after it. Either of those uses the
   path up, so filling and then outlining a shape means building the path twice. */
BOOL OS2API GpiBeginPath(HPS hps, LONG lPath);
BOOL OS2API GpiEndPath(HPS hps);
BOOL OS2API GpiCloseFigure(HPS hps);
LONG OS2API GpiStrokePath(HPS hps, LONG lPath, ULONG flOptions);
LONG OS2API GpiFillPath(HPS hps, LONG lPath, LONG lOptions);


/* ---- Bitmaps. */

typedef struct _BITMAPINFOHEADER2 {
    /* Tells how many bytes of the header are valid, which lets callers pass a shortened one. It
       has to be set before the call even when the header is only an output, since it limits what
       may be written. */
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
} BITMAPINFOHEADER2, *PBITMAPINFOHEADER2;

/* The bytes are stored blue first, the reverse of how an RGB constant is read. Pure red is the
   byte sequence 00 00 FF 00, which a little-endian machine loads as 0x00FF0000. */
typedef struct _RGB2 {
    BYTE bBlue;
    BYTE bGreen;
    BYTE bRed;
    BYTE fcOptions;
} RGB2, *PRGB2;

/* Repeats the fields of BITMAPINFOHEADER2 in the same order, so that a pointer to one can be used
   for the header part of the other; a change to either has to be made in both. */
typedef struct _BITMAPINFO2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
    /* Declared with one entry, but the colour table runs on past the end of the structure, so
       allocate room for the rest. An 8-bit bitmap has 256 colours and needs sizeof(BITMAPINFO2) +
       255 * sizeof(RGB2) bytes. */
    RGB2 argbColor[1];
} BITMAPINFO2, *PBITMAPINFO2;

/* The part of the header every call needs: cbFix, cx, cy, cPlanes, cBitCount. */
#define BITMAPINFOHEADER2_MIN_CB 16

#define CBM_INIT 0x0004L
#define BCA_UNCOMP 0L
#define HBM_ERROR ((HBITMAP) - 1)

/* pbInitData and pbmiInfoTable are used when flOptions has CBM_INIT. Rows are stored bottom row
   first, each padded to a multiple of four bytes: a 1-bit row 33 pels wide takes 8 bytes, not 5. */
HBITMAP OS2API GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2 *pbmpNew,
    ULONG flOptions, const BYTE *pbInitData, const BITMAPINFO2 *pbmiInfoTable);
BOOL OS2API GpiDeleteBitmap(HBITMAP hbm);
/* Returns the bitmap that was selected before, which may be a null handle; HBM_ERROR marks
   failure. Selecting a null handle releases the bitmap, which is needed before GpiDeleteBitmap or
   before using it in another space, as a selected bitmap gives PMERR_BITMAP_IN_USE. */
HBITMAP OS2API GpiSetBitmap(HPS hps, HBITMAP hbm);
LONG OS2API GpiSetBitmapBits(HPS hps, LONG lScanStart, LONG lScans,
    const BYTE *pbBuffer, const BITMAPINFO2 *pbmiInfoTable);
LONG OS2API GpiQueryBitmapBits(HPS hps, LONG lScanStart, LONG lScans,
    PBYTE pbBuffer, PBITMAPINFO2 pbmiInfoTable);
BOOL OS2API GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
BOOL OS2API GpiSetBitmapDimension(HBITMAP hbm, const SIZEL *psizlBitmapDimension);
BOOL OS2API GpiQueryBitmapDimension(HBITMAP hbm, PSIZEL psizlBitmapDimension);

/* Raster operations: truth tables over pattern 0xF0, source 0xCC, destination 0xAA. */
#define ROP_SRCCOPY 0x00CCL
/* Each code is the result of applying the operation to the three constants above. SRCPAINT is 0xCC
   | 0xAA = 0xEE, MERGEPAINT is ~0xCC | 0xAA = 0xBB, and PATPAINT is 0xF0 | 0x33 | 0xAA = 0xFB. If
   the two hex digits are equal the pattern has no effect: SRCCOPY (0xCC) ignores it, MERGECOPY
   (0xC0) does not. */
#define ROP_SRCPAINT 0x00EEL
#define ROP_SRCAND 0x0088L
#define ROP_SRCINVERT 0x0066L
#define ROP_SRCERASE 0x0044L
#define ROP_NOTSRCCOPY 0x0033L
#define ROP_NOTSRCERASE 0x0011L
#define ROP_MERGECOPY 0x00C0L
#define ROP_MERGEPAINT 0x00BBL
#define ROP_PATCOPY 0x00F0L
#define ROP_PATPAINT 0x00FBL
#define ROP_PATINVERT 0x005AL
#define ROP_DSTINVERT 0x0055L
#define ROP_ZERO 0x0000L
#define ROP_ONE 0x00FFL

/* The first three values choose how rows and columns are merged when a blit shrinks the image.
   BBO_OR is 0, so it is what a caller gets by default and cannot be found with a bit test. */
#define BBO_OR 0L
#define BBO_AND 1L
#define BBO_IGNORE 2L
#define BBO_PAL_COLORS 4L
#define BBO_NO_COLOR_INFO 8L

/* The points are the target's lower left and upper right corners, then the source's lower left. A
   fourth point, the source's upper right, asks for stretching. Upper and right edges are not
   included: a target from (10,10) to (42,42) covers 32 by 32 pels. */
LONG OS2API GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount,
    const POINTL *aptlPoints, LONG lRop, ULONG flOptions);

/* ---- Fonts and text. */

#define FACESIZE 32

/* A request for a font. Copying lMatch and szFacename from a FONTMETRICS record that GpiQueryFonts
   returned asks for exactly that font; an lMatch of 0 leaves the choice to matching on the other
   fields. The face name holds at most 31 characters and its terminator. */
typedef struct _FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
} FATTRS, *PFATTRS;

/* These bits agree with the FM_SEL_ bits of the same name, but FM_SEL_NEGATIVE (0x0004) has no
   partner here. When carrying fsSelection over from metrics, mask it with 0x003B to keep the five
   shared bits. */
#define FATTR_SEL_ITALIC 0x0001
#define FATTR_SEL_UNDERSCORE 0x0002
#define FATTR_SEL_OUTLINE 0x0008
#define FATTR_SEL_STRIKEOUT 0x0010
#define FATTR_SEL_BOLD 0x0020
#define FATTR_TYPE_KERNING 0x0004
#define FATTR_TYPE_MBCS 0x0008
#define FATTR_TYPE_DBCS 0x0010
#define FATTR_TYPE_ANTIALIASED 0x0020
#define FATTR_FONTUSE_NOMIX 0x0002
#define FATTR_FONTUSE_OUTLINE 0x0004
#define FATTR_FONTUSE_TRANSFORMABLE 0x0008

typedef struct _PANOSE {
    BYTE bFamilyType;
    BYTE bSerifStyle;
    BYTE bWeight;
    BYTE bProportion;
    BYTE bContrast;
    BYTE bStrokeVariation;
    BYTE bArmStyle;
    BYTE bLetterform;
    BYTE bMidline;
    BYTE bXHeight;
    BYTE fbPassedISO;
    BYTE fbFailedISO;
} PANOSE;

typedef struct _FONTMETRICS {
    CHAR szFamilyname[FACESIZE];
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sCharSlope;
    SHORT sInlineDir;
    SHORT sCharRot;
    USHORT usWeightClass;
    USHORT usWidthClass;
    SHORT sXDeviceRes;
    SHORT sYDeviceRes;
    SHORT sFirstChar;
    SHORT sLastChar;
    SHORT sDefaultChar;
    SHORT sBreakChar;
    /* In tenths of a point, as are the minimum and maximum below: a 12-point font has 120 here. */
    SHORT sNominalPointSize;
    SHORT sMinimumPointSize;
    SHORT sMaximumPointSize;
    USHORT fsType;
    USHORT fsDefn;
    USHORT fsSelection;
    USHORT fsCapabilities;
    LONG lSubscriptXSize;
    LONG lSubscriptYSize;
    LONG lSubscriptXOffset;
    LONG lSubscriptYOffset;
    LONG lSuperscriptXSize;
    LONG lSuperscriptYSize;
    LONG lSuperscriptXOffset;
    LONG lSuperscriptYOffset;
    LONG lUnderscoreSize;
    LONG lUnderscorePosition;
    LONG lStrikeoutSize;
    LONG lStrikeoutPosition;
    SHORT sKerningPairs;
    SHORT sFamilyClass;
    LONG lMatch;
    LONG FamilyNameAtom;
    LONG FaceNameAtom;
    PANOSE panose;
} FONTMETRICS, *PFONTMETRICS;

#define FM_TYPE_FIXED 0x0001
#define FM_TYPE_LICENSED 0x0002
#define FM_TYPE_KERNING 0x0004
#define FM_TYPE_DBCS 0x0010
/* Contains the FM_TYPE_DBCS bit, so a nonzero result of fsType & FM_TYPE_MBCS is also given by a
   DBCS font; compare the masked value with 0x0018. It differs from FATTR_TYPE_MBCS (0x0008) too,
   so fsType cannot be copied straight into FATTRS. */
#define FM_TYPE_MBCS 0x0018
#define FM_TYPE_FACETRUNC 0x8000
#define FM_DEFN_OUTLINE 0x0001
#define FM_DEFN_IFI 0x0002
#define FM_DEFN_WIN 0x0004
#define FM_DEFN_GENERIC 0x8000
#define FM_SEL_ITALIC 0x0001
#define FM_SEL_UNDERSCORE 0x0002
#define FM_SEL_NEGATIVE 0x0004
#define FM_SEL_OUTLINE 0x0008
#define FM_SEL_STRIKEOUT 0x0010
#define FM_SEL_BOLD 0x0020
#define FM_CAP_NOMIX 0x0001

#define QF_PUBLIC 0x0001L
#define QF_PRIVATE 0x0002L
#define QF_NO_GENERIC 0x0004L
#define QF_NO_DEVICE 0x0008L

/* Both values mean that a font was created. FONT_DEFAULT says that nothing matched the request and
   the default font stands in, so a caller that needs the exact face has to check for FONT_MATCH. */
#define FONT_DEFAULT 1L
#define FONT_MATCH 2L

#define CM_ERROR (-1L)
#define CM_DEFAULT 0L
#define CM_MODE1 1L
#define CM_MODE2 2L
#define CM_MODE3 3L

/* The horizontal choice sits in the low byte and the vertical one in the high byte. Within a byte
   the values are numbers, not bits: TA_CENTER (3) equals TA_NORMAL_HORIZ | TA_LEFT. */
#define TA_NORMAL_HORIZ 0x0001
#define TA_LEFT 0x0002
#define TA_CENTER 0x0003
#define TA_RIGHT 0x0004
#define TA_STANDARD_HORIZ 0x0005
#define TA_NORMAL_VERT 0x0100
#define TA_TOP 0x0200
#define TA_HALF 0x0300
#define TA_BASE 0x0400
#define TA_BOTTOM 0x0500
#define TA_STANDARD_VERT 0x0600

#define TXTBOX_TOPLEFT 0L
#define TXTBOX_BOTTOMLEFT 1L
#define TXTBOX_TOPRIGHT 2L
#define TXTBOX_BOTTOMRIGHT 3L
#define TXTBOX_CONCAT 4L
#define TXTBOX_COUNT 5L

/* The longest string one text call draws. */
#define GPI_MAX_CHARS 512L

/* plReqFonts goes in as the room in the array and comes back as the number of records filled; the
   return value counts matching fonts that did not fit. With ten matches and room for four, 4 is
   stored and 6 returned. Asking with a count of 0 therefore gives the size to allocate.
   lMetricsLength is the length of one record, not of the array. */
LONG OS2API GpiQueryFonts(HPS hps, ULONG flOptions, PCSZ pszFacename,
    PLONG plReqFonts, LONG lMetricsLength, PFONTMETRICS afmMetrics);
/* Creating the font does not select it: GpiSetCharSet with the same identifier does. Before
   GpiDeleteSetId, select LCID_DEFAULT again. */
LONG OS2API GpiCreateLogFont(HPS hps, const void *pName, LONG lLcid, const FATTRS *pfatAttrs);
BOOL OS2API GpiSetCharSet(HPS hps, LONG llcid);
LONG OS2API GpiQueryCharSet(HPS hps);
BOOL OS2API GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
BOOL OS2API GpiSetCharBox(HPS hps, const SIZEF *psizfxBox);
BOOL OS2API GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);
BOOL OS2API GpiSetCharShear(HPS hps, const POINTL *pptlShear);
BOOL OS2API GpiQueryCharShear(HPS hps, PPOINTL pptlShear);
BOOL OS2API GpiSetCharMode(HPS hps, LONG lMode);
LONG OS2API GpiQueryCharMode(HPS hps);
BOOL OS2API GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert);
BOOL OS2API GpiQueryTextAlignment(HPS hps, PLONG plHoriz, PLONG plVert);
/* Entry 0 belongs to lFirstChar, not to character 0. For a table starting at 32, the width of 'A'
   (65) is alData[33]. */
BOOL OS2API GpiQueryWidthTable(HPS hps, LONG lFirstChar, LONG lCount, PLONG alData);
/* lCount1 is the length of the string and lCount2 the number of points wanted, at most
   TXTBOX_COUNT. Points are relative to the start of the text; the one at TXTBOX_CONCAT is where
   following text would begin, which can differ from the right edge of the box. */
BOOL OS2API GpiQueryTextBox(HPS hps, LONG lCount1, PCSZ pchString, LONG lCount2,
    PPOINTL aptlPoints);
/* Fills one point more than there are characters, the last being the position after the string:
   five characters need room for six points. */
BOOL OS2API GpiQueryCharStringPos(HPS hps, ULONG flOptions, LONG lCount,
    PCSZ pchString, const LONG *alXincrements, PPOINTL aptlPositions);
/* Starts at the current position and moves it to the end of the text, so a long string can be
   drawn in pieces. With the limit of GPI_MAX_CHARS, 1200 characters go out as 512, 512 and 176. */
LONG OS2API GpiCharString(HPS hps, LONG lCount, PCSZ pchString);
LONG OS2API GpiCharStringAt(HPS hps, const POINTL *pptlPoint, LONG lCount, PCSZ pchString);

/* ---- Regions. */

#define RGN_ERROR 0L
/* RGN_NULL reports an empty region and is a success; RGN_ERROR alone is failure. */
#define RGN_NULL 1L
#define RGN_RECT 2L
#define RGN_COMPLEX 3L
#define HRGN_ERROR ((HRGN) - 1)

#define CRGN_OR 1L
#define CRGN_COPY 2L
#define CRGN_XOR 4L
#define CRGN_AND 6L
#define CRGN_DIFF 7L

/* Outside is 1, not 0, so a plain truth test does not tell inside from outside. The two groups
   also differ in numbering: 2 is PRGN_INSIDE for a point but RRGN_PARTIAL for a rectangle. */
#define PRGN_ERROR 0L
#define PRGN_OUTSIDE 1L
#define PRGN_INSIDE 2L
#define RRGN_ERROR 0L
#define RRGN_OUTSIDE 1L
#define RRGN_PARTIAL 2L
#define RRGN_INSIDE 3L

#define RECTDIR_LFRT_TOPBOT 1L
#define RECTDIR_RTLF_TOPBOT 2L
#define RECTDIR_LFRT_BOTTOP 3L
#define RECTDIR_RTLF_BOTTOP 4L

/* Lets a caller fetch a region's rectangles in batches. ircStart counts from 1, crc is the room in
   the array, and crcReturned is set by the call. With room for 50, start at 1; if 50 come back,
   add 50 and ask again from 51, until fewer than crc are returned. */
typedef struct _RGNRECT {
    ULONG ircStart;
    ULONG crc;
    ULONG crcReturned;
    ULONG ulDirection;
} RGNRECT, *PRGNRECT;

HRGN OS2API GpiCreateRegion(HPS hps, LONG lCount, const RECTL *arclRectangles);
BOOL OS2API GpiDestroyRegion(HPS hps, HRGN hrgn);
BOOL OS2API GpiSetRegion(HPS hps, HRGN hrgn, LONG lcount, const RECTL *arclRectangles);
/* CRGN_DIFF keeps what is in hrgnSrc1 but not in hrgnSrc2, so the order of the sources matters
   there; CRGN_COPY uses hrgnSrc1 alone. The destination has to be an existing region, whose former
   contents are replaced. */
LONG OS2API GpiCombineRegion(HPS hps, HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, LONG lMode);
BOOL OS2API GpiEqualRegion(HPS hps, HRGN hrgnSrc1, HRGN hrgnSrc2);
LONG OS2API GpiQueryRegionBox(HPS hps, HRGN hrgn, PRECTL prclBound);
BOOL OS2API GpiQueryRegionRects(HPS hps, HRGN hrgn, const RECTL *prclBound,
    PRGNRECT prgnrcControl, PRECTL prclRect);
LONG OS2API GpiPtInRegion(HPS hps, HRGN hrgn, const POINTL *pptlPoint);
LONG OS2API GpiRectInRegion(HPS hps, HRGN hrgn, const RECTL *prclRect);
BOOL OS2API GpiOffsetRegion(HPS hps, HRGN Hrgn, const POINTL *pptlOffset);
LONG OS2API GpiPaintRegion(HPS hps, HRGN hrgn);
/* While a region is the clip region, other region calls on it fail with
   PMERR_REGION_IS_CLIP_REGION. Setting a null handle removes the clipping and hands the region
   back through phrgnOld, after which the caller can change or destroy it. */
LONG OS2API GpiSetClipRegion(HPS hps, HRGN hrgn, PHRGN phrgnOld);
HRGN OS2API GpiQueryClipRegion(HPS hps);
LONG OS2API GpiQueryClipBox(HPS hps, PRECTL prclBound);

OS2_EXTERN_C_END

#endif /* PMGPI_H */
