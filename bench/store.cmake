# bench_store: the cost of a settings write (ns per write, worst case, heap allocations).
add_executable(bench_store ${CMAKE_CURRENT_LIST_DIR}/bench_store.cpp)
target_link_libraries(bench_store PRIVATE pf_count_new pf_engine_store)
