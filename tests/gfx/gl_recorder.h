// tests/gfx/gl_recorder.h: a recording GL call table for the graphics device's tests, and a host whose
// window size the tests choose. Draw calls keep a copy of the vertices they read, so tests see exactly
// what would reach OpenGL; textures, errors and read-backs are simulated just enough for the device.
// Installing a recorder replaces gfx_gl for its lifetime; only one exists at a time.
#pragma once

#include <string>
#include <vector>

#include "gfx/gl_calls.h"
#include "gfx/gxtk_graphics.h"
#include "host/vx_game.h"

struct GlCall {
    std::string name;                   // GL function without the "gl" prefix, e.g. "DrawElements"
    std::vector<double> args;           // the numeric arguments in order (pointers left out)
    std::vector<BatchVertex> vertices;  // draw calls: the vertices read, in buffer order
    std::vector<unsigned char> pixels;  // TexSubImage2D: the bytes uploaded
    unsigned boundTexture = 0;          // draw calls: the 2D texture bound at the time
    bool texturing = false;             // draw calls: whether GL_TEXTURE_2D was enabled
};

class GlRecorder {
  public:
    GlRecorder();
    ~GlRecorder();
    GlRecorder(const GlRecorder&) = delete;
    GlRecorder& operator=(const GlRecorder&) = delete;

    static GlRecorder* current;

    // Every call named `name`, in order.
    std::vector<GlCall> Named(const std::string& name) const;
    // DrawArrays and DrawElements calls, in order.
    std::vector<GlCall> Draws() const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;
    void Clear() { calls.clear(); }

    std::vector<GlCall> calls;
    // Simulates a driver that refuses textures whose sides are not powers of two.
    bool rejectNonPowerOfTwo = false;

    // GL state the recorder tracks for the draws.
    const unsigned char* vertexBase = nullptr;
    unsigned boundTexture = 0;
    bool texturing = false;
    unsigned nextTexture = 1;
    unsigned pendingError = 0;
};

// A host with a fixed window size and the real image decoder.
class TestHost : public VxGlfwGame {
  public:
    TestHost(int w, int h) : w_(w), h_(h) {}
    int GetDeviceWidth() override { return w_; }
    int GetDeviceHeight() override { return h_; }

  private:
    int w_;
    int h_;
};
