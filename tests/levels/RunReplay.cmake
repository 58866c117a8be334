# Plays one replay and checks the exit code: cmake -DGAME=... -DLEVEL=N -DREPLAY=FILE -DEXPECT=0|3 -P RunReplay.cmake
execute_process(
  COMMAND ${GAME} --headless --level ${LEVEL} --replay ${REPLAY} --expect-solved
  RESULT_VARIABLE _rc
  OUTPUT_VARIABLE _out
  ERROR_VARIABLE _out)
if(NOT _rc STREQUAL "${EXPECT}")
  message(FATAL_ERROR "level ${LEVEL} with ${REPLAY}: exit ${_rc}, expected ${EXPECT}\n${_out}")
endif()
