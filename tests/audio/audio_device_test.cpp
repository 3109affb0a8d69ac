// tests/audio/audio_device_test.cpp: the audio device on OpenAL Soft's null backend, which plays in
// real time without a sound card: start-up, loading, the channel state machine, suspend and resume,
// volume, pan and rate, music, the discard list and the collector's view of audible samples.
//
// Index: [SECTION] Start-up and loading, Channel states, Source settings, Music, Discarded buffers,
// Collector marking.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "tests/audio/test_device.h"
#include "tests/runtime/gc_test_support.h"

namespace {

using namespace std::chrono_literals;
using zwtest::SettingsOf;
using zwtest::SourceOf;
using zwtest::SourceState;
using zwtest::WaitFor;

// Each test gets its device from OpenTestDevice with the "null" backend and no extra
// configuration. The start-up test expects gxtkAudio::audio to equal this pointer and a second
// open to report the same start-up output.
class AudioDevice : public ::testing::Test {
  protected:
    // ResetChannels runs before every test, so tests can use fixed channel numbers without seeing
    // what an earlier test left on them.
    void SetUp() override {
        audio = zwtest::OpenTestDevice("null", "").audio;
        zwtest::ResetChannels(audio);
    }

    // The path reaches LoadSample through String's const char* constructor, which sign-extends
    // each byte, so the helpers' scratch paths are expected to be plain ASCII.
    gxtkSample* Load(const std::string& path) { return audio->LoadSample(String(path.c_str())); }
    gxtkAudio* audio = nullptr;
};

// [SECTION] Start-up and loading

TEST_F(AudioDevice, OpensSilentlyWithNoDistanceAttenuationAndAMusicSourceReady) {
    // A successful open prints exactly one line; the no-device test expects an error line after
    // it.
    EXPECT_EQ(zwtest::OpenTestDevice("null", "").startupOutput, "opening openal device\n");
    EXPECT_EQ(gxtkAudio::audio, audio);
    EXPECT_NE(audio->alContext, nullptr);
    // With AL_NONE, a source's position sets only its direction, so the position SetPan writes
    // never changes loudness.
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_NONE);
    EXPECT_TRUE(alIsSource(SourceOf(gxtkAudio::kMusicChannel)));
}

// The expected properties of the OpenAL buffer; when `loads` is false, or `size` is 0, the
// remaining numbers are not checked.
struct LoadCase {
    const char* what;
    zwtest::WavFile wav;
    bool loads;
    ALint size, channels, bits, frequency;  // of the OpenAL buffer
};

TEST_F(AudioDevice, LoadSampleFillsOneBufferWithTheWholeSoundOrGivesNull) {
    zwtest::WavFile mono8;
    mono8.channels = 1, mono8.bits = 8, mono8.hertz = 8000;
    zwtest::WavFile bits24;
    bits24.bits = 24, bits24.data.payload = zwtest::WavFile::Pattern(600);
    zwtest::WavFile broken;
    broken.cut = 1;
    // The 24-bit case still yields a sample object, but its buffer holds no data, so only its size
    // of 0 is compared.
    const LoadCase kCases[] = {
        {"16-bit stereo", zwtest::WavFile(), true, 400, 2, 16, 22050},
        {"8-bit mono", mono8, true, 400, 1, 8, 8000},
        {"24-bit: a sample with an empty buffer", bits24, true, 0, 1, 16, 0},
        {"cut short", broken, false, 0, 0, 0, 0},
    };
    for (const LoadCase& c : kCases) {
        gxtkSample* sample = Load(zwtest::WriteScratchFile("load.wav", c.wav.Encode()));
        ASSERT_EQ(sample != nullptr, c.loads) << c.what;
        if (!sample) continue;
        ASSERT_TRUE(alIsBuffer(sample->buffer)) << c.what;
        ALint size = -1, channels = -1, bits = -1, frequency = -1;
        alGetBufferi(sample->buffer, AL_SIZE, &size);
        EXPECT_EQ(size, c.size) << c.what;
        // An empty buffer's channels, bits and frequency say nothing about the file, so they are
        // skipped.
        if (size == 0) continue;
        alGetBufferi(sample->buffer, AL_CHANNELS, &channels);
        alGetBufferi(sample->buffer, AL_BITS, &bits);
        alGetBufferi(sample->buffer, AL_FREQUENCY, &frequency);
        EXPECT_EQ(channels, c.channels) << c.what;
        EXPECT_EQ(bits, c.bits) << c.what;
        EXPECT_EQ(frequency, c.frequency) << c.what;
    }
    // A file that cannot be opened gives null, like a file that fails to decode.
    EXPECT_EQ(Load("/nonexistent/sound.wav"), nullptr);
}

// [SECTION] Channel states

TEST_F(AudioDevice, ReplayingASampleRestartsItFromTheBeginning) {
    gxtkSample* tone = Load(zwtest::ToneFile("long.wav", 2.0));
    ASSERT_NE(tone, nullptr);
    ASSERT_EQ(audio->PlaySample(tone, 3, 0), 0);
    // Waits until playback is more than 22050 / 4 = 5512 frames in, so a restart shows as a
    // clearly smaller offset.
    ASSERT_TRUE(WaitFor([&] { return SettingsOf(SourceOf(3)).sampleOffset > 22050 / 4; }));
    const ALint before = SettingsOf(SourceOf(3)).sampleOffset;
    ASSERT_EQ(audio->PlaySample(tone, 3, 0), 0);
    // A lower offset after the second PlaySample shows the sound started over rather than
    // continuing.
    EXPECT_LT(SettingsOf(SourceOf(3)).sampleOffset, before);
    EXPECT_EQ(audio->ChannelState(3), kChannelPlaying);
    EXPECT_EQ(SourceState(SourceOf(3)), AL_PLAYING);
}

TEST_F(AudioDevice, AnyNonZeroFlagLoopsUntilStoppedAndZeroPlaysOnce) {
    gxtkSample* blip = Load(zwtest::ToneFile("blip.wav", 0.05));
    ASSERT_NE(blip, nullptr);
    // The four flags go to channels 0 to 3 in order. Only 0 plays once; 1, 7 and -1 all loop.
    const int kFlags[] = {0, 1, 7, -1};
    for (int i = 0; i < 4; ++i) audio->PlaySample(blip, i, kFlags[i]);
    // The blip lasts 0.05 s, so after 250 ms the one-shot on channel 0 has ended while the looping
    // channels still sound.
    std::this_thread::sleep_for(250ms);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(audio->ChannelState(i), kFlags[i] ? kChannelPlaying : kChannelStopped)
            << "flags " << kFlags[i];
        audio->StopChannel(i);
        EXPECT_EQ(audio->ChannelState(i), kChannelStopped) << "flags " << kFlags[i];
        EXPECT_NE(SourceState(SourceOf(i)), AL_PLAYING) << "flags " << kFlags[i];
    }
}

TEST_F(AudioDevice, OneShotReportsPlayingWhileItSoundsAndStoppedOnceItEnds) {
    gxtkSample* tone = Load(zwtest::ToneFile("short.wav", 0.15));
    ASSERT_NE(tone, nullptr);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(audio->PlaySample(tone, 4, 0), 0);
    EXPECT_EQ(audio->ChannelState(4), kChannelPlaying);
    ASSERT_TRUE(WaitFor([&] { return audio->ChannelState(4) == kChannelStopped; }));
    // The tone lasts 0.15 s; requiring at least 100 ms leaves margin for timing while still
    // catching a state that reports "stopped" at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms) << "ended long before the sound did";
    // Reads the field directly: ChannelState must write the stopped state back into the channel,
    // not only return it.
    EXPECT_EQ(audio->channels[4].state, kChannelStopped) << "the end is recorded, not only reported";
}

// The source stops on its own before PauseChannel is called, so the channel must not become
// paused, and ResumeChannel must not restart it.
TEST_F(AudioDevice, PauseOnAChannelThatHasJustEndedLeavesItStopped) {
    gxtkSample* blip = Load(zwtest::ToneFile("blip.wav", 0.05));
    ASSERT_NE(blip, nullptr);
    audio->PlaySample(blip, 5, 0);
    ASSERT_TRUE(WaitFor([&] { return SourceState(SourceOf(5)) == AL_STOPPED; }));
    audio->PauseChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelStopped);
    audio->ResumeChannel(5);
    EXPECT_EQ(audio->ChannelState(5), kChannelStopped);
    EXPECT_EQ(SourceState(SourceOf(5)), AL_STOPPED) << "resume restarted a stopped channel";
}

TEST_F(AudioDevice, PauseAndResumeMoveTheChannelAndItsSourceTogether) {
    gxtkSample* tone = Load(zwtest::ToneFile("loop.wav", 0.2));
    ASSERT_NE(tone, nullptr);
    audio->PlaySample(tone, 6, 1);
    audio->PauseChannel(6);
    EXPECT_EQ(audio->ChannelState(6), kChannelPaused);
    EXPECT_EQ(SourceState(SourceOf(6)), AL_PAUSED);
    audio->ResumeChannel(6);
    EXPECT_EQ(audio->ChannelState(6), kChannelPlaying);
    EXPECT_EQ(SourceState(SourceOf(6)), AL_PLAYING);
    // Once the game has stopped a channel, ResumeChannel leaves its source stopped.
    audio->StopChannel(6);
    audio->ResumeChannel(6);
    EXPECT_EQ(SourceState(SourceOf(6)), AL_STOPPED);
}

// Suspend pauses the sources of the playing channels, the music channel included, but leaves their
// channel state as playing. Resume restarts only those sources, so channel 2, paused by the game,
// stays paused.
TEST_F(AudioDevice, SuspendAndResumeKeepAChannelTheGamePausedPaused) {
    gxtkSample* tone = Load(zwtest::ToneFile("loop.wav", 0.2));
    ASSERT_NE(tone, nullptr);
    const int kPlaying[] = {1, gxtkAudio::kMusicChannel};
    for (int ch : kPlaying) audio->PlaySample(tone, ch, 1);
    audio->PlaySample(tone, 2, 1);
    audio->PauseChannel(2);

    audio->Suspend();
    for (int ch : kPlaying) {
        EXPECT_EQ(SourceState(SourceOf(ch)), AL_PAUSED) << ch;
        EXPECT_EQ(audio->ChannelState(ch), kChannelPlaying) << ch << ": suspending is not the game's pause";
    }
    audio->Resume();
    for (int ch : kPlaying) EXPECT_EQ(SourceState(SourceOf(ch)), AL_PLAYING) << ch;
    EXPECT_EQ(SourceState(SourceOf(2)), AL_PAUSED);
    EXPECT_EQ(audio->ChannelState(2), kChannelPaused);
}

// [SECTION] Source settings

TEST_F(AudioDevice, PanPointsTheSourceAroundTheListener) {
    struct PanCase {
        float pan, x, z;
    };
    // The expected positions follow x = sin(pan), z = -cos(pan): pan 1 gives (0.841471,
    // -0.540302), and pan -1.5707964 gives (-1, about 0).
    const PanCase kCases[] = {{0.0f, 0.0f, -1.0f}, {1.0f, 0.841471f, -0.540302f}, {-1.5707964f, -1.0f, 0.0f}};
    for (const PanCase& c : kCases) {
        audio->SetPan(7, c.pan);
        const zwtest::SourceSettings s = SettingsOf(SourceOf(7));
        EXPECT_NEAR(s.x, c.x, 1e-5) << c.pan;
        EXPECT_EQ(s.y, 0.0f) << c.pan;
        EXPECT_NEAR(s.z, c.z, 1e-5) << c.pan;
    }
}

// The settings are made before any play and the sample is then played twice. Gain and pitch are
// compared exactly, so the values must reach the source with no scaling.
TEST_F(AudioDevice, VolumePanAndRateReachTheSourceUnchangedAndSurviveAReplay) {
    gxtkSample* tone = Load(zwtest::ToneFile("loop.wav", 0.2));
    ASSERT_NE(tone, nullptr);
    audio->SetVolume(8, 0.25f);
    audio->SetRate(8, 1.5f);
    audio->SetPan(8, 1.0f);
    audio->PlaySample(tone, 8, 0);
    audio->PlaySample(tone, 8, 0);
    const zwtest::SourceSettings s = SettingsOf(SourceOf(8));
    EXPECT_EQ(s.gain, 0.25f);
    EXPECT_EQ(s.pitch, 1.5f);
    EXPECT_NEAR(s.x, 0.841471f, 1e-5);
}

// [SECTION] Music

TEST_F(AudioDevice, MusicPlaysOnItsOwnChannelAndAMissingFileStopsTheOldOne) {
    const std::string tune = zwtest::ToneFile("tune.wav", 0.2);
    // PlayMusic returns 0 on success, and the music channel's state follows MusicState.
    ASSERT_EQ(audio->PlayMusic(String(tune.c_str()), 1), 0);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    EXPECT_EQ(audio->ChannelState(gxtkAudio::kMusicChannel), kChannelPlaying);
    audio->SetMusicVolume(0.5f);
    EXPECT_EQ(SettingsOf(SourceOf(gxtkAudio::kMusicChannel)).gain, 0.5f);
    audio->PauseMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPaused);
    audio->ResumeMusic();
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);

    // A music file that is missing gives -1, and the tune that was playing is stopped rather than
    // left running.
    EXPECT_EQ(audio->PlayMusic("/nonexistent/tune.ogg", 1), -1);
    EXPECT_EQ(audio->MusicState(), kChannelStopped);
    EXPECT_NE(SourceState(SourceOf(gxtkAudio::kMusicChannel)), AL_PLAYING);
}

// [SECTION] Discarded buffers

TEST_F(AudioDevice, DiscardedBuffersAreDeletedOnlyOnceNoSourceHoldsThem) {
    // Each of these samples ends up in a different state before the discard; `other` is never
    // discarded and is used only to move channel 9 on.
    gxtkSample* looping = Load(zwtest::ToneFile("loop.wav", 0.2));
    gxtkSample* ended = Load(zwtest::ToneFile("blip.wav", 0.05));
    gxtkSample* noticed = Load(zwtest::ToneFile("blip.wav", 0.05));
    gxtkSample* stopped = Load(zwtest::ToneFile("loop.wav", 0.2));
    gxtkSample* idle = Load(zwtest::ToneFile("blip.wav", 0.05));
    gxtkSample* other = Load(zwtest::ToneFile("blip.wav", 0.05));
    ASSERT_TRUE(looping && ended && noticed && stopped && idle && other);
    audio->PlaySample(looping, 9, 1);
    audio->PlaySample(ended, 10, 0);
    audio->PlaySample(noticed, 11, 0);
    audio->PlaySample(stopped, 12, 1);
    audio->StopChannel(12);
    // Channel 11's end is noticed through ChannelState, while channel 10's is observed only
    // through its source. This separates the two "finished" cases in letGo.
    ASSERT_TRUE(WaitFor([&] { return audio->ChannelState(11) == kChannelStopped; }));
    ASSERT_TRUE(WaitFor([&] { return SourceState(SourceOf(10)) == AL_STOPPED; }));
    // The buffer names are copied first, because Discard clears the sample's buffer field at once.
    const ALuint loopingBuffer = looping->buffer, idleBuffer = idle->buffer;
    const struct {
        const char* what;
        ALuint buffer;
    } letGo[] = {
        {"a source that finished on its own", ended->buffer},
        {"a finished source whose channel has been seen to stop", noticed->buffer},
        {"the source of a channel the game stopped", stopped->buffer},
    };
    for (gxtkSample* s : {looping, ended, noticed, stopped, idle}) s->Discard();
    EXPECT_EQ(looping->buffer, 0u);

    // The flush deletes every discarded buffer that no source still holds, including the buffer of
    // the sample that was never played.
    FlushDiscarded();
    EXPECT_FALSE(alIsBuffer(idleBuffer));
    for (const auto& c : letGo)
        EXPECT_FALSE(alIsBuffer(c.buffer)) << c.what << " keeps its buffer after the flush";
    EXPECT_TRUE(alIsBuffer(loopingBuffer)) << "deleted while still playing";
    EXPECT_EQ(SourceState(SourceOf(9)), AL_PLAYING);

    audio->PlaySample(other, 9, 0);  // the channel moves on; the old buffer goes at the next flush
    FlushDiscarded();
    // The looping buffer stayed on the discard list and goes once channel 9's source no longer
    // holds it.
    EXPECT_FALSE(alIsBuffer(loopingBuffer));
}

// [SECTION] Collector marking

gxtkAudio* g_markedDevice = nullptr;
// The collector's root callback: enqueuing the device lets marking reach the samples its channels
// hold.
void MarkDevice() {
    gc_enqueue(g_markedDevice);
}

TEST_F(AudioDevice, CollectorKeepsAudibleSamplesAndReleasesTheBuffersOfTheRest) {
    g_markedDevice = audio;
    gc_set_roots(MarkDevice);
    gc_mark();  // the device is a root from now on, not only from the next cycle
    gxtkSample* looping = Load(zwtest::ToneFile("loop.wav", 0.2));
    gxtkSample* paused = Load(zwtest::ToneFile("loop.wav", 0.2));
    gxtkSample* ended = Load(zwtest::ToneFile("blip.wav", 0.05));
    gxtkSample* unused = Load(zwtest::ToneFile("blip.wav", 0.05));
    ASSERT_TRUE(looping && paused && ended && unused);
    // The names are saved before collection, because the sample objects themselves are destroyed.
    const ALuint endedBuffer = ended->buffer, unusedBuffer = unused->buffer;
    audio->PlaySample(looping, 11, 1);
    audio->PlaySample(paused, 12, 1);
    audio->PauseChannel(12);
    audio->PlaySample(ended, 13, 0);
    ASSERT_TRUE(WaitFor([&] { return SourceState(SourceOf(13)) == AL_STOPPED; }));

    // The first cycle may still count what the write barrier queued; the second sees only the roots.
    FinishCycle();
    // After this second cycle, only samples reachable from the device root are still live.
    FinishCycle();
    DestroyDeadObjects();
    // The looping sample and the paused one both count as audible and survive; the ended one-shot
    // and the never-played sample do not.
    EXPECT_NE(gc_find_object(looping), nullptr);
    EXPECT_NE(gc_find_object(paused), nullptr);
    EXPECT_EQ(gc_find_object(ended), nullptr);
    EXPECT_EQ(gc_find_object(unused), nullptr);
    // Destroying a dead sample puts its buffer on the discard list, and the buffer is deleted only
    // at the flush.
    FlushDiscarded();
    EXPECT_FALSE(alIsBuffer(endedBuffer));
    EXPECT_FALSE(alIsBuffer(unusedBuffer));
    EXPECT_EQ(SourceState(SourceOf(11)), AL_PLAYING);

    // Once its channel is stopped, the looping sample is no longer reachable from the device and
    // dies in the next cycle.
    audio->StopChannel(11);
    FinishCycle();
    DestroyDeadObjects();
    EXPECT_EQ(gc_find_object(looping), nullptr) << "a stopped sample is still kept";
    // Clears the root callback so later tests do not mark this test's device.
    gc_set_roots(nullptr);
}

}  // namespace
