/*
 * tclOS2Mtherr.cpp --
 *
 *	The math-error hook _matherr and its counter tcl_MathInProgress,
 *	exported for a math library and an expression evaluator that use
 *	them.  While the counter is above zero a failure reported to the
 *	hook becomes ERANGE in errno and counts as handled (1); otherwise
 *	the hook leaves it to the library (0).  The failure's record is not
 *	read.
 */

#include "tclOS2Port.h"

int tcl_MathInProgress = 0;

int
_matherr(
    struct TclOS2MathException *exception)
{
    if (tcl_MathInProgress == 0) {
	return 0;
    }
    errno = ERANGE;
    return 1;
}
