# corvex_project_includes(<source> <root> <folders> <out-headers> <out-climbing>)
# The headers of the project a source includes, in either form ("…" or <…>), named from the
# checkout's top: a path whose first folder is one of <folders>. <out-climbing> gets the includes
# that reach a file of the checkout by a path relative to the source, through ".." or in quotes
# from the source's own folder: the checks refuse those, whatever floor they land on, because a
# relative path would slip past a rule keyed on the top folder.
function(corvex_project_includes source root folders out_headers out_climbing)
  set(headers "")
  set(climbing "")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(source_dir "${source}" DIRECTORY)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    # The compiler looks for a quoted header beside the source first: "screens/CXHudView.h"
    # written in engine/ is engine/screens/CXHudView.h, whatever its first folder says.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"" AND NOT source_dir STREQUAL root
       AND EXISTS "${source_dir}/${header}" AND NOT IS_DIRECTORY "${source_dir}/${header}")
      list(APPEND climbing "${header}")
      continue()
    endif()
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      get_filename_component(target "${source_dir}/${header}" ABSOLUTE)
      string(FIND "${target}" "${root}/" at)
      if(at EQUAL 0)
        list(APPEND climbing "${header}")
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" top "${header}")
    if(top IN_LIST folders AND header MATCHES "/")
      list(APPEND headers "${header}")
    endif()
  endforeach()
  set(${out_headers} "${headers}" PARENT_SCOPE)
  set(${out_climbing} "${climbing}" PARENT_SCOPE)
endfunction()
