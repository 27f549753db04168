# Targets of the project's folders, and the check that keeps their includes to the allowed arrows.
#
# corvex_library(<target> DIR <folder> [EXCLUDE <subfolders...>] [DEPENDS <corvex targets...>]
#                [LIBS <other libraries...>] [PCH core|widgets] [MODULE])
# Every .cpp and .h under the folder (but an entry point main.cpp and the excluded subfolders,
# which are libraries of their own) belongs to the target, so adding a class never means editing
# a list. A source may include headers of its own folders and of the folders its DEPENDS may
# include, nothing else of the project: any other include fails the build.
# The project's folders: the floors' (cmake/Floors.cmake), the stand-in server's and the tests'.
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
floor_tops(CORVEX_PROJECT_FOLDERS)
list(APPEND CORVEX_PROJECT_FOLDERS server tests)

# Writes a generated file only when its text changed: a configure with nothing new then leaves
# every file's time alone, and nothing that depends on one (the include checks) runs again.
function(corvex_write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

# Unity builds: a target's sources compile in batches of a few files each, so the Qt, GoogleTest
# and project headers are parsed, the precompiled header loaded and their inline code generated
# once a batch instead of once a file (loading the precompiled header alone costs a few seconds
# of processor time, whatever the file). Names in unnamed namespaces then share a batch: the files
# listed in cmake/UnityExcluded.txt define one its neighbours define too, and compile apart from
# the target's batches, in the small groups the list gives (the files of one line, which define
# no name twice), or alone.
file(STRINGS "${CMAKE_SOURCE_DIR}/cmake/UnityExcluded.txt" CORVEX_UNITY_EXCLUDED REGEX "^[^#]")
function(corvex_use_unity target)
  if(NOT CORVEX_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A fixture in an unnamed namespace of a source that a batch includes is reported as if the
  # source were a header; it is not one.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  set(relative_sources "")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${source}")
    list(APPEND relative_sources "${rel}")
  endforeach()
  set(index 0)
  foreach(line IN LISTS CORVEX_UNITY_EXCLUDED)
    string(REGEX MATCHALL "[^ \t]+" group "${line}")
    set(members "")
    foreach(rel IN LISTS group)
      if(rel IN_LIST relative_sources)
        list(APPEND members "${CMAKE_SOURCE_DIR}/${rel}")
      endif()
    endforeach()
    list(LENGTH members count)
    if(count EQUAL 1)
      set_source_files_properties(${members} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    elseif(count GREATER 1)
      # The group's own batch; its files stay in the target's sources (for the include check
      # and the editors) as files that are not compiled themselves.
      set(content "/* generated: cmake/UnityExcluded.txt */\n")
      foreach(member IN LISTS members)
        string(APPEND content "#include \"${member}\"\n")
      endforeach()
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir/UnityApart/apart_${index}_cxx.cxx")
      file(CONFIGURE OUTPUT "${batch}" CONTENT "${content}")
      set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
      target_sources(${target} PRIVATE "${batch}")
      set_source_files_properties("${batch}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()

function(corvex_library target)
  cmake_parse_arguments(ARG "MODULE" "DIR;PCH" "EXCLUDE;DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp" "${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/${ARG_DIR}/main\\.cpp$")
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ARG_DIR}/${sub}/")
  endforeach()

  set(dirs "${ARG_DIR}")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${source}")
    get_filename_component(dir "${rel}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(allowed ${dirs})
  # Each library of the project it declares must be one it uses: the check below names a
  # declared library none of whose folders the sources (and the folder's entry point) include.
  set(declared_text "")
  foreach(dep IN LISTS ARG_DEPENDS)
    get_target_property(dep_allowed ${dep} CORVEX_ALLOWED_DIRS)
    list(APPEND allowed ${dep_allowed})
    get_target_property(dep_own ${dep} CORVEX_OWN_DIRS)
    if(dep_own)
      string(APPEND declared_text "list(APPEND CHECK_DECLARED \"${dep}\")\nset(CHECK_OWN_${dep} \"${dep_own}\")\n")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(users ${sources})
  if(EXISTS "${CMAKE_SOURCE_DIR}/${ARG_DIR}/main.cpp")
    list(APPEND users "${CMAKE_SOURCE_DIR}/${ARG_DIR}/main.cpp")
  endif()

  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A folder whose classes are still to come: an interface target keeps the link lines stable.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES CORVEX_ALLOWED_DIRS "${allowed}" CORVEX_OWN_DIRS "${dirs}")
    return()
  endif()

  if(ARG_MODULE)
    # A module loaded at run time: it sees the headers of its DEPENDS but links only LIBS; the
    # program that loads it provides the rest (see corvex_loads_modules).
    add_library(${target} MODULE ${sources})
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
    foreach(dep IN LISTS ARG_DEPENDS)
      target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>)
    endforeach()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  else()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  endif()
  set_target_properties(${target} PROPERTIES CORVEX_ALLOWED_DIRS "${allowed}" CORVEX_OWN_DIRS "${dirs}")
  corvex_use_pch(${target} ${ARG_PCH})
  corvex_use_unity(${target})

  # The include check runs before the target's sources are compiled, and again when one changes.
  set(rules "${CMAKE_BINARY_DIR}/include-rules/${target}.cmake")
  string(CONCAT rules_text
    "set(CHECK_TARGET \"${target}\")\nset(CHECK_SOURCES \"${sources}\")\n"
    "set(CHECK_ALLOWED \"${allowed}\")\nset(CHECK_FOLDERS \"${CORVEX_PROJECT_FOLDERS}\")\n"
    "set(CHECK_ROOT \"${CMAKE_SOURCE_DIR}\")\nset(CHECK_USERS \"${users}\")\nset(CHECK_DECLARED \"\")\n"
    "${declared_text}")
  corvex_write_if_changed("${rules}" "${rules_text}")
  set(stamp "${CMAKE_BINARY_DIR}/include-rules/${target}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${users} "${rules}" "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake"
            "${CMAKE_SOURCE_DIR}/cmake/IncludeLines.cmake"
    COMMENT "Checking the includes of ${target}" VERBATIM)
  add_custom_target(${target}_includes DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_includes)
endfunction()

# A program that may show web pages, play sound or streams or use the camera: it exports its
# symbols for the web engine and multimedia modules, and building it builds the modules and the
# hidden pages' helper program too.
function(corvex_loads_modules target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  if(TARGET corvex_webengine)
    add_dependencies(${target} corvex_webengine)
  endif()
  if(TARGET corvex-webpage AND NOT target STREQUAL "corvex-webpage")
    add_dependencies(${target} corvex-webpage)
  endif()
  add_dependencies(${target} corvex_multimedia)
endfunction()

# The widget-free libraries share the core header; everything with screens the widget one.
# The two libraries that own a header pass "none" and build it themselves.
function(corvex_use_pch target kind)
  if(NOT CORVEX_PCH)
    return()
  endif()
  if(kind STREQUAL "core")
    target_precompile_headers(${target} REUSE_FROM corvex_platform_core)
  elseif(kind STREQUAL "widgets")
    target_precompile_headers(${target} REUSE_FROM corvex_platform_ui)
  endif()
endfunction()

# corvex_tests(<target> DIR <tests subfolder> [SUPPORT core|widgets] [OFFSCREEN_ONLY] [COST <n>]
#              [EXCLUDE <full paths of the folder's files built elsewhere...>] DEPENDS <libs...>)
# One test binary made of every .cpp in the folder; CTest runs it in shards of a few dozen tests,
# each shard one process (see cmake/ListSuites.cmake). COST starts its shards before those
# without one (CTest runs costlier tests first): for shards much longer than the rest, so that
# they do not start last and hold up the end of the run.
function(corvex_tests target)
  cmake_parse_arguments(ARG "OFFSCREEN_ONLY" "DIR;SUPPORT;COST" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "_bench\\.cpp$")
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${file}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  # Line tables are enough to place a failure; full debug information nearly doubled the time
  # to compile a test file.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-g1>)
  corvex_use_unity(${target})
  if(ARG_SUPPORT STREQUAL "core")
    target_link_libraries(${target} PRIVATE corvex_testsupport_core corvex_testmain_core ${ARG_DEPENDS})
    corvex_use_pch(${target} core)
  else()
    target_link_libraries(${target} PRIVATE corvex_testsupport corvex_testmain_widgets ${ARG_DEPENDS})
    corvex_use_pch(${target} widgets)
    corvex_loads_modules(${target})
  endif()
  if(ARG_SUPPORT STREQUAL "core" OR ARG_OFFSCREEN_ONLY)
    corvex_add_suites(${target} COST "${ARG_COST}")
  else()
    corvex_add_suites(${target} XCB COST "${ARG_COST}")
  endif()
endfunction()

# Registers the binary's shards as CTest tests, found by listing the binary after each build.
# With XCB (binaries with windows) each shard is registered a second time, as
# xcb.<binary>.shard-<i>-of-<n>, to run on a virtual X display of its own; tests/README.md lists
# the suites left out there.
function(corvex_add_suites target)
  cmake_parse_arguments(ARG "XCB" "COST" "" ${ARGN})
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
            ${CMAKE_COMMAND} -DTEST_TARGET=${target} -DTEST_EXECUTABLE=$<TARGET_FILE:${target}>
            -DOUTPUT=${list_file} -DXCB=${ARG_XCB} -DSHARD_COST=${ARG_COST}
            -DREADME=${CMAKE_SOURCE_DIR}/tests/README.md
            -DON_OWN_DISPLAY=${CMAKE_SOURCE_DIR}/scripts/on-own-display
            -P "${CMAKE_SOURCE_DIR}/cmake/ListSuites.cmake"
    BYPRODUCTS "${list_file}" VERBATIM)
  # The listing is written after linking: a changed listing script relinks so it is written anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/ListSuites.cmake")
  string(CONCAT include_text
    "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nelse()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  corvex_write_if_changed("${include_file}" "${include_text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
