# The prefix database manager: LOAD FILE of a 25,000-exception country file and
# START with 1,000 new exceptions (see bench_prefix_release.cpp).
add_executable(bench_prefix_release bench_prefix_release.cpp BenchMain.cpp)
target_link_libraries(bench_prefix_release PRIVATE qv_callsign benchmark::benchmark sqlite3)
target_compile_definitions(bench_prefix_release PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_prefix_release quorvane_seed)

# The remote log copy into a PostgreSQL server on 127.0.0.1 through the running
# entry window, and the question when the server goes (see bench_remote_log.cpp).
add_executable(bench_remote_log bench_remote_log.cpp)
target_link_libraries(bench_remote_log PRIVATE qv_app Qt6::Test Qt6::Sql benchmark::benchmark sqlite3)
target_compile_definitions(bench_remote_log PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
target_include_directories(bench_remote_log PRIVATE ${CMAKE_SOURCE_DIR}/tests)
add_dependencies(bench_remote_log quorvane_seed)
