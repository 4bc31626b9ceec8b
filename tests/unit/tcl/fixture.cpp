/*
 * Defines the interpreter pointer shared by fixtures derived from TclLibrary.
 */
#include "fixture.h"

Tcl_Interp *TclLibrary::interp = nullptr;
