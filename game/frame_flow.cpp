// game/frame_flow.cpp: the game object's construction and collector marking, its lifecycle hooks, the
// per-update dispatcher (function keys, key latch, rate meters, the screen of the current state) and the
// render pass that replays the display list in window pixels. Also the full-screen switch.
// Writes: the identity and timing fields, m_KeyLatch/m_InputUsed (latch step), m_OptionsFade,
// m_PanelWidth, m_LoaderMadeTextures (cleared each frame), the screen mapping and the virtual screen
// globals.
// Invariant: game logic runs only in p_OnUpdate; p_OnRender draws nothing but the recorded list.
//
// [SECTION] Construction and marking
// [SECTION] Creation, suspension and resumption
// [SECTION] The update
// [SECTION] The render pass
#include <cmath>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "game/app.h"
#include "runtime/debug.h"

namespace {

constexpr int kUpdatesPerSecond = 60;
constexpr int kSuspendedUpdatesPerSecond = 5;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;

// Function keys of the update.
constexpr int kKeyF1 = 112;
constexpr int kKeyF2 = 113;
constexpr int kKeyF4 = 115;
constexpr int kKeyF11 = 122;
constexpr int kCloseKey = 432;

// The keys whose hold keeps the key latch set, polled in this order for every player.
constexpr int kLatchKeys[] = {kKeyUp,    kKeyLeft,  kKeyRight, kKeyDown, kKeyFire1, kKeyFire2, kKeyFire3,
                              kKeyFire4, kKeyFire5, kKeyFire6, 16,       17,        kKeyBack};

constexpr int kOptionsFadeMax = 30;
constexpr float kPanelMargin = 140.0f;
constexpr float kPanelSnap = 8.0f;

// Portrait windows see a larger share of the design screen.
constexpr float kPortraitFactor = 1.5f;

}  // namespace

// [SECTION] Construction and marking

c_MyApp::c_MyApp() {
    gc_assign(m_Images, Array<c_Image*>(kImageSlots));
    gc_assign(m_ImageInfo, Array<int>(kImageSlots * 3));
    gc_assign(m_Settings, Array<int>(kSettingsCount));
    m_Settings[kSettingSoundMode] = kSoundAll;
    gc_assign(m_Scores, Array<int>(kScoreEntries));
    gc_assign(m_BadgeGot, Array<bool>(kBadgeCount));
    gc_assign(m_BadgeShowId, Array<int>(kBadgeQueue));
    gc_assign(m_BadgeShowTime, Array<int>(kBadgeQueue));
    gc_assign(m_ICadeKeys, Array<int>(kICadeKeyCount));
    gc_assign(m_DrawList, Array<float>(kDrawListFloats));
    gc_assign(m_Player, Array<float>(kPlayerFloats));
    gc_assign(m_Grid, Array<float>(kGridFloats));
    gc_assign(m_Objects, Array<float>(kPoolFloats));
    gc_assign(m_Stars, Array<float>(kPoolFloats));
    gc_assign(m_Particles, Array<float>(kPoolFloats));
    gc_assign(m_Sounds, Array<c_Sound*>(kSoundSlots));
    gc_assign(m_ChannelMap, Array<int>(kChannelMapSize));
    gc_assign(m_DoodleTrail, Array<float>(kDoodleTrailFloats));
}

void c_MyApp::mark() {
    c_App::mark();
    gc_enqueue(m_Images);
    gc_enqueue(m_ImageInfo);
    gc_enqueue(m_Settings);
    gc_enqueue(m_Scores);
    gc_enqueue(m_BadgeGot);
    gc_enqueue(m_BadgeShowId);
    gc_enqueue(m_BadgeShowTime);
    gc_enqueue(m_ICadeKeys);
    gc_enqueue(m_DrawList);
    gc_enqueue(m_Player);
    gc_enqueue(m_Grid);
    gc_enqueue(m_Objects);
    gc_enqueue(m_Stars);
    gc_enqueue(m_Particles);
    gc_enqueue(m_Sounds);
    gc_enqueue(m_ChannelMap);
    gc_enqueue(m_DoodleTrail);
}

// [SECTION] Creation, suspension and resumption

int c_MyApp::p_OnCreate() {
    m_FullScreen = 0;
    m_LogoJinglePlayed = 0;
    m_MenuSel = 2;
    m_WheelAngle = -64.0f;
    m_GameState = kStateMenu;
    vx_app_SetUpdateRate(kUpdatesPerSecond);
    m_LastDevWidth = vx_app_DeviceWidth();
    m_LastDevHeight = vx_app_DeviceHeight();
    p_Reload();
    m_GameMode = 2;
    m_MenuSlide = -32;
    m_PauseDir = -1;
    m_PauseSlide = -64;
    m_Paused = 0;
    for (m_N = 0; m_N < kBadgeQueue; ++m_N) {
        m_BadgeShowId[m_N] = 0;
        m_BadgeShowTime[m_N] = 0;
    }
    for (m_N = 0; m_N < 128; ++m_N) m_BadgeGot[m_N] = false;
    for (m_N = 0; m_N <= 18; ++m_N) m_ICadeKeys[m_N] = 0;
    for (m_N = 0; m_N < kSettingsCount; ++m_N) m_Settings[m_N] = 0;
    m_Settings[kSettingSoundMode] = kSoundAll;
    for (m_N = 0; m_N <= 60; ++m_N) m_Scores[m_N] = 0;
    p_Load();
    for (m_N = 0; m_N < kChannelMapSize; ++m_N) m_ChannelMap[m_N] = m_N;
    return 0;
}

namespace {

// A running game comes back from a suspension with its pause menu fully open.
void PauseRunningGame(c_MyApp* app) {
    if (app->m_GameState > 9) {
        app->m_Paused = 1;
        app->m_PauseDir = 1;
        app->m_PauseSlide = static_cast<int>(vx_Quillfen_jscrh * 0.5f);
    } else {
        app->m_Paused = 0;
        app->m_PauseDir = 0;
        app->m_PauseSlide = 0;
    }
}

// Arcade-cabinet letters typed while away must not leave buttons held.
void DropArcadeMode(c_MyApp* app) {
    vx_app__game->SetKeyboardEnabled(false);
    vx_Quillfen_iCadeControls = 0;
    for (app->m_N = 0; app->m_N <= 18; ++app->m_N) app->m_ICadeKeys[app->m_N] = 0;
}

}  // namespace

int c_MyApp::p_OnSuspend() {
    DropArcadeMode(this);
    PauseRunningGame(this);
    vx_app_SetUpdateRate(kSuspendedUpdatesPerSecond);
    p_Save();
    return 0;
}

int c_MyApp::p_OnResume() {
    PauseRunningGame(this);
    vx_app_SetUpdateRate(kUpdatesPerSecond);
    DropArcadeMode(this);
    return 0;
}

int c_MyApp::p_FullscreenFlip() {
    VxGlfwGame* host = VxGlfwGame::_glfwGame;
    if (!host) return 0;
    VxGlfwVideoMode* mode = host->GetGlfwDesktopMode();
    m_FullScreen = 1 - m_FullScreen;
    if (m_FullScreen == 1) {
        host->SetGlfwWindow(mode->width, mode->height, mode->redBits, mode->greenBits, mode->blueBits, 0, 0,
                            0, true);
    } else {
        host->SetGlfwWindow(kWindowWidth, kWindowHeight, mode->redBits, mode->greenBits, mode->blueBits, 0, 0,
                            0, false);
    }
    return 0;
}

// [SECTION] The update

namespace {

// Renders or updates per second: an instantaneous figure and one smoothed over about ten calls. The
// smoothed figure keeps nine tenths of its distance to the instantaneous one, truncated towards it: a
// plain integer average (now + 9 * smoothed) / 10 would stall below a steady rate (at 51 for 60).
// The time since the last call is taken modulo 2^32, so the clock's wrap after 24.8 days is one more step.
void MeterRate(int& lastMs, int& now, int& smoothed) {
    constexpr std::uint32_t kMsPerSecond = 1000;
    const std::uint32_t elapsed = ClockMs() - static_cast<std::uint32_t>(lastMs);
    if (elapsed >= 1) {
        now = static_cast<int>(kMsPerSecond / elapsed);
        smoothed = now - (now - smoothed) * 9 / 10;
    }
    lastMs = vx_app_Millisecs();
}

bool AnyPlayerHolds(c_MyApp* app, int key) {
    for (int player = 0; player < kPlayers; ++player) {
        if (app->p_PlayKey(key, 1, player) != 0) return true;
    }
    return false;
}

bool AnyLatchKeyHeld(c_MyApp* app) {
    for (int key : kLatchKeys) {
        if (AnyPlayerHolds(app, key)) return true;
    }
    return false;
}

}  // namespace

int c_MyApp::p_OnUpdate() {
    if (vx_input_KeyHit(kKeyF1)) vx_Quillfen_DebugMode = 1 - vx_Quillfen_DebugMode;
    if (vx_input_KeyHit(kKeyF2)) m_HideHUD = 1 - m_HideHUD;
    if (vx_input_KeyHit(kKeyF11)) p_FullscreenFlip();
    if (vx_input_KeyHit(kKeyF4) || vx_input_KeyHit(kCloseKey)) vxError(String());

    if (m_MusicPlaying == 1) {
        if (m_Paused == 1) {
            vx_audio_PauseMusic();
        } else {
            vx_audio_ResumeMusic();
        }
    }

    MeterRate(m_UpdateLastMs, m_UpdateFPSNow, m_UpdateFPS);
    m_InputUsed = 0;

    // One press acts once: the latch set by a screen stays until no key of any player is held.
    if (!AnyLatchKeyHeld(this)) m_KeyLatch = 0;
    if (m_KeyLatch == 0 && m_GameState == kStateMenu && (m_OptionsOpen == 1 || m_CreditsOpen == 1) &&
        AnyPlayerHolds(this, kKeyBack)) {
        m_CreditsOpen = 0;
        m_KeyLatch = 1;
        m_InputUsed = 1;
    }
    if (m_OptionsOpen == 1) {
        m_KeyLatch = 1;
        m_InputUsed = 1;
    }

    if (m_LoadStep == 0) {
        switch (m_GameState) {
            case kStateMenu:
                p_Menu();
                break;
            case kStateReturnToMenu:
                p_LoadMenu();
                p_PlaySFX(kSfxJingle, 1.0f, 1.0f);
                m_GameState = kStateMenu;
                break;
            case kStateGame:
                if (m_Paused == 0) p_Game();
                p_InGame();
                break;
            case kStateLoadGame:
                p_LoadGame();
                break;
            default:
                break;
        }
        if (m_GameState == kStateGame && m_GameEnded >= 1) p_GameOver();
        if (m_GameState == kStateMenu || m_GameState == kStateReturnToMenu) p_GameOver();

        if (m_OptionsOpen == 1 || m_OptionsFade > 0) p_OptionBox();
        if (m_OptionsOpen == 0) {
            if (m_OptionsFade > 0) m_OptionsFade -= 1;
        } else if (m_OptionsFade < kOptionsFadeMax) {
            m_OptionsFade += 1;
        }

        if (m_CreditsOpen == 1) {
            const float target = vx_Quillfen_jscrw - kPanelMargin;
            if (target > m_PanelWidth) {
                m_PanelWidth -= (m_PanelWidth - target) * 0.125f;
                if (std::fabs(m_PanelWidth - target) < kPanelSnap) m_PanelWidth = target;
            }
        } else if (m_PanelWidth > 0.0f) {
            m_PanelWidth -= m_PanelWidth * 0.125f;
            if (m_PanelWidth < kPanelSnap) m_PanelWidth = 0.0f;
        }
    }

    if (m_LoadStep > 0) p_Loader();
    if (vx_Quillfen_iCadeControls == 1) p_DecodeICade();
    if (vx_Quillfen_DebugMode == 1) {
        p_ResetDraw();
        p_Text(16.0f, vx_Quillfen_jscrh - 16.0f,
               String(m_RenderFPS) + String(":") + String(m_ScaleX) + String(",") + String(m_ScaleY), 0.0f,
               0.0f, 0);
    }
    p_ShowBadges();
    return 0;
}

// [SECTION] The render pass

namespace {

// The virtual screen covers the whole window: one side of the design size stays, the other follows the
// window's aspect ratio.
void MapVirtualScreen(c_MyApp* app, float w, float h) {
    const float f = h > w ? kPortraitFactor : 1.0f;
    const float sx = w / (vx_Quillfen_rawscrw * f);
    const float sy = h / (vx_Quillfen_rawscrh * f);
    const float scale = sx >= sy ? sx : sy;
    app->m_FitAxis = sx >= sy ? 1 : 2;
    vx_Quillfen_jscrw = w / scale;
    vx_Quillfen_jscrh = h / scale;
    app->m_ScaleX = scale;
    app->m_ScaleY = scale;
    app->m_Landscape = vx_Quillfen_jscrh <= vx_Quillfen_jscrw ? 1 : 0;
}

// An image entry whose slot is empty or whose frame the image does not have draws nothing.
void ReplayImage(c_MyApp* app, const float* e, float sx, float sy) {
    const int slot = static_cast<int>(e[0]);
    if (slot >= kImageSlots) return;
    c_Image* image = app->m_Images[slot];
    if (!image) return;
    const int frame = static_cast<int>(e[6]);
    if (frame < 0 || frame >= image->m_Frames.Length()) return;
    vx_graphics_DrawImage2(image, e[1] * sx, e[2] * sy, e[3], e[4] * sx * app->m_ImageScale,
                           e[5] * sy * app->m_ImageScale, frame);
}

void ReplayEntry(c_MyApp* app, const float* e, float sx, float sy) {
    vx_graphics_SetAlpha(e[7]);
    vx_graphics_SetColor(e[10], e[11], e[12]);
    vx_graphics_SetBlend(0);
    if (e[13] == static_cast<float>(kBlendAdditive)) vx_graphics_SetBlend(1);
    const float kind = e[0];
    if (kind == kKindRect) {
        vx_graphics_DrawRect(e[1] * sx, e[2] * sy, e[4] * sx, e[5] * sy);
    } else if (kind == kKindOval) {
        vx_graphics_context->p_Validate();
        vx_graphics_renderDevice->DrawOval(e[1] * sx - e[4] * sx, e[2] * sy - e[5] * sy, 2.0f * e[4] * sx,
                                           2.0f * e[5] * sy);
    } else if (kind == kKindLine) {
        vx_graphics_DrawLine(e[1] * sx, e[2] * sy, e[4] * sx, e[5] * sy);
    } else if (kind == kKindTri) {
        const float points[6] = {e[1] * sx, e[2] * sy, e[3] * sx, e[4] * sy, e[5] * sx, e[6] * sy};
        vx_graphics_DrawPoly(Array<float>(points, 6));
    } else if (kind > -1.0f) {
        ReplayImage(app, e, sx, sy);
    }
}

}  // namespace

int c_MyApp::p_OnRender() {
    // A minimised window has an empty framebuffer: there is nothing to draw into, and mapping the virtual
    // screen onto it would divide by zero. The last mapping stays, so the pause menu a suspension opened
    // keeps its size and the art is not reloaded for a window that is only hidden.
    const int devW = vx_app_DeviceWidth();
    const int devH = vx_app_DeviceHeight();
    if (devW <= 0 || devH <= 0) return 0;

    MeterRate(m_RenderLastMs, m_RenderFPSNow, m_RenderFPS);
    m_LoaderMadeTextures = 0;

    // The window is filled, not cleared: the fill's alpha lets a screen fade the previous frame.
    vx_graphics_SetColor(m_BackR, m_BackG, m_BackB);
    vx_graphics_SetAlpha(m_BackAlpha);
    vx_graphics_context->p_Validate();
    vx_graphics_DrawRect(-1.0f, -1.0f, static_cast<float>(devW + 2), static_cast<float>(devH + 2));
    vx_graphics_SetColor(255.0f, 255.0f, 255.0f);
    vx_graphics_SetAlpha(1.0f);

    if (devW != m_LastDevWidth || devH != m_LastDevHeight) {
        p_RestartLoader();
        m_LastDevWidth = devW;
        m_LastDevHeight = devH;
    }

    MapVirtualScreen(this, static_cast<float>(devW), static_cast<float>(devH));

    const float sx = m_ScaleX;
    const float sy = m_ScaleY;
    for (int at = 0; at + kDrawEntryFloats <= m_DrawLen; at += kDrawEntryFloats) {
        ReplayEntry(this, &m_DrawList[at], sx, sy);
    }

    vx_graphics_SetAlpha(0.5f);
    vx_graphics_SetColor(255.0f, 255.0f, 255.0f);
    return 0;
}
