// tools/assetgen/synth.cpp: oscillators, envelopes, filters, mixing and WAV encoding of synth.h.
// Not here: sound design (sfx.cpp, music.cpp).
// Invariant: square and saw are band-limited with polyBLEP and have zero mean, so that voices
// neither alias harshly nor shift the waveform off centre.
#include "tools/assetgen/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/assetgen/rng.h"

namespace assetgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// The polyBLEP correction for a step at phase 0 of a wave advancing `dt` per sample.
float PolyBlep(float t, float dt) {
    // Within one sample after the step, x = t/dt rises from -1 toward 0 as 2x - x² - 1, and within
    // one sample before the step the value climbs from 0 toward 1. With dt 0.01 and phase 0.005, x
    // = 0.5 gives -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillate(Wave w, float phase, float dt, float duty, float held) {
    switch (w) {
        case Wave::kSine: return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::kTriangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Wave::kSaw: return (2.0f * phase - 1.0f) - PolyBlep(phase, dt);
        // The rising edge is at phase 0 and the falling edge at duty, so the second correction
        // uses the phase shifted to put duty at 0. The pulse averages 2·duty - 1, which is -0.5 at
        // duty 0.25, so subtracting it makes the wave swing from +1.5 to -0.5.
        case Wave::kSquare: {
            float v = phase < duty ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            v -= PolyBlep(std::fmod(phase - duty + 1.0f, 1.0f), dt);
            return v - (2.0f * duty - 1.0f);  // remove the pulse's mean
        }
        case Wave::kNoise:
            // A new random value each cycle: the frequency sets the noise's colour.
            return held;
    }
    return 0.0f;
}

}  // namespace

// A zero attack or decay skips its branch, so neither divides by zero. After the note's length,
// the level reached at that moment falls with the square of the remaining release fraction, and a
// zero release cuts straight to silence.
float Envelope::Level(float t, float length) const {
    auto shape = [&](float x) {
        if (x < attack) return x / attack;
        if (x < attack + decay) return 1.0f - (1.0f - sustain) * (x - attack) / decay;
        return sustain;
    };
    if (t < length) return shape(t);
    const float r = release > 0.0f ? (t - length) / release : 1.0f;
    return r >= 1.0f ? 0.0f : shape(length) * (1.0f - r) * (1.0f - r);
}

Samples Render(const Tone& t) {
    const int n = ToSamples(t.length + t.env.release);
    Samples out(static_cast<size_t>(n));
    // Noise comes from an Rng seeded by the tone, so its values repeat exactly; held is redrawn
    // only when the phase wraps.
    Rng noise(t.seed);
    float held = noise.Unit() * 2 - 1;
    double phase = 0.0;
    const float total = t.length + t.env.release;
    for (int i = 0; i < n; ++i) {
        const float time = static_cast<float>(i) / kSampleRate;
        float f = t.freq;
        // The slide is exponential, so halfway through the total time the frequency is the
        // geometric mean: 900 to 260 Hz gives about 484 Hz.
        if (t.freqEnd > 0.0f) f = t.freq * std::pow(t.freqEnd / t.freq, std::min(1.0f, time / total));
        if (t.vibratoHz > 0.0f)
            f *= std::pow(2.0f, t.vibratoSemitones * static_cast<float>(std::sin(kTwoPi * t.vibratoHz * time)) / 12.0f);
        // The frequency is recomputed for each sample and only its step is added to phase, so
        // slides and vibrato run without phase jumps.
        const float dt = f / kSampleRate;
        const float v = Oscillate(t.wave, static_cast<float>(phase), dt, t.duty, held);
        out[static_cast<size_t>(i)] = v * t.volume * t.env.Level(time, t.length);
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            held = noise.Unit() * 2 - 1;
        }
    }
    return out;
}

float Seconds(const Samples& s) { return static_cast<float>(s.size()) / kSampleRate; }
int ToSamples(float seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }
// MIDI 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz.
float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

int ParseNote(const std::string& name) {
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semi = kSemis[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') ++semi, ++i;
    else if (name[i] == 'b') --semi, ++i;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    // Octave n starts at (n + 1) × 12: "C4" gives 60, "A4" gives 69 and "Bb3" gives 58. Exactly
    // one digit must follow the letter and any accidental.
    return (name[i] - '0' + 1) * 12 + semi;
}

void MixInto(Samples& dst, const Samples& src, int at, float gain) {
    if (at < 0) return;
    if (dst.size() < static_cast<size_t>(at) + src.size()) dst.resize(static_cast<size_t>(at) + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[static_cast<size_t>(at) + i] += src[i] * gain;
}

void Lowpass(Samples& s, float cutoffHz) {
    // One-pole coefficient: at 7000 Hz, a is about 0.63, so each output moves 63% of the way
    // toward the input.
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoffHz / kSampleRate);
    float y = 0.0f;
    for (float& v : s) v = y += a * (v - y);
}

void Highpass(Samples& s, float cutoffHz) {
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoffHz / kSampleRate);
    float low = 0.0f;
    for (float& v : s) {
        low += a * (v - low);
        // Subtracting the one-pole low part leaves the highs; Finish runs this at 25 Hz to remove
        // DC.
        v -= low;
    }
}

void SweepLowpass(Samples& s, float fromHz, float toHz, float resonance) {
    float low = 0.0f, band = 0.0f;
    // Resonance 0 gives damping 2, 0.55 gives 0.9, and 1 or more is held at 0.1.
    const float damp = std::clamp(2.0f - 2.0f * resonance, 0.1f, 2.0f);
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        // t runs from 0 at the first sample to 1 at the last, so those two samples use exactly
        // fromHz and toHz.
        const float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
        const float fc = fromHz * std::pow(toHz / fromHz, t);
        // The cutoff is capped at 16000 Hz; low uses the previous band and band uses the new high,
        // so the three updates depend on this order.
        const float f = 2.0f * static_cast<float>(std::sin(kTwoPi * 0.5 * std::min(fc, 16000.0f) / kSampleRate));
        low += f * band;
        const float high = s[i] - low - damp * band;
        band += f * high;
        s[i] = low;
    }
}

void Echo(Samples& s, float delay, float feedback, float mix) {
    const size_t d = static_cast<size_t>(ToSamples(delay));
    Samples wet(s.size(), 0.0f);
    // Each repeat is the delayed dry signal plus the delayed wet signal, times feedback; nothing
    // past the end is kept, so callers pad the buffer first.
    for (size_t i = d; i < s.size(); ++i) wet[i] = (s[i - d] + wet[i - d]) * feedback;
    for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

void Normalise(Samples& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m <= 0.0f) return;
    for (float& v : s) v *= peak / m;
}

void Finish(Samples& s, float peak, float fadeIn, float fadeOut) {
    // DC removal comes first. Both ramps start from a factor of 0, so the first and last samples
    // are silent, and ramps longer than the buffer are cut to its size. Normalise comes last so
    // the loudest remaining sample lands exactly on peak.
    Highpass(s, 25.0f);
    const size_t in = std::min(s.size(), static_cast<size_t>(ToSamples(fadeIn)));
    const size_t out = std::min(s.size(), static_cast<size_t>(ToSamples(fadeOut)));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / out;
    Normalise(s, peak);
}

std::vector<int16_t> ToPcm16(const Samples& s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

std::vector<uint8_t> EncodeWav(const Samples& s) {
    const std::vector<int16_t> pcm = ToPcm16(s);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    constexpr size_t kHeaderBytes = 44;
    std::vector<uint8_t> out;
    // Reserved whole: also keeps GCC 12's -Wstringop-overflow from misreading the first insert at -O3.
    out.reserve(kHeaderBytes + dataBytes);
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)), out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The data takes two bytes per mono 16-bit sample, and the RIFF size field, 36 + dataBytes, is
    // the file length minus its first 8 bytes.
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSampleRate);
    put32(kSampleRate * 2);
    put16(2);   // block align
    put16(16);  // bits per sample
    tag("data");
    put32(dataBytes);
    // Casting through uint16_t writes negative samples as two's-complement little-endian bytes.
    for (int16_t v : pcm) put16(static_cast<uint16_t>(v));
    return out;
}

}  // namespace assetgen
