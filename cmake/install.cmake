# The Linux install, from which both `cmake --install <build> --prefix P` and the Debian package
# (cmake/package.cmake) are made. Two layouts, chosen when the build is configured:
#  - by hand (the default): the `zarrowind` launcher in P/bin/, the game and its data folder in
#    P/lib/zarrowind/;
#  - ZW_DEBIAN_PACKAGE=ON, Debian's layout for games: the launcher in P/games/, the game in
#    P/lib/games/zarrowind/, its data folder in P/share/games/zarrowind/data, linked beside the game so
#    the game still finds it there.
# Both install the desktop entry and the AppStream metainfo (named after the reverse-DNS id), the icons at
# 48, 128 and 256 pixels, the manual page, and the copyright file and changelog in P/share/doc/zarrowind/.
# Test programs, benchmarks and the generator are never installed. `--target uninstall` removes every file
# the last install listed in install_manifest.txt (cmake/uninstall.cmake); a package is removed by dpkg.

option(ZW_DEBIAN_PACKAGE "Install in Debian's layout for games and set up `cpack -G DEB`" OFF)

# The id software centres know the game by: the project would own it as the GitHub organisation
# "zarrowind", whose repository the homepage and the screenshots' addresses are in.
set(ZW_APP_ID io.github.zarrowind.zarrowind)
set(ZW_HOMEPAGE https://github.com/zarrowind/zarrowind)
set(ZW_SCREENSHOTS_URL https://raw.githubusercontent.com/zarrowind/zarrowind/v${PROJECT_VERSION}/docs/screenshots)

if(ZW_DEBIAN_PACKAGE)
  set(ZW_INSTALL_LAUNCHER_DIR games)
  set(ZW_INSTALL_GAME_DIR lib/games/zarrowind)
  set(ZW_INSTALL_DATA_DIR share/games/zarrowind/data)
else()
  set(ZW_INSTALL_LAUNCHER_DIR bin)
  set(ZW_INSTALL_GAME_DIR lib/zarrowind)
  set(ZW_INSTALL_DATA_DIR ${ZW_INSTALL_GAME_DIR}/data)
endif()
set(ZW_INSTALL_DOC_DIR share/doc/zarrowind)
set(ZW_LINUX_DIR ${CMAKE_BINARY_DIR}/linux)

# [SECTION] Files made from the templates in tools/linux/
file(RELATIVE_PATH ZW_LAUNCHER_TO_GAME /P/${ZW_INSTALL_LAUNCHER_DIR} /P/${ZW_INSTALL_GAME_DIR})
configure_file(${CMAKE_SOURCE_DIR}/tools/linux/launcher.sh.in ${ZW_LINUX_DIR}/zarrowind @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/linux/zarrowind.metainfo.xml.in
               ${ZW_LINUX_DIR}/${ZW_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/linux/copyright.in ${ZW_LINUX_DIR}/copyright @ONLY)
# The changelog's date in the form Debian's changelogs use ("Sun, 13 Dec 2026 00:00:00 +0000").
execute_process(COMMAND date -u -R -d ${ZW_RELEASE_DATE} OUTPUT_VARIABLE ZW_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_SOURCE_DIR}/tools/linux/changelog.in ${ZW_LINUX_DIR}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/tools/linux/zarrowind.6.in ${ZW_LINUX_DIR}/zarrowind.6 @ONLY)

# Manual pages and changelogs are installed compressed; -n leaves the name and time out of the gzip
# header, so the same text gives the same bytes.
set(compressed "")
foreach(text changelog zarrowind.6)
  add_custom_command(
    OUTPUT ${ZW_LINUX_DIR}/${text}.gz
    COMMAND gzip -9 -n -f -k ${ZW_LINUX_DIR}/${text}
    DEPENDS ${ZW_LINUX_DIR}/${text}
    COMMENT "Compressing ${text}"
    VERBATIM)
  list(APPEND compressed ${ZW_LINUX_DIR}/${text}.gz)
endforeach()
add_custom_target(zw_install_texts ALL DEPENDS ${compressed})

# [SECTION] Install rules
install(TARGETS zarrowind RUNTIME DESTINATION ${ZW_INSTALL_GAME_DIR})
install(DIRECTORY ${ZW_DATA_DIR}/ DESTINATION ${ZW_INSTALL_DATA_DIR} PATTERN ".generated" EXCLUDE)
if(NOT ZW_INSTALL_DATA_DIR STREQUAL "${ZW_INSTALL_GAME_DIR}/data")
  file(RELATIVE_PATH data_link /P/${ZW_INSTALL_GAME_DIR} /P/${ZW_INSTALL_DATA_DIR})
  file(CREATE_LINK ${data_link} ${ZW_LINUX_DIR}/data SYMBOLIC)
  install(FILES ${ZW_LINUX_DIR}/data DESTINATION ${ZW_INSTALL_GAME_DIR})
endif()
install(PROGRAMS ${ZW_LINUX_DIR}/zarrowind DESTINATION ${ZW_INSTALL_LAUNCHER_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/tools/linux/zarrowind.desktop DESTINATION share/applications
        RENAME ${ZW_APP_ID}.desktop)
install(FILES ${ZW_LINUX_DIR}/${ZW_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size ${ZW_ICON_SIZES})
  install(FILES ${ZW_ICON_DIR}/${size}x${size}/apps/zarrowind.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ZW_LINUX_DIR}/zarrowind.6.gz DESTINATION share/man/man6)
install(FILES ${ZW_LINUX_DIR}/copyright ${ZW_LINUX_DIR}/changelog.gz DESTINATION ${ZW_INSTALL_DOC_DIR})

if(ZW_DEBIAN_PACKAGE)
  include(cmake/package.cmake)
else()
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DZW_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            "-DZW_OWN_DIRS=${ZW_INSTALL_GAME_DIR}$<SEMICOLON>${ZW_INSTALL_DOC_DIR}"
            -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the files of the last install"
    VERBATIM)
endif()
