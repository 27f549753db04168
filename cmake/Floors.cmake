# The floors and their libraries, lowest first: each folder of the list is one library, with the
# rank of its floor (the platform's libraries climb within the first floor; two floors that use
# nothing of each other share a rank). A file belongs to the longest folder of the list its path
# starts with. The one list of the floors: the build adds the top folders in its order
# (CMakeLists.txt), the include checks know the project's folders from it (cmake/CorvexTargets.cmake)
# and the checks of the tree read it (cmake/Check*).
set(floors
  platform/core 10
  platform/store 11  platform/net 11  platform/audio 11  platform/media 11  platform/image 11
  platform/ui 12
  platform/web 13  platform/multimedia 13
  platform/webengine 14
  engine 20
  engine/screens 21
  helpers 30
  data 40  kit 40
  account 50  panels 50
  setup 60
  guide 70
  news 80
  shell 90)

# floor_tops(<out>): the top folders of the table, in its order (the building order).
function(floor_tops out)
  set(tops "")
  list(LENGTH floors count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 2)
    list(GET floors ${i} folder)
    string(REGEX REPLACE "/.*$" "" top "${folder}")
    list(APPEND tops "${top}")
  endforeach()
  list(REMOVE_DUPLICATES tops)
  set(${out} "${tops}" PARENT_SCOPE)
endfunction()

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

# floor_sources(<root> <out>): the headers and sources under the floors' top folders of the
# checkout at <root>, relative to it, floor by floor.
function(floor_sources root out)
  set(sources "")
  floor_tops(tops)
  foreach(top IN LISTS tops)
    file(GLOB_RECURSE found RELATIVE "${root}" "${root}/${top}/*.h" "${root}/${top}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()
