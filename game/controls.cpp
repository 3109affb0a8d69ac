// game/controls.cpp: the player's logical keys (keyboard, four pads with their left sticks, and the arcade
// cabinet whose buttons arrive as typed letters), the smoothed movement vector and the on-screen button
// helpers, which only draw: the pointer never acts on a screen.
// Writes: m_ICadeKeys, m_LastChar, m_MoveX/m_MoveY, m_KeyVX/m_KeyVY, vx_Quillfen_iCadeControls.
// Not here: the input state itself (framework/input.cpp) and the key latch (game/frame_flow.cpp).
//
// [SECTION] Key rows
// [SECTION] Logical keys
// [SECTION] Sticks and the movement vector
// [SECTION] Arcade cabinet
// [SECTION] On-screen buttons
#include <algorithm>
#include <cmath>

#include "framework/input.h"
#include "game/app.h"

namespace {

// [SECTION] Key rows

constexpr int kEnd = -1;  // ends the code lists of a row (0 is a valid pad button and element)
constexpr int kKeyPause = 98;

// Joystick button b of pad p has the key code kFirstPadKey + kPadKeyStride * p + b.
constexpr int kFirstPadKey = 256;
constexpr int kPadKeyStride = 32;
constexpr int kLastKeyCode = 511;

constexpr float kStickThreshold = 0.4f;

enum class Stick { kNone, kUp, kLeft, kRight, kDown };

// One logical key: the keyboard codes, pad buttons, stick direction and cabinet elements that hold it,
// tested in this order. A keyboard-only reading (player -1) sees only the keyboard codes and elements.
struct KeyRow {
    int id;
    int keyboard[5];
    int padButtons[4];
    Stick stick;  // counts only for a player's pad and with the analogue flag
    int elements[3];
    bool playersOnly;  // never held for a keyboard-only reading
    bool rawElement;   // a keyboard-only reading returns the element's value rather than 1
};

constexpr KeyRow kNormalRows[] = {
    {kKeyUp, {38, 87, kEnd}, {9, kEnd}, Stick::kUp, {0, kEnd}, false, false},
    {kKeyLeft, {37, 65, kEnd}, {8, kEnd}, Stick::kLeft, {3, kEnd}, false, false},
    {kKeyRight, {39, 68, kEnd}, {10, kEnd}, Stick::kRight, {5, kEnd}, false, false},
    {kKeyDown, {40, 83, kEnd}, {11, kEnd}, Stick::kDown, {8, kEnd}, false, false},
    {kKeyFire1, {90, 74, 32, 13, kEnd}, {0, kEnd}, Stick::kNone, {10, kEnd}, false, false},
    {kKeyFire2, {88, 75, 17, kEnd}, {1, kEnd}, Stick::kNone, {11, kEnd}, false, false},
    {kKeyFire3, {67, 76, 16, kEnd}, {2, kEnd}, Stick::kNone, {12, kEnd}, false, false},
    {kKeyFire4, {86, 73, kEnd}, {3, kEnd}, Stick::kNone, {13, kEnd}, false, false},
    {kKeyFire5, {66, 85, kEnd}, {4, kEnd}, Stick::kNone, {14, kEnd}, false, false},
    {kKeyFire6, {78, 79, kEnd}, {5, kEnd}, Stick::kNone, {15, kEnd}, false, false},
    {kKeyPause, {27, 192, 46, 8, kEnd}, {6, 7, 14, kEnd}, Stick::kNone, {16, 17, kEnd}, true, false},
    {kKeyBack, {27, 192, 46, 8, kEnd}, {6, 7, 14, kEnd}, Stick::kNone, {16, 17, kEnd}, false, false},
};

// Arcade-cabinet mode: the letter keys carry the cabinet's protocol, so only keys that are no letters
// remain; the pause key has no row and is never held.
constexpr KeyRow kCabinetRows[] = {
    {kKeyUp, {38, kEnd}, {9, kEnd}, Stick::kNone, {0, kEnd}, false, false},
    {kKeyLeft, {37, kEnd}, {8, kEnd}, Stick::kNone, {3, kEnd}, false, false},
    {kKeyRight, {39, kEnd}, {10, kEnd}, Stick::kNone, {5, kEnd}, false, false},
    {kKeyDown, {40, kEnd}, {11, kEnd}, Stick::kNone, {8, kEnd}, false, false},
    {kKeyFire1, {32, 13, kEnd}, {0, kEnd}, Stick::kNone, {10, kEnd}, false, false},
    {kKeyFire2, {17, kEnd}, {1, kEnd}, Stick::kNone, {11, kEnd}, false, false},
    {kKeyFire3, {16, kEnd}, {2, kEnd}, Stick::kNone, {12, kEnd}, false, false},
    {kKeyFire4, {kEnd}, {3, kEnd}, Stick::kNone, {13, kEnd}, false, true},
    {kKeyFire5, {kEnd}, {4, kEnd}, Stick::kNone, {14, kEnd}, false, true},
    {kKeyFire6, {kEnd}, {5, kEnd}, Stick::kNone, {15, kEnd}, false, true},
    {kKeyBack, {27, 46, 8, kEnd}, {7, 6, 14, kEnd}, Stick::kNone, {16, 17, kEnd}, false, false},
};

template <int N>
const KeyRow* FindRow(const KeyRow (&rows)[N], int key) {
    for (const KeyRow& row : rows) {
        if (row.id == key) return &row;
    }
    return nullptr;
}

bool AnyKeyboardKeyDown(const KeyRow& row) {
    for (const int* code = row.keyboard; *code != kEnd; ++code) {
        if (vx_input_KeyDown(*code)) return true;
    }
    return false;
}

bool AnyPadButtonDown(const KeyRow& row, int player) {
    for (const int* button = row.padButtons; *button != kEnd; ++button) {
        const int code = kFirstPadKey + kPadKeyStride * player + *button;
        if (code >= 1 && code <= kLastKeyCode && vx_input_KeyDown(code)) return true;
    }
    return false;
}

bool StickPushed(c_MyApp* app, Stick stick, int player) {
    switch (stick) {
        case Stick::kUp:
            return app->p_StickY(0, player) < -kStickThreshold;
        case Stick::kLeft:
            return app->p_StickX(0, player) < -kStickThreshold;
        case Stick::kRight:
            return app->p_StickX(0, player) > kStickThreshold;
        case Stick::kDown:
            return app->p_StickY(0, player) > kStickThreshold;
        case Stick::kNone:
            break;
    }
    return false;
}

// The first non-zero cabinet element of the row, or 0.
int HeldElement(c_MyApp* app, const KeyRow& row) {
    for (const int* element = row.elements; *element != kEnd; ++element) {
        if (app->m_ICadeKeys[*element] != 0) return app->m_ICadeKeys[*element];
    }
    return 0;
}

bool ValidPad(int player) {
    return player >= 0 && player < kPlayers;
}

// Sticks 0 and 1 of a pad; anything else reads as a centred stick.
bool ValidStick(int axis, int player) {
    return axis >= 0 && axis <= 1 && ValidPad(player);
}

}  // namespace

// [SECTION] Logical keys

int c_MyApp::p_PlayKey(int key, int analogue, int player) {
    // Pads 4 and above do not exist: their codes would read other pads' buttons and past the sticks.
    const bool keyboardOnly = player == -1;
    if (!keyboardOnly && !ValidPad(player)) return 0;
    const KeyRow* row =
        vx_Quillfen_iCadeControls == 1 ? FindRow(kCabinetRows, key) : FindRow(kNormalRows, key);
    if (!row || (keyboardOnly && row->playersOnly)) return 0;

    if (AnyKeyboardKeyDown(*row)) return 1;
    if (!keyboardOnly) {
        if (AnyPadButtonDown(*row, player)) return 1;
        if (analogue == 1 && StickPushed(this, row->stick, player)) return 1;
    }
    const int element = HeldElement(this, *row);
    if (element == 0) return 0;
    return keyboardOnly && row->rawElement ? element : 1;
}

int c_MyApp::p_PlayKeyAll(int key, int analogue) {
    int sum = 0;
    for (int player = 0; player < kPlayers; ++player) sum += p_PlayKey(key, analogue, player);
    return sum;
}

// [SECTION] Sticks and the movement vector

float c_MyApp::p_StickX(int axis, int player) {
    if (!ValidStick(axis, player)) return 0.0f;
    return vx_input_JoyX(axis, player);
}

float c_MyApp::p_StickY(int axis, int player) {
    if (!ValidStick(axis, player)) return 0.0f;
    const float y = vx_input_JoyY(axis, player);
    return m_Settings[kSettingStickFlip0 + axis] != 0 ? y : -y;
}

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kKeyRampUp = 0.15f;
constexpr float kKeyRampDown = 0.2f;

// Debug marker of the movement vector, in the lower right corner.
constexpr float kMarkerInset = 64.0f;
constexpr float kMarkerReach = 52.0f;
constexpr float kMarkerHubRadius = 12.0f;
constexpr float kMarkerDotRadius = 8.0f;
constexpr float kMarkerMinMove = 0.05f;

// One axis of the keyboard: the held key pushes the ramp by 0.15 per update; once released the ramp
// returns to 0 by 0.2 per update. `move` follows the ramp whenever it changes.
void RampKey(bool held, float step, float& ramp, float& move) {
    if (held) {
        ramp += step;
        move = ramp;
    } else if (step < 0.0f ? ramp < 0.0f : ramp > 0.0f) {
        ramp = step < 0.0f ? std::min(0.0f, ramp + kKeyRampDown) : std::max(0.0f, ramp - kKeyRampDown);
        move = ramp;
    }
}

float ClampUnit(float v) {
    return std::max(-1.0f, std::min(1.0f, v));
}

}  // namespace

int c_MyApp::p_AnalogueControl() {
    m_MoveX = 0.0f;
    m_MoveY = 0.0f;
    const float x = p_StickX(0, 0);
    const float y = p_StickY(0, 0);
    if (std::fabs(x) > kStickDeadZone || std::fabs(y) > kStickDeadZone) {
        m_MoveX = x;
        m_MoveY = y;
    }

    RampKey(p_PlayKey(kKeyUp, 0, 0) != 0, -kKeyRampUp, m_KeyVY, m_MoveY);
    RampKey(p_PlayKey(kKeyDown, 0, 0) != 0, kKeyRampUp, m_KeyVY, m_MoveY);
    RampKey(p_PlayKey(kKeyLeft, 0, 0) != 0, -kKeyRampUp, m_KeyVX, m_MoveX);
    RampKey(p_PlayKey(kKeyRight, 0, 0) != 0, kKeyRampUp, m_KeyVX, m_MoveX);

    m_MoveX = ClampUnit(m_MoveX);
    m_MoveY = ClampUnit(m_MoveY);
    m_KeyVX = ClampUnit(m_KeyVX);
    m_KeyVY = ClampUnit(m_KeyVY);

    if (vx_Quillfen_DebugMode == 1 &&
        (std::fabs(m_MoveX) > kMarkerMinMove || std::fabs(m_MoveY) > kMarkerMinMove)) {
        const float cx = vx_Quillfen_jscrw - kMarkerInset;
        const float cy = vx_Quillfen_jscrh - kMarkerInset;
        p_SetCol(0.0f, 180.0f, 250.0f, 0.5f);
        p_Oval(cx, cy, kMarkerHubRadius, kMarkerHubRadius);
        p_Oval(cx + kMarkerReach * m_MoveX, cy + kMarkerReach * m_MoveY, kMarkerDotRadius, kMarkerDotRadius);
    }
    p_ResetDraw();
    return 0;
}

// [SECTION] Arcade cabinet

namespace {

// The cabinet reports each button as a letter when pressed and another when released.
struct CabinetLetters {
    char press;
    char release;
    int element;
};
constexpr CabinetLetters kCabinetLetters[] = {
    {'W', 'E', kKeyUp},    {'X', 'Z', kKeyDown},  {'A', 'Q', kKeyLeft},  {'D', 'C', kKeyRight},
    {'H', 'R', kKeyFire1}, {'J', 'N', kKeyFire2}, {'K', 'P', kKeyFire3}, {'Y', 'T', kKeyFire4},
    {'U', 'F', kKeyFire5}, {'I', 'M', kKeyFire6}, {'O', 'G', 16},        {'L', 'V', 17},
};
static_assert(sizeof kCabinetLetters / sizeof kCabinetLetters[0] == 12, "twelve cabinet buttons");

constexpr int kCabinetHeld = 2;
constexpr int kLastCabinetElement = 18;

int UpperAscii(int c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

void ApplyCabinetLetter(c_MyApp* app, int c) {
    const int letter = UpperAscii(c);
    for (const CabinetLetters& button : kCabinetLetters) {
        if (letter == button.press) app->m_ICadeKeys[button.element] = kCabinetHeld;
        if (letter == button.release) app->m_ICadeKeys[button.element] = 0;
    }
}

}  // namespace

int c_MyApp::p_iCade(int on) {
    if (on == 1) {
        if (vx_app__game) vx_app__game->SetKeyboardEnabled(true);
        vx_Quillfen_iCadeControls = 1;
        // Letters typed before the switch are not cabinet buttons.
        do {
            m_LastChar = vx_input_GetChar();
        } while (m_LastChar != 0);
    } else if (on == 0) {
        if (vx_app__game) vx_app__game->SetKeyboardEnabled(false);
        vx_Quillfen_iCadeControls = 0;
        for (int i = 0; i <= kLastCabinetElement; ++i) m_ICadeKeys[i] = 0;
    }
    return 0;
}

int c_MyApp::p_DecodeICade() {
    // The queue hands out 0 when it runs empty; a 0 typed into it ends this update's decoding as well.
    for (m_LastChar = vx_input_GetChar(); m_LastChar != 0; m_LastChar = vx_input_GetChar()) {
        if (m_LastChar > 0) ApplyCabinetLetter(this, m_LastChar);
    }
    return 0;
}

// [SECTION] On-screen buttons
// The pointer never acts on a screen: these record their picture and always report "not pressed".

namespace {
constexpr int kIconSlot = 97;
}  // namespace

int c_MyApp::p_Button(int slot, float x, float y, int frame) {
    p_DrawImg(slot, x, y, static_cast<float>(frame));
    return 0;
}

int c_MyApp::p_Button2(float x, float y, int frame) {
    return p_Button(kIconSlot, x, y, frame);
}

int c_MyApp::p_Button0(int slot, float x, float y, int frame) {
    return p_Button(slot, x, y, frame);
}

int c_MyApp::p_Touch(float x, float y, float w, float h) {
    p_Rect(x, y, w, h);
    return 0;
}

// The fixed touch area is the whole virtual screen ("touch anywhere").
int c_MyApp::p_Touch2() {
    return p_Touch(0.0f, 0.0f, vx_Quillfen_jscrw, vx_Quillfen_jscrh);
}

int c_MyApp::p_MouseIn(float, float, float, float) {
    return 0;
}

int c_MyApp::p_MouseIn_Centered(float, float, float, float) {
    return 0;
}

int c_MyApp::p_MouseIn_Radius(float, float, float, float) {
    return 0;
}
