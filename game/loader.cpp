// game/loader.cpp: loading the game's pictures and sound effects at the art level the window calls for,
// over 14 steps in as few as 11 updates, and the loading screen drawn meanwhile (rings, logo, text).
// The level's picture sheets are decoded ahead on worker threads from the first step; a step whose sheets
// are not decoded yet waits, so no update decodes a picture and the loading screen keeps moving.
// Music is not loaded here: its last step only has the game's tunes decoded ahead (game/sound.cpp).
// Also decides at start-up whether the data folder is there at all.
// Writes: m_HDLevel, m_ImageScale, m_Images, m_ImageInfo, m_FontSlot, m_LoadStep, m_SheetsAhead,
// m_LoaderMadeTextures, m_ReserveSlot, m_LogoJinglePlayed, m_Sounds, m_LoaderRadius, m_LoaderAngle, the
// window fill, and the display list.
// Invariant: a file that cannot be loaded leaves its slot null and loading goes on; m_ImageInfo is
// written either way.
//
// [SECTION] Art level and file names
// [SECTION] Slots
// [SECTION] The loader
// [SECTION] The loading screen
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/data.h"
#include "game/app.h"

namespace {

// [SECTION] Art level and file names

// Windows wider or taller than these get the art at twice or four times the resolution.
constexpr int kLevel2Above = 630;
constexpr int kLevel4Above = 1230;

int ArtLevel(int deviceWidth, int deviceHeight) {
    if (deviceWidth > kLevel4Above || deviceHeight > kLevel4Above) return 4;
    if (deviceWidth > kLevel2Above || deviceHeight > kLevel2Above) return 2;
    return 1;
}

// Higher-resolution art draws scaled down, so every picture keeps its size in virtual px.
void ChooseArtLevel(c_MyApp* app) {
    app->m_HDLevel = ArtLevel(vx_app_DeviceWidth(), vx_app_DeviceHeight());
    app->m_ImageScale = 1.0f / static_cast<float>(app->m_HDLevel);
}

String ImageFileName(const String& base, int level) {
    if (level == 2) return base + "-hd.png";
    if (level == 4) return base + "-hd2.png";
    return base + ".png";
}

// "sfx/" + the slot number with at least three digits + ".wav".
constexpr int kSfxDigits = 3;
String SoundFileName(int n) {
    String digits(n);
    while (digits.Length() < kSfxDigits) digits = String("0") + digits;
    return String("sfx/") + digits + ".wav";
}

// Every picture of the game is drawn about its centre.
constexpr int kCentred = c_Image::CentreHandle;

// The game's picture files: slot, base name, nominal frame size and frame count. The files hold frames of
// this size times the art level.
struct ArtFile {
    int slot;
    const char* name;
    int frameWidth, frameHeight, frames;
};
constexpr ArtFile kArt[] = {
    {kImgGfx, "gfx", 20, 20, 36},           {kImgClouds, "clouds", 64, 32, 8},
    {kImgBadges, "BadgesA", 64, 64, 64},    {kImgCircle, "common/circle", 256, 256, 4},
    {kImgLight, "common/light", 32, 32, 4}, {kImgMakerLogo, "common/MakerLogo", 256, 256, 1},
    {kImgDpad, "common/dpad", 32, 32, 16},  {kImgButtons, "common/Buttons", 64, 64, 16},
    {kImgParts, "parts", 8, 8, 256},        {kImgIcons, "common/icons", 32, 32, 16},
    {kImgLogo, "logo", 256, 128, 1},        {kImgMenu, "menu", 256, 256, 4},
};
static_assert(sizeof kArt / sizeof kArt[0] == 12, "twelve picture sheets besides the font");

// The font: 128 square cells of this many nominal px, frame n showing character n + 32.
constexpr const char* kFontFile = "fonts/shadow_font";
constexpr int kFontCell = 16;
constexpr int kFontGlyphs = 128;
constexpr int kFontAdvance = 7;
constexpr int kFontLineHeight = 10;

// The sheets each loader step loads (kNoSheet: none), steps 1 to 10; the later steps load sounds only.
// The first step only starts their decoding; the maker's logo and the font come next, as the loading
// screen shows them.
constexpr int kNoSheet = -1;
// Each of the three largest sheets (2048 x 2048 at level 4) shares its step with a small one at most.
constexpr int kStepSheets[][2] = {
    {kNoSheet, kNoSheet},  {kImgMakerLogo, kImgFont}, {kImgButtons, kNoSheet}, {kImgDpad, kNoSheet},
    {kImgIcons, kImgLogo}, {kImgMenu, kNoSheet},      {kImgBadges, kImgParts}, {kImgCircle, kImgLight},
    {kImgGfx, kNoSheet},   {kImgClouds, kNoSheet},
};
constexpr int kSheetSteps = sizeof kStepSheets / sizeof kStepSheets[0];

const int* SheetsOfStep(int step) {
    static constexpr int kNone[2] = {kNoSheet, kNoSheet};
    return step >= 1 && step <= kSheetSteps ? kStepSheets[step - 1] : kNone;
}

const ArtFile* ArtOf(int slot) {
    for (const ArtFile& art : kArt) {
        if (art.slot == slot) return &art;
    }
    return nullptr;
}

// The sheet's file at the art level: the font's or a picture's.
String SheetFile(int slot, int level) {
    if (slot == kImgFont) return ImageFileName(String(kFontFile), level);
    const ArtFile* art = ArtOf(slot);
    return art ? ImageFileName(String(art->name), level) : String();
}

void LoadSheet(c_MyApp* app, int slot) {
    if (slot == kImgFont) {
        app->p_LoadFont(kImgFont, String(kFontFile), kFontAdvance, kFontLineHeight);
    } else if (const ArtFile* art = ArtOf(slot)) {
        app->p_LoadImg(slot, String(art->name), art->frameWidth, art->frameHeight, art->frames, kCentred);
    }
}

}  // namespace

// The files of the step's sheets at the art level the loader has chosen.
Array<String> c_MyApp::p_SheetFiles(int step) {
    const int* sheets = SheetsOfStep(step);
    const int count = (sheets[0] != kNoSheet) + (sheets[1] != kNoSheet);
    Array<String> files(count);
    for (int i = 0, at = 0; i < 2; ++i) {
        if (sheets[i] != kNoSheet) files[at++] = SheetFile(sheets[i], m_HDLevel);
    }
    return files;
}

namespace {

// Every sheet of every step, in the steps' order, handed to worker threads to decode.
void DecodeSheetsAhead(c_MyApp* app) {
    std::vector<String> all;
    for (int step = 1; step <= kSheetSteps; ++step) {
        const Array<String> files = app->p_SheetFiles(step);
        for (int i = 0; i < files.Length(); ++i) all.push_back(files[i]);
    }
    Array<String> list(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) list[static_cast<int>(i)] = all[i];
    vx_graphics_PrefetchImages(list);
}

bool StepSheetsReady(c_MyApp* app, int step) {
    const Array<String> files = app->p_SheetFiles(step);
    for (int i = 0; i < files.Length(); ++i) {
        if (!vx_graphics_ImageReady(files[i])) return false;
    }
    return true;
}

// Sound slots the loader fills that no screen plays.
constexpr int kSfxSlot1 = 1;
constexpr int kSfxSlot95 = 95;

constexpr int kReserveSize = 2048;

bool IsImageSlot(int slot) {
    return slot >= 0 && slot < kImageSlots;
}

// The slot's old picture goes at once, texture and pixels, rather than at the collector's leisure: a level
// change would otherwise hold two levels' sheets for a while.
void DropImage(c_MyApp* app, int slot) {
    c_Image* image = app->m_Images[slot];
    if (image && image->m_Surface) image->m_Surface->Discard();
    gc_assign(app->m_Images[slot], nullptr);
}

void SetImageInfo(c_MyApp* app, int slot, int a, int b, int c) {
    app->m_ImageInfo[slot * 3] = a;
    app->m_ImageInfo[slot * 3 + 1] = b;
    app->m_ImageInfo[slot * 3 + 2] = c;
}

}  // namespace

// The data folder counts as there when any of the pictures or the font opens at the first art level: one
// missing or damaged file is the loader's business (it leaves its slot empty and goes on).
bool vx_Quillfen_DataFolderFound() {
    if (vx_data_FileExists(ImageFileName(String(kFontFile), 1))) return true;
    for (const ArtFile& art : kArt) {
        if (vx_data_FileExists(ImageFileName(String(art.name), 1))) return true;
    }
    return false;
}

// [SECTION] Slots

int c_MyApp::p_LoadImg(int slot, String name, int frameWidth, int frameHeight, int frames, int flags) {
    if (!IsImageSlot(slot)) return 0;
    const String file = ImageFileName(name, m_HDLevel);
    DropImage(this, slot);
    const int fw = frameWidth * m_HDLevel;
    const int fh = frameHeight * m_HDLevel;
    gc_assign(m_Images[slot], vx_graphics_LoadImage2(file, fw, fh, frames, flags));
    SetImageInfo(this, slot, fw, fh, frames);
    return 0;
}

int c_MyApp::p_LoadFont(int slot, String name, int advance, int lineHeight) {
    if (!IsImageSlot(slot)) return 0;
    const String file = ImageFileName(name, m_HDLevel);
    DropImage(this, slot);
    const int cell = kFontCell * m_HDLevel;
    gc_assign(m_Images[slot], vx_graphics_LoadImage2(file, cell, cell, kFontGlyphs, kCentred));
    // Text is laid out in virtual px: the metrics stay the same at every art level.
    SetImageInfo(this, slot, advance, lineHeight, kFontGlyphs);
    m_FontSlot = slot;
    return 0;
}

// Nothing in the game draws a reserved image, and the loader's one (2048 x 2048) would cost 16 MiB of
// texture memory for nothing, against a resident-memory budget of 90 MB. So no surface is made: the slot
// stays empty (it draws nothing, like any image that failed to load) while its size and m_ReserveSlot
// are recorded as for a real one.
int c_MyApp::p_ReserveImg(int slot, int width, int height) {
    if (!IsImageSlot(slot)) return 0;
    DropImage(this, slot);
    SetImageInfo(this, slot, width, height, 1);
    m_ReserveSlot = slot;
    return 0;
}

int c_MyApp::p_LoadSFX(int n) {
    // Sound slots are 0..99; any other number has nowhere to go.
    if (n < 0 || n >= kSoundSlots) return 0;
    gc_assign(m_Sounds[n], nullptr);
    gc_assign(m_Sounds[n], vx_audio_LoadSound(SoundFileName(n)));
    return 0;
}

int c_MyApp::p_BankLoad() {
    return 0;
}

// [SECTION] The loader

int c_MyApp::p_Reload() {
    m_BackR = 0.0f;
    m_BackG = 0.0f;
    m_BackB = 0.0f;
    m_BackAlpha = 1.0f;
    ChooseArtLevel(this);
    return p_RestartLoader();
}

int c_MyApp::p_RestartLoader() {
    m_LoadStep = 1;
    m_SheetsAhead = 0;
    return 0;
}

namespace {

// A load's first update: the old level's pictures go (the loading screen draws none of a wrong size
// meanwhile, and two levels' sheets are never held at once) and the new level's are decoded ahead, so
// nothing is decoded on this thread and no frame waits for a decode.
void StartDecodingSheets(c_MyApp* app) {
    for (int slot = 0; slot < kImageSlots; ++slot) DropImage(app, slot);
    DecodeSheetsAhead(app);
    app->m_SheetsAhead = 1;
}

}  // namespace

namespace {

// Loads what step m_LoadStep holds and moves on to the next one; after the last, m_LoadStep is 0.
void RunStep(c_MyApp* app) {
    for (int i = 0; i < 2; ++i) {
        const int slot = SheetsOfStep(app->m_LoadStep)[i];
        if (slot != kNoSheet) LoadSheet(app, slot);
    }
    switch (app->m_LoadStep) {
        case 1:
            app->p_LoadSFX(kSfxJingle);
            app->p_ReserveImg(kImgReserved, kReserveSize, kReserveSize);
            break;
        case 2:
            app->p_LoadSFX(kSfxSlot1);
            break;
        case 3:
            app->p_LoadSFX(kSfxConfirm);
            break;
        case 4:
            // Once per run: a resize reloads the art but does not replay the jingle.
            if (app->m_LogoJinglePlayed == 0) {
                app->p_PlaySFX(kSfxJingle, 1.0f, 1.0f);
                app->m_LogoJinglePlayed = 1;
            }
            break;
        case 5:
            app->p_LoadSFX(kSfxMove);
            break;
        case 6:
            app->p_LoadSFX(kSfxSlot95);
            break;
        case 7:
        case 8:
        case 9:
        case 10:
            break;  // sheets only
        case 11:
            app->p_LoadSFX(kSfxJump);
            app->p_LoadSFX(kSfxGem);
            break;
        case 12:
            app->p_LoadSFX(kSfxHit);
            app->p_LoadSFX(kSfxFall);
            break;
        case 13:
            app->p_LoadSFX(kSfxGemAppears);
            app->p_LoadSFX(kSfxEnemyAppears);
            break;
        default:
            // Done: the screens run again from the next update. The game's tunes decode meanwhile, on
            // another thread, so the update that starts a game does not spend a frame and more on them.
            app->m_LoadStep = 0;
            app->p_PrefetchGameTunes();
            return;
    }
    app->m_LoadStep += 1;
}

}  // namespace

// At most one step with sheets per rendered frame (two textures made at most: a machine that falls behind
// runs several updates before it draws again, and their textures would all land in one frame), so the
// loading screen keeps moving; the steps without any (a few small sounds each) run on into the next step
// in the same update. A step whose sheets are still decoding waits for them, update after update, with the
// loading screen drawn.
// The update that starts the decoding runs the first step only, however fast the workers are; with
// nothing else to wait for, the 14 steps take 11 updates.
int c_MyApp::p_Loader() {
    ChooseArtLevel(this);
    const bool starting = m_SheetsAhead == 0;
    if (starting) StartDecodingSheets(this);
    while (m_LoadStep > 0 && m_LoaderMadeTextures == 0 && StepSheetsReady(this, m_LoadStep)) {
        if (p_SheetFiles(m_LoadStep).Length() > 0) m_LoaderMadeTextures = 1;
        RunStep(this);
        if (starting) break;
    }
    p_WaitStart(1);
    return 0;
}

// [SECTION] The loading screen

namespace {

// A ring of eleven ovals circling the screen's centre, fading in toward its head.
struct Ring {
    float r, g, b;
    int angleOffset;  // degrees ahead of the spinner angle
    float radius;     // of each oval
    float distance;   // from the centre, as a share of the loader radius
};
constexpr Ring kInnerRing = {0.0f, 125.0f, 255.0f, 0, 16.0f, 0.45f};
constexpr Ring kOuterRings[] = {
    {255.0f, 125.0f, 0.0f, 120, 12.0f, 0.4f},
    {255.0f, 125.0f, 0.0f, 240, 8.0f, 0.35f},
};
constexpr int kRingOvals = 11;
constexpr int kRingStepDegrees = 4;
constexpr int kSpinDegreesPerFrame = 3;

constexpr float kLogoSize = 2.0f;
constexpr float kLogoHeightShare = 0.48f;
constexpr float kTextFromBottom = 32.0f;

void DrawRing(c_MyApp* app, const Ring& ring, float cx, float cy) {
    const float radius = static_cast<float>(app->m_LoaderRadius);
    for (app->m_N = 0; app->m_N < kRingOvals; ++app->m_N) {
        app->p_SetCol(ring.r, ring.g, ring.b, static_cast<float>(app->m_N) / 10.0f);
        const float t =
            static_cast<float>(app->m_LoaderAngle + kRingStepDegrees * app->m_N + ring.angleOffset) * kD2R;
        app->p_Oval(cx + radius * std::sin(t) * ring.distance, cy - radius * std::cos(t) * ring.distance,
                    ring.radius, ring.radius);
    }
}

}  // namespace

int c_MyApp::p_WaitStart(int spinner) {
    // A frame start that eases the background toward black, fully opaque.
    p_DoBG(0, 0, 0, 1.0f);
    m_LoaderRadius = static_cast<int>(std::min(vx_Quillfen_jscrw, vx_Quillfen_jscrh));
    m_LoaderAngle += kSpinDegreesPerFrame;
    const float cx = vx_Quillfen_jscrw / 2.0f;
    const float cy = vx_Quillfen_jscrh / 2.0f;

    if (spinner == 1) DrawRing(this, kInnerRing, cx, cy);

    p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    m_Blend = kBlendNormal;
    p_SetRot(0.0f);
    p_SetSize(kLogoSize, kLogoSize);
    p_DrawImg(kImgMakerLogo, cx, vx_Quillfen_jscrh * kLogoHeightShare, 0.0f);
    p_SetSize(1.0f, 1.0f);

    if (spinner == 1) {
        for (const Ring& ring : kOuterRings) DrawRing(this, ring, cx, cy);
    }

    p_SetCol(255.0f, 255.0f, 255.0f, 1.0f);
    p_SetSize(1.0f, 1.0f);
    p_Text(cx, vx_Quillfen_jscrh - kTextFromBottom, String("Loading..."), 1.0f, 1.0f, 0);
    return 0;
}
