// game/drawing.cpp: the game's drawing state (size, rotation, ink, alpha, blend), the two frame starts
// and the recorders that append 15-float entries to the display list. Nothing here draws: the render
// pass (game/frame_flow.cpp) replays the list. Bitmap text lives in game/text.cpp.
// Writes: m_SizeX/Y, m_Rot, m_InkR/G/B, m_InkAlpha, m_Blend, the window fill (m_BackR/G/B, m_BackAlpha),
// m_BGTarget*, m_BG*, m_Clip*, m_DrawLen, m_DrawList.
// Invariant: an entry is appended only while m_DrawLen <= kDrawListLastStart, so a full list drops the
// rest of the frame's requests instead of writing past its end.
#include "game/app.h"

namespace {

// Ink palette: factors for red, green and blue; any other ink number is grey.
struct InkFactors {
    float r, g, b;
};
constexpr InkFactors kInks[] = {
    {0.3f, 0.3f, 0.3f},  // 0 and any number outside 1..9: grey
    {1.0f, 0.1f, 0.1f},  // 1 red
    {1.0f, 0.5f, 0.1f},  // 2 orange
    {1.0f, 1.0f, 0.1f},  // 3 yellow
    {0.1f, 1.0f, 0.1f},  // 4 green
    {0.1f, 1.0f, 1.0f},  // 5 cyan
    {0.1f, 0.1f, 1.0f},  // 6 blue
    {0.5f, 0.1f, 1.0f},  // 7 purple
    {1.0f, 0.1f, 0.5f},  // 8 pink
    {1.0f, 1.0f, 1.0f},  // 9 white
};
constexpr int kInkCount = sizeof kInks / sizeof kInks[0];
static_assert(kInkCount == 10, "grey and nine inks");

// p_DoBG keeps a stored target for any channel argument below this.
constexpr int kKeepTarget = -122;
// p_DoBG's alpha argument that means "opaque".
constexpr float kOpaqueAlpha = -123.0f;
constexpr float kEase = 0.125f;

float Clamp(float v, float low, float high) {
    return v < low ? low : (v > high ? high : v);
}

// Appends one entry with the current alpha, colour and blend; the caller fills indices 0..6.
float* AppendEntry(c_MyApp* app) {
    if (app->m_DrawLen > kDrawListLastStart) return nullptr;
    float* e = &app->m_DrawList[app->m_DrawLen];
    app->m_DrawLen += kDrawEntryFloats;
    e[7] = app->m_InkAlpha;
    e[8] = 0.0f;
    e[9] = 0.0f;
    e[10] = app->m_InkR;
    e[11] = app->m_InkG;
    e[12] = app->m_InkB;
    e[13] = static_cast<float>(app->m_Blend);
    e[14] = 0.0f;
    return e;
}

// Rectangles, ovals and lines share a layout: kind, two coordinate pairs, the rotation (ignored when drawn).
int RecordShape(c_MyApp* app, float kind, float a, float b, float c, float d) {
    float* e = AppendEntry(app);
    if (!e) return 0;
    e[0] = kind;
    e[1] = a;
    e[2] = b;
    e[3] = app->m_Rot;
    e[4] = c;
    e[5] = d;
    e[6] = 0.0f;
    return 0;
}

void SetClipToScreen(c_MyApp* app) {
    app->m_ClipW = vx_Quillfen_jscrw;
    app->m_ClipH = vx_Quillfen_jscrh;
    app->m_ClipX = 0.0f;
    app->m_ClipY = 0.0f;
}

}  // namespace

// [SECTION] Drawing state

int c_MyApp::p_ResetDraw() {
    m_SizeX = 1.0f;
    m_SizeY = 1.0f;
    m_Rot = 0.0f;
    m_InkR = 255.0f;
    m_InkG = 255.0f;
    m_InkB = 255.0f;
    m_InkAlpha = 1.0f;
    m_Blend = kBlendNormal;
    return 0;
}

int c_MyApp::p_SetSize(float x, float y) {
    m_SizeX = x;
    m_SizeY = y > kNoValue ? y : x;
    return 0;
}

int c_MyApp::p_SetRot(float degrees) {
    m_Rot = -degrees;
    return 0;
}

int c_MyApp::p_SetCol(float r, float g, float b, float a) {
    m_InkR = r;
    m_InkG = g;
    m_InkB = b;
    if (a > kNoValue) m_InkAlpha = a;
    return 0;
}

int c_MyApp::p_Alpha(float a) {
    m_InkAlpha = a;
    return 0;
}

int c_MyApp::p_Ink(int ink, float brightness) {
    const InkFactors& f = kInks[ink >= 1 && ink < kInkCount ? ink : 0];
    m_InkR = Clamp(brightness * f.r * 255.0f, 0.0f, 255.0f);
    m_InkG = Clamp(brightness * f.g * 255.0f, 0.0f, 255.0f);
    m_InkB = Clamp(brightness * f.b * 255.0f, 0.0f, 255.0f);
    return 0;
}

// [SECTION] Frame starts

int c_MyApp::p_CLS2D(float r, float g, float b, float a) {
    SetClipToScreen(this);
    if (r > kNoValue) {
        m_BackR = r;
        m_BackG = g;
        m_BackB = b;
        m_BackAlpha = a;
    }
    p_ResetDraw();
    m_DrawLen = 0;
    return 0;
}

int c_MyApp::p_DoBG(int r, int g, int b, float a) {
    if (r >= kKeepTarget) m_BGTargetR = static_cast<float>(r);
    if (g >= kKeepTarget) m_BGTargetG = static_cast<float>(g);
    if (b >= kKeepTarget) m_BGTargetB = static_cast<float>(b);
    m_BGR -= (m_BGR - m_BGTargetR) * kEase;
    m_BGG -= (m_BGG - m_BGTargetG) * kEase;
    m_BGB -= (m_BGB - m_BGTargetB) * kEase;
    const float alpha = a == kOpaqueAlpha ? 1.0f : Clamp(a, 0.0f, 1.0f);
    SetClipToScreen(this);
    if (m_BGR > kNoValue) {
        m_BackR = m_BGR;
        m_BackG = m_BGG;
        m_BackB = m_BGB;
        m_BackAlpha = alpha;
    }
    p_ResetDraw();
    m_DrawLen = 0;
    return 0;
}

// [SECTION] Recorders

int c_MyApp::p_DrawImg(int slot, float x, float y, float frame) {
    float* e = AppendEntry(this);
    if (!e) return 0;
    e[0] = static_cast<float>(slot);
    e[1] = x;
    e[2] = y;
    e[3] = m_Rot;
    e[4] = m_SizeX;
    e[5] = m_SizeY;
    e[6] = frame;
    return 0;
}

int c_MyApp::p_Rect(float x, float y, float w, float h) {
    return RecordShape(this, kKindRect, x, y, w, h);
}

int c_MyApp::p_Oval(float x, float y, float rx, float ry) {
    return RecordShape(this, kKindOval, x, y, rx, ry);
}

int c_MyApp::p_Line(float x1, float y1, float x2, float y2) {
    return RecordShape(this, kKindLine, x1, y1, x2, y2);
}

int c_MyApp::p_Tri(float x1, float y1, float x2, float y2, float x3, float y3) {
    float* e = AppendEntry(this);
    if (!e) return 0;
    // Stored as given when the second vertex is the rightmost, else in reverse order.
    const bool keepOrder = x2 >= x1 && x2 >= x3;
    const float v[6] = {x1, y1, x2, y2, x3, y3};
    const float r[6] = {x3, y3, x2, y2, x1, y1};
    const float* src = keepOrder ? v : r;
    e[0] = kKindTri;
    for (int i = 0; i < 6; ++i) e[1 + i] = src[i];
    return 0;
}
