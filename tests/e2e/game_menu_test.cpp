// tests/e2e/game_menu_test.cpp: the title menu in the real window: the credits opened from the panel and
// closed by Escape, a second Escape ending the program; the options box opened from the hub, its sound row
// saved on closing; full screen by F11 and by the options row, and back to the window.
// Needs DISPLAY (Xvfb without a window manager); keys through xdotool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace {

using e2e::Game;
using e2e::IsCreditsScreen;
using e2e::IsGameScreen;
using e2e::IsTitleMenu;
using e2e::kGame;
using e2e::WindowImage;

TEST_F(Game, CreditsOpenFromThePanelEscapeClosesThemAndASecondEscapeEndsTheProgram) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window)) << "no title menu after loading";

    Keys(window, {"Right", "space"});
    EXPECT_TRUE(SeeFrame(window, IsCreditsScreen)) << "the credits' panel never covered the menu";
    Keys(window, {"Escape"});
    EXPECT_TRUE(SeeFrame(window, IsTitleMenu)) << "the credits did not close";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(app.HasEnded()) << "Escape on the credits must not end the program";
}

TEST_F(Game, EscapeOnTheBareMenuEndsTheProgramWithStatusZero) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    Keys(window, {"Right", "space"});
    ASSERT_TRUE(SeeFrame(window, IsCreditsScreen));
    Keys(window, {"Escape"});
    ASSERT_TRUE(SeeFrame(window, IsTitleMenu));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Keys(window, {"Escape"});
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
}

// The options box is an orange-brown panel (150, 75, 0) at alpha 0.85 over the menu.
bool BoxAt(const WindowImage& shot, int x, int y) {
    if (shot.pixels.empty()) return false;
    const std::uint32_t p = shot.At(x, y);
    return (p >> 8 & 0xFF) > 50 && (p >> 8 & 0xFF) < 90 && (p >> 16 & 0xFF) > 120;
}
// It slides in from below: its foot shows first, its top edge reaches the window's only once it is open.
bool IsOptionsBox(const WindowImage& shot) {
    return BoxAt(shot, shot.width / 2, shot.height - 20);
}
bool IsOpenOptionsBox(const WindowImage& shot) {
    return IsOptionsBox(shot) && BoxAt(shot, shot.width / 2, 10);
}

bool IsBareTitleMenu(const WindowImage& shot) {
    return IsTitleMenu(shot) && !IsOptionsBox(shot);
}

TEST_F(Game, OptionsSoundRowSetToEffectsOnlyIsSavedOnClosingAndTheNextGamePlaysNoTune) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));

    Keys(window, {"Left", "space"});
    // The box takes keys once its slide has ended and every key was released.
    ASSERT_TRUE(SeeFrame(window, IsOpenOptionsBox)) << "the options box did not open";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Keys(window, {"Down", "space"});  // row 1: "Sound : SFX + Music" -> "Sound : SFX"
    Keys(window, {"Escape"});
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] { return !SavedNumbers().empty(); })) << "nothing saved";
    const std::vector<int> saved = SavedNumbers();
    ASSERT_EQ(saved.size(), 161u);
    EXPECT_EQ(saved[5], 2) << "sound mode: effects only";
    EXPECT_TRUE(e2e::ChecksumsHold(saved));

    // The box takes every key until it has slid away: a press that starts while it slides out is lost.
    ASSERT_TRUE(SeeFrame(window, IsBareTitleMenu)) << "the options box did not close";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Keys(window, {"Right", "space"});  // back to the wheel, start "Normal A"
    ASSERT_TRUE(SeeFrame(window, e2e::IsGameScreen)) << "the game did not start";
    const std::size_t from = CapturedSoFar();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Effects still play (a jump, a gem); a tune would fill every second of it.
    const std::vector<std::int16_t> sound = e2e::CapturedSamples(Capture());
    int quietTenths = 0;
    for (std::size_t at = from; at + e2e::kCaptureHertz / 10 <= sound.size(); at += e2e::kCaptureHertz / 10) {
        if (e2e::Loudness(sound, static_cast<double>(at) / e2e::kCaptureHertz, 0.1) < 50.0) ++quietTenths;
    }
    EXPECT_GE(quietTenths, 15) << "no tune: most of the game's first seconds are silent";
}

// The window's size as the X server has it.
std::pair<int, int> WindowSize(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return {0, 0};
    return {attributes.width, attributes.height};
}

TEST_F(Game, F11AndTheOptionsRowSwitchToFullScreenAndBackWithTheMenuDrawnInBoth) {
    e2e::AppProcess app(kGame, Options());
    Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    const int desktopW = DisplayWidth(display, DefaultScreen(display));
    const int desktopH = DisplayHeight(display, DefaultScreen(display));

    Keys(window, {"F11"});
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] {
        window = app.FindWindow();
        return window && WindowSize(display, window) == std::make_pair(desktopW, desktopH);
    })) << "no full-screen window";
    EXPECT_TRUE(WaitForTitleMenu(window)) << "full screen shows the title menu";

    Keys(window, {"F11"});
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] {
        window = app.FindWindow();
        return window && WindowSize(display, window) == std::make_pair(640, 480);
    })) << "no 640 x 480 window after the second F11";
    EXPECT_TRUE(WaitForTitleMenu(window));

    // The options box's third row does the same.
    Keys(window, {"Left", "space"});
    ASSERT_TRUE(SeeFrame(window, IsOpenOptionsBox));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Keys(window, {"Down", "Down", "Down", "space"});
    ASSERT_TRUE(e2e::AppProcess::WaitFor([&] {
        window = app.FindWindow();
        return window && WindowSize(display, window) == std::make_pair(desktopW, desktopH);
    })) << "the Fullscreen row did not switch";
    EXPECT_TRUE(SeeFrame(window, IsOptionsBox, 10)) << "the options box stays open over the menu";
}

// A game in progress goes to full screen and back by F11, and again through the pause menu's options box,
// and plays on: with the switch in place the window keeps its focus, the loader runs at the new art level
// and the game carries on where it was (the harness tests check its state number by number).
TEST_F(Game, F11AndTheOptionsRowDuringAGameSwitchBothWaysAndTheGameCarriesOn) {
    e2e::AppProcess app(kGame, Options());
    Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(WaitForTitleMenu(window));
    const std::pair<int, int> desktop = {DisplayWidth(display, DefaultScreen(display)),
                                         DisplayHeight(display, DefaultScreen(display))};
    const std::pair<int, int> windowed = {640, 480};
    const auto switchedTo = [&](std::pair<int, int> size) {
        return e2e::AppProcess::WaitFor([&] {
            window = app.FindWindow();
            return window && WindowSize(display, window) == size;
        });
    };

    Keys(window, {"space"});
    ASSERT_TRUE(SeeFrame(window, IsGameScreen)) << "no game";
    Keys(window, {"F11"});
    ASSERT_TRUE(switchedTo(desktop)) << "F11 did not switch to full screen";
    EXPECT_TRUE(SeeFrame(window, IsGameScreen)) << "the game goes on in full screen";
    Keys(window, {"F11"});
    ASSERT_TRUE(switchedTo(windowed)) << "F11 did not switch back";
    EXPECT_TRUE(SeeFrame(window, IsGameScreen)) << "the game goes on in the window";

    // Paused (a game left to itself ends within seconds), the pause menu's cog (below Resume) opens the
    // options box; its third row switches.
    Keys(window, {"Escape"});
    ASSERT_TRUE(SeeFrame(window, e2e::IsPauseMenu)) << "no pause menu";
    Keys(window, {"Down", "space"});
    ASSERT_TRUE(SeeFrame(window, IsOpenOptionsBox)) << "the options box did not open";
    Keys(window, {"Down", "Down", "Down", "space"});
    ASSERT_TRUE(switchedTo(desktop)) << "the Fullscreen row did not switch";
    EXPECT_TRUE(SeeFrame(window, IsOpenOptionsBox, 10)) << "the options box stays open in full screen";
    Keys(window, {"space"});
    ASSERT_TRUE(switchedTo(windowed)) << "the Windowed row did not switch back";
    EXPECT_TRUE(SeeFrame(window, IsOpenOptionsBox, 10));

    // Back: the box closes, then the pause menu lets the game go on.
    Keys(window, {"Up", "Up", "Up", "space"});
    ASSERT_TRUE(SeeFrame(window, [](const WindowImage& shot) { return !IsOptionsBox(shot); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the box withdraws, then keys count again
    Keys(window, {"Escape"});
    EXPECT_TRUE(SeeFrame(window, IsGameScreen)) << "the game did not carry on";
    EXPECT_FALSE(app.HasEnded()) << app.Output();
}

}  // namespace
