// tests/audio/sound_decoders_test.cpp: LoadWAV against small files assembled here (good ones and ones
// damaged field by field), LoadOGG against the generated music, and DecodeSoundFile's choice of decoder
// by extension and its report to the collector.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "audio/sound_decoders.h"
#include "runtime/gc.h"
#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"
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
TEST(LoadOgg, GeneratedMusicDecodesToEverySampleStbVorbisDelivers) {
    const std::string path = kData + "/sfx/worm.ogg";
    int wantChannels = 0, wantRate = 0;
    short* want = nullptr;
    const int wantFrames = stb_vorbis_decode_filename(path.c_str(), &wantChannels, &wantRate, &want);
    ASSERT_GT(wantFrames, 0) << path;
    std::unique_ptr<short, decltype(&std::free)> wantOwner(want, &std::free);

    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Decoded d;
    d.block.reset(LoadOGG(file, &d.length, &d.channels, &d.bytesPerSample, &d.hertz));
    std::fclose(file);
    ASSERT_NE(d.block, nullptr);
    EXPECT_EQ(d.length, wantFrames);
    EXPECT_EQ(d.channels, wantChannels);
    EXPECT_EQ(d.bytesPerSample, 2);
    EXPECT_EQ(d.hertz, wantRate);
    EXPECT_EQ(std::memcmp(d.block.get(), want, static_cast<std::size_t>(wantFrames) * wantChannels * 2), 0);
}

TEST(LoadOgg, AnythingButAnOggStreamGivesNull) {
    const Bytes kNotOgg[] = {WavFile().Encode(), Bytes{'O', 'g', 'g', 'S', 0, 2}, Bytes(64, 0)};
    for (const Bytes& bytes : kNotOgg) {
        const Decoded d = DecodeBytes(bytes, [](std::FILE* f, Decoded* d) {
            return LoadOGG(f, &d->length, &d->channels, &d->bytesPerSample, &d->hertz);
        });
        EXPECT_EQ(d.block, nullptr) << bytes.size() << " bytes";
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
