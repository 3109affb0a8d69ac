// host/files.cpp: how the host turns framework paths into files: the "korvex://data/" scheme mapped to the
// data folder beside the executable, and opening a file by its framework path.
// The data-path rule that turns bare names into framework paths is the framework's (framework/data.cpp).
#include <cstdlib>

#include "host/platform.h"
#include "host/vx_game.h"
#include "runtime/debug.h"

namespace {

const String kDataScheme("korvex://data/");
const String kScheme("korvex:");

bool starts_with(const String& text, const String& prefix) {
    return text.Length() >= prefix.Length() && text.Slice(0, prefix.Length()) == prefix;
}

// The executable's folder with forward slashes and no trailing slash. Without any slash there is no folder
// to find the data in, and nothing sensible can follow.
String executable_folder() {
    const String path = platform::ExecutablePath().Replace("\\", "/");
    int cut = -1;
    for (int i = path.Length() - 1; i >= 0 && cut < 0; --i) {
        if (path[i] == '/') cut = i;
    }
    if (cut < 0) {
        dbg_print("Cannot find the executable's folder");
        std::abort();
    }
    return path.Slice(0, cut);
}

}  // namespace

String VxGame::PathToFilePath(String path) { return path; }

String VxGlfwGame::PathToFilePath(String path) {
    if (_appPath.Length() == 0) _appPath = executable_folder();
    if (starts_with(path, kDataScheme)) return _appPath + "/data/" + path.Slice(kDataScheme.Length());
    // Other korvex: locations have no place on this system: the empty path, which opens nothing.
    if (starts_with(path, kScheme)) return String();
    return path;
}

std::FILE* VxGame::OpenFile(String path, String mode) {
    const String file = PathToFilePath(path);
    if (file.Length() == 0) return nullptr;
    return platform::OpenFile(file, mode);
}
