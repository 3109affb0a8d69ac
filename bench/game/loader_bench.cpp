// bench/game/loader_bench.cpp: the loader at art levels 1, 2 and 4 (the "-hd2" sheets of a 1920 x 1080
// full screen). BM_LoaderStep: the main-thread time of each loader update (sheets taken from the workers
// and their textures made, sounds decoded, the loading screen recorded, the collector's step), with the
// step's sheets decoded ahead beforehand, untimed, as the workers have them ready in the game; so the
// slowest step can be held against one 16.7 ms frame. BM_DecodeAhead: the wall time the workers take to
// decode every sheet of a level, which bounds how soon the loader can finish. GL calls go to a table that
// only counts them: the figures are our CPU side and leave out the driver's texture upload.
#include <benchmark/benchmark.h>

#include "bench/counting_gl.h"
#include "tests/game/game_harness.h"

namespace {

// A loaded game, shared by the benchmarks of this program (the game object is a singleton).
GameHarness& Game() {
    static GameHarness* game = [] {
        auto* g = new GameHarness(630, 630);
        g->FinishLoading();
        g->decodesRace = true;  // each benchmark has the sheets it needs decoded itself
        return g;
    }();
    return *game;
}

// Windows that give art levels 1, 2 and 4, by level.
struct Window {
    int w, h;
};
constexpr Window kLevelWindows[] = {{0, 0}, {630, 630}, {1024, 768}, {0, 0}, {1920, 1080}};

// The loader at the window's level, past its first step (which starts the decoding of every sheet).
void LoaderAtLevel(GameHarness& game, int level) {
    game.Resize(kLevelWindows[level].w, kLevelWindows[level].h);
    game.Render();
    game.Update();
    vx_graphics_WaitForImages();
}

void BM_LoaderStep(benchmark::State& state) {
    GameHarness& game = Game();
    const int level = static_cast<int>(state.range(0));
    const int step = static_cast<int>(state.range(1));
    LoaderAtLevel(game, level);
    gfx_gl = kCountingGl;
    for (auto _ : state) {
        state.PauseTiming();
        vx_graphics_PrefetchImages(game.app->p_SheetFiles(step));
        vx_graphics_WaitForImages();
        game.app->m_LoadStep = step;
        state.ResumeTiming();
        game.host.UpdateGame();
    }
    gfx_gl = gfx_realGl;
    if (game.app->m_HDLevel != level) state.SkipWithError("the window did not give the art level asked for");
}
BENCHMARK(BM_LoaderStep)
    ->ArgsProduct({{1, 2, 4}, benchmark::CreateDenseRange(1, 14, 1)})
    ->ArgNames({"level", "step"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_DecodeAhead(benchmark::State& state) {
    GameHarness& game = Game();
    const int level = static_cast<int>(state.range(0));
    LoaderAtLevel(game, level);
    std::vector<String> all;
    for (int step = 1; step <= 14; ++step) {
        const Array<String> files = game.app->p_SheetFiles(step);
        for (int i = 0; i < files.Length(); ++i) all.push_back(files[i]);
    }
    Array<String> list(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) list[static_cast<int>(i)] = all[i];
    for (auto _ : state) {
        vx_graphics_PrefetchImages(list);
        vx_graphics_WaitForImages();
    }
    vx_graphics_PrefetchImages(Array<String>(0));  // frees the last blocks
    state.counters["sheets"] = static_cast<double>(all.size());
}
BENCHMARK(BM_DecodeAhead)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("level")
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
