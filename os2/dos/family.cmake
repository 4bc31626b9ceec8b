# The control-program family (Dos* calls).
target_sources(os2sys PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/doserror.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosdrive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dospath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosfind.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosworkers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosnamecache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosfile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dospipe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dossys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dossearch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/doscp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosproc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosmod.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dosmem.cpp)
target_link_libraries(os2sys PRIVATE ${CMAKE_DL_LIBS})
