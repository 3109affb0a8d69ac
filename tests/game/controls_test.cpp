// tests/game/controls_test.cpp: the logical keys over keyboard, pads, sticks and the arcade cabinet in both
// modes and for the keyboard-only reading, the movement ramp and its dead zone, and the on-screen button
// helpers that only draw. The game is parked on no screen, so that no menu acts on the keys.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/game/game_harness.h"

namespace {

// The order here is the order of every list that Held and RowOf return, so EXPECT_EQ compares them
// element by element; the bare 98 is listed so that the pause id is read as well.
constexpr int kLogicalKeys[] = {kKeyUp,    kKeyLeft,  kKeyRight, kKeyDown,  kKeyFire1, kKeyFire2,
                                kKeyFire3, kKeyFire4, kKeyFire5, kKeyFire6, 98,        kKeyBack};

// Keys 98 (pause) and 99 (back) share their codes.
bool SameRow(int a, int b) {
    // Any two ids of 98 or more count as one row, so RowOf(kKeyBack) is {98, kKeyBack}: pressing a
    // back code outside cabinet mode is expected to hold both ids.
    return a == b || (a >= 98 && b >= 98);
}

class Controls : public ::testing::Test {
  protected:
    // Each fixture starts a fresh GameHarness, so settings, held keys and cabinet mode never carry
    // over from another test.
    Controls() {
        game.app->m_GameState = 0;
        // Every fake pad is marked connected, so a pad that nothing is pressed on must still hold
        // nothing; the pad test checks this for the other players.
        for (FakePad& pad : game.host.pads) pad.connected = true;
    }

    // Every logical key held by `player` (analogue flag as given), as a list of ids.
    std::vector<int> Held(int analogue, int player) {
        std::vector<int> held;
        for (int key : kLogicalKeys) {
            // The reading counts as held on any non-zero value, not only 1: the keyboard-only
            // reading of cabinet buttons four to six gives 2.
            if (game.app->p_PlayKey(key, analogue, player) != 0) held.push_back(key);
        }
        return held;
    }

    // The expected Held list for one press of `key`: the key itself, plus its partner when it is
    // pause or back, in kLogicalKeys order.
    std::vector<int> RowOf(int key) {
        std::vector<int> row;
        for (int other : kLogicalKeys) {
            if (SameRow(key, other)) row.push_back(other);
        }
        return row;
    }

    GameHarness game;
};

// For kKeyboard the code is a host key code; for kPadButtons it is an index into the pad's
// buttons.
struct CodeCase {
    int key;
    int code;
};
// Several codes map to each logical key, and every code is pressed on its own and released before
// the next one.
constexpr CodeCase kKeyboard[] = {
    {kKeyUp, 38},    {kKeyUp, 87},    {kKeyLeft, 37},  {kKeyLeft, 65},  {kKeyRight, 39}, {kKeyRight, 68},
    {kKeyDown, 40},  {kKeyDown, 83},  {kKeyFire1, 90}, {kKeyFire1, 74}, {kKeyFire1, 32}, {kKeyFire1, 13},
    {kKeyFire2, 88}, {kKeyFire2, 75}, {kKeyFire2, 17}, {kKeyFire3, 67}, {kKeyFire3, 76}, {kKeyFire3, 16},
    {kKeyFire4, 86}, {kKeyFire4, 73}, {kKeyFire5, 66}, {kKeyFire5, 85}, {kKeyFire6, 78}, {kKeyFire6, 79},
    {kKeyBack, 27},  {kKeyBack, 192}, {kKeyBack, 46},  {kKeyBack, 8},
};

TEST_F(Controls, EachKeyboardKeyHoldsOnlyItsRowForEveryPlayerAndTheKeyboardAlone) {
    for (const CodeCase& c : kKeyboard) {
        game.Press(c.code);
        const std::vector<int> row = RowOf(c.key);
        // The keyboard is shared, so each player from 0 up to kPlayers - 1 is expected to see the
        // same row.
        for (int player = 0; player < kPlayers; ++player)
            EXPECT_EQ(Held(0, player), row) << "code " << c.code;
        EXPECT_EQ(game.app->p_PlayKeyAll(c.key, 1), 4) << "code " << c.code;
        // The keyboard-only reading never sees the pause key.
        EXPECT_EQ(Held(0, -1), std::vector<int>{c.key}) << "code " << c.code;
        // The ids -2 and 4 are neither a player nor the keyboard-only -1, so they read 0 even
        // while the key is down.
        EXPECT_EQ(game.app->p_PlayKey(c.key, 1, -2), 0) << "code " << c.code;
        EXPECT_EQ(game.app->p_PlayKey(c.key, 1, 4), 0) << "code " << c.code;
        game.Release(c.code);
    }
    // Once every code has been released, nothing is held, even with the analogue flag set.
    EXPECT_TRUE(Held(1, 0).empty());
}

TEST_F(Controls, MouseButtonsHoldNoLogicalKey) {
    // Mouse buttons arrive as codes 1 to 3, and the Update lets any per-frame polling run before
    // the reading.
    for (int button = 1; button <= 3; ++button) game.Press(button);
    game.Update();
    EXPECT_TRUE(Held(1, 0).empty());
    EXPECT_TRUE(Held(1, -1).empty());
}

constexpr CodeCase kPadButtons[] = {
    {kKeyUp, 9},    {kKeyLeft, 8},  {kKeyRight, 10}, {kKeyDown, 11}, {kKeyFire1, 0},
    {kKeyFire2, 1}, {kKeyFire3, 2}, {kKeyFire4, 3},  {kKeyFire5, 4}, {kKeyFire6, 5},
    {kKeyBack, 6},  {kKeyBack, 7},  {kKeyBack, 14},
};

TEST_F(Controls, PadButtonsHoldTheirRowForThatPlayerOnly) {
    int pad = 0;
    for (const CodeCase& c : kPadButtons) {
        // The pad moves on with each case, starting at pad 1 and wrapping to 0, so buttons are
        // spread across all the pads.
        pad = (pad + 1) % kPlayers;
        game.host.pads[pad].buttons[c.code] = true;
        game.Update();
        for (int player = 0; player < kPlayers; ++player) {
            // A pad button holds its row only for the player whose number matches the pad index.
            EXPECT_EQ(Held(0, player), player == pad ? RowOf(c.key) : std::vector<int>{})
                << "pad " << pad << " button " << c.code << " player " << player;
        }
        EXPECT_TRUE(Held(0, -1).empty()) << "button " << c.code;
        // The button is released and the frame updated again, so the next case starts with nothing
        // held.
        game.host.pads[pad].buttons[c.code] = false;
        game.Update();
    }
}

struct StickCase {
    float x, y;    // as the host reports pad 1's left stick
    int flip;      // m_Settings[15]: the saved direction of stick 0
    int wantHeld;  // the direction held with the analogue flag, -1 for none
};
// The ±0.4 and 0.3 cases hold nothing, so a direction needs a magnitude above 0.4 on an axis. A
// flip of 1 swaps up and down: a y of 0.5 gives kKeyDown.
constexpr StickCase kSticks[] = {
    {-0.5f, 0.0f, 0, kKeyLeft}, {0.5f, 0.0f, 0, kKeyRight}, {0.0f, 0.5f, 0, kKeyUp},
    {0.0f, -0.5f, 0, kKeyDown}, {0.0f, 0.5f, 1, kKeyDown},  {0.0f, -0.5f, 1, kKeyUp},
    {-0.4f, 0.4f, 0, -1},       {0.3f, -0.3f, 1, -1},
};

TEST_F(Controls, StickBeyondPointFourCountsOnlyWithTheAnalogueFlagAndFollowsTheSavedDirection) {
    // Pad 1 belongs to player 1, so players 0 and -1 must stay empty.
    FakePad& pad = game.host.pads[1];
    for (const StickCase& c : kSticks) {
        pad.x[0] = c.x;
        pad.y[0] = c.y;
        game.app->m_Settings[kSettingStickFlip0] = c.flip;
        game.Update();
        const std::vector<int> want = c.wantHeld < 0 ? std::vector<int>{} : std::vector<int>{c.wantHeld};
        EXPECT_EQ(Held(1, 1), want) << c.x << "," << c.y << " flip " << c.flip;
        EXPECT_TRUE(Held(0, 1).empty()) << c.x << "," << c.y;
        EXPECT_TRUE(Held(1, 0).empty()) << c.x << "," << c.y;
        EXPECT_TRUE(Held(1, -1).empty()) << c.x << "," << c.y;
    }
    // The last case left y at -0.3 with a flip of 1. p_StickY returns that value as reported, and
    // after the flip is set back to 0 it returns 0.3, the negated value.
    EXPECT_FLOAT_EQ(game.app->p_StickY(0, 1), -0.3f);
    game.app->m_Settings[kSettingStickFlip0] = 0;
    EXPECT_FLOAT_EQ(game.app->p_StickY(0, 1), 0.3f);
    // The keyboard-only id, the out-of-range player 4 and stick 2 all read 0.
    EXPECT_EQ(game.app->p_StickX(0, -1), 0.0f);
    EXPECT_EQ(game.app->p_StickY(0, -1), 0.0f);
    EXPECT_EQ(game.app->p_StickX(0, 4), 0.0f);
    EXPECT_EQ(game.app->p_StickY(2, 1), 0.0f);
}

// [SECTION] Arcade cabinet

struct LetterCase {
    // Upper and lower case are mixed across the table, so the decoding is expected to accept
    // either case for both press and release letters.
    char press, release;
    int key;
};
// Each button has one press letter and one release letter; back has two such pairs.
constexpr LetterCase kLetters[] = {
    {'w', 'E', kKeyUp},    {'X', 'z', kKeyDown},  {'a', 'Q', kKeyLeft},  {'D', 'c', kKeyRight},
    {'h', 'R', kKeyFire1}, {'J', 'n', kKeyFire2}, {'k', 'P', kKeyFire3}, {'Y', 't', kKeyFire4},
    {'u', 'F', kKeyFire5}, {'I', 'm', kKeyFire6}, {'o', 'G', kKeyBack},  {'L', 'v', kKeyBack},
};

TEST_F(Controls, CabinetLettersHoldAButtonFromItsPressLetterToItsReleaseLetter) {
    // Turning cabinet mode on is also expected to enable the host's keyboard text input, which is
    // where the letters arrive.
    game.app->p_iCade(1);
    EXPECT_TRUE(game.host.KeyboardEnabled());
    for (const LetterCase& c : kLetters) {
        game.Type(c.press);
        game.Update();
        // The button stays held through three more updates with no typing, so a press letter lasts
        // until its release letter and not just one frame.
        for (int wait = 0; wait < 3; ++wait) {
            EXPECT_EQ(Held(0, 0), std::vector<int>{c.key}) << c.press;
            game.Update();
        }
        game.Type(c.release);
        game.Update();
        EXPECT_TRUE(Held(0, 0).empty()) << c.release;
        // Letters decoded as cabinet buttons are not left behind as a typed character.
        EXPECT_EQ(game.app->m_LastChar, 0);
    }
}

TEST_F(Controls, CabinetModeUsesNoLetterKeysAndNoPauseKey) {
    game.app->p_iCade(1);
    const CodeCase kStillHeld[] = {{kKeyUp, 38},    {kKeyFire1, 32}, {kKeyFire1, 13}, {kKeyFire2, 17},
                                   {kKeyFire3, 16}, {kKeyBack, 27},  {kKeyBack, 46},  {kKeyBack, 8}};
    for (const CodeCase& c : kStillHeld) {
        game.Press(c.code);
        // In cabinet mode these codes hold only their own key, even on the keyboard-only reading,
        // so the back codes no longer bring in the pause id 98.
        EXPECT_EQ(Held(0, 0), std::vector<int>{c.key}) << c.code;
        EXPECT_EQ(Held(0, -1), std::vector<int>{c.key}) << c.code;
        game.Release(c.code);
    }
    // The letter codes and 192 hold nothing, even with the analogue flag, because in this mode the
    // letters belong to the cabinet.
    for (int code : {87, 65, 90, 88, 67, 86, 66, 78, 192}) {
        game.Press(code);
        EXPECT_TRUE(Held(1, 0).empty()) << code;
        game.Release(code);
    }
    // Pads still work in cabinet mode: buttons 3 and 7 on pad 2 give Fire4 and back for player 2,
    // again without 98.
    game.host.pads[2].buttons[3] = true;
    game.host.pads[2].buttons[7] = true;
    game.Update();
    EXPECT_EQ(Held(0, 2), (std::vector<int>{kKeyFire4, kKeyBack}));
}

TEST_F(Controls, KeyboardOnlyReadingOfCabinetButtonsFourToSixGivesTheRawElement) {
    game.app->p_iCade(1);
    // 'y' and 'U' are the press letters of buttons four and five, and 'h' is the press letter of
    // Fire1; all three are held together.
    game.Type('y');
    game.Type('U');
    game.Type('h');
    game.Update();
    // The keyboard-only reading returns the stored element (2 for buttons four and five, 1 for
    // Fire1), while a player reading of the same button returns 1.
    EXPECT_EQ(game.app->p_PlayKey(kKeyFire4, 0, -1), 2);
    EXPECT_EQ(game.app->p_PlayKey(kKeyFire5, 0, -1), 2);
    EXPECT_EQ(game.app->p_PlayKey(kKeyFire1, 0, -1), 1);
    EXPECT_EQ(game.app->p_PlayKey(kKeyFire4, 0, 0), 1);
}

TEST_F(Controls, SwitchingCabinetModeOnDropsEarlierTypingAndOffClearsHeldButtons) {
    // Typing that comes before the mode is switched on is dropped, not decoded once the mode
    // starts.
    game.Type('w');
    game.app->p_iCade(1);
    game.Update();
    EXPECT_TRUE(Held(0, 0).empty());

    game.Type('w');
    // Two press letters in one frame hold two buttons together.
    game.Type('o');
    game.Update();
    EXPECT_EQ(Held(0, 0), (std::vector<int>{kKeyUp, kKeyBack}));

    game.app->p_iCade(0);
    EXPECT_FALSE(game.host.KeyboardEnabled());
    EXPECT_EQ(vx_Quillfen_iCadeControls, 0);
    // Switching the mode off clears all 19 entries of m_ICadeKeys, indices 0 to 18, so a button
    // held at that moment is not left stuck.
    for (int i = 0; i <= 18; ++i) EXPECT_EQ(game.app->m_ICadeKeys[i], 0) << i;
    EXPECT_TRUE(Held(0, 0).empty());

    // Letters are plain typing again.
    game.Type('w');
    // With the mode off, 'w' is typed text and no longer a cabinet press letter.
    game.Update();
    EXPECT_TRUE(Held(0, 0).empty());
}

TEST_F(Controls, CabinetDecodingStopsAtATypedNulAndSkipsNegativeCharacters) {
    game.app->p_iCade(1);
    // -87 is skipped as a negative character and 'd' still holds right; the typed 0 ends the
    // decoding, so the 'w' after it is never read.
    game.Type(-87);
    game.Type('d');
    game.Type(0);
    game.Type('w');
    game.Update();
    EXPECT_EQ(Held(0, 0), std::vector<int>{kKeyRight});
    EXPECT_EQ(game.app->m_LastChar, 0);
}

// [SECTION] The movement vector

TEST_F(Controls, HeldKeyRampsByPointFifteenAndReleasedKeyStopsByPointTwo) {
    struct Step {
        bool held;
        float want;
    };
    // Trace: while held, each call adds 0.15 (0.15, 0.3, 0.45); once released, each call takes off
    // 0.2 (0.25, 0.05), and the value then stops at 0 instead of going to -0.15.
    constexpr Step kRight[] = {{true, 0.15f},  {true, 0.3f},  {true, 0.45f}, {false, 0.25f},
                               {false, 0.05f}, {false, 0.0f}, {false, 0.0f}};
    for (const Step& s : kRight) {
        // The key is pressed only on held steps and released after every call, so
        // p_AnalogueControl reads the key state directly without an Update.
        if (s.held) game.Press(39);
        game.app->p_AnalogueControl();
        EXPECT_NEAR(game.app->m_MoveX, s.want, 1e-5f);
        EXPECT_EQ(game.app->m_MoveY, 0.0f);
        game.Release(39);
    }

    // Up ramps the other way and stops at full speed.
    game.Press(38);
    // Eight steps of 0.15 would reach 1.2, so the ramp is capped at full speed, negative for up;
    // m_KeyVY reaches the same -1.
    for (int i = 0; i < 8; ++i) game.app->p_AnalogueControl();
    EXPECT_EQ(game.app->m_MoveY, -1.0f);
    EXPECT_EQ(game.app->m_KeyVY, -1.0f);
    game.Release(38);
    // One step after release moves y back by 0.2, from -1 to -0.8.
    game.app->p_AnalogueControl();
    EXPECT_NEAR(game.app->m_MoveY, -0.8f, 1e-5f);
}

TEST_F(Controls, StickMovesOutsideAPointTwoDeadZoneOnEitherAxis) {
    struct StickMove {
        float x, y;  // pad 0's stick as the host reports it
        float wantX, wantY;
    };
    // Trace: (0.15, 0.15) and (0.2, -0.2) give 0, so a reading of exactly 0.2 is still inside the
    // zone. In (0.1, 0.5) the y reading is outside, so both axes pass, x as given and y negated.
    // The same holds for (-0.25, -0.1).
    constexpr StickMove kMoves[] = {{0.15f, 0.15f, 0.0f, 0.0f},
                                    {0.2f, -0.2f, 0.0f, 0.0f},
                                    {0.1f, 0.5f, 0.1f, -0.5f},
                                    {0.3f, 0.0f, 0.3f, 0.0f},
                                    {-0.25f, -0.1f, -0.25f, 0.1f}};
    for (const StickMove& m : kMoves) {
        game.host.pads[0].x[0] = m.x;
        game.host.pads[0].y[0] = m.y;
        game.Update();
        game.app->p_AnalogueControl();
        EXPECT_FLOAT_EQ(game.app->m_MoveX, m.wantX) << m.x << "," << m.y;
        EXPECT_FLOAT_EQ(game.app->m_MoveY, m.wantY) << m.x << "," << m.y;
    }
}

TEST_F(Controls, DebugModeMarksTheMovementWithTwoOvalsAndResetsTheDrawingState) {
    game.host.pads[0].x[0] = 0.5f;
    game.Update();
    // The list is emptied first, so the two entries found afterwards come only from this call.
    game.app->m_DrawLen = 0;
    vx_Quillfen_DebugMode = 1;
    game.app->p_AnalogueControl();
    const std::vector<DrawEntry> entries = game.Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The marker is centred 64 units in from the right and bottom edges of the virtual screen. For
    // a vector of (0.5, 0), the second oval sits 26 units to the right of the first.
    const float cx = vx_Quillfen_jscrw - 64.0f;
    const float cy = vx_Quillfen_jscrh - 64.0f;
    const float want[2][4] = {{cx, cy, 12.0f, 12.0f}, {cx + 26.0f, cy, 8.0f, 8.0f}};
    for (int i = 0; i < 2; ++i) {
        const DrawEntry& e = entries[static_cast<std::size_t>(i)];
        EXPECT_EQ(e.kind(), kKindOval);
        EXPECT_FLOAT_EQ(e.f[1], want[i][0]);
        EXPECT_FLOAT_EQ(e.f[2], want[i][1]);
        EXPECT_FLOAT_EQ(e.f[4], want[i][2]);
        EXPECT_FLOAT_EQ(e.f[5], want[i][3]);
        // Index 7 of an entry is its alpha and indices 10 to 12 its colour, so both ovals are half
        // transparent with a green of 180.
        EXPECT_FLOAT_EQ(e.f[7], 0.5f);
        EXPECT_FLOAT_EQ(e.f[11], 180.0f);
    }
    // After the ovals are drawn, the ink state is back at opaque with a green of 255, so later
    // drawing does not inherit the marker's colour.
    EXPECT_EQ(game.app->m_InkAlpha, 1.0f);
    EXPECT_EQ(game.app->m_InkG, 255.0f);

    // A vector within 0.05 draws nothing.
    game.host.pads[0].x[0] = 0.0f;
    game.Update();
    // The list is emptied again, so an empty result shows that the still stick drew nothing.
    game.app->m_DrawLen = 0;
    game.app->p_AnalogueControl();
    EXPECT_TRUE(game.Entries().empty());
}

// [SECTION] On-screen buttons

TEST_F(Controls, ButtonHelpersOnlyRecordTheirPictureAndNeverReportAPress) {
    // Mouse button 1 is down, so there is a press to report, yet every helper below returns 0.
    game.Press(1);
    game.app->m_DrawLen = 0;
    EXPECT_EQ(game.app->p_Button(kImgButtons, 10.0f, 20.0f, 4), 0);
    EXPECT_EQ(game.app->p_Button2(30.0f, 40.0f, 3), 0);
    EXPECT_EQ(game.app->p_Button0(kImgGfx, 50.0f, 60.0f, 1), 0);
    EXPECT_EQ(game.app->p_Touch(1.0f, 2.0f, 3.0f, 4.0f), 0);
    EXPECT_EQ(game.app->p_MouseIn(0.0f, 0.0f, 1000.0f, 1000.0f), 0);
    EXPECT_EQ(game.app->p_MouseIn_Centered(0.0f, 0.0f, 1000.0f, 1000.0f), 0);
    EXPECT_EQ(game.app->p_MouseIn_Radius(0.0f, 0.0f, 1000.0f, 1000.0f), 0);
    const std::vector<DrawEntry> entries = game.Entries();
    ASSERT_EQ(entries.size(), 4u);
    // Images carry their slot in f[0] and their frame in f[6]: p_Button2 draws from kImgIcons, and
    // p_Touch records a rect with its width and height in f[4] and f[5].
    const float want[4][4] = {{static_cast<float>(kImgButtons), 10.0f, 20.0f, 4.0f},
                              {static_cast<float>(kImgIcons), 30.0f, 40.0f, 3.0f},
                              {static_cast<float>(kImgGfx), 50.0f, 60.0f, 1.0f},
                              {kKindRect, 1.0f, 2.0f, 0.0f}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].kind(), want[i][0]) << i;
        EXPECT_EQ(entries[i].f[1], want[i][1]) << i;
        EXPECT_EQ(entries[i].f[2], want[i][2]) << i;
        EXPECT_EQ(entries[i].f[6], want[i][3]) << i;
    }
    EXPECT_EQ(entries[3].f[4], 3.0f);
    EXPECT_EQ(entries[3].f[5], 4.0f);
}

}  // namespace
