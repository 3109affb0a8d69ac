// tools/assetgen/rng.h: the generator's own random numbers, so that art and sound built from
// "random" variation come out identical on every run and every machine.
// Invariant: only integer arithmetic drives the sequence; the float helpers derive from it.
#pragma once

#include <cstdint>

namespace assetgen {

class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next() {
        // xorshift32: fast, full period, no library state.
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint32_t>(b - a + 1)); }

private:
    uint32_t s_;
};

}  // namespace assetgen
