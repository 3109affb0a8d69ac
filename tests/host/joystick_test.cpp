// tests/host/joystick_test.cpp: ports follow the devices present, the right layout is chosen from the raw
// counts, each layout puts every raw button and axis where the framework expects it, and pads the mapping
// database knows arrive in the XInput order whatever their driver reports.
//
// [SECTION] Ports
// [SECTION] Layout choice
// [SECTION] Button maps
// [SECTION] Axes
// [SECTION] Pads in the mapping database
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "host/joystick.h"

namespace {

struct FakeDevice {
    std::vector<float> axes;
    std::vector<unsigned char> buttons;
    std::vector<unsigned char> hats;
    bool inDatabase = false;
    VxGamepadState pad;
};

struct FakeDevices : VxJoystickDevices {
    bool Present(int slot) override { return devices.count(slot) != 0; }
    bool GamepadState(int slot, VxGamepadState* state) override {
        if (!devices.at(slot).inDatabase) return false;
        *state = devices.at(slot).pad;
        return true;
    }
    VxJoystickDeviceState DeviceState(int slot) override {
        const FakeDevice& d = devices.at(slot);
        VxJoystickDeviceState s;
        s.axes = d.axes.data();
        s.axisCount = static_cast<int>(d.axes.size());
        s.buttons = d.buttons.data();
        s.buttonCount = static_cast<int>(d.buttons.size());
        s.hats = d.hats.data();
        s.hatCount = static_cast<int>(d.hats.size());
        return s;
    }
    std::map<int, FakeDevice> devices;
};

FakeDevice Device(int buttons, int hats, int axes) {
    FakeDevice d;
    d.buttons.assign(buttons, 0);
    d.hats.assign(hats, 0);
    d.axes.assign(axes, 0.0f);
    return d;
}

// One joystick state as the input state keeps it.
struct Joy {
    Array<float> x{2}, y{2}, z{2};
    Array<bool> buttons{32};

    std::vector<int> Pressed() const {
        std::vector<int> pressed;
        for (int b = 0; b < 32; ++b) {
            if (buttons[b]) pressed.push_back(b);
        }
        return pressed;
    }
};

Joy Read(FakeDevices& devices, int slot) {
    Joy joy;
    VxApplyJoystickLayout(VxReadRawJoystick(devices, slot), joy.x, joy.y, joy.z, joy.buttons);
    return joy;
}

// [SECTION] Ports

TEST(JoystickPorts, FirstFourDevicesInSlotOrderAndRebuiltOnPortZero) {
    FakeDevices devices;
    devices.devices[2] = Device(10, 1, 5);
    devices.devices[2].axes[0] = 0.25f;
    devices.devices[5] = Device(10, 1, 5);
    devices.devices[5].axes[0] = 0.5f;
    VxJoystickPorts ports;
    Joy joys[4];
    joys[2].x[0] = joys[3].x[0] = 9.0f;
    bool present[4];
    for (int p = 0; p < 4; ++p)
        present[p] = ports.Poll(devices, p, joys[p].x, joys[p].y, joys[p].z, joys[p].buttons);
    EXPECT_TRUE(present[0]);
    EXPECT_TRUE(present[1]);
    EXPECT_FALSE(present[2]);
    EXPECT_FALSE(present[3]);
    EXPECT_EQ(joys[0].x[0], 0.25f);
    EXPECT_EQ(joys[1].x[0], 0.5f);
    EXPECT_EQ(joys[2].x[0], 9.0f) << "an empty port leaves its state untouched";

    // Unplugging the first pad: port 1 keeps its device until port 0 is polled again.
    devices.devices.erase(2);
    Joy joy;
    EXPECT_TRUE(ports.Poll(devices, 1, joy.x, joy.y, joy.z, joy.buttons));
    EXPECT_TRUE(ports.Poll(devices, 0, joy.x, joy.y, joy.z, joy.buttons));
    EXPECT_EQ(joy.x[0], 0.5f);
    EXPECT_FALSE(ports.Poll(devices, 1, joy.x, joy.y, joy.z, joy.buttons));
    EXPECT_FALSE(ports.Poll(devices, 4, joy.x, joy.y, joy.z, joy.buttons));
    EXPECT_FALSE(ports.Poll(devices, -1, joy.x, joy.y, joy.z, joy.buttons));
}

// [SECTION] Layout choice

TEST(JoystickLayout, OnlyFourteenButtonsAndFiveAxesGiveLayoutA) {
    struct Case {
        int buttons, hats, axes;
        bool layoutA;
    };
    constexpr Case kCases[] = {
        {10, 1, 5, true},   // 14 / 5: an XInput-style pad
        {14, 0, 5, true},   // the counts decide, not where the buttons come from
        {10, 1, 6, false},  // 14 / 6
        {11, 1, 6, false},  // 15 / 6: a twin-stick pad as GLFW reports it on Linux
        {7, 1, 8, false},   // 11 / 8
        {9, 1, 5, false},   // 13 / 5
    };
    for (const Case& c : kCases) {
        FakeDevices devices;
        FakeDevice d = Device(c.buttons, c.hats, c.axes);
        d.buttons[0] = 1;
        d.axes[2] = 0.5f;
        devices.devices[0] = d;
        const Joy joy = Read(devices, 0);
        // Layout A: raw button 0 is framework button 0 and raw axis 2 the left trigger; layout B: button 2
        // and the right stick's x.
        const std::vector<int> wantButtons = {c.layoutA ? 0 : 2};
        EXPECT_EQ(joy.Pressed(), wantButtons) << c.buttons << "+" << c.hats << " hats, " << c.axes << " axes";
        EXPECT_EQ(joy.z[0], c.layoutA ? 0.5f : 0.0f);
        EXPECT_EQ(joy.x[1], c.layoutA ? 0.0f : 0.5f);
    }
}

// [SECTION] Button maps

struct ButtonCase {
    int rawButton;  // -1: none
    int hatMask;    // bits: 1 up, 2 right, 4 down, 8 left
    std::vector<int> want;
};

void ExpectButtons(FakeDevice device, const std::vector<ButtonCase>& cases, const char* name) {
    for (const ButtonCase& c : cases) {
        FakeDevices devices;
        FakeDevice d = device;
        if (c.rawButton >= 0) d.buttons[c.rawButton] = 1;
        d.hats[0] = static_cast<unsigned char>(c.hatMask);
        devices.devices[0] = d;
        EXPECT_EQ(Read(devices, 0).Pressed(), c.want)
            << name << ": raw " << c.rawButton << " hat " << c.hatMask;
    }
}

TEST(JoystickLayout, LayoutAButtonsAndDpadInFrameworkOrder) {
    ExpectButtons(Device(10, 1, 5),
                  {{0, 0, {0}},
                   {1, 0, {1}},
                   {2, 0, {2}},
                   {3, 0, {3}},
                   {4, 0, {4}},
                   {5, 0, {5}},
                   {6, 0, {6}},
                   {7, 0, {7}},
                   {8, 0, {12}},
                   {9, 0, {13}},
                   {-1, 8, {8}},
                   {-1, 1, {9}},
                   {-1, 2, {10}},
                   {-1, 4, {11}},
                   {-1, 1 | 8, {8, 9}}},
                  "layout A");
}

TEST(JoystickLayout, LayoutBButtonsAndDpadInFrameworkOrder) {
    ExpectButtons(Device(12, 1, 6),
                  {{0, 0, {2}},
                   {1, 0, {0}},
                   {2, 0, {1}},
                   {3, 0, {3}},
                   {4, 0, {4}},
                   {5, 0, {5}},
                   {6, 0, {}},
                   {7, 0, {}},
                   {8, 0, {6}},
                   {9, 0, {7}},
                   {10, 0, {12}},
                   {11, 0, {13}},
                   {-1, 8, {8}},
                   {-1, 1, {9}},
                   {-1, 2, {10}},
                   {-1, 4, {11}}},
                  "layout B");
}

TEST(JoystickLayout, TwoButtonDeviceHasNoPadLeftOrUpAndCopiesItsButtonsToPadRightAndDown) {
    FakeDevices devices;
    devices.devices[0] = Device(2, 0, 2);
    devices.devices[0].buttons = {1, 1};
    // Layout B: raw 1 -> 0, raw 0 -> 2; n - 2 and n - 1 are raw 0 and 1; n - 4 and n - 3 do not exist.
    EXPECT_EQ(Read(devices, 0).Pressed(), (std::vector<int>{0, 2, 10, 11}));
}

TEST(JoystickLayout, ButtonsPastTheFourteenAreClearedEveryPoll) {
    FakeDevices devices;
    devices.devices[0] = Device(20, 0, 2);
    devices.devices[0].buttons[15] = 1;
    Joy joy;
    for (int b = 0; b < 32; ++b) joy.buttons[b] = true;
    VxApplyJoystickLayout(VxReadRawJoystick(devices, 0), joy.x, joy.y, joy.z, joy.buttons);
    EXPECT_EQ(joy.Pressed(), std::vector<int>{}) << "raw 15 is no framework button; 14..31 stay released";
}

TEST(JoystickLayout, DpadOfADeviceWithMoreThan32ButtonsCountsAsReleased) {
    FakeDevices devices;
    devices.devices[0] = Device(40, 1, 2);
    devices.devices[0].hats[0] = 1 | 2 | 4 | 8;
    EXPECT_EQ(Read(devices, 0).Pressed(), std::vector<int>{});
}

// [SECTION] Axes

TEST(JoystickLayout, AxesOfBothLayoutsWithStickUpReadingPositive) {
    struct Case {
        int buttons;
        std::vector<float> axes;  // as the driver reports them: a stick pushed up is negative
        float want[6];            // joyx[0], joyy[0], joyz[0], joyx[1], joyy[1], joyz[1]
    };
    const Case kCases[] = {
        {10, {0.1f, -0.2f, 0.3f, -0.4f, 0.5f}, {0.1f, 0.2f, 0.3f, 0.5f, -0.4f, -0.3f}},       // A
        {12, {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.0f, 0.3f, -0.4f, 0.0f}},  // B
        {12, {0.7f}, {0.7f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},                                   // missing axes
        {12, {0, 0, 0, 0, 0, 0, 0.9f, 0.9f}, {0, 0, 0, 0, 0, 0}},  // 7th, 8th unused
    };
    for (const Case& c : kCases) {
        FakeDevices devices;
        FakeDevice d = Device(c.buttons, 1, 0);
        d.axes = c.axes;
        devices.devices[0] = d;
        const Joy joy = Read(devices, 0);
        const float got[6] = {joy.x[0], joy.y[0], joy.z[0], joy.x[1], joy.y[1], joy.z[1]};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.buttons << " buttons, value " << i;
    }
}

TEST(JoystickLayout, LayoutBTriggersAreRawButtonsSixAndSeven) {
    FakeDevices devices;
    devices.devices[0] = Device(12, 1, 6);
    devices.devices[0].buttons[6] = 1;
    Joy joy = Read(devices, 0);
    EXPECT_EQ(joy.z[0], 1.0f);
    EXPECT_EQ(joy.z[1], 0.0f);
    devices.devices[0].buttons[7] = 1;
    joy = Read(devices, 0);
    EXPECT_EQ(joy.z[1], 1.0f);
}

// [SECTION] Pads in the mapping database

TEST(JoystickDatabase, KnownPadGetsLayoutAWhateverItsDriverReports) {
    // 15 buttons and 6 axes from the driver would be layout B with buttons in the driver's order.
    FakeDevice d = Device(11, 1, 6);
    d.inDatabase = true;
    enum { kA, kB, kX, kY, kLB, kRB, kBack, kStart, kGuide, kLS, kRS, kUp, kRight, kDown, kLeft };
    struct Case {
        int padButton;
        std::vector<int> want;
    };
    const Case kCases[] = {
        {kA, {0}},      {kB, {1}},     {kX, {2}},     {kY, {3}},    {kLB, {4}},
        {kRB, {5}},     {kBack, {6}},  {kStart, {7}}, {kLeft, {8}}, {kUp, {9}},
        {kRight, {10}}, {kDown, {11}}, {kLS, {12}},   {kRS, {13}},  {kGuide, {}},
    };
    for (const Case& c : kCases) {
        FakeDevices devices;
        devices.devices[3] = d;
        devices.devices[3].buttons[0] = 1;  // the driver's own data must not leak through
        devices.devices[3].pad.buttons[c.padButton] = true;
        EXPECT_EQ(Read(devices, 3).Pressed(), c.want) << "database button " << c.padButton;
    }
}

TEST(JoystickDatabase, SticksUpPositiveAndTriggersShareTheZAxes) {
    FakeDevices devices;
    FakeDevice d = Device(11, 1, 6);
    d.inDatabase = true;
    // Left X, left Y (up), right X, right Y (down), left trigger fully pressed, right trigger released.
    const float padAxes[6] = {0.25f, -1.0f, 0.75f, 0.5f, 1.0f, -1.0f};
    std::copy(padAxes, padAxes + 6, d.pad.axes);
    devices.devices[0] = d;
    Joy joy = Read(devices, 0);
    EXPECT_FLOAT_EQ(joy.x[0], 0.25f);
    EXPECT_FLOAT_EQ(joy.y[0], 1.0f) << "left stick up reads positive";
    EXPECT_FLOAT_EQ(joy.z[0], 1.0f) << "left trigger";
    EXPECT_FLOAT_EQ(joy.x[1], 0.75f);
    EXPECT_FLOAT_EQ(joy.y[1], 0.5f);
    EXPECT_FLOAT_EQ(joy.z[1], -1.0f);

    // Right trigger alone pulls the shared axis the other way; both cancel out.
    devices.devices[0].pad.axes[4] = -1.0f;
    devices.devices[0].pad.axes[5] = 1.0f;
    joy = Read(devices, 0);
    EXPECT_FLOAT_EQ(joy.z[0], -1.0f);
    EXPECT_FLOAT_EQ(joy.z[1], 1.0f);
    devices.devices[0].pad.axes[4] = 1.0f;
    joy = Read(devices, 0);
    EXPECT_FLOAT_EQ(joy.z[0], 0.0f);
}

}  // namespace
