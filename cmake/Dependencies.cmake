# Finds the libraries the engine builds on: the Debian packages natively, the build's own copies for the web.
find_package(Threads REQUIRED)

if(NOT PF_WEB)
  find_package(Bullet REQUIRED)   # module mode: absolute BULLET_LIBRARIES, no imported target
  add_library(pf_bullet INTERFACE)
  target_include_directories(pf_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(pf_bullet INTERFACE ${BULLET_LIBRARIES})

  find_package(PkgConfig REQUIRED)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  find_package(glm REQUIRED)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
  find_package(glfw3 REQUIRED)
  find_package(OpenAL REQUIRED)   # OpenAL Soft: the desktop's sound device
  if(PF_TESTS)
    find_package(GTest REQUIRED)
    find_package(benchmark REQUIRED)
  endif()
endif()

if(PF_WEB)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
endif()
