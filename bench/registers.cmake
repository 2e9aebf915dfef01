# The grid-square window and its summary over a register of 20,000 slots.
add_executable(bench_registers ${CMAKE_CURRENT_LIST_DIR}/bench_registers.cpp ${CMAKE_CURRENT_LIST_DIR}/WidgetBenchMain.cpp)
target_link_libraries(bench_registers PRIVATE qv_registers benchmark::benchmark)
target_compile_definitions(bench_registers PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_registers quorvane_seed)
