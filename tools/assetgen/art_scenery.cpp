// tools/assetgen/art_scenery.cpp: the anti-aliased scenery: clouds, the menu sheet (sun, rainbow and
// the two hill layers behind the game), the circle sheet (ring, mode wheel) and the light sprites.
// Not here: pixel sprites (art_sprites.cpp), menu icons (art_ui.cpp).
// Invariant: the hill layers are periodic in x with period 256 nominal pixels, because the game
// lays three copies side by side and scrolls them; their left and right edges must meet.
#include <cmath>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/shapes.h"

namespace assetgen {
namespace {

// [SECTION] Clouds
struct Puff {
    Vec2 c;
    float r;
};

std::vector<Puff> CloudPuffs(int index) {
    Rng rng(static_cast<uint32_t>(index) * 131u + 7u);
    const float width = rng.Range(34.0f, 58.0f);  // overall extent of the cloud
    const float left = 32.0f - width / 2, base = rng.Range(23.0f, 26.0f);
    std::vector<Puff> puffs;
    const int n = 3 + static_cast<int>(width / 14.0f);
    for (int i = 0; i < n; ++i) {
        const float t = (i + 0.5f) / n;
        const float centreBias = 1.0f - std::fabs(t - 0.5f) * 1.3f;  // taller in the middle
        const float r = rng.Range(5.0f, 8.0f) + centreBias * rng.Range(2.0f, 6.0f);
        puffs.push_back({{left + t * width, base - r * 0.55f - centreBias * 4.0f}, r});
    }
    return puffs;
}

float CloudSdf(const std::vector<Puff>& puffs, Vec2 p, float base) {
    float d = 1e9f;
    for (const Puff& pf : puffs) d = SmoothUnion(d, SdCircle(p, pf.c, pf.r), 3.0f);
    return Intersect(d, p.y - base);  // flat underside
}

void PaintCloudShape(Painter& p, int index) {
    const std::vector<Puff> puffs = CloudPuffs(index);
    float base = 0;
    for (const Puff& pf : puffs) base = std::max(base, pf.c.y + pf.r * 0.45f);
    base = std::min(base, 30.0f);
    auto shape = [&](Vec2 q) { return CloudSdf(puffs, q, base); };
    // The shaded underside is the part not covered by the same cloud shifted up and left.
    p.Fill({0, 0, 64, 32}, shape, [&](Vec2 q) {
        const float lit = CloudSdf(puffs, {q.x + 1.5f, q.y + 3.0f}, base + 3.0f);
        const float shade = Smoothstep(-1.0f, 1.0f, lit);
        const float vertical = Smoothstep(4.0f, 30.0f, q.y) * 0.25f;
        return Mix(Mix(pal::kWhite, pal::kPaper, vertical), pal::kMist, shade);
    });
}

// [SECTION] Hills
// Height of a hill line above the frame's bottom, as a sum of waves with whole periods in 256 px.
struct Wave {
    float cycles, amplitude, phase;
};

float HillLine(const Wave* waves, int n, float base, float x) {
    float y = base;
    for (int i = 0; i < n; ++i)
        y += waves[i].amplitude * std::sin(2.0f * kPi * waves[i].cycles * x / 256.0f + waves[i].phase);
    return y;
}

constexpr Wave kFarWaves[] = {{1, 16, 0.3f}, {2, 10, 2.1f}, {3, 5, 0.7f}, {5, 2, 1.3f}};
constexpr Wave kNearWaves[] = {{1, 9, 1.9f}, {2, 8, 0.2f}, {4, 4, 2.6f}, {7, 1.5f, 0.4f}};

// Vertical distance to a hill line: good enough for one-pixel edges where the slope is gentle.
float HillSdf(const Wave* waves, int n, float base, Vec2 p) {
    const float y = HillLine(waves, n, base, p.x);
    const float dx = 0.5f;
    const float slope = (HillLine(waves, n, base, p.x + dx) - HillLine(waves, n, base, p.x - dx)) / (2 * dx);
    return (y - p.y) / std::sqrt(1.0f + slope * slope);
}

void PaintFarHills(Painter& p) {
    constexpr int n = sizeof(kFarWaves) / sizeof(kFarWaves[0]);
    auto shape = [&](Vec2 q) { return HillSdf(kFarWaves, n, 170.0f, q); };
    p.Fill({0, 110, 256, 256}, shape, [&](Vec2 q) {
        const float depth = q.y - HillLine(kFarWaves, n, 170.0f, q.x);
        const float rim = 1.0f - Smoothstep(0.0f, 4.0f, depth);
        return Mix(Mix(pal::kHillFar, Hex(0x3a6cc0), Smoothstep(0, 80, depth)), pal::kHillFarLight, rim);
    });
}

void PaintNearHills(Painter& p) {
    constexpr int n = sizeof(kNearWaves) / sizeof(kNearWaves[0]);
    constexpr float kBase = 205.0f;
    // Round bushes sit on the ridge; each is drawn also one period to the left and right.
    constexpr float kBushes[] = {18, 71, 122, 180, 228};
    for (float bx : kBushes)
        for (int k = -1; k <= 1; ++k) {
            const float x = bx + 256.0f * k;
            const Vec2 c{x, HillLine(kNearWaves, n, kBase, x) + 1.0f};
            p.Fill(Around(c, 9), [&](Vec2 q) { return SdCircle(q, c, 7.0f); }, [&](Vec2 q) {
                return Mix(pal::kHillNearLight, pal::kHillNearDark, Smoothstep(c.y - 6, c.y + 6, q.y + (q.x - c.x) * 0.3f));
            });
        }
    auto shape = [&](Vec2 q) { return HillSdf(kNearWaves, n, kBase, q); };
    p.Fill({0, 150, 256, 256}, shape, [&](Vec2 q) {
        const float depth = q.y - HillLine(kNearWaves, n, kBase, q.x);
        const float rim = 1.0f - Smoothstep(1.0f, 4.0f, depth);
        // Soft furrows following the ridge.
        const float furrow = 0.5f + 0.5f * std::sin(depth * 0.35f);
        Rgba body = Mix(pal::kHillNear, pal::kHillNearDark, Smoothstep(0, 60, depth) * 0.7f + furrow * 0.15f);
        return Mix(body, pal::kHillNearLight, rim);
    });
}

void PaintSun(Painter& p) {
    const Vec2 c{128, 128};
    for (int i = 0; i < 12; ++i) {
        const Vec2 a = Polar(c, 70, i * 30.0f), b = Polar(c, 110, i * 30.0f);
        p.Fill({0, 0, 256, 256}, [&](Vec2 q) { return SdSegment(q, a, b, 7.0f); }, WithAlpha(pal::kGold, 0.8f));
    }
    p.Fill(Around(c, 64), [&](Vec2 q) { return SdCircle(q, c, 60); },
           [&](Vec2 q) { return Mix(pal::kGoldLight, pal::kGold, Smoothstep(70, 190, q.y + q.x * 0.2f)); });
}

void PaintRainbow(Painter& p) {
    constexpr Rgba kBands[] = {pal::kRed, pal::kOrange, pal::kGold, pal::kGreen, pal::kCyan, pal::kBlue, pal::kPurple};
    const Vec2 c{128, 200};
    for (int i = 0; i < 7; ++i) {
        const float r = 110.0f - i * 10.0f;
        p.Fill({0, 0, 256, 256}, [&](Vec2 q) { return Intersect(SdRing(q, c, r, 5.2f), q.y - c.y); }, kBands[i]);
    }
}

// [SECTION] Circle sheet
void PaintDisc(Painter& p) {
    p.Fill({0, 0, 256, 256}, [](Vec2 q) { return SdCircle(q, {128, 128}, 120); }, pal::kWhite);
}

void PaintRing(Painter& p) {
    const Vec2 c{128, 128};
    p.Fill({0, 0, 256, 256}, [&](Vec2 q) { return SdRing(q, c, 116, 6); }, pal::kWhite);
    p.Fill({0, 0, 256, 256}, [&](Vec2 q) { return SdRing(q, c, 100, 2); }, WithAlpha(pal::kWhite, 0.6f));
}

void PaintGlow(Painter& p) {
    const Vec2 c{128, 128};
    p.Fill({0, 0, 256, 256}, [&](Vec2 q) { return SdCircle(q, c, 126); }, [&](Vec2 q) {
        const float t = Length(q - c) / 126.0f;
        return WithAlpha(pal::kWhite, (1 - t) * (1 - t));
    });
}

// The mode wheel: it turns, so it carries a rim of notches, spokes and coloured studs.
void PaintWheel(Painter& p) {
    const Vec2 c{128, 128};
    const Box all{0, 0, 256, 256};
    p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 124); }, WithAlpha(pal::kWhite, 0.16f));
    p.Fill(all, [&](Vec2 q) {
        float d = SdRing(q, c, 117, 6);
        // Notches every 10 degrees cut into the rim.
        const Vec2 r = q - c;
        const float ang = std::atan2(r.x, -r.y) / kDegToRad;
        const float nearest = std::round(ang / 10.0f) * 10.0f;
        const Vec2 a = Polar(c, 112, nearest), b = Polar(c, 130, nearest);
        return Subtract(d, SdSegment(q, a, b, 1.6f));
    }, pal::kWhite);
    for (int i = 0; i < 6; ++i) {
        const Vec2 a = Polar(c, 44, i * 60.0f + 30), b = Polar(c, 104, i * 60.0f + 30);
        p.Fill(all, [&](Vec2 q) { return SdSegment(q, a, b, 3.0f); }, WithAlpha(pal::kWhite, 0.55f));
    }
    constexpr Rgba kStuds[] = {pal::kGreen, pal::kGold, pal::kOrange, pal::kRed, pal::kPurple, pal::kCyan};
    for (int i = 0; i < 6; ++i) {
        const Vec2 s = Polar(c, 96, i * 60.0f);
        p.Fill(Around(s, 10), [&](Vec2 q) { return SdCircle(q, s, 7); }, kStuds[i]);
        p.Fill(Around(s, 10), [&](Vec2 q) { return SdRing(q, s, 7, 1.2f); }, pal::kWhite);
    }
    p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 40, 4); }, WithAlpha(pal::kWhite, 0.8f));
    p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 70, 1.5f); }, WithAlpha(pal::kWhite, 0.4f));
}

// [SECTION] Light sprites
void PaintLightShape(Painter& p, int index) {
    const Vec2 c{16, 16};
    const Box all{0, 0, 32, 32};
    switch (index) {
        case 0:
            p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 15.5f); }, [&](Vec2 q) {
                const float t = Length(q - c) / 15.5f;
                return WithAlpha(pal::kWhite, (1 - t) * (1 - t));
            });
            break;
        case 1: {
            const auto star = StarPolygon(c, 4, 15, 2.5f, 0);
            p.Fill(all, [&](Vec2 q) { return SdPolygon(q, star); }, [&](Vec2 q) {
                return WithAlpha(pal::kWhite, 1.0f - 0.7f * Length(q - c) / 15.0f);
            });
            p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 4); }, pal::kWhite);
            break;
        }
        case 2:
            p.Fill(all, [&](Vec2 q) { return SdRing(q, c, 11, 4); }, [&](Vec2 q) {
                const float t = std::fabs(Length(q - c) - 11) / 4;
                return WithAlpha(pal::kWhite, 1 - t * t);
            });
            break;
        default:
            p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 12); }, [&](Vec2 q) {
                const float t = Length(q - c) / 12;
                return WithAlpha(pal::kWhite, 0.5f * (1 - t));
            });
            p.Fill(all, [&](Vec2 q) { return SdCircle(q, c, 4.5f); }, pal::kWhite);
            break;
    }
}

}  // namespace

void PaintCloud(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintCloudShape(p, index);
}

void PaintMenu(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    switch (index) {
        case 0: PaintSun(p); break;
        case 1: PaintRainbow(p); break;
        case 2: PaintNearHills(p); break;
        default: PaintFarHills(p); break;
    }
}

void PaintCircle(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    switch (index) {
        case 0: PaintDisc(p); break;
        case 1: PaintRing(p); break;
        case 2: PaintGlow(p); break;
        default: PaintWheel(p); break;
    }
}

void PaintLight(Canvas& frame, int index, int level) {
    Painter p(frame, 0, 0, static_cast<float>(level));
    PaintLightShape(p, index);
}

}  // namespace assetgen
