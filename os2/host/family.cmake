# The host display: none, or one window on an X server through XCB (never
# libX11, whose names the system's own Xlib emulation owns).
find_package(PkgConfig REQUIRED)
pkg_check_modules(OS2_XCB REQUIRED IMPORTED_TARGET xcb)
# XCB, FreeType and libpng are loaded when first called (hostlibs.cpp), so
# that a script that never draws starts without them.
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/hostdisplay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hostlibs.cpp)
target_include_directories(os2sys PRIVATE ${OS2_XCB_INCLUDE_DIRS})
target_link_libraries(os2sys PRIVATE ${CMAKE_DL_LIBS})
