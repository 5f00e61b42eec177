# The asset pack: `assetgen` paints, synthesizes and writes every asset the game names into
# ${PLAYDAY_ASSET_DIR}, from the manifest and the skeleton table beside this file, drawing objects
# from the emoji set that npm installs beside it (package.json; scripts/deps.sh runs npm ci).
# To look at the art: assetgen ... --out DIR --contact-sheet SHEETS [--only PREFIX] writes pages of
# thumbnails with their names instead of the pack.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)

set(ASSETGEN_NPM_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assetgen)
set(ASSETGEN_EMOJI_JSON ${ASSETGEN_NPM_DIR}/node_modules/@iconify-json/fluent-emoji-flat/icons.json)
set(ASSETGEN_EMOJI_LICENCE ${ASSETGEN_NPM_DIR}/LICENSE-FluentEmoji.txt)
# A checkout that skipped scripts/deps.sh gets the pinned packages here; without npm the generator
# stops with the missing file's name.
if(NOT EXISTS ${ASSETGEN_EMOJI_JSON})
  find_program(NPM_PROGRAM npm)
  if(NPM_PROGRAM)
    message(STATUS "Installing the npm packages of ${ASSETGEN_NPM_DIR}")
    execute_process(COMMAND ${NPM_PROGRAM} ci --no-audit --no-fund --loglevel=error
                    WORKING_DIRECTORY ${ASSETGEN_NPM_DIR} RESULT_VARIABLE npm_result)
    if(NOT npm_result EQUAL 0)
      message(WARNING "npm ci failed in ${ASSETGEN_NPM_DIR}; run scripts/deps.sh")
    endif()
  endif()
endif()

add_executable(assetgen ${ASSETGEN_SOURCES})
target_link_libraries(assetgen PRIVATE PkgConfig::SDL2 PkgConfig::RSVG nlohmann_json::nlohmann_json ZLIB::ZLIB
                      Threads::Threads)
target_compile_definitions(assetgen PRIVATE ASSETGEN_EMOJI_JSON="${ASSETGEN_EMOJI_JSON}"
                           ASSETGEN_EMOJI_LICENCE="${ASSETGEN_EMOJI_LICENCE}")
# Optimised in every build type: the debug and sanitizer builds run it too.
target_compile_options(assetgen PRIVATE -O2)

find_file(PLAYDAY_PACK_FONT LiberationSans-Regular.ttf
  PATHS /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/liberation2 /usr/share/fonts/liberation
  NO_DEFAULT_PATH REQUIRED)
find_file(PLAYDAY_PACK_FONT_LICENCE copyright
  PATHS /usr/share/doc/fonts-liberation /usr/share/doc/fonts-liberation2 NO_DEFAULT_PATH REQUIRED)

set(ASSETGEN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assetgen)
# The stamp lives in the pack, so that a deleted pack is written again.
set(ASSETGEN_STAMP ${PLAYDAY_ASSET_DIR}/.generated)
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PLAYDAY_ASSET_DIR}
  COMMAND assetgen --manifest ${ASSETGEN_DIR}/manifest.tsv --skeletons ${ASSETGEN_DIR}/skeletons.tsv
          --font ${PLAYDAY_PACK_FONT} --licence ${PLAYDAY_PACK_FONT_LICENCE} --out ${PLAYDAY_ASSET_DIR}
          --emoji ${ASSETGEN_EMOJI_JSON} --emoji-licence ${ASSETGEN_EMOJI_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS assetgen ${ASSETGEN_DIR}/manifest.tsv ${ASSETGEN_DIR}/skeletons.tsv ${ASSETGEN_EMOJI_LICENCE}
  COMMENT "Generating the asset pack in ${PLAYDAY_ASSET_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSETGEN_STAMP})
