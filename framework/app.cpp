// framework/app.cpp: the application object, the framework delegate and the vx_app_ functions.
// The delegate creates the graphics, audio and input devices at start, keeps the device window size,
// brackets each render with the drawing module and each update with the input state, and turns the close
// key into the end of the process. The devices themselves live in gfx/, audio/ and framework/input.cpp.
// Invariant: the delegate calls the application only after the host let the call through (host/vx_game.cpp).
#include "framework/app.h"

#include <cstdlib>

#include "framework/audio.h"
#include "framework/graphics.h"
#include "framework/input.h"
#include "runtime/debug.h"

c_App* vx_app__app = nullptr;
c_GameDelegate* vx_app__delegate = nullptr;
VxGame* vx_app__game = nullptr;
int vx_app__devWidth = 0;
int vx_app__devHeight = 0;
int vx_app__updateRate = 0;

namespace {

// The status of a program that could not run: its files are not where it looked for them.
constexpr int kErrorStatus = 1;

}  // namespace

// [SECTION] The application

c_App* c_App::m_new() {
    if (vx_app__app) vxError(String("App has already been created"));
    gc_assign(vx_app__app, this);
    gc_assign(vx_app__delegate, (new c_GameDelegate)->m_new());
    vx_app__game->SetDelegate(vx_app__delegate);
    return this;
}

int c_App::p_OnCreate() {
    return 0;
}

int c_App::p_OnSuspend() {
    return 0;
}

int c_App::p_OnResume() {
    return 0;
}

int c_App::p_OnUpdate() {
    return 0;
}

int c_App::p_OnRender() {
    return 0;
}

int c_App::p_OnClose() {
    vx_app_EndApp();
}

// [SECTION] The delegate

c_GameDelegate* c_GameDelegate::m_new() {
    return this;
}

void c_GameDelegate::mark() {
    gc_enqueue(m_graphics);
    gc_enqueue(m_audio);
    gc_enqueue(m_input);
}

void c_GameDelegate::StartGame() {
    gc_assign(m_graphics, new gxtkGraphics());
    vx_graphics_SetGraphicsDevice(m_graphics);
    vx_graphics_SetFont(nullptr, 32);
    gc_assign(m_audio, new gxtkAudio());
    vx_audio_SetAudioDevice(m_audio);
    gc_assign(m_input, (new c_InputDevice)->m_new());
    vx_input_SetInputDevice(m_input);
    vx_app_ValidateDeviceWindow(false);
    vx_app__app->p_OnCreate();
}

void c_GameDelegate::SuspendGame() {
    vx_app__app->p_OnSuspend();
    // After the application's hook, which may still play a sound or save its state.
    m_audio->Suspend();
}

void c_GameDelegate::ResumeGame() {
    m_audio->Resume();
    vx_app__app->p_OnResume();
}

void c_GameDelegate::UpdateGame() {
    vx_app_ValidateDeviceWindow(false);
    m_input->p_BeginUpdate();
    vx_app__app->p_OnUpdate();
    m_input->p_EndUpdate();
}

void c_GameDelegate::RenderGame() {
    vx_app_ValidateDeviceWindow(false);
    m_graphics->BeginRender();
    vx_graphics_BeginRender();
    vx_app__app->p_OnRender();
    vx_graphics_EndRender();
    m_graphics->EndRender();
}

void c_GameDelegate::KeyEvent(int event, int data) {
    m_input->p_KeyEvent(event, data);
    // Every press of the close key ends the application, even when the key counts as already held.
    if (event == c_VxGameEvent::KeyDown && data == c_VxGameEvent::CloseKey) vx_app__app->p_OnClose();
}

void c_GameDelegate::MouseEvent(int event, int data, float x, float y) {
    m_input->p_MouseEvent(event, data, x, y);
}

// [SECTION] Module functions

int vx_app_SetUpdateRate(int rate) {
    vx_app__updateRate = rate;
    vx_app__game->SetUpdateRate(rate);
    return 0;
}

int vx_app_Millisecs() {
    return vx_app__game->Millisecs();
}

int vx_app_DeviceWidth() {
    return vx_app__devWidth;
}

int vx_app_DeviceHeight() {
    return vx_app__devHeight;
}

int vx_app_ValidateDeviceWindow(bool) {
    vx_app__devWidth = vx_app__game->GetDeviceWidth();
    vx_app__devHeight = vx_app__game->GetDeviceHeight();
    return 0;
}

int vx_app_EndApp() {
    vxError(String());
}

void vx_app_EndAppWithError(String message) {
    vxPrint(message);
    vx_app__game->ShowErrorBox(message);
    std::exit(kErrorStatus);
}

String vx_app_LoadState() {
    return vx_app__game->LoadState();
}

// A save that fails is said on the debug output with the system's reason; the caller gets the host's
// result (0 saved, -1 the file could not be created, -2 not written whole) to tell the player.
int vx_app_SaveState(String state) {
    const int result = vx_app__game->SaveState(state);
    if (result != 0) vxPrint(String("State not saved: ") + vx_app__game->SaveStateError());
    return result;
}

void vx_app_Init() {
    vx_app__app = nullptr;
    vx_app__delegate = nullptr;
    vx_app__game = VxGame::_game;
    vx_app__devWidth = 0;
    vx_app__devHeight = 0;
    vx_app__updateRate = 0;
}

void vx_app_MarkRoots() {
    gc_enqueue(vx_app__app);
    gc_enqueue(vx_app__delegate);
}
