// tests/audio/audio_no_device_test.cpp: with no OpenAL device to open, start-up says so and the device
// works on in silence: every operation returns and nothing plays.
#include <gtest/gtest.h>

#include "tests/audio/test_device.h"

namespace {

TEST(AudioWithoutDevice, ReportsTheFailureAtStartUpAndRunsSilent) {
    // A backend name OpenAL Soft does not know leaves it with no backend at all.
    const zwtest::TestDevice& device = zwtest::OpenTestDevice("no-such-backend", "");
    EXPECT_EQ(device.startupOutput, "opening openal device\nOpenAl error: alcOpenDevice failed\n");
    gxtkAudio* audio = device.audio;
    EXPECT_EQ(audio->alDevice, nullptr);

    const std::string tone = zwtest::ToneFile("tone.wav", 0.1);
    gxtkSample* sample = audio->LoadSample(String(tone.c_str()));
    ASSERT_NE(sample, nullptr) << "the file still decodes";
    EXPECT_EQ(sample->buffer, 0u);
    EXPECT_EQ(audio->PlaySample(sample, 0, 1), -1);
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
    EXPECT_EQ(audio->PlayMusic(String(tone.c_str()), 1), 0);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    EXPECT_EQ(audio->PlayMusic("/nonexistent/tune.ogg", 1), -1);
    audio->SetVolume(0, 0.5f);
    audio->SetPan(0, 1.0f);
    audio->SetRate(0, 2.0f);
    audio->PauseChannel(0);
    audio->ResumeChannel(0);
    audio->Suspend();
    audio->Resume();
    sample->Discard();
    FlushDiscarded();
    EXPECT_EQ(audio->ChannelState(0), kChannelStopped);
}

}  // namespace
