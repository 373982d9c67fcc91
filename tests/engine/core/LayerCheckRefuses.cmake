# The layer check fails on each kind of upward step: it runs on a copy of the tree's folders
# (engine/, game/, content/, app/ and cmake/) with one fault put in at a time.
# Run by CTest: cmake -DROOT=<source> -DWORK=<scratch> -P ...
cmake_minimum_required(VERSION 3.25)

function(expect_refused what file match replace message)
  file(REMOVE_RECURSE ${WORK})
  file(COPY ${ROOT}/engine ${ROOT}/game ${ROOT}/content ${ROOT}/app ${ROOT}/cmake DESTINATION ${WORK})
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
# The tree's folders and content's floors: an include put in after a line the file has, a
# library linked, a floor allowed one above it.
function(expect_include_refused what file after header message)
  expect_refused("${what}" ${file} "${after}" "${after}\n#include \"${header}\"" "${message}")
endfunction()
expect_include_refused("the game including content" game/frame/SettingsKeys.h "#include <string_view>" content/Content.h "game/frame/SettingsKeys.h: game may not include content")
expect_include_refused("the level's shared part including a scene" content/level/Economy.h "#pragma once" content/scenes/LevelScene.h "content/level/Economy.h: content/level may not include content/scenes")
expect_include_refused("the idle world including the scene registry" content/idle/ViewFit.h "#pragma once" content/Content.h "content/idle/ViewFit.h: content/idle may not include content/Content.h")
expect_refused("the game linking content" game/CMakeLists.txt " pf_engine_frame)\n" " pf_engine_frame pf_content)\n" "game/CMakeLists.txt: game may not link pf_content")
expect_refused("a cycle in content's floors" cmake/CheckEngineLayers.cmake "set(floor_level kit art)" "set(floor_level kit art idle)" "content/level may use only folders below it, not content/idle")
file(REMOVE_RECURSE ${WORK})
