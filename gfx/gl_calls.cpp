// gfx/gl_calls.cpp: the real OpenGL behind the device's call table. The only file of the graphics device
// that includes the GL headers; it checks that our constants match GL's.
// Windows' GL header needs the system header first and stops at GL 1.1, so the two later enums the device
// uses (BGRA reads, edge clamping) are named here when the header lacks them.
#include "gfx/gl_calls.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

static_assert(gl::kNoError == GL_NO_ERROR && gl::kPoints == GL_POINTS && gl::kLines == GL_LINES &&
                  gl::kTriangles == GL_TRIANGLES && gl::kTriangleFan == GL_TRIANGLE_FAN,
              "primitive modes");
static_assert(gl::kUnsignedByte == GL_UNSIGNED_BYTE && gl::kUnsignedShort == GL_UNSIGNED_SHORT &&
                  gl::kFloat == GL_FLOAT,
              "data types");
static_assert(gl::kModelView == GL_MODELVIEW && gl::kProjection == GL_PROJECTION &&
                  gl::kVertexArray == GL_VERTEX_ARRAY && gl::kColorArray == GL_COLOR_ARRAY &&
                  gl::kTextureCoordArray == GL_TEXTURE_COORD_ARRAY && gl::kBlend == GL_BLEND &&
                  gl::kScissorTest == GL_SCISSOR_TEST && gl::kTexture2D == GL_TEXTURE_2D,
              "matrices, arrays and capabilities");
static_assert(gl::kOne == GL_ONE && gl::kOneMinusSrcAlpha == GL_ONE_MINUS_SRC_ALPHA &&
                  gl::kColorBufferBit == GL_COLOR_BUFFER_BIT,
              "blending and clearing");
static_assert(gl::kTextureMagFilter == GL_TEXTURE_MAG_FILTER &&
                  gl::kTextureMinFilter == GL_TEXTURE_MIN_FILTER && gl::kTextureWrapS == GL_TEXTURE_WRAP_S &&
                  gl::kTextureWrapT == GL_TEXTURE_WRAP_T && gl::kNearest == GL_NEAREST &&
                  gl::kClampToEdge == GL_CLAMP_TO_EDGE && gl::kUnpackAlignment == GL_UNPACK_ALIGNMENT &&
                  gl::kRgb == GL_RGB && gl::kRgba == GL_RGBA && gl::kLuminance == GL_LUMINANCE &&
                  gl::kLuminanceAlpha == GL_LUMINANCE_ALPHA && gl::kBgra == GL_BGRA,
              "textures and pixel transfer");

// Each entry is a plain function so the table does not depend on the GL library's calling convention.
const GlCalls gfx_realGl = {
    [](int x, int y, int w, int h) { glViewport(x, y, w, h); },
    [](unsigned mode) { glMatrixMode(mode); },
    [] { glLoadIdentity(); },
    [](double l, double r, double b, double t, double n, double f) { glOrtho(l, r, b, t, n, f); },
    [](unsigned array) { glEnableClientState(array); },
    [](int size, unsigned type, int stride, const void* p) { glVertexPointer(size, type, stride, p); },
    [](int size, unsigned type, int stride, const void* p) { glTexCoordPointer(size, type, stride, p); },
    [](int size, unsigned type, int stride, const void* p) { glColorPointer(size, type, stride, p); },
    [](unsigned cap) { glEnable(cap); },
    [](unsigned cap) { glDisable(cap); },
    [](unsigned s, unsigned d) { glBlendFunc(s, d); },
    [](int x, int y, int w, int h) { glScissor(x, y, w, h); },
    [](float r, float g, float b, float a) { glClearColor(r, g, b, a); },
    [](unsigned mask) { glClear(mask); },
    [](unsigned mode, int first, int count) { glDrawArrays(mode, first, count); },
    [](unsigned mode, int count, unsigned type, const void* i) { glDrawElements(mode, count, type, i); },
    [](int n, unsigned* t) { glGenTextures(n, t); },
    [](int n, const unsigned* t) { glDeleteTextures(n, t); },
    [](unsigned target, unsigned t) { glBindTexture(target, t); },
    [](unsigned target, unsigned name, int value) { glTexParameteri(target, name, value); },
    [](unsigned target, int level, int internal, int w, int h, int border, unsigned format, unsigned type,
       const void* p) { glTexImage2D(target, level, internal, w, h, border, format, type, p); },
    [](unsigned target, int level, int x, int y, int w, int h, unsigned format, unsigned type,
       const void* p) { glTexSubImage2D(target, level, x, y, w, h, format, type, p); },
    [](unsigned name, int value) { glPixelStorei(name, value); },
    [](int x, int y, int w, int h, unsigned format, unsigned type, void* p) {
        glReadPixels(x, y, w, h, format, type, p);
    },
    [] { return static_cast<unsigned>(glGetError()); },
};

GlCalls gfx_gl = gfx_realGl;
