// tests/game/frame_flow_test.cpp: the game object's frame flow: the virtual screen for every window shape,
// the loader restart on a size change, the function keys, the key latch, suspension and the replay of the
// display list into the device.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/input.h"
#include "tests/game/game_harness.h"

namespace {

struct MappingCase {
    int w, h;
    int axis;
    float scale, virtualW, virtualH;
    int landscape;
};
constexpr MappingCase kMappings[] = {
    {1280, 720, 1, 2.0f, 640.0f, 360.0f, 1},
    {640, 480, 1, 1.0f, 640.0f, 480.0f, 1},
    {800, 800, 2, 800.0f / 480.0f, 480.0f, 480.0f, 1},
    {600, 900, 2, 900.0f / 720.0f, 480.0f, 720.0f, 0},
};

TEST(FrameFlow, VirtualScreenCoversTheWholeWindowForEveryShape) {
    GameHarness game;
    for (const MappingCase& c : kMappings) {
        game.Resize(c.w, c.h);
        game.Render();
        EXPECT_EQ(game.app->m_FitAxis, c.axis) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(game.app->m_ScaleX, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(game.app->m_ScaleY, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vx_Quillfen_jscrw, c.virtualW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vx_Quillfen_jscrh, c.virtualH) << c.w << "x" << c.h;
        EXPECT_EQ(game.app->m_Landscape, c.landscape) << c.w << "x" << c.h;
    }
}

}  // namespace

namespace {

constexpr int kF1 = 112;
constexpr int kF2 = 113;

void Tap(GameHarness& game, int key) {
    game.Press(key);
    game.Update();
    game.Release(key);
    game.Update();
}

TEST(FrameFlow, FunctionKeysToggleDebugLineAndHud) {
    GameHarness game;
    game.FinishLoading();
    Tap(game, kF1);
    EXPECT_EQ(vx_Quillfen_DebugMode, 1);
    Tap(game, kF1);
    EXPECT_EQ(vx_Quillfen_DebugMode, 0) << "pressing F1 twice leaves the debug line off";
    Tap(game, kF2);
    EXPECT_EQ(game.app->m_HideHUD, 1);
}

TEST(FrameFlow, BackHeldWhileOptionsOpenSetsTheLatchUntilEveryKeyIsReleased) {
    GameHarness game;
    game.FinishLoading();
    game.app->m_OptionsOpen = 1;
    game.Press(kEscape);
    game.Update();
    EXPECT_EQ(game.app->m_KeyLatch, 1);
    game.app->m_OptionsOpen = 0;
    game.app->m_OptionsFade = 0;
    game.Update();
    EXPECT_EQ(game.app->m_KeyLatch, 1) << "still held";
    game.Release(kEscape);
    game.Update();
    EXPECT_EQ(game.app->m_KeyLatch, 0);
}

TEST(FrameFlow, ResizingRestartsTheLoaderOnTheNextRender) {
    GameHarness game;
    game.FinishLoading();
    ASSERT_EQ(game.app->m_LoadStep, 0);
    game.Resize(1024, 768);
    game.Update();
    EXPECT_EQ(game.app->m_LoadStep, 0) << "the update does not look at the size";
    game.Render();
    EXPECT_EQ(game.app->m_LoadStep, 1);
    EXPECT_EQ(game.app->m_LastDevWidth, 1024);
}

TEST(FrameFlow, SuspendingARunningGamePausesItSlowsUpdatesAndSaves) {
    GameHarness game;
    game.FinishLoading();
    game.app->m_GameState = kStateGame;
    game.Suspend();
    EXPECT_EQ(game.app->m_Paused, 1);
    EXPECT_EQ(game.app->m_PauseDir, 1);
    EXPECT_EQ(game.app->m_PauseSlide, 240);
    EXPECT_EQ(game.host.updateRate, 5);
    EXPECT_FALSE(game.host.KeyboardEnabled());
    game.Resume();
    EXPECT_EQ(game.host.updateRate, 60);
    EXPECT_EQ(game.app->m_Paused, 1) << "a running game comes back paused";
}

TEST(FrameFlow, SuspendingOnTheMenuLeavesNothingPaused) {
    GameHarness game;
    game.FinishLoading();
    game.Suspend();
    EXPECT_EQ(game.app->m_Paused, 0);
    EXPECT_EQ(game.app->m_PauseSlide, 0);
}

// A minimised window on Windows (and a full-screen one that lost the focus) has a 0 x 0 framebuffer, and
// the loop renders once more after the suspension: that render must leave the mapping alone, or the
// resumed game's pause menu slides in from NaN (an undefined float-to-int conversion).
TEST(FrameFlow, MinimisedWindowKeepsTheMappingAndTheRestoredGameShowsItsPauseMenuOpen) {
    GameHarness game;
    game.FinishLoading();
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
    const float scale = game.app->m_ScaleX;
    const float virtualW = vx_Quillfen_jscrw;
    const float virtualH = vx_Quillfen_jscrh;

    game.Suspend();
    game.Resize(0, 0);
    game.Render();
    EXPECT_TRUE(game.gl.Draws().empty()) << "nothing is drawn into an empty framebuffer";
    EXPECT_EQ(game.app->m_LoadStep, 0) << "a hidden window does not reload the art";
    game.Resize(640, 480);
    game.Resume();
    game.Update();
    game.Frames(60);

    EXPECT_EQ(game.app->m_ScaleX, scale);
    EXPECT_EQ(game.app->m_ScaleY, scale);
    EXPECT_EQ(vx_Quillfen_jscrw, virtualW);
    EXPECT_EQ(vx_Quillfen_jscrh, virtualH);
    EXPECT_EQ(game.app->m_LoadStep, 0);
    EXPECT_EQ(game.app->m_Paused, 1);
    EXPECT_EQ(game.app->m_PauseSlide, 240) << "fully open at once";
    EXPECT_NE(game.GlyphText().find("PAUSED"), std::string::npos);
    bool resumeAtRest = false;
    for (const DrawEntry& e : game.Images(kImgIcons)) {
        if (static_cast<int>(e.f[6]) == 3 && e.f[1] == 64.0f) resumeAtRest = true;
    }
    EXPECT_TRUE(resumeAtRest) << "the resume item rests at x 64, on the screen";
    EXPECT_FALSE(game.gl.Draws().empty()) << "the restored window is drawn again";
}

TEST(FrameFlow, UpdateAndRenderRatesAreMeasuredFromTheClock) {
    GameHarness game;
    game.stepMs = 20;
    for (int i = 0; i < 60; ++i) game.Frames(1);
    EXPECT_EQ(game.app->m_UpdateFPSNow, 50);
    EXPECT_EQ(game.app->m_UpdateFPS, 50) << "the smoothed rate settles on a steady rate";
    EXPECT_EQ(game.app->m_RenderFPSNow, 50);
    EXPECT_EQ(game.app->m_RenderFPS, 50);
    game.stepMs = 40;
    game.Frames(60);
    EXPECT_EQ(game.app->m_UpdateFPS, 25) << "and follows it down";
}

TEST(FrameFlow, RatesAreMeasuredAcrossTheClocksWrap) {
    // The clock wraps from the largest int to the smallest after 24.8 days, and passes 0 again 24.8 days on.
    constexpr int kStarts[] = {std::numeric_limits<int>::max() - 30, -30};
    GameHarness game;
    game.stepMs = 20;
    for (int start : kStarts) {
        game.host.now = start;
        game.Frames(1);
        for (int i = 0; i < 3; ++i) {
            game.Frames(1);
            EXPECT_EQ(game.app->m_UpdateFPSNow, 50) << "from " << start << ", update " << i;
            EXPECT_EQ(game.app->m_RenderFPSNow, 50) << "from " << start << ", render " << i;
        }
    }
}

TEST(FrameFlow, F4EndsTheProgramWithStatusZero) {
    // The child runs the test anew: a forked one would lack the threads decoding the game's tunes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameHarness game;
    game.FinishLoading();
    EXPECT_EXIT(
        {
            game.Press(115);
            game.Update();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
