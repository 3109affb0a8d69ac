// bench/game/sound_bench.cpp: the two tunes the update that starts a game asks for ("testmusic", then
// "worm"), through the game's p_PlayTune, against the device's own music call, which decodes both files
// again on every start. Real game object on the harness after its loader, OpenAL Soft's null backend.
// The first-of-run figures are one measurement each and must run first, in order: after half a second on
// the title menu (the tunes decoded ahead meanwhile), right after the loader (waiting for the decode), and
// without any decoding ahead. Later starts find the tunes decoded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "framework/data.h"
#include "tests/game/game_harness.h"

namespace {

GameHarness& Game() {
    static GameHarness* game = [] {
        auto* g = new GameHarness();
        g->FinishLoading();
        return g;
    }();
    return *game;
}

void StartGameTunes(c_MyApp* app) {
    app->p_PlayTune("testmusic", 1);
    app->p_PlayTune("worm", 1);
}

// The title menu's first half second at 60 frames a second, in real time, while the tunes decode ahead.
void ShowTitleMenu(GameHarness& game) {
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

void BM_GameStartTunesFirstOfRun(benchmark::State& state) {
    GameHarness& game = Game();
    ShowTitleMenu(game);
    for (auto _ : state) StartGameTunes(game.app);
}
BENCHMARK(BM_GameStartTunesFirstOfRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameStartTunesFirstOfRunRightAfterLoading(benchmark::State& state) {
    GameHarness& game = Game();
    game.ForgetMusic();
    game.app->p_PrefetchGameTunes();  // what the loader's last step does
    for (auto _ : state) StartGameTunes(game.app);
}
BENCHMARK(BM_GameStartTunesFirstOfRunRightAfterLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameStartTunesFirstOfRunWithoutPrefetch(benchmark::State& state) {
    GameHarness& game = Game();
    game.ForgetMusic();
    for (auto _ : state) StartGameTunes(game.app);
}
BENCHMARK(BM_GameStartTunesFirstOfRunWithoutPrefetch)->Iterations(1)->Unit(benchmark::kMillisecond);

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
