# The prefix database manager: LOAD FILE of a 25,000-exception country file and
# START with 1,000 new exceptions (see bench_prefix_release.cpp).
add_executable(bench_prefix_release bench_prefix_release.cpp BenchMain.cpp)
target_link_libraries(bench_prefix_release PRIVATE qv_callsign benchmark::benchmark sqlite3)
target_compile_definitions(bench_prefix_release PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_prefix_release quorvane_seed)
