// tests/game/scores_test.cpp: the end of a game and the score tables: ranking and recording (ties, the
// tenth place, a score below all, empty tables), the overlay's words, fade and clock, the rolling score
// line and the place it shows next, and the ordinals.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/audio.h"
#include "tests/game/game_harness.h"

namespace {

constexpr int kMode = 3;
constexpr int kTopTable = 20;   // top ten of mode 3
constexpr int kLastTable = 80;  // its last ten games
using Table = std::array<int, 10>;

void StartGame(GameHarness& game) {
    game.app->m_GameMode = kMode;
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
}

void SetTable(GameHarness& game, int first, const Table& values) {
    for (int i = 0; i < 10; ++i) game.app->m_Scores[first + i] = values[static_cast<std::size_t>(i)];
}

Table GetTable(const GameHarness& game, int first) {
    Table values{};
    for (int i = 0; i < 10; ++i) values[static_cast<std::size_t>(i)] = game.app->m_Scores[first + i];
    return values;
}

bool Shows(const GameHarness& game, const std::string& glyphs) {
    return game.GlyphText().find(glyphs) != std::string::npos;
}

// Ends the running game as a death does and runs the overlay until the game returns to the title menu.
// Returns the updates the game-over clock took to end the game.
int EndGame(GameHarness& game) {
    game.app->m_GameEnded = 1;
    int updates = 0;
    while (game.app->m_GameState == kStateGame && updates < 200) {
        game.Update();
        ++updates;
    }
    return updates;
}

struct RecordCase {
    const char* name;
    Table top;
    int score;
    const char* banner;  // the rank after "New Highscore" (spaces are not drawn), or null for no banner
    Table wantTop;
};
constexpr Table kTens = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
const RecordCase kRecords[] = {
    {"empty tables, score 0", {}, 0, "1st!", {}},
    {"equal to the second",
     {900, 800, 700, 600, 500, 400, 300, 200, 100, 0},
     800,
     "2nd",
     {900, 800, 800, 700, 600, 500, 400, 300, 200, 100}},
    {"equal to the tenth", kTens, 100, "10th", kTens},
    {"below all", kTens, 50, nullptr, kTens},
};

TEST(Recording, RanksAndRecordsTheFinishedGameWhenTheMenuReturns) {
    const Table previousGames = {7, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    GameHarness game;
    game.FinishLoading();
    for (const RecordCase& c : kRecords) {
        StartGame(game);
        SetTable(game, kTopTable, c.top);
        SetTable(game, kLastTable, previousGames);
        game.app->m_Score = c.score;
        const int saves = game.host.saves;

        game.app->m_GameEnded = 1;
        game.Update(30);
        EXPECT_TRUE(Shows(game, "GAMEOVER")) << c.name;
        if (c.banner) {
            EXPECT_TRUE(Shows(game, std::string("NewHighscore") + c.banner))
                << c.name << ": " << game.GlyphText();
        } else {
            EXPECT_FALSE(Shows(game, "NewHighscore")) << c.name;
        }
        EXPECT_EQ(GetTable(game, kTopTable), c.top) << c.name << ": nothing recorded during the overlay";

        EXPECT_EQ(EndGame(game), 60) << c.name << ": the clock ends the game on its 90th update";
        ASSERT_EQ(game.app->m_GameState, kStateReturnToMenu);
        EXPECT_EQ(game.app->m_MusicPlaying, 0);
        EXPECT_NE(vx_audio_device->MusicState(), kChannelPlaying) << c.name;
        game.Update();
        ASSERT_EQ(game.app->m_GameState, kStateMenu);
        EXPECT_EQ(GetTable(game, kTopTable), c.wantTop) << c.name;
        const Table wantLast = {c.score, 7, 6, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(GetTable(game, kLastTable), wantLast) << c.name;
        EXPECT_EQ(game.host.saves, saves + 1) << c.name;

        // Over the menu the overlay withdraws two clock ticks per update from 75: the update that ended the
        // game and the return have taken it to 71, so it is gone 38 updates after the game ended.
        int fading = 0;
        while (game.app->m_GameOverTime > 0 && fading < 100) {
            game.Update();
            ++fading;
        }
        EXPECT_EQ(fading, 36) << c.name;
    }
}

TEST(GameOver, QuittingShowsQuitGameInsteadOfGameOverAndStillRecords) {
    const std::pair<int, const char*> cases[] = {{0, "GAMEOVER"}, {-1, "QuitGame"}};
    GameHarness game;
    game.FinishLoading();
    for (const auto& [quit, words] : cases) {
        StartGame(game);
        game.app->m_GameQuit = quit;
        game.app->m_Score = 321;
        game.app->m_GameEnded = 1;
        game.Update(21);  // the clock shows 20 while this update draws
        EXPECT_TRUE(Shows(game, words)) << game.GlyphText();
        EXPECT_FALSE(Shows(game, quit ? "GAMEOVER" : "QuitGame"));
        int fades = 0;
        for (const DrawEntry& e : game.Entries()) {
            if (e.kind() == kKindRect && e.f[1] == -1.0f && e.f[4] == 642.0f && e.f[10] == 0.0f) {
                ++fades;
                EXPECT_FLOAT_EQ(e.f[7], 0.5f) << "20 of the 40 updates the fade takes to its 0.7";
            }
        }
        EXPECT_EQ(fades, 1);
        EndGame(game);
        game.Update();
        EXPECT_EQ(game.app->m_Scores[kLastTable], 321) << words;
    }
}

TEST(ScoreLine, RollsASixthOfTheGapAndLandsOnTheScoreOnThe29thUpdate) {
    const int want[29] = {100, 183, 252, 310, 358, 398, 431, 459, 482, 501, 517, 530, 541, 550, 558,
                          565, 570, 575, 579, 582, 585, 587, 589, 590, 591, 592, 593, 594, 600};
    GameHarness game;
    game.FinishLoading();
    game.app->m_ShownScore = 0;
    game.app->m_Score = 600;
    for (int update = 0; update < 29; ++update) {
        game.app->p_CLS2D(kNoValue, 0.0f, 0.0f, 0.0f);
        game.app->p_ScoreDisplay();
        EXPECT_EQ(game.app->m_ShownScore, want[update]) << "update " << update + 1;
    }
    EXPECT_EQ(game.GlyphText().substr(0, 8), "00000600");
}

struct TargetCase {
    Table top;
    int score;
    const char* line;  // glyphs of the place and score to reach (the space is not drawn)
};
const TargetCase kTargets[] = {
    {{}, 0, "1st00000000"},      {kTens, 50, "10th00000100"}, {kTens, 100, "10th00000100"},
    {kTens, 150, "9th00000200"}, {kTens, 950, "1st00001000"}, {kTens, 5000, "1st00001000"},
};

TEST(ScoreLine, ShowsTheNextPlaceToReachAndItsScore) {
    GameHarness game;
    game.FinishLoading();
    game.app->m_GameMode = kMode;
    for (const TargetCase& c : kTargets) {
        SetTable(game, kTopTable, c.top);
        game.app->m_Score = c.score;
        game.app->m_ShownScore = c.score;
        game.app->p_CLS2D(kNoValue, 0.0f, 0.0f, 0.0f);
        game.app->p_ScoreDisplay();
        const std::string glyphs = game.GlyphText();
        EXPECT_EQ(glyphs.substr(8), c.line) << "score " << c.score;
    }
    game.app->m_HideHUD = 1;
    game.app->p_CLS2D(kNoValue, 0.0f, 0.0f, 0.0f);
    game.app->p_ScoreDisplay();
    EXPECT_EQ(game.GlyphText(), "") << "a hidden HUD draws no score line";
}

TEST(Ordinals, EnglishFrom1To30AndEmptyOtherwise) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
        {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, ""},     {-1, ""},
    };
    GameHarness game;
    for (const auto& [n, want] : cases) EXPECT_EQ(game.app->p_Nth(n).ToUtf8(), want) << n;
}

}  // namespace
