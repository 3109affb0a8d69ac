// framework/data.cpp: the data-path rule for asset names, and the data folder as the host finds it.
#include "framework/data.h"

#include <cstdio>

#include "host/vx_game.h"

namespace {

const String kDataScheme("korvex://data/");

}  // namespace

String vx_data_FixDataPath(String path) {
    // A scheme or a drive shows as ":/" whose "/" is the first slash in the path.
    const int colon = path.Find(":/");
    if (colon != -1 && path.Find("/") == colon + 1) return path;
    if (path.Length() > 0 && path[0] == '/') return path;
    if (path.Length() > 1 && path[0] == '.' && path[1] == '/') return path;
    return kDataScheme + path;
}

bool vx_data_FileExists(String name) {
    std::FILE* file = VxGame::_game->OpenFile(vx_data_FixDataPath(name), String("rb"));
    if (!file) return false;
    std::fclose(file);
    return true;
}

String vx_data_FolderPath() {
    return VxGame::_game->PathToFilePath(kDataScheme);
}
