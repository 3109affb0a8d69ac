// game/options.cpp: the options box that slides over the title menu or the pause menu: the back control
// with its cogs, the five setting rows, their changes and the save on closing. Opening it is the
// caller's (title menu hub, pause menu item); the frame flow counts m_OptionsFade and runs the box.
// Writes: m_OptionsSel, m_OptionsHold, m_OptionsOpen (closing), m_KeyLatch/m_InputUsed, m_CogAngle,
// m_Settings[5, 15, 16], m_MusicPlaying, vx_Quillfen_iCadeControls, m_ICadeKeys.
// Invariant: m_OptionsHold makes one change per press: every action sets it, and only an update that
// ends with no key held clears it.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "game/app.h"

namespace {

constexpr int kFadeIn = 30;
constexpr int kSlidePerFade = 24;
constexpr int kCogsPerFade = 12;
constexpr int kCogsOut = -260;
constexpr float kCogY = 60.0f;
constexpr float kCogStep = 0.2f;
constexpr float kBackLabelDX = 76.0f;

// Panel margins, and the rows: first y below the panel's top, spacing, bar inset, height and text x.
constexpr float kPanelMargin = 50.0f;
constexpr int kFirstRowY = 130;
constexpr int kRowSpacing = 40;
constexpr float kBarX = 84.0f;
constexpr float kBarHeight = 24.0f;
constexpr float kLabelX = 100.0f;

constexpr float kTextScale = 2.0f;
constexpr float kCogScale = 1.5f;
constexpr float kCogScaleSelected = 2.0f;

// Button sheet frames of the three cogs.
constexpr int kFrameCog1 = 8;
constexpr int kFrameCog2 = 9;
constexpr int kFrameCog3 = 10;

// m_OptionsSel: 0 the back control, then the rows in this order.
enum Row {
    kRowBack = 0,
    kRowSound = 1,
    kRowICade = 2,
    kRowFullscreen = 3,
    kRowLeftStick = 4,
    kRowRightStick = 5
};
constexpr int kRows = 5;

// Labels by row and by the value shown; a value without a label draws none.
constexpr int kMaxValues = 4;
constexpr const char* kLabels[kRows][kMaxValues] = {
    {"Sound : Off", "Sound : SFX + Music", "Sound : SFX", "Sound : Music"},
    {"iCade : Off", "iCade : On", nullptr, nullptr},
    // The full-screen row names the mode it switches to.
    {"Fullscreen", "Windowed", nullptr, nullptr},
    {"Left Thumbstick Y Flipped", "Left Thumbstick Y Normal", nullptr, nullptr},
    {"Right Thumbstick Y Flipped", "Right Thumbstick Y Normal", nullptr, nullptr},
};
static_assert(sizeof(kLabels) / sizeof(kLabels[0]) == kRows, "one label row per options row");

constexpr int kSoundModes = 4;
constexpr int kStickDirections = 2;

constexpr int kFireKeys[] = {kKeyFire1, kKeyFire2, kKeyFire3, kKeyFire4, kKeyFire5, kKeyFire6};
// Only these fire keys close the box from the back control.
constexpr int kCloseKeys[] = {kKeyFire6, kKeyFire1, kKeyFire2};
// The hold latch is released once none of these is held.
constexpr int kReleaseKeys[] = {kKeyUp,    kKeyLeft,  kKeyRight, kKeyDown, kKeyFire1, kKeyFire2, kKeyFire3,
                                kKeyFire4, kKeyFire5, kKeyFire6, 16,       17,        kKeyBack};

bool Held(c_MyApp* app, int key) {
    return app->p_PlayKeyAll(key, 1) != 0;
}

template <std::size_t N>
bool AnyHeld(c_MyApp* app, const int (&keys)[N]) {
    for (int key : keys) {
        if (Held(app, key)) return true;
    }
    return false;
}

void Click(c_MyApp* app) {
    app->p_PlaySFX(kSfxMove, 1.0f, 1.0f, 0.0f);
}

// Both screen latches: nothing underneath the box acts on the keys of this update.
void SetLatches(c_MyApp* app) {
    app->m_KeyLatch = 1;
    app->m_InputUsed = 1;
}

void Close(c_MyApp* app) {
    app->m_OptionsOpen = 0;
    Click(app);
    app->p_Save();
}

// [SECTION] Rows

// The value a row steps to: (value + 1) mod count, the remainder with the dividend's sign, so a stored
// value outside the row's range is not forced into it. Computed in 64 bits: the value comes from the
// state file and may be INT_MAX.
int NextValue(int value, int count) {
    return static_cast<int>((static_cast<std::int64_t>(value) + 1) % count);
}

int RowValue(c_MyApp* app, int row) {
    switch (row) {
        case kRowSound:
            return app->m_Settings[kSettingSoundMode];
        case kRowICade:
            return vx_Quillfen_iCadeControls;
        case kRowFullscreen:
            return app->m_FullScreen;
        default:
            return app->m_Settings[kSettingStickFlip0 + row - kRowLeftStick];
    }
}

const char* RowLabel(int row, int value) {
    if (value < 0 || value >= kMaxValues) return nullptr;
    return kLabels[row - 1][value];
}

// Music is stopped at once when the new mode has none; during a game it restarts when it has.
void ChangeSound(c_MyApp* app) {
    const int mode = NextValue(app->m_Settings[kSettingSoundMode], kSoundModes);
    app->m_Settings[kSettingSoundMode] = mode;
    if (mode == kSoundOff || mode == kSoundEffectsOnly) {
        vx_audio_StopMusic();
        app->m_MusicPlaying = 0;
    } else if (app->m_GameState > 9) {
        app->p_PlayTune(String("-1"), 1);
    }
    // Played after the change, so it is heard only when the new mode has effects.
    Click(app);
}

// Cabinet buttons held across the switch would stay held for good.
void ChangeICade(c_MyApp* app) {
    const int on = 1 - vx_Quillfen_iCadeControls;
    vx_Quillfen_iCadeControls = on;
    app->p_iCade(on);
    Click(app);
    for (int i = 0; i < kICadeKeyCount; ++i) app->m_ICadeKeys[i] = 0;
}

void ChangeRow(c_MyApp* app, int row) {
    switch (row) {
        case kRowSound:
            ChangeSound(app);
            break;
        case kRowICade:
            ChangeICade(app);
            break;
        case kRowFullscreen:
            // The new window restarts the loader; the box runs again once loading has finished.
            Click(app);
            app->p_FullscreenFlip();
            break;
        default: {
            Click(app);
            int& flip = app->m_Settings[kSettingStickFlip0 + row - kRowLeftStick];
            flip = NextValue(flip, kStickDirections);
            break;
        }
    }
}

void DrawAndChangeRow(c_MyApp* app, int row, int top, float w) {
    const float y = static_cast<float>(top + kFirstRowY + kRowSpacing * (row - 1));
    const bool selected = row == app->m_OptionsSel;
    if (selected) {
        app->p_SetCol(0.0f, 180.0f, 255.0f, 0.5f);
    } else {
        app->p_SetCol(0.0f, 0.0f, 160.0f, 0.5f);
    }
    app->p_Rect(kBarX, y - 2.0f, w - 2.0f * kBarX, kBarHeight);
    const bool fire = selected && AnyHeld(app, kFireKeys);

    // The label shows the value from before this update's change.
    app->p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    app->p_SetSize(kTextScale, kTextScale);
    const char* label = RowLabel(row, RowValue(app, row));
    if (label) app->p_Text(kLabelX, y, String(label), 0.0f, 0.0f, 0);
    // A stored sound mode the game does not know is repaired here.
    if (row == kRowSound && !label) app->m_Settings[kSettingSoundMode] = kSoundOff;

    if (fire && app->m_OptionsHold == 0) {
        app->m_OptionsHold = 1;
        ChangeRow(app, row);
    }
}

// [SECTION] Back control and keys

void DrawBackControl(c_MyApp* app, int x0) {
    app->p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    app->m_CogAngle = std::fmod(app->m_CogAngle + kCogStep, kCogAngleWrap);
    const float scale = app->m_OptionsSel == kRowBack ? kCogScaleSelected : kCogScale;
    app->p_SetSize(scale, scale);
    const float x = static_cast<float>(x0);
    // m_Rot holds the stored (negated) rotation; the three cogs turn at different speeds.
    app->m_Rot = 0.66f * app->m_CogAngle;
    app->p_DrawImg(kImgButtons, x, kCogY, kFrameCog1);
    app->m_Rot = -0.33f * app->m_CogAngle;
    app->p_DrawImg(kImgButtons, x, kCogY, kFrameCog2);
    app->m_Rot = -app->m_CogAngle;
    app->p_DrawImg(kImgButtons, x, kCogY, kFrameCog3);
}

void DrawBackLabel(c_MyApp* app, int x0) {
    app->p_SetRot(0.0f);
    app->p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    app->m_Blend = kBlendNormal;
    app->p_SetSize(kTextScale, kTextScale);
    app->p_Text(static_cast<float>(x0) + kBackLabelDX, kCogY, String("<[BACK]"), 0.0f, 1.0f, 0);
}

// The first rule that acts ends the step: closing, then the previous entry, then the next one.
void MoveOrClose(c_MyApp* app) {
    if (app->m_OptionsSel == kRowBack && AnyHeld(app, kCloseKeys)) {
        app->m_OptionsHold = 1;
        Close(app);
    } else if ((Held(app, kKeyUp) || Held(app, kKeyLeft)) && app->m_OptionsSel > kRowBack) {
        app->m_OptionsSel -= 1;
        app->m_OptionsHold = 1;
        Click(app);
    } else if ((Held(app, kKeyDown) || Held(app, kKeyRight)) && app->m_OptionsSel < kRows) {
        app->m_OptionsSel += 1;
        app->m_OptionsHold = 1;
        Click(app);
    }
}

}  // namespace

int c_MyApp::p_OptionBox() {
    p_ResetDraw();
    SetLatches(this);
    const int fade = m_OptionsFade;
    if (fade != kFadeIn) m_OptionsHold = 1;

    const float w = vx_Quillfen_jscrw;
    const float h = vx_Quillfen_jscrh;
    const int top = (kFadeIn - fade) * kSlidePerFade;
    p_SetCol(150.0f, 75.0f, 0.0f, 0.85f);
    p_Rect(kPanelMargin, static_cast<float>(top), w - 2.0f * kPanelMargin, h);

    const int x0 = kCogsPerFade * fade + kCogsOut;
    DrawBackControl(this, x0);

    // Back closes the box but the rest of the update still runs.
    if (Held(this, kKeyBack) && m_OptionsHold == 0) {
        Close(this);
        SetLatches(this);
    }

    DrawBackLabel(this, x0);
    for (int row = 1; row <= kRows; ++row) DrawAndChangeRow(this, row, top, w);

    if (m_OptionsHold == 0) MoveOrClose(this);
    if (!AnyHeld(this, kReleaseKeys)) m_OptionsHold = 0;

    p_ResetDraw();
    return 0;
}
