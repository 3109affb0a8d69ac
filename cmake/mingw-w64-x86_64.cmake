# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which gives
# std::thread and std::mutex). Libraries and pkg-config files come from ZW_WINDOWS_DEPS, the prefix that
# tools/windows/deps.sh fills; nothing of the Linux system is searched for them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZW_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZW_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZW_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZW_MINGW_TRIPLE}-windres)

# Travels with the toolchain into try_compile projects, which see only the cache and the environment.
set(ZW_WINDOWS_DEPS "$ENV{ZW_WINDOWS_DEPS}" CACHE PATH
    "Prefix of the Windows builds of GLFW, OpenAL Soft, libogg, libvorbis, stb and GoogleTest")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZW_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${ZW_MINGW_TRIPLE} ${ZW_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(ZW_WINDOWS_DEPS)
  set(ENV{PKG_CONFIG_LIBDIR} ${ZW_WINDOWS_DEPS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# The C and C++ runtimes are linked in; the thread library stays a DLL (libwinpthread-1.dll), which the
# build copies beside the programs with the DLLs of GLFW and OpenAL Soft.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# The programs built here run on this machine under Wine (CTest runs the test programs through it).
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
