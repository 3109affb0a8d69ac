// tools/assetgen/art_ui.cpp: the anti-aliased interface pictures: menu icons, the button sheet
// (mode faces, the three option cogs, the framework's logo), the d-pad sheet and the 64 badges.
// Not here: the title and maker logos (art_logos.cpp); the font's button glyphs (font_sheets.cpp).
// Invariant: icons are white so that the menus can tint them; the cogs 8, 9, 10 share one centre
// and nest inside each other, because the menus draw them on the same spot turning at different speeds.
//
// Index: [SECTION] Icons, Mode faces and cogs, D-pad sheet, Badges.
#include <cmath>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/shapes.h"

namespace assetgen {
namespace {

// Fills a shape with an inked rim: the outer `rim` pixels in `edge`, the rest in `paint`.
template <class Sdf, class Paint>
void FillInked(Painter& p, Box b, Sdf sdf, Paint paint, Rgba edge, float rim) {
    // The first fill paints the whole shape in `edge`. Adding `rim` to the distance shrinks the
    // shape by `rim`, and the second fill paints that smaller shape on top, leaving an edge band
    // `rim` wide. For example, a radius-27 circle with rim 2.5 gets paint out to radius 24.5.
    // `paint` may be a colour or a function of the point.
    p.Fill(b, sdf, edge);
    p.Fill(b, [&](Vec2 q) { return sdf(q) + rim; }, paint);
}

// The heart is two lobes of radius 0.55s centred 0.5s either side and 0.25s above c, joined to a
// triangle pointing down to 1.05s below c. With s = 9.5 at (16, 15), the lobes sit at (11.25,
// 12.625) and (20.75, 12.625) with radius 5.225, and the tip is at y ≈ 24.98.
float SdHeart(Vec2 q, Vec2 c, float s) {
    const Vec2 l{c.x - s * 0.5f, c.y - s * 0.25f}, r{c.x + s * 0.5f, c.y - s * 0.25f};
    const std::vector<Vec2> tip = {{c.x - s * 0.98f, c.y}, {c.x + s * 0.98f, c.y}, {c.x, c.y + s * 1.05f}};
    return Union(Union(SdCircle(q, l, s * 0.55f), SdCircle(q, r, s * 0.55f)), SdPolygon(q, tip));
}

// [SECTION] Icons (32 × 32, white)
void PaintIconShape(Painter& p, int index) {
    const Vec2 c{16, 16};
    const Box all{0, 0, 32, 32};
    const Rgba w = pal::kWhite;
    switch (index) {
        case 0:  // pause
            p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 13.5f, 1.6f); }, w);
            p.Fill(all, [&](Vec2 q) {
                return Union(SdRoundBox(q, {12, 16}, 2.2f, 6.5f, 1), SdRoundBox(q, {20, 16}, 2.2f, 6.5f, 1));
            }, w);
            break;
        case 1:  // quit: a cross in a ring
            p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 13.5f, 1.6f); }, w);
            p.Fill(all, [&](Vec2 q) {
                return Union(SdSegment(q, {10.5f, 10.5f}, {21.5f, 21.5f}, 2.2f), SdSegment(q, {21.5f, 10.5f}, {10.5f, 21.5f}, 2.2f));
            }, w);
            break;
        case 2: {  // options cog
            p.Fill(all, [&](Vec2 q) {
                const Vec2 r = q - c;
                const float a = std::atan2(r.y, r.x);
                // cos(8a) gives 8 teeth. Smoothstep squares them off, and the outline swings
                // between radius 10.5 and 13.5 around a hole of radius 4.5.
                const float tooth = Smoothstep(-0.3f, 0.3f, std::cos(a * 8.0f));
                return Subtract(Length(r) - (10.5f + 3.0f * tooth), SdCircle(q, c, 4.5f));
            }, w);
            break;
        }
        case 3: {  // play / resume
            const std::vector<Vec2> tri = {{11, 7}, {25, 16}, {11, 25}};
            // Subtracting 1.5 from the distance grows the triangle by 1.5 and rounds its corners.
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, tri) - 1.5f; }, w);
            break;
        }
        case 4: {  // home
            const std::vector<Vec2> roof = {{16, 5}, {28, 16}, {4, 16}};
            p.Fill(all, [&](Vec2 q) {
                // The house body and roof are merged, then a small round box is cut out of the
                // body as the door.
                return Subtract(Union(SdPolygon(q, roof) - 1, SdRoundBox(q, {16, 21}, 8, 6, 1)), SdRoundBox(q, {16, 23}, 2.5f, 4, 0.5f));
            }, w);
            break;
        }
        case 5: {  // sound
            const std::vector<Vec2> cone = {{5, 12}, {10, 12}, {17, 6}, {17, 26}, {10, 20}, {5, 20}};
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, cone) - 0.5f; }, w);
            // Intersecting each ring with 19 - q.x keeps only the part right of x = 19, leaving
            // two sound-wave arcs beside the speaker cone.
            p.Fill(all, [&](Vec2 q) { return Intersect(SdRing(q, {15, 16}, 7, 1.3f), 19 - q.x); }, w);
            p.Fill(all, [&](Vec2 q) { return Intersect(SdRing(q, {15, 16}, 12, 1.3f), 19 - q.x); }, w);
            break;
        }
        case 6:  // selection frame: four corner brackets
            p.Fill(all, [&](Vec2 q) {
                // Folding the point into one quadrant with fabs mirrors a single L-shaped bracket
                // into all four corners.
                const Vec2 r{std::fabs(q.x - 16), std::fabs(q.y - 16)};
                const float corner = Union(SdRoundBox({r.x, r.y}, {12.5f, 8.5f}, 1.4f, 5.4f, 1.2f),
                                           SdRoundBox({r.x, r.y}, {8.5f, 12.5f}, 5.4f, 1.4f, 1.2f));
                return corner;
            }, w);
            break;
        case 7:  // tick
            p.Fill(all, [&](Vec2 q) { return Union(SdSegment(q, {7, 16}, {13, 23}, 2.4f), SdSegment(q, {13, 23}, {25, 9}, 2.4f)); }, w);
            break;
        case 8:  // music note
            p.Fill(all, [&](Vec2 q) {
                return Union(Union(SdEllipse(q, {11, 23}, 5, 3.8f), SdSegment(q, {15.2f, 23}, {15.2f, 6}, 1.3f)),
                             SdSegment(q, {15.2f, 6}, {23, 11}, 1.6f));
            }, w);
            break;
        case 9: {  // star
            const auto star = StarPolygon(c, 5, 13, 5.5f, 0);
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, star) - 0.8f; }, w);
            break;
        }
        case 10:  // heart
            p.Fill(all, [&](Vec2 q) { return SdHeart(q, {16, 15}, 9.5f); }, w);
            break;
        case 11: {  // trophy
            const std::vector<Vec2> cup = {{8, 6}, {24, 6}, {22, 16}, {10, 16}};
            p.Fill(all, [&](Vec2 q) {
                float d = Union(SdPolygon(q, cup) - 1, SdCircle(q, {16, 14}, 6.5f));
                d = Union(d, SdRing(q, {8, 11}, 3.5f, 1.2f));
                d = Union(d, SdRing(q, {24, 11}, 3.5f, 1.2f));
                d = Union(d, SdRoundBox(q, {16, 22}, 1.6f, 3, 0.5f));
                return Union(d, SdRoundBox(q, {16, 26.5f}, 6, 1.8f, 1));
            }, w);
            break;
        }
        default: {  // arrows: 12 up, 13 right, 14 down, 15 left
            // Each step of the index turns the arrow 90°. The tip is at radius 11 and the two back
            // corners at radius 10, ±130° from it. Index 16 would repeat 12.
            const float turn = (index - 12) * 90.0f;
            const std::vector<Vec2> tri = {Polar(c, 11, turn), Polar(c, 10, turn + 130), Polar(c, 10, turn - 130)};
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, tri) - 1.5f; }, w);
            break;
        }
    }
}

// [SECTION] Mode faces and cogs (64 × 64)
struct FaceStyle {
    Rgba light, body, dark;
    // PaintFace branches on mood: it picks the horns or tuft, the brows and the mouth.
    int mood;  // 0 happy, 1 determined, 2 fierce
};
constexpr FaceStyle kFaces[] = {
    {Hex(0xb4f58c), pal::kGreen, Hex(0x2f8a3a), 0},
    {pal::kGoldLight, pal::kGold, Hex(0xc07a12), 1},
    {Hex(0xff9a9a), pal::kRed, pal::kRedDark, 2},
};
// PaintButton indexes this table with button indices 0..2, so the count must stay at three.
static_assert(sizeof(kFaces) / sizeof(kFaces[0]) == 3, "Easy, Normal, Hard");

void PaintFace(Painter& p, const FaceStyle& f) {
    const Vec2 c{32, 32};
    const Box all{0, 0, 64, 64};
    // Hard grows little horns; Normal a tuft.
    if (f.mood == 2) {
        const std::vector<Vec2> hl = {{12, 20}, {14, 3}, {24, 12}}, hr = {{52, 20}, {50, 3}, {40, 12}};
        p.Fill(all, [&](Vec2 q) { return Union(SdPolygon(q, hl), SdPolygon(q, hr)) - 2.0f; }, pal::kInk);
        p.Fill(all, [&](Vec2 q) { return Union(SdPolygon(q, hl), SdPolygon(q, hr)); }, pal::kPaper);
    }
    if (f.mood == 1) {
        // A thick ink stroke under a thinner body-coloured one gives the tuft a 2-pixel outline.
        p.Fill(all, [&](Vec2 q) { return SdSegment(q, {32, 8}, {38, 2}, 4.5f); }, pal::kInk);
        p.Fill(all, [&](Vec2 q) { return SdSegment(q, {32, 8}, {38, 2}, 2.5f); }, f.body);
    }
    FillInked(p, all, [&](Vec2 q) { return SdCircle(q, c, 27); }, [&](Vec2 q) {
        // The gradient runs along y plus 0.3 of the x offset, so the head darkens towards the
        // lower right.
        return Mix(f.light, f.body, Smoothstep(10, 40, q.y + (q.x - 32) * 0.3f));
    }, pal::kInk, 2.5f);
    // Shine.
    p.Fill(all, [&](Vec2 q) { return SdEllipse(q, {22, 18}, 6, 3.5f); }, WithAlpha(pal::kWhite, 0.7f));
    // Eyes.
    for (int s = -1; s <= 1; s += 2) {
        // s = -1 and s = 1 place the eyes at x = 23 and x = 41.
        const Vec2 e{32 + s * 9.0f, 30};
        p.Fill(all, [&](Vec2 q) { return SdEllipse(q, e, 3.2f, 4.5f); }, pal::kInk);
        p.Fill(all, [&](Vec2 q) { return SdCircle(q, {e.x + 1, e.y - 1.5f}, 1.2f); }, pal::kWhite);
        if (f.mood > 0) {
            // Brows slope down towards the nose: a frown of concentration, or of menace.
            const float tilt = f.mood == 2 ? 5.0f : 2.5f;
            // The inner brow end drops by `tilt`. For example, on the Hard face the left brow runs
            // from (28, 26) to (17, 19), so it slopes down towards the nose.
            const Vec2 inner{e.x - s * 5.0f, e.y - 9 + tilt}, outer{e.x + s * 6.0f, e.y - 10 - tilt * 0.2f};
            p.Fill(all, [&](Vec2 q) { return SdSegment(q, inner, outer, 1.8f); }, pal::kInk);
        }
    }
    // Mouths: a smile, a flat grin, a fanged frown.
    if (f.mood == 0) {
        // Keeping the ring where y ≥ 37 leaves its lower arc, which makes a smile.
        p.Fill(all, [&](Vec2 q) { return Intersect(SdRing(q, {32, 36}, 9, 1.8f), 37 - q.y); }, pal::kInk);
        p.Fill(all, [&](Vec2 q) { return SdEllipse(q, {20, 40}, 3.5f, 2); }, WithAlpha(pal::kPink, 0.7f));
        p.Fill(all, [&](Vec2 q) { return SdEllipse(q, {44, 40}, 3.5f, 2); }, WithAlpha(pal::kPink, 0.7f));
    } else if (f.mood == 1) {
        p.Fill(all, [&](Vec2 q) { return SdSegment(q, {25, 44}, {39, 42}, 1.8f); }, pal::kInk);
    } else {
        // This ring is centred low at y = 52, and keeping y ≤ 46 leaves its upper arc, which makes
        // a frown. The white triangles below it are the fangs.
        p.Fill(all, [&](Vec2 q) { return Intersect(SdRing(q, {32, 52}, 9, 1.8f), q.y - 46); }, pal::kInk);
        const std::vector<Vec2> f1 = {{26, 44.5f}, {30, 44.5f}, {28, 49}}, f2 = {{34, 44.5f}, {38, 44.5f}, {36, 49}};
        p.Fill(all, [&](Vec2 q) { return Union(SdPolygon(q, f1), SdPolygon(q, f2)); }, pal::kWhite);
    }
}

// A cog with `teeth` teeth between radii rIn and rOut around a hole of radius hole.
float SdCog(Vec2 q, Vec2 c, int teeth, float rRoot, float rTip, float hole) {
    const Vec2 r = q - c;
    const float a = std::atan2(r.y, r.x);
    // cos(a * teeth) has one peak per tooth. Smoothstep flattens it into a 0..1 tooth factor that
    // moves the outline between rRoot and rTip; the hole is then subtracted.
    const float tooth = Smoothstep(-0.35f, 0.35f, std::cos(a * teeth));
    return Subtract(Length(r) - (rRoot + (rTip - rRoot) * tooth), SdCircle(q, c, hole));
}

void PaintCog(Painter& p, int which) {
    const Vec2 c{32, 32};
    const Box all{0, 0, 64, 64};
    struct CogStyle {
        int teeth;
        float root, tip, hole;
        Rgba light, dark;
    };
    // The cogs nest: cog 9's tip radius of 20 fits inside cog 8's hole of 21, and cog 10's tip of
    // 10 fits inside cog 9's hole of 11. Changing a radius can break the fit. `which` must be
    // 0..2.
    constexpr CogStyle kCogs[] = {
        {18, 26.5f, 31.0f, 21.0f, pal::kGoldLight, Hex(0xd08a1a)},
        {12, 16.0f, 20.0f, 11.0f, pal::kStoneLight, pal::kStone},
        {8, 7.0f, 10.0f, 3.0f, Hex(0xff8f8f), pal::kRed},
    };
    const CogStyle& s = kCogs[which];
    FillInked(p, all, [&](Vec2 q) { return SdCog(q, c, s.teeth, s.root, s.tip, s.hole); }, [&](Vec2 q) {
        // The gradient runs down and to the right, from light to dark.
        return Mix(s.light, s.dark, Smoothstep(0, 64, q.y + q.x * 0.5f - 16));
    }, pal::kInk, 1.5f);
}

// The framework's mark: a rounded hexagon carrying a bold letter K.
void PaintFrameworkLogo(Painter& p) {
    const Vec2 c{32, 32};
    const Box all{0, 0, 64, 64};
    const auto hex = RegularPolygon(c, 6, 27, 0);
    FillInked(p, all, [&](Vec2 q) { return SdPolygon(q, hex) - 2; }, [&](Vec2 q) {
        return Mix(pal::kCyan, pal::kPurple, Smoothstep(8, 56, q.y));
    }, pal::kInk, 2.5f);
    const std::vector<Stroke> strokes = GlyphStrokes('K');
    // With a cell of 4.6, the glyph origin lands at x0 = 20.5, y0 = 15.9, which puts the point 2.5
    // cells right and 3.5 cells down from it at the badge centre (32, 32).
    const float cell = 4.6f, x0 = 32 - 2.5f * cell, y0 = 32 - 3.5f * cell;
    auto letter = [&](Vec2 q) {
        // The letter's distance is the smallest distance to any of its strokes, each stroked 0.62
        // cells thick.
        float d = 1e9f;
        for (const Stroke& s : strokes)
            d = std::min(d, SdSegment(q, {x0 + s.a.x * cell, y0 + s.a.y * cell}, {x0 + s.b.x * cell, y0 + s.b.y * cell}, cell * 0.62f));
        return d;
    };
    // Evaluating the letter at q minus 1.5 draws it 1.5 pixels lower and to the right. This dark
    // copy, drawn first, is the white letter's drop shadow.
    p.Fill(all, [&](Vec2 q) { return letter({q.x - 1.5f, q.y - 1.5f}); }, WithAlpha(pal::kInk, 0.6f));
    p.Fill(all, letter, pal::kWhite);
}

// [SECTION] D-pad sheet (32 × 32)
void PaintDpadShape(Painter& p, int index) {
    const Vec2 c{16, 16};
    const Box all{0, 0, 32, 32};
    // Indices 0..8 are the cross. Index 9..12 are round buttons, 13 is the stick base, 14 the
    // knob, and any higher index a plain white ring.
    if (index <= 8) {
        // 0 neutral, 1..8 pressed towards up, up-right, right, down-right, down, down-left, left, up-left.
        auto cross = [&](Vec2 q) { return Union(SdRoundBox(q, c, 5, 14, 2), SdRoundBox(q, c, 14, 5, 2)); };
        FillInked(p, all, cross, [&](Vec2 q) { return Mix(pal::kStoneLight, pal::kStone, Smoothstep(4, 28, q.y)); }, pal::kInk, 1.5f);
        if (index > 0) {
            const float dir = (index - 1) * 45.0f;
            const Vec2 at = Polar(c, 9, dir);
            // The pressed arm is gold where the cross, shrunk by 1.5 so the ink rim stays, meets a
            // radius-7 disc centred 9 pixels out along (index - 1) × 45°.
            p.Fill(all, [&](Vec2 q) { return Intersect(cross(q) + 1.5f, SdCircle(q, at, 7)); }, pal::kGold);
        }
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = Polar(c, 11, i * 90.0f);
            // Each arrow is a small triangle centred 11 pixels out on its arm, with its first
            // vertex pointing outwards.
            const std::vector<Vec2> tri = {Polar(a, 2.5f, i * 90.0f), Polar(a, 2.5f, i * 90.0f + 120), Polar(a, 2.5f, i * 90.0f - 120)};
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, tri); }, pal::kSlate);
        }
        p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 2.5f); }, pal::kSlate);
        return;
    }
    if (index <= 12) {
        constexpr Rgba kFace[] = {pal::kGreen, pal::kRed, pal::kBlue, pal::kGold};
        // kFace holds one colour for each of indices 9..12.
        const Rgba body = kFace[index - 9];
        FillInked(p, all, [&](Vec2 q) { return SdCircle(q, c, 12); }, [&](Vec2 q) {
            // Shade(body, 1.4) makes the top of the button lighter than its base.
            return Mix(Shade(body, 1.4f), body, Smoothstep(6, 26, q.y));
        }, pal::kInk, 1.5f);
        p.Fill(all, [&](Vec2 q) { return SdEllipse(q, {12, 11}, 4, 2.5f); }, WithAlpha(pal::kWhite, 0.6f));
        return;
    }
    if (index == 13) {  // stick base
        FillInked(p, all, [&](Vec2 q) { return SdCircle(q, c, 14); }, Hex(0x3a4060), pal::kInk, 1.5f);
        p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 10, 0.8f); }, WithAlpha(pal::kWhite, 0.3f));
        return;
    }
    if (index == 14) {  // stick knob
        FillInked(p, all, [&](Vec2 q) { return SdCircle(q, c, 9); }, [&](Vec2 q) {
            return Mix(pal::kStoneLight, pal::kStone, Smoothstep(8, 24, q.y));
        }, pal::kInk, 1.5f);
        return;
    }
    p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 13, 1.5f); }, pal::kWhite);
}

// [SECTION] Badges (64 × 64): eight colours by row, eight symbols by column.
struct BadgeColour {
    Rgba light, body, dark;
};
constexpr BadgeColour kBadgeColours[] = {
    {pal::kGoldLight, pal::kGold, Hex(0xb8700f)},   {Hex(0xe8ecf8), pal::kStoneLight, pal::kStone},
    {Hex(0xf0b080), Hex(0xd07a3a), Hex(0x8a4520)},  {Hex(0xb4f58c), pal::kGreen, Hex(0x2f8a3a)},
    {Hex(0xa8ecff), pal::kCyan, Hex(0x1a7fb0)},     {Hex(0xffb0dc), pal::kPink, pal::kGemDark},
    {Hex(0xcfb0ff), pal::kPurple, Hex(0x5a2fa8)},   {Hex(0xff9a9a), pal::kRed, pal::kRedDark},
};
static_assert(sizeof(kBadgeColours) / sizeof(kBadgeColours[0]) == 8, "eight badge colours");

float BadgeSymbol(int which, Vec2 q) {
    const Vec2 c{32, 30};
    switch (which) {
        case 0: return SdPolygon(q, StarPolygon(c, 5, 14, 6, 0)) - 1;
        case 1: return SdHeart(q, {32, 28}, 10);
        case 2: return SdPolygon(q, {{24, 22}, {40, 22}, {45, 28}, {32, 43}, {19, 28}}) - 1;
        case 3: return SdPolygon(q, {{35, 15}, {23, 32}, {31, 32}, {28, 45}, {41, 27}, {33, 27}}) - 0.8f;
        case 4: return SdPolygon(q, {{19, 22}, {25.5f, 29}, {32, 18}, {38.5f, 29}, {45, 22}, {42, 39}, {22, 39}}) - 1;
        case 5:  // three blocks in a step, like the worm's track
            return Union(Union(SdRoundBox(q, {24, 36}, 5, 5, 1.5f), SdRoundBox(q, {35, 36}, 5, 5, 1.5f)),
                         SdRoundBox(q, {35, 25}, 5, 5, 1.5f));
        case 6:  // cloud
            return Union(Union(SdCircle(q, {25, 33}, 7), SdCircle(q, {34, 27}, 9)), Union(SdCircle(q, {41, 34}, 6), SdRoundBox(q, {33, 37}, 11, 4, 3)));
        default:  // music note
            return Union(Union(SdEllipse(q, {27, 38}, 6, 4.5f), SdSegment(q, {32, 38}, {32, 18}, 1.8f)),
                         SdSegment(q, {32, 18}, {41, 24}, 2.2f));
    }
}

void PaintBadgeShape(Painter& p, int index) {
    // The row (`index / 8`) picks the colour and the column (`index % 8`) picks the symbol, so the
    // index must be 0..63.
    const BadgeColour& col = kBadgeColours[index / 8];
    const Vec2 c{32, 30};
    const Box all{0, 0, 64, 64};
    // Ribbon tails below the medal.
    const std::vector<Vec2> left = {{20, 44}, {28, 44}, {26, 62}, {21, 57}, {16, 60}};
    const std::vector<Vec2> right = {{36, 44}, {44, 44}, {48, 60}, {43, 57}, {38, 62}};
    // The ribbon tails are drawn first, so the medal covers their tops.
    FillInked(p, all, [&](Vec2 q) { return Union(SdPolygon(q, left), SdPolygon(q, right)); }, pal::kBlue, pal::kInk, 1.5f);
    FillInked(p, all, [&](Vec2 q) { return SdCircle(q, c, 26); }, [&](Vec2 q) {
        return Mix(col.light, col.dark, Smoothstep(6, 56, q.y + (q.x - 32) * 0.4f));
    }, pal::kInk, 2.0f);
    // The inner disc's gradient runs from dark to body, the reverse of the rim's light to dark.
    p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 19.5f); }, [&](Vec2 q) {
        return Mix(col.dark, col.body, Smoothstep(12, 50, q.y));
    });
    const int symbol = index % 8;
    // The symbol is drawn twice: first a half-ink copy offset by 1.2 right and 1.5 down as its
    // shadow, then the white-to-light symbol on top.
    p.Fill(all, [&](Vec2 q) { return BadgeSymbol(symbol, {q.x - 1.2f, q.y - 1.5f}); }, WithAlpha(pal::kInk, 0.5f));
    p.Fill(all, [&](Vec2 q) { return BadgeSymbol(symbol, q); }, [&](Vec2 q) {
        return Mix(pal::kWhite, col.light, Smoothstep(20, 42, q.y));
    });
    // The half-plane keeps only points where x + y ≤ 62, so this ring of radius 23 shows as a
    // glint on the medal's upper-left half.
    p.Fill(all, [&](Vec2 q) { return Intersect(SdRing(q, c, 23, 1.2f), q.y - 30 + (q.x - 32)); }, WithAlpha(pal::kWhite, 0.55f));
}

}  // namespace

void PaintIcon(Canvas& frame, int index, int level) {
    // `level` goes to the Painter as its float argument, the same slot Quantised fills with 1.0.
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintIconShape(p, index);
}

void PaintButton(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    // Indices 0..2 are the faces, 8..10 the cogs and 12 the logo; any other index paints nothing.
    if (index <= 2) PaintFace(p, kFaces[index]);
    else if (index >= 8 && index <= 10) PaintCog(p, index - 8);
    else if (index == 12) PaintFrameworkLogo(p);
}

void PaintDpad(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintDpadShape(p, index);
}

void PaintBadge(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintBadgeShape(p, index);
}

}  // namespace assetgen
