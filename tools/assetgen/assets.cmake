# The placeholder asset pack: `assetgen` paints, synthesizes and writes every asset the game names
# into ${PLAYDAY_ASSET_DIR}, from the manifest and the skeleton table beside this file.
# To look at the art: assetgen ... --out DIR --contact-sheet SHEETS [--only PREFIX] writes pages of
# thumbnails with their names instead of the pack.
add_executable(assetgen ${ASSETGEN_SOURCES})
target_link_libraries(assetgen PRIVATE PkgConfig::SDL2 nlohmann_json::nlohmann_json ZLIB::ZLIB Threads::Threads)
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
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETGEN_STAMP}
  DEPENDS assetgen ${ASSETGEN_DIR}/manifest.tsv ${ASSETGEN_DIR}/skeletons.tsv
  COMMENT "Generating the placeholder asset pack in ${PLAYDAY_ASSET_DIR}"
  VERBATIM)
add_custom_target(assets ALL DEPENDS ${ASSETGEN_STAMP})
