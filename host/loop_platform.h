// host/loop_platform.h: what the main loop needs from the window system: a clock, a sleep, the event poll
// and wait, the buffer swap and the window's open and focus states. The GLFW build supplies the real one
// (host/glfw_game.cpp); tests drive VxGlfwGame::Run with a fake clock through the same interface.
#pragma once

class VxLoopPlatform {
  public:
    virtual ~VxLoopPlatform() = default;
    // Seconds since the window library started; read fresh every time the loop needs the time.
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
    // The longest a Sleep may last beyond the time asked for: a system that wakes sleepers only on its
    // timer's tick oversleeps by up to a tick. The loop stops its sleeps this much short of the update.
    virtual double SleepOverrun() = 0;
    // Gives the processor away for a moment; the loop calls it while it waits out the rest on the clock.
    virtual void WaitBriefly() = 0;
    // Runs the callbacks of whatever window events are pending, without blocking.
    virtual void PollEvents() = 0;
    // Blocks until at least one window event arrives, then runs the callbacks of all that are pending.
    virtual void WaitEvents() = 0;
    virtual void SwapBuffers() = 0;
    virtual bool WindowOpen() = 0;
    // The window has the input focus and is not iconified.
    virtual bool WindowActive() = 0;
};
