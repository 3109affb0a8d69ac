// tests/host/key_translation_test.cpp: every physical key the framework knows must arrive with its
// framework code and nothing else must; keys that type no text must get their own character codes; the
// key, character, mouse and close callbacks must send exactly the events the input state expects.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/vx_game.h"

namespace {

// One expected translation: a GLFW key code and the framework code TransKey must return for it,
// where 0 means the key is ignored.
struct KeyCase {
    int glfw;
    int code;
};

// The table samples the ends of each run (0 and 9, A and Z, F1 and F12, keypad 0 and 9), and both
// shift keys share 16 and both control keys 17; alt, super, keys past F12, keypad enter and codes
// outside GLFW's range all give 0.
constexpr KeyCase kTranslated[] = {
    {GLFW_KEY_SPACE, 32},
    {GLFW_KEY_APOSTROPHE, 222},
    {GLFW_KEY_COMMA, 188},
    {GLFW_KEY_MINUS, 189},
    {GLFW_KEY_PERIOD, 190},
    {GLFW_KEY_SLASH, 191},
    {GLFW_KEY_0, 48},
    {GLFW_KEY_9, 57},
    {GLFW_KEY_SEMICOLON, 186},
    {GLFW_KEY_EQUAL, 187},
    {GLFW_KEY_A, 65},
    {GLFW_KEY_Z, 90},
    {GLFW_KEY_LEFT_BRACKET, 219},
    {GLFW_KEY_BACKSLASH, 220},
    {GLFW_KEY_RIGHT_BRACKET, 221},
    {GLFW_KEY_GRAVE_ACCENT, 192},
    {GLFW_KEY_ESCAPE, 27},
    {GLFW_KEY_F1, 112},
    {GLFW_KEY_F4, 115},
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
    {GLFW_KEY_KP_9, 105},
    {GLFW_KEY_KP_DIVIDE, 111},
    {GLFW_KEY_KP_MULTIPLY, 106},
    {GLFW_KEY_KP_SUBTRACT, 109},
    {GLFW_KEY_KP_ADD, 107},
    {GLFW_KEY_KP_DECIMAL, 110},
    // Ignored keys.
    {GLFW_KEY_LEFT_ALT, 0},
    {GLFW_KEY_RIGHT_ALT, 0},
    {GLFW_KEY_LEFT_SUPER, 0},
    {GLFW_KEY_MENU, 0},
    {GLFW_KEY_F13, 0},
    {GLFW_KEY_F25, 0},
    {GLFW_KEY_KP_ENTER, 0},
    {GLFW_KEY_KP_EQUAL, 0},
    {GLFW_KEY_CAPS_LOCK, 0},
    {GLFW_KEY_NUM_LOCK, 0},
    {GLFW_KEY_PAUSE, 0},
    {GLFW_KEY_PRINT_SCREEN, 0},
    {GLFW_KEY_WORLD_1, 0},
    {GLFW_KEY_UNKNOWN, 0},
    {GLFW_KEY_LAST + 1, 0},
};

TEST(TransKey, MapsGlfwKeysToFrameworkCodes) {
    for (const KeyCase& c : kTranslated)
        EXPECT_EQ(VxGlfwGame::TransKey(c.glfw), c.code) << "GLFW key " << c.glfw;
}

// The framework's keyboard codes: any missing here is a key the player cannot use, any extra one a code
// the game never expects.
TEST(TransKey, ProducesExactlyTheFrameworkKeyboardCodes) {
    // Codes that stand alone; the four loops below add the contiguous runs for digits, letters,
    // keypad digits and F1 to F12.
    std::set<int> want = {8,   9,   13,  16,  17,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45, 46,
                          106, 107, 109, 110, 111, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (int c = 48; c <= 57; ++c) want.insert(c);
    for (int c = 65; c <= 90; ++c) want.insert(c);
    for (int c = 96; c <= 105; ++c) want.insert(c);
    for (int c = 112; c <= 123; ++c) want.insert(c);
    std::set<int> got;
    // Scans from GLFW_KEY_UNKNOWN up to ten past GLFW_KEY_LAST so codes outside GLFW's range are
    // probed too; a zero result means no key and stays out of the set, so set equality catches
    // both missing and extra codes.
    for (int key = GLFW_KEY_UNKNOWN; key <= GLFW_KEY_LAST + 10; ++key) {
        if (const int code = VxGlfwGame::TransKey(key)) got.insert(code);
    }
    EXPECT_EQ(got, want);
}

TEST(KeyToChar, GivesCharactersOnlyToKeysThatTypeNoText) {
    struct CharCase {
        int code;
        int character;
    };
    // Backspace, tab, enter and escape keep their own codes, delete becomes 127, and navigation
    // keys become 65536 plus their code, e.g. left arrow 37 gives 65536 + 37 = 65573; text keys
    // such as space and A, unlisted codes and 0 give 0.
    constexpr CharCase kCases[] = {
        {8, 8},           {9, 9},           {13, 13},         {27, 27},    {46, 127},        {33, 65536 + 33},
        {34, 65536 + 34}, {35, 65536 + 35}, {36, 65536 + 36}, {37, 65573}, {38, 65536 + 38}, {39, 65536 + 39},
        {40, 65536 + 40}, {45, 65536 + 45}, {32, 0},          {65, 0},     {41, 0},          {44, 0},
        {112, 0},         {432, 0},         {0, 0},
    };
    for (const CharCase& c : kCases)
        EXPECT_EQ(VxGlfwGame::KeyToChar(c.code), c.character) << "key " << c.code;
}

// [SECTION] Callbacks

std::vector<std::string> g_events;

// Records each delegate call as a line of text so a test can compare the whole sequence in order;
// mouse coordinates are truncated to ints.
struct EventLog : VxGameDelegate {
    void KeyEvent(int event, int data) override {
        g_events.push_back("key " + std::to_string(event) + " " + std::to_string(data));
    }
    void MouseEvent(int event, int data, float x, float y) override {
        g_events.push_back("mouse " + std::to_string(event) + " " + std::to_string(data) + " " +
                           std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
    }
};

class Callbacks : public ::testing::Test {
  protected:
    // The log is cleared after StartGame so that each test sees only the events its own calls
    // produce.
    void SetUp() override {
        host.SetDelegate(new EventLog);
        host.StartGame();
        g_events.clear();
    }
    VxGlfwGame host;
};

TEST_F(Callbacks, KeysSendDownUpAndTheCharactersOfKeysThatTypeNoText) {
    struct Case {
        int key, action;
        std::vector<std::string> want;
    };
    // Event 1 is down, 2 up and 3 a character: a press or repeat of a key that types no text also
    // sends its character, a letter sends only the key, and an ignored key sends nothing either
    // way.
    const Case kCases[] = {
        {GLFW_KEY_ENTER, GLFW_PRESS, {"key 1 13", "key 3 13"}},
        {GLFW_KEY_A, GLFW_PRESS, {"key 1 65"}},  // its character comes through OnChar
        {GLFW_KEY_A, GLFW_RELEASE, {"key 2 65"}},
        {GLFW_KEY_LEFT, GLFW_REPEAT, {"key 1 37", "key 3 65573"}},
        {GLFW_KEY_DELETE, GLFW_PRESS, {"key 1 46", "key 3 127"}},
        {GLFW_KEY_DELETE, GLFW_RELEASE, {"key 2 46"}},
        {GLFW_KEY_LEFT_ALT, GLFW_PRESS, {}},
        {GLFW_KEY_RIGHT_ALT, GLFW_RELEASE, {}},
    };
    for (const Case& c : kCases) {
        // Cleared per case so one case's events never count against the next.
        g_events.clear();
        host.OnKey(c.key, c.action);
        EXPECT_EQ(g_events, c.want) << "key " << c.key << " action " << c.action;
    }
}

TEST_F(Callbacks, CharactersMouseAndCloseButton) {
    host.OnChar(97);
    host.OnChar(0x20AC);
    host.OnMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 3, 4);
    host.OnMouseButton(GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 5, 6);
    // The fourth mouse button has no framework meaning and must add nothing to the log.
    host.OnMouseButton(GLFW_MOUSE_BUTTON_4, GLFW_PRESS, 7, 8);
    host.OnMousePos(-2, 9);
    host.OnWindowClose();
    // Characters pass their code point through (0x20AC arrives as 8364); mouse events 4, 5 and 6
    // are down, up and move, with left as 0, middle as 2 and -1 for a move; the close button
    // becomes key 432 pressed and released.
    const std::vector<std::string> want = {"key 3 97",        "key 3 8364", "mouse 4 0 3 4", "mouse 5 2 5 6",
                                           "mouse 6 -1 -2 9", "key 1 432",  "key 2 432"};
    EXPECT_EQ(g_events, want);
}

}  // namespace
