# The callsign Enter road with the band display's Auto-Display on.
add_executable(bench_entry_display ${CMAKE_CURRENT_LIST_DIR}/bench_entry_display.cpp)
target_link_libraries(bench_entry_display PRIVATE qv_app Qt6::Test benchmark::benchmark sqlite3)
target_compile_definitions(bench_entry_display PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
target_include_directories(bench_entry_display PRIVATE ${CMAKE_CURRENT_LIST_DIR})
add_dependencies(bench_entry_display quorvane_seed)
