// framework/app.h: the application lifecycle: the one application object the game derives from, the
// delegate through which the host drives it, the event numbers, and the vx_app_ module functions.
// The delegate creates the devices when the game starts and brackets every render and update; the host
// (host/vx_game.h) guards which calls get through and steps the collector after each.
#pragma once

#include "audio/audio_device.h"
#include "host/vx_game.h"
#include "runtime/object.h"
#include "runtime/vx_string.h"

class c_InputDevice;
class gxtkGraphics;

// The application. The game overrides the five hooks; p_OnClose (the window's close button) ends the
// process.
class c_App : public Object {
  public:
    // Registers this object as the one application and installs the framework delegate in the host. A
    // second application is a runtime error ("App has already been created").
    c_App* m_new();

    virtual int p_OnCreate();
    virtual int p_OnSuspend();
    virtual int p_OnResume();
    virtual int p_OnUpdate();
    virtual int p_OnRender();
    virtual int p_OnClose();
};

class c_GameDelegate : public VxGameDelegate {
  public:
    c_GameDelegate* m_new();
    void mark() override;

    void StartGame() override;
    void SuspendGame() override;
    void ResumeGame() override;
    void UpdateGame() override;
    void RenderGame() override;
    void KeyEvent(int event, int data) override;
    void MouseEvent(int event, int data, float x, float y) override;

    // The devices, null until StartGame, created in this order.
    gxtkGraphics* m_graphics = nullptr;
    gxtkAudio* m_audio = nullptr;
    c_InputDevice* m_input = nullptr;
};

// The event numbers the host passes to the delegate: KeyDown, KeyUp, KeyChar, MouseDown, MouseUp,
// MouseMove (and the close key), as the host defines them.
class c_VxGameEvent : public Object, public VxEvent {};

// Module globals; the references are roots of the collector.
extern c_App* vx_app__app;
extern c_GameDelegate* vx_app__delegate;
extern VxGame* vx_app__game;
extern int vx_app__devWidth;
extern int vx_app__devHeight;
extern int vx_app__updateRate;

// Updates per second; 0 runs one update per rendered frame.
int vx_app_SetUpdateRate(int rate);
int vx_app_Millisecs();
int vx_app_DeviceWidth();
int vx_app_DeviceHeight();
// Re-reads the window's size from the host; the flag has no effect.
int vx_app_ValidateDeviceWindow(bool notifyApp);
// Ends the process with status 0.
[[noreturn]] int vx_app_EndApp();
// Ends the process with status 1 after telling the player why: `message` goes to the debug output and,
// where a desktop program has no console to show it (Windows), into a message box the player closes.
[[noreturn]] void vx_app_EndAppWithError(String message);
String vx_app_LoadState();
// The host's result: 0 when saved; a failure is also written to the debug output with its reason.
int vx_app_SaveState(String state);

// Module start-up (from vxInit) and the module's collector roots.
void vx_app_Init();
void vx_app_MarkRoots();
