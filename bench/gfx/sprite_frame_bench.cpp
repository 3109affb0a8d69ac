// bench/gfx/sprite_frame_bench.cpp: whole frames of our graphics stack on the real OpenGL (Mesa under
// Xvfb): 600 frames at 640 x 480 of N alpha-blended, colour-tinted 16 x 16 sprites from one 256 x 256
// atlas, vsync off. The scene is the same as the peer programs' so the RESULT lines compare directly.
// Usage: gfx_sprite_frame_bench [N=2500] [default-heap]   ("default-heap" skips the host's heap tuning)
#include <GLFW/glfw3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "framework/app.h"
#include "framework/graphics.h"
#include "host/platform.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 600;
constexpr int kSprite = 16;
constexpr int kAtlas = 256;

// The shared scene: a xorshift generator seeded 12345, sprites and atlas made from it in this order.
std::uint32_t g_rng = 12345u;
// Xorshift with shifts 13, 17 and 5; each call advances the shared state, so one extra or
// reordered call before the scene is built shifts every sprite drawn after it.
std::uint32_t Next() {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 17;
    g_rng ^= g_rng << 5;
    return g_rng;
}
// The low 24 bits divided by 2^24 give a fraction from 0 up to just under 1, scaled into a to b;
// for example, 8388608 yields the midpoint of a and b.
float Uniform(float a, float b) {
    return a + (b - a) * static_cast<float>(Next() & 0xFFFFFF) / 16777216.0f;
}

struct Sprite {
    float x, y, vx, vy;
    std::uint8_t r, g, b, a;
    int cell;
};

// Each sprite draws from the generator in field order: position, velocity, colour, alpha, then
// cell, so reordering fields changes the scene.
std::vector<Sprite> MakeSprites(int n) {
    std::vector<Sprite> sprites(n);
    for (Sprite& s : sprites) {
        s.x = Uniform(0, kWidth - kSprite);
        s.y = Uniform(0, kHeight - kSprite);
        s.vx = Uniform(-1, 1);
        s.vy = Uniform(-1, 1);
        s.r = static_cast<std::uint8_t>(Uniform(64, 255));
        s.g = static_cast<std::uint8_t>(Uniform(64, 255));
        s.b = static_cast<std::uint8_t>(Uniform(64, 255));
        s.a = static_cast<std::uint8_t>(Uniform(128, 255));
        // Masking with 255 picks one of the atlas's 256 cells.
        s.cell = static_cast<int>(Next() & 255);
    }
    return sprites;
}

// Positions are not clamped, so a sprite can end a frame up to one step past an edge; the flipped
// velocity brings it back on the next frame.
void MoveSprites(std::vector<Sprite>& sprites) {
    for (Sprite& s : sprites) {
        s.x += s.vx;
        s.y += s.vy;
        if (s.x < 0 || s.x > kWidth - kSprite) s.vx = -s.vx;
        if (s.y < 0 || s.y > kHeight - kSprite) s.vy = -s.vy;
    }
}

// 16 x 16 cells, each a soft-edged disc of radius 4 to 8, RGBA, rows from the top.
unsigned char* MakeAtlasPixels() {
    // 256 × 256 × 4 = 262144 bytes, filled row by row from the top.
    auto* px = static_cast<unsigned char*>(std::malloc(kAtlas * kAtlas * 4));
    for (int y = 0; y < kAtlas; ++y)
        for (int x = 0; x < kAtlas; ++x) {
            const int cx = x / kSprite, cy = y / kSprite, lx = x % kSprite, ly = y % kSprite;
            // Centring on 7.5 makes each disc symmetric within its 16-pixel cell.
            const float dx = static_cast<float>(lx) - 7.5f, dy = static_cast<float>(ly) - 7.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Cell index modulo 5 gives radii 4 to 8; cell (3, 1) is index 19, and 19 % 5 = 4
            // gives radius 8.
            const float radius = static_cast<float>(4 + (cy * 16 + cx) % 5);
            unsigned char* p = px + (y * kAtlas + x) * 4;
            // Integer division ramps red from 128 at lx = 0 to 255 at lx = 15; green does the same
            // down the cell.
            p[0] = static_cast<unsigned char>(128 + 127 * lx / 15);
            p[1] = static_cast<unsigned char>(128 + 127 * ly / 15);
            p[2] = static_cast<unsigned char>(cx * 16);
            // Solid inside the radius, a one-pixel ring at half alpha, and transparent beyond it.
            p[3] = d < radius ? 255 : (d < radius + 1 ? 128 : 0);
        }
    return px;
}

c_Image* MakeAtlas() {
    gxtkSurface* surface = new gxtkSurface();
    surface->SetData(MakeAtlasPixels(), kAtlas, kAtlas, 4);
    surface->Bind();
    // 16 × 16 = 256 cells, matching the range of Sprite::cell.
    const int cells = (kAtlas / kSprite) * (kAtlas / kSprite);
    return (new c_Image())->p_Init2(surface, 0, 0, kSprite, kSprite, cells, 0, nullptr, 0, 0, kAtlas, kAtlas);
}

// Uses the same bracket order as c_GameDelegate::RenderGame, so the loop times the framework's own
// per-frame path.
void RenderFrame(gxtkGraphics* device, c_Image* atlas, const std::vector<Sprite>& sprites) {
    device->BeginRender();
    vx_graphics_BeginRender();
    device->Cls(20, 20, 40);
    for (const Sprite& s : sprites) {
        vx_graphics_SetColor(s.r, s.g, s.b);
        // The byte becomes a fraction; 128 gives about 0.502.
        vx_graphics_SetAlpha(static_cast<float>(s.a) / 255.0f);
        vx_graphics_DrawImage(atlas, s.x, s.y, s.cell);
    }
    vx_graphics_EndRender();
    device->EndRender();
}

}  // namespace

int main(int argc, char** argv) {
    // A non-numeric argument gives 0 sprites through atoi.
    const int n = argc > 1 ? std::atoi(argv[1]) : 2500;
    // Only the exact word "default-heap" skips tuning, which otherwise happens before GLFW and the
    // scene allocate.
    const bool tunedHeap = !(argc > 2 && std::strcmp(argv[2], "default-heap") == 0);
    if (tunedHeap) platform::TuneHeap();
    if (!glfwInit()) {
        std::fputs("glfwInit failed\n", stderr);
        return 1;
    }
    VxGlfwGame host;
    host.SetGlfwWindow(kWidth, kHeight, 8, 8, 8, 0, 0, 0, false);
    // With vsync off, fps measures the work rather than the display refresh.
    glfwSwapInterval(0);

    vx_graphics_Init();
    gxtkGraphics* device = new gxtkGraphics();
    vx_graphics_SetGraphicsDevice(device);
    // No delegate runs here to call vx_app_ValidateDeviceWindow, so the size is copied once by
    // hand.
    vx_app__devWidth = host.GetDeviceWidth();
    vx_app__devHeight = host.GetDeviceHeight();
    std::vector<Sprite> sprites = MakeSprites(n);
    c_Image* atlas = MakeAtlas();

    // Timing covers only the 600-frame loop; setup is excluded.
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    for (int frame = 0; frame < kFrames; ++frame) {
        glfwPollEvents();
        MoveSprites(sprites);
        RenderFrame(device, atlas, sprites);
        glfwSwapBuffers(glfwGetCurrentContext());
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    // fps is 600 divided by wall time, so 2.0 s gives 300.0; an untuned run gets the
    // "_default_heap" suffix on its name.
    std::printf("RESULT fw=zarrowind%s N=%d frames=%d loop_wall_s=%.3f fps=%.1f loop_cpu_s=%.3f\n",
                tunedHeap ? "" : "_default_heap", n, kFrames, wall, kFrames / wall, cpu);
    return 0;
}
