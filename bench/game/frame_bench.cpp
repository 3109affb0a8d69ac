// bench/game/frame_bench.cpp: the main-thread cost of one frame with a full display list (2,499 entries:
// text glyphs and images), as an update records it and the render pass replays it into the batcher. GL
// calls go to a table that only counts them, so the figure is our CPU side alone.
#include <benchmark/benchmark.h>

#include "bench/counting_gl.h"
#include "tests/game/game_harness.h"

namespace {

// A loaded game, shared by the benchmarks of this program (the game object is a singleton).
GameHarness& Game() {
    static GameHarness* game = [] {
        auto* g = new GameHarness();
        g->FinishLoading();
        return g;
    }();
    return *game;
}

// One update's recording: lines of text, then images, until the list is full.
void RecordFullList(c_MyApp* app) {
    app->p_CLS2D(0, 60, 180, 1);
    const String line("The worm digs a winding track of blocks across the sky");
    for (int row = 0; app->m_DrawLen < 2000 * kDrawEntryFloats; ++row)
        app->p_Text(8, static_cast<float>(8 + (row % 45) * 10), line, 0, 0, 0);
    for (int i = 0; app->m_DrawLen <= kDrawListLastStart; ++i)
        app->p_DrawImg(kImgGfx, static_cast<float>(i % 640), static_cast<float>(i % 480),
                       static_cast<float>(i % 36));
}

void BM_FullFrameRecordAndReplay(benchmark::State& state) {
    GameHarness& game = Game();
    gfx_gl = kCountingGl;
    g_drawCalls = 0;
    for (auto _ : state) {
        RecordFullList(game.app);
        game.host.RenderGame();
    }
    gfx_gl = gfx_realGl;
    state.counters["entries"] = static_cast<double>(game.app->m_DrawLen / kDrawEntryFloats);
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(g_drawCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullFrameRecordAndReplay)->Unit(benchmark::kMicrosecond);

void BM_FullFrameReplayOnly(benchmark::State& state) {
    GameHarness& game = Game();
    RecordFullList(game.app);
    gfx_gl = kCountingGl;
    for (auto _ : state) game.host.RenderGame();
    gfx_gl = gfx_realGl;
}
BENCHMARK(BM_FullFrameReplayOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
