// tests/e2e/game_window.h: what the game's end-to-end tests share: the game's process in a scratch working
// folder with its sound captured, its window's pixels, the screens told apart by their colours, keys typed
// through xdotool and the numbers of the state file it writes.
// Include it after every other header: it includes Xlib, whose macros (None, Bool, Status) clash with others.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/app_process.h"
#include "tests/e2e/wave_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/e2e/x11_close_request.h"

namespace e2e {

using e2e::Shell;

const std::string kGame = ZW_GAME;
const std::string kDataFolder = kGame.substr(0, kGame.rfind('/')) + "/data";

inline int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A copy of the window's pixels as 0xRRGGBB values.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    // A window that is gone gives an empty image: the Game fixture keeps Xlib from ending the process on the
    // failed request.
    static WindowImage Grab(Display* display, Window window) {
        WindowImage shot;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes)) {
            XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
            if (image) {
                shot.width = attributes.width;
                shot.height = attributes.height;
                shot.pixels.resize(static_cast<std::size_t>(shot.width) *
                                   static_cast<std::size_t>(shot.height));
                // A 24-bit display keeps each pixel in 32 bits: copy the rows at once, a frame in a few ms.
                const bool packed = image->bits_per_pixel == 32;
                for (int y = 0; y < shot.height; ++y) {
                    std::uint32_t* row =
                        &shot.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width)];
                    for (int x = 0; x < shot.width; ++x) {
                        const unsigned long p = packed ? reinterpret_cast<const std::uint32_t*>(
                                                             image->data + y * image->bytes_per_line)[x]
                                                       : XGetPixel(image, x, y);
                        row[x] = static_cast<std::uint32_t>(p & 0xFFFFFF);
                    }
                }
                XDestroyImage(image);
            }
        }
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
inline bool IsLoadingScreen(const WindowImage& shot) {
    return shot.Has(0x007DFF) && shot.Has(0xFF7D00);
}

// The numbers of a state string, in order.
inline std::vector<int> StateNumbers(const std::string& text) {
    std::vector<int> numbers;
    std::size_t at = 0;
    for (std::size_t bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        numbers.push_back(std::atoi(text.substr(at, bar - at).c_str()));
    return numbers;
}

// The title menu's background is dark red (160, 20, 20) at the top-left corner; the credits' panel
// darkens it; the game's sky is blue (0, 60, 180).
inline bool IsTitleMenu(const WindowImage& shot) {
    if (shot.pixels.empty() || IsLoadingScreen(shot)) return false;
    const std::uint32_t p = shot.At(10, 10);
    return (p >> 16 & 0xFF) > 120 && (p >> 8 & 0xFF) < 60 && (p & 0xFF) < 60;
}
// The title menu with its art: its play arrow is green (94, 133, 56) at (575, 430) of the 640 x 480
// design screen. A game that cannot find its data folder shows the menu's red alone.
inline bool IsTitleMenuWithArt(const WindowImage& shot) {
    if (!IsTitleMenu(shot)) return false;
    const std::uint32_t p = shot.At(shot.width * 575 / 640, shot.height * 430 / 480);
    const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    return r > 80 && r < 110 && g > 120 && g < 150 && b > 40 && b < 70;
}
inline bool IsCreditsScreen(const WindowImage& shot) {
    if (shot.pixels.empty() || IsLoadingScreen(shot)) return false;
    const std::uint32_t p = shot.At(10, 10);
    return (p >> 16 & 0xFF) < 70 && (p >> 8 & 0xFF) < 30;
}
// The game's sky is blue (0, 60, 180) along the top; a passing cloud can cover one of four points 100
// pixels apart, never all of them.
inline bool IsGameScreen(const WindowImage& shot) {
    if (shot.pixels.empty()) return false;
    for (int x = shot.width - 10; x > shot.width - 400 && x >= 0; x -= 100) {
        const std::uint32_t p = shot.At(x, 10);
        if ((p >> 16 & 0xFF) < 40 && (p & 0xFF) > 120) return true;
    }
    return false;
}
// The pause menu frames its selected item in (255, 255, 100), drawn opaque; nothing else has that colour.
inline bool IsPauseMenu(const WindowImage& shot) {
    return shot.Has(0xFFFF64, 2);
}

// Whether the three kinds of checksum of a complete state string hold.
inline bool ChecksumsHold(const std::vector<int>& n) {
    if (n.size() != 161) return false;
    std::uint32_t settings = 0, badges = 0;
    for (std::uint32_t i = 0; i < 25; ++i) settings += i * static_cast<std::uint32_t>(n[i]);
    for (int i = 26; i < 34; ++i) badges += static_cast<std::uint32_t>(n[i]);
    if (static_cast<int>(settings) != n[25] || static_cast<int>(badges) != n[34]) return false;
    for (std::uint32_t k = 0; k < 6; ++k) {
        const std::size_t start = 35 + 21 * k;
        std::uint32_t sum = 0;
        for (std::uint32_t j = 0; j < 10; ++j)
            sum += (j + 4) * static_cast<std::uint32_t>(n[start + 2 * j]) +
                   (j + 3 + k) * static_cast<std::uint32_t>(n[start + 2 * j + 1]);
        if (static_cast<int>(sum) != n[start + 20]) return false;
    }
    return true;
}
// The head of the last-games list of mode 1..6 in a complete state string.
inline int LastGameOfMode(const std::vector<int>& n, int mode) {
    return n[35 + 21 * (mode - 1) + 1];
}

class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: these tests need an X server (tools/test.sh starts Xvfb)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open the X display";
        // The window is found anew after every switch (a window the game re-opens, or one a previous build
        // destroyed): a query of a window found a moment earlier can fail, and Xlib's default handler
        // would end the test process. A failed query returns 0 instead, and the tests look for it again.
        previousErrorHandler = XSetErrorHandler(IgnoreXError);
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        if (previousErrorHandler) XSetErrorHandler(previousErrorHandler);
    }

    e2e::AppOptions Options() {
        e2e::AppOptions options;
        options.workingFolder = folder.path();
        options.environment = e2e::WaveCaptureEnvironment(folder.path(), Capture());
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
    // Each key is held for a dozen updates, then released: the game reads held keys, not presses, and polls
    // the keyboard once a frame, so a press must outlast a slow frame on a busy machine.
    static void Keys(Window window, const std::vector<std::string>& keys) {
        std::string command = "xdotool windowfocus --sync " + std::to_string(window);
        for (const std::string& key : keys)
            command += " keydown " + key + " sleep 0.2 keyup " + key + " sleep 0.15";
        Shell(command);
    }
    // Samples captured so far: where the capture stands at this moment.
    std::size_t CapturedSoFar() const { return e2e::CapturedSamples(Capture()).size(); }
    double LoudnessBetween(std::size_t from, std::size_t to) const {
        return e2e::Loudness(e2e::CapturedSamples(Capture()), static_cast<double>(from) / e2e::kCaptureHertz,
                             static_cast<double>(to - from) / e2e::kCaptureHertz);
    }
    // Waits until the title menu shows and its slide-in has ended.
    bool WaitForTitleMenu(Window window, int seconds = 20) {
        if (!SeeFrame(window, IsTitleMenu, seconds)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return true;
    }
    std::vector<int> SavedNumbers() const {
        return StateNumbers(Shell("cat " + StateFile() + " 2>/dev/null"));
    }
    void LoseFocus() {
        XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }

    e2e::ScratchFolder folder;
    Display* display = nullptr;
    XErrorHandler previousErrorHandler = nullptr;
};

}  // namespace e2e
