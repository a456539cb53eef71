# The ration file reader's fuzz target runs as one test, built with clang
# (scripts/deps.sh installs it) apart from the main build.
find_program(RUVANTA_CLANGXX NAMES clang++ clang++-14)
if(RUVANTA_CLANGXX)
  add_test(NAME ration_file_fuzz
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_fuzz.sh ${RUVANTA_CLANGXX} ${CMAKE_SOURCE_DIR}
                   ${CMAKE_BINARY_DIR}/fuzz/ration_file 20)
else()
  # Without clang the fuzz test cannot run: that is a failure, not a skip.
  add_test(NAME ration_file_fuzz COMMAND ${CMAKE_COMMAND} -E false)
endif()
set_tests_properties(ration_file_fuzz PROPERTIES TIMEOUT 280)
