// game/pause.cpp: the pause menu drawn over a paused game: the dimming, the panel's slide, the two-armed
// drawing pen with its colour trail, "PAUSED" and the column of items (quit, resume, options) with Back.
// Opening it during play is p_InGame's (game/gameplay.cpp); suspension pauses in game/frame_flow.cpp.
// Writes: m_Paused, m_PauseDir, m_PauseSlide, m_PauseSel, the m_Doodle* fields, m_DoodleTrail,
// m_CogAngle (while the options box is closed), m_GameEnded/m_GameQuit (quit), m_OptionsOpen (options).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/app.h"

namespace {

// Items of the column, as m_PauseSel holds them.
constexpr int kSelQuit = -1;
constexpr int kSelResume = 0;
constexpr int kSelOptions = 1;

// Panel slide: the step per update, the position when fully out, and where sliding out ends the pause.
constexpr int kSlideStep = 24;
constexpr int kSlideOut = -64;
constexpr int kSlideOutDone = -32;
constexpr int kSlideOutAtOnce = -63;

// Column: resting x, the y of each item in landscape, and the portrait row's offsets from the centre
// and above the panel.
constexpr float kColumnX = 64.0f;
constexpr float kQuitY = 96.0f;
constexpr float kResumeY = 196.0f;
constexpr float kOptionsY = 296.0f;
constexpr float kPortraitRowDX = 96.0f;
constexpr int kPortraitQuitAbove = 24;
constexpr int kPortraitOptionsAbove = 96;

// Icon sheet frames and the button sheet's cogs.
constexpr int kFrameQuit = 1;
constexpr int kFrameResume = 3;
constexpr int kFrameSelection = 6;
constexpr int kFrameCog1 = 8;
constexpr int kFrameCog2 = 9;
constexpr int kFrameCog3 = 10;

constexpr float kItemScale = 2.0f;
constexpr float kCogScale = 1.0f;
constexpr float kSelectionScale = 2.5f;
constexpr float kCogStep = 0.2f;
constexpr float kTitleScale = 4.0f;

// Drawing pen: its centre sits this far right of the screen's centre; the reach is this share of the
// smaller half-extent; the per-update steps of the angles, the hue, the arm and the speed.
constexpr float kPenOffsetX = 96.0f;
constexpr float kPenReach = 0.45f;
constexpr float kArmStep = 1.0f;
constexpr float kSpeedStep = 0.25f;
constexpr float kSpeedMax = 128.0f;
constexpr float kAngle1Step = 1.0f;
constexpr float kHueStep = 1.5f;
constexpr float kFullTurn = 360.0f;
constexpr float kReadoutMargin = 8.0f;

// The trail: 102 points (x, y), oldest first; the newest goes into the last pair.
constexpr int kTrailPoints = 102;
constexpr int kTrailNewest = 2 * (kTrailPoints - 1);
static_assert(2 * kTrailPoints <= kDoodleTrailFloats, "the trail must fit m_DoodleTrail");

// The pause menu's sounds: opening/confirming and moving, at half volume.
constexpr float kVolume = 0.5f;
constexpr float kRateQuit = 0.5f;
constexpr float kRateUp = 0.8f;
constexpr float kRateDown = 1.2f;

// Dimming reaches alpha 1 when the panel is this share of the screen's height away from 0.
constexpr float kDimSpan = 0.8f;

// A key counts when any of the players holds it.
bool Held(c_MyApp* app, int key) {
    return app->p_PlayKeyAll(key, 1) != 0;
}

int Clamp255(float v) {
    return std::clamp(static_cast<int>(v), 0, 255);
}

// [SECTION] Slide

void Slide(c_MyApp* app, float h) {
    if (app->m_PauseDir == 1 && static_cast<float>(app->m_PauseSlide) < h / 2.0f) {
        app->m_PauseSlide += kSlideStep;
    }
    if (app->m_PauseDir == -1) {
        if (app->m_PauseSlide < kSlideOutAtOnce) {
            app->m_Paused = 0;
        } else {
            app->m_PauseSlide -= kSlideStep;
            // The rest of this update is still drawn; the game runs again from the next one.
            if (app->m_PauseSlide < kSlideOutDone) app->m_Paused = 0;
        }
    }
}

// [SECTION] Drawing pen

// The pen's arm and speed follow the held directions on every update, whatever the latches say.
void SteerPen(c_MyApp* app, float reach) {
    if (Held(app, kKeyUp)) app->m_DoodleArm -= kArmStep;
    if (Held(app, kKeyDown)) app->m_DoodleArm += kArmStep;
    app->m_DoodleArm = std::clamp(app->m_DoodleArm, 0.0f, reach);
    if (Held(app, kKeyLeft)) app->m_DoodleSpeed -= kSpeedStep;
    if (Held(app, kKeyRight)) app->m_DoodleSpeed += kSpeedStep;
    app->m_DoodleSpeed = std::clamp(app->m_DoodleSpeed, 0.0f, kSpeedMax);
}

// Draws the 101 segments of the trail, oldest and darkest first, and moves every point one place older.
void DrawTrail(c_MyApp* app) {
    Array<float>& t = app->m_DoodleTrail;
    for (int n = 0; n <= kTrailPoints - 2; ++n) {
        const float a = (static_cast<float>(2 * n) + app->m_DoodleHue) * kD2R;
        const float fn = static_cast<float>(n);
        app->p_SetCol(static_cast<float>(Clamp255(fn + fn * std::sin(a))),
                      static_cast<float>(Clamp255(fn + fn * std::cos(a))),
                      static_cast<float>(Clamp255(fn - fn * std::cos(a))), 1.0f);
        const int at = 2 * n;
        app->p_Line(t[at], t[at + 1], t[at + 2], t[at + 3]);
        app->p_Line(t[at] - 0.5f, t[at + 1] - 0.5f, t[at + 2] - 0.5f, t[at + 3] - 0.5f);
        t[at] = t[at + 2];
        t[at + 1] = t[at + 3];
    }
}

void DrawPen(c_MyApp* app, float w, float h) {
    const float cx = w / 2.0f + kPenOffsetX;
    const float cy = h / 2.0f;
    const float reach = std::min(kPenReach * h, kPenReach * (w - kPenOffsetX));

    app->m_DoodleAngle1 = std::fmod(app->m_DoodleAngle1 + kAngle1Step, kFullTurn);
    app->m_DoodleAngle2 = std::fmod(app->m_DoodleAngle2 + app->m_DoodleSpeed, kFullTurn);
    app->m_DoodleHue = std::fmod(app->m_DoodleHue + kHueStep, kFullTurn);

    // Angles in degrees, 0 pointing up; the pen uses the arm length from before this update's keys.
    const float inner = reach - app->m_DoodleArm;
    const float ex = cx + inner * std::sin(app->m_DoodleAngle1 * kD2R);
    const float ey = cy - inner * std::cos(app->m_DoodleAngle1 * kD2R);
    const float px = ex + app->m_DoodleArm * std::sin(app->m_DoodleAngle2 * kD2R);
    const float py = ey - app->m_DoodleArm * std::cos(app->m_DoodleAngle2 * kD2R);

    SteerPen(app, reach);

    app->p_SetCol(100.0f, 255.0f, 100.0f, 0.8f);
    app->p_SetSize(1.0f, 1.0f);
    app->p_Text(w - kReadoutMargin, h - kReadoutMargin,
                String(static_cast<int>(app->m_DoodleArm)) + String(":") +
                    String(static_cast<int>(app->m_DoodleSpeed)),
                2.0f, 2.0f, 0);

    app->m_DoodleTrail[kTrailNewest] = px;
    app->m_DoodleTrail[kTrailNewest + 1] = py;
    DrawTrail(app);
}

// [SECTION] Items

void PlaySound(c_MyApp* app, int slot, float rate) {
    app->p_PlaySFX(slot, rate, kVolume);
}

// Moves the selection one place; the latch makes it one step per press.
void Select(c_MyApp* app, int item, float rate) {
    app->m_PauseSel = item;
    app->m_KeyLatch = 1;
    PlaySound(app, kSfxMove, rate);
}

// The selection frame over the selected item, then the drawing state of the items again.
void DrawSelection(c_MyApp* app, float x, float y) {
    app->p_SetCol(255.0f, 255.0f, 100.0f, 1.0f);
    app->p_SetSize(kSelectionScale, kSelectionScale);
    app->p_Button(kImgIcons, x, y, kFrameSelection);
    app->p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    app->p_SetSize(kItemScale, kItemScale);
}

void Resume(c_MyApp* app, float x) {
    app->p_Button(kImgIcons, x, kResumeY, kFrameResume);
    if (app->m_PauseSel != kSelResume) return;
    DrawSelection(app, x, kResumeY);
    if (app->m_KeyLatch != 0) return;
    if (Held(app, kKeyFire1)) {
        app->m_PauseDir = -1;
        app->m_KeyLatch = 1;
        PlaySound(app, kSfxConfirm, 1.0f);
    } else if (Held(app, kKeyUp)) {
        Select(app, kSelQuit, kRateUp);
    } else if (Held(app, kKeyDown)) {
        Select(app, kSelOptions, kRateDown);
    }
}

// Abandons the game: the frame flow sees m_GameEnded in this same update and starts the game over.
void Quit(c_MyApp* app, float x, float y) {
    app->p_Button(kImgIcons, x, y, kFrameQuit);
    if (app->m_PauseSel != kSelQuit) return;
    DrawSelection(app, x, y);
    if (app->m_KeyLatch != 0) return;
    if (Held(app, kKeyFire1)) {
        app->m_Paused = 0;
        app->m_PauseDir = -1;
        app->m_PauseSlide = kSlideOut;
        app->m_GameEnded = 1;
        app->m_GameQuit = -1;
        app->m_KeyLatch = 1;
        app->m_InputUsed = 1;
        PlaySound(app, kSfxConfirm, kRateQuit);
    } else if (Held(app, kKeyDown)) {
        Select(app, kSelResume, kRateUp);
    }
}

void Options(c_MyApp* app, float x, float y) {
    if (app->m_OptionsOpen == 0) app->m_CogAngle = std::fmod(app->m_CogAngle + kCogStep, kCogAngleWrap);
    app->p_SetSize(kCogScale, kCogScale);
    app->p_SetRot(0.66f * app->m_CogAngle);
    app->p_Button(kImgButtons, x, y, kFrameCog1);
    app->p_SetRot(-0.33f * app->m_CogAngle);
    app->p_Button(kImgButtons, x, y, kFrameCog2);
    app->p_Button(kImgButtons, x, y, kFrameCog3);
    app->p_SetRot(0.0f);
    app->p_SetSize(kItemScale, kItemScale);
    if (app->m_PauseSel != kSelOptions) return;
    DrawSelection(app, x, y);
    if (app->m_KeyLatch != 0) return;
    if (Held(app, kKeyFire1)) {
        app->m_OptionsOpen = 1;
        app->m_KeyLatch = 1;
        PlaySound(app, kSfxConfirm, 1.0f);
    } else if (Held(app, kKeyUp)) {
        Select(app, kSelResume, kRateUp);
    }
}

// The column slides in from the left with the panel; in portrait, Quit and Options form a row at the
// top centre that follows the panel.
void DrawItems(c_MyApp* app, float w, float h) {
    const float ax = static_cast<float>(static_cast<int>(kColumnX - (h / 2.0f - app->m_PauseSlide)));
    app->p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    app->p_SetSize(kItemScale, kItemScale);
    Resume(app, ax);
    if (app->m_Landscape == 1) {
        Quit(app, ax, kQuitY);
        Options(app, ax, kOptionsY);
    } else {
        Quit(app, static_cast<float>(static_cast<int>(w / 2.0f - kPortraitRowDX)),
             static_cast<float>(app->m_PauseSlide - kPortraitQuitAbove));
        Options(app, static_cast<float>(static_cast<int>(w / 2.0f + kPortraitRowDX)),
                static_cast<float>(app->m_PauseSlide - kPortraitOptionsAbove));
    }
}

}  // namespace

int c_MyApp::p_PauseMenu() {
    const float w = vx_Quillfen_jscrw;
    const float h = vx_Quillfen_jscrh;

    // The background keeps its colour; the game's picture is dimmed as the panel comes in.
    p_DoBG(-123, -123, -123, -123.0f);
    p_SetCol(0.0f, 0.0f, 0.0f, static_cast<float>(std::abs(m_PauseSlide)) / (kDimSpan * h));
    p_Rect(0.0f, 0.0f, w, h);

    Slide(this, h);
    DrawPen(this, w, h);

    p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    p_SetSize(kTitleScale, kTitleScale);
    p_Text(w / 2.0f + kPenOffsetX, h / 2.0f, String("PAUSED"), 1.0f, 1.0f, 0);

    DrawItems(this, w, h);

    if (m_KeyLatch == 0 && Held(this, kKeyBack)) {
        m_KeyLatch = 1;
        m_Paused = 1;
        m_PauseDir = -1;
        PlaySound(this, kSfxConfirm, 1.0f);
    }
    return 0;
}
