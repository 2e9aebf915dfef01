# The report windows' passes over a 100,000-QSO log and its registers.
add_executable(bench_reports ${CMAKE_CURRENT_LIST_DIR}/bench_reports.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchMain.cpp)
target_link_libraries(bench_reports PRIVATE qv_registers benchmark::benchmark sqlite3)
target_compile_definitions(bench_reports PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_reports quorvane_seed)
