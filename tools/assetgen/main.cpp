// tools/assetgen/main.cpp: command line of the asset generator.
// Usage: zw_assetgen <data folder> [contact sheet .png]. Writes the folder, then the contact sheet.
// Not here: everything it writes (assetgen.cpp).
#include <cstdio>

#include "tools/assetgen/assetgen.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <data folder> [contact-sheet.png]\n", argv[0]);
        return 2;
    }
    if (assetgen::GenerateAll(argv[1]).empty()) return 1;
    if (argc == 3 && !assetgen::ContactSheet().WritePng(argv[2])) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
