// game/text.cpp: the bitmap-text renderer p_Text (proportional spacing through a kerning table, two-axis
// alignment, rotation, "\n" line breaks written as backslash + n, controller-button glyphs) and the
// right-justified number strings p_rstr / p_rstr2. Like every recorder it only appends display-list
// entries through p_DrawImg (game/drawing.cpp); the font itself is loaded by game/loader.cpp.
// Writes: nothing but the display list (through p_DrawImg).
#include <cmath>

#include "game/app.h"

namespace {

// Character 172 ("¬") followed by a letter draws a controller-button picture instead of the two characters.
constexpr int kButtonMark = 172;
constexpr int kBackslash = 92;
constexpr int kLetterN = 110;
constexpr int kFirstGlyphChar = 32;  // font frame n shows character n + 32
constexpr int kLastGlyph = 127;
constexpr int kNulGlyph = -32;  // a NUL character neither draws nor advances

// Kerning: added to the advance of a glyph, by glyph number (character code - 32).
struct Kern {
    int glyph;
    int adjust;
};
constexpr Kern kKerning[] = {
    {'w' - 32, 2},  {'m' - 32, 2},  {'W' - 32, 1},  {'M' - 32, 1},  {'i' - 32, -3},
    {'f' - 32, -3}, {'l' - 32, -3}, {'j' - 32, -1}, {'s' - 32, -1}, {'k' - 32, -1},
    {'r' - 32, -1}, {'z' - 32, -1}, {'t' - 32, -1}, {'n' - 32, -1},
};
static_assert(sizeof kKerning / sizeof kKerning[0] == 14, "four wide and ten narrow glyphs");

// A button glyph's advance is measured as that of a character kerned by this much.
constexpr int kButtonMeasureKern = 2;

// Button pictures: the letter after the mark, the glyph shown while the picture is "up" and while a pad's
// button blinks "pressed", and the extra advance that replaces the kerning.
struct ButtonGlyph {
    int letter;
    int up;
    int pressed;
    int advance;
};
constexpr ButtonGlyph kButtons[] = {
    {'J', 96, 109, 4},  {'K', 97, 109, 4},  {'L', 98, 109, 4},  {'I', 99, 109, 4},  {'U', 100, 110, 6},
    {'O', 101, 110, 6}, {'Q', 102, 102, 4}, {'E', 103, 103, 4}, {'F', 104, 104, 4}, {'W', 105, 104, 4},
    {'S', 106, 104, 4}, {'A', 107, 104, 4}, {'D', 108, 104, 4},
};
static_assert(sizeof kButtons / sizeof kButtons[0] == 13, "thirteen button letters");
constexpr int kOtherButtonAdvance = 4;

// The font keeps the keyboard-key pictures this many frames after the pad pictures.
constexpr int kKeyboardGlyphOffset = 16;
// A pad's button pictures blink: "pressed" for the first kPressedMs of every kBlinkMs.
constexpr std::uint32_t kBlinkMs = 500;
constexpr std::uint32_t kPressedMs = 200;

constexpr int kControlKeyboard = 0;
constexpr int kControlPad = 1;

// Kerning of a glyph number, or 0 when the glyph is not in the table. `found` tells which.
int KernOf(int glyph, bool* found = nullptr) {
    for (const Kern& k : kKerning) {
        if (k.glyph == glyph) {
            if (found) *found = true;
            return k.adjust;
        }
    }
    if (found) *found = false;
    return 0;
}

// The glyph drawn for "¬" + letter and its advance adjustment, for the control method and the clock.
struct Button {
    int glyph;
    int kern;
};
Button ButtonFor(int letter, int controlType, std::uint32_t nowMs) {
    const bool pressed = controlType == kControlPad && nowMs % kBlinkMs < kPressedMs;
    Button b{letter, kOtherButtonAdvance};
    for (const ButtonGlyph& entry : kButtons) {
        if (entry.letter == letter) {
            b.glyph = pressed ? entry.pressed : entry.up;
            b.kern = entry.advance;
        }
    }
    if (!pressed && controlType == kControlKeyboard) b.glyph += kKeyboardGlyphOffset;
    // A button whose final glyph is itself kerned takes that glyph's kerning instead of its own advance.
    bool kerned = false;
    const int kern = KernOf(b.glyph, &kerned);
    if (kerned) b.kern = kern;
    return b;
}

// The text with the space p_Text always puts in front, read without building a new string.
class SpacedText {
  public:
    explicit SpacedText(const String& text) : text_(text) {}
    int Length() const { return text_.Length() + 1; }
    int operator[](int i) const { return i == 0 ? ' ' : text_[i - 1]; }

  private:
    const String& text_;
};

// Width in virtual px: every character but the last, truncated after each addition. The kerning table is
// looked up by character code here, not by glyph number as when drawing; every aligned text in the game
// is placed by this measure, so it stays as it is.
int MeasureText(const SpacedText& s, int advance, float sizeX) {
    int w = 0;
    for (int i = 0; i < s.Length() - 1; ++i) {
        int k;
        if (s[i] == kButtonMark) {
            ++i;
            k = kButtonMeasureKern;
        } else {
            k = KernOf(s[i]);
        }
        w = static_cast<int>(static_cast<float>(k + advance) * sizeX + static_cast<float>(w));
    }
    return w;
}

}  // namespace

int c_MyApp::p_Text(float x, float y, String text, float alignX, float alignY, int fontOffset) {
    // 1. The leading space, the font's metrics and the rotation.
    const SpacedText s(text);
    const int n = s.Length();
    const int advance = m_ImageInfo[m_FontSlot * 3];
    const int lineHeight = m_ImageInfo[m_FontSlot * 3 + 1];
    const float rot = m_Rot;

    // 2. Width.
    const int w = MeasureText(s, advance, m_SizeX);

    // 3. Origin: alignX 0/1/2 puts the start/centre/end at x, alignY 0/1/2 the top/middle/bottom at y.
    const float a = (-rot - 90.0f) * kD2R;
    const float b = -rot * kD2R;
    const float h = static_cast<float>(lineHeight) * m_SizeY;
    const float v = (alignY - 1.0f) * 0.5f;
    const float fw = static_cast<float>(w);
    const float x0 = std::sin(a) * fw * alignX * 0.5f + x + std::sin(b) * h * v;
    const float y0 = y - alignX * 0.5f * std::cos(a) * fw - v * h * std::cos(b);

    // 4. Glyphs. The pen runs along the text's direction; a line break starts the next line one advance
    // in from x0, under the first visible character of the first line.
    const float alongX = std::sin((90.0f - rot) * kD2R);
    const float alongY = std::cos((90.0f - rot) * kD2R);
    const float downX = std::sin((180.0f - rot) * kD2R);
    const float downY = std::cos((180.0f - rot) * kD2R);
    const int slot = m_FontSlot + fontOffset;
    float penX = x0;
    float penY = y0;
    int lines = 0;
    int i = 0;
    while (i < n) {
        int c = s[i] - kFirstGlyphChar;
        int k;
        if (s[i] == kButtonMark) {
            // A mark at the very end has no letter: nothing is left to draw.
            if (i + 1 >= n) break;
            ++i;
            const Button button = ButtonFor(s[i], m_ControlType, ClockMs());
            c = button.glyph;
            k = button.kern;
        } else {
            k = KernOf(c);
        }
        if (s[i] == kBackslash && i + 1 < n && s[i + 1] == kLetterN) {
            ++lines;
            i += 2;
            penX = x0 + downX * static_cast<float>(lines) * static_cast<float>(k + lineHeight) * m_SizeY +
                   static_cast<float>(k + advance) * m_SizeX * alongX;
            penY = y0 - static_cast<float>(lines) * static_cast<float>(k + lineHeight) * m_SizeY * downY;
            continue;
        }
        if (c >= 1 && c <= kLastGlyph) p_DrawImg(slot, penX, penY, static_cast<float>(c));
        if (c != kNulGlyph) {
            const float d = static_cast<float>(k + advance) * m_SizeX;
            penX += alongX * d;
            penY -= alongY * d;
        }
        ++i;
    }
    return 0;
}

String c_MyApp::p_rstr(int value, int width, String pad) {
    if (width <= 0) return String();
    const String digits(value);
    if (digits.Length() >= width) return digits.Slice(digits.Length() - width);
    // The last `width` characters of pad repeated `width` times and the digits: only the tail of the
    // padding is kept, so build just enough of it.
    const int padNeeded = width - digits.Length();
    if (pad.Length() == 0) return digits;
    String padding;
    while (padding.Length() < padNeeded) padding += pad;
    return padding.Slice(padding.Length() - padNeeded) + digits;
}

String c_MyApp::p_rstr2(int value) {
    return p_rstr(value, 11, String(" "));
}
