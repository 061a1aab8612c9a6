# The web build's toolchain: Debian's emscripten, with the libraries that scripts/web-libs compiled from
# the Debian source packages (TB_WEB_PREFIX, the prefix that `scripts/web-libs --print-prefix` names).
set(TB_WEB ON CACHE BOOL "Build the game as a WebAssembly page" FORCE)
set(TB_WEB_PREFIX "$ENV{TB_WEB_PREFIX}" CACHE PATH "Install prefix of the web libraries (scripts/web-libs)")
if(NOT TB_WEB_PREFIX OR NOT EXISTS "${TB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing: run scripts/web (or set TB_WEB_PREFIX to the prefix "
                      "that `scripts/web-libs --print-prefix` prints).")
endif()

find_program(TB_EMCC emcc REQUIRED)
get_filename_component(TB_EMCC_REAL ${TB_EMCC} REALPATH)
get_filename_component(TB_EMSCRIPTEN_ROOT ${TB_EMCC_REAL} DIRECTORY)
include(${TB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH ${TB_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${TB_WEB_PREFIX})

# emcc's JavaScript optimiser needs Debian's node-acorn, which lies outside the module path of a node that
# does not come from Debian.
find_path(TB_NODE_ACORN_DIR acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(TB_NODE_ACORN_DIR)
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=${TB_NODE_ACORN_DIR}")
endif()
