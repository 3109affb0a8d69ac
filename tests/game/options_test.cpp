// tests/game/options_test.cpp: the options box: keys ignored while it slides in and until released once,
// one change per press, the five rows and their labels, the music on the menu and in a game, which fire
// keys close it, the highlight kept between openings, the arcade-cabinet switch, saving on closing, and
// full screen through the row and F11.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "tests/game/game_harness.h"

namespace {

constexpr int kF11 = 122;
constexpr int kSlideUpdates = 30;

void Tap(GameHarness& game, int key) {
    game.Press(key);
    game.Update();
    game.Release(key);
    game.Update();
}

// Opens the box directly (the path to it is not what these tests are about) and lets it slide in.
void OpenBox(GameHarness& game) {
    game.app->m_OptionsOpen = 1;
    game.Update(kSlideUpdates + 1);
    ASSERT_EQ(game.app->m_OptionsFade, kSlideUpdates);
}

// Selects a row from wherever the highlight is.
void SelectRow(GameHarness& game, int row) {
    while (game.app->m_OptionsSel > row) Tap(game, kUp);
    while (game.app->m_OptionsSel < row) Tap(game, kDown);
}

void StartPausedGame(GameHarness& game) {
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
    game.app->m_Paused = 1;
    game.app->m_PauseDir = 1;
}

// The glyphs drawn on a row's line (spaces advance without drawing, so they do not appear).
std::string RowText(const GameHarness& game, int row) {
    const float top = 130.0f + 40.0f * static_cast<float>(row - 1);
    std::string text;
    for (const DrawEntry& e : game.Images(game.app->m_FontSlot)) {
        if (e.f[2] >= top && e.f[2] < top + 40.0f) text += static_cast<char>(static_cast<int>(e.f[6]) + 32);
    }
    return text;
}

std::vector<std::string> SavedItems(const GameHarness& game) {
    std::vector<std::string> items;
    std::string item;
    for (char c : game.SavedState()) {
        if (c == '|') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

TEST(OptionsBox, IgnoresKeysWhileSlidingInAndUntilEveryKeyWasReleased) {
    GameHarness game;
    game.FinishLoading();
    // The title menu's hub opens the box with the same Space that, on the back control, would close it.
    game.app->m_MenuFocus = 1;
    Tap(game, kLeft);
    ASSERT_EQ(game.app->m_MenuFocus, 0);
    game.Press(kSpace);
    game.Update();
    ASSERT_EQ(game.app->m_OptionsOpen, 1);
    game.Update(10);
    game.Press(kDown);  // pressed during the slide and still held after it
    game.Update(kSlideUpdates + 20);
    EXPECT_EQ(game.app->m_OptionsOpen, 1) << "the opening Space must not close the box";
    EXPECT_EQ(game.app->m_OptionsSel, 0);
    EXPECT_EQ(game.app->m_OptionsHold, 1);
    game.Release(kDown);
    game.Update();
    EXPECT_EQ(game.app->m_OptionsHold, 1) << "Space is still held";
    game.Release(kSpace);
    game.Update();
    EXPECT_EQ(game.app->m_OptionsHold, 0);
    Tap(game, kDown);
    EXPECT_EQ(game.app->m_OptionsSel, 1);
}

// Up and Left move the highlight up, Down and Right down; the ends do nothing and play nothing.
struct MoveCase {
    const char* name;
    std::vector<int> taps;
    int sel;
    bool lastTapSilent;
};
const MoveCase kMoves[] = {
    {"Down, Down", {kDown, kDown}, 2, false},
    {"Right, Right, Left", {kRight, kRight, kLeft}, 1, false},
    {"Up at the back control", {kUp}, 0, true},
    {"Down six times stops at row 5",
     {kDown, kDown, kDown, kDown, kDown, kDown},
     5,
     true},
};

TEST(OptionsBox, DirectionsMoveTheHighlightAndNeverChangeAValue) {
    GameHarness game;
    game.FinishLoading();
    OpenBox(game);
    const int sound = game.app->m_Settings[kSettingSoundMode];
    for (const MoveCase& c : kMoves) {
        game.app->m_OptionsSel = 0;
        int cursor = game.app->m_SoundCursor;
        for (int key : c.taps) {
            cursor = game.app->m_SoundCursor;
            Tap(game, key);
        }
        EXPECT_EQ(game.app->m_OptionsSel, c.sel) << c.name;
        EXPECT_EQ(game.app->m_SoundCursor == cursor, c.lastTapSilent) << c.name;
    }
    EXPECT_EQ(game.app->m_Settings[kSettingSoundMode], sound);
    EXPECT_EQ(game.app->m_OptionsOpen, 1);
}

TEST(OptionsBox, AHeldFireKeyChangesARowOnce) {
    GameHarness game;
    game.FinishLoading();
    OpenBox(game);
    SelectRow(game, 4);
    const int before = game.app->m_Settings[kSettingStickFlip0];
    game.Press(kSpace);
    game.Update(60);
    EXPECT_EQ(game.app->m_Settings[kSettingStickFlip0], (before + 1) % 2);
    game.Release(kSpace);
    game.Update();
    Tap(game, kSpace);
    EXPECT_EQ(game.app->m_Settings[kSettingStickFlip0], before) << "a new press changes it again";
}

// The settings section of a state string with valid checksum whose stick rows hold `left` and `right`.
std::string StateWithSticks(int left, int right) {
    int settings[kSettingsCount] = {};
    settings[kSettingSoundMode] = kSoundAll;
    settings[kSettingStickFlip0] = left;
    settings[kSettingStickFlip0 + 1] = right;
    std::string text;
    std::uint32_t sum = 0;
    for (int i = 0; i < kSettingsCount; ++i) {
        text += std::to_string(settings[i]) + "|";
        sum += static_cast<std::uint32_t>(i) * static_cast<std::uint32_t>(settings[i]);
    }
    return text + std::to_string(static_cast<std::int32_t>(sum)) + "|";
}

// A stick row steps its value to (value + 1) mod 2, the remainder with the dividend's sign, whatever number
// the state file held: the extremes of int load with a valid checksum and must not overflow.
struct StickCase {
    int stored, after;
};
constexpr StickCase kStickSteps[] = {{INT_MAX, 0}, {INT_MIN, -1}, {-2, -1}, {3, 0}};

TEST(OptionsBox, StickRowsStepAnySavedNumberWithoutOverflow) {
    GameHarness game(640, 480, StateWithSticks(INT_MAX, INT_MIN));
    ASSERT_EQ(game.app->m_Settings[kSettingStickFlip0], INT_MAX) << "the settings loaded";
    ASSERT_EQ(game.app->m_Settings[kSettingStickFlip0 + 1], INT_MIN);
    game.FinishLoading();
    OpenBox(game);
    for (const StickCase& c : kStickSteps) {
        for (int row : {4, 5}) {
            int& setting = game.app->m_Settings[kSettingStickFlip0 + row - 4];
            setting = c.stored;
            SelectRow(game, row);
            Tap(game, kSpace);
            EXPECT_EQ(setting, c.after) << "row " << row << " holding " << c.stored;
        }
    }
}

// Each press of the sound row: the label drawn before it, the new mode, and whether music then plays on
// the title menu and in a running game.
struct SoundCase {
    const char* labelBefore;
    int mode;
    bool musicOnMenu, musicInGame;
};
constexpr SoundCase kSoundSteps[] = {
    {"Sound:Off", 1, false, true},
    {"Sound:SFX+Music", 2, false, false},
    {"Sound:SFX", 3, false, true},
    {"Sound:Music", 0, false, false},
};

void StepSoundRow(GameHarness& game, bool inGame) {
    for (const SoundCase& c : kSoundSteps) {
        const std::string where = inGame ? " in a game" : " on the menu";
        EXPECT_EQ(RowText(game, 1), c.labelBefore) << where;
        game.Press(kSpace);
        game.Update();
        EXPECT_EQ(game.app->m_Settings[kSettingSoundMode], c.mode) << c.labelBefore << where;
        const bool want = inGame ? c.musicInGame : c.musicOnMenu;
        EXPECT_EQ(game.app->m_MusicPlaying == 1, want) << c.labelBefore << where;
        EXPECT_EQ(vx_audio_device->MusicState() != kChannelStopped, want) << c.labelBefore << where;
        game.Release(kSpace);
        game.Update();
    }
}

TEST(OptionsBox, SoundRowCyclesAndStopsOrRestartsTheMusic) {
    GameHarness game;
    game.FinishLoading();
    game.app->m_Settings[kSettingSoundMode] = kSoundOff;
    OpenBox(game);
    SelectRow(game, 1);
    StepSoundRow(game, false);
    game.app->m_OptionsOpen = 0;
    game.Update(kSlideUpdates + 1);

    game.app->m_Settings[kSettingSoundMode] = kSoundAll;
    StartPausedGame(game);
    ASSERT_EQ(game.app->m_MusicPlaying, 1);
    game.app->m_Settings[kSettingSoundMode] = kSoundOff;
    OpenBox(game);
    StepSoundRow(game, true);
}

TEST(OptionsBox, AnUnknownStoredSoundModeIsRepairedToOff) {
    GameHarness game;
    game.FinishLoading();
    OpenBox(game);
    game.app->m_Settings[kSettingSoundMode] = 7;
    game.Update();
    EXPECT_EQ(RowText(game, 1), "") << "no label for an unknown mode";
    EXPECT_EQ(game.app->m_Settings[kSettingSoundMode], kSoundOff);
    game.Update();
    EXPECT_EQ(RowText(game, 1), "Sound:Off");
}

// Fire keys on the back control: 10, 11 and 15 close the box, 12, 13 and 14 do not.
struct CloseCase {
    int key;
    int logical;
    bool closes;
};
constexpr CloseCase kCloseKeys[] = {
    {kSpace, 10, true}, {'X', 11, true},  {'N', 15, true},
    {'C', 12, false},   {'V', 13, false}, {'B', 14, false},
};

TEST(OptionsBox, OnlyFireKeys10_11And15CloseTheBoxFromTheBackControl) {
    GameHarness game;
    game.FinishLoading();
    for (const CloseCase& c : kCloseKeys) {
        OpenBox(game);
        ASSERT_EQ(game.app->m_OptionsSel, 0);
        const int saves = game.host.saves;
        Tap(game, c.key);
        EXPECT_EQ(game.app->m_OptionsOpen == 0, c.closes) << "logical key " << c.logical;
        EXPECT_EQ(game.host.saves > saves, c.closes) << "logical key " << c.logical;
        game.app->m_OptionsOpen = 0;
        game.Update(kSlideUpdates + 1);
        ASSERT_EQ(game.app->m_OptionsFade, 0);
    }
}

TEST(OptionsBox, ClosingSavesAndReopeningKeepsTheHighlight) {
    GameHarness game;
    game.FinishLoading();
    OpenBox(game);
    const int saves = game.host.saves;
    SelectRow(game, 1);
    Tap(game, kSpace);  // sound mode 1 -> 2
    SelectRow(game, 3);
    EXPECT_EQ(game.host.saves, saves) << "changing a row does not save";
    Tap(game, kEscape);
    EXPECT_EQ(game.app->m_OptionsOpen, 0);
    EXPECT_EQ(game.host.saves, saves + 1);
    const std::vector<std::string> items = SavedItems(game);
    ASSERT_GT(items.size(), 5u);
    EXPECT_EQ(items[kSettingSoundMode], "2");

    game.Update(kSlideUpdates);
    OpenBox(game);
    EXPECT_EQ(game.app->m_OptionsSel, 3);
    // The highlighted bar is the one at row 3's height (y 210 - 2 when fully in).
    int highlighted = 0;
    for (const DrawEntry& e : game.Entries()) {
        if (e.kind() == kKindRect && e.f[11] == 180.0f && e.f[12] == 255.0f) {
            ++highlighted;
            EXPECT_EQ(e.f[2], 208.0f);
        }
    }
    EXPECT_EQ(highlighted, 1);
}

TEST(OptionsBox, SwitchingArcadeCabinetModeClearsTheCabinetKeys) {
    GameHarness game;
    game.FinishLoading();
    OpenBox(game);
    SelectRow(game, 2);
    for (int on : {1, 0}) {
        for (int i = 0; i < kICadeKeyCount; ++i) game.app->m_ICadeKeys[i] = 0;
        // Cabinet directions held when the mode switches (not Back, which would close the box first).
        game.app->m_ICadeKeys[kKeyUp] = 2;
        game.app->m_ICadeKeys[kKeyRight] = 2;
        game.Press(kSpace);
        game.Update();
        EXPECT_EQ(vx_Quillfen_iCadeControls, on);
        for (int i = 0; i < kICadeKeyCount; ++i) EXPECT_EQ(game.app->m_ICadeKeys[i], 0) << i;
        game.Release(kSpace);
        game.Update();
        EXPECT_EQ(game.app->m_OptionsHold, 0) << "no cabinet button stays held across the switch";
        EXPECT_EQ(game.app->m_OptionsSel, 2);
        EXPECT_EQ(RowText(game, 2), on ? "iCade:On" : "iCade:Off");
    }
}

// Full screen, by the options row and by F11: the desktop size and back, the loader restarting for the
// new window, and the game in progress carrying on.
enum class FlipBy { kRow, kF11 };

void Flip(GameHarness& game, FlipBy by) {
    if (by == FlipBy::kF11) {
        Tap(game, kF11);
    } else {
        OpenBox(game);
        SelectRow(game, 3);
        Tap(game, kSpace);
        game.app->m_OptionsOpen = 0;
    }
}

TEST(OptionsBox, FullScreenGoesToTheDesktopSizeAndBackAndTheGameSurvives) {
    GameHarness game;
    game.FinishLoading();
    StartPausedGame(game);
    game.app->m_Score = 777;
    for (FlipBy by : {FlipBy::kRow, FlipBy::kF11}) {
        const char* how = by == FlipBy::kRow ? "row" : "F11";
        Flip(game, by);
        EXPECT_TRUE(game.host.isFullscreen) << how;
        EXPECT_EQ(game.host.width, game.host.desktopWidth) << how;
        EXPECT_EQ(game.host.height, game.host.desktopHeight) << how;
        EXPECT_EQ(game.app->m_FullScreen, 1) << how;
        game.Render();
        EXPECT_EQ(game.app->m_LoadStep, 1) << "the new window restarts the loader: " << how;
        game.FinishLoading();
        EXPECT_EQ(game.app->m_LoadStep, 0) << how;

        Flip(game, by);
        EXPECT_FALSE(game.host.isFullscreen) << how;
        EXPECT_EQ(game.host.width, 640) << how;
        EXPECT_EQ(game.host.height, 480) << how;
        EXPECT_EQ(game.app->m_FullScreen, 0) << how;
        game.Render();
        EXPECT_EQ(game.app->m_LoadStep, 1) << how;
        game.FinishLoading();
        game.Update(kSlideUpdates + 1);
        EXPECT_EQ(game.app->m_GameState, kStateGame) << how;
        EXPECT_EQ(game.app->m_Paused, 1) << how;
        EXPECT_EQ(game.app->m_Score, 777) << how;
    }
    EXPECT_EQ(game.host.windowsOpened, 4);
}

}  // namespace
