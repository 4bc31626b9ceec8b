# Tk's layer at C level: the layer's objects (variant A) with Tk's archive,
# on KORVEL, so that the tests reach the layer's own procedures and records.
target_compile_definitions(test_tk PRIVATE ${TK_INTERNAL_DEFINITIONS}
    TK_OS2_VARIANT_A=1)
target_include_directories(test_tk PRIVATE ${TK_INTERNAL_INCLUDES}
    ${CMAKE_SOURCE_DIR}/tk/os2)
add_dependencies(test_tk tkgeneric_archive)
target_link_libraries(test_tk PRIVATE tkos2_pellan_objs
    -Wl,--whole-archive ${TK_GENERIC_ARCHIVE} -Wl,--no-whole-archive
    ${TK_TCL_STUB_ARCHIVE} KORVEL)

# The Tk script tests again, under the variant-A shell with PELLAN.dll.
file(GLOB tk_script_tests CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/tests/tcl/tk*.test)
foreach(test IN LISTS tk_script_tests)
  get_filename_component(name ${test} NAME_WE)
  add_test(NAME tcl/${name}-variant-A
      COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:korvelsh>
          ${CMAKE_SOURCE_DIR}/tests/tcl/runtest.tcl ${test}
      WORKING_DIRECTORY ${OS2_TEST_TMP})
  set_tests_properties(tcl/${name}-variant-A PROPERTIES TIMEOUT 300
      ENVIRONMENT OS2_TEST_TK=PELLAN.dll)
endforeach()

# The display kinds of the stand-in beyond true colour.
foreach(depth 8 4)
  foreach(name tkdisplays tkcolor tkdraw tkframe tkfont tkclip)
    add_test(NAME tcl/${name}-depth${depth}
        COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:quelmor>
            ${CMAKE_SOURCE_DIR}/tests/tcl/runtest.tcl
            ${CMAKE_SOURCE_DIR}/tests/tcl/${name}.test
        WORKING_DIRECTORY ${OS2_TEST_TMP})
    set_tests_properties(tcl/${name}-depth${depth} PROPERTIES TIMEOUT 300
        ENVIRONMENT OS2_DEPTH=${depth})
  endforeach()
endforeach()

# The colour code on the palette-manager display.
add_test(NAME unit/tk-depth8
    COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:test_tk> --gtest_filter=Palette.*:Colour.*
    WORKING_DIRECTORY ${OS2_TEST_TMP})
set_tests_properties(unit/tk-depth8 PROPERTIES ENVIRONMENT OS2_DEPTH=8)

# The clipboard tests again inside a console session, where the console
# copies and pastes.
add_test(NAME tcl/tkclipboard-console
    COMMAND ${OS2_TEST_RUN} sh ${CMAKE_CURRENT_LIST_DIR}/clipboard-console.sh
        $<TARGET_FILE:quelmor>
    WORKING_DIRECTORY ${OS2_TEST_TMP})
set_tests_properties(tcl/tkclipboard-console PROPERTIES TIMEOUT 300)

# Tk on the desktop shown in an X window, driven by xdotool as a user would.
add_test(NAME tcl/tkxinput-xvfb
    COMMAND ${OS2_TEST_RUN} ${OS2_XVFB_RUN} env OS2_HOST=x11
        $<TARGET_FILE:quelmor> ${CMAKE_SOURCE_DIR}/tests/tcl/runtest.tcl
        ${CMAKE_SOURCE_DIR}/tests/tcl/x11/tkxinput.test
    WORKING_DIRECTORY ${OS2_TEST_TMP})
set_tests_properties(tcl/tkxinput-xvfb PROPERTIES TIMEOUT 120
    SKIP_RETURN_CODE 77)
