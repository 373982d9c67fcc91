# Leaves Bullet's debug drawing out of the web build: the bodies of the worlds' debug-draw
# functions are compiled out (WebBulletNoDebugDraw.patch), since the page never sets a debug
# drawer, and with them the shape and constraint code only they reach. Their virtual slots stay,
# empty. Run as the Bullet build's patch step with -DPF_BULLET_SOURCE=<source folder>; a source
# already patched is left as it is.
cmake_minimum_required(VERSION 3.25)

set(patch "${CMAKE_CURRENT_LIST_DIR}/WebBulletNoDebugDraw.patch")
file(READ "${PF_BULLET_SOURCE}/src/BulletCollision/CollisionDispatch/btCollisionWorld.cpp" world)
string(FIND "${world}" "debug drawing: the page never draws it" at)
if(NOT at EQUAL -1)
  return()
endif()
find_program(have_patch patch)
if(NOT have_patch)
  message(FATAL_ERROR "web build: 'patch' is missing (run scripts/deps.sh web)")
endif()
execute_process(COMMAND ${have_patch} -p1 --forward --batch -i "${patch}"
  WORKING_DIRECTORY "${PF_BULLET_SOURCE}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "web build: ${patch} does not apply to Bullet's source:\n${out}")
endif()
