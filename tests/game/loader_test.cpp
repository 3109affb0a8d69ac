// tests/game/loader_test.cpp: the loader: the art level and file names chosen from the window size (also
// after a resize), the font's metrics at every level, the 14 steps in 11 updates with every file missing and
// the game running on without pictures or sounds, the sound file names, the logo jingle played once per
// run, the loading screen's rings, logo and text, and the sheets decoded ahead: none before the first
// frame, each once, a step waiting for its sheets, the old level's dropped at a level change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "tests/game/game_harness.h"
#include "tests/temp_folder.h"

namespace {

bool Opened(const GameHarness& game, const std::string& file) {
    const auto& opened = game.host.opened;
    return std::find(opened.begin(), opened.end(), "korvex://data/" + file) != opened.end();
}

int Info(const c_MyApp* app, int slot, int i) {
    return app->m_ImageInfo[slot * 3 + i];
}

struct LevelCase {
    int w, h;
    int level;
    float scale;
    const char* menuFile;
};
constexpr LevelCase kLevels[] = {
    {630, 630, 1, 1.0f, "menu.png"},        {1024, 768, 2, 0.5f, "menu-hd.png"},
    {1920, 1080, 4, 0.25f, "menu-hd2.png"}, {640, 480, 2, 0.5f, "menu-hd.png"},  // wider than 630
    {1230, 1230, 2, 0.5f, "menu-hd.png"},
};

// One game resized from case to case: each size change restarts the loader, which picks the level anew.
TEST(Loader, ArtLevelFollowsTheWindowAndTheFontKeepsItsMetrics) {
    GameHarness game(kLevels[0].w, kLevels[0].h);
    c_MyApp* app = game.app;
    for (const LevelCase& c : kLevels) {
        game.Resize(c.w, c.h);
        game.Render();
        game.host.opened.clear();
        game.FinishLoading();
        ASSERT_EQ(app->m_LoadStep, 0) << c.w << "x" << c.h;
        EXPECT_EQ(app->m_HDLevel, c.level) << c.w << "x" << c.h;
        EXPECT_EQ(app->m_ImageScale, c.scale) << c.w << "x" << c.h;
        EXPECT_TRUE(Opened(game, c.menuFile)) << c.w << "x" << c.h;
        const c_Image* menu = app->m_Images[kImgMenu];
        ASSERT_NE(menu, nullptr) << c.w << "x" << c.h;
        EXPECT_EQ(menu->m_Width, 256 * c.level);
        EXPECT_EQ(menu->m_Frames.Length(), 4);
        EXPECT_EQ(Info(app, kImgMenu, 0), 256 * c.level);
        EXPECT_EQ(Info(app, kImgMenu, 1), 256 * c.level);
        EXPECT_EQ(Info(app, kImgMenu, 2), 4);

        // The font's cell grows with the level; text keeps its advance and line height in virtual px.
        const c_Image* font = app->m_Images[kImgFont];
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->m_Width, 16 * c.level);
        EXPECT_EQ(app->m_FontSlot, kImgFont);
        EXPECT_EQ(Info(app, kImgFont, 0), 7);
        EXPECT_EQ(Info(app, kImgFont, 1), 10);
        EXPECT_EQ(Info(app, kImgFont, 2), 128);
        app->p_CLS2D(kNoValue, 0, 0, 0);
        app->p_Text(0, 0, String("H\\nH"), 0, 0, 0);
        const auto glyphs = game.Images(kImgFont);
        ASSERT_EQ(glyphs.size(), 2u);
        EXPECT_FLOAT_EQ(glyphs[0].f[1], 7.0f) << "advance at level " << c.level;
        EXPECT_FLOAT_EQ(glyphs[1].f[2] - glyphs[0].f[2], 10.0f) << "line height at level " << c.level;
    }
}

// One step with sheets per update; the steps without (11 to 14) run on into the next in the same one. The
// update that starts the decoding runs the first step alone, however fast the workers are (here they find
// no file at all).
TEST(Loader, Finishes14StepsIn11UpdatesWithEveryFileMissingAndTheGameRunsOn) {
    GameHarness game;
    c_MyApp* app = game.app;
    const std::string empty = zwtest::ScratchPath("loader", "empty_data");
    std::filesystem::create_directories(empty);
    game.host.dataFolder = empty;
    app->p_Reload();

    std::vector<int> steps;
    while (app->m_LoadStep > 0 && steps.size() < 20) {
        game.Frames(1);
        steps.push_back(app->m_LoadStep);
    }
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}));
    for (int slot = 0; slot < kImageSlots; ++slot)
        EXPECT_EQ(app->m_Images[slot], nullptr) << "image " << slot;
    for (int slot = 0; slot < kSoundSlots; ++slot)
        EXPECT_EQ(app->m_Sounds[slot], nullptr) << "sound " << slot;
    // The slots' sizes are recorded all the same.
    EXPECT_EQ(Info(app, kImgMenu, 0), 512);
    EXPECT_EQ(Info(app, kImgGfx, 2), 36);
    EXPECT_EQ(Info(app, kImgFont, 0), 7);
    EXPECT_EQ(app->m_FontSlot, kImgFont);
    EXPECT_EQ(Info(app, kImgReserved, 0), 2048);
    EXPECT_EQ(Info(app, kImgReserved, 1), 2048);
    EXPECT_EQ(Info(app, kImgReserved, 2), 1);
    EXPECT_EQ(app->m_ReserveSlot, kImgReserved);
    EXPECT_EQ(app->m_LogoJinglePlayed, 1);

    // The title menu runs and records its frames; their pictures and sounds are simply absent.
    game.Frames(60);
    EXPECT_EQ(app->m_GameState, kStateMenu);
    EXPECT_EQ(app->m_LoadStep, 0);
    EXPECT_FALSE(game.Entries().empty());
    std::filesystem::remove_all(empty);
}

struct SoundNameCase {
    int n;
    const char* file;  // nullptr: not a sound slot, nothing is opened
};
constexpr SoundNameCase kSoundNames[] = {
    {5, "sfx/005.wav"},  {0, "sfx/000.wav"}, {96, "sfx/096.wav"}, {10, "sfx/010.wav"},
    {99, "sfx/099.wav"}, {100, nullptr},     {-1, nullptr},
};

TEST(Loader, SoundFilesHaveThreeDigitNamesAndOnlySlotsLoad) {
    GameHarness game;
    for (const SoundNameCase& c : kSoundNames) {
        game.host.opened.clear();
        game.app->p_LoadSFX(c.n);
        if (c.file) {
            ASSERT_EQ(game.host.opened.size(), 1u) << c.n;
            EXPECT_EQ(game.host.opened[0], std::string("korvex://data/") + c.file);
        } else {
            EXPECT_TRUE(game.host.opened.empty()) << c.n;
        }
    }
    EXPECT_NE(game.app->m_Sounds[5], nullptr) << "sfx/005.wav exists in the data folder";
}

// Channels now playing the sample of sound slot 96.
int ChannelsPlayingJingle(c_MyApp* app) {
    const c_Sound* jingle = app->m_Sounds[kSfxJingle];
    if (!jingle) return 0;
    int count = 0;
    for (int channel = 0; channel < gxtkAudio::kSoundChannels; ++channel) {
        if (gxtkAudio::audio->channels[channel].sample == jingle->m_Sample &&
            gxtkAudio::audio->ChannelState(channel) == kChannelPlaying)
            ++count;
    }
    return count;
}

TEST(Loader, LogoJinglePlaysOncePerRunNotAgainAfterAResize) {
    GameHarness game;
    c_MyApp* app = game.app;
    game.Frames(3);
    EXPECT_EQ(ChannelsPlayingJingle(app), 0) << "the jingle belongs to step 4";
    game.Frames(1);
    EXPECT_EQ(ChannelsPlayingJingle(app), 1);
    game.FinishLoading();
    for (int channel = 0; channel < gxtkAudio::kSoundChannels; ++channel) vx_audio_StopChannel(channel);

    game.Resize(1024, 768);
    game.Render();
    ASSERT_EQ(app->m_LoadStep, 1);
    game.FinishLoading();
    ASSERT_NE(app->m_Sounds[kSfxJingle], nullptr);
    for (int channel = 0; channel < gxtkAudio::kSoundChannels; ++channel) {
        EXPECT_NE(gxtkAudio::audio->ChannelState(channel), kChannelPlaying) << "channel " << channel;
    }
}

TEST(Loader, LoadingScreenShowsThreeRingsTheLogoAndCentredText) {
    GameHarness game;  // 640 x 480: the loader radius is 480
    c_MyApp* app = game.app;
    game.Update();
    EXPECT_EQ(app->m_LoaderRadius, 480);
    EXPECT_EQ(app->m_BackR, 0.0f);
    EXPECT_EQ(app->m_BackAlpha, 1.0f);

    // Ring radius -> distance of its ovals from the centre (320, 240), as a share of the loader radius.
    struct RingCheck {
        float radius, distance;
        int count;
    };
    RingCheck rings[] = {{16, 0.45f, 0}, {12, 0.4f, 0}, {8, 0.35f, 0}};
    float lastAlpha[3] = {-1, -1, -1};
    for (const DrawEntry& e : game.Entries()) {
        if (e.kind() != kKindOval) continue;
        for (int r = 0; r < 3; ++r) {
            if (e.f[4] != rings[r].radius) continue;
            ++rings[r].count;
            EXPECT_NEAR(std::hypot(e.f[1] - 320.0f, e.f[2] - 240.0f), 480.0f * rings[r].distance, 1e-2f);
            EXPECT_GT(e.f[7], lastAlpha[r]) << "each ring fades in toward its head";
            lastAlpha[r] = e.f[7];
        }
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rings[r].count, 11) << "ring of radius " << rings[r].radius;
        EXPECT_EQ(lastAlpha[r], 1.0f);
    }

    const auto logo = game.Images(kImgMakerLogo);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_EQ(logo[0].f[1], 320.0f);
    EXPECT_FLOAT_EQ(logo[0].f[2], 480.0f * 0.48f);
    EXPECT_EQ(logo[0].f[4], 2.0f);
    EXPECT_EQ(logo[0].f[5], 2.0f);

    EXPECT_EQ(game.GlyphText(), "Loading...");
    for (const DrawEntry& glyph : game.Images(kImgFont)) {
        EXPECT_EQ(glyph.f[2], 448.0f) << "centred vertically on 32 px above the bottom";
        EXPECT_EQ(glyph.f[4], 1.0f);
    }
}

int TimesOpened(const GameHarness& game, const std::string& file) {
    const auto& opened = game.host.opened;
    return static_cast<int>(std::count(opened.begin(), opened.end(), "korvex://data/" + file));
}

// The first frame is drawn before any picture is decoded; then each sheet of the level is read once, by
// the workers (a load on this thread would read it a second time).
TEST(Loader, NothingIsDecodedBeforeTheFirstFrameAndEachSheetOnce) {
    GameHarness game;  // started and its first frame rendered
    // The framework's own small font (960 x 14), set up by every render pass of any program, is the one
    // picture read. The start-up opens the level-1 font and closes it unread, to see that the data folder
    // is there.
    const std::set<std::string> beforeFirstFrame = {"korvex://data/tesk_font.png",
                                                    "korvex://data/fonts/shadow_font.png"};
    for (const std::string& file : game.host.opened) {
        if (beforeFirstFrame.count(file) == 0) {
            EXPECT_EQ(file.find(".png"), std::string::npos) << file << " read before the first frame";
        }
    }
    for (int slot = 0; slot < kImageSlots; ++slot) EXPECT_EQ(game.app->m_Images[slot], nullptr) << slot;
    game.FinishLoading();
    ASSERT_EQ(game.app->m_LoadStep, 0);
    for (const char* file : {"common/MakerLogo-hd.png", "fonts/shadow_font-hd.png", "menu-hd.png",
                             "BadgesA-hd.png", "clouds-hd.png"}) {
        EXPECT_EQ(TimesOpened(game, file), 1) << file;
    }
    EXPECT_NE(game.app->m_Images[kImgClouds], nullptr);
}

// A slow disk: the step that needs the logo and the font stays where it is, update after update, while the
// loading screen goes on turning; once they are decoded it loads them and moves on.
TEST(Loader, AStepWaitsForItsSheetsWhileTheLoadingScreenTurns) {
    GameHarness game;
    c_MyApp* app = game.app;
    game.decodesRace = true;
    game.host.holdDecodes = true;
    game.Frames(1);
    ASSERT_EQ(app->m_LoadStep, 2) << "the first step only starts the decoding";
    for (int i = 0; i < 10; ++i) {
        const int angle = app->m_LoaderAngle;
        game.Frames(1);
        EXPECT_EQ(app->m_LoadStep, 2);
        EXPECT_EQ(app->m_LoaderAngle, angle + 3);
        const auto entries = game.Entries();
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const DrawEntry& e) { return e.kind() == kKindOval; }),
                  33);
    }
    EXPECT_EQ(app->m_Images[kImgMakerLogo], nullptr);
    game.host.holdDecodes = false;
    vx_graphics_WaitForImages();
    game.Frames(1);
    EXPECT_EQ(app->m_LoadStep, 3);
    EXPECT_NE(app->m_Images[kImgMakerLogo], nullptr);
    EXPECT_NE(app->m_Images[kImgFont], nullptr);
}

// A machine that falls behind runs up to four updates before it draws again: only the first step with
// sheets makes textures before the next frame, the others wait for it.
TEST(Loader, UpdatesBetweenTwoFramesMakeTheTexturesOfOneStepOnly) {
    GameHarness game;
    game.Frames(1);
    ASSERT_EQ(game.app->m_LoadStep, 2);
    game.Update(4);
    EXPECT_EQ(game.app->m_LoadStep, 3) << "step 2 made the logo's and the font's textures";
    game.Render();
    game.Update(4);
    EXPECT_EQ(game.app->m_LoadStep, 4);
}

// Full screen on a 1920 x 1080 desktop: the first update of the new load deletes every texture of the old
// level, so two levels' sheets are never held together and the loading screen draws none at a wrong size.
TEST(Loader, ALevelChangeDropsTheOldLevelsPicturesAtOnce) {
    GameHarness game;
    game.FinishLoading();
    int loaded = 0;
    for (int slot = 0; slot < kImageSlots; ++slot) loaded += game.app->m_Images[slot] != nullptr;
    ASSERT_EQ(loaded, 13);
    game.Resize(1920, 1080);
    game.Render();
    game.gl.Clear();
    game.decodesRace = true;
    game.host.holdDecodes = true;
    game.Update();
    EXPECT_EQ(game.gl.Named("DeleteTextures").size(), 13u);
    for (int slot = 0; slot < kImageSlots; ++slot) EXPECT_EQ(game.app->m_Images[slot], nullptr) << slot;
    EXPECT_EQ(game.app->m_HDLevel, 4);
}

}  // namespace
