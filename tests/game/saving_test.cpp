// tests/game/saving_test.cpp: the state string must keep the first-run settings and their checksum, give
// back every value it saved (negative numbers, a badge word with bit 31, sums that wrap), reset only the
// section that was damaged, survive strings that are short, odd or hostile, and print its status lines.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/game/game_harness.h"

namespace {

// Splits on '|' and starts with one empty item, so a trailing separator gives a final empty item
// ("a|b|" gives "a", "b", "") and an empty text gives a single empty item.
std::vector<std::string> SplitItems(const std::string& text) {
    std::vector<std::string> items(1);
    for (char c : text) {
        if (c == '|')
            items.emplace_back();
        else
            items.back() += c;
    }
    return items;
}

// Puts '|' between items only, so joining the output of SplitItems gives back the original string,
// including its trailing separator.
std::string JoinItems(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "|" : "") + items[i];
    return text;
}

// Loads `state` over fields filled with junk, so that a section neither read nor reset stands out.
std::string LoadOverJunk(GameHarness& game, const std::string& state) {
    c_MyApp* app = game.app;
    for (int i = 0; i < kSettingsCount; ++i) app->m_Settings[i] = 777;
    for (int i = 0; i < kBadgeCount; ++i) app->m_BadgeGot[i] = true;
    for (int i = 0; i < kScoreEntries; ++i) app->m_Scores[i] = 555;
    // p_Load reads the state from the harness host, so the text is placed there before the call.
    game.host.state = String(state.c_str());
    // The loader prints one status line per section, and the captured text is returned so callers
    // can compare it whole.
    testing::internal::CaptureStdout();
    app->p_Load();
    return testing::internal::GetCapturedStdout();
}

// A full set of values: negative and zero settings, badges over every word including bit 31, and scores
// large enough that every checksum wraps.
struct Snapshot {
    std::vector<int> settings, scores;
    std::vector<bool> badges;
};

Snapshot FillDistinctValues(c_MyApp* app) {
    Snapshot s;
    // Setting i becomes i * 13 - 150, so setting 0 is -150 and setting 3 is -111; the damage cases
    // rely on these values.
    for (int i = 0; i < kSettingsCount; ++i) app->m_Settings[i] = i * 13 - 150;
    app->m_Settings[10] = 64;  // the values the loader would otherwise correct
    app->m_Settings[11] = 900;
    app->m_Settings[12] = 8;
    app->m_Settings[14] = 1;
    // Every 32nd badge from 31 on is set, so each badge word has bit 31 set and is negative as an
    // int.
    for (int i = 0; i < kBadgeCount; ++i) app->m_BadgeGot[i] = (i % 7 == 0) || (i % 32 == 31);
    for (int i = 0; i < kScoreEntries; ++i) app->m_Scores[i] = 0;
    // Only the first 120 entries are filled. Multiples of 3 are negative (entry 3 is -3000), and
    // the others reach 119 * 17000000 = 2023000000, so the sums overflow.
    for (int i = 0; i < 120; ++i) app->m_Scores[i] = (i % 3 == 0) ? -i * 1000 : i * 17000000;
    app->m_Scores[5] = INT_MAX;
    app->m_Scores[66] = INT_MIN;
    // Copies are taken from the fields after filling, so comparisons use the stored values rather
    // than the formulas.
    for (int i = 0; i < kSettingsCount; ++i) s.settings.push_back(app->m_Settings[i]);
    for (int i = 0; i < kScoreEntries; ++i) s.scores.push_back(app->m_Scores[i]);
    for (int i = 0; i < kBadgeCount; ++i) s.badges.push_back(app->m_BadgeGot[i]);
    return s;
}

// Returns the string the harness host received from p_Save.
std::string SaveNow(GameHarness& game) {
    game.app->p_Save();
    return game.SavedState();
}

// Items 0 to 24 are settings, item 25 is their checksum and the badge section starts at item 26,
// so the score blocks begin at item 35.
constexpr int kFirstScoreItem = 35;
// A block holds ten top/last pairs plus one more item. Six blocks give 35 + 6 * 21 = 161 numbers,
// and place p of block b sits at 35 + 21b + 2p (top) and +1 (last).
constexpr int kBlockItems = 21;

TEST(SavedState, FirstRunSavesTheDefaultSettingsWithChecksum1483) {
    // Capture starts before the harness is built, because start-up runs the first load and prints
    // its status lines.
    testing::internal::CaptureStdout();
    GameHarness game;
    const std::string startOutput = testing::internal::GetCapturedStdout();
    EXPECT_NE(startOutput.find("Highscores Loaded\n"), std::string::npos);
    EXPECT_EQ(startOutput.find("Settings"), std::string::npos) << "a first run has no settings to report";
    EXPECT_EQ(startOutput.find("Badge"), std::string::npos);

    const std::string saved = SaveNow(game);
    const std::vector<std::string> items = SplitItems(saved);
    ASSERT_EQ(items.size(), 162u) << "161 numbers, each followed by the separator";
    EXPECT_EQ(items.back(), "");
    // The first 26 items are the default settings and their checksum; the badge and score items
    // that follow are not checked here.
    const std::vector<std::string> want = {"0", "0",  "0",  "0",  "0", "1", "0", "0",   "0",
                                           "0", "64", "64", "10", "0", "1", "0", "0",   "0",
                                           "0", "0",  "0",  "0",  "0", "0", "0", "1483"};
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 26), want);
    // Start-up wrote no save, so the single SaveNow call is the only one counted.
    EXPECT_EQ(game.host.saves, 1);
}

TEST(SavedState, RoundTripGivesBackEveryValueIncludingNegativesAndBit31) {
    GameHarness game;
    c_MyApp* app = game.app;
    const Snapshot before = FillDistinctValues(app);
    const std::string saved = SaveNow(game);
    const std::vector<std::string> items = SplitItems(saved);
    ASSERT_EQ(items.size(), 162u);
    // Word 0 holds badges 0, 7, 14, 21, 28 and 31: bit 31 makes it negative.
    EXPECT_EQ(items[26],
              std::to_string(static_cast<int>(0x80000000u | 1u | 1u << 7 | 1u << 14 | 1u << 21 | 1u << 28)));

    // Loading over junk makes any field the loader skipped show 777, true or 555 instead of the
    // saved value.
    const std::string output = LoadOverJunk(game, saved);
    EXPECT_EQ(output, "Settings Loaded\nBadges Loaded\nHighscores Loaded\n");
    for (int i = 0; i < kSettingsCount; ++i)
        EXPECT_EQ(app->m_Settings[i], before.settings[i]) << "setting " << i;
    for (int i = 0; i < kBadgeCount; ++i) EXPECT_EQ(app->m_BadgeGot[i], before.badges[i]) << "badge " << i;
    for (int i = 0; i < kScoreEntries; ++i) {
        const int want = i < 120 ? before.scores[i] : 555;  // the string holds the first 120 entries only
        EXPECT_EQ(app->m_Scores[i], want) << "score " << i;
    }
    // Saving right after loading must give the same string byte for byte, which shows load and
    // save are inverses for this data.
    EXPECT_EQ(SaveNow(game), saved) << "a loaded state does not save the same string again";
}

// One section damaged at a time; the others must still load.
TEST(SavedState, ADamagedSectionIsResetAndTheOthersLoad) {
    // Names the section a case expects to be reset; kNone means all sections load as saved.
    enum Section { kSettings, kBadges, kBlockOfMode3, kNone };
    struct Case {
        const char* what;
        int item;
        const char* text;  // replaces the item; nullptr swaps the item with the next one
        Section reset;
        const char* output;
    };
    // 35 + 2 * 21 + 2 * 2 = 81 is the top entry of place 2 in block 2, which holds m_Scores 20-29
    // and 80-89. Item 82 is that place's last-game entry.
    const int mode3Place2 = kFirstScoreItem + 2 * kBlockItems + 2 * 2;
    const Case kCases[] = {
        {"one setting changed", 3, "12345", kSettings,
         "Settings Checksum Invalid\nBadges Loaded\nHighscores Loaded\n"},
        {"settings checksum changed", 25, "1", kSettings,
         "Settings Checksum Invalid\nBadges Loaded\nHighscores Loaded\n"},
        {"a badge word changed", 30, "5", kBadges,
         "Settings Loaded\nBadge Checksum Invalid\nHighscores Loaded\n"},
        {"top and last of one place swapped", mode3Place2, nullptr, kBlockOfMode3,
         "Settings Loaded\nBadges Loaded\nHighscores Loaded\n"},
        {"a score that is not a number", mode3Place2 + 1, "abc", kBlockOfMode3,
         "Settings Loaded\nBadges Loaded\nHighscores Loaded\n"},
        {"a number with trailing text", 3, "-111xyz", kNone,
         "Settings Loaded\nBadges Loaded\nHighscores Loaded\n"},
    };
    GameHarness game;
    c_MyApp* app = game.app;
    const Snapshot good = FillDistinctValues(app);
    const std::vector<std::string> goodItems = SplitItems(SaveNow(game));
    ASSERT_EQ(goodItems[3], "-111") << "the trailing-text case needs setting 3 to be -111";

    for (const Case& c : kCases) {
        // Each case starts from a fresh copy of the good items, so damage never carries over to
        // the next case.
        std::vector<std::string> items = goodItems;
        if (c.text)
            items[c.item] = c.text;
        else
            std::swap(items[c.item], items[c.item + 1]);
        // A swap of two equal values would change nothing, so each case must really alter its
        // item.
        ASSERT_NE(items[c.item], goodItems[c.item]) << c.what;
        EXPECT_EQ(LoadOverJunk(game, JoinItems(items)), c.output) << c.what;

        for (int i = 0; i < kSettingsCount; ++i) {
            int want = good.settings[i];
            if (c.reset == kSettings)
                want = (i == 5 || i == 14) ? 1 : (i == 10 || i == 11) ? 64 : i == 12 ? 10 : 0;
            EXPECT_EQ(app->m_Settings[i], want) << c.what << ", setting " << i;
        }
        for (int i = 0; i < kBadgeCount; ++i)
            EXPECT_EQ(app->m_BadgeGot[i], c.reset != kBadges && good.badges[i]) << c.what << ", badge " << i;
        // Only the first 120 entries are checked; the entries after them hold the 555 junk in
        // every case.
        for (int i = 0; i < 120; ++i) {
            // Block 2 covers the top table 20-29 and the last-game table 80-89, so a reset of that
            // block zeroes both ranges.
            const bool mode3 = (i >= 20 && i < 30) || (i >= 80 && i < 90);
            const int want = (c.reset == kBlockOfMode3 && mode3) ? 0 : good.scores[i];
            EXPECT_EQ(app->m_Scores[i], want) << c.what << ", score " << i;
        }
    }
}

// A string shorter than a section leaves that section (and what follows) as it was.
TEST(SavedState, ShortStringsLoadWhatTheyHoldAndKeepTheRest) {
    GameHarness game;
    c_MyApp* app = game.app;
    FillDistinctValues(app);
    const std::vector<std::string> full = SplitItems(SaveNow(game));

    // Settings and badges only: every score table keeps its value.
    const std::vector<std::string> noScores(full.begin(), full.begin() + kFirstScoreItem);
    EXPECT_EQ(LoadOverJunk(game, JoinItems(noScores)), "Settings Loaded\nBadges Loaded\nHighscores Loaded\n");
    EXPECT_EQ(app->m_Scores[0], 555);
    EXPECT_EQ(app->m_Settings[0], -150);

    // The first score block complete, the second cut short by one item.
    const std::vector<std::string> oneBlock(full.begin(),
                                            full.begin() + kFirstScoreItem + 2 * kBlockItems - 1);
    LoadOverJunk(game, JoinItems(oneBlock));
    // Item 37 is place 1 of block 0, which loads into m_Scores[1]; this confirms the top-then-last
    // order.
    EXPECT_EQ(app->m_Scores[1], std::stoi(full[kFirstScoreItem + 2]));
    // m_Scores[10] is place 0 of block 1, which is not loaded because its block is incomplete.
    EXPECT_EQ(app->m_Scores[10], 555) << "an incomplete block was read";

    // Fewer than 25 items: no settings; the badge section starts at item 0.
    EXPECT_EQ(LoadOverJunk(game, "1|0|0|0|0|0|0|-2147483648|-2147483647|"),
              "Badges Loaded\nHighscores Loaded\n");
    EXPECT_TRUE(app->m_BadgeGot[0]);
    EXPECT_FALSE(app->m_BadgeGot[1]);
    EXPECT_TRUE(app->m_BadgeGot[7 * 32 + 31]);
    EXPECT_EQ(app->m_Settings[0], 777) << "settings were read from a string that has none";
    EXPECT_EQ(app->m_Settings[12], 777) << "corrections only raise values that are too small";
    // Setting 14 is 1 after this load, although the load read no settings and the junk had set it
    // to 777.
    EXPECT_EQ(app->m_Settings[14], 1);
}

// 25 items hold the settings but no checksum item. All zero (sound off) would match a missing checksum
// read as 0; it must count as a mismatch instead.
TEST(SavedState, TwentyFiveItemsAreASettingsChecksumMismatch) {
    GameHarness game;
    c_MyApp* app = game.app;
    // There are 25 zeros and no 26th item, so no checksum is present and no badge section follows,
    // hence no "Badges Loaded" line.
    std::vector<std::string> items(25, "0");
    EXPECT_EQ(LoadOverJunk(game, JoinItems(items)), "Settings Checksum Invalid\nHighscores Loaded\n");
    // The reset puts the sound mode back to kSoundAll and setting 10 to 64, matching the first-run
    // defaults.
    EXPECT_EQ(app->m_Settings[kSettingSoundMode], kSoundAll);
    EXPECT_EQ(app->m_Settings[10], 64);
    EXPECT_EQ(app->m_Settings[3], 0);
    EXPECT_TRUE(app->m_BadgeGot[0]) << "badges changed although the string holds none";
}

TEST(SavedState, HostileStringsNeverReadOutsideTheirItems) {
    // The inputs are a lone separator, runs of empty items, digits that overflow an int, a
    // 100000-digit item, non-numbers, non-ASCII bytes, and 26 zeros with a separator.
    const std::string kHostile[] = {"|",
                                    "||||||||||||||||||||||||||||||||||||||||",
                                    "-",
                                    "99999999999999999999|",
                                    std::string(100000, '7'),
                                    std::string(5000, '|'),
                                    "x|y|z",
                                    "\xff\xfe|\x01",
                                    "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"};
    GameHarness game;
    c_MyApp* app = game.app;
    // Each load starts over junk again, and the only checks are that loading reaches the score
    // section and that setting 14 ends at 1.
    for (const std::string& state : kHostile) {
        const std::string output = LoadOverJunk(game, state);
        EXPECT_NE(output.find("Highscores Loaded"), std::string::npos) << state.substr(0, 40);
        EXPECT_EQ(app->m_Settings[14], 1) << state.substr(0, 40);
    }
}

TEST(SavedState, DebugModePrintsTheSavedString) {
    GameHarness game;
    // vx_Quillfen_DebugMode is a global, so it is cleared again before any check that could fail
    // and stop the test.
    vx_Quillfen_DebugMode = 1;
    testing::internal::CaptureStdout();
    game.app->p_Save();
    const std::string printed = testing::internal::GetCapturedStdout();
    vx_Quillfen_DebugMode = 0;
    // In debug mode p_Save prints exactly the saved string followed by a newline.
    EXPECT_EQ(printed, game.SavedState() + "\n");

    testing::internal::CaptureStdout();
    // With the flag cleared again, the same save prints nothing.
    game.app->p_Save();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(SavedState, ShowBadgesResetsTheDrawingStateAndDrawsNothing) {
    GameHarness game;
    c_MyApp* app = game.app;
    app->p_SetCol(10.0f, 20.0f, 30.0f, 0.5f);
    app->p_SetSize(3.0f, 4.0f);
    app->p_SetRot(45.0f);
    app->m_Blend = kBlendAdditive;
    // The display list length is recorded so the check can show that p_ShowBadges adds no entries.
    const int drawLen = app->m_DrawLen;
    app->p_ShowBadges();
    EXPECT_EQ(app->m_DrawLen, drawLen);
    EXPECT_EQ(app->m_SizeX, 1.0f);
    EXPECT_EQ(app->m_SizeY, 1.0f);
    EXPECT_EQ(app->m_Rot, 0.0f);
    // The three ink channels sum to 765 (3 * 255), far from the 60 that p_SetCol set.
    EXPECT_EQ(app->m_InkR + app->m_InkG + app->m_InkB, 765.0f);
    EXPECT_EQ(app->m_InkAlpha, 1.0f);
    EXPECT_EQ(app->m_Blend, kBlendNormal);
}

}  // namespace
