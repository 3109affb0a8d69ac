// tests/temp_folder.h: scratch file names for tests, in the system's temporary folder and private to
// this process (ctest runs test programs side by side). Separators are forward slashes on every system,
// since framework paths only know "/".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace zwtest {

inline std::string ScratchPath(const std::string& prefix, const std::string& name) {
    std::string path = ::testing::TempDir() + prefix + "_" + std::to_string(getpid()) + "_" + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

}  // namespace zwtest
