// tools/assetgen/music.cpp: the sequencer (bars of note tokens, a few instruments, drums) and the
// two tunes the game plays: the in-game loop "worm" and the short "testmusic".
// Not here: oscillators and filters (synth.cpp), Ogg encoding (ogg_writer.cpp).
// Invariant: the in-game tune is exactly periodic: sounds that ring past the loop's end are folded
// back onto its start, and only linear, time-invariant processing runs before the fold.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tools/assetgen/sfx.h"

namespace assetgen {
namespace {

constexpr int kStepsPerBar = 16;
constexpr int kBars = 16;
// 140 beats per minute in sixteenth notes: 44100 × 60 / (140 × 4) = 4725 samples, a whole number,
// so every step starts on an exact sample.
constexpr int kStepSamples = 4725;
static_assert(kSampleRate * 60 % (140 * 4) == 0, "step length must be a whole number of samples");
constexpr int kLoopSamples = kStepSamples * kStepsPerBar * kBars;
constexpr float kTailSeconds = 3.0f;

struct Instrument {
    Wave wave;
    float duty;
    Envelope env;
    float volume;
    float vibratoHz, vibratoSemitones;
};

constexpr Instrument kLead = {Wave::kSquare, 0.25f, {0.006f, 0.12f, 0.55f, 0.09f}, 0.30f, 5.5f, 0.12f};
constexpr Instrument kBass = {Wave::kTriangle, 0.5f, {0.004f, 0.08f, 0.7f, 0.05f}, 0.55f, 0.0f, 0.0f};
constexpr Instrument kArp = {Wave::kSquare, 0.125f, {0.002f, 0.05f, 0.25f, 0.04f}, 0.10f, 0.0f, 0.0f};

// [SECTION] Score
// One token per sixteenth: a note name starts a note, "-" holds it, "." is silence.
constexpr const char* kMelody[kBars] = {
    "C5 - E5 - G5 - - - A5 - G5 - E5 - - -",  "A4 - C5 - E5 - - - D5 - C5 - A4 - - -",
    "F4 - A4 - C5 - - - D5 - C5 - A4 - C5 -",  "B4 - - - D5 - - - G5 - F5 - E5 - D5 -",
    "E5 - G5 - C6 - - - B5 - A5 - G5 - - -",  "E5 - A5 - C6 - - - B5 - A5 - E5 - - -",
    "F5 - E5 - D5 - C5 - D5 - E5 - F5 - A5 -", "G5 - - - - - - - D5 - E5 - F5 - G5 -",
    "A5 - - - G5 - F5 - C5 - - - F5 - A5 -",  "B5 - - - A5 - G5 - D5 - - - G5 - B5 -",
    "C6 - - - B5 - G5 - E5 - - - G5 - B5 -",  "C6 - B5 - A5 - - - E5 - - - A5 - C6 -",
    "D6 - - - C6 - A5 - F5 - - - A5 - C6 -",  "B5 - - - A5 - G5 - D5 - E5 - F5 - G5 -",
    "E5 - G5 - C6 - E6 - D6 - C6 - B5 - G5 -", "B5 - - - - - - - G5 - F5 - D5 - B4 -",
};

// Chord of each bar as a root (MIDI, octave 3) and a minor flag.
struct Chord {
    int root;
    bool minor;
};
constexpr Chord kChords[kBars] = {
    {48, false}, {57, true}, {53, false}, {55, false}, {48, false}, {57, true}, {53, false}, {55, false},
    {53, false}, {55, false}, {52, true}, {57, true},  {53, false}, {55, false}, {48, false}, {55, false},
};

// Bass line per bar: {step, semitones above the root, length in steps}.
struct BassNote {
    int step, offset, length;
};
constexpr BassNote kBassLine[] = {{0, 0, 3}, {3, 0, 1}, {4, 12, 2}, {6, 0, 2}, {8, 7, 3}, {11, 0, 1}, {12, 12, 2}, {14, 7, 2}};

// Drums per bar: k kick, s snare, h hat, o open hat; "." nothing. The last bar of each half has a fill.
constexpr const char* kDrums = "k.h.s.hkk.h.s.hh";
constexpr const char* kDrumFill = "k.h.s.hkk.s.ssss";

// [SECTION] Voices
Samples Note(const Instrument& in, int midi, int steps) {
    Tone t;
    t.wave = in.wave;
    t.duty = in.duty;
    t.env = in.env;
    t.volume = in.volume;
    t.vibratoHz = in.vibratoHz;
    t.vibratoSemitones = in.vibratoSemitones;
    t.freq = NoteFrequency(midi);
    t.length = steps * kStepSamples / static_cast<float>(kSampleRate) - 0.02f;
    return Render(t);
}

Samples Kick() {
    Tone t;
    t.wave = Wave::kSine;
    t.freq = 160;
    t.freqEnd = 42;
    t.length = 0.05f;
    t.volume = 0.9f;
    t.env = {0.001f, 0.05f, 0.8f, 0.14f};
    return Render(t);
}

Samples Snare() {
    Tone noise;
    noise.wave = Wave::kNoise;
    noise.freq = 16000;
    noise.length = 0.01f;
    noise.volume = 0.45f;
    noise.env = {0.001f, 0.0f, 1.0f, 0.14f};
    noise.seed = 77;
    Samples s = Render(noise);
    Highpass(s, 900);
    Tone body;
    body.wave = Wave::kTriangle;
    body.freq = 200;
    body.freqEnd = 140;
    body.length = 0.02f;
    body.volume = 0.4f;
    body.env = {0.001f, 0.03f, 0.5f, 0.06f};
    MixInto(s, Render(body), 0);
    return s;
}

Samples Hat(float length, uint32_t seed) {
    Tone t;
    t.wave = Wave::kNoise;
    t.freq = 20000;
    t.length = 0.005f;
    t.volume = 0.22f;
    t.env = {0.001f, 0.0f, 1.0f, length};
    t.seed = seed;
    Samples s = Render(t);
    Highpass(s, 6500);
    return s;
}

std::vector<std::string> Tokens(const char* bar) {
    std::istringstream in(bar);
    std::vector<std::string> out;
    for (std::string tok; in >> tok;) out.push_back(tok);
    return out;
}

// [SECTION] Parts
Samples LeadPart() {
    Samples bus;
    for (int bar = 0; bar < kBars; ++bar) {
        const std::vector<std::string> toks = Tokens(kMelody[bar]);
        for (int i = 0; i < static_cast<int>(toks.size()); ++i) {
            const int midi = ParseNote(toks[static_cast<size_t>(i)]);
            if (midi < 0) continue;
            int len = 1;
            while (i + len < static_cast<int>(toks.size()) && toks[static_cast<size_t>(i + len)] == "-") ++len;
            MixInto(bus, Note(kLead, midi, len), (bar * kStepsPerBar + i) * kStepSamples);
        }
    }
    return bus;
}

Samples BassPart() {
    Samples bus;
    for (int bar = 0; bar < kBars; ++bar)
        for (const BassNote& n : kBassLine)
            MixInto(bus, Note(kBass, kChords[bar].root - 12 + n.offset, n.length),
                    (bar * kStepsPerBar + n.step) * kStepSamples);
    return bus;
}

Samples ArpPart() {
    Samples bus;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar];
        const int tones[4] = {c.root + 12, c.root + 12 + (c.minor ? 3 : 4), c.root + 19, c.root + 24};
        constexpr int kOrder[kStepsPerBar] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
        for (int step = 0; step < kStepsPerBar; ++step)
            MixInto(bus, Note(kArp, tones[kOrder[step]] + 12, 1), (bar * kStepsPerBar + step) * kStepSamples);
    }
    return bus;
}

Samples DrumPart() {
    const Samples kick = Kick(), snare = Snare(), hat = Hat(0.04f, 5), open = Hat(0.16f, 6);
    Samples bus;
    for (int bar = 0; bar < kBars; ++bar) {
        const char* pattern = (bar % 8 == 7) ? kDrumFill : kDrums;
        for (int step = 0; step < kStepsPerBar; ++step) {
            const int at = (bar * kStepsPerBar + step) * kStepSamples;
            switch (pattern[step]) {
                case 'k': MixInto(bus, kick, at); break;
                case 's': MixInto(bus, snare, at, step >= 12 && pattern == kDrumFill ? 0.7f : 1.0f); break;
                case 'h': MixInto(bus, hat, at); break;
                case 'o': MixInto(bus, open, at); break;
                default: break;
            }
        }
    }
    return bus;
}

}  // namespace

int WormLoopSamples() { return kLoopSamples; }

Samples MakeWormTune() {
    const size_t total = static_cast<size_t>(kLoopSamples + ToSamples(kTailSeconds));
    auto sized = [total](Samples s) {
        s.resize(total, 0.0f);
        return s;
    };
    Samples lead = sized(LeadPart());
    Echo(lead, 3 * kStepSamples / static_cast<float>(kSampleRate), 0.3f, 0.35f);
    Lowpass(lead, 5500);
    Samples bass = sized(BassPart());
    Lowpass(bass, 1400);
    Samples arp = sized(ArpPart());
    Lowpass(arp, 4000);
    const Samples drums = sized(DrumPart());

    Samples mix(total, 0.0f);
    MixInto(mix, lead, 0);
    MixInto(mix, bass, 0);
    MixInto(mix, arp, 0, 0.9f);
    MixInto(mix, drums, 0, 0.8f);
    Highpass(mix, 25.0f);

    // Fold everything that rings past the loop's end onto its start.
    Samples loop(mix.begin(), mix.begin() + kLoopSamples);
    for (size_t i = static_cast<size_t>(kLoopSamples); i < mix.size(); ++i)
        loop[(i - kLoopSamples) % kLoopSamples] += mix[i];
    Normalise(loop, 0.8f);
    return loop;
}

Samples MakeTestTune() {
    Samples s;
    const int chord[] = {60, 64, 67};
    for (int n : chord) {
        Tone t;
        t.wave = Wave::kTriangle;
        t.freq = NoteFrequency(n);
        t.length = 0.12f;
        t.volume = 0.3f;
        t.env = {0.01f, 0.05f, 0.6f, 0.15f};
        MixInto(s, Render(t), 0);
    }
    Finish(s, 0.4f, 0.005f, 0.05f);
    return s;
}

}  // namespace assetgen
