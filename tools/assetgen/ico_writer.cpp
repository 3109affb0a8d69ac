// tools/assetgen/ico_writer.cpp: writes the .ico container: a directory of entries, then each picture as a
// bottom-up BGRA bitmap with a one-bit mask, or as PNG for the largest size.
// Not here: painting the pictures (art_icon.cpp) or compiling them into the program (the resource script).
// Invariant: every number in the file is little-endian, as Windows reads it.
#include "tools/assetgen/ico_writer.h"

namespace assetgen {
namespace {

constexpr int kDirectorySize = 6, kEntrySize = 16, kBitmapHeaderSize = 40;
constexpr int kLargest = 256;  // stored as PNG; its width and height are written as 0 in the directory
constexpr uint16_t kTypeIcon = 1, kBitsPerPixel = 32;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A bitmap image as in an icon resource: the header gives twice the height, for the colour rows and the mask
// rows that follow them, both from the bottom row up. A set mask bit marks a fully clear pixel, for the
// programs that draw icons without their alpha.
std::vector<uint8_t> BitmapImage(const Canvas& picture) {
    const int width = picture.width(), height = picture.height();
    const int maskRowBytes = (width + 31) / 32 * 4;
    const std::vector<uint8_t> rgba = picture.ToRgba8();
    std::vector<uint8_t> out;
    Put32(out, kBitmapHeaderSize);
    Put32(out, width);
    Put32(out, 2 * height);
    Put16(out, 1);  // planes
    Put16(out, kBitsPerPixel);
    Put32(out, 0);  // no compression
    Put32(out, static_cast<uint32_t>((width * 4 + maskRowBytes) * height));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette: unused
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRowBytes, 0);
        for (int x = 0; x < width; ++x)
            if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeIco(const std::vector<Canvas>& pictures) {
    std::vector<std::vector<uint8_t>> images;
    for (const Canvas& picture : pictures) {
        const int size = picture.width();
        if (size < 1 || size > kLargest || picture.height() != size) return {};
        images.push_back(size == kLargest ? picture.ToPng() : BitmapImage(picture));
        if (images.back().empty()) return {};
    }
    std::vector<uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, kTypeIcon);
    Put16(out, static_cast<uint32_t>(images.size()));
    size_t offset = kDirectorySize + kEntrySize * images.size();
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = pictures[i].width();
        out.push_back(static_cast<uint8_t>(size % kLargest));  // width
        out.push_back(static_cast<uint8_t>(size % kLargest));  // height
        out.push_back(0);                                      // no palette
        out.push_back(0);                                      // reserved
        Put16(out, 1);                                         // planes
        Put16(out, kBitsPerPixel);
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, static_cast<uint32_t>(offset));
        offset += images[i].size();
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace assetgen
