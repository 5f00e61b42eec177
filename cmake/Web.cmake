# The browser build: engine, game and the web host compiled by emscripten and linked into one
# page (build-web/bin/playday.html with its .js and .wasm), the asset pack packed beside it.
# Configure through scripts/web.sh, which fetches the library sources this list builds.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "" FORCE)
endif()
include(cmake/Glob.cmake)

set(PLAYDAY_WEB_DEPS "${PROJECT_SOURCE_DIR}/.cache/web-deps" CACHE PATH
    "unpacked zlib and tinyxml2 sources (scripts/web-deps.sh fetches them)")
set(PLAYDAY_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/assets" CACHE PATH "the asset pack the page serves")
set(PLAYDAY_WEB_FONT "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf" CACHE FILEPATH
    "the font system-font labels use in the page")
foreach(dep zlib/inflate.c tinyxml2/tinyxml2.cpp)
  if(NOT EXISTS ${PLAYDAY_WEB_DEPS}/${dep})
    message(FATAL_ERROR "${PLAYDAY_WEB_DEPS}/${dep} is missing: run scripts/web-deps.sh")
  endif()
endforeach()
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Header-only libraries from the system, seen through a folder of their own so that no other
# system header shadows emscripten's.
set(WEB_SYSTEM_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${WEB_SYSTEM_HEADERS})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${WEB_SYSTEM_HEADERS}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${WEB_SYSTEM_HEADERS}/${dir} SYMBOLIC)
  endif()
endforeach()

set(WEB_COMPILE_FLAGS -fexceptions)
set(ZLIB_DIR ${PLAYDAY_WEB_DEPS}/zlib)
add_library(web_zlib STATIC
  ${ZLIB_DIR}/adler32.c ${ZLIB_DIR}/crc32.c ${ZLIB_DIR}/inffast.c ${ZLIB_DIR}/inflate.c
  ${ZLIB_DIR}/inftrees.c ${ZLIB_DIR}/zutil.c)
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_DIR})
target_compile_options(web_zlib PRIVATE -w)
add_library(web_tinyxml2 STATIC ${PLAYDAY_WEB_DEPS}/tinyxml2/tinyxml2.cpp)
target_include_directories(web_tinyxml2 SYSTEM PUBLIC ${PLAYDAY_WEB_DEPS}/tinyxml2)
target_compile_options(web_tinyxml2 PRIVATE -w ${WEB_COMPILE_FLAGS})

# The engine without its SDL backend, the shared platform pieces and the web backend.
playday_glob(WEB_ENGINE ${PROJECT_SOURCE_DIR}/engine/*.cpp)
list(FILTER WEB_ENGINE EXCLUDE REGEX "/engine/platform/")
set(WEB_PLATFORM
  ${PROJECT_SOURCE_DIR}/engine/platform/input.cpp
  ${PROJECT_SOURCE_DIR}/engine/platform/screenshot.cpp
  ${PROJECT_SOURCE_DIR}/engine/platform/headless_audio.cpp
  ${PROJECT_SOURCE_DIR}/engine/platform/window_common.cpp
  ${PROJECT_SOURCE_DIR}/engine/platform/font_path.cpp)
playday_glob(WEB_BACKEND ${PROJECT_SOURCE_DIR}/engine/platform/web/*.cpp)
playday_glob(WEB_GAME ${PROJECT_SOURCE_DIR}/game/*.cpp)
# The host without the desktop window (and its script replay) and the module loader; the page's own
# host instead.
playday_glob(WEB_HOST ${PROJECT_SOURCE_DIR}/host/*.cpp)
list(FILTER WEB_HOST EXCLUDE REGEX "/host/(main|desktop_host|window_replay|game_module)\\.cpp$")

add_executable(playday_web ${WEB_ENGINE} ${WEB_PLATFORM} ${WEB_BACKEND} ${WEB_GAME} ${WEB_HOST})
set_target_properties(playday_web PROPERTIES OUTPUT_NAME playday SUFFIX .html)
target_include_directories(playday_web PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(playday_web SYSTEM PRIVATE ${WEB_SYSTEM_HEADERS})
target_compile_options(playday_web PRIVATE -Wall -Wextra -Wno-unused-parameter ${WEB_COMPILE_FLAGS})
target_link_libraries(playday_web PRIVATE web_zlib web_tinyxml2)
set(WEB_SHELL ${PROJECT_SOURCE_DIR}/web/shell.html)
target_link_options(playday_web PRIVATE
  ${WEB_COMPILE_FLAGS}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_FUNCTIONS=_main,_playday_script_line,_playday_frame_time_ms,_playday_scene,_playday_pointer,_playday_visibility,_playday_key,_playday_resized,_playday_design_to_canvas,_playday_bench_frames,_playday_gate_answer
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString,FS
  -sMINIFY_HTML=0
  --shell-file ${WEB_SHELL})
set_property(TARGET playday_web APPEND PROPERTY LINK_DEPENDS ${WEB_SHELL})

# The asset pack and the font, packed into one file the page fetches with a progress bar. Packed
# on every build (about a second): the pack's folder is rewritten in place by its generator.
set(WEB_PACK ${CMAKE_BINARY_DIR}/bin/assets.data)
add_custom_target(web_assets ALL
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${WEB_PACK}
          --preload ${PLAYDAY_WEB_ASSETS}@/assets
          ${PLAYDAY_WEB_FONT}@/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
          --js-output=${CMAKE_BINARY_DIR}/bin/assets.js --no-heap-copy
  BYPRODUCTS ${WEB_PACK} ${CMAKE_BINARY_DIR}/bin/assets.js
  COMMENT "Packing the asset pack for the page")
