# tb_add_library(NAME [DEPS ...] [PRIVATE_DEPS ...]): a platform library from every source of the current
# folder. It sees only src/platform (cmake/Layers.cmake); engines go in PRIVATE_DEPS, so that nothing above
# the platform can include their headers.
function(tb_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(COMMAND tb_web_sources)
    tb_web_sources(${name} sources)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${TB_ROOT_PLATFORM})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# tb_add_test(NAME SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
# Tests run headless (SDL's offscreen video and dummy audio drivers, set by tests/support unless the
# environment chose others); TB_SOURCE_DIR and TB_BINARY_DIR are compile definitions for fixtures.
function(tb_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/HeadlessEnvironment.cpp)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# tb_add_fuzz_harness(NAME LIBS ...): the harness tests/fuzz/NAME/Harness.cpp, which defines
# LLVMFuzzerTestOneInput for one data reader, with its seed inputs in tests/fuzz/NAME/corpus and the
# inputs of faults found earlier in tests/fuzz/NAME/faults. With TB_FUZZ (the fuzz preset, clang) it is a
# libFuzzer executable fuzz_NAME that scripts/fuzz runs; otherwise it is linked with a small main that
# replays both folders, registered as the test fuzz_replay.NAME.
function(tb_add_fuzz_harness name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/tests/fuzz/${name})
  add_executable(fuzz_${name} ${dir}/Harness.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  if(TB_FUZZ)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
    set(inputs ${dir}/corpus)
    if(EXISTS ${dir}/faults)
      list(APPEND inputs ${dir}/faults)
    endif()
    add_test(NAME fuzz_replay.${name} COMMAND fuzz_${name} ${inputs})
    set_tests_properties(fuzz_replay.${name} PROPERTIES
      ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
