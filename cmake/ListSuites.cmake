# Writes one add_test per GoogleTest suite of TEST_EXECUTABLE into OUTPUT, and one that runs the
# whole binary in one process in a shuffled order (label "whole"), so that a test that depends on
# what another left behind fails here even though each suite passes in a process of its own. It
# costs the most, so CTest starts it first and it runs beside the suites. Its output names the
# shuffle's seed: --gtest_shuffle --gtest_random_seed=<seed> repeats that order.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in column one and end with a dot (a comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([=[${TEST_TARGET}.${suite}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${TEST_TARGET}.${suite}]=] PROPERTIES TIMEOUT 300 ENVIRONMENT "
      "\"QT_QPA_PLATFORM=offscreen;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1\")\n")
  endif()
endforeach()
string(APPEND script
  "add_test([=[${TEST_TARGET}.whole-shuffled]=] \"${TEST_EXECUTABLE}\" --gtest_shuffle)\n"
  "set_tests_properties([=[${TEST_TARGET}.whole-shuffled]=] PROPERTIES TIMEOUT 600 COST 100000 LABELS whole "
  "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1\")\n")
file(WRITE "${OUTPUT}" "${script}")
