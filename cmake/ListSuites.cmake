# Writes one add_test per GoogleTest suite of TEST_EXECUTABLE into OUTPUT.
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
file(WRITE "${OUTPUT}" "${script}")
