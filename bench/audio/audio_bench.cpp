// bench/audio/audio_bench.cpp: what sound costs the game: decoding the effects (WAV) and the in-game
// tune (Ogg Vorbis) as the loader does, loading an effect into an OpenAL buffer, and starting a sound
// on a channel, which the game does many times a second. The device runs on OpenAL Soft's null backend
// unless ALSOFT_DRIVERS names another.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audio_device.h"
#include "audio/sound_decoders.h"
#include "host/vx_game.h"

namespace {

const std::string kData = ZW_DATA_DIR;

using Decoder = unsigned char* (*)(std::FILE*, int*, int*, int*, int*);

void Decode(benchmark::State& state, const std::string& path, Decoder decode) {
    long long seconds = 0, frames = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError(("cannot open " + path).c_str());
            return;
        }
        int length = 0, channels = 0, bytesPerSample = 0, hertz = 0;
        unsigned char* pcm = decode(file, &length, &channels, &bytesPerSample, &hertz);
        std::fclose(file);
        if (!pcm) {
            state.SkipWithError(("cannot decode " + path).c_str());
            return;
        }
        benchmark::DoNotOptimize(pcm);
        std::free(pcm);
        frames = length;
        seconds = hertz;
    }
    state.counters["seconds_of_sound"] = seconds ? static_cast<double>(frames) / seconds : 0;
}

void BM_LoadWavEffect(benchmark::State& state) {
    char name[32];
    std::snprintf(name, sizeof name, "/sfx/%03d.wav", static_cast<int>(state.range(0)));
    Decode(state, kData + name, LoadWAV);
}
// The shortest, a typical and the longest of the game's effects.
BENCHMARK(BM_LoadWavEffect)->Arg(99)->Arg(5)->Arg(96)->Unit(benchmark::kMicrosecond);

// Long tunes are decoded in pieces on several threads: wall time is what the loader waits, and the CPU
// time of every thread is reported beside it.
void BM_LoadOggTune(benchmark::State& state) { Decode(state, kData + "/sfx/worm.ogg", LoadOGG); }
BENCHMARK(BM_LoadOggTune)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

gxtkAudio* Device() {
    static gxtkAudio* device = [] {
        setenv("ALSOFT_DRIVERS", "null", 0);
        static VxGlfwGame* host = new VxGlfwGame();
        (void)host;
        return new gxtkAudio();
    }();
    return device;
}

String DataPath(const char* name) { return String((kData + name).c_str()); }

// Decode plus the copy into a new OpenAL buffer; the samples are discarded and their buffers deleted as
// the game's collector would, so the figure includes the flush that follows.
void BM_LoadSampleEffect(benchmark::State& state) {
    gxtkAudio* audio = Device();
    for (auto _ : state) {
        gxtkSample* sample = audio->LoadSample(DataPath("/sfx/096.wav"));
        benchmark::DoNotOptimize(sample);
        sample->Discard();
    }
    FlushDiscarded();
}
BENCHMARK(BM_LoadSampleEffect)->Unit(benchmark::kMicrosecond);

// One effect started on each of the 32 channels in turn, as a burst of effects would be.
void BM_PlaySample(benchmark::State& state) {
    gxtkAudio* audio = Device();
    gxtkSample* sample = audio->LoadSample(DataPath("/sfx/001.wav"));
    int channel = 0;
    for (auto _ : state) {
        audio->PlaySample(sample, channel, 0);
        channel = (channel + 1) % gxtkAudio::kSoundChannels;
    }
    for (int i = 0; i < gxtkAudio::kSoundChannels; ++i) audio->StopChannel(i);
}
BENCHMARK(BM_PlaySample)->Unit(benchmark::kMicrosecond);

// The query the game makes every update for its looping sounds.
void BM_ChannelState(benchmark::State& state) {
    gxtkAudio* audio = Device();
    gxtkSample* sample = audio->LoadSample(DataPath("/sfx/001.wav"));
    audio->PlaySample(sample, 0, 1);
    for (auto _ : state) benchmark::DoNotOptimize(audio->ChannelState(0));
    audio->StopChannel(0);
}
BENCHMARK(BM_ChannelState);

}  // namespace

BENCHMARK_MAIN();
