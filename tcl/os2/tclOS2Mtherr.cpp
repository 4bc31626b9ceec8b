/*
 * tclOS2Mtherr.cpp --
 *
 *	The hook that the math library calls when a math function fails.
 *	While the expression evaluator runs a math function it holds
 *	tcl_MathInProgress above zero; a failure then becomes ERANGE in
 *	errno, which the evaluator turns into a Tcl error.  Outside it the
 *	library's own handling stays in force.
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
