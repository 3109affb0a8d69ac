// tests/game/pause_test.cpp: the pause menu over a running game: opening and resuming with Back, the
// item column (quit, resume, options) and its ends, the portrait layout, the drawing pen's limits, and a
// suspension coming back with the menu fully open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "tests/game/game_harness.h"

namespace {

// A press held over several updates: the key latch must make it one step.
void Tap(GameHarness& game, int key) {
    game.Press(key);
    game.Update(5);
    game.Release(key);
    game.Update();
}

// The loader finished, a game set up and running.
void StartGame(GameHarness& game) {
    game.FinishLoading();
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
}

// Back during play, then updates until the panel has fully slid in.
void OpenPauseMenu(GameHarness& game) {
    Tap(game, kEscape);
    game.Update(20);
    ASSERT_EQ(game.app->m_Paused, 1);
    ASSERT_GE(game.app->m_PauseSlide, static_cast<int>(vx_Quillfen_jscrh / 2));
}

// The first image entry of `slot` with `frame`, or null.
bool FindImage(const GameHarness& game, int slot, int frame, DrawEntry* out) {
    for (const DrawEntry& e : game.Images(slot)) {
        if (static_cast<int>(e.f[6]) == frame) {
            *out = e;
            return true;
        }
    }
    return false;
}

int MusicState() {
    return vx_audio_device->MusicState();
}

TEST(PauseMenu, OneLongBackPressOpensItOnceAndASecondPressResumes) {
    GameHarness game;
    StartGame(game);
    ASSERT_EQ(MusicState(), kChannelPlaying);

    game.Press(kEscape);
    game.Update(60);
    EXPECT_EQ(game.app->m_Paused, 1);
    EXPECT_EQ(game.app->m_PauseDir, 1) << "a held Back must not close the menu it opened";
    EXPECT_EQ(game.app->m_PauseSel, 0);
    EXPECT_EQ(MusicState(), kChannelPaused);
    game.Release(kEscape);
    game.Update();
    EXPECT_EQ(game.app->m_Paused, 1);

    game.Press(kEscape);
    game.Update();
    EXPECT_EQ(game.app->m_PauseDir, -1);
    EXPECT_EQ(game.app->m_Paused, 1) << "still sliding out";
    game.Release(kEscape);
    game.Update(20);
    EXPECT_EQ(game.app->m_Paused, 0);
    EXPECT_LT(game.app->m_PauseSlide, -32);
    EXPECT_EQ(MusicState(), kChannelPlaying);
}

// The column, from Resume: the ends do nothing and play nothing; Down then Fire opens the options.
struct ColumnCase {
    const char* name;
    std::vector<int> taps;
    int sel;
    int optionsOpen;
    bool lastTapSilent;
};
const ColumnCase kColumn[] = {
    {"Up, Up: nothing above Quit", {kUp, kUp}, -1, 0, true},
    {"Down, Down: nothing below Options", {kDown, kDown}, 1, 0, true},
    {"Up, Down: back to Resume", {kUp, kDown}, 0, 0, false},
    {"Down, Up: back to Resume", {kDown, kUp}, 0, 0, false},
    {"Left, Right: only the pen", {kLeft, kRight}, 0, 0, true},
    {"Down, Fire: options", {kDown, kSpace}, 1, 1, false},
};

TEST(PauseMenu, ColumnMovesOneStepPerPressAndItsEndsDoNothing) {
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    for (const ColumnCase& c : kColumn) {
        game.app->m_PauseSel = 0;
        int cursor = game.app->m_SoundCursor;
        for (int key : c.taps) {
            cursor = game.app->m_SoundCursor;
            Tap(game, key);
        }
        EXPECT_EQ(game.app->m_PauseSel, c.sel) << c.name;
        EXPECT_EQ(game.app->m_OptionsOpen, c.optionsOpen) << c.name;
        EXPECT_EQ(game.app->m_SoundCursor == cursor, c.lastTapSilent) << c.name;
        EXPECT_EQ(game.app->m_Paused, 1) << c.name;
        EXPECT_EQ(game.app->m_GameEnded, 0) << c.name;
        game.app->m_OptionsOpen = 0;
        game.app->m_OptionsFade = 0;
    }
}

TEST(PauseMenu, UpThenFireQuitsShowsQuitGameAndRecordsTheScore) {
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    game.app->m_Score = 4321;
    Tap(game, kUp);
    game.Press(kSpace);
    game.Update();
    EXPECT_EQ(game.app->m_GameEnded, 1);
    EXPECT_EQ(game.app->m_GameQuit, -1);
    EXPECT_EQ(game.app->m_Paused, 0) << "quitting closes the menu at once";
    EXPECT_EQ(game.app->m_PauseSlide, -64);
    game.Release(kSpace);
    game.Update(30);
    const std::string words = game.GlyphText();
    EXPECT_NE(words.find("Quit"), std::string::npos) << words;
    EXPECT_NE(words.find("Game"), std::string::npos) << words;
    EXPECT_EQ(words.find("OVER"), std::string::npos) << words;

    const int saves = game.host.saves;
    for (int i = 0; i < 200 && game.app->m_GameState != kStateMenu; ++i) game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateMenu);
    const int lastGames = 60 + 10 * (game.app->m_GameMode - 1);
    EXPECT_GE(game.app->m_Score, 4321);
    EXPECT_EQ(game.app->m_Scores[lastGames], game.app->m_Score) << "the abandoned game is still recorded";
    EXPECT_GT(game.host.saves, saves);
}

// Resume stays in the column; in portrait Quit and Options form a row above the panel's centre.
struct LayoutCase {
    int w, h;
    float quitX, quitDY, optionsX, optionsDY;  // y relative to m_PauseSlide in portrait, absolute otherwise
    bool portrait;
};
constexpr LayoutCase kLayouts[] = {
    {640, 480, 72.0f, 96.0f, 72.0f, 296.0f, false},
    {600, 900, 144.0f, -24.0f, 336.0f, -96.0f, true},
};

TEST(PauseMenu, PortraitLayoutMovesQuitAndOptionsIntoATopRow) {
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    for (const LayoutCase& c : kLayouts) {
        game.Resize(c.w, c.h);
        game.Render();
        game.FinishLoading();
        game.Update(10);
        ASSERT_EQ(game.app->m_Landscape, c.portrait ? 0 : 1) << c.w << "x" << c.h;
        const float slide = static_cast<float>(game.app->m_PauseSlide);
        const float base = c.portrait ? slide : 0.0f;
        DrawEntry resume{}, quit{}, cog{};
        ASSERT_TRUE(FindImage(game, kImgIcons, 3, &resume));
        ASSERT_TRUE(FindImage(game, kImgIcons, 1, &quit));
        ASSERT_TRUE(FindImage(game, kImgButtons, 8, &cog));
        EXPECT_EQ(resume.f[1], 72.0f) << c.w << "x" << c.h;
        EXPECT_EQ(resume.f[2], 196.0f) << c.w << "x" << c.h;
        EXPECT_EQ(quit.f[1], c.quitX) << c.w << "x" << c.h;
        EXPECT_EQ(quit.f[2], base + c.quitDY) << c.w << "x" << c.h;
        EXPECT_EQ(cog.f[1], c.optionsX) << c.w << "x" << c.h;
        EXPECT_EQ(cog.f[2], base + c.optionsDY) << c.w << "x" << c.h;
    }
    EXPECT_EQ(game.app->m_GameState, kStateGame) << "the game survives the new window";
}

// The pen's newest point: it ends up in the last two trail places.
float PenDistanceFromCentre(const GameHarness& game, float* x, float* y) {
    *x = game.app->m_DoodleTrail[200];
    *y = game.app->m_DoodleTrail[201];
    return std::hypot(*x - (vx_Quillfen_jscrw / 2 + 96), *y - vx_Quillfen_jscrh / 2);
}

TEST(PauseMenu, CogAngleWrapsWhereEveryCogHasTurnedWholeTurnsSoTheirPicturesDoNotJump) {
    constexpr int kCogs[] = {8, 9};  // the cogs turned by 0.66 and -0.33 times the angle
    constexpr float kTurns[] = {0.66f, -0.33f};
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    // Just before the wrap the angle steps past 36000; a float grown that far would step unevenly.
    game.app->m_CogAngle = 35999.9f;
    game.Update();
    EXPECT_LT(game.app->m_CogAngle, 1.0f) << "wrapped";
    const double unwrapped = 35999.9 + 0.2;
    for (int i = 0; i < 2; ++i) {
        DrawEntry cog{};
        ASSERT_TRUE(FindImage(game, kImgButtons, kCogs[i], &cog));
        // Entries hold the negated rotation; the picture is the same when it differs by whole turns.
        const double drift = std::remainder(-cog.f[3] - kTurns[i] * unwrapped, 360.0);
        EXPECT_NEAR(drift, 0.0, 0.01) << "cog " << kCogs[i];
    }
    for (int i = 0; i < 600; ++i) game.Update();
    EXPECT_NEAR(game.app->m_CogAngle, 0.1f + 600 * 0.2f, 0.05f) << "it goes on turning in even steps";
}

TEST(PauseMenu, PenArmAndSpeedStopAtTheirLimits) {
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    const float reach = 216.0f;  // 0.45 x 480, the smaller of the two on a 640 x 480 screen
    float x = 0, y = 0;

    game.app->m_DoodleSpeed = 0.0f;
    game.Press(kRight);
    game.Update(511);
    EXPECT_EQ(game.app->m_DoodleSpeed, 127.75f);
    game.Update(1);
    EXPECT_EQ(game.app->m_DoodleSpeed, 128.0f) << "512 updates from 0 reach the limit";
    game.Update(40);
    EXPECT_EQ(game.app->m_DoodleSpeed, 128.0f);
    game.Release(kRight);
    game.Press(kLeft);
    game.Update(600);
    EXPECT_EQ(game.app->m_DoodleSpeed, 0.0f);
    game.Release(kLeft);

    // Arm 0: the pen rides the elbow on a circle of radius R at the first arm's angle.
    game.Press(kUp);
    game.Update(60);
    EXPECT_EQ(game.app->m_DoodleArm, 0.0f);
    EXPECT_NEAR(PenDistanceFromCentre(game, &x, &y), reach, 1e-3);
    const float a1 = game.app->m_DoodleAngle1 * kD2R;
    EXPECT_NEAR(x, vx_Quillfen_jscrw / 2 + 96 + reach * std::sin(a1), 1e-3);
    game.Release(kUp);

    // Arm R: the elbow sits at the centre and the pen turns with the second arm.
    game.app->m_DoodleSpeed = 7.0f;
    game.Press(kDown);
    game.Update(300);
    EXPECT_EQ(game.app->m_DoodleArm, reach);
    EXPECT_NEAR(PenDistanceFromCentre(game, &x, &y), reach, 1e-3);
    const float a2 = game.app->m_DoodleAngle2 * kD2R;
    EXPECT_NEAR(y, vx_Quillfen_jscrh / 2 - reach * std::cos(a2), 1e-3);
    EXPECT_NE(game.GlyphText().find("216:7"), std::string::npos) << "the readout shows whole numbers";
    game.Release(kDown);
}

TEST(PauseMenu, SuspensionDuringAGameComesBackFullyOpenWithTheLastSelection) {
    GameHarness game;
    StartGame(game);
    OpenPauseMenu(game);
    Tap(game, kDown);
    Tap(game, kEscape);
    game.Update(20);
    ASSERT_EQ(game.app->m_Paused, 0);

    game.Suspend();
    game.Resume();
    game.Update(5);
    EXPECT_EQ(game.app->m_Paused, 1);
    EXPECT_EQ(game.app->m_PauseDir, 1);
    EXPECT_EQ(game.app->m_PauseSlide, 240) << "already fully in: it does not slide further";
    EXPECT_EQ(game.app->m_PauseSel, 1);
    EXPECT_EQ(MusicState(), kChannelPaused);
}

}  // namespace
