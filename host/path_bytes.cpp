// host/path_bytes.cpp: lossless conversion of file names between system bytes and 16-bit strings.
// The rule that makes it lossless: the decoder takes only UTF-8 in its one shortest form (no overlong
// forms, no encoded surrogates, nothing beyond U+10FFFF), so re-encoding what it decoded gives the same
// bytes, and everything else travels byte by byte in units the decoder never makes otherwise.
#include "host/path_bytes.h"

#include <vector>

namespace {

constexpr char32_t kSurrogatesFirst = 0xD800;
constexpr char32_t kLowSurrogatesFirst = 0xDC00;
constexpr char32_t kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstBeyondBmp = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// A byte b that is not valid UTF-8 (always 0x80 or above) is the lone low surrogate kByteEscape + b.
constexpr char32_t kByteEscape = 0xDC00;
constexpr char32_t kEscapesFirst = kByteEscape + 0x80;
constexpr char32_t kEscapesLast = kByteEscape + 0xFF;

// One UTF-8 form: its lead byte's marker bits, the payload bits of the lead, and the smallest code point
// it may carry (anything smaller has a shorter form).
struct Utf8Form {
    unsigned char mask, marker, payload;
    char32_t smallest;
};
constexpr Utf8Form kForms[] = {
    {0x80, 0x00, 0x7F, 0x0},
    {0xE0, 0xC0, 0x1F, 0x80},
    {0xF0, 0xE0, 0x0F, 0x800},
    {0xF8, 0xF0, 0x07, 0x10000},
};

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The number of bytes of the valid UTF-8 character at `at` (its code point in `point`), or 0 when the
// bytes there are not one.
std::size_t DecodeCharacter(const std::string& bytes, std::size_t at, char32_t* point) {
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    for (std::size_t n = 1; n <= sizeof kForms / sizeof kForms[0]; ++n) {
        const Utf8Form& form = kForms[n - 1];
        if ((lead & form.mask) != form.marker) continue;
        if (bytes.size() - at < n) return 0;
        char32_t value = lead & form.payload;
        for (std::size_t i = 1; i < n; ++i) {
            const unsigned char b = static_cast<unsigned char>(bytes[at + i]);
            if (!IsContinuation(b)) return 0;
            value = value << 6 | (b & 0x3F);
        }
        const bool surrogate = value >= kSurrogatesFirst && value < kSurrogatesEnd;
        if (value < form.smallest || value > kLastCodePoint || surrogate) return 0;
        *point = value;
        return n;
    }
    return 0;
}

void AppendUtf8(char32_t point, std::string* out) {
    if (point < 0x80) {
        *out += static_cast<char>(point);
    } else if (point < 0x800) {
        *out += static_cast<char>(0xC0 | point >> 6);
        *out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < kFirstBeyondBmp) {
        *out += static_cast<char>(0xE0 | point >> 12);
        *out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        *out += static_cast<char>(0xF0 | point >> 18);
        *out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        *out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        *out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsHighSurrogate(char32_t unit) {
    return unit >= kSurrogatesFirst && unit < kLowSurrogatesFirst;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= kLowSurrogatesFirst && unit < kSurrogatesEnd;
}

}  // namespace

String PathFromSystemBytes(const std::string& bytes) {
    std::vector<String::Char> units;
    units.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t point = 0;
        const std::size_t n = DecodeCharacter(bytes, at, &point);
        if (n == 0) {
            units.push_back(static_cast<String::Char>(kByteEscape + static_cast<unsigned char>(bytes[at])));
            at += 1;
            continue;
        }
        if (point >= kFirstBeyondBmp) {
            const char32_t offset = point - kFirstBeyondBmp;
            units.push_back(static_cast<String::Char>(kSurrogatesFirst + (offset >> 10)));
            units.push_back(static_cast<String::Char>(kLowSurrogatesFirst + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<String::Char>(point));
        }
        at += n;
    }
    return String(units.data(), static_cast<int>(units.size()));
}

std::string PathToSystemBytes(const String& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(path.Length()) * 3);
    for (int i = 0; i < path.Length(); ++i) {
        const char32_t unit = static_cast<char32_t>(path[i]);
        if (IsHighSurrogate(unit) && i + 1 < path.Length() &&
            IsLowSurrogate(static_cast<char32_t>(path[i + 1]))) {
            const char32_t low = static_cast<char32_t>(path[++i]);
            AppendUtf8(kFirstBeyondBmp + ((unit - kSurrogatesFirst) << 10) + (low - kLowSurrogatesFirst),
                       &bytes);
        } else if (unit >= kEscapesFirst && unit <= kEscapesLast) {
            bytes += static_cast<char>(unit - kByteEscape);
        } else {
            // Any other unit, a lone surrogate of the program's own making too, as its three-byte form.
            AppendUtf8(unit, &bytes);
        }
    }
    return bytes;
}
