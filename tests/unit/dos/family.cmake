# Helpers of the control-program tests: a program that echoes its
# arguments and a module (an ELF "*.dll") with procedures and a resource.
add_executable(dostest_echoargs ${dir}/helpers/echoargs.cpp)

add_library(dostest_module SHARED ${dir}/helpers/testmodule.cpp)
set_target_properties(dostest_module PROPERTIES PREFIX "" SUFFIX ".dll"
    OUTPUT_NAME "DosTestMod")
target_link_libraries(dostest_module PRIVATE os2sys)

add_dependencies(test_${family} dostest_echoargs dostest_module CMD)
