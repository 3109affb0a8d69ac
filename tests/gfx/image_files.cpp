// tests/gfx/image_files.cpp: writes test images with stb_image_write under names of this process, and
// removes them when the process ends.
#include "tests/gfx/image_files.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/temp_folder.h"

namespace {

// Removes every file the process wrote when it ends.
struct WrittenFiles {
    std::vector<std::string> paths;
    ~WrittenFiles() {
        for (const std::string& p : paths) std::remove(p.c_str());
    }
};
WrittenFiles g_written;

}  // namespace

std::string TestPath(const std::string& name) {
    const std::string path = zwtest::ScratchPath("zw_gfx", name);
    g_written.paths.push_back(path);
    return path;
}

std::string WritePng(const std::string& name, int w, int h, int channels,
                     const std::vector<unsigned char>& pixels) {
    const std::string path = TestPath(name);
    EXPECT_NE(stbi_write_png(path.c_str(), w, h, channels, pixels.data(), w * channels), 0) << path;
    return path;
}

std::string WriteBytes(const std::string& name, const std::vector<unsigned char>& bytes) {
    const std::string path = TestPath(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
