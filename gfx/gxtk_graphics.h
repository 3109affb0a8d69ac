// gfx/gxtk_graphics.h: gxtkGraphics, the graphics device. Turns immediate-mode primitives into batched
// OpenGL 1.1 draw calls over one client-side vertex array; colour and the 2D matrix are applied on the CPU
// as vertices are written. Textures belong to gxtkSurface; the buffer swap belongs to the host.
// Invariant: a batch holds primitives of one vertex count (its kind) and one surface only; it is drawn by
// Flush and dropped undrawn only by Cls. Colour and matrix changes never flush; a change of blend mode and
// every scissor do.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/gxtk_surface.h"
#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

// One vertex as OpenGL reads it (stride 20): position, texture coordinates, then the colour bytes
// R, G, B, A in memory order (the packed value A<<24 | B<<16 | G<<8 | R on a little-endian machine).
struct BatchVertex {
    float x, y;
    float u, v;
    std::uint32_t color;
};
static_assert(sizeof(BatchVertex) == 20, "vertices are handed to OpenGL with a stride of 20");

constexpr int kBatchVertices = 1024;
constexpr int kBatchQuads = kBatchVertices / 4;
constexpr int kQuadIndices = kBatchQuads * 6;

class gxtkGraphics final : public Object {
  public:
    gxtkGraphics();
    void mark() override;

    virtual int Width();
    virtual int Height();
    // Sets up the GL state of a frame: viewport and projection in window pixels from the top-left,
    // the vertex arrays, premultiplied alpha blending; empties the batch. Returns 1.
    virtual int BeginRender();
    virtual void EndRender();
    virtual void DiscardGraphics();
    virtual gxtkSurface* LoadSurface(String path);
    virtual gxtkSurface* CreateSurface(int width, int height);
    // Decodes the file into the surface through the host, without any GL call; false when it cannot.
    virtual bool LoadSurface__UNSAFE__(gxtkSurface* surface, String path);
    // A surface over a block decoded elsewhere (a worker thread), premultiplied already, with the image
    // file's bytes to keep in its place (empty when they are not worth keeping); its texture is made at
    // once. Takes the block; null, with the block freed, for a depth the device cannot draw.
    gxtkSurface* SurfaceFromDecoded(unsigned char* premultiplied, std::vector<unsigned char>&& file, int width,
                                    int height, int depth);
    virtual int Cls(float r, float g, float b);
    virtual int SetAlpha(float alpha);
    virtual int SetColor(float r, float g, float b);
    virtual int SetBlend(int mode);
    virtual int SetScissor(int x, int y, int w, int h);
    virtual int SetMatrix(float ix, float iy, float jx, float jy, float tx, float ty);
    virtual int DrawPoint(float x, float y);
    virtual int DrawRect(float x, float y, float w, float h);
    virtual int DrawLine(float x0, float y0, float x1, float y1);
    virtual int DrawOval(float x, float y, float w, float h);
    virtual int DrawPoly(Array<float> verts);
    virtual int DrawPoly2(Array<float> verts, gxtkSurface* surface, int srcX, int srcY);
    virtual int DrawSurface(gxtkSurface* surface, float x, float y);
    virtual int DrawSurface2(gxtkSurface* surface, float x, float y, int srcX, int srcY, int srcW, int srcH);
    // Reads a rectangle of the frame buffer (y from the top) into pixels[offset + r * pitch + j] as ARGB.
    virtual int ReadPixels(Array<int> pixels, int x, int y, int w, int h, int offset, int pitch);
    virtual int WritePixels2(gxtkSurface* surface, Array<int> pixels, int x, int y, int w, int h, int offset,
                             int pitch);

    // Draws the pending batch, if it holds any vertex.
    void Flush();

    int width = 0;
    int height = 0;
    std::uint32_t packedColor = 0;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    float matrix[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};  // a, b, c, d, tx, ty
    bool transformed = false;
    int blendMode = 0;  // the mode of BlendFunc since the last BeginRender
    BatchVertex vertexBuffer[kBatchVertices];
    std::uint16_t quadIndexTable[kQuadIndices];
    int batchKind = 0;
    int batchCount = 0;
    gxtkSurface* batchSurface = nullptr;

  private:
    // Reserves `count` vertex slots in a batch of `kind` and `surface`, flushing first when the pending
    // batch is of another kind or surface or has no room.
    BatchVertex* Begin(int kind, int count, gxtkSurface* surface) {
        if (kind != batchKind || surface != batchSurface || batchCount + count > kBatchVertices) {
            Flush();
            batchKind = kind;
            gc_assign(batchSurface, surface);
        }
        BatchVertex* first = vertexBuffer + batchCount;
        batchCount += count;
        return first;
    }
    // Writes a position through the matrix and the current colour; u and v are left to the caller.
    void Put(BatchVertex& v, float x, float y) const {
        if (transformed) {
            v.x = matrix[0] * x + matrix[2] * y + matrix[4];
            v.y = matrix[1] * x + matrix[3] * y + matrix[5];
        } else {
            v.x = x;
            v.y = y;
        }
        v.color = packedColor;
    }
    void PutQuad(gxtkSurface* surface, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                 float v1);
    void PackColor();
    void ReadWindowSize();
};
