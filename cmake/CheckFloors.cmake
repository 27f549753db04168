# Fails when a source of the app includes a header of a higher floor. The floors, lowest first;
# a file belongs to the longest folder of the list its path starts with, and may include only
# headers of its own floor or of lower ones (siblings share a rank; the build's own check keeps
# them apart). docs/CONVENTIONS.md explains the table.
#
#   cmake -DROOT=<checkout> -P CheckFloors.cmake
cmake_minimum_required(VERSION 3.25)
set(floors
  platform/core 10
  platform/store 11  platform/net 11  platform/audio 11  platform/media 11  platform/image 11
  platform/ui 12
  platform/web 13  platform/multimedia 13
  platform/webengine 14
  engine 20
  engine/screens 21
  app/base 30
  data 40
  app/kit 50
  data/screens 60
  panels 70
  setup 80
  guide 90
  news 100
  app 110)

# floor_of(<path> <out-rank> <out-folder>): the rank and folder of a path, or -1 outside the table.
function(floor_of path out_rank out_folder)
  set(best_rank -1)
  set(best_folder "")
  set(best_length 0)
  list(LENGTH floors count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET floors ${i} folder)
    list(GET floors ${j} rank)
    string(LENGTH "${folder}" length)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_rank ${rank})
      set(best_folder ${folder})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_rank} ${best_rank} PARENT_SCOPE)
  set(${out_folder} "${best_folder}" PARENT_SCOPE)
endfunction()

if(NOT ROOT)
  message(FATAL_ERROR "ROOT: the checkout to check")
endif()
file(GLOB_RECURSE sources RELATIVE "${ROOT}"
     "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp" "${ROOT}/engine/*.h" "${ROOT}/engine/*.cpp"
     "${ROOT}/app/*.h" "${ROOT}/app/*.cpp" "${ROOT}/data/*.h" "${ROOT}/data/*.cpp"
     "${ROOT}/panels/*.h" "${ROOT}/panels/*.cpp" "${ROOT}/setup/*.h" "${ROOT}/setup/*.cpp"
     "${ROOT}/guide/*.h" "${ROOT}/guide/*.cpp" "${ROOT}/news/*.h" "${ROOT}/news/*.cpp")
set(failures "")
set(checked 0)
foreach(source IN LISTS sources)
  floor_of("${source}" source_rank source_folder)
  if(source_rank LESS 0)
    list(APPEND failures "${source}: in no floor of the table")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    floor_of("${header}" header_rank header_folder)
    if(header_rank GREATER source_rank)
      list(APPEND failures "${source} (${source_folder}) includes ${header} (${header_folder}), a higher floor")
    endif()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Upward includes:\n${text}")
endif()
message(STATUS "No upward include among ${checked} includes")
