# The Debian package (scripts/package.sh runs cpack): the installed tree under /usr, its
# dependencies read off the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stillo2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${STILLO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${STILLO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics puzzle game: turn the cell, gravity turns with it")
set(CPACK_PACKAGE_DESCRIPTION "Turn a prison cell with the mouse or a finger: gravity turns with it
and the hero tumbles through the cell towards the exit spiral. He cannot
be steered, but a few stillo presses per prison hold him still while the
cell turns around him. Four worlds of 25 prisons, in twelve languages.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${STILLO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_SET_DESTDIR OFF)
# Debian keeps games in /usr/games; the game finds /usr/share/stillo2 from there as from bin.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_games_folder.cmake)
include(CPack)
