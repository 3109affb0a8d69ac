// gfx/gxtk_graphics.cpp: the graphics device's frame setup, state changes, primitives, batching and
// frame-buffer access. Texture management is gxtkSurface's; every GL call goes through gfx_gl.
// [SECTION] Construction and frame  [SECTION] State  [SECTION] Primitives  [SECTION] Batches
// [SECTION] Surfaces and pixels
#include "gfx/gxtk_graphics.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gfx/gl_calls.h"
#include "host/vx_game.h"

namespace {

// The quad's two triangles (0, 1, 2) and (0, 2, 3), for vertices that follow its outline.
constexpr int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

constexpr int kOvalMinSegments = 12;
constexpr int kOvalMaxSegments = kBatchVertices;
constexpr float kTwoPi = 6.2831855f;
// Points and lines land on pixel centres.
constexpr float kPixelCentre = 0.5f;
constexpr int kBlendAdditive = 1;

// The draw call of a batch whose primitives have `kind` vertices (1 to 3; quads and fans are drawn apart).
constexpr unsigned kArrayModeByKind[] = {0, gl::kPoints, gl::kLines, gl::kTriangles};
static_assert(sizeof(kArrayModeByKind) / sizeof(kArrayModeByKind[0]) == 4, "modes for kinds 0..3");

// A channel as a byte; out-of-range and NaN values stop at the ends instead of wrapping.
std::uint32_t ChannelByte(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint32_t>(value);
}

// The segment count of an oval whose radius vectors are `k` pixels long together.
int OvalSegments(float k) {
    if (!(k >= kOvalMinSegments)) return kOvalMinSegments;
    if (k > kOvalMaxSegments) return kOvalMaxSegments;
    return static_cast<int>(k) & ~3;
}

}  // namespace

// [SECTION] Construction and frame

gxtkGraphics::gxtkGraphics() {
    ReadWindowSize();
    for (int q = 0; q < kBatchQuads; ++q)
        for (int i = 0; i < 6; ++i)
            quadIndexTable[q * 6 + i] = static_cast<std::uint16_t>(q * 4 + kQuadCorners[i]);
}

void gxtkGraphics::mark() {
    gc_enqueue(batchSurface);
}

void gxtkGraphics::ReadWindowSize() {
    width = height = 0;
    if (!VxGame::_game) return;
    width = VxGame::_game->GetDeviceWidth();
    height = VxGame::_game->GetDeviceHeight();
}

int gxtkGraphics::Width() {
    return width;
}

int gxtkGraphics::Height() {
    return height;
}

int gxtkGraphics::BeginRender() {
    ReadWindowSize();
    gfx_gl.Viewport(0, 0, width, height);
    gfx_gl.MatrixMode(gl::kProjection);
    gfx_gl.LoadIdentity();
    // A minimised window is 0 x 0, and a projection without extent is a GL error that would wait for the
    // next glGetError, the texture upload's probe, and pass for a refusal there. Nothing can be drawn
    // into such a window anyway.
    if (width > 0 && height > 0) gfx_gl.Ortho(0, width, height, 0, -1, 1);
    gfx_gl.MatrixMode(gl::kModelView);
    gfx_gl.LoadIdentity();

    gfx_gl.EnableClientState(gl::kVertexArray);
    gfx_gl.EnableClientState(gl::kTextureCoordArray);
    gfx_gl.EnableClientState(gl::kColorArray);
    gfx_gl.VertexPointer(2, gl::kFloat, sizeof(BatchVertex), &vertexBuffer[0].x);
    gfx_gl.TexCoordPointer(2, gl::kFloat, sizeof(BatchVertex), &vertexBuffer[0].u);
    gfx_gl.ColorPointer(4, gl::kUnsignedByte, sizeof(BatchVertex), &vertexBuffer[0].color);

    gfx_gl.Enable(gl::kBlend);
    gfx_gl.BlendFunc(gl::kOne, gl::kOneMinusSrcAlpha);
    blendMode = 0;
    gfx_gl.Disable(gl::kTexture2D);
    batchCount = 0;
    return 1;
}

void gxtkGraphics::EndRender() {
    Flush();
}

void gxtkGraphics::DiscardGraphics() {}

int gxtkGraphics::Cls(float r, float g, float b) {
    batchCount = 0;
    gfx_gl.ClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    gfx_gl.Clear(gl::kColorBufferBit);
    return 0;
}

// [SECTION] State

// The colour is premultiplied once here, to match the blend function and the premultiplied surfaces.
void gxtkGraphics::PackColor() {
    packedColor = ChannelByte(alpha * 255.0f) << 24 | ChannelByte(blue * alpha) << 16 |
                  ChannelByte(green * alpha) << 8 | ChannelByte(red * alpha);
}

int gxtkGraphics::SetAlpha(float a) {
    alpha = a;
    PackColor();
    return 0;
}

int gxtkGraphics::SetColor(float r, float g, float b) {
    red = r;
    green = g;
    blue = b;
    PackColor();
    return 0;
}

// Only a real change of mode ends the batch: callers that set the mode before every primitive (the game's
// render pass does) keep their quads in one draw call.
int gxtkGraphics::SetBlend(int mode) {
    if (mode == blendMode) return 0;
    blendMode = mode;
    Flush();
    gfx_gl.BlendFunc(gl::kOne, mode == kBlendAdditive ? gl::kOne : gl::kOneMinusSrcAlpha);
    return 0;
}

int gxtkGraphics::SetScissor(int x, int y, int w, int h) {
    Flush();
    if (x == 0 && y == 0 && w == Width() && h == Height()) {
        gfx_gl.Disable(gl::kScissorTest);
        return 0;
    }
    gfx_gl.Enable(gl::kScissorTest);
    gfx_gl.Scissor(x, Height() - y - h, w, h);
    return 0;
}

int gxtkGraphics::SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
    matrix[0] = ix;
    matrix[1] = iy;
    matrix[2] = jx;
    matrix[3] = jy;
    matrix[4] = tx;
    matrix[5] = ty;
    transformed = !(ix == 1.0f && iy == 0.0f && jx == 0.0f && jy == 1.0f && tx == 0.0f && ty == 0.0f);
    return 0;
}

// [SECTION] Primitives

int gxtkGraphics::DrawPoint(float x, float y) {
    BatchVertex* v = Begin(1, 1, nullptr);
    Put(v[0], x, y);
    v[0].x += kPixelCentre;
    v[0].y += kPixelCentre;
    return 0;
}

int gxtkGraphics::DrawLine(float x0, float y0, float x1, float y1) {
    BatchVertex* v = Begin(2, 2, nullptr);
    Put(v[0], x0, y0);
    Put(v[1], x1, y1);
    for (int i = 0; i < 2; ++i) {
        v[i].x += kPixelCentre;
        v[i].y += kPixelCentre;
    }
    return 0;
}

int gxtkGraphics::DrawRect(float x, float y, float w, float h) {
    BatchVertex* v = Begin(4, 4, nullptr);
    Put(v[0], x, y);
    Put(v[1], x + w, y);
    Put(v[2], x + w, y + h);
    Put(v[3], x, y + h);
    return 0;
}

int gxtkGraphics::DrawOval(float x, float y, float w, float h) {
    const float xr = w * 0.5f;
    const float yr = h * 0.5f;
    float k;
    if (transformed) {
        k = std::trunc(std::sqrt((matrix[0] * xr) * (matrix[0] * xr) + (matrix[1] * xr) * (matrix[1] * xr)) +
                       std::sqrt((matrix[2] * yr) * (matrix[2] * yr) + (matrix[3] * yr) * (matrix[3] * yr)));
    } else {
        k = std::trunc(std::fabs(xr)) + std::trunc(std::fabs(yr));
    }
    const int segments = OvalSegments(k);
    const float cx = x + xr;
    const float cy = y + yr;
    BatchVertex* v = Begin(segments, segments, nullptr);
    for (int i = 0; i < segments; ++i) {
        const float theta = static_cast<float>(i) * kTwoPi / static_cast<float>(segments);
        Put(v[i], cx + xr * std::cos(theta), cy - yr * std::sin(theta));
    }
    return 0;
}

int gxtkGraphics::DrawPoly(Array<float> verts) {
    const int n = verts.Length() / 2;
    if (n < 1 || n > kBatchVertices) return 0;
    BatchVertex* v = Begin(n, n, nullptr);
    for (int i = 0; i < n; ++i) Put(v[i], verts[i * 2], verts[i * 2 + 1]);
    return 0;
}

int gxtkGraphics::DrawPoly2(Array<float> verts, gxtkSurface* surface, int srcX, int srcY) {
    const int n = verts.Length() / 4;
    if (n < 1 || n > kBatchVertices) return 0;
    BatchVertex* v = Begin(n, n, surface);
    for (int i = 0; i < n; ++i) {
        const float* q = &verts[i * 4];
        Put(v[i], q[0], q[1]);
        v[i].u = (static_cast<float>(srcX) + q[2]) * surface->uScale;
        v[i].v = (static_cast<float>(srcY) + q[3]) * surface->vScale;
    }
    return 0;
}

void gxtkGraphics::PutQuad(gxtkSurface* surface, float x0, float y0, float x1, float y1, float u0, float v0,
                           float u1, float v1) {
    BatchVertex* v = Begin(4, 4, surface);
    Put(v[0], x0, y0);
    v[0].u = u0;
    v[0].v = v0;
    Put(v[1], x1, y0);
    v[1].u = u1;
    v[1].v = v0;
    Put(v[2], x1, y1);
    v[2].u = u1;
    v[2].v = v1;
    Put(v[3], x0, y1);
    v[3].u = u0;
    v[3].v = v1;
}

int gxtkGraphics::DrawSurface(gxtkSurface* surface, float x, float y) {
    const float w = static_cast<float>(surface->Width());
    const float h = static_cast<float>(surface->Height());
    PutQuad(surface, x, y, x + w, y + h, 0.0f, 0.0f, w * surface->uScale, h * surface->vScale);
    return 0;
}

int gxtkGraphics::DrawSurface2(gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW,
                               int srcH) {
    const float u = surface->uScale;
    const float v = surface->vScale;
    PutQuad(surface, x, y, x + static_cast<float>(srcW), y + static_cast<float>(srcH),
            static_cast<float>(srcX) * u, static_cast<float>(srcY) * v, static_cast<float>(srcX + srcW) * u,
            static_cast<float>(srcY + srcH) * v);
    return 0;
}

// [SECTION] Batches

// Kind and surface outlive the flush, so the next primitive of the same kind and surface just appends.
void gxtkGraphics::Flush() {
    if (batchCount == 0) return;
    if (batchSurface) {
        gfx_gl.Enable(gl::kTexture2D);
        batchSurface->Bind();
    }
    if (batchKind <= 3) {
        gfx_gl.DrawArrays(kArrayModeByKind[batchKind], 0, batchCount);
    } else if (batchKind == 4) {
        gfx_gl.DrawElements(gl::kTriangles, batchCount / 4 * 6, gl::kUnsignedShort, quadIndexTable);
    } else {
        for (int i = 0; i < batchCount; i += batchKind) gfx_gl.DrawArrays(gl::kTriangleFan, i, batchKind);
    }
    if (batchSurface) gfx_gl.Disable(gl::kTexture2D);
    batchCount = 0;
}

// [SECTION] Surfaces and pixels

namespace {

// A decoded block the device can make a texture of; any other is freed here.
bool Drawable(unsigned char* data, int w, int h, int depth) {
    if (gxtkSurfaceFormat(depth) != 0 && w > 0 && h > 0) return true;
    std::free(data);
    return false;
}

}  // namespace

gxtkSurface* gxtkGraphics::LoadSurface(String path) {
    gxtkSurface* surface = new gxtkSurface();
    if (!LoadSurface__UNSAFE__(surface, path)) return nullptr;
    surface->Bind();
    return surface;
}

bool gxtkGraphics::LoadSurface__UNSAFE__(gxtkSurface* surface, String path) {
    if (!VxGlfwGame::_glfwGame) return false;
    int w = 0;
    int h = 0;
    int depth = 0;
    std::vector<unsigned char> file;
    unsigned char* data = VxGlfwGame::_glfwGame->LoadImageFile(path, &file, &w, &h, &depth);
    if (!data) return false;
    if (!Drawable(data, w, h, depth)) return false;
    surface->SetData(data, w, h, depth);
    surface->KeepFile(std::move(file));
    return true;
}

gxtkSurface* gxtkGraphics::SurfaceFromDecoded(unsigned char* premultiplied, std::vector<unsigned char>&& file,
                                              int w, int h, int depth) {
    if (!Drawable(premultiplied, w, h, depth)) return nullptr;
    gxtkSurface* surface = new gxtkSurface();
    surface->SetPremultipliedData(premultiplied, w, h, depth);
    surface->KeepFile(std::move(file));
    surface->Bind();
    return surface;
}

gxtkSurface* gxtkGraphics::CreateSurface(int w, int h) {
    gxtkSurface* surface = new gxtkSurface();
    surface->width = w;
    surface->height = h;
    surface->depth = 4;
    surface->format = gxtkSurfaceFormat(4);
    surface->Bind();
    return surface;
}

namespace {

// True when pixels[offset + r * pitch + j] stays inside the array for every row r < h and column j < w,
// so a caller's wrong rectangle never reads or writes past the array.
bool RectFitsArray(int length, int w, int h, int offset, int pitch) {
    if (w <= 0 || h <= 0 || offset < 0 || pitch < 0) return false;
    if (h > 1 && pitch < w) return false;  // overlapping rows: the rectangle would outgrow the array
    const std::int64_t last =
        static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(h - 1) * pitch + w;
    return last <= length;
}

}  // namespace

int gxtkGraphics::ReadPixels(Array<int> pixels, int x, int y, int w, int h, int offset, int pitch) {
    Flush();
    if (!RectFitsArray(pixels.Length(), w, h, offset, pitch)) return 0;
    std::vector<unsigned char> block(static_cast<std::size_t>(w) * h * 4);
    gfx_gl.ReadPixels(x, height - y - h, w, h, gl::kBgra, gl::kUnsignedByte, block.data());
    // GL's rows run bottom to top; the array's run top to bottom. Bytes B, G, R, A make one ARGB value.
    for (int r = 0; r < h; ++r) {
        const unsigned char* src = block.data() + static_cast<std::size_t>(h - 1 - r) * w * 4;
        int* dst = &pixels[offset + r * pitch];
        for (int j = 0; j < w; ++j, src += 4) {
            const std::uint32_t argb =
                static_cast<std::uint32_t>(src[0]) | static_cast<std::uint32_t>(src[1]) << 8 |
                static_cast<std::uint32_t>(src[2]) << 16 | static_cast<std::uint32_t>(src[3]) << 24;
            dst[j] = static_cast<int>(argb);
        }
    }
    return 0;
}

int gxtkGraphics::WritePixels2(gxtkSurface* surface, Array<int> pixels, int x, int y, int w, int h,
                               int offset, int pitch) {
    if (!RectFitsArray(pixels.Length(), w, h, offset, pitch)) return 0;
    surface->SetSubData(x, y, w, h, reinterpret_cast<const unsigned*>(&pixels[offset]), pitch);
    return 0;
}
