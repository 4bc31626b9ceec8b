# The host display: none, or one window on an X server.
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/display.cpp)
