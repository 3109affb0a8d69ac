// game/app.h: the game object c_MyApp (every field, grouped as the screens use them), the game module's
// globals and the constants several units share. Each unit in game/ defines the operations of one concern
// and names, at its top, the fields it writes; nothing but this header declares the class.
// Invariant: every array is allocated once by the constructor at the size given here and never replaced.
#pragma once

#include <cstdint>

#include "framework/app.h"
#include "framework/audio.h"
#include "framework/graphics.h"
#include "runtime/array.h"
#include "runtime/vx_string.h"

// [SECTION] Shared constants

// The clock as the unsigned count it is. The milliseconds wrap to negative after 24.8 days of running;
// differences and cycles (blinking, animation frames) taken on this value come out right across the wrap.
inline std::uint32_t ClockMs() {
    return static_cast<std::uint32_t>(vx_app_Millisecs());
}

// The cogs of the options box and the pause menu turn at 0.66, 0.33 and 1 times one angle. It wraps at
// 36000 degrees, where all three have made whole turns, so the wrap changes nothing drawn while a float
// keeps its 0.2-degree steps: an angle left growing would step unevenly after an hour and stop after days.
constexpr float kCogAngleWrap = 36000.0f;

// "No value given" for the setters, and the shape kinds of the display list.
constexpr float kNoValue = -3717.0f;
constexpr float kKindRect = -3717.0f;
constexpr float kKindOval = -3716.0f;
constexpr float kKindLine = -3715.0f;
constexpr float kKindTri = -3714.0f;

// The display list: entries of 15 floats; one is appended only while m_DrawLen <= kDrawListLastStart.
constexpr int kDrawEntryFloats = 15;
constexpr int kDrawListFloats = 37500;
constexpr int kDrawListLastStart = 37484;

// Blend values of display-list entries.
constexpr int kBlendNormal = 1;
constexpr int kBlendAdditive = 3;

// Capacities of the data model.
constexpr int kImageSlots = 100;
constexpr int kSoundSlots = 100;
constexpr int kSettingsCount = 25;
constexpr int kScoreEntries = 300;
constexpr int kBadgeCount = 256;
constexpr int kBadgeQueue = 15;
constexpr int kICadeKeyCount = 20;
constexpr int kPlayerFloats = 512;
constexpr int kGridFloats = 5000000;
constexpr int kPoolFloats = 5100;  // objects, stars and particles: 510 records of 10 floats
constexpr int kRecordFloats = 10;
constexpr int kChannelMapSize = 33;
constexpr int kDoodleTrailFloats = 512;

// Game states.
constexpr int kStateMenu = 1;
constexpr int kStateReturnToMenu = 2;
constexpr int kStateGame = 10;
constexpr int kStateLoadGame = 11;

// Logical keys (game/controls.cpp maps them to keyboard, pads and the arcade cabinet).
constexpr int kKeyUp = 0;
constexpr int kKeyLeft = 3;
constexpr int kKeyRight = 5;
constexpr int kKeyDown = 8;
constexpr int kKeyFire1 = 10;
constexpr int kKeyFire2 = 11;
constexpr int kKeyFire3 = 12;
constexpr int kKeyFire4 = 13;
constexpr int kKeyFire5 = 14;
constexpr int kKeyFire6 = 15;
constexpr int kKeyBack = 99;
constexpr int kPlayers = 4;

// Indices of m_Settings.
constexpr int kSettingSoundMode = 5;
constexpr int kSettingStickFlip0 = 15;  // 15 + stick number

// Sound modes (m_Settings[kSettingSoundMode]).
constexpr int kSoundOff = 0;
constexpr int kSoundAll = 1;
constexpr int kSoundEffectsOnly = 2;
constexpr int kSoundMusicOnly = 3;

// Sound slots the screens play.
constexpr int kSfxJump = 2;
constexpr int kSfxGem = 3;
constexpr int kSfxHit = 4;
constexpr int kSfxFall = 5;
constexpr int kSfxGemAppears = 6;
constexpr int kSfxEnemyAppears = 7;
constexpr int kSfxJingle = 96;
constexpr int kSfxConfirm = 98;
constexpr int kSfxMove = 99;

// Image slots the screens draw.
constexpr int kImgGfx = 1;
constexpr int kImgClouds = 2;
constexpr int kImgBadges = 80;
constexpr int kImgReserved = 81;
constexpr int kImgCircle = 85;
constexpr int kImgLight = 86;
constexpr int kImgFont = 90;
constexpr int kImgMakerLogo = 93;
constexpr int kImgDpad = 94;
constexpr int kImgButtons = 95;
constexpr int kImgParts = 96;
constexpr int kImgIcons = 97;
constexpr int kImgLogo = 98;
constexpr int kImgMenu = 99;

// Degrees to radians, as a 32-bit float (the framework's D2R).
constexpr float kD2R = 0.0174532925f;

// World records (game/gameplay.cpp and game/effects.cpp write them; scores, menus and tests read them).
// m_Player slots during a game.
constexpr int kPlayerX = 1;  // centre of the player's picture, world pixels
constexpr int kPlayerY = 2;
constexpr int kPlayerSpeedX = 3;
constexpr int kPlayerSpeedY = 4;       // down positive
constexpr int kPlayerGroundTimer = 7;  // 4 on a block, minus 1 per update; jumps while above 0
constexpr int kPlayerJumpLatch = 8;    // 1 from a jump until the jump key is released
constexpr int kWormDirection = 10;     // 0 none, 1 up, 2 right, 3 down, 4 left
constexpr int kWormHeadX = 11;         // in blocks
constexpr int kWormHeadY = 12;
constexpr int kWormSteps = 13;
constexpr int kWormPreviousDirection = 14;
constexpr int kWormStepTimer = 15;  // updates until the next step
constexpr int kWormStepInterval = 16;
constexpr int kPlayerRunPhase = 17;
constexpr int kWormVerticalRun = 19;
constexpr int kPlayerDeath = 22;  // 0 while alive, then updates since the death
constexpr int kTrackLength = 30;
// Fields of the 10-float records of m_Grid, m_Objects and m_Particles.
constexpr int kFieldKind = 0;  // 0 is a free record
constexpr int kFieldX = 1;
constexpr int kFieldY = 2;
constexpr int kGridLife = 3;     // the head gets the track length; every step lowers it by 1
constexpr int kFieldSpeedX = 3;  // objects (an enemy's leftward speed) and particles
constexpr int kFieldSpeedY = 4;
constexpr int kParticleLife = 7;
constexpr int kParticleColour = 8;
constexpr int kParticleFrame = 9;  // for a floating number: the number
// Object kinds and the records a game uses.
constexpr int kObjectGem = 1;
constexpr int kObjectEnemy = 2;
constexpr int kObjectRecords = 101;
constexpr int kParticleNumber = 99;

// [SECTION] The game object

class c_MyApp : public c_App {
  public:
    // Allocates the whole data model; the framework's m_new (c_App) registers the object afterwards.
    c_MyApp();
    void mark() override;

    // --- Lifecycle (game/frame_flow.cpp) ---
    int p_OnCreate() override;
    int p_OnSuspend() override;
    int p_OnResume() override;
    int p_OnUpdate() override;
    int p_OnRender() override;
    int p_FullscreenFlip();

    // --- Loader (game/loader.cpp) ---
    int p_Reload();
    // Starts the loader again from its first step, which has the art level's sheets decoded ahead.
    int p_RestartLoader();
    // The files of the sheets the loader's step `step` loads at the current art level (none for most).
    Array<String> p_SheetFiles(int step);
    int p_Loader();
    int p_LoadImg(int slot, String name, int frameWidth, int frameHeight, int frames, int flags);
    int p_LoadFont(int slot, String name, int advance, int lineHeight);
    int p_ReserveImg(int slot, int width, int height);
    int p_LoadSFX(int n);
    int p_WaitStart(int spinner);
    int p_BankLoad();

    // --- Drawing state and recorders (game/drawing.cpp) ---
    int p_ResetDraw();
    int p_SetSize(float x, float y);
    int p_SetRot(float degrees);
    int p_SetCol(float r, float g, float b, float a);
    int p_Alpha(float a);
    int p_Ink(int ink, float brightness);
    int p_CLS2D(float r, float g, float b, float a);
    int p_DoBG(int r, int g, int b, float a);
    int p_DrawImg(int slot, float x, float y, float frame);
    int p_Rect(float x, float y, float w, float h);
    int p_Oval(float x, float y, float rx, float ry);
    int p_Line(float x1, float y1, float x2, float y2);
    int p_Tri(float x1, float y1, float x2, float y2, float x3, float y3);

    // --- Bitmap text (game/text.cpp) ---
    int p_Text(float x, float y, String text, float alignX, float alignY, int fontOffset);
    String p_rstr(int value, int width, String pad);
    String p_rstr2(int value);  // width 11, padded with spaces

    // --- Controls (game/controls.cpp) ---
    int p_PlayKey(int key, int analogue, int player);
    int p_PlayKeyAll(int key, int analogue);
    float p_StickX(int axis, int player);
    float p_StickY(int axis, int player);
    int p_AnalogueControl();
    int p_iCade(int on);
    int p_DecodeICade();  // the arcade-cabinet letters of this update's character queue
    int p_Button(int slot, float x, float y, int frame);
    int p_Button2(float x, float y, int frame);  // slot 97
    int p_Button0(int slot, float x, float y, int frame);
    int p_Touch(float x, float y, float w, float h);
    int p_Touch2();
    int p_MouseIn(float x, float y, float w, float h);
    int p_MouseIn_Centered(float x, float y, float w, float h);
    int p_MouseIn_Radius(float x, float y, float w, float h);

    // --- Gameplay (game/gameplay.cpp) ---
    int p_SeedRnd(int seed);
    int p_Rand(float a, float b);
    int p_LoadGame();
    // Has the tunes p_LoadGame plays decoded ahead (p_PrefetchTune), so that starting a game does not.
    int p_PrefetchGameTunes();
    int p_NextPos();
    int p_Game();
    int p_InGame();
    int p_Gimme(int points, float x, float y);
    int p_FlushGame();
    int p_ResetObj();
    int p_ResetGrid();
    int p_ResetPlayers();

    // --- Stars and particles (game/effects.cpp) ---
    int p_ResetStars(int n);
    int p_DoStars(float dx, float dy);
    int p_ResetParticles(int n);
    int p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed);
    int p_AddParticle(int kind, float x, float y, float vx, float vy, int frame, int colour, int life);
    int p_FreeParticle();
    int p_DoParticles(float unused);

    // --- Sound (game/sound.cpp) ---
    int p_PlaySFX(int slot, float rate, float volume, float pan);
    int p_PlaySFX(int slot, float rate, float volume);
    int p_PlayTune(String name, int flags);
    // Starts decoding the tune p_PlayTune(name) would load, off the main thread, when music may play.
    int p_PrefetchTune(String name);
    int p_StopTune();

    // --- Title menu and credits (game/title_menu.cpp) ---
    int p_Menu();

    // --- Options box (game/options.cpp) ---
    int p_OptionBox();

    // --- Pause menu (game/pause.cpp) ---
    int p_PauseMenu();

    // --- Score line, game over and score tables (game/scores.cpp) ---
    int p_ScoreDisplay();
    int p_GameOver();
    int p_LoadMenu();
    String p_Nth(int n);
    String p_MyNth();

    // --- Saved state and badges (game/saving.cpp) ---
    int p_Load();
    int p_Save();
    int p_ShowBadges();

    // [SECTION] Fields

    // Identity, screens and timing
    int m_ControlType = 0;
    int m_FullScreen = 0;
    int m_LogoJinglePlayed = 0;
    int m_GameState = 0;
    int m_LastDevWidth = 0;
    int m_LastDevHeight = 0;
    int m_Paused = 0;
    int m_N = 0;
    int m_Counter = 0;
    int m_HideHUD = 0;
    // 1 while the last save failed: the title menu tells the player that scores are not being kept.
    int m_SaveFailed = 0;
    int m_RenderLastMs = 0;
    int m_RenderFPSNow = 0;
    int m_RenderFPS = 0;
    int m_UpdateLastMs = 0;
    int m_UpdateFPSNow = 0;
    int m_UpdateFPS = 0;

    // Loading and images
    float m_BackR = 0.0f;
    float m_BackG = 0.0f;
    float m_BackB = 0.0f;
    float m_BackAlpha = 1.0f;
    int m_HDLevel = 1;
    float m_ImageScale = 1.0f;
    Array<c_Image*> m_Images;
    Array<int> m_ImageInfo;
    int m_FontSlot = 0;
    int m_LoadStep = 0;
    int m_SheetsAhead = 0;  // 1 once this load's sheets are being decoded ahead
    int m_LoaderMadeTextures = 0;  // 1 once a loader step made textures since the last render
    int m_ReserveSlot = 0;
    int m_LoaderRadius = 0;
    int m_LoaderAngle = 0;

    // Settings, scores and badges
    int m_GameMode = 2;
    Array<int> m_Settings;
    Array<int> m_Scores;
    Array<bool> m_BadgeGot;
    Array<int> m_BadgeShowId;
    Array<int> m_BadgeShowTime;

    // Input
    Array<int> m_ICadeKeys;
    int m_LastChar = 0;
    int m_InputUsed = 0;
    int m_KeyLatch = 0;
    int m_OptionsOpen = 0;
    int m_OptionsFade = 0;
    int m_CreditsOpen = 0;
    float m_PanelWidth = 0.0f;
    float m_MoveX = 0.0f;
    float m_MoveY = 0.0f;
    float m_KeyVX = 0.0f;
    float m_KeyVY = 0.0f;

    // Screen mapping (written by the render pass)
    float m_ScaleX = 0.0f;
    float m_ScaleY = 0.0f;
    int m_FitAxis = 0;
    int m_Landscape = 0;

    // Drawing state and display list
    float m_SizeX = 0.0f;
    float m_SizeY = 0.0f;
    float m_Rot = 0.0f;
    float m_InkR = 0.0f;
    float m_InkG = 0.0f;
    float m_InkB = 0.0f;
    float m_InkAlpha = 0.0f;
    int m_Blend = 0;
    float m_BGTargetR = 0.0f;
    float m_BGTargetG = 0.0f;
    float m_BGTargetB = 0.0f;
    float m_BGR = 0.0f;
    float m_BGG = 0.0f;
    float m_BGB = 0.0f;
    float m_ClipX = 0.0f;
    float m_ClipY = 0.0f;
    float m_ClipW = 0.0f;
    float m_ClipH = 0.0f;
    int m_DrawLen = 0;
    Array<float> m_DrawList;

    // Game world
    Array<float> m_Player;
    Array<float> m_Grid;
    Array<float> m_Objects;
    Array<float> m_Stars;
    int m_StarCount = 100;
    Array<float> m_Particles;
    int m_ParticleCount = 250;
    int m_Score = 0;
    int m_BlockSize = 0;
    int m_TailBlocks = 0;
    int m_GameEnded = 0;
    float m_CamX = 0.0f;
    float m_CamTargetX = 0.0f;
    float m_CamY = 0.0f;
    float m_CamTargetY = 0.0f;

    // Sound
    Array<c_Sound*> m_Sounds;
    int m_SoundCursor = 0;
    Array<int> m_ChannelMap;
    int m_MusicPlaying = 0;
    String m_TuneName;

    // Title menu and credits
    int m_MenuSel = 0;
    float m_WheelAngle = 0.0f;
    float m_WheelShown = 0.0f;
    int m_MenuFocus = 1;
    int m_MenuSlide = 0;
    float m_CogAngle = 0.0f;
    float m_CreditScroll = 0.0f;
    int m_CreditLine = 0;

    // Options box
    int m_OptionsSel = 0;
    int m_OptionsHold = 0;

    // Pause menu
    int m_PauseDir = 0;
    int m_PauseSlide = 0;
    int m_PauseSel = 0;
    float m_DoodleAngle1 = 0.0f;
    float m_DoodleAngle2 = 0.0f;
    float m_DoodleSpeed = 25.0f;
    float m_DoodleHue = 0.0f;
    float m_DoodleArm = 25.0f;
    Array<float> m_DoodleTrail;

    // Game over and score tables
    int m_GameOverTime = 0;
    int m_GameQuit = 0;
    int m_ShownScore = 0;
};

// [SECTION] Module globals (game/game_module.cpp)

extern float vx_Quillfen_rawscrw;
extern float vx_Quillfen_rawscrh;
extern float vx_Quillfen_jscrw;
extern float vx_Quillfen_jscrh;
extern int vx_Quillfen_DebugMode;
extern int vx_Quillfen_iCadeControls;
extern Array<String> vx_Quillfen_MenuSet;
extern Array<String> vx_Quillfen_CreditText;

constexpr int kMenuSetSize = 12;
constexpr int kCreditLines = 57;

// Sets the game module's globals (after the framework's); part of vxInit.
void vx_Quillfen_Init();
// False when the data folder beside the program is missing or holds none of the game's pictures.
bool vx_Quillfen_DataFolderFound();
// The program's collector roots: the framework's, then the game's.
void vx_Quillfen_MarkRoots();
