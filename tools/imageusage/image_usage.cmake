# The image usage list beside the asset pack: which images each scene loads, recorded by the
# headless driver (which loads every image by name without decoding it) over the tour and over a
# script that enters every stop from the menus. The game reads it at start to have a scene's
# images decoded on its worker threads before the scene builds, even on the scene's first visit.
# Made again whenever the game module, the pack or a script changes; a pack taken from another
# configuration (PLAYDAY_ASSETS_FROM) keeps the list that configuration made.
set(IMAGE_USAGE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(IMAGE_USAGE_LIST ${PLAYDAY_ASSET_DIR}/image-usage.txt)
set(IMAGE_USAGE_WORK ${CMAKE_BINARY_DIR}/image-usage)
set(IMAGE_USAGE_SCRIPTS ${PROJECT_SOURCE_DIR}/tests/host/tour.script ${IMAGE_USAGE_DIR}/every_stop.script)
set(image_usage_commands)
set(image_usage_parts)
foreach(script IN LISTS IMAGE_USAGE_SCRIPTS)
  get_filename_component(name ${script} NAME_WE)
  list(APPEND image_usage_commands
       COMMAND ${CMAKE_COMMAND} -E rm -rf ${IMAGE_USAGE_WORK}/${name}-data
       COMMAND playday --headless --assets ${PLAYDAY_ASSET_DIR} --data-dir ${IMAGE_USAGE_WORK}/${name}-data
               --script ${script} --write-image-usage ${IMAGE_USAGE_WORK}/${name}.txt)
  list(APPEND image_usage_parts ${IMAGE_USAGE_WORK}/${name}.txt)
endforeach()
add_custom_command(
  OUTPUT ${IMAGE_USAGE_LIST}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${IMAGE_USAGE_WORK}
  ${image_usage_commands}
  COMMAND ${CMAKE_COMMAND} -DOUT=${IMAGE_USAGE_LIST} "-DPARTS=${image_usage_parts}" -P ${IMAGE_USAGE_DIR}/merge.cmake
  DEPENDS playday playday_game playday_engine assets ${PLAYDAY_ASSET_DIR}/.generated ${IMAGE_USAGE_SCRIPTS} ${IMAGE_USAGE_DIR}/merge.cmake
  COMMENT "Recording the images each scene loads into ${IMAGE_USAGE_LIST}"
  VERBATIM)
add_custom_target(image_usage ALL DEPENDS ${IMAGE_USAGE_LIST})
