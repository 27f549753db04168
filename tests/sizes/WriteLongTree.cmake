# The size check's sample, written at run time rather than kept as 1,600 lines of filler in the
# checkout: under ROOT (a folder of the build), a guide screen of 801 lines, which the check
# names, one of exactly 800 whose last line has no newline, which it lets pass, and a short kit
# header; then the check (CHECK, cmake/CheckSourceSize.cmake) reads that tree.
#
#   cmake -DROOT=<folder to write> -DCHECK=<CheckSourceSize.cmake> -P WriteLongTree.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT CHECK)
  message(FATAL_ERROR "ROOT: the folder to write the sample to; CHECK: the size check")
endif()

# `header` and then "int rowN = N;" up to row `last`, each line ended unless `open_end`.
function(write_rows path header last open_end)
  set(text "${header}\n")
  foreach(row RANGE 2 ${last})
    string(APPEND text "int row${row} = ${row};")
    if(NOT (open_end AND row EQUAL last))
      string(APPEND text "\n")
    endif()
  endforeach()
  file(WRITE "${path}" "${text}")
endfunction()

file(REMOVE_RECURSE "${ROOT}")
write_rows("${ROOT}/guide/LongScreen.cpp" "// A screen that grew past 800 lines: the size check names it." 801 OFF)
write_rows("${ROOT}/guide/FullScreen.cpp"
           "// Exactly 800 lines, the last without a newline: the size check lets it pass." 800 ON)
file(WRITE "${ROOT}/kit/Short.h" "// A short header: passes.\nclass Short {};\n")
include("${CHECK}")
