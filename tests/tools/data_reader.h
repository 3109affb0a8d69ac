// tests/tools/data_reader.h: reads data files the way the game does, for the data tests: images
// with stb_image's stbi_load_from_file, Ogg with stb_vorbis, WAV with a strict RIFF reader.
// Not here: any expectation about the files (data_files_test.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zwtest {

struct Image {
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> rgba;  // always expanded to 4 channels for easy checks
    bool ok() const { return width > 0; }
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Decodes like the game's host: stbi_load_from_file with no requested channel count.
Image LoadImage(const std::string& path);

// Frame rectangles cut the way the framework cuts a loaded surface: frames of fw × fh side by side,
// then row by row; false when a frame would leave the surface ("Image frame outside surface").
struct Rect {
    int x, y, w, h;
};
bool CutFrames(int surfaceW, int surfaceH, int fw, int fh, int count, std::vector<Rect>* out);

std::vector<uint8_t> ReadFile(const std::string& path);

// A 16-bit PCM WAV as a strict parser accepts it: the canonical 44-byte layout, nothing else.
struct Wav {
    std::string error;  // empty when the file is acceptable
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;
};
Wav ParseWavStrict(const std::vector<uint8_t>& bytes);

struct Pcm {
    int channels = 0, rate = 0;
    std::vector<int16_t> samples;  // interleaved
};
// Decodes a whole Ogg Vorbis file with stb_vorbis; channels 0 on failure.
Pcm DecodeOgg(const std::vector<uint8_t>& bytes);

}  // namespace zwtest
