# The test control's Tcl package, loaded by Debian's tclsh through its
# stubs; and the demonstration program, clicked through the test control.
set(pkg_env "")
if(OS2_SANITIZE)
  # An instrumented package in a tclsh that is not: the runtime must be
  # loaded first.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
      OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND pkg_env LD_PRELOAD=${asan_runtime} ASAN_OPTIONS=detect_leaks=0)
endif()
add_test(NAME unit/win-os2testpkg
    COMMAND ${OS2_TEST_RUN} ${TCLSH86} ${CMAKE_CURRENT_LIST_DIR}/os2testpkg.tcl
    WORKING_DIRECTORY ${OS2_TEST_TMP})
set_tests_properties(unit/win-os2testpkg PROPERTIES
    ENVIRONMENT "${pkg_env}" DEPENDS unit/win)

add_executable(windemo ${CMAKE_CURRENT_LIST_DIR}/demo/windemo.cpp)
target_link_libraries(windemo PRIVATE os2sys)
add_test(NAME unit/win-demo
    COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:windemo> --self-test --timeout 20000
        --png windemo.png
    WORKING_DIRECTORY ${OS2_TEST_TMP})
add_test(NAME unit/win-xvfb COMMAND ${OS2_XVFB_RUN} sh
    ${CMAKE_CURRENT_LIST_DIR}/demo/xvfb_demo.sh $<TARGET_FILE:windemo>)
set_tests_properties(unit/win-xvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
