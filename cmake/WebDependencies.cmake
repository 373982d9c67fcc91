# The web build's libraries: Bullet compiled from Debian's source package with em++ (cached in
# the build folder), and the header-only GLM and stb taken from /usr/include, each folder alone.
include(ExternalProject)

# --- GLM and stb: only their own folders join the include path, never all of /usr/include.
foreach(folder /usr/include/glm /usr/include/stb)
  if(NOT EXISTS ${folder})
    message(FATAL_ERROR "web build: ${folder} is missing (run scripts/deps.sh build)")
  endif()
endforeach()
set(pf_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${pf_web_headers})
file(CREATE_LINK /usr/include/glm ${pf_web_headers}/glm SYMBOLIC)
# The engine core names no GLM target in the web build, so the folder is on every target's path.
include_directories(SYSTEM ${pf_web_headers})
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${pf_web_headers})
add_library(PkgConfig::STB INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES /usr/include/stb)

# --- Bullet: the source is fetched once at configure time, then built as part of the build.
set(pf_bullet_root ${CMAKE_BINARY_DIR}/bullet-web)
execute_process(COMMAND ${CMAKE_COMMAND} -DPF_BULLET_ROOT=${pf_bullet_root}
                        -P ${CMAKE_CURRENT_LIST_DIR}/WebBulletFetch.cmake
                RESULT_VARIABLE pf_bullet_fetch)
if(NOT pf_bullet_fetch EQUAL 0)
  message(FATAL_ERROR "web build: could not get Bullet's source (see above)")
endif()

set(pf_bullet_build ${pf_bullet_root}/build)
set(pf_bullet_libs
  ${pf_bullet_build}/src/BulletDynamics/libBulletDynamics.a
  ${pf_bullet_build}/src/BulletCollision/libBulletCollision.a
  ${pf_bullet_build}/src/LinearMath/libLinearMath.a)
ExternalProject_Add(pf_bullet_web
  SOURCE_DIR ${pf_bullet_root}/source
  BINARY_DIR ${pf_bullet_build}
  DOWNLOAD_COMMAND ""
  # The debug drawing, which the page never uses, compiled out (WebBulletPatch.cmake).
  PATCH_COMMAND ${CMAKE_COMMAND} -DPF_BULLET_SOURCE=${pf_bullet_root}/source
                -P ${CMAKE_CURRENT_LIST_DIR}/WebBulletPatch.cmake
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
    -DCMAKE_BUILD_TYPE=Release
    -DUSE_DOUBLE_PRECISION=OFF
    -DBUILD_SHARED_LIBS=OFF
    -DBUILD_BULLET3=OFF
    -DBUILD_EXTRAS=OFF
    -DBUILD_UNIT_TESTS=OFF
    -DBUILD_CPU_DEMOS=OFF
    -DBUILD_OPENGL3_DEMOS=OFF
    -DBUILD_BULLET2_DEMOS=OFF
    -DBUILD_PYBULLET=OFF
    -DBUILD_ENET=OFF
    -DBUILD_CLSOCKET=OFF
    -DUSE_GLUT=OFF
    -DUSE_GRAPHICAL_BENCHMARK=OFF
    -DINSTALL_LIBS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${pf_bullet_build} --target LinearMath BulletCollision BulletDynamics
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${pf_bullet_libs})

add_library(pf_bullet INTERFACE)
target_include_directories(pf_bullet SYSTEM INTERFACE ${pf_bullet_root}/source/src)
target_link_libraries(pf_bullet INTERFACE ${pf_bullet_libs})
add_dependencies(pf_bullet pf_bullet_web)

# --- Flags every web target shares: set-up errors are caught at callback boundaries.
add_compile_options(-fexceptions)
# Emscripten's clang 14 finds coroutines only in its library's experimental header and warns
# about that on every co_await; the warning is about the toolchain, not our code.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
