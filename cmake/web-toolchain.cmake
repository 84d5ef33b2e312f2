# Toolchain of the `web` preset: Debian's emscripten, set up to work offline. Its system cache is
# frozen and read-only, so the build uses a private copy (it builds the exceptions and WebGL 2
# variants of its libraries there on first use), and its JavaScript tools need Debian's node
# modules on NODE_PATH. Both reach every compile and link through a launcher.
find_program(DRIVETIME_EMCC emcc REQUIRED)
get_filename_component(DRIVETIME_EMSCRIPTEN_ROOT "${DRIVETIME_EMCC}" REALPATH)
get_filename_component(DRIVETIME_EMSCRIPTEN_ROOT "${DRIVETIME_EMSCRIPTEN_ROOT}" DIRECTORY)

if(DEFINED ENV{DRIVETIME_WEB_CACHE} AND NOT "$ENV{DRIVETIME_WEB_CACHE}" STREQUAL "")
  set(drivetime_cache "$ENV{DRIVETIME_WEB_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(drivetime_cache "$ENV{XDG_CACHE_HOME}/drivetime-web")
else()
  set(drivetime_cache "$ENV{HOME}/.cache/drivetime-web")
endif()
set(DRIVETIME_WEB_CACHE "${drivetime_cache}" CACHE PATH "Cache folder of the web build (scripts/web-env)")
set(DRIVETIME_WEB_PREFIX "${DRIVETIME_WEB_CACHE}/prefix" CACHE PATH "Prefix that scripts/web-deps filled")

set(drivetime_em_cache "${DRIVETIME_WEB_CACHE}/emcache")
if(NOT EXISTS "${drivetime_em_cache}/.copied")
  file(MAKE_DIRECTORY "${drivetime_em_cache}")
  execute_process(COMMAND cp -a "${DRIVETIME_EMSCRIPTEN_ROOT}/cache/." "${drivetime_em_cache}/" RESULT_VARIABLE copied)
  if(NOT copied EQUAL 0)
    message(FATAL_ERROR "Could not copy emscripten's cache to ${drivetime_em_cache}")
  endif()
  file(TOUCH "${drivetime_em_cache}/.copied")
endif()
set(ENV{EM_CACHE} "${drivetime_em_cache}")
set(ENV{EM_FROZEN_CACHE} "")
set(ENV{NODE_PATH} "/usr/share/nodejs")
set(drivetime_launcher env "EM_CACHE=${drivetime_em_cache}" EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${drivetime_launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${drivetime_launcher})
set(CMAKE_C_LINKER_LAUNCHER ${drivetime_launcher})
set(CMAKE_CXX_LINKER_LAUNCHER ${drivetime_launcher})

include("${DRIVETIME_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
