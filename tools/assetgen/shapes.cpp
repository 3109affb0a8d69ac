// tools/assetgen/shapes.cpp: the polygon distance function and polygon builders of shapes.h.
// Not here: the Painter (inline in shapes.h).
#include "tools/assetgen/shapes.h"

namespace assetgen {

// Exact distance to a closed polygon; the sign comes from the crossing count (even-odd rule).
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    const size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float h = std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-9f), 0.0f, 1.0f);
        const Vec2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

std::vector<Vec2> StarPolygon(Vec2 c, int points, float ro, float ri, float degrees) {
    std::vector<Vec2> out;
    for (int i = 0; i < points * 2; ++i)
        out.push_back(Polar(c, (i % 2) ? ri : ro, degrees + i * 180.0f / points));
    return out;
}

std::vector<Vec2> RegularPolygon(Vec2 c, int sides, float r, float degrees) {
    std::vector<Vec2> out;
    for (int i = 0; i < sides; ++i) out.push_back(Polar(c, r, degrees + i * 360.0f / sides));
    return out;
}

}  // namespace assetgen
