/* tools/windows/stb/stb.c: the implementations of the stb headers the project uses, compiled once into
   libstb.a for the Windows build. On Linux the system's libstb already holds them. */
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"
#include "stb_vorbis.h"
