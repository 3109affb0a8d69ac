// host/joystick.cpp: the raw order of a joystick (database pads re-ordered, other devices passed through),
// the two layouts that map raw devices to framework buttons and sticks, and the port assignment.
// Reading the devices is VxJoystickDevices' job; the input state (framework/input.cpp) turns the result
// into key codes 256 + 32 x unit + button.
#include "host/joystick.h"

#include <algorithm>

namespace {

// An XInput-style pad, 10 buttons and a d-pad with two sticks and the combined triggers, gets layout A.
constexpr int kLayoutAButtons = 14;
constexpr int kLayoutAAxes = 5;

// [SECTION] Raw order

// Hats become four buttons each, in this order, after the device's real buttons.
constexpr unsigned char kHatUp = 1, kHatRight = 2, kHatDown = 4, kHatLeft = 8;
constexpr unsigned char kHatButtonOrder[] = {kHatLeft, kHatUp, kHatRight, kHatDown};
static_assert(sizeof(kHatButtonOrder) == 4, "a hat is four buttons");

// Drivers report a stick pushed up as negative; the framework's raw Y axes read it as positive.
// Passed-through devices have their stick Y axes at 1 and 3 (X, Y, then the second stick's X and Y, or Z and
// R).
bool IsStickYAxis(int axis) {
    return axis == 1 || axis == 3;
}

void SetButton(VxRawJoystick& raw, int index, bool pressed) {
    if (index >= 0 && index < VxRawJoystick::kMaxButtons) raw.buttons[index] = pressed;
}

VxRawJoystick PassThrough(const VxJoystickDeviceState& device) {
    VxRawJoystick raw;
    raw.axisCount = device.axisCount;
    for (int i = 0; i < std::min(device.axisCount, VxRawJoystick::kMaxAxes); ++i) {
        raw.axes[i] = IsStickYAxis(i) ? -device.axes[i] : device.axes[i];
    }
    raw.buttonCount = device.buttonCount + 4 * device.hatCount;
    for (int i = 0; i < device.buttonCount; ++i) SetButton(raw, i, device.buttons[i] != 0);
    for (int h = 0; h < device.hatCount; ++h) {
        for (int d = 0; d < 4; ++d) {
            SetButton(raw, device.buttonCount + 4 * h + d, (device.hats[h] & kHatButtonOrder[d]) != 0);
        }
    }
    return raw;
}

// Database button index for each raw button of the XInput order.
enum GamepadButton {
    kA,
    kB,
    kX,
    kY,
    kLeftShoulder,
    kRightShoulder,
    kBack,
    kStart,
    kGuide,
    kLeftStick,
    kRightStick,
    kPadUp,
    kPadRight,
    kPadDown,
    kPadLeft
};
constexpr int kXInputButtons[] = {kA,        kB,      kX,         kY,          kLeftShoulder, kRightShoulder,
                                  kBack,     kStart,  kLeftStick, kRightStick, kPadLeft,      kPadUp,
                                  kPadRight, kPadDown};
static_assert(sizeof(kXInputButtons) / sizeof(kXInputButtons[0]) == kLayoutAButtons,
              "10 buttons and a d-pad");

enum GamepadAxis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger };

VxRawJoystick FromGamepad(const VxGamepadState& pad) {
    VxRawJoystick raw;
    raw.buttonCount = kLayoutAButtons;
    for (int i = 0; i < raw.buttonCount; ++i) raw.buttons[i] = pad.buttons[kXInputButtons[i]];
    // Triggers share one axis: the left one pulls it toward +1, the right one toward -1.
    const float triggers = (pad.axes[kLeftTrigger] - pad.axes[kRightTrigger]) / 2.0f;
    const float axes[kLayoutAAxes] = {pad.axes[kLeftX], -pad.axes[kLeftY], triggers, -pad.axes[kRightY],
                                      pad.axes[kRightX]};
    raw.axisCount = kLayoutAAxes;
    std::copy(axes, axes + kLayoutAAxes, raw.axes);
    return raw;
}

// [SECTION] Layouts

enum class AxisSource { kRaw, kNegated, kButton };
struct AxisEntry {
    AxisSource source;
    int index;
};
// Stick values in the order joyx[0], joyy[0], joyz[0], joyx[1], joyy[1], joyz[1].
constexpr int kStickValues = 6;
// Framework buttons 0..13; an entry -k means raw button n - k, n being the device's button count.
constexpr int kLayoutButtons = 14;

struct Layout {
    AxisEntry axes[kStickValues];
    int buttons[kLayoutButtons];
};

constexpr Layout kLayoutA = {
    {{AxisSource::kRaw, 0},
     {AxisSource::kRaw, 1},
     {AxisSource::kRaw, 2},
     {AxisSource::kRaw, 4},
     {AxisSource::kNegated, 3},
     {AxisSource::kNegated, 2}},
    {0, 1, 2, 3, 4, 5, 6, 7, -4, -3, -2, -1, 8, 9},
};
constexpr Layout kLayoutB = {
    {{AxisSource::kRaw, 0},
     {AxisSource::kRaw, 1},
     {AxisSource::kButton, 6},
     {AxisSource::kRaw, 2},
     {AxisSource::kNegated, 3},
     {AxisSource::kButton, 7}},
    {1, 2, 0, 3, 4, 5, 8, 9, -4, -3, -2, -1, 10, 11},
};

const Layout& ChooseLayout(const VxRawJoystick& raw) {
    return raw.buttonCount == kLayoutAButtons && raw.axisCount == kLayoutAAxes ? kLayoutA : kLayoutB;
}

bool RawButton(const VxRawJoystick& raw, int index) {
    return index >= 0 && index < VxRawJoystick::kMaxButtons && raw.buttons[index];
}

float StickValue(const VxRawJoystick& raw, AxisEntry entry) {
    switch (entry.source) {
        case AxisSource::kRaw:
            return raw.axes[entry.index];
        case AxisSource::kNegated:
            return -raw.axes[entry.index];
        case AxisSource::kButton:
            return RawButton(raw, entry.index) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace

VxRawJoystick VxReadRawJoystick(VxJoystickDevices& devices, int slot) {
    VxGamepadState pad;
    if (devices.GamepadState(slot, &pad)) return FromGamepad(pad);
    return PassThrough(devices.DeviceState(slot));
}

void VxApplyJoystickLayout(const VxRawJoystick& raw, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                           Array<bool> buttons) {
    const Layout& layout = ChooseLayout(raw);
    Array<float>* targets[kStickValues] = {&joyx, &joyy, &joyz, &joyx, &joyy, &joyz};
    for (int v = 0; v < kStickValues; ++v) (*targets[v])[v / 3] = StickValue(raw, layout.axes[v]);

    for (int b = 0; b < VxRawJoystick::kMaxButtons; ++b) buttons[b] = false;
    for (int b = 0; b < kLayoutButtons; ++b) {
        const int entry = layout.buttons[b];
        buttons[b] = RawButton(raw, entry < 0 ? raw.buttonCount + entry : entry);
    }
}

bool VxJoystickPorts::Poll(VxJoystickDevices& devices, int port, Array<float> joyx, Array<float> joyy,
                           Array<float> joyz, Array<bool> buttons) {
    if (port < 0 || port >= kPorts) return false;
    if (port == 0) AssignPorts(devices);
    if (_slots[port] == kNoDevice) return false;
    VxApplyJoystickLayout(VxReadRawJoystick(devices, _slots[port]), joyx, joyy, joyz, buttons);
    return true;
}

void VxJoystickPorts::AssignPorts(VxJoystickDevices& devices) {
    int next = 0;
    for (int slot = 0; slot < VxJoystickDevices::kSlots && next < kPorts; ++slot) {
        if (devices.Present(slot)) _slots[next++] = slot;
    }
    while (next < kPorts) _slots[next++] = kNoDevice;
}
