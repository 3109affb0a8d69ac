// tests/game/title_menu_test.cpp: the title menu after loading: the wheel's key repeat and ends, focus and
// what Fire does in each column, the wheel's layout, the mode description and score lists for the screen
// size, and the credits screen (scrolling, statistics, closing by Fire or Back), Back ending the program.
// Keys are released between presses: the frame flow's key latch lets a held key act only once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "tests/game/game_harness.h"

namespace {

// The three values of m_MenuFocus, ordered left to right. Left and Right move one column at a time
// and stay put at either end, as the focus test's cases show.
constexpr int kHub = 0;
constexpr int kWheel = 1;
constexpr int kPanel = 2;

// A death test's own status for "the statement ran to its end": the program's normal end is status 0.
constexpr int kSurvived = 7;

// Every test gets a fresh GameHarness, and the constructor leaves the menu already loaded and at
// rest before the test body runs.
class TitleMenu : public ::testing::Test {
  protected:
    // Tests that resize the screen call ShowMenu again after rendering, so the menu settles for
    // the new size.
    TitleMenu() { ShowMenu(); }

    // Loads the art and lets the menu slide in and the wheel come to rest.
    void ShowMenu() {
        game.FinishLoading();
        // Forty-eight updates are the settling time every test relies on. Wheel-angle checks read
        // m_WheelAngle right after this.
        game.Update(48);
    }

    // The second update, with the key up, lets the frame flow's key latch reset. Without it, the
    // next Tap of the same key would not act.
    void Tap(int code) {
        game.Press(code);
        game.Update();
        game.Release(code);
        game.Update();
    }

    void OpenCredits() {
        // Sets the focus directly instead of pressing Right, so no move sound is played before
        // Fire.
        game.app->m_MenuFocus = kPanel;
        Tap(kSpace);
        ASSERT_EQ(game.app->m_CreditsOpen, 1);
    }

    // How far the credits have scrolled, in pixels, over all lines.
    float CreditsTravel() const { return 16.0f * game.app->m_CreditLine - game.app->m_CreditScroll; }

    // The sample last started on the effect channel that sound number `n` (counted from 1) after
    // `cursor` took.
    gxtkSample* SampleAfter(int cursor, int n) const {
        // m_ChannelMap is a ring of 24 entries. For example, cursor 23 and n 2 give entry (23 + 2)
        // % 24 = 1.
        const int channel = game.app->m_ChannelMap[(cursor + n) % 24];
        // Reads whichever sample that channel holds in the global audio object, for comparison by
        // pointer with Sound.
        return gxtkAudio::audio->channels[channel].sample;
    }
    // The sample loaded for a sound slot. Tests compare it by pointer with SampleAfter to check
    // which sound played.
    gxtkSample* Sound(int slot) const { return game.app->m_Sounds[slot]->m_Sample; }

    GameHarness game;
};

// [SECTION] The wheel

TEST_F(TitleMenu, HeldUpOrDownStepsAtOnceThenAfter31_19_7AndEvery4Updates) {
    // start is the selection the hold begins from, code is the key held, and end is where the
    // wheel stops.
    struct Hold {
        int start, code, end;
    };
    // Down from the first item and Up from the last. Each takes five steps to reach the other end.
    constexpr Hold kHolds[] = {{0, kDown, 5}, {5, kUp, 0}};
    for (const Hold& h : kHolds) {
        game.app->m_MenuSel = h.start;
        const int cursor = game.app->m_SoundCursor;
        game.Press(h.code);
        std::vector<int> stepsAt;
        int sel = h.start;
        // Records the update on which each step happens. The recorded list 1, 32, 51, 58, 62 has
        // gaps of 31, 19, 7 and 4, and the 80 updates cover all five steps.
        for (int update = 1; update <= 80; ++update) {
            game.Update();
            if (game.app->m_MenuSel != sel) stepsAt.push_back(update);
            sel = game.app->m_MenuSel;
        }
        game.Release(h.code);
        game.Update();
        EXPECT_EQ(stepsAt, (std::vector<int>{1, 32, 51, 58, 62})) << "key " << h.code;
        EXPECT_EQ(game.app->m_MenuSel, h.end);
        // Each item turns the wheel by 32 degrees, so item 5 rests at -160.
        EXPECT_EQ(game.app->m_WheelAngle, -32.0f * h.end);
        // The game mode is the selection plus one.
        EXPECT_EQ(game.app->m_GameMode, h.end + 1);
        // Five steps play five clicks. The cursor wraps at 24 like the channel ring.
        EXPECT_EQ(game.app->m_SoundCursor, (cursor + 5) % 24) << "one click per step";
    }
}

TEST_F(TitleMenu, WheelStepsOncePerPressAndNotPastEitherEnd) {
    struct Press {
        int start, code, want;
        bool pad;  // the code is a button of pad 0
    };
    // Keys step at most once per press. At the ends (0 Up, 5 Down, 0 with pad button 9) nothing
    // moves. Pad button 11 steps down and pad button 9 steps up.
    constexpr Press kPresses[] = {
        {0, kUp, 0, false}, {5, kDown, 5, false}, {2, kDown, 3, false}, {2, kUp, 1, false},
        {2, 11, 3, true},   {5, 9, 4, true},      {0, 9, 0, true},
    };
    game.host.pads[0].connected = true;
    for (const Press& p : kPresses) {
        game.app->m_MenuSel = p.start;
        // The angle is set to match the start selection, so the wheel is at rest before the press.
        game.app->m_WheelAngle = -32.0f * p.start;
        const int cursor = game.app->m_SoundCursor;
        if (p.pad) {
            game.host.pads[0].buttons[p.code] = true;
            game.Update();
            // Releasing the button and updating again resets the latch, as Tap does for keys.
            game.host.pads[0].buttons[p.code] = false;
            game.Update();
        } else {
            Tap(p.code);
        }
        EXPECT_EQ(game.app->m_MenuSel, p.want) << p.start << " code " << p.code;
        EXPECT_EQ(game.app->m_WheelAngle, -32.0f * p.want) << p.start << " code " << p.code;
        // A click sounds only when the selection actually changed.
        EXPECT_EQ(game.app->m_SoundCursor, (cursor + (p.want != p.start ? 1 : 0)) % 24)
            << p.start << " code " << p.code;
    }
}

TEST_F(TitleMenu, WheelAtRestShowsTheSelectedItemLargestAt48Degrees) {
    // Images of the button sheet: three cogs, then items 0..5 (selection 2 shows them all).
    const std::vector<DrawEntry> sheet = game.Images(kImgButtons);
    // Three cogs plus six items make nine images.
    ASSERT_EQ(sheet.size(), 9u);
    const float wx = 38.0f;
    // The wheel's centre sits 38 pixels in from the left and 64 above the bottom of a 480-high
    // screen.
    const float wy = 480.0f - 64.0f;
    // The selected item's radius bulges to 116 + 1.5 × 42 = 179.
    const float radius = 116.0f + 1.5f * (45.0f - 3.0f);
    // Entry 3 + 2 is item 2, the selection.
    const DrawEntry& selected = sheet[3 + 2];
    EXPECT_EQ(selected.f[6], 1.0f) << "Normal icon";
    EXPECT_NEAR(selected.f[1], wx + radius * std::sin(48.0f * kD2R), 1e-3f);
    EXPECT_NEAR(selected.f[2], wy - radius * std::cos(48.0f * kD2R), 1e-3f);
    EXPECT_EQ(selected.f[4], 1.75f);
    // The tilt is -(48 - 55) / 2 = 3.5, stored negated as -3.5.
    EXPECT_EQ(selected.f[3], -3.5f) << "tilted by -(a - 55) / 2, stored negated";
    // Item 4 is two places on, at 48 + 2 × 32 = 112 degrees. Past 90 degrees the radius stays at
    // the plain 116 and the scale is 0.75.
    const DrawEntry& far = sheet[3 + 4];
    EXPECT_EQ(far.f[4], 0.75f);
    EXPECT_NEAR(far.f[1], wx + 116.0f * std::sin(112.0f * kD2R), 1e-3f) << "no bulge beyond 90 degrees";
}

// [SECTION] Focus and Fire

TEST_F(TitleMenu, LeftAndRightMoveTheFocusBetweenTheThreeColumns) {
    struct Move {
        int from, code, to;
    };
    // The cases include a move at each end, which leaves the focus unchanged.
    constexpr Move kMoves[] = {{kWheel, kLeft, kHub},    {kHub, kLeft, kHub},     {kWheel, kRight, kPanel},
                               {kPanel, kRight, kPanel}, {kPanel, kLeft, kWheel}, {kHub, kRight, kWheel}};
    for (const Move& m : kMoves) {
        game.app->m_MenuFocus = m.from;
        const int cursor = game.app->m_SoundCursor;
        Tap(m.code);
        EXPECT_EQ(game.app->m_MenuFocus, m.to) << m.from << " key " << m.code;
        // A click sounds only when the focus really moves.
        EXPECT_EQ(game.app->m_SoundCursor, (cursor + (m.to != m.from ? 1 : 0)) % 24) << m.from;
    }
}

TEST_F(TitleMenu, HubFocusBrightensTheHubTurnsTheCogsAndDimsTheItems) {
    // Moves the focus one column left, from the wheel onto the hub, as the focus test's first case
    // shows.
    Tap(kLeft);
    const float cog = game.app->m_CogAngle;
    // One more update turns the cogs by 0.3.
    game.Update();
    EXPECT_NEAR(game.app->m_CogAngle, cog + 0.3f, 1e-4f);
    const std::vector<DrawEntry> circles = game.Images(kImgCircle);
    ASSERT_EQ(circles.size(), 2u);
    // f[7] is the value the test name calls brightening and dimming: 0.8 for the ring and 0.25 for
    // the disc.
    EXPECT_EQ(circles[0].f[7], 0.8f) << "ring";
    EXPECT_EQ(circles[1].f[7], 0.25f) << "wheel disc";
    const std::vector<DrawEntry> sheet = game.Images(kImgButtons);
    ASSERT_EQ(sheet.size(), 9u);
    EXPECT_EQ(sheet[0].f[3], game.app->m_CogAngle);
    // The third cog turns four times as fast as the first.
    EXPECT_EQ(sheet[2].f[3], 4.0f * game.app->m_CogAngle);
    for (std::size_t i = 3; i < sheet.size(); ++i) EXPECT_EQ(sheet[i].f[7], 0.3f) << "item " << i - 3;
}

TEST_F(TitleMenu, FireOnTheHubOpensTheOptionsWithTheConfirmThenTheMoveSound) {
    game.app->m_MenuFocus = kHub;
    const int cursor = game.app->m_SoundCursor;
    // The key is held, not tapped: a single update is enough to act.
    game.Press(kSpace);
    game.Update();
    EXPECT_EQ(game.app->m_OptionsOpen, 1);
    // Two sounds: the confirm sound, then the move sound.
    EXPECT_EQ(game.app->m_SoundCursor, (cursor + 2) % 24);
    EXPECT_EQ(SampleAfter(cursor, 1), Sound(kSfxConfirm));
    EXPECT_EQ(SampleAfter(cursor, 2), Sound(kSfxMove));
}

TEST_F(TitleMenu, FireOnThePanelOpensTheCredits) {
    game.app->m_MenuFocus = kPanel;
    const int cursor = game.app->m_SoundCursor;
    game.Press(kSpace);
    game.Update();
    EXPECT_EQ(game.app->m_CreditsOpen, 1);
    EXPECT_EQ(SampleAfter(cursor, 1), Sound(kSfxConfirm));
    EXPECT_EQ(SampleAfter(cursor, 2), Sound(kSfxMove));
    // Opening the credits leaves the game state at the menu.
    EXPECT_EQ(game.app->m_GameState, kStateMenu);
}

TEST_F(TitleMenu, FireOnTheWheelStartsTheSelectedModeWithTheControlTypeOfTheFireButton) {
    struct Start {
        bool pad;
        int code;
        int wantControl;
    };
    // Keyboard Space and key 88 give control type 0; pad buttons 0 and 2 give control type 1.
    constexpr Start kStarts[] = {{false, kSpace, 0}, {false, 88, 0}, {true, 0, 1}, {true, 2, 1}};
    game.host.pads[0].connected = true;
    for (const Start& s : kStarts) {
        // Selection 3 starts mode 4.
        game.app->m_MenuSel = 3;
        const int cursor = game.app->m_SoundCursor;
        if (s.pad) {
            game.host.pads[0].buttons[s.code] = true;
        } else {
            game.Press(s.code);
        }
        game.Update();
        EXPECT_EQ(game.app->m_GameState, kStateLoadGame) << s.code;
        EXPECT_EQ(game.app->m_GameMode, 4);
        EXPECT_EQ(game.app->m_ControlType, s.wantControl) << s.code;
        // Unlike Fire on the hub or panel, starting a mode plays no move sound.
        EXPECT_EQ(game.app->m_SoundCursor, (cursor + 1) % 24) << "the confirm sound alone";
        EXPECT_EQ(SampleAfter(cursor, 1), Sound(kSfxConfirm));

        // Back to the menu before the game would be set up.
        game.app->m_GameState = kStateMenu;
        // Releasing and updating lets the latch reset before the next case presses again.
        if (s.pad) {
            game.host.pads[0].buttons[s.code] = false;
        } else {
            game.Release(s.code);
        }
        game.Update();
    }
}

// [SECTION] Layout for the screen size

TEST_F(TitleMenu, ModeDescriptionShowsOnlyOnScreensWiderThan600) {
    struct Screen {
        int w, h;
        bool shown;
    };
    // 601 shows the description and 600 does not, so the width must be strictly above 600.
    constexpr Screen kScreens[] = {{640, 480, true}, {601, 480, true}, {600, 480, false}, {480, 480, false}};
    for (const Screen& s : kScreens) {
        game.Resize(s.w, s.h);
        // Rendering takes up the new size, then ShowMenu reloads and settles the menu for it.
        game.Render();
        ShowMenu();
        // The check on vx_Quillfen_jscrw makes sure a failure is about the layout, not the size.
        ASSERT_FLOAT_EQ(vx_Quillfen_jscrw, static_cast<float>(s.w));
        // GlyphText joins the glyphs without spaces, which is why the expected text runs together.
        const bool shown = game.GlyphText().find("Justright!Tough,butnothard.") != std::string::npos;
        EXPECT_EQ(shown, s.shown) << s.w << "x" << s.h;
    }
}

TEST_F(TitleMenu, ShowsThatScoresAreNotSavedFromAFailedSaveUntilOneWorks) {
    const auto noticeShown = [this] {
        return game.GlyphText().find("Scoresarenotbeingsaved") != std::string::npos;
    };
    struct Save {
        int result;  // what the state file reports
        bool notice;
    };
    // The notice follows the most recent save only. Any failing result shows it, repeated failures
    // keep it, and a result of 0 hides it.
    constexpr Save kSaves[] = {{-1, true}, {0, false}, {-2, true}, {-2, true}, {0, false}};
    EXPECT_FALSE(noticeShown()) << "before any save";
    for (const Save& s : kSaves) {
        game.host.saveResult = s.result;
        game.app->p_Save();
        // One update redraws the screen after the save.
        game.Update();
        EXPECT_EQ(noticeShown(), s.notice) << "after a save that returned " << s.result;
    }
    game.host.saveResult = -1;
    game.app->p_Save();
    // An open options box hides the notice even while the last save failed.
    game.app->m_OptionsOpen = 1;
    game.Update();
    EXPECT_FALSE(noticeShown()) << "under the options box's rows";
    game.app->m_OptionsOpen = 0;
    game.Update();
    EXPECT_TRUE(noticeShown()) << "back once the options box closes";
}

TEST_F(TitleMenu, ScoreListsFitTheirRowsToTheScreenHeight) {
    struct Screen {
        int w, h;
        const char* top;
        const char* last;
        int rows;
    };
    // 1280 x 360 is a 640 x 180 virtual screen: less than one row of room under each heading.
    constexpr Screen kScreens[] = {{1280, 360, "Highscore", "Last", 1}, {640, 480, "Top10", "Last10", 10}};
    // The lists are those of the mode the wheel currently selects.
    const int mode = game.app->m_MenuSel + 1;
    for (int i = 0; i < 10; ++i) {
        // Entries 0–59 hold the top lists and entries from 60 on hold the last lists, ten per
        // mode. For mode 1, these are entries 0–9 and 60–69.
        game.app->m_Scores[10 * (mode - 1) + i] = 1000 + i;
        game.app->m_Scores[60 + 10 * (mode - 1) + i] = 2000 + i;
    }
    for (const Screen& s : kScreens) {
        game.Resize(s.w, s.h);
        game.Render();
        ShowMenu();
        std::string top = s.top;
        std::string last = s.last;
        // The expected text is each list's heading followed by its scores, in row order.
        for (int i = 0; i < s.rows; ++i) {
            top += std::to_string(1000 + i);
            last += std::to_string(2000 + i);
        }
        // The wheel's first name follows the last list, so neither list has a row more.
        const std::string text = game.GlyphText();
        // Requiring "EasyA" right after the last list proves neither list drew an extra row.
        EXPECT_NE(text.find(top + last + "EasyA"), std::string::npos) << s.w << "x" << s.h << ": " << text;
    }
}

// [SECTION] Credits

TEST_F(TitleMenu, CreditsScrollSixTimesAsFastWhileUpOrDownIsHeld) {
    OpenCredits();
    struct Scroll {
        int code;  // 0: no key
        float perUpdate;
    };
    // Scrolling runs at 0.3 pixels per update on its own and 1.8 while a key is held. Over 40
    // updates that is 12 or 72 pixels.
    constexpr Scroll kScrolls[] = {{0, 0.3f}, {kDown, 1.8f}, {kUp, 1.8f}, {0, 0.3f}};
    for (const Scroll& s : kScrolls) {
        if (s.code != 0) game.Press(s.code);
        const float from = CreditsTravel();
        game.Update(40);
        EXPECT_NEAR(CreditsTravel() - from, 40.0f * s.perUpdate, 1e-2f) << "key " << s.code;
        EXPECT_EQ(game.app->m_CreditsOpen, 1);
        // Each case releases its key before the next, so the last case scrolls at the plain rate.
        if (s.code != 0) game.Release(s.code);
    }
    // The scroll offset stays within one line's 16 pixels, because whole lines are carried in
    // m_CreditLine.
    EXPECT_LT(game.app->m_CreditScroll, 0.0f);
    EXPECT_GE(game.app->m_CreditScroll, -16.0f);
}

TEST_F(TitleMenu, CreditsShowTheStatisticsTheRingAndTheFrameworkCredit) {
    OpenCredits();
    game.Update();
    const std::string text = game.GlyphText();
    // The statistics report the engine and screen sizes of the 640 × 480 harness.
    EXPECT_NE(text.find("DebugStatsEngine640x480Screen640x480FPS"), std::string::npos) << text;
    EXPECT_NE(text.find("Codedin"), std::string::npos) << text;
    int ovals = 0;
    for (const DrawEntry& e : game.Entries()) ovals += e.kind() == kKindOval ? 1 : 0;
    // Eleven ovals are drawn while the credits show.
    EXPECT_EQ(ovals, 11);
    EXPECT_TRUE(game.Images(kImgCircle).empty()) << "no hub while the credits are open";
}

TEST_F(TitleMenu, FireClosesTheCreditsAndTheyResumeWhereTheyWereLeft) {
    OpenCredits();
    // A hundred updates scroll the credits onto a later line before closing.
    game.Update(100);
    const int line = game.app->m_CreditLine;
    const int cursor = game.app->m_SoundCursor;
    Tap(kSpace);
    EXPECT_EQ(game.app->m_CreditsOpen, 0);
    // Closing plays the move sound first.
    EXPECT_EQ(SampleAfter(cursor, 1), Sound(kSfxMove));
    // The line reached is kept, so reopening resumes there.
    EXPECT_EQ(game.app->m_CreditLine, line);
    game.Update(40);
    // Forty updates after closing, the panel has shrunk to width 0.
    EXPECT_EQ(game.app->m_PanelWidth, 0.0f);
}

TEST_F(TitleMenu, BackClosesTheCreditsWithoutEndingTheProgram) {
    // The death-test statement runs in a child process. Its exit status reports whether Back
    // closed the credits and kept the menu state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenCredits();
            Tap(kEscape);
            std::exit(game.app->m_CreditsOpen == 0 && game.app->m_GameState == kStateMenu ? kSurvived : 1);
        },
        ::testing::ExitedWithCode(kSurvived), "");
}

TEST_F(TitleMenu, BackOnTheBareMenuEndsTheProgramWithStatusZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Back on the bare menu ends the program with status 0 before std::exit(kSurvived) is reached.
    EXPECT_EXIT(
        {
            game.Press(kEscape);
            game.Update();
            std::exit(kSurvived);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
