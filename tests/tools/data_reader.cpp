// tests/tools/data_reader.cpp: the decoding helpers of data_reader.h.
// Not here: expectations about the data (data_files_test.cpp).
#include "tests/tools/data_reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stb_image.h"
#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace zwtest {

// Returns a default Image, whose width is 0 so ok() is false, when the file cannot be opened or
// stb_image cannot decode it. Otherwise channels keeps the file's own channel count while rgba is
// always expanded to four bytes per pixel.
Image LoadImage(const std::string& path) {
    Image img;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return img;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_file(f, &w, &h, &n, 0);
    std::fclose(f);
    if (!px) return img;
    img.width = w, img.height = h, img.channels = n;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const unsigned char* s = px + i * n;
        uint8_t* d = &img.rgba[i * 4];
        d[0] = s[0];
        // Channel counts map as follows: 1 is grey; 2 is grey plus alpha; 3 is RGB with alpha 255;
        // 4 is copied as is. For example, n = 2 with the pixel {80, 200} becomes {80, 80, 80,
        // 200}.
        d[1] = n >= 3 ? s[1] : s[0];
        d[2] = n >= 3 ? s[2] : s[0];
        d[3] = n == 4 ? s[3] : n == 2 ? s[1] : 255;
    }
    stbi_image_free(px);
    return img;
}

// Frames are placed left to right and wrap to the next row of height fh. For a 50×40 surface with
// 20×20 frames and count 5, the frames land at (0,0), (20,0), (0,20) and (20,20). The fifth would
// start at y 40, so the function returns false with those four already in out. A count of 0
// returns true with out empty.
bool CutFrames(int surfaceW, int surfaceH, int fw, int fh, int count, std::vector<Rect>* out) {
    out->clear();
    int cx = 0, cy = 0;
    for (int i = 0; i < count; ++i) {
        if (cx + fw > surfaceW) {
            cy += fh;
            if (fw > surfaceW) return false;
            cx = 0;
        }
        if (cy + fh > surfaceH) return false;
        out->push_back({cx, cy, fw, fh});
        cx += fw;
    }
    return true;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    unsigned char buf[65536];
    // Reads in 64 KiB chunks until fread returns 0; an unopenable file yields an empty vector.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

namespace {
// Values are little-endian. The top byte is widened before the shift by 24 so the result is built
// in uint32_t.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
bool Tag(const std::vector<uint8_t>& b, size_t at, const char* t) { return std::memcmp(&b[at], t, 4) == 0; }
}  // namespace

Wav ParseWavStrict(const std::vector<uint8_t>& b) {
    Wav w;
    // This size check comes first so that every fixed offset read below byte 44 exists.
    if (b.size() < 44) return w.error = "shorter than the 44-byte header", w;
    if (!Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return w.error = "not RIFF/WAVE", w;
    if (U32(b, 4) != b.size() - 8) return w.error = "RIFF size does not match the file", w;
    if (!Tag(b, 12, "fmt ") || U32(b, 16) != 16) return w.error = "fmt chunk missing or not 16 bytes", w;
    if (U16(b, 20) != 1) return w.error = "not PCM", w;
    w.channels = U16(b, 22);
    w.rate = static_cast<int>(U32(b, 24));
    const int bits = U16(b, 34);
    if (bits != 16) return w.error = "not 16-bit", w;
    if (w.channels < 1 || w.channels > 2) return w.error = "bad channel count", w;
    // For stereo at 44100 Hz, this requires a block align of 4 and a byte rate of 176400.
    if (U16(b, 32) != w.channels * 2 || U32(b, 28) != static_cast<uint32_t>(w.rate * w.channels * 2))
        return w.error = "block align or byte rate inconsistent", w;
    if (!Tag(b, 36, "data")) return w.error = "data chunk does not follow fmt", w;
    const uint32_t bytes = U32(b, 40);
    // For stereo, 10 data bytes fail here because 10 % 4 = 2.
    if (bytes != b.size() - 44 || bytes % (2u * w.channels) != 0) return w.error = "data size does not match", w;
    w.samples.resize(bytes / 2);
    for (size_t i = 0; i < w.samples.size(); ++i) w.samples[i] = static_cast<int16_t>(U16(b, 44 + i * 2));
    return w;
}

Pcm DecodeOgg(const std::vector<uint8_t>& bytes) {
    Pcm p;
    short* out = nullptr;
    int channels = 0, rate = 0;
    // The return value counts frames per channel, and out is malloc'd and interleaved. So the
    // buffer holds frames × channels shorts and is released with free.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &out);
    if (frames <= 0 || !out) return p;
    p.channels = channels, p.rate = rate;
    p.samples.assign(out, out + static_cast<size_t>(frames) * channels);
    std::free(out);
    return p;
}

}  // namespace zwtest
