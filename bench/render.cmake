# bench_render: real play drawn offscreen at 540 x 960 (draw calls, frame time).
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/bench_render.cpp)
target_link_libraries(bench_render PRIVATE pf_count_new pf_app_common pf_platform_desktop)
