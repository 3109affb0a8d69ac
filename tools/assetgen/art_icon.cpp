// tools/assetgen/art_icon.cpp: the desktop icon: the player standing on a row of grass blocks against the
// game's sky, on a rounded tile, at any size the desktop asks for.
// Not here: the sprites themselves (art_sprites.cpp paints them; this file only places them).
// Invariant: from kPixelArtIconSize up the sprites are the game's pixel art enlarged by whole pixels, so they
// stay crisp; below it they are averaged down. The sky tile and its rounded corners are always anti-aliased
// at the icon's own size, so even the smallest icon has clear corners.
#include <algorithm>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/shapes.h"

namespace assetgen {
namespace {

// The scene, in the game's pixels: 24 × 24, bottom-aligned on the tile and centred across it.
constexpr int kScene = kPixelArtIconSize;
// The sprite frames are 20 × 20; a block's body starts 2 pixels into its frame and is 16 wide.
constexpr int kFrame = 20, kBlockInset = 2, kBlockPitch = 16;
constexpr int kGfxGrassBlock = 0, kGfxPlayerStanding = 6;
// The player's frame sits at the scene's top-left, one row up, so that its cap starts on row 1 and its
// feet rest on row 18; the grass blocks' bodies start on row 19, centred under the player.
constexpr int kPlayerY = -1, kGroundY = kScene - 5;
constexpr int kBlockBodyX = 4;
// Scene pixels drawn beyond each side, so the ground reaches the tile's edges once the scene is centred.
constexpr int kMargin = 2;
// Corner radius of the tile as a part of its size.
constexpr float kCornerRadius = 0.2f;

Canvas GfxFrame(int index) {
    Canvas frame(kFrame, kFrame);
    PaintGfx(frame, index, 1);
    return frame;
}

// The pixel-art scene at the game's scale, kMargin wider on each side than kScene.
Canvas PixelScene() {
    Canvas scene(kScene + 2 * kMargin, kScene);
    const Canvas block = GfxFrame(kGfxGrassBlock);
    for (int body = kMargin + kBlockBodyX - kBlockPitch; body < scene.width(); body += kBlockPitch)
        scene.Draw(block, body - kBlockInset, kGroundY - kBlockInset);
    scene.Draw(GfxFrame(kGfxPlayerStanding), kMargin, kPlayerY);
    return scene;
}

// The sky: the game's blue at the top, lightening towards the horizon.
void PaintSky(Canvas& icon) {
    const float size = static_cast<float>(icon.height());
    for (int y = 0; y < icon.height(); ++y) {
        const Rgba sky = Mix(pal::kSky, pal::kSkyHorizon, Smoothstep(0.0f, 1.0f, (y + 0.5f) / size));
        for (int x = 0; x < icon.width(); ++x) icon.Set(x, y, sky);
    }
}

// Every pixel keeps only the part of it inside the rounded tile.
void ClipToRoundedTile(Canvas& icon) {
    const float size = static_cast<float>(icon.width()), half = size / 2;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const float d = SdRoundBox({x + 0.5f, y + 0.5f}, {half, half}, half, half, size * kCornerRadius);
            const float inside = std::clamp(0.5f - d, 0.0f, 1.0f);
            const Rgba c = icon.Get(x, y);
            icon.Set(x, y, WithAlpha(c, c.a * inside));
        }
}

// The scene enlarged by the largest whole factor that fits, bottom-aligned and centred; an icon smaller than
// the scene gets the scene's middle kScene × kScene shrunk to its size.
void DrawScene(Canvas& icon) {
    const int size = icon.width(), scale = size / kScene;
    if (scale == 0) {
        icon.Draw(PixelScene().Crop(kMargin, 0, kScene, kScene).Shrunk(size, size), 0, 0);
        return;
    }
    const int left = (size - kScene * scale) / 2 - kMargin * scale, top = size - kScene * scale;
    icon.Draw(PixelScene().Enlarged(scale), left, top);
}

}  // namespace

Canvas PaintAppIcon(int size) {
    if (size < kMinIconSize || size > kMaxIconSize) return Canvas();
    Canvas icon(size, size);
    PaintSky(icon);
    DrawScene(icon);
    ClipToRoundedTile(icon);
    return icon;
}

}  // namespace assetgen
