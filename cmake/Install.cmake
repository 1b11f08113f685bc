# Installing and packaging: `cmake --install` lays the game out as bin/ and share/driveschool/ (the
# game finds its data from its own place, engine/ShippedData.h), with the desktop entry, the icon in
# its sizes, the AppStream metadata and the README; CPack turns that into a Debian package
# (scripts/package).
include(GNUInstallDirs)
if(NOT DRIVESCHOOL_ICON_DIR OR NOT DRIVESCHOOL_APP_ID)
  message(FATAL_ERROR "Install.cmake needs DRIVESCHOOL_ICON_DIR and DRIVESCHOOL_APP_ID")
endif()

# Debian's usual modes whatever the builder's umask is.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(driveschool_share ${CMAKE_INSTALL_DATADIR}/driveschool)
set(driveschool_doc ${CMAKE_INSTALL_DATADIR}/doc/driveschool)

# The programs go to bin/ (a Debian package sets CMAKE_INSTALL_BINDIR=games: a game's programs live
# in /usr/games there); share/ is found from either as ../share/driveschool.
install(TARGETS driveschool driveschool-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The designer's data as it is in the source tree, and what the build-time tools made of it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/assets/ DESTINATION ${driveschool_share}/assets
        FILES_MATCHING PATTERN "*.json")
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/models/ DESTINATION ${driveschool_share}/models
        FILES_MATCHING PATTERN "*.glb")
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/sounds/ DESTINATION ${driveschool_share}/sounds
        FILES_MATCHING PATTERN "*.wav")

# The desktop: the menu entry, the icon theme's sizes and the software centre's description.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${DRIVESCHOOL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DRIVESCHOOL_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# AppStream wants a web address for its screenshot: the picture the game takes of its main menu
# (scripts/package makes it with --screenshot) ships in share/driveschool/screenshots/, and this is
# where it is published.
set(DRIVESCHOOL_SCREENSHOT_URL "https://driveschool.example/screenshots/main-menu.png"
    CACHE STRING "Web address of the main-menu screenshot named in the AppStream metadata")
configure_file(${PROJECT_SOURCE_DIR}/packaging/${DRIVESCHOOL_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${DRIVESCHOOL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${DRIVESCHOOL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/screenshots/main-menu.png DESTINATION ${driveschool_share}/screenshots
        OPTIONAL)

# Documentation: the README, the copyright and the changelog (compressed the way Debian wants it,
# with no time stamp, so the same sources give the same package).
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(driveschool_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog_gz}
        DESTINATION ${driveschool_doc})

# ---- The Debian package ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME driveschool)
set(CPACK_PACKAGE_VENDOR "Driving School developers")
set(CPACK_PACKAGE_CONTACT "Driving School developers <maintainers@users.noreply.c-seed-856b31cd.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "driving lessons in a city with traffic rules, and parking levels")
set(CPACK_PACKAGE_DESCRIPTION
    "Guided driving lessons in a city with traffic lights, stop lines, speed
limits and pedestrians on zebra crossings, valet and ease parking levels,
a garage of cars and paint colours, a driving-theory quiz, a spin wheel
and a daily reward.
.
The game draws with OpenGL 3.3 through SDL2 and also runs headless,
playing scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; the fonts are read by name at run time,
# xdg-open opens the game's web links and Mesa draws where there is no graphics driver of its own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-materialdesignicons-webfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xdg-utils")
include(CPack)
