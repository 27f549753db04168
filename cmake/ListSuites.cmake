# Writes one add_test per GoogleTest suite of TEST_EXECUTABLE into OUTPUT. With XCB each suite is
# also registered as xcb.<target>.<suite>, run through ON_OWN_DISPLAY (a virtual X display of its
# own per process: windows of parallel tests on one display take the keyboard from each other), apart from
# the suites tests/README.md (README) names under "Not run on an X display".
# One more test runs the whole binary in one process in a shuffled order (label "whole"), so that a
# test that depends on what another left behind fails here even though each suite passes in a
# process of its own. It costs the most, so CTest starts it early and it runs beside the suites.
# Its output names the shuffle's seed: --gtest_shuffle --gtest_random_seed=<seed> repeats that order.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${rc})")
endif()

# The README's list: items "- `<target>.<suite>`: why" under its heading.
set(xcb_excluded "")
if(XCB AND EXISTS "${README}")
  file(STRINGS "${README}" readme_lines)
  set(in_list FALSE)
  foreach(line IN LISTS readme_lines)
    if(line MATCHES "^#")
      string(FIND "${line}" "Not run on an X display" found)
      if(found GREATER -1)
        set(in_list TRUE)
      else()
        set(in_list FALSE)
      endif()
    elseif(in_list AND line MATCHES "^- `([^`]+)`")
      list(APPEND xcb_excluded "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # Suite lines start in column one and end with a dot (a comment may follow).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_TARGET}.${suite}")
    string(APPEND script
      "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT 300 ENVIRONMENT "
      "\"QT_QPA_PLATFORM=offscreen;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1\" "
      "ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\")\n")
    if(XCB AND NOT name IN_LIST xcb_excluded)
      string(APPEND script
        "add_test([=[xcb.${name}]=] \"${ON_OWN_DISPLAY}\" \"${TEST_EXECUTABLE}\" [=[--gtest_filter=${suite}.*]=])\n"
        "set_tests_properties([=[xcb.${name}]=] PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT "
        "\"QT_QPA_PLATFORM=xcb;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1\")\n")
    endif()
  endif()
endforeach()
string(APPEND script
  "add_test([=[${TEST_TARGET}.whole-shuffled]=] \"${TEST_EXECUTABLE}\" --gtest_shuffle)\n"
  "set_tests_properties([=[${TEST_TARGET}.whole-shuffled]=] PROPERTIES TIMEOUT 600 COST 100000 LABELS whole "
  "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1\" "
  "ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\")\n")
file(WRITE "${OUTPUT}" "${script}")
