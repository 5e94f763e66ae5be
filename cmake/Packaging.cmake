# SPDX-FileCopyrightText: 2026 The Zandrel developers
# SPDX-License-Identifier: MIT
# The Debian package of the Linux program: what `cmake --install` puts in
# place, under /usr, with the manual page and the files Debian's policy asks
# of every package. Build it from a release tree:
#   cmake --build build/release --target package
# which leaves build/release/zandrel_1.0_amd64.deb.
include(GNUInstallDirs)

set(ZANDREL_PACKAGE_MAINTAINER "Zandrel developers <zandrel@example.org>"
    CACHE STRING "Maintainer named in the Debian package")

# Debian wants its manual pages and changelog compressed, reproducibly.
find_program(ZANDREL_GZIP gzip REQUIRED)
set(zandrel_package_dir ${CMAKE_CURRENT_BINARY_DIR}/package)
set(zandrel_man ${zandrel_package_dir}/zandrel.1.gz)
set(zandrel_changelog ${zandrel_package_dir}/changelog.gz)
# The page names the project's version.
configure_file(${PROJECT_SOURCE_DIR}/app/qt/zandrel.1 ${zandrel_package_dir}/zandrel.1 @ONLY)
add_custom_command(OUTPUT ${zandrel_man}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zandrel_package_dir}
    COMMAND ${ZANDREL_GZIP} -9nc ${zandrel_package_dir}/zandrel.1 > ${zandrel_man}
    DEPENDS ${zandrel_package_dir}/zandrel.1
    COMMENT "Manual page")
add_custom_command(OUTPUT ${zandrel_changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zandrel_package_dir}
    COMMAND ${ZANDREL_GZIP} -9nc ${PROJECT_SOURCE_DIR}/app/qt/package/changelog > ${zandrel_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/app/qt/package/changelog
    COMMENT "Changelog")
add_custom_target(zandrel_package_files ALL DEPENDS ${zandrel_man} ${zandrel_changelog})

install(FILES ${zandrel_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${zandrel_changelog} ${PROJECT_SOURCE_DIR}/app/qt/package/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zandrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${ZANDREL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "car pack installer for the racing game TOCA 2")
# The long description, which CPack indents under the summary.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zandrel lists the car packs of a catalogue (Pack.dat), copies the chosen
pack's archive over the game's car archive and starts the game under Wine,
in the Wine prefix that holds the game. Its windows are in French.

The game is a 32-bit Windows program: it needs the 32-bit Wine, wine32.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section is for packages with a game in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wine, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wine32, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageChecks.cmake)
# The folders the install makes would otherwise take their modes from the
# builder's umask, and the package's bytes with them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
