/*
 * tkOS2Default.h --
 *
 *	The port's default widget colours: PM's system colours, by the names
 *	the colour code knows them by, and what monochrome displays take for
 *	the colours that only colour displays show.
 */

#ifndef TKOS2DEFAULT_H
#define TKOS2DEFAULT_H

#define NORMAL_BG	"SystemButtonFace"
#define ACTIVE_BG	"SystemButtonHighlight"
#define DISABLED	"SystemDisabledText"
#define SELECT_BG	"SystemHighlight"
#define SELECT_FG	"SystemHighlightText"
#define TROUGH		"SystemScrollbar"

#define WHITE		"White"
#define BLACK		"Black"

#endif /* TKOS2DEFAULT_H */
