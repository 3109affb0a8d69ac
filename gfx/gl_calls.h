// gfx/gl_calls.h: the OpenGL 1.1 calls the graphics device makes, as one table of function pointers, and
// the GL enum values it passes, as our own constants. The table is the device's test seam: tests swap in a
// recording table to count and inspect draw calls without a context.
// Only gfx/gl_calls.cpp includes the GL headers; it fills the table with the real calls and checks every
// constant below against GL's own value.
#pragma once

namespace gl {
constexpr unsigned kNoError = 0;

// Primitive modes.
constexpr unsigned kPoints = 0x0000;
constexpr unsigned kLines = 0x0001;
constexpr unsigned kTriangles = 0x0004;
constexpr unsigned kTriangleFan = 0x0006;

// Data types.
constexpr unsigned kUnsignedByte = 0x1401;
constexpr unsigned kUnsignedShort = 0x1403;
constexpr unsigned kFloat = 0x1406;

// Matrices, client arrays and capabilities.
constexpr unsigned kModelView = 0x1700;
constexpr unsigned kProjection = 0x1701;
constexpr unsigned kVertexArray = 0x8074;
constexpr unsigned kColorArray = 0x8076;
constexpr unsigned kTextureCoordArray = 0x8078;
constexpr unsigned kBlend = 0x0BE2;
constexpr unsigned kScissorTest = 0x0C11;
constexpr unsigned kTexture2D = 0x0DE1;

// Blending and clearing.
constexpr unsigned kOne = 1;
constexpr unsigned kOneMinusSrcAlpha = 0x0303;
constexpr unsigned kColorBufferBit = 0x4000;

// Textures and pixel transfer.
constexpr unsigned kTextureMagFilter = 0x2800;
constexpr unsigned kTextureMinFilter = 0x2801;
constexpr unsigned kTextureWrapS = 0x2802;
constexpr unsigned kTextureWrapT = 0x2803;
constexpr unsigned kNearest = 0x2600;
constexpr unsigned kClampToEdge = 0x812F;
constexpr unsigned kUnpackAlignment = 0x0CF5;
constexpr unsigned kRgb = 0x1907;
constexpr unsigned kRgba = 0x1908;
constexpr unsigned kLuminance = 0x1909;
constexpr unsigned kLuminanceAlpha = 0x190A;
constexpr unsigned kBgra = 0x80E1;
}  // namespace gl

// One entry per GL function the device uses, named after it without the "gl" prefix.
struct GlCalls {
    void (*Viewport)(int x, int y, int width, int height);
    void (*MatrixMode)(unsigned mode);
    void (*LoadIdentity)();
    void (*Ortho)(double left, double right, double bottom, double top, double zNear, double zFar);
    void (*EnableClientState)(unsigned array);
    void (*VertexPointer)(int size, unsigned type, int stride, const void* pointer);
    void (*TexCoordPointer)(int size, unsigned type, int stride, const void* pointer);
    void (*ColorPointer)(int size, unsigned type, int stride, const void* pointer);
    void (*Enable)(unsigned capability);
    void (*Disable)(unsigned capability);
    void (*BlendFunc)(unsigned source, unsigned destination);
    void (*Scissor)(int x, int y, int width, int height);
    void (*ClearColor)(float red, float green, float blue, float alpha);
    void (*Clear)(unsigned mask);
    void (*DrawArrays)(unsigned mode, int first, int count);
    void (*DrawElements)(unsigned mode, int count, unsigned type, const void* indices);
    void (*GenTextures)(int n, unsigned* textures);
    void (*DeleteTextures)(int n, const unsigned* textures);
    void (*BindTexture)(unsigned target, unsigned texture);
    void (*TexParameteri)(unsigned target, unsigned name, int value);
    void (*TexImage2D)(unsigned target, int level, int internalFormat, int width, int height, int border,
                       unsigned format, unsigned type, const void* pixels);
    void (*TexSubImage2D)(unsigned target, int level, int x, int y, int width, int height, unsigned format,
                          unsigned type, const void* pixels);
    void (*PixelStorei)(unsigned name, int value);
    void (*ReadPixels)(int x, int y, int width, int height, unsigned format, unsigned type, void* pixels);
    unsigned (*GetError)();
};

// The table every GL call of the device goes through; it holds the real GL calls until a test replaces it.
extern GlCalls gfx_gl;
// The real GL calls, for restoring the table.
extern const GlCalls gfx_realGl;
