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
