# Plays one physics replay RUNS times and checks that every run ends the same way: the exit
# code, and the replay's outcome line with the failures and rebuilds on the way.
# cmake -DGAME=... -DLEVEL=N -DREPLAY=FILE -DRUNS=3 -P RunReplayRepeat.cmake
set(_first "")
foreach(_run RANGE 1 ${RUNS})
  execute_process(
    COMMAND ${GAME} --headless --level ${LEVEL} --replay ${REPLAY} --expect-solved
    RESULT_VARIABLE _rc
    OUTPUT_VARIABLE _out
    ERROR_VARIABLE _out)
  string(REGEX MATCHALL "[^\n]*(Replay: level|游戏结束|--------->AAAAA|吃)[^\n]*" _lines "${_out}")
  set(_print "exit ${_rc}: ${_lines}")
  if(_run EQUAL 1)
    set(_first "${_print}")
  elseif(NOT _print STREQUAL _first)
    message(FATAL_ERROR "level ${LEVEL} with ${REPLAY}: run ${_run} differs from run 1\nrun 1: ${_first}\nrun ${_run}: ${_print}")
  endif()
endforeach()
message(STATUS "${RUNS} runs alike: ${_first}")
