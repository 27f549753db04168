# Fails when a source of the app's floors passes LIMIT lines (800 unless told): past about 300
# lines an area becomes a class of its own (docs/CONVENTIONS.md), and a file past 800 holds
# several that were never taken apart. Only the app's floors are read, never the tests, whose
# tables of cases may run long.
#
#   cmake -DROOT=<checkout> [-DLIMIT=800] -P CheckSourceSize.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
if(NOT ROOT)
  message(FATAL_ERROR "ROOT: the checkout to check")
endif()
if(NOT DEFINED LIMIT)
  set(LIMIT 800)
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

floor_sources("${ROOT}" sources)
list(SORT sources)

set(count 0)
foreach(rel IN LISTS sources)
  file(READ "${ROOT}/${rel}" text)
  # The lines are the newlines, plus a last line that has none.
  string(REGEX REPLACE "[^\n]" "" newlines "${text}")
  string(LENGTH "${newlines}" lines)
  if(NOT text MATCHES "(^|\n)$")
    math(EXPR lines "${lines} + 1")
  endif()
  if(lines GREATER LIMIT)
    math(EXPR first "${LIMIT} + 1")
    message("${rel}:${first}: ${lines} lines, past ${LIMIT}: split it along what it shows or does")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${count} source(s) of the app past ${LIMIT} lines")
endif()
message("No source of the app passes ${LIMIT} lines")
