# Fails when a source of the libraries below the screens logs through Qt's default category
# (a bare qDebug, qInfo, qWarning or qCritical): each library logs under its own category
# (qCWarning(lcPlatformUi) << ...), so QT_LOGGING_RULES can quiet or single out one library.
# docs/CONVENTIONS.md states the rule.
#
#   cmake -DROOT=<checkout> -P CheckLogCategories.cmake
cmake_minimum_required(VERSION 3.25)
set(folders platform engine helpers data kit)

# Sources allowed to log through the default category, relative to ROOT: none.
set(pending)

set(found 0)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel "${ROOT}" "${source}")
    if(rel IN_LIST pending)
      continue()
    endif()
    file(STRINGS "${source}" lines REGEX "(^|[^A-Za-z0-9_])q(Debug|Info|Warning|Critical)[ \t]*\\(")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      message("${rel} logs without its library's category: ${line}")
      math(EXPR found "${found} + 1")
    endforeach()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} log calls without a category")
endif()
message("Every log call names its library's category")
