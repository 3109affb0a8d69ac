// tests/tools/synth_test.cpp: the synthesizer's building blocks behave as sound design relies on:
// envelopes reach silence, notes parse, oscillators stay centred, filters cut what they should,
// WAV bytes are canonical, and the in-game tune is one exact loop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/assetgen/sfx.h"
#include "tools/assetgen/synth.h"

namespace {

using namespace assetgen;

TEST(Envelope, RisesHoldsAndReleasesToSilence) {
    const Envelope e{0.01f, 0.1f, 0.5f, 0.2f};
    struct Case {
        float t, want;
    };
    const Case kCases[] = {{0.0f, 0.0f}, {0.005f, 0.5f}, {0.01f, 1.0f}, {0.06f, 0.75f}, {0.3f, 0.5f},
                           {0.6f, 0.125f}, {0.7f, 0.0f}, {5.0f, 0.0f}};
    for (const Case& c : kCases) EXPECT_NEAR(e.Level(c.t, 0.5f), c.want, 1e-4f) << "t=" << c.t;
    // A note released during its attack fades from where it was, without a jump.
    EXPECT_NEAR(e.Level(0.005f, 0.005f), 0.5f, 1e-4f);
}

TEST(Notes, NamesParseToMidiNumbers) {
    struct Case {
        const char* name;
        int midi;
    };
    const Case kCases[] = {{"A4", 69}, {"C4", 60}, {"F#5", 78}, {"Bb3", 58}, {"C-1", -1}, {"H4", -1}, {"C", -1},
                           {"C45", -1}, {"-", -1}};
    for (const Case& c : kCases) EXPECT_EQ(ParseNote(c.name), c.midi) << c.name;
    EXPECT_NEAR(NoteFrequency(69), 440.0f, 1e-3f);
    EXPECT_NEAR(NoteFrequency(81), 880.0f, 1e-2f);
}

float Mean(const Samples& s) {
    double sum = 0;
    for (float v : s) sum += v;
    return static_cast<float>(sum / s.size());
}

float Rms(const Samples& s, size_t from) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += s[i] * s[i];
    return static_cast<float>(std::sqrt(sum / (s.size() - from)));
}

Tone Steady(Wave w, float freq, float duty = 0.5f) {
    Tone t;
    t.wave = w;
    t.freq = freq;
    t.duty = duty;
    t.length = 0.5f;
    t.volume = 1.0f;
    t.env = {0.0001f, 0.0f, 1.0f, 0.0001f};
    return t;
}

TEST(Oscillators, PulsesOfAnyDutyStayCentred) {
    for (float duty : {0.125f, 0.25f, 0.5f}) {
        const Samples s = Render(Steady(Wave::kSquare, 441.0f, duty));
        EXPECT_NEAR(Mean(s), 0.0f, 0.01f) << "duty " << duty;
    }
    EXPECT_NEAR(Mean(Render(Steady(Wave::kSaw, 441.0f))), 0.0f, 0.01f);
}

TEST(Oscillators, PitchSlideEndsAtTheTargetFrequency) {
    Tone t = Steady(Wave::kSine, 200.0f);
    t.freqEnd = 800.0f;
    const Samples s = Render(t);
    // Count zero crossings in the last 50 ms: about 2 × 800 × 0.05.
    int crossings = 0;
    for (size_t i = s.size() - ToSamples(0.05f); i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 80, 8);
}

TEST(Filters, LowpassKeepsLowsAndCutsHighs) {
    Samples low = Render(Steady(Wave::kSine, 200.0f)), high = Render(Steady(Wave::kSine, 8000.0f));
    Lowpass(low, 1000.0f);
    Lowpass(high, 1000.0f);
    EXPECT_GT(Rms(low, 2000), 0.6f);
    EXPECT_LT(Rms(high, 2000), 0.1f);
    Samples hp = Render(Steady(Wave::kSine, 200.0f));
    for (float& v : hp) v += 0.5f;  // DC offset
    Highpass(hp, 25.0f);
    EXPECT_NEAR(Mean(Samples(hp.begin() + 10000, hp.end())), 0.0f, 0.01f);
}

TEST(Finish, StartsAndEndsSilentAtTheRequestedPeak) {
    Samples s = Render(Steady(Wave::kSquare, 300.0f));
    Finish(s, 0.7f);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.7f, 1e-4f);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f);
}

TEST(Wav, HeaderIsCanonicalAndSamplesClampToSixteenBits) {
    const Samples s = {0.0f, 0.5f, -0.5f, 1.5f, -2.0f};
    const std::vector<uint8_t> b = EncodeWav(s);
    ASSERT_EQ(b.size(), 44u + 10u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(b[4] | (b[5] << 8), 36 + 10);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(b[16], 16);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(b[40], 10);
    const std::vector<int16_t> want = {0, 16384, -16384, 32767, -32767};
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(b[44 + 2 * i] | (b[45 + 2 * i] << 8)), want[i]) << i;
}

// The tune is built so that its end runs into its start: the step across the seam is like any
// other step of the waveform.
TEST(WormTune, IsOneLoopWhoseEndRunsIntoItsStart) {
    const Samples s = MakeWormTune();
    ASSERT_EQ(static_cast<int>(s.size()), WormLoopSamples());
    float typical = 0;
    for (size_t i = 1; i < 4000; ++i) typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), typical);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.95f);
}

}  // namespace
