# Every layer and executable is found by globbing, so adding a file needs no CMake edit.

# stillo_layer(NAME DIR DEPS...): one static library per source layer.
function(stillo_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty_layer.cpp)
  endif()
  add_library(stillo_${name} STATIC ${sources})
  target_include_directories(stillo_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(stillo_${name} PUBLIC ${ARGN})
endfunction()

set(STILLO_ALL_LAYERS stillo_menus stillo_game stillo_effects stillo_app stillo_loader stillo_platform)

# stillo_apps(DIR): each folder DIR/NAME becomes the executable NAME in build/bin.
# Folders whose name starts with "bench_" are benchmarks and are only built with the tests.
function(stillo_apps dir)
  file(GLOB app_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  foreach(app_dir ${app_dirs})
    if(NOT IS_DIRECTORY ${app_dir})
      continue()
    endif()
    get_filename_component(app ${app_dir} NAME)
    if(app MATCHES "^bench_" AND NOT STILLO_BUILD_TESTS)
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${app_dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    # Everything but main.cpp is the app's library, so its tests can link what they check.
    set(parts ${sources})
    list(FILTER parts EXCLUDE REGEX "/main\\.cpp$")
    list(FILTER sources INCLUDE REGEX "/main\\.cpp$")
    if(parts)
      add_library(${app}_parts STATIC ${parts})
      target_link_libraries(${app}_parts PUBLIC ${STILLO_ALL_LAYERS})
      set_property(GLOBAL APPEND PROPERTY STILLO_APP_PARTS ${app}_parts)
    endif()
    add_executable(${app} ${sources})
    target_link_libraries(${app} PRIVATE ${STILLO_ALL_LAYERS})
    if(parts)
      target_link_libraries(${app} PRIVATE ${app}_parts)
    endif()
    if(app MATCHES "^bench_")
      target_link_libraries(${app} PRIVATE benchmark::benchmark)
      target_compile_definitions(${app} PRIVATE STILLO_ASSETS_DIR="${STILLO_ASSETS_DIR}")
    endif()
  endforeach()
endfunction()

# stillo_tests(DIR): each folder DIR/NAME becomes the GoogleTest executable test_NAME.
# Fixtures live beside the tests; STILLO_TEST_DIR and STILLO_ASSETS_DIR tell tests where.
function(stillo_tests dir)
  get_property(app_parts GLOBAL PROPERTY STILLO_APP_PARTS)
  file(GLOB test_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  foreach(test_dir ${test_dirs})
    if(NOT IS_DIRECTORY ${test_dir})
      continue()
    endif()
    get_filename_component(suite ${test_dir} NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${test_dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    add_executable(test_${suite} ${sources})
    target_link_libraries(test_${suite} PRIVATE ${app_parts} ${STILLO_ALL_LAYERS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_include_directories(test_${suite} PRIVATE ${CMAKE_SOURCE_DIR}/apps)
    # Test code is mostly assertions: -O1 compiles it fast and still runs it quickly.
    target_compile_options(test_${suite} PRIVATE -O1)
    target_compile_definitions(test_${suite} PRIVATE
      STILLO_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
      STILLO_ASSETS_DIR="${STILLO_ASSETS_DIR}"
      STILLO_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    add_test(NAME ${suite} COMMAND test_${suite} --gtest_brief=1)
    # Each suite gets its own scratch folder: suites run in parallel and builds side by side.
    set(scratch ${CMAKE_BINARY_DIR}/test-scratch/${suite}/)
    file(MAKE_DIRECTORY ${scratch})
    set_tests_properties(${suite} PROPERTIES ENVIRONMENT
      "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TEST_TMPDIR=${scratch}")
  endforeach()
endfunction()
