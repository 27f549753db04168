# Writes the CTest tests of the GoogleTest binary TEST_EXECUTABLE into OUTPUT: its tests split
# into shards of about TESTS_PER_SHARD (GoogleTest's own sharding), each shard one process that
# runs its tests in a shuffled order, so a test that depends on what another left behind fails
# (the output names the seed: --gtest_shuffle --gtest_random_seed=<seed> with the shard's
# GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX repeats that order). A process per shard rather than per
# suite: starting the application, and an X display for it, costs more than most suites' tests.
# With XCB the shards run a second time, as xcb.<target>.shard-<i>-of-<n>, each through
# ON_OWN_DISPLAY (a virtual X display of its own per process: windows of parallel tests on one
# display take the keyboard from each other), without the suites tests/README.md (README) names
# under "Not run on an X display".
cmake_policy(SET CMP0057 NEW)
set(TESTS_PER_SHARD 24)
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
    elseif(in_list AND line MATCHES "^- `${TEST_TARGET}\\.([^`]+)`")
      list(APPEND xcb_excluded "${CMAKE_MATCH_1}.*")
    endif()
  endforeach()
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  # Test lines are indented under their suite's line.
  if(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
math(EXPR shards "(${count} + ${TESTS_PER_SHARD} - 1) / ${TESTS_PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()

set(environment "TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1;GTEST_TOTAL_SHARDS=${shards}")
set(xcb_args "")
if(xcb_excluded)
  list(JOIN xcb_excluded ":" filter)
  set(xcb_args " [=[--gtest_filter=-${filter}]=]")
endif()
set(cost "")
if(SHARD_COST)
  set(cost " COST ${SHARD_COST}")
endif()
set(script "")
math(EXPR last "${shards} - 1")
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  set(name "${TEST_TARGET}.shard-${number}-of-${shards}")
  string(APPEND script
    "add_test([=[${name}]=] \"${TEST_EXECUTABLE}\" --gtest_shuffle)\n"
    "set_tests_properties([=[${name}]=] PROPERTIES TIMEOUT 300${cost} ENVIRONMENT "
    "\"QT_QPA_PLATFORM=offscreen;${environment};GTEST_SHARD_INDEX=${index}\" "
    "ENVIRONMENT_MODIFICATION \"DISPLAY=unset:\")\n")
  if(XCB)
    string(APPEND script
      "add_test([=[xcb.${name}]=] \"${ON_OWN_DISPLAY}\" \"${TEST_EXECUTABLE}\" --gtest_shuffle${xcb_args})\n"
      "set_tests_properties([=[xcb.${name}]=] PROPERTIES TIMEOUT 300${cost} SKIP_RETURN_CODE 77 ENVIRONMENT "
      "\"QT_QPA_PLATFORM=xcb;${environment};GTEST_SHARD_INDEX=${index}\")\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
