# Writes the ctest file of one test executable: a test per test suite, which
# runs the suite's tests in one process. A process of a test executable costs
# a good part of a second to start and to end (the sanitizers map, register
# and scan the instrumented library), far more than most tests take, so the
# tests of a suite share one.
# Called after the executable is built, with TEST_EXECUTABLE, CTEST_FILE,
# WEIGHT (how much a test of this executable costs, for the order in which a
# parallel run starts the suites) and TIMEOUT (seconds a suite may take).
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed: ${result}\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(suite "")
set(count 0)
macro(flush_suite)
  if(suite)
    math(EXPR cost "${count} * ${WEIGHT}")
    string(APPEND script "add_test([=[${suite}]=] [==[${TEST_EXECUTABLE}]==] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT} COST ${cost})\n")
  endif()
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(count 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
flush_suite()
file(WRITE "${CTEST_FILE}" "${script}")
