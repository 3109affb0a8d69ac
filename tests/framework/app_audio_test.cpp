// tests/framework/app_audio_test.cpp: the delegate's part in sound: the audio device is created at the
// start, before the application's first hook, and is paused after the application's suspend hook and
// restarted before its resume hook, so the application never sees its sounds in the wrong state.
// Its own program: the device it creates is the process's one audio device (OpenAL Soft's null backend).
#include <gtest/gtest.h>

#include <cstdlib>

#include "framework/app.h"
#include "framework/audio.h"
#include "framework/framework.h"
#include "runtime/gc.h"
#include "tests/audio/test_device.h"
#include "tests/test_env.h"

namespace {

ALint EffectSourceState() {
    return zwtest::SourceState(gxtkAudio::audio->channels[0].source);
}

// Starts a looping effect when created and records what its hooks hear.
struct SoundApp : c_App {
    int p_OnCreate() override {
        deviceAtCreate = vx_audio_device;
        vx_audio_PlaySound(vx_audio_LoadSound("sfx/001.wav"), 0, 1);
        return 0;
    }
    int p_OnSuspend() override {
        stateAtSuspend = EffectSourceState();
        return 0;
    }
    int p_OnResume() override {
        stateAtResume = EffectSourceState();
        return 0;
    }
    gxtkAudio* deviceAtCreate = nullptr;
    ALint stateAtSuspend = 0, stateAtResume = 0;
};

TEST(AppAudio, DeviceStartsBeforeTheGameAndPausesOnlyWhileTheGameIsSuspended) {
    zwtest::SetEnv("ALSOFT_DRIVERS", "null");
    VxGlfwGame host;
    vx_framework_Init();
    gc_set_roots(vx_framework_MarkRoots);
    SoundApp* app = static_cast<SoundApp*>((new SoundApp)->m_new());
    host.StartGame();
    ASSERT_NE(vx_audio_device, nullptr);
    EXPECT_EQ(app->deviceAtCreate, vx_audio_device);
    EXPECT_EQ(vx_app__delegate->m_audio, vx_audio_device);
    ASSERT_EQ(EffectSourceState(), AL_PLAYING);

    host.SuspendGame();
    EXPECT_EQ(app->stateAtSuspend, AL_PLAYING) << "paused before the application's suspend hook";
    EXPECT_EQ(EffectSourceState(), AL_PAUSED);
    host.ResumeGame();
    EXPECT_EQ(app->stateAtResume, AL_PLAYING) << "still paused in the application's resume hook";
    EXPECT_EQ(EffectSourceState(), AL_PLAYING);

    for (int i = 0; i < 3; ++i) {
        gc_ext_malloced(static_cast<int>(kGcCycleBytes) + 1);
        host.RenderGame();
    }
    EXPECT_NE(gc_find_object(vx_audio_device), nullptr);
    EXPECT_NE(gc_find_object(vx_audio_device->channels[0].sample), nullptr);
    gc_set_roots(nullptr);
}

}  // namespace
