// tests/framework/graphics_test.cpp: the drawing module over a real device and the recording GL table:
// frame layouts and flags of images loaded from test-written files, handles, rotation and scale about the
// handle, matrix order, the matrix stack, the lazy hand-over of the matrix, the reset at the start of a
// pass, the default font, and the misuse that ends the program with a runtime error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/graphics.h"
#include "tests/exit_status.h"
#include "tests/gfx/gl_recorder.h"
#include "tests/gfx/image_files.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
const String kDataPrefix("korvex://data/");

// A 640 x 480 window whose data folder is the tests' own file folder.
class FrameworkHost : public VxGlfwGame {
  public:
    int GetDeviceWidth() override { return kW; }
    int GetDeviceHeight() override { return kH; }
    String PathToFilePath(String path) override {
        if (path.Find(kDataPrefix) != 0) return path;
        return String(TestPath(path.Slice(kDataPrefix.Length()).ToUtf8()).c_str());
    }
};

struct Box {
    float left, top, right, bottom;
    bool operator==(const Box& o) const {
        const float e = 1e-3f;
        return std::abs(left - o.left) < e && std::abs(top - o.top) < e && std::abs(right - o.right) < e &&
               std::abs(bottom - o.bottom) < e;
    }
};
std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.left << ".." << b.right << " x " << b.top << ".." << b.bottom;
}

class DrawingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        glfwGraphicsSeq = 1;
        vx_graphics_Init();
        device = new gxtkGraphics();
        vx_graphics_SetGraphicsDevice(device);
        vx_app__devWidth = kW;
        vx_app__devHeight = kH;
        device->BeginRender();
        vx_graphics_BeginRender();
        gl.Clear();
    }
    void TearDown() override { glfwGraphicsSeq = 0; }

    // An image file of w x h grey pixels, loaded with LoadImage (frames > 0) or LoadImage2 (fw, fh given).
    static c_Image* Load(int w, int h, int frames, int flags, int fw = 0, int fh = 0) {
        static int serial = 0;
        const std::string path = WritePng("img" + std::to_string(++serial) + ".png", w, h, 1,
                                          std::vector<unsigned char>(static_cast<std::size_t>(w) * h, 77));
        return fw ? vx_graphics_LoadImage2(String(path.c_str()), fw, fh, frames, flags)
                  : vx_graphics_LoadImage(String(path.c_str()), frames, flags);
    }
    static std::vector<std::pair<int, int>> Frames(c_Image* image) {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < image->m_Frames.Length(); ++i)
            out.emplace_back(image->m_Frames[i]->m_X, image->m_Frames[i]->m_Y);
        return out;
    }
    // The bounds of everything drawn since the last clear, after flushing.
    Box DrawnBox() {
        device->Flush();
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const GlCall& d : gl.Draws())
            for (const BatchVertex& v : d.vertices) {
                b.left = std::min(b.left, v.x);
                b.top = std::min(b.top, v.y);
                b.right = std::max(b.right, v.x);
                b.bottom = std::max(b.bottom, v.y);
            }
        return b;
    }
    static std::vector<float> Matrix() {
        const float* m = vx_graphics_context->m_Matrix;
        return std::vector<float>(m, m + 6);
    }

    FrameworkHost host;
    GlRecorder gl;
    gxtkGraphics* device = nullptr;
};

std::vector<std::pair<int, int>> Row(int first, int step, int count, int y) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) out.emplace_back(first + i * step, y);
    return out;
}

TEST_F(DrawingTest, FramesAreLaidOutAcrossTheSurfaceAndTrimmedByTheFlags) {
    struct Case {
        const char* name;
        int w, h, frames, flags, fw, fh;
        std::vector<std::pair<int, int>> at;
        int width, height, keptFlags;
    };
    const Case cases[] = {
        {"8 frames", 256, 32, 8, 0, 0, 0, Row(0, 32, 8, 0), 32, 32, 0},
        {"8 frames, pad x", 256, 32, 8, c_Image::FramePadX, 0, 0, Row(1, 32, 8, 0), 30, 32,
         c_Image::FramePadX},
        {"8 frames, pad y", 256, 32, 8, c_Image::FramePadY, 0, 0, Row(0, 32, 8, 1), 32, 30,
         c_Image::FramePadY},
        {"rows of 32 x 32",
         100,
         64,
         6,
         0,
         32,
         32,
         {{0, 0}, {32, 0}, {64, 0}, {0, 32}, {32, 32}, {64, 32}},
         32,
         32,
         0},
        {"one frame", 64, 32, 1, 0, 0, 0, {{0, 0}}, 64, 32, c_Image::WholeSurface},
        {"one frame, pad x", 64, 32, 1, c_Image::FramePadX, 0, 0, {{1, 0}}, 62, 32, c_Image::FramePadX},
        {"one frame cut by LoadImage2", 64, 32, 1, 0, 64, 32, {{0, 0}}, 64, 32, c_Image::WholeSurface},
        {"other bits kept", 64, 32, 2, 8 | c_Image::WholeSurface, 0, 0, {{0, 0}, {32, 0}}, 32, 32, 8},
    };
    for (const Case& c : cases) {
        c_Image* image = Load(c.w, c.h, c.frames, c.flags, c.fw, c.fh);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(Frames(image), c.at) << c.name;
        EXPECT_EQ(std::make_pair(image->m_Width, image->m_Height), std::make_pair(c.width, c.height))
            << c.name;
        EXPECT_EQ(image->m_Flags, c.keptFlags) << c.name;
    }
}

TEST_F(DrawingTest, MissingImageFileGivesNull) {
    EXPECT_EQ(vx_graphics_LoadImage(String(TestPath("none.png").c_str()), 1, 0), nullptr);
    EXPECT_EQ(vx_graphics_LoadImage2(String(TestPath("none.png").c_str()), 8, 8, 1, 0), nullptr);
}

TEST_F(DrawingTest, CentredHandlePlacesTheFrameCentreOnThePosition) {
    c_Image* image = Load(60, 20, 2, c_Image::CentreHandle);
    EXPECT_EQ(std::make_pair(image->m_HandleX, image->m_HandleY), std::make_pair(15.0f, 10.0f));
    EXPECT_EQ(image->m_Flags & c_Image::CentreHandle, 0);
    vx_graphics_DrawImage(image, 100, 100, 1);
    EXPECT_EQ(DrawnBox(), (Box{85, 90, 115, 110}));
    const BatchVertex first = gl.Draws().at(0).vertices.at(0);
    EXPECT_FLOAT_EQ(first.u * 60, 30) << "frame 1 starts at x = 30 of the 60 wide surface";
}

TEST_F(DrawingTest, RotatedAndScaledImagesTurnAboutTheirHandle) {
    struct Case {
        float rotation, sx, sy;
        Box box;
    };
    const Case cases[] = {
        {0, 1, 1, {85, 90, 115, 110}},
        {90, 1, 1, {90, 85, 110, 115}},
        {0, 2, 0.5f, {70, 95, 130, 105}},
        {180, 1, 1, {85, 90, 115, 110}},
    };
    c_Image* image = Load(30, 20, 1, c_Image::CentreHandle);
    for (const Case& c : cases) {
        gl.Clear();
        vx_graphics_DrawImage2(image, 100, 100, c.rotation, c.sx, c.sy, 0);
        EXPECT_EQ(DrawnBox(), c.box) << c.rotation << " degrees, scale " << c.sx << " x " << c.sy;
        EXPECT_EQ(Matrix(), (std::vector<float>{1, 0, 0, 1, 0, 0})) << "the matrix is restored afterwards";
    }
}

TEST_F(DrawingTest, PositiveRotationTurnsTheXAxisUpOnScreen) {
    vx_graphics_Rotate(90);
    const std::vector<float> m = Matrix();
    EXPECT_NEAR(m[0], 0, 1e-6);
    EXPECT_NEAR(m[1], -1, 1e-6);
}

TEST_F(DrawingTest, TransformsActOnPointsBeforeTheMatrixAlreadyInPlace) {
    struct Case {
        bool translateFirst;
        float x;
    };
    const Case cases[] = {{true, 12}, {false, 22}};
    for (const Case& c : cases) {
        gl.Clear();
        vx_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
        if (c.translateFirst) {
            vx_graphics_Translate(10, 0);
            vx_graphics_Scale(2, 2);
        } else {
            vx_graphics_Scale(2, 2);
            vx_graphics_Translate(10, 0);
        }
        Array<float> point(2);
        point[0] = 1;
        vx_graphics_DrawPoly(point);
        EXPECT_EQ(DrawnBox(), (Box{c.x, 0, c.x, 0}))
            << (c.translateFirst ? "translate, scale" : "scale, translate");
    }
}

TEST_F(DrawingTest, MatrixReachesTheDeviceOnlyWhenSomethingIsDrawn) {
    vx_graphics_Translate(5, 6);
    vx_graphics_Rotate(30);
    vx_graphics_Scale(2, 2);
    EXPECT_FALSE(device->transformed) << "changes stay in the context until a draw";
    vx_graphics_DrawRect(0, 0, 1, 1);
    EXPECT_EQ(std::vector<float>(device->matrix, device->matrix + 6), Matrix());
    EXPECT_EQ(vx_graphics_context->m_MatrixDirty, 0);

    vx_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    EXPECT_TRUE(device->transformed);
    vx_graphics_DrawLine(0, 0, 1, 1);
    EXPECT_FALSE(device->transformed);
}

TEST_F(DrawingTest, MatrixStackGrowsPastThirtyTwoAndPopsRestoreEachMatrix) {
    for (int i = 0; i < 33; ++i) {
        vx_graphics_PushMatrix();
        vx_graphics_Translate(1, 0);
    }
    EXPECT_EQ(vx_graphics_context->m_MatrixStack.Length(), 384);
    for (int i = 32; i >= 0; --i) {
        vx_graphics_PopMatrix();
        EXPECT_EQ(Matrix(), (std::vector<float>{1, 0, 0, 1, float(i), 0})) << "pop to depth " << i;
    }
    EXPECT_EQ(vx_graphics_context->m_Transformed, 0);
}

TEST_F(DrawingTest, ColourAndAlphaKeepOneBatchButBlendSplitsIt) {
    struct Case {
        std::function<void()> between;
        std::vector<double> indexCounts;
    };
    const Case cases[] = {
        {[] {
             vx_graphics_SetColor(10, 20, 30);
             vx_graphics_SetAlpha(0.5f);
         },
         {12}},
        {[] { vx_graphics_SetBlend(1); }, {6, 6}},
    };
    for (const Case& c : cases) {
        gl.Clear();
        vx_graphics_DrawRect(0, 0, 1, 1);
        c.between();
        vx_graphics_DrawRect(0, 0, 1, 1);
        device->Flush();
        std::vector<double> counts;
        for (const GlCall& d : gl.Draws()) counts.push_back(d.args[1]);
        EXPECT_EQ(counts, c.indexCounts);
    }
}

TEST_F(DrawingTest, EachPassStartsFromWhiteOpaqueAlphaBlendingUnscissoredAndUntransformed) {
    vx_graphics_SetColor(1, 2, 3);
    vx_graphics_SetAlpha(0.5f);
    vx_graphics_SetBlend(1);
    vx_graphics_SetScissor(10.9f, 20.5f, 30.2f, 40.7f);
    EXPECT_EQ(gl.Named("Scissor").at(0).args, (std::vector<double>{10, kH - 20 - 40, 30, 40}));
    vx_graphics_PushMatrix();
    vx_graphics_Scale(3, 3);
    vx_graphics_DrawRect(0, 0, 1, 1);
    vx_graphics_EndRender();
    EXPECT_EQ(vx_graphics_renderDevice, nullptr);

    gl.Clear();
    device->BeginRender();
    vx_graphics_BeginRender();
    EXPECT_EQ(vx_graphics_context->m_StackTop, 0);
    // The device starts every pass with alpha blending; the drawing module's reset must leave it so.
    const std::vector<GlCall> blends = gl.Named("BlendFunc");
    ASSERT_FALSE(blends.empty());
    EXPECT_EQ(blends.back().args, (std::vector<double>{gl::kOne, gl::kOneMinusSrcAlpha}));
    const std::vector<GlCall> disables = gl.Named("Disable");
    EXPECT_TRUE(std::any_of(disables.begin(), disables.end(), [](const GlCall& c) {
        return c.args == std::vector<double>{gl::kScissorTest};
    })) << "scissoring is switched off";
    vx_graphics_DrawRect(0, 0, 2, 2);
    device->Flush();
    const BatchVertex corner = gl.Draws().at(0).vertices.at(2);
    EXPECT_EQ(std::make_pair(corner.x, corner.color), std::make_pair(2.0f, 0xFFFFFFFFu));
}

TEST_F(DrawingTest, EllipseAndTexturedPolygonTranslateToTheDeviceCall) {
    c_Image* image = Load(64, 32, 2, 0);
    Array<float> quad(4);
    quad[2] = 3;  // u: 3 pixels into the frame
    quad[3] = 4;
    vx_graphics_DrawPoly2(quad, image, 1);
    vx_graphics_DrawEllipse(100, 50, 50, 30);
    device->Flush();
    const std::vector<GlCall> draws = gl.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u * 64, 35);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].v * 32, 4);
    EXPECT_EQ(draws[1].args, (std::vector<double>{gl::kTriangleFan, 0, 80}));
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 150);
}

TEST_F(DrawingTest, NullFontSelectsTheDefaultFontLoadedOnce) {
    c_GraphicsContext* context = vx_graphics_context;
    vx_graphics_SetFont(nullptr, 65);
    EXPECT_EQ(context->m_Font, nullptr) << "no font file yet";
    EXPECT_EQ(context->m_FirstChar, 32);

    WritePng("tesk_font.png", 96 * 8, 10, 4, std::vector<unsigned char>(96 * 8 * 10 * 4, 200));
    vx_graphics_SetFont(nullptr, 65);
    c_Image* font = context->m_Font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(context->m_FirstChar, 32);
    EXPECT_EQ(font->m_Frames.Length(), 96);
    EXPECT_EQ(std::make_pair(font->m_Frames[1]->m_X, font->m_Width), std::make_pair(9, 6))
        << "cells padded in x";

    c_Image* own = Load(16, 8, 2, 0);
    vx_graphics_SetFont(own, 48);
    EXPECT_EQ(std::make_pair(context->m_Font, context->m_FirstChar), std::make_pair(own, 48));
    vx_graphics_SetFont(nullptr, 0);
    EXPECT_EQ(context->m_Font, font) << "the default font is kept, not loaded again";
}

// Each misuse runs in a child process, which sends its standard output (where runtime errors are reported)
// to standard error for the death-test matcher.
TEST_F(DrawingTest, MisuseEndsTheProgramWithARuntimeError) {
    c_Image* image = Load(100, 64, 1, 0);
    struct Misuse {
        const char* message;
        std::function<void()> run;
    };
    const Misuse cases[] = {
        {"Image frame outside surface", [] { Load(100, 64, 7, 0, 32, 32); }},
        {"Image frame outside surface", [] { Load(100, 64, 1, 0, 128, 32); }},
        {"Image already initialized", [image] { image->p_Init(image->m_Surface, 1, 0); }},
        {"Image frame count must be positive", [] { Load(8, 8, 0, 0); }},
        {"Image frame index out of range", [image] { vx_graphics_DrawImage(image, 0, 0, 1); }},
        {"Image frame index out of range", [image] { vx_graphics_DrawImage2(image, 0, 0, 0, 1, 1, -1); }},
        {"Matrix stack underflow", [] { vx_graphics_PopMatrix(); }},
        {"Matrix array needs 6 elements", [] { vx_graphics_Transform2(Array<float>(5)); }},
        {"Drawing outside a render pass",
         [] {
             vx_graphics_EndRender();
             vx_graphics_DrawRect(0, 0, 1, 1);
         }},
    };
    for (const Misuse& c : cases) {
        EXPECT_EXIT(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                c.run();
            },
            ::testing::ExitedWithCode(zwtest::kExitMinusOne),
            std::string("Korvex Runtime Error : ") + c.message);
    }
}

}  // namespace
