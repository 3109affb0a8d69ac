// game/effects.cpp: the game screen's two pools of decorations: the drifting clouds behind the track
// (m_Stars, with parallax) and the particles (sparks, debris, coloured squares and floating score numbers).
// Writes: m_Stars, m_StarCount, m_Particles, m_ParticleCount and the drawing state. Not here: the points a
// floating number stands for (p_Gimme in game/gameplay.cpp adds them to the score).
// Invariant: every random draw happens in the order written; the clouds re-seed the shared sequence from
// the clock every update.
//
// [SECTION] Clouds
// [SECTION] Particles
#include <algorithm>
#include <cmath>

#include "framework/app.h"
#include "framework/random.h"
#include "game/app.h"

namespace {

// Both pools: a count given to the reset operations must lie in 1..499 to replace the current one.
constexpr int kPoolCountLimit = 500;

float* Record(Array<float>& records, int index) {
    return &records[index * kRecordFloats];
}

// [SECTION] Clouds

// Star record fields beyond x and y: a random byte, the parallax depth, the picture and an unused spin.
constexpr int kStarByte = 0;
constexpr int kStarDepth = 3;
constexpr int kStarFrame = 4;
constexpr int kStarAngle = 5;
constexpr int kStarSpin = 6;
constexpr float kCloudFrames = 8.0f;
// Clouds live in a band this far around the screen, and are scattered a little beyond its edges.
constexpr float kCloudMarginX = 120.0f;
constexpr float kCloudMarginY = 40.0f;
constexpr float kScatterMargin = 8.0f;

float RandomDepth() {
    return 0.2f + 0.6f * vx_random_Rnd();
}

float RandomFrame() {
    return std::floor(7.99f * vx_random_Rnd());
}

// A cloud wrapped horizontally comes back at a new height, depth and picture.
void RenewAcross(float* star) {
    star[kFieldY] = (vx_Quillfen_jscrh + 2.0f * kScatterMargin) * vx_random_Rnd() - kScatterMargin;
    star[kStarDepth] = RandomDepth();
    star[kStarFrame] = RandomFrame();
}

// A cloud wrapped vertically comes back at a new x, depth and picture.
void RenewAlong(float* star) {
    star[kFieldX] = (vx_Quillfen_jscrw + 2.0f * kScatterMargin) * vx_random_Rnd() - kScatterMargin;
    star[kStarDepth] = RandomDepth();
    star[kStarFrame] = RandomFrame();
}

void WrapCloud(float* star) {
    const float w = vx_Quillfen_jscrw;
    const float h = vx_Quillfen_jscrh;
    if (star[kFieldX] < -kCloudMarginX) {
        star[kFieldX] += 2.0f * kCloudMarginX + w;
        RenewAcross(star);
    }
    if (star[kFieldX] > w + kCloudMarginX) {
        star[kFieldX] -= 2.0f * kCloudMarginX + w;
        RenewAcross(star);
    }
    if (star[kFieldY] < -kCloudMarginY) {
        star[kFieldY] += 2.0f * kCloudMarginY + h;
        RenewAlong(star);
    }
    if (star[kFieldY] > h + kCloudMarginY) {
        star[kFieldY] -= 2.0f * kCloudMarginY + h;
        RenewAlong(star);
    }
}

// [SECTION] Particles

constexpr int kParticleAngle = 5;  // for bouncing debris: the floor it bounces on
constexpr int kParticleSpin = 6;
constexpr float kRandomValue = kNoValue;  // p_ThrowParticle's "choose one" for an angle or a speed

constexpr int kKindSpark = 1;
constexpr int kKindFallingDebris = 2;
constexpr int kKindBouncingDebris = 3;
constexpr int kKindSlowSpark = 4;
constexpr int kKindLastPicture = 9;
constexpr int kKindSquare = 16;

constexpr float kFastAgeing = 0.01f;
constexpr float kSlowAgeing = 0.003f;
constexpr float kSquareGrid = 16.0f;
constexpr float kParticleSize = 2.0f;

// Ink colours at brightness 2, each channel clamped to 255; index 0 stands for every other number.
struct Colour {
    float r, g, b;
};
constexpr Colour kParticleColours[] = {
    {153.0f, 153.0f, 153.0f},  // any other: grey
    {255.0f, 51.0f, 51.0f},    // 1 red
    {255.0f, 255.0f, 51.0f},   // 2 orange, brightened to yellow
    {255.0f, 255.0f, 51.0f},   // 3 yellow
    {51.0f, 255.0f, 51.0f},    // 4 green
    {51.0f, 255.0f, 255.0f},   // 5 cyan
    {51.0f, 51.0f, 255.0f},    // 6 blue
    {255.0f, 51.0f, 255.0f},   // 7 purple, brightened to magenta
    {255.0f, 51.0f, 255.0f},   // 8 pink, brightened to magenta
    {255.0f, 255.0f, 255.0f},  // 9 white
};
constexpr int kParticleColourCount = sizeof kParticleColours / sizeof kParticleColours[0];
static_assert(kParticleColourCount == 10, "grey and nine inks");

const Colour& ParticleColour(float ink) {
    const int i = static_cast<int>(ink);
    return kParticleColours[i > 0 && i < kParticleColourCount ? i : 0];
}

// Falling debris slows sideways and falls; bouncing debris also jumps up again below its floor.
void Fall(float* p, int kind) {
    if (kind == kKindFallingDebris) {
        p[kFieldSpeedX] *= 0.95f;
        p[kFieldSpeedY] += 0.2f;
    } else if (kind == kKindBouncingDebris) {
        p[kFieldSpeedX] *= 0.98f;
        p[kFieldSpeedY] += 0.2f;
        if (p[kFieldY] > p[kParticleAngle]) p[kFieldSpeedY] = 2.0f * vx_random_Rnd() - 3.0f;
    }
}

void DrawParticle(c_MyApp* app, const float* p, int kind) {
    const float sx = p[kFieldX] - app->m_CamX;
    const float sy = p[kFieldY] - app->m_CamY;
    if (kind >= kKindSpark && kind <= kKindLastPicture) {
        app->p_DrawImg(kImgParts, sx, sy, p[kParticleFrame]);
    } else if (kind == kKindSquare) {
        app->p_Ink(static_cast<int>(p[kParticleColour]), 1.0f);
        app->p_Rect(kSquareGrid * std::floor(sx / kSquareGrid), kSquareGrid * std::floor(sy / kSquareGrid),
                    kSquareGrid, kSquareGrid);
    } else if (kind == kParticleNumber) {
        app->p_Text(sx, sy, String(static_cast<int>(p[kParticleFrame])), 1.0f, 1.0f, 0);
    }
}

// Life is also the alpha; slow sparks and squares age at their own rates.
void Age(float* p, int kind) {
    if (kind != kKindSlowSpark) p[kParticleLife] -= kFastAgeing;
    if (kind == kKindSlowSpark || kind == kKindSquare) p[kParticleLife] -= kSlowAgeing;
    if (p[kParticleLife] < 0.0f) p[kFieldKind] = 0.0f;
}

}  // namespace

// [SECTION] Clouds

int c_MyApp::p_ResetStars(int n) {
    p_SeedRnd(vx_app_Millisecs());
    if (n > 0 && n < kPoolCountLimit) {
        m_StarCount = n;
    } else {
        n = m_StarCount;
    }
    for (int i = 0; i <= n; ++i) {
        float* star = Record(m_Stars, i);
        star[kStarByte] = std::floor(vx_random_Rnd() * 255.99f);
        star[kFieldX] = (vx_Quillfen_jscrw + 2.0f * kScatterMargin) * vx_random_Rnd() - kScatterMargin;
        star[kFieldY] = (vx_Quillfen_jscrh + 2.0f * kScatterMargin) * vx_random_Rnd() - kScatterMargin;
        star[kStarDepth] = RandomDepth();
        star[kStarAngle] = 360.0f * vx_random_Rnd();
        star[kStarSpin] = vx_random_Rnd() - 0.5f;
    }
    return 0;
}

int c_MyApp::p_DoStars(float dx, float dy) {
    p_SeedRnd(vx_app_Millisecs());
    p_ResetDraw();
    for (int i = 0; i <= m_StarCount; ++i) {
        float* star = Record(m_Stars, i);
        star[kFieldX] += dx * star[kStarDepth];
        star[kFieldY] += dy * star[kStarDepth];
        WrapCloud(star);
        // Whole turns dropped: a float left growing would stop turning after hours of menus.
        star[kStarAngle] = std::fmod(star[kStarAngle] + star[kStarSpin], 360.0f);
        p_Alpha(1.0f);
        p_DrawImg(kImgClouds, star[kFieldX], star[kFieldY], std::fmod(star[kStarFrame], kCloudFrames));
    }
    p_ResetDraw();
    return 0;
}

// [SECTION] Particles

int c_MyApp::p_ResetParticles(int n) {
    if (n > 0 && n < kPoolCountLimit) {
        m_ParticleCount = n;
    } else {
        n = m_ParticleCount;
    }
    for (int i = 0; i <= n; ++i) Record(m_Particles, i)[kFieldKind] = 0.0f;
    return 0;
}

// The highest free record in use: its element offset, or -1 when the pool is full.
int c_MyApp::p_FreeParticle() {
    for (int i = m_ParticleCount; i >= 0; --i) {
        if (Record(m_Particles, i)[kFieldKind] == 0.0f) return i * kRecordFloats;
    }
    return -1;
}

int c_MyApp::p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed) {
    if (angle == kRandomValue) angle = 360.0f * vx_random_Rnd();
    if (speed == kRandomValue) speed = 3.0f + 5.0f * vx_random_Rnd();
    const int at = p_FreeParticle();
    if (at < 0) return 0;
    float* p = &m_Particles[at];
    p[kFieldKind] = static_cast<float>(kind);
    p[kFieldX] = x;
    p[kFieldY] = y;
    // Angle 0 throws upwards, 90 to the right.
    p[kFieldSpeedX] = std::sin(angle * kD2R) * speed;
    p[kFieldSpeedY] = -std::cos(angle * kD2R) * speed;
    p[kParticleAngle] = 360.0f * vx_random_Rnd();
    p[kParticleSpin] = 16.0f * vx_random_Rnd() - 8.0f;
    if (kind == kKindBouncingDebris) {
        p[kParticleAngle] = y + 32.0f * vx_random_Rnd() - 16.0f;
        p[kParticleSpin] = 0.0f;
    }
    p[kParticleLife] = 0.7f + 0.6f * vx_random_Rnd();
    p[kParticleColour] = static_cast<float>(colour);
    p[kParticleFrame] = std::floor(255.99f * vx_random_Rnd());
    return 0;
}

int c_MyApp::p_AddParticle(int kind, float x, float y, float vx, float vy, int frame, int colour, int life) {
    const int at = p_FreeParticle();
    if (at < 0) return 0;
    float* p = &m_Particles[at];
    p[kFieldKind] = static_cast<float>(kind);
    p[kFieldX] = x;
    p[kFieldY] = y;
    p[kFieldSpeedX] = vx;
    p[kFieldSpeedY] = vy;
    p[kParticleAngle] = std::floor(360.99f * vx_random_Rnd());
    p[kParticleSpin] = 14.0f * vx_random_Rnd() - 7.0f;
    p[kParticleLife] = static_cast<float>(life + 1);
    p[kParticleColour] = static_cast<float>(colour);
    p[kParticleFrame] = static_cast<float>(frame);
    return 0;
}

int c_MyApp::p_DoParticles(float) {
    p_ResetDraw();
    p_SetSize(kParticleSize, kParticleSize);
    for (int i = 0; i <= m_ParticleCount; ++i) {
        float* p = Record(m_Particles, i);
        const int kind = static_cast<int>(p[kFieldKind]);
        if (kind <= 0) continue;
        p[kFieldX] += p[kFieldSpeedX];
        p[kFieldY] += p[kFieldSpeedY];
        p[kParticleAngle] += p[kParticleSpin];
        p_SetRot(kind == kParticleNumber ? 0.0f : -p[kParticleAngle]);
        Fall(p, kind);
        const Colour& colour = ParticleColour(p[kParticleColour]);
        p_SetCol(colour.r, colour.g, colour.b, std::min(p[kParticleLife], 1.0f));
        DrawParticle(this, p, kind);
        Age(p, kind);
    }
    p_ResetDraw();
    return 0;
}
