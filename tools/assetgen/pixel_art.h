// tools/assetgen/pixel_art.h: helpers for pictures drawn pixel by pixel at the base level
// (font, sprites, particles): rectangles, discs, character maps, outlines and shadows.
// Not here: anti-aliased shapes (shapes.h). Pixel art reaches the larger levels only through
// Canvas::Enlarged, never by being redrawn.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "tools/assetgen/canvas.h"

namespace assetgen {

void PixelRect(Canvas& c, int x, int y, int w, int h, Rgba colour);
// Every pixel whose centre lies within radius r of (cx, cy).
void PixelDisc(Canvas& c, float cx, float cy, float r, Rgba colour);
// Every pixel whose centre lies between radii r0 and r1 of (cx, cy).
void PixelRing(Canvas& c, float cx, float cy, float r0, float r1, Rgba colour);
void PixelLine(Canvas& c, int x0, int y0, int x1, int y1, Rgba colour);

// Draws a character map: each row a string, each character looked up in `keys` ('.' and ' ' are
// left untouched). Returns nothing; unknown characters are skipped.
struct PixelKey {
    char ch;
    Rgba colour;
};
void PixelMap(Canvas& c, int x, int y, std::initializer_list<const char*> rows, const PixelKey* keys,
              size_t keyCount);
inline void PixelMap(Canvas& c, int x, int y, std::initializer_list<const char*> rows,
                     std::initializer_list<PixelKey> keys) {
    PixelMap(c, x, y, rows, keys.begin(), keys.size());
}

// Adds `colour` to every transparent pixel that touches an opaque one (4-neighbourhood, or 8 with
// diagonals), inside the rectangle (x, y, w, h).
void Outline(Canvas& c, int x, int y, int w, int h, Rgba colour, bool diagonals = false);
// A copy of the opaque pixels of the rectangle, shifted by (dx, dy) and painted `colour`, put
// underneath the picture.
void DropShadow(Canvas& c, int x, int y, int w, int h, int dx, int dy, Rgba colour);

}  // namespace assetgen
