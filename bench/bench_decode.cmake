# libspng against SDL_image on the shipped pages (the package's dep/png/x2).
tb_add_bench(bench_decode LIBS platform_runtime)
target_compile_definitions(bench_decode PRIVATE TB_PACKAGE_DIR="${TB_PACKAGE_DIR}")
