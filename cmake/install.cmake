# The Linux desktop install (`cmake --install <build> --prefix P`): the game and its data folder in
# P/lib/zarrowind/, the `zarrowind` launcher in P/bin/, the desktop entry and the icons under P/share/.
# Test programs, benchmarks and the generator are never installed. `--target uninstall` removes every file
# the last install listed in install_manifest.txt (cmake/uninstall.cmake).

# The launcher finds the game at ../lib/zarrowind from its own folder: keep the two in step.
set(ZW_INSTALL_GAME_DIR lib/zarrowind)

install(TARGETS zarrowind RUNTIME DESTINATION ${ZW_INSTALL_GAME_DIR})
install(DIRECTORY ${ZW_DATA_DIR}/ DESTINATION ${ZW_INSTALL_GAME_DIR}/data PATTERN ".generated" EXCLUDE)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/linux/launcher.sh DESTINATION bin RENAME zarrowind)
install(FILES ${CMAKE_SOURCE_DIR}/tools/linux/zarrowind.desktop DESTINATION share/applications)
foreach(size ${ZW_ICON_SIZES})
  install(FILES ${ZW_ICON_DIR}/${size}x${size}/apps/zarrowind.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DZW_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DZW_GAME_DIR=${ZW_INSTALL_GAME_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the files of the last install"
  VERBATIM)
