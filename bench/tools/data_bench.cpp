// bench/tools/data_bench.cpp: decoding the in-game tune whole with the game's own decoder (LoadOGG), as
// the game does when a game starts (the target is well under 100 ms), and one complete run of the asset
// generator.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/sound_decoders.h"
#include "tools/assetgen/assetgen.h"

namespace {

// The game decodes on its main thread and may start helpers: wall time is what a player waits, and the
// CPU time of every thread is reported beside it.
void BM_DecodeWormTune(benchmark::State& state) {
    std::FILE* file = std::fopen((std::string(ZW_DATA_DIR) + "/sfx/worm.ogg").c_str(), "rb");
    if (!file) {
        state.SkipWithError("worm.ogg missing");
        return;
    }
    int frames = 0, channels = 0, bytesPerSample = 0, hertz = 1;
    for (auto _ : state) {
        std::rewind(file);
        unsigned char* pcm = LoadOGG(file, &frames, &channels, &bytesPerSample, &hertz);
        benchmark::DoNotOptimize(pcm);
        std::free(pcm);
    }
    std::fclose(file);
    state.counters["seconds_of_music"] = static_cast<double>(frames) / hertz;
}
BENCHMARK(BM_DecodeWormTune)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_GenerateAllData(benchmark::State& state) {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("zw_bench_data_" + std::to_string(::getpid()))).string();
    for (auto _ : state) benchmark::DoNotOptimize(assetgen::GenerateAll(dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateAllData)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
