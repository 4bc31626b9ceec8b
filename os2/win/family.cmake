# The window manager: queues, windows, positions, painting, input, frames,
# pointers, message boxes and the test control's calls.
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/winrectset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winqueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winwindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winchildren.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winposition.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winpaint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wininput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winframe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winsysdraw.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winrouter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winsysval.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winswitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winclipbrd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winpointer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winmsgbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/winmle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wintestctl.cpp)
