# Fails when an engine folder includes a header of a folder it may not use, or its library
# links one, so the folders stay one-way, and when game, content or the app name the vector
# library. Run by CTest: cmake -P CheckEngineLayers.cmake -DROOT=<source folder>.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckEngineLayers: pass -DROOT=<source folder>")
endif()

# The engine's folders from the bottom up. Each may use only folders before it in this list,
# so no two folders can reach each other: the base; the store, input and timed routines; the
# scene layer (objects and components, reaching the engine through SceneHost); tweens of scene
# objects; the frame (the engine, its frame order and the services it owns); and above the
# frame its subsystems (physics, the renderer, the interface over the renderer, sound) and the
# hosts that run it.
set(layers core store input routines scene tween frame physics render ui audio platform)

# What each folder may use besides itself.
set(allowed_core "")
set(allowed_store core)
set(allowed_input core)
set(allowed_routines core)
set(allowed_scene core routines)
set(allowed_tween core scene)
set(allowed_frame core store input routines scene tween)
set(allowed_physics core scene frame)
set(allowed_render core scene frame)
set(allowed_ui core input scene frame render)
set(allowed_audio core frame)
set(allowed_platform core store input scene frame render audio)

set(failures "")
foreach(folder ${layers})
  list(FIND layers ${folder} own)
  foreach(used ${allowed_${folder}})
    list(FIND layers ${used} below)
    if(below LESS 0 OR below GREATER_EQUAL own)
      list(APPEND failures "CheckEngineLayers.cmake: engine/${folder} may use only folders below it, not engine/${used}")
    endif()
  endforeach()
endforeach()

foreach(folder ${layers})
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
  # The folder's libraries link the libraries (pf_engine_<folder>) of allowed folders only.
  file(GLOB_RECURSE lists ${ROOT}/engine/${folder}/CMakeLists.txt)
  foreach(list ${lists})
    file(READ ${list} text)
    string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" calls "${text}")
    foreach(call ${calls})
      string(REGEX REPLACE "^target_link_libraries\\([ \t\r\n]*([^ \t\r\n)]+)(.*)\\)$" "\\2" linked "${call}")
      string(REGEX MATCHALL "pf_engine_[a-z]+" libraries "${linked}")
      foreach(library ${libraries})
        string(REPLACE "pf_engine_" "" used ${library})
        if(used IN_LIST layers AND NOT used STREQUAL folder AND NOT used IN_LIST allowed_${folder})
          file(RELATIVE_PATH rel ${ROOT} ${list})
          list(APPEND failures "${rel}: engine/${folder} may not link ${library}")
        endif()
      endforeach()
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
