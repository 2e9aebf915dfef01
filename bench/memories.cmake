# Memory bank steps in three rig windows and keyboard tuning of Icom #1 on a
# scripted radio (needs socat).
if(TARGET qv_rig_links)
  add_executable(bench_memories bench_memories.cpp WidgetBenchMain.cpp)
  target_link_libraries(bench_memories PRIVATE qv_app qv_rig_links qv_rig_frame Qt6::Test benchmark::benchmark)
  target_compile_definitions(bench_memories PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}")
  add_dependencies(bench_memories quorvane_seed)
  target_include_directories(bench_memories PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
