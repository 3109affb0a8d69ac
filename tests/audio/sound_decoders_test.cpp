// tests/audio/sound_decoders_test.cpp: LoadWAV against small files assembled here (good ones and ones
// damaged field by field), LoadOGG against the generated music and stored damaged streams, and
// DecodeSoundFile's choice of decoder by extension and its report to the collector.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound_decoders.h"
#include "runtime/gc.h"
#include "tests/audio/test_sounds.h"

// In the sanitizer build, any allocation over 64 MiB aborts the test: a damaged size field must never
// turn into a block of the size it claims.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=64:allocator_may_return_null=0";
}
#endif

namespace {

using zwtest::Bytes;
using zwtest::WavFile;

const std::string kData = ZW_DATA_DIR;

struct Decoded {
    std::unique_ptr<unsigned char, decltype(&std::free)> block{nullptr, &std::free};
    int length = -7, channels = -7, bytesPerSample = -7, hertz = -7;
};

// Runs `decode` on a temporary file holding `bytes`, read from its start.
Decoded DecodeBytes(const Bytes& bytes, const std::function<unsigned char*(std::FILE*, Decoded*)>& decode) {
    Decoded d;
    std::FILE* file = std::tmpfile();
    if (!file) ADD_FAILURE() << "tmpfile failed";
    if (!file) return d;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    d.block.reset(decode(file, &d));
    std::fclose(file);
    return d;
}

Decoded Wav(const Bytes& bytes) {
    return DecodeBytes(bytes, [](std::FILE* f, Decoded* d) {
        return LoadWAV(f, &d->length, &d->channels, &d->bytesPerSample, &d->hertz);
    });
}

Decoded ByName(const Bytes& bytes, const char* path) {
    return DecodeBytes(bytes, [path](std::FILE* f, Decoded* d) {
        return DecodeSoundFile(f, String(path), &d->length, &d->channels, &d->bytesPerSample, &d->hertz);
    });
}

WavFile Changed(const std::function<void(WavFile&)>& change) {
    WavFile w;
    change(w);
    return w;
}

Bytes Patched(std::size_t at, const char* text) {
    Bytes b = WavFile().Encode();
    std::memcpy(&b[at], text, std::strlen(text));
    return b;
}

// [SECTION] WAV files that load
struct GoodCase {
    const char* what;
    WavFile wav;
    int length, channels, bytesPerSample, hertz;
};

TEST(LoadWav, ReturnsTheDataChunkAndItsLayout) {
    const GoodCase kCases[] = {
        {"16-bit stereo, 400 data bytes", WavFile(), 100, 2, 2, 22050},
        {"8-bit mono", Changed([](WavFile& w) { w.channels = 1, w.bits = 8, w.hertz = 8000; }), 400, 1, 1,
         8000},
        {"18-byte format chunk", Changed([](WavFile& w) { w.formatSize = 18; }), 100, 2, 2, 22050},
        {"chunks between format and data", Changed([](WavFile& w) {
             w.beforeData = {{"LIST", WavFile::Pattern(26), {}}, {"fact", {1, 0, 0, 0}, {}}};
         }),
         100, 2, 2, 22050},
        {"empty data chunk", Changed([](WavFile& w) { w.data.payload.clear(); }), 0, 2, 2, 22050},
        {"part of a frame at the end", Changed([](WavFile& w) { w.data.payload = WavFile::Pattern(403); }),
         100, 2, 2, 22050},
    };
    for (const GoodCase& c : kCases) {
        const Decoded d = Wav(c.wav.Encode());
        ASSERT_NE(d.block, nullptr) << c.what;
        EXPECT_EQ(d.length, c.length) << c.what;
        EXPECT_EQ(d.channels, c.channels) << c.what;
        EXPECT_EQ(d.bytesPerSample, c.bytesPerSample) << c.what;
        EXPECT_EQ(d.hertz, c.hertz) << c.what;
        const Bytes& want = c.wav.data.payload;
        EXPECT_EQ(Bytes(d.block.get(), d.block.get() + want.size()), want) << c.what;
    }
}

// [SECTION] WAV files that give no sample
struct BadCase {
    const char* what;
    Bytes bytes;
};

TEST(LoadWav, DamagedOrUnsupportedFilesGiveNullWithoutTouchingTheOutArguments) {
    const auto damaged = [](const std::function<void(WavFile&)>& change) { return Changed(change).Encode(); };
    const BadCase kCases[] = {
        {"not RIFF", Patched(0, "RIFX")},
        {"not WAVE", Patched(8, "AVI ")},
        {"chunk before the format chunk", damaged([](WavFile& w) {
             w.beforeFormat = {{"LIST", WavFile::Pattern(4), {}}};
         })},
        {"float samples", damaged([](WavFile& w) { w.formatTag = 3; })},
        {"extensible format", damaged([](WavFile& w) { w.formatTag = 0xfffe; })},
        {"file ends inside the format chunk", damaged([](WavFile& w) { w.cut = 400 + 8 + 10; })},
        {"no data chunk", damaged([](WavFile& w) { w.cut = 400 + 8; })},
        {"data size cut off", damaged([](WavFile& w) { w.cut = 400 + 2; })},
        {"data chunk one byte short", damaged([](WavFile& w) { w.cut = 1; })},
        {"data size larger than the file", damaged([](WavFile& w) { w.data.statedSize = 0x7fffffff; })},
        {"negative data size", damaged([](WavFile& w) { w.data.statedSize = 0x80000000; })},
        {"data size -1", damaged([](WavFile& w) { w.data.statedSize = 0xffffffff; })},
        {"skipped chunk larger than the file", damaged([](WavFile& w) {
             w.beforeData = {{"LIST", WavFile::Pattern(8), 0x7ffffff0}};
         })},
        // A reader that seeks by a negative size lands on the same chunk again, forever.
        {"skipped chunk of size -8", damaged([](WavFile& w) {
             w.beforeData = {{"LIST", WavFile::Pattern(8), 0xfffffff8}};
         })},
        {"format size larger than the file", damaged([](WavFile& w) { w.statedFormatSize = 0x7fffffff; })},
        {"negative format size", damaged([](WavFile& w) { w.statedFormatSize = 0xfffffff0; })},
        {"0 channels", damaged([](WavFile& w) { w.channels = 0; })},
        {"4 bits per sample", damaged([](WavFile& w) { w.bits = 4; })},
        {"7 bits per sample", damaged([](WavFile& w) { w.bits = 7; })},
    };
    for (const BadCase& c : kCases) {
        const Decoded d = Wav(c.bytes);
        EXPECT_EQ(d.block, nullptr) << c.what;
        EXPECT_EQ(d.length, -7) << c.what;
    }
}

// [SECTION] Ogg Vorbis
// A plain decode of the whole file through libvorbisfile, one read after another: LoadOGG must give these
// very samples, whether it decodes the tune in one piece or in several side by side.
struct PlainDecode {
    std::vector<char> samples;
    int channels = 0;
    long rate = 0;
};

// Ogg page checksum: CRC-32 with the polynomial 0x04c11db7, most significant bit first.
std::uint32_t OggCrc(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= std::uint32_t{bytes[i]} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

struct Page {
    std::size_t start, size;
};

std::vector<Page> Pages(const Bytes& ogg) {
    constexpr std::size_t kHeaderBytes = 27;
    std::vector<Page> pages;
    for (std::size_t at = 0; at + kHeaderBytes <= ogg.size();) {
        const std::size_t segments = ogg[at + kHeaderBytes - 1];
        std::size_t size = kHeaderBytes + segments;
        for (std::size_t i = 0; i < segments && at + kHeaderBytes + i < ogg.size(); ++i)
            size += ogg[at + kHeaderBytes + i];
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

// Writes a little-endian field and mends the checksum of its page, so that only the field is damaged (a
// page with a wrong checksum is simply skipped by the decoder).
void Patch(Bytes* ogg, std::size_t at, std::uint64_t value, int bytes) {
    constexpr std::size_t kCrcAt = 22;
    for (int i = 0; i < bytes; ++i) (*ogg)[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    for (const Page& page : Pages(*ogg)) {
        if (at < page.start || at >= page.start + page.size) continue;
        std::fill_n(ogg->begin() + page.start + kCrcAt, 4, 0);
        const std::uint32_t crc = OggCrc(ogg->data() + page.start, page.size);
        for (int i = 0; i < 4; ++i)
            (*ogg)[page.start + kCrcAt + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

std::size_t Find(const Bytes& bytes, const std::string& text) {
    return static_cast<std::size_t>(std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) -
                                    bytes.begin());
}

Bytes ReadFileBytes(const std::string& path) {
    Bytes bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(file);
    return bytes;
}

Decoded Ogg(const Bytes& bytes) {
    return DecodeBytes(bytes, [](std::FILE* f, Decoded* d) {
        return LoadOGG(f, &d->length, &d->channels, &d->bytesPerSample, &d->hertz);
    });
}

PlainDecode DecodePlainly(const std::string& path) {
    PlainDecode out;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return out;
    out.channels = ov_info(&vf, -1)->channels;
    out.rate = ov_info(&vf, -1)->rate;
    char buffer[4096];
    int link = 0;
    for (long got; (got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &link)) != 0;) {
        if (got > 0) out.samples.insert(out.samples.end(), buffer, buffer + got);
    }
    ov_clear(&vf);
    return out;
}

TEST(LoadOgg, GeneratedMusicDecodesToEverySampleOfAPlainDecode) {
    // The in-game tune is long enough to be decoded in pieces, the test tune is not.
    for (const char* name : {"/sfx/worm.ogg", "/sfx/testmusic.ogg"}) {
        const std::string path = kData + name;
        const PlainDecode want = DecodePlainly(path);
        ASSERT_GT(want.samples.size(), 0u) << path;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        Decoded d;
        d.block.reset(LoadOGG(file, &d.length, &d.channels, &d.bytesPerSample, &d.hertz));
        std::fclose(file);
        ASSERT_NE(d.block, nullptr) << path;
        EXPECT_EQ(d.channels, want.channels) << path;
        EXPECT_EQ(d.bytesPerSample, 2) << path;
        EXPECT_EQ(d.hertz, want.rate) << path;
        ASSERT_EQ(std::size_t{static_cast<std::size_t>(d.length)} * d.channels * 2, want.samples.size())
            << path;
        EXPECT_EQ(std::memcmp(d.block.get(), want.samples.data(), want.samples.size()), 0) << path;
    }
}

TEST(LoadOgg, AnythingButAnOggStreamGivesNull) {
    const Bytes kNotOgg[] = {WavFile().Encode(), Bytes{'O', 'g', 'g', 'S', 0, 2}, Bytes(64, 0)};
    for (const Bytes& bytes : kNotOgg) EXPECT_EQ(Ogg(bytes).block, nullptr) << bytes.size() << " bytes";
}

// One header field of the test tune damaged, its page's checksum mended: the decoder reads the field.
struct HeaderDamage {
    const char* what;
    const char* packet;  // the header packet holding the field
    std::size_t offset;  // from the packet's start; 0 means "after the vendor string" for the comments
    std::uint64_t value;
    int bytes;
    bool loads;
};
const HeaderDamage kHeaderDamages[] = {
    {"a vendor string spelt otherwise: the mended page is read", "\x03vorbis", 11, 'X', 1, true},
    {"0 channels", "\x01vorbis", 11, 0, 1, false},
    {"sample rate 0", "\x01vorbis", 12, 0, 4, false},
    {"block sizes out of range", "\x01vorbis", 28, 0xff, 1, false},
    {"vendor string longer than the packet", "\x03vorbis", 7, 0xffffffff, 4, false},
    {"comment count whose list size overflows", "\x03vorbis", 0, 0x7fffffff, 4, false},
    {"comment count of -1", "\x03vorbis", 0, 0xffffffff, 4, false},
};

TEST(LoadOgg, DamagedHeadersGiveNull) {
    const Bytes tune = ReadFileBytes(kData + "/sfx/testmusic.ogg");
    ASSERT_FALSE(tune.empty());
    for (const HeaderDamage& c : kHeaderDamages) {
        Bytes damaged = tune;
        const std::size_t packet = Find(tune, std::string(c.packet, 7));
        ASSERT_LT(packet, tune.size()) << c.what;
        std::size_t at = packet + c.offset;
        if (c.offset == 0) {
            const std::size_t vendorBytes = tune[packet + 7] | tune[packet + 8] << 8;
            at = packet + 11 + vendorBytes;
        }
        Patch(&damaged, at, c.value, c.bytes);
        EXPECT_EQ(Ogg(damaged).block != nullptr, c.loads) << c.what;
    }
}

// The stream's length is stated by the last page's granule position. Whatever it says, the samples are
// the ones a plain decode gives; a length beyond the largest block is refused before decoding.
TEST(LoadOgg, AStatedLengthThatLiesChangesNoSample) {
    const Bytes tune = ReadFileBytes(kData + "/sfx/worm.ogg");
    const Page last = Pages(tune).back();
    std::uint64_t real = 0;
    for (int i = 7; i >= 0; --i) real = real << 8 | tune[last.start + 6 + i];
    for (const std::uint64_t stated : {real / 2, real + 1, real * 2}) {
        Bytes damaged = tune;
        Patch(&damaged, last.start + 6, stated, 8);
        const PlainDecode want = DecodePlainly(zwtest::WriteScratchFile("granule.ogg", damaged));
        const Decoded d = Ogg(damaged);
        ASSERT_NE(d.block, nullptr) << stated;
        ASSERT_EQ(std::size_t{static_cast<std::size_t>(d.length)} * d.channels * 2, want.samples.size())
            << stated;
        EXPECT_EQ(std::memcmp(d.block.get(), want.samples.data(), want.samples.size()), 0) << stated;
    }
    Bytes absurd = tune;
    Patch(&absurd, last.start + 6, std::uint64_t{1} << 40, 8);
    EXPECT_EQ(Ogg(absurd).block, nullptr);
}

// A tune is one logical stream. Two tunes chained into one file (the second with its own serial number)
// are refused whole: libvorbisfile's code for chained files leaks memory on damaged links.
TEST(LoadOgg, ChainedStreamsGiveNull) {
    constexpr std::size_t kSerialAt = 14;
    const Bytes tune = ReadFileBytes(kData + "/sfx/testmusic.ogg");
    Bytes second = tune;
    for (const Page& page : Pages(tune)) Patch(&second, page.start + kSerialAt, 0x5eed, 4);
    Bytes chained = tune;
    chained.insert(chained.end(), second.begin(), second.end());
    ASSERT_NE(Ogg(second).block, nullptr) << "the renumbered tune alone still loads";
    EXPECT_EQ(Ogg(chained).block, nullptr);
}

// Damaged streams that crashed or stalled stb_vorbis, or made libvorbisfile leak (the fuzzing harness's
// stored findings).
TEST(LoadOgg, StoredFuzzFindingsGiveNullQuickly) {
    constexpr double kQuickSeconds = 2.0;
    for (const char* name : {"ogg-open-null-comments.ogg", "vorbisfile-chained-link-leak.ogg"}) {
        const std::string path = std::string(ZW_FUZZ_CRASHES_DIR) + "/ogg/" + name;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        const auto start = std::chrono::steady_clock::now();
        Decoded d;
        d.block.reset(LoadOGG(file, &d.length, &d.channels, &d.bytesPerSample, &d.hertz));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::fclose(file);
        EXPECT_EQ(d.block, nullptr) << name;
        EXPECT_LT(took.count(), kQuickSeconds) << name;
    }
}

// [SECTION] Choice of decoder
TEST(DecodeSoundFile, PicksTheDecoderByExtensionInAnyCaseAndReportsTheBytes) {
    const Bytes wav = WavFile().Encode();
    std::FILE* ogg = std::fopen((kData + "/sfx/worm.ogg").c_str(), "rb");
    ASSERT_NE(ogg, nullptr);
    Bytes oggBytes;
    for (int c; (c = std::fgetc(ogg)) != EOF;) oggBytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(ogg);

    struct Case {
        const char* path;
        const Bytes* bytes;
        bool loads;
    };
    const Case kCases[] = {
        {"sfx/001.wav", &wav, true},     {"SFX/001.WAV", &wav, true},    {"korvex://data/a.Wav", &wav, true},
        {"music.OgG", &oggBytes, true},  {"music.ogg", &oggBytes, true}, {"001.wav.bak", &wav, false},
        {"001.mp3", &wav, false},        {"wav", &wav, false},           {"sfx/001.ogg", &wav, false},
        {"music.wav", &oggBytes, false},
    };
    for (const Case& c : kCases) {
        const std::int64_t before = gc_ext_new_bytes.load();
        const Decoded d = ByName(*c.bytes, c.path);
        EXPECT_EQ(d.block != nullptr, c.loads) << c.path;
        const std::int64_t reported = gc_ext_new_bytes.load() - before;
        EXPECT_EQ(reported, c.loads ? std::int64_t{d.length} * d.channels * d.bytesPerSample : 0) << c.path;
    }
}

}  // namespace
