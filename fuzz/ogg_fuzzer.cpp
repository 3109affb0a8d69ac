// fuzz/ogg_fuzzer.cpp: LoadOGG, libvorbisfile behind our reading, limits and piece-wise decoding, on any
// bytes. A decoded block must hold the frames it reports (ASan checks the reads below).
#include <cstdlib>

#include "audio/sound_decoders.h"
#include "fuzz/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = zwfuzz::OpenInput(data, size);
    if (!file) return 0;
    int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
    unsigned char* block = LoadOGG(file, &length, &channels, &bytesPerSample, &hertz);
    std::fclose(file);
    if (!block) return 0;
    if (length < 0 || channels <= 0 || bytesPerSample != 2 || hertz <= 0) std::abort();
    const std::size_t bytes = static_cast<std::size_t>(length) * channels * bytesPerSample;
    volatile unsigned char sum = 0;
    for (std::size_t i = 0; i < bytes; ++i) sum = sum + block[i];
    std::free(block);
    return 0;
}
