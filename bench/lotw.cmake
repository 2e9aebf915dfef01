# The LoTW manager's passes on a 100,000-QSO log: the export file, the log
# update from a 10,000-record report (with the longest pause between two event
# runs), and the LoTW user list: the conversion of a 134,350-line activity file
# and 20,000 searches (see bench_lotw.cpp).
add_executable(bench_lotw ${CMAKE_CURRENT_LIST_DIR}/bench_lotw.cpp)
target_link_libraries(bench_lotw PRIVATE qv_online benchmark::benchmark sqlite3)
target_compile_definitions(bench_lotw PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
add_dependencies(bench_lotw quorvane_seed)
