# The ADIF import through its window in the running frame (see
# bench_import_window.cpp).
add_executable(bench_import_window ${CMAKE_CURRENT_LIST_DIR}/bench_import_window.cpp)
target_link_libraries(bench_import_window PRIVATE qv_app Qt6::Test benchmark::benchmark sqlite3)
target_compile_definitions(bench_import_window PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_import_window quorvane_seed)
target_include_directories(bench_import_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
