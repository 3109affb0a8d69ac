// runtime/string_load.cpp: String::Load, turning a text file's bytes into code units. (File names have
// their own, lossless rule in host/path_bytes.h.)
// UTF-16 with a byte-order mark, else UTF-8 (optional byte-order mark), else Latin-1 when the UTF-8 is
// invalid. Every read is bounded by the bytes actually read; nothing here trusts the file.
#include <climits>
#include <vector>

#include "runtime/debug.h"
#include "runtime/vx_string.h"

namespace {

constexpr std::size_t kReadBlock = 4096;
constexpr unsigned char kUtf16BigEndianMark[] = {0xFE, 0xFF};
constexpr unsigned char kUtf16LittleEndianMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

using Bytes = std::vector<unsigned char>;
using Units = std::vector<String::Char>;

Bytes read_rest(std::FILE* file) {
    Bytes bytes;
    std::size_t got = 0;
    do {
        const std::size_t old = bytes.size();
        bytes.resize(old + kReadBlock);
        got = std::fread(bytes.data() + old, 1, kReadBlock, file);
        bytes.resize(old + got);
    } while (got == kReadBlock);
    return bytes;
}

Units decode_utf16(const Bytes& bytes, bool bigEndian) {
    Units units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const unsigned high = bigEndian ? bytes[i] : bytes[i + 1];
        const unsigned low = bigEndian ? bytes[i + 1] : bytes[i];
        units.push_back(static_cast<String::Char>((high << 8) | low));
    }
    return units;
}

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// False at the first invalid sequence: a four-byte lead, a stray continuation byte, a lead without its
// continuation bytes, or a sequence cut off by the end of the file.
bool decode_utf8(const Bytes& bytes, std::size_t start, Units* units) {
    const std::size_t n = bytes.size();
    for (std::size_t i = start; i < n;) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            units->push_back(b);
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n && is_continuation(bytes[i + 1])) {
            units->push_back(static_cast<String::Char>(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n && is_continuation(bytes[i + 1]) && is_continuation(bytes[i + 2])) {
            units->push_back(
                static_cast<String::Char>(((b & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F)));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

Units decode_latin1(const Bytes& bytes, std::size_t start) { return Units(bytes.begin() + start, bytes.end()); }

template <std::size_t N>
bool starts_with(const Bytes& bytes, const unsigned char (&mark)[N]) {
    if (bytes.size() < N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (bytes[i] != mark[i]) return false;
    }
    return true;
}

String from_units(const Units& units) {
    if (units.size() > static_cast<std::size_t>(INT_MAX)) dbg_error("Text file too large");
    return String(units.data(), static_cast<int>(units.size()));
}

}  // namespace

String String::Load(std::FILE* file) {
    if (!file) return String();
    const Bytes bytes = read_rest(file);
    Units units;
    if (starts_with(bytes, kUtf16BigEndianMark)) {
        units = decode_utf16(bytes, true);
    } else if (starts_with(bytes, kUtf16LittleEndianMark)) {
        units = decode_utf16(bytes, false);
    } else {
        const std::size_t start = starts_with(bytes, kUtf8Mark) ? sizeof kUtf8Mark : 0;
        if (!decode_utf8(bytes, start, &units)) units = decode_latin1(bytes, start);
    }
    return from_units(units);
}
