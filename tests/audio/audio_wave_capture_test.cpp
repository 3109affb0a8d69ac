// tests/audio/audio_wave_capture_test.cpp: sound really comes out. OpenAL Soft's wave backend records
// what the device mixes to a WAV file in real time (its header is completed when the device closes);
// a known tone played through the device must appear there, audible and as long as the tone.
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/audio/test_device.h"

namespace {

constexpr int kOutputHertz = 44100;
constexpr double kToneSeconds = 0.5;

std::string CaptureConfig(const std::string& file) {
    return "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " +
           std::to_string(kOutputHertz) + "\n[wave]\nfile = " + file + "\n";
}

std::uint32_t Le(const zwtest::Bytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

struct Capture {
    int channels = 0, hertz = 0, bits = 0;
    std::uint32_t statedDataBytes = 0;
    std::vector<std::int16_t> samples;  // interleaved, everything after the data chunk's header
};

// Walks the recording's chunks; the backend writes an extensible format chunk.
Capture ReadCapture(const zwtest::Bytes& file) {
    Capture c;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::string tag(file.begin() + at, file.begin() + at + 4);
        const std::uint32_t size = Le(file, at + 4, 4);
        if (tag == "fmt ") {
            c.channels = static_cast<int>(Le(file, at + 10, 2));
            c.hertz = static_cast<int>(Le(file, at + 12, 4));
            c.bits = static_cast<int>(Le(file, at + 22, 2));
        } else if (tag == "data") {
            c.statedDataBytes = size;
            for (std::size_t i = at + 8; i + 1 < file.size(); i += 2)
                c.samples.push_back(static_cast<std::int16_t>(Le(file, i, 2)));
            break;
        }
        at += 8 + size;
    }
    return c;
}

TEST(AudioWaveCapture, APlayedToneComesOutAudibleAndAsLongAsTheTone) {
    const std::string recording = zwtest::WriteScratchFile("capture.wav", {});
    gxtkAudio* audio = zwtest::OpenTestDevice("wave", CaptureConfig(recording)).audio;
    ASSERT_NE(audio->alContext, nullptr);
    gxtkSample* tone =
        audio->LoadSample(String(zwtest::ToneFile("tone.wav", kToneSeconds, 1, 22050).c_str()));
    ASSERT_NE(tone, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // some silence before the tone
    ASSERT_EQ(audio->PlaySample(tone, 0, 0), 0);
    ASSERT_TRUE(zwtest::WaitFor([&] { return audio->ChannelState(0) == kChannelStopped; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(audio->alContext));
    alcCloseDevice(static_cast<ALCdevice*>(audio->alDevice));

    std::ifstream in(recording, std::ios::binary);
    const zwtest::Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(file.size(), 44u);
    ASSERT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(Le(file, 4, 4), file.size() - 8) << "header not completed";
    const Capture c = ReadCapture(file);
    ASSERT_EQ(c.channels, 2);
    ASSERT_EQ(c.bits, 16);
    ASSERT_EQ(c.hertz, kOutputHertz);
    EXPECT_EQ(c.statedDataBytes, c.samples.size() * 2);

    // The tone's amplitude is 16000; centred, each side gets a good part of it.
    constexpr int kAudible = 2000;
    std::size_t first = c.samples.size(), last = 0;
    int peak = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const int v = std::abs(c.samples[i]);
        peak = std::max(peak, v);
        if (v < kAudible) continue;
        first = std::min(first, i);
        last = i;
    }
    ASSERT_LT(first, last) << "the recording is silent";
    EXPECT_GT(peak, 8000);
    const double seconds = static_cast<double>(last - first) / c.channels / c.hertz;
    EXPECT_NEAR(seconds, kToneSeconds, 0.03);
    EXPECT_GE(static_cast<double>(c.samples.size()) / c.channels / c.hertz, kToneSeconds + 0.1);
}

}  // namespace
