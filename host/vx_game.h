// host/vx_game.h: the host object through which the framework reaches the platform, and the delegate it
// forwards every lifecycle call and input event to.
// VxGame holds the platform-neutral state, the guarded lifecycle entry points and the file services;
// VxGlfwGame implements the platform services over GLFW; VxKorvexGame holds the start routine.
// Exactly one host object exists; it is heap-allocated and never destroyed.
#pragma once

#include <cstdio>
#include <vector>

#include "runtime/array.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

class VxLoopPlatform;
struct VxWindowBuffers;

// Receiver of the host's lifecycle calls and input events (the framework's c_GameDelegate derives from it).
// Event numbers: 1 key down, 2 key up, 3 typed character, 4 mouse down, 5 mouse up, 6 mouse move.
class VxGameDelegate : public Object {
public:
    virtual void StartGame() {}
    virtual void SuspendGame() {}
    virtual void ResumeGame() {}
    virtual void UpdateGame() {}
    virtual void RenderGame() {}
    virtual void KeyEvent(int event, int data) { (void)event, (void)data; }
    virtual void MouseEvent(int event, int data, float x, float y) { (void)event, (void)data, (void)x, (void)y; }
};

// The event numbers the host passes with KeyEvent and MouseEvent, and the key the window's close button
// sends. The framework's c_VxGameEvent carries the same numbers.
struct VxEvent {
    static constexpr int KeyDown = 1;
    static constexpr int KeyUp = 2;
    static constexpr int KeyChar = 3;
    static constexpr int MouseDown = 4;
    static constexpr int MouseUp = 5;
    static constexpr int MouseMove = 6;
    static constexpr int CloseKey = 432;
};

// The desktop's video mode; green comes before blue here, unlike GLFW's own record.
class VxGlfwVideoMode : public Object {
public:
    int width = 0;
    int height = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
};

// Bumped every time a window (and with it an OpenGL context) is created; 0 while no window exists. A texture
// made under an older value belongs to a context that is gone.
extern int glfwGraphicsSeq;

class VxGame {
public:
    VxGame();
    virtual ~VxGame() = default;
    VxGame(const VxGame&) = delete;
    VxGame& operator=(const VxGame&) = delete;

    static VxGame* _game;

    // --- Platform-neutral services ---
    virtual void SetDelegate(VxGameDelegate* delegate);
    virtual VxGameDelegate* Delegate();
    virtual void SetKeyboardEnabled(bool enabled);
    virtual void SetUpdateRate(int rate);
    virtual int Millisecs();
    // The state file "./.korvexstate": 0 on success, -1 when it cannot be created, -2 when it cannot be
    // written whole (the previous file is then left as it was).
    virtual int SaveState(String state);
    // Why the last SaveState failed, naming the file and giving the system's reason ("./.korvexstate:
    // Permission denied"); the empty string after a save that worked.
    virtual String SaveStateError();
    // The state file's text, or the empty string when there is none.
    virtual String LoadState();
    virtual bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                              Array<bool> buttons);
    virtual int GetDeviceWidth();
    virtual int GetDeviceHeight();
    // Shows `message` to a player who has no console, and returns once it is closed; the base host shows
    // nothing.
    virtual void ShowErrorBox(String message);
    // Maps a framework path to a file-system path; the base host knows no scheme and returns it unchanged.
    virtual String PathToFilePath(String path);
    // Opens a framework path with a C mode string ("rb", "wb"); null when the mapped path is empty or the
    // file cannot be opened.
    virtual std::FILE* OpenFile(String path, String mode);
    // Decoded pixels the caller frees with free(), or null; the base host has no decoder.
    virtual unsigned char* LoadImageData(String path, int* width, int* height, int* depth);
    // LoadImageData that also hands back the file's bytes in `file` when the whole file is smaller than the
    // pixels it decodes to (else `file` is left empty), so the caller can keep the file instead of the
    // pixels and decode it again later with DecodeImageData, without opening the file.
    virtual unsigned char* LoadImageFile(String path, std::vector<unsigned char>* file, int* width,
                                         int* height, int* depth);
    // LoadImageFile for a file-system path (PathToFilePath's result), safe to call on any thread: it reads no
    // host state and reports nothing to the collector (the caller does, with gc_ext_malloced, once the
    // block is on the main thread). The worker must build `file` itself. Null on any failure.
    virtual unsigned char* DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width,
                                         int* height, int* depth);
    // Decodes an image file held in memory as LoadImageData decodes it from the disk; null on failure.
    virtual unsigned char* DecodeImageData(const std::vector<unsigned char>& file, int* width, int* height,
                                           int* depth);
    // Interleaved PCM the caller frees with free(), or null; the base host has no decoder.
    virtual unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz);
    // LoadAudioData for a file-system path (PathToFilePath's result), safe to call on any thread: it reads
    // no host state, so a worker can decode while the main thread runs. The worker must build `file`
    // itself (String's reference count is not atomic). Null on any failure.
    virtual unsigned char* LoadAudioFile(String file, int* length, int* channels, int* format, int* hertz);

    // --- The collector's step, run after every call passed to the delegate ---
    virtual void gc_collect();

    // --- Lifecycle and event entry points: guarded, forwarded to the delegate, then a collector step ---
    virtual void StartGame();
    virtual void SuspendGame();
    virtual void ResumeGame();
    virtual void UpdateGame();
    virtual void RenderGame();
    virtual void KeyEvent(int event, int data);
    virtual void MouseEvent(int event, int data, float x, float y);

protected:
    VxGameDelegate* _delegate = nullptr;
    bool _keyboardEnabled = false;
    int _updateRate = 0;
    bool _started = false;
    bool _suspended = false;
    String _saveError;
};

class VxGlfwGame : public VxGame {
public:
    VxGlfwGame();

    static VxGlfwGame* _glfwGame;

    // --- Files (host/files.cpp, host/state_file.cpp) ---
    String PathToFilePath(String path) override;
    int SaveState(String state) override;
    String LoadState() override;
    // --- Sounds (host/audio_data.cpp): ".wav" and ".ogg" files, any case ---
    unsigned char* LoadAudioData(String path, int* length, int* channels, int* format, int* hertz) override;
    unsigned char* LoadAudioFile(String file, int* length, int* channels, int* format, int* hertz) override;

    // --- Images (host/image_data.cpp) ---
    unsigned char* LoadImageData(String path, int* width, int* height, int* depth) override;
    unsigned char* LoadImageFile(String path, std::vector<unsigned char>* file, int* width, int* height,
                                 int* depth) override;
    unsigned char* DecodeImageData(const std::vector<unsigned char>& file, int* width, int* height,
                                   int* depth) override;
    unsigned char* DecodeImageAt(String file, std::vector<unsigned char>* bytes, int* width, int* height,
                                 int* depth) override;

    // --- Clock, window size and joysticks over GLFW (host/glfw_game.cpp); the rate (host/main_loop.cpp) ---
    // A rate of 0 runs one update per rendered frame; any change restarts the schedule from the next frame.
    void SetUpdateRate(int rate) override;
    int Millisecs() override;
    void ShowErrorBox(String message) override;
    bool PollJoystick(int port, Array<float> joyx, Array<float> joyy, Array<float> joyz,
                      Array<bool> buttons) override;
    int GetDeviceWidth() override;
    int GetDeviceHeight() override;

    // --- Window and main loop (host/glfw_game.cpp, host/main_loop.cpp) ---
    // Opens the one window, or changes it. A window asked for with the buffers it already has goes to full
    // screen or back in place (glfwSetWindowMonitor): the same window and OpenGL context, every texture kept.
    // Other buffers re-open it: held keys are released first, the old window and its OpenGL context are
    // destroyed, and glfwGraphicsSeq is bumped. A normal window is centred and titled "Zarrowind"; its size
    // is in the desktop's scaled units either way.
    virtual void SetGlfwWindow(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                               int depthBits, int stencilBits, bool fullscreen);
    // The desktop's size and colour depths; a new object on every call.
    virtual VxGlfwVideoMode* GetGlfwDesktopMode();
    // Opens the 640 x 480 window, starts the game and runs frames until no window is open.
    virtual void Run();
    // The same loop over another clock, event source and window; Run() passes the GLFW one.
    void Run(VxLoopPlatform& platform);

    // --- Input translation (host/key_translation.cpp) and the window's callbacks (host/glfw_game.cpp) ---
    // Framework key code of a GLFW key, 0 for keys the framework ignores.
    static int TransKey(int glfwKey);
    // Character code of keys that type nothing through the character callback, else 0.
    static int KeyToChar(int key);
    // GLFW's press, release and repeat actions; a repeat counts as another press.
    void OnKey(int glfwKey, int action);
    void OnChar(int character);
    // Buttons 0 left, 1 right, 2 middle; others are ignored. x, y: the pointer in window pixels.
    void OnMouseButton(int button, int action, int x, int y);
    void OnMousePos(int x, int y);
    // Sends the close key down and up; the window stays open, the application decides.
    void OnWindowClose();

private:
    void RunFrame(VxLoopPlatform& platform);
    void WaitForUpdate(VxLoopPlatform& platform);
    void RunScheduledUpdates(VxLoopPlatform& platform);
    void ReopenWindow(int width, int height, const VxWindowBuffers& buffers, bool fullscreen);
    void ReleaseHeldKeys();

protected:
    double _updatePeriod = 0.0;
    double _nextUpdate = 0.0;
    String _appPath;
    int _swapInterval = 1;
};

class VxKorvexGame : public VxGlfwGame {
public:
    static int Main(int argc, char** argv);
};

// The process arguments, kept by VxKorvexGame::Main.
extern int argc;
extern char** argv;

// The program's own initialiser of its module globals, and its main function, which creates the application.
void vxInit();
void vxMain();
