# Windows of the running frame timed to what they show: Search & Replace over
# 10,000 Remarks, the 20-year solar chart, the DXCC band and log reports'
# grids (see bench_operator.cpp).
add_executable(bench_operator ${CMAKE_CURRENT_LIST_DIR}/bench_operator.cpp)
target_link_libraries(bench_operator PRIVATE qv_app Qt6::Test benchmark::benchmark sqlite3)
target_compile_definitions(bench_operator PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_operator quorvane_seed)
# The recorder's sound server of its own (tests/station/PrivatePulse.h).
target_include_directories(bench_operator PRIVATE ${CMAKE_SOURCE_DIR}/tests)
