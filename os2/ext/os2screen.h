/*
 * os2screen.h --
 *
 *	The screen as the graphics engine keeps it, and what the window
 *	manager and the host display build on: the screen bitmap and its
 *	pel format, the display device context, presentation spaces that
 *	draw on the screen through a device origin and a visible region,
 *	damage notification, PNG snapshots, palette realisation and the
 *	thread's PM error.
 *
 *	Settings, read when the screen is first used:
 *	    OS2_SCREEN	"WIDTHxHEIGHT", default "1024x768"
 *	    OS2_DEPTH	24 (true colour, default), 8 (palette manager) or
 *			4 (fixed 16-colour table)
 */

#ifndef OS2SCREEN_H
#define OS2SCREEN_H

#include "os2def.h"

OS2_EXTERN_C_BEGIN

typedef struct _OS2SCREENINFO {
    const BYTE *bits;	/* row 0 is the bottom row (PM order) */
    LONG cx;
    LONG cy;
    ULONG bitCount;	/* 24: bytes B, G, R; 8 and 4: palette indices */
    ULONG bytesPerRow;	/* a multiple of 4 */
} OS2SCREENINFO, *POS2SCREENINFO;

/*
 * The screen's pels and format.  The pels stay where bits points for the
 * life of the process, but other threads draw into them under the engine's
 * lock: a thread that does not draw reads them through Os2ScreenReadRGB.
 */
BOOL OS2API Os2ScreenQuery(OS2SCREENINFO *info);

/* The screen's size from the settings, without making its pels. */
BOOL OS2API Os2ScreenQuerySize(PSIZEL size);

/* 0xRRGGBB of a pel value of the screen (through the realised palette or fixed table). */
ULONG OS2API Os2ScreenPelToRGB(ULONG pel);

/*
 * Pels x to x+cx-1 of screen row y (row 0 at the bottom) as 0xRRGGBB, read
 * under the engine's lock: how other threads (the host display) read the
 * screen.  FALSE when the pels lie outside it.
 */
BOOL OS2API Os2ScreenReadRGB(LONG x, LONG y, LONG cx, PULONG prgb);

/* The display device context: what window device contexts are. */
HDC OS2API Os2ScreenDC(void);

/*
 * A presentation space in pels on the screen.  Its device origin is the
 * desktop point (xOrigin, yOrigin); its drawing is clipped to the union of
 * the rectangles clip[0..cRects-1] in desktop coordinates (exclusive right
 * and top edges); cRects 0 draws nothing.  GpiSetClipRegion on the space
 * intersects with this clip.  Attributes start at their defaults.
 */
HPS OS2API Os2ScreenCreatePS(LONG xOrigin, LONG yOrigin, const RECTL *clip, ULONG cRects);
BOOL OS2API Os2ScreenSetPSClip(HPS hps, LONG xOrigin, LONG yOrigin,
    const RECTL *clip, ULONG cRects);
BOOL OS2API Os2ScreenDestroyPS(HPS hps);

/*
 * Called after every drawing call that changed screen pels, with their bounds
 * (desktop coordinates), on the drawing thread and with the engine's lock
 * held; it may call the engine again (the lock is recursive), but must not
 * wait for another thread that calls it.
 */
typedef void (*OS2DAMAGEPROC)(const RECTL *rcl);
void OS2API Os2ScreenSetDamageProc(OS2DAMAGEPROC proc);

/* PNG files of the screen (rcl NULL: all of it) and of any bitmap. */
BOOL OS2API Os2ScreenWritePNG(const RECTL *rcl, PCSZ path);
BOOL OS2API Os2BitmapWritePNG(HBITMAP hbm, PCSZ path);

/*
 * Realises the palette selected in hps onto the physical palette of an
 * 8-bit display.  Returns the number of physical entries that changed
 * (also stored at *pcclr when not NULL), 0 on displays without a palette
 * manager, PAL_ERROR (-1) for a bad space.  WinRealizePalette is built on it.
 */
LONG OS2API Os2ScreenRealizePalette(HPS hps, PULONG pcclr);

/*
 * The thread's PM error: every failing Gpi and Dev call records its
 * PMERR_* code here, and the window manager records its own, so that
 * WinGetLastError (built on Os2PmTakeLastError) reports the last one and
 * clears it.
 */
void OS2API Os2PmSetLastError(ULONG errorId);
ULONG OS2API Os2PmTakeLastError(void);

OS2_EXTERN_C_END

#endif /* OS2SCREEN_H */
