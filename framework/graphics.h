// framework/graphics.h: the framework's drawing module: images cut into frames (c_Image, c_Frame), the
// drawing state of a render pass (c_GraphicsContext: matrix and matrix stack, colour, alpha, blend,
// scissor, font) and the vx_graphics_* functions the game draws through.
// Batching, colour packing and textures are the device's (gfx/). The matrix reaches the device lazily:
// every function that changes it only marks it dirty, and each drawing call hands it over first
// (c_GraphicsContext::p_Validate); the game's own drawing code must do the same.
#pragma once

#include "gfx/gxtk_graphics.h"
#include "gfx/gxtk_surface.h"
#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

// One frame of an image: its top-left corner in the surface, in pixels.
class c_Frame : public Object {
  public:
    c_Frame* m_new(int x, int y);

    int m_X = 0;
    int m_Y = 0;
};

class c_Image : public Object {
  public:
    // Flags given to p_ApplyFlags; any other bit is stored and has no effect.
    static constexpr int CentreHandle = 1;      // handle at the frame's centre (the bit itself is not kept)
    static constexpr int FramePadX = 2;         // a one-pixel column on each side of every frame is not drawn
    static constexpr int FramePadY = 4;         // a one-pixel row above and below every frame is not drawn
    static constexpr int WholeSurface = 65536;  // set by p_ApplyFlags: one frame covering the whole surface

    c_Image();
    void mark() override;

    // Frames side by side across the whole surface.
    c_Image* p_Init(gxtkSurface* surface, int frameCount, int flags);
    // Frames of fw x fh read left to right, then row by row, from the source rectangle (sx, sy, sw, sh),
    // starting at (x, y) inside it.
    c_Image* p_Init2(gxtkSurface* surface, int x, int y, int fw, int fh, int frameCount, int flags,
                     c_Image* source, int sx, int sy, int sw, int sh);
    int p_SetHandle(float x, float y);
    int p_ApplyFlags(int flags);

    gxtkSurface* m_Surface = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    Array<c_Frame*> m_Frames;
    int m_Flags = 0;
    float m_HandleX = 0.0f;
    float m_HandleY = 0.0f;
    c_Image* m_Source = nullptr;
};

// Saved matrices: 6 floats each; room for this many before the stack first doubles.
constexpr int kMatrixStackStart = 32 * 6;

class c_GraphicsContext : public Object {
  public:
    c_GraphicsContext();
    void mark() override;

    // Hands the current matrix to the render device if it changed since the last hand-over.
    int p_Validate();

    c_Image* m_DefaultFont = nullptr;
    c_Image* m_Font = nullptr;
    int m_FirstChar = 0;
    int m_StackTop = 0;
    float m_Matrix[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};  // ix, iy, jx, jy, tx, ty
    int m_Transformed = 0;
    int m_MatrixDirty = 0;
    float m_Red = 0.0f;
    float m_Green = 0.0f;
    float m_Blue = 0.0f;
    float m_Alpha = 0.0f;
    int m_BlendMode = 0;
    float m_ScissorX = 0.0f;
    float m_ScissorY = 0.0f;
    float m_ScissorW = 0.0f;
    float m_ScissorH = 0.0f;
    Array<float> m_MatrixStack;
};

// [SECTION] Module globals
extern gxtkGraphics* vx_graphics_device;        // set once at game start
extern gxtkGraphics* vx_graphics_renderDevice;  // the device while a render pass runs, else null
extern c_GraphicsContext* vx_graphics_context;  // the one drawing state
extern float D2R;                               // degrees to radians

// Sets the module globals (a fresh drawing state); part of the program's start-up, before the roots.
void vx_graphics_Init();
// Queues the module's references for the collector.
void vx_graphics_MarkRoots();

// [SECTION] Images
// Null when the file cannot be loaded.
c_Image* vx_graphics_LoadImage(String path, int frameCount, int flags);
c_Image* vx_graphics_LoadImage2(String path, int frameWidth, int frameHeight, int frameCount, int flags);
c_Image* vx_graphics_CreateImage(int width, int height, int frameCount, int flags);
// Has the files decoded on worker threads, in the order given, ahead of the LoadImage calls that take them
// (a file's texture is then made at its load, on this thread). A call replaces the files of the one before
// that are not loaded yet. A path of the latest call not decoded yet is not ready; any other path is.
void vx_graphics_PrefetchImages(Array<String> paths);
bool vx_graphics_ImageReady(String path);
// Waits until every file of the latest call is decoded.
void vx_graphics_WaitForImages();
// A null font selects the framework's own ("tesk_font.png", loaded on first need) from character 32.
int vx_graphics_SetFont(c_Image* font, int firstChar);

// [SECTION] Render pass and state
int vx_graphics_SetGraphicsDevice(gxtkGraphics* device);
int vx_graphics_BeginRender();
int vx_graphics_EndRender();
int vx_graphics_SetColor(float r, float g, float b);
int vx_graphics_SetAlpha(float alpha);
int vx_graphics_SetBlend(int mode);
int vx_graphics_SetScissor(float x, float y, float w, float h);

// [SECTION] Matrix (these only change the context; the device gets the matrix at the next drawing call)
int vx_graphics_SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
int vx_graphics_SetMatrix2(Array<float> m);
// The argument acts on points first, the old matrix after it.
int vx_graphics_Transform(float ix, float iy, float jx, float jy, float tx, float ty);
int vx_graphics_Transform2(Array<float> m);
int vx_graphics_Translate(float x, float y);
int vx_graphics_Scale(float x, float y);
// Degrees; positive turns counter-clockwise as seen on screen.
int vx_graphics_Rotate(float angle);
int vx_graphics_PushMatrix();
int vx_graphics_PopMatrix();

// [SECTION] Drawing
int vx_graphics_DrawRect(float x, float y, float w, float h);
int vx_graphics_DrawLine(float x0, float y0, float x1, float y1);
// Centre and radii.
int vx_graphics_DrawEllipse(float x, float y, float xr, float yr);
int vx_graphics_DrawPoly(Array<float> verts);
// x, y, u, v quadruples; u, v are pixel offsets inside the frame.
int vx_graphics_DrawPoly2(Array<float> verts, c_Image* image, int frame);
// Places the image's handle at (x, y).
int vx_graphics_DrawImage(c_Image* image, float x, float y, int frame);
// Turns and scales the image about its handle, which lands on (x, y).
int vx_graphics_DrawImage2(c_Image* image, float x, float y, float rotation, float scaleX, float scaleY,
                           int frame);
