// tests/game/sound_test.cpp: the game's effects must rotate over 24 channels from start-up and reach the
// real audio device's sources with their settings; the sound mode must gate effects and tunes; the tune
// request "-1" and missing tune files must behave; the game's tunes are decoded ahead once loading ends,
// when music may play, and a game started then plays them without decoding. Checked on OpenAL Soft's null
// backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/audio/test_device.h"
#include "tests/game/game_harness.h"

namespace {

using zwtest::SettingsOf;
using zwtest::SourceOf;

// Two slots are used so the 25th effect, played from kSlotB, can be told apart from the 24 played
// from kSlotA.
constexpr int kSlotA = kSfxJump;
constexpr int kSlotB = kSfxConfirm;

// Fills two sound slots directly, so the cases do not depend on the loader's schedule.
void LoadTwoEffects(c_MyApp* app) {
    gc_assign(app->m_Sounds[kSlotA], vx_audio_LoadSound("sfx/002.wav"));
    gc_assign(app->m_Sounds[kSlotB], vx_audio_LoadSound("sfx/098.wav"));
    ASSERT_TRUE(app->m_Sounds[kSlotA] && app->m_Sounds[kSlotB]) << "generated effects missing";
}

// This is the OpenAL buffer name of the slot's sample, cast to ALint to match the buffer field
// read back from a source.
ALint BufferOf(c_MyApp* app, int slot) {
    return static_cast<ALint>(app->m_Sounds[slot]->m_Sample->buffer);
}

// Gives direct access to the audio singleton's channel table, to inspect which sample and flags
// each channel holds.
gxtkChannel& Channel(int channel) {
    return gxtkAudio::audio->channels[channel];
}

TEST(GameSound, EffectsRotateOverChannels1To23Then0AndTheTwentyFifthCutsOffTheFirst) {
    GameHarness game;
    c_MyApp* app = game.app;
    LoadTwoEffects(app);
    ASSERT_EQ(app->m_SoundCursor, 0);

    // The cursor moves before each effect plays: effect 1 goes to channel 1, effect 23 to channel
    // 23, and effect 24 to 24 % 24 = 0. Each effect gets its own rate, volume and pan, so a stale
    // source setting shows.
    for (int effect = 1; effect <= 24; ++effect) {
        const float rate = 0.5f + 0.03f * effect;
        const float volume = 0.02f * effect;
        const float pan = -1.0f + 0.05f * effect;
        app->p_PlaySFX(kSlotA, rate, volume, pan);
        const int channel = effect % 24;
        EXPECT_EQ(app->m_SoundCursor, channel) << "effect " << effect;
        EXPECT_EQ(Channel(channel).sample, app->m_Sounds[kSlotA]->m_Sample) << "effect " << effect;
        EXPECT_EQ(Channel(channel).playFlags, 0) << "effects never loop";
        const zwtest::SourceSettings s = SettingsOf(SourceOf(channel));
        EXPECT_EQ(s.buffer, BufferOf(app, kSlotA)) << "effect " << effect;
        EXPECT_EQ(s.pitch, rate) << "effect " << effect;
        EXPECT_EQ(s.gain, volume) << "effect " << effect;
        // The source's x position is sin(pan); for effect 20 the pan is -1 + 1 = 0, so x is 0.
        EXPECT_NEAR(s.x, std::sin(pan), 1e-5) << "effect " << effect;
    }

    // The three-argument form plays in the centre.
    app->p_PlaySFX(kSlotB, 1.0f, 1.0f);
    // After effect 24 the cursor was at 0, so effect 25 moves it to 1 and replaces effect 1 there.
    EXPECT_EQ(app->m_SoundCursor, 1);
    const zwtest::SourceSettings s = SettingsOf(SourceOf(1));
    EXPECT_EQ(s.buffer, BufferOf(app, kSlotB)) << "effect 25 did not replace effect 1 on channel 1";
    EXPECT_NEAR(s.x, 0.0f, 1e-6);
    EXPECT_EQ(Channel(1).sample, app->m_Sounds[kSlotB]->m_Sample);
    EXPECT_EQ(Channel(24).sample, nullptr) << "channels beyond 23 are never used";
}

TEST(GameSound, EmptyOrOutOfRangeSlotsPlayNothingAndKeepTheCursor) {
    GameHarness game;
    c_MyApp* app = game.app;
    // kSfxGem is empty here because only two slots were filled, while the other three values are
    // outside the slot range. None of them moves the cursor.
    for (int slot : {kSfxGem, -1, kSoundSlots, 100000}) {
        app->p_PlaySFX(slot, 1.0f, 1.0f);
        EXPECT_EQ(app->m_SoundCursor, 0) << "slot " << slot;
    }
    // Channel 1 is where the next effect would go, so it stays empty.
    EXPECT_EQ(Channel(1).sample, nullptr);
}

// Every mode, with a tune already playing: the effect and a new tune request.
TEST(GameSound, TheSoundModeGatesEffectsAndTunes) {
    struct Case {
        int mode;
        bool effectPlays;
        bool tunePlays;
    };
    constexpr Case kCases[] = {
        {kSoundOff, false, false},
        {kSoundAll, true, true},
        {kSoundEffectsOnly, true, false},
        {kSoundMusicOnly, false, true},
    };
    GameHarness game;
    c_MyApp* app = game.app;
    LoadTwoEffects(app);
    gxtkAudio* audio = gxtkAudio::audio;
    for (const Case& c : kCases) {
        // Each case first starts the tune under kSoundAll, so every mode begins with a tune
        // already playing.
        app->m_Settings[kSettingSoundMode] = kSoundAll;
        app->p_PlayTune("testmusic", 1);
        ASSERT_EQ(audio->MusicState(), kChannelPlaying);
        // All effect channels are stopped, so the ChannelState check sees only this case's effect.
        for (int i = 0; i < gxtkAudio::kSoundChannels; ++i) audio->StopChannel(i);

        app->m_Settings[kSettingSoundMode] = c.mode;
        const int cursor = app->m_SoundCursor;
        app->p_PlaySFX(kSlotA, 1.0f, 1.0f);
        EXPECT_EQ(app->m_SoundCursor != cursor, c.effectPlays) << "mode " << c.mode;
        // The effect would land at cursor + 1, because the cursor advances before playing.
        EXPECT_EQ(audio->ChannelState(cursor + 1) == kChannelPlaying, c.effectPlays) << "mode " << c.mode;

        app->p_PlayTune("testmusic", 1);
        EXPECT_EQ(audio->MusicState() == kChannelPlaying, c.tunePlays) << "mode " << c.mode;
        EXPECT_EQ(app->m_MusicPlaying, c.tunePlays ? 1 : 0) << "mode " << c.mode;
        // The tune name is recorded even in modes that keep the tune silent.
        EXPECT_EQ(app->m_TuneName.ToUtf8(), "testmusic") << "mode " << c.mode;
    }
}

TEST(GameSound, SameTuneRequestNeedsAnEarlierTuneAndThenRestartsIt) {
    GameHarness game;
    c_MyApp* app = game.app;
    gxtkAudio* audio = gxtkAudio::audio;

    // With no tune requested before, "-1" plays nothing and stores no name.
    app->p_PlayTune("-1", 1);
    EXPECT_EQ(app->m_MusicPlaying, 0);
    EXPECT_EQ(app->m_TuneName.Length(), 0) << "\"-1\" became a tune name";
    EXPECT_EQ(Channel(gxtkAudio::kMusicChannel).sample, nullptr);

    app->p_PlayTune("testmusic", 1);
    gxtkSample* tune = Channel(gxtkAudio::kMusicChannel).sample;
    ASSERT_NE(tune, nullptr);
    app->p_StopTune();
    EXPECT_EQ(app->m_MusicPlaying, 0);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);

    // After the stop, "-1" replays the last named tune and passes on the loop flag 1.
    app->p_PlayTune("-1", 1);
    EXPECT_EQ(app->m_MusicPlaying, 1);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    EXPECT_EQ(Channel(gxtkAudio::kMusicChannel).playFlags, 1) << "the loop flag was not passed on";
    EXPECT_EQ(app->m_TuneName.ToUtf8(), "testmusic");
}

TEST(GameSound, RequestingThePlayingTuneRestartsItFromTheBeginning) {
    GameHarness game;
    game.app->p_PlayTune("worm", 1);
    const ALuint source = SourceOf(gxtkAudio::kMusicChannel);
    constexpr ALint kSomeWay = 8000;  // sample frames, a fraction of a second
    // The tune must first play past 8000 frames so the restart can be seen as a smaller offset.
    ASSERT_TRUE(zwtest::WaitFor([&] { return SettingsOf(source).sampleOffset > kSomeWay; }));
    game.app->p_PlayTune("worm", 1);
    EXPECT_LT(SettingsOf(source).sampleOffset, kSomeWay);
    EXPECT_EQ(gxtkAudio::audio->MusicState(), kChannelPlaying);
}

TEST(GameSound, AMissingTuneLeavesSilenceButCountsAsPlaying) {
    GameHarness game;
    c_MyApp* app = game.app;
    app->p_PlayTune("testmusic", 1);
    ASSERT_EQ(gxtkAudio::audio->MusicState(), kChannelPlaying);

    // The old tune stops, while m_MusicPlaying and the name still reflect the request.
    app->p_PlayTune("no_such_tune", 1);
    EXPECT_EQ(gxtkAudio::audio->MusicState(), kChannelStopped) << "the old tune kept playing";
    EXPECT_EQ(app->m_MusicPlaying, 1);
    EXPECT_EQ(app->m_TuneName.ToUtf8(), "no_such_tune");
}

const std::string kGameTunes[] = {"korvex://data/sfx/testmusic.ogg", "korvex://data/sfx/worm.ogg"};

// Each game tune's file opened once through the host's mapping (a decode on request or ahead).
int TuneFilesOpened(const GameHarness& game) {
    // std::count counts every open, so a tune opened twice adds 2.
    int opened = 0;
    for (const std::string& tune : kGameTunes)
        opened += static_cast<int>(std::count(game.host.opened.begin(), game.host.opened.end(), tune));
    return opened;
}

TEST(GameSound, LoadingEndsWithTheGameTunesDecodingAheadAndTheGameStartPlaysThemWithoutDecoding) {
    GameHarness game;
    // Start-up opens are cleared, so only the opens made by FinishLoading are counted.
    game.host.opened.clear();
    game.FinishLoading();
    EXPECT_EQ(TuneFilesOpened(game), 2) << "each game tune is decoded ahead once";

    // Cleared again, so any open counted after this comes from the game start.
    game.host.opened.clear();
    game.app->m_GameMode = 1;
    game.app->m_GameState = kStateLoadGame;
    game.Update();
    ASSERT_EQ(game.app->m_GameState, kStateGame);
    EXPECT_EQ(TuneFilesOpened(game), 0) << "a tune was decoded again when the game started";
    EXPECT_EQ(game.app->m_MusicPlaying, 1);
    EXPECT_EQ(gxtkAudio::audio->MusicState(), kChannelPlaying);
    EXPECT_NE(Channel(gxtkAudio::kMusicChannel).sample, nullptr);
    EXPECT_EQ(game.app->m_TuneName.ToUtf8(), "worm");
}

// With music off, a decoded tune would only take memory: nothing is decoded ahead.
TEST(GameSound, TheGameTunesAreDecodedAheadOnlyWhenMusicMayPlay) {
    struct Case {
        int mode;
        int tunesOpened;
    };
    constexpr Case kCases[] = {{kSoundAll, 2}, {kSoundMusicOnly, 2}, {kSoundEffectsOnly, 0}, {kSoundOff, 0}};
    GameHarness game;
    for (const Case& c : kCases) {
        // Each case starts from ForgetMusic and an empty open list, so one case's decoded tunes
        // cannot hide another case's.
        game.ForgetMusic();
        game.host.opened.clear();
        game.app->m_Settings[kSettingSoundMode] = c.mode;
        game.app->p_PrefetchGameTunes();
        EXPECT_EQ(TuneFilesOpened(game), c.tunesOpened) << "mode " << c.mode;
    }
}

TEST(GameSound, F4RightAfterLoadingEndsWithStatusZeroWhileTheTunesDecode) {
    // The threadsafe style re-runs the test binary for the child process instead of only forking,
    // which gtest advises when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameHarness game;
    // Pressing key 115 right after loading must make the child exit with status 0 while the tunes
    // decode, and any output is accepted.
    EXPECT_EXIT(
        {
            game.FinishLoading();
            game.Press(115);
            game.Update();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
