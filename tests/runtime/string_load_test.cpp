// tests/runtime/string_load_test.cpp: String::Load must pick UTF-16 by its byte-order mark, UTF-8 with or
// without one, fall back to Latin-1 on any invalid UTF-8, and read files across its 4096-byte blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/vx_string.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Loads from an anonymous temporary file, rewound so Load starts at offset zero; if tmpfile fails,
// the returned text matches no expected value and the case fails instead of crashing.
String LoadBytes(const Bytes& bytes) {
    std::FILE* file = std::tmpfile();
    if (!file) return String("tmpfile failed");
    // Empty input is not written, which leaves a zero-length file for the empty-file case.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    String text = String::Load(file);
    std::fclose(file);
    return text;
}

// The comparison uses raw UTF-16 code units, so Latin-1 fallback results such as a unit of 0xE9
// can be checked exactly.
std::u16string Units(const String& s) { return std::u16string(s.Data(), s.Data() + s.Length()); }

struct LoadCase {
    const char* name;
    Bytes bytes;
    std::u16string want;
};
// Expected values are code units: in a fallback case, each byte after any UTF-8 mark becomes one
// unit with the same value, and a mark itself never appears in the result.
const LoadCase kLoads[] = {
    {"empty file", {}, u""},
    {"UTF-8 mark then A", {239, 187, 191, 65}, u"A"},
    {"UTF-8 mark alone", {239, 187, 191}, u""},
    {"UTF-16LE A", {0xFF, 0xFE, 0x41, 0x00}, u"A"},
    {"UTF-16BE A", {0xFE, 0xFF, 0x00, 0x41}, u"A"},
    {"UTF-16BE drops a last odd byte", {0xFE, 0xFF, 0x20, 0xAC, 0x00}, u"\u20AC"},
    {"UTF-16LE mark alone", {0xFF, 0xFE}, u""},
    {"plain ASCII", {'h', 'i', '\n'}, u"hi\n"},
    {"two- and three-byte UTF-8", {0xC3, 0xA9, 0xE2, 0x82, 0xAC}, u"\u00E9\u20AC"},
    {"invalid UTF-8 falls back to Latin-1", {0x41, 0xE9, 0x42}, {0x41, 0xE9, 0x42}},
    {"stray continuation byte", {0x80, 0x41}, {0x80, 0x41}},
    {"four-byte sequence counts as invalid", {0xF0, 0x9F, 0x98, 0x80}, {0xF0, 0x9F, 0x98, 0x80}},
    {"sequence cut off by the end", {0x41, 0xE2, 0x82}, {0x41, 0xE2, 0x82}},
    {"Latin-1 fallback starts after the UTF-8 mark", {239, 187, 191, 0xE9}, {0xE9}},
    {"one lone byte", {0xFE}, {0xFE}},
};

TEST(StringLoad, DecodesByMarkThenUtf8ThenLatin1) {
    for (const LoadCase& c : kLoads) EXPECT_EQ(Units(LoadBytes(c.bytes)), c.want) << c.name;
}

TEST(StringLoad, ReadsFilesOfWholeAndPartialBlocks) {
    // The sizes are one short of a block, exactly one block, exactly two blocks, and two blocks
    // plus 1808 bytes, which covers each boundary of the read loop.
    for (std::size_t size : {std::size_t{4095}, std::size_t{4096}, std::size_t{8192}, std::size_t{10000}}) {
        Bytes bytes(size);
        // A repeating alphabet makes the last unit depend on the size, so a misplaced block shows
        // up in the final check.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>('a' + i % 26);
        const String text = LoadBytes(bytes);
        ASSERT_EQ(static_cast<std::size_t>(text.Length()), size);
        EXPECT_EQ(text[static_cast<int>(size) - 1], 'a' + static_cast<int>((size - 1) % 26)) << size;
    }
}

TEST(StringLoad, ReadsOnlyTheRestOfTheFileAndANullFileIsEmpty) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("skip:rest", file);
    std::rewind(file);
    // This positions the file after the 5 bytes of "skip:", so Load has to read from the current
    // offset rather than rewind.
    std::fseek(file, 5, SEEK_SET);
    EXPECT_TRUE(String::Load(file) == String("rest"));
    std::fclose(file);
    // A null file gives the shared empty representation instead of a new allocation.
    EXPECT_EQ(String::Load(nullptr).rep, &String::nullRep);
}

}  // namespace
