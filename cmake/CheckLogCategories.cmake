# Fails unless every library of every floor logs under one category of its own, so that
# QT_LOGGING_RULES can quiet or single out one library:
# - no bare qDebug, qInfo, qWarning or qCritical (Qt's default category);
# - a library defines at most one category, named after its folder ("corvex.kit",
#   "corvex.platform.net", "corvex.engine.screens");
# - a source logs only under its own library's category, not a neighbour's.
# The libraries are the folders of the floors' table (cmake/Floors.cmake). docs/CONVENTIONS.md
# states the rule.
#
#   cmake -DROOT=<checkout> -P CheckLogCategories.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

floor_sources("${ROOT}" sources)
list(SORT sources)

set(bare 0)
set(misplaced 0)
set(libraries "")
# The categories first: which library defines each, under which name.
foreach(rel IN LISTS sources)
  floor_of("${rel}" rank library)
  if(rank LESS 0)
    continue()
  endif()
  file(STRINGS "${ROOT}/${rel}" lines REGEX "Q_LOGGING_CATEGORY[ \t]*\\(")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "Q_LOGGING_CATEGORY[ \t]*\\([ \t]*([A-Za-z_0-9]+)[ \t]*,[ \t]*\"([^\"]*)\"")
      continue()
    endif()
    set(variable "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    string(REPLACE "/" "." expected "corvex.${library}")
    if(NOT name STREQUAL expected)
      message("${rel} defines the category ${name}; the library ${library} logs as ${expected}")
      math(EXPR misplaced "${misplaced} + 1")
    endif()
    set(library_of_${variable} "${library}")
    list(APPEND categories_${library} "${variable}")
    list(APPEND libraries "${library}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES libraries)
foreach(library IN LISTS libraries)
  list(LENGTH categories_${library} count)
  if(count GREATER 1)
    list(JOIN categories_${library} ", " names)
    message("${library} defines ${count} categories (${names}); one library, one category")
    math(EXPR misplaced "${misplaced} + 1")
  endif()
endforeach()

# Then every log call: under a category, and under its own library's.
foreach(rel IN LISTS sources)
  floor_of("${rel}" rank library)
  file(STRINGS "${ROOT}/${rel}" lines REGEX "(^|[^A-Za-z0-9_])qC?(Debug|Info|Warning|Critical)[ \t]*\\(")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "(^|[^A-Za-z0-9_])q(Debug|Info|Warning|Critical)[ \t]*\\(")
      message("${rel} logs without its library's category: ${line}")
      math(EXPR bare "${bare} + 1")
    endif()
    string(REGEX MATCHALL "qC(Debug|Info|Warning|Critical)[ \t]*\\([ \t]*[A-Za-z_0-9]+" calls "${line}")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE "^.*\\([ \t]*" "" variable "${call}")
      if(DEFINED library_of_${variable} AND NOT library_of_${variable} STREQUAL library)
        message("${rel} logs under ${variable}, the category of ${library_of_${variable}}: ${line}")
        math(EXPR misplaced "${misplaced} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bare GREATER 0 OR misplaced GREATER 0)
  message(FATAL_ERROR "${bare} log calls without a category, ${misplaced} categories out of place")
endif()
message("Every log call names its library's one category")
