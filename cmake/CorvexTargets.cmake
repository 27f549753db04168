# corvex_folder_library(<folder> DEPENDS <libs...> [LIBS <extra link libs...>])
# Every .cpp under the folder (but an entry point main.cpp) belongs to the folder's library,
# so adding a class never means editing a list.
function(corvex_folder_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*.h")
  list(FILTER sources EXCLUDE REGEX "/${folder}/main\\.cpp$")
  set(target corvex_${folder})
  list(FILTER sources INCLUDE REGEX "\\.cpp$|\\.h$")
  set(cpp_sources ${sources})
  list(FILTER cpp_sources INCLUDE REGEX "\\.cpp$")
  if(NOT cpp_sources)
    # A folder whose classes are still to come: an interface target keeps the link lines stable.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS} ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} ${ARG_LIBS})
  if(NOT folder STREQUAL "platform")
    target_precompile_headers(${target} REUSE_FROM corvex_platform)
  endif()
endfunction()

# corvex_folder_tests(<folder> DEPENDS <libs...>)
# One test binary per folder, made of every .cpp in tests/<folder>/.
function(corvex_folder_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
  list(FILTER sources EXCLUDE REGEX "_bench\\.cpp$")
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE corvex_testsupport ${ARG_DEPENDS})
  target_precompile_headers(${target} REUSE_FROM corvex_platform)
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=America/New_York;QTWEBENGINE_DISABLE_SANDBOX=1"
               TIMEOUT 120)
endfunction()
