// tests/e2e/game_test.cpp: the game itself in a real window on the X display, its sound captured by
// OpenAL Soft's wave backend: the loading screen and the logo jingle, the ways the program ends, the state
// file a focus loss writes and the next start reads, and the loader running again for a larger window.
// Needs DISPLAY (the test command starts Xvfb without a window manager); keys go through xdotool.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/game_window.h"

namespace {

using e2e::Game;
using e2e::IsLoadingScreen;
using e2e::kDataFolder;
using e2e::kGame;
using e2e::Shell;
using e2e::WindowImage;

TEST_F(Game, ShowsTheLoadingScreenThenTheMenuAndPlaysTheLogoJingle) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    // The first loading takes a quarter of a second, and a busy machine may show only a few of its frames;
    // every new window size runs the loader again.
    bool seen = SeeFrame(window, IsLoadingScreen, 1);
    for (int width = 700; !seen && width < 740; width += 10) {
        Shell("xdotool windowsize " + std::to_string(window) + " " + std::to_string(width) + " 500");
        seen = SeeFrame(window, IsLoadingScreen, 2);
    }
    ASSERT_TRUE(seen) << "no frame showed the loading screen";
    ASSERT_TRUE(SeeFrame(window, [](const WindowImage& shot) { return !IsLoadingScreen(shot); }))
        << "loading never finished";

    std::this_thread::sleep_for(std::chrono::seconds(4));
    const std::vector<std::int16_t> sound = e2e::CapturedSamples(Capture());
    ASSERT_GE(sound.size(), static_cast<std::size_t>(4 * e2e::kCaptureHertz)) << "capture too short";
    const double jingle = e2e::Loudness(sound, 0.0, 2.0);
    const double quiet = e2e::Loudness(sound, 3.0, 1.0);
    EXPECT_GT(jingle, 300.0) << "the logo jingle plays during loading";
    EXPECT_GT(jingle, 10.0 * quiet + 1.0) << "and the title menu is quiet";
}

TEST_F(Game, F4EndsTheProgramWithStatusZero) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Keys(window, {"F4"});
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    EXPECT_EQ(app.Output().find("Error"), std::string::npos) << app.Output();
}

TEST_F(Game, CloseButtonEndsTheProgramWithStatusZero) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    SendCloseRequest(display, window);
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
}

TEST_F(Game, FocusLossOnAFirstRunSavesTheFirstRunStateAndTheNextStartLoadsIt) {
    {
        e2e::AppProcess app(kGame, Options());
        const Window window = Start(app);
        ASSERT_NE(window, 0u) << app.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        LoseFocus();
        ASSERT_TRUE(e2e::AppProcess::WaitFor([&] { return !SavedNumbers().empty(); }))
            << "no state file after the focus loss";
        const std::vector<int> numbers = SavedNumbers();
        ASSERT_GE(numbers.size(), 26u);
        const std::vector<int> firstRun = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 64, 64, 10,
                                           0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0,  1483};
        EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 26), firstRun);
        EXPECT_EQ(numbers.size(), 161u);
    }
    e2e::AppProcess again(kGame, Options());
    ASSERT_TRUE(again.WaitForLine("Highscores Loaded")) << again.Output();
    const std::vector<std::string> lines = again.Lines();
    for (const char* line : {"Settings Loaded", "Badges Loaded"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << again.Output();
}

// Names of the files opened in the data folder's `sub` folder while `action` runs and for `seconds` after.
template <class Action>
std::vector<std::string> FilesOpened(const std::string& folder, Action action, int seconds) {
    const int watch = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(watch, folder.c_str(), IN_OPEN);
    action();
    std::vector<std::string> names;
    const auto end = e2e::Clock::now() + std::chrono::seconds(seconds);
    alignas(inotify_event) char buffer[4096];
    while (e2e::Clock::now() < end) {
        const ssize_t n = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len) names.emplace_back(event->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(watch);
    return names;
}

// Players put games anywhere: a folder named with an emoji (four bytes of UTF-8, a surrogate pair in the
// host's strings) or with bytes that are not UTF-8 at all (an old Latin-1 name) must still lead the game
// to the data folder beside it.
TEST_F(Game, FindsItsDataFromFoldersNamedWithAnEmojiOrBytesThatAreNotUtf8) {
    const std::string names[] = {"game-\xF0\x9F\x8E\xAE", "jeu-\xE9t\xE9-\xFF"};
    for (const std::string& name : names) {
        const std::filesystem::path installed = std::filesystem::path(folder.path()) / name;
        std::filesystem::create_directory(installed);
        std::filesystem::copy_file(kGame, installed / "zarrowind");
        std::filesystem::copy(kDataFolder, installed / "data", std::filesystem::copy_options::recursive);

        e2e::AppProcess app((installed / "zarrowind").string(), Options());
        const Window window = Start(app);
        ASSERT_NE(window, 0u) << app.Output();
        EXPECT_TRUE(SeeFrame(window, e2e::IsTitleMenuWithArt, 30))
            << "no title menu with its art from " << name;
        Keys(window, {"F4"});
        EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    }
}

TEST_F(Game, ALargerWindowRunsTheLoaderAgainWithTheDoubleSizeArt) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    ASSERT_TRUE(SeeFrame(window, [](const WindowImage& shot) { return !IsLoadingScreen(shot); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> opened = FilesOpened(
        kDataFolder, [&] { Shell("xdotool windowsize " + std::to_string(window) + " 1024 768"); }, 3);
    EXPECT_NE(std::find(opened.begin(), opened.end(), "menu-hd.png"), opened.end());
    EXPECT_NE(std::find(opened.begin(), opened.end(), "logo-hd.png"), opened.end());
    EXPECT_EQ(std::find(opened.begin(), opened.end(), "menu.png"), opened.end());
}

}  // namespace
