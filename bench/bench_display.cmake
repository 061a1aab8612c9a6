tb_add_bench(bench_display LIBS platform_display platform_base SDL2::SDL2)
