// host/image_data.cpp: the host's image decoder, DecodeImageFile, DecodeImageBytes and the host's image
// services (LoadImageData, LoadImageFile, DecodeImageData, and DecodeImageAt for worker threads), over a
// private copy of stb_image's PNG reader (no shared state between decodes: its error text is per thread).
// Opening the file (path mapping included) is files.cpp's; premultiplying and uploading the pixels is the
// surface's. Decoded blocks are malloc'ed by stb_image, handed to the caller to free, and reported to the
// collector (DecodeImageAt's by its caller, on the main thread).
#include "host/image_data.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "host/platform.h"
#include "host/vx_game.h"
#include "runtime/gc.h"

// stb_image compiled into this file alone, with its PNG reader only and every function private here: its
// other readers (JPEG, HDR, PNM, ...), which misbehave on damaged files, are not in the program at all.
// Its unused helpers are expected, hence the warning switched off around it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS kMaxImageSide
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// True when the next bytes are the PNG signature; the file is left where it was either way.
bool StartsWithPngSignature(std::FILE* file) {
    const long start = std::ftell(file);
    unsigned char head[sizeof kPngSignature];
    const bool read = start >= 0 && std::fread(head, 1, sizeof head, file) == sizeof head;
    const bool png = read && std::memcmp(head, kPngSignature, sizeof head) == 0;
    return std::fseek(file, start, SEEK_SET) == 0 && png;
}

// [SECTION] The chunk walk: what stb_image is never handed
// A PNG is the signature, then chunks: a 4-byte big-endian length, a 4-byte type, the data, a 4-byte
// checksum. Reads `count` bytes `at` bytes past the signature's first byte; false when the source ends.
using ReadAt = bool (*)(void* source, std::uint64_t at, unsigned char* to, std::size_t count);

constexpr std::uint32_t kLargestChunk = 0x7fffffff;
constexpr std::uint64_t kChunkCrcBytes = 4;

std::uint32_t BigEndian32(const unsigned char* b) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// True when the chunks run whole up to the end chunk (IEND), none longer than the format allows and no
// image-data chunk (IDAT) empty. stb_image copies an empty first image-data chunk into a buffer it has not
// allocated yet (memcpy to a null pointer, found by fuzzing), so a file with one is refused whole; no
// encoder we use writes empty chunks.
bool ChunksAreWhole(void* source, ReadAt read) {
    std::uint64_t at = sizeof kPngSignature;
    for (;;) {
        unsigned char head[8];
        if (!read(source, at, head, sizeof head)) return false;
        const std::uint32_t length = BigEndian32(head);
        if (length > kLargestChunk) return false;
        if (std::memcmp(head + 4, "IDAT", 4) == 0 && length == 0) return false;
        if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
        at += sizeof head + length + kChunkCrcBytes;
    }
}

struct MemorySpan {
    const unsigned char* bytes;
    std::size_t size;
};

bool ReadMemoryAt(void* source, std::uint64_t at, unsigned char* to, std::size_t count) {
    const MemorySpan* span = static_cast<const MemorySpan*>(source);
    if (at > span->size || count > span->size - at) return false;
    std::memcpy(to, span->bytes + at, count);
    return true;
}

struct FileSpan {
    std::FILE* file;
    long start;
};

bool ReadFileAt(void* source, std::uint64_t at, unsigned char* to, std::size_t count) {
    const FileSpan* span = static_cast<const FileSpan*>(source);
    if (at > static_cast<std::uint64_t>(std::numeric_limits<long>::max() - span->start)) return false;
    return std::fseek(span->file, span->start + static_cast<long>(at), SEEK_SET) == 0 &&
           std::fread(to, 1, count, span->file) == count;
}

// The walk over the file from its position, which it is left at afterwards.
bool FileChunksAreWhole(std::FILE* file) {
    FileSpan span = {file, std::ftell(file)};
    if (span.start < 0) return false;
    const bool whole = ChunksAreWhole(&span, ReadFileAt);
    return std::fseek(file, span.start, SEEK_SET) == 0 && whole;
}

// [SECTION] Decoding

bool SidesFit(int w, int h) {
    return w <= kMaxImageSide && h <= kMaxImageSide;
}

// Passes a decoded block through, writing its size to the out arguments when there is one.
unsigned char* Sized(unsigned char* data, int w, int h, int channels, int* width, int* height, int* depth) {
    if (data) {
        *width = w;
        *height = h;
        *depth = channels;
    }
    return data;
}

// The bytes from the file's position to its end, or -1 when the file cannot tell (not a plain file).
long RemainingBytes(std::FILE* file) {
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, start, SEEK_SET) != 0 || end < start) return -1;
    return end - start;
}

// The file is always closed here.
unsigned char* DecodeAndClose(std::FILE* file, std::vector<unsigned char>* bytes, int* width, int* height,
                              int* depth) {
    bytes->clear();
    if (!file) return nullptr;
    unsigned char* data = DecodeImageFileKeepingBytes(file, bytes, width, height, depth);
    std::fclose(file);
    return data;
}

}  // namespace

unsigned char* DecodeImageFile(std::FILE* file, int* width, int* height, int* depth) {
    std::vector<unsigned char> ignored;
    return DecodeImageFileKeepingBytes(file, &ignored, width, height, depth);
}

unsigned char* DecodeImageFileKeepingBytes(std::FILE* file, std::vector<unsigned char>* bytes, int* width,
                                           int* height, int* depth) {
    bytes->clear();
    if (!StartsWithPngSignature(file)) return nullptr;
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_file(file, &w, &h, &channels) || !SidesFit(w, h)) return nullptr;
    // Only a file smaller than its pixels is worth keeping, so no more than that is ever read whole.
    const long size = RemainingBytes(file);
    const std::int64_t pixelBytes = static_cast<std::int64_t>(w) * h * channels;
    if (size > 0 && size < pixelBytes) {
        std::vector<unsigned char> whole(static_cast<std::size_t>(size));
        if (std::fread(whole.data(), 1, whole.size(), file) != whole.size()) return nullptr;
        unsigned char* data = DecodeImageBytes(whole.data(), whole.size(), width, height, depth);
        if (data) bytes->swap(whole);
        return data;
    }
    if (!FileChunksAreWhole(file)) return nullptr;
    return Sized(stbi_load_from_file(file, &w, &h, &channels, 0), w, h, channels, width, height, depth);
}

unsigned char* DecodeImageBytes(const unsigned char* bytes, std::size_t size, int* width, int* height,
                                int* depth) {
    if (size < sizeof kPngSignature || std::memcmp(bytes, kPngSignature, sizeof kPngSignature) != 0 ||
        size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    MemorySpan span = {bytes, size};
    if (!ChunksAreWhole(&span, ReadMemoryAt)) return nullptr;
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes, length, &w, &h, &channels) || !SidesFit(w, h)) return nullptr;
    return Sized(stbi_load_from_memory(bytes, length, &w, &h, &channels, 0), w, h, channels, width, height,
                 depth);
}

unsigned char* VxGlfwGame::LoadImageData(String path, int* width, int* height, int* depth) {
    std::vector<unsigned char> file;
    return LoadImageFile(path, &file, width, height, depth);
}

unsigned char* VxGlfwGame::LoadImageFile(String path, std::vector<unsigned char>* file, int* width,
                                         int* height, int* depth) {
    unsigned char* data = DecodeAndClose(OpenFile(path, "rb"), file, width, height, depth);
    if (data) gc_ext_malloced(*width * *height * *depth);
    return data;
}

unsigned char* VxGlfwGame::DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width,
                                         int* height, int* depth) {
    if (file.Length() == 0) {
        bytes->clear();
        return nullptr;
    }
    return DecodeAndClose(platform::OpenFile(file, "rb"), bytes, width, height, depth);
}

unsigned char* VxGlfwGame::DecodeImageData(const std::vector<unsigned char>& file, int* width, int* height,
                                           int* depth) {
    unsigned char* data = DecodeImageBytes(file.data(), file.size(), width, height, depth);
    if (data) gc_ext_malloced(*width * *height * *depth);
    return data;
}
