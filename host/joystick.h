// host/joystick.h: game pads and joysticks as the framework sees them: four ports, each presenting its
// device in one fixed raw order and mapping it to 14 framework buttons and two sticks with triggers.
// The devices themselves are read through VxJoystickDevices (GLFW in host/glfw_game.cpp, fakes in tests);
// everything here is plain computation on what that returns.
// Raw convention: a stick pushed up reads positive on its Y axis; a d-pad is four buttons after the real
// ones, in the order left, up, right, down.
#pragma once

#include "runtime/array.h"

// A pad's state through the window library's own mapping database, in the database's order: buttons A, B,
// X, Y, left shoulder, right shoulder, back, start, guide, left stick, right stick, d-pad up, right, down,
// left; axes left X, left Y, right X, right Y (down positive), left trigger, right trigger (-1 released to
// +1 fully pressed).
struct VxGamepadState {
    static constexpr int kButtons = 15;
    static constexpr int kAxes = 6;
    bool buttons[kButtons] = {};
    float axes[kAxes] = {};
};

// One device as its driver presents it; the pointers stay valid until the next call for the same slot.
struct VxJoystickDeviceState {
    const float* axes = nullptr;  // down positive on Y axes, as the driver reports them
    int axisCount = 0;
    const unsigned char* buttons = nullptr;  // non-zero while pressed
    int buttonCount = 0;
    const unsigned char* hats = nullptr;  // bit mask per hat: 1 up, 2 right, 4 down, 8 left
    int hatCount = 0;
};

class VxJoystickDevices {
  public:
    static constexpr int kSlots = 16;
    virtual ~VxJoystickDevices() = default;
    virtual bool Present(int slot) = 0;
    // False when the mapping database does not know the device.
    virtual bool GamepadState(int slot, VxGamepadState* state) = 0;
    virtual VxJoystickDeviceState DeviceState(int slot) = 0;
};

// A device in the framework's raw order. The counts are the device's own (a d-pad adds 4 buttons), and may
// exceed what is stored.
struct VxRawJoystick {
    static constexpr int kMaxAxes = 6;
    static constexpr int kMaxButtons = 32;
    int axisCount = 0;
    float axes[kMaxAxes] = {};
    int buttonCount = 0;
    bool buttons[kMaxButtons] = {};
};

// Reads the device in `slot`: a pad the mapping database knows is presented in the XInput order (buttons A,
// B, X, Y, left shoulder, right shoulder, back, start, left stick, right stick, then the d-pad; axes left X,
// left Y, triggers combined, right Y, right X), so it gets layout A on every system; any other device
// passes through in its own order.
VxRawJoystick VxReadRawJoystick(VxJoystickDevices& devices, int slot);

// Maps a raw device to the framework's sticks and buttons: layout A for a device of exactly 14 buttons and
// 5 axes, layout B for any other. `buttons` gets all 32 entries written (14..31 released).
void VxApplyJoystickLayout(const VxRawJoystick& raw, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                           Array<bool> buttons);

// The four ports. Polling port 0 re-assigns them to the first four devices present, in slot order, so a
// pad plugged in or out is seen from the next update on.
class VxJoystickPorts {
  public:
    static constexpr int kPorts = 4;
    // False, leaving the arrays untouched, for a port with no device behind it.
    bool Poll(VxJoystickDevices& devices, int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
              Array<bool> buttons);

  private:
    void AssignPorts(VxJoystickDevices& devices);
    static constexpr int kNoDevice = -1;
    int _slots[kPorts] = {kNoDevice, kNoDevice, kNoDevice, kNoDevice};
};
