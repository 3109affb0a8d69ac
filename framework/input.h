// framework/input.h: the input state the game reads during an update: held keys, hits since the last
// update, typed characters, the mouse, the accelerometer and four joysticks. Mouse and joystick buttons
// are folded into the key codes (1..3 mouse, 256 + 32 x unit + button joysticks), so one array of held
// flags and one of hit counts serve them all.
// Events arrive through the framework delegate (framework/app.cpp); joysticks are polled from the host.
#pragma once

#include "runtime/array.h"
#include "runtime/object.h"

// One joystick unit: two sticks (x, y and the trigger in z) and 32 buttons, as the host's PollJoystick
// fills them.
class c_JoyState : public Object {
  public:
    c_JoyState* m_new();
    void mark() override;
    // Buttons up, sticks and triggers at 0: the state of a unit with no pad behind it.
    void p_Release();

    Array<float> m_joyx;
    Array<float> m_joyy;
    Array<float> m_joyz;
    Array<bool> m_buttons;
};

class c_InputDevice : public Object {
  public:
    static constexpr int kKeyCodes = 512;
    static constexpr int kMaxHitsPerUpdate = 33;
    static constexpr int kMaxCharsPerUpdate = 32;
    static constexpr int kJoystickUnits = 4;

    // Creates the four joystick units and every array at full size.
    c_InputDevice* m_new();
    void mark() override;

    // --- Events from the delegate, between updates ---
    int p_KeyEvent(int event, int data);
    int p_MouseEvent(int event, int data, float x, float y);
    // Counts one hit of `key`, unless this update already holds as many distinct hits as the queue takes.
    int p_PutKeyHit(int key);

    // --- The update bracket ---
    // Polls all four joysticks; a unit with no device reads as released.
    int p_BeginUpdate();
    // Forgets this update's hits and characters; held keys stay held.
    int p_EndUpdate();

    // --- Queries: key codes outside 1..511 are never down and never hit ---
    bool p_KeyDown(int key);
    int p_KeyHit(int key);
    // The next character typed since the last update, or 0 when all have been read.
    int p_GetChar();
    float p_MouseX();
    float p_MouseY();
    // Stick `index` (0 or 1) of joystick `unit` (0..3); neither is range-checked.
    float p_JoyX(int index, int unit);
    float p_JoyY(int index, int unit);
    float p_AccelX();
    float p_AccelY();

    Array<c_JoyState*> m_joyStates;
    Array<bool> m_keyDown;
    int m_keyHitPut = 0;
    Array<int> m_keyHitQueue;
    Array<int> m_keyHit;
    int m_charGet = 0;
    int m_charPut = 0;
    Array<int> m_charQueue;
    float m_mouseX = 0.0f;
    float m_mouseY = 0.0f;
    // The desktop has no accelerometer: these stay 0.
    float m_accelX = 0.0f;
    float m_accelY = 0.0f;
    float m_accelZ = 0.0f;
};

// The input module's device, created when the game starts (framework/app.cpp); a root of the collector.
extern c_InputDevice* vx_input_device;

int vx_input_SetInputDevice(c_InputDevice* device);
// The device's queries, for code that reads input during an update.
bool vx_input_KeyDown(int key);
int vx_input_KeyHit(int key);
int vx_input_GetChar();
float vx_input_JoyX(int index, int unit);
float vx_input_JoyY(int index, int unit);

// Module start-up (from vxInit) and the module's collector roots.
void vx_input_Init();
void vx_input_MarkRoots();
