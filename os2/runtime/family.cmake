# The runtime calls of the variants and the command interpreter CMD.
target_sources(os2sys PRIVATE ${CMAKE_CURRENT_LIST_DIR}/rtspawn.cpp)

add_executable(CMD ${CMAKE_CURRENT_LIST_DIR}/rtcmd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../dos/dossearch.cpp)
target_link_libraries(CMD PRIVATE os2sys)
os2_link_deliverable(CMD)
set_target_properties(CMD PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OS2_BIN_DIR})
