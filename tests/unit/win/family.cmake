# The test control's Tcl package, loaded by Debian's tclsh through its
# stubs; and the demonstration program, clicked through the test control.
find_program(OS2_TCLSH tclsh8.6)
if(OS2_TCLSH)
  add_test(NAME unit/win-os2testpkg
      COMMAND ${OS2_TCLSH} ${CMAKE_CURRENT_LIST_DIR}/os2testpkg.tcl)
  set_tests_properties(unit/win-os2testpkg PROPERTIES
      ENVIRONMENT "${OS2_TEST_ENV}" DEPENDS unit/win)
endif()
