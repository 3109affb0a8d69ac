// tests/framework/music_prefetch_test.cpp: tunes decoded ahead on a worker thread must reach the device as
// the very samples a decode on request gives, fail in PlayMusic as before when the file cannot be decoded,
// make PlayMusic wait for a worker still decoding, and let the program end through exit() meanwhile.
// Its own program: a host that counts (and can hold) decodes and a device that records what it buffers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "framework/audio.h"
#include "host/vx_game.h"
#include "tests/audio/test_device.h"
#include "tests/test_env.h"

namespace {

using zwtest::SettingsOf;
using zwtest::SourceOf;

// Counts the decodes of each service. A worker's decode (LoadAudioFile) of a file whose name ends with
// `heldName` waits until the test opens `gate`, and says on stderr when it has finished.
class CountingHost : public VxGlfwGame {
  public:
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override {
        ++onRequest;
        return VxGlfwGame::LoadAudioData(path, length, channels, format, hertz);
    }
    unsigned char* LoadAudioFile(String file, int* length, int* channels, int* format, int* hertz) override {
        ++ahead;
        const std::string name = file.ToUtf8();
        const bool held = !heldName.empty() && name.size() >= heldName.size() &&
                          name.compare(name.size() - heldName.size(), heldName.size(), heldName) == 0;
        if (held) gate.wait();
        unsigned char* data = VxGlfwGame::LoadAudioFile(file, length, channels, format, hertz);
        if (held) std::fprintf(stderr, "held decode finished\n");
        return data;
    }

    std::atomic<int> onRequest{0};
    std::atomic<int> ahead{0};
    // Set only while no worker runs (vx_audio_Init has joined them all).
    std::string heldName;
    std::shared_future<void> gate;
};

std::uint64_t Digest(const unsigned char* data, std::size_t bytes) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

// What the device was handed to buffer for one sample.
struct Filled {
    gxtkSample* sample;
    std::uint64_t digest;
    int length, channels, bytesPerSample, hertz;
};

class RecordingAudio : public gxtkAudio {
  public:
    void FillSample(gxtkSample* sample, unsigned char* data, int length, int channels, int bytesPerSample,
                    int hertz) override {
        const std::size_t bytes = static_cast<std::size_t>(length) * channels * bytesPerSample;
        filled.push_back({sample, Digest(data, bytes), length, channels, bytesPerSample, hertz});
        gxtkAudio::FillSample(sample, data, length, channels, bytesPerSample, hertz);
    }
    std::vector<Filled> filled;
};

struct Program {
    CountingHost* host;
    RecordingAudio* audio;
};

const Program& TheProgram() {
    static const Program program = [] {
        zwtest::SetEnv("ALSOFT_DRIVERS", "null");
        Program p;
        p.host = new CountingHost();
        p.audio = new RecordingAudio();
        return p;
    }();
    return program;
}

const std::string kWorm = "sfx/worm.ogg";
const std::string kShortTune = "sfx/testmusic.ogg";

class MusicPrefetch : public ::testing::Test {
  protected:
    void SetUp() override { Fresh(); }

    // A run's music state from the start: no tune kept, none decoding, counts at zero.
    void Fresh() {
        vx_audio_Init();
        vx_audio_SetAudioDevice(audio);
        zwtest::ResetChannels(audio);
        host->onRequest = 0;
        host->ahead = 0;
        host->heldName.clear();
        host->gate = std::shared_future<void>();
        audio->filled.clear();
    }

    static int Play(const std::string& path) { return vx_audio_PlayMusic(String(path.c_str()), 1); }
    static void Prefetch(const std::string& path) { vx_audio_PrefetchMusic(String(path.c_str())); }
    gxtkChannel& Music() { return audio->channels[gxtkAudio::kMusicChannel]; }

    CountingHost* host = TheProgram().host;
    RecordingAudio* audio = TheProgram().audio;
};

TEST_F(MusicPrefetch, ATuneDecodedAheadReachesTheDeviceAsTheSameSamplesAsOneDecodedOnRequest) {
    const std::string tone = zwtest::ToneFile("stereo_tune.wav", 0.5, 2, 44100);
    for (const std::string& path : {kShortTune, kWorm, tone}) {
        Fresh();
        ASSERT_EQ(Play(path), 0) << path;
        ASSERT_EQ(audio->filled.size(), 1u) << path;
        const Filled onRequest = audio->filled[0];
        EXPECT_EQ(host->onRequest, 1) << path;

        Fresh();
        Prefetch(path);
        ASSERT_EQ(Play(path), 0) << path;
        EXPECT_EQ(host->onRequest, 0) << path << ": decoded again on request";
        EXPECT_EQ(host->ahead, 1) << path;
        ASSERT_EQ(audio->filled.size(), 1u) << path;
        const Filled ahead = audio->filled[0];
        EXPECT_EQ(ahead.digest, onRequest.digest) << path;
        EXPECT_EQ(ahead.length, onRequest.length) << path;
        EXPECT_EQ(ahead.channels, onRequest.channels) << path;
        EXPECT_EQ(ahead.bytesPerSample, onRequest.bytesPerSample) << path;
        EXPECT_EQ(ahead.hertz, onRequest.hertz) << path;

        EXPECT_EQ(Music().sample, ahead.sample) << path;
        EXPECT_EQ(audio->MusicState(), kChannelPlaying) << path;
        EXPECT_EQ(SettingsOf(SourceOf(gxtkAudio::kMusicChannel)).buffer,
                  static_cast<ALint>(ahead.sample->buffer))
            << path;
    }
}

// Each case: PlayMusic of a file decoded ahead that cannot be decoded gives -1 and silence, and the
// failure is not remembered: asking again decodes on request, as without a prefetch.
TEST_F(MusicPrefetch, ATuneThatCannotBeDecodedAheadFailsInPlayMusicAsWithout) {
    const zwtest::Bytes notOgg(4096, 0x4f);
    const std::string kCases[] = {
        "sfx/no_such_tune.ogg",
        "korvex://elsewhere/tune.ogg",  // a place the host has no file for
        zwtest::WriteScratchFile("broken.ogg", notOgg),
    };
    for (const std::string& path : kCases) {
        Fresh();
        ASSERT_EQ(Play(kShortTune), 0);
        Prefetch(path);
        EXPECT_EQ(Play(path), -1) << path;
        EXPECT_EQ(audio->MusicState(), kChannelStopped) << path << ": the old tune kept playing";
        EXPECT_EQ(host->ahead, 1) << path;
        EXPECT_EQ(host->onRequest, 1) << path << ": only the short tune is decoded on request";
        EXPECT_EQ(Play(path), -1) << path;
        EXPECT_EQ(host->onRequest, 2) << path << ": the failed prefetch was remembered";
    }
}

TEST_F(MusicPrefetch, PlayMusicWaitsForATuneStillBeingDecodedAndStartsItFromTheBeginning) {
    std::promise<void> open;
    host->heldName = "worm.ogg";
    host->gate = open.get_future().share();
    Prefetch(kWorm);
    Prefetch(kShortTune);
    ASSERT_TRUE(zwtest::WaitFor([&] { return host->ahead == 2; })) << "no worker started decoding";

    // The short tune's worker does not wait for the held one.
    ASSERT_EQ(Play(kShortTune), 0);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);

    std::atomic<bool> opened{false};
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        opened = true;
        open.set_value();
    });
    const int played = Play(kWorm);
    const bool waited = opened;
    opener.join();
    ASSERT_EQ(played, 0);
    EXPECT_TRUE(waited) << "PlayMusic returned before the worker could finish";
    EXPECT_EQ(host->onRequest, 0) << "decoded again instead of waiting";
    ASSERT_EQ(audio->filled.size(), 2u);
    EXPECT_EQ(Music().sample, audio->filled[1].sample);
    EXPECT_EQ(audio->MusicState(), kChannelPlaying);
    EXPECT_LT(SettingsOf(SourceOf(gxtkAudio::kMusicChannel)).sampleOffset, 4410) << "not from its beginning";
}

TEST_F(MusicPrefetch, AKeptOrPendingTuneIsNotDecodedAgain) {
    Prefetch(kWorm);
    Prefetch("korvex://data/" + kWorm);  // the same file
    ASSERT_EQ(Play(kWorm), 0);
    gxtkSample* worm = Music().sample;
    Prefetch(kWorm);  // now kept
    ASSERT_EQ(Play(kWorm), 0);
    EXPECT_EQ(Music().sample, worm);
    EXPECT_EQ(host->ahead, 1);
    EXPECT_EQ(host->onRequest, 0);
    EXPECT_EQ(audio->filled.size(), 1u);
}

// exit() comes while a worker is held mid-decode: the program must end with the status it was given,
// after the decode has finished (a worker cut off mid-way, or a joinable thread destroyed, would not).
TEST_F(MusicPrefetch, TheProgramEndsWithItsStatusWhileATuneIsStillBeingDecoded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kStatus = 3;
    EXPECT_EXIT(
        {
            auto* open = new std::promise<void>();  // outlives exit(): the opener uses it meanwhile
            host->heldName = "worm.ogg";
            host->gate = open->get_future().share();
            Prefetch(kWorm);
            if (!zwtest::WaitFor([&] { return host->ahead == 1; })) std::exit(1);
            std::thread([open] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                open->set_value();
            }).detach();
            std::exit(kStatus);
        },
        ::testing::ExitedWithCode(kStatus), "held decode finished");
}

}  // namespace
