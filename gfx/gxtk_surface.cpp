// gfx/gxtk_surface.cpp: the surface's pixel copy (or the image file kept in its place), premultiplication
// and its texture's life across windows. Decoding is the host's; drawing from a surface is gxtkGraphics's.
#include "gfx/gxtk_surface.h"

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gfx/gl_calls.h"
#include "host/vx_game.h"

namespace {

constexpr int kFormatByDepth[] = {0, gl::kLuminance, gl::kLuminanceAlpha, gl::kRgb, gl::kRgba};
static_assert(sizeof(kFormatByDepth) / sizeof(kFormatByDepth[0]) == 5, "one format per depth 0..4");

unsigned char Premultiply(unsigned channel, unsigned alpha) {
    return static_cast<unsigned char>(channel * alpha / 255);
}

// Pixels of depth 2 (grey, alpha) and 4 (red, green, blue, alpha) carry alpha last; the others carry none.
void PremultiplyBlock(unsigned char* p, std::size_t pixelCount, int depth) {
    if (depth != 2 && depth != 4) return;
    const int colourChannels = depth - 1;
    for (std::size_t i = 0; i < pixelCount; ++i, p += depth) {
        const unsigned alpha = p[colourChannels];
        for (int c = 0; c < colourChannels; ++c) p[c] = Premultiply(p[c], alpha);
    }
}

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

}  // namespace

void gxtkPremultiply(unsigned char* data, int w, int h, int d) {
    if (data) PremultiplyBlock(data, static_cast<std::size_t>(w) * static_cast<std::size_t>(h), d);
}

int gxtkSurfaceFormat(int depth) {
    return depth >= 1 && depth <= 4 ? kFormatByDepth[depth] : 0;
}

gxtkSurface::~gxtkSurface() {
    Release();
}

int gxtkSurface::Discard() {
    Release();
    return 0;
}

int gxtkSurface::Width() {
    return width;
}

int gxtkSurface::Height() {
    return height;
}

bool gxtkSurface::Loaded() {
    return true;
}

void gxtkSurface::OnUnsafeLoadComplete() {
    Bind();
}

// A texture made under an older window died with its context; only the current one may be deleted.
void gxtkSurface::Release() {
    if (uploadSeq == glfwGraphicsSeq) {
        gfx_gl.DeleteTextures(1, &texture);
        uploadSeq = -1;
    }
    std::free(pixels);
    pixels = nullptr;
    std::vector<unsigned char>().swap(file);
}

void gxtkSurface::SetData(unsigned char* data, int w, int h, int d) {
    gxtkPremultiply(data, w, h, d);
    SetPremultipliedData(data, w, h, d);
}

void gxtkSurface::SetPremultipliedData(unsigned char* data, int w, int h, int d) {
    std::free(pixels);
    std::vector<unsigned char>().swap(file);
    pixels = data;
    width = w;
    height = h;
    depth = d;
    format = gxtkSurfaceFormat(d);
}

// A picture's file is usually a fraction of its pixels (a 1024 x 1024 sheet: 4 MiB of pixels, some 200 KiB
// of PNG), and the driver holds the pixels in its texture anyway.
void gxtkSurface::KeepFile(std::vector<unsigned char>&& bytes) {
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * depth;
    if (pixels && !bytes.empty() && bytes.size() < pixelBytes) file = std::move(bytes);
}

// The same bytes decode to the same picture; a host that cannot decode them leaves the surface without a
// copy, like a discarded one.
bool gxtkSurface::RestorePixels() {
    if (pixels) return true;
    if (file.empty() || !VxGame::_game) return false;
    int w = 0;
    int h = 0;
    int d = 0;
    unsigned char* data = VxGame::_game->DecodeImageData(file, &w, &h, &d);
    if (!data) return false;
    if (w != width || h != height || d != depth) {
        std::free(data);
        return false;
    }
    gxtkPremultiply(data, w, h, d);
    pixels = data;
    return true;
}

void gxtkSurface::Bind() {
    if (glfwGraphicsSeq == 0) return;
    if (uploadSeq == glfwGraphicsSeq) {
        gfx_gl.BindTexture(gl::kTexture2D, texture);
        return;
    }
    CreateTexture();
}

// Allocates at the image's own size first; a driver that refuses that gets power-of-two sides, and the
// texture coordinate scales keep addressing the image's own pixels either way.
void gxtkSurface::CreateTexture() {
    uploadSeq = glfwGraphicsSeq;
    gfx_gl.GenTextures(1, &texture);
    gfx_gl.BindTexture(gl::kTexture2D, texture);
    gfx_gl.TexParameteri(gl::kTexture2D, gl::kTextureMagFilter, gl::kNearest);
    gfx_gl.TexParameteri(gl::kTexture2D, gl::kTextureMinFilter, gl::kNearest);
    gfx_gl.TexParameteri(gl::kTexture2D, gl::kTextureWrapS, gl::kClampToEdge);
    gfx_gl.TexParameteri(gl::kTexture2D, gl::kTextureWrapT, gl::kClampToEdge);

    int texWidth = width;
    int texHeight = height;
    gfx_gl.TexImage2D(gl::kTexture2D, 0, format, texWidth, texHeight, 0, format, gl::kUnsignedByte, nullptr);
    if (gfx_gl.GetError() != gl::kNoError) {
        texWidth = NextPowerOfTwo(width);
        texHeight = NextPowerOfTwo(height);
        gfx_gl.TexImage2D(gl::kTexture2D, 0, format, texWidth, texHeight, 0, format, gl::kUnsignedByte,
                          nullptr);
    }
    uScale = 1.0f / static_cast<float>(texWidth);
    vScale = 1.0f / static_cast<float>(texHeight);

    RestorePixels();
    if (pixels) {
        gfx_gl.PixelStorei(gl::kUnpackAlignment, 1);
        gfx_gl.TexSubImage2D(gl::kTexture2D, 0, 0, 0, width, height, format, gl::kUnsignedByte, pixels);
    }
    // The kept file stands in for the copy until it is needed again.
    if (!file.empty()) {
        std::free(pixels);
        pixels = nullptr;
    }
}

void gxtkSurface::SetSubData(int x, int y, int w, int h, const unsigned* source, int pitch) {
    if (format != static_cast<int>(gl::kRgba)) return;
    const bool inside = x >= 0 && y >= 0 && w > 0 && h > 0 && static_cast<std::int64_t>(x) + w <= width &&
                        static_cast<std::int64_t>(y) + h <= height;
    if (!inside) return;
    if (!RestorePixels()) {
        pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(width) * height * 4));
        if (!pixels) return;
    }
    // From now on the copy differs from the file, so the copy is what the surface keeps.
    std::vector<unsigned char>().swap(file);
    for (int r = 0; r < h; ++r) {
        const unsigned* src = source + static_cast<std::ptrdiff_t>(r) * pitch;
        unsigned char* dst = pixels + (static_cast<std::size_t>(y + r) * width + x) * 4;
        for (int j = 0; j < w; ++j, dst += 4) {
            const unsigned argb = src[j];
            const unsigned alpha = argb >> 24;
            dst[0] = Premultiply((argb >> 16) & 0xFF, alpha);
            dst[1] = Premultiply((argb >> 8) & 0xFF, alpha);
            dst[2] = Premultiply(argb & 0xFF, alpha);
            dst[3] = static_cast<unsigned char>(alpha);
        }
    }
    // A texture of an older window is rebuilt whole from the copy by the next Bind.
    if (uploadSeq == glfwGraphicsSeq) UploadRect(x, y, w, h);
}

void gxtkSurface::UploadRect(int x, int y, int w, int h) {
    gfx_gl.BindTexture(gl::kTexture2D, texture);
    gfx_gl.PixelStorei(gl::kUnpackAlignment, 1);
    if (w == width) {
        const unsigned char* first = pixels + static_cast<std::size_t>(y) * width * 4;
        gfx_gl.TexSubImage2D(gl::kTexture2D, 0, x, y, w, h, format, gl::kUnsignedByte, first);
        return;
    }
    for (int r = 0; r < h; ++r) {
        const unsigned char* row = pixels + (static_cast<std::size_t>(y + r) * width + x) * 4;
        gfx_gl.TexSubImage2D(gl::kTexture2D, 0, x, y + r, w, 1, format, gl::kUnsignedByte, row);
    }
}
