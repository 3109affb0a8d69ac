// tests/host/glfw_window_test.cpp: the real window on the X display: opening, full screen at the desktop's
// mode and back in place (the same context), re-opening for other buffers (a new context, counted by
// glfwGraphicsSeq), centring, the close button turned into the close key with the window left open, held
// keys released once across a window change, and the icon every window carries.
// Needs DISPLAY (the test command starts Xvfb, without a window manager).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/vx_game.h"
#include "host/window_icon.h"

#include <GLFW/glfw3.h>
#include <unistd.h>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include "tests/e2e/x11_close_request.h"

namespace {

std::vector<std::string> g_events;

struct EventLog : VxGameDelegate {
    void KeyEvent(int event, int data) override {
        g_events.push_back("key " + std::to_string(event) + " " + std::to_string(data));
    }
};

bool Logged(const std::string& entry) {
    for (const std::string& e : g_events) {
        if (e == entry) return true;
    }
    return false;
}

class GlfwWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: these tests need an X server (tools/test.sh starts Xvfb)";
        // Once per process: the host's window outlives each test, and the next test's re-open replaces it.
        ASSERT_TRUE(glfwInit());
        g_events.clear();
        host = new VxGlfwGame;
        host->SetDelegate(new EventLog);
    }
    void OpenWindow() { host->SetGlfwWindow(640, 480, 8, 8, 8, 0, 0, 0, false); }
    // The host's window is the one whose context it made current.
    static GLFWwindow* HostWindow() { return glfwGetCurrentContext(); }
    // The X window of this process titled "Zarrowind": the one the host has open.
    static Window X11Window() {
        const std::string command =
            "xdotool search --pid " + std::to_string(getpid()) + " --name '^Zarrowind$'";
        std::string id;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char line[64];
            if (std::fgets(line, sizeof line, pipe)) id = line;
            pclose(pipe);
        }
        return std::strtoul(id.c_str(), nullptr, 10);
    }
    // Polls the window's events until `entry` is logged or a few seconds pass.
    static bool PollUntilLogged(const std::string& entry) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Logged(entry) && std::chrono::steady_clock::now() < end) {
            glfwPollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Logged(entry);
    }
    static void SendCloseRequest() {
        const Window window = X11Window();
        ASSERT_NE(window, 0u);
        Display* display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        ::SendCloseRequest(display, window);
        XCloseDisplay(display);
    }
    // The window's _NET_WM_ICON as xprop reads it from the X server: width, height, then that many ARGB
    // pixels, for each picture; empty when the window has none.
    static std::vector<uint32_t> IconProperty() {
        const std::string command =
            "xprop -id " + std::to_string(X11Window()) + " -notype -f _NET_WM_ICON 32c _NET_WM_ICON";
        std::string text;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
            pclose(pipe);
        }
        std::vector<uint32_t> values;
        const size_t equals = text.find(" = ");
        if (equals == std::string::npos) return values;
        std::istringstream list(text.substr(equals + 3));
        for (std::string value; std::getline(list, value, ',');) values.push_back(std::stoul(value));
        return values;
    }
    static void Xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    }

    VxGlfwGame* host = nullptr;
};

// Full screen and back keep the window and its context (glfwGraphicsSeq unchanged: every texture lives
// on); the window comes back at its size, centred.
TEST_F(GlfwWindow, OpensCentredAndSwitchesToFullScreenAndBackInPlace) {
    EXPECT_LT(host->Millisecs(), 5000) << "the clock starts with GLFW";
    VxGlfwVideoMode* desktop = host->GetGlfwDesktopMode();
    ASSERT_GT(desktop->width, 640);
    EXPECT_EQ(desktop->redBits, 8);
    EXPECT_EQ(desktop->greenBits, 8);
    EXPECT_EQ(desktop->blueBits, 8);

    OpenWindow();
    ASSERT_NE(HostWindow(), nullptr);
    GLFWwindow* window = HostWindow();
    const int seq = glfwGraphicsSeq;
    for (int round = 0; round < 2; ++round) {
        host->SetGlfwWindow(desktop->width, desktop->height, desktop->redBits, desktop->greenBits,
                            desktop->blueBits, 0, 0, 0, true);
        EXPECT_EQ(HostWindow(), window);
        EXPECT_EQ(glfwGetWindowMonitor(window), glfwGetPrimaryMonitor()) << "full screen";
        EXPECT_EQ(host->GetDeviceWidth(), desktop->width);
        EXPECT_EQ(host->GetDeviceHeight(), desktop->height);

        OpenWindow();
        EXPECT_EQ(HostWindow(), window);
        EXPECT_EQ(glfwGetWindowMonitor(window), nullptr);
        EXPECT_EQ(host->GetDeviceWidth(), 640);
        EXPECT_EQ(host->GetDeviceHeight(), 480);
        int x = 0, y = 0;
        glfwGetWindowPos(window, &x, &y);
        EXPECT_EQ(x, (desktop->width - 640) / 2);
        EXPECT_EQ(y, (desktop->height - 480) / 2);
    }
    EXPECT_EQ(glfwGraphicsSeq, seq) << "no new context";
}

// A window asked for with other buffers (here a depth buffer) is a new window with a new context, centred
// like the first.
TEST_F(GlfwWindow, OtherBuffersReopenTheWindowWithANewContext) {
    OpenWindow();
    VxGlfwVideoMode* desktop = host->GetGlfwDesktopMode();
    const int seq = glfwGraphicsSeq;
    host->SetGlfwWindow(640, 480, 8, 8, 8, 0, 24, 0, false);
    EXPECT_EQ(glfwGraphicsSeq, seq + 1);
    OpenWindow();
    EXPECT_EQ(glfwGraphicsSeq, seq + 2);
    EXPECT_EQ(host->GetDeviceWidth(), 640);
    int x = 0, y = 0;
    glfwGetWindowPos(HostWindow(), &x, &y);
    EXPECT_EQ(x, (desktop->width - 640) / 2);
    EXPECT_EQ(y, (desktop->height - 480) / 2);
}

// The X server holds the data folder's pictures at every size, pixel for pixel, on the window and again on
// the full-screen window that replaces it.
TEST_F(GlfwWindow, EveryWindowCarriesTheIconFromTheDataFolder) {
    std::vector<uint32_t> want;
    for (const WindowIconPicture& p : LoadWindowIcon(*host)) {
        want.insert(want.end(), {static_cast<uint32_t>(p.size), static_cast<uint32_t>(p.size)});
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            want.push_back(static_cast<uint32_t>(p.rgba[i + 3]) << 24 | p.rgba[i] << 16 | p.rgba[i + 1] << 8 |
                           p.rgba[i + 2]);
    }
    const size_t allSizes = 2 * 4 + 16 * 16 + 32 * 32 + 48 * 48 + 64 * 64;
    ASSERT_EQ(want.size(), allSizes) << "the data folder beside the test lacks some of data/icon/";

    OpenWindow();
    EXPECT_EQ(IconProperty(), want) << "the window";
    VxGlfwVideoMode* desktop = host->GetGlfwDesktopMode();
    host->SetGlfwWindow(desktop->width, desktop->height, 8, 8, 8, 0, 0, 0, true);
    EXPECT_EQ(IconProperty(), want) << "full screen";
    host->SetGlfwWindow(640, 480, 8, 8, 8, 0, 24, 0, false);
    EXPECT_EQ(IconProperty(), want) << "a window opened anew";
    host->SetGlfwWindow(desktop->width, desktop->height, 8, 8, 8, 0, 0, 0, true);
    EXPECT_EQ(IconProperty(), want) << "a full-screen window opened anew";
}

TEST_F(GlfwWindow, CloseButtonSendsTheCloseKeyOnceStartedAndNeverClosesTheWindow) {
    OpenWindow();
    SendCloseRequest();
    // The request was synced to the server before SendCloseRequest returned; give it time to arrive.
    for (int i = 0; i < 20; ++i) {
        glfwPollEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(g_events.empty()) << "a close request before the start is dropped";
    EXPECT_FALSE(glfwWindowShouldClose(HostWindow()));

    host->StartGame();
    SendCloseRequest();
    ASSERT_TRUE(PollUntilLogged("key 2 432"));
    EXPECT_EQ(g_events, (std::vector<std::string>{"key 1 432", "key 2 432"}));
    EXPECT_FALSE(glfwWindowShouldClose(HostWindow()));
    EXPECT_EQ(host->GetDeviceWidth(), 640) << "the window is still open";
}

// A re-opened window never reports the release of a key held across it, so the host releases it; a window
// switched in place reports the release itself. Either way it arrives once.
TEST_F(GlfwWindow, KeyHeldAcrossAWindowChangeIsReleasedOnce) {
    struct Case {
        const char* name;
        int depthBits;  // other buffers re-open the window
        bool fullscreen;
    };
    for (const Case& c : {Case{"re-open", 24, false}, Case{"full screen in place", 0, true}}) {
        OpenWindow();
        host->StartGame();
        Xdotool("windowfocus --sync " + std::to_string(X11Window()));
        Xdotool("keydown a");
        const bool pressed = PollUntilLogged("key 1 65");
        g_events.clear();
        if (pressed) host->SetGlfwWindow(640, 480, 8, 8, 8, 0, c.depthBits, 0, c.fullscreen);
        Xdotool("windowfocus --sync " + std::to_string(X11Window()));
        Xdotool("keyup a");
        ASSERT_TRUE(pressed) << c.name << ": the key press never reached the window";
        PollUntilLogged("key 2 65");
        for (int i = 0; i < 10; ++i) {
            glfwPollEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(g_events, std::vector<std::string>{"key 2 65"}) << c.name;
    }
}

}  // namespace
