// tools/assetgen/ico_writer.h: the Windows icon file (.ico) that the Windows program's resources carry.
// Owns the file's layout only; the pictures come from art_icon.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// One .ico holding every picture (square, 1 to 256 pixels a side), in the given order: pictures below 256
// as 32-bit bitmaps with their transparency mask, the 256-pixel one as PNG, as Windows' own icons are
// stored. Empty if a picture does not fit the format.
std::vector<uint8_t> EncodeIco(const std::vector<Canvas>& pictures);

}  // namespace assetgen
