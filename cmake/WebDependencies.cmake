# Third-party libraries of the web build: compiled from the Debian source packages by scripts/web-libs
# into TB_WEB_PREFIX (see cmake/WebToolchain.cmake). The targets carry the desktop build's names.
find_package(Threads REQUIRED)

# tb_web_library(TARGET LIBS... INCLUDE dir): an imported static library from the prefix.
function(tb_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;LINK" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS ARG_LIBS)
    set(path ${TB_WEB_PREFIX}/lib/lib${l}.a)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "web build: ${path} is missing (run scripts/web-libs)")
    endif()
    list(APPEND libs ${path})
  endforeach()
  set(includes)
  foreach(i IN LISTS ARG_INCLUDES)
    list(APPEND includes ${TB_WEB_PREFIX}/include/${i})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs};${ARG_LINK}")
endfunction()

tb_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES . SDL2)
tb_web_library(SDL2_image::SDL2_image LIBS SDL2_image png16 z INCLUDES . SDL2 LINK SDL2::SDL2)
tb_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype INCLUDES . SDL2 LINK SDL2::SDL2)
# libvorbisfile decodes the Ogg Vorbis sounds, for the sound system's own streams and decodes as for
# SDL_mixer's loader.
tb_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES .)
tb_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES . SDL2 LINK SDL2::SDL2 PkgConfig::VORBISFILE)
tb_web_library(pugixml::pugixml LIBS pugixml INCLUDES .)
tb_web_library(nlohmann_json::nlohmann_json INCLUDES .)
tb_web_library(deps_chipmunk LIBS chipmunk INCLUDES .)
# Web requests go through the browser's fetch (src/platform/web); there is no curl in the page.
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)

# The whole program uses C++ exceptions; emscripten leaves them out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Sources that the web build replaces with its own (src/platform/web), by library: tb_add_library
# (cmake/Helpers.cmake) calls this for every library it makes.
set(TB_WEB_REPLACED_SOURCES
  platform_runtime src/platform/runtime/WebTransfers.cpp src/platform/web/WebTransfers.cpp
  platform_runtime src/platform/runtime/SystemUrlOpener.cpp src/platform/web/SystemUrlOpener.cpp)
function(tb_web_sources target var)
  set(sources ${${var}})
  set(replaced ${TB_WEB_REPLACED_SOURCES})
  while(replaced)
    list(POP_FRONT replaced lib desktop web)
    if(lib STREQUAL target)
      list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${desktop})
      list(APPEND sources ${PROJECT_SOURCE_DIR}/${web})
    endif()
  endwhile()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# clang's -Wall warns where a class's own render() hides its base's overload on purpose; GCC's -Wall,
# the desktop build's warning set, does not.
add_compile_options(-Wno-overloaded-virtual)
