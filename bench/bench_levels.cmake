tb_add_bench(bench_levels LIBS levelrunner_core)
add_dependencies(bench_levels tb_assets)
target_compile_definitions(bench_levels PRIVATE TB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TB_PACKAGE_DIR="${TB_PACKAGE_DIR}")
