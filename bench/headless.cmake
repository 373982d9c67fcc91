add_executable(bench_headless ${CMAKE_CURRENT_LIST_DIR}/bench_headless.cpp)
target_link_libraries(bench_headless PRIVATE pf_app_common)
# The recorded first run and its kept report, played as the app tests play them.
target_compile_definitions(bench_headless PRIVATE PF_APP_TESTS="${PROJECT_SOURCE_DIR}/tests/app")
