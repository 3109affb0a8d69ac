// tools/assetgen/canvas.h: the RGBA pictures the generator paints into, and their PNG output.
// Owns pixel storage, source-over blending, whole-pixel enlargement, shrinking and PNG writing.
// Not here: shapes and anti-aliasing (shapes.h), the content of any sheet (art_*.cpp).
// Invariant: pixels are premultiplied floats while painting; only ToRgba8 makes straight 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// A straight (not premultiplied) colour, every channel 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with an alpha.
constexpr Rgba Hex(uint32_t rgb, float a = 1.0f) {
    return Rgba{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, float a);
Rgba Shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens towards white

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Source-over blend of colour c covering the pixel by `coverage` (0..1); outside pixels are ignored.
    void Blend(int x, int y, Rgba c, float coverage = 1.0f);
    // Replaces the pixel outright (pixel art).
    void Set(int x, int y, Rgba c);
    Rgba Get(int x, int y) const;
    float AlphaAt(int x, int y) const;

    // Source-over copy of a whole canvas with its top-left corner at (x, y).
    void Draw(const Canvas& src, int x, int y);
    // Every pixel repeated factor × factor times: how pixel art reaches the larger levels.
    Canvas Enlarged(int factor) const;
    // A rectangle of this canvas as a new one.
    Canvas Crop(int x, int y, int w, int h) const;
    // The picture at a smaller size: each new pixel is the mean of the area of this one it covers.
    Canvas Shrunk(int width, int height) const;

    std::vector<uint8_t> ToRgba8() const;
    std::vector<uint8_t> ToPng() const;  // empty if the encoder fails
    bool WritePng(const std::string& path) const;

private:
    struct Premul {
        float r, g, b, a;
    };
    int width_ = 0, height_ = 0;
    std::vector<Premul> px_;
};

}  // namespace assetgen
