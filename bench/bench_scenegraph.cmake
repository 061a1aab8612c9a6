tb_add_bench(bench_scenegraph LIBS platform_display platform_base SDL2::SDL2)
