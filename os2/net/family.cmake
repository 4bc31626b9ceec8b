# The runtime's socket library: sockets, select and the name calls.
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/netsocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/netdb.cpp)
