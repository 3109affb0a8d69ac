// tests/tools/assetgen_test.cpp: the generator's drawing core (blending, enlargement, shrinking, anti-aliased
// coverage, text spacing), the desktop icon and the Windows icon file, and its determinism: a second run
// writes the same bytes as the build's.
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
#include "tools/assetgen/ico_writer.h"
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

// Shrinking averages the covered area, also across a fractional pixel, and weighs colour by alpha: a clear
// neighbour halves the coverage but leaves the colour as it was (averaged straight, red would turn dark).
TEST(Canvas, ShrunkAveragesTheCoveredAreaWithoutDarkening) {
    Canvas c(3, 1);
    c.Set(0, 0, Hex(0xff0000));
    c.Set(2, 0, Hex(0x0000ff));
    const std::vector<uint8_t> half = c.Crop(0, 0, 2, 1).Shrunk(1, 1).ToRgba8();
    EXPECT_EQ(half, (std::vector<uint8_t>{255, 0, 0, 128}));
    // 3 -> 2: the left pixel takes red and half the clear middle, the right one blue and the other half.
    const Canvas two = c.Shrunk(2, 1);
    EXPECT_NEAR(two.AlphaAt(0, 0), 2.0f / 3, 1e-5f);
    EXPECT_NEAR(two.AlphaAt(1, 0), 2.0f / 3, 1e-5f);
    EXPECT_EQ(two.ToRgba8()[0], 255);
    EXPECT_EQ(two.ToRgba8()[6], 255);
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

// A rounded tile of the size asked for: clear corners, a covered middle.
void ExpectRoundedTile(const Canvas& icon, int size) {
    ASSERT_EQ(icon.width(), size);
    ASSERT_EQ(icon.height(), size);
    const int last = size - 1;
    for (int corner : {0, 1, 2, 3})
        EXPECT_EQ(icon.AlphaAt(corner % 2 ? last : 0, corner / 2 ? last : 0), 0.0f) << size << " corner " << corner;
    EXPECT_EQ(icon.AlphaAt(size / 2, size / 2), 1.0f) << size;
}

// A rounded tile at every size; the player's cap and the grass keep their exact palette colours, and the
// cap's pixels come in whole scale × scale squares (a resampled sprite would blur them into other colours).
TEST(AppIcon, RoundedTileWithWholePixelSpritesAtEverySize) {
    for (int size : {kPixelArtIconSize, 48, 128, 256}) {
        const Canvas icon = PaintAppIcon(size);
        ExpectRoundedTile(icon, size);
        const int scale = size / 24, red = CountExactly(icon, pal::kRed);
        EXPECT_GT(red, 0) << size;
        EXPECT_EQ(red % (scale * scale), 0) << size << ": " << red << " red pixels at scale " << scale;
        EXPECT_GT(CountExactly(icon, pal::kGrassLight), 0) << size;
    }
}

// Below the pixel-art size the sprites are averaged down, but the tile is still drawn at the icon's own size
// and the player's red cap still shows.
TEST(AppIcon, SmallSizesKeepTheTileAndThePlayer) {
    for (int size : {kMinIconSize, 20}) {
        const Canvas icon = PaintAppIcon(size);
        ExpectRoundedTile(icon, size);
        const std::vector<uint8_t> px = icon.ToRgba8();
        int reddish = 0;
        for (size_t i = 0; i < px.size(); i += 4) reddish += px[i] > 150 && px[i + 1] < 90 && px[i + 2] < 90;
        EXPECT_GT(reddish, 0) << size;
    }
}

TEST(AppIcon, SizesTooSmallOrTooLargeGiveAnEmptyPicture) {
    for (int size : {-1, 0, kMinIconSize - 1, kMaxIconSize + 1})
        EXPECT_EQ(PaintAppIcon(size).width(), 0) << size;
}

// The .ico as Windows reads it: a directory entry per picture, in order, whose offsets and lengths tile the
// file; the 256-pixel picture as PNG, the others as bottom-up BGRA bitmaps of twice their height, with the
// mask bit set exactly where a pixel is clear.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

TEST(WindowsIcon, DirectoryBitmapsAndPngAsWindowsReadsThem) {
    std::vector<Canvas> pictures;
    for (int size : kWindowsIconSizes) pictures.push_back(PaintAppIcon(size));
    const std::vector<uint8_t> ico = EncodeIco(pictures);
    ASSERT_GT(ico.size(), 6u);
    ASSERT_EQ(Le(ico, 0, 2), 0u);
    ASSERT_EQ(Le(ico, 2, 2), 1u) << "type: icon";
    ASSERT_EQ(Le(ico, 4, 2), pictures.size());
    size_t next = 6 + 16 * pictures.size();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const size_t entry = 6 + 16 * i;
        const int size = pictures[i].width();
        EXPECT_EQ(ico[entry] == 0 ? 256 : ico[entry], size);
        EXPECT_EQ(Le(ico, entry + 6, 2), 32u) << "bits per pixel, size " << size;
        const uint32_t length = Le(ico, entry + 8, 4), offset = Le(ico, entry + 12, 4);
        EXPECT_EQ(offset, next) << size;
        next = offset + length;
        ASSERT_LE(next, ico.size()) << size;
        if (size == 256) {
            EXPECT_EQ(Le(ico, offset, 4), 0x474e5089u) << "a PNG";
            continue;
        }
        ASSERT_EQ(Le(ico, offset + 8, 4), 2u * size) << "colour rows and mask rows";
        const std::vector<uint8_t> rgba = pictures[i].ToRgba8();
        const size_t pixels = offset + 40, mask = pixels + 4u * size * size;
        const int maskRow = (size + 31) / 32 * 4;
        for (int y : {0, size / 2, size - 1})
            for (int x : {0, size / 2, size - 1}) {
                const size_t file = pixels + 4u * ((size - 1 - y) * size + x), canvas = 4u * (y * size + x);
                EXPECT_EQ(ico[file], rgba[canvas + 2]) << size << " blue at " << x << "," << y;
                EXPECT_EQ(ico[file + 2], rgba[canvas]) << size << " red at " << x << "," << y;
                EXPECT_EQ(ico[file + 3], rgba[canvas + 3]) << size << " alpha at " << x << "," << y;
                const bool clear = ico[mask + (size - 1 - y) * maskRow + x / 8] & (0x80 >> (x % 8));
                EXPECT_EQ(clear, rgba[canvas + 3] == 0) << size << " mask at " << x << "," << y;
            }
    }
    EXPECT_EQ(next, ico.size()) << "nothing after the last picture";
}

TEST(WindowsIcon, PicturesThatDoNotFitGiveNoFile) {
    EXPECT_TRUE(EncodeIco({Canvas(257, 257)}).empty());
    EXPECT_TRUE(EncodeIco({Canvas(32, 16)}).empty());
    EXPECT_TRUE(EncodeIco({Canvas()}).empty());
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
