# Reads Debian's tclConfig.sh (and tkConfig.sh) and prepares the archives'
# platform-independent members for linking with our layers.

find_program(PKG_CONFIG_EXECUTABLE pkg-config REQUIRED)
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=libdir tcl
    OUTPUT_VARIABLE TCL_LIBDIR OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS "${TCL_LIBDIR}/tcl8.6/tclConfig.sh")
  message(FATAL_ERROR "tcl8.6-dev is missing: apt-get install tcl8.6-dev")
endif()

# Prints one shell word of a configuration variable per line.
function(read_config_words file var out)
  execute_process(COMMAND sh -c ". '${file}'; eval \"set -- \$${var}\"; for a; do printf '%s\\n' \"\$a\"; done"
      OUTPUT_VARIABLE words OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE ";" "\\;" words "${words}")
  string(REPLACE "\n" ";" words "${words}")
  set(${out} "${words}" PARENT_SCOPE)
endfunction()

function(read_config_value file var out)
  execute_process(COMMAND sh -c ". '${file}'; printf '%s' \"\$${var}\""
      OUTPUT_VARIABLE value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(TCL_CONFIG_SH "${TCL_LIBDIR}/tcl8.6/tclConfig.sh")
read_config_words(${TCL_CONFIG_SH} TCL_DEFS tcl_defs)
read_config_value(${TCL_CONFIG_SH} TCL_SRC_DIR TCL_SRC_DIR)
read_config_value(${TCL_CONFIG_SH} TCL_INCLUDE_SPEC tcl_include_spec)
string(REGEX REPLACE "^-I" "" TCL_INCLUDE_DIR "${tcl_include_spec}")
set(TCL_ARCHIVE "${TCL_LIBDIR}/libtcl8.6.a")
if(NOT EXISTS ${TCL_ARCHIVE})
  message(FATAL_ERROR "${TCL_ARCHIVE} is missing: apt-get install tcl8.6-dev")
endif()

# Compile definitions for code that includes Tcl's internals: the archive's
# own, with MODULE_SCOPE given C linkage so that C++ definitions match.
set(TCL_INTERNAL_DEFINITIONS "")
foreach(def IN LISTS tcl_defs)
  if(def MATCHES "^-DMODULE_SCOPE=")
    continue()
  endif()
  string(REGEX REPLACE "^-D" "" def "${def}")
  list(APPEND TCL_INTERNAL_DEFINITIONS "${def}")
endforeach()
list(APPEND TCL_INTERNAL_DEFINITIONS
    [[MODULE_SCOPE=extern "C" __attribute__((__visibility__("hidden")))]])
# The private headers are searched after the system's: their directory
# holds a regex.h of Tcl's own that must not stand in for the C library's.
set(TCL_INTERNAL_INCLUDES ${TCL_INCLUDE_DIR})
set(TCL_INTERNAL_OPTIONS
    "SHELL:-idirafter ${TCL_SRC_DIR}/generic"
    "SHELL:-idirafter ${TCL_SRC_DIR}/unix")

# Compiles a target's sources against Tcl's internals.
function(use_tcl_internals target)
  target_compile_definitions(${target} PRIVATE ${TCL_INTERNAL_DEFINITIONS})
  target_include_directories(${target} PRIVATE ${TCL_INTERNAL_INCLUDES})
  target_compile_options(${target} PRIVATE ${TCL_INTERNAL_OPTIONS})
endfunction()

# The script library of the installed Tcl (init.tcl and friends), and the
# directories its packages are installed in, as the installed tclsh knows
# them.
find_program(TCLSH86 tclsh8.6)
if(NOT TCLSH86)
  message(FATAL_ERROR "tclsh8.6 is missing: apt-get install tcl8.6")
endif()
execute_process(COMMAND ${TCLSH86}
    INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/TclPaths.tcl
    OUTPUT_VARIABLE tcl_paths OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REPLACE "\n" ";" tcl_paths "${tcl_paths}")
list(POP_FRONT tcl_paths TCL_SCRIPT_LIBRARY)
set(TCL_PACKAGE_DIRS ${tcl_paths})
if(NOT EXISTS "${TCL_SCRIPT_LIBRARY}/init.tcl")
  message(FATAL_ERROR "tcl8.6's script library is missing: apt-get install tcl8.6")
endif()

# The archive without its Unix members and without tclMain.o, built at
# build time from the installed archive.
set(TCL_PLATFORM_MEMBERS
    tclUnixChan.o tclUnixCompat.o tclUnixEvent.o tclUnixFCmd.o tclUnixFile.o
    tclUnixInit.o tclUnixNotfy.o tclUnixPipe.o tclUnixSock.o tclUnixThrd.o
    tclUnixTime.o tclLoadDl.o tclMain.o)
set(TCL_GENERIC_ARCHIVE ${CMAKE_BINARY_DIR}/tclgen/libtclgeneric.a)
add_custom_command(OUTPUT ${TCL_GENERIC_ARCHIVE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tclgen
    COMMAND ${CMAKE_COMMAND} -E copy ${TCL_ARCHIVE} ${TCL_GENERIC_ARCHIVE}.tmp
    COMMAND ${CMAKE_AR} d ${TCL_GENERIC_ARCHIVE}.tmp ${TCL_PLATFORM_MEMBERS}
    COMMAND ${CMAKE_COMMAND} -E rename ${TCL_GENERIC_ARCHIVE}.tmp ${TCL_GENERIC_ARCHIVE}
    DEPENDS ${TCL_ARCHIVE}
    COMMENT "Extracting Tcl's platform-independent members")
add_custom_target(tclgeneric_archive DEPENDS ${TCL_GENERIC_ARCHIVE})
add_library(tclgeneric STATIC IMPORTED GLOBAL)
set_target_properties(tclgeneric PROPERTIES IMPORTED_LOCATION ${TCL_GENERIC_ARCHIVE})
add_dependencies(tclgeneric tclgeneric_archive)

# lib/tcl8.6 beside the bin directory, where the library's search for
# init.tcl and its encodings looks first after TCL_LIBRARY.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
file(CREATE_LINK ${TCL_SCRIPT_LIBRARY} ${CMAKE_BINARY_DIR}/lib/tcl8.6 SYMBOLIC)
