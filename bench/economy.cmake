add_executable(bench_economy ${CMAKE_CURRENT_LIST_DIR}/bench_economy.cpp)
target_link_libraries(bench_economy PRIVATE pf_app_common)
