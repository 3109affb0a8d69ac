// tests/game/effects_test.cpp: the particle pool and the clouds: the rising score popup, a full pool that
// drops new particles while the score counts, particle colours, clouds wrapping around the screen, and
// the reset's count rule.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/game_harness.h"

namespace {

// The pools are flat float arrays of kRecordFloats floats per record, and this returns the start
// of record `index`.
float* Record(Array<float>& records, int index) {
    return &records[index * kRecordFloats];
}

// Mode 1 and the load-game state take one Update to reach kStateGame; the ASSERT stops only this
// helper, so a test that calls it carries on.
void StartGame(GameHarness& game) {
    game.FinishLoading();
    game.app->m_GameMode = 1;
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
}

// The popup's glyphs are the only entries in its yellow.
bool IsPopupGlyph(const GameHarness& game, const DrawEntry& e) {
    return e.IsImage(game.app->m_FontSlot) && e.f[10] == 255.0f && e.f[11] == 255.0f && e.f[12] == 51.0f;
}

TEST(Particles, ScorePopupRisesAQuarterPixelPerUpdateForOneHundredUpdates) {
    GameHarness game;
    StartGame(game);
    // p_FreeParticle returns a float offset, so dividing by kRecordFloats gives the record that
    // the next add will fill.
    const int at = game.app->p_FreeParticle() / kRecordFloats;
    game.app->p_Gimme(50, 300.0f, 200.0f);
    const float* popup = Record(game.app->m_Particles, at);
    ASSERT_EQ(popup[kFieldKind], static_cast<float>(kParticleNumber));
    for (int update = 1; update <= 100; ++update) {
        game.Update();
        ASSERT_EQ(popup[kFieldKind], static_cast<float>(kParticleNumber)) << "update " << update;
        // y drops 0.25 with every update and x stays where the popup was made.
        EXPECT_EQ(popup[kFieldY], 200.0f - 0.25f * static_cast<float>(update)) << "update " << update;
        EXPECT_EQ(popup[kFieldX], 300.0f);
        int glyphs = 0;
        for (const DrawEntry& e : game.Entries()) {
            if (!IsPopupGlyph(game, e)) continue;
            ++glyphs;
            // The drawn alpha trails the update by one step: after the first update it is still 1,
            // and it then falls by 0.01 each time.
            EXPECT_NEAR(e.f[7], 1.0f - 0.01f * static_cast<float>(update - 1), 1e-4f) << "update " << update;
        }
        EXPECT_EQ(glyphs, 2) << "the digits 5 and 0, update " << update;
    }
    // Life 1.0 less a hundred times 0.01 in floats is a hair above 0: one more update draws it invisible.
    game.Update();
    // The 101st update frees the record and sets its kind to 0.
    EXPECT_EQ(popup[kFieldKind], 0.0f);
}

TEST(Particles, FullPoolDropsNewParticlesWhileTheScoreStillCounts) {
    GameHarness game;
    StartGame(game);
    // The pool holds m_ParticleCount + 1 records, indices 0 to m_ParticleCount, and all of them
    // are filled here.
    for (int i = 0; i <= game.app->m_ParticleCount; ++i) {
        Record(game.app->m_Particles, i)[kFieldKind] = 1.0f;
        Record(game.app->m_Particles, i)[kParticleLife] = 50.0f;
    }
    const int score = game.app->m_Score;
    // -1 means no record is free.
    EXPECT_EQ(game.app->p_FreeParticle(), -1);
    // None of the three calls adds a particle to the full pool, yet the call that gives 50 still
    // adds them to the score.
    game.app->p_Gimme(50, 10.0f, 10.0f);
    game.app->p_ThrowParticle(10.0f, 10.0f, 2, 9, kNoValue, kNoValue);
    game.app->p_AddParticle(16, 10.0f, 10.0f, 1.0f, 1.0f, 0, 3, 5);
    EXPECT_EQ(game.app->m_Score, score + 50);
    for (int i = 0; i <= game.app->m_ParticleCount; ++i) {
        ASSERT_EQ(Record(game.app->m_Particles, i)[kFieldKind], 1.0f) << i;
        ASSERT_EQ(Record(game.app->m_Particles, i)[kParticleLife], 50.0f) << i;
    }
    EXPECT_EQ(Record(game.app->m_Particles, game.app->m_ParticleCount + 1)[kFieldKind], 0.0f)
        << "nothing past the pool's last record";
}

struct ColourCase {
    int ink;
    float r, g, b;
};
// The inks at double brightness, clamped.
constexpr ColourCase kColours[] = {{1, 255, 51, 51},   {2, 255, 255, 51},  {4, 51, 255, 51},
                                   {6, 51, 51, 255},   {8, 255, 51, 255},  {9, 255, 255, 255},
                                   {0, 153, 153, 153}, {12, 153, 153, 153}};

TEST(Particles, SparksTakeTheirInkAtDoubleBrightness) {
    GameHarness game;
    StartGame(game);
    for (const ColourCase& c : kColours) {
        // The pool is emptied and the list cleared below, so the single spark image found is this
        // one.
        game.app->p_ResetParticles(game.app->m_ParticleCount);
        // A kind 1 particle at rest, using picture 7 and the ink under test.
        game.app->p_AddParticle(1, 100.0f, 100.0f, 0.0f, 0.0f, 7, c.ink, 0);
        game.app->p_CLS2D(kNoValue, 0.0f, 0.0f, 0.0f);
        // Running the particles draws them, and that is where the spark records its colour.
        game.app->p_DoParticles(1.0f);
        const auto sparks = game.Images(kImgParts);
        ASSERT_EQ(sparks.size(), 1u) << "ink " << c.ink;
        EXPECT_EQ(sparks[0].f[10], c.r) << "ink " << c.ink;
        EXPECT_EQ(sparks[0].f[11], c.g) << "ink " << c.ink;
        EXPECT_EQ(sparks[0].f[12], c.b) << "ink " << c.ink;
        EXPECT_EQ(sparks[0].f[6], 7.0f) << "its picture";
    }
}

struct WrapCase {
    const char* edge;
    float x, y, dx, dy;
    bool wrapsX;  // else it wraps in y
    float want;   // the new x (or y)
};
// Depth 1, so a cloud moves by the full step. The band reaches 120 pixels beyond the sides and 40 beyond
// the top and bottom of the 640 x 480 screen.
constexpr WrapCase kWraps[] = {
    {"left", -119.0f, 100.0f, -2.0f, 0.0f, true, -121.0f + 120.0f + 640.0f + 120.0f},
    {"right", 758.0f, 100.0f, 3.0f, 0.0f, true, 761.0f - 120.0f - 640.0f - 120.0f},
    {"top", 100.0f, -39.5f, 0.0f, -1.0f, false, -40.5f + 40.0f + 480.0f + 40.0f},
    {"bottom", 100.0f, 519.0f, 0.0f, 2.0f, false, 521.0f - 40.0f - 480.0f - 40.0f},
};

TEST(Clouds, ACloudLeavingOneEdgeReentersAtTheOppositeOneRenewed) {
    GameHarness game;
    StartGame(game);
    ASSERT_EQ(vx_Quillfen_jscrw, 640.0f);
    ASSERT_EQ(vx_Quillfen_jscrh, 480.0f);
    for (const WrapCase& c : kWraps) {
        float* cloud = Record(game.app->m_Stars, 0);
        cloud[kFieldX] = c.x;
        cloud[kFieldY] = c.y;
        cloud[3] = 1.0f;   // depth
        // Picture 99 is never chosen on renewal, so a value below 8 afterwards shows that the
        // cloud was renewed.
        cloud[4] = 99.0f;  // a picture no renewal picks
        game.app->p_DoStars(c.dx, c.dy);
        EXPECT_EQ(c.wrapsX ? cloud[kFieldX] : cloud[kFieldY], c.want) << c.edge;
        const float across = c.wrapsX ? cloud[kFieldY] : cloud[kFieldX];
        const float span = c.wrapsX ? 480.0f : 640.0f;
        // The crossing coordinate is drawn again within 8 units of the screen on either side.
        EXPECT_GE(across, -8.0f) << c.edge;
        EXPECT_LT(across, span + 8.0f) << c.edge;
        // A renewed cloud's depth falls in [0.2, 0.8).
        EXPECT_GE(cloud[3], 0.2f) << c.edge;
        EXPECT_LT(cloud[3], 0.8f) << c.edge;
        EXPECT_LT(cloud[4], 8.0f) << c.edge << ": a new picture";
    }
    // Just inside the band: moved, not wrapped or renewed.
    float* cloud = Record(game.app->m_Stars, 0);
    cloud[kFieldX] = -119.0f;
    cloud[kFieldY] = 100.0f;
    cloud[3] = 1.0f;
    // -119 - 1 = -120 lands exactly on the band's edge, and that still counts as inside.
    game.app->p_DoStars(-1.0f, 0.0f);
    EXPECT_EQ(cloud[kFieldX], -120.0f);
    EXPECT_EQ(cloud[kFieldY], 100.0f);
}

struct ResetCase {
    int n;
    int wantCount;
};
// 0, 600 and -3 keep the count at 25, while 40 and 499 are taken as the new count.
constexpr ResetCase kResets[] = {{0, 25}, {600, 25}, {-3, 25}, {40, 40}, {499, 499}};

TEST(Clouds, ResetScattersCountPlusOneCloudsAndKeepsTheCountForAnOutOfRangeNumber) {
    GameHarness game;
    StartGame(game);
    for (const ResetCase& c : kResets) {
        game.app->m_StarCount = 25;
        // 510 records are marked with 9999, so any record the reset leaves alone still shows the
        // mark.
        for (int i = 0; i < 510; ++i) Record(game.app->m_Stars, i)[kFieldX] = 9999.0f;
        game.app->p_ResetStars(c.n);
        EXPECT_EQ(game.app->m_StarCount, c.wantCount) << "n " << c.n;
        for (int i = 0; i <= c.wantCount; ++i) {
            ASSERT_LT(Record(game.app->m_Stars, i)[kFieldX], 650.0f) << "n " << c.n << " star " << i;
        }
        // The reset scatters records 0 to the count, and the record just past them keeps its mark.
        EXPECT_EQ(Record(game.app->m_Stars, c.wantCount + 1)[kFieldX], 9999.0f) << "n " << c.n;
    }
}

}  // namespace
