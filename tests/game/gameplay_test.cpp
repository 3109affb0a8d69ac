// tests/game/gameplay_test.cpp: a running game: the fixed and random tracks, the worm's first steps, its
// pace and the objects it creates, jumping, landing on the worm, the death sequence, gems, the pause
// button, a pad unplugged while held, and a new game leaving the unused part of the 20 MB track grid
// untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "framework/audio.h"
#include "framework/input.h"
#include "tests/game/game_harness.h"

namespace {

constexpr float kBlock = 16.0f;
constexpr int kHeadRecord = 2;

float* Record(Array<float>& records, int index) {
    return &records[index * kRecordFloats];
}

int Steps(const GameHarness& game) {
    return static_cast<int>(game.app->m_Player[kWormSteps]);
}

bool Dead(const GameHarness& game) {
    return game.app->m_Player[kPlayerDeath] > 0.0f;
}

// Sets up a game of `mode` the way the title menu does, in one update.
void StartGame(GameHarness& game, int mode) {
    game.app->m_GameMode = mode;
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
}

// Updates until the worm has made `step` steps; false if it takes longer than `limit` updates.
bool RunToStep(GameHarness& game, int step, int limit = 2000) {
    for (int i = 0; i < limit && Steps(game) < step; ++i) game.Update();
    return Steps(game) >= step;
}

// Every float of the track records, the platform and the one record the block shapes look ahead to.
std::vector<float> Track(GameHarness& game) {
    const int records = static_cast<int>(game.app->m_Player[kTrackLength]) + 2;
    const float* first = Record(game.app->m_Grid, 0);
    return std::vector<float>(first, first + records * kRecordFloats);
}

// Puts the player at (x, y), still and off the ground until the next landing.
void PlacePlayer(GameHarness& game, float x, float y) {
    game.app->m_Player[kPlayerX] = x;
    game.app->m_Player[kPlayerY] = y;
    game.app->m_Player[kPlayerSpeedY] = 0.0f;
    game.app->m_Player[kPlayerGroundTimer] = 0.0f;
}

// [SECTION] The worm

TEST(Worm, ModeATrackRepeatsEveryGameAndModeBTrackChanges) {
    GameHarness game;
    game.FinishLoading();
    // Past step 40: the first 20 steps go right in every mode, so only later ones can differ.
    std::vector<float> tracks[2][2];
    for (int mode : {1, 2}) {
        for (int run = 0; run < 2; ++run) {
            game.host.now += 7777 * (run + 1);
            StartGame(game, mode);
            ASSERT_TRUE(RunToStep(game, 40));
            ASSERT_FALSE(Dead(game));
            tracks[mode - 1][run] = Track(game);
        }
    }
    EXPECT_EQ(tracks[0][0], tracks[0][1]) << "mode 1 is seeded by the step count alone";
    EXPECT_NE(tracks[1][0], tracks[1][1]) << "mode 2 is seeded from the clock";
}

TEST(Worm, GoesRightForTwentyStepsAndThenScoresOnePointPerStep) {
    GameHarness game;
    game.FinishLoading();
    // Up to step 30: from step 34 on, Hard's short track has left the start platform, which then bursts.
    for (int mode : {2, 5}) {
        StartGame(game, mode);
        ASSERT_EQ(Steps(game), 11) << "eleven steps are taken before play starts";
        for (int step = 12; step <= 30; ++step) {
            const float* head = Record(game.app->m_Grid, kHeadRecord);
            const float x = head[kFieldX];
            const float y = head[kFieldY];
            ASSERT_TRUE(RunToStep(game, step));
            if (step <= 20) {
                EXPECT_EQ(head[kFieldX], x + kBlock) << "mode " << mode << " step " << step;
                EXPECT_EQ(head[kFieldY], y) << "mode " << mode << " step " << step;
            }
            EXPECT_EQ(game.app->m_Score, step > 20 ? step - 20 : 0) << "mode " << mode << " step " << step;
        }
    }
}

TEST(Worm, PaceShortensByTwoUpdatesPerStepDownToFive) {
    const std::vector<int> want = {31, 31, 29, 27, 25, 23, 21, 19, 17, 15, 13, 11, 9, 7, 5, 5, 5};
    GameHarness game;
    game.FinishLoading();
    StartGame(game, 1);
    std::vector<int> gaps;
    int updates = 0;
    for (int steps = Steps(game); gaps.size() < want.size() && updates < 1000;) {
        game.Update();
        ++updates;
        if (Steps(game) != steps) {
            gaps.push_back(updates);
            updates = 0;
            steps = Steps(game);
        }
    }
    EXPECT_EQ(gaps, want) << "the first gap is the start's 30-update timer; then 30, 28, ... 4 plus one";
}

// Each object p_NextPos creates: the step that made it and its kind.
std::vector<std::pair<int, int>> ObjectsCreated(GameHarness& game, int lastStep) {
    std::vector<std::pair<int, int>> created;
    while (Steps(game) < lastStep) {
        std::vector<float> before(kObjectRecords);
        for (int i = 0; i < kObjectRecords; ++i) before[i] = Record(game.app->m_Objects, i)[kFieldKind];
        game.app->p_NextPos();
        for (int i = 0; i < kObjectRecords; ++i) {
            const float kind = Record(game.app->m_Objects, i)[kFieldKind];
            if (kind != before[i]) created.emplace_back(Steps(game), static_cast<int>(kind));
        }
    }
    return created;
}

TEST(Worm, CreatesNoObjectBeforeStep41AndOnlyGemsBeforeStep80) {
    GameHarness game;
    game.FinishLoading();
    int gemsBefore80 = 0;
    int enemies = 0;
    for (int mode : {1, 3, 5}) {
        StartGame(game, mode);
        for (const auto& [step, kind] : ObjectsCreated(game, 300)) {
            EXPECT_GT(step, 40) << "mode " << mode;
            if (step < 80) {
                EXPECT_EQ(kind, kObjectGem) << "mode " << mode << " step " << step;
                ++gemsBefore80;
            }
            if (kind == kObjectEnemy) ++enemies;
        }
    }
    EXPECT_GT(gemsBefore80, 0) << "the cases must reach a gem between steps 41 and 79";
    EXPECT_GT(enemies, 0);
}

TEST(Worm, CreatesNoObjectWhenAll101RecordsAreUsed) {
    GameHarness game;
    game.FinishLoading();
    StartGame(game, 1);
    ASSERT_FALSE(ObjectsCreated(game, 200).empty()) << "with free records the same track creates objects";

    StartGame(game, 1);
    for (int i = 0; i < kObjectRecords; ++i) {
        Record(game.app->m_Objects, i)[kFieldKind] = static_cast<float>(kObjectGem);
        Record(game.app->m_Objects, i)[kFieldX] = -99999.0f;
    }
    EXPECT_TRUE(ObjectsCreated(game, 200).empty());
    for (int i = 0; i < kObjectRecords; ++i)
        EXPECT_EQ(Record(game.app->m_Objects, i)[kFieldX], -99999.0f) << i;
    EXPECT_EQ(Record(game.app->m_Objects, kObjectRecords)[kFieldKind], 0.0f) << "no record past the 101st";
}

// [SECTION] Jumping and landing

bool Jumped(const GameHarness& game) {
    return game.app->m_Player[kPlayerSpeedY] == -10.0f;
}

TEST(Jumping, NeedsTheKeyReleasedSinceTheMenuAndSinceTheLastJump) {
    GameHarness game;
    game.FinishLoading();
    game.Press(kSpace);  // still held from the menu
    StartGame(game, 1);
    for (int i = 0; i < 30; ++i) {
        game.Update();
        ASSERT_FALSE(Jumped(game)) << "update " << i;
    }
    game.Release(kSpace);
    game.Update();
    game.Press(kSpace);
    game.Update();
    EXPECT_TRUE(Jumped(game));
    for (int i = 0; i < 60; ++i) {
        game.Update();
        ASSERT_FALSE(Jumped(game)) << "held after landing, update " << i;
    }
}

TEST(Jumping, WorksInTheUpdateThatWalksOffAnEdgeAndTheTwoAfterIt) {
    constexpr float kPlatformEdge = -68.0f;  // its half-width for landing: 4 blocks and 4 pixels
    const std::pair<int, bool> cases[] = {{1, true}, {2, true}, {3, false}};
    GameHarness game;
    game.FinishLoading();
    for (const auto& [updatesAfter, jumps] : cases) {
        StartGame(game, 1);
        game.Press(kLeft);
        for (int i = 0; i < 200 && game.app->m_Player[kPlayerX] > kPlatformEdge; ++i) game.Update();
        ASSERT_LE(game.app->m_Player[kPlayerX], kPlatformEdge);
        ASSERT_GT(game.app->m_Player[kPlayerGroundTimer], 2.0f)
            << "the walking-off update stood on the platform";
        game.Update(updatesAfter - 1);
        game.Press(kSpace);
        game.Update();
        EXPECT_EQ(Jumped(game), jumps) << updatesAfter << " updates after walking off";
        game.Release(kSpace);
        game.Release(kLeft);
    }
}

struct BodyCase {
    int mode;
    int tailBlocks;
};
constexpr BodyCase kBodies[] = {{1, 6}, {3, 4}, {5, 2}};

// The dark-red squares over the worm's body.
int BodySquares(const GameHarness& game) {
    int n = 0;
    for (const DrawEntry& e : game.Entries()) {
        if (e.kind() == kKindRect && e.f[10] >= 150.0f && e.f[11] == 0.0f && e.f[7] == 0.75f) ++n;
    }
    return n;
}

TEST(Landing, OnTheNewestBlocksOfEachModeKills) {
    GameHarness game;
    game.FinishLoading();
    for (const BodyCase& c : kBodies) {
        // After the first eleven steps the track is one straight row: record k at x = 16 (13 - k).
        for (int k = kHeadRecord; k <= kHeadRecord + c.tailBlocks; ++k) {
            StartGame(game, c.mode);
            const float* block = Record(game.app->m_Grid, k);
            PlacePlayer(game, block[kFieldX], block[kFieldY] - 2.5f * kBlock);
            for (int i = 0; i < 20 && game.app->m_Player[kPlayerGroundTimer] < 3.0f; ++i) game.Update();
            ASSERT_EQ(game.app->m_Player[kPlayerGroundTimer], 3.0f) << "landed";
            const bool body = k < kHeadRecord + c.tailBlocks;
            EXPECT_EQ(Dead(game), body) << "mode " << c.mode << " record " << k;
            EXPECT_EQ(BodySquares(game), c.tailBlocks) << "mode " << c.mode;
        }
    }
}

TEST(Landing, WalkingIntoTheWormSidewaysDoesNotKill) {
    GameHarness game;
    game.FinishLoading();
    StartGame(game, 5);
    // The worm's second block (deadly in every mode) one block up, in the way of a player walking right.
    float* raised = Record(game.app->m_Grid, kHeadRecord + 1);
    raised[kFieldY] -= kBlock;
    const float* floor = Record(game.app->m_Grid, kHeadRecord + 3);
    PlacePlayer(game, floor[kFieldX] - 8.0f, floor[kFieldY] - kBlock);
    game.Press(kRight);
    game.Update(25);
    game.Release(kRight);
    EXPECT_FALSE(Dead(game));
    EXPECT_LT(game.app->m_Player[kPlayerX], raised[kFieldX] - 12.0f) << "the raised block is a wall";
    EXPECT_GT(game.app->m_Player[kPlayerX], floor[kFieldX] - 8.0f) << "the player did walk";
}

// [SECTION] Dying, gems and enemies

// An object of `kind` on the player, standing still.
void PutObjectOnPlayer(GameHarness& game, int record, int kind) {
    float* object = Record(game.app->m_Objects, record);
    object[kFieldKind] = static_cast<float>(kind);
    object[kFieldX] = game.app->m_Player[kPlayerX];
    object[kFieldY] = game.app->m_Player[kPlayerY];
    object[kFieldSpeedX] = 0.0f;
    object[kFieldSpeedY] = 0.0f;
}

TEST(Death, GameEndsOnThe31stUpdateAndTheMusicStopsOnTheFifth) {
    GameHarness game;
    game.FinishLoading();
    StartGame(game, 1);
    game.Update(5);
    ASSERT_EQ(vx_audio_device->MusicState(), kChannelPlaying);
    PutObjectOnPlayer(game, 0, kObjectEnemy);
    int musicStopped = 0;
    int ended = 0;
    for (int update = 1; update <= 40 && ended == 0; ++update) {
        game.Update();
        ASSERT_TRUE(Dead(game));
        if (musicStopped == 0 && game.app->m_MusicPlaying == 0) {
            musicStopped = update;
            EXPECT_NE(vx_audio_device->MusicState(), kChannelPlaying);
        }
        if (game.app->m_GameEnded == 1) ended = update;
    }
    EXPECT_EQ(musicStopped, 5) << "counting the update of the death as the first";
    EXPECT_EQ(ended, 31);
}

TEST(Gems, ATouchedGemIsCollectedOnlyWhileAlive) {
    GameHarness game;
    game.FinishLoading();
    for (bool dying : {false, true}) {
        StartGame(game, 1);
        game.Update(2);
        if (dying) {
            PutObjectOnPlayer(game, 0, kObjectEnemy);
            game.Update();
            ASSERT_TRUE(Dead(game));
        }
        PutObjectOnPlayer(game, 1, kObjectGem);
        const int score = game.app->m_Score;
        game.Update();
        EXPECT_EQ(game.app->m_Score, dying ? score : score + 50) << (dying ? "dying" : "alive");
        EXPECT_EQ(Record(game.app->m_Objects, 1)[kFieldKind], dying ? kObjectGem : 0.0f)
            << (dying ? "dying" : "alive");
    }
}

// [SECTION] The in-game overlay

TEST(InGame, DrawsThePauseButtonUnlessTheHudIsHidden) {
    GameHarness game;
    game.FinishLoading();
    StartGame(game, 1);
    for (int hidden : {0, 1}) {
        game.app->m_HideHUD = hidden;
        game.Update();
        int buttons = 0;
        for (const DrawEntry& e : game.Images(kImgIcons)) {
            if (e.f[1] == 16.0f && e.f[2] == 16.0f && e.f[6] == 0.0f && e.f[7] == 0.2f) ++buttons;
        }
        EXPECT_EQ(buttons, hidden ? 0 : 1) << "hidden " << hidden;
        EXPECT_EQ(game.app->m_MenuSlide, -32);
    }
}

// [SECTION] Pads unplugged while held

constexpr int kPadJumpButton = 0;
constexpr int kPadPauseButton = 6;
constexpr int kFirstPadKey = 256;

struct UnplugCase {
    const char* name;
    bool holdJump;     // pad 0's jump button held when it goes
    float stickX;      // pad 0's left stick when it goes
    bool pad1Stays;    // pad 1 is plugged in the whole time and must still play
    bool plugAgain;    // pad 0 comes back, holding left, and must work at once
};
constexpr UnplugCase kUnplugs[] = {
    {"jump button held", true, 0.0f, false, false},
    {"stick held left", false, -1.0f, false, false},
    {"pad 0 unplugged while pad 1 stays", true, -1.0f, true, false},
    {"pad 0 plugged in again", true, -1.0f, false, true},
};

// Waits for the player to stand, then jumps with the keyboard; true if the jump happened.
bool KeyboardJumps(GameHarness& game) {
    for (int i = 0; i < 60 && game.app->m_Player[kPlayerGroundTimer] <= 0.0f; ++i) game.Update();
    game.Press(kSpace);
    game.Update();
    const bool jumped = Jumped(game);
    game.Release(kSpace);
    game.Update();
    return jumped;
}

TEST(UnpluggedPad, ReadsReleasedFromTheUpdateItGoesAndHidesNoOtherPad) {
    GameHarness game;
    game.FinishLoading();
    for (const UnplugCase& c : kUnplugs) {
        SCOPED_TRACE(c.name);
        game.host.pads = {};
        game.host.pads[0].connected = true;
        game.host.pads[1].connected = c.pad1Stays;
        StartGame(game, 1);
        game.Update(10);  // on the platform, the jump key released since the menu
        game.host.pads[0].buttons[kPadJumpButton] = c.holdJump;
        game.host.pads[0].x[0] = c.stickX;
        game.Update(4);
        ASSERT_FALSE(Dead(game));

        game.host.pads[0].connected = false;
        game.Update();
        for (int b = 0; b < 32; ++b) EXPECT_FALSE(vx_input_KeyDown(kFirstPadKey + b)) << "button " << b;
        EXPECT_EQ(vx_input_JoyX(0, 0), 0.0f);
        EXPECT_EQ(vx_input_JoyY(0, 0), 0.0f);
        const float x = game.app->m_Player[kPlayerX];
        game.Update(20);
        EXPECT_EQ(game.app->m_Player[kPlayerX], x) << "the player runs on by himself";
        for (int jump = 0; jump < 3; ++jump) EXPECT_TRUE(KeyboardJumps(game)) << "jump " << jump;

        if (c.pad1Stays) {
            game.host.pads[1].buttons[kPadJumpButton] = true;
            game.Update();
            EXPECT_EQ(game.app->p_PlayKey(kKeyFire1, 0, 1), 1);
            game.host.pads[1].buttons[kPadJumpButton] = false;
            game.host.pads[1].buttons[kPadPauseButton] = true;
            game.Update();
            EXPECT_EQ(game.app->m_Paused, 1) << "pad 1's pause button";
            game.host.pads[1].buttons[kPadPauseButton] = false;
            game.app->m_Paused = 0;
            game.app->m_KeyLatch = 0;
        }
        if (c.plugAgain) {
            game.host.pads[0].connected = true;
            game.Update();
            EXPECT_LT(game.app->m_Player[kPlayerX], x) << "the stick moves the player at once";
            EXPECT_EQ(game.app->p_PlayKey(kKeyFire1, 0, 0), 1);
        }
    }
}

// [SECTION] A whole game

TEST(GameFlow, AGameStartedFromTheMenuEndsByItselfAndItsScoreIsRecorded) {
    constexpr int kNormalALastGames = 80;
    GameHarness game;
    game.FinishLoading();
    game.Update(60);  // the menu slides in
    game.Press(kSpace);
    game.Update();
    game.Release(kSpace);
    for (int i = 0; i < 10 && game.app->m_GameState != kStateGame; ++i) game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
    ASSERT_EQ(game.app->m_GameMode, 3) << "the wheel starts on Normal A";

    // Untouched, the player waits on the start platform until it bursts, falls and dies.
    int updates = 0;
    while (game.app->m_GameState != kStateMenu && updates < 5000) {
        game.Frames(1);
        ++updates;
    }
    ASSERT_EQ(game.app->m_GameState, kStateMenu) << "after " << updates << " updates";
    EXPECT_EQ(Record(game.app->m_Grid, 0)[kFieldX], -12345.0f) << "the platform burst";
    EXPECT_GT(game.app->m_Score, 0);
    EXPECT_EQ(game.app->m_Scores[kNormalALastGames], game.app->m_Score);
    EXPECT_EQ(game.host.saves, 1);
}

// [SECTION] Memory

TEST(Grid, StartingAGameTouchesOnlyTheRecordsAGameWrites) {
    constexpr long long kGridBytes = static_cast<long long>(kGridFloats) * 4;
    constexpr int kFarRecord = 400000;
    GameHarness game;
    game.FinishLoading();
    game.app->m_Settings[kSettingSoundMode] = kSoundEffectsOnly;  // no tune decoding in the figure
    Record(game.app->m_Grid, kFarRecord)[kFieldX] = 1234.5f;
    const long long before = ResidentBytes();
    StartGame(game, 1);
    StartGame(game, 6);
    const long long after = ResidentBytes();
    EXPECT_EQ(Record(game.app->m_Grid, kFarRecord)[kFieldX], 1234.5f);
    if (before < 0) GTEST_SKIP() << "no /proc/self/statm: resident memory not checked";
    EXPECT_LT(after - before, kGridBytes / 4) << "two game starts paged in " << (after - before) << " bytes";
}

}  // namespace
