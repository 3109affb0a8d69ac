// tools/assetgen/sfx.h: the game's sound effects, one per sound slot, and the tunes.
// Not here: the synthesizer (synth.h) and file encoding (synth.h for WAV, ogg_writer.h for Ogg).
#pragma once

#include "tools/assetgen/synth.h"

namespace assetgen {

struct SoundEffect {
    int slot;         // the file is "sfx/" + three digits + ".wav"
    const char* use;  // what the game plays it for
    Samples (*make)();
};

const SoundEffect* AllSoundEffects(int* count);

// The in-game tune: one seamless loop (its end runs straight into its start).
Samples MakeWormTune();
// The placeholder tune the game asks for an instant before the real one: a short soft chord.
Samples MakeTestTune();
// Length of one loop of the in-game tune in samples.
int WormLoopSamples();

}  // namespace assetgen
