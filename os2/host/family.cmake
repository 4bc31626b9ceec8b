# The host display: none, or one window on an X server through XCB (never
# libX11, whose names the system's own Xlib emulation owns).
find_package(PkgConfig REQUIRED)
pkg_check_modules(OS2_XCB REQUIRED IMPORTED_TARGET xcb)
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/display.cpp)
target_link_libraries(os2sys PRIVATE PkgConfig::OS2_XCB)
