// bench/gfx/batcher_bench.cpp: the CPU side of drawing: quads written into the device's batch through
// vx_graphics_DrawImage, with every GL call counted by a table that draws nothing. Reports quads per second
// (items_per_second); the draw-call counter shows each batch still reaches "OpenGL" once per 256 quads.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/counting_gl.h"
#include "framework/app.h"
#include "framework/graphics.h"
#include "gfx/gl_calls.h"

namespace {

constexpr int kAtlas = 256;
constexpr int kCell = 16;
constexpr int kCells = (kAtlas / kCell) * (kAtlas / kCell);

class BenchHost : public VxGlfwGame {
  public:
    int GetDeviceWidth() override { return 640; }
    int GetDeviceHeight() override { return 480; }
};

// A render pass over the counting table with a 256 x 256 atlas of 16 x 16 frames.
struct Scene {
    Scene() {
        gfx_gl = kCountingGl;
        glfwGraphicsSeq = 1;
        vx_graphics_Init();
        device = new gxtkGraphics();
        vx_graphics_SetGraphicsDevice(device);
        vx_app__devWidth = 640;
        vx_app__devHeight = 480;
        auto* pixels = static_cast<unsigned char*>(std::calloc(kAtlas * kAtlas, 4));
        gxtkSurface* surface = new gxtkSurface();
        surface->SetData(pixels, kAtlas, kAtlas, 4);
        atlas =
            (new c_Image())->p_Init2(surface, 0, 0, kCell, kCell, kCells, 0, nullptr, 0, 0, kAtlas, kAtlas);
        device->BeginRender();
        vx_graphics_BeginRender();
        g_drawCalls = 0;
    }
    ~Scene() {
        vx_graphics_EndRender();
        device->EndRender();
        gfx_gl = gfx_realGl;
    }

    BenchHost host;
    gxtkGraphics* device = nullptr;
    c_Image* atlas = nullptr;
};

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    state.counters["quads_per_draw"] =
        g_drawCalls ? static_cast<double>(state.iterations()) / static_cast<double>(g_drawCalls) : 0.0;
}

void BM_DrawImage(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        vx_graphics_DrawImage(scene.atlas, static_cast<float>(i & 511), static_cast<float>(i & 255), i & 255);
        ++i;
    }
    Report(state);
}
BENCHMARK(BM_DrawImage);

// The sprite scene's work per sprite: a colour, an alpha, then the image.
void BM_DrawImageTinted(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        vx_graphics_SetColor(static_cast<float>(i & 255), 128.0f, 200.0f);
        vx_graphics_SetAlpha(0.75f);
        vx_graphics_DrawImage(scene.atlas, static_cast<float>(i & 511), static_cast<float>(i & 255), i & 255);
        ++i;
    }
    Report(state);
}
BENCHMARK(BM_DrawImageTinted);

// Under a scaled matrix every vertex goes through it.
void BM_DrawImageTransformed(benchmark::State& state) {
    Scene scene;
    vx_graphics_Scale(2.0f, 2.0f);
    int i = 0;
    for (auto _ : state) {
        vx_graphics_DrawImage(scene.atlas, static_cast<float>(i & 255), static_cast<float>(i & 127), i & 255);
        ++i;
    }
    Report(state);
}
BENCHMARK(BM_DrawImageTransformed);

// Rotation and scale about the handle: a push, four transforms and a pop per image.
void BM_DrawImage2(benchmark::State& state) {
    Scene scene;
    int i = 0;
    for (auto _ : state) {
        vx_graphics_DrawImage2(scene.atlas, static_cast<float>(i & 511), static_cast<float>(i & 255),
                               static_cast<float>(i & 359), 1.5f, 1.5f, i & 255);
        ++i;
    }
    Report(state);
}
BENCHMARK(BM_DrawImage2);

}  // namespace
