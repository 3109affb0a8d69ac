// tests/runtime/array_memory_test.cpp: a large number array costs no resident memory until it is written,
// under the heap settings the host makes at start-up (the game's track grid is 5,000,000 floats).
// Linux only: resident memory is read from /proc/self/statm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "host/platform.h"
#include "runtime/runtime.h"

namespace {

constexpr int kTrackFloats = 5000000;
constexpr long kArrayBytes = kTrackFloats * static_cast<long>(sizeof(float));
// Creating the array may touch its first page and a few of the heap's own.
constexpr long kAllowedGrowthBytes = 16 * 4096;

// Resident memory that is not backed by a file: the heap, not the program code that the first call of a
// function brings in.
long ResidentAnonymousBytes() {
    long pages = 0;
    long resident = 0;
    long shared = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    const bool read = std::fscanf(statm, "%ld %ld %ld", &pages, &resident, &shared) == 3;
    std::fclose(statm);
    return read ? (resident - shared) * sysconf(_SC_PAGESIZE) : -1;
}

TEST(LargeArrayMemory, AFloatArrayCostsResidentMemoryOnlyWhenWritten) {
    platform::TuneHeap();
    const long before = ResidentAnonymousBytes();
    ASSERT_GT(before, 0);
    Array<float> track(kTrackFloats);
    const long created = ResidentAnonymousBytes();
    EXPECT_LT(created - before, kAllowedGrowthBytes) << "creating the array touched its pages";

    EXPECT_EQ(track[0], 0.0f);
    EXPECT_EQ(track[kTrackFloats / 2], 0.0f);
    EXPECT_EQ(track[kTrackFloats - 1], 0.0f);
    // Writing one float per page brings every page in: the measure sees what the array costs once used.
    for (int i = 0; i < kTrackFloats; i += 1024) track[i] = static_cast<float>(i);
    track[kTrackFloats - 1] = -1.5f;
    EXPECT_GT(ResidentAnonymousBytes() - created, kArrayBytes * 9 / 10);
    EXPECT_EQ(track[1024], 1024.0f);
    EXPECT_EQ(track[kTrackFloats - 1], -1.5f);
}

}  // namespace
