// framework/graphics.cpp: images and frames, the drawing state and the vx_graphics_* functions.
// Everything drawn is forwarded to the render device; the batching is the device's (gfx/).
// [SECTION] Images  [SECTION] Drawing state  [SECTION] Module  [SECTION] Render pass and state
// [SECTION] Matrix  [SECTION] Drawing
#include "framework/graphics.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "framework/app.h"
#include "framework/data.h"
#include "framework/image_prefetch.h"
#include "runtime/debug.h"

// The device that images are loaded and created on. BeginRender copies it into
// vx_graphics_renderDevice, and drawing and state calls reach a device only through that copy, so
// they work only between BeginRender and EndRender.
gxtkGraphics* vx_graphics_device = nullptr;
gxtkGraphics* vx_graphics_renderDevice = nullptr;
c_GraphicsContext* vx_graphics_context = nullptr;
// Multiplies degrees into radians for vx_graphics_Rotate; for example, 90 * D2R is about 1.5708.
float D2R = 0.017453292f;

namespace {

constexpr const char* kDefaultFontFile = "tesk_font.png";
// With the first glyph at character 32, 96 frames cover characters 32 to 127.
constexpr int kDefaultFontGlyphs = 96;
constexpr int kDefaultFontFirstChar = 32;

// The comparison is exact, so a matrix that returns to identity only up to rounding, after a turn
// and its reverse for example, still counts as transformed.
bool IsIdentity(const float* m) {
    return m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 1.0f && m[4] == 0.0f && m[5] == 0.0f;
}

// Truncates towards zero; values beyond the int range stop at its ends (NaN gives 0).
int TruncToInt(float value) {
    // NaN is the only value that compares unequal to itself.
    if (!(value == value)) return 0;
    // Converting a float outside the int range is undefined in C++, so large values are clamped
    // here instead of cast.
    if (value >= 2147483520.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

c_Frame* FrameOf(c_Image* image, int frame) {
    // The unsigned cast lets one test reject negative indices too: frame -1 becomes a huge
    // unsigned value and fails like an index past the end.
    if (static_cast<unsigned>(frame) >= static_cast<unsigned>(image->m_Frames.Length()))
        vxError("Image frame index out of range");
    return image->m_Frames[frame];
}

gxtkGraphics* RenderDevice() {
    // Every state and drawing call fetches the device through here, which is what confines them to
    // a render pass.
    if (!vx_graphics_renderDevice) vxError("Drawing outside a render pass");
    return vx_graphics_renderDevice;
}

// Draws the image's frame with its top-left corner at (x, y) in the current matrix.
void DrawFrame(gxtkGraphics* device, c_Image* image, c_Frame* f, float x, float y) {
    // WholeSurface lets the device draw the surface without a source rectangle; p_ApplyFlags sets
    // it only when the single frame spans the whole surface.
    if (image->m_Flags & c_Image::WholeSurface) {
        device->DrawSurface(image->m_Surface, x, y);
    } else {
        device->DrawSurface2(image->m_Surface, x, y, f->m_X, f->m_Y, image->m_Width, image->m_Height);
    }
}

void MatrixChanged(c_GraphicsContext* context) {
    context->m_Transformed = !IsIdentity(context->m_Matrix);
    context->m_MatrixDirty = 1;
}

Array<float> CheckedMatrixArray(Array<float> m) {
    if (m.Length() < 6) vxError("Matrix array needs 6 elements");
    return m;
}

}  // namespace

// [SECTION] Images

c_Frame* c_Frame::m_new(int x, int y) {
    // Returns this so that allocation and set-up chain in one expression.
    m_X = x;
    m_Y = y;
    return this;
}

c_Image::c_Image() = default;

void c_Image::mark() {
    gc_enqueue(m_Surface);
    gc_enqueue(m_Frames);
    gc_enqueue(m_Source);
}

c_Image* c_Image::p_Init(gxtkSurface* surface, int frameCount, int flags) {
    // An image can be initialised only once; a second p_Init or p_Init2 on it fails here.
    if (m_Surface) vxError("Image already initialized");
    if (frameCount <= 0) vxError("Image frame count must be positive");
    gc_assign(m_Surface, surface);
    // Integer division: a 100-pixel-wide surface cut into 3 frames gives frames 33 wide at x 0, 33
    // and 66, and column 99 belongs to none.
    m_Width = surface->Width() / frameCount;
    m_Height = surface->Height();
    gc_assign(m_Frames, Array<c_Frame*>(frameCount));
    for (int i = 0; i < frameCount; ++i) gc_assign(m_Frames[i], (new c_Frame())->m_new(i * m_Width, 0));
    // Flags go on after the frames exist, because the pad flags move every frame's corner.
    p_ApplyFlags(flags);
    return this;
}

c_Image* c_Image::p_Init2(gxtkSurface* surface, int x, int y, int fw, int fh, int frameCount, int flags,
                          c_Image* source, int sx, int sy, int sw, int sh) {
    if (m_Surface) vxError("Image already initialized");
    gc_assign(m_Surface, surface);
    gc_assign(m_Source, source);
    m_Width = fw;
    m_Height = fh;
    gc_assign(m_Frames, Array<c_Frame*>(frameCount));
    // The cursor runs in 64 bits so that no frame size can wrap it back inside the rectangle.
    std::int64_t cx = x;
    std::int64_t cy = y;
    for (int i = 0; i < frameCount; ++i) {
        // When the next frame would cross the rectangle's right edge, the cursor drops a row and
        // goes back to column 0, not to x. For example, with x 0, fw 16 and sw 40, frames start at
        // 0 and 16, then 32 + 16 = 48 > 40 sends the third to (0, fh).
        if (cx + fw > sw) {
            cy += fh;
            if (fw > sw) vxError("Image frame outside surface");
            cx = 0;
        }
        // This also rejects a frame taller than the rectangle on the very first frame.
        if (cy + fh > sh) vxError("Image frame outside surface");
        // Cursor positions are relative to the rectangle; adding sx and sy gives surface
        // coordinates.
        gc_assign(m_Frames[i], (new c_Frame())->m_new(static_cast<int>(cx + sx), static_cast<int>(cy + sy)));
        cx += fw;
    }
    p_ApplyFlags(flags);
    return this;
}

int c_Image::p_SetHandle(float x, float y) {
    m_HandleX = x;
    m_HandleY = y;
    m_Flags &= ~CentreHandle;
    return 0;
}

// Trims apply again on every call. WholeSurface is decided anew, never taken from the argument, so
// re-applying an image's own flags after a trim cannot leave a stale claim behind.
int c_Image::p_ApplyFlags(int flags) {
    m_Flags = flags & ~WholeSurface;
    // For example, a frame 34 wide at x 0 becomes 32 wide at x 1, hiding one column on each side.
    if (m_Flags & FramePadX) {
        for (int i = 0; i < m_Frames.Length(); ++i) m_Frames[i]->m_X += 1;
        m_Width -= 2;
    }
    if (m_Flags & FramePadY) {
        for (int i = 0; i < m_Frames.Length(); ++i) m_Frames[i]->m_Y += 1;
        m_Height -= 2;
    }
    if (m_Flags & CentreHandle) {
        // The centre is taken after any trim: a 34 x 32 frame with FramePadX gets handle (16, 16).
        m_HandleX = static_cast<float>(m_Width) * 0.5f;
        m_HandleY = static_cast<float>(m_Height) * 0.5f;
        m_Flags &= ~CentreHandle;
    }
    if (m_Frames.Length() == 1 && m_Frames[0]->m_X == 0 && m_Frames[0]->m_Y == 0 &&
        m_Width == m_Surface->Width() && m_Height == m_Surface->Height())
        m_Flags |= WholeSurface;
    return 0;
}

// [SECTION] Drawing state

c_GraphicsContext::c_GraphicsContext() {
    // Room for 32 saved matrices; PushMatrix grows it from there.
    gc_assign(m_MatrixStack, Array<float>(kMatrixStackStart));
}

void c_GraphicsContext::mark() {
    gc_enqueue(m_DefaultFont);
    gc_enqueue(m_Font);
    gc_enqueue(m_MatrixStack);
}

int c_GraphicsContext::p_Validate() {
    if (m_MatrixDirty) {
        RenderDevice()->SetMatrix(m_Matrix[0], m_Matrix[1], m_Matrix[2], m_Matrix[3], m_Matrix[4],
                                  m_Matrix[5]);
        m_MatrixDirty = 0;
    }
    return 0;
}

// [SECTION] Module

void vx_graphics_Init() {
    // Dropping first means a restart waits for the earlier prefetch workers and frees their blocks
    // before the drawing state is replaced.
    DropImagePrefetches();
    gc_assign(vx_graphics_device, nullptr);
    gc_assign(vx_graphics_renderDevice, nullptr);
    // A fresh context holds the identity matrix and zero colour and alpha; BeginRender sets the
    // real starting state.
    gc_assign(vx_graphics_context, new c_GraphicsContext());
}

void vx_graphics_MarkRoots() {
    gc_enqueue(vx_graphics_device);
    gc_enqueue(vx_graphics_context);
    gc_enqueue(vx_graphics_renderDevice);
}

namespace {

// The picture decoded ahead when it was prefetched, else decoded now.
gxtkSurface* LoadSurfaceAt(const String& path) {
    const String file = vx_data_FixDataPath(path);
    bool prefetched = false;
    gxtkSurface* surface = TakePrefetchedSurface(file, &prefetched);
    // A prefetched file that failed to decode gives a null surface here and is not loaded again
    // through LoadSurface.
    return prefetched ? surface : vx_graphics_device->LoadSurface(file);
}

}  // namespace

c_Image* vx_graphics_LoadImage(String path, int frameCount, int flags) {
    gxtkSurface* surface = LoadSurfaceAt(path);
    // A file that cannot be loaded yields null, not an error; the caller must check.
    if (!surface) return nullptr;
    return (new c_Image())->p_Init(surface, frameCount, flags);
}

c_Image* vx_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags) {
    gxtkSurface* surface = LoadSurfaceAt(path);
    if (!surface) return nullptr;
    // The whole surface is the source rectangle, the cursor starts at its corner, and there is no
    // source image.
    return (new c_Image())
        ->p_Init2(surface, 0, 0, frameWidth, frameHeight, frameCount, flags, nullptr, 0, 0, surface->Width(),
                  surface->Height());
}

c_Image* vx_graphics_CreateImage(int width, int height, int frameCount, int flags) {
    // The surface is frameCount frames wide so that p_Init's division gives back width: width 16
    // with 4 frames makes a 64-pixel surface with frames at 0, 16, 32 and 48.
    gxtkSurface* surface = vx_graphics_device->CreateSurface(width * frameCount, height);
    return (new c_Image())->p_Init(surface, frameCount, flags);
}

int vx_graphics_SetFont(c_Image* font, int firstChar) {
    c_GraphicsContext* context = vx_graphics_context;
    if (!font) {
        // The default font is loaded only once; if loading fails it stays null and is tried again
        // on the next null call.
        if (!context->m_DefaultFont)
            gc_assign(context->m_DefaultFont, vx_graphics_LoadImage(String(kDefaultFontFile),
                                                                    kDefaultFontGlyphs, c_Image::FramePadX));
        if (!context->m_DefaultFont) {
            gc_assign(context->m_Font, nullptr);
            context->m_FirstChar = kDefaultFontFirstChar;
            return 0;
        }
        font = context->m_DefaultFont;
        firstChar = kDefaultFontFirstChar;
    }
    gc_assign(context->m_Font, font);
    context->m_FirstChar = firstChar;
    return 0;
}

// [SECTION] Render pass and state

int vx_graphics_SetGraphicsDevice(gxtkGraphics* device) {
    gc_assign(vx_graphics_device, device);
    return 0;
}

int vx_graphics_BeginRender() {
    c_GraphicsContext* context = vx_graphics_context;
    // The render device must be set before the setters below, since each forwards to it at once.
    // Resetting m_StackTop discards matrices a previous pass left pushed.
    gc_assign(vx_graphics_renderDevice, vx_graphics_device);
    context->m_StackTop = 0;
    // This only marks the matrix dirty; the device receives the identity at the first drawing
    // call.
    vx_graphics_SetMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    vx_graphics_SetColor(255.0f, 255.0f, 255.0f);
    vx_graphics_SetAlpha(1.0f);
    vx_graphics_SetBlend(0);
    vx_graphics_SetScissor(0.0f, 0.0f, static_cast<float>(vx_app__devWidth),
                           static_cast<float>(vx_app__devHeight));
    return 0;
}

int vx_graphics_EndRender() {
    gc_assign(vx_graphics_renderDevice, nullptr);
    return 0;
}

int vx_graphics_SetColor(float r, float g, float b) {
    c_GraphicsContext* context = vx_graphics_context;
    // Unlike the matrix, colour, alpha, blend and scissor are stored in the context and forwarded
    // to the device immediately.
    context->m_Red = r;
    context->m_Green = g;
    context->m_Blue = b;
    RenderDevice()->SetColor(r, g, b);
    return 0;
}

int vx_graphics_SetAlpha(float alpha) {
    vx_graphics_context->m_Alpha = alpha;
    RenderDevice()->SetAlpha(alpha);
    return 0;
}

int vx_graphics_SetBlend(int mode) {
    vx_graphics_context->m_BlendMode = mode;
    RenderDevice()->SetBlend(mode);
    return 0;
}

int vx_graphics_SetScissor(float x, float y, float w, float h) {
    c_GraphicsContext* context = vx_graphics_context;
    context->m_ScissorX = x;
    context->m_ScissorY = y;
    context->m_ScissorW = w;
    context->m_ScissorH = h;
    // Truncation: a scissor of x 10.7 reaches the device as 10.
    RenderDevice()->SetScissor(TruncToInt(x), TruncToInt(y), TruncToInt(w), TruncToInt(h));
    return 0;
}

// [SECTION] Matrix

int vx_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty) {
    c_GraphicsContext* context = vx_graphics_context;
    float* m = context->m_Matrix;
    m[0] = ix;
    m[1] = iy;
    m[2] = jx;
    m[3] = jy;
    m[4] = tx;
    m[5] = ty;
    MatrixChanged(context);
    return 0;
}

int vx_graphics_SetMatrix2(Array<float> m) {
    CheckedMatrixArray(m);
    return vx_graphics_SetMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int vx_graphics_Transform(float a, float b, float c, float d, float e, float f) {
    c_GraphicsContext* context = vx_graphics_context;
    float* m = context->m_Matrix;
    const float ix = m[0], iy = m[1], jx = m[2], jy = m[3], tx = m[4], ty = m[5];
    // The new matrix is the old one times the argument. For example, after Scale(2, 2), the matrix
    // (2,0,0,2,0,0) followed by Translate(5, 0) sets m[4] = 5 * 2 = 10, so the move is scaled too.
    m[0] = a * ix + b * jx;
    m[1] = a * iy + b * jy;
    m[2] = c * ix + d * jx;
    m[3] = c * iy + d * jy;
    m[4] = e * ix + f * jx + tx;
    m[5] = e * iy + f * jy + ty;
    MatrixChanged(context);
    return 0;
}

int vx_graphics_Transform2(Array<float> m) {
    CheckedMatrixArray(m);
    return vx_graphics_Transform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

int vx_graphics_Translate(float x, float y) {
    return vx_graphics_Transform(1.0f, 0.0f, 0.0f, 1.0f, x, y);
}

int vx_graphics_Scale(float x, float y) {
    return vx_graphics_Transform(x, 0.0f, 0.0f, y, 0.0f, 0.0f);
}

int vx_graphics_Rotate(float angle) {
    const double theta = static_cast<double>(angle * D2R);
    const float c = static_cast<float>(std::cos(theta));
    const float s = static_cast<float>(std::sin(theta));
    // At 90 degrees, c is 0 and s is 1, so the first axis becomes (0, -1): the point (1, 0) moves
    // up on a y-down screen.
    return vx_graphics_Transform(c, -s, s, c, 0.0f, 0.0f);
}

// The stack only grows: a full stack is replaced by one twice as long holding the same matrices.
int vx_graphics_PushMatrix() {
    c_GraphicsContext* context = vx_graphics_context;
    // m_StackTop counts floats, not matrices; a full 192-float stack becomes 384.
    if (context->m_StackTop == context->m_MatrixStack.Length()) {
        Array<float> grown(context->m_StackTop * 2);
        for (int i = 0; i < context->m_StackTop; ++i) grown[i] = context->m_MatrixStack[i];
        gc_assign(context->m_MatrixStack, std::move(grown));
    }
    float* slot = &context->m_MatrixStack[context->m_StackTop];
    for (int i = 0; i < 6; ++i) slot[i] = context->m_Matrix[i];
    context->m_StackTop += 6;
    return 0;
}

int vx_graphics_PopMatrix() {
    c_GraphicsContext* context = vx_graphics_context;
    // A pop with no matching push stops here instead of reading before the array.
    if (context->m_StackTop < 6) vxError("Matrix stack underflow");
    context->m_StackTop -= 6;
    const float* slot = &context->m_MatrixStack[context->m_StackTop];
    for (int i = 0; i < 6; ++i) context->m_Matrix[i] = slot[i];
    // The restored matrix is marked dirty even when it equals the current one.
    MatrixChanged(context);
    return 0;
}

// [SECTION] Drawing

int vx_graphics_DrawRect(float x, float y, float w, float h) {
    vx_graphics_context->p_Validate();
    return RenderDevice()->DrawRect(x, y, w, h);
}

int vx_graphics_DrawLine(float x0, float y0, float x1, float y1) {
    vx_graphics_context->p_Validate();
    return RenderDevice()->DrawLine(x0, y0, x1, y1);
}

int vx_graphics_DrawEllipse(float x, float y, float xr, float yr) {
    vx_graphics_context->p_Validate();
    // The device takes a bounding box: centre (10, 10) with radii (4, 2) gives the box (6, 8, 8,
    // 4).
    return RenderDevice()->DrawOval(x - xr, y - yr, xr * 2.0f, yr * 2.0f);
}

int vx_graphics_DrawPoly(Array<float> verts) {
    vx_graphics_context->p_Validate();
    return RenderDevice()->DrawPoly(verts);
}

int vx_graphics_DrawPoly2(Array<float> verts, c_Image* image, int frame) {
    // The frame is checked before the matrix is handed over, so a bad index fails before any
    // device call.
    c_Frame* f = FrameOf(image, frame);
    vx_graphics_context->p_Validate();
    return RenderDevice()->DrawPoly2(verts, image->m_Surface, f->m_X, f->m_Y);
}

int vx_graphics_DrawImage(c_Image* image, float x, float y, int frame) {
    c_Frame* f = FrameOf(image, frame);
    vx_graphics_context->p_Validate();
    // Subtracting the handle puts the handle, not the top-left corner, at (x, y).
    DrawFrame(RenderDevice(), image, f, x - image->m_HandleX, y - image->m_HandleY);
    return 0;
}

int vx_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY,
                           int frame) {
    c_Frame* f = FrameOf(image, frame);
    // Acting on points in reverse order: the handle moves to the origin, then the image is scaled,
    // turned and finally moved to (x, y). The push and pop restore the caller's matrix.
    vx_graphics_PushMatrix();
    vx_graphics_Transform(1.0f, 0.0f, 0.0f, 1.0f, x, y);
    vx_graphics_Rotate(rotation);
    vx_graphics_Transform(scaleX, 0.0f, 0.0f, scaleY, 0.0f, 0.0f);
    vx_graphics_Transform(1.0f, 0.0f, 0.0f, 1.0f, -image->m_HandleX, -image->m_HandleY);
    vx_graphics_context->p_Validate();
    // Drawn at (0, 0) because the handle offset is already in the matrix.
    DrawFrame(RenderDevice(), image, f, 0.0f, 0.0f);
    // The pop marks the matrix dirty, so the next drawing call sends the caller's matrix again.
    vx_graphics_PopMatrix();
    return 0;
}
