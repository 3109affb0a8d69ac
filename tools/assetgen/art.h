// tools/assetgen/art.h: the frame painters of every sheet, one function per sheet.
// Each paints frame `index` into a canvas of the sheet's frame size times `level`.
// Not here: the sheet table and file layout (sheets.cpp).
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen {

// Pixel art (called with level 1 only).
void PaintGfx(Canvas& frame, int index, int level);             // art_sprites.cpp
void PaintParticle(Canvas& frame, int index, int level);        // art_sprites.cpp
void PaintShadowFontCell(Canvas& frame, int index, int level);  // font_sheets.cpp

// Anti-aliased art, painted at every level.
void PaintCloud(Canvas& frame, int index, int level);      // art_scenery.cpp
void PaintMenu(Canvas& frame, int index, int level);       // art_scenery.cpp
void PaintCircle(Canvas& frame, int index, int level);     // art_scenery.cpp
void PaintLight(Canvas& frame, int index, int level);      // art_scenery.cpp
void PaintIcon(Canvas& frame, int index, int level);       // art_ui.cpp
void PaintButton(Canvas& frame, int index, int level);     // art_ui.cpp
void PaintDpad(Canvas& frame, int index, int level);       // art_ui.cpp
void PaintBadge(Canvas& frame, int index, int level);      // art_ui.cpp
void PaintMakerLogo(Canvas& frame, int index, int level);  // art_logos.cpp
void PaintTitleLogo(Canvas& frame, int index, int level);  // art_logos.cpp

// The framework's default font: 96 cells side by side, each with a transparent one-pixel column
// on the left and the right.
constexpr int kTeskCellW = 10;
constexpr int kTeskCellH = 14;
Canvas PaintTeskFont();  // font_sheets.cpp

// The desktop icon, size × size pixels: the player on grass blocks against the sky, on a rounded tile.
// Sizes outside kMinIconSize..kMaxIconSize give an empty canvas. From kPixelArtIconSize up the sprites
// keep whole pixels; below it they are shrunk to fit.
constexpr int kMinIconSize = 16;
constexpr int kPixelArtIconSize = 24;
constexpr int kMaxIconSize = 1024;
Canvas PaintAppIcon(int size);  // art_icon.cpp

// The window's icon in the data folder, data/icon/<N>.png: the sizes a taskbar, a title bar and a window
// switcher show. The host reads the same names (host/window_icon.h).
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};
// The sizes of the Windows program's icon (.ico): those the shell and the taskbar ask for at every
// display scale, from the list views' 16 to the large tiles' 256.
constexpr int kWindowsIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

}  // namespace assetgen
