# stillo_fuzzers(DIR): each DIR/NAME.cpp becomes the libFuzzer executable fuzz_NAME in
# build/bin (a clang build with STILLO_FUZZ=ON; scripts/fuzz.sh makes and runs them).
function(stillo_fuzzers dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE stillo_app)
    target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/apps)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_compile_definitions(fuzz_${name} PRIVATE STILLO_ASSETS_DIR="${STILLO_ASSETS_DIR}")
  endforeach()
  # The script language is the harness's own, compiled in without the rest of the harness.
  target_sources(fuzz_harness_script PRIVATE ${CMAKE_SOURCE_DIR}/apps/stillo2-harness/harness_script.cpp)
endfunction()
