// bench/game/sound_bench.cpp: the two tunes the update that starts a game asks for ("testmusic", then
// "worm"), through the game's p_PlayTune, against the device's own music call, which decodes both files
// again on every start. Real game object on the harness, OpenAL Soft's null backend.
// The first-of-run figure is one measurement and must run first: later starts find the tunes decoded.
#include <benchmark/benchmark.h>

#include "framework/data.h"
#include "tests/game/game_harness.h"

namespace {

GameHarness& Game() {
    static GameHarness* game = new GameHarness();
    return *game;
}

void StartGameTunes(c_MyApp* app) {
    app->p_PlayTune("testmusic", 1);
    app->p_PlayTune("worm", 1);
}

void BM_GameStartTunesFirstOfRun(benchmark::State& state) {
    c_MyApp* app = Game().app;
    for (auto _ : state) StartGameTunes(app);
}
BENCHMARK(BM_GameStartTunesFirstOfRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameStartTunes(benchmark::State& state) {
    c_MyApp* app = Game().app;
    for (auto _ : state) StartGameTunes(app);
}
BENCHMARK(BM_GameStartTunes)->Unit(benchmark::kMillisecond);

void BM_GameStartTunesDecodedEachTime(benchmark::State& state) {
    Game();
    const String testmusic = vx_data_FixDataPath("sfx/testmusic.ogg");
    const String worm = vx_data_FixDataPath("sfx/worm.ogg");
    for (auto _ : state) {
        gxtkAudio::audio->PlayMusic(testmusic, 1);
        gxtkAudio::audio->PlayMusic(worm, 1);
    }
}
BENCHMARK(BM_GameStartTunesDecodedEachTime)->Unit(benchmark::kMillisecond);

}  // namespace
