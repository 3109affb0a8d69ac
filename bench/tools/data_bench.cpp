// bench/tools/data_bench.cpp: decoding the in-game tune whole with stb_vorbis, as the game does when a
// game starts (the target is well under 100 ms), and one complete run of the asset generator.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetgen/assetgen.h"
#define STB_VORBIS_HEADER_ONLY
#include "stb_vorbis.h"

namespace {

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::vector<unsigned char> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        unsigned char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.insert(out.end(), buf, buf + n);
        std::fclose(f);
    }
    return out;
}

void BM_DecodeWormTune(benchmark::State& state) {
    const std::vector<unsigned char> ogg = ReadAll(std::string(ZW_DATA_DIR) + "/sfx/worm.ogg");
    if (ogg.empty()) {
        state.SkipWithError("worm.ogg missing");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        frames = stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()), &channels, &rate, &pcm);
        benchmark::DoNotOptimize(pcm);
        std::free(pcm);
    }
    state.counters["seconds_of_music"] = frames / 44100.0;
}
BENCHMARK(BM_DecodeWormTune)->Unit(benchmark::kMillisecond);

void BM_GenerateAllData(benchmark::State& state) {
    const std::string dir = (std::filesystem::temp_directory_path() / "zw_bench_data").string();
    for (auto _ : state) benchmark::DoNotOptimize(assetgen::GenerateAll(dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GenerateAllData)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
