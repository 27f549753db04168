# Fails when a test fixture undoes shared state by hand in its TearDown() (or TearDownTestSuite(),
# or a destructor), or a test restores it by hand at the end of its body, instead of holding a
# fresh instance with corvex::Scoped, whose end puts the previous one back even when the test
# fails half-way (docs/CONVENTIONS.md): a failed ASSERT leaves the test's body at once, and what
# its end would have put back leaks into the next test. A hand reset is a statement of such a
# fixture body that
# - calls a set-verb, reset() or a clear-verb on a shared instance (`X::instance().set…(`,
#   `X::sharedSession()->set…(`, `X::shared().reset(`, `X::defaultCenter().clear…(`,
#   `X::Registry::current().set…(`), directly or through a name bound to one in the same body;
# - assigns to a shared instance (`X::Registry::current() = …`);
# - calls a static set-, reset- or clear-verb of a class of the app
#   (`HomeCenter::setCurrentCenterViewController(`; Qt's own classes, `QFile::setPermissions(`,
#   are the test's files, not shared state);
# - calls a helper that puts something back (`reset…(`, `restore…(`, `clear…(` of no object:
#   what it undoes is shared, or it would be a member's own end);
# - sets something back to nothing (`set…(std::nullopt)`) or logs out or swaps the session's
#   wiper (`setUser(`, `setWebDataWiper(`) on whatever object.
# In a test's body (TEST, TEST_F, TEST_P), where setting shared state is the test's business, a
# hand restoration is a statement that puts it back: a set-verb or an assignment on a shared
# instance (or a name bound to one) given what the body kept of it before (`previous =
# X::shared().wiper()`), reset() or a clear-verb on a shared instance, something set back to
# nothing (`set…(std::nullopt)`), or a call of a reset- or restore-helper.
# Statements are read whole, however they are laid out over lines.
#
#   cmake -DROOT=<checkout> -P CheckTearDownResets.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT: the checkout to check")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")
# The sample trees of the checks plant faults on purpose; each is read only when it is ROOT.
list(FILTER files EXCLUDE REGEX "^tests/(depth|floors|logs|teardown|idioms|sizes)/")
list(SORT files)

set(shared "::(instance|shared[A-Za-z_0-9]*|default[A-Za-z_0-9]*|current)\\(\\)")
set(setter "(set[A-Z][A-Za-z_0-9]*|reset|clear[A-Za-z_0-9]*)\\(")
set(undoer "(reset|clear)[A-Za-z_0-9]*\\(")
set(helper "(^|[^A-Za-z_0-9.>:])([a-z_][a-z_0-9]*::)*(reset|restore|clear)[A-Za-z_0-9]*\\(")
string(ASCII 1 sep)
string(ASCII 2 semicolon)
set(count 0)
foreach(rel IN LISTS files)
  file(READ "${ROOT}/${rel}" text)
  if(NOT text MATCHES "(TearDown|~|TEST)")
    continue()
  endif()
  # Literals emptied and line comments out; then one list element per line, the statements of a
  # line apart at the separator.
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)'" "' '" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "/\\*([^*\n]|\\*+[^*/\n])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX REPLACE "[][\\]" " " text "${text}")
  string(REGEX REPLACE "[{}]" "${sep}\\0${sep}" text "${text}")
  string(REPLACE ";" "${sep}${semicolon}${sep}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(in_body OFF)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT in_body)
      # A definition: the name and its empty parameters, then at most override, final, noexcept
      # and the body's opening brace on the same line (a call, a declaration or `= default`
      # goes on with something else); or a test's name, and its body's brace.
      unset(kind)
      if(line MATCHES "(^|[^A-Za-z_0-9])(TearDown(TestSuite|TestCase)?|~[A-Za-z_][A-Za-z_0-9]*)[ \t]*\\([ \t]*\\)(([ \t]|override|final|noexcept)*)(${sep}{.*)?$")
        set(kind fixture)
        string(REGEX MATCH "^[^(]*\\([ \t]*\\)" head "${line}")
      elseif(line MATCHES "^[ \t]*TEST(_F|_P)?[ \t]*\\([^()]*\\)[ \t]*(${sep}{.*)?$")
        set(kind test)
        string(REGEX MATCH "^[^)]*\\)" head "${line}")
      endif()
      if(DEFINED kind)
        set(in_body ON)
        set(opened OFF)
        set(depth 0)
        set(names "")
        set(statement "")
        set(start 0)
        set(kept "")
        set(pending "")
        set(asserted OFF)
        # What follows the parameters (REGEX REPLACE would go on cutting after the first match).
        string(LENGTH "${head}" length)
        string(SUBSTRING "${line}" ${length} -1 line)
      else()
        continue()
      endif()
    endif()
    string(REPLACE "${sep}" ";" pieces "${line}")
    foreach(piece IN LISTS pieces)
      if(piece STREQUAL "{")
        math(EXPR depth "${depth} + 1")
        set(opened ON)
        set(piece "${semicolon}")
      elseif(piece STREQUAL "}")
        math(EXPR depth "${depth} - 1")
        set(piece "${semicolon}")
      endif()
      if(NOT piece STREQUAL semicolon)
        if(piece MATCHES "[^ \t]")
          if(NOT statement MATCHES "[^ \t]")
            set(start ${number})
          endif()
          string(APPEND statement " ${piece}")
        endif()
        continue()
      endif()
      # A statement is whole: spaces only between names, so that a call reads the same over
      # one line or several.
      string(REGEX REPLACE "[ \t]+" " " compact "${statement}")
      string(REGEX REPLACE " ?([^A-Za-z_0-9 ]) ?" "\\1" compact "${compact}")
      string(REGEX REPLACE " ?([^A-Za-z_0-9 ]) ?" "\\1" compact "${compact}")
      string(STRIP "${compact}" compact)
      set(statement "")
      if(compact STREQUAL "")
        continue()
      endif()
      if(compact MATCHES "([A-Za-z_][A-Za-z_0-9]*)=&?[A-Za-z_0-9:]*${shared}$")
        list(APPEND names "${CMAKE_MATCH_1}")
      elseif(compact MATCHES "([A-Za-z_][A-Za-z_0-9]*)=[^=].*${shared}(\\.|->)[A-Za-z_0-9]*\\(\\)$")
        # A value read from a shared instance, to be put back later.
        list(APPEND kept "${CMAKE_MATCH_1}")
      endif()
      set(found OFF)
      if(kind STREQUAL "test")
        set(instances "${shared}")
        foreach(name IN LISTS names)
          string(APPEND instances "|(^|[^A-Za-z_0-9.>])${name}")
        endforeach()
        set(given "std::nullopt|nullptr")
        foreach(name IN LISTS kept)
          string(APPEND given "|${name}")
        endforeach()
        if(compact MATCHES "(^|[^A-Za-z_0-9])(ASSERT_[A-Z_]+|EXPECT_[A-Z_]+|GTEST_[A-Z_]+|FAIL|ADD_FAILURE)\\(")
          # What comes before a check is the test's arrangement or its steps, not its end.
          set(pending "")
          if(CMAKE_MATCH_2 MATCHES "^ASSERT_")
            set(asserted ON)
          endif()
        elseif(asserted AND (compact MATCHES "(${instances})(\\.|->)${undoer}"
               OR compact MATCHES "(${instances})(\\.|->)set[A-Z][A-Za-z_0-9]*\\((std::move\\()?(${given})\\)+$"
               OR compact MATCHES "(${instances})=(${given})$" OR compact MATCHES "${helper}"))
          list(APPEND pending "${rel}:${start}: a test puts shared state back by hand at its end, which a failed ASSERT before it skips: ${compact} (hold a fresh one with corvex::Scoped)")
        endif()
        continue()
      endif()
      if(compact MATCHES "${helper}")
        set(found ON)
      elseif(compact MATCHES "${shared}(\\.|->)${setter}" OR compact MATCHES "${shared}=[^=]"
         OR compact MATCHES "${setter}std::nullopt\\)" OR compact MATCHES "(^|[^A-Za-z_0-9])(setUser|setWebDataWiper)\\(")
        set(found ON)
      elseif(compact MATCHES "(^|[^A-Za-z_0-9:])([A-Z][A-Za-z_0-9]*)::${setter}"
             AND NOT CMAKE_MATCH_2 MATCHES "^Q[A-Z]" AND NOT CMAKE_MATCH_2 MATCHES "(Test|Fixture|Scopes)$")
        set(found ON)
      else()
        foreach(name IN LISTS names)
          if(compact MATCHES "(^|[^A-Za-z_0-9])${name}(\\.|->)${setter}")
            set(found ON)
          endif()
        endforeach()
      endif()
      if(found)
        message("${rel}:${start}: a fixture undoes shared state by hand: ${compact}; hold a fresh one with corvex::Scoped")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(opened AND depth LESS_EQUAL 0)
      set(in_body OFF)
      # The restorations after the body's last check.
      foreach(finding IN LISTS pending)
        message("${finding}")
        math(EXPR count "${count} + 1")
      endforeach()
      set(pending "")
    endif()
  endforeach()
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${count} hand reset(s) of shared state in fixtures and tests")
endif()
message("No fixture or test undoes shared state by hand")
