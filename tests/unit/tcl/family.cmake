# The Tcl layer's C procedures, through the variant-A library (which
# carries the shell's Tcl_Main and panic procedure too).
use_tcl_internals(test_tcl)
target_compile_definitions(test_tcl PRIVATE TCL_OS2_VARIANT_A=1)
target_include_directories(test_tcl PRIVATE ${CMAKE_SOURCE_DIR}/tcl/os2)
target_link_libraries(test_tcl PRIVATE KORVEL)
