# The colour paths of the other display depths run in processes of their own,
# since the screen takes its depth from the settings when first used.
foreach(depth 8 4)
  add_test(NAME unit/gpi-depth${depth}
      COMMAND ${OS2_TEST_RUN} $<TARGET_FILE:${target}> --gtest_filter=Depth${depth}.*
      WORKING_DIRECTORY ${OS2_TEST_TMP})
  set_tests_properties(unit/gpi-depth${depth} PROPERTIES
      ENVIRONMENT OS2_DEPTH=${depth})
endforeach()
