// audio/wav_decoder.cpp: LoadWAV, a small RIFF WAVE parser for uncompressed PCM.
// The format chunk must come first; other chunks between it and the data chunk are skipped by their
// stated size (odd sizes are not padded to even). Every size in the file is untrusted: a block grows
// only as its bytes really arrive, so a header cannot make us allocate more than the file holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "audio/sound_decoders.h"

namespace {

constexpr std::uint32_t kPcmFormatTag = 1;
// Size of the plain PCM format chunk; any bytes beyond it (an extension size, say) are skipped.
constexpr std::uint32_t kPlainFormatBytes = 16;
// Chunk sizes are signed 32-bit values in this format; 2 GiB or more is a damaged header.
constexpr std::uint32_t kLargestChunk = 0x7fffffff;
// The first piece of a data chunk read at once; the block doubles from here while bytes keep coming.
constexpr std::size_t kFirstPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kSkipPieceBytes = 4096;

using Tag = char[4];

bool ReadBytes(std::FILE* file, void* to, std::size_t count) {
    return std::fread(to, 1, count, file) == count;
}

bool ReadTag(std::FILE* file, Tag tag) {
    return ReadBytes(file, tag, sizeof(Tag));
}

bool TagIs(const Tag tag, const char* want) {
    return std::memcmp(tag, want, sizeof(Tag)) == 0;
}

bool ExpectTag(std::FILE* file, const char* want) {
    Tag tag;
    return ReadTag(file, tag) && TagIs(tag, want);
}

// Little-endian unsigned integer of `bytes` bytes (at most 4).
bool ReadUnsigned(std::FILE* file, int bytes, std::uint32_t* value) {
    unsigned char b[4];
    if (!ReadBytes(file, b, bytes)) return false;
    *value = 0;
    for (int i = bytes - 1; i >= 0; --i) *value = (*value << 8) | b[i];
    return true;
}

bool ReadChunkSize(std::FILE* file, std::uint32_t* size) {
    return ReadUnsigned(file, 4, size) && *size <= kLargestChunk;
}

bool SkipBytes(std::FILE* file, std::uint32_t count) {
    char scrap[kSkipPieceBytes];
    while (count > 0) {
        const std::size_t piece = std::min<std::size_t>(count, sizeof scrap);
        if (!ReadBytes(file, scrap, piece)) return false;
        count -= static_cast<std::uint32_t>(piece);
    }
    return true;
}

// Exactly `size` bytes in a block of exactly that size (at least 1 byte, so an empty chunk is not
// mistaken for a failure), or null when the file ends first.
unsigned char* ReadBlock(std::FILE* file, std::size_t size) {
    std::size_t capacity = std::min(size, kFirstPieceBytes);
    auto* block = static_cast<unsigned char*>(std::malloc(std::max<std::size_t>(capacity, 1)));
    std::size_t filled = 0;
    while (block && filled < size) {
        if (filled == capacity) {
            capacity = std::min(size, capacity * 2);
            auto* grown = static_cast<unsigned char*>(std::realloc(block, capacity));
            if (!grown) break;
            block = grown;
        }
        const std::size_t got = std::fread(block + filled, 1, capacity - filled, file);
        if (got == 0) break;
        filled += got;
    }
    if (block && filled == size) return block;
    std::free(block);
    return nullptr;
}

struct PcmFormat {
    std::uint32_t channels = 0;
    std::uint32_t hertz = 0;
    std::uint32_t bytesPerSample = 0;
};

// The format chunk after its tag: size, then the PCM fields in file order.
bool ReadFormatChunk(std::FILE* file, PcmFormat* format) {
    std::uint32_t size, formatTag, byteRate, blockAlign, bits;
    if (!ReadChunkSize(file, &size)) return false;
    if (!ReadUnsigned(file, 2, &formatTag) || formatTag != kPcmFormatTag) return false;
    if (!ReadUnsigned(file, 2, &format->channels) || !ReadUnsigned(file, 4, &format->hertz)) return false;
    if (!ReadUnsigned(file, 4, &byteRate) || !ReadUnsigned(file, 2, &blockAlign)) return false;
    if (!ReadUnsigned(file, 2, &bits)) return false;
    format->bytesPerSample = bits / 8;
    return size <= kPlainFormatBytes || SkipBytes(file, size - kPlainFormatBytes);
}

}  // namespace

unsigned char* LoadWAV(std::FILE* file, int* length, int* channels, int* bytesPerSample, int* hertz) {
    if (!ExpectTag(file, "RIFF")) return nullptr;
    std::uint32_t riffSize;  // the whole file's size; the chunks say what they hold
    if (!ReadUnsigned(file, 4, &riffSize)) return nullptr;
    if (!ExpectTag(file, "WAVE") || !ExpectTag(file, "fmt ")) return nullptr;
    PcmFormat format;
    if (!ReadFormatChunk(file, &format)) return nullptr;
    // 0 channels or fewer than 8 bits per sample leave no whole frame to count.
    const std::uint32_t frameBytes = format.channels * format.bytesPerSample;
    if (frameBytes == 0) return nullptr;

    for (;;) {
        Tag tag;
        std::uint32_t size;
        if (!ReadTag(file, tag) || !ReadChunkSize(file, &size)) return nullptr;
        if (!TagIs(tag, "data")) {
            if (!SkipBytes(file, size)) return nullptr;
            continue;
        }
        unsigned char* block = ReadBlock(file, size);
        if (!block) return nullptr;
        *length = static_cast<int>(size / frameBytes);
        *channels = static_cast<int>(format.channels);
        *bytesPerSample = static_cast<int>(format.bytesPerSample);
        *hertz = static_cast<int>(format.hertz);
        return block;
    }
}
