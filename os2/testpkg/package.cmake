# The test control's Tcl package, built against Tcl's stubs so that any
# Tcl library of the system can load it.
read_config_value(${TCL_CONFIG_SH} TCL_STUB_LIB_PATH OS2_TCL_STUB_LIBRARY)
add_library(os2test SHARED ${CMAKE_CURRENT_LIST_DIR}/os2testpkg.cpp)
set_target_properties(os2test PROPERTIES PREFIX "" SUFFIX ".dll"
    CXX_VISIBILITY_PRESET hidden)
target_compile_definitions(os2test PRIVATE USE_TCL_STUBS)
target_include_directories(os2test PRIVATE ${TCL_INCLUDE_DIR})
target_link_libraries(os2test PRIVATE os2sys ${OS2_TCL_STUB_LIBRARY})
target_link_options(os2test PRIVATE ${OS2_NO_UNDEFINED})
os2_link_deliverable(os2test)
