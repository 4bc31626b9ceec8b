# Pipelines and loading at the C level, in both variants: test_pipe runs on
# KORVEL (variant A), test_pipe_korvix on korvix (variant B).  The script
# tests of pipelines, loading and glob run under variant A's shell too.

function(pipe_test_variant target library variant)
  use_tcl_internals(${target})
  target_compile_definitions(${target} PRIVATE TCL_OS2_VARIANT_${variant}=1)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tcl/os2
      ${CMAKE_SOURCE_DIR}/tests/unit/tcl)
  target_sources(${target} PRIVATE
      ${CMAKE_SOURCE_DIR}/tests/unit/tcl/fixture.cpp)
  target_link_libraries(${target} PRIVATE ${library} ${CMAKE_DL_LIBS})
  add_dependencies(${target} pipehelper exehelper unloada unloadb)
endfunction()

pipe_test_variant(test_pipe KORVEL A)

add_executable(test_pipe_korvix ${sources})
target_link_libraries(test_pipe_korvix PRIVATE GTest::gtest GTest::gtest_main
    os2sys)
pipe_test_variant(test_pipe_korvix korvix B)
add_test(NAME unit/pipe-korvix
    COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:test_pipe_korvix>
    WORKING_DIRECTORY ${OS2_TEST_TMP})

foreach(script pipes load glob globsearch usage)
  add_test(NAME tcl/${script}-korvel
      COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:korvelsh>
          ${CMAKE_SOURCE_DIR}/tests/tcl/runtest.tcl
          ${CMAKE_SOURCE_DIR}/tests/tcl/${script}.test
      WORKING_DIRECTORY ${OS2_TEST_TMP})
  set_tests_properties(tcl/${script}-korvel PROPERTIES TIMEOUT 300)
endforeach()
