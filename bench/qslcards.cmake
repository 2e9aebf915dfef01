# The QSL label window on a 100,000-QSO log (see bench_qsl.cpp).
add_executable(bench_qsl bench_qsl.cpp)
target_link_libraries(bench_qsl PRIVATE qv_app qv_qsl benchmark::benchmark sqlite3)
target_compile_definitions(bench_qsl PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_qsl quorvane_seed)
