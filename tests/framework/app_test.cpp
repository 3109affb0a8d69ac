// tests/framework/app_test.cpp: the application module must register exactly one application, create the
// devices before the application's first hook, bracket updates with the input state, see window resizes,
// end the process on the close key, and keep everything it created alive through collections.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/app.h"
#include "framework/framework.h"
#include "framework/input.h"
#include "runtime/gc.h"
#include "tests/exit_status.h"

namespace {

// Shared log that RecordingApp's hooks append to. SetUp clears it, so each test sees only the
// hooks its own calls caused, in the order they ran.
std::vector<std::string> g_hooks;

// Stands in for the platform host. It reports a 640 x 480 size that tests change through its
// fields, records the update rate and the last saved state, and answers the clock and loading with
// fixed values that ModuleFunctionsReachTheHost expects.
struct FakeHost : VxGame {
    int GetDeviceWidth() override { return width; }
    int GetDeviceHeight() override { return height; }
    void SetUpdateRate(int rate) override { hostRate = rate; }
    int Millisecs() override { return 1234; }
    String LoadState() override { return String("saved"); }
    int SaveState(String state) override {
        saved = state;
        // Returning -1 makes every save fail, so the test can check that vx_app_SaveState passes
        // on the host's result and prints SaveStateError's text.
        return -1;
    }
    String SaveStateError() override { return String("./.korvexstate: Permission denied"); }
    int width = 640;
    int height = 480;
    // Starts at -1, so a value of 60 can only come from SetUpdateRate.
    int hostRate = -1;
    String saved;
};

// Records its hooks with what it sees of the framework at that moment.
struct RecordingApp : c_App {
    int p_OnCreate() override {
        // Logs the size and whether the input device exists at this moment. The expected "create
        // 640x480 input" shows that the devices were made and the size read before this first
        // hook.
        g_hooks.push_back("create " + std::to_string(vx_app_DeviceWidth()) + "x" +
                          std::to_string(vx_app_DeviceHeight()) + (vx_input_device ? " input" : " no input"));
        return 0;
    }
    int p_OnSuspend() override { return Record("suspend"); }
    int p_OnResume() override { return Record("resume"); }
    int p_OnUpdate() override {
        // Key 65's hit count shows when the input state is updated. After one KeyDown, the first
        // update sees 1 and the next sees 0, so hits are cleared once an update has run.
        return Record("update hit " + std::to_string(vx_input_KeyHit(65)) + " size " +
                      std::to_string(vx_app_DeviceWidth()));
    }
    int p_OnRender() override { return Record("render"); }
    int Record(const std::string& hook) {
        g_hooks.push_back(hook);
        return 0;
    }
};

class AppLifecycle : public ::testing::Test {
  protected:
    // Each test resets the framework and installs the framework's root marker, so objects from
    // earlier tests do not count. TearDown removes the marker again.
    void SetUp() override {
        g_hooks.clear();
        vx_framework_Init();
        gc_set_roots(vx_framework_MarkRoots);
    }
    void TearDown() override { gc_set_roots(nullptr); }
    // What a program's vxMain does.
    RecordingApp* CreateApp() { return static_cast<RecordingApp*>((new RecordingApp)->m_new()); }

    // The host is built before SetUp runs. The first test expects vx_app__game to point at it
    // before any application exists.
    FakeHost host;
};

TEST_F(AppLifecycle, NewAppRegistersItselfAndInstallsTheDelegate) {
    EXPECT_EQ(vx_app__game, &host);
    RecordingApp* app = CreateApp();
    EXPECT_EQ(vx_app__app, app);
    ASSERT_NE(vx_app__delegate, nullptr);
    EXPECT_EQ(host.Delegate(), vx_app__delegate);
    EXPECT_EQ(vx_app__delegate->m_input, nullptr) << "devices wait for the start";
}

TEST_F(AppLifecycle, SecondAppIsARuntimeError) {
    CreateApp();
    // The second creation runs in a death-test child. Its standard output, where the runtime error
    // is printed, is sent to standard error so that the matcher sees the message.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            CreateApp();
        },
        ::testing::ExitedWithCode(zwtest::kExitMinusOne), "Korvex Runtime Error : App has already been created");
}

TEST_F(AppLifecycle, StartCreatesDevicesFirstAndUpdatesAreBracketedByTheInputState) {
    CreateApp();
    host.StartGame();
    host.RenderGame();
    host.KeyEvent(VxEvent::KeyDown, 65);
    host.UpdateGame();
    host.UpdateGame();
    host.SuspendGame();
    host.ResumeGame();
    // Traced from the calls above. The key down before the first update makes that update see one
    // hit of key 65. The second update sees none. Suspend and resume follow in order.
    const std::vector<std::string> want = {"create 640x480 input",  "render",  "update hit 1 size 640",
                                           "update hit 0 size 640", "suspend", "resume"};
    EXPECT_EQ(g_hooks, want);
    EXPECT_EQ(vx_input_device, vx_app__delegate->m_input);
    // Hits are cleared after an update, but the key stays held because no KeyUp was sent.
    EXPECT_TRUE(vx_input_KeyDown(65));
}

TEST_F(AppLifecycle, WindowResizeIsSeenByTheNextUpdateAndRender) {
    CreateApp();
    host.StartGame();
    host.width = 1280;
    host.height = 1024;
    EXPECT_EQ(vx_app_DeviceWidth(), 640) << "the size is read at the delegate's calls";
    host.UpdateGame();
    EXPECT_EQ(vx_app_DeviceWidth(), 1280);
    // The height is read from the global directly: the update stored both dimensions of the new
    // size.
    EXPECT_EQ(vx_app__devHeight, 1024);
    host.width = 800;
    host.RenderGame();
    EXPECT_EQ(vx_app_DeviceWidth(), 800);
}

TEST_F(AppLifecycle, CloseKeyDownEndsTheProcessWithStatusZero) {
    CreateApp();
    host.StartGame();
    host.KeyEvent(VxEvent::KeyUp, VxEvent::CloseKey);
    host.KeyEvent(VxEvent::KeyDown, 431);
    EXPECT_EQ(g_hooks.size(), 1u) << "other keys and the close key's release do not end it";
    EXPECT_EXIT(host.KeyEvent(VxEvent::KeyDown, VxEvent::CloseKey), ::testing::ExitedWithCode(0), "");
    // Held already (a repeat, or a press the input state missed the release of): still ends it.
    vx_input_device->p_KeyEvent(VxEvent::KeyDown, VxEvent::CloseKey);
    EXPECT_EXIT(host.KeyEvent(VxEvent::KeyDown, VxEvent::CloseKey), ::testing::ExitedWithCode(0), "");
    // Ending the application from code exits with status zero too, just like the close key.
    EXPECT_EXIT(vx_app_EndApp(), ::testing::ExitedWithCode(0), "");
}

TEST_F(AppLifecycle, ModuleFunctionsReachTheHost) {
    CreateApp();
    // Called before StartGame. The rate is stored in the module and passed on to the host at once.
    vx_app_SetUpdateRate(60);
    EXPECT_EQ(vx_app__updateRate, 60);
    EXPECT_EQ(host.hostRate, 60);
    EXPECT_EQ(vx_app_Millisecs(), 1234);
    EXPECT_EQ(vx_app_LoadState(), String("saved"));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(vx_app_SaveState(String("x")), -1) << "the host's result";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "State not saved: ./.korvexstate: Permission denied\n");
    EXPECT_EQ(host.saved, String("x"));
}

TEST_F(AppLifecycle, ApplicationDelegateAndDevicesSurviveCollections) {
    RecordingApp* app = CreateApp();
    host.StartGame();
    c_InputDevice* input = vx_app__delegate->m_input;
    // A joystick state past the first is taken, so its arrays are checked below along with the
    // input device's own.
    c_JoyState* joy = input->m_joyStates[3];
    // Every step of these renders finishes a cycle: anything unmarked would be swept.
    for (int i = 0; i < 4; ++i) {
        // Reporting kGcCycleBytes + 1 outside bytes pushes the collector past its threshold before
        // each render.
        gc_ext_malloced(static_cast<int>(kGcCycleBytes) + 1);
        host.RenderGame();
    }
    // Each object, plus the backing store (rep) of each of its arrays. A missing one is a pointer
    // that the framework's root marker does not reach.
    const void* live[] = {app,
                          vx_app__delegate,
                          input,
                          input->m_keyDown.rep,
                          input->m_keyHit.rep,
                          input->m_keyHitQueue.rep,
                          input->m_charQueue.rep,
                          input->m_joyStates.rep,
                          joy,
                          joy->m_joyx.rep,
                          joy->m_joyy.rep,
                          joy->m_joyz.rep,
                          joy->m_buttons.rep};
    for (const void* object : live) EXPECT_NE(gc_find_object(object), nullptr) << object;
}

}  // namespace
