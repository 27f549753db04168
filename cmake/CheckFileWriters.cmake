# Fails unless every file the app and the stand-in server write goes through the one writer,
# platform/core/WholeFile: written whole, checked, synced and renamed over the old file, so a
# full disk leaves the old file as it was and the failure is told. It names each source of the
# floors and of server/ that writes a file any other way:
# - a QSaveFile (whose commit() can answer true on a full disk) or a QTemporaryFile;
# - an object opened with QIODevice::WriteOnly, ReadWrite, Append or Truncate, unless the
#   source declares it a QBuffer (bytes in memory);
# - a system open() for writing or making a file (O_WRONLY, O_RDWR, O_CREAT, O_APPEND, O_TRUNC);
# - std::ofstream or std::fstream, fopen() for writing or appending;
# - a picture saved straight to a path (image.save(path, "PNG")), QImageWriter, QFile::copy
#   and std::filesystem::copy.
# The writer itself is exempt, and so is the instance lock (platform/net/SingleInstance.cpp):
# a lock lives on the file it holds open, which a rename would replace. Comments are not read.
# Tests write their own fixtures (damaged files, files cut short) and are not read either.
# docs/RELIABILITY.md ("A full disk") says why.
#
#   cmake -DROOT=<checkout> -P CheckFileWriters.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(exempt platform/core/WholeFile.cpp platform/net/SingleInstance.cpp)

floor_sources("${ROOT}" sources)
file(GLOB_RECURSE server_sources RELATIVE "${ROOT}" "${ROOT}/server/*.h" "${ROOT}/server/*.cpp")
list(APPEND sources ${server_sources})
list(SORT sources)

set(id "[A-Za-z_][A-Za-z0-9_]*")
set(found 0)
foreach(rel IN LISTS sources)
  if(rel IN_LIST exempt)
    continue()
  endif()
  file(READ "${ROOT}/${rel}" text)
  # Only a source naming one of the ways is read line by line.
  if(NOT text MATCHES "QSaveFile|QTemporaryFile|QImageWriter|fstream|fopen|O_(WRONLY|RDWR|CREAT|APPEND|TRUNC)|::(WriteOnly|ReadWrite|Append|Truncate)|copy|save[ \t]*\\(")
    continue()
  endif()
  # CMake's lists would split at these; none of them matters to what is looked for.
  string(REGEX REPLACE "[][;\\]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  set(in_block FALSE)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # The code of the line only: no block comment, no line comment.
    if(in_block)
      string(FIND "${line}" "*/" end)
      if(end EQUAL -1)
        continue()
      endif()
      math(EXPR end "${end} + 2")
      string(SUBSTRING "${line}" ${end} -1 line)
      set(in_block FALSE)
    endif()
    string(REGEX REPLACE "/\\*.*\\*/" "" line "${line}")
    string(FIND "${line}" "/*" start)
    if(NOT start EQUAL -1)
      string(SUBSTRING "${line}" 0 ${start} line)
      set(in_block TRUE)
    endif()
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(STRIP "${line}" code)
    if(code STREQUAL "" OR code MATCHES "^#include")
      continue()
    endif()

    # Names inside a string are no code; fopen's mode is read from the line as written.
    string(REGEX REPLACE "\"[^\"]*\"" "\"\"" bare "${code}")
    set(why "")
    if(bare MATCHES "(^|[^A-Za-z0-9_])(QSaveFile|QTemporaryFile|QImageWriter)([^A-Za-z0-9_]|$)")
      set(why "${CMAKE_MATCH_2}")
    elseif(bare MATCHES "(^|[^A-Za-z0-9_])(std::)?(o?fstream)([^A-Za-z0-9_]|$)")
      set(why "std::${CMAKE_MATCH_3}")
    elseif(code MATCHES "(^|[^A-Za-z0-9_])fopen[ \t]*\\([^;]*\"(w|a|r\\+)")
      set(why "fopen for writing")
    elseif(bare MATCHES "(^|[^A-Za-z0-9_.>])(::)?open(at)?[ \t]*\\([^;]*O_(WRONLY|RDWR|CREAT|APPEND|TRUNC)")
      set(why "open() with O_${CMAKE_MATCH_4}")
    elseif(bare MATCHES "(${id})[ \t]*(\\.|->)[ \t]*open[ \t]*\\([^;)]*(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate)")
      set(object "${CMAKE_MATCH_1}")
      set(mode "${CMAKE_MATCH_4}")
      if(NOT text MATCHES "QBuffer[ \t]+${object}[ \t]*[({;]")
        set(why "${object} opened ${mode}")
      endif()
    elseif(bare MATCHES "(^|[^A-Za-z0-9_])(QFile::copy|std::filesystem::copy(_file)?)[ \t]*\\(")
      set(why "${CMAKE_MATCH_2}")
    elseif(bare MATCHES "(\\.|->)save[ \t]*\\([ \t]*[^&) \t][^,)]*,[ \t]*\"")
      set(why "a picture saved to a path")
    endif()
    if(NOT why STREQUAL "")
      message("${rel}:${number}: writes a file around platform/core/WholeFile (${why}): ${code}")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} file write(s) around the one writer, platform/core/WholeFile")
endif()
message("Every file is written whole through platform/core/WholeFile")
