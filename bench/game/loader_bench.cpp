// bench/game/loader_bench.cpp: the main-thread time of each loader update (files decoded, slots filled,
// the loading screen recorded, the collector's step) at art levels 1 and 2, so the slowest step can be
// held against one 16.7 ms frame. GL calls go to a table that only counts them: the figure is our CPU side
// and leaves out the driver's texture upload.
#include <benchmark/benchmark.h>

#include "bench/counting_gl.h"
#include "tests/game/game_harness.h"

namespace {

// A loaded game, shared by the benchmarks of this program (the game object is a singleton).
GameHarness& Game() {
    static GameHarness* game = [] {
        auto* g = new GameHarness(630, 630);
        g->FinishLoading();
        return g;
    }();
    return *game;
}

// Windows that give art level 1 (no side above 630) and level 2.
struct Window {
    int w, h;
};
constexpr Window kLevelWindows[] = {{0, 0}, {630, 630}, {1024, 768}};

void BM_LoaderStep(benchmark::State& state) {
    GameHarness& game = Game();
    const int level = static_cast<int>(state.range(0));
    const int step = static_cast<int>(state.range(1));
    game.Resize(kLevelWindows[level].w, kLevelWindows[level].h);
    gfx_gl = kCountingGl;
    for (auto _ : state) {
        game.app->m_LoadStep = step;
        game.host.UpdateGame();
    }
    gfx_gl = gfx_realGl;
    if (game.app->m_HDLevel != level) state.SkipWithError("the window did not give the art level asked for");
}
BENCHMARK(BM_LoaderStep)
    ->ArgsProduct({{1, 2}, benchmark::CreateDenseRange(1, 14, 1)})
    ->ArgNames({"level", "step"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
