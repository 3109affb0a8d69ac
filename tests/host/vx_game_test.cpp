// tests/host/vx_game_test.cpp: the host's entry points must reach the delegate only in the states that
// allow it, and the collector must step after each call that got through (and only then).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/vx_game.h"
#include "runtime/gc.h"

namespace {

std::vector<std::string> g_calls;

struct RecordingDelegate : VxGameDelegate {
    void StartGame() override { g_calls.push_back("start"); }
    void SuspendGame() override { g_calls.push_back("suspend"); }
    void ResumeGame() override { g_calls.push_back("resume"); }
    void UpdateGame() override { g_calls.push_back("update"); }
    void RenderGame() override { g_calls.push_back("render"); }
    void KeyEvent(int event, int data) override {
        g_calls.push_back("key " + std::to_string(event) + " " + std::to_string(data));
    }
    void MouseEvent(int event, int, float, float) override {
        g_calls.push_back("mouse " + std::to_string(event));
    }
};

// Counts the collector steps through the one thing a step always does: marking the delegate first.
struct CountingHost : VxGame {
    void gc_collect() override {
        ++steps;
        VxGame::gc_collect();
    }
    int steps = 0;
};

class HostLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        gc_init1();
        g_calls.clear();
        host.SetDelegate(new RecordingDelegate);
    }
    CountingHost host;
};

TEST_F(HostLifecycle, DropsEverythingBeforeStartAndStartsOnce) {
    host.KeyEvent(2, 432);
    host.MouseEvent(6, -1, 1, 1);
    host.UpdateGame();
    host.RenderGame();
    host.SuspendGame();
    host.ResumeGame();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(host.steps, 0);

    host.StartGame();
    host.StartGame();
    EXPECT_EQ(g_calls, std::vector<std::string>{"start"});
    EXPECT_EQ(host.steps, 1);
}

TEST_F(HostLifecycle, SuspendedGameRendersAndHearsInputButGetsNoUpdates) {
    host.StartGame();
    host.SuspendGame();
    host.SuspendGame();
    host.UpdateGame();
    host.RenderGame();
    host.KeyEvent(1, 65);
    host.ResumeGame();
    host.ResumeGame();
    host.UpdateGame();
    const std::vector<std::string> want = {"start", "suspend", "render", "key 1 65", "resume", "update"};
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(host.steps, static_cast<int>(want.size()));
}

TEST_F(HostLifecycle, DelegateSurvivesCollectionsWithoutAnyRoot) {
    host.StartGame();
    // Many full cycles: the delegate is held only by the host, which marks it on every step.
    for (int i = 0; i < 4; ++i) {
        gc_ext_malloced(static_cast<int>(kGcCycleBytes) + 1);
        host.RenderGame();
    }
    EXPECT_NE(gc_find_object(host.Delegate()), nullptr);
    EXPECT_EQ(g_calls.back(), "render");
}

}  // namespace
