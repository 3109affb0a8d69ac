// fuzz/input_file.h: the fuzzer's input as an open FILE*, the way the game's loaders get their files, so
// each harness runs the loader's own code from its first read.
// Linux only, like the fuzzing build: fmemopen reads the input where libFuzzer keeps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace zwfuzz {

// An empty input is an empty temporary file: fmemopen refuses a buffer of no bytes.
inline std::FILE* OpenInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::tmpfile();
    return fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}

}  // namespace zwfuzz
