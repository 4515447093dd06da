# The desktop package: `cmake --install build` puts the game (as `playhouse`), its assets, a
# .desktop entry, a hicolor icon and AppStream metadata under CMAKE_INSTALL_PREFIX; `cpack -G DEB`
# (run in the build folder) makes a .deb of the same. The installed game finds its assets beside
# itself (bin/../share/playhouse, see platform/sdl/InstalledAssets.h).
include(GNUInstallDirs)
set(PLAYHOUSE_APP_ID io.playhouse.Playhouse)
set(_pkg ${CMAKE_CURRENT_LIST_DIR})

install(PROGRAMS $<TARGET_FILE:game> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME playhouse)
# The content the game reads as it is (scenes, prefabs, animations, sounds) and the pictures the
# asset pipeline made (every density, the sprite manifest); not the SVG sources.
install(DIRECTORY ${PLAYHOUSE_ASSET_SOURCE_DIR}/scenes ${PLAYHOUSE_ASSET_SOURCE_DIR}/prefabs
                  ${PLAYHOUSE_ASSET_SOURCE_DIR}/anims ${PLAYHOUSE_ASSET_SOURCE_DIR}/sounds
        DESTINATION ${CMAKE_INSTALL_DATADIR}/playhouse/assets
        PATTERN "*.sh" EXCLUDE PATTERN "*.py" EXCLUDE PATTERN "README.md" EXCLUDE)
install(DIRECTORY ${PLAYHOUSE_ASSET_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/playhouse/built
        FILES_MATCHING PATTERN "*.png" PATTERN "sprites.json" PATTERN "CMakeFiles" EXCLUDE)
install(FILES ${_pkg}/${PLAYHOUSE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${_pkg}/${PLAYHOUSE_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${PLAYHOUSE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${PLAYHOUSE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_pkg}/playhouse.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PLAYHOUSE_APP_ID}.svg)
# A bitmap icon as well, for launchers that take no SVG.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-256.png
                   COMMAND ${RSVG_CONVERT} -w 256 -h 256 -o ${CMAKE_BINARY_DIR}/icon-256.png ${_pkg}/playhouse.svg
                   DEPENDS ${_pkg}/playhouse.svg VERBATIM)
add_custom_target(package_icon ALL DEPENDS ${CMAKE_BINARY_DIR}/icon-256.png)
install(FILES ${CMAKE_BINARY_DIR}/icon-256.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${PLAYHOUSE_APP_ID}.png)

set(CPACK_PACKAGE_NAME playhouse)
set(CPACK_PACKAGE_VENDOR "Playhouse")
set(CPACK_PACKAGE_CONTACT "Playhouse developers <dev@playhouse.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A pretend-play game for young children")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the game links (SDL2 and the others, libcurl) as dpkg-shlibdeps finds
# them, and the font it draws its text with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
