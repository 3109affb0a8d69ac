// tools/assetgen/art_logos.cpp: the title logo "Zarrowind" and the team's emblem.
// Not here: the framework's small mark on the button sheet (art_ui.cpp).
// Invariant: the emblem keeps inside a radius of 84 nominal pixels, because the loading screen
// draws it at twice its size inside spinning rings that start 168 pixels from its centre.
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/pixel_font.h"
#include "tools/assetgen/shapes.h"

namespace assetgen {
namespace {

// One letter of display lettering: the glyph's strokes drawn with a round pen over stretched cells.
struct Letter {
    std::vector<Stroke> strokes;  // in nominal pixels
    Box box;
};

float LetterSdf(const Letter& l, Vec2 q, float pen) {
    float d = 1e9f;
    for (const Stroke& s : l.strokes) d = std::min(d, SdSegment(q, s.a, s.b, pen));
    return d;
}

std::vector<Letter> LayOut(const std::string& text, Vec2 origin, float cellW, float cellH, float gap, float wave,
                           float margin) {
    std::vector<Letter> out;
    float x = origin.x;
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        Letter l;
        // Letters bob on a gentle wave, like a worm crawling.
        const float y = origin.y + wave * std::sin(i * 1.1f + 0.6f);
        for (const Stroke& s : GlyphStrokes(code))
            l.strokes.push_back({{x + s.a.x * cellW, y + s.a.y * cellH}, {x + s.b.x * cellW, y + s.b.y * cellH}});
        l.box = {x - margin, y - margin, x + GlyphFor(code).width * cellW + margin, y + kGlyphRows * cellH + margin};
        out.push_back(l);
        x += GlyphFor(code).width * cellW + gap;
    }
    return out;
}

float TextWidth(const std::string& text, float cellW, float gap) {
    float w = 0;
    for (unsigned char ch : text) w += GlyphFor(ch).width * cellW + gap;
    return w - gap;
}

// A solid extrusion rather than a see-through shadow: it reads on the menu's red and keeps its edges sharp.
constexpr Rgba kShadow = Hex(0x5a1030);

void PaintTitle(Painter& p) {
    const std::string title = "Zarrowind";
    constexpr float kCellW = 4.3f, kCellH = 6.6f, kGap = 5.2f, kPen = 3.0f, kOutline = 3.2f;
    const float width = TextWidth(title, kCellW, kGap);
    const std::vector<Letter> letters =
        LayOut(title, {128 - width / 2, 24}, kCellW, kCellH, kGap, 4.0f, kPen + kOutline + 6);
    // Drop shadow, outline, then a warm gradient fill with a highlight along the top of each stroke.
    for (const Letter& l : letters)
        p.Fill(l.box, [&](Vec2 q) { return LetterSdf(l, {q.x - 2.5f, q.y - 4.0f}, kPen + kOutline); },
               kShadow);
    for (const Letter& l : letters)
        p.Fill(l.box, [&](Vec2 q) { return LetterSdf(l, q, kPen + kOutline); }, pal::kInk);
    for (const Letter& l : letters) {
        p.Fill(l.box, [&](Vec2 q) { return LetterSdf(l, q, kPen); }, [&](Vec2 q) {
            const float t = Smoothstep(l.box.y0 + 14, l.box.y1 - 22, q.y);
            const float lit = Smoothstep(-0.5f, 1.5f, LetterSdf(l, {q.x + 0.8f, q.y + 1.6f}, kPen));
            return Mix(Mix(pal::kGoldLight, pal::kOrange, t), pal::kWhite, lit * 0.85f);
        });
    }
    // Sparkles around the title.
    const Vec2 sparks[] = {{18, 26}, {238, 30}, {226, 96}, {32, 98}};
    const float sizes[] = {7, 6, 5, 4.5f};
    for (int i = 0; i < 4; ++i) {
        const auto star = StarPolygon(sparks[i], 4, sizes[i], sizes[i] * 0.28f, 0);
        p.Fill(Around(sparks[i], sizes[i] + 2), [&](Vec2 q) { return SdPolygon(q, star); }, pal::kWhite);
    }
}

// The team's emblem: a gold four-point spark orbited by two coloured paths, in a dark medallion.
void PaintEmblem(Painter& p) {
    const Vec2 c{128, 128};
    const Box all{0, 0, 256, 256};
    p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 82); }, pal::kInk);
    p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 76); }, [&](Vec2 q) {
        return Mix(Hex(0x2a2f8a), Hex(0x120a2a), Smoothstep(40, 210, q.y));
    });
    p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 79, 2.5f); }, [&](Vec2 q) {
        return Mix(pal::kCyan, pal::kPink, Smoothstep(50, 206, q.x + q.y * 0.3f));
    });
    // Two orbits, tilted either way.
    const Rgba orbitColours[] = {pal::kCyan, pal::kPink};
    const float tilts[] = {30, -30};
    for (int i = 0; i < 2; ++i)
        p.Fill(all, [&](Vec2 q) {
            const Vec2 r = Rotated(q - c, -tilts[i]);
            return std::fabs(SdEllipse({r.x, r.y}, {0, 0}, 64, 24)) - 3.0f;
        }, orbitColours[i]);
    // Planets riding the orbits.
    const Vec2 moons[] = {c + Rotated({60, 9}, 30), c + Rotated({-58, -10}, -30)};
    for (int i = 0; i < 2; ++i) {
        p.Fill(Around(moons[i], 12), [&](Vec2 q) { return SdCircle(q, moons[i], 9); }, pal::kInk);
        p.Fill(Around(moons[i], 12), [&](Vec2 q) { return SdCircle(q, moons[i], 6.5f); }, orbitColours[1 - i]);
    }
    const auto spark = StarPolygon(c, 4, 46, 11, 0);
    p.Fill(all, [&](Vec2 q) { return SdPolygon(q, spark) - 3.5f; }, pal::kInk);
    p.Fill(all, [&](Vec2 q) { return SdPolygon(q, spark); }, [&](Vec2 q) {
        return Mix(pal::kGoldLight, pal::kGold, Smoothstep(90, 170, q.y + (q.x - 128) * 0.5f));
    });
    p.Fill(all, [&](Vec2 q) { return SdCircle(q, {120, 118}, 5); }, WithAlpha(pal::kWhite, 0.9f));
}

}  // namespace

void PaintTitleLogo(Canvas& frame, int, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintTitle(p);
}

void PaintMakerLogo(Canvas& frame, int, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintEmblem(p);
}

}  // namespace assetgen
