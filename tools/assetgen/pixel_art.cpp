// tools/assetgen/pixel_art.cpp: the pixel-by-pixel drawing helpers of pixel_art.h.
// Not here: anti-aliased drawing (shapes.h).
#include "tools/assetgen/pixel_art.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace assetgen {

// A width or height of zero or less draws nothing; each pixel is blended, not replaced.
void PixelRect(Canvas& c, int x, int y, int w, int h, Rgba colour) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Blend(x + i, y + j, colour);
}

// A ring with r0 = -1: the test d > r0 holds for every distance, so even a pixel centred exactly
// on (cx, cy) is drawn.
void PixelDisc(Canvas& c, float cx, float cy, float r, Rgba colour) { PixelRing(c, cx, cy, -1.0f, r, colour); }

void PixelRing(Canvas& c, float cx, float cy, float r0, float r1, Rgba colour) {
    // Scans the outer radius's bounding box widened to whole pixels; for cx = 4 and r1 = 2.5, x
    // runs from 1 to 7.
    const int x0 = static_cast<int>(std::floor(cx - r1)), x1 = static_cast<int>(std::ceil(cx + r1));
    const int y0 = static_cast<int>(std::floor(cy - r1)), y1 = static_cast<int>(std::ceil(cy + r1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Inner bound exclusive, outer inclusive, so two rings sharing a radius never both
            // draw the same pixel.
            if (d <= r1 && d > r0) c.Blend(x, y, colour);
        }
}

// Integer error-term line stepping in any direction; both endpoints are drawn.
void PixelLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        c.Blend(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        // When both tests pass, x and y step together and the line moves diagonally.
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// Each string is one row, and row advances even for an empty string; the first matching key wins
// and Set replaces the pixel outright.
void PixelMap(Canvas& c, int x, int y, std::initializer_list<const char*> rows, const PixelKey* keys,
              size_t keyCount) {
    int row = 0;
    for (const char* line : rows) {
        for (int col = 0; line[col]; ++col)
            for (size_t k = 0; k < keyCount; ++k)
                if (keys[k].ch == line[col]) {
                    c.Set(x + col, y + row, keys[k].colour);
                    break;
                }
        ++row;
    }
}

void Outline(Canvas& c, int x, int y, int w, int h, Rgba colour, bool diagonals) {
    // A snapshot of solidity taken first, so outline pixels set in this pass do not count as solid
    // and thicken the outline further.
    std::vector<char> solid(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) solid[static_cast<size_t>(j) * w + i] = c.AlphaAt(x + i, y + j) > 0.5f;
    auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && solid[j * w + i]; };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Only fully transparent pixels take the outline; pixels outside the rectangle never
            // count as solid neighbours.
            if (at(i, j) || c.AlphaAt(x + i, y + j) > 0.0f) continue;
            bool touch = at(i - 1, j) || at(i + 1, j) || at(i, j - 1) || at(i, j + 1);
            if (diagonals) touch = touch || at(i - 1, j - 1) || at(i + 1, j - 1) || at(i - 1, j + 1) || at(i + 1, j + 1);
            if (touch) c.Set(x + i, y + j, colour);
        }
}

void DropShadow(Canvas& c, int x, int y, int w, int h, int dx, int dy, Rgba colour) {
    // The shifted copy goes on a separate canvas and is clipped to the rectangle, so the shadow
    // never spills outside it.
    Canvas under(c.width(), c.height());
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (c.AlphaAt(x + i, y + j) > 0.0f) {
                const int tx = x + i + dx, ty = y + j + dy;
                if (tx >= x && ty >= y && tx < x + w && ty < y + h) under.Set(tx, ty, colour);
            }
    // The picture is cropped, its area cleared, drawn over the shadow on the scratch canvas, and
    // the merged rectangle drawn back, leaving the shadow beneath it.
    const Canvas top = c.Crop(x, y, w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) c.Set(x + i, y + j, Rgba{});
    under.Draw(top, x, y);
    const Canvas merged = under.Crop(x, y, w, h);
    c.Draw(merged, x, y);
}

}  // namespace assetgen
