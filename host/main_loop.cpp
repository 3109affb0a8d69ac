// host/main_loop.cpp: the main loop: render, swap, wait until the next update is due, take the window's
// events, follow the focus into suspend and resume, then run up to 4 updates at the fixed rate.
// The clock, events and window state come through VxLoopPlatform, so this file knows no window library.
// Invariant: a frame renders before it updates, so the first frame after StartGame renders first.
#include "host/loop_platform.h"
#include "host/vx_game.h"

namespace {

// A machine that cannot keep up runs this many updates per frame, then drops the rest of the backlog
// rather than falling further behind.
constexpr int kMaxUpdatesPerFrame = 4;

// The first window: 640 x 480, 8 bits per colour, no alpha, depth or stencil buffer, windowed.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kColourBits = 8;

}  // namespace

void VxGlfwGame::Run(VxLoopPlatform& platform) {
    SetGlfwWindow(kWindowWidth, kWindowHeight, kColourBits, kColourBits, kColourBits, 0, 0, 0, false);
    StartGame();
    while (platform.WindowOpen()) RunFrame(platform);
}

void VxGlfwGame::RunFrame(VxLoopPlatform& platform) {
    RenderGame();
    platform.SwapBuffers();

    if (_nextUpdate != 0.0) WaitForUpdate(platform);

    // The callbacks run here; a suspended game waits for the window to give it something to do.
    if (_suspended) {
        platform.WaitEvents();
    } else {
        platform.PollEvents();
    }

    // Either change restarts the schedule from the moment the game runs again.
    if (platform.WindowActive()) {
        if (_suspended) {
            ResumeGame();
            _nextUpdate = 0.0;
        }
    } else if (!_suspended) {
        SuspendGame();
        _nextUpdate = 0.0;
    }
    if (_suspended) return;

    if (_updateRate == 0) {
        UpdateGame();
        return;
    }
    RunScheduledUpdates(platform);
}

// Never past the moment the update is due: a sleep that ends on a later timer tick would miss the next
// vertical retrace, and the frame after it would run two updates. The sleep stops one overrun short, and
// the clock is watched for the rest (at most that overrun, and nothing when the retrace came late).
void VxGlfwGame::WaitForUpdate(VxLoopPlatform& platform) {
    const double sleep = _nextUpdate - platform.Now() - platform.SleepOverrun();
    if (sleep > 0.0) platform.Sleep(sleep);
    while (platform.Now() < _nextUpdate) platform.WaitBriefly();
}

void VxGlfwGame::RunScheduledUpdates(VxLoopPlatform& platform) {
    if (_nextUpdate == 0.0) _nextUpdate = platform.Now();
    for (int i = 0; i < kMaxUpdatesPerFrame; ++i) {
        UpdateGame();
        // The update changed the rate: the next frame starts a new schedule from its own time.
        if (_nextUpdate == 0.0) return;
        _nextUpdate += _updatePeriod;
        if (_nextUpdate > platform.Now()) return;
    }
    _nextUpdate = 0.0;
}

void VxGlfwGame::SetUpdateRate(int rate) {
    _updateRate = rate;
    // A rate of 0 keeps the old period: nothing reads it until a non-zero rate sets a new one.
    if (rate != 0) _updatePeriod = 1.0 / rate;
    _nextUpdate = 0.0;
}
