/*
 * pmmle.h --
 *
 *	The multi-line edit control (WC_MLE) of the platform stand-in: its
 *	styles, control data, messages and notifications.  Positions in the
 *	text are insertion points (IPT): character offsets in which a line
 *	break counts as one character.  A line is a run of text ended by a
 *	line break (or by the end of the text); word wrap changes how lines
 *	are shown, not how they are counted.
 */

#ifndef PMMLE_H
#define PMMLE_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

typedef LONG IPT;
typedef IPT *PIPT;

/* ---- Styles. */

#define MLS_WORDWRAP 0x00000001L
#define MLS_BORDER 0x00000002L
#define MLS_VSCROLL 0x00000004L
#define MLS_HSCROLL 0x00000008L
#define MLS_READONLY 0x00000010L
#define MLS_IGNORETAB 0x00000020L

/* ---- Control data: callers say how much of it they fill in cbCtlData. */

#define MLFFMTRECT_LIMITHORZ 0x00000001L
#define MLFFMTRECT_LIMITVERT 0x00000002L
#define MLFFMTRECT_MATCHWINDOW 0x00000004L
#define MLFFMTRECT_FORMATRECT 0x00000007L

typedef struct _MLECTLDATA {
    USHORT cbCtlData;
    USHORT afIEFormat;
    ULONG cchText;
    IPT iptAnchor;
    IPT iptCursor;
    LONG cxFormat;
    LONG cyFormat;
    ULONG afFormatFlags;
} MLECTLDATA, *PMLECTLDATA;

/* ---- Import and export formats.  MLFIE_CFTEXT and MLFIE_WINFMT: lines
 * end in CR LF (a lone LF is also taken as a break on import, a lone CR is
 * text); MLFIE_NOTRANS: lines end in LF. */

#define MLFIE_CFTEXT 0
#define MLFIE_NOTRANS 1
#define MLFIE_WINFMT 2

/* ---- Overflow: what MLN_OVERFLOW's record says was exceeded. */

#define MLFEFR_RESIZE 0x00000001L
#define MLFEFR_TABSTOP 0x00000002L
#define MLFEFR_FONT 0x00000004L
#define MLFEFR_TEXT 0x00000008L
#define MLFEFR_WORDWRAP 0x00000010L
#define MLFETL_TEXTBYTES 0x00000020L

typedef struct _MLEOVERFLOW {
    ULONG afErrInd;
    LONG nBytesOver;
    LONG pixHorzOver;
    LONG pixVertOver;
} MLEOVERFLOW, *PMLEOVERFLOW;

/* MLM_QUERYSEL's choices. */
#define MLFQS_MINMAXSEL 0
#define MLFQS_MINSEL 1
#define MLFQS_MAXSEL 2
#define MLFQS_ANCHORSEL 3
#define MLFQS_CURSORSEL 4

/* ---- Messages.  MLM_IMPORT, MLM_LINEFROMCHAR and MLM_QUERYLINELENGTH take
 * an IPT of -1 as the cursor, MLM_CHARFROMLINE a line of -1 as the
 * cursor's line; other positions out of the text are brought into it. */

#define MLM_SETTEXTLIMIT 0x01b0     /* mp1 limit (characters) */
#define MLM_QUERYTEXTLIMIT 0x01b1
#define MLM_SETWRAP 0x01b2          /* mp1 BOOL */
#define MLM_QUERYWRAP 0x01b3
#define MLM_QUERYLINECOUNT 0x01b4
#define MLM_CHARFROMLINE 0x01b5     /* mp1 line (0 first; past the end: last) */
#define MLM_LINEFROMCHAR 0x01b6     /* mp1 IPT */
#define MLM_QUERYLINELENGTH 0x01b7  /* mp1 IPT: characters to the line's end */
#define MLM_QUERYTEXTLENGTH 0x01b8
#define MLM_SETIMPORTEXPORT 0x01b9  /* mp1 buffer, mp2 size in bytes */
#define MLM_IMPORT 0x01ba           /* mp1 PIPT (advanced), mp2 bytes */
#define MLM_EXPORT 0x01bb           /* mp1 PIPT (advanced), mp2 PULONG count */
#define MLM_DELETE 0x01bc           /* mp1 IPT, mp2 count */
#define MLM_INSERT 0x01bd           /* mp1 text: replaces the selection */
#define MLM_SETSEL 0x01be           /* mp1 anchor, mp2 cursor */
#define MLM_QUERYSEL 0x01bf         /* mp1 MLFQS_* */
#define MLM_QUERYFIRSTCHAR 0x01c0
#define MLM_SETFIRSTCHAR 0x01c1     /* mp1 IPT */
#define MLM_CUT 0x01c2
#define MLM_COPY 0x01c3
#define MLM_PASTE 0x01c4
#define MLM_CLEAR 0x01c5
#define MLM_DISABLEREFRESH 0x01c6
#define MLM_ENABLEREFRESH 0x01c7
#define MLM_SETIEFORMAT 0x01c8      /* mp1 MLFIE_* */
#define MLM_QUERYIEFORMAT 0x01c9

/* ---- Notifications: WM_CONTROL to the owner, mp1 (id, code). */

#define MLN_OVERFLOW 0x0001         /* mp2 PMLEOVERFLOW; TRUE: try again */
#define MLN_TEXTOVERFLOW 0x0004     /* mp2 characters over; TRUE: try again */
#define MLN_VSCROLL 0x0005
#define MLN_HSCROLL 0x0006
#define MLN_CHANGE 0x0007
#define MLN_SETFOCUS 0x0008
#define MLN_KILLFOCUS 0x0009
#define MLN_MEMERROR 0x000c
#define MLN_CLPBDFAIL 0x000f

OS2_EXTERN_C_END

#endif /* PMMLE_H */
