// host/window_icon.cpp: reads the window's icon pictures from the data folder with the host's PNG decoder.
// Not here: handing them to the window (glfw_game.cpp) or drawing them (the generator's art_icon.cpp).
#include "host/window_icon.h"

#include <cstdio>
#include <cstdlib>

#include "host/image_data.h"
#include "host/vx_game.h"

namespace {

// The window system takes 8-bit RGBA; a PNG may also hold grey, grey and alpha, or RGB.
WindowIconPicture ToRgba(const unsigned char* pixels, int size, int depth) {
    WindowIconPicture picture{size, std::vector<unsigned char>(static_cast<size_t>(size) * size * 4)};
    for (size_t i = 0; i < static_cast<size_t>(size) * size; ++i) {
        const unsigned char* in = pixels + i * depth;
        unsigned char* out = &picture.rgba[i * 4];
        const bool grey = depth < 3;
        out[0] = in[0];
        out[1] = grey ? in[0] : in[1];
        out[2] = grey ? in[0] : in[2];
        out[3] = depth == 2 ? in[1] : depth == 4 ? in[3] : 255;
    }
    return picture;
}

}  // namespace

std::vector<WindowIconPicture> LoadWindowIcon(VxGame& host) {
    std::vector<WindowIconPicture> pictures;
    for (int size : kWindowIconSizes) {
        char path[48];
        std::snprintf(path, sizeof path, "korvex://data/icon/%d.png", size);
        std::FILE* file = host.OpenFile(String(path), String("rb"));
        if (!file) continue;
        int width = 0, height = 0, depth = 0;
        unsigned char* pixels = DecodeImageFile(file, &width, &height, &depth);
        std::fclose(file);
        if (pixels && width == size && height == size) pictures.push_back(ToRgba(pixels, size, depth));
        std::free(pixels);
    }
    return pictures;
}
