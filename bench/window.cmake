# bench_window: the game's window on its start screen, the CPU it uses (run on a display).
if(NOT PF_WEB)
  add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp)
  add_dependencies(bench_window paperfall)
endif()
