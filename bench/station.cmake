# The station accessories on real ptys: a scripted WinKey answering C0 at once
# (idle to the next character on the line), 1000 GS-232B replies back to back
# (reply to needle), and the user-interface thread's longest heartbeat gap
# while the keyer activates, a port fails and a pty closes.
add_executable(bench_station bench_station.cpp)
target_link_libraries(bench_station PRIVATE qv_station Qt6::Test)
target_include_directories(bench_station PRIVATE ${CMAKE_SOURCE_DIR}/tests)
