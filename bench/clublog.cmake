# The eQSL and Club Log exports of a 100,000-QSO log (see bench_clublog.cpp).
add_executable(bench_clublog bench_clublog.cpp)
target_link_libraries(bench_clublog PRIVATE qv_exchange sqlite3)
target_compile_definitions(bench_clublog PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_clublog quorvane_seed)
