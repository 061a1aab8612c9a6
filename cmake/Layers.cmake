# The layers of the program, enforced by the build. Each layer sees only its own folders and those of the
# layers below it, through an include root in the build folder that links to just those folders of src/:
#
#   platform   src/platform/*                              (engines: SDL2, Chipmunk, curl, mixer, PRIVATE)
#   framework  src/tavril and the add-ons service          (src/VelmoraGameFrameworkAddons*)
#   game       src/game, src/controller, src/model, src/view, src/utils, src/geom
#   top        the entry and the main class (the other headers of src/; the portal interface TolvaniApi.h
#              is the game's)
#
# An include of a higher layer's header ("game/..." from the framework) is not found, so it fails to
# compile. Above the platform, the engines' headers are shadowed by headers that stop the compile.

set(TB_LAYER_DIR ${PROJECT_BINARY_DIR}/layers)

# tb_layer_root(VAR NAME ENTRIES...): the include root of a layer, holding a link to each entry of src/
# (a folder or a header file); the root's path goes into VAR.
function(tb_layer_root var name)
  set(root ${TB_LAYER_DIR}/${name})
  file(MAKE_DIRECTORY ${root})
  # Links left from an earlier layout go (only the link: file(REMOVE) does not follow it).
  file(GLOB old_links LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(old IN LISTS old_links)
    if(NOT old IN_LIST ARGN)
      file(REMOVE ${root}/${old})
    endif()
  endforeach()
  foreach(entry IN LISTS ARGN)
    # A folder not made yet is linked when its first file appears (the source globs then configure again).
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${entry} AND NOT IS_SYMLINK ${root}/${entry})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${entry} ${root}/${entry} SYMBOLIC)
    endif()
  endforeach()
  set(${var} ${root} PARENT_SCOPE)
endfunction()

# The folders of the game layer; a file added under any of them joins the game target.
set(TB_GAME_DIRS game controller model view utils geom)
# The add-ons service's files at the top of src/ belong to the framework: the framework's classes reach the
# service through VelmoraGameFrameworkAddons::instance(), and the service owns framework modules.
set(TB_FRAMEWORK_TOP_FILES_GLOB VelmoraGameFrameworkAddons*)

file(GLOB tb_framework_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
  ${PROJECT_SOURCE_DIR}/src/${TB_FRAMEWORK_TOP_FILES_GLOB}.h)
file(GLOB tb_top_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/*.h)
list(REMOVE_ITEM tb_top_headers ${tb_framework_headers})
# The portal interface is a plain interface the game's screens call (through GamePortal): it belongs to the
# game layer, though its file sits at the top of src/ with the entry class that finds it.
set(tb_game_top_headers TolvaniApi.h)
list(REMOVE_ITEM tb_top_headers ${tb_game_top_headers})

tb_layer_root(TB_ROOT_PLATFORM platform platform)
tb_layer_root(TB_ROOT_FRAMEWORK framework tavril ${tb_framework_headers})
tb_layer_root(TB_ROOT_GAME game ${TB_GAME_DIRS} ${tb_game_top_headers})
tb_layer_root(TB_ROOT_TOP top ${tb_top_headers})

# Shadows of the engines' headers: every header of SDL2 (with its image, font and mixer parts), Chipmunk and
# curl, as included either way (<SDL.h> and <SDL2/SDL.h>), stops the compile of a file above the platform.
set(TB_ENGINE_SHADOW ${TB_LAYER_DIR}/engine-shadow)
# (A build without one of them, the web build, shadows what it has.)
find_path(TB_SDL2_INCLUDE_DIR SDL.h PATH_SUFFIXES SDL2)
find_path(TB_CURL_INCLUDE_DIR curl/curl.h)
set(tb_sdl_headers)
set(tb_chipmunk_headers)
set(tb_curl_headers)
if(TB_SDL2_INCLUDE_DIR)
  file(GLOB tb_sdl_headers RELATIVE ${TB_SDL2_INCLUDE_DIR} ${TB_SDL2_INCLUDE_DIR}/*.h)
endif()
if(CHIPMUNK_INCLUDE_DIR)
  file(GLOB tb_chipmunk_headers RELATIVE ${CHIPMUNK_INCLUDE_DIR} ${CHIPMUNK_INCLUDE_DIR}/chipmunk/*.h)
endif()
if(TB_CURL_INCLUDE_DIR)
  file(GLOB tb_curl_headers RELATIVE ${TB_CURL_INCLUDE_DIR} ${TB_CURL_INCLUDE_DIR}/curl/*.h)
endif()
set(tb_shadowed)
foreach(h IN LISTS tb_sdl_headers)
  list(APPEND tb_shadowed ${h} SDL2/${h})
endforeach()
list(APPEND tb_shadowed ${tb_chipmunk_headers} ${tb_curl_headers})
foreach(h IN LISTS tb_shadowed)
  set(shadow ${TB_ENGINE_SHADOW}/${h})
  if(NOT EXISTS ${shadow})
    file(WRITE ${shadow}
      "#error \"${h}: engine headers (SDL, Chipmunk, curl, mixer) are included only inside src/platform\"\n")
  endif()
endforeach()

# tb_layer(TARGET ROOTS...): the target sees the given layer roots (its own and those below), and not the
# engines' headers.
function(tb_layer target)
  target_include_directories(${target} PUBLIC ${ARGN})
  target_include_directories(${target} BEFORE PRIVATE ${TB_ENGINE_SHADOW})
endfunction()
