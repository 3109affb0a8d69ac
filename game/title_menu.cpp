// game/title_menu.cpp: the title menu (state 1): logo, the wheel of six modes with its hub of cogs, the
// panel with the selected mode's score lists, the keys that move and activate them, and the credits screen
// the panel widens into. Both only record drawing; the render pass replays it.
// Writes: m_MenuSel, m_WheelAngle/m_WheelShown, m_MenuFocus, m_MenuSlide, m_CogAngle, m_CreditsOpen,
// m_CreditScroll/m_CreditLine, m_GameMode, m_ControlType, m_OptionsOpen, m_GameState (11 starts a game),
// the key latches, m_Player[21]/[22] (key repeat), m_Counter and m_N (loop counters). Reads m_SaveFailed
// for the notice that scores are not being saved.
// Not here: the panel's width (eased by game/frame_flow.cpp) and Back while the credits are open (same).
//
// [SECTION] Layout and constants
// [SECTION] Panel and score lists
// [SECTION] The wheel
// [SECTION] Keys and activation
// [SECTION] Credits screen
// [SECTION] The menu update
#include <algorithm>
#include <cmath>

#include "framework/app.h"
#include "game/app.h"
#include "runtime/debug.h"

namespace {

// [SECTION] Layout and constants

constexpr int kWheelItems = 6;
constexpr int kLastItem = kWheelItems - 1;
constexpr int kLastMode = kWheelItems;
constexpr float kDegreesPerItem = 32.0f;

// Columns of the menu, left to right.
constexpr int kFocusHub = 0;
constexpr int kFocusWheel = 1;
constexpr int kFocusPanel = 2;

constexpr float kPanelBaseWidth = 140.0f;
constexpr float kOffscreenTop = -128.0f;

// m_Player slots the menu borrows while no game runs.
constexpr int kRepeatCountdown = 21;
constexpr int kRepeatDelay = 22;
constexpr float kFirstRepeatDelay = 30.0f;
constexpr float kRepeatSpeedUp = 12.0f;
constexpr float kFastestRepeat = 3.0f;

// Score tables: the top ten of mode m start at 10(m - 1), the last ten 60 entries later.
constexpr int kScoresPerList = 10;
constexpr int kLastListOffset = 60;
constexpr int kMaxRows = 10;

// Credits: the scroller's line pitch and the visible lines around its centre.
constexpr float kCreditPitch = 16.0f;
constexpr int kFirstVisibleLine = -3;
constexpr int kLastVisibleLine = 4;
constexpr int kScrolledLines = kCreditLines - 1;  // the final line is never shown
constexpr int kFrameworkAddressLine = 9;
constexpr float kCreditDrift = 0.3f;
constexpr float kCreditFastDrift = 1.5f;
constexpr int kRingDiscs = 11;

// The notice shown while saves fail: under the logo, against the panel, clear of the wheel and its labels.
constexpr float kSaveNoticeTop = 170.0f;
constexpr float kSaveNoticeGap = 16.0f;

// Button sheet frames.
constexpr int kFrameFirstCog = 8;
constexpr int kFrameFrameworkLogo = 12;
constexpr int kFramePlay = 3;
constexpr int kFrameRing = 1;
constexpr int kFrameDisc = 3;

// Both latches: a screen that acted on a press in this update.
void TakeInput(c_MyApp* app) {
    app->m_KeyLatch = 1;
    app->m_InputUsed = 1;
}

bool LatchesFree(c_MyApp* app) {
    return app->m_KeyLatch == 0 && app->m_InputUsed == 0;
}

void White(c_MyApp* app, float alpha) {
    app->p_SetCol(255.0f, 255.0f, 255.0f, alpha);
}

void Scale(c_MyApp* app, float s) {
    app->p_SetSize(s, s);
}

bool Player0Holds(c_MyApp* app, int key) {
    return app->p_PlayKey(key, 1, 0) != 0;
}

bool AnyPlayerHolds(c_MyApp* app, int key) {
    return app->p_PlayKeyAll(key, 1) != 0;
}

// [SECTION] Panel and score lists

void DrawPanel(c_MyApp* app, float w, float h, float panel) {
    const float px = w - panel - 8.0f * app->m_MenuSlide;
    const bool focused = app->m_MenuFocus == kFocusPanel;
    White(app, focused ? 1.0f : 0.2f);
    app->p_Rect(px - 2.0f, kOffscreenTop, 3.0f, h - kOffscreenTop);
    app->p_SetCol(0.0f, 0.0f, 0.0f, focused ? 0.75f : 0.45f);
    app->p_Rect(px, kOffscreenTop, panel + 32.0f, h - kOffscreenTop);
    app->p_SetCol(100.0f, 255.0f, 100.0f, app->m_MenuFocus == kFocusWheel ? 0.5f : 0.0f);
    Scale(app, 3.0f);
    app->p_DrawImg(kImgIcons, w - panel / 2.0f, h - 48.0f, kFramePlay);
}

// How many scores fit under each heading: half the screen less the headings, at 1.5 line heights a row.
int ScoreRows(c_MyApp* app, float h) {
    const int lineHeight = app->m_ImageInfo[app->m_FontSlot * 3 + 1];
    const int rowHeight = std::max(1, static_cast<int>(1.5f * static_cast<float>(lineHeight)));
    const int room = static_cast<int>(h / 2.0f - 90.0f);
    return std::max(1, std::min(kMaxRows, room / rowHeight));
}

// A heading ("Top 5", or the single-row name) and one right-aligned score per line.
String ScoreList(c_MyApp* app, const char* heading, const char* singleHeading, int first, int rows) {
    String text = rows == 1 ? String(singleHeading) : String(heading) + String(rows);
    for (int i = 0; i < rows; ++i) text += String("\\n") + app->p_rstr2(app->m_Scores[first + i]);
    return text;
}

void DrawScoreLists(c_MyApp* app, float w, float h, float panel) {
    const int mode = app->m_GameMode;
    if (mode < 1 || mode > kLastMode || app->m_OptionsOpen != 0) return;
    const int rows = ScoreRows(app, h);
    const int top = kScoresPerList * (mode - 1);
    const float x = w - panel - 4.0f * app->m_MenuSlide + 20.0f;
    Scale(app, 1.5f);
    app->p_SetCol(255.0f, 200.0f, 100.0f, 1.0f);
    app->p_Text(x, 60.0f, ScoreList(app, "Top ", "Highscore", top, rows), 0.0f, 0.0f, 0);
    app->p_SetCol(200.0f, 255.0f, 100.0f, 1.0f);
    app->p_Text(x, h / 2.0f + 20.0f, ScoreList(app, "Last ", "Last", kLastListOffset + top, rows), 0.0f, 0.0f,
                0);
}

// Two lines in the game's font, so the player knows scores and settings are lost until a save works. Like
// the score lists, they give way to the options box, whose rows would run through them.
void DrawSaveNotice(c_MyApp* app, float w, float panel) {
    if (app->m_SaveFailed == 0 || app->m_OptionsOpen != 0) return;
    Scale(app, 1.5f);
    app->p_SetCol(255.0f, 230.0f, 120.0f, 1.0f);
    app->p_Text(w - panel - kSaveNoticeGap, kSaveNoticeTop + 12.0f * app->m_MenuSlide,
                String("Scores are not\\nbeing saved"), 2.0f, 0.0f, 0);
}

// [SECTION] The wheel

void EaseWheel(c_MyApp* app) {
    if (app->m_WheelShown == app->m_WheelAngle) return;
    app->m_WheelShown -= (app->m_WheelShown - app->m_WheelAngle) * 0.125f;
    if (std::fabs(app->m_WheelShown - app->m_WheelAngle) < 0.5f) app->m_WheelShown = app->m_WheelAngle;
}

// The hub stands for the options box: a ring, three cogs turning at -1, 2 and -4 times the cog angle
// while it has focus, and the wheel's disc turned with the wheel.
void DrawHub(c_MyApp* app, float wx, float wy) {
    Scale(app, 0.5f);
    White(app, app->m_MenuFocus == kFocusHub ? 0.8f : 0.25f);
    app->p_DrawImg(kImgCircle, wx, wy, kFrameRing);

    Scale(app, 1.5f);
    White(app, 1.0f);
    if (app->m_MenuFocus == kFocusHub) app->m_CogAngle = std::fmod(app->m_CogAngle + 0.3f, 360.0f);
    constexpr float kCogTurns[] = {-1.0f, 2.0f, -4.0f};
    for (int cog = 0; cog < 3; ++cog) {
        app->p_SetRot(kCogTurns[cog] * app->m_CogAngle);
        app->p_DrawImg(kImgButtons, wx, wy, static_cast<float>(kFrameFirstCog + cog));
    }

    Scale(app, 1.5625f);
    app->p_SetRot(-app->m_WheelShown);
    White(app, app->m_MenuFocus == kFocusWheel ? 0.8f : 0.25f);
    app->p_DrawImg(kImgCircle, wx, wy, kFrameDisc);
}

// The selected item and up to three neighbours each side, on an arc around the hub; items swell as they
// pass 45 degrees, where the selected one rests.
void DrawWheelItems(c_MyApp* app, float wx, float wy) {
    const float alpha = app->m_MenuFocus == kFocusWheel ? 1.0f : 0.3f;
    for (app->m_Counter = app->m_MenuSel - 3; app->m_Counter <= app->m_MenuSel + 3; ++app->m_Counter) {
        const int i = app->m_Counter;
        if (i < 0 || i > kLastItem) continue;
        const float a = kDegreesPerItem * static_cast<float>(i) + 48.0f + app->m_WheelShown;
        const float d = std::fabs(a - 45.0f);
        const float bulge = d <= 45.0f ? 1.5f * (45.0f - d) : 0.0f;
        const float radius = 116.0f + bulge;
        const float x = wx + radius * std::sin(a * kD2R);
        const float y = wy - radius * std::cos(a * kD2R);
        const float scale = i == app->m_MenuSel ? 1.75f : 0.75f;
        app->p_SetRot(-(a - 55.0f) / 2.0f);
        White(app, alpha);
        Scale(app, scale);
        app->p_DrawImg(kImgButtons, x, y, static_cast<float>(i / 2));
        Scale(app, 1.5f * scale);
        app->p_Text(x, y, vx_Quillfen_MenuSet[2 * i], 1.0f, 1.0f, 0);
    }
    app->p_SetRot(0.0f);
}

void DrawDescription(c_MyApp* app, float w, float h) {
    if (app->m_MenuFocus != kFocusWheel || w <= 600.0f) return;
    Scale(app, 1.5f);
    White(app, 1.0f);
    app->p_Text(240.0f, h - 52.0f - 3.0f * app->m_MenuSlide, vx_Quillfen_MenuSet[2 * app->m_MenuSel + 1],
                0.0f, 0.0f, 0);
}

// [SECTION] Keys and activation

// Up and Down step the wheel once per press and, while held, again after 31, 19, 7 and then every 4
// updates: the countdown releases the key latch, and each step shortens the next delay by 12 (at least 3).
void StepWheel(c_MyApp* app, bool held, int step) {
    if (!held || app->m_MenuFocus != kFocusWheel || !LatchesFree(app)) return;
    const int target = app->m_MenuSel + step;
    if (target < 0 || target > kLastItem || app->m_Player[kRepeatCountdown] >= 1.0f) return;
    app->m_Player[kRepeatCountdown] = app->m_Player[kRepeatDelay];
    app->m_Player[kRepeatDelay] = std::max(kFastestRepeat, app->m_Player[kRepeatDelay] - kRepeatSpeedUp);
    TakeInput(app);
    app->m_MenuSel = target;
    app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
    app->m_WheelAngle = -kDegreesPerItem * static_cast<float>(app->m_MenuSel);
}

void MoveFocus(c_MyApp* app, bool held, int step) {
    const int target = app->m_MenuFocus + step;
    if (!held || target < kFocusHub || target > kFocusPanel || !LatchesFree(app)) return;
    app->m_MenuFocus = target;
    TakeInput(app);
    app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
}

// A game started with a keyboard fire key shows keyboard glyphs; any other way, pad glyphs.
int ControlTypeOfStart(c_MyApp* app) {
    for (int key = kKeyFire1; key <= kKeyFire6; ++key) {
        if (app->p_PlayKey(key, 0, -1) != 0) return 0;
    }
    return 1;
}

void Activate(c_MyApp* app) {
    switch (app->m_MenuFocus) {
        case kFocusHub:
            app->m_OptionsOpen = 1;
            TakeInput(app);
            app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
            break;
        case kFocusWheel:
            app->m_ControlType = ControlTypeOfStart(app);
            app->m_WheelAngle = -kDegreesPerItem * static_cast<float>(app->m_MenuSel);
            TakeInput(app);
            app->m_GameState = kStateLoadGame;
            break;
        case kFocusPanel:
            app->m_CreditsOpen = 1;
            TakeInput(app);
            app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
            break;
        default:
            break;
    }
}

void MenuKeys(c_MyApp* app) {
    const bool up = Player0Holds(app, kKeyUp);
    const bool down = Player0Holds(app, kKeyDown);
    if (!up && !down) {
        app->m_Player[kRepeatCountdown] = 0.0f;
        app->m_Player[kRepeatDelay] = kFirstRepeatDelay;
    } else {
        app->m_Player[kRepeatCountdown] -= 1.0f;
        if (app->m_Player[kRepeatCountdown] < 0.0f) app->m_KeyLatch = 0;
    }
    StepWheel(app, up, -1);
    StepWheel(app, down, 1);
    MoveFocus(app, Player0Holds(app, kKeyLeft), -1);
    MoveFocus(app, Player0Holds(app, kKeyRight), 1);

    const bool fire =
        Player0Holds(app, kKeyFire1) || Player0Holds(app, kKeyFire2) || Player0Holds(app, kKeyFire3);
    const bool accepted = fire && app->m_KeyLatch == 0;
    if (accepted) {
        app->p_PlaySFX(kSfxConfirm, 1.0f, 1.0f);
        app->m_KeyLatch = 1;
    }
    app->m_GameMode = std::max(1, std::min(kLastMode, app->m_MenuSel + 1));
    if (accepted) Activate(app);
}

// [SECTION] Credits screen

void ScrollCredits(c_MyApp* app) {
    app->m_CreditScroll -= kCreditDrift;
    if (AnyPlayerHolds(app, kKeyDown) || AnyPlayerHolds(app, kKeyUp)) app->m_CreditScroll -= kCreditFastDrift;
    if (app->m_CreditScroll < -kCreditPitch) {
        app->m_CreditScroll += kCreditPitch;
        app->m_CreditLine += 1;
    }
}

// Eight lines around the centre; each fades out and sinks by up to 24 pixels towards either end.
void DrawCreditLines(c_MyApp* app, float w, float h, float left) {
    Scale(app, 1.0f);
    for (app->m_N = kFirstVisibleLine; app->m_N <= kLastVisibleLine; ++app->m_N) {
        const float offset = kCreditPitch * static_cast<float>(app->m_N) + app->m_CreditScroll;
        const float t = offset / 40.0f;
        const float u = t >= 0.0f ? t - 0.3f : -t - 0.3f;
        const float fade = std::max(0.0f, std::min(1.0f, u));
        int line = (app->m_N + app->m_CreditLine) % kScrolledLines;
        if (line < 0) line += kScrolledLines;
        White(app, 1.0f - fade);
        app->p_Text(w - 160.0f + left, h / 2.0f + 24.0f - 24.0f * fade + offset, vx_Quillfen_CreditText[line],
                    0.8f, 0.8f, 0);
    }
}

String Pair(int a, const char* separator, int b) {
    return String(a) + String(separator) + String(b);
}

void DrawStatistics(c_MyApp* app, float w, float h, float left) {
    struct StatLine {
        float y;
        String text;
    };
    const StatLine lines[] = {
        {16.0f, String("Debug Stats")},
        {32.0f, String("Engine")},
        {44.0f, Pair(static_cast<int>(std::floor(w)), "x", static_cast<int>(std::floor(h)))},
        {60.0f, String("Screen")},
        {72.0f, Pair(vx_app__devWidth, "x", vx_app__devHeight)},
        {88.0f, String("FPS")},
        {100.0f, Pair(app->m_UpdateFPS, " : ", app->m_RenderFPS)},
    };
    Scale(app, 1.0f);
    White(app, 1.0f);
    for (const StatLine& line : lines) app->p_Text(w - 20.0f + left, line.y, line.text, 2.0f, 1.0f, 0);
}

// Eleven discs in the ink colours, turning with the scroller.
void DrawDiscRing(c_MyApp* app, float w, float h, float left) {
    for (app->m_N = 0; app->m_N < kRingDiscs; ++app->m_N) {
        app->p_Ink(app->m_N, 1.0f);
        app->p_Alpha(0.3f);
        const float angle = (6.0f * static_cast<float>(app->m_N) - app->m_CreditScroll * 0.0625f +
                             static_cast<float>(app->m_CreditLine)) *
                            4.0f;
        app->p_Oval(w - 150.0f + left + 100.0f * std::sin(angle * kD2R),
                    h / 2.0f - 100.0f * std::cos(angle * kD2R), 32.0f, 32.0f);
    }
}

void CloseCreditsOnFire(c_MyApp* app) {
    const bool fire = AnyPlayerHolds(app, kKeyFire1) || AnyPlayerHolds(app, kKeyFire2) ||
                      AnyPlayerHolds(app, kKeyFire3) || AnyPlayerHolds(app, kKeyFire4);
    if (!fire || !LatchesFree(app)) return;
    app->m_CreditsOpen = 0;
    app->p_PlaySFX(kSfxMove, 1.0f, 1.0f);
    TakeInput(app);
}

void DrawFrameworkCredit(c_MyApp* app, float w, float h, float left) {
    Scale(app, 1.0f);
    White(app, 1.0f);
    const float fx = 0.3f * w + left;
    const float fy = h - 64.0f;
    app->p_DrawImg(kImgButtons, fx, fy, kFrameFrameworkLogo);
    app->p_Text(fx + 32.0f, fy + 16.0f, String("Coded in"), 0.0f, 0.0f, 0);
    app->p_Text(fx + 32.0f, fy + 28.0f, vx_Quillfen_CreditText[kFrameworkAddressLine], 0.0f, 0.0f, 0);
}

void Credits(c_MyApp* app, float w, float h, float panel) {
    const float left = w - panel;  // the panel's left edge, without the slide-in offset
    ScrollCredits(app);
    DrawCreditLines(app, w, h, left);
    DrawStatistics(app, w, h, left);
    DrawDiscRing(app, w, h, left);
    CloseCreditsOnFire(app);
    DrawFrameworkCredit(app, w, h, left);
}

}  // namespace

// [SECTION] The menu update

int c_MyApp::p_Menu() {
    const float w = vx_Quillfen_jscrw;
    const float h = vx_Quillfen_jscrh;
    // The wheel indexes the mode table with the selection; keep it on the wheel.
    m_MenuSel = std::max(0, std::min(kLastItem, m_MenuSel));
    p_DoBG(160, 20, 20, -123.0f);

    if (m_MenuSlide < 0) m_MenuSlide = static_cast<int>(static_cast<float>(m_MenuSlide) + 0.25f);
    const float panel = m_PanelWidth + kPanelBaseWidth;

    // Back on the bare menu ends the program; with the credits or options open the frame flow takes it.
    if (LatchesFree(this) && AnyPlayerHolds(this, kKeyBack)) vxError(String());

    Scale(this, 1.5f);
    p_DrawImg(kImgLogo, (w - panel) / 2.0f, 12.0f * m_MenuSlide + 96.0f, 0.0f);
    DrawSaveNotice(this, w, panel);
    DrawPanel(this, w, h, panel);
    DrawScoreLists(this, w, h, panel);

    EaseWheel(this);
    const float wx = 38.0f + 12.0f * m_MenuSlide;
    const float wy = static_cast<float>(static_cast<int>(h - 64.0f - 8.0f * m_MenuSlide));
    if (m_OptionsOpen == 0 && m_CreditsOpen == 0) {
        DrawHub(this, wx, wy);
        DrawWheelItems(this, wx, wy);
        DrawDescription(this, w, h);
        MenuKeys(this);
    }

    White(this, 1.0f);
    Scale(this, m_MenuFocus == kFocusPanel ? 0.35f : 0.25f);
    p_DrawImg(kImgMakerLogo, w - panel / 2.0f, 32.0f, 0.0f);

    if (m_CreditsOpen == 1) Credits(this, w, h, panel);
    return 0;
}
