# Runs one scenario through the orvane binary and compares its standard
# output with the expected log, line for line.
execute_process(COMMAND ${ORVANE} --scenario ${SCENARIO}
                OUTPUT_VARIABLE actual RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orvane --scenario exited with ${status}")
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "scenario output differs.\n--- expected\n${expected}--- actual\n${actual}")
endif()
