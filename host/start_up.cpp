// host/start_up.cpp: the process's start routine: GLFW, the host object, signals, locale, the collector,
// the program's globals and application, then the loop. Each program's own main() only calls Main.
// Invariant: the order below is binding: vxInit sets the globals (and installs the program's roots)
// before the collector first queues the roots, and the application exists before the window opens.
#include <GLFW/glfw3.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/platform.h"
#include "host/vx_game.h"
#include "runtime/debug.h"
#include "runtime/gc.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int argc = 0;
char** argv = nullptr;

namespace {

constexpr int kFailureStatus = -1;

void InstallSignalHandlers() {
    std::signal(SIGSEGV, sighandler);
    std::signal(SIGILL, sighandler);
    std::signal(SIGFPE, sighandler);
}

// Wide-character conversions follow UTF-8 where the system has that locale, else the user's own.
void SetCharacterLocale() {
    if (!std::setlocale(LC_CTYPE, "en_US.UTF-8")) std::setlocale(LC_CTYPE, "");
}

// Run by exit() however the process ends (F4, the close button and every other quit end it from inside an
// update or an event callback through vxError, a runtime error from dbg_stop): the window system's
// shutdown gives the desktop back the video mode a full-screen window changed, and the timer period goes
// back to the system. Registered right after glfwInit, so it runs after every handler registered later,
// such as the one that waits for the music-decoding workers.
void EndPlatformServices() {
#if defined(__SANITIZE_ADDRESS__)
    // GLFW's shutdown unloads the GL driver, whose own lasting allocations LeakSanitizer can then no longer
    // name (nor match against its suppressions): the leak check runs while the driver is still there.
    __lsan_do_leak_check();
#endif
    glfwTerminate();
    platform::ReleasePreciseSleep();
}

}  // namespace

int VxKorvexGame::Main(int argCount, char** args) {
    platform::TuneHeap();
    platform::PrepareConsole();
    // Hats are read on their own and appended as buttons in the framework's order (host/joystick.cpp), so
    // GLFW must not add its own hat buttons to the button list.
    glfwInitHint(GLFW_JOYSTICK_HAT_BUTTONS, GLFW_FALSE);
    if (!glfwInit()) {
        std::fputs("glfwInit failed\n", stdout);
        std::fflush(stdout);
        std::exit(kFailureStatus);
    }
    std::atexit(EndPlatformServices);
    platform::TakePreciseSleep();
    VxKorvexGame* game = new VxKorvexGame();
    argc = argCount;
    argv = args;
    InstallSignalHandlers();
    SetCharacterLocale();
    gc_init1();
    vxInit();
    gc_init2();
    vxMain();
    if (game->Delegate()) game->Run();
    // GLFW ends in EndPlatformServices, when main returns.
    return 0;
}
