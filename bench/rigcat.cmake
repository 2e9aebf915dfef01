# The text and binary CAT links' poll cycle into the running frame, and the
# user-interface thread's heartbeat while tunes queue and a line goes away
# (needs socat); FLRig #1 against the tests' scripted FLRig server with spots
# from the scripted cluster node (needs python3).
if(TARGET qv_rig_links)
  add_executable(bench_cat_cycle ${CMAKE_CURRENT_LIST_DIR}/bench_cat_cycle.cpp ${CMAKE_CURRENT_LIST_DIR}/WidgetBenchMain.cpp)
  target_link_libraries(bench_cat_cycle PRIVATE qv_app qv_rig_links qv_rig_frame Qt6::Test benchmark::benchmark)
  target_compile_definitions(bench_cat_cycle PRIVATE QV_SEED_DIR="${QUORVANE_SEED_DIR}" QV_TESTS_DIR="${CMAKE_SOURCE_DIR}/tests")
  target_include_directories(bench_cat_cycle PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(bench_cat_cycle quorvane_seed)
endif()
