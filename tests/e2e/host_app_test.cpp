// tests/e2e/host_app_test.cpp: the host test program in a real window on the X display: its window, keys
// typed through the X server reaching the framework's input state with the framework's codes, and the ways
// the process ends. Needs DISPLAY (the test command starts Xvfb, without a window manager); keys go through
// xdotool, the close button's request through Xlib.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/e2e/x11_close_request.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kPatience{20};

std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// The host test program, started with its standard output in a file of its own.
class AppProcess {
  public:
    enum class XServer { kInherited, kNone };
    explicit AppProcess(XServer server = XServer::kInherited) {
        char dir[] = "/tmp/zw_host_app_XXXXXX";
        _dir = mkdtemp(dir);
        _output = _dir + "/stdout.txt";
        _pid = fork();
        if (_pid == 0) {
            // Ends with the test process even if that dies without cleaning up; a program left behind would
            // keep the test's output open and hold ctest.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The program's state file, if it wrote one, stays in the scratch folder.
            if (chdir(_dir.c_str()) != 0 || !std::freopen(_output.c_str(), "w", stdout)) _exit(99);
            if (server == XServer::kNone) unsetenv("DISPLAY");
            execl(ZW_HOST_APP, ZW_HOST_APP, static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~AppProcess() {
        if (_pid > 0 && !_exited) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        std::remove(_output.c_str());
        rmdir(_dir.c_str());
    }

    std::vector<std::string> Lines() const {
        std::ifstream in(_output);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string Output() const {
        std::ostringstream all;
        all << std::ifstream(_output).rdbuf();
        return all.str();
    }
    bool WaitForLine(const std::string& want) const {
        for (const auto end = Clock::now() + kPatience; Clock::now() < end;) {
            for (const std::string& line : Lines()) {
                if (line == want) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // The exit status, or -1000 if the process did not end in time.
    int WaitForExit() {
        for (const auto end = Clock::now() + kPatience; Clock::now() < end;) {
            int status = 0;
            if (waitpid(_pid, &status, WNOHANG) == _pid) {
                _exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1000;
    }
    // The program's window, found by its title once it is shown (it is placed before that), or 0.
    Window FindWindow() const {
        const std::string id = Shell("timeout 20 xdotool search --sync --onlyvisible --pid " +
                                     std::to_string(_pid) + " --name '^Zarrowind$' 2>/dev/null | head -n 1");
        return id.empty() ? 0 : std::strtoul(id.c_str(), nullptr, 10);
    }

  private:
    pid_t _pid = -1;
    bool _exited = false;
    std::string _dir;
    std::string _output;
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

TEST_F(HostApp, CloseButtonEndsTheStartedProgramWithStatusZero) {
    FocusAndWaitForUpdates();
    SendCloseRequest(display, window);
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    EXPECT_EQ(app.Output().find("Error"), std::string::npos) << app.Output();
}

TEST_F(HostApp, RuntimeErrorEndsWithStatusMinusOneAndItsReport) {
    FocusAndWaitForUpdates();
    Type({"e"});
    EXPECT_EQ(app.WaitForExit(), 255);
    EXPECT_NE(app.Output().find("Korvex Runtime Error : host app error\n"), std::string::npos)
        << app.Output();
}

TEST_F(HostApp, EscapeEndsThroughEndAppWithStatusZero) {
    FocusAndWaitForUpdates();
    Type({"Escape"});
    EXPECT_EQ(app.WaitForExit(), 0) << app.Output();
    EXPECT_NE(app.Output().find("hit 27\n"), std::string::npos) << app.Output();
}

TEST(HostAppWithoutDisplay, ReportsThatGlfwCannotStartAndEndsWithMinusOne) {
    AppProcess app(AppProcess::XServer::kNone);
    EXPECT_EQ(app.WaitForExit(), 255);
    EXPECT_EQ(app.Output(), "glfwInit failed\n");
}

}  // namespace
