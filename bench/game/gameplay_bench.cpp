// bench/game/gameplay_bench.cpp: the main-thread cost of playing: the update that starts a game (p_LoadGame
// with both tune requests) and one game frame at full load (a 50-block track, 101 objects, every particle
// record in use, the clouds and the score line: the display list's 2,499 entries), update plus render pass.
// Real game object on the harness; GL calls recorded (vertices copied), or only counted; OpenAL Soft's null
// backend. The first-of-run starts run first and once each, in order: after the loader and half a second
// on the title menu (the tunes decoded ahead meanwhile), right after the loader (waiting for the decode),
// and without any decoding ahead (both tunes decoded in the update). They mean nothing under
// --benchmark_repetitions, whose later repetitions find the tunes decoded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/counting_gl.h"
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

void StartGame(GameHarness& game) {
    game.app->m_GameMode = 1;
    game.app->m_GameState = kStateLoadGame;
    game.Update();
}

// The title menu's first half second at 60 frames a second, in real time: the tunes the loader's last
// step sent ahead decode meanwhile, as while a player looks at the menu.
void ShowTitleMenu(GameHarness& game) {
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
}

void CheckStarted(GameHarness& game, benchmark::State& state) {
    if (game.app->m_GameState != kStateGame) state.SkipWithError("no game started");
}

// The first start of the run, the loader finished and the menu shown: the tunes come decoded ahead.
void BM_GameStartUpdateFirstOfRun(benchmark::State& state) {
    GameHarness& game = Game();
    ShowTitleMenu(game);
    for (auto _ : state) StartGame(game);
    CheckStarted(game, state);
}
BENCHMARK(BM_GameStartUpdateFirstOfRun)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh run's first start in the update right after the loader's last step: it waits for the decoding.
void BM_GameStartUpdateFirstOfRunRightAfterLoading(benchmark::State& state) {
    GameHarness& game = Game();
    game.ForgetMusic();
    game.app->p_PrefetchGameTunes();  // what the loader's last step does
    for (auto _ : state) StartGame(game);
    CheckStarted(game, state);
}
BENCHMARK(BM_GameStartUpdateFirstOfRunRightAfterLoading)->Iterations(1)->Unit(benchmark::kMillisecond);

// A fresh run's first start with nothing decoded ahead: both tunes are decoded in the update.
void BM_GameStartUpdateFirstOfRunWithoutPrefetch(benchmark::State& state) {
    GameHarness& game = Game();
    game.ForgetMusic();
    for (auto _ : state) StartGame(game);
    CheckStarted(game, state);
}
BENCHMARK(BM_GameStartUpdateFirstOfRunWithoutPrefetch)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GameStartUpdate(benchmark::State& state) {
    GameHarness& game = Game();
    for (auto _ : state) StartGame(game);
    CheckStarted(game, state);
}
BENCHMARK(BM_GameStartUpdate)->Unit(benchmark::kMicrosecond);

// [SECTION] A game frame at full load

// The track records a game writes: the start positions 0..200.
constexpr int kGridRecordsWritten = 201;

float* Record(Array<float>& records, int index) {
    return &records[index * kRecordFloats];
}

// Everything a game update changes, put back before each measured frame so that every frame is the same.
struct World {
    std::vector<float> player, grid, objects, particles, stars;
    int score, shownScore;
    float camX, camY, camTargetX, camTargetY, keyVX, keyVY;

    static std::vector<float> Copy(const Array<float>& a, int n) {
        return std::vector<float>(&a[0], &a[0] + n);
    }
    static void Put(Array<float>& a, const std::vector<float>& v) { std::copy(v.begin(), v.end(), &a[0]); }

    explicit World(c_MyApp* app)
        : player(Copy(app->m_Player, kPlayerFloats)),
          grid(Copy(app->m_Grid, kGridRecordsWritten * kRecordFloats)),
          objects(Copy(app->m_Objects, kPoolFloats)),
          particles(Copy(app->m_Particles, kPoolFloats)),
          stars(Copy(app->m_Stars, kPoolFloats)),
          score(app->m_Score),
          shownScore(app->m_ShownScore),
          camX(app->m_CamX),
          camY(app->m_CamY),
          camTargetX(app->m_CamTargetX),
          camTargetY(app->m_CamTargetY),
          keyVX(app->m_KeyVX),
          keyVY(app->m_KeyVY) {}

    void Restore(c_MyApp* app) const {
        Put(app->m_Player, player);
        Put(app->m_Grid, grid);
        Put(app->m_Objects, objects);
        Put(app->m_Particles, particles);
        Put(app->m_Stars, stars);
        app->m_Score = score;
        app->m_ShownScore = shownScore;
        app->m_CamX = camX;
        app->m_CamY = camY;
        app->m_CamTargetX = camTargetX;
        app->m_CamTargetY = camTargetY;
        app->m_KeyVX = keyVX;
        app->m_KeyVY = keyVY;
    }
};

// Objects in a grid over the screen, clear of the player; odd records are enemies.
void FillObjects(c_MyApp* app) {
    const float px = app->m_Player[kPlayerX] - app->m_CamX;
    const float py = app->m_Player[kPlayerY] - app->m_CamY;
    int placed = 0;
    for (int cell = 0; placed < kObjectRecords; ++cell) {
        const float sx = 24.0f + 48.0f * static_cast<float>(cell % 13);
        const float sy = 24.0f + 40.0f * static_cast<float>(cell / 13);
        if (sx > px - 48.0f && sx < px + 48.0f && sy > py - 48.0f && sy < py + 48.0f) continue;
        float* object = Record(app->m_Objects, placed);
        object[kFieldKind] = static_cast<float>(placed % 2 == 0 ? kObjectGem : kObjectEnemy);
        object[kFieldX] = app->m_CamX + sx;
        object[kFieldY] = app->m_CamY + sy;
        object[kFieldSpeedX] = placed % 2 == 0 ? 0.0f : 2.0f;
        object[kFieldSpeedY] = 0.0f;
        ++placed;
    }
}

// Every particle record of the game's pool in use: sparks, and floating numbers whose digits are given.
void FillParticles(c_MyApp* app, const std::vector<int>& numberDigits) {
    for (int i = 0; i <= app->m_ParticleCount; ++i) {
        const bool number = i < static_cast<int>(numberDigits.size());
        int value = 1;
        for (int d = 1; number && d < numberDigits[static_cast<std::size_t>(i)]; ++d) value *= 10;
        float* p = Record(app->m_Particles, i);
        p[kFieldKind] = static_cast<float>(number ? kParticleNumber : 1 + i % 3);
        p[kFieldX] = app->m_CamX + static_cast<float>(20 + (i * 37) % 600);
        p[kFieldY] = app->m_CamY + static_cast<float>(20 + (i * 53) % 440);
        p[kFieldSpeedX] = number ? 0.0f : 1.0f;
        p[kFieldSpeedY] = number ? -0.25f : -1.0f;
        p[kParticleLife] = 1.2f;
        p[kParticleColour] = static_cast<float>(i % 10);
        p[kParticleFrame] = static_cast<float>(number ? value : i % 256);
    }
}

int EntriesOfOneFrame(GameHarness& game, const World& world) {
    world.Restore(game.app);
    game.Update();
    return game.app->m_DrawLen / kDrawEntryFloats;
}

// A running Easy game whose whole 50-block track is laid, the camera settled on the player, and just
// enough floating numbers among the particles for the frame to end on the display list's last entry.
const World& FullLoad() {
    static const World* world = [] {
        GameHarness& game = Game();
        c_MyApp* app = game.app;
        StartGame(game);
        while (app->m_Player[kWormSteps] < 52.0f) app->p_NextPos();
        app->m_Player[kWormStepTimer] = 1000.0f;  // the platform stays: the track goes no further
        game.Update(60);
        app->m_Player[kWormStepTimer] = 10.0f;
        FillObjects(app);
        FillParticles(app, {});
        int missing = kDrawListLastStart / kDrawEntryFloats + 1 - EntriesOfOneFrame(game, World(app));
        std::vector<int> digits;
        // Ten-digit numbers (nine entries more than a spark), the last one shorter to end on the last entry.
        for (; missing > 0; missing -= 9) digits.push_back(missing >= 9 ? 10 : missing + 1);
        FillParticles(app, digits);
        return new World(app);
    }();
    return *world;
}

void RunFullFrames(benchmark::State& state) {
    GameHarness& game = Game();
    const World& world = FullLoad();
    for (auto _ : state) {
        state.PauseTiming();
        world.Restore(game.app);
        state.ResumeTiming();
        game.Update();
        game.Render();
    }
    state.counters["entries"] = static_cast<double>(game.app->m_DrawLen / kDrawEntryFloats);
    if (game.app->m_Player[kPlayerDeath] != 0.0f || game.app->m_GameState != kStateGame) {
        state.SkipWithError("the frame is not a running game");
    }
}

void BM_FullGameFrameGlRecorded(benchmark::State& state) {
    RunFullFrames(state);
    state.counters["gl_calls_per_frame"] = static_cast<double>(Game().gl.calls.size());
}
BENCHMARK(BM_FullGameFrameGlRecorded)->Unit(benchmark::kMicrosecond);

void BM_FullGameFrameGlCounted(benchmark::State& state) {
    gfx_gl = kCountingGl;
    g_drawCalls = 0;
    RunFullFrames(state);
    gfx_gl = gfx_realGl;
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(g_drawCalls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FullGameFrameGlCounted)->Unit(benchmark::kMicrosecond);

}  // namespace
