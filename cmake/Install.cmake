# Installing like a desktop game (`cmake --install`), and the Debian packages of that installation
# (CPack; `cmake --workflow --preset package` configures, builds what is installed and packages):
#   bin/playday                               the program; it finds the rest relative to itself
#   lib/playday/                              the game module and the engine library
#   share/playday/                            the asset pack
#   share/applications/, share/metainfo/      the menu entry and its AppStream description
#   share/icons/hicolor/NxN/apps/             the menu icon, painted with the asset pack's art
# The stored settings are the player's ($XDG_DATA_HOME/playday): nothing is written beside these.
include(GNUInstallDirs)
# Installing (and cpack) builds nothing: the targets installed are built first (the "package"
# build preset builds just those).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(PLAYDAY_APP_ID io.github.playday.PlayDay)
set(PLAYDAY_WEB_URL "https://playday.example/" CACHE STRING "The game's web page (AppStream homepage)")
set(PLAYDAY_SCREENSHOT_URL "${PLAYDAY_WEB_URL}screenshot.png" CACHE STRING
    "Where docs/screenshot.png (the headless driver's picture of the main screen) is published")

set(PLAYDAY_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/playday)
set(PLAYDAY_PACK_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/playday)
file(RELATIVE_PATH module_from_bin /${CMAKE_INSTALL_BINDIR} /${PLAYDAY_MODULE_INSTALL_DIR})
file(RELATIVE_PATH pack_from_bin /${CMAKE_INSTALL_BINDIR} /${PLAYDAY_PACK_INSTALL_DIR})
# Public: the tests that link the host see the same folders.
target_compile_definitions(playday_hostlib PUBLIC PLAYDAY_INSTALLED_MODULE_DIR="${module_from_bin}"
                           PLAYDAY_INSTALLED_PACK_DIR="${pack_from_bin}" PLAYDAY_APP_ID="${PLAYDAY_APP_ID}")

# The program reaches the engine library, and the module the engine, through rpaths relative to
# themselves, so the installation works under any prefix.
set_target_properties(playday PROPERTIES INSTALL_RPATH "$ORIGIN/${module_from_bin}")
set_target_properties(playday_game PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS playday RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(TARGETS playday_game playday_engine LIBRARY DESTINATION ${PLAYDAY_MODULE_INSTALL_DIR} COMPONENT game
        NAMELINK_SKIP)
install(DIRECTORY ${PLAYDAY_ASSET_DIR}/ DESTINATION ${PLAYDAY_PACK_INSTALL_DIR} COMPONENT data
        PATTERN .generated EXCLUDE)

# The menu icon at the usual sizes, drawn by the asset generator.
set(PLAYDAY_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_custom_command(
  OUTPUT ${PLAYDAY_ICON_DIR}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PLAYDAY_ICON_DIR}
  COMMAND assetgen --icons ${PLAYDAY_ICON_DIR} --icon-name ${PLAYDAY_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${PLAYDAY_ICON_DIR}.stamp
  DEPENDS assetgen
  COMMENT "Painting the menu icon in ${PLAYDAY_ICON_DIR}"
  VERBATIM)
add_custom_target(icons ALL DEPENDS ${PLAYDAY_ICON_DIR}.stamp)
install(DIRECTORY ${PLAYDAY_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)

set(PLAYDAY_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(${PROJECT_SOURCE_DIR}/dist/playday.desktop.in ${PLAYDAY_DIST_DIR}/${PLAYDAY_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/dist/playday.metainfo.xml.in ${PLAYDAY_DIST_DIR}/${PLAYDAY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PLAYDAY_DIST_DIR}/${PLAYDAY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${PLAYDAY_DIST_DIR}/${PLAYDAY_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

# The Debian packages, as a game and its data are packaged: "playday" (program, libraries, menu
# entry, icon, AppStream file) and "playday-data" (the asset pack, for every architecture), which
# the first depends on at its own version. The game's other dependencies are derived by
# dpkg-shlibdeps from the libraries the program, the engine and the module link (SDL2 and its
# companions, tinyxml2, zlib, the C and C++ runtimes).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME playday)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "PlayDay maintainers <maintainers@playday.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PLAYDAY_WEB_URL})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_COMPONENT_GAME_DEPENDS data)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME playday)
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
string(CONCAT CPACK_COMPONENT_GAME_DESCRIPTION
    "children's game: dress-up, cooking, outdoors, doctor, salon and dance\n"
    "A touch-driven game for young children: a cartoon girl and six activities, each a scripted "
    "scene of drags, taps, animations, particles and sounds.")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME playday-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
string(CONCAT CPACK_COMPONENT_DATA_DESCRIPTION
    "pictures, sounds and animations of PlayDay\n"
    "The asset pack of the children's game PlayDay.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
