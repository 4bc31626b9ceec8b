# C procedures of korvix, the variant-B library: the socket hooks and the
# math-error hook.
use_tcl_internals(test_korvix)
target_compile_definitions(test_korvix PRIVATE TCL_OS2_VARIANT_B=1)
target_include_directories(test_korvix PRIVATE ${CMAKE_SOURCE_DIR}/tcl/os2)
target_link_libraries(test_korvix PRIVATE korvix)
add_dependencies(test_korvix quelmor)
