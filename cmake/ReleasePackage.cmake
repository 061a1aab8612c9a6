# The release build is what ships: lean code and a stripped game binary in the package folder, so that
# build/release/trufflebash is the file a player gets (bench_startup_bare counts it in the package size).
# The other builds (asan, debug, fuzz) and the web build keep their flags.
#
# - every function and datum in its own section, and the linker drops the ones nothing reaches;
# - relative relocations packed (DT_RELR): the position-independent binary's table of addresses to
#   patch at start-up (vtables, typeinfo, string tables) shrinks from about 1.4 MB to a few kB;
# - the game binary is linked without its symbol table. The benchmarks and tools keep theirs, so
#   bench_startup (which links the same game libraries) still profiles with names.
if(TB_WEB OR TB_SANITIZE OR TB_FUZZ)
  return()
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" TB_LINKER_PACKS_RELOCS)

add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections>)
if(TB_LINKER_PACKS_RELOCS)
  add_link_options($<$<CONFIG:Release>:LINKER:-z,pack-relative-relocs>)
endif()

function(tb_strip_game_binary)
  if(TARGET trufflebash)
    target_link_options(trufflebash PRIVATE $<$<CONFIG:Release>:-s>)
  endif()
endfunction()
# The game binary's target is made further down (src/app); strip it once every folder is read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tb_strip_game_binary)
