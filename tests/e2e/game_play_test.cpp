// tests/e2e/game_play_test.cpp: whole games in the real window, their sound captured: a game started from
// the wheel ends by itself, its score lands at the head of its mode's last-games list with every checksum
// valid, and the tune plays; the pause menu stops the music and resuming brings it back; a focus loss
// during a game comes back with the pause menu open.
// Needs DISPLAY (Xvfb without a window manager); keys through xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace {

using e2e::Game;
using e2e::IsGameScreen;
using e2e::IsPauseMenu;
using e2e::IsTitleMenu;
using e2e::kGame;

constexpr int kNormalA = 3;
constexpr int kHardA = 5;

// Music fills a stretch of the capture; the menus are quiet between their clicks.
constexpr double kTuneLoudness = 300.0;
constexpr double kSilence = 30.0;

TEST_F(Game, AGameStartedFromTheWheelEndsByItselfAndItsScoreIsRecordedAndSaved) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    ASSERT_TRUE(SavedNumbers().empty()) << "a first run has no state file";

    Keys(window, {"space"});
    ASSERT_TRUE(SeeFrame(window, IsGameScreen)) << "Normal A did not start";
    const std::size_t gameStart = CapturedSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_GT(LoudnessBetween(gameStart + e2e::kCaptureHertz / 2, CapturedSoFar()), kTuneLoudness)
        << "the game tune plays";

    ASSERT_TRUE(SeeFrame(window, IsTitleMenu, 60)) << "the game never ended by itself";
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] { return SavedNumbers().size() == 161; }));
    std::vector<int> saved = SavedNumbers();
    EXPECT_TRUE(e2e::ChecksumsHold(saved));
    const int firstScore = e2e::LastGameOfMode(saved, kNormalA);
    EXPECT_GE(firstScore, 0);

    // A second game: two steps down the wheel is "Hard A".
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the overlay withdraws, then keys count again
    Keys(window, {"Down", "Down", "space"});
    ASSERT_TRUE(SeeFrame(window, IsGameScreen)) << "Hard A did not start";
    ASSERT_TRUE(SeeFrame(window, IsTitleMenu, 60)) << "the second game never ended";
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] {
        const std::vector<int> now = SavedNumbers();
        return now.size() == 161 && now != saved;
    })) << "the second game saved nothing";
    saved = SavedNumbers();
    EXPECT_TRUE(e2e::ChecksumsHold(saved));
    EXPECT_EQ(e2e::LastGameOfMode(saved, kNormalA), firstScore) << "the first game's record stays";
    EXPECT_EQ(saved[35 + 21 * (kHardA - 1) + 3], 0) << "one game in Hard A: only the head is filled";
}

TEST_F(Game, EscapeDuringAGamePausesTheMusicAndResumingBringsItBack) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    Keys(window, {"space"});
    ASSERT_TRUE(SeeFrame(window, IsGameScreen));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));

    Keys(window, {"Escape"});
    ASSERT_TRUE(SeeFrame(window, IsPauseMenu)) << "no pause menu";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the pause click fades
    const std::size_t pausedFrom = CapturedSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const double paused = LoudnessBetween(pausedFrom, CapturedSoFar());
    EXPECT_LT(paused, kSilence) << "the music stops while paused";

    Keys(window, {"space"});  // Resume is selected
    ASSERT_TRUE(SeeFrame(window, [](const e2e::WindowImage& shot) { return !IsPauseMenu(shot); }));
    const std::size_t resumedFrom = CapturedSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_GT(LoudnessBetween(resumedFrom, CapturedSoFar()), kTuneLoudness) << "the music goes on";
}

TEST_F(Game, AFocusLossDuringAGameComesBackWithThePauseMenuOpen) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    Keys(window, {"space"});
    ASSERT_TRUE(SeeFrame(window, IsGameScreen));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    LoseFocus();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    e2e::Shell("xdotool windowfocus --sync " + std::to_string(window));
    EXPECT_TRUE(SeeFrame(window, IsPauseMenu, 3)) << "the game came back without its pause menu";
}

}  // namespace
