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
  helpers 30
  data 40
  kit 50
  account 60
  panels 70
  setup 80
  guide 90
  news 100
  shell 110)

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
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/IncludeLines.cmake")
set(project_folders platform engine helpers data kit account panels setup guide news shell)
# Every source under a folder of the table: a new top folder that is left out of the table is
# named as in no floor, not skipped.
set(sources "")
foreach(top IN ITEMS platform engine helpers data kit account panels setup guide news shell)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  list(APPEND sources ${found})
endforeach()
file(GLOB tops RELATIVE "${ROOT}" "${ROOT}/*")
foreach(top IN LISTS tops)
  if(IS_DIRECTORY "${ROOT}/${top}" AND NOT top MATCHES "^(\\.|build|tests$|server$|cmake$|docs$|resources$|scripts$)")
    file(GLOB_RECURSE stray RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
    list(APPEND sources ${stray})
  endif()
endforeach()
list(REMOVE_DUPLICATES sources)
set(failures "")
set(checked 0)
foreach(source IN LISTS sources)
  floor_of("${source}" source_rank source_folder)
  if(source_rank LESS 0)
    list(APPEND failures "${source}: in no floor of the table")
    continue()
  endif()
  corvex_project_includes("${ROOT}/${source}" "${ROOT}" "${project_folders}" headers climbing)
  foreach(header IN LISTS climbing)
    list(APPEND failures "${source} (${source_folder}) includes ${header} by a relative path, which hides its floor")
  endforeach()
  foreach(header IN LISTS headers)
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
