// framework/data.h: the framework's data-path rule, which turns the bare asset names the game uses into
// framework paths of the data folder. The host maps those to files (host/files.cpp).
#pragma once

#include "runtime/vx_string.h"

// A path with a scheme or drive ("korvex://data/x.png", "C:/x.png"), a path from the working directory
// ("./x") or an absolute one ("/x") is kept; any other name becomes "korvex://data/" + name.
String vx_data_FixDataPath(String path);
// True when the data file `name` (a bare asset name) can be opened for reading.
bool vx_data_FileExists(String name);
// The data folder as a file-system path, for telling the player where the game looked.
String vx_data_FolderPath();
