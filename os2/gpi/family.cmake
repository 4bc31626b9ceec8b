# The graphics engine: Gpi* and Dev* calls over our own raster core,
# FreeType for fonts and libpng for snapshots.

find_package(PkgConfig REQUIRED)
pkg_check_modules(OS2_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(OS2_PNG REQUIRED IMPORTED_TARGET libpng)

target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/gpidevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpicolor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpiraster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpibitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpidraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpifont.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpiregion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gpipng.cpp)
# Their libraries are loaded when first used (host/hostlibs.cpp): only the
# headers are needed here.
target_include_directories(os2sys PRIVATE ${OS2_FREETYPE_INCLUDE_DIRS} ${OS2_PNG_INCLUDE_DIRS})
