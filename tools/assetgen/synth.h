// tools/assetgen/synth.h: the small synthesizer behind every sound effect and tune: band-limited
// oscillators, noise, envelopes, pitch slides, one-pole and state-variable filters, mixing and the
// finishing steps (DC removal, level, fades), plus the 16-bit WAV writer.
// Not here: what any effect or tune sounds like (sfx.cpp, music.cpp); Ogg encoding (ogg_writer.cpp).
// Invariant: everything is computed from the arguments and a seeded Rng, never from the clock, so the
// same call gives the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;
using Samples = std::vector<float>;

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float decay = 0.1f;     // seconds from full level to sustain
    float sustain = 0.6f;   // level held until the note's end
    float release = 0.1f;   // seconds from the note's end to silence
    float Level(float t, float length) const;
};

// One synthesized note. Frequency slides exponentially from `freq` to `freqEnd` over the note's
// length (plus release); vibrato adds a sine wobble in semitones.
struct Tone {
    Wave wave = Wave::kSquare;
    float freq = 440.0f, freqEnd = 0.0f;  // 0: no slide
    float length = 0.2f;                  // seconds until release starts
    float duty = 0.5f;                    // square duty cycle
    float volume = 0.5f;
    float vibratoHz = 0.0f, vibratoSemitones = 0.0f;
    Envelope env;
    uint32_t seed = 1;  // for noise
};

Samples Render(const Tone& t);
float Seconds(const Samples& s);
int ToSamples(float seconds);
float NoteFrequency(int midi);
// "C4", "F#5", "Bb3" to a MIDI note number; -1 for anything else.
int ParseNote(const std::string& name);

// Adds src into dst starting at sample `at`, growing dst as needed.
void MixInto(Samples& dst, const Samples& src, int at, float gain = 1.0f);
void Lowpass(Samples& s, float cutoffHz);
void Highpass(Samples& s, float cutoffHz);
// Resonant low-pass whose cutoff moves exponentially from `fromHz` to `toHz` across the buffer.
void SweepLowpass(Samples& s, float fromHz, float toHz, float resonance);
// A feedback echo of `delay` seconds.
void Echo(Samples& s, float delay, float feedback, float mix);

// Finishing for a one-shot effect: remove DC, scale to `peak`, fade in over `fadeIn` and out over
// `fadeOut` seconds so that the first and last samples are silent.
void Finish(Samples& s, float peak, float fadeIn = 0.002f, float fadeOut = 0.02f);
void Normalise(Samples& s, float peak);

// 16-bit PCM mono WAV with the canonical 44-byte header.
std::vector<uint8_t> EncodeWav(const Samples& s);
std::vector<int16_t> ToPcm16(const Samples& s);

}  // namespace assetgen
