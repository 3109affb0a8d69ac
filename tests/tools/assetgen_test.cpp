// tests/tools/assetgen_test.cpp: the generator's drawing core (blending, enlargement, anti-aliased
// coverage, text spacing), the desktop icon, and its determinism: a second run writes the same bytes as the
// build's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/shapes.h"

namespace {

using namespace assetgen;
namespace fs = std::filesystem;

// [SECTION] Canvas
TEST(Canvas, BlendsSourceOverAndWritesStraightAlpha) {
    Canvas c(3, 1);
    c.Blend(0, 0, Hex(0xff0000, 0.5f));           // half red on nothing
    c.Blend(1, 0, Hex(0x0000ff));                 // opaque blue ...
    c.Blend(1, 0, Hex(0xff0000), 0.5f);           // ... half covered by red
    const std::vector<uint8_t> px = c.ToRgba8();
    const uint8_t want[12] = {255, 0, 0, 128, 128, 0, 128, 255, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(px[static_cast<size_t>(i)], want[i]) << "byte " << i;
}

TEST(Canvas, EnlargedRepeatsEveryPixel) {
    Canvas c(2, 1);
    c.Set(0, 0, Hex(0x102030));
    const Canvas big = c.Enlarged(3);
    ASSERT_EQ(big.width(), 6);
    ASSERT_EQ(big.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_FLOAT_EQ(big.AlphaAt(x, y), x < 3 ? 1.0f : 0.0f) << x << "," << y;
}

// The same nominal circle covers the same area at every level, with edges that stay thin.
TEST(Painter, CoverageMatchesTheShapeAreaAtEveryLevel) {
    for (int level : {1, 2, 4}) {
        Canvas c(40 * level, 40 * level);
        Painter p(c, 0, 0, static_cast<float>(level));
        p.Fill({0, 0, 40, 40}, [](Vec2 q) { return SdCircle(q, {20, 20}, 15); }, Hex(0xffffff));
        double area = 0;
        int partial = 0;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x) {
                area += c.AlphaAt(x, y);
                partial += c.AlphaAt(x, y) > 0.0f && c.AlphaAt(x, y) < 1.0f;
            }
        const double want = 3.14159265 * 15 * 15 * level * level;
        EXPECT_NEAR(area, want, want * 0.005) << "level " << level;
        // One ring of partly covered pixels around the rim, not a blurred band.
        EXPECT_LT(partial, 2 * 3.1416 * 15 * level * 1.6) << "level " << level;
    }
}

TEST(Shapes, PolygonDistanceIsNegativeInsideAndExactOutside) {
    const std::vector<Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Vec2 p;
        float d;
    };
    const Case kCases[] = {{{5, 5}, -5}, {{12, 5}, 2}, {{5, -3}, 3}, {{13, 14}, 5}, {{1, 5}, -1}};
    for (const Case& c : kCases) EXPECT_NEAR(SdPolygon(c.p, square), c.d, 1e-4f) << c.p.x << "," << c.p.y;
    // Clockwise or counter-clockwise makes no difference.
    const std::vector<Vec2> reversed(square.rbegin(), square.rend());
    EXPECT_NEAR(SdPolygon({5, 5}, reversed), -5, 1e-4f);
}

// Text laid out with the renderer's advance and kerning never lets a glyph and its shadow run
// into the next glyph.
TEST(PixelFont, KernedNeighboursNeverOverlap) {
    for (int a = 33; a < 127; ++a) {
        const int w = GlyphFor(a).width;
        EXPECT_LE(w + 1, kGlyphAdvance + KerningFor(a)) << "'" << static_cast<char>(a) << "' too wide";
    }
    EXPECT_EQ(TextWidth("wil"), 9 + 4 + 4);
}

// [SECTION] Desktop icon
// Pixels of exactly this opaque palette colour once written as straight 8-bit RGBA.
int CountExactly(const Canvas& c, Rgba colour) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    const std::vector<uint8_t> px = c.ToRgba8();
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        n += px[i] == byte(colour.r) && px[i + 1] == byte(colour.g) && px[i + 2] == byte(colour.b) &&
             px[i + 3] == 255;
    return n;
}

// A rounded tile at every size: clear corners, a covered middle; the player's cap and the grass keep their
// exact palette colours, and the cap's pixels come in whole scale × scale squares (a resampled sprite
// would blur them into other colours).
TEST(AppIcon, RoundedTileWithWholePixelSpritesAtEverySize) {
    for (int size : {kMinIconSize, 48, 128, 256}) {
        const Canvas icon = PaintAppIcon(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int last = size - 1;
        for (int corner : {0, 1, 2, 3})
            EXPECT_EQ(icon.AlphaAt(corner % 2 ? last : 0, corner / 2 ? last : 0), 0.0f)
                << size << " corner " << corner;
        EXPECT_EQ(icon.AlphaAt(size / 2, size / 2), 1.0f) << size;
        const int scale = size / 24, red = CountExactly(icon, pal::kRed);
        EXPECT_GT(red, 0) << size;
        EXPECT_EQ(red % (scale * scale), 0) << size << ": " << red << " red pixels at scale " << scale;
        EXPECT_GT(CountExactly(icon, pal::kGrassLight), 0) << size;
    }
}

TEST(AppIcon, SizesTooSmallForTheSpritesOrTooLargeGiveAnEmptyPicture) {
    for (int size : {-1, 0, kMinIconSize - 1, kMaxIconSize + 1})
        EXPECT_EQ(PaintAppIcon(size).width(), 0) << size;
}

// [SECTION] Determinism
std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(Generator, SecondRunWritesTheSameBytesAsTheBuild) {
    const fs::path dir = fs::temp_directory_path() / ("zw_assetgen_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::vector<std::string> files = GenerateAll(dir.string());
    ASSERT_FALSE(files.empty());
    for (const std::string& f : files) {
        const std::vector<uint8_t> ours = Bytes(dir / f), built = Bytes(fs::path(ZW_DATA_DIR) / f);
        EXPECT_FALSE(ours.empty()) << f;
        EXPECT_TRUE(ours == built) << f << " differs from the build's copy";
    }
    // And nothing in the build's folder that a run does not write (a stale file from an old layout).
    size_t built = 0;
    for (const auto& e : fs::recursive_directory_iterator(ZW_DATA_DIR))
        if (e.is_regular_file() && e.path().filename() != ".generated") ++built;
    EXPECT_EQ(built, files.size());
    fs::remove_all(dir);
}

TEST(Generator, ReportsAFolderItCannotWrite) {
    // A plain file where the data folder should be: nothing can be created beneath it.
    const fs::path blocker = fs::temp_directory_path() / ("zw_assetgen_block_" + std::to_string(::getpid()));
    { std::ofstream(blocker) << "x"; }
    EXPECT_TRUE(GenerateAll((blocker / "data").string()).empty());
    fs::remove(blocker);
}

}  // namespace
