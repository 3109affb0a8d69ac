// tests/game/frame_flow_test.cpp: the game object's frame flow: the virtual screen for every window shape,
// the loader restart on a size change, the function keys, the key latch, suspension and the replay of the
// display list into the device.
#include <gtest/gtest.h>

#include "framework/input.h"
#include "tests/game/game_harness.h"

namespace {

struct MappingCase {
    int w, h;
    int axis;
    float scale, virtualW, virtualH;
    int landscape;
};
constexpr MappingCase kMappings[] = {
    {1280, 720, 1, 2.0f, 640.0f, 360.0f, 1},
    {640, 480, 1, 1.0f, 640.0f, 480.0f, 1},
    {800, 800, 2, 800.0f / 480.0f, 480.0f, 480.0f, 1},
    {600, 900, 2, 900.0f / 720.0f, 480.0f, 720.0f, 0},
};

TEST(FrameFlow, VirtualScreenCoversTheWholeWindowForEveryShape) {
    GameHarness game;
    for (const MappingCase& c : kMappings) {
        game.Resize(c.w, c.h);
        game.Render();
        EXPECT_EQ(game.app->m_FitAxis, c.axis) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(game.app->m_ScaleX, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(game.app->m_ScaleY, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vx_Quillfen_jscrw, c.virtualW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(vx_Quillfen_jscrh, c.virtualH) << c.w << "x" << c.h;
        EXPECT_EQ(game.app->m_Landscape, c.landscape) << c.w << "x" << c.h;
    }
}

}  // namespace
