add_executable(bench_runner ${CMAKE_CURRENT_LIST_DIR}/bench_runner.cpp)
target_link_libraries(bench_runner PRIVATE pf_content pf_game pf_engine_physics)
