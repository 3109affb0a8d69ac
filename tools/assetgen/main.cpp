// tools/assetgen/main.cpp: command line of the asset generator.
// Usage: zw_assetgen <data folder> [contact sheet .png]: writes the folder, then the contact sheet;
//        zw_assetgen --icon <pixels> <file .png>: writes the desktop icon at one size;
//        zw_assetgen --ico <file .ico>: writes the Windows program's icon at all its sizes.
// Not here: everything it writes (assetgen.cpp, art_icon.cpp, ico_writer.cpp).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/ico_writer.h"

namespace {

int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s <data folder> [contact-sheet.png]\n       %s --icon <pixels> <icon.png>\n"
                 "       %s --ico <icon.ico>\n",
                 program, program, program);
    return 2;
}

// The whole argument as a decimal number, or 0.
int PixelsFrom(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > assetgen::kMaxIconSize) return 0;
    return static_cast<int>(value);
}

int WriteIcon(const char* pixels, const char* path) {
    const assetgen::Canvas icon = assetgen::PaintAppIcon(PixelsFrom(pixels));
    if (icon.width() == 0) {
        std::fprintf(stderr, "assetgen: the icon size must be %d to %d pixels, not \"%s\"\n",
                     assetgen::kMinIconSize, assetgen::kMaxIconSize, pixels);
        return 2;
    }
    if (!icon.WritePng(path)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int WriteIco(const char* path) {
    std::vector<assetgen::Canvas> pictures;
    for (int size : assetgen::kWindowsIconSizes) pictures.push_back(assetgen::PaintAppIcon(size));
    const std::vector<uint8_t> ico = assetgen::EncodeIco(pictures);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    if (ico.empty() || !out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--icon") == 0)
        return argc == 4 ? WriteIcon(argv[2], argv[3]) : Usage(argv[0]);
    if (argc >= 2 && std::strcmp(argv[1], "--ico") == 0)
        return argc == 3 ? WriteIco(argv[2]) : Usage(argv[0]);
    if (argc < 2 || argc > 3) return Usage(argv[0]);
    if (assetgen::GenerateAll(argv[1]).empty()) return 1;
    if (argc == 3 && !assetgen::ContactSheet().WritePng(argv[2])) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
