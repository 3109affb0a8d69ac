// host/key_translation.cpp: GLFW key -> framework key code, and framework key code -> the character code
// of keys that type nothing through the character callback. The only file that knows GLFW key numbers.
// The framework numbers keys by the Windows virtual-key values; the input state (framework/input.cpp)
// relies on every code here being 1..511.
#include <GLFW/glfw3.h>

#include "host/vx_game.h"

namespace {

struct KeyPair {
    int glfw;
    int code;
};

// Keys whose framework code differs from GLFW's number. Digits and letters keep theirs (below). Keys not
// listed (Alt, Super, Menu, the lock keys, Pause, Print Screen, F13 and up, keypad Enter and Equals, the two
// extra keys of non-US layouts) produce no key events; whatever they type still arrives as characters.
constexpr KeyPair kKeys[] = {
    {GLFW_KEY_SPACE, 32},
    {GLFW_KEY_APOSTROPHE, 222},
    {GLFW_KEY_COMMA, 188},
    {GLFW_KEY_MINUS, 189},
    {GLFW_KEY_PERIOD, 190},
    {GLFW_KEY_SLASH, 191},
    {GLFW_KEY_SEMICOLON, 186},
    {GLFW_KEY_EQUAL, 187},
    {GLFW_KEY_LEFT_BRACKET, 219},
    {GLFW_KEY_BACKSLASH, 220},
    {GLFW_KEY_RIGHT_BRACKET, 221},
    {GLFW_KEY_GRAVE_ACCENT, 192},
    {GLFW_KEY_ESCAPE, 27},
    {GLFW_KEY_F1, 112},
    {GLFW_KEY_F2, 113},
    {GLFW_KEY_F3, 114},
    {GLFW_KEY_F4, 115},
    {GLFW_KEY_F5, 116},
    {GLFW_KEY_F6, 117},
    {GLFW_KEY_F7, 118},
    {GLFW_KEY_F8, 119},
    {GLFW_KEY_F9, 120},
    {GLFW_KEY_F10, 121},
    {GLFW_KEY_F11, 122},
    {GLFW_KEY_F12, 123},
    {GLFW_KEY_UP, 38},
    {GLFW_KEY_DOWN, 40},
    {GLFW_KEY_LEFT, 37},
    {GLFW_KEY_RIGHT, 39},
    {GLFW_KEY_LEFT_SHIFT, 16},
    {GLFW_KEY_RIGHT_SHIFT, 16},
    {GLFW_KEY_LEFT_CONTROL, 17},
    {GLFW_KEY_RIGHT_CONTROL, 17},
    {GLFW_KEY_TAB, 9},
    {GLFW_KEY_ENTER, 13},
    {GLFW_KEY_BACKSPACE, 8},
    {GLFW_KEY_INSERT, 45},
    {GLFW_KEY_DELETE, 46},
    {GLFW_KEY_PAGE_UP, 33},
    {GLFW_KEY_PAGE_DOWN, 34},
    {GLFW_KEY_HOME, 36},
    {GLFW_KEY_END, 35},
    {GLFW_KEY_KP_0, 96},
    {GLFW_KEY_KP_1, 97},
    {GLFW_KEY_KP_2, 98},
    {GLFW_KEY_KP_3, 99},
    {GLFW_KEY_KP_4, 100},
    {GLFW_KEY_KP_5, 101},
    {GLFW_KEY_KP_6, 102},
    {GLFW_KEY_KP_7, 103},
    {GLFW_KEY_KP_8, 104},
    {GLFW_KEY_KP_9, 105},
    {GLFW_KEY_KP_DIVIDE, 111},
    {GLFW_KEY_KP_MULTIPLY, 106},
    {GLFW_KEY_KP_SUBTRACT, 109},
    {GLFW_KEY_KP_ADD, 107},
    {GLFW_KEY_KP_DECIMAL, 110},
};
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) == 57, "one entry per translated key");

bool KeepsItsNumber(int glfwKey) {
    return (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) ||
           (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z);
}

struct CharPair {
    int code;
    int character;
};

// Bit 16 marks the navigation keys' characters so they can never be mistaken for typed text.
constexpr int kNavigationCharBit = 0x10000;

constexpr CharPair kKeyChars[] = {
    {8, 8},
    {9, 9},
    {13, 13},
    {27, 27},
    {46, 127},
    {33, 33 | kNavigationCharBit},
    {34, 34 | kNavigationCharBit},
    {35, 35 | kNavigationCharBit},
    {36, 36 | kNavigationCharBit},
    {37, 37 | kNavigationCharBit},
    {38, 38 | kNavigationCharBit},
    {39, 39 | kNavigationCharBit},
    {40, 40 | kNavigationCharBit},
    {45, 45 | kNavigationCharBit},
};
static_assert(sizeof(kKeyChars) / sizeof(kKeyChars[0]) == 14, "one entry per key that types no text");

}  // namespace

int VxGlfwGame::TransKey(int glfwKey) {
    if (KeepsItsNumber(glfwKey)) return glfwKey;
    for (const KeyPair& k : kKeys) {
        if (k.glfw == glfwKey) return k.code;
    }
    return 0;
}

int VxGlfwGame::KeyToChar(int key) {
    for (const CharPair& c : kKeyChars) {
        if (c.code == key) return c.character;
    }
    return 0;
}
