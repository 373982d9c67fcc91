# Fails when a folder includes a header of a folder it may not use, or its library links one, so
# the folders stay one-way: the top-level folders (app over content over game over the engine),
# the engine's folders and content's folders; and when game, content or the app name the vector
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

# The top-level folders from the bottom up: the engine knows nothing of the game, the game
# nothing of its content, the content nothing of the app.
set(tops engine game content app)
set(allowed_top_engine "")
set(allowed_top_game engine)
set(allowed_top_content engine game)
set(allowed_top_app engine game content)

# Content's folders from the bottom up: the kit of widgets and layers, the art, the sounds; the
# level's parts both halves share (its economy, the runner's interface); the idle world; the
# runner, which shows idle signs in its tutorial; the demos; and the scenes that compose them
# all. The files directly in content/ (registering the scenes) stand above every folder.
set(floors kit art sound level idle runner demo scenes)
set(floor_kit "")
set(floor_art kit)
set(floor_sound "")
set(floor_level kit art)
set(floor_idle kit art sound level)
set(floor_runner kit art sound level idle)
set(floor_demo kit art sound)
set(floor_scenes kit art sound level idle runner demo)

set(failures "")

# Each folder of order may be allowed only folders before it (allowed lists are <lists><folder>).
function(check_order where order lists)
  foreach(folder ${order})
    list(FIND order ${folder} own)
    foreach(used ${${lists}${folder}})
      list(FIND order ${used} below)
      if(below LESS 0 OR below GREATER_EQUAL own)
        list(APPEND failures "CheckEngineLayers.cmake: ${where}${folder} may use only folders below it, not ${where}${used}")
      endif()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The includes in dir's files whose line matches pattern: \\1 of pattern names the folder used,
# which must be folder itself or one of allowed. where prefixes the folders' names in messages.
function(check_includes dir where folder pattern allowed)
  file(GLOB_RECURSE files ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "${pattern}")
    foreach(line ${includes})
      string(REGEX REPLACE "${pattern}.*" "\\1" used "${line}")
      if(NOT used STREQUAL folder AND NOT used IN_LIST allowed)
        file(RELATIVE_PATH rel ${ROOT} ${file})
        list(APPEND failures "${rel}: ${where}${folder} may not include ${where}${used}")
      endif()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The libraries dir's lists link that match pattern (\\1 the folder they belong to, one of
# known): folder's own or one of allowed only.
function(check_links dir where folder pattern known allowed)
  file(GLOB_RECURSE lists ${ROOT}/${dir}/CMakeLists.txt)
  foreach(list ${lists})
    file(READ ${list} text)
    string(REGEX MATCHALL "target_link_libraries\\([^)]*\\)" calls "${text}")
    foreach(call ${calls})
      string(REGEX REPLACE "^target_link_libraries\\([ \t\r\n]*([^ \t\r\n)]+)(.*)\\)$" "\\2" linked "${call}")
      string(REGEX MATCHALL "${pattern}" libraries "${linked}")
      foreach(library ${libraries})
        string(REGEX REPLACE "${pattern}" "\\1" used ${library})
        if(used IN_LIST known AND NOT used STREQUAL folder AND NOT used IN_LIST allowed)
          file(RELATIVE_PATH rel ${ROOT} ${list})
          list(APPEND failures "${rel}: ${where}${folder} may not link ${library}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_order(engine/ "${layers}" allowed_)
check_order(content/ "${floors}" floor_)

foreach(folder ${layers})
  check_includes(engine/${folder} engine/ ${folder} "^#include \"engine/([a-z]+)/" "${allowed_${folder}}")
  # The folder's libraries link the libraries (pf_engine_<folder>) of allowed folders only.
  check_links(engine/${folder} engine/ ${folder} "pf_engine_([a-z]+)" "${layers}" "${allowed_${folder}}")
endforeach()

foreach(top ${tops})
  check_includes(${top} "" ${top} "^#include \"(engine|game|content|app)/" "${allowed_top_${top}}")
  check_links(${top} "" ${top} "pf_(game|content|app)[a-z_]*" "${tops}" "${allowed_top_${top}}")
endforeach()

# A folder of content with no floor would go unchecked.
file(GLOB content_folders LIST_DIRECTORIES true ${ROOT}/content/*)
foreach(path ${content_folders})
  get_filename_component(folder ${path} NAME)
  if(IS_DIRECTORY ${path} AND NOT folder IN_LIST floors)
    list(APPEND failures "content/${folder}: a folder with no floor (add it to the list in CheckEngineLayers.cmake)")
  endif()
endforeach()
# A file directly in content/ is named by its file name ("Content.h"), which is no floor.
foreach(folder ${floors})
  check_includes(content/${folder} content/ ${folder} "^#include \"content/([A-Za-z]+\\.h|[A-Za-z]+)" "${floor_${folder}}")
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
