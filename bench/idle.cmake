add_executable(bench_idle ${CMAKE_CURRENT_LIST_DIR}/bench_idle.cpp)
target_link_libraries(bench_idle PRIVATE pf_count_malloc pf_content pf_game pf_engine_physics pf_engine_ui)
