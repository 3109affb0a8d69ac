// tools/assetgen/canvas.cpp: pixel storage, blending, enlargement, shrinking and PNG writing of a Canvas.
// Not here: what is painted (shapes.h and the art files).
// Invariant: the bytes written depend only on the pixels, so equal pictures give equal files.
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

#include "stb_image_write.h"

namespace assetgen {

// Linear blend of every channel, alpha included, with t not clamped: t = 0.25 from black to white
// gives 0.25 grey.
Rgba Mix(Rgba a, Rgba b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// Factors up to 1 scale the colour towards black. Above 1 it moves towards white by factor − 1,
// capped at 1, so 1.5 takes r = 0.4 to 0.4 + 0.6 × 0.5 = 0.7, and 2 or more gives white. Alpha is
// kept either way.
Rgba Shade(Rgba c, float factor) {
    if (factor <= 1.0f) return Rgba{c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(1.0f, factor - 1.0f);
    return Rgba{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Every pixel starts fully clear, stored premultiplied as all zeros.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height, Premul{0, 0, 0, 0}) {}

// Coverage scales the colour's alpha, and the result is clamped to 0..1. The straight source is
// premultiplied by that alpha, and the destination keeps 1 − a of itself. Opaque red at coverage
// 0.5 over a clear pixel stores (0.5, 0, 0, 0.5).
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    Premul& d = px_[static_cast<size_t>(y) * width_ + x];
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

// Premultiplies on the way in, so a half-clear colour is stored with its channels already halved.
void Canvas::Set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    px_[static_cast<size_t>(y) * width_ + x] = Premul{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Undoes the premultiplication. Clear pixels return all zeros rather than dividing by zero.
Rgba Canvas::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{};
    const Premul& p = px_[static_cast<size_t>(y) * width_ + x];
    if (p.a <= 0.0f) return Rgba{};
    return Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

float Canvas::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    return px_[static_cast<size_t>(y) * width_ + x].a;
}

// The source pixels are already premultiplied, so they are added as they are, not multiplied by
// alpha again. Each pixel is clipped on its own, so a partly visible source still draws.
void Canvas::Draw(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) {
            const Premul& s = src.px_[static_cast<size_t>(sy) * src.width_ + sx];
            const int dx = x + sx, dy = y + sy;
            if (s.a <= 0.0f || dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            Premul& d = px_[static_cast<size_t>(dy) * width_ + dx];
            const float keep = 1.0f - s.a;
            d = Premul{s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
}

// Nearest neighbour by integer division. With factor 3, output x = 7 reads source x = 2.
Canvas Canvas::Enlarged(int factor) const {
    Canvas out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x)
            out.px_[static_cast<size_t>(y) * out.width_ + x] =
                px_[static_cast<size_t>(y / factor) * width_ + x / factor];
    return out;
}

// Parts of the rectangle outside this canvas stay clear rather than failing.
Canvas Canvas::Crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int cy = 0; cy < h; ++cy)
        for (int cx = 0; cx < w; ++cx) {
            const int sx = x + cx, sy = y + cy;
            if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
            out.px_[static_cast<size_t>(cy) * w + cx] = px_[static_cast<size_t>(sy) * width_ + sx];
        }
    return out;
}

// Premultiplied pixels average without darkening: a clear pixel adds nothing to its neighbours' colour.
Canvas Canvas::Shrunk(int width, int height) const {
    Canvas out(width, height);
    // Source pixels per output pixel on each axis. Shrinking 48 columns to 32 gives 1.5, so output
    // x = 1 spans 1.5..3.0. There source pixel 1 counts for 0.5 and pixel 2 counts for 1.0.
    const float spanX = static_cast<float>(width_) / width, spanY = static_cast<float>(height_) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float left = x * spanX, right = left + spanX, top = y * spanY, bottom = top + spanY;
            Premul sum{0, 0, 0, 0};
            // Starts at the source pixel holding the span's top-left edge. It also stops at the
            // canvas edge, in case float rounding runs a span past it.
            for (int sy = static_cast<int>(top); sy < bottom && sy < height_; ++sy)
                for (int sx = static_cast<int>(left); sx < right && sx < width_; ++sx) {
                    const float covered = (std::min(right, sx + 1.0f) - std::max(left, static_cast<float>(sx))) *
                                          (std::min(bottom, sy + 1.0f) - std::max(top, static_cast<float>(sy)));
                    const Premul& p = px_[static_cast<size_t>(sy) * width_ + sx];
                    sum = Premul{sum.r + p.r * covered, sum.g + p.g * covered, sum.b + p.b * covered,
                                 sum.a + p.a * covered};
                }
            // The weights summed above add up to this area, so dividing by it gives a
            // coverage-weighted mean.
            const float area = spanX * spanY;
            out.px_[static_cast<size_t>(y) * width + x] = Premul{sum.r / area, sum.g / area, sum.b / area, sum.a / area};
        }
    return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(px_.size() * 4, 0);
    // Clamps, then rounds to nearest, so 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Premul& p = px_[i];
        const uint8_t a = byte(p.a);
        if (a == 0) continue;  // fully transparent pixels are stored as 0, 0, 0, 0
        // Channels are divided back by alpha, because PNG stores straight colour.
        out[i * 4 + 0] = byte(p.r / p.a);
        out[i * 4 + 1] = byte(p.g / p.a);
        out[i * 4 + 2] = byte(p.b / p.a);
        out[i * 4 + 3] = a;
    }
    return out;
}

std::vector<uint8_t> Canvas::ToPng() const {
    const std::vector<uint8_t> pixels = ToRgba8();
    std::vector<uint8_t> png;
    // The PNG encoder hands over its output in pieces. This callback appends each one to the
    // vector passed as its context.
    auto append = [](void* out, void* data, int size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(out)->insert(static_cast<std::vector<uint8_t>*>(out)->end(), bytes,
                                                        bytes + size);
    };
    // The row stride is four bytes per pixel with no padding.
    if (!stbi_write_png_to_func(append, &png, width_, height_, 4, pixels.data(), width_ * 4)) return {};
    return png;
}

// Writes straight to the file through the encoder, reporting only success or failure.
bool Canvas::WritePng(const std::string& path) const {
    const std::vector<uint8_t> bytes = ToRgba8();
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

}  // namespace assetgen
