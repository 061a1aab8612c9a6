# The desktop half of the web build's frame-time benchmark (bench_web.js sets the page's frame time
# against it).
tb_add_bench(bench_frame LIBS levelrunner_core)
add_dependencies(bench_frame tb_assets)
target_compile_definitions(bench_frame PRIVATE TB_PACKAGE_DIR="${TB_PACKAGE_DIR}")
