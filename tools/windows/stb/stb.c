/* tools/windows/stb/stb.c: the implementations of the stb headers the project uses, compiled once into
   libstb.a for the Windows build. On Linux the system's libstb already holds them. stb_image is not here:
   the host compiles its PNG reader alone into host/image_data.cpp. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#include "stb_vorbis.h"
