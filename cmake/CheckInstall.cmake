# Installs the build into a fresh prefix and checks what a desktop needs to list and start the
# app: the binary with its modules and page helper, the desktop entry naming the installed
# binary, and the icon the entry names.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<empty folder> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(missing "")
foreach(path bin/corvex lib/corvex/libcorvex_multimedia.so share/applications/corvex.desktop
             share/icons/hicolor/scalable/apps/corvex.svg)
  if(NOT EXISTS "${PREFIX}/${path}")
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
file(STRINGS "${PREFIX}/share/applications/corvex.desktop" exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=${PREFIX}/bin/corvex %u")
  message(FATAL_ERROR "the desktop entry starts '${exec}', not the installed binary")
endif()
file(STRINGS "${PREFIX}/share/applications/corvex.desktop" types REGEX "^MimeType=.*x-scheme-handler/zappomaticus;")
if(NOT types)
  message(FATAL_ERROR "the desktop entry does not offer the app for zappomaticus: links")
endif()
message(STATUS "Installed and listed")
