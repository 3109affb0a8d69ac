// tests/framework/random_test.cpp: the generator's exact sequence, one step per draw whatever is
// drawn, and the bounds of each function at the extreme values of r.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "framework/random.h"

namespace {

// The seed whose next step yields `next`: the step run backwards, with the multiplier's inverse
// modulo 2^32 found by Newton's iteration.
int SeedBefore(std::uint32_t next) {
    constexpr std::uint32_t kMultiplier = 1664525, kIncrement = 1013904223;
    std::uint32_t inverse = kMultiplier;
    for (int i = 0; i < 5; ++i) inverse *= 2 - kMultiplier * inverse;
    return static_cast<int>((next - kIncrement) * inverse);
}

constexpr std::uint32_t kSmallestR = 0x000000ff;  // the top 24 bits all zero: r = 0
constexpr std::uint32_t kLargestR = 0xffffffff;   // r = 1 - 2^-24

TEST(Random, StartUpSeedGivesTheKnownSequenceOfExactMultiplesOfTwoToTheMinus24) {
    vx_random_Init();
    EXPECT_EQ(vx_random_Seed, 1234);
    const double kFirst[] = {0.71430767, 0.20701307, 0.74954182};
    for (double want : kFirst) {
        const float r = vx_random_Rnd();
        EXPECT_NEAR(r, want, 5e-9);
        const float scaled = r * 16777216.0f;
        EXPECT_EQ(scaled, std::floor(scaled)) << r;
    }
}

TEST(Random, EveryFunctionAdvancesTheSeedExactlyOnce) {
    vx_random_Init();
    const float first = vx_random_Rnd(), second = vx_random_Rnd(), third = vx_random_Rnd();
    vx_random_Init();
    EXPECT_EQ(vx_random_Rnd2(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(vx_random_Rnd(), second);
    EXPECT_EQ(vx_random_Rnd3(1.0f), third);
    vx_random_Init();
    EXPECT_EQ(vx_random_Rnd2(0.0f, 1.0f), first);
}

// Each draw starts from the seed that makes r its smallest (0) or largest (1 - 2^-24) value.
float DrawAt(std::uint32_t next, float (*draw)()) {
    vx_random_Seed = SeedBefore(next);
    const float value = draw();
    EXPECT_EQ(static_cast<std::uint32_t>(vx_random_Seed), next);
    return value;
}

TEST(Random, ExtremeDrawsStayInsideTheirRanges) {
    EXPECT_EQ(DrawAt(kSmallestR, [] { return vx_random_Rnd(); }), 0.0f);
    EXPECT_EQ(DrawAt(kLargestR, [] { return vx_random_Rnd(); }), 1.0f - 1.0f / 16777216.0f);
    EXPECT_LT(DrawAt(kLargestR, [] { return vx_random_Rnd3(10.0f); }), 10.0f);
    EXPECT_EQ(DrawAt(kSmallestR, [] { return vx_random_Rnd2(10.0f, 0.0f); }), 10.0f);
    EXPECT_GT(DrawAt(kLargestR, [] { return vx_random_Rnd2(10.0f, 0.0f); }), 0.0f);
}

}  // namespace
