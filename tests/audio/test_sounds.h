// tests/audio/test_sounds.h: sound files written by the audio tests: a RIFF WAVE assembled field by
// field (so a test can damage any one field), tones of known length, and scratch files to hold them.
// Not here: anything about OpenAL (openal_config.h) or expectations about decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zwtest {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
    std::string tag;
    Bytes payload;
    std::optional<std::uint32_t> statedSize;  // written instead of the payload's size when set
};

// Defaults: a valid 16-bit stereo PCM file at 22050 Hz with 400 bytes of data.
struct WavFile {
    std::uint32_t formatTag = 1;
    std::uint32_t channels = 2;
    std::uint32_t hertz = 22050;
    std::uint32_t bits = 16;
    std::uint32_t formatSize = 16;  // bytes past the 16 plain ones are written as zeros
    std::optional<std::uint32_t> statedFormatSize;
    std::vector<Chunk> beforeFormat;  // chunks between "WAVE" and the format chunk
    std::vector<Chunk> beforeData;    // chunks between the format chunk and the data chunk
    Chunk data{"data", Pattern(400), std::nullopt};
    std::size_t cut = 0;  // bytes dropped from the end of the file

    static Bytes Pattern(std::size_t count);
    Bytes Encode() const;
};

// A sine of `frames` frames at `hertz` as 16-bit PCM, the same wave on every channel, with the first and
// last 5 ms faded so it starts and ends without a click.
Bytes Tone(int frames, int channels, int hertz, double frequency, double amplitude);

// Writes `bytes` to a file of this process in the scratch folder and returns its path.
std::string WriteScratchFile(const std::string& name, const Bytes& bytes);

}  // namespace zwtest
