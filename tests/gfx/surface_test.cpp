// tests/gfx/surface_test.cpp: surfaces under the recording GL table: premultiplied pixel copies, when
// textures are made, re-made and deleted across windows, the power-of-two retry, SetSubData, ReadPixels,
// and loading through the host's decoder (files written by the tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/gl_calls.h"
#include "gfx/gxtk_graphics.h"
#include "gfx/gxtk_surface.h"
#include "tests/gfx/gl_recorder.h"
#include "tests/gfx/image_files.h"

namespace {

// The bytes of a string literal, its terminating zero left out.
template <std::size_t N>
std::vector<unsigned char> Text(const char (&text)[N]) {
    // N counts the terminating zero, which is dropped; zeros inside the literal stay because the
    // length comes from the array type.
    return std::vector<unsigned char>(text, text + N - 1);
}

class SurfaceTest : public ::testing::Test {
  protected:
    // A sequence of 1 stands for an open window; 0 means no window, and Bind then makes no GL
    // call.
    void SetUp() override { glfwGraphicsSeq = 1; }
    // Reset so that a window state set by one test does not carry into the next.
    void TearDown() override { glfwGraphicsSeq = 0; }

    // A surface holding a copy of `bytes` given to SetData.
    static gxtkSurface* WithData(const std::vector<unsigned char>& bytes, int w, int h, int depth) {
        // The bytes go into a malloc'd block of their own for SetData, so the test's vector is
        // left unchanged.
        auto* block = static_cast<unsigned char*>(std::malloc(bytes.size()));
        std::memcpy(block, bytes.data(), bytes.size());
        gxtkSurface* s = new gxtkSurface();
        s->SetData(block, w, h, depth);
        return s;
    }
    static std::vector<int> Bytes(const gxtkSurface* s, std::size_t n) {
        return std::vector<int>(s->pixels, s->pixels + n);
    }

    // Members are built in declaration order, so the recorder is installed before the device is
    // made, and the device's GL calls are recorded.
    TestHost host{640, 480};
    GlRecorder gl;
    gxtkGraphics* device = new gxtkGraphics();
};

TEST_F(SurfaceTest, PixelCopyIsPremultipliedByAlphaForEachDepth) {
    struct Case {
        int depth;
        unsigned format;
        std::vector<unsigned char> in;
        std::vector<int> out;
    };
    // RGBA and luminance-alpha are scaled by alpha: 200 * 128 / 255 = 100.4 gives 100, and alpha 0
    // zeroes the colour. The depths without alpha, 3 and 1, are copied unchanged.
    const Case cases[] = {
        {4,
         gl::kRgba,
         {200, 100, 50, 128, 90, 80, 70, 0, 1, 2, 3, 255},
         {100, 50, 25, 128, 0, 0, 0, 0, 1, 2, 3, 255}},
        {3, gl::kRgb, {200, 100, 50, 9, 8, 7}, {200, 100, 50, 9, 8, 7}},
        {2, gl::kLuminanceAlpha, {200, 128, 255, 0}, {100, 128, 0, 0}},
        {1, gl::kLuminance, {200, 17}, {200, 17}},
    };
    for (const Case& c : cases) {
        const int pixels = static_cast<int>(c.in.size()) / c.depth;
        gxtkSurface* s = WithData(c.in, pixels, 1, c.depth);
        EXPECT_EQ(Bytes(s, c.in.size()), c.out) << "depth " << c.depth;
        EXPECT_EQ(s->format, static_cast<int>(c.format)) << "depth " << c.depth;
    }
}

TEST_F(SurfaceTest, BindMakesTheTextureOncePerWindowFromThePixelCopy) {
    gxtkSurface* s = WithData({10, 20, 30, 255, 40, 50, 60, 255}, 2, 1, 4);

    glfwGraphicsSeq = 0;
    // With sequence 0, Bind makes no GL call and uploadSeq stays -1.
    s->Bind();
    EXPECT_TRUE(gl.calls.empty()) << "no window, no GL";
    EXPECT_EQ(s->uploadSeq, -1);

    glfwGraphicsSeq = 1;
    s->Bind();
    // TexImage2D allocates with no data and GetError checks for a refusal. Only then do
    // PixelStorei and TexSubImage2D upload the pixel copy.
    EXPECT_EQ(gl.Names(), (std::vector<std::string>{
                              "GenTextures", "BindTexture", "TexParameteri", "TexParameteri", "TexParameteri",
                              "TexParameteri", "TexImage2D", "GetError", "PixelStorei", "TexSubImage2D"}));
    EXPECT_EQ(gl.Named("TexImage2D")[0].args,
              (std::vector<double>{gl::kTexture2D, 0, gl::kRgba, 2, 1, 0, gl::kRgba, gl::kUnsignedByte, 0}));
    EXPECT_EQ(gl.Named("TexSubImage2D")[0].pixels,
              (std::vector<unsigned char>{10, 20, 30, 255, 40, 50, 60, 255}));
    // The first parameter set is a NEAREST filter and the fourth is clamp-to-edge.
    EXPECT_EQ(gl.Named("TexParameteri")[0].args[2], gl::kNearest);
    EXPECT_EQ(gl.Named("TexParameteri")[3].args[2], gl::kClampToEdge);
    // uScale is 1 / texture width, and 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(s->uScale, 0.5f);
    const unsigned first = s->texture;

    gl.Clear();
    s->Bind();
    // A second Bind in the same window only binds the texture it already has.
    EXPECT_EQ(gl.Names(), std::vector<std::string>{"BindTexture"});
    EXPECT_EQ(gl.calls[0].args[1], first);

    gl.Clear();
    glfwGraphicsSeq = 2;  // the window was opened again: the old texture died with its context
    s->Bind();
    // A new window leads to a new GenTextures and a full upload from the kept pixel copy.
    EXPECT_EQ(gl.Named("GenTextures").size(), 1u);
    EXPECT_EQ(gl.Named("TexSubImage2D").at(0).pixels,
              (std::vector<unsigned char>{10, 20, 30, 255, 40, 50, 60, 255}));
    EXPECT_NE(s->texture, first);
    EXPECT_EQ(s->uploadSeq, 2);
}

TEST_F(SurfaceTest, RefusedTextureSizeIsRetriedAtPowersOfTwoAndScalesFollow) {
    // The recorder now fails every size that is not a power of two on both sides.
    gl.rejectNonPowerOfTwo = true;
    gxtkSurface* s = WithData(std::vector<unsigned char>(100 * 60 * 3, 7), 100, 60, 3);
    s->Bind();
    const std::vector<GlCall> allocations = gl.Named("TexImage2D");
    ASSERT_EQ(allocations.size(), 2u);
    // The refused 100 x 60 allocation is retried at the next powers of two, 128 x 64.
    EXPECT_EQ(allocations[1].args[3], 128);
    EXPECT_EQ(allocations[1].args[4], 64);
    EXPECT_FLOAT_EQ(s->uScale, 1.0f / 128);
    EXPECT_FLOAT_EQ(s->vScale, 1.0f / 64);

    // The whole image still covers exactly its 100 x 60 pixels of the larger texture.
    device->BeginRender();
    device->DrawSurface(s, 0, 0);
    device->EndRender();
    // Vertex 2 is the far corner of the quad: u * 128 = 100 and v * 64 = 60, so only the image's
    // part of the larger texture is sampled.
    const BatchVertex corner = gl.Draws().at(0).vertices.at(2);
    EXPECT_EQ(std::vector<float>({corner.x, corner.y, corner.u * 128, corner.v * 64}),
              std::vector<float>({100, 60, 100, 60}));

    gl.Clear();
    gl.rejectNonPowerOfTwo = false;
    gxtkSurface* accepted = WithData(std::vector<unsigned char>(100 * 60 * 3, 7), 100, 60, 3);
    accepted->Bind();
    // When the size is accepted there is one allocation, and the scale uses the image's own width.
    EXPECT_EQ(gl.Named("TexImage2D").size(), 1u);
    EXPECT_FLOAT_EQ(accepted->uScale, 1.0f / 100);
}

TEST_F(SurfaceTest, DiscardDeletesOnlyATextureOfTheCurrentWindow) {
    struct Case {
        int madeUnder;
        int now;
        bool deleted;
    };
    // Discard deletes the texture only if the window sequence is the one it was made under. A
    // texture from an earlier window died with that window's context.
    const Case cases[] = {{1, 1, true}, {1, 2, false}};
    for (const Case& c : cases) {
        glfwGraphicsSeq = c.madeUnder;
        gxtkSurface* s = WithData({1, 2, 3, 4}, 1, 1, 4);
        s->Bind();
        gl.Clear();
        glfwGraphicsSeq = c.now;
        EXPECT_EQ(s->Discard(), 0);
        EXPECT_EQ(gl.Named("DeleteTextures").size(), c.deleted ? 1u : 0u) << c.madeUnder << " -> " << c.now;
        // The pixel copy is freed in both cases.
        EXPECT_EQ(s->pixels, nullptr);
    }
}

TEST_F(SurfaceTest, SetSubDataStoresPremultipliedArgbAndUploadsWholeRowsOrRowByRow) {
    gxtkSurface* s = device->CreateSurface(4, 3);
    // Clear drops the calls CreateSurface made, so only SetSubData's uploads are counted.
    gl.Clear();
    // ARGB 0x80FF0000 is alpha 128 with red 255, stored as R,G,B,A = 128,0,0,128. 0x4000FF00 gives
    // green 255 * 64 / 255 = 64, stored as 0,64,0,64.
    const unsigned halfRedQuarterGreen[2] = {0x80FF0000u, 0x4000FF00u};
    s->SetSubData(1, 2, 2, 1, halfRedQuarterGreen, 2);
    // Row 2, column 1 of a 4-wide RGBA copy starts at (2 * 4 + 1) * 4 = 36.
    const unsigned char* row2 = s->pixels + (2 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<int>(row2, row2 + 8), (std::vector<int>{128, 0, 0, 128, 0, 64, 0, 64}));
    ASSERT_EQ(gl.Named("TexSubImage2D").size(), 1u);
    // args[2] is the x offset of the upload.
    EXPECT_EQ(gl.Named("TexSubImage2D")[0].args[2], 1);
    EXPECT_EQ(gl.Named("TexSubImage2D")[0].pixels,
              (std::vector<unsigned char>{128, 0, 0, 128, 0, 64, 0, 64}));

    gl.Clear();
    std::vector<unsigned> block(4 * 2, 0xFF102030u);
    s->SetSubData(0, 0, 4, 2, block.data(), 4);
    ASSERT_EQ(gl.Named("TexSubImage2D").size(), 1u) << "full-width rows go up in one call";
    // args[5] is the height: both full-width rows go up in one call.
    EXPECT_EQ(gl.Named("TexSubImage2D")[0].args[5], 2);

    gl.Clear();
    // Three columns of a 4-wide surface are not whole rows, so each of the 3 rows goes up on its
    // own.
    s->SetSubData(0, 0, 3, 3, block.data(), 1);
    EXPECT_EQ(gl.Named("TexSubImage2D").size(), 3u) << "narrower rows go up one by one";

    gl.Clear();
    // With a new window the texture is stale, so SetSubData changes only the copy.
    glfwGraphicsSeq = 2;
    s->SetSubData(0, 0, 1, 1, block.data(), 1);
    EXPECT_TRUE(gl.calls.empty()) << "a stale texture is rebuilt whole by the next Bind";
    s->Bind();
    // args[4] is the width: the rebuilt texture is uploaded at the full 4 columns.
    EXPECT_EQ(gl.Named("TexSubImage2D").at(0).args[4], 4);
}

TEST_F(SurfaceTest, SetSubDataLeavesOtherFormatsAndOutsideRectanglesAlone) {
    const unsigned white = 0xFFFFFFFFu;
    gxtkSurface* rgb = WithData({1, 2, 3}, 1, 1, 3);
    gxtkSurface* grey = WithData({9}, 1, 1, 1);
    // Only RGBA surfaces take SetSubData; the RGB and grey copies keep their bytes.
    rgb->SetSubData(0, 0, 1, 1, &white, 1);
    grey->SetSubData(0, 0, 1, 1, &white, 1);
    EXPECT_EQ(Bytes(rgb, 3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Bytes(grey, 1), std::vector<int>{9});

    gxtkSurface* rgba = WithData({1, 2, 3, 255}, 1, 1, 4);
    struct Rect {
        int x, y, w, h;
    };
    // The rectangles start past the width, start above the top, are too wide or have zero width.
    // The last has an x so large that adding the width overflows an int.
    const Rect outside[] = {{1, 0, 1, 1}, {0, -1, 1, 1}, {0, 0, 2, 1}, {0, 0, 0, 1}, {0x7fffffff, 0, 1, 1}};
    for (const Rect& r : outside) rgba->SetSubData(r.x, r.y, r.w, r.h, &white, 1);
    EXPECT_EQ(Bytes(rgba, 4), (std::vector<int>{1, 2, 3, 255}));
}

TEST_F(SurfaceTest, ReadPixelsFlushesThenFlipsRowsIntoArgbValues) {
    device->BeginRender();
    // The draw is batched and not yet sent, so ReadPixels must flush it first.
    device->DrawRect(0, 0, 1, 1);
    gl.Clear();
    Array<int> out(2 + 3 * 4);
    // The rectangle is 3 x 2 at (5, 10) with the origin at the top, stored from index 2 with a
    // pitch of 4.
    device->ReadPixels(out, 5, 10, 3, 2, 2, 4);
    EXPECT_EQ(gl.Names(), (std::vector<std::string>{"DrawElements", "ReadPixels"}));
    EXPECT_EQ(gl.Named("ReadPixels")[0].args,
              (std::vector<double>{5, 480 - 10 - 2, 3, 2, gl::kBgra, gl::kUnsignedByte}));
    // GL row 1 (the upper one) comes first; bytes B=column, G=GL row, R=0x5A, A=0xFF.
    const std::vector<int> want = {0,
                                   0,
                                   int(0xFF5A0100),
                                   int(0xFF5A0101),
                                   int(0xFF5A0102),
                                   0,
                                   int(0xFF5A0000),
                                   int(0xFF5A0001),
                                   int(0xFF5A0002),
                                   0,
                                   0,
                                   0,
                                   0,
                                   0};
    // The output rows sit at indices 2-4 and 6-8. Index 5 is the gap the pitch leaves, and indices
    // 0-1 and 9-13 keep their zeros. GL row 1, column 0 holds bytes 00,01,5A,FF, which read as
    // 0xFF5A0100.
    EXPECT_EQ(std::vector<int>(&out[0], &out[0] + out.Length()), want);
}

TEST_F(SurfaceTest, PixelTransfersThatWouldLeaveTheArrayDoNothing) {
    gxtkSurface* s = device->CreateSurface(4, 4);
    Array<int> small(4);
    struct Case {
        int w, h, offset, pitch;
    };
    // Each case would touch an index outside the 4-element array. For example, 2 x 2 at offset 2
    // with pitch 2 ends at index 2 + 2 + 1 = 5. The last case's 2 * 0x40000000 does not fit in an
    // int. Each case is expected to make no GL call.
    const Case cases[] = {{2, 2, 2, 2}, {5, 1, 0, 5}, {1, 2, 0, 0}, {1, 1, -1, 1}, {1, 3, 0, 0x40000000}};
    for (const Case& c : cases) {
        gl.Clear();
        device->ReadPixels(small, 0, 0, c.w, c.h, c.offset, c.pitch);
        device->WritePixels2(s, small, 0, 0, c.w, c.h, c.offset, c.pitch);
        EXPECT_TRUE(gl.Named("ReadPixels").empty())
            << c.w << "x" << c.h << " at " << c.offset << " pitch " << c.pitch;
        EXPECT_TRUE(gl.Named("TexSubImage2D").empty());
    }
    small[0] = static_cast<int>(0xFF00FF00u);
    // A valid 2 x 2 write at (1, 1) is narrower than the 4-wide surface, so it goes up as 2 row
    // uploads.
    device->WritePixels2(s, small, 1, 1, 2, 2, 0, 2);
    EXPECT_EQ(gl.Named("TexSubImage2D").size(), 2u);
    // Byte (1 * 4 + 1) * 4 + 1 = 21 is the green channel of pixel (1, 1), from opaque ARGB green.
    EXPECT_EQ(s->pixels[(1 * 4 + 1) * 4 + 1], 255);
}

TEST_F(SurfaceTest, LoadSurfaceDecodesThroughTheHostAndMakesTheTexture) {
    const std::string path = WritePng("rgba.png", 2, 1, 4, {200, 100, 50, 128, 1, 2, 3, 255});
    const std::int64_t before = gc_ext_new_bytes.load();
    gxtkSurface* s = device->LoadSurface(String(path.c_str()));
    ASSERT_NE(s, nullptr);
    // A 2 x 1 RGBA decode is 8 bytes, and the collector's counter grows by exactly that.
    EXPECT_EQ(gc_ext_new_bytes.load() - before, 2 * 1 * 4) << "decoded bytes are reported to the collector";
    EXPECT_EQ(std::vector<int>({s->Width(), s->Height(), s->depth}), std::vector<int>({2, 1, 4}));
    // The first pixel is premultiplied, 200 * 128 / 255 gives 100; the opaque second one is
    // unchanged.
    EXPECT_EQ(Bytes(s, 8), (std::vector<int>{100, 50, 25, 128, 1, 2, 3, 255}));
    EXPECT_TRUE(s->file.empty()) << "a file larger than its 8 bytes of pixels is not kept";
    // The texture is made during loading, under the current window sequence 1.
    EXPECT_EQ(s->uploadSeq, 1);
    EXPECT_EQ(gl.Named("TexSubImage2D").size(), 1u);
}

// A flat 64 x 64 picture is 16 KiB of pixels and well under 1 KiB of PNG: the surface keeps the file, drops
// the copy once the texture has it, and decodes the file again (not the disk's, which is gone) when a new
// window needs the texture or SetSubData writes into the copy.
TEST_F(SurfaceTest, PictureSmallerAsAFileKeepsTheFileInsteadOfThePixelCopy) {
    constexpr int kSide = 64;
    const std::vector<unsigned char> flat = [] {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < kSide * kSide; ++i) rgba.insert(rgba.end(), {200, 100, 50, 128});
        return rgba;
    }();
    std::vector<unsigned char> premultiplied;
    for (int i = 0; i < kSide * kSide; ++i) premultiplied.insert(premultiplied.end(), {100, 50, 25, 128});

    const std::string path = WritePng("flat.png", kSide, kSide, 4, flat);
    const std::vector<unsigned char> png = ReadBytes(path);
    gxtkSurface* s = device->LoadSurface(String(path.c_str()));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // The pixel copy is dropped once the texture has it; only the PNG's bytes remain.
    EXPECT_EQ(s->pixels, nullptr);
    EXPECT_EQ(s->file, png);
    EXPECT_EQ(gl.Named("TexSubImage2D").at(0).pixels, premultiplied);

    gl.Clear();
    glfwGraphicsSeq = 2;
    s->Bind();
    // The file has been removed from disk, so this upload can only come from the kept PNG bytes.
    EXPECT_EQ(gl.Named("TexSubImage2D").at(0).pixels, premultiplied) << "decoded again for the new window";
    EXPECT_EQ(s->pixels, nullptr);

    const unsigned opaqueBlack = 0xFF000000u;
    // Writing into the surface first decodes the file back into a pixel copy.
    s->SetSubData(1, 0, 1, 1, &opaqueBlack, 1);
    ASSERT_NE(s->pixels, nullptr);
    // Opaque black is stored as 0,0,0,255 at pixel 1; pixels 0 and 2 keep the premultiplied
    // 100,50,25,128.
    EXPECT_EQ(Bytes(s, 12), (std::vector<int>{100, 50, 25, 128, 0, 0, 0, 255, 100, 50, 25, 128}));
    EXPECT_TRUE(s->file.empty()) << "a written copy no longer matches the file";
}

TEST_F(SurfaceTest, UnloadableFilesGiveNoSurfaceAndNoGlCall) {
    const std::vector<unsigned char> png =
        ReadBytes(WritePng("whole.png", 8, 8, 3, std::vector<unsigned char>(192, 90)));
    // The same image with an empty image-data chunk before its first one: stb_image would copy it into a
    // buffer it has not allocated yet.
    std::vector<unsigned char> emptyFirstData = png;
    const std::vector<unsigned char> emptyChunk = Text("\0\0\0\0IDAT\x35\xaf\x06\x1e");
    // The chunk's four type bytes, elements 4-7 of emptyChunk, are searched for in the PNG.
    // Stepping back 4 lands on the first data chunk's length field, so the empty chunk goes in
    // just before it.
    const auto firstData = std::search(emptyFirstData.begin(), emptyFirstData.end(), emptyChunk.begin() + 4,
                                       emptyChunk.begin() + 8) -
                           4;
    emptyFirstData.insert(firstData, emptyChunk.begin(), emptyChunk.end());
    const std::string paths[] = {
        TestPath("missing.png"),
        WriteBytes("truncated.png", std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2)),
        WriteBytes("garbage.png", std::vector<unsigned char>(300, 0xA7)),
        WriteBytes("empty.png", {}),
        // Decodable, but wider than any texture: refused before the decoder allocates for it.
        WritePng("too_wide.png", 16385, 1, 1, std::vector<unsigned char>(16385, 1)),
        WriteBytes("signature_only.png", Text("\x89PNG\r\n\x1a\n")),
        // Other formats stb_image knows are never decoded: a whole PNM image it would read, and the head of
        // a run-length HDR image cut short, on which it loops forever.
        WriteBytes("empty_first_data_chunk.png", emptyFirstData),
        WriteBytes("pixmap.png", Text("P6\n2 1\n255\n\x01\x02\x03\x04\x05\x06")),
        WriteBytes("radiance.png", Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 10 +X 12\n"
                                        "\x02\x02\x00\x0c\x0c\x8c\x00\x8c\x00\x8c\x00\x8c\x00")),
    };
    // The recorder is cleared for each path, so every file is checked on its own.
    for (const std::string& path : paths) {
        gl.Clear();
        EXPECT_EQ(device->LoadSurface(String(path.c_str())), nullptr) << path;
        EXPECT_TRUE(gl.calls.empty()) << path;
    }
}

}  // namespace
