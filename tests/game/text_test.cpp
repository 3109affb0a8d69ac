// tests/game/text_test.cpp: the bitmap-text renderer as the display list shows it: glyph frames and pen
// positions, kerning, both alignments, rotation, line breaks, the controller-button glyphs with their
// blinking by the game clock, a lone button mark at the end; and the right-justified number strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/game_harness.h"

namespace {

constexpr float kTolerance = 1e-3f;

// A started game whose loader has loaded its font (its second step: slot 90, advance 7, line height 10),
// with an empty list and the default state.
class Text : public ::testing::Test {
  protected:
    void SetUp() override {
        app = game.app;
        game.Update(2);
        app->p_CLS2D(kNoValue, 0, 0, 0);
    }
    std::vector<DrawEntry> Glyphs() const { return game.Images(app->m_FontSlot); }
    GameHarness game;
    c_MyApp* app = nullptr;
};

// "¬" (character 172) followed by `rest`.
String Button(const char* rest) {
    return String::FromChar(172) + String(rest);
}

struct Glyph {
    int frame;
    float x, y;
};
struct PlacementCase {
    const char* name;
    const char* text;
    float alignX, alignY, rotation;
    std::vector<Glyph> want;
};

// Texts placed at (100, 50). Width = advances of the leading space and every character but the last.
const PlacementCase kPlacements[] = {
    // w = 14; origin (100, 55); the space is not drawn.
    {"start and top", "Hi", 0, 0, 0, {{40, 107, 55}, {73, 114, 55}}},
    {"centre and middle", "Hi", 1, 1, 0, {{40, 100, 50}, {73, 107, 50}}},
    {"end and bottom", "Hi", 2, 2, 0, {{40, 93, 45}, {73, 100, 45}}},
    // Drawing kerns by glyph: "w" +2, "i" -3.
    {"kerning", "wil", 0, 0, 0, {{87, 107, 55}, {73, 116, 55}, {76, 120, 55}}},
    // Measuring looks the table up by character code: "W" (87) counts as glyph 87 ("w"), so w = 7 + 9.
    {"measure by character code", "Wx", 2, 0, 0, {{55, 91, 55}, {88, 99, 55}}},
    // Turned 90 degrees clockwise: the text runs down the screen, its top towards +x.
    {"rotated", "Hi", 0, 0, 90, {{40, 95, 57}, {73, 95, 64}}},
    // The second line starts one advance in from x0 (under "A") and one line height lower.
    {"line break", "A\\nB", 0, 0, 0, {{33, 107, 55}, {34, 107, 65}}},
};

TEST_F(Text, PlacesGlyphsByAlignmentKerningRotationAndLineBreaks) {
    for (const PlacementCase& c : kPlacements) {
        app->p_CLS2D(kNoValue, 0, 0, 0);
        app->p_SetRot(c.rotation);
        app->p_Text(100, 50, String(c.text), c.alignX, c.alignY, 0);
        const auto glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_EQ(glyphs[i].f[6], c.want[i].frame) << c.name << " glyph " << i;
            EXPECT_NEAR(glyphs[i].f[1], c.want[i].x, kTolerance) << c.name << " glyph " << i;
            EXPECT_NEAR(glyphs[i].f[2], c.want[i].y, kTolerance) << c.name << " glyph " << i;
            EXPECT_EQ(glyphs[i].f[3], -c.rotation) << c.name << " glyph " << i;
        }
    }
}

TEST_F(Text, SizeScalesAdvanceAndLineHeightAndFontOffsetPicksTheSlot) {
    app->p_SetSize(2, kNoValue);
    app->p_Text(0, 0, String("A\\nB"), 0, 0, 1);
    const auto glyphs = game.Images(app->m_FontSlot + 1);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0].f[1], 14, kTolerance);
    EXPECT_NEAR(glyphs[0].f[2], 10, kTolerance);
    EXPECT_NEAR(glyphs[1].f[1], 14, kTolerance);
    EXPECT_NEAR(glyphs[1].f[2], 30, kTolerance);
    EXPECT_EQ(glyphs[0].f[4], 2.0f);
}

TEST_F(Text, EmptyTextAndALoneButtonMarkAtTheEndRecordNothingMore) {
    app->p_Text(100, 50, String(), 1, 1, 0);
    EXPECT_TRUE(game.Entries().empty());
    app->p_Text(100, 50, String("A") + String::FromChar(172), 0, 0, 0);
    EXPECT_EQ(game.GlyphText(), "A");
}

struct ButtonCase {
    int controlType;
    int now;  // game clock, ms
    const char* letterAndNext;
    int glyph;
    float advance;  // from the button glyph to the next character
};
constexpr ButtonCase kButtons[] = {
    {0, 1000, "Jx", 112, 11},  // keyboard: the key picture 16 frames after the pad's
    {0, 1100, "Ux", 116, 13},  // wide buttons advance 6 more
    {1, 1100, "Jx", 109, 11},  // pad, first 200 ms of 500: the pressed picture
    {1, 1300, "Jx", 96, 11},   // pad, last 300 ms: the button itself
    {1, 1300, "Wx", 105, 11}, {1, 1100, "Wx", 104, 11},  // directions blink to the neutral picture
    {1, 1300, "Zx", 90, 6},   // not a button: the letter's own code, here glyph "z", kerned -1
    {2, 1300, "Jx", 96, 11},  // neither keyboard nor pad: no blinking, no keyboard offset
};

TEST_F(Text, ButtonGlyphFollowsControlMethodAndGameClock) {
    for (const ButtonCase& c : kButtons) {
        app->p_CLS2D(kNoValue, 0, 0, 0);
        app->m_ControlType = c.controlType;
        game.host.now = c.now;
        app->p_Text(0, 0, Button(c.letterAndNext), 0, 0, 0);
        const auto glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 2u) << c.letterAndNext << " at " << c.now;
        EXPECT_EQ(glyphs[0].f[6], c.glyph) << c.letterAndNext << " at " << c.now;
        EXPECT_NEAR(glyphs[0].f[1], 7, kTolerance) << c.letterAndNext;
        EXPECT_NEAR(glyphs[1].f[1] - glyphs[0].f[1], c.advance, kTolerance) << c.letterAndNext;
    }
}

TEST_F(Text, PadButtonShowsPressedFor200AndUpFor300OfEvery500Ms) {
    app->m_ControlType = 1;
    int pressed = 0;
    int up = 0;
    for (int now = 2000; now < 2500; ++now) {
        app->p_CLS2D(kNoValue, 0, 0, 0);
        game.host.now = now;
        app->p_Text(0, 0, Button("J"), 0, 0, 0);
        const auto glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 1u);
        if (glyphs[0].f[6] == 109) ++pressed;
        if (glyphs[0].f[6] == 96) ++up;
    }
    EXPECT_EQ(pressed, 200);
    EXPECT_EQ(up, 300);
}

struct RstrCase {
    int value, width;
    const char* pad;
    const char* want;
};
constexpr RstrCase kRstr[] = {
    {123456, 3, "0", "456"}, {7, 3, " ", "  7"},     {42, 5, "0", "00042"},
    {-5, 4, "0", "00-5"},    {42, 5, "ab", "bab42"},  // the tail of "ababababab" + "42"
    {42, 0, "0", ""},        {42, -2, "0", ""},      {42, 4, "", "42"},
};

TEST_F(Text, RstrKeepsTheLastWidthCharactersOfPaddingAndNumber) {
    for (const RstrCase& c : kRstr) {
        EXPECT_EQ(app->p_rstr(c.value, c.width, String(c.pad)).ToUtf8(), c.want)
            << c.value << " width " << c.width << " pad '" << c.pad << "'";
    }
    EXPECT_EQ(app->p_rstr2(42).ToUtf8(), "         42");
    EXPECT_EQ(app->p_rstr2(-2147483647 - 1).ToUtf8(), "-2147483648");
}

}  // namespace
