// tests/framework/input_test.cpp: the input state must count hits once per press (never per repeat), keep
// them exactly one update, respect its 33-hit and 32-character limits, fold mouse and joystick buttons into
// key codes, and poll all four joysticks, a missing one reading as released.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/input.h"
#include "host/vx_game.h"

namespace {

// Short aliases for the event kinds, so the event tables below stay one pair per event.
constexpr int kDown = VxEvent::KeyDown, kUp = VxEvent::KeyUp, kChar = VxEvent::KeyChar;

// A host whose joysticks are scripted: units in `present` are there with the given buttons held; a missing
// one leaves the arrays as they are, as a host may.
struct JoystickHost : VxGame {
    // Appends every polled port, present or not. A present unit copies all 32 buttons and sets
    // stick values that depend on the port, so port 1 gives joyx[1] = 1.5.
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float>,
                      Array<bool> buttons) override {
        polled.push_back(port);
        // Returns false before writing, so stale values from the last poll stay in the arrays. The
        // device must clear them itself for a missing unit to read as released.
        if (!present[port]) return false;
        for (int b = 0; b < 32; ++b) buttons[b] = held[port][b];
        joyx[1] = 0.5f + port;
        joyy[0] = -0.25f;
        return true;
    }
    bool present[4] = {};
    bool held[4][32] = {};
    std::vector<int> polled;
};

class InputState : public ::testing::Test {
  protected:
    void Events(const std::vector<std::pair<int, int>>& events) {
        for (const auto& [event, data] : events) input->p_KeyEvent(event, data);
    }
    JoystickHost host;
    // host is declared first, so it is built before the device. The polled list shows that
    // BeginUpdate reaches this host.
    c_InputDevice* input = (new c_InputDevice)->m_new();
};

TEST_F(InputState, HitsCountPressesBetweenUpdatesAndLastOneUpdate) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> events;
        int wantHits;
        bool wantDown;
    };
    const Case kCases[] = {
        {"press and release", {{kDown, 65}, {kUp, 65}}, 1, false},
        {"pressed twice", {{kDown, 65}, {kUp, 65}, {kDown, 65}}, 2, true},
        {"held with key repeat", {{kDown, 65}, {kDown, 65}, {kDown, 65}}, 1, true},
        {"release of a key never pressed", {{kUp, 65}}, 0, false},
        {"other keys only", {{kDown, 66}, {kDown, 432}}, 0, false},
    };
    for (const Case& c : kCases) {
        // Each case gets its own device, so hits and held keys from earlier cases don't leak in.
        c_InputDevice* fresh = (new c_InputDevice)->m_new();
        for (const auto& [event, data] : c.events) fresh->p_KeyEvent(event, data);
        // Hits are read between BeginUpdate and EndUpdate. EndUpdate clears hits but leaves held
        // keys down.
        fresh->p_BeginUpdate();
        EXPECT_EQ(fresh->p_KeyHit(65), c.wantHits) << c.name;
        EXPECT_EQ(fresh->p_KeyDown(65), c.wantDown) << c.name;
        fresh->p_EndUpdate();
        EXPECT_EQ(fresh->p_KeyHit(65), 0) << c.name << ": hits end with the update";
        EXPECT_EQ(fresh->p_KeyDown(65), c.wantDown) << c.name << ": held keys stay held";
    }
}

// Keys 1 to 34 go down in one update. The first 33 each record a hit, the 34th hit is dropped, but
// key 34 still counts as down.
TEST_F(InputState, HitsPastThe33rdInOneUpdateAreLostButKeysStillGoDown) {
    for (int key = 1; key <= 34; ++key) input->p_KeyEvent(kDown, key);
    EXPECT_EQ(input->p_KeyHit(33), 1);
    EXPECT_EQ(input->p_KeyHit(34), 0);
    EXPECT_TRUE(input->p_KeyDown(34));
    // With the hit queue full, releasing and pressing key 1 again adds nothing, so its count stays
    // at 1.
    input->p_KeyEvent(kUp, 1);
    input->p_KeyEvent(kDown, 1);
    EXPECT_EQ(input->p_KeyHit(1), 1) << "a full queue takes no repeat hit either";

    input->p_EndUpdate();
    for (int key = 1; key <= 34; ++key) EXPECT_EQ(input->p_KeyHit(key), 0) << key;
    input->p_KeyEvent(kDown, 100);
    EXPECT_EQ(input->p_KeyHit(100), 1) << "the queue is empty again after the update";
}

TEST_F(InputState, CharactersQueueUpTo32PerUpdate) {
    // Characters 'a' to 'a'+32 and then 65573 are sent, but only 'a' to 'a'+31 are queued. GetChar
    // returns 0 once the queue is empty.
    for (int c = 0; c < 33; ++c) input->p_KeyEvent(kChar, 'a' + c);
    input->p_KeyEvent(kChar, 65573);
    std::vector<int> got;
    while (const int c = input->p_GetChar()) got.push_back(c);
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got.front(), 'a');
    EXPECT_EQ(got.back(), 'a' + 31);
    EXPECT_EQ(input->p_GetChar(), 0);

    input->p_EndUpdate();
    EXPECT_EQ(input->p_GetChar(), 0) << "characters end with the update";
    input->p_KeyEvent(kChar, 13);
    EXPECT_EQ(input->p_GetChar(), 13);
}

TEST_F(InputState, MouseButtonsAreKeysOneToThree) {
    // Button 0 maps to key 1 and button 2 to key 3. Each press also moves the pointer, so after
    // both presses the pointer is at (7, 8).
    input->p_MouseEvent(VxEvent::MouseDown, 0, 5.0f, 6.0f);
    input->p_MouseEvent(VxEvent::MouseDown, 2, 7.0f, 8.0f);
    EXPECT_TRUE(input->p_KeyDown(1));
    EXPECT_FALSE(input->p_KeyDown(2));
    EXPECT_TRUE(input->p_KeyDown(3));
    EXPECT_EQ(input->p_KeyHit(1), 1);
    EXPECT_EQ(input->p_MouseX(), 7.0f);
    EXPECT_EQ(input->p_MouseY(), 8.0f);

    input->p_MouseEvent(VxEvent::MouseUp, 0, 50.0f, 60.0f);
    EXPECT_FALSE(input->p_KeyDown(1));
    EXPECT_EQ(input->p_MouseX(), 7.0f) << "a release does not move the pointer";
    // A move with button -1 sets the pointer even to a negative y. The accelerometer stays at 0.
    input->p_MouseEvent(VxEvent::MouseMove, -1, 9.5f, -1.0f);
    EXPECT_EQ(input->p_MouseX(), 9.5f);
    EXPECT_EQ(input->p_MouseY(), -1.0f);
    EXPECT_EQ(input->p_AccelX(), 0.0f);
}

TEST_F(InputState, CodesOutsideTheKeyRangeAreNeverDownOrHit) {
    // The mouse button is key-1, so it targets the same code as the key. Codes -1, 0, 512 and
    // 100000 fall outside 1..511 and register nothing.
    for (int key : {-1, 0, 512, 100000}) {
        input->p_KeyEvent(kDown, key);
        input->p_MouseEvent(VxEvent::MouseDown, key - 1, 0.0f, 0.0f);
        EXPECT_FALSE(input->p_KeyDown(key)) << key;
        EXPECT_EQ(input->p_KeyHit(key), 0) << key;
    }
    input->p_KeyEvent(kDown, 511);
    EXPECT_TRUE(input->p_KeyDown(511));
}

// [SECTION] Joysticks

TEST_F(InputState, NoJoystickPollsEveryUnitAndLeavesButtonsUp) {
    // One BeginUpdate polls ports 0 to 3 in order.
    input->p_BeginUpdate();
    EXPECT_EQ(host.polled, (std::vector<int>{0, 1, 2, 3}));
    // The joystick keys span 256 to 383, which is 4 units of 32 buttons.
    for (int key = 256; key < 384; ++key) ASSERT_FALSE(input->p_KeyDown(key)) << key;
}

TEST_F(InputState, JoystickButtonsAreKeysAndHitOncePerPress) {
    host.present[0] = host.present[1] = true;
    host.held[0][3] = true;
    host.held[1][31] = true;
    input->p_BeginUpdate();
    // The key code is 256 + 32*unit + button. Unit 0 button 3 is 259, and unit 1 button 31 is 319.
    EXPECT_TRUE(input->p_KeyDown(256 + 3));
    EXPECT_EQ(input->p_KeyHit(256 + 3), 1);
    EXPECT_TRUE(input->p_KeyDown(256 + 32 + 31));
    EXPECT_FALSE(input->p_KeyDown(256 + 32 + 3));
    EXPECT_EQ(input->p_JoyX(1, 1), 1.5f);
    EXPECT_EQ(input->p_JoyY(0, 0), -0.25f);
    input->p_EndUpdate();

    // Still held: no new hit. Released: up.
    host.held[1][31] = false;
    // The host still reports button 3 held, but a hit needs an up-to-down change, so only KeyDown
    // stays true.
    input->p_BeginUpdate();
    EXPECT_EQ(input->p_KeyHit(256 + 3), 0);
    EXPECT_TRUE(input->p_KeyDown(256 + 3));
    EXPECT_FALSE(input->p_KeyDown(256 + 32 + 31));
    input->p_EndUpdate();
}

TEST_F(InputState, AnUnpluggedUnitReadsReleasedAndHidesNoUnitAfterIt) {
    host.present[0] = host.present[2] = true;
    host.held[0][3] = host.held[2][5] = true;
    input->p_BeginUpdate();
    input->p_EndUpdate();

    // Unit 0 goes while its button and stick are held; unit 2, after the gap, is still read.
    host.present[0] = false;
    host.held[2][6] = true;
    input->p_BeginUpdate();
    EXPECT_FALSE(input->p_KeyDown(256 + 3));
    EXPECT_EQ(input->p_JoyY(0, 0), 0.0f);
    EXPECT_EQ(input->p_JoyX(1, 0), 0.0f);
    EXPECT_TRUE(input->p_KeyDown(256 + 64 + 5));
    // Button 6 on unit 2 (key 326) goes down for the first time, so it gets a hit even though unit
    // 0 vanished before it.
    EXPECT_EQ(input->p_KeyHit(256 + 64 + 6), 1);
    input->p_EndUpdate();

    // Plugged in again with the button still held: a new press at once.
    host.present[0] = true;
    input->p_BeginUpdate();
    EXPECT_TRUE(input->p_KeyDown(256 + 3));
    // The missing unit counted as released, so the still-held button reads as a fresh press.
    EXPECT_EQ(input->p_KeyHit(256 + 3), 1);
    EXPECT_EQ(input->p_JoyY(0, 0), -0.25f);
}

}  // namespace
