# Run after a Tk library is linked (cmake -DLIBRARY=file -P this): the
# library must need no X library and must define every X function it uses.

execute_process(COMMAND readelf -d ${LIBRARY} OUTPUT_VARIABLE dynamic
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "NEEDED[^\n]*\\[(libX[^]]*|libxcb[^]]*)\\]" x_needed "${dynamic}")
if(x_needed)
  message(FATAL_ERROR "${LIBRARY} needs an X library: ${x_needed}")
endif()

execute_process(COMMAND nm -D --undefined-only ${LIBRARY}
    OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "U _?X[A-Za-z0-9_]+" x_undefined "${undefined}")
if(x_undefined)
  message(FATAL_ERROR "${LIBRARY} wants X functions from outside: ${x_undefined}")
endif()
