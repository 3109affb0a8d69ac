// tests/gfx/batcher_test.cpp: what the render batcher hands to OpenGL: how primitives group into draw
// calls, when a batch is flushed or dropped, and the vertices (positions, colour bytes) each call reads.
// GL is the recording table; the window is a test host's 640 x 480.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/gl_calls.h"
#include "gfx/gxtk_graphics.h"
#include "tests/gfx/gl_recorder.h"

namespace {

// The test host's window size. The scissor cases compare against these values.
constexpr int kW = 640;
constexpr int kH = 480;

class BatcherTest : public ::testing::Test {
  protected:
    // Each test starts mid-frame with opaque white, so colour bytes default to 255.
    void SetUp() override {
        // glfwGraphicsSeq is set to 1 for each test and back to 0 in TearDown.
        glfwGraphicsSeq = 1;
        device = new gxtkGraphics();
        device->BeginRender();
        device->SetColor(255, 255, 255);
        device->SetAlpha(1);
        // Clearing the record keeps the frame-setup calls out of each test's call list.
        gl.Clear();
    }
    void TearDown() override { glfwGraphicsSeq = 0; }

    // A 32 x 16 RGBA surface with a texture (number 1) already made.
    gxtkSurface* MakeSurface() {
        gxtkSurface* s = device->CreateSurface(32, 16);
        // Clearing again drops the calls made while creating the texture.
        gl.Clear();
        return s;
    }
    // Values count up from value. For example, Floats(6) gives points (1,2), (3,4) and (5,6).
    static Array<float> Floats(int n, float value = 1.0f) {
        Array<float> a(n);
        for (int i = 0; i < n; ++i) a[i] = value + static_cast<float>(i);
        return a;
    }
    // The draw calls as (name, mode, count) triples, for compact comparisons.
    std::vector<std::vector<double>> DrawSummary() const {
        // Indexed draws become {2, mode, count} and array draws {1, mode, first, count}, matching
        // Elements and Arrays below.
        std::vector<std::vector<double>> out;
        for (const GlCall& c : gl.Draws())
            out.push_back(c.name == "DrawElements" ? std::vector<double>{2, c.args[0], c.args[1]}
                                                   : std::vector<double>{1, c.args[0], c.args[1], c.args[2]});
        return out;
    }

    TestHost host{kW, kH};
    GlRecorder gl;
    gxtkGraphics* device = nullptr;
};

// Elements draw: {2, mode, index count}; array draw: {1, mode, first, count}.
std::vector<double> Elements(int indices) {
    return {2, gl::kTriangles, double(indices)};
}
std::vector<double> Arrays(unsigned mode, int first, int count) {
    return {1, double(mode), double(first), double(count)};
}

TEST_F(BatcherTest, RectanglesFillOneIndexedDrawOf256QuadsThenStartANewBatch) {
    struct Case {
        int rects;
        std::vector<std::vector<double>> draws;
    };
    // Each rectangle takes 6 indices, so 256 fill one draw of 1536. The 257th starts a second
    // batch.
    const Case cases[] = {
        {1, {Elements(6)}},
        {256, {Elements(1536)}},
        {257, {Elements(1536), Elements(6)}},
        {512, {Elements(1536), Elements(1536)}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        for (int i = 0; i < c.rects; ++i) device->DrawRect(float(i % 100), 2, 3, 4);
        // EndRender flushes whatever batch is still pending.
        device->EndRender();
        EXPECT_EQ(DrawSummary(), c.draws) << c.rects << " rectangles";
        // Every indexed draw reads 16-bit indices.
        for (const GlCall& d : gl.Draws()) EXPECT_EQ(d.args[2], gl::kUnsignedShort);
    }
}

TEST_F(BatcherTest, QuadIndicesDrawEachQuadAsTwoTrianglesAlongItsOutline) {
    // Quad 0 uses vertices 0–3 as triangles 0,1,2 and 0,2,3. Quad 1 repeats the pattern four
    // vertices on.
    const std::uint16_t first[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(0, std::memcmp(device->quadIndexTable, first, sizeof first));
    // The last index is 4 × 256 − 1 = 1023, enough for one full batch of 256 quads.
    EXPECT_EQ(device->quadIndexTable[kQuadIndices - 1], 1023);
}

TEST_F(BatcherTest, PolygonsOfOneToFourVerticesJoinPointsLinesTrianglesAndQuads) {
    struct Case {
        int points;
        void (*lead)(gxtkGraphics*);
        std::vector<std::vector<double>> draws;
    };
    const Case cases[] = {
        {1, [](gxtkGraphics* d) { d->DrawPoint(1, 1); }, {Arrays(gl::kPoints, 0, 2)}},
        {2, [](gxtkGraphics* d) { d->DrawLine(1, 1, 5, 5); }, {Arrays(gl::kLines, 0, 4)}},
        {3, [](gxtkGraphics* d) { d->DrawPoly(Floats(6)); }, {Arrays(gl::kTriangles, 0, 6)}},
        {4, [](gxtkGraphics* d) { d->DrawRect(1, 1, 5, 5); }, {Elements(12)}},
        {5,
         [](gxtkGraphics* d) { d->DrawPoly(Floats(10)); },
         {Arrays(gl::kTriangleFan, 0, 5), Arrays(gl::kTriangleFan, 5, 5)}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        c.lead(device);
        device->DrawPoly(Floats(c.points * 2));
        device->EndRender();
        EXPECT_EQ(DrawSummary(), c.draws) << c.points << " points";
    }
}

TEST_F(BatcherTest, PolygonWithNoOrTooManyPointsDrawsNothingAndKeepsThePendingBatch) {
    gxtkSurface* surface = MakeSurface();
    device->DrawRect(1, 2, 3, 4);
    // None of these polygons has a usable number of points: empty, one coordinate, or more than
    // the 1024-point maximum.
    device->DrawPoly(Array<float>());
    device->DrawPoly(Floats(1));
    device->DrawPoly(Floats(2050));
    device->DrawPoly2(Floats(3), surface, 0, 0);
    device->DrawPoly2(Floats(4100), surface, 0, 0);
    // Rejected polygons neither draw nor flush the pending rectangle.
    EXPECT_TRUE(gl.Draws().empty());
    device->DrawRect(5, 6, 7, 8);
    device->EndRender();
    ASSERT_EQ(DrawSummary(), std::vector<std::vector<double>>{Elements(12)});
    EXPECT_EQ(gl.Draws()[0].vertices[0].x, 1);
    // Vertex 0 comes from the first rectangle and vertex 4 from the second, so both share one
    // draw.
    EXPECT_EQ(gl.Draws()[0].vertices[4].x, 5);
}

TEST_F(BatcherTest, LargestPolygonFillsOneBatch) {
    // 2048 coordinates are 1024 points: one full fan.
    device->DrawPoly(Floats(2048));
    device->EndRender();
    EXPECT_EQ(DrawSummary(), std::vector<std::vector<double>>{Arrays(gl::kTriangleFan, 0, 1024)});
}

TEST_F(BatcherTest, OvalSegmentsFollowTheRadiiWithinTwelveAnd1024) {
    struct Case {
        float w, h;
        float scale;
        int segments;
    };
    // The count grows with the radii, is at least 12, is capped at 1024, doubles with a scale of
    // 2, and is the same for negative sizes as for positive.
    const Case cases[] = {
        {0, 0, 1, 12},       {20, 2, 1, 12},    {100, 60, 1, 80},   {58, 0, 1, 28},
        {4000, 10, 1, 1024}, {100, 60, 2, 160}, {-100, -60, 1, 80},
    };
    for (const Case& c : cases) {
        gl.Clear();
        // The matrix scale is applied before the segment count is chosen.
        device->SetMatrix(c.scale, 0, 0, c.scale, 0, 0);
        device->DrawOval(10, 20, c.w, c.h);
        device->EndRender();
        ASSERT_EQ(gl.Draws().size(), 1u) << c.w << " x " << c.h;
        EXPECT_EQ(gl.Draws()[0].args, (std::vector<double>{gl::kTriangleFan, 0, double(c.segments)}))
            << c.w << " x " << c.h << " at scale " << c.scale;
    }
}

TEST_F(BatcherTest, OvalPointsLieOnTheEllipseStartingAtTheRightAndTurningUp) {
    // A zero-size oval still draws, with every point on its corner.
    device->DrawOval(0, 0, 0, 0);
    device->DrawOval(10, 20, 100, 60);
    device->EndRender();
    const std::vector<GlCall> draws = gl.Draws();
    ASSERT_EQ(draws.size(), 2u);
    for (const BatchVertex& v : draws[0].vertices)
        EXPECT_EQ(std::vector<float>({v.x, v.y}), std::vector<float>({0, 0}));
    const std::vector<BatchVertex>& oval = draws[1].vertices;
    ASSERT_EQ(oval.size(), 80u);
    // The oval (10, 20, 100, 60) has centre (60, 50) and radii 50 and 30.
    EXPECT_NEAR(oval[0].x, 110, 1e-3);  // centre (60, 50) + (50, 0)
    EXPECT_NEAR(oval[0].y, 50, 1e-3);
    // Point 20 is a quarter of 80 points round.
    EXPECT_NEAR(oval[20].x, 60, 1e-3);  // a quarter turn: the top of the oval, y upwards on screen
    EXPECT_NEAR(oval[20].y, 20, 1e-3);
}

TEST_F(BatcherTest, ImageRectangleImageMakesThreeBatchesWithTheirTextures) {
    gxtkSurface* surface = MakeSurface();
    device->DrawSurface(surface, 0, 0);
    device->DrawRect(0, 0, 4, 4);
    device->DrawSurface2(surface, 0, 0, 8, 0, 8, 8);
    device->EndRender();
    const std::vector<GlCall> draws = gl.Draws();
    ASSERT_EQ(draws.size(), 3u);
    // Switching texturing on or off ends a batch, giving textured, untextured, textured.
    const bool textured[3] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].texturing, textured[i]) << "batch " << i;
        if (textured[i]) {
            EXPECT_EQ(draws[i].boundTexture, surface->texture) << "batch " << i;
        }
    }
    EXPECT_FALSE(gl.texturing) << "texturing is switched off again after a textured batch";
}

TEST_F(BatcherTest, SurfaceQuadsCarryTextureCoordinatesOfTheirSourceRectangle) {
    gxtkSurface* surface = MakeSurface();  // 32 x 16 texels
    device->SetMatrix(2, 0, 0, 2, 0, 0);   // positions scale, texture coordinates do not
    // Source (8,4) to (24,12) over a 32 × 16 surface gives u 0.25–0.75 and v 0.25–0.75. Positions
    // 1 and 1+16 (x) and 1+8 (y) double to 2, 34 and 18.
    device->DrawSurface2(surface, 1, 1, 8, 4, 16, 8);
    device->EndRender();
    const std::vector<BatchVertex> v = gl.Draws().at(0).vertices;
    ASSERT_EQ(v.size(), 4u);
    const float want[4][4] = {
        {2, 2, 0.25f, 0.25f}, {34, 2, 0.75f, 0.25f}, {34, 18, 0.75f, 0.75f}, {2, 18, 0.25f, 0.75f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::vector<float>({v[i].x, v[i].y, v[i].u, v[i].v}),
                  std::vector<float>(want[i], want[i] + 4))
            << "corner " << i;
}

TEST_F(BatcherTest, MatrixMovesPositionsAndPointsAndLinesLandOnPixelCentres) {
    // Under this matrix, x becomes 2x + 10 and y becomes 3y + 20. The rectangle's corners (1,1)
    // and (2,2) map to (12,23) and (14,26).
    device->SetMatrix(2, 0, 0, 3, 10, 20);
    device->DrawRect(1, 1, 1, 1);
    // The point lands at (12,23) and is then offset by half a pixel after the transform.
    device->DrawPoint(1, 1);
    device->SetMatrix(1, 0, 0, 1, 0, 0);
    device->DrawLine(0, 0, 4, 0);
    device->EndRender();
    const std::vector<GlCall> d = gl.Draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(
        std::vector<float>({d[0].vertices[0].x, d[0].vertices[0].y, d[0].vertices[2].x, d[0].vertices[2].y}),
        std::vector<float>({12, 23, 14, 26}));
    EXPECT_EQ(std::vector<float>({d[1].vertices[0].x, d[1].vertices[0].y}),
              std::vector<float>({12.5f, 23.5f}));
    EXPECT_EQ(std::vector<float>({d[2].vertices[0].x, d[2].vertices[1].x, d[2].vertices[1].y}),
              std::vector<float>({0.5f, 4.5f, 0.5f}));
}

TEST_F(BatcherTest, ColourIsPremultipliedIntoEachVertexAsBytesRGBA) {
    struct Case {
        float r, g, b, a;
        unsigned char bytes[4];
    };
    // Colour is multiplied by alpha, then scaled and clamped to bytes. For example, 255 × 0.5 =
    // 127.5 gives 127, and alpha 0.5 gives 127.
    const Case cases[] = {
        {255, 128, 0, 0.5f, {127, 64, 0, 127}},
        {255, 255, 255, 1, {255, 255, 255, 255}},
        {10, 20, 30, 0, {0, 0, 0, 0}},
        {300, -5, 255, 1, {255, 0, 255, 255}},  // out of range stops at the ends
    };
    for (const Case& c : cases) {
        gl.Clear();
        device->SetColor(c.r, c.g, c.b);
        device->SetAlpha(c.a);
        device->DrawRect(0, 0, 1, 1);
        device->EndRender();
        unsigned char bytes[4];
        // Vertex 3's colour, read as four bytes in memory order.
        std::memcpy(bytes, &gl.Draws().at(0).vertices[3].color, 4);
        EXPECT_EQ(std::vector<int>(bytes, bytes + 4), std::vector<int>(c.bytes, c.bytes + 4))
            << c.r << "," << c.g << "," << c.b << " at " << c.a;
    }
}

TEST_F(BatcherTest, ColourAndMatrixChangesNeverFlushButBlendChangesDo) {
    // Mode 0 is already in force from frame setup, so this flushes nothing.
    device->SetBlend(0);
    device->DrawRect(0, 0, 1, 1);
    device->SetColor(1, 2, 3);
    device->SetBlend(0);
    device->SetAlpha(0.25f);
    device->SetMatrix(2, 0, 0, 2, 5, 5);
    device->DrawRect(0, 0, 1, 1);
    // Both rectangles are still pending despite the colour, alpha and matrix changes.
    EXPECT_TRUE(gl.Draws().empty());
    device->SetBlend(1);
    device->DrawRect(0, 0, 1, 1);
    device->SetBlend(1);
    device->DrawRect(0, 0, 1, 1);
    device->SetBlend(0);
    device->EndRender();
    EXPECT_EQ(gl.Names(),
              (std::vector<std::string>{"DrawElements", "BlendFunc", "DrawElements", "BlendFunc"}));
    const std::vector<GlCall> blends = gl.Named("BlendFunc");
    EXPECT_EQ(blends[0].args, (std::vector<double>{gl::kOne, gl::kOne}));
    // Returning to mode 0 restores the frame's default blend.
    EXPECT_EQ(blends[1].args, (std::vector<double>{gl::kOne, gl::kOneMinusSrcAlpha}));
    EXPECT_EQ(gl.Draws()[0].args[1], 12);
    EXPECT_EQ(gl.Draws()[1].args[1], 12) << "setting the mode in force again does not flush";
}

TEST_F(BatcherTest, ScissorTurnsOffForTheWholeWindowAndFlipsTheOriginOtherwise) {
    struct Case {
        int x, y, w, h;
        std::vector<std::string> names;
        std::vector<double> rect;
    };
    const Case cases[] = {
        {0, 0, kW, kH, {"DrawElements", "Disable"}, {}},
        {0, 0, kW, kH - 1, {"DrawElements", "Enable", "Scissor"}, {0, 1, kW, kH - 1}},
        {10, 20, 30, 40, {"DrawElements", "Enable", "Scissor"}, {10, kH - 60, 30, 40}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        device->DrawRect(0, 0, 1, 1);
        device->SetScissor(c.x, c.y, c.w, c.h);
        // The pending rectangle is drawn before the scissor state changes.
        EXPECT_EQ(gl.Names(), c.names) << c.x << "," << c.y << "," << c.w << "," << c.h;
        EXPECT_EQ(gl.calls[1].args, std::vector<double>{gl::kScissorTest});
        if (!c.rect.empty()) {
            EXPECT_EQ(gl.Named("Scissor").at(0).args, c.rect);
        }
    }
}

TEST_F(BatcherTest, ClsDropsThePendingBatchAndLaterDrawingStillWorks) {
    device->DrawRect(0, 0, 1, 1);
    // Clearing discards the pending rectangle. 51 / 255 = 0.2 in the clear colour.
    device->Cls(255, 0, 51);
    device->DrawRect(7, 0, 1, 1);
    device->EndRender();
    EXPECT_EQ(gl.Names(), (std::vector<std::string>{"ClearColor", "Clear", "DrawElements"}));
    EXPECT_EQ(gl.calls[0].args, (std::vector<double>{1, 0, 0.2f, 1}));
    EXPECT_EQ(gl.Draws()[0].args[1], 6);
    // Only the rectangle drawn after the clear appears.
    EXPECT_EQ(gl.Draws()[0].vertices[0].x, 7);
}

TEST_F(BatcherTest, FrameSetupUsesTheHostWindowAndTheDeviceVertexArrays) {
    TestHost wide(800, 600);
    device->DrawRect(0, 0, 1, 1);
    // This rectangle is left pending; the new frame must drop it.
    gl.Clear();
    // After the 800 × 600 host is made, BeginRender sizes the viewport and projection to it rather
    // than to 640 × 480.
    EXPECT_EQ(device->BeginRender(), 1);
    device->EndRender();
    EXPECT_TRUE(gl.Draws().empty()) << "a new frame starts with an empty batch";
    EXPECT_EQ(device->Width(), 800);
    EXPECT_EQ(gl.Named("Viewport").at(0).args, (std::vector<double>{0, 0, 800, 600}));
    // Top 0 and bottom 600: y grows downward.
    EXPECT_EQ(gl.Named("Ortho").at(0).args, (std::vector<double>{0, 800, 600, 0, -1, 1}));
    // Colour is four unsigned bytes in vertices 20 bytes apart.
    EXPECT_EQ(gl.Named("ColorPointer").at(0).args, (std::vector<double>{4, gl::kUnsignedByte, 20}));
    EXPECT_EQ(gl.vertexBase, reinterpret_cast<const unsigned char*>(device->vertexBuffer));
    EXPECT_EQ(gl.Named("BlendFunc").at(0).args, (std::vector<double>{gl::kOne, gl::kOneMinusSrcAlpha}));
}

}  // namespace
