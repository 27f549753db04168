# Removes what the last `cmake --install` of a build folder put (the files its install_manifest.txt
# lists), and the app's own folders (lib/corvex, share/corvex) once nothing is left in them.
# Folders the app shares with others (bin, share/applications, the icon theme) stay.
#
#   cmake -DMANIFEST=<build>/install_manifest.txt -P Uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} does not exist (nothing was installed from this build folder).")
endif()
file(STRINGS "${MANIFEST}" installed)
set(own_folders "")
set(removed 0)
foreach(path IN LISTS installed)
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    math(EXPR removed "${removed} + 1")
  endif()
  if(path MATCHES "^(.*/(lib|share)/corvex)/")
    list(APPEND own_folders "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES own_folders)
foreach(folder IN LISTS own_folders)
  file(GLOB_RECURSE left LIST_DIRECTORIES false "${folder}/*")
  if(NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
message(STATUS "Removed ${removed} installed files")
