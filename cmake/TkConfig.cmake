# Reads Debian's tkConfig.sh and prepares Tk's archive for linking with our
# layer: the platform-independent members, plus the seven drawing members of
# the Unix port that speak no X protocol and are reused as they are.
# Relies on the helpers and results of TclConfig.cmake.  Included by
# tk/os2; what the deliverables and tests need is set for the whole tree.

execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=libdir tk
    OUTPUT_VARIABLE TK_LIBDIR OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${TK_LIBDIR}/tk8.6/tkConfig.sh")
  message(FATAL_ERROR "tk8.6-dev is missing: apt-get install tk8.6-dev")
endif()

set(TK_CONFIG_SH "${TK_LIBDIR}/tk8.6/tkConfig.sh")
read_config_words(${TK_CONFIG_SH} TK_DEFS tk_defs)
read_config_value(${TK_CONFIG_SH} TK_SRC_DIR TK_SRC_DIR)
read_config_value(${TK_CONFIG_SH} TK_VERSION TK_VERSION)
read_config_value(${TCL_CONFIG_SH} TCL_STUB_LIB_PATH TK_TCL_STUB_ARCHIVE)
set(TK_ARCHIVE "${TK_LIBDIR}/libtk8.6.a")
foreach(file ${TK_ARCHIVE} ${TK_TCL_STUB_ARCHIVE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: apt-get install tk8.6-dev tcl8.6-dev")
  endif()
endforeach()
find_path(X11_XLIB_INCLUDE_DIR X11/Xlib.h)
if(NOT EXISTS "${TK_SRC_DIR}/generic/tkInt.h" OR NOT X11_XLIB_INCLUDE_DIR)
  message(FATAL_ERROR "Tk's private headers or the X11 headers are missing: "
      "apt-get install tk8.6-dev libx11-dev")
endif()

# Compile definitions for code that includes Tk's internals: the archive's
# own (MODULE_SCOPE with C linkage, as for Tcl), Tcl through its stubs as
# the archive calls it, and the exports of a Tk build.
set(TK_INTERNAL_DEFINITIONS "")
foreach(def IN LISTS tk_defs)
  if(def MATCHES "^-DMODULE_SCOPE=")
    continue()
  endif()
  string(REGEX REPLACE "^-D" "" def "${def}")
  list(APPEND TK_INTERNAL_DEFINITIONS "${def}")
endforeach()
list(APPEND TK_INTERNAL_DEFINITIONS
    [[MODULE_SCOPE=extern "C" __attribute__((__visibility__("hidden")))]]
    USE_TCL_STUBS BUILD_tk)
set(TK_INTERNAL_DEFINITIONS "${TK_INTERNAL_DEFINITIONS}" CACHE INTERNAL "")
set(TK_INTERNAL_INCLUDES ${TCL_INCLUDE_DIR} ${TK_SRC_DIR}/generic
    ${TK_SRC_DIR}/unix CACHE INTERNAL "")

# The archive's Unix members all go, except the seven that only draw.
set(TK_REUSED_UNIX_MEMBERS
    tkUnix3d.o tkUnixButton.o tkUnixMenu.o tkUnixMenubu.o tkUnixScale.o
    tkUnixScrlbr.o tkUnixXId.o)
execute_process(COMMAND ${CMAKE_AR} t ${TK_ARCHIVE}
    OUTPUT_VARIABLE tk_members OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" tk_members "${tk_members}")
set(TK_PLATFORM_MEMBERS tkStubLib.o ttkStubLib.o)
foreach(member IN LISTS tk_members)
  if(member MATCHES "^tkUnix" AND NOT member IN_LIST TK_REUSED_UNIX_MEMBERS)
    list(APPEND TK_PLATFORM_MEMBERS ${member})
  endif()
endforeach()

set(TK_GENERIC_ARCHIVE ${CMAKE_BINARY_DIR}/tkgen/libtkgeneric.a
    CACHE INTERNAL "")
set(TK_TCL_STUB_ARCHIVE ${TK_TCL_STUB_ARCHIVE} CACHE INTERNAL "")
add_custom_command(OUTPUT ${TK_GENERIC_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tkgen
    COMMAND ${CMAKE_COMMAND} -E copy ${TK_ARCHIVE} ${TK_GENERIC_ARCHIVE}.tmp
    COMMAND ${CMAKE_AR} d ${TK_GENERIC_ARCHIVE}.tmp ${TK_PLATFORM_MEMBERS}
    COMMAND ${CMAKE_COMMAND} -E rename ${TK_GENERIC_ARCHIVE}.tmp ${TK_GENERIC_ARCHIVE}
    DEPENDS ${TK_ARCHIVE}
    COMMENT "Extracting Tk's platform-independent members")
add_custom_target(tkgeneric_archive DEPENDS ${TK_GENERIC_ARCHIVE})

# The script library of the installed Tk (tk.tcl and friends), in one of
# Tcl's package directories; linked as lib/tk8.6 beside the bin directory,
# where the tk.tcl search looks.
find_path(TK_SCRIPT_LIBRARY tk.tcl PATHS ${TCL_PACKAGE_DIRS}
    PATH_SUFFIXES tk${TK_VERSION} NO_DEFAULT_PATH)
if(NOT TK_SCRIPT_LIBRARY)
  message(FATAL_ERROR "tk8.6's script library is missing: apt-get install tk8.6")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
file(CREATE_LINK ${TK_SCRIPT_LIBRARY} ${CMAKE_BINARY_DIR}/lib/tk${TK_VERSION}
    SYMBOLIC)

# After linking a Tk library: fail when it would bring libX11 (or any X
# library) into the process, or when it still wants an X function from
# outside, since our Xlib emulation must own those names.
function(tk_check_no_x11 target)
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}>
          -P ${CMAKE_SOURCE_DIR}/tk/os2/CheckNoX11.cmake
      VERBATIM)
endfunction()
