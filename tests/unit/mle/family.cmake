# The console tests run inside an interactive shell of each variant:
# quelmor (variant B) and korvelsh on KORVEL's Tcl_Main (variant A).
foreach(shell quelmor korvelsh)
  add_test(NAME tcl/console-session-${shell}
      COMMAND ${OS2_TEST_RUN} sh ${CMAKE_CURRENT_LIST_DIR}/console-session.sh
          $<TARGET_FILE:${shell}>
      WORKING_DIRECTORY ${OS2_TEST_TMP})
  set_tests_properties(tcl/console-session-${shell} PROPERTIES TIMEOUT 300)
endforeach()

# The console in a real X window, typed into with xdotool.
add_test(NAME tcl/console-x11 COMMAND ${OS2_TEST_RUN} ${OS2_XVFB_RUN} sh
    ${CMAKE_CURRENT_LIST_DIR}/console-x11.sh $<TARGET_FILE:quelmor>)
set_tests_properties(tcl/console-x11 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
