// host/vx_game.cpp: the platform-neutral host: the one host object, the delegate, the guarded lifecycle
// and event entry points, the collector step after each of them, and the base versions of the platform
// services (a host without a platform: no clock, no joysticks, no decoders).
// The GLFW services live in the other host files; the file services in files.cpp and state_file.cpp.
#include "host/vx_game.h"

#include "runtime/gc.h"

int glfwGraphicsSeq = 0;

VxGame* VxGame::_game = nullptr;
VxGlfwGame* VxGlfwGame::_glfwGame = nullptr;

VxGame::VxGame() { _game = this; }

VxGlfwGame::VxGlfwGame() { _glfwGame = this; }

// [SECTION] Base platform services

void VxGame::SetDelegate(VxGameDelegate* delegate) { _delegate = delegate; }

VxGameDelegate* VxGame::Delegate() { return _delegate; }

void VxGame::SetKeyboardEnabled(bool enabled) { _keyboardEnabled = enabled; }

void VxGame::SetUpdateRate(int rate) { _updateRate = rate; }

int VxGame::Millisecs() { return 0; }

bool VxGame::PollJoystick(int, Array<float>, Array<float>, Array<float>, Array<bool>) { return false; }

void VxGame::ShowErrorBox(String) {}
int VxGame::GetDeviceWidth() { return 0; }

int VxGame::GetDeviceHeight() { return 0; }

unsigned char* VxGame::LoadImageData(String, int*, int*, int*) { return nullptr; }

unsigned char* VxGame::LoadImageFile(String, std::vector<unsigned char>* file, int*, int*, int*) {
    file->clear();
    return nullptr;
}

unsigned char* VxGame::DecodeImageAt(String, std::vector<unsigned char>* bytes, int*, int*, int*) {
    bytes->clear();
    return nullptr;
}

unsigned char* VxGame::DecodeImageData(const std::vector<unsigned char>&, int*, int*, int*) {
    return nullptr;
}

unsigned char* VxGame::LoadAudioData(String, int*, int*, int*, int*) { return nullptr; }

unsigned char* VxGame::LoadAudioFile(String, int*, int*, int*, int*) { return nullptr; }

// [SECTION] Lifecycle and events
// Each entry point lets the call through only in the states where the delegate may see it; a call that
// gets through is followed by one collector step, a stopped one is not.

void VxGame::gc_collect() { gc_collect_step(_delegate); }

void VxGame::StartGame() {
    if (_started) return;
    _started = true;
    _delegate->StartGame();
    gc_collect();
}

void VxGame::SuspendGame() {
    if (!_started || _suspended) return;
    _suspended = true;
    _delegate->SuspendGame();
    gc_collect();
}

void VxGame::ResumeGame() {
    if (!_started || !_suspended) return;
    _suspended = false;
    _delegate->ResumeGame();
    gc_collect();
}

void VxGame::UpdateGame() {
    if (!_started || _suspended) return;
    _delegate->UpdateGame();
    gc_collect();
}

void VxGame::RenderGame() {
    if (!_started) return;
    _delegate->RenderGame();
    gc_collect();
}

void VxGame::KeyEvent(int event, int data) {
    if (!_started) return;
    _delegate->KeyEvent(event, data);
    gc_collect();
}

void VxGame::MouseEvent(int event, int data, float x, float y) {
    if (!_started) return;
    _delegate->MouseEvent(event, data, x, y);
    gc_collect();
}
