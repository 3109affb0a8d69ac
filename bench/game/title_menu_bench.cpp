// bench/game/title_menu_bench.cpp: the main-thread cost of the busiest title-menu frame, the credits open
// over the menu: one update (menu, credits scroller, statistics, ring, text) and one render pass replaying
// it, with every GL call recorded (vertices copied) rather than executed. Aim: at most 0.5 ms.
#include <benchmark/benchmark.h>

#include "tests/game/game_harness.h"

namespace {

// A loaded game with the credits open and the panel fully widened (the game object is a singleton).
GameHarness& Game() {
    static GameHarness* game = [] {
        auto* g = new GameHarness();
        g->FinishLoading();
        g->Update(48);
        g->app->m_MenuFocus = 2;
        g->Press(kSpace);
        g->Update();
        g->Release(kSpace);
        g->Update(60);
        return g;
    }();
    return *game;
}

void BM_TitleMenuCreditsFrame(benchmark::State& state) {
    GameHarness& game = Game();
    if (game.app->m_CreditsOpen != 1) state.SkipWithError("the credits did not open");
    std::size_t glCalls = 0;
    for (auto _ : state) {
        game.Update();
        game.Render();
        glCalls += game.gl.calls.size();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["entries"] = static_cast<double>(game.app->m_DrawLen / kDrawEntryFloats);
    state.counters["gl_calls_per_frame"] = static_cast<double>(glCalls) / frames;
    state.counters["draws_per_frame"] = static_cast<double>(game.gl.Draws().size());
}
BENCHMARK(BM_TitleMenuCreditsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
