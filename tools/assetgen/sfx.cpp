// tools/assetgen/sfx.cpp: the sound design of every effect slot the game loads.
// Not here: the tunes (music.cpp), the synthesizer itself (synth.cpp).
// Invariant: every effect is finished by Finish(), so it starts and ends on silence, has no DC
// offset and peaks below full scale.
#include "tools/assetgen/sfx.h"

namespace assetgen {
namespace {

// Sets only wave, frequency, length and volume; duty, slide, vibrato, envelope and seed keep their
// Tone defaults for callers to overwrite.
Tone Blip(Wave w, float freq, float length, float volume) {
    Tone t;
    t.wave = w;
    t.freq = freq;
    t.length = length;
    t.volume = volume;
    return t;
}

// A struck, bell-like note: a sine with two inharmonic partials, all decaying.
Samples Bell(float freq, float length, float volume) {
    Samples out;
    // Each row is {frequency ratio, volume ratio}; 2.76 and 5.40 are not whole multiples of the
    // base frequency, which gives the struck, inharmonic colour.
    const float partials[3][2] = {{1.0f, 1.0f}, {2.76f, 0.35f}, {5.40f, 0.12f}};
    for (const auto& p : partials) {
        Tone t = Blip(Wave::kSine, freq * p[0], 0.0f, volume * p[1]);
        // Decay 0 and sustain 1 hold full level after the attack, and the 2 ms length sends each
        // partial almost straight into release, which shortens as the ratio grows: for length 0.35
        // the partials ring for about 0.525, 0.19 and 0.097 s.
        t.env = {0.002f, 0.0f, 1.0f, length / p[0] * 1.5f};
        t.length = 0.002f;
        MixInto(out, Render(t), 0);
    }
    return out;
}

// [SECTION] Effects
Samples Pop() {  // slot 1
    Tone t = Blip(Wave::kSine, 900, 0.05f, 0.8f);
    t.freqEnd = 260;
    t.env = {0.002f, 0.03f, 0.5f, 0.04f};
    Samples s = Render(t);
    Finish(s, 0.6f);
    return s;
}

Samples Jump() {  // slot 2
    Tone t = Blip(Wave::kSquare, 270, 0.11f, 0.5f);
    t.freqEnd = 760;
    t.duty = 0.25f;
    t.env = {0.004f, 0.06f, 0.6f, 0.07f};
    Samples s = Render(t);
    // A sine an octave below the square, sliding from 135 to 380 Hz alongside it, adds body; the
    // low-pass then rounds off the square's top harmonics.
    Tone body = Blip(Wave::kSine, 135, 0.08f, 0.4f);
    body.freqEnd = 380;
    body.env = {0.004f, 0.05f, 0.4f, 0.05f};
    MixInto(s, Render(body), 0);
    Lowpass(s, 7000);
    Finish(s, 0.7f);
    return s;
}

Samples GemCollected() {  // slot 3
    Samples s;
    MixInto(s, Bell(NoteFrequency(83), 0.12f, 0.6f), 0);                  // B5
    // The second bell enters 70 ms after the first (ToSamples gives 3087 samples), and the glint
    // enters 80 ms after the first.
    MixInto(s, Bell(NoteFrequency(88), 0.35f, 0.7f), ToSamples(0.07f));   // E6
    Tone glint = Blip(Wave::kTriangle, NoteFrequency(100), 0.03f, 0.15f);  // E7
    glint.env = {0.002f, 0.02f, 0.3f, 0.08f};
    MixInto(s, Render(glint), ToSamples(0.08f));
    Finish(s, 0.8f);
    return s;
}

Samples Hit() {  // slot 4
    // For noise, the frequency sets how often a new random value is held; the fixed seed makes the
    // crash identical on every run, and the sweep from 7000 to 300 Hz darkens its tail.
    Tone crash = Blip(Wave::kNoise, 12000, 0.02f, 0.9f);
    crash.env = {0.001f, 0.0f, 1.0f, 0.3f};
    crash.seed = 4;
    Samples s = Render(crash);
    SweepLowpass(s, 7000, 300, 0.3f);
    Tone thud = Blip(Wave::kSquare, 200, 0.12f, 0.55f);
    thud.freqEnd = 45;
    thud.env = {0.002f, 0.1f, 0.5f, 0.25f};
    Samples low = Render(thud);
    Lowpass(low, 1800);
    MixInto(s, low, 0);
    Finish(s, 0.85f);
    return s;
}

Samples Fall() {  // slot 5
    Tone t = Blip(Wave::kTriangle, 1050, 0.75f, 0.8f);
    t.freqEnd = 110;
    t.vibratoHz = 9;
    t.vibratoSemitones = 0.35f;
    t.env = {0.01f, 0.2f, 0.8f, 0.25f};
    Samples s = Render(t);
    // The copy keeps the slide and vibrato, so the quiet, narrow-pulse square follows the
    // triangle's pitch exactly.
    Tone edge = t;
    edge.wave = Wave::kSquare;
    edge.duty = 0.125f;
    edge.volume = 0.15f;
    Samples e = Render(edge);
    Lowpass(e, 3000);
    MixInto(s, e, 0);
    Finish(s, 0.7f, 0.002f, 0.08f);
    return s;
}

Samples GemAppears() {  // slot 6
    Samples s;
    const int notes[] = {88, 92, 95, 100, 104};  // E6 G#6 B6 E7 G#7
    for (int i = 0; i < 5; ++i) {
        // Each note is 0.05 quieter than the one before, from 0.45 down to 0.25, and starts 45 ms
        // after it.
        Tone t = Blip(Wave::kTriangle, NoteFrequency(notes[i]), 0.03f, 0.45f - i * 0.05f);
        t.env = {0.002f, 0.03f, 0.4f, 0.12f};
        MixInto(s, Render(t), ToSamples(0.045f * i));
    }
    // Echo never lengthens the buffer, so 0.25 s of silence is added first to leave room for the
    // repeats.
    s.resize(s.size() + static_cast<size_t>(ToSamples(0.25f)), 0.0f);
    Echo(s, 0.09f, 0.35f, 0.5f);
    Finish(s, 0.75f, 0.002f, 0.05f);
    return s;
}

Samples EnemyAppears() {  // slot 7
    Tone t = Blip(Wave::kSaw, 98, 0.38f, 0.7f);
    t.freqEnd = 165;
    t.vibratoHz = 14;
    t.vibratoSemitones = 0.9f;
    t.env = {0.03f, 0.1f, 0.8f, 0.15f};
    Samples s = Render(t);
    SweepLowpass(s, 350, 2600, 0.55f);
    Finish(s, 0.7f, 0.002f, 0.05f);
    return s;
}

Samples Whoosh() {  // slot 95
    Tone t = Blip(Wave::kNoise, 20000, 0.25f, 0.8f);
    t.env = {0.18f, 0.05f, 0.8f, 0.2f};
    t.seed = 95;
    Samples s = Render(t);
    SweepLowpass(s, 250, 5000, 0.6f);
    Finish(s, 0.55f, 0.002f, 0.05f);
    return s;
}

Samples LogoJingle() {  // slot 96: about two seconds
    Samples s;
    const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) MixInto(s, Bell(NoteFrequency(run[i]), 0.35f, 0.5f), ToSamples(0.11f * i));
    const int chord[] = {72, 76, 79, 84, 88};
    // All five chord bells and the pad start together at 0.5 s, after the four arpeggio notes at
    // 0, 0.11, 0.22 and 0.33 s.
    for (int n : chord) MixInto(s, Bell(NoteFrequency(n), 1.1f, 0.28f), ToSamples(0.5f));
    Tone pad = Blip(Wave::kTriangle, NoteFrequency(60), 0.9f, 0.25f);
    pad.env = {0.05f, 0.3f, 0.7f, 0.55f};
    MixInto(s, Render(pad), ToSamples(0.5f));
    // Sets the buffer to exactly 88200 samples: the chord's lowest bell rings for 0.002 + 1.65 s
    // from 0.5 s, which runs past the 2 s mark, and the 0.25 s fade-out in Finish hides the cut.
    s.resize(static_cast<size_t>(ToSamples(2.0f)), 0.0f);
    Echo(s, 0.16f, 0.3f, 0.35f);
    Finish(s, 0.8f, 0.002f, 0.25f);
    return s;
}

Samples Confirm() {  // slot 98
    Samples s;
    Tone a = Blip(Wave::kSquare, NoteFrequency(81), 0.05f, 0.45f);  // A5
    a.env = {0.002f, 0.03f, 0.7f, 0.02f};
    Tone b = Blip(Wave::kSquare, NoteFrequency(88), 0.09f, 0.45f);  // E6
    b.env = {0.002f, 0.05f, 0.6f, 0.06f};
    MixInto(s, Render(a), 0);
    // The second note starts at 60 ms while the first, lasting 0.05 + 0.02 s, is still releasing,
    // so the two overlap by 10 ms.
    MixInto(s, Render(b), ToSamples(0.06f));
    Lowpass(s, 6000);
    Finish(s, 0.5f);
    return s;
}

Samples Move() {  // slot 99
    Tone t = Blip(Wave::kSquare, 1250, 0.02f, 0.5f);
    t.freqEnd = 1000;
    t.env = {0.001f, 0.015f, 0.5f, 0.03f};
    Samples s = Render(t);
    Lowpass(s, 5000);
    Finish(s, 0.45f, 0.001f, 0.01f);
    return s;
}

// Slot numbers are not contiguous (1 to 7, then 95, 96, 98 and 99); each entry pairs a slot with
// its maker function.
constexpr SoundEffect kEffects[] = {
    {1, "spare pop", Pop},
    {2, "jump", Jump},
    {3, "gem collected", GemCollected},
    {4, "hit by the worm or an enemy", Hit},
    {5, "falling off the track", Fall},
    {6, "gem appears", GemAppears},
    {7, "enemy appears", EnemyAppears},
    {95, "spare whoosh", Whoosh},
    {96, "logo jingle", LogoJingle},
    {98, "menu confirm", Confirm},
    {99, "menu move", Move},
};
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == 11, "every sound slot the loader fills");

}  // namespace

// Returns the file-scope table, which lives for the whole program, and writes its length to count.
const SoundEffect* AllSoundEffects(int* count) {
    *count = static_cast<int>(sizeof(kEffects) / sizeof(kEffects[0]));
    return kEffects;
}

}  // namespace assetgen
