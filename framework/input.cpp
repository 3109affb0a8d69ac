// framework/input.cpp: the input state: key-down flags and hit counts for keys, mouse buttons and joystick
// buttons, the typed-character queue, the mouse position and the joystick units.
// Not here: translating the window's events (host/glfw_game.cpp) or reading pads (host/joystick.cpp).
// Invariant: hits and characters live from one update's end to the next one's end, so whatever arrives
// between two updates is seen by the second.
#include "framework/input.h"

#include "host/vx_game.h"

namespace {

constexpr int kSticks = 2;
constexpr int kJoystickButtons = 32;
// Joystick unit u's button b has key code kFirstJoystickKey + kJoystickButtons * u + b.
constexpr int kFirstJoystickKey = 256;
static_assert(kFirstJoystickKey + kJoystickButtons * c_InputDevice::kJoystickUnits <=
                  c_InputDevice::kKeyCodes,
              "every joystick button has a key code");

bool IsKeyCode(int key) {
    return key > 0 && key < c_InputDevice::kKeyCodes;
}

}  // namespace

c_InputDevice* vx_input_device = nullptr;

// [SECTION] Joystick units

c_JoyState* c_JoyState::m_new() {
    gc_assign(m_joyx, Array<float>(kSticks));
    gc_assign(m_joyy, Array<float>(kSticks));
    gc_assign(m_joyz, Array<float>(kSticks));
    gc_assign(m_buttons, Array<bool>(kJoystickButtons));
    return this;
}

void c_JoyState::mark() {
    gc_enqueue(m_joyx.rep);
    gc_enqueue(m_joyy.rep);
    gc_enqueue(m_joyz.rep);
    gc_enqueue(m_buttons.rep);
}

// [SECTION] The input device

c_InputDevice* c_InputDevice::m_new() {
    gc_assign(m_joyStates, Array<c_JoyState*>(kJoystickUnits));
    for (int unit = 0; unit < kJoystickUnits; ++unit) gc_assign(m_joyStates[unit], (new c_JoyState)->m_new());
    gc_assign(m_keyDown, Array<bool>(kKeyCodes));
    gc_assign(m_keyHitQueue, Array<int>(kMaxHitsPerUpdate));
    gc_assign(m_keyHit, Array<int>(kKeyCodes));
    gc_assign(m_charQueue, Array<int>(kMaxCharsPerUpdate));
    return this;
}

void c_InputDevice::mark() {
    gc_enqueue(m_joyStates.rep);
    gc_enqueue(m_keyDown.rep);
    gc_enqueue(m_keyHitQueue.rep);
    gc_enqueue(m_keyHit.rep);
    gc_enqueue(m_charQueue.rep);
}

int c_InputDevice::p_PutKeyHit(int key) {
    if (m_keyHitPut == m_keyHitQueue.Length()) return 0;
    m_keyHit[key] += 1;
    m_keyHitQueue[m_keyHitPut++] = key;
    return 0;
}

int c_InputDevice::p_KeyEvent(int event, int data) {
    // The key arrays are not range-checked: a code outside them is dropped rather than written past them.
    if (event != VxEvent::KeyChar && !IsKeyCode(data)) return 0;
    switch (event) {
        case VxEvent::KeyDown:
            // Only the press counts: a key held down with key repeat gets no further hits.
            if (!m_keyDown[data]) {
                m_keyDown[data] = true;
                p_PutKeyHit(data);
            }
            break;
        case VxEvent::KeyUp:
            m_keyDown[data] = false;
            break;
        case VxEvent::KeyChar:
            if (m_charPut < m_charQueue.Length()) m_charQueue[m_charPut++] = data;
            break;
    }
    return 0;
}

int c_InputDevice::p_MouseEvent(int event, int data, float x, float y) {
    // Mouse buttons 0, 1, 2 are key codes 1, 2, 3.
    switch (event) {
        case VxEvent::MouseDown:
            p_KeyEvent(VxEvent::KeyDown, data + 1);
            m_mouseX = x;
            m_mouseY = y;
            break;
        case VxEvent::MouseUp:
            p_KeyEvent(VxEvent::KeyUp, data + 1);
            break;
        case VxEvent::MouseMove:
            m_mouseX = x;
            m_mouseY = y;
            break;
    }
    return 0;
}

// A unit whose pad is gone reads as released from that update on: buttons up, sticks and triggers centred.
// Without this, whatever was held at the moment of unplugging would stay held for ever.
void c_JoyState::p_Release() {
    for (int i = 0; i < kSticks; ++i) m_joyx[i] = m_joyy[i] = m_joyz[i] = 0.0f;
    for (int button = 0; button < kJoystickButtons; ++button) m_buttons[button] = false;
}

// Every unit is polled each update, so a gap (pad 0 missing) hides none of the pads after it.
int c_InputDevice::p_BeginUpdate() {
    for (int unit = 0; unit < kJoystickUnits; ++unit) {
        c_JoyState* joy = m_joyStates[unit];
        if (!VxGame::_game->PollJoystick(unit, joy->m_joyx, joy->m_joyy, joy->m_joyz, joy->m_buttons)) {
            joy->p_Release();
        }
        for (int button = 0; button < kJoystickButtons; ++button) {
            const int key = kFirstJoystickKey + kJoystickButtons * unit + button;
            if (!joy->m_buttons[button]) {
                m_keyDown[key] = false;
            } else if (!m_keyDown[key]) {
                m_keyDown[key] = true;
                p_PutKeyHit(key);
            }
        }
    }
    return 0;
}

int c_InputDevice::p_EndUpdate() {
    for (int i = 0; i < m_keyHitPut; ++i) m_keyHit[m_keyHitQueue[i]] = 0;
    m_keyHitPut = 0;
    m_charGet = 0;
    m_charPut = 0;
    return 0;
}

bool c_InputDevice::p_KeyDown(int key) {
    return IsKeyCode(key) && m_keyDown[key];
}

int c_InputDevice::p_KeyHit(int key) {
    return IsKeyCode(key) ? m_keyHit[key] : 0;
}

int c_InputDevice::p_GetChar() {
    return m_charGet < m_charPut ? m_charQueue[m_charGet++] : 0;
}

float c_InputDevice::p_MouseX() {
    return m_mouseX;
}

float c_InputDevice::p_MouseY() {
    return m_mouseY;
}

float c_InputDevice::p_JoyX(int index, int unit) {
    return m_joyStates[unit]->m_joyx[index];
}

float c_InputDevice::p_JoyY(int index, int unit) {
    return m_joyStates[unit]->m_joyy[index];
}

float c_InputDevice::p_AccelX() {
    return m_accelX;
}

float c_InputDevice::p_AccelY() {
    return m_accelY;
}

// [SECTION] Module functions

int vx_input_SetInputDevice(c_InputDevice* device) {
    gc_assign(vx_input_device, device);
    return 0;
}

bool vx_input_KeyDown(int key) {
    return vx_input_device->p_KeyDown(key);
}

int vx_input_KeyHit(int key) {
    return vx_input_device->p_KeyHit(key);
}

int vx_input_GetChar() {
    return vx_input_device->p_GetChar();
}

float vx_input_JoyX(int index, int unit) {
    return vx_input_device->p_JoyX(index, unit);
}

float vx_input_JoyY(int index, int unit) {
    return vx_input_device->p_JoyY(index, unit);
}

void vx_input_Init() {
    vx_input_device = nullptr;
}

void vx_input_MarkRoots() {
    gc_enqueue(vx_input_device);
}
