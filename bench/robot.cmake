# The Log Check Robot in Auto over a 100,000-QSO log in the running frame
# (see bench_robot.cpp).
add_executable(bench_robot bench_robot.cpp)
target_link_libraries(bench_robot PRIVATE qv_app Qt6::Test benchmark::benchmark sqlite3)
target_compile_definitions(bench_robot PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_robot quorvane_seed)
