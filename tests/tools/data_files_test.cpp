// tests/tools/data_files_test.cpp: every file of the build's data folder loads with the decoders the
// game uses and has the shape the loader, the framework's frame cutting and the text renderer expect.
// The tables below are the game's side of the contract, written out here independently of the
// generator's own tables, so that a drift on either side shows.
//
// Index: [SECTION] The loader's table of image sheets, Fonts, Sound effects, Music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_decoders.h"
#include "tests/tools/data_reader.h"

namespace {

using zwtest::Image;

const std::string kData = ZW_DATA_DIR;

// [SECTION] The loader's table of image sheets.
struct SheetCase {
    const char* name;
    int fw, fh, frames;
};
constexpr SheetCase kSheets[] = {
    {"gfx", 20, 20, 36},
    {"clouds", 64, 32, 8},
    {"BadgesA", 64, 64, 64},
    {"common/circle", 256, 256, 4},
    {"common/light", 32, 32, 4},
    {"fonts/shadow_font", 16, 16, 128},
    {"common/MakerLogo", 256, 256, 1},
    {"common/dpad", 32, 32, 16},
    {"common/Buttons", 64, 64, 16},
    {"parts", 8, 8, 256},
    {"common/icons", 32, 32, 16},
    {"logo", 256, 128, 1},
    {"menu", 256, 256, 4},
};
constexpr int kLevels[] = {1, 2, 4};

std::string SheetPath(const char* name, int level) {
    return kData + "/" + name + (level == 2 ? "-hd" : level == 4 ? "-hd2" : "") + ".png";
}

int Opaque(const Image& img, const zwtest::Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) n += img.At(x, y)[3] > 0;
    return n;
}

std::vector<zwtest::Rect> Frames(const Image& img, const SheetCase& s, int level) {
    std::vector<zwtest::Rect> out;
    zwtest::CutFrames(img.width, img.height, s.fw * level, s.fh * level, s.frames, &out);
    return out;
}

TEST(DataSheets, EveryLevelDecodesIntoExactlyTheFramesTheLoaderCuts) {
    for (const SheetCase& s : kSheets)
        for (int level : kLevels) {
            const std::string path = SheetPath(s.name, level);
            const Image img = zwtest::LoadImage(path);
            ASSERT_TRUE(img.ok()) << path << " does not decode";
            EXPECT_EQ(img.channels, 4) << path;
            const int fw = s.fw * level, fh = s.fh * level;
            EXPECT_EQ(img.width % fw, 0) << path << " width is not a whole number of frames";
            EXPECT_EQ(img.height % fh, 0) << path << " height is not a whole number of frames";
            // No spare cells: the grid holds exactly the frames asked for.
            EXPECT_EQ((img.width / fw) * (img.height / fh), s.frames) << path;
            std::vector<zwtest::Rect> frames;
            EXPECT_TRUE(zwtest::CutFrames(img.width, img.height, fw, fh, s.frames, &frames)) << path;
        }
}

// Frames named by the game's screens must show something; a blank one would leave a hole on screen.
struct NamedFrames {
    const char* sheet;
    std::vector<int> frames;  // empty: every frame
};
const NamedFrames kNamed[] = {
    {"gfx", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17, 23}},
    {"clouds", {}},
    {"BadgesA", {}},
    {"common/circle", {1, 3}},
    {"common/light", {}},
    {"common/MakerLogo", {}},
    {"common/dpad", {}},
    {"common/Buttons", {0, 1, 2, 8, 9, 10, 12}},
    {"parts", {}},
    {"common/icons", {0, 1, 3, 6}},
    {"logo", {}},
    {"menu", {2, 3}},
};

TEST(DataSheets, FramesTheGameDrawsAreNotBlank) {
    for (const NamedFrames& n : kNamed) {
        const SheetCase* s = nullptr;
        for (const SheetCase& c : kSheets)
            if (std::string(c.name) == n.sheet) s = &c;
        ASSERT_NE(s, nullptr) << n.sheet;
        const Image img = zwtest::LoadImage(SheetPath(n.sheet, 1));
        ASSERT_TRUE(img.ok()) << n.sheet;
        const std::vector<zwtest::Rect> frames = Frames(img, *s, 1);
        std::vector<int> wanted = n.frames;
        if (wanted.empty())
            for (int i = 0; i < s->frames; ++i) wanted.push_back(i);
        for (int f : wanted)
            EXPECT_GT(Opaque(img, frames[static_cast<size_t>(f)]), 0) << n.sheet << " frame " << f;
    }
}

// Pixel art must stay crisp: the larger files are the base file with every pixel repeated.
TEST(DataSheets, PixelArtLevelsAreWholePixelEnlargements) {
    for (const char* name : {"gfx", "parts", "fonts/shadow_font"}) {
        const Image base = zwtest::LoadImage(SheetPath(name, 1));
        ASSERT_TRUE(base.ok()) << name;
        for (int level : {2, 4}) {
            const Image big = zwtest::LoadImage(SheetPath(name, level));
            ASSERT_EQ(big.width, base.width * level) << name;
            ASSERT_EQ(big.height, base.height * level) << name;
            int mismatches = 0;
            for (int y = 0; y < big.height; ++y)
                for (int x = 0; x < big.width; ++x)
                    mismatches += std::memcmp(big.At(x, y), base.At(x / level, y / level), 4) != 0;
            EXPECT_EQ(mismatches, 0) << name << " level " << level;
        }
    }
}

// Median number of partly covered pixels between a transparent and an opaque pixel along rows:
// 0 or 1 for sharp anti-aliased edges, several for an enlarged and smoothed picture. (Edges that run
// almost along a row give long runs too, hence the median rather than the mean.)
int MedianEdgeRamp(const Image& img) {
    std::vector<int> runs;
    for (int y = 0; y < img.height; ++y) {
        int lastSolid = -1, run = 0;  // lastSolid: alpha of the last 0 or 255 pixel
        for (int x = 0; x < img.width; ++x) {
            const int a = img.At(x, y)[3];
            if (a != 0 && a != 255) {
                ++run;
                continue;
            }
            if (lastSolid >= 0 && lastSolid != a) runs.push_back(run);
            lastSolid = a, run = 0;
        }
    }
    if (runs.empty()) return 0;
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
}

// Round shapes are drawn again at each level: their edges stay one device pixel soft instead of
// turning into enlarged steps or smeared ramps.
TEST(DataSheets, SmoothArtIsRedrawnAtEachLevelWithThinEdges) {
    for (const char* name : {"common/circle", "common/Buttons", "common/icons", "logo", "menu",
                             "common/MakerLogo", "clouds", "BadgesA"}) {
        const Image base = zwtest::LoadImage(SheetPath(name, 1));
        ASSERT_TRUE(base.ok()) << name;
        for (int level : {2, 4}) {
            const Image big = zwtest::LoadImage(SheetPath(name, level));
            ASSERT_TRUE(big.ok()) << name;
            int differs = 0;
            for (int y = 0; y < big.height; ++y)
                for (int x = 0; x < big.width; ++x)
                    differs += std::memcmp(big.At(x, y), base.At(x / level, y / level), 4) != 0;
            EXPECT_GT(differs, 0) << name << " level " << level << " is an enlargement of the base file";
            EXPECT_LE(MedianEdgeRamp(big), 1) << name << " level " << level << " has blurred edges";
        }
    }
}

// The game lays three copies of each hill layer side by side and scrolls them.
TEST(DataSheets, HillLayersJoinSideBySideAndCoverTheBottom) {
    for (int level : kLevels) {
        const Image img = zwtest::LoadImage(SheetPath("menu", level));
        ASSERT_TRUE(img.ok());
        const std::vector<zwtest::Rect> frames = Frames(img, kSheets[12], level);
        for (int f : {2, 3}) {
            const zwtest::Rect r = frames[static_cast<size_t>(f)];
            const int first = r.x, last = r.x + r.w - 1;
            // Compared premultiplied, as the game draws them: the colour of a clear pixel does not count.
            auto step = [&](int xa, int xb, int y) {
                const uint8_t *a = img.At(xa, y), *b = img.At(xb, y);
                int d = std::abs(a[3] - b[3]);
                for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(a[ch] * a[3] - b[ch] * b[3]) / 255);
                return d;
            };
            // Across the seam (last column, then the first) a row changes about as much as the rows
            // around it do between the neighbouring columns on either side; a misfit jumps far more.
            int broken = 0;
            for (int y = r.y + 1; y < r.y + r.h - 1; ++y) {
                int inside = 0;
                for (int yy = y - 1; yy <= y + 1; ++yy)
                    inside = std::max({inside, step(first, first + 1, yy), step(last - 1, last, yy)});
                broken += step(last, first, y) > 2 * inside + 32;
            }
            EXPECT_EQ(broken, 0) << "menu frame " << f << " level " << level << " edges do not meet";
            for (int x = r.x; x < r.x + r.w; ++x)
                ASSERT_EQ(img.At(x, r.y + r.h - 1)[3], 255)
                    << "menu frame " << f << " leaves a gap at the bottom";
        }
    }
}

// [SECTION] Fonts
// The game's font: cell n holds character n + 32, centred on the cell's centre (8, 8).
constexpr int kAdvance = 7;
int Kerning(int code) {
    struct K {
        char c;
        int k;
    };
    constexpr K kTable[] = {{'w', 2},  {'m', 2},  {'W', 1},  {'M', 1},  {'i', -3}, {'f', -3}, {'l', -3},
                            {'j', -1}, {'s', -1}, {'k', -1}, {'r', -1}, {'z', -1}, {'t', -1}, {'n', -1}};
    for (const K& k : kTable)
        if (k.c == code) return k.k;
    return 0;
}

struct Ink {
    int left = 99, right = -1, top = 99, bottom = -1, white = 0, shadow = 0;
};

// White pixels are the glyph; dark opaque ones its shadow.
Ink InkOf(const Image& img, const zwtest::Rect& r) {
    Ink ink;
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            const uint8_t* p = img.At(r.x + x, r.y + y);
            if (p[3] == 0) continue;
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
                ++ink.white;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            } else if (p[0] + p[1] + p[2] < 180 && p[3] > 128) {
                ++ink.shadow;
            }
        }
    return ink;
}

TEST(ShadowFont, CharacterCellsHoldWhiteGlyphsWithShadowsThatFitTheirAdvance) {
    const Image img = zwtest::LoadImage(SheetPath("fonts/shadow_font", 1));
    ASSERT_TRUE(img.ok());
    const std::vector<zwtest::Rect> cells = Frames(img, kSheets[5], 1);
    EXPECT_EQ(Opaque(img, cells[0]), 0) << "the space must be empty";
    for (int code = 33; code <= 126; ++code) {
        const Ink ink = InkOf(img, cells[static_cast<size_t>(code - 32)]);
        ASSERT_GT(ink.white, 0) << "no glyph for '" << static_cast<char>(code) << "'";
        EXPECT_GT(ink.shadow, 0) << "no shadow under '" << static_cast<char>(code) << "'";
        // Glyph plus its one-pixel shadow fit in the kerned advance: the next glyph never overlaps.
        EXPECT_LE(ink.right - ink.left + 2, kAdvance + Kerning(code)) << static_cast<char>(code);
        // Inside the 10-pixel line centred on the cell's centre, starting 3 px left of it.
        EXPECT_GE(ink.left, 5) << static_cast<char>(code);
        EXPECT_GE(ink.top, 3) << static_cast<char>(code);
        EXPECT_LE(ink.bottom, 12) << static_cast<char>(code);
    }
}

// An off-by-one in the cell order would show as punctuation in the wrong place.
TEST(ShadowFont, CellsAreInCharacterCodeOrder) {
    const Image img = zwtest::LoadImage(SheetPath("fonts/shadow_font", 1));
    ASSERT_TRUE(img.ok());
    const std::vector<zwtest::Rect> cells = Frames(img, kSheets[5], 1);
    auto ink = [&](char c) { return InkOf(img, cells[static_cast<size_t>(c - 32)]); };
    EXPECT_GT(ink('.').top, 8) << "'.' sits on the baseline";
    EXPECT_LT(ink('\'').bottom, 7) << "the apostrophe sits high";
    EXPECT_EQ(ink('-').top, ink('-').bottom) << "'-' is one row";
    EXPECT_EQ(ink('_').top, ink('_').bottom) << "'_' is one row";
    EXPECT_GT(ink('_').top, ink('-').top) << "'_' is below '-'";
    EXPECT_EQ(ink('l').right - ink('l').left, 1) << "'l' is two pixels wide";
    EXPECT_EQ(ink('i').right, ink('i').left) << "'i' is one pixel wide";
    EXPECT_GT(ink('g').bottom, ink('a').bottom) << "'g' has a descender";
    EXPECT_GT(ink('m').right - ink('m').left, ink('n').right - ink('n').left) << "'m' is wider than 'n'";
}

// Pad pictures 96..111 and keyboard pictures 112..127, as the button table of the text renderer
// uses them; the extra advance is 4, or 6 for the shoulder buttons 100, 101 and 110.
TEST(ShadowFont, ButtonPicturesFitTheirExtraAdvance) {
    const Image img = zwtest::LoadImage(SheetPath("fonts/shadow_font", 1));
    ASSERT_TRUE(img.ok());
    const std::vector<zwtest::Rect> cells = Frames(img, kSheets[5], 1);
    for (int cell = 96; cell < 128; ++cell) {
        const Ink ink = InkOf(img, cells[static_cast<size_t>(cell)]);
        ASSERT_GT(ink.white, 0) << "button picture " << cell << " is blank";
        const int extra = (cell == 100 || cell == 101 || cell == 110) ? 6 : 4;
        EXPECT_LE(ink.right - ink.left + 2, kAdvance + extra) << "button picture " << cell;
        EXPECT_GE(ink.left, 4) << cell;
    }
    // The pictures differ: each direction and each face button has its own.
    for (int a = 96; a < 128; ++a)
        for (int b = a + 1; b < 128; ++b) {
            const zwtest::Rect ra = cells[static_cast<size_t>(a)], rb = cells[static_cast<size_t>(b)];
            bool same = true;
            for (int y = 0; y < ra.h && same; ++y)
                for (int x = 0; x < ra.w && same; ++x)
                    same = std::memcmp(img.At(ra.x + x, ra.y + y), img.At(rb.x + x, rb.y + y), 4) == 0;
            EXPECT_FALSE(same) << "button pictures " << a << " and " << b << " are identical";
        }
}

// The framework's font: 96 cells side by side, each with a transparent column on both sides that
// the framework trims away.
TEST(DefaultFont, NinetySixCellsWithTransparentBorders) {
    const Image img = zwtest::LoadImage(kData + "/tesk_font.png");
    ASSERT_TRUE(img.ok());
    ASSERT_EQ(img.width % 96, 0);
    const int cell = img.width / 96;
    ASSERT_GE(cell, 5);
    for (int i = 0; i < 96; ++i) {
        int border = 0, inside = 0;
        for (int y = 0; y < img.height; ++y) {
            border += img.At(i * cell, y)[3] + img.At(i * cell + cell - 1, y)[3];
            for (int x = 1; x < cell - 1; ++x) inside += img.At(i * cell + x, y)[3] > 0;
        }
        EXPECT_EQ(border, 0) << "cell " << i << " draws into its border";
        if (i == 0) {
            EXPECT_EQ(inside, 0) << "the space must be empty";
        } else if (i < 95) {
            EXPECT_GT(inside, 0) << "no glyph for code " << i + 32;
        }
    }
}

// [SECTION] Sound effects
struct SfxCase {
    int slot;
    float minSeconds, maxSeconds;
};
constexpr SfxCase kEffects[] = {
    {1, 0.03f, 0.5f}, {2, 0.08f, 0.5f},  {3, 0.2f, 1.0f},   {4, 0.2f, 1.0f},
    {5, 0.5f, 1.5f},  {6, 0.2f, 1.0f},   {7, 0.2f, 1.0f},   {95, 0.1f, 1.0f},
    {96, 1.5f, 2.5f}, {98, 0.08f, 0.5f}, {99, 0.02f, 0.3f},
};

TEST(DataSounds, EveryEffectIsStrictCanonicalPcmWithCleanLevels) {
    for (const SfxCase& c : kEffects) {
        char name[32];
        std::snprintf(name, sizeof name, "/sfx/%03d.wav", c.slot);
        const std::vector<uint8_t> bytes = zwtest::ReadFile(kData + name);
        ASSERT_FALSE(bytes.empty()) << name << " missing";
        const zwtest::Wav w = zwtest::ParseWavStrict(bytes);
        ASSERT_EQ(w.error, "") << name;
        EXPECT_EQ(w.rate, 44100) << name;
        const std::vector<int16_t>& s = w.samples;
        const float seconds = static_cast<float>(s.size()) / w.channels / w.rate;
        EXPECT_GE(seconds, c.minSeconds) << name;
        EXPECT_LE(seconds, c.maxSeconds) << name;
        int peak = 0;
        double sum = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v))), sum += v;
        EXPECT_LT(peak, 32000) << name << " clips";
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        EXPECT_LT(std::fabs(sum / s.size()), 32768 * 0.01) << name << " has a DC offset";
        // No click: the first and last samples are (almost) silent and so are their neighbours.
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_LT(std::abs(s[i]), 600) << name << " starts with a click";
            EXPECT_LT(std::abs(s[s.size() - 1 - i]), 600) << name << " ends with a click";
        }
    }
}

// The game's own WAV loader reads every effect to the samples the strict reader finds.
TEST(DataSounds, GameWavLoaderReadsEveryEffectLikeTheStrictReader) {
    for (const SfxCase& c : kEffects) {
        char name[32];
        std::snprintf(name, sizeof name, "/sfx/%03d.wav", c.slot);
        const zwtest::Wav strict = zwtest::ParseWavStrict(zwtest::ReadFile(kData + name));
        ASSERT_EQ(strict.error, "") << name;
        std::FILE* file = std::fopen((kData + name).c_str(), "rb");
        ASSERT_NE(file, nullptr) << name;
        int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
        unsigned char* pcm = LoadWAV(file, &length, &channels, &bytesPerSample, &hertz);
        std::fclose(file);
        ASSERT_NE(pcm, nullptr) << name;
        EXPECT_EQ(channels, strict.channels) << name;
        EXPECT_EQ(hertz, strict.rate) << name;
        EXPECT_EQ(bytesPerSample, 2) << name;
        EXPECT_EQ(static_cast<size_t>(length) * channels, strict.samples.size()) << name;
        EXPECT_EQ(std::memcmp(pcm, strict.samples.data(), strict.samples.size() * 2), 0) << name;
        std::free(pcm);
    }
}

// [SECTION] Music
TEST(DataMusic, InGameTuneDecodesAndLoopsWithoutAJump) {
    const zwtest::Pcm pcm = zwtest::DecodeOgg(zwtest::ReadFile(kData + "/sfx/worm.ogg"));
    ASSERT_GT(pcm.channels, 0) << "worm.ogg does not decode";
    const std::vector<int16_t>& s = pcm.samples;
    const size_t frames = s.size() / pcm.channels;
    const float seconds = static_cast<float>(frames) / pcm.rate;
    EXPECT_GE(seconds, 20.0f);
    EXPECT_LE(seconds, 40.0f);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LT(peak, 32700) << "the tune clips";
    EXPECT_GT(peak, 10000) << "the tune is too quiet";
    // The step from the last sample back to the first is no larger than the steps the tune makes
    // anyway around that point.
    const int ch = pcm.channels;
    for (int c = 0; c < ch; ++c) {
        auto at = [&](size_t frame) { return static_cast<int>(s[frame * ch + c]); };
        int local = 0;
        for (size_t i = 1; i < 2000; ++i) {
            local = std::max(local, std::abs(at(i) - at(i - 1)));
            local = std::max(local, std::abs(at(frames - i) - at(frames - i - 1)));
        }
        const int seam = std::abs(at(0) - at(frames - 1));
        EXPECT_LE(seam, local) << "jump at the loop point on channel " << c;
        EXPECT_GT(local, 0);
    }
}

// The game decodes with libvorbisfile; stb_vorbis is an independent decoder of the same stream. Their
// floating-point paths round differently, so samples may differ by a step (1 measured), never by more.
constexpr int kRoundingSteps = 2;

TEST(DataMusic, GameOggLoaderReadsTheTuneLikeAnIndependentDecoder) {
    const zwtest::Pcm want = zwtest::DecodeOgg(zwtest::ReadFile(kData + "/sfx/worm.ogg"));
    ASSERT_GT(want.channels, 0);
    std::FILE* file = std::fopen((kData + "/sfx/worm.ogg").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
    unsigned char* pcm = LoadOGG(file, &length, &channels, &bytesPerSample, &hertz);
    std::fclose(file);
    ASSERT_NE(pcm, nullptr);
    EXPECT_EQ(channels, want.channels);
    EXPECT_EQ(hertz, want.rate);
    EXPECT_EQ(bytesPerSample, 2);
    ASSERT_EQ(static_cast<size_t>(length) * channels, want.samples.size());
    const auto* got = reinterpret_cast<const int16_t*>(pcm);
    int largest = 0;
    for (size_t i = 0; i < want.samples.size(); ++i)
        largest = std::max(largest, std::abs(got[i] - want.samples[i]));
    EXPECT_LE(largest, kRoundingSteps) << "largest difference between the two decoders";
    std::free(pcm);
}

TEST(DataMusic, PlaceholderTuneIsShortAndDecodes) {
    const zwtest::Pcm pcm = zwtest::DecodeOgg(zwtest::ReadFile(kData + "/sfx/testmusic.ogg"));
    ASSERT_GT(pcm.channels, 0) << "testmusic.ogg does not decode";
    const float seconds = static_cast<float>(pcm.samples.size()) / pcm.channels / pcm.rate;
    EXPECT_GT(seconds, 0.05f);
    EXPECT_LT(seconds, 1.0f);
}

// The strict reader stands in for the project's WAV loader: it must refuse what a strict parser
// refuses, or the check above proves nothing.
TEST(DataSounds, StrictReaderRefusesNonCanonicalFiles) {
    std::vector<uint8_t> good = zwtest::ReadFile(kData + "/sfx/099.wav");
    ASSERT_EQ(zwtest::ParseWavStrict(good).error, "");
    struct Damage {
        size_t at;
        uint8_t value;
        const char* what;
    };
    const Damage kDamage[] = {{16, 18, "fmt chunk of 18 bytes"},
                              {20, 3, "float format"},
                              {34, 8, "8-bit"},
                              {36, 'L', "a LIST chunk before data"},
                              {4, 0, "wrong RIFF size"}};
    for (const Damage& d : kDamage) {
        std::vector<uint8_t> bad = good;
        bad[d.at] = d.value;
        EXPECT_NE(zwtest::ParseWavStrict(bad).error, "") << d.what;
    }
    good.pop_back();
    EXPECT_NE(zwtest::ParseWavStrict(good).error, "") << "odd data size";
}

}  // namespace
