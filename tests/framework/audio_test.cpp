// tests/framework/audio_test.cpp: the sound module on a real device (OpenAL Soft's null backend): bare
// names load from the data folder, null sounds play nothing, commands reach the channel's source, music
// fails cleanly, and sounds and the device global keep samples alive through the collector.
#include "framework/audio.h"

#include <gtest/gtest.h>

#include "tests/audio/test_device.h"
#include "tests/runtime/gc_test_support.h"

namespace {

using zwtest::SettingsOf;
using zwtest::SourceOf;

// Each test gets a fresh null-backend device with its channels reset, installed as the module's
// device. Channel numbers and music state therefore start clean in every test.
class SoundModule : public ::testing::Test {
  protected:
    void SetUp() override {
        audio = zwtest::OpenTestDevice("null", "").audio;
        zwtest::ResetChannels(audio);
        vx_audio_SetAudioDevice(audio);
    }
    gxtkAudio* audio = nullptr;
};

TEST_F(SoundModule, LoadSoundReadsBareNamesFromTheDataFolderAndGivesNullForMissingFiles) {
    struct Case {
        std::string path;
        bool loads;
    };
    const Case kCases[] = {
        {"sfx/001.wav", true},
        {"korvex://data/sfx/002.wav", true},
        {zwtest::ToneFile("absolute.wav", 0.1), true},
        {"sfx/no_such_effect.wav", false},
        {"001.wav", false},  // not in the data folder's top level
    };
    for (const Case& c : kCases) {
        c_Sound* sound = vx_audio_LoadSound(String(c.path.c_str()));
        EXPECT_EQ(sound != nullptr, c.loads) << c.path;
        if (!sound) continue;
        // A loaded sound must hold a real OpenAL buffer, not just a non-null object.
        EXPECT_TRUE(alIsBuffer(sound->m_Sample->buffer)) << c.path;
    }
}

TEST_F(SoundModule, PlayingReplacesTheChannelsSoundAtOnceAndNullSoundsPlayNothing) {
    c_Sound* first = vx_audio_LoadSound(String(zwtest::ToneFile("first.wav", 0.3).c_str()));
    c_Sound* second = vx_audio_LoadSound(String(zwtest::ToneFile("second.wav", 0.3).c_str()));
    ASSERT_TRUE(first && second);
    vx_audio_PlaySound(first, 2, 1);
    // Playing the second sound on channel 2 with flags 0 must replace the first at once. The
    // source's buffer, the channel's sample and its flags all follow the second sound.
    vx_audio_PlaySound(second, 2, 0);
    EXPECT_EQ(SettingsOf(SourceOf(2)).buffer, static_cast<ALint>(second->m_Sample->buffer));
    EXPECT_EQ(audio->channels[2].sample, second->m_Sample);
    EXPECT_EQ(audio->channels[2].playFlags, 0);

    // A sound that was never loaded has no sample. Like null, it must leave channel 3 stopped.
    c_Sound* empty = new c_Sound();
    for (c_Sound* nothing : {static_cast<c_Sound*>(nullptr), empty}) {
        vx_audio_PlaySound(nothing, 3, 1);
        EXPECT_EQ(audio->ChannelState(3), kChannelStopped);
    }
    vx_audio_StopChannel(2);
    EXPECT_EQ(audio->ChannelState(2), kChannelStopped);
}

TEST_F(SoundModule, ChannelSettingsReachTheSourceUnchanged) {
    // Gain and pitch are compared exactly. The pan is checked only through the source's x
    // position, within a tolerance.
    vx_audio_SetChannelVolume(4, 0.3f);
    vx_audio_SetChannelRate(4, 0.75f);
    vx_audio_SetChannelPan(4, -1.0f);
    const zwtest::SourceSettings s = SettingsOf(SourceOf(4));
    EXPECT_EQ(s.gain, 0.3f);
    EXPECT_EQ(s.pitch, 0.75f);
    EXPECT_NEAR(s.x, -0.841471f, 1e-5);
}

TEST_F(SoundModule, MusicLoadsFromTheDataFolderAndAMissingTuneStopsTheOldOne) {
    // 0 means success and -1 failure. The music state is checked after each of play, pause, resume
    // and stop.
    ASSERT_EQ(vx_audio_PlayMusic("sfx/testmusic.ogg", 1), 0);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    vx_audio_PauseMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPaused);
    vx_audio_ResumeMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    vx_audio_StopMusic();
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    ASSERT_EQ(vx_audio_PlayMusic("sfx/testmusic.ogg", 1), 0);
    // A failed PlayMusic does not leave the previous tune playing: the music channel ends up
    // stopped.
    EXPECT_EQ(vx_audio_PlayMusic("sfx/no_such_tune.ogg", 1), -1);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
}

// The last two tunes stay decoded: asking again plays the very same sample, restarted; a third tune
// drops the one played least recently; a name that reaches the same file counts as the same tune.
TEST_F(SoundModule, TheLastTwoTunesStayDecodedAndAThirdDropsTheOldest) {
    const String third(zwtest::ToneFile("third_tune.wav", 0.2).c_str());
    // Points at the music channel's sample slot. It is read after each call to see which sample is
    // playing.
    gxtkSample* const* music = &audio->channels[gxtkAudio::kMusicChannel].sample;
    ASSERT_EQ(vx_audio_PlayMusic("sfx/testmusic.ogg", 1), 0);
    gxtkSample* short_tune = *music;
    ASSERT_EQ(vx_audio_PlayMusic("sfx/worm.ogg", 1), 0);
    gxtkSample* worm = *music;
    ASSERT_NE(worm, short_tune);

    ASSERT_EQ(vx_audio_PlayMusic("korvex://data/sfx/testmusic.ogg", 0), 0);
    EXPECT_EQ(*music, short_tune) << "the kept tune was decoded again";
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    EXPECT_EQ(audio->channels[gxtkAudio::kMusicChannel].playFlags, 0);
    EXPECT_EQ(SettingsOf(SourceOf(gxtkAudio::kMusicChannel)).buffer, static_cast<ALint>(short_tune->buffer));

    EXPECT_EQ(vx_audio_PlayMusic("sfx/no_such_tune.ogg", 1), -1);
    ASSERT_EQ(vx_audio_PlayMusic(third, 1), 0);  // drops the worm tune, played least recently
    // testmusic was replayed after worm, so it survived the third tune and comes back as the same
    // sample. worm, which was dropped, must be decoded anew.
    ASSERT_EQ(vx_audio_PlayMusic("sfx/testmusic.ogg", 1), 0);
    EXPECT_EQ(*music, short_tune);
    ASSERT_EQ(vx_audio_PlayMusic("sfx/worm.ogg", 1), 0);
    EXPECT_NE(*music, worm) << "a third tune did not make room";
    gxtkSample* keptWorm = *music;

    // Stopped, the kept tunes are held by the module alone.
    vx_audio_StopMusic();
    // Only the module's roots are marked. After two finished cycles and the destroy pass, anything
    // the module does not reach would be gone.
    gc_set_roots(vx_audio_MarkRoots);
    gc_mark();
    FinishCycle();
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_NE(gc_find_object(keptWorm), nullptr) << "a kept tune was collected";
    EXPECT_NE(gc_find_object(short_tune), nullptr) << "a kept tune was collected";
    EXPECT_TRUE(alIsBuffer(keptWorm->buffer));
    gc_set_roots(nullptr);
}

// A global that the test's own root function enqueues. It stands for a game variable holding a
// sound.
c_Sound* g_kept = nullptr;
void MarkSoundRoots() {
    vx_audio_MarkRoots();
    gc_enqueue(g_kept);
}

TEST_F(SoundModule, SoundsAndTheDeviceGlobalKeepTheirSamplesThroughTheCollector) {
    gc_set_roots(MarkSoundRoots);
    // Marking is already under way when both sounds are made. g_kept is set through gc_assign
    // rather than by plain assignment.
    gc_mark();
    gc_assign(g_kept, vx_audio_LoadSound(String(zwtest::ToneFile("kept.wav", 0.1).c_str())));
    c_Sound* dropped = vx_audio_LoadSound(String(zwtest::ToneFile("dropped.wav", 0.1).c_str()));
    ASSERT_TRUE(g_kept && dropped);
    gxtkSample* keptSample = g_kept->m_Sample;
    const ALuint droppedBuffer = dropped->m_Sample->buffer;

    FinishCycle();
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_NE(gc_find_object(audio), nullptr) << "the device global is not a root";
    EXPECT_NE(gc_find_object(keptSample), nullptr) << "a sound does not keep its sample";
    EXPECT_TRUE(alIsBuffer(keptSample->buffer));
    // The dropped sound's buffer is checked only after discarded objects are flushed. Before this
    // call its deletion is not expected.
    FlushDiscarded();
    EXPECT_FALSE(alIsBuffer(droppedBuffer)) << "a dropped sound's buffer outlived it";
    // Cleared so the global does not keep this test's sound into later tests.
    g_kept = nullptr;
    gc_set_roots(nullptr);
}

}  // namespace
