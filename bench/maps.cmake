# The dynamic map: GetLastFew(20) on a 100,000-QSO log, planned alone and drawn
# on the real page until it answers (Qt WebEngine; run offscreen).
add_executable(bench_maps ${CMAKE_CURRENT_LIST_DIR}/bench_maps.cpp)
target_link_libraries(bench_maps PRIVATE qv_registers Qt6::Test benchmark::benchmark sqlite3)
target_compile_definitions(bench_maps PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_maps quorvane_seed)
