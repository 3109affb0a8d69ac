// tools/assetgen/assetgen.h: the generator's entry points: write the whole data folder, and
// compose the contact sheet that shows every picture at its base level.
// Not here: the art (art_*.cpp), the sounds (sfx.cpp, music.cpp), the file formats.
// Invariant: the output depends on nothing but this program's code: same bytes on every run.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

constexpr float kMusicQuality = 0.3f;

// Writes every file of the data folder under `dataDir` (created if needed). Returns the relative
// paths written, or an empty list after reporting a failure on standard error.
std::vector<std::string> GenerateAll(const std::string& dataDir);

// Every sheet at level 1 with its name, on one labelled picture.
Canvas ContactSheet();

}  // namespace assetgen
