// tests/game/game_harness.h: the game on the real framework for tests: the real game object, input state,
// drawing module and audio device (OpenAL Soft's null backend), the GL calls recorded instead of executed,
// the game's real data folder, and a host whose clock, window size, joysticks and state file the test sets.
// A test puts keys in, runs updates and reads m_DrawList (through Entries()), m_GameState and the fields.
// One harness per test process: the game object is a process-wide singleton.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "game/app.h"
#include "tests/gfx/gl_recorder.h"

// Key codes as the host's key events give them.
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;

// One display-list entry, decoded.
struct DrawEntry {
    float f[kDrawEntryFloats];
    float kind() const { return f[0]; }
    bool IsImage(int slot) const { return f[0] == static_cast<float>(slot); }
};

// A joystick as the host reports it: two sticks (x, y, z) and 32 buttons.
struct FakePad {
    bool connected = false;
    float x[2] = {0, 0};
    float y[2] = {0, 0};
    float z[2] = {0, 0};
    std::array<bool, 32> buttons{};
};

class HarnessHost : public VxGlfwGame {
  public:
    int GetDeviceWidth() override { return width; }
    int GetDeviceHeight() override { return height; }
    int Millisecs() override { return now; }
    void SetUpdateRate(int rate) override { updateRate = rate; }
    String LoadState() override { return state; }
    // Keeps the text unless `saveResult` says the save fails (-1 or -2, as the state file reports).
    int SaveState(String text) override {
        ++saves;
        if (saveResult == 0) state = text;
        return saveResult;
    }
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    // Re-creating the window only changes the size the next update and render see.
    void SetGlfwWindow(int w, int h, int, int, int, int, int, int, bool fullscreen) override {
        width = w;
        height = h;
        isFullscreen = fullscreen;
        ++windowsOpened;
    }
    VxGlfwVideoMode* GetGlfwDesktopMode() override;
    // The pictures decoded ahead, held back while `holdDecodes` is set: a slow disk, as a worker meets it.
    unsigned char* DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width, int* height,
                                 int* depth) override;
    // Records the framework path of every file the game opens; with `dataFolder` set, the data files
    // come from that folder instead of the one beside the test program.
    String PathToFilePath(String path) override;
    bool KeyboardEnabled() const { return _keyboardEnabled; }

    int width = 640;
    int height = 480;
    int now = 1000;
    int updateRate = -1;
    String state;
    int saves = 0;
    int saveResult = 0;
    bool isFullscreen = false;
    int windowsOpened = 0;
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    std::atomic<bool> holdDecodes{false};
    std::array<FakePad, 4> pads{};
    std::vector<std::string> opened;
    std::string dataFolder;
};

class GameHarness {
  public:
    // Starts the game in a window of w x h with `savedState` in the state file. The first render follows
    // at once, so the screen mapping is set before the first update.
    explicit GameHarness(int w = 640, int h = 480, const std::string& savedState = "");
    // Waits for the tunes and pictures still decoding ahead: their workers call this harness's host.
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // One update through the host (the clock moves on by `stepMs` first), optionally followed by a render.
    // Unless `decodesRace` is set, the pictures decoding ahead are waited for first, so the loader's steps
    // never wait for a worker and every test runs the same updates.
    void Update(int count = 1);
    void Render();
    // Updates, each followed by a render, as the host's loop would run them at 60 per second.
    void Frames(int count);
    // Runs frames until the loader has finished (at most 20): it makes the textures of one step a frame.
    void FinishLoading();
    // The sound module's music as a run starts it: no tune kept or decoding ahead (the device stays).
    void ForgetMusic();

    void Press(int key);
    void Release(int key);
    void Type(int character);
    void Suspend() { host.SuspendGame(); }
    void Resume() { host.ResumeGame(); }
    void Resize(int w, int h) {
        host.width = w;
        host.height = h;
    }

    // The recorded display list of the last update.
    std::vector<DrawEntry> Entries() const;
    // Image entries of `slot`, in order.
    std::vector<DrawEntry> Images(int slot) const;
    // The frames of the font's glyph entries, as characters (frame + 32), in order.
    std::string GlyphText() const;
    std::string SavedState() const;

    HarnessHost host;
    GlRecorder gl;
    c_MyApp* app = nullptr;
    int stepMs = 16;
    bool decodesRace = false;
};

// Resident bytes of this process, or -1 where /proc is not there (Windows).
long long ResidentBytes();
