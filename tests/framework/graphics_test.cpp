// tests/framework/graphics_test.cpp: the drawing module over a real device and the recording GL table:
// frame layouts and flags of images loaded from test-written files, handles, rotation and scale about the
// handle, matrix order, the matrix stack, the lazy hand-over of the matrix, the reset at the start of a
// pass, the default font, pictures decoded ahead on worker threads, and the misuse that ends the program
// with a runtime error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app.h"
#include "framework/graphics.h"
#include "framework/image_prefetch.h"
#include "runtime/gc.h"
#include "tests/exit_status.h"
#include "tests/gfx/gl_recorder.h"
#include "tests/gfx/image_files.h"

namespace {

// The window size every test assumes. FrameworkHost reports it, and SetUp writes it into the app
// module's globals.
constexpr int kW = 640;
constexpr int kH = 480;
const String kDataPrefix("korvex://data/");

// A 640 x 480 window whose data folder is the tests' own file folder. Its workers' decoding waits while
// `holdDecodes` is set: a slow disk.
class FrameworkHost : public VxGlfwGame {
  public:
    int GetDeviceWidth() override { return kW; }
    int GetDeviceHeight() override { return kH; }
    String PathToFilePath(String path) override {
        if (path.Find(kDataPrefix) != 0) return path;
        return String(TestPath(path.Slice(kDataPrefix.Length()).ToUtf8()).c_str());
    }
    unsigned char* DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width, int* height,
                                 int* depth) override {
        while (holdDecodes) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return VxGlfwGame::DecodeImageAt(file, bytes, width, height, depth);
    }
    // Atomic because worker threads read it while the test thread sets and clears it.
    std::atomic<bool> holdDecodes{false};
};

struct Box {
    float left, top, right, bottom;
    bool operator==(const Box& o) const {
        // Edges match within 1e-3, because the corners come from float rotation and scaling. For
        // example, a 90 degree turn leaves tiny cosine residue instead of exact zeros.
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
        // Order matters. The module is initialised and given the device, the size globals are set
        // as the app module would set them, and then device and module both begin a pass, since
        // drawing outside one is a runtime error. The recorder is cleared last, so tests see only
        // their own calls.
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
    void TearDown() override {
        // Releases any worker still held and drops prefetched pictures, so a later test cannot
        // find this test's decodes.
        host.holdDecodes = false;
        DropImagePrefetches();
        glfwGraphicsSeq = 0;
    }

    // An image file of w x h grey pixels, loaded with LoadImage (frames > 0) or LoadImage2 (fw, fh given).
    static c_Image* Load(int w, int h, int frames, int flags, int fw = 0, int fh = 0) {
        // A serial number gives each image file its own name, so two loads never share a file.
        static int serial = 0;
        // One grey channel of value 77. Only the size matters to these tests.
        const std::string path = WritePng("img" + std::to_string(++serial) + ".png", w, h, 1,
                                          std::vector<unsigned char>(static_cast<std::size_t>(w) * h, 77));
        // A frame width selects LoadImage2, which cuts fw x fh cells. Otherwise LoadImage splits
        // the surface into `frames` cells, as the layout cases below show.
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
        // Drawing is batched, so vertices reach the recorder only once the batch is flushed.
        device->Flush();
        // Starts inside out, so the first vertex sets every edge. With nothing drawn, the box
        // stays at plus and minus 1e9.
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
        // Six floats: the 2 x 2 part, then the translation. After Translate(1, 0) from identity it
        // reads {1, 0, 0, 1, 1, 0}.
        const float* m = vx_graphics_context->m_Matrix;
        return std::vector<float>(m, m + 6);
    }

    FrameworkHost host;
    GlRecorder gl;
    gxtkGraphics* device = nullptr;
};

// Frame origins along one row. For example, Row(1, 32, 8, 0) gives (1, 0), (33, 0), ..., (225, 0).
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
    // A 256 x 32 surface in 8 frames gives 32-pixel cells at x = 0, 32, ..., 224. FramePadX moves
    // each origin right by 1 and trims 2 from the width (30); FramePadY does the same in y. On 100
    // x 64, 32 x 32 cells fit three to a row in two rows. A single frame covering the whole
    // surface gets WholeSurface unless padded. With two frames, a requested WholeSurface is
    // dropped while bit 8 is kept.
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

// What loading a picture leaves: its size, the texture's bytes, the file kept and the bytes reported to the
// collector; all zero for a picture that did not load.
struct Loaded {
    int width = 0, height = 0, depth = 0;
    std::vector<unsigned char> uploaded;
    std::vector<unsigned char> file;
    std::int64_t reported = 0;
    bool operator==(const Loaded& o) const {
        return width == o.width && height == o.height && depth == o.depth && uploaded == o.uploaded &&
               file == o.file && reported == o.reported;
    }
};

Loaded LoadOnce(GlRecorder& gl, const std::string& path) {
    gl.Clear();
    // gc_ext_new_bytes counts the bytes reported to the collector. Its change across one load is
    // what that load reported.
    const std::int64_t before = gc_ext_new_bytes.load();
    Loaded out;
    c_Image* image = vx_graphics_LoadImage(String(path.c_str()), 1, 0);
    out.reported = gc_ext_new_bytes.load() - before;
    if (!image) {
        EXPECT_TRUE(gl.calls.empty()) << path << ": no GL call for a picture that did not load";
        return out;
    }
    gxtkSurface* s = image->m_Surface;
    out.width = s->Width();
    out.height = s->Height();
    out.depth = s->depth;
    out.file = s->file;
    // LoadOnce cleared the recorder, so the first TexSubImage2D belongs to this load. Only its
    // pixels are kept.
    const auto uploads = gl.Named("TexSubImage2D");
    if (!uploads.empty()) out.uploaded = uploads[0].pixels;
    return out;
}

// Decoded on the workers or at the load, a picture gives the same texture, kept file and reported bytes;
// a file that does not decode gives null either way. The workers read the disk: a file deleted after its
// decoding still loads.
TEST_F(DrawingTest, PicturesDecodedAheadLoadAsTheOnesDecodedAtTheirLoad) {
    std::vector<unsigned char> flat;
    for (int i = 0; i < 64 * 64; ++i) flat.insert(flat.end(), {200, 100, 50, 128});
    // An 8 x 8 RGB picture whose encoded bytes are read back. The first half of them makes the
    // truncated file.
    const std::string whole = WritePng("ahead_grey.png", 8, 8, 3, std::vector<unsigned char>(192, 90));
    const std::vector<unsigned char> png = ReadBytes(whole);
    // Good pictures in four, three and two channels, then a missing file, a truncated one,
    // garbage, and a bare PNG signature. The last four give null whether decoded ahead or at load.
    const std::vector<std::string> paths = {
        WritePng("ahead_rgba.png", 2, 1, 4, {200, 100, 50, 128, 1, 2, 3, 255}),
        WritePng("ahead_flat.png", 64, 64, 4, flat),  // kept as its file
        whole,
        WritePng("ahead_grey_alpha.png", 2, 2, 2, {10, 255, 20, 0, 30, 128, 40, 64}),
        TestPath("ahead_missing.png"),
        WriteBytes("ahead_truncated.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2)),
        WriteBytes("ahead_garbage.png", std::vector<unsigned char>(300, 0xA7)),
        WriteBytes("ahead_signature_only.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}),
    };
    std::vector<Loaded> atLoad;
    for (const std::string& path : paths) atLoad.push_back(LoadOnce(gl, path));
    // The colour channels are scaled by the alpha. With alpha 128, 200, 100 and 50 become 100, 50
    // and 25, while the opaque second pixel keeps 1, 2, 3.
    ASSERT_EQ(atLoad[0].uploaded, (std::vector<unsigned char>{100, 50, 25, 128, 1, 2, 3, 255}));
    // The flat picture must keep its file at load, so the comparison of kept files below means
    // something.
    ASSERT_FALSE(atLoad[1].file.empty());

    Array<String> list(static_cast<int>(paths.size()));
    for (std::size_t i = 0; i < paths.size(); ++i) list[static_cast<int>(i)] = String(paths[i].c_str());
    // Every path goes to the workers, including the failing ones. WaitForImages returns before the
    // grey file is deleted.
    vx_graphics_PrefetchImages(list);
    vx_graphics_WaitForImages();
    // Deleting the grey file after its decoding shows that the load below uses the decoded copy,
    // not the disk.
    ASSERT_EQ(std::remove(paths[2].c_str()), 0);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_TRUE(vx_graphics_ImageReady(String(paths[i].c_str()))) << paths[i];
        // Compared with the load-time result for the same path: size, texture bytes, kept file and
        // reported bytes must all match.
        EXPECT_TRUE(LoadOnce(gl, paths[i]) == atLoad[i]) << paths[i];
    }
    // Used up: loading it again reads the disk, where it is gone now.
    EXPECT_EQ(vx_graphics_LoadImage(String(paths[2].c_str()), 1, 0), nullptr);
}

// A prefetched file is not ready until a worker has decoded it; any other file is. A later call replaces
// the files of an earlier one not loaded yet: they load from the disk again.
TEST_F(DrawingTest, APrefetchedFileIsReadyOnceDecodedAndALaterCallReplacesAnEarlierOne) {
    const std::string first = WritePng("ready_first.png", 4, 4, 1, std::vector<unsigned char>(16, 9));
    const std::string second = WritePng("ready_second.png", 4, 4, 1, std::vector<unsigned char>(16, 7));
    // Holding decodes keeps the worker from finishing, so readiness can be seen as false for about
    // 20 milliseconds.
    host.holdDecodes = true;
    Array<String> list(1);
    list[0] = String(first.c_str());
    vx_graphics_PrefetchImages(list);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(vx_graphics_ImageReady(String(first.c_str())));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // second was never prefetched, so it counts as ready at once.
    EXPECT_TRUE(vx_graphics_ImageReady(String(second.c_str())));
    host.holdDecodes = false;
    vx_graphics_WaitForImages();
    EXPECT_TRUE(vx_graphics_ImageReady(String(first.c_str())));

    // The new list holds only second. first, decoded but not yet loaded, is dropped by this call.
    list[0] = String(second.c_str());
    vx_graphics_PrefetchImages(list);
    vx_graphics_WaitForImages();
    ASSERT_EQ(std::remove(first.c_str()), 0);
    ASSERT_EQ(std::remove(second.c_str()), 0);
    EXPECT_EQ(vx_graphics_LoadImage(String(first.c_str()), 1, 0), nullptr) << "replaced: read from the disk";
    EXPECT_NE(vx_graphics_LoadImage(String(second.c_str()), 1, 0), nullptr) << "decoded ahead";
}

TEST_F(DrawingTest, CentredHandlePlacesTheFrameCentreOnThePosition) {
    c_Image* image = Load(60, 20, 2, c_Image::CentreHandle);
    // 60 x 20 in two frames gives 30 x 20 frames, so the centred handle is (15, 10). The flag is
    // turned into the handle and cleared from m_Flags.
    EXPECT_EQ(std::make_pair(image->m_HandleX, image->m_HandleY), std::make_pair(15.0f, 10.0f));
    EXPECT_EQ(image->m_Flags & c_Image::CentreHandle, 0);
    vx_graphics_DrawImage(image, 100, 100, 1);
    // Frame 1 drawn at (100, 100) with handle (15, 10) spans 85..115 across and 90..110 down.
    EXPECT_EQ(DrawnBox(), (Box{85, 90, 115, 110}));
    const BatchVertex first = gl.Draws().at(0).vertices.at(0);
    EXPECT_FLOAT_EQ(first.u * 60, 30) << "frame 1 starts at x = 30 of the 60 wide surface";
}

TEST_F(DrawingTest, RotatedAndScaledImagesTurnAboutTheirHandle) {
    struct Case {
        float rotation, sx, sy;
        Box box;
    };
    // The 30 x 20 image has handle (15, 10). At 90 degrees, width and height swap about (100,
    // 100), giving 90..110 by 85..115. Scale 2 x 0.5 makes it 60 x 10, so 70..130 by 95..105. 180
    // degrees gives the unrotated box back.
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
    // The x axis (m[0], m[1]) becomes (0, -1). Screen y grows downward, so that points up.
    const std::vector<float> m = Matrix();
    EXPECT_NEAR(m[0], 0, 1e-6);
    EXPECT_NEAR(m[1], -1, 1e-6);
}

TEST_F(DrawingTest, TransformsActOnPointsBeforeTheMatrixAlreadyInPlace) {
    struct Case {
        bool translateFirst;
        float x;
    };
    // Starting from identity, translate 10 then scale 2 maps x = 1 to 10 + 2 * 1 = 12. Scale then
    // translate maps it to 2 * (1 + 10) = 22. Each new transform applies to points before those
    // already in place.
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
        // A polygon of one point, (1, 0). Its drawn box is that point after the matrix.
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
    // The draw hands over the whole context matrix and clears the context's dirty flag.
    EXPECT_EQ(std::vector<float>(device->matrix, device->matrix + 6), Matrix());
    EXPECT_EQ(vx_graphics_context->m_MatrixDirty, 0);

    vx_graphics_SetMatrix(1, 0, 0, 1, 0, 0);
    // Setting identity does not reach the device yet, which still reports the earlier transform.
    // Only the next draw hands the identity over.
    EXPECT_TRUE(device->transformed);
    vx_graphics_DrawLine(0, 0, 1, 1);
    EXPECT_FALSE(device->transformed);
}

TEST_F(DrawingTest, MatrixStackGrowsPastThirtyTwoAndPopsRestoreEachMatrix) {
    // 33 pushes, one past 32, each followed by a translate of 1.
    for (int i = 0; i < 33; ++i) {
        vx_graphics_PushMatrix();
        vx_graphics_Translate(1, 0);
    }
    // 384 floats are 64 matrices of six, so pushing past 32 made room for 64.
    EXPECT_EQ(vx_graphics_context->m_MatrixStack.Length(), 384);
    for (int i = 32; i >= 0; --i) {
        vx_graphics_PopMatrix();
        // Popping to depth i leaves the i translates made before that push, so x is i.
        EXPECT_EQ(Matrix(), (std::vector<float>{1, 0, 0, 1, float(i), 0})) << "pop to depth " << i;
    }
    // Back at identity after the last pop, the context no longer counts as transformed.
    EXPECT_EQ(vx_graphics_context->m_Transformed, 0);
}

TEST_F(DrawingTest, ColourAndAlphaKeepOneBatchButBlendSplitsIt) {
    struct Case {
        std::function<void()> between;
        std::vector<double> indexCounts;
    };
    // Each rectangle is 6 indices. Colour and alpha changes between the two leave one draw of 12.
    // A blend change sends the first batch before the second, giving 6 and 6.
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
        // args[1] of each draw call is read as its index count.
        for (const GlCall& d : gl.Draws()) counts.push_back(d.args[1]);
        EXPECT_EQ(counts, c.indexCounts);
    }
}

TEST_F(DrawingTest, EachPassStartsFromWhiteOpaqueAlphaBlendingUnscissoredAndUntransformed) {
    vx_graphics_SetColor(1, 2, 3);
    vx_graphics_SetAlpha(0.5f);
    vx_graphics_SetBlend(1);
    vx_graphics_SetScissor(10.9f, 20.5f, 30.2f, 40.7f);
    // Scissor values are cut to whole pixels, and y is flipped to GL's bottom-up origin: 480 - 20
    // - 40 = 420.
    EXPECT_EQ(gl.Named("Scissor").at(0).args, (std::vector<double>{10, kH - 20 - 40, 30, 40}));
    vx_graphics_PushMatrix();
    vx_graphics_Scale(3, 3);
    vx_graphics_DrawRect(0, 0, 1, 1);
    vx_graphics_EndRender();
    // With the module's render device cleared, a draw now would be the misuse tested at the end of
    // this file.
    EXPECT_EQ(vx_graphics_renderDevice, nullptr);

    gl.Clear();
    device->BeginRender();
    vx_graphics_BeginRender();
    // BeginRender empties the matrix stack, which was left with one push.
    EXPECT_EQ(vx_graphics_context->m_StackTop, 0);
    // The device starts every pass with alpha blending; the drawing module's reset must leave it so.
    const std::vector<GlCall> blends = gl.Named("BlendFunc");
    ASSERT_FALSE(blends.empty());
    // Only the last BlendFunc is checked. Whatever the reset sets on the way, the pass must end in
    // (one, one minus source alpha).
    EXPECT_EQ(blends.back().args, (std::vector<double>{gl::kOne, gl::kOneMinusSrcAlpha}));
    const std::vector<GlCall> disables = gl.Named("Disable");
    EXPECT_TRUE(std::any_of(disables.begin(), disables.end(), [](const GlCall& c) {
        return c.args == std::vector<double>{gl::kScissorTest};
    })) << "scissoring is switched off";
    vx_graphics_DrawRect(0, 0, 2, 2);
    device->Flush();
    const BatchVertex corner = gl.Draws().at(0).vertices.at(2);
    // Vertex 2 of the 2 x 2 rectangle has x = 2 only if Scale(3, 3) is gone. 0xFFFFFFFF is white
    // at full alpha.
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
    // Frame 1 of a 64 x 32 image in two frames starts at x = 32, so u = 3 pixels into it lands at
    // 35 of 64. v = 4 lands at 4 of 32.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u * 64, 35);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].v * 32, 4);
    // The ellipse is one triangle fan of 80 vertices starting at index 0. Its first vertex is at x
    // = 150.
    EXPECT_EQ(draws[1].args, (std::vector<double>{gl::kTriangleFan, 0, 80}));
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 150);
}

TEST_F(DrawingTest, NullFontSelectsTheDefaultFontLoadedOnce) {
    c_GraphicsContext* context = vx_graphics_context;
    vx_graphics_SetFont(nullptr, 65);
    EXPECT_EQ(context->m_Font, nullptr) << "no font file yet";
    // The first character is set even when no font loads. 65 is not used: the default font starts
    // at 32.
    EXPECT_EQ(context->m_FirstChar, 32);

    // 96 cells of 8 x 10 in RGBA. Writing the file now lets the same call load it.
    WritePng("tesk_font.png", 96 * 8, 10, 4, std::vector<unsigned char>(96 * 8 * 10 * 4, 200));
    vx_graphics_SetFont(nullptr, 65);
    c_Image* font = context->m_Font;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(context->m_FirstChar, 32);
    EXPECT_EQ(font->m_Frames.Length(), 96);
    // Padded cells are 8 wide. Frame 1 starts at 8 + 1 = 9, and each frame is 8 - 2 = 6 wide.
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
    // 100 x 64 in one frame. Its re-initialisation and out-of-range frames are tried below.
    c_Image* image = Load(100, 64, 1, 0);
    struct Misuse {
        const char* message;
        std::function<void()> run;
    };
    // Seven 32 x 32 cells need three rows, but 64 pixels hold only two. A 128-wide cell is wider
    // than 100. Frame 1 of a one-frame image, and frame -1, are out of range.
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
             // Ending the pass first makes the rectangle a draw outside any pass.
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
