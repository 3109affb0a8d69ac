// tests/audio/test_sounds.cpp: encoding of the test WAV files and tones.
#include "tests/audio/test_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tests/temp_folder.h"

namespace zwtest {

namespace {

constexpr double kPi = 3.14159265358979323846;

void PutUnsigned(Bytes* out, std::uint32_t value, int bytes) {
    // Writes the low byte first (little-endian), as RIFF requires: 0x0102 in 2 bytes gives 02 01.
    for (int i = 0; i < bytes; ++i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutTag(Bytes* out, const std::string& tag) {
    // The tag's characters go in as they are, with no terminator and no padding to four bytes.
    out->insert(out->end(), tag.begin(), tag.end());
}

void PutChunk(Bytes* out, const Chunk& chunk) {
    PutTag(out, chunk.tag);
    // A set statedSize replaces the real length, so a test can write a size that disagrees with
    // the payload; the payload follows with no pad byte, even when its size is odd.
    PutUnsigned(out, chunk.statedSize.value_or(static_cast<std::uint32_t>(chunk.payload.size())), 4);
    out->insert(out->end(), chunk.payload.begin(), chunk.payload.end());
}

}  // namespace

Bytes WavFile::Pattern(std::size_t count) {
    Bytes out(count);
    // Wraps modulo 256: 3, 10, 17, … so every byte's position can be told from its value.
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return out;
}

Bytes WavFile::Encode() const {
    Bytes format;
    // For 2 channels of 16 bits a frame is 4 bytes, so the byte rate is 22050 * 4 = 88200.
    const std::uint32_t frameBytes = channels * (bits / 8);
    PutUnsigned(&format, formatTag, 2);
    PutUnsigned(&format, channels, 2);
    PutUnsigned(&format, hertz, 4);
    PutUnsigned(&format, hertz * frameBytes, 4);
    PutUnsigned(&format, frameBytes, 2);
    PutUnsigned(&format, bits, 2);
    // Truncates when formatSize is below 16 and adds zero bytes when it is above: formatSize 18
    // appends two zero bytes.
    format.resize(formatSize, 0);

    Bytes body;
    PutTag(&body, "WAVE");
    for (const Chunk& c : beforeFormat) PutChunk(&body, c);
    PutChunk(&body, Chunk{"fmt ", format, statedFormatSize});
    for (const Chunk& c : beforeData) PutChunk(&body, c);
    PutChunk(&body, data);

    Bytes out;
    PutTag(&out, "RIFF");
    // The RIFF size counts everything after its own field, starting at "WAVE"; it is taken before
    // the cut, so a truncated file still states the full size.
    PutUnsigned(&out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    // std::min keeps a cut larger than the file from underflowing; the file then comes out empty.
    out.resize(out.size() - std::min(cut, out.size()));
    return out;
}

Bytes Tone(int frames, int channels, int hertz, double frequency, double amplitude) {
    constexpr double kFadeSeconds = 0.005;
    // At 22050 Hz the fade spans 110.25 frames.
    const double fadeFrames = kFadeSeconds * hertz;
    Bytes out;
    for (int i = 0; i < frames; ++i) {
        // edge is 0 on the first and last frame and reaches 1 after the fade: frame 55 at 22050 Hz
        // gives about 0.5.
        const double edge = std::min({1.0, i / fadeFrames, (frames - 1 - i) / fadeFrames});
        const double v = amplitude * edge * std::sin(2 * kPi * frequency * i / hertz);
        // Casting to uint16 keeps the two's-complement bits of a negative sample, so -1 becomes
        // 0xFFFF, written as FF FF.
        for (int c = 0; c < channels; ++c) PutUnsigned(&out, static_cast<std::uint16_t>(std::lround(v)), 2);
    }
    return out;
}

std::string WriteScratchFile(const std::string& name, const Bytes& bytes) {
    const std::string path = ScratchPath("zw_audio", name);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

}  // namespace zwtest
