// tools/assetgen/sheets.h: the image sheets the game loads (name, nominal frame size, frame count),
// the three resolution levels and how frames are laid out in a file.
// Not here: what the frames show (art_*.cpp, font_sheets.cpp).
// Invariant: a sheet is a grid of exactly `frames` cells, read left to right and then row by row,
// which is how the framework cuts frames out of a surface.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct SheetSpec {
    const char* name;  // file name without level suffix and ".png"
    int frameW, frameH;  // nominal frame size (level 1)
    int frames;
};

// Paints frame `index` of a sheet into `frame`, which is frameW × frameH times `level` pixels.
using FramePainter = void (*)(Canvas& frame, int index, int level);

struct SheetArt {
    SheetSpec spec;
    bool pixelArt;  // drawn once at level 1 and enlarged by whole pixels for the larger levels
    FramePainter paint;
};

constexpr int kLevels[] = {1, 2, 4};
static_assert(sizeof(kLevels) / sizeof(kLevels[0]) == 3, "base, -hd and -hd2");

// "gfx" + "-hd" + ".png" and so on.
std::string SheetFileName(const char* name, int level);
// Columns of the grid: the smallest divisor of `frames` not below its square root, so that the
// file is close to square and has no unused cells.
int SheetColumns(int frames);

// Every sheet with its painter, in the loader's order of slots.
const SheetArt* AllSheets(int* count);

// Paints a whole sheet at one level.
Canvas PaintSheet(const SheetArt& art, int level);

}  // namespace assetgen
