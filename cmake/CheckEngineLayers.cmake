# Fails when an engine folder includes a header of a folder it may not use, so the folders stay
# one-way (the interface above the renderer, the renderer never naming the interface) and game,
# content and the app never name the vector library. Run by CTest: cmake -P CheckEngineLayers.cmake
# -DROOT=<source folder>.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckEngineLayers: pass -DROOT=<source folder>")
endif()

# What each engine folder may include besides itself. The scene layer and the frame still
# reach each other, and routines and tweens use the scene while the frame hands them out.
set(allowed_core "")
set(allowed_store core)
set(allowed_routines core scene)
set(allowed_tween core scene)
set(allowed_input core)
set(allowed_scene core frame routines)
set(allowed_frame core input routines scene store tween)
set(allowed_physics core scene frame)
set(allowed_render core scene frame)
set(allowed_audio core frame)
set(allowed_ui core scene frame input render)

set(failures "")
foreach(folder core store routines tween input scene frame physics render audio ui)
  file(GLOB_RECURSE files ${ROOT}/engine/${folder}/*.h ${ROOT}/engine/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^#include \"engine/[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"engine/([a-z]+)/.*" "\\1" used "${line}")
      if(NOT used STREQUAL folder AND NOT used IN_LIST allowed_${folder})
        file(RELATIVE_PATH rel ${ROOT} ${file})
        list(APPEND failures "${rel}: engine/${folder} may not include engine/${used}")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(folder game content app)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} uses REGEX "glm::|#include <glm/")
    if(uses)
      file(RELATIVE_PATH rel ${ROOT} ${file})
      list(APPEND failures "${rel}: names the vector library (use the eng:: math functions)")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
