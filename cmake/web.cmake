# The browser build (emscripten). Its C and C++ libraries come from scripts/web-deps, which builds
# them into DRIVETIME_WEB_PREFIX; the header-only ones are copied there from the Debian -dev
# packages. Included by the top-level CMakeLists.txt in place of the desktop's find_package calls.

set(DRIVETIME_WEB_PREFIX "$ENV{DRIVETIME_WEB_PREFIX}" CACHE PATH "Prefix that scripts/web-deps filled")
if(NOT DRIVETIME_WEB_PREFIX OR NOT EXISTS "${DRIVETIME_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web build needs the libraries of scripts/web-deps (DRIVETIME_WEB_PREFIX='${DRIVETIME_WEB_PREFIX}'); "
                      "run scripts/web-build or scripts/web-deps first")
endif()
list(APPEND CMAKE_PREFIX_PATH "${DRIVETIME_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${DRIVETIME_WEB_PREFIX}")

# Exceptions are off by default in emscripten; the scene loader and the configuration readers catch.
# WebAssembly's own exceptions, not emscripten's JavaScript ones: those route every call that may
# throw through a JavaScript trampoline (slower and a larger program).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 13 has no <coroutine>: a small header maps the standard names onto its Coroutines TS ones.
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# CMake's Emscripten platform does not know how to link a whole archive; wasm-ld takes GNU ld's flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

function(drivetime_header_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${DRIVETIME_WEB_PREFIX}/include")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
endfunction()
drivetime_header_library(nlohmann_json::nlohmann_json)
drivetime_header_library(glm::glm)
drivetime_header_library(CLI11::CLI11)
drivetime_header_library(fmt::fmt FMT_HEADER_ONLY=1)
drivetime_header_library(spdlog::spdlog SPDLOG_HEADER_ONLY=1 SPDLOG_FMT_EXTERNAL=1 FMT_HEADER_ONLY=1)

find_library(DRIVETIME_NETTLE nettle REQUIRED)
add_library(drivetime_sha INTERFACE)
target_include_directories(drivetime_sha INTERFACE "${DRIVETIME_WEB_PREFIX}/include")
target_link_libraries(drivetime_sha INTERFACE ${DRIVETIME_NETTLE})

# Named directly: emscripten's sysroot carries an SDL2 package of its own that pulls in its ports.
foreach(pkg SDL2 SDL2_mixer SDL2_ttf freetype)
  set(${pkg}_DIR "${DRIVETIME_WEB_PREFIX}/lib/cmake/${pkg}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
foreach(lib SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()
set(SDL2_FOUND TRUE)

find_path(BULLET_INCLUDE_DIR btBulletDynamicsCommon.h PATH_SUFFIXES bullet REQUIRED)
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS "${BULLET_INCLUDE_DIR}")
set(BULLET_LIBRARY_DIRS "${DRIVETIME_WEB_PREFIX}/lib")
set(BULLET_LIBRARIES BulletDynamics BulletCollision LinearMath)

# WebGL 2 through emscripten's OpenGL ES 3.0 emulation: nothing to load at run time.
add_library(drivetime_gl INTERFACE)
target_link_options(drivetime_gl INTERFACE -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(DRIVETIME_GL_FOUND TRUE)
