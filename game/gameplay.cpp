// game/gameplay.cpp: the game itself: its random numbers, setting up and clearing a game, the worm that
// lays the track (p_NextPos), one update of play (p_Game), the in-game overlay (p_InGame) and p_Gimme.
// Writes: m_Player, m_Grid, m_Objects, m_Score, m_BlockSize, m_TailBlocks, m_GameEnded, the camera,
// m_Paused/m_PauseDir/m_PauseSel (opening the pause menu), m_KeyLatch, m_MenuSlide, m_GameState (11 to 10),
// m_GameOverTime, m_GameQuit, m_N and m_Counter. Not here: clouds and particles (game/effects.cpp), the
// score line and game over (game/scores.cpp), the pause menu itself (game/pause.cpp).
// Invariant: random draws happen in the order written. The A modes' fixed tracks depend on it.
//
// [SECTION] Random numbers
// [SECTION] Modes and records
// [SECTION] Setting up and clearing a game
// [SECTION] The worm
// [SECTION] One update of play
// [SECTION] The in-game overlay
#include <algorithm>
#include <cmath>

#include "framework/app.h"
#include "framework/random.h"
#include "game/app.h"

namespace {

// [SECTION] Random numbers

// p_SeedRnd's argument that asks for the clock instead.
constexpr int kSeedFromClock = -37171650;
// Draws thrown away after seeding, so that neighbouring seeds do not start alike.
constexpr int kSeedWarmUp = 21;
// p_Rand reaches its top value, with a slightly smaller chance than the others.
constexpr float kRandTopReach = 0.99f;

// [SECTION] Modes and records

// Modes 1-2 (Easy), 3-4 (Normal) and 5-6 (Hard): blocks in the track and deadly blocks at its head.
struct Difficulty {
    int trackLength;
    int tailBlocks;
};
constexpr Difficulty kDifficulties[] = {{50, 6}, {32, 4}, {20, 2}};
constexpr int kModes = 6;
constexpr int kModesPerDifficulty = 2;
static_assert(sizeof kDifficulties / sizeof kDifficulties[0] * kModesPerDifficulty == kModes,
              "one difficulty per pair of modes");
constexpr int kLongestTrack = kDifficulties[0].trackLength;

// A mode outside 1..6 (never set by the menus) plays as the nearest one rather than reading past the table.
const Difficulty& DifficultyOf(int mode) {
    const int m = std::min(std::max(mode, 1), kModes);
    return kDifficulties[(m - 1) / kModesPerDifficulty];
}

// The B modes (2, 4, 6) seed every worm step from the clock; the A modes repeat their track.
bool RandomTrack(int mode) {
    return mode % 2 == 0;
}

// Grid records: 0 the start platform, 1 an inert marker, 2 the worm's head, up to the track length.
constexpr int kPlatformRecord = 0;
constexpr int kMarkerRecord = 1;
constexpr int kHeadRecord = 2;
constexpr float kKindPlatform = 10.0f;
constexpr float kKindMarker = 11.0f;
constexpr int kKindFirstBlock = 1;
constexpr int kKindLastBlock = 9;
constexpr int kBlockFlat = 1;
constexpr float kBlockRise = 2.0f;
constexpr float kBlockSlope = 3.0f;
constexpr float kBlockFall = 4.0f;
// A game writes records 0..200 (the start positions) and at most one record past the longest track
// (the block shapes look one ahead), so only those are cleared between games.
constexpr int kLastStartRecord = 200;
static_assert(kLongestTrack + 1 <= kLastStartRecord, "the records a game writes lie in the cleared range");
constexpr int kPlayerSlotsCleared = 500;
static_assert(kPlayerSlotsCleared <= kPlayerFloats, "m_Player holds the cleared slots");

float* Record(Array<float>& records, int index) {
    return &records[index * kRecordFloats];
}

int TrackLength(c_MyApp* app) {
    return static_cast<int>(app->m_Player[kTrackLength]);
}

bool Alive(c_MyApp* app) {
    return app->m_Player[kPlayerDeath] == 0.0f;
}

void Die(c_MyApp* app, int sfx) {
    app->m_Player[kPlayerDeath] = 1.0f;
    app->p_PlaySFX(sfx, 1.0f, 1.0f);
}

// [SECTION] Setting up and clearing a game

constexpr int kBlockSize = 16;
constexpr int kGameStars = 25;
constexpr int kGameParticles = 250;
constexpr int kTuneLoop = 1;
const String kStartTune("testmusic");
const String kGameTune("worm");
constexpr int kFirstSteps = 11;
constexpr float kFirstStepInterval = 30.0f;

// [SECTION] The worm

constexpr int kModeSeedFactor = 12345;
constexpr int kNoDirection = 0;
constexpr int kUp = 1;
constexpr int kRight = 2;
constexpr int kDown = 3;
constexpr int kLeft = 4;
constexpr int kStraightSteps = 20;  // the worm goes right until then, and scores only after
constexpr int kLongestVerticalRun = 5;
constexpr int kFirstObjectAfter = 40;  // steps
constexpr int kFirstEnemyStep = 80;
// The step interval shrinks by 2 per step while above 5: 30, 28, ... 6, then 4 for good.
constexpr float kSpeedUpAbove = 5.0f;
constexpr float kStepIntervalSpeedUp = 2.0f;
constexpr int kGemAhead = 64;  // pixels right of the head
constexpr float kEnemyBeyondScreen = 32.0f;
constexpr int kGemSparkDirections = 8;
constexpr float kGemSparkAngle = 45.0f;

// How one step moves the head, in blocks; up and down count as vertical.
struct Move {
    int dx, dy;
    bool vertical;
};
constexpr Move kMoves[] = {{0, 0, false}, {0, -1, true}, {1, 0, false}, {0, 1, true}, {-1, 0, false}};
static_assert(sizeof kMoves / sizeof kMoves[0] == kLeft + 1, "one move per direction");

// A new direction that would turn the worm back on itself: {previous direction, new, replacement}.
struct Reversal {
    int previous, from, to;
};
constexpr Reversal kReversals[] = {
    {kDown, kUp, kRight}, {kUp, kDown, kRight}, {kRight, kLeft, kUp}, {kLeft, kRight, kDown}};

int ChooseDirection(c_MyApp* app, float steps) {
    int d = app->p_Rand(1.0f, 4.0f);
    if (vx_random_Rnd() * 6.0f < 3.0f) d = kRight;
    if (steps < kStraightSteps) d = kRight;
    const int previous = static_cast<int>(app->m_Player[kWormPreviousDirection]);
    for (const Reversal& r : kReversals) {
        if (previous == r.previous && d == r.from) d = r.to;
    }
    return d;
}

// Every record moves one place back and ages; the head gets the new block.
void ShiftTrack(c_MyApp* app, int length) {
    for (int k = length; k > kHeadRecord; --k) {
        float* to = Record(app->m_Grid, k);
        const float* from = Record(app->m_Grid, k - 1);
        std::copy(from, from + kRecordFloats, to);
        to[kGridLife] -= 1.0f;
    }
    float* head = Record(app->m_Grid, kHeadRecord);
    head[kFieldKind] = static_cast<float>(kBlockFlat);
    head[kFieldX] = app->m_Player[kWormHeadX] * static_cast<float>(app->m_BlockSize);
    head[kFieldY] = app->m_Player[kWormHeadY] * static_cast<float>(app->m_BlockSize);
    head[kGridLife] = static_cast<float>(length);
}

// Block pictures from the heights of each block's neighbours: slopes, and the blocks where they begin.
void ShapeBlocks(c_MyApp* app, int length) {
    for (int k = kHeadRecord + 1; k <= length; ++k) {
        float* block = Record(app->m_Grid, k);
        float* older = Record(app->m_Grid, k + 1);
        const float y0 = Record(app->m_Grid, k - 1)[kFieldY];
        const float y1 = block[kFieldY];
        const float y2 = older[kFieldY];
        if (y2 > y1) {
            block[kFieldKind] = older[kFieldKind] = kBlockSlope;
            if (y0 == y1) block[kFieldKind] = kBlockRise;
        } else if (y2 < y1) {
            block[kFieldKind] = older[kFieldKind] = kBlockSlope;
            if (y0 == y1) block[kFieldKind] = kBlockFall;
        } else if (block[kFieldKind] > static_cast<float>(kBlockFlat)) {
            if (y1 > y0) block[kFieldKind] = kBlockFall;
            if (y1 < y0) block[kFieldKind] = kBlockRise;
        }
    }
}

void ThrowGemSparks(c_MyApp* app, float x, float y) {
    for (int i = 0; i < kGemSparkDirections; ++i) {
        const float angle = kGemSparkAngle * static_cast<float>(i);
        app->p_ThrowParticle(x, y, 1, i, angle, 1.5f);
        app->p_ThrowParticle(x, y, 1, i, angle, 3.0f);
    }
}

// A gem above and ahead of the head, or an enemy just right of the screen, in the first free record.
void CreateObject(c_MyApp* app, float steps) {
    int free = -1;
    for (int i = 0; i < kObjectRecords && free < 0; ++i) {
        if (Record(app->m_Objects, i)[kFieldKind] == 0.0f) free = i;
    }
    if (free < 0) return;
    float* object = Record(app->m_Objects, free);
    int kind = app->p_Rand(1.0f, 2.0f);
    if (steps < kFirstEnemyStep) kind = kObjectGem;
    object[kFieldKind] = static_cast<float>(kind);
    object[kFieldSpeedX] = 0.0f;
    object[kFieldSpeedY] = 0.0f;
    const float* head = Record(app->m_Grid, kHeadRecord);
    const float b = static_cast<float>(app->m_BlockSize);
    if (kind == kObjectGem) {
        app->p_PlaySFX(kSfxGemAppears, 1.0f, 1.0f);
        object[kFieldX] = head[kFieldX] + kGemAhead;
        object[kFieldY] = head[kFieldY] - static_cast<float>(app->p_Rand(3.0f, 6.0f)) * b;
        ThrowGemSparks(app, object[kFieldX], object[kFieldY]);
    } else {
        app->p_PlaySFX(kSfxEnemyAppears, 1.0f, 1.0f);
        object[kFieldX] = app->m_CamX + vx_Quillfen_jscrw + kEnemyBeyondScreen;
        object[kFieldY] = head[kFieldY] - static_cast<float>(app->p_Rand(1.0f, 5.0f)) * b;
        object[kFieldSpeedX] = 1.5f + 2.0f * vx_random_Rnd();
    }
}

// [SECTION] One update of play

constexpr float kCameraEase = 0.125f;
constexpr float kCloudDriftX = 0.5f;
constexpr float kCloudWindX = 0.1f;
constexpr float kCloudDriftY = 0.15f;
constexpr int kSkyR = 0;
constexpr int kSkyG = 60;
constexpr int kSkyB = 180;
constexpr float kOpaqueBackground = -123.0f;

// Hills: two layers of three copies, the far layer scrolling slower; pictures 3 and 2 of the menu sheet.
constexpr int kHillLayers = 2;
constexpr int kHillCopies = 3;
constexpr float kHillSpacing = 512.0f;
constexpr float kHillWrap = 1536.0f;
constexpr float kHillShift = 1024.0f;
constexpr float kHillParallax = 0.4f;
constexpr float kHillPhase = 12345.0f;
constexpr float kHillTop = 256.0f;

// The start platform bursts once the oldest block has passed this x; records parked here are gone.
constexpr float kBurstAfterX = 240.0f;
constexpr float kGoneX = -12345.0f;
constexpr int kBurstSparks = 101;
constexpr float kBurstSoundMargin = 128.0f;

constexpr int kNoLine = -123456;
constexpr float kFallBelowTrack = 128.0f;
constexpr float kRunSpeed = 3.5f;
constexpr float kRunAnimation = 0.05f;
constexpr float kRunFrames = 4.0f;
constexpr float kGravity = 0.5f;
constexpr float kFastestFall = 8.0f;
constexpr float kLandingSpeed = -0.25f;  // rising faster than this passes through blocks
constexpr float kGroundTime = 4.0f;
constexpr float kJumpSpeed = -10.0f;
constexpr int kFrameRunFirst = 6;
constexpr int kFrameInAir = 10;

constexpr int kDeathMusicStops = 5;
constexpr int kDeathLastUpdate = 30;
constexpr int kDeathSparksUntil = 29;
constexpr int kDeathSparks = 9;

constexpr float kGemPull = 0.25f;
constexpr float kGemPullRadius = 160.0f;
constexpr float kGemTopSpeed = 3.0f;
constexpr float kTouch = 16.0f;
constexpr int kGemPoints = 50;
constexpr int kFrameGem = 4;
constexpr int kFrameEnemyFirst = 5;
constexpr int kEnemyFrameStep = 6;
constexpr std::uint32_t kEnemyFrames = 4;
constexpr std::uint32_t kEnemyFrameMs = 200;
constexpr std::uint32_t kGemFlipMs = 400;
constexpr float kObjectSize = 2.0f;
constexpr float kOffScreen = 256.0f;

constexpr float kCameraAimX = 0.5f;
constexpr float kCameraAimY = 0.6f;

// The camera eases one eighth of the way to its target; the clouds drift with its step.
void MoveCamera(c_MyApp* app) {
    const float dx = (app->m_CamX - app->m_CamTargetX) * kCameraEase;
    const float dy = (app->m_CamY - app->m_CamTargetY) * kCameraEase;
    app->m_CamX -= dx;
    app->m_CamY -= dy;
    app->p_DoStars(dx * kCloudDriftX - kCloudWindX, dy * kCloudDriftY);
}

void DrawHills(c_MyApp* app) {
    app->p_SetSize(2.0f, 2.0f);
    const float lift = std::min(std::max((vx_Quillfen_jscrh * 0.5f - app->m_CamY) * 0.1f, 8.0f), 64.0f);
    for (int layer = 0; layer < kHillLayers; ++layer) {
        const float scroll = kHillParallax * static_cast<float>(layer + 1) * app->m_CamX + kHillPhase;
        for (int copy = 0; copy < kHillCopies; ++copy) {
            const float x =
                std::fmod(kHillSpacing * static_cast<float>(copy) - scroll, kHillWrap) + kHillShift;
            app->p_DrawImg(kImgMenu, x, vx_Quillfen_jscrh - kHillTop + static_cast<float>(layer) * lift,
                           static_cast<float>(3 - layer));
        }
    }
}

// Once the whole track lies beyond the start, the platform bursts into falling debris and is gone.
void BurstStartPlatform(c_MyApp* app) {
    float* platform = Record(app->m_Grid, kPlatformRecord);
    if (Record(app->m_Grid, TrackLength(app))[kFieldX] <= kBurstAfterX || platform[kFieldX] <= kGoneX) return;
    for (int i = 0; i < kBurstSparks; ++i) {
        const float offset = std::floor(vx_random_Rnd() * 128.99f - 64.0f);
        const float angle = std::floor(vx_random_Rnd() * 360.99f);
        const float speed = 12.0f * vx_random_Rnd() + 12.0f;
        app->p_ThrowParticle(platform[kFieldX] + static_cast<float>(static_cast<int>(offset)),
                             platform[kFieldY], 2, 9, static_cast<float>(static_cast<int>(angle)), speed);
    }
    const float screenX = platform[kFieldX] - app->m_CamX;
    if (screenX > -kBurstSoundMargin && screenX < vx_Quillfen_jscrw + kBurstSoundMargin) {
        app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
    }
    platform[kFieldX] = kGoneX;
    Record(app->m_Grid, kMarkerRecord)[kFieldX] = kGoneX;
}

// The player lands on a record below his feet unless he is rising fast; the worm's body kills.
void Land(c_MyApp* app, const float* record, float halfWidth, bool body) {
    const float b = static_cast<float>(app->m_BlockSize);
    float& py = app->m_Player[kPlayerY];
    if (std::fabs(app->m_Player[kPlayerX] - record[kFieldX]) < halfWidth &&
        std::fabs(py + b / 2.0f - record[kFieldY]) < b && app->m_Player[kPlayerSpeedY] > kLandingSpeed) {
        app->m_Player[kPlayerGroundTimer] = kGroundTime;
        py = record[kFieldY] - b;
        if (body && Alive(app)) Die(app, kSfxHit);
    }
}

// Draws every record, the newest fading least and the worm's body flickering dark red, and lands the
// player on them. Returns the lowest block line on the screen.
int DrawTrackAndLand(c_MyApp* app) {
    const int length = TrackLength(app);
    const float b = static_cast<float>(app->m_BlockSize);
    const float deadlyLife = static_cast<float>(length - app->m_TailBlocks);
    int lowest = kNoLine;
    for (int k = 0; k <= length; ++k) {
        const float* record = Record(app->m_Grid, k);
        const int kind = static_cast<int>(record[kFieldKind]);
        const float life = record[kGridLife];
        const float sx = record[kFieldX] - app->m_CamX;
        const float sy = record[kFieldY] - app->m_CamY;
        const bool body = life > deadlyLife;
        float halfWidth = b / 2.0f + 4.0f;
        if (kind >= kKindFirstBlock && kind <= kKindLastBlock) {
            const float alpha =
                k < kHeadRecord ? 1.0f : std::min(1.0f, life / static_cast<float>(length + 8) + 0.3f);
            app->p_SetCol(255.0f, 255.0f, 255.0f, alpha);
            app->p_DrawImg(kImgGfx, sx + b / 2.0f, sy + b / 2.0f, static_cast<float>(kind - 1));
            lowest = std::max(lowest, static_cast<int>(sy));
            if (body) {
                app->p_SetCol(10.0f * static_cast<float>(app->p_Rand(15.0f, 25.0f)), 0.0f, 0.0f, 0.75f);
                app->p_Rect(sx + 1.0f, sy + 1.0f, b - 2.0f, b - 2.0f);
            }
        } else if (kind == static_cast<int>(kKindPlatform)) {
            app->p_SetCol(100.0f, 255.0f, 100.0f, 1.0f);
            app->p_Rect(sx - 4.0f * b, sy, 8.0f * b, b);
            halfWidth = 4.0f * b + 4.0f;
        }
        Land(app, record, halfWidth, body);
    }
    return lowest;
}

struct Walls {
    bool left = false;
    bool right = false;
};

Walls FindWalls(c_MyApp* app) {
    const float b = static_cast<float>(app->m_BlockSize);
    const float px = app->m_Player[kPlayerX];
    const float py = app->m_Player[kPlayerY];
    Walls walls;
    for (int k = 0; k <= TrackLength(app); ++k) {
        const float* record = Record(app->m_Grid, k);
        if (std::fabs(py - record[kFieldY] - b / 2.0f) >= b) continue;
        if (std::fabs(px - b / 2.0f - 4.0f - record[kFieldX]) < b / 2.0f + 6.0f) walls.left = true;
        if (std::fabs(px + 4.0f - record[kFieldX]) < b / 2.0f + 6.0f) walls.right = true;
    }
    return walls;
}

void Run(c_MyApp* app, Walls walls) {
    Array<float>& player = app->m_Player;
    float speed = app->m_MoveX * kRunSpeed;
    if ((speed < 0.0f && walls.left) || (speed > 0.0f && walls.right)) speed = 0.0f;
    player[kPlayerSpeedX] = speed;
    player[kPlayerRunPhase] =
        speed == 0.0f ? 0.0f
                      : std::fmod(player[kPlayerRunPhase] + std::fabs(speed * kRunAnimation), kRunFrames);
    if (Alive(app)) player[kPlayerX] += speed;
    player[kPlayerY] += player[kPlayerSpeedY];
    player[kPlayerSpeedY] = std::min(player[kPlayerSpeedY] + kGravity, kFastestFall);
    player[kPlayerGroundTimer] -= 1.0f;
}

// A jump needs the key released since the last one, and ground under the player in the last updates.
void Jump(c_MyApp* app) {
    Array<float>& player = app->m_Player;
    if (app->p_PlayKey(kKeyFire1, 1, 0) == 0) {
        player[kPlayerJumpLatch] = 0.0f;
    } else if (player[kPlayerGroundTimer] > 0.0f && player[kPlayerJumpLatch] == 0.0f && Alive(app)) {
        player[kPlayerJumpLatch] = 1.0f;
        player[kPlayerSpeedY] = kJumpSpeed;
        app->p_PlaySFX(kSfxJump, 1.0f, 1.0f);
    }
}

// Dying: sparks fly from the player, the music stops, and after 30 updates the game is over.
void RunDeath(c_MyApp* app) {
    Array<float>& player = app->m_Player;
    if (player[kPlayerDeath] <= 0.0f) return;
    player[kPlayerDeath] += 1.0f;
    const int counter = static_cast<int>(player[kPlayerDeath]);
    if (counter == kDeathMusicStops) app->p_StopTune();
    if (counter > kDeathLastUpdate) app->m_GameEnded = 1;
    if (counter >= kDeathSparksUntil) return;
    for (int i = 0; i < kDeathSparks; ++i) {
        const float colour = std::floor(vx_random_Rnd() * 2.99f + 1.0f);
        const float angle = 360.0f * vx_random_Rnd();
        const float speed = 3.0f * vx_random_Rnd() + 2.0f;
        app->p_ThrowParticle(player[kPlayerX], player[kPlayerY], 1, static_cast<int>(colour), angle, speed);
    }
}

void DrawPlayerAndStepWorm(c_MyApp* app) {
    Array<float>& player = app->m_Player;
    if (Alive(app)) {
        const int frame = player[kPlayerGroundTimer] < 1.0f
                              ? kFrameInAir
                              : static_cast<int>(std::floor(player[kPlayerRunPhase])) + kFrameRunFirst;
        app->p_ResetDraw();
        app->p_DrawImg(kImgGfx, player[kPlayerX] - app->m_CamX, player[kPlayerY] - app->m_CamY,
                       static_cast<float>(frame));
    }
    player[kWormStepTimer] -= 1.0f;
    if (player[kWormStepTimer] < 0.0f && Alive(app)) app->p_NextPos();
}

// A gem near the player drifts toward him, at most 3 pixels per update on each axis.
void PullGem(c_MyApp* app, float* gem) {
    gem[kFieldX] += gem[kFieldSpeedX];
    gem[kFieldY] += gem[kFieldSpeedY];
    const int dx = static_cast<int>(gem[kFieldX] - app->m_Player[kPlayerX]);
    const int dy = static_cast<int>(gem[kFieldY] - app->m_Player[kPlayerY]);
    if (std::sqrt(static_cast<float>(dx * dx + dy * dy)) < kGemPullRadius) {
        if (dx > 0) gem[kFieldSpeedX] -= kGemPull;
        if (dx < 0) gem[kFieldSpeedX] += kGemPull;
        if (dy > 0) gem[kFieldSpeedY] -= kGemPull;
        if (dy < 0) gem[kFieldSpeedY] += kGemPull;
    }
    gem[kFieldSpeedX] = std::min(std::max(gem[kFieldSpeedX], -kGemTopSpeed), kGemTopSpeed);
    gem[kFieldSpeedY] = std::min(std::max(gem[kFieldSpeedY], -kGemTopSpeed), kGemTopSpeed);
}

// Returns false when the object was collected and is gone.
bool Touch(c_MyApp* app, float* object, int kind) {
    if (std::fabs(object[kFieldX] - app->m_Player[kPlayerX]) >= kTouch ||
        std::fabs(object[kFieldY] - app->m_Player[kPlayerY]) >= kTouch || !Alive(app)) {
        return true;
    }
    if (kind != kObjectGem) {
        Die(app, kSfxHit);
        return true;
    }
    object[kFieldKind] = 0.0f;
    app->p_Gimme(kGemPoints, object[kFieldX], object[kFieldY]);
    app->p_PlaySFX(kSfxGem, 0.75f + 0.5f * vx_random_Rnd(), 1.0f);
    return false;
}

// Enemies spin through their four pictures; gems flip over every 400 ms.
void DrawObject(c_MyApp* app, int kind, std::uint32_t ms, float sx, float sy) {
    int frame = kFrameGem;
    float rotation = (ms / kGemFlipMs) % 2 == 0 ? 0.0f : -180.0f;
    if (kind != kObjectGem) {
        frame = kFrameEnemyFirst + kEnemyFrameStep * static_cast<int>((ms / kEnemyFrameMs) % kEnemyFrames);
        // Whole turns dropped in integers: the angle stays exact however long the program runs.
        rotation = -static_cast<float>((2LL * ms + 90LL * app->m_N) % 360);
    }
    app->p_SetRot(rotation);
    app->p_DrawImg(kImgGfx, sx, sy, static_cast<float>(frame));
}

void UpdateObjects(c_MyApp* app) {
    const std::uint32_t ms = ClockMs();
    app->p_ResetDraw();
    app->p_SetSize(kObjectSize, kObjectSize);
    for (app->m_N = 0; app->m_N < kObjectRecords; ++app->m_N) {
        float* object = Record(app->m_Objects, app->m_N);
        const int kind = static_cast<int>(object[kFieldKind]);
        if (kind <= 0) continue;
        if (kind == kObjectGem) PullGem(app, object);
        if (!Touch(app, object, kind)) continue;
        if (kind != kObjectGem && Alive(app)) object[kFieldX] -= object[kFieldSpeedX];
        const float sx = object[kFieldX] - app->m_CamX;
        const float sy = object[kFieldY] - app->m_CamY;
        DrawObject(app, kind, ms, sx, sy);
        if (sx < -kOffScreen || sy < -kOffScreen || sy > vx_Quillfen_jscrh + kOffScreen) {
            object[kFieldKind] = 0.0f;
        }
    }
    app->p_ResetDraw();
}

// [SECTION] The in-game overlay

constexpr int kMenuSlideStart = -32;
constexpr float kPauseButtonXY = 16.0f;
constexpr float kPauseButtonAlpha = 0.2f;

}  // namespace

// [SECTION] Random numbers

int c_MyApp::p_SeedRnd(int seed) {
    vx_random_Seed = seed == kSeedFromClock ? vx_app_Millisecs() : seed;
    for (int i = 0; i < kSeedWarmUp; ++i) vx_random_Rnd();
    return 0;
}

int c_MyApp::p_Rand(float a, float b) {
    return static_cast<int>(std::floor(a + (b + kRandTopReach - a) * vx_random_Rnd()));
}

// [SECTION] Setting up and clearing a game

int c_MyApp::p_ResetObj() {
    for (int i = 0; i < m_Objects.Length(); ++i) m_Objects[i] = 0.0f;
    return 0;
}

// Only the records a game can have written are cleared: the grid's capacity is 500,000 records, and the
// rest stays the untouched zeroed memory it came as (clearing it would page in 20 MB for nothing).
int c_MyApp::p_ResetGrid() {
    float* first = Record(m_Grid, 0);
    std::fill(first, first + (kLastStartRecord + 1) * kRecordFloats, 0.0f);
    return 0;
}

int c_MyApp::p_ResetPlayers() {
    for (int i = 0; i < kPlayerSlotsCleared; ++i) m_Player[i] = 0.0f;
    return 0;
}

int c_MyApp::p_FlushGame() {
    p_ResetObj();
    p_ResetGrid();
    p_ResetStars(kGameStars);
    m_ParticleCount = kGameParticles;
    p_ResetParticles(kGameParticles);
    p_ResetPlayers();
    m_Paused = 0;
    m_Score = 0;
    m_GameEnded = 0;
    m_GameOverTime = 0;
    m_GameQuit = 0;
    m_CamX = 0.0f;
    m_CamY = 0.0f;
    m_CamTargetX = 0.0f;
    m_CamTargetY = 0.0f;
    return 0;
}

int c_MyApp::p_LoadGame() {
    m_GameState = kStateGame;
    p_PlayTune(kStartTune, kTuneLoop);
    p_FlushGame();

    m_BlockSize = kBlockSize;
    Record(m_Grid, kPlatformRecord)[kFieldKind] = kKindPlatform;
    Record(m_Grid, kMarkerRecord)[kFieldKind] = kKindMarker;
    for (m_N = 0; m_N <= kLastStartRecord; ++m_N) {
        Record(m_Grid, m_N)[kFieldX] = 0.0f;
        Record(m_Grid, m_N)[kFieldY] = static_cast<float>(kBlockSize);
    }

    m_Player[kWormDirection] = static_cast<float>(kRight);
    m_Player[kWormHeadX] = 0.0f;
    m_Player[kWormHeadY] = 1.0f;
    m_Player[kWormSteps] = 0.0f;
    m_Player[kWormPreviousDirection] = static_cast<float>(kNoDirection);
    m_Player[kWormVerticalRun] = 0.0f;
    m_Player[kTrackLength] = static_cast<float>(DifficultyOf(m_GameMode).trackLength);
    for (m_Counter = 0; m_Counter < kFirstSteps; ++m_Counter) p_NextPos();

    p_PlayTune(kGameTune, kTuneLoop);
    m_Player[kWormStepInterval] = kFirstStepInterval;
    m_Player[kWormStepTimer] = kFirstStepInterval;
    // A jump key still held from the menu must be released before it jumps.
    m_Player[kPlayerJumpLatch] = 1.0f;
    return 0;
}

int c_MyApp::p_PrefetchGameTunes() {
    p_PrefetchTune(kStartTune);
    p_PrefetchTune(kGameTune);
    return 0;
}

// [SECTION] The worm

int c_MyApp::p_NextPos() {
    Array<float>& player = m_Player;
    const float steps = player[kWormSteps];
    p_SeedRnd(static_cast<int>(m_GameMode * kModeSeedFactor + steps));
    // In 32-bit integers: through a float, a clock near its wrap would round past the int range.
    if (RandomTrack(m_GameMode)) p_SeedRnd(static_cast<int>(ClockMs() + static_cast<std::uint32_t>(steps)));

    if (vx_random_Rnd() * 10.0f < 3.0f) player[kWormDirection] = static_cast<float>(kNoDirection);
    const int direction = static_cast<int>(player[kWormDirection]);
    if (player[kWormVerticalRun] > kLongestVerticalRun) {
        player[kWormDirection] = static_cast<float>(kRight);
        player[kWormVerticalRun] = 0.0f;
    } else if (direction == kRight || direction == kLeft) {
        player[kWormVerticalRun] = 0.0f;
    }
    if (static_cast<int>(player[kWormDirection]) == kNoDirection) {
        player[kWormDirection] = static_cast<float>(ChooseDirection(this, steps));
    }

    const Move& move = kMoves[static_cast<int>(player[kWormDirection])];
    player[kWormHeadX] += static_cast<float>(move.dx);
    player[kWormHeadY] += static_cast<float>(move.dy);
    if (move.vertical) player[kWormVerticalRun] += 1.0f;

    const int length = TrackLength(this);
    ShiftTrack(this, length);
    ShapeBlocks(this, length);

    player[kWormSteps] += 1.0f;
    player[kWormPreviousDirection] = player[kWormDirection];
    player[kWormStepTimer] = player[kWormStepInterval];
    if (player[kWormSteps] > kStraightSteps) m_Score += 1;
    if (vx_random_Rnd() * 12.0f < 1.0f && player[kWormSteps] > kFirstObjectAfter) {
        CreateObject(this, player[kWormSteps]);
    }
    if (player[kWormStepInterval] > kSpeedUpAbove) player[kWormStepInterval] -= kStepIntervalSpeedUp;
    return 0;
}

// [SECTION] One update of play

int c_MyApp::p_Game() {
    p_DoBG(kSkyR, kSkyG, kSkyB, kOpaqueBackground);
    MoveCamera(this);
    p_AnalogueControl();
    DrawHills(this);
    p_ResetDraw();

    BurstStartPlatform(this);
    m_TailBlocks = DifficultyOf(m_GameMode).tailBlocks;
    const int lowestLine = DrawTrackAndLand(this);
    const Walls walls = FindWalls(this);
    if (m_Player[kPlayerY] - m_CamY > static_cast<float>(lowestLine) + kFallBelowTrack && Alive(this)) {
        Die(this, kSfxFall);
    }
    Run(this, walls);
    Jump(this);
    RunDeath(this);
    DrawPlayerAndStepWorm(this);
    UpdateObjects(this);

    m_CamTargetX = m_Player[kPlayerX] - vx_Quillfen_jscrw * kCameraAimX;
    m_CamTargetY = m_Player[kPlayerY] - vx_Quillfen_jscrh * kCameraAimY;
    p_DoParticles(1.0f);
    p_ScoreDisplay();
    return 0;
}

int c_MyApp::p_Gimme(int points, float x, float y) {
    m_Score += points;
    // A floating number: life 0 + 1, rising a quarter pixel per update, in yellow (ink 3).
    p_AddParticle(kParticleNumber, x, y, 0.0f, -0.25f, points, 3, 0);
    return 0;
}

// [SECTION] The in-game overlay

int c_MyApp::p_InGame() {
    p_ResetDraw();
    m_MenuSlide = kMenuSlideStart;
    if (p_PlayKeyAll(kKeyBack, 1) > 0 && m_Paused == 0 && m_KeyLatch == 0) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = 1;
        m_PauseSel = 0;
        p_PlaySFX(kSfxConfirm, 1.0f, 0.5f);
    }
    if (m_HideHUD == 0) {
        p_Alpha(kPauseButtonAlpha);
        p_DrawImg(kImgIcons, kPauseButtonXY, kPauseButtonXY, 0.0f);
        p_Alpha(1.0f);
    }
    if (m_Paused == 1) p_PauseMenu();
    return 0;
}
