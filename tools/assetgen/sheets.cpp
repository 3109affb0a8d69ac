// tools/assetgen/sheets.cpp: the table of sheets and the assembly of frames into sheet files.
// Not here: the frame painters themselves (art_*.cpp, font_sheets.cpp, declared in art.h).
#include "tools/assetgen/sheets.h"

#include <cmath>

#include "tools/assetgen/art.h"

namespace assetgen {
namespace {

// Three sheets (gfx, fonts/shadow_font and parts) are pixel art, painted at level 1 and enlarged
// by whole pixels for the larger levels.
constexpr SheetArt kSheets[] = {
    {{"gfx", 20, 20, 36}, true, PaintGfx},
    {{"clouds", 64, 32, 8}, false, PaintCloud},
    {{"BadgesA", 64, 64, 64}, false, PaintBadge},
    {{"common/circle", 256, 256, 4}, false, PaintCircle},
    {{"common/light", 32, 32, 4}, false, PaintLight},
    {{"fonts/shadow_font", 16, 16, 128}, true, PaintShadowFontCell},
    {{"common/MakerLogo", 256, 256, 1}, false, PaintMakerLogo},
    {{"common/dpad", 32, 32, 16}, false, PaintDpad},
    {{"common/Buttons", 64, 64, 16}, false, PaintButton},
    {{"parts", 8, 8, 256}, true, PaintParticle},
    {{"common/icons", 32, 32, 16}, false, PaintIcon},
    {{"logo", 256, 128, 1}, false, PaintTitleLogo},
    {{"menu", 256, 256, 4}, false, PaintMenu},
};
static_assert(sizeof(kSheets) / sizeof(kSheets[0]) == 13, "one entry per sheet of the loader");

}  // namespace

// Any level other than 2 or 4 gets no suffix: ("gfx", 1) gives "gfx.png" and ("gfx", 4) gives
// "gfx-hd2.png".
std::string SheetFileName(const char* name, int level) {
    std::string out = name;
    if (level == 2) out += "-hd";
    if (level == 4) out += "-hd2";
    return out + ".png";
}

int SheetColumns(int frames) {
    // Starts at the rounded-up square root and climbs to the first divisor: 36 frames give 6
    // columns, 8 frames give 4 because 3 does not divide 8, and 128 frames give 16 columns by 8
    // rows.
    int c = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(frames))));
    while (frames % c != 0) ++c;
    return c;
}

const SheetArt* AllSheets(int* count) {
    *count = static_cast<int>(sizeof(kSheets) / sizeof(kSheets[0]));
    return kSheets;
}

Canvas PaintSheet(const SheetArt& art, int level) {
    const SheetSpec& s = art.spec;
    const int cols = SheetColumns(s.frames), rows = s.frames / cols;
    // Pixel-art frames are painted at level 1 and only the finished sheet is enlarged, so every
    // frame stays on whole pixels; the other sheets paint each frame directly at the target level.
    const int paintLevel = art.pixelArt ? 1 : level;
    Canvas sheet(cols * s.frameW * paintLevel, rows * s.frameH * paintLevel);
    for (int i = 0; i < s.frames; ++i) {
        Canvas frame(s.frameW * paintLevel, s.frameH * paintLevel);
        art.paint(frame, i, paintLevel);
        // Frame i lands at column i % cols and row i / cols; clouds at level 2 makes a 512 by 128
        // sheet of 4 by 2 frames.
        sheet.Draw(frame, (i % cols) * s.frameW * paintLevel, (i / cols) * s.frameH * paintLevel);
    }
    return art.pixelArt && level > 1 ? sheet.Enlarged(level) : sheet;
}

}  // namespace assetgen
