// host/image_data.cpp: the host's image decoder, VxGlfwGame::LoadImageData, over stb_image. Opening the
// file (path mapping included) is files.cpp's; premultiplying and uploading the pixels is the surface's.
// Decoded blocks are malloc'ed by stb_image, handed to the caller to free, and reported to the collector.
#include <cstdio>

#include <stb_image.h>

#include "host/vx_game.h"
#include "runtime/gc.h"

namespace {

// Larger sides than any texture a driver offers: a header claiming more is refused before decoding, so a
// few bytes of file can never make the decoder allocate gigabytes.
constexpr int kMaxImageSide = 16384;

}  // namespace

unsigned char* VxGlfwGame::LoadImageData(String path, int* width, int* height, int* depth) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return nullptr;
    int w = 0;
    int h = 0;
    int channels = 0;
    unsigned char* data = nullptr;
    if (stbi_info_from_file(file, &w, &h, &channels) && w <= kMaxImageSide && h <= kMaxImageSide)
        data = stbi_load_from_file(file, &w, &h, &channels, 0);
    std::fclose(file);
    if (!data) return nullptr;
    *width = w;
    *height = h;
    *depth = channels;
    gc_ext_malloced(w * h * channels);
    return data;
}
