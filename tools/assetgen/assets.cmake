# The asset pack: `assetgen` paints and writes every image, particle file and skeleton the game
# names and `soundgen` makes its sounds, both into ${PLAYDAY_ASSET_DIR}, from the manifest and the
# skeleton table beside this file; objects are drawn from the emoji set that npm installs beside
# it (package.json; scripts/deps.sh runs npm ci).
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

# The sounds are made by their own program, so that a change of the art leaves them alone.
set(SOUNDGEN_SOURCES ${ASSETGEN_SOURCES})
list(FILTER SOUNDGEN_SOURCES INCLUDE REGEX "/assetgen/sound(s\\.cpp|/)")
list(FILTER ASSETGEN_SOURCES EXCLUDE REGEX "/assetgen/sound(s\\.cpp|/)")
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

# Sounds: speech from espeak-ng, music rendered by fluidsynth with the General MIDI sound font,
# everything encoded by lame (scripts/deps.sh installs them). They are made once into a folder of
# the build tree and kept there: a run remakes only the sounds whose recipe changed.
add_executable(soundgen ${SOUNDGEN_SOURCES})
target_link_libraries(soundgen PRIVATE Threads::Threads)
target_compile_options(soundgen PRIVATE -O2)
find_program(PLAYDAY_ESPEAK espeak-ng REQUIRED)
find_program(PLAYDAY_FLUIDSYNTH fluidsynth REQUIRED)
find_program(PLAYDAY_LAME lame REQUIRED)
find_file(PLAYDAY_SOUNDFONT FluidR3_GM.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH REQUIRED)
find_file(PLAYDAY_SOUNDFONT_LICENCE copyright PATHS /usr/share/doc/fluid-soundfont-gm NO_DEFAULT_PATH REQUIRED)
set(SOUNDGEN_DIR ${CMAKE_BINARY_DIR}/sounds)
set(SOUNDGEN_STAMP ${SOUNDGEN_DIR}.stamp)
add_custom_command(
  OUTPUT ${SOUNDGEN_STAMP}
  COMMAND soundgen --manifest ${ASSETGEN_DIR}/manifest.tsv --out ${SOUNDGEN_DIR} --keys ${SOUNDGEN_DIR}.keys
          --espeak ${PLAYDAY_ESPEAK} --fluidsynth ${PLAYDAY_FLUIDSYNTH} --lame ${PLAYDAY_LAME}
          --soundfont ${PLAYDAY_SOUNDFONT} --soundfont-licence ${PLAYDAY_SOUNDFONT_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E touch ${SOUNDGEN_STAMP}
  DEPENDS soundgen ${ASSETGEN_DIR}/manifest.tsv
  COMMENT "Making the sounds of the asset pack in ${SOUNDGEN_DIR}"
  VERBATIM)

# The stamp lives in the pack, so that a deleted pack is written again.
set(ASSETGEN_STAMP ${PLAYDAY_ASSET_DIR}/.generated)
add_custom_command(
  OUTPUT ${ASSETGEN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PLAYDAY_ASSET_DIR}
  COMMAND assetgen --manifest ${ASSETGEN_DIR}/manifest.tsv --skeletons ${ASSETGEN_DIR}/skeletons.tsv
          --font ${PLAYDAY_PACK_FONT} --licence ${PLAYDAY_PACK_FONT_LICENCE} --out ${PLAYDAY_ASSET_DIR}
          --emoji ${ASSETGEN_EMOJI_JSON} --emoji-licence ${ASSETGEN_EMOJI_LICENCE}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${SOUNDGEN_DIR} ${PLAYDAY_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS assetgen ${ASSETGEN_DIR}/manifest.tsv ${ASSETGEN_DIR}/skeletons.tsv ${ASSETGEN_EMOJI_LICENCE} ${SOUNDGEN_STAMP}
  COMMENT "Generating the asset pack in ${PLAYDAY_ASSET_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSETGEN_STAMP})
