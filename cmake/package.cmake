# The Debian package, `cpack -G DEB` in a build configured with ZW_DEBIAN_PACKAGE=ON (tools/linux/package.sh
# does both, with Debian's compiler flags): zarrowind_<version>_amd64.deb from the install rules of
# cmake/install.cmake, installed under /usr. dpkg-shlibdeps works out the libraries it depends on from the
# program itself; the program is stripped, as Debian's packages ship them.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zarrowind)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders that the install rules create along the way, as dpkg expects them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_CONTACT ${ZW_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZW_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-button arcade platformer behind a digging worm")
set(CPACK_PACKAGE_DESCRIPTION [[
A worm digs a winding track of blocks across the sky, and you run and jump
along it behind the worm. Landing on the worm, touching a flying enemy or
falling ends the game; every worm step after the twentieth scores a point,
and every gem fifty.

Six modes from easy to hard, each with a fixed or a random track; the best
ten and the last ten scores of every mode, kept in the player's own folder;
the keyboard, up to four game pads or an arcade cabinet.]])

include(CPack)
