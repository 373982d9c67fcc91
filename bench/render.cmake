# bench_render: 300 notes and pieces plus the interface, offscreen at 540 x 960 (frame time, draw calls).
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp)
target_link_libraries(bench_render PRIVATE pf_count_new pf_content pf_engine_render pf_platform_desktop pf_engine_ui)
