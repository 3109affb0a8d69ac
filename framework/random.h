// framework/random.h: the random module: one 32-bit linear congruential generator shared by the
// framework and the game, and the three ways of drawing from it.
// Invariant: every draw advances the seed exactly once; the order of draws is game behaviour (replays
// and the fixed tracks depend on it), so no function here may draw more or less.
#pragma once

// The generator's state; writing it restarts the sequence. 1234 at start-up.
extern int vx_random_Seed;

// r with 0 <= r < 1, a multiple of 2^-24.
float vx_random_Rnd();
// low + (high - low) * r; a negative span gives values in (high, low].
float vx_random_Rnd2(float low, float high);
// r * range.
float vx_random_Rnd3(float range);

// Module start-up (from vxInit): the start-up seed.
void vx_random_Init();
