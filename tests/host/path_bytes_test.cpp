// tests/host/path_bytes_test.cpp: file names must survive the trip from the system's bytes into strings
// and back unchanged, whatever the bytes: UTF-8 of every length, and bytes that are not UTF-8 at all.
#include <gtest/gtest.h>

#include <string>

#include "host/path_bytes.h"

namespace {

std::u16string Units(const String& s) {
    return std::u16string(s.Data(), s.Data() + s.Length());
}

// What the strings hold: valid UTF-8 as characters (beyond U+FFFF as a surrogate pair), and each byte of
// anything else as one unit U+DC80..U+DCFF.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string want;
};
const DecodeCase kDecodes[] = {
    {"ascii", "data/x.png", u"data/x.png"},
    {"two and three bytes", "gr\xC3\xB6\xC3\x9F\x65-\xE6\x97\xA5", u"gr\u00F6\u00DF\x65-\u65E5"},
    {"four bytes", "\xF0\x9F\x8E\xAE/x", u"\U0001F3AE/x"},
    {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"latin-1", "A\xE9\x42", u"A\xDCE9\x42"},
    {"stray continuation", "\x80", u"\xDC80"},
    {"overlong slash", "\xC0\xAF", u"\xDCC0\xDCAF"},
    {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
    {"cut at the end", "a\xE2\x82", u"a\xDCE2\xDC82"},
    {"lead without continuation", "\xE2\x61\x62", u"\xDCE2\x61\x62"},
    {"empty", "", u""},
};

TEST(PathBytes, DecodesUtf8AndEscapesEveryOtherByte) {
    for (const DecodeCase& c : kDecodes) {
        EXPECT_EQ(Units(PathFromSystemBytes(c.bytes)), c.want) << c.name;
        EXPECT_EQ(PathToSystemBytes(PathFromSystemBytes(c.bytes)), c.bytes) << c.name;
    }
}

// Every name of up to two bytes, and every four-byte name over the bytes where UTF-8's rules change
// (lead bytes of each length, the edges of the continuation range, the surrogate and U+10FFFF leads).
TEST(PathBytes, EveryByteStringComesBackUnchanged) {
    auto roundTrips = [](const std::string& bytes) {
        return PathToSystemBytes(PathFromSystemBytes(bytes)) == bytes;
    };
    int failures = 0;
    for (int a = 0; a < 256; ++a) {
        for (int b = -1; b < 256; ++b) {
            std::string bytes(1, static_cast<char>(a));
            if (b >= 0) bytes += static_cast<char>(b);
            if (!roundTrips(bytes) && ++failures < 5) ADD_FAILURE() << std::hex << a << " " << b;
        }
    }
    const unsigned char edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                   0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    for (unsigned char a : edges)
        for (unsigned char b : edges)
            for (unsigned char c : edges)
                for (unsigned char d : edges) {
                    const std::string bytes = {static_cast<char>(a), static_cast<char>(b),
                                               static_cast<char>(c), static_cast<char>(d)};
                    if (!roundTrips(bytes) && ++failures < 5) ADD_FAILURE() << std::hex << a << b << c << d;
                }
    EXPECT_EQ(failures, 0);
}

}  // namespace
