# The layer check fails on each kind of upward step: it runs on a copy of engine/ and cmake/
# with one fault put in at a time. Run by CTest: cmake -DROOT=<source> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.25)

function(expect_refused what file match replace message)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${ROOT}/engine ${ROOT}/cmake DESTINATION ${WORK})
  file(READ ${WORK}/${file} text)
  string(FIND "${text}" "${match}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${what}: '${match}' is not in ${file} any more; update this test")
  endif()
  string(REPLACE "${match}" "${replace}" text "${text}")
  file(WRITE ${WORK}/${file} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${WORK}/cmake/CheckEngineLayers.cmake
                  RESULT_VARIABLE result ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  if(result EQUAL 0 OR NOT output MATCHES "${message}")
    message(FATAL_ERROR "${what}: the check did not refuse it (exit ${result}): ${output}")
  endif()
endfunction()

expect_refused("an upward include" engine/scene/Scene.h
  "#include \"engine/scene/SceneObject.h\""
  "#include \"engine/scene/SceneObject.h\"\n#include \"engine/frame/Engine.h\""
  "engine/scene/Scene.h: engine/scene may not include engine/frame")
expect_refused("an upward link" engine/tween/CMakeLists.txt
  "PUBLIC pf_engine_core pf_engine_scene)"
  "PUBLIC pf_engine_core\n  pf_engine_scene pf_engine_frame)"
  "engine/tween may not link pf_engine_frame")
expect_refused("a cycle in the allowed folders" cmake/CheckEngineLayers.cmake
  "set(allowed_scene core routines)"
  "set(allowed_scene core routines frame)"
  "engine/scene may use only folders below it, not engine/frame")
file(REMOVE_RECURSE ${WORK})
