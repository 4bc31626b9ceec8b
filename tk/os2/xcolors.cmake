# Writes the X11 colour database as a table of XColorEntry rows:
#   cmake -DRGB_TXT=rgb.txt -DOUT=tkOS2XColors.h -P xcolors.cmake
# The rows are the database's own, in its order, from "snow" to "grey100";
# the names the database gained later (after the grey block) and the row
# Debian adds to it ("DebianRed") are left out.

file(STRINGS ${RGB_TXT} lines)
set(body "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*!" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)[ \t]+(.*[^ \t])[ \t]*$")
    message(FATAL_ERROR "${RGB_TXT}: cannot read the line \"${line}\"")
  endif()
  if(CMAKE_MATCH_4 STREQUAL "DebianRed")
    continue()
  endif()
  string(APPEND body "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, \"${CMAKE_MATCH_4}\"},\n")
  math(EXPR count "${count} + 1")
  if(CMAKE_MATCH_4 STREQUAL "grey100")
    break()
  endif()
endforeach()
if(NOT count EQUAL 738)
  message(FATAL_ERROR "${RGB_TXT}: ${count} colours up to grey100, not 738")
endif()
file(WRITE ${OUT}.tmp
"/* The X11 colour database, written from ${RGB_TXT} by xcolors.cmake. */\n\n${body}")
file(RENAME ${OUT}.tmp ${OUT})
