// tests/gfx/gl_recorder.cpp: the recording table behind GlRecorder. A read-back returns a pattern that
// tells rows and columns apart: GL row r (from the bottom), column j holds the bytes B=j, G=r, R=0x5A,
// A=0xFF.
#include "tests/gfx/gl_recorder.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

// Every entry of the recording table reads this pointer without a check, so GL calls through the
// table must happen while a recorder lives.
GlRecorder* GlRecorder::current = nullptr;

namespace {

// Appends a call with its numeric arguments and empty vertex and pixel copies, then returns it so
// the draw and upload entries can fill in more. The reference is only good until the next
// push_back, so callers finish with it before recording again.
GlCall& Record(const char* name, std::initializer_list<double> args) {
    GlRecorder* r = GlRecorder::current;
    r->calls.push_back(GlCall{name, args, {}, {}, 0, false});
    return r->calls.back();
}

// Snapshots the bound texture and the GL_TEXTURE_2D flag at draw time, then copies count vertices
// from index first of the last VertexPointer address, read as BatchVertex records. For example,
// first=4 and count=6 copy base[4] through base[9]; with no pointer set the copy stays empty.
void RecordDraw(GlCall& call, int first, int count) {
    GlRecorder* r = GlRecorder::current;
    call.boundTexture = r->boundTexture;
    call.texturing = r->texturing;
    const BatchVertex* base = reinterpret_cast<const BatchVertex*>(r->vertexBase);
    if (base) call.vertices.assign(base + first, base + first + count);
}

// Any format not listed, RGBA and BGRA included, counts as 4 bytes a pixel.
int BytesPerPixel(unsigned format) {
    switch (format) {
        case gl::kLuminance:
            return 1;
        case gl::kLuminanceAlpha:
            return 2;
        case gl::kRgb:
            return 3;
        default:
            return 4;
    }
}

bool PowerOfTwo(int n) {
    // Zero and negatives fail n > 0; for 6, 6 & 5 = 4 leaves a bit set, so 6 is refused.
    return n > 0 && (n & (n - 1)) == 0;
}

const GlCalls kRecordingGl = {
    [](int x, int y, int w, int h) {
        Record("Viewport", {double(x), double(y), double(w), double(h)});
    },
    [](unsigned mode) { Record("MatrixMode", {double(mode)}); },
    [] { Record("LoadIdentity", {}); },
    [](double l, double r, double b, double t, double n, double f) {
        Record("Ortho", {l, r, b, t, n, f});
    },
    [](unsigned array) { Record("EnableClientState", {double(array)}); },
    [](int size, unsigned type, int stride, const void* p) {
        Record("VertexPointer", {double(size), double(type), double(stride)});
        // Kept so that later draws can copy the vertices this pointer addresses; the other pointer
        // entries record only their arguments.
        GlRecorder::current->vertexBase = static_cast<const unsigned char*>(p);
    },
    [](int size, unsigned type, int stride, const void*) {
        Record("TexCoordPointer", {double(size), double(type), double(stride)});
    },
    [](int size, unsigned type, int stride, const void*) {
        Record("ColorPointer", {double(size), double(type), double(stride)});
    },
    [](unsigned cap) {
        Record("Enable", {double(cap)});
        // Only GL_TEXTURE_2D is tracked, for the texturing flag that draws snapshot.
        if (cap == gl::kTexture2D) GlRecorder::current->texturing = true;
    },
    [](unsigned cap) {
        Record("Disable", {double(cap)});
        if (cap == gl::kTexture2D) GlRecorder::current->texturing = false;
    },
    [](unsigned s, unsigned d) {
        Record("BlendFunc", {double(s), double(d)});
    },
    [](int x, int y, int w, int h) {
        Record("Scissor", {double(x), double(y), double(w), double(h)});
    },
    [](float r, float g, float b, float a) {
        Record("ClearColor", {r, g, b, a});
    },
    [](unsigned mask) { Record("Clear", {double(mask)}); },
    [](unsigned mode, int first, int count) {
        RecordDraw(Record("DrawArrays", {double(mode), double(first), double(count)}), first, count);
    },
    [](unsigned mode, int count, unsigned type, const void* indices) {
        const auto* idx = static_cast<const unsigned short*>(indices);
        // Indices are read as unsigned short whatever type says, and the copy runs from vertex 0
        // to the highest index. For example, indices {0,1,2,2,3,0} give 4 vertices, so every
        // vertex the draw touches is kept.
        const int vertexCount = count > 0 ? *std::max_element(idx, idx + count) + 1 : 0;
        RecordDraw(Record("DrawElements", {double(mode), double(count), double(type)}), 0, vertexCount);
    },
    [](int n, unsigned* t) {
        Record("GenTextures", {double(n)});
        // Names come from a counter that starts at 1 and is never reused, so a texture made again
        // for a new window gets a new name.
        for (int i = 0; i < n; ++i) t[i] = GlRecorder::current->nextTexture++;
    },
    [](int n, const unsigned* t) {
        // Only the first name is kept as the second argument, or 0 when n is 0.
        Record("DeleteTextures", {double(n), double(n > 0 ? t[0] : 0)});
    },
    [](unsigned target, unsigned t) {
        Record("BindTexture", {double(target), double(t)});
        GlRecorder::current->boundTexture = t;
    },
    [](unsigned target, unsigned name, int value) {
        Record("TexParameteri", {double(target), double(name), double(value)});
    },
    [](unsigned target, int level, int internal, int w, int h, int border, unsigned format, unsigned type,
       const void* p) {
        Record("TexImage2D", {double(target), double(level), double(internal), double(w), double(h),
                              double(border), double(format), double(type), p ? 1.0 : 0.0});
        GlRecorder* r = GlRecorder::current;
        // The call is still recorded; only the error is set, and the next GetError reports it.
        if (r->rejectNonPowerOfTwo && !(PowerOfTwo(w) && PowerOfTwo(h))) r->pendingError = 0x0501;
    },
    [](unsigned target, int level, int x, int y, int w, int h, unsigned format, unsigned type,
       const void* p) {
        GlCall& call = Record("TexSubImage2D", {double(target), double(level), double(x), double(y),
                                                double(w), double(h), double(format), double(type)});
        const auto* bytes = static_cast<const unsigned char*>(p);
        // Copies w * h * bytes-per-pixel bytes from p as one block; for example, a 2 x 1 RGBA
        // upload keeps 8 bytes.
        call.pixels.assign(bytes, bytes + static_cast<std::size_t>(w) * h * BytesPerPixel(format));
    },
    [](unsigned name, int value) {
        Record("PixelStorei", {double(name), double(value)});
    },
    [](int x, int y, int w, int h, unsigned format, unsigned type, void* p) {
        Record("ReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
        // Writes 4 bytes a pixel with rows packed and no padding, starting from GL row 0, whatever
        // format is asked for.
        auto* out = static_cast<unsigned char*>(p);
        for (int r = 0; r < h; ++r)
            for (int j = 0; j < w; ++j, out += 4) {
                out[0] = static_cast<unsigned char>(j);
                out[1] = static_cast<unsigned char>(r);
                out[2] = 0x5A;
                out[3] = 0xFF;
            }
    },
    [] {
        Record("GetError", {});
        // The error is returned once and then cleared, so a refused allocation shows up in exactly
        // one GetError.
        const unsigned e = GlRecorder::current->pendingError;
        GlRecorder::current->pendingError = 0;
        return e;
    },
};

}  // namespace

GlRecorder::GlRecorder() {
    current = this;
    // Every GL call the device makes from now on goes to the recording table.
    gfx_gl = kRecordingGl;
}

GlRecorder::~GlRecorder() {
    // The real table is put back, whatever gfx_gl held before the recorder was made.
    gfx_gl = gfx_realGl;
    current = nullptr;
}

// The calls are copied, so a later Clear leaves the result intact.
std::vector<GlCall> GlRecorder::Named(const std::string& name) const {
    std::vector<GlCall> out;
    for (const GlCall& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<GlCall> GlRecorder::Draws() const {
    std::vector<GlCall> out;
    for (const GlCall& c : calls)
        if (c.name == "DrawArrays" || c.name == "DrawElements") out.push_back(c);
    return out;
}

std::vector<std::string> GlRecorder::Names() const {
    std::vector<std::string> out;
    for (const GlCall& c : calls) out.push_back(c.name);
    return out;
}
