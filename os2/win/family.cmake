# The window manager: queues, windows, positions, painting, input, frames,
# pointers, message boxes and the test control's calls.
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/rectset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/queue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winchildren.cpp
    ${CMAKE_CURRENT_LIST_DIR}/position.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sysdraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/router.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sysvalues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/switchlist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clipboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pointer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/testctl.cpp)
