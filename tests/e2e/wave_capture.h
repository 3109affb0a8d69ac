// tests/e2e/wave_capture.h: hears what a program under test plays. OpenAL Soft's wave backend, chosen by
// a configuration file named in ALSOFT_CONF, writes everything the device mixes to a WAV file in real
// time; its header is completed only when the device closes, so the reader takes every sample after the
// data chunk's header, however the program ended.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

constexpr int kCaptureHertz = 22050;

// The configuration file that sends a program's sound to `wavFile`, and the environment that selects it:
// the backend is named in the environment too, since the test command chooses the null backend there for
// every other program, and the environment wins over the file.
inline std::vector<std::pair<std::string, std::string>> WaveCaptureEnvironment(const std::string& folder,
                                                                               const std::string& wavFile) {
    const std::string conf = folder + "/alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = "
                        << kCaptureHertz << "\n[wave]\nfile = " << wavFile << "\n";
    return {{"ALSOFT_CONF", conf}, {"ALSOFT_DRIVERS", "wave"}};
}

// Mono 16-bit samples of a capture, empty when there is none yet.
inline std::vector<std::int16_t> CapturedSamples(const std::string& wavFile) {
    std::ifstream in(wavFile, std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string tag(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 4);
        const std::uint32_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                                   static_cast<std::uint32_t>(file[at + 7]) << 24;
        if (tag == "data") {
            for (std::size_t i = at + 8; i + 1 < file.size(); i += 2)
                samples.push_back(static_cast<std::int16_t>(file[i] | file[i + 1] << 8));
            break;
        }
        at += 8 + size;
    }
    return samples;
}

// Root-mean-square level (0..32767) of the samples from `fromSeconds` for `seconds`.
inline double Loudness(const std::vector<std::int16_t>& samples, double fromSeconds, double seconds) {
    const std::size_t from = static_cast<std::size_t>(fromSeconds * kCaptureHertz);
    const std::size_t to = std::min(samples.size(), from + static_cast<std::size_t>(seconds * kCaptureHertz));
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace e2e
