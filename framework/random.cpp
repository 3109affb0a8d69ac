// framework/random.cpp: the generator behind vx_random_*. Its constants and the 24 bits it keeps are
// fixed: the game's fixed tracks are built from this exact sequence.
#include "framework/random.h"

#include <cstdint>

namespace {

constexpr int kStartSeed = 1234;
constexpr std::uint32_t kMultiplier = 1664525;
constexpr std::uint32_t kIncrement = 1013904223;
// The top 24 bits of the state make r: exactly representable in a float, and never 1.
constexpr int kDroppedBits = 8;
constexpr float kUnit = 1.0f / 16777216.0f;  // 2^-24

// One step of the generator, on unsigned 32-bit values so that it wraps.
float Step() {
    const std::uint32_t next = static_cast<std::uint32_t>(vx_random_Seed) * kMultiplier + kIncrement;
    vx_random_Seed = static_cast<int>(next);
    return static_cast<float>(next >> kDroppedBits) * kUnit;
}

}  // namespace

int vx_random_Seed = kStartSeed;

float vx_random_Rnd() {
    return Step();
}

float vx_random_Rnd2(float low, float high) {
    return low + (high - low) * Step();
}

float vx_random_Rnd3(float range) {
    return Step() * range;
}

void vx_random_Init() {
    vx_random_Seed = kStartSeed;
}
