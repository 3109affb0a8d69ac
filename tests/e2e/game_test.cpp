// tests/e2e/game_test.cpp: the game itself in a real window on the X display, its sound captured by
// OpenAL Soft's wave backend: the loading screen and the logo jingle, the ways the program ends, the state
// file a focus loss writes and the next start reads, and the loader running again for a larger window.
// Needs DISPLAY (the test command starts Xvfb without a window manager); keys go through xdotool.
#include <gtest/gtest.h>
#include <sys/inotify.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/app_process.h"
#include "tests/e2e/wave_capture.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/e2e/x11_close_request.h"

namespace {

using e2e::Shell;

const std::string kGame = ZW_GAME;
const std::string kDataFolder = kGame.substr(0, kGame.rfind('/')) + "/data";

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A copy of the window's pixels as 0xRRGGBB values.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    static WindowImage Grab(Display* display, Window window) {
        WindowImage shot;
        XWindowAttributes attributes;
        const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
        if (XGetWindowAttributes(display, window, &attributes)) {
            XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
            if (image) {
                shot.width = attributes.width;
                shot.height = attributes.height;
                for (int y = 0; y < shot.height; ++y) {
                    for (int x = 0; x < shot.width; ++x)
                        shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
                }
                XDestroyImage(image);
            }
        }
        XSync(display, False);
        XSetErrorHandler(previous);
        return shot;
    }

    // Whether some pixel is within `tolerance` of `rgb` on every channel.
    bool Has(std::uint32_t rgb, int tolerance = 3) const {
        return std::any_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) {
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>(p >> shift & 0xFF);
                const int b = static_cast<int>(rgb >> shift & 0xFF);
                if (std::abs(a - b) > tolerance) return false;
            }
            return true;
        });
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The loading screen's inner rings are blue (0, 125, 255) and orange (255, 125, 0), their newest discs
// fully opaque; no other screen shows both colours.
bool IsLoadingScreen(const WindowImage& shot) {
    return shot.Has(0x007DFF) && shot.Has(0xFF7D00);
}

class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: these tests need an X server (tools/test.sh starts Xvfb)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open the X display";
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }

    e2e::AppOptions Options() {
        e2e::AppOptions options;
        options.workingFolder = folder.path();
        options.environment = {e2e::WaveCaptureEnvironment(folder.path(), Capture())};
        return options;
    }
    std::string Capture() const { return folder.path() + "/capture.wav"; }
    std::string StateFile() const { return folder.path() + "/.korvexstate"; }

    Window Start(e2e::AppProcess& app) {
        const Window window = app.FindWindow();
        if (window) Shell("xdotool windowfocus --sync " + std::to_string(window));
        return window;
    }
    // Grabs frames until `want` holds for one, for at most `seconds`.
    template <class Predicate>
    bool SeeFrame(Window window, Predicate want, int seconds = 5) {
        return e2e::AppProcess::WaitFor([&] { return want(WindowImage::Grab(display, window)); },
                                        std::chrono::seconds(seconds));
    }
    void LoseFocus() {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    e2e::ScratchFolder folder;
    Display* display = nullptr;
};

TEST_F(Game, ShowsTheLoadingScreenThenTheMenuAndPlaysTheLogoJingle) {
    e2e::AppProcess app(kGame, Options());
    const Window window = Start(app);
    ASSERT_NE(window, 0u) << app.Output();
    // The first loading takes a quarter of a second; a larger window runs the loader again.
    if (!SeeFrame(window, IsLoadingScreen, 1)) {
        Shell("xdotool windowsize " + std::to_string(window) + " 700 500");
        ASSERT_TRUE(SeeFrame(window, IsLoadingScreen)) << "no frame showed the loading screen";
    }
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
    Shell("xdotool key --window " + std::to_string(window) + " F4");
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

// The numbers of a state string, in order.
std::vector<int> StateNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::size_t at = 0;
    for (std::size_t bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        numbers.push_back(std::atoi(text.substr(at, bar - at).c_str()));
    return numbers;
}

TEST_F(Game, FocusLossOnAFirstRunSavesTheFirstRunStateAndTheNextStartLoadsIt) {
    {
        e2e::AppProcess app(kGame, Options());
        const Window window = Start(app);
        ASSERT_NE(window, 0u) << app.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        LoseFocus();
        ASSERT_TRUE(e2e::AppProcess::WaitFor([&] { return !e2e::Shell("cat " + StateFile()).empty(); }))
            << "no state file after the focus loss";
        const std::vector<int> numbers = StateNumbers(Shell("cat " + StateFile()));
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
