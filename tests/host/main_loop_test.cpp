// tests/host/main_loop_test.cpp: the main loop driven by a fake clock: the order of render, sleep, events
// and updates in a frame, the fixed-rate schedule with its catch-up limit, and suspend/resume on focus.
// The fake platform advances its clock only when the loop sleeps or when a test says time passes.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/loop_platform.h"
#include "host/vx_game.h"

namespace {

std::vector<std::string> g_log;
double g_now = 0.0;

std::string Sleep(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "sleep %.4f", seconds);
    return text;
}

// The next multiple of `step` at or after `t` (a whole multiple stays), in the fake clock's seconds.
double NextMultiple(double t, double step) {
    return std::ceil(t / step - 1e-9) * step;
}

struct FakePlatform : VxLoopPlatform {
    double Now() override { return g_now; }
    // A sleep of a system whose timer ticks every `tick` seconds ends on the first tick after the time
    // asked for; with a tick of 0 it ends exactly then.
    void Sleep(double seconds) override {
        g_log.push_back(::Sleep(seconds));
        g_now += seconds;
        if (tick > 0.0) g_now = NextMultiple(g_now, tick);
    }
    double SleepOverrun() override { return tick; }
    void WaitBriefly() override { g_now += kBriefWait; }
    void PollEvents() override {
        g_log.push_back("poll");
        if (onEvents) onEvents();
    }
    void WaitEvents() override {
        g_log.push_back("wait");
        if (onEvents) onEvents();
    }
    // With vertical sync, the swap returns a little after the next retrace (0 to 1 ms, varying from frame
    // to frame as a driver's does): a frame finished exactly on one waits for the one after.
    void SwapBuffers() override {
        if (retrace > 0.0) {
            const double retraceAt = (std::floor(g_now / retrace + 1e-9) + 1.0) * retrace;
            swapLatencySeed = swapLatencySeed * 1103515245u + 12345u;
            g_now = retraceAt + static_cast<double>(swapLatencySeed >> 16 & 1023) * 1e-6;
            swaps.push_back(retraceAt);
        }
        ++frames;
    }
    bool WindowOpen() override { return frames < frameLimit; }
    bool WindowActive() override { return activeInFrame ? activeInFrame(frames) : true; }

    static constexpr double kBriefWait = 1e-6;
    int frames = 0;
    int frameLimit = 1;
    double tick = 0.0;
    double retrace = 0.0;
    unsigned swapLatencySeed = 1;
    std::vector<double> swaps;  // the retraces the frames were shown at
    std::function<void()> onEvents;
    std::function<bool(int frame)> activeInFrame;
};

struct ScriptedDelegate : VxGameDelegate {
    void StartGame() override { g_log.push_back("start"); }
    void SuspendGame() override { g_log.push_back("suspend"); }
    void ResumeGame() override { g_log.push_back("resume"); }
    void UpdateGame() override {
        g_log.push_back("update");
        g_now += updateCost;
        if (onUpdate) onUpdate();
    }
    void RenderGame() override {
        g_log.push_back("render");
        g_now += renderCost;
    }
    void KeyEvent(int event, int data) override {
        g_log.push_back("key " + std::to_string(event) + " " + std::to_string(data));
    }

    double updateCost = 0.0;
    double renderCost = 0.0;
    std::function<void()> onUpdate;
};

// The host without a window: opening one only records the request (and, like the real one, tries to
// release held keys, which must not reach a game that has not started).
struct WindowlessHost : VxGlfwGame {
    void SetGlfwWindow(int width, int height, int, int, int, int, int, int, bool fullscreen) override {
        g_log.push_back("window " + std::to_string(width) + "x" + std::to_string(height) +
                        (fullscreen ? " full" : ""));
        KeyEvent(VxEvent::KeyUp, 65);
    }
};

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        g_now = 100.0;
        delegate = new ScriptedDelegate;
        host.SetDelegate(delegate);
    }
    void Run(int frames) {
        platform.frameLimit = frames;
        host.Run(platform);
    }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : g_log) n += e == entry;
        return n;
    }
    WindowlessHost host;
    ScriptedDelegate* delegate = nullptr;
    FakePlatform platform;
};

TEST_F(MainLoop, RateZeroUpdatesOncePerFrameAndNeverSleeps) {
    host.SetUpdateRate(0);
    Run(3);
    const std::vector<std::string> want = {"window 640x480", "start",  "render", "poll", "update", "render",
                                           "poll",           "update", "render", "poll", "update"};
    EXPECT_EQ(g_log, want);
}

TEST_F(MainLoop, FastMachineRendersSleepsAndUpdatesOncePerFrame) {
    host.SetUpdateRate(50);
    Run(3);
    // The first frame renders before any update; each later one sleeps exactly up to the next update.
    const std::vector<std::string> want = {"window 640x480", "start",     "render", "poll",   "update",
                                           "render",         Sleep(0.02), "poll",   "update", "render",
                                           Sleep(0.02),      "poll",      "update"};
    EXPECT_EQ(g_log, want);
}

TEST_F(MainLoop, SlowMachineRunsFourUpdatesThenDropsTheBacklog) {
    host.SetUpdateRate(50);
    delegate->updateCost = 0.05;  // each update takes two and a half periods
    Run(2);
    EXPECT_EQ(Count("update"), 8);
    // A dropped backlog leaves nothing to wait for: the second frame does not sleep either.
    for (const std::string& e : g_log) EXPECT_EQ(e.rfind("sleep", 0), std::string::npos) << e;
}

TEST_F(MainLoop, SlowFrameCatchesUpWithoutDroppingWhenItCan) {
    host.SetUpdateRate(50);
    int updates = 0;
    delegate->onUpdate = [&] {
        // The first update takes 0.05 s, after which the schedule is 2.5 periods behind.
        if (++updates == 1) g_now += 0.05;
    };
    Run(1);
    // Updates run at 100.00, then catch up for 100.02 and 100.04; 100.06 is in the future.
    EXPECT_EQ(updates, 3);
}

TEST_F(MainLoop, RateChangeInsideAnUpdateStopsTheCatchUp) {
    host.SetUpdateRate(50);
    delegate->updateCost = 0.05;
    int updates = 0;
    delegate->onUpdate = [&] {
        if (++updates != 2) return;
        host.SetUpdateRate(25);
        delegate->updateCost = 0.0;
    };
    Run(3);
    // Frame 1 stops after the update that changed the rate (a full catch-up would run four); frame 2
    // starts a new schedule from its own time, and frame 3 waits one period of the new rate.
    const std::vector<std::string> want = {"window 640x480", "start",  "render", "poll",   "update",
                                           "update",         "render", "poll",   "update", "render",
                                           Sleep(0.04),      "poll",   "update"};
    EXPECT_EQ(g_log, want);
}

// Windows wakes a sleeping thread on its timer's tick: 1/64 s unless the program takes a 1 ms period.
// At 60 updates a second with vertical sync on a 60 Hz screen, a frame that renders in 3 ms and updates in
// 1 ms must still show exactly one update at every retrace: a sleep that ended a tick late would miss the
// next retrace, and the frame after it would run two updates.
struct TickCase {
    const char* name;
    double tick;
};
constexpr TickCase kTicks[] = {{"default timer, 15.625 ms", 1.0 / 64}, {"1 ms timer period", 0.001}};

TEST_F(MainLoop, SleepsThatEndOnTimerTicksStillGiveOneUpdateAtEveryRetrace) {
    constexpr double kRetrace = 1.0 / 60;
    constexpr int kFrames = 300;  // five seconds
    for (const TickCase& c : kTicks) {
        g_log.clear();
        platform = FakePlatform();
        platform.tick = c.tick;
        platform.retrace = kRetrace;
        delegate->renderCost = 0.003;
        delegate->updateCost = 0.001;
        host.SetUpdateRate(60);
        Run(kFrames);

        // Updates logged between the swaps of two frames, from the second frame on (the first renders
        // before any update).
        std::vector<int> updatesPerFrame;
        int updates = 0;
        for (const std::string& e : g_log) {
            if (e == "render") {
                updatesPerFrame.push_back(updates);
                updates = 0;
            }
            updates += e == "update";
        }
        updatesPerFrame.push_back(updates);
        ASSERT_EQ(updatesPerFrame.size(), static_cast<std::size_t>(kFrames + 1)) << c.name;
        int doubled = 0, skipped = 0, missedRetraces = 0;
        for (std::size_t f = 2; f < updatesPerFrame.size(); ++f) {
            doubled += updatesPerFrame[f] > 1;
            skipped += updatesPerFrame[f] == 0;
        }
        for (std::size_t f = 1; f < platform.swaps.size(); ++f)
            missedRetraces += platform.swaps[f] - platform.swaps[f - 1] > 1.5 * kRetrace;
        EXPECT_EQ(doubled, 0) << c.name;
        EXPECT_EQ(skipped, 0) << c.name;
        EXPECT_EQ(missedRetraces, 0) << c.name;
        EXPECT_NEAR(platform.swaps.back() - platform.swaps.front(), (kFrames - 1) * kRetrace, 1e-6) << c.name;
    }
}

TEST_F(MainLoop, FocusLossSuspendsOnceAndWaitsForEventsUntilFocusReturns) {
    host.SetUpdateRate(50);
    // Frames are counted after their buffer swap, so frames 2 to 4 run without the focus.
    platform.activeInFrame = [](int frame) { return frame < 2 || frame > 4; };
    Run(6);
    const std::vector<std::string> want = {
        "window 640x480", "start",     "render", "poll",    "update",  // frame 1
        "render",         Sleep(0.02), "poll",   "suspend",            // frame 2: focus lost
        "render",         "wait",                           // frame 3: renders once per event, no update
        "render",         "wait",                           // frame 4
        "render",         "wait",      "resume", "update",  // frame 5: focus back, a new schedule from now
        "render",         Sleep(0.02), "poll",   "update",  // frame 6
    };
    EXPECT_EQ(g_log, want);
}

TEST_F(MainLoop, EventsBeforeStartAreDroppedAndLaterOnesDelivered) {
    host.SetUpdateRate(0);
    platform.onEvents = [&] { host.OnKey(GLFW_KEY_ENTER, GLFW_PRESS); };
    host.OnWindowClose();
    Run(1);
    // The window's key release and the early close request never reach the game.
    const std::vector<std::string> want = {"window 640x480", "start",    "render", "poll",
                                           "key 1 13",       "key 3 13", "update"};
    EXPECT_EQ(g_log, want);
}

}  // namespace
