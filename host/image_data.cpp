// host/image_data.cpp: the host's image decoder, DecodeImageFile and VxGlfwGame::LoadImageData, over a
// private copy of stb_image's PNG reader. Opening the file (path mapping included) is files.cpp's;
// premultiplying and uploading the pixels is the surface's. Decoded blocks are malloc'ed by stb_image,
// handed to the caller to free, and reported to the collector.
#include "host/image_data.h"

#include <cstring>

#include "host/vx_game.h"
#include "runtime/gc.h"

// stb_image compiled into this file alone, with its PNG reader only and every function private here: its
// other readers (JPEG, HDR, PNM, ...), which misbehave on damaged files, are not in the program at all.
// Its unused helpers are expected, hence the warning switched off around it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS kMaxImageSide
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// True when the next bytes are the PNG signature; the file is left where it was either way.
bool StartsWithPngSignature(std::FILE* file) {
    const long start = std::ftell(file);
    unsigned char head[sizeof kPngSignature];
    const bool read = start >= 0 && std::fread(head, 1, sizeof head, file) == sizeof head;
    const bool png = read && std::memcmp(head, kPngSignature, sizeof head) == 0;
    return std::fseek(file, start, SEEK_SET) == 0 && png;
}

}  // namespace

unsigned char* DecodeImageFile(std::FILE* file, int* width, int* height, int* depth) {
    if (!StartsWithPngSignature(file)) return nullptr;
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_file(file, &w, &h, &channels) || w > kMaxImageSide || h > kMaxImageSide)
        return nullptr;
    unsigned char* data = stbi_load_from_file(file, &w, &h, &channels, 0);
    if (!data) return nullptr;
    *width = w;
    *height = h;
    *depth = channels;
    return data;
}

unsigned char* VxGlfwGame::LoadImageData(String path, int* width, int* height, int* depth) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return nullptr;
    unsigned char* data = DecodeImageFile(file, width, height, depth);
    std::fclose(file);
    if (data) gc_ext_malloced(*width * *height * *depth);
    return data;
}
