// tests/host/window_icon_test.cpp: the window icon's pictures as the host reads them from the data folder:
// every size in order, grey and RGB pictures widened to RGBA, and a picture that is missing, damaged or of
// the wrong size left out instead of failing the window or reaching the window system half-read.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/vx_game.h"
#include "host/window_icon.h"
#include "tests/temp_folder.h"

namespace {

// The data folder's icon pictures come from a scratch folder of this test instead.
class ScratchIconHost : public VxGame {
  public:
    String PathToFilePath(String path) override {
        const std::string name = path.ToUtf8();
        const std::string prefix = "korvex://data/icon/";
        if (name.compare(0, prefix.size(), prefix) != 0) return String();
        return String(zwtest::ScratchPath("zw_icon", name.substr(prefix.size())).c_str());
    }
};

// One file of the scratch folder: a PNG (size × size pixels of `channels`, every byte `value`), or other
// bytes, or nothing.
struct IconFile {
    enum Kind { kPng, kNotPng, kMissing } kind;
    int size = 0, channels = 0;
    unsigned char value = 0;
};

void WriteIconFiles(const std::map<int, IconFile>& files) {
    for (int size : kWindowIconSizes) {
        const std::string path = zwtest::ScratchPath("zw_icon", std::to_string(size) + ".png");
        std::remove(path.c_str());
        const auto file = files.find(size);
        if (file == files.end() || file->second.kind == IconFile::kMissing) continue;
        const IconFile& f = file->second;
        if (f.kind == IconFile::kNotPng) {
            std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n but the rest is not a picture";
            continue;
        }
        const std::vector<unsigned char> pixels(static_cast<size_t>(f.size) * f.size * f.channels, f.value);
        ASSERT_NE(
            stbi_write_png(path.c_str(), f.size, f.size, f.channels, pixels.data(), f.size * f.channels), 0);
    }
}

struct Expected {
    int size;
    unsigned char rgba[4];  // every pixel
};

struct IconCase {
    const char* name;
    std::map<int, IconFile> files;
    std::vector<Expected> want;
};

TEST(WindowIcon, ReadsEverySizeInOrderAndLeavesOutWhatItCannotUse) {
    const IconCase cases[] = {
        {"all four, as the generator writes them",
         {{16, {IconFile::kPng, 16, 4, 200}},
          {32, {IconFile::kPng, 32, 4, 90}},
          {48, {IconFile::kPng, 48, 4, 255}},
          {64, {IconFile::kPng, 64, 4, 7}}},
         {{16, {200, 200, 200, 200}},
          {32, {90, 90, 90, 90}},
          {48, {255, 255, 255, 255}},
          {64, {7, 7, 7, 7}}}},
        {"grey, grey and alpha, and RGB widened to RGBA",
         {{16, {IconFile::kPng, 16, 1, 40}},
          {32, {IconFile::kPng, 32, 2, 60}},
          {48, {IconFile::kPng, 48, 3, 80}}},
         {{16, {40, 40, 40, 255}}, {32, {60, 60, 60, 60}}, {48, {80, 80, 80, 255}}}},
        {"missing, damaged and wrong-sized pictures left out",
         {{16, {IconFile::kMissing}},
          {32, {IconFile::kNotPng}},
          {48, {IconFile::kPng, 64, 4, 1}},
          {64, {IconFile::kPng, 64, 4, 9}}},
         {{64, {9, 9, 9, 9}}}},
        {"no pictures at all", {}, {}},
    };
    ScratchIconHost host;
    for (const IconCase& c : cases) {
        WriteIconFiles(c.files);
        const std::vector<WindowIconPicture> pictures = LoadWindowIcon(host);
        ASSERT_EQ(pictures.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < pictures.size(); ++i) {
            const WindowIconPicture& p = pictures[i];
            ASSERT_EQ(p.size, c.want[i].size) << c.name;
            ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.size) * p.size * 4) << c.name;
            const std::vector<unsigned char> pixel(p.rgba.end() - 4, p.rgba.end());
            EXPECT_EQ(pixel, std::vector<unsigned char>(c.want[i].rgba, c.want[i].rgba + 4))
                << c.name << ", size " << p.size;
        }
    }
    WriteIconFiles({});
}

}  // namespace
