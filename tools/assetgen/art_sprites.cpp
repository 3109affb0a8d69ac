// tools/assetgen/art_sprites.cpp: the pixel-art sprites: the "gfx" sheet (track blocks, gem, enemy,
// player) and the 256 particle shapes of "parts".
// Not here: anti-aliased art (art_scenery.cpp, art_ui.cpp, art_logos.cpp).
// Invariant: a block's 16 × 16 body fills frame pixels 2..17 in both directions, because the game
// draws a 20 × 20 frame centred on each 16-pixel block; the player stands on the frame's bottom row.
//
// Index: [SECTION] Track blocks, Gem, Enemy, Player, Extras in the free cells, Particles.
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_art.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/shapes.h"

namespace assetgen {
namespace {

// The 2-pixel margin above the block leaves frame rows 0 and 1 free for the grass tufts and the
// corner flower, which are drawn at kBlockY - 1 and kBlockY - 2.
constexpr int kBlockX = 2, kBlockY = 2, kBlock = 16;

// [SECTION] Track blocks
enum class Top { kGrass, kGrassCap, kStone, kGrassShaded };

// Draws the body first, then the light top and left edges, then the dark bottom and right edges.
// Because dark goes last, the two corners where a light and a dark edge cross, (17, 2) and (2,
// 17), end up dark.
void Bevel(Canvas& c, Rgba light, Rgba body, Rgba dark) {
    PixelRect(c, kBlockX, kBlockY, kBlock, kBlock, body);
    PixelRect(c, kBlockX, kBlockY, kBlock, 1, light);
    PixelRect(c, kBlockX, kBlockY, 1, kBlock, light);
    PixelRect(c, kBlockX, kBlockY + kBlock - 1, kBlock, 1, dark);
    PixelRect(c, kBlockX + kBlock - 1, kBlockY, 1, kBlock, dark);
}

// The fixed seed makes a given block speckle the same way on every run. Each of the 7 speckles is
// two dark pixels side by side with one light pixel above the left one. fromRow keeps them below
// the grass line, though GrassTop paints afterwards anyway and covers any speckle it reaches.
void Speckles(Canvas& c, uint32_t seed, Rgba light, Rgba dark, int fromRow) {
    Rng rng(seed);
    for (int i = 0; i < 7; ++i) {
        const int x = kBlockX + rng.Int(2, 12), y = kBlockY + rng.Int(fromRow, 12);
        c.Set(x, y, dark);
        c.Set(x + 1, y, dark);
        c.Set(x, y - 1, light);
    }
}

// When shaded, every tone steps one shade darker: light becomes kGrass and body becomes
// kGrassDark. The drip edge stays kGrassDark, so on the shaded block it matches the body.
void GrassTop(Canvas& c, bool cap, bool shaded) {
    const Rgba light = shaded ? pal::kGrass : pal::kGrassLight;
    const Rgba body = shaded ? pal::kGrassDark : pal::kGrass;
    const Rgba dark = pal::kGrassDark;
    // Drips of the grass layer over the dirt, by column.
    constexpr int kDepth[kBlock] = {4, 5, 4, 4, 3, 4, 5, 5, 4, 3, 4, 4, 5, 4, 4, 5};
    for (int i = 0; i < kBlock; ++i) {
        int depth = kDepth[i];
        // On the cap block the two outer columns on each side run deeper, down the block's sides:
        // column 0 and column 15 get 9 - 0 * 2 = 9 rows, and columns 1 and 14 get 9 - 1 * 2 = 7.
        if (cap && (i < 2 || i > 13)) depth = 9 - (i < 2 ? i : 15 - i) * 2;
        // Each column is body-coloured from the block's top row down `depth` rows, with one dark
        // pixel just below. For example, column 0 of the plain block has depth 4, so frame rows
        // 2..5 are body and row 6 is dark.
        PixelRect(c, kBlockX + i, kBlockY, 1, depth, body);
        c.Set(kBlockX + i, kBlockY + depth, dark);
    }
    // The top row and the half-mixed row below it are drawn after the drips so they run unbroken
    // across all 16 columns.
    PixelRect(c, kBlockX, kBlockY, kBlock, 1, light);
    PixelRect(c, kBlockX, kBlockY + 1, kBlock, 1, Mix(light, body, 0.5f));
    // Tufts poking above the block.
    constexpr int kTufts[] = {3, 8, 12};
    // Each tuft is a light pixel at frame row 1, plus a light tip at row 0 and a body pixel at row
    // 1 one column to the right; it stands outside the 16 × 16 body.
    for (int x : kTufts) {
        c.Set(kBlockX + x, kBlockY - 1, light);
        c.Set(kBlockX + x + 1, kBlockY - 2, light);
        c.Set(kBlockX + x + 1, kBlockY - 1, body);
    }
    if (cap) {
        // A little flower on the corner block.
        c.Set(kBlockX + 6, kBlockY - 2, pal::kWhite);
        c.Set(kBlockX + 5, kBlockY - 1, pal::kWhite);
        c.Set(kBlockX + 7, kBlockY - 1, pal::kWhite);
        c.Set(kBlockX + 6, kBlockY - 1, pal::kGold);
    }
}

void PaintBlock(Canvas& c, Top top) {
    // The stone block returns early, so it gets no speckles and no grass.
    if (top == Top::kStone) {
        Bevel(c, pal::kStoneLight, pal::kStone, pal::kStoneDark);
        // Mortar lines: two rows of bricks.
        PixelRect(c, kBlockX + 1, kBlockY + 7, kBlock - 2, 1, pal::kStoneDark);
        PixelRect(c, kBlockX + 1, kBlockY + 8, kBlock - 2, 1, pal::kStoneLight);
        c.Set(kBlockX + 8, kBlockY + 1, pal::kStoneDark);
        // The vertical joints are staggered: the upper course is split at frame column 10, the
        // lower at columns 6 and 14, like brickwork.
        for (int y = 1; y < 7; ++y) c.Set(kBlockX + 8, kBlockY + y, pal::kStoneDark);
        for (int y = 9; y < 15; ++y) c.Set(kBlockX + 4, kBlockY + y, pal::kStoneDark);
        for (int y = 9; y < 15; ++y) c.Set(kBlockX + 12, kBlockY + y, pal::kStoneDark);
        // These two light pixels are surface highlights on the stones.
        c.Set(kBlockX + 3, kBlockY + 3, pal::kStoneLight);
        c.Set(kBlockX + 11, kBlockY + 4, pal::kStoneLight);
        return;
    }
    Bevel(c, pal::kDirtLight, pal::kDirt, pal::kDirtDark);
    // The shaded block uses seed 7 and every other dirt block uses seed 3, so the plain and cap
    // blocks share a speckle pattern. The speckles go on before the grass so the grass covers
    // them.
    Speckles(c, top == Top::kGrassShaded ? 7u : 3u, pal::kDirtLight, pal::kDirtDark, 7);
    GrassTop(c, top == Top::kGrassCap, top == Top::kGrassShaded);
}

// [SECTION] Gem: drawn at twice the size and flipped upside down every 400 ms, so the highlight and
// the sparkle jump from corner to corner and the gem twinkles.
void PaintGem(Canvas& c) {
    // The 16 × 12 map at (3, 3) fills frame columns 3..18 and rows 3..14.
    PixelMap(c, 3, 3,
             {"....oooooooo....", "...oLLwLLLLgo...", "..oLwwLLLLggGo..", ".oLLLLLLLgggGGo.",
              "oggggggggGGGGGGo", ".oggLggggGGGGGo.", "..oggLgggGGGGo..", "...oggLggGGGo...",
              "....oggLgGGo....", ".....oggGGo.....", "......ogGo......", ".......oo......."},
             {{'o', pal::kInk}, {'L', pal::kGemLight}, {'w', pal::kWhite}, {'g', pal::kGem}, {'G', pal::kGemDark}});
    // Sparkle.
    PixelMap(c, 14, 0, {"..w..", "..w..", "wwWww", "..w..", "..w.."},
             {{'w', Hex(0xffffff, 0.8f)}, {'W', pal::kWhite}});
}

// [SECTION] Enemy: a spiky mite that spins as it flies; frames pulse its spikes and blink its eyes.
void PaintEnemy(Canvas& c, int phase) {
    // (10, 10) is the centre of the 20 × 20 frame.
    const float cx = 10.0f, cy = 10.0f;
    // On even phases the even-numbered spikes are long (9.5) and the odd ones short (7.5); odd
    // phases swap them, so stepping through the frames makes the spikes pulse in alternation.
    const bool longOnEven = phase % 2 == 0;
    for (int i = 0; i < 8; ++i) {
        // The 22.5° offset places all eight spikes between the axes rather than on them.
        const float a = i * 45.0f + 22.5f;
        const float len = ((i % 2 == 0) == longOnEven) ? 9.5f : 7.5f;
        const Vec2 tip = Polar({cx, cy}, len, a);
        const Vec2 base = Polar({cx, cy}, 4.0f, a);
        // Both ends are truncated to int, and each spike starts at radius 4. The body disc of
        // radius 6 drawn next covers that inner part, so only the outer stretch of each spike
        // shows.
        PixelLine(c, static_cast<int>(base.x), static_cast<int>(base.y), static_cast<int>(tip.x),
                  static_cast<int>(tip.y), pal::kGold);
    }
    PixelDisc(c, cx, cy, 6.0f, pal::kOrange);
    // A smaller, lighter disc shifted up and to the left acts as the body's highlight.
    PixelDisc(c, cx - 1.0f, cy - 1.5f, 3.5f, Mix(pal::kOrange, pal::kGold, 0.6f));
    Outline(c, 0, 0, 20, 20, pal::kInk);
    // Eyes: open in three frames, a blink in the fourth.
    if (phase != 3) {
        // Each eye is white at columns 7..8 and 11..12, rows 8..10. The pupils fill the right-hand
        // column (8 and 12), rows 9 and 10.
        PixelRect(c, 7, 8, 2, 3, pal::kWhite);
        PixelRect(c, 11, 8, 2, 3, pal::kWhite);
        c.Set(8, 9, pal::kInk);
        c.Set(12, 9, pal::kInk);
        c.Set(8, 10, pal::kInk);
        c.Set(12, 10, pal::kInk);
        // Angry brows.
        c.Set(6, 7, pal::kInk), c.Set(7, 7, pal::kInk), c.Set(8, 8, pal::kInk);
        c.Set(13, 7, pal::kInk), c.Set(12, 7, pal::kInk), c.Set(11, 8, pal::kInk);
    } else {
        PixelRect(c, 7, 9, 2, 1, pal::kInk);
        PixelRect(c, 11, 9, 2, 1, pal::kInk);
    }
    // The mouth is drawn in all four phases, including the blink.
    PixelRect(c, 9, 12, 2, 1, pal::kRedDark);
}

// [SECTION] Player: a kid in a red cap and blue overalls, facing right.
constexpr PixelKey kPlayerKeys[] = {
    {'o', pal::kInk},       {'r', pal::kRed},   {'R', pal::kRedDark}, {'w', pal::kWhite},
    {'s', pal::kSkin},      {'S', pal::kSkinDark}, {'k', pal::kInk},  {'y', pal::kGold},
    {'b', pal::kCloth},     {'B', pal::kClothDark}, {'d', pal::kDirtDark}, {'h', pal::kRed},
};

// Always draws at the frame origin with the shared key table. The key count comes from the array's
// size, so adding a key to kPlayerKeys needs no other change.
void PlayerMap(Canvas& c, std::initializer_list<const char*> rows) {
    PixelMap(c, 0, 0, rows, kPlayerKeys, sizeof(kPlayerKeys) / sizeof(kPlayerKeys[0]));
}

void PaintPlayer(Canvas& c, int pose) {
    // Poses 0..3 are the run cycle. Poses 1 and 3 start one row lower, so the head bobs by a
    // pixel. In every run pose the feet reach row 19, the frame's bottom row.
    switch (pose) {
        case 0:
            PlayerMap(c, {"....................", "....................", "........oooooo......",
                          ".......orrrrwrro.....", "......orrrrrrrrro....", "......oRRRRRRRRRooo..",
                          "......ossssRRRRRRRRo.", "......osssswkoooooo..", "......osssswksso.....",
                          "......oSsssssssso....", ".......oSSsssSso.....", "......ooyyyyyyyo.....",
                          ".....osoyybbbbyo.....", ".....osobbbbbbboo....", "......oobbbbbbbsso...",
                          ".......obbbBbbboo....", "......obbo..obbo.....", ".....odddo...oddo....",
                          ".....odddo...odddo...", ".....ooooo...ooooo..."});
            break;
        case 1:
            PlayerMap(c, {"....................", "....................", "....................",
                          "........oooooo......", ".......orrrrwrro.....", "......orrrrrrrrro....",
                          "......oRRRRRRRRRooo..", "......ossssRRRRRRRRo.", "......osssswkoooooo..",
                          "......osssswksso.....", "......oSsssssssso....", ".......oSSsssSso.....",
                          "......ooyyyyyyyoo....", "......osyybbbbyoso...", "......osobbbbbbooo...",
                          ".......obbbBbbbo.....", ".......obbo.obbo.....", "......odddooddo......",
                          "......oddddddddo.....", "......oooooooooo....."});
            break;
        case 2:
            PlayerMap(c, {"....................", "....................", "........oooooo......",
                          ".......orrrrwrro.....", "......orrrrrrrrro....", "......oRRRRRRRRRooo..",
                          "......ossssRRRRRRRRo.", "......osssswkoooooo..", "......osssswksso.....",
                          "......oSsssssssso....", ".......oSSsssSso.....", "......ooyyyyyyyo.....",
                          ".....ossyybbbbyoo....", "....osoobbbbbbbso....", ".....oo.obbbbbbo.....",
                          ".......obbbBbbbo.....", ".......obbo..obbo....", "......oddo....odddo..",
                          ".....odddo.....oddo..", ".....ooooo.....ooo..."});
            break;
        case 3:
            PlayerMap(c, {"....................", "....................", "....................",
                          "........oooooo......", ".......orrrrwrro.....", "......orrrrrrrrro....",
                          "......oRRRRRRRRRooo..", "......ossssRRRRRRRRo.", "......osssswkoooooo..",
                          "......osssswksso.....", "......oSsssssssso....", ".......oSSsssSso.....",
                          "......ooyyyyyyyoo....", ".....osoyybbbbyso....", ".....osobbbbbbboo....",
                          ".......obbbBbbbo.....", "........obbobbo......", ".......oddooddo......",
                          ".......oddddddo......", ".......oooooooo......"});
            break;
        // Any pose outside 0..3 gets this map. Its last row is blank, so the feet stop at row 18,
        // off the ground.
        default:  // in the air: arms up, knees tucked
            PlayerMap(c, {"....................", "...........oo.......", "..oo....ooooooso....",
                          ".osso..orrrrwrroo....", "..osoorrrrrrrrro.....", "...osoRRRRRRRRRooo...",
                          "....oossssRRRRRRRRo..", "......osssswkoooooo..", "......osssswksso.....",
                          "......oSsssssssso....", ".......oSSsssSso.....", "......ooyyyyyyyo.....",
                          "......oyybbbbbyo.....", "......obbbbbbbbo.....", "......obbbbBbbbo.....",
                          ".....obbbooobbbbo....", "....odddo...obbddo...", "....odddo....odddo...",
                          "....ooooo....ooooo...", "...................."});
            break;
    }
}

// [SECTION] Extras in the free cells: a heart, a star, a coin and a flag for our own use.
void PaintExtra(Canvas& c, int index) {
    // `index % 4` picks the picture, so every index draws something: 0 a heart, 1 a star, 2 a
    // coin, 3 a flag.
    switch (index % 4) {
        case 0:
            PixelMap(c, 3, 4,
                     {".oo...oo.", "orrooorro", "orwrrrrro", "orrrrrrro", ".orrrrro.", "..orrro..", "...oro...",
                      "....o...."},
                     {{'o', pal::kInk}, {'r', pal::kRed}, {'w', pal::kWhite}});
            break;
        case 1:
            PixelMap(c, 2, 2,
                     {".......o.......", "......oyo......", "......oyo......", ".....oyyyo.....",
                      "ooooooywyyoooooo", ".oyyyyywyyyyyo.", "..oyyyyyyyyyo..", "...oyyyyyyyo...",
                      "...oyyyyyyyo...", "..oyyyooyyyyo..", "..oyyo..oyyyo..", ".oyo.....oyyo..", ".oo.......oo..."},
                     {{'o', pal::kInk}, {'y', pal::kGold}, {'w', pal::kWhite}});
            break;
        case 2:
            // The coin is a gold disc with a darker ring inside it and a light vertical bar as the
            // shine.
            PixelDisc(c, 10, 10, 6.5f, pal::kGold);
            PixelRing(c, 10, 10, 3.5f, 4.5f, Mix(pal::kGold, pal::kOrange, 0.6f));
            PixelRect(c, 9, 7, 2, 6, pal::kGoldLight);
            Outline(c, 0, 0, 20, 20, pal::kInk);
            break;
        default:
            // The pole is the stone-light column 6, rows 3..17, and the red flag hangs from its
            // top at column 7.
            PixelRect(c, 6, 3, 1, 15, pal::kStoneLight);
            PixelMap(c, 7, 3, {"rrrrrr", "rrwrrrr", "rrrrrr", "rrrrr"}, {{'r', pal::kRed}, {'w', pal::kWhite}});
            Outline(c, 0, 0, 20, 20, pal::kInk);
            break;
    }
}

// [SECTION] Particles
// A white shape on an 8 × 8 cell, quantised to two tones (white core, grey rim) so it takes the
// particle tints and stays crisp.
template <class Sdf>
void Quantised(Canvas& c, Sdf sdf) {
    // Renders the shape anti-aliased into an 8 × 8 scratch canvas, then thresholds each pixel's
    // alpha. Above 0.7 gives white, above 0.25 gives grey, and anything lower leaves the target
    // pixel as it was. For example, alpha 0.5 becomes grey.
    Canvas soft(8, 8);
    Painter p(soft, 0, 0, 1.0f);
    p.Fill({0, 0, 8, 8}, sdf, pal::kWhite);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const float a = soft.AlphaAt(x, y);
            if (a > 0.7f) c.Set(x, y, pal::kWhite);
            else if (a > 0.25f) c.Set(x, y, Hex(0xb8bccc));
        }
}

void PaintParticleShape(Canvas& c, int index) {
    // The seed depends only on the index, so each particle is reproducible. For example, index 9
    // gives seed 9 * 7919 + 17 = 71288.
    Rng rng(static_cast<uint32_t>(index) * 7919u + 17u);
    const Vec2 mid{4.0f, 4.0f};
    // `turn` is drawn before the switch in every case, even where it goes unused, so `r` is always
    // the generator's second draw.
    const float turn = rng.Range(0.0f, 360.0f);
    // `index % 8` picks the shape, so the 256 particles are 32 seeded variants of each of 8
    // shapes.
    switch (index % 8) {
        case 0: {  // four-point sparkle
            const float r = rng.Range(3.0f, 4.0f);
            // This sparkle ignores `turn`: it alternates between upright and 45° across successive
            // groups of eight indices. Index 0 is upright and index 8 is turned.
            const auto star = StarPolygon(mid, 4, r, r * 0.28f, (index / 8) % 2 ? 45.0f : 0.0f);
            Quantised(c, [&](Vec2 p) { return SdPolygon(p, star); });
            break;
        }
        case 1: {  // five-point star
            const float r = rng.Range(3.0f, 4.0f);
            const auto star = StarPolygon(mid, 5, r, r * 0.45f, turn);
            Quantised(c, [&](Vec2 p) { return SdPolygon(p, star); });
            break;
        }
        case 2: {  // shard
            const float r = rng.Range(2.5f, 3.8f);
            // The three vertices sit at different radii and uneven angles, giving an irregular
            // splinter rather than an even triangle.
            const std::vector<Vec2> tri = {Polar(mid, r, turn), Polar(mid, r * 0.6f, turn + 140.0f),
                                           Polar(mid, r * 0.9f, turn + 230.0f)};
            Quantised(c, [&](Vec2 p) { return SdPolygon(p, tri); });
            break;
        }
        case 3: {  // round spark
            const float r = rng.Range(1.4f, 2.8f);
            Quantised(c, [&](Vec2 p) { return SdCircle(p, mid, r); });
            break;
        }
        case 4: {  // diamond
            const float r = rng.Range(2.5f, 3.8f);
            // The diamond is twice as long along `turn` as across it (r against 0.5r).
            const std::vector<Vec2> d = {Polar(mid, r, turn), Polar(mid, r * 0.5f, turn + 90),
                                         Polar(mid, r, turn + 180), Polar(mid, r * 0.5f, turn + 270)};
            Quantised(c, [&](Vec2 p) { return SdPolygon(p, d); });
            break;
        }
        case 5: {  // plus
            const float r = rng.Range(2.5f, 3.6f);
            Quantised(c, [&](Vec2 p) {
                // Two thin rounded boxes, r by 0.75 and 0.75 by r, cross at the centre.
                return Union(SdRoundBox(p, mid, r, 0.75f, 0.2f), SdRoundBox(p, mid, 0.75f, r, 0.2f));
            });
            break;
        }
        case 6: {  // ring
            const float r = rng.Range(2.0f, 3.0f);
            Quantised(c, [&](Vec2 p) { return SdRing(p, mid, r, 0.7f); });
            break;
        }
        default: {  // streak
            const float r = rng.Range(2.5f, 3.8f);
            // The streak is a segment of length 2r through the centre.
            const Vec2 a = Polar(mid, r, turn), b = Polar(mid, r, turn + 180.0f);
            Quantised(c, [&](Vec2 p) { return SdSegment(p, a, b, 0.8f); });
            break;
        }
    }
}

}  // namespace

void PaintGfx(Canvas& frame, int index, int) {
    // Indices 0..3 are the track blocks and 4 is the gem. The enemy frames are 5, 11, 17 and 23,
    // the running player is 6..9 and the airborne player is 10. The extras are 12..15, and any
    // other index leaves the frame untouched. The third argument is ignored.
    switch (index) {
        case 0: PaintBlock(frame, Top::kGrass); return;
        case 1: PaintBlock(frame, Top::kGrassCap); return;
        case 2: PaintBlock(frame, Top::kStone); return;
        case 3: PaintBlock(frame, Top::kGrassShaded); return;
        case 4: PaintGem(frame); return;
        case 5: PaintEnemy(frame, 0); return;
        case 11: PaintEnemy(frame, 1); return;
        case 17: PaintEnemy(frame, 2); return;
        case 23: PaintEnemy(frame, 3); return;
        case 6: case 7: case 8: case 9: PaintPlayer(frame, index - 6); return;
        case 10: PaintPlayer(frame, 4); return;
        default:
            if (index >= 12 && index <= 15) PaintExtra(frame, index - 12);
            return;
    }
}

// The third argument is ignored; the index alone chooses the shape.
void PaintParticle(Canvas& frame, int index, int) { PaintParticleShape(frame, index); }

}  // namespace assetgen
