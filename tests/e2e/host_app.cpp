// tests/e2e/host_app.cpp: a small program on the real host and framework, for end-to-end tests: it opens
// the game's window, runs at 60 updates per second, draws a blue background with a yellow square in the
// middle, and reports on standard output what the framework shows it. Escape ends it through
// vx_app_EndApp, E raises a runtime error.
// Output lines: "create WxH", "render" (first only), "update" (first only), "suspend", "resume",
// "hit CODE" for every key hit, then "char CODE" for every typed character, in update order; once it has
// started, "window system ended" (or "still running") as the very last thing the process does.
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

#include "framework/app.h"
#include "framework/framework.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "gfx/gxtk_graphics.h"
#include "runtime/debug.h"
#include "runtime/gc.h"

namespace {

constexpr int kUpdateRate = 60;
constexpr int kEndKey = 27;    // Escape
constexpr int kErrorKey = 69;  // E

// Set once the application is created: from then on the program reports at its end.
bool g_created = false;

// What every frame shows, so tests can tell a drawn window from an empty one.
struct Rgb {
    float r, g, b;
};
constexpr Rgb kBackground{32, 96, 160};
constexpr Rgb kSquare{240, 200, 40};
constexpr float kSquareSize = 80;

void Report(const String& line) {
    vxPrint(line);
}

class HostApp : public c_App {
  public:
    int p_OnCreate() override {
        g_created = true;
        vx_app_SetUpdateRate(kUpdateRate);
        Report(String("create ") + String(vx_app_DeviceWidth()) + String("x") +
               String(vx_app_DeviceHeight()));
        return 0;
    }
    int p_OnSuspend() override {
        Report(String("suspend"));
        return 0;
    }
    int p_OnResume() override {
        Report(String("resume"));
        return 0;
    }
    int p_OnRender() override {
        if (!m_rendered) Report(String("render"));
        m_rendered = true;
        vx_graphics_renderDevice->Cls(kBackground.r, kBackground.g, kBackground.b);
        vx_graphics_SetColor(kSquare.r, kSquare.g, kSquare.b);
        vx_graphics_DrawRect((vx_app_DeviceWidth() - kSquareSize) / 2,
                             (vx_app_DeviceHeight() - kSquareSize) / 2, kSquareSize, kSquareSize);
        return 0;
    }
    int p_OnUpdate() override {
        if (!m_updated) Report(String("update"));
        m_updated = true;
        ReportKeys();
        if (vx_input_KeyHit(kEndKey)) vx_app_EndApp();
        if (vx_input_KeyHit(kErrorKey)) vxError(String("host app error"));
        return 0;
    }

  private:
    void ReportKeys() {
        for (int key = 1; key < c_InputDevice::kKeyCodes; ++key) {
            if (vx_input_KeyHit(key)) Report(String("hit ") + String(key));
        }
        while (const int c = vx_input_GetChar()) Report(String("char ") + String(c));
    }

    bool m_rendered = false;
    bool m_updated = false;
};

}  // namespace

void vxInit() {
    vx_framework_Init();
    gc_set_roots(vx_framework_MarkRoots);
}

void vxMain() {
    (new HostApp)->m_new();
}

namespace {

// Registered before the host starts, so exit() runs it after every handler of the program: the window
// system must have been shut down by then, on every way out. (stdio only: the runtime's output buffers
// may already be gone.)
void ReportWindowSystemAtExit() {
    if (!g_created) return;
    glfwGetError(nullptr);
    glfwGetTime();
    const bool ended = glfwGetError(nullptr) == GLFW_NOT_INITIALIZED;
    std::fputs(ended ? "window system ended\n" : "window system still running\n", stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(ReportWindowSystemAtExit);
    return VxKorvexGame::Main(argc, argv);
}
