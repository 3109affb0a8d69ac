// tools/assetgen/shapes.h: anti-aliased shapes as signed distance functions, and the Painter that
// fills them into a Canvas at any resolution level.
// Not here: pixel storage (canvas.h); which shapes make which picture (art_*.cpp).
// Invariant: shapes are described in nominal (level 1) pixels; a Painter's scale turns them into
// device pixels, so the same description draws crisp edges at every level.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Rotation by degrees, clockwise on screen (y grows downwards).
inline Vec2 Rotated(Vec2 p, float degrees) {
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// Point at `radius` in direction `degrees` (0 up, 90 right) from centre c.
inline Vec2 Polar(Vec2 c, float radius, float degrees) {
    return {c.x + radius * std::sin(degrees * kDegToRad), c.y - radius * std::cos(degrees * kDegToRad)};
}

// Axis-aligned bounds in nominal pixels; shapes are only evaluated inside them.
struct Box {
    float x0, y0, x1, y1;
};
inline Box Around(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }

// [SECTION] Distance functions: negative inside, positive outside, in nominal pixels.
inline float SdCircle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }
inline float SdRing(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::fabs(Length(p - c) - r) - halfWidth;
}
inline float SdEllipse(Vec2 p, Vec2 c, float rx, float ry) {
    const Vec2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    return (Length(q) - 1.0f) * std::min(rx, ry);
}
inline float SdRoundBox(Vec2 p, Vec2 c, float hw, float hh, float radius) {
    const float qx = std::fabs(p.x - c.x) - hw + radius, qy = std::fabs(p.y - c.y) - hh + radius;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}
// A line from a to b with round ends, `halfWidth` thick on each side.
inline float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
    return Length(pa - ba * h) - halfWidth;
}
float SdPolygon(Vec2 p, const std::vector<Vec2>& poly);

// Star with `points` tips, outer radius ro and inner radius ri, first tip at `degrees`.
std::vector<Vec2> StarPolygon(Vec2 c, int points, float ro, float ri, float degrees);
// Regular polygon with `sides` corners at radius r, first corner at `degrees`.
std::vector<Vec2> RegularPolygon(Vec2 c, int sides, float r, float degrees);

// Union that melts the two shapes together over a distance k.
inline float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}
inline float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

// [SECTION] Painter: nominal shapes into device pixels.
class Painter {
public:
    // Nominal point (x, y) lands on device pixel (ox + x * scale, oy + y * scale).
    Painter(Canvas& canvas, float ox, float oy, float scale) : c_(canvas), ox_(ox), oy_(oy), s_(scale) {}

    float scale() const { return s_; }

    // Fills the shape `sdf` with colour `paint(p)` (or a plain colour), blending edge pixels by the
    // part of the pixel the shape covers. Pixel centres are sampled; the edge ramp is one device pixel.
    template <class Sdf, class Paint>
    void Fill(Box b, Sdf sdf, Paint paint) {
        const int x0 = std::max(0, static_cast<int>(std::floor(ox_ + b.x0 * s_)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(oy_ + b.y0 * s_)) - 1);
        const int x1 = std::min(c_.width() - 1, static_cast<int>(std::ceil(ox_ + b.x1 * s_)) + 1);
        const int y1 = std::min(c_.height() - 1, static_cast<int>(std::ceil(oy_ + b.y1 * s_)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const Vec2 p{(x + 0.5f - ox_) / s_, (y + 0.5f - oy_) / s_};
                const float coverage = std::clamp(0.5f - sdf(p) * s_, 0.0f, 1.0f);
                if (coverage > 0.0f) c_.Blend(x, y, ColourOf(paint, p), coverage);
            }
    }

private:
    static Rgba ColourOf(Rgba c, Vec2) { return c; }
    template <class F>
    static Rgba ColourOf(const F& f, Vec2 p) {
        return f(p);
    }

    Canvas& c_;
    float ox_, oy_, s_;
};

}  // namespace assetgen
