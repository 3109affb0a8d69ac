// tests/audio/audio_source_limit_test.cpp: the device on an OpenAL with few sources (OpenAL Soft's
// "sources" setting): the music channel takes one at start-up, effect channels then share the others,
// and a channel borrows the source of a stopped effect channel when OpenAL has no more.
#include <AL/alc.h>
#include <gtest/gtest.h>

#include "tests/audio/test_device.h"

namespace {

using zwtest::SourceState;

constexpr char kFourSources[] = "[general]\nsources = 4\n";

// The sources OpenAL gives in all. OpenAL Soft may raise a low setting to its own minimum (newer
// versions keep at least 16), so the test asks instead of assuming four.
int SourceLimit() {
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    return mono + stereo;
}

TEST(AudioSourceLimit, ChannelsBorrowTheSourcesOfStoppedChannelsAndFailWhenNoneIsIdle) {
    gxtkAudio* audio = zwtest::OpenTestDevice("null", kFourSources).audio;
    gxtkSample* tone = audio->LoadSample(String(zwtest::ToneFile("loop.wav", 0.2).c_str()));
    gxtkSample* blip = audio->LoadSample(String(zwtest::ToneFile("blip.wav", 0.05).c_str()));
    ASSERT_TRUE(tone && blip);
    // Effect channels 0 .. effects-1 take every source the music channel left; 20 and 21 stay free.
    const int effects = SourceLimit() - 1;
    ASSERT_GE(effects, 3);
    ASSERT_LE(effects, 20);
    for (int ch = 0; ch < effects; ++ch) ASSERT_EQ(audio->PlaySample(tone, ch, 1), 0) << ch;
    const ALuint sourceOf1 = audio->channels[1].source;

    // Every source busy, the idle music channel included: it never lends its own.
    audio->StopMusic();
    EXPECT_EQ(audio->PlaySample(tone, 20, 1), -1);
    EXPECT_EQ(audio->ChannelState(20), kChannelStopped);
    EXPECT_EQ(audio->channels[20].source, 0u);
    audio->SetVolume(20, 0.5f);  // addresses no source; must not disturb anything
    for (int ch = 0; ch < effects; ++ch) EXPECT_EQ(SourceState(audio->channels[ch].source), AL_PLAYING) << ch;

    // A stopped channel lends its source.
    audio->StopChannel(1);
    ASSERT_EQ(audio->PlaySample(tone, 20, 1), 0);
    EXPECT_EQ(audio->channels[20].source, sourceOf1);
    EXPECT_EQ(audio->channels[1].source, 0u);
    EXPECT_EQ(SourceState(sourceOf1), AL_PLAYING);

    // So does a channel whose one-shot has ended, noticed only when a source is wanted.
    ASSERT_EQ(audio->PlaySample(blip, 0, 0), 0);
    ASSERT_TRUE(zwtest::WaitFor([&] { return SourceState(audio->channels[0].source) == AL_STOPPED; }));
    const ALuint sourceOf0 = audio->channels[0].source;
    ASSERT_EQ(audio->PlaySample(tone, 21, 1), 0);
    EXPECT_EQ(audio->channels[21].source, sourceOf0);
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);

    // Channel 1 lent its source away and every source is busy again, so it gets none.
    EXPECT_EQ(audio->PlaySample(tone, 1, 1), -1);
}

}  // namespace
