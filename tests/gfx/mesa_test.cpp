// tests/gfx/mesa_test.cpp: the graphics device on a real OpenGL (Mesa under Xvfb): pixels read back after
// drawing, premultiplied images blended over a background, and images surviving a re-opened window.
// Windows come from the host's SetGlfwWindow, exactly as in the game.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/gxtk_graphics.h"
#include "host/vx_game.h"
#include "tests/gfx/image_files.h"

namespace {

constexpr int kW = 160;  // wider than the smallest window Windows gives a title bar
constexpr int kH = 120;

class MesaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no DISPLAY: real-GL tests need an X server (tools/test.sh starts Xvfb)";
        // GLFW stays up for the whole process, as in the game: the host's window outlives each test.
        ASSERT_TRUE(glfwInit());
        OpenWindow();
        device = new gxtkGraphics();
    }
    // The host closes the previous window, opens a new one with a new context and bumps glfwGraphicsSeq.
    void OpenWindow() {
        host.SetGlfwWindow(kW, kH, 8, 8, 8, 0, 0, 0, false);
        ASSERT_EQ(host.GetDeviceWidth(), kW);
    }
    // Begins a frame cleared to (r, g, b) with opaque white drawing.
    void Frame(float r, float g, float b) {
        device->BeginRender();
        device->SetColor(255, 255, 255);
        device->SetAlpha(1);
        device->Cls(r, g, b);
    }
    // The window's pixels as 0xRRGGBB, rows from the top.
    Array<int> Pixels() {
        Array<int> px(kW * kH);
        device->ReadPixels(px, 0, 0, kW, kH, 0, kW);
        for (int i = 0; i < px.Length(); ++i) px[i] &= 0xFFFFFF;
        return px;
    }

    // The window's size as the host reports it; a minimised window on Windows is 0 x 0.
    struct Host : VxGlfwGame {
        int GetDeviceWidth() override { return minimised ? 0 : VxGlfwGame::GetDeviceWidth(); }
        int GetDeviceHeight() override { return minimised ? 0 : VxGlfwGame::GetDeviceHeight(); }
        bool minimised = false;
    };
    Host host;
    gxtkGraphics* device = nullptr;
};

std::string Hex(int rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb));
    return text;
}

TEST_F(MesaTest, RedRectangleReadsBackRedAtExactlyItsPixels) {
    Frame(0, 0, 0);
    device->SetColor(255, 0, 0);
    device->DrawRect(10, 5, 20, 10);
    const Array<int> px = Pixels();
    struct Probe {
        int x, y;
        int rgb;
    };
    const Probe probes[] = {{10, 5, 0xFF0000}, {29, 14, 0xFF0000}, {20, 10, 0xFF0000}, {9, 5, 0},
                            {30, 5, 0},        {10, 4, 0},         {10, 15, 0},        {0, 0, 0}};
    for (const Probe& p : probes)
        EXPECT_EQ(Hex(px[p.y * kW + p.x]), Hex(p.rgb)) << "at " << p.x << "," << p.y;
}

// Channels may differ by one from the exact blend, as drivers round differently.
void ExpectNear(int rgb, int r, int g, int b, const char* where) {
    EXPECT_NEAR((rgb >> 16) & 0xFF, r, 1) << where << ": " << Hex(rgb);
    EXPECT_NEAR((rgb >> 8) & 0xFF, g, 1) << where << ": " << Hex(rgb);
    EXPECT_NEAR(rgb & 0xFF, b, 1) << where << ": " << Hex(rgb);
}

TEST_F(MesaTest, HalfTransparentImagePixelIsStoredPremultipliedAndBlendsOverTheBackground) {
    const std::string path = WritePng("half.png", 2, 1, 4, {255, 0, 0, 128, 0, 0, 255, 255});
    gxtkSurface* s = device->LoadSurface(String(path.c_str()));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::vector<int>(s->pixels, s->pixels + 4), (std::vector<int>{128, 0, 0, 128}));

    Frame(100, 100, 100);
    device->DrawSurface(s, 4, 6);
    const Array<int> px = Pixels();
    // 128 + 100 * (255 - 128) / 255 = 177.8 for red, 100 * 127 / 255 = 49.8 for green and blue.
    ExpectNear(px[6 * kW + 4], 178, 50, 50, "half-transparent red over grey");
    ExpectNear(px[6 * kW + 5], 0, 0, 255, "opaque blue");
    ExpectNear(px[6 * kW + 6], 100, 100, 100, "background beside the image");
}

// A minimised window's render must leave no GL error behind: the next texture upload reads the error flag
// to learn whether the driver refused a width that is not a power of two, and would then take 4 texels
// for a 3-pixel image.
TEST_F(MesaTest, MinimisedWindowsRenderLeavesNoErrorForTheNextTextureUpload) {
    host.minimised = true;
    device->BeginRender();
    device->EndRender();
    host.minimised = false;

    const std::string path = WritePng("three.png", 3, 1, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255});
    gxtkSurface* s = device->LoadSurface(String(path.c_str()));
    ASSERT_NE(s, nullptr);
    Frame(0, 0, 0);
    device->DrawSurface(s, 4, 6);
    device->EndRender();
    EXPECT_EQ(s->uScale, 1.0f / 3.0f) << "the texture is the image's own width";
    EXPECT_EQ(Hex(Pixels()[6 * kW + 6]), "0000FF");
}

// An image of side `n` in four quadrants: red, green (top), blue, yellow (bottom), 3 bytes a pixel.
std::vector<unsigned char> Quadrants(int n) {
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    std::vector<unsigned char> rgb;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const unsigned char* c = colours[(y < n / 2 ? 0 : 2) + (x < n / 2 ? 0 : 1)];
            rgb.insert(rgb.end(), c, c + 3);
        }
    }
    return rgb;
}

// A 2 x 2 file is larger than its pixels, so the surface keeps its pixel copy; a 32 x 32 one is a fraction
// of them, so the surface keeps the file instead and decodes it again for the new window.
TEST_F(MesaTest, ImageDrawsAgainAfterTheWindowIsReopenedWithoutItsFile) {
    struct Case {
        int side;
        bool keepsFile;
    };
    const Case cases[] = {{2, false}, {32, true}};
    for (const Case& c : cases) {
        const std::string path = WritePng("reopen.png", c.side, c.side, 3, Quadrants(c.side));
        gxtkSurface* s = device->LoadSurface(String(path.c_str()));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(std::remove(path.c_str()), 0);
        EXPECT_EQ(s->pixels == nullptr, c.keepsFile) << "side " << c.side;

        OpenWindow();
        Frame(0, 0, 0);
        device->DrawSurface(s, 8, 8);
        const Array<int> px = Pixels();
        EXPECT_EQ(s->uploadSeq, glfwGraphicsSeq);
        const int want[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
        const int half = c.side / 2;
        for (int i = 0; i < 4; ++i) {
            const int x = 8 + (i % 2) * half;
            const int y = 8 + (i / 2) * half;
            EXPECT_EQ(Hex(px[y * kW + x]), Hex(want[i])) << "side " << c.side << ", quadrant " << i;
        }
    }
}

}  // namespace
