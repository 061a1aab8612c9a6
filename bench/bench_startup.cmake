# The game's start-up against the plainest load of the same package (both timed as whole processes).
tb_add_bench(bench_startup LIBS trufflebash_app)
target_compile_definitions(bench_startup PRIVATE TB_PACKAGE_DIR="${TB_PACKAGE_DIR}")
tb_add_bench(bench_startup_bare LIBS SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer
  nlohmann_json::nlohmann_json)
target_compile_definitions(bench_startup_bare PRIVATE TB_PACKAGE_DIR="${TB_PACKAGE_DIR}")
