// tools/assetgen/font_sheets.cpp: the two font files: the game's 16 × 16 cell font with its pad and
// keyboard button pictures, and the framework's default font strip.
// Not here: the glyph bitmaps (pixel_font.cpp).
// Invariant: cell n of the game font shows character code n + 32, centred on the cell's centre
// (the game draws glyphs by their centre); cells 96..111 are pad pictures, 112..127 keyboard keys.
#include <cstdio>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_art.h"
#include "tools/assetgen/pixel_font.h"

namespace assetgen {
namespace {

// Ink of a glyph starts 3 px left of the cell's centre and 4 px above it, so a 5 px glyph and its
// shadow straddle the centre and a 10 px line is centred on it.
constexpr int kGlyphLeft = 5;
constexpr int kGlyphTop = 4;
// Button pictures: 9 × 9 pixels starting at the glyph's left edge, one row above the capitals.
constexpr int kButtonLeft = 5;
constexpr int kButtonTop = 3;

constexpr Rgba kInk = pal::kWhite;
constexpr Rgba kDim = Hex(0xffffff, 0.45f);

// [SECTION] Pad pictures
// Four face buttons in a diamond; `active` (0 bottom, 1 right, 2 left, 3 top) is filled.
void FaceButtons(Canvas& c, int active) {
    const int cx = kButtonLeft + 4, cy = kButtonTop + 4;
    const int spots[4][2] = {{0, 3}, {3, 0}, {-3, 0}, {0, -3}};
    for (int i = 0; i < 4; ++i) {
        const float x = cx + spots[i][0] + 0.5f, y = cy + spots[i][1] + 0.5f;
        if (i == active) PixelDisc(c, x, y, 1.6f, kInk);
        else PixelRing(c, x, y, 0.9f, 1.6f, kDim);
    }
}

void PressedButton(Canvas& c) {
    // Pressed: filled and one pixel lower than the face buttons' diamond.
    PixelDisc(c, kButtonLeft + 4.5f, kButtonTop + 5.0f, 4.2f, kInk);
}

// A shoulder bumper, rounded on its outer corner (left or right); pressed bumpers are filled and
// sit one pixel lower.
void Bumper(Canvas& c, bool left, bool pressed) {
    static const char* const kOpen[] = {"...#######", ".##......#", "#........#", "#........#", "##########"};
    static const char* const kFilled[] = {"...#######", ".#########", "##########", "##########", "##########"};
    const char* const* rows = pressed ? kFilled : kOpen;
    const int x = kButtonLeft, y = kButtonTop + 2 + (pressed ? 1 : 0);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 10; ++i)
            if (rows[j][left ? i : 9 - i] == '#') c.Set(x + i, y + j, kInk);
    if (pressed) return;
    // A small L or R inside.
    if (left) PixelMap(c, x + 3, y + 2, {"#..", "###"}, {{'#', kInk}});
    else PixelMap(c, x + 4, y + 2, {"##.", "#.#"}, {{'#', kInk}});
}

// A small pill with a triangle pointing left (back) or right (start).
void Pill(Canvas& c, bool pointRight) {
    const int x = kButtonLeft, y = kButtonTop + 2;
    PixelMap(c, x, y, {".#######.", "#.......#", "#.......#", "#.......#", ".#######."}, {{'#', kInk}});
    if (pointRight) PixelMap(c, x + 3, y + 1, {"#..", "##.", "#.."}, {{'#', kInk}});
    else PixelMap(c, x + 4, y + 1, {"..#", ".##", "..#"}, {{'#', kInk}});
}

// A direction cross; `lit` 0 none, 1 up, 2 down, 3 left, 4 right.
void Cross(Canvas& c, int lit) {
    const int x = kButtonLeft, y = kButtonTop;
    PixelMap(c, x, y,
             {"...###...", "...#.#...", "...#.#...", "####.####", "#.......#", "####.####", "...#.#...",
              "...#.#...", "...###..."},
             {{'#', kInk}});
    const int arm[5][4] = {{0, 0, 0, 0}, {4, 1, 1, 3}, {4, 5, 1, 3}, {1, 4, 3, 1}, {5, 4, 3, 1}};
    if (lit > 0) PixelRect(c, x + arm[lit][0], y + arm[lit][1], arm[lit][2], arm[lit][3], kInk);
    if (lit == 0) c.Set(x + 4, y + 4, kDim);
}

void Stick(Canvas& c) {
    PixelRing(c, kButtonLeft + 4.5f, kButtonTop + 4.5f, 3.4f, 4.6f, kInk);
    PixelDisc(c, kButtonLeft + 4.5f, kButtonTop + 4.5f, 2.0f, kInk);
}

// [SECTION] Keyboard pictures
// A key cap 9 wide and 11 tall with a thick lower edge; the label is drawn inside by the caller.
void KeyCap(Canvas& c, bool pressed) {
    const int x = kButtonLeft, y = kButtonTop - 1 + (pressed ? 1 : 0);
    PixelMap(c, x, y,
             {".#######.", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#",
              "#.......#", "#.......#", "#########", ".#######."},
             {{'#', kInk}});
    if (pressed) PixelRect(c, x + 1, y + 1, 7, 8, kDim);
}

void KeyLetter(Canvas& c, char letter) {
    KeyCap(c, false);
    DrawGlyph(c, kButtonLeft + 2, kButtonTop, letter, kInk, Rgba{});
}

void KeyArrow(Canvas& c, int dir) {
    KeyCap(c, false);
    const int x = kButtonLeft + 2, y = kButtonTop + 1;
    switch (dir) {
        case 1: PixelMap(c, x, y, {"..#..", ".###.", "#.#.#", "..#..", "..#..", "..#.."}, {{'#', kInk}}); break;
        case 2: PixelMap(c, x, y, {"..#..", "..#..", "..#..", "#.#.#", ".###.", "..#.."}, {{'#', kInk}}); break;
        case 3: PixelMap(c, x, y + 1, {"..#..", ".#...", "#####", ".#...", "..#.."}, {{'#', kInk}}); break;
        default: PixelMap(c, x, y + 1, {"..#..", "...#.", "#####", "...#.", "..#.."}, {{'#', kInk}}); break;
    }
}

// Four tiny arrow keys: the keyboard's neutral direction.
void ArrowCluster(Canvas& c) {
    const int x = kButtonLeft, y = kButtonTop + 1;
    PixelMap(c, x, y,
             {"...###...", "...#.#...", "...###...", "###...###", "#.#####.#", "###...###"}, {{'#', kInk}});
    PixelMap(c, x + 3, y + 3, {"###", "#.#", "###"}, {{'#', kInk}});
}

void WideKey(Canvas& c) {
    PixelMap(c, kButtonLeft, kButtonTop + 3,
             {".#######.", "#.......#", "#.#####.#", "#.......#", "#########", ".#######."},
             {{'#', kInk}});
}

void EnterKey(Canvas& c) {
    PixelMap(c, kButtonLeft, kButtonTop,
             {"..#######", "..#.....#", "..#..#..#", "..#..#..#", "###..#..#", "#.#..#..#", "#..###..#",
              "#...#...#", "#.......#", "#########"},
             {{'#', kInk}});
}

void PaintButtonCell(Canvas& c, int index) {
    switch (index) {
        case 96: FaceButtons(c, 0); break;   // action 1: bottom face button
        case 97: FaceButtons(c, 1); break;   // action 2: right
        case 98: FaceButtons(c, 2); break;   // action 3: left
        case 99: FaceButtons(c, 3); break;   // action 4: top
        case 100: Bumper(c, true, false); break;
        case 101: Bumper(c, false, false); break;
        case 102: Pill(c, false); break;
        case 103: Pill(c, true); break;
        case 104: Cross(c, 0); break;
        case 105: Cross(c, 1); break;
        case 106: Cross(c, 2); break;
        case 107: Cross(c, 3); break;
        case 108: Cross(c, 4); break;
        case 109: PressedButton(c); break;
        case 110: Bumper(c, true, true); break;
        case 111: Stick(c); break;
        case 112: KeyLetter(c, 'J'); break;
        case 113: KeyLetter(c, 'K'); break;
        case 114: KeyLetter(c, 'L'); break;
        case 115: KeyLetter(c, 'I'); break;
        case 116: KeyLetter(c, 'U'); break;
        case 117: KeyLetter(c, 'O'); break;
        case 118: KeyLetter(c, 'Q'); break;
        case 119: KeyLetter(c, 'E'); break;
        case 120: ArrowCluster(c); break;
        case 121: KeyArrow(c, 1); break;
        case 122: KeyArrow(c, 2); break;
        case 123: KeyArrow(c, 3); break;
        case 124: KeyArrow(c, 4); break;
        case 125: KeyCap(c, true); break;
        case 126: WideKey(c); break;
        default: EnterKey(c); break;
    }
}

}  // namespace

void PaintShadowFontCell(Canvas& frame, int index, int) {
    if (index < 96) {
        DrawGlyph(frame, kGlyphLeft, kGlyphTop, index + 32, kInk, pal::kShadow);
        return;
    }
    PaintButtonCell(frame, index);
    DropShadow(frame, 0, 0, frame.width(), frame.height(), 1, 1, pal::kShadow);
}

Canvas PaintTeskFont() {
    Canvas strip(96 * kTeskCellW, kTeskCellH);
    for (int i = 0; i < 96; ++i) {
        const int code = i + 32;
        const int w = GlyphFor(code).width;
        // Centred in the 8 usable columns; the shadow takes one more column on the right.
        const int x = i * kTeskCellW + 1 + (7 - w) / 2;
        DrawGlyph(strip, x, 2, code, kInk, pal::kShadow);
    }
    return strip;
}

}  // namespace assetgen
