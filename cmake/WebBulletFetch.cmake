# Fetches Debian's bullet source package into the web build folder and unpacks it (patched).
# Run at configure time by WebDependencies.cmake with -DPF_BULLET_ROOT=<folder>; does nothing
# once the source is unpacked. apt works from a deb-src list in a folder of its own, so the
# machine's package sources are neither read nor changed.
cmake_minimum_required(VERSION 3.25)

set(root "${PF_BULLET_ROOT}")
set(source "${root}/source")
if(EXISTS "${source}/src/btBulletDynamicsCommon.h")
  return()
endif()

foreach(tool apt-get dpkg-source)
  find_program(have_${tool} ${tool})
  if(NOT have_${tool})
    message(FATAL_ERROR "web build: '${tool}' is missing (run scripts/deps.sh web)")
  endif()
endforeach()

# The release this machine runs, so the web build gets the same Bullet as the native one.
set(codename bookworm)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release line REGEX "^VERSION_CODENAME=")
  if(line MATCHES "^VERSION_CODENAME=\"?([a-z]+)\"?$")
    set(codename "${CMAKE_MATCH_1}")
  endif()
endif()

set(apt "${root}/apt")
file(REMOVE_RECURSE "${apt}" "${root}/download" "${source}")
file(MAKE_DIRECTORY "${apt}/sources.list.d" "${apt}/lists/partial" "${apt}/cache/archives/partial"
     "${root}/download")
file(WRITE "${apt}/sources.list"
  "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian ${codename} main\n")
set(apt_options
  -o "Dir::Etc::sourcelist=${apt}/sources.list"
  -o "Dir::Etc::sourceparts=${apt}/sources.list.d"
  -o "Dir::State::Lists=${apt}/lists"
  -o "Dir::Cache=${apt}/cache"
  -o "APT::Sandbox::User=root"
  -q)

message(STATUS "web build: fetching Debian's bullet source (${codename})")
execute_process(COMMAND apt-get ${apt_options} update
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "web build: apt-get update for the bullet source failed:\n${out}")
endif()
execute_process(COMMAND apt-get ${apt_options} source --download-only bullet
  WORKING_DIRECTORY "${root}/download"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "web build: apt-get source bullet failed:\n${out}")
endif()
file(GLOB dsc "${root}/download/bullet_*.dsc")
list(LENGTH dsc count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "web build: expected one bullet .dsc in ${root}/download, found ${count}")
endif()
execute_process(COMMAND dpkg-source -x "${dsc}" "${source}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS "${source}/src/btBulletDynamicsCommon.h")
  file(REMOVE_RECURSE "${source}")
  message(FATAL_ERROR "web build: unpacking ${dsc} failed:\n${out}")
endif()
get_filename_component(name "${dsc}" NAME)
message(STATUS "web build: bullet source ready (${name})")
