# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(pugixml REQUIRED CONFIG)
find_package(nlohmann_json REQUIRED CONFIG)
find_package(CURL REQUIRED)
# The PNG decoder of the loads (bench/bench_decode measures it against SDL_image's libpng road).
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
# The package's sounds are Ogg Vorbis: tools/oggpack encodes them, the sound system decodes them.
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

# Chipmunk2D ships neither a CMake config nor a pkg-config file.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY NAMES chipmunk REQUIRED)
add_library(deps_chipmunk INTERFACE)
target_include_directories(deps_chipmunk SYSTEM INTERFACE ${CHIPMUNK_INCLUDE_DIR})
target_link_libraries(deps_chipmunk INTERFACE ${CHIPMUNK_LIBRARY} m)

# Build-time art only.
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO IMPORTED_TARGET cairo)

if(TB_BUILD_TESTS)
  find_package(GTest REQUIRED)
  pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
endif()
if(TB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
