# The Windows build's run-time files: the DLLs the programs load (GLFW, OpenAL Soft and the MinGW thread
# library) are copied beside them into bin/, so every program there runs as it would on a player's machine.
set(ZW_WINDOWS_DLLS
  ${ZW_WINDOWS_DEPS}/bin/glfw3.dll
  ${ZW_WINDOWS_DEPS}/bin/OpenAL32.dll
  /usr/${ZW_MINGW_TRIPLE}/lib/libwinpthread-1.dll)
foreach(dll ${ZW_WINDOWS_DLLS})
  if(NOT EXISTS ${dll})
    message(FATAL_ERROR "${dll} is missing: build the Windows libraries with tools/windows/deps.sh")
  endif()
endforeach()
file(COPY ${ZW_WINDOWS_DLLS} DESTINATION ${ZW_BIN_DIR})

# The game is a desktop program: started from the desktop it opens no console window (its reports on
# standard output still reach a file or pipe it is started with). Its resources give it the game's icon
# and its version information (tools/windows/zarrowind.rc.in); the icon is the native build's generator's,
# since a cross build cannot run the generator it builds. The release zip holds the game, its DLLs, its data
# folder and README.txt, the players' text, under one top folder.
if(TARGET zarrowind)
  set_target_properties(zarrowind PROPERTIES WIN32_EXECUTABLE ON)
  set(ZW_NATIVE_ICON "" CACHE FILEPATH "The game's .ico, drawn by a native build's generator (target zw_icons)")
  if(NOT EXISTS "${ZW_NATIVE_ICON}")
    message(FATAL_ERROR "ZW_NATIVE_ICON must name the .ico a native build drew (build/icons/zarrowind.ico)")
  endif()
  enable_language(RC)
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/zarrowind.rc.in ${CMAKE_BINARY_DIR}/zarrowind.rc @ONLY)
  target_sources(zarrowind PRIVATE ${CMAKE_BINARY_DIR}/zarrowind.rc)
  # windres does not see the icon as a dependency of the script: a new icon must rebuild the resources.
  set_source_files_properties(${CMAKE_BINARY_DIR}/zarrowind.rc TARGET_DIRECTORY zarrowind
                              PROPERTIES OBJECT_DEPENDS ${ZW_NATIVE_ICON})
  # Windows players open a text file with Notepad: Windows line ends.
  configure_file(${CMAKE_SOURCE_DIR}/tools/windows/README.txt.in ${CMAKE_BINARY_DIR}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)

  set(ZW_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/zarrowind)
  add_custom_target(zw_package
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZW_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zarrowind> ${ZW_WINDOWS_DLLS} ${CMAKE_BINARY_DIR}/README.txt
            ${ZW_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${ZW_DATA_DIR} ${ZW_PACKAGE_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E rm -f ${ZW_PACKAGE_DIR}/data/.generated
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
            ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/zarrowind-windows.zip --format=zip zarrowind
    DEPENDS zarrowind zw_data
    COMMENT "Packing zarrowind-windows.zip"
    VERBATIM)
endif()
