// tests/e2e/host_app_test.cpp: the host test program in a real window on the X display: its window, keys
// typed through the X server reaching the framework's input state with the framework's codes, and the ways
// the process ends. Needs DISPLAY (the test command starts Xvfb, without a window manager); keys go through
// xdotool, the close button's request through Xlib.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/app_process.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/e2e/x11_close_request.h"

namespace {

using e2e::Shell;

// The host test program, started with its standard output in a file of its own.
class AppProcess : public e2e::AppProcess {
  public:
    enum class XServer { kInherited, kNone };
    explicit AppProcess(XServer server = XServer::kInherited)
        : e2e::AppProcess(ZW_HOST_APP, e2e::AppOptions{server == XServer::kInherited, "", {}}) {}
    Window FindWindow() const { return e2e::AppProcess::FindWindow(); }
};

class HostApp : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: these tests need an X server (tools/test.sh starts Xvfb)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "cannot open the X display";
        window = app.FindWindow();
        ASSERT_NE(window, 0u) << "no window titled Zarrowind";
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
    }
    // Focuses the window without a window manager and waits until the game runs its updates.
    void FocusAndWaitForUpdates() {
        Shell("xdotool windowfocus --sync " + std::to_string(window));
        ASSERT_TRUE(app.WaitForLine("update")) << app.Output();
    }
    // Each key goes down and, a few frames later, up.
    void Type(const std::vector<std::string>& keys) {
        std::string command = "xdotool";
        for (const std::string& key : keys)
            command += " keydown " + key + " sleep 0.1 keyup " + key + " sleep 0.1";
        Shell(command);
    }
    AppProcess app;
    Display* display = nullptr;
    Window window = 0;
};

TEST_F(HostApp, WindowIsTitledCentredAndSized) {
    FocusAndWaitForUpdates();
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(display, window, &name));
    EXPECT_STREQ(name, "Zarrowind");
    XFree(name);

    XWindowAttributes attributes, desktop;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    ASSERT_TRUE(XGetWindowAttributes(display, DefaultRootWindow(display), &desktop));
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);
    EXPECT_EQ(x, (desktop.width - 640) / 2);
    EXPECT_EQ(y, (desktop.height - 480) / 2);

    // Devices may report on standard output too; the program's own lines keep their order among them.
    const std::vector<std::string> lines = app.Lines();
    const auto created = std::find(lines.begin(), lines.end(), "create 640x480");
    ASSERT_NE(created, lines.end()) << app.Output();
    ASSERT_NE(created + 1, lines.end());
    EXPECT_EQ(created[1], "render") << "the first frame renders before the first update";
}

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The pixel at (x, y) of the window as 0xRRGGBB; 0xFFFFFFFF if the server cannot give it (its default
// error handler would end the test process instead).
unsigned long PixelAt(Display* display, Window window, int x, int y) {
    const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image) return 0xFFFFFFFFul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
}

TEST_F(HostApp, FramesShowTheBackgroundAndTheSquareInTheMiddle) {
    FocusAndWaitForUpdates();
    EXPECT_EQ(PixelAt(display, window, 10, 10), 0x2060A0ul) << "background";
    EXPECT_EQ(PixelAt(display, window, 320, 240), 0xF0C828ul) << "square";
    EXPECT_EQ(PixelAt(display, window, 320 - 41, 240), 0x2060A0ul) << "left of the square";
}

TEST_F(HostApp, TypedKeysArriveWithFrameworkCodesAndAltWithNone) {
    FocusAndWaitForUpdates();
    Type({"Return", "Left", "a", "Alt_L", "Alt_R", "b"});
    ASSERT_TRUE(app.WaitForLine("char 98")) << app.Output();
    std::vector<std::string> keys;
    for (const std::string& line : app.Lines()) {
        if (line.rfind("hit ", 0) == 0 || line.rfind("char ", 0) == 0) keys.push_back(line);
    }
    const std::vector<std::string> want = {"hit 13", "char 13", "hit 37", "char 65573",
                                           "hit 65", "char 97", "hit 66", "char 98"};
    EXPECT_EQ(keys, want);
}

// Every way out ends in exit(), from inside an event callback or an update; each must shut the window
// system down (so a full-screen mode goes back to the desktop's), which the program reports last of all.
bool EndedTheWindowSystem(const AppProcess& app) {
    const std::vector<std::string> lines = app.Lines();
    return !lines.empty() && lines.back() == "window system ended";
}

TEST_F(HostApp, CloseButtonEndsTheStartedProgramWithStatusZero) {
    FocusAndWaitForUpdates();
    SendCloseRequest(display, window);
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    EXPECT_EQ(app.Output().find("Error"), std::string::npos) << app.Output();
    EXPECT_TRUE(EndedTheWindowSystem(app)) << app.Output();
}

TEST_F(HostApp, RuntimeErrorEndsWithStatusMinusOneAndItsReport) {
    FocusAndWaitForUpdates();
    Type({"e"});
    EXPECT_EQ(app.WaitForExit(), 255);
    EXPECT_NE(app.Output().find("Korvex Runtime Error : host app error\n"), std::string::npos)
        << app.Output();
    EXPECT_TRUE(EndedTheWindowSystem(app)) << app.Output();
}

TEST_F(HostApp, EscapeEndsThroughEndAppWithStatusZero) {
    FocusAndWaitForUpdates();
    Type({"Escape"});
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    EXPECT_NE(app.Output().find("hit 27\n"), std::string::npos) << app.Output();
    EXPECT_TRUE(EndedTheWindowSystem(app)) << app.Output();
}

TEST(HostAppWithoutDisplay, ReportsThatGlfwCannotStartAndEndsWithMinusOne) {
    AppProcess app(AppProcess::XServer::kNone);
    EXPECT_EQ(app.WaitForExit(), 255);
    EXPECT_EQ(app.Output(), "glfwInit failed\n");
}

}  // namespace
