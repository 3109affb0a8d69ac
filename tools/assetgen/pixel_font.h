// tools/assetgen/pixel_font.h: the game's hand-drawn pixel alphabet (codes 32..127) and text drawing
// with it, used by both font sheets and by the contact sheet's labels.
// Not here: the font sheets' cell layout and button pictures (font_sheets.cpp).
// Invariant: glyph widths follow the text renderer's kerning table (advance 7 plus k(c)), so
// a glyph and its one-pixel shadow always end before the next glyph begins.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr int kGlyphRows = 9;       // 7 rows above and on the baseline, 2 rows of descender
constexpr int kGlyphAdvance = 7;    // the text renderer's advance A

struct Glyph {
    int width = 0;                  // ink columns (0 for a space)
    const char* rows[kGlyphRows] = {};  // '#' ink, anything else empty; missing rows are empty
};

// The glyph for character code 32..127; other codes give an empty glyph.
const Glyph& GlyphFor(int code);
bool GlyphInk(const Glyph& g, int col, int row);
// The renderer's kerning k(c) for character code `code`.
int KerningFor(int code);

// Draws one glyph with its top-left ink corner at (x, y), `pixel` device pixels per font pixel,
// with a one-font-pixel drop shadow to the lower right when shadow.a > 0.
void DrawGlyph(Canvas& c, int x, int y, int code, Rgba ink, Rgba shadow, int pixel = 1);
// Draws ASCII text the way the game spaces it (advance 7 + kerning), top-left at (x, y).
void DrawText(Canvas& c, int x, int y, const std::string& text, Rgba ink, Rgba shadow, int pixel = 1);
int TextWidth(const std::string& text, int pixel = 1);

}  // namespace assetgen

#include <vector>

#include "tools/assetgen/shapes.h"

namespace assetgen {

// A glyph as strokes between the centres of neighbouring ink pixels (in pixel units, centres at
// col + 0.5, row + 0.5), so that large display lettering can be drawn with round pens.
struct Stroke {
    Vec2 a, b;
};
std::vector<Stroke> GlyphStrokes(int code);

}  // namespace assetgen
