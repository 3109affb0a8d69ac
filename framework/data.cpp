// framework/data.cpp: the data-path rule for asset names.
#include "framework/data.h"

String vx_data_FixDataPath(String path) {
    // A scheme or a drive shows as ":/" whose "/" is the first slash in the path.
    const int colon = path.Find(":/");
    if (colon != -1 && path.Find("/") == colon + 1) return path;
    if (path.Length() > 0 && path[0] == '/') return path;
    if (path.Length() > 1 && path[0] == '.' && path[1] == '/') return path;
    return String("korvex://data/") + path;
}
