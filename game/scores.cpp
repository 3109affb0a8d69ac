// game/scores.cpp: the score tables and everything that shows or changes them: the score line during
// play, the game-over overlay with its rank banner and clock, recording a finished game, and ordinals.
// Writes: m_Scores (top ten and last ten of each mode), m_ShownScore, m_GameOverTime, m_GameState (10 to
// 2), m_MusicPlaying (through p_StopTune), m_Player[21] (the menu's key repeat), the latches and m_N.
// Not here: saving (p_Save, game/saving.cpp) and the title menu's lists (game/title_menu.cpp).
// Invariant: ranking counts a tie as reaching a place (>=), recording does not (>).
#include <algorithm>
#include <cstdlib>

#include "game/app.h"

namespace {

// m_Scores: the top ten of mode m start at 10(m - 1), its last ten games 60 entries later.
constexpr int kListLength = 10;
constexpr int kLastGamesOffset = 60;
constexpr int kModes = 6;

// First entry of the top table of `mode`, or -1 for a mode that has none.
int TopTable(int mode) {
    return mode >= 1 && mode <= kModes ? kListLength * (mode - 1) : -1;
}

// 1 + the first place whose score `score` reaches, or 0 below the whole table.
int Rank(const Array<int>& scores, int top, int score) {
    if (top < 0) return 0;
    for (int i = 0; i < kListLength; ++i) {
        if (score >= scores[top + i]) return i + 1;
    }
    return 0;
}

// Puts `value` at `place` of the list starting at `first`; the last entry drops out.
void InsertAt(Array<int>& scores, int first, int place, int value) {
    for (int i = kListLength - 1; i > place; --i) scores[first + i] = scores[first + i - 1];
    scores[first + place] = value;
}

const char* const kOrdinals[] = {
    "",     "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th",
    "11th", "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st",
    "22nd", "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th",
};
constexpr int kLastOrdinal = 30;
static_assert(sizeof kOrdinals / sizeof kOrdinals[0] == kLastOrdinal + 1, "no ordinal for 0, then 1..30");
const String kFirstPlace("1st!");

// Score line: the shown score closes a sixth of the gap per update and jumps the last 5 points.
constexpr int kRollDivisor = 6;
constexpr int kScoreDigits = 8;
const String kDigitPad("0");
constexpr float kScoreLineY = 28.0f;
constexpr float kTargetLineY = 10.0f;
constexpr float kLineAlpha = 0.8f;

// Game-over overlay.
constexpr int kMenuRepeatCountdown = 21;  // m_Player slot of the title menu's key repeat
constexpr float kMenuKeysHeld = 240.0f;
constexpr float kFadeUpdates = 40.0f;
constexpr float kDarkest = 0.7f;
constexpr int kBandGrowth = 12;
constexpr float kBandReach = 0.45f;
constexpr float kBandHeight = 16.0f;
constexpr float kWordScale = 4.0f;
constexpr float kWordLeft = 0.35f;
constexpr float kWordRight = 0.65f;
constexpr float kBannerRise = 1.5f;
const String kGame("GAME");
const String kOver("OVER");
const String kQuit("Quit");
const String kGameQuitWord("Game");
const String kNewHighscore("New Highscore\\n           ");
constexpr int kQuitFlag = -1;
constexpr int kClockEnd = 90;
constexpr int kClockAfterReturn = 75;
constexpr int kClockFadeOut = 2;

// The place to reach next and its score: the lowest place whose score is beaten or empty, never the top
// one itself.
void DrawNextTarget(c_MyApp* app, int top) {
    int place = kListLength;
    int target = app->m_Scores[top + kListLength - 1];
    for (int i = kListLength - 1; i >= 1; --i) {
        const int entry = app->m_Scores[top + i];
        if (entry < app->m_Score || entry == 0) {
            place = i;
            target = app->m_Scores[top + i - 1];
        }
    }
    app->p_SetSize(1.0f, 1.0f);
    app->p_SetCol(255.0f, 255.0f, 100.0f, kLineAlpha);
    app->p_Text(vx_Quillfen_jscrw / 2.0f, kTargetLineY,
                app->p_Nth(place) + String(" ") + app->p_rstr(target, kScoreDigits, kDigitPad), 1.0f, 1.0f,
                0);
}

void DrawFadeAndBands(c_MyApp* app, int t, int h) {
    const float w = vx_Quillfen_jscrw;
    const float screenH = vx_Quillfen_jscrh;
    app->p_SetCol(0.0f, 0.0f, 0.0f, std::min(static_cast<float>(t) / kFadeUpdates, kDarkest));
    app->p_Rect(-1.0f, -1.0f, w + 2.0f, screenH + 2.0f);
    const float band = 2.0f * static_cast<float>(h);
    app->p_SetCol(255.0f, 255.0f, 0.0f, 0.5f);
    app->p_Rect(-1.0f, kBandReach * screenH - kBandHeight / 2.0f, band, kBandHeight);
    app->p_SetCol(255.0f, 128.0f, 0.0f, 0.5f);
    app->p_Rect(w - band, (1.0f - kBandReach) * screenH - kBandHeight / 2.0f, band + 1.0f, kBandHeight);
}

void DrawWords(c_MyApp* app, int h) {
    const bool quit = app->m_GameQuit == kQuitFlag;
    app->p_SetSize(kWordScale, kWordScale);
    app->p_SetCol(255.0f, 180.0f, 180.0f, 1.0f);
    app->p_Text(kWordLeft * vx_Quillfen_jscrw, static_cast<float>(h), quit ? kQuit : kGame, 1.0f, 1.0f, 0);
    app->p_Text(kWordRight * vx_Quillfen_jscrw, vx_Quillfen_jscrh - static_cast<float>(h),
                quit ? kGameQuitWord : kOver, 1.0f, 1.0f, 0);
}

void DrawRankBanner(c_MyApp* app, int h) {
    const String rank = app->p_MyNth();
    if (app->m_N <= 0) return;
    const float w = vx_Quillfen_jscrw;
    const float y = vx_Quillfen_jscrh - static_cast<float>(h) / kBannerRise;
    app->p_SetSize(1.0f, 1.0f);
    app->p_SetCol(0.0f, 125.0f, 255.0f, 0.5f);
    app->p_Rect(kWordLeft * w, y - 16.0f, (kWordRight - kWordLeft) * w, 32.0f);
    app->p_SetSize(2.0f, 2.0f);
    app->p_SetCol(100.0f, 255.0f, 100.0f, 1.0f);
    app->p_Text(w / 2.0f, y, kNewHighscore + rank, 0.5f, 2.0f, 0);
}

// While up, the overlay holds every key: the menu underneath reacts to nothing until it has gone.
void DrawOverlay(c_MyApp* app, int t) {
    app->m_Player[kMenuRepeatCountdown] = kMenuKeysHeld;
    app->m_KeyLatch = 1;
    app->m_InputUsed = 1;
    const int h = std::min(kBandGrowth * t, static_cast<int>(kBandReach * vx_Quillfen_jscrh));
    app->p_ResetDraw();  // scale 1, rotation 0, normal blend for the fade and the bands
    DrawFadeAndBands(app, t, h);
    DrawWords(app, h);
    DrawRankBanner(app, h);
    app->p_ResetDraw();
}

}  // namespace

int c_MyApp::p_ScoreDisplay() {
    m_ShownScore -= (m_ShownScore - m_Score) / kRollDivisor;
    if (std::abs(m_Score - m_ShownScore) < kRollDivisor) m_ShownScore = m_Score;
    if (m_HideHUD == 1) return 0;

    p_SetSize(2.0f, 2.0f);
    p_SetCol(100.0f, 255.0f, 100.0f, kLineAlpha);
    p_Text(vx_Quillfen_jscrw / 2.0f, kScoreLineY, p_rstr(m_ShownScore, kScoreDigits, kDigitPad), 1.0f, 1.0f,
           0);
    const int top = TopTable(m_GameMode);
    if (top >= 0) DrawNextTarget(this, top);
    p_ResetDraw();
    return 0;
}

int c_MyApp::p_GameOver() {
    if (m_GameOverTime > 0) DrawOverlay(this, m_GameOverTime);
    if (m_GameState == kStateGame) {
        m_GameOverTime += 1;
        if (m_GameOverTime >= kClockEnd) {
            m_GameState = kStateReturnToMenu;
            m_GameOverTime = kClockAfterReturn;
            p_StopTune();
        }
    } else if (m_GameState < kStateGame) {
        m_GameOverTime = std::max(m_GameOverTime - kClockFadeOut, 0);
    }
    return 0;
}

int c_MyApp::p_LoadMenu() {
    const int top = TopTable(m_GameMode);
    if (top >= 0) {
        for (int i = 0; i < kListLength; ++i) {
            if (m_Scores[top + i] < m_Score) {
                InsertAt(m_Scores, top, i, m_Score);
                break;
            }
        }
        InsertAt(m_Scores, top + kLastGamesOffset, 0, m_Score);
    }
    p_Save();
    return 0;
}

String c_MyApp::p_Nth(int n) {
    return n >= 1 && n <= kLastOrdinal ? String(kOrdinals[n]) : String();
}

String c_MyApp::p_MyNth() {
    m_N = Rank(m_Scores, TopTable(m_GameMode), m_Score);
    return m_N == 1 ? kFirstPlace : p_Nth(m_N);
}
