// tests/game/drawing_test.cpp: the drawing state setters, the two frame starts and the recorders: entry
// layout, triangle vertex order, the ink palette, background easing, the 2,499-entry cap, and the render
// pass replaying a full list into the device (every entry, nothing past the cap).
#include <gtest/gtest.h>

#include "tests/game/game_harness.h"

namespace {

// A started game whose screens are quiet: the test records into the list itself after the loader ran.
class Drawing : public ::testing::Test {
  protected:
    // The loader has to finish before the test starts drawing, or its own screens would add
    // entries to the list.
    void SetUp() override {
        game.FinishLoading();
        app = game.app;
        // A frame start empties the list, so each test sees only the entries it records.
        app->p_CLS2D(kNoValue, 0, 0, 0);
    }
    GameHarness game;
    c_MyApp* app = nullptr;
};

TEST_F(Drawing, SettersKeepValuesWhenGivenTheSentinel) {
    // kNoValue in the height copies the width, which is how 2 ends up in both sizes.
    app->p_SetSize(2.0f, kNoValue);
    EXPECT_EQ(app->m_SizeX, 2.0f);
    EXPECT_EQ(app->m_SizeY, 2.0f);
    app->p_SetCol(10, 20, 30, 0.25f);
    app->p_SetCol(40, 50, 60, kNoValue);
    EXPECT_EQ(app->m_InkR, 40.0f);
    EXPECT_EQ(app->m_InkAlpha, 0.25f) << "the sentinel keeps the alpha";
    app->p_SetRot(30.0f);
    EXPECT_EQ(app->m_Rot, -30.0f) << "rotation is stored negated";
}

struct InkCase {
    int ink;
    float brightness, r, g, b;
};
// Trace: ink 2 at 0.5 gives (127.5, 63.75, 12.75), so its base colour is (255, 127.5, 25.5). Ink
// 42 gives the same 76.5 grey as ink 0, so an unknown ink falls back to that grey. Values above
// 255 and below 0 are clamped.
constexpr InkCase kInkCases[] = {
    {2, 0.5f, 127.5f, 63.75f, 12.75f}, {0, 2.0f, 153.0f, 153.0f, 153.0f}, {42, 1.0f, 76.5f, 76.5f, 76.5f},
    {9, 2.0f, 255.0f, 255.0f, 255.0f}, {1, -1.0f, 0.0f, 0.0f, 0.0f},
};

TEST_F(Drawing, InkPaletteScalesAndClamps) {
    for (const InkCase& c : kInkCases) {
        app->p_Ink(c.ink, c.brightness);
        EXPECT_FLOAT_EQ(app->m_InkR, c.r) << c.ink;
        EXPECT_FLOAT_EQ(app->m_InkG, c.g) << c.ink;
        EXPECT_FLOAT_EQ(app->m_InkB, c.b) << c.ink;
    }
}

TEST_F(Drawing, TriangleStoresTheRightmostSecondVertexInOrderElseReversed) {
    // Here the second vertex x (5) is less than the third (10), so the entry holds the vertices in
    // reverse order: third, second, first. In the next call the second vertex x is the larger, so
    // the vertices are stored as given.
    app->p_Tri(0, 0, 5, 10, 10, 0);
    app->p_Tri(0, 0, 10, 10, 5, 0);
    const auto entries = game.Entries();
    ASSERT_EQ(entries.size(), 2u);
    const float reversed[] = {kKindTri, 10, 0, 5, 10, 0, 0};
    const float given[] = {kKindTri, 0, 0, 10, 10, 5, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(entries[0].f[i], reversed[i]) << i;
        EXPECT_EQ(entries[1].f[i], given[i]) << i;
    }
}

TEST_F(Drawing, EntriesCarryTheCurrentStateInTheirLayout) {
    app->p_SetSize(2.0f, 3.0f);
    app->p_SetRot(45.0f);
    app->p_SetCol(10, 20, 30, 0.5f);
    app->m_Blend = kBlendAdditive;
    app->p_DrawImg(kImgGfx, 11, 12, 7);
    app->p_Oval(1, 2, 3, 4);
    const auto entries = game.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // Layout: f[0] is the slot (kImgGfx is 1) or the kind, f[1] and f[2] the position, f[3] the
    // negated rotation, f[4] and f[5] the size, f[6] the frame, f[7] the alpha, f[8] and f[9]
    // zero, f[10] to f[12] the colour, and f[13] the blend (additive is 3).
    const float image[] = {1, 11, 12, -45, 2, 3, 7, 0.5f, 0, 0, 10, 20, 30, 3};
    // An oval's own width and height, 3 and 4, take the place of the current size in f[4] and
    // f[5].
    const float oval[] = {kKindOval, 1, 2, -45, 3, 4, 0, 0.5f, 0, 0, 10, 20, 30, 3};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(entries[0].f[i], image[i]) << i;
        EXPECT_EQ(entries[1].f[i], oval[i]) << i;
    }
}

TEST_F(Drawing, BackgroundEasesAnEighthPerFrameAndKeepsTargetsForTheSentinel) {
    // Trace: starting from 0, each frame moves the colour an eighth of the way to its target: 60 ×
    // 0.125 = 7.5 and 180 × 0.125 = 22.5. The alpha is taken as given.
    app->p_DoBG(0, 60, 180, 0.5f);
    EXPECT_FLOAT_EQ(app->m_BackG, 7.5f);
    EXPECT_FLOAT_EQ(app->m_BackB, 22.5f);
    EXPECT_FLOAT_EQ(app->m_BackAlpha, 0.5f);
    // A -123 keeps the colour targets, but the alpha goes back to 1.
    app->p_DoBG(-123, -123, -123, -123);
    EXPECT_FLOAT_EQ(app->m_BGTargetB, 180.0f) << "targets kept";
    EXPECT_FLOAT_EQ(app->m_BackB, 22.5f + (180.0f - 22.5f) * 0.125f) << "easing goes on";
    EXPECT_FLOAT_EQ(app->m_BackAlpha, 1.0f);
    EXPECT_EQ(app->m_DrawLen, 0) << "a frame start empties the list";
    app->p_DoBG(0, 0, 0, 7.0f);
    EXPECT_FLOAT_EQ(app->m_BackAlpha, 1.0f) << "alpha clamped";
}

TEST_F(Drawing, ListHoldsAtMost2499EntriesAndTheRenderPassReplaysThemAll) {
    // Each request asks for one entry, and 2,600 requests are more than the list can hold.
    for (int i = 0; i < 2600; ++i) app->p_Rect(static_cast<float>(i % 600), 10, 2, 2);
    // 37,485 is 2,499 × 15, so each entry takes 15 floats and m_DrawLen counts floats, not
    // entries.
    EXPECT_EQ(app->m_DrawLen, 37485);
    const auto entries = game.Entries();
    ASSERT_EQ(entries.size(), 2499u);
    EXPECT_EQ(entries.back().f[1], static_cast<float>(2498 % 600)) << "the 2,499th request is kept";
    // Index 37,499 is the last float of a 2,500th entry, so that slot stays untouched.
    EXPECT_EQ(app->m_DrawList[37499], 0.0f) << "nothing written past the last entry";

    game.Render();
    int quads = 0;
    // Each quad takes four vertices; the extra quad is the fill of the whole window.
    for (const GlCall& draw : game.gl.Draws()) quads += static_cast<int>(draw.vertices.size()) / 4;
    EXPECT_EQ(quads, 2499 + 1) << "every entry plus the window fill";
}

TEST_F(Drawing, EmptyImageSlotsAndMissingFramesAreSkippedByTheRenderPass) {
    // The cloud image is loaded with 8 frames, so frames 0 to 7 are the valid ones.
    gc_assign(app->m_Images[kImgClouds], vx_graphics_LoadImage2(String("clouds.png"), 64, 32, 8, 1));
    ASSERT_NE(app->m_Images[kImgClouds], nullptr);
    app->p_DrawImg(50, 100, 100, 0);          // a slot nothing was loaded into
    app->p_DrawImg(kImgClouds, 100, 100, 9);  // clouds have 8 frames
    app->p_DrawImg(kImgClouds, 100, 100, 1);
    game.Render();
    int quads = 0;
    for (const GlCall& draw : game.gl.Draws()) quads += static_cast<int>(draw.vertices.size()) / 4;
    EXPECT_EQ(quads, 2) << "the window fill and the one valid cloud";
}

}  // namespace
