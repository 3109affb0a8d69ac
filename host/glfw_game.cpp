// host/glfw_game.cpp: VxGlfwGame's platform services over GLFW 3: the one window and its OpenGL context,
// the clock, the window size, the desktop mode, joystick reading, the window's input callbacks and its icon.
// Not here: the loop itself (main_loop.cpp), key numbers (key_translation.cpp), joystick layouts
// (joystick.cpp), start-up (start_up.cpp), files. Only this file and start_up.cpp call GLFW.
// Invariant: GLFW never closes the window by itself; the close button only sends the close key.
//
// [SECTION] The window
// [SECTION] Clock, window size and joysticks
// [SECTION] Input callbacks
// [SECTION] The GLFW loop platform
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "host/joystick.h"
#include "host/loop_platform.h"
#include "host/platform.h"
#include "host/vx_game.h"
#include "host/window_icon.h"

namespace {

// GLFW 3 has several windows; the host has one at a time, as the framework expects.
GLFWwindow* g_window = nullptr;

constexpr char kWindowTitle[] = "Zarrowind";
constexpr int kFullScreenRefreshRate = 60;

const GLFWvidmode* DesktopVideoMode() {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    return monitor ? glfwGetVideoMode(monitor) : nullptr;
}

// The callbacks carry no context: they reach the one host object through its static pointer.
void KeyCallback(GLFWwindow*, int key, int, int action, int) {
    VxGlfwGame::_glfwGame->OnKey(key, action);
}

void CharCallback(GLFWwindow*, unsigned int character) {
    VxGlfwGame::_glfwGame->OnChar(static_cast<int>(character));
}

void MouseButtonCallback(GLFWwindow* window, int button, int action, int) {
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    VxGlfwGame::_glfwGame->OnMouseButton(button, action, static_cast<int>(x), static_cast<int>(y));
}

void CursorPosCallback(GLFWwindow*, double x, double y) {
    VxGlfwGame::_glfwGame->OnMousePos(static_cast<int>(x), static_cast<int>(y));
}

void CloseCallback(GLFWwindow* window) {
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    VxGlfwGame::_glfwGame->OnWindowClose();
}

void RegisterCallbacks(GLFWwindow* window) {
    glfwSetKeyCallback(window, KeyCallback);
    glfwSetCharCallback(window, CharCallback);
    glfwSetMouseButtonCallback(window, MouseButtonCallback);
    glfwSetCursorPosCallback(window, CursorPosCallback);
    glfwSetWindowCloseCallback(window, CloseCallback);
}

// The window's icon, read from the data folder each time a window opens (window_icon.cpp).
void SetWindowIcon(GLFWwindow* window, VxGame& host) {
    std::vector<WindowIconPicture> pictures = LoadWindowIcon(host);
    if (pictures.empty()) return;
    std::vector<GLFWimage> images;
    for (WindowIconPicture& p : pictures) images.push_back(GLFWimage{p.size, p.size, p.rgba.data()});
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

class GlfwJoystickDevices : public VxJoystickDevices {
  public:
    bool Present(int slot) override { return glfwJoystickPresent(GLFW_JOYSTICK_1 + slot) == GLFW_TRUE; }

    bool GamepadState(int slot, VxGamepadState* state) override {
        GLFWgamepadstate pad;
        if (!glfwJoystickIsGamepad(GLFW_JOYSTICK_1 + slot) ||
            !glfwGetGamepadState(GLFW_JOYSTICK_1 + slot, &pad)) {
            return false;
        }
        for (int i = 0; i < VxGamepadState::kButtons; ++i) state->buttons[i] = pad.buttons[i] == GLFW_PRESS;
        for (int i = 0; i < VxGamepadState::kAxes; ++i) state->axes[i] = pad.axes[i];
        return true;
    }

    VxJoystickDeviceState DeviceState(int slot) override {
        VxJoystickDeviceState device;
        device.axes = glfwGetJoystickAxes(GLFW_JOYSTICK_1 + slot, &device.axisCount);
        device.buttons = glfwGetJoystickButtons(GLFW_JOYSTICK_1 + slot, &device.buttonCount);
        device.hats = glfwGetJoystickHats(GLFW_JOYSTICK_1 + slot, &device.hatCount);
        // A device unplugged since Present() answers with no data at all.
        if (!device.axes) device.axisCount = 0;
        if (!device.buttons) device.buttonCount = 0;
        if (!device.hats) device.hatCount = 0;
        return device;
    }
};
static_assert(GLFW_GAMEPAD_BUTTON_LAST + 1 == VxGamepadState::kButtons, "the database's button count");
static_assert(GLFW_GAMEPAD_AXIS_LAST + 1 == VxGamepadState::kAxes, "the database's axis count");
static_assert(GLFW_JOYSTICK_LAST + 1 == VxJoystickDevices::kSlots, "GLFW's joystick slots");

class GlfwLoopPlatform : public VxLoopPlatform {
  public:
    double Now() override { return glfwGetTime(); }
    void Sleep(double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    double SleepOverrun() override { return platform::SleepOverrun(); }
    void WaitBriefly() override { std::this_thread::yield(); }
    void PollEvents() override { glfwPollEvents(); }
    void WaitEvents() override { glfwWaitEvents(); }
    void SwapBuffers() override {
        if (g_window) glfwSwapBuffers(g_window);
    }
    bool WindowOpen() override { return g_window != nullptr; }
    bool WindowActive() override {
        return g_window && glfwGetWindowAttrib(g_window, GLFW_FOCUSED) &&
               !glfwGetWindowAttrib(g_window, GLFW_ICONIFIED);
    }
};

}  // namespace

// [SECTION] The window

// What a window was created with; a window of the same buffers switches between full screen and a window
// in place.
struct VxWindowBuffers {
    int red, green, blue, alpha, depth, stencil;
    bool operator==(const VxWindowBuffers& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && depth == o.depth &&
               stencil == o.stencil;
    }
};

namespace {

VxWindowBuffers g_buffers = {};

// The size is in the desktop's scaled units: at 200 % display scaling (Xft.dpi 192 on X11) a 640 x 480 window
// is 1280 x 960 pixels, and the game draws into the larger framebuffer as into any window. GLFW scales a new
// window's size by the monitor's scale (GLFW_SCALE_TO_MONITOR); a window coming back from full screen in place
// is scaled here in the same way.
void ScaledWindowSize(int* width, int* height) {
    float xScale = 1.0f, yScale = 1.0f;
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) glfwGetMonitorContentScale(monitor, &xScale, &yScale);
    *width = static_cast<int>(static_cast<float>(*width) * xScale);
    *height = static_cast<int>(static_cast<float>(*height) * yScale);
}

// Centred by the size the window really got, which display scaling makes larger than asked.
void CentreWindow(GLFWwindow* window, const GLFWvidmode* desktop) {
    if (!desktop) return;
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    glfwSetWindowPos(window, (desktop->width - width) / 2, (desktop->height - height) / 2);
}

// The same window and OpenGL context, on the desktop's monitor or back in a window (centred by the size it
// really got): no texture is lost, so nothing is decoded again.
void SwitchInPlace(int width, int height, bool fullscreen, const GLFWvidmode* desktop) {
    if (fullscreen) {
        glfwSetWindowMonitor(g_window, glfwGetPrimaryMonitor(), 0, 0, width, height, kFullScreenRefreshRate);
        return;
    }
    ScaledWindowSize(&width, &height);
    const int x = desktop ? (desktop->width - width) / 2 : 0;
    const int y = desktop ? (desktop->height - height) / 2 : 0;
    glfwSetWindowMonitor(g_window, nullptr, x, y, width, height, GLFW_DONT_CARE);
    CentreWindow(g_window, desktop);
}

}  // namespace

void VxGlfwGame::SetGlfwWindow(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                               int depthBits, int stencilBits, bool fullscreen) {
    const VxWindowBuffers buffers = {redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits};
    if (g_window && buffers == g_buffers) {
        SwitchInPlace(width, height, fullscreen, DesktopVideoMode());
        return;
    }
    ReopenWindow(width, height, buffers, fullscreen);
}

// Other buffers need another window and context: held keys are released, the old window goes, and
// glfwGraphicsSeq tells every surface that its texture went with it.
void VxGlfwGame::ReopenWindow(int width, int height, const VxWindowBuffers& buffers, bool fullscreen) {
    ReleaseHeldKeys();
    const GLFWvidmode* desktop = DesktopVideoMode();
    if (g_window) {
        glfwDestroyWindow(g_window);
        g_window = nullptr;
    }

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_REFRESH_RATE, kFullScreenRefreshRate);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_RED_BITS, buffers.red);
    glfwWindowHint(GLFW_GREEN_BITS, buffers.green);
    glfwWindowHint(GLFW_BLUE_BITS, buffers.blue);
    glfwWindowHint(GLFW_ALPHA_BITS, buffers.alpha);
    glfwWindowHint(GLFW_DEPTH_BITS, buffers.depth);
    glfwWindowHint(GLFW_STENCIL_BITS, buffers.stencil);
    // Shown only once it is in place, so it never appears where the system first put it.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    g_window = glfwCreateWindow(width, height, kWindowTitle, fullscreen ? glfwGetPrimaryMonitor() : nullptr,
                                nullptr);
    ++glfwGraphicsSeq;
    if (!g_window) return;
    g_buffers = buffers;
    SetWindowIcon(g_window, *this);

    if (!fullscreen) CentreWindow(g_window, desktop);
    glfwShowWindow(g_window);
    glfwMakeContextCurrent(g_window);
    glfwSwapInterval(_swapInterval);
    RegisterCallbacks(g_window);
}

// The input state would otherwise see keys held across the re-open as down for ever: the new window never
// reports their release.
void VxGlfwGame::ReleaseHeldKeys() {
    if (!g_window) return;
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; ++key) {
        const int code = TransKey(key);
        if (code != 0 && glfwGetKey(g_window, key) == GLFW_PRESS) KeyEvent(VxEvent::KeyUp, code);
    }
}

VxGlfwVideoMode* VxGlfwGame::GetGlfwDesktopMode() {
    VxGlfwVideoMode* mode = new VxGlfwVideoMode();
    if (const GLFWvidmode* desktop = DesktopVideoMode()) {
        mode->width = desktop->width;
        mode->height = desktop->height;
        mode->redBits = desktop->redBits;
        mode->greenBits = desktop->greenBits;
        mode->blueBits = desktop->blueBits;
    }
    return mode;
}

void VxGlfwGame::Run() {
    GlfwLoopPlatform platform;
    Run(platform);
}

// [SECTION] Clock, window size and joysticks

int VxGlfwGame::Millisecs() {
    // Through 64 bits, so a process running past 24 days wraps instead of overflowing the conversion.
    return static_cast<int>(static_cast<std::int64_t>(glfwGetTime() * 1000.0));
}

void VxGlfwGame::ShowErrorBox(String message) {
    platform::ShowErrorBox(kWindowTitle, message);
}

int VxGlfwGame::GetDeviceWidth() {
    int width = 0, height = 0;
    if (g_window) glfwGetFramebufferSize(g_window, &width, &height);
    return width;
}

int VxGlfwGame::GetDeviceHeight() {
    int width = 0, height = 0;
    if (g_window) glfwGetFramebufferSize(g_window, &width, &height);
    return height;
}

bool VxGlfwGame::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons) {
    static GlfwJoystickDevices devices;
    static VxJoystickPorts ports;
    return ports.Poll(devices, port, joyx, joyy, joyz, buttons);
}

// [SECTION] Input callbacks

void VxGlfwGame::OnKey(int glfwKey, int action) {
    const int code = TransKey(glfwKey);
    if (code == 0) return;
    if (action == GLFW_RELEASE) {
        KeyEvent(VxEvent::KeyUp, code);
        return;
    }
    KeyEvent(VxEvent::KeyDown, code);
    if (const int character = KeyToChar(code)) KeyEvent(VxEvent::KeyChar, character);
}

void VxGlfwGame::OnChar(int character) {
    KeyEvent(VxEvent::KeyChar, character);
}

void VxGlfwGame::OnMouseButton(int button, int action, int x, int y) {
    constexpr int kLastButton = GLFW_MOUSE_BUTTON_MIDDLE;
    if (button < 0 || button > kLastButton) return;
    MouseEvent(action == GLFW_RELEASE ? VxEvent::MouseUp : VxEvent::MouseDown, button, static_cast<float>(x),
               static_cast<float>(y));
}

void VxGlfwGame::OnMousePos(int x, int y) {
    MouseEvent(VxEvent::MouseMove, -1, static_cast<float>(x), static_cast<float>(y));
}

void VxGlfwGame::OnWindowClose() {
    KeyEvent(VxEvent::KeyDown, VxEvent::CloseKey);
    KeyEvent(VxEvent::KeyUp, VxEvent::CloseKey);
}
