// fuzz/ogg_fuzzer.cpp: LoadOGG, libvorbisfile behind our reading, limits and piece-wise decoding, on any
// bytes. A decoded block must hold the frames it reports (ASan checks the reads below).
// Every Ogg page carries a checksum, and a page whose checksum is wrong is skipped whole: mutated bytes
// would hardly ever reach the decoder. The custom mutator mends the checksum of every page after each
// mutation, so the damage is read.
#include <cstdlib>
#include <cstring>

#include "audio/sound_decoders.h"
#include "fuzz/input_file.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t kPageHeaderBytes = 27;
constexpr std::size_t kCrcAt = 22;

// CRC-32 with the polynomial 0x04c11db7, most significant bit first, as Ogg pages use it.
std::uint32_t OggCrc(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= std::uint32_t{bytes[i]} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Rewrites the checksum of every whole page found from the start, page after page; bytes between pages
// are skipped up to the next capture pattern.
void MendPageChecksums(std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + kPageHeaderBytes <= size) {
        if (std::memcmp(data + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t segments = data[at + kPageHeaderBytes - 1];
        std::size_t pageBytes = kPageHeaderBytes + segments;
        if (at + pageBytes > size) return;
        for (std::size_t i = 0; i < segments; ++i) pageBytes += data[at + kPageHeaderBytes + i];
        if (at + pageBytes > size) return;
        std::memset(data + at + kCrcAt, 0, 4);
        const std::uint32_t crc = OggCrc(data + at, pageBytes);
        for (int i = 0; i < 4; ++i) data[at + kCrcAt + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        at += pageBytes;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int /*seed*/) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    MendPageChecksums(data, size);
    return size;
}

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
