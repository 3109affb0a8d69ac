// tests/game/game_harness.cpp: starts the game the way the host's start routine does (collector lists,
// vxInit, roots, vxMain, StartGame), with the GL calls recorded and OpenAL Soft's null backend.
#include "tests/game/game_harness.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/image_prefetch.h"
#include "framework/input.h"
#include "host/path_bytes.h"
#include "runtime/gc.h"
#include "tests/test_env.h"

// Copies the fake pad's two sticks and 32 buttons into the host's arrays. An unplugged pad returns
// false and leaves the arrays untouched. `port` indexes `pads` directly, so it must be 0 to 3.
bool HarnessHost::PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                               Array<bool> buttons) {
    const FakePad& pad = pads[static_cast<std::size_t>(port)];
    if (!pad.connected) return false;
    for (int i = 0; i < 2; ++i) {
        joyx[i] = pad.x[i];
        joyy[i] = pad.y[i];
        joyz[i] = pad.z[i];
    }
    for (int b = 0; b < 32; ++b) buttons[b] = pad.buttons[static_cast<std::size_t>(b)];
    return true;
}

VxGlfwVideoMode* HarnessHost::GetGlfwDesktopMode() {
    // A new mode is allocated on each call. It has the desktop size the test set and 8 bits per
    // colour.
    VxGlfwVideoMode* mode = new VxGlfwVideoMode();
    mode->width = desktopWidth;
    mode->height = desktopHeight;
    mode->redBits = mode->greenBits = mode->blueBits = 8;
    return mode;
}

unsigned char* HarnessHost::DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width,
                                          int* height, int* depth) {
    while (holdDecodes) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return VxGlfwGame::DecodeImageAt(file, bytes, width, height, depth);
}

String HarnessHost::PathToFilePath(String path) {
    static const String kDataScheme("korvex://data/");
    // The path is recorded before it is mapped, so opens of missing files are seen too.
    opened.push_back(path.ToUtf8());
    if (!dataFolder.empty() && path.Find(kDataScheme) == 0)
        return PathFromSystemBytes(dataFolder) + "/" + path.Slice(kDataScheme.Length());
    return VxGlfwGame::PathToFilePath(path);
}

GameHarness::GameHarness(int w, int h, const std::string& savedState) {
    // This is set before any start call so OpenAL Soft picks its null backend. A value the caller
    // already exported is left as it is.
    if (!std::getenv("ALSOFT_DRIVERS")) zwtest::SetEnv("ALSOFT_DRIVERS", "null");
    host.width = w;
    host.height = h;
    host.state = String(savedState.c_str());
    glfwGraphicsSeq = 1;
    gc_init1();
    vxInit();
    gc_init2();
    vxMain();
    app = static_cast<c_MyApp*>(vx_app__app);
    host.StartGame();
    Render();
}

GameHarness::~GameHarness() {
    // The hold is released first so that workers stuck in DecodeImageAt can return before their
    // prefetches are dropped.
    host.holdDecodes = false;
    DropImagePrefetches();
    ForgetMusic();
}

void GameHarness::Update(int count) {
    for (int i = 0; i < count; ++i) {
        // Modulo 2^32, as the host's clock runs: a test may start it just before its wrap.
        host.now = static_cast<int>(static_cast<std::uint32_t>(host.now) + static_cast<std::uint32_t>(stepMs));
        if (!decodesRace) vx_graphics_WaitForImages();
        host.UpdateGame();
    }
}

void GameHarness::Render() {
    gl.Clear();
    host.RenderGame();
}

void GameHarness::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Update();
        Render();
    }
}

void GameHarness::FinishLoading() {
    // This stops as soon as `m_LoadStep` reaches 0. A loader still busy after 20 frames is left
    // for the test to assert on.
    for (int i = 0; i < 20 && app->m_LoadStep > 0; ++i) Frames(1);
}

void GameHarness::ForgetMusic() {
    gxtkAudio* device = vx_audio_device;
    // Re-initialising the module clears its music state. The saved device is then installed again
    // so it stays in use.
    vx_audio_Init();
    vx_audio_SetAudioDevice(device);
}

void GameHarness::Press(int key) {
    host.KeyEvent(VxEvent::KeyDown, key);
}

void GameHarness::Release(int key) {
    host.KeyEvent(VxEvent::KeyUp, key);
}

void GameHarness::Type(int character) {
    host.KeyEvent(VxEvent::KeyChar, character);
}

std::vector<DrawEntry> GameHarness::Entries() const {
    std::vector<DrawEntry> out;
    // Only whole entries are read. A trailing part shorter than kDrawEntryFloats is skipped.
    for (int at = 0; at + kDrawEntryFloats <= app->m_DrawLen; at += kDrawEntryFloats) {
        DrawEntry e{};
        for (int i = 0; i < kDrawEntryFloats; ++i) e.f[i] = app->m_DrawList[at + i];
        out.push_back(e);
    }
    return out;
}

std::vector<DrawEntry> GameHarness::Images(int slot) const {
    std::vector<DrawEntry> out;
    for (const DrawEntry& e : Entries()) {
        if (e.IsImage(slot)) out.push_back(e);
    }
    return out;
}

std::string GameHarness::GlyphText() const {
    std::string text;
    for (const DrawEntry& e : Images(app->m_FontSlot))
        text += static_cast<char>(static_cast<int>(e.f[6]) + 32);
    return text;
}

std::string GameHarness::SavedState() const {
    return host.state.ToUtf8();
}

long long ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long size = 0;
    long long resident = -1;
    // The second field is resident pages. A missing or unparsable field yields -1; otherwise 2500
    // pages give 10240000 bytes at 4096 per page.
    if (std::fscanf(f, "%lld %lld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * 4096;
}
