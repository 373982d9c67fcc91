# bench_physics: the physics layer's step against raw Bullet stepping the same bodies, and heap
# allocations per step after warm-up.
add_executable(bench_physics ${CMAKE_CURRENT_LIST_DIR}/bench_physics.cpp)
target_link_libraries(bench_physics PRIVATE pf_count_malloc pf_engine_physics pf_bullet)
