// bench/game/process_figures.cpp: the game measured from outside, as a player's machine runs it: the time
// from starting the process to its first drawn frame on the screen, its resident memory once loaded, and
// its peak resident memory while a game is played (Space on the title menu starts the selected mode).
// Beside it, turn about, the framework's bare test program (an empty window on the same host, framework,
// GL driver and sound device), whose figures are what any program here pays before the game adds its own.
// Needs DISPLAY (Xvfb) and xdotool; sound goes to OpenAL Soft's null backend. Prints one line per figure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros that clash with other headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLoadingTime = std::chrono::seconds(2);
constexpr auto kPlayingTime = std::chrono::seconds(10);
constexpr auto kNoFrameAfter = std::chrono::seconds(20);
constexpr double kKbPerMb = 1024.0;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The top-level window whose _NET_WM_PID is `pid`, or 0.
Window WindowOf(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == 0) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &value) == Success &&
            value) {
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value)) == pid)
                found = children[i];
            XFree(value);
        }
    }
    if (children) XFree(children);
    return found;
}

// Whether the rectangle of the window shows anything but black.
bool LitAt(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) return false;
    bool lit = false;
    for (int j = 0; j < h && !lit; ++j) {
        for (int i = 0; i < w && !lit; ++i) lit = (XGetPixel(image, i, j) & 0xFFFFFF) != 0;
    }
    XDestroyImage(image);
    return lit;
}

// Whether the window's middle row or column shows anything but black. Both programs measured here draw
// across the middle in their first frame; fetching two lines instead of the whole window keeps the polling
// from taking the CPU time the starting program needs.
bool ShowsAFrame(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const int w = attributes.width;
    const int h = attributes.height;
    return LitAt(display, window, 0, h / 2, w, 1) || LitAt(display, window, w / 2, 0, 1, h);
}

// A field of /proc/PID/status in kB, or -1.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

// Restarts the process's peak resident size (VmHWM) from its present size.
void ResetPeak(pid_t pid) {
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

// Each run starts in a fresh working folder: a first run, with no state file.
pid_t Start(const char* program, const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) _exit(99);
        setenv("ALSOFT_DRIVERS", "null", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(98);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Run {
    double firstFrameMs = -1;
    long loadedRssKb = -1;
    long playPeakKb = -1;  // since the key that starts the game
    long playRssKb = -1;
    long runPeakKb = -1;  // since the process started
};

Run MeasureOnce(Display* display, const char* program, bool play) {
    Run run;
    char dir[] = "/tmp/zw_figures_XXXXXX";
    if (!mkdtemp(dir)) return run;
    const std::string folder = dir;
    const auto start = Clock::now();
    const pid_t pid = Start(program, folder);
    Window window = 0;
    while (Clock::now() < start + kNoFrameAfter) {
        if (!window) window = WindowOf(display, pid);
        if (window && ShowsAFrame(display, window)) {
            run.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (run.firstFrameMs >= 0) {
        std::this_thread::sleep_for(kLoadingTime);
        run.loadedRssKb = StatusKb(pid, "VmRSS");
        if (play) {
            run.runPeakKb = StatusKb(pid, "VmHWM");
            ResetPeak(pid);
            const std::string id = std::to_string(window);
            std::system(
                ("xdotool windowfocus --sync " + id + " keydown space sleep 0.2 keyup space").c_str());
            std::this_thread::sleep_for(kPlayingTime);
            run.playPeakKb = StatusKb(pid, "VmHWM");
            run.playRssKb = StatusKb(pid, "VmRSS");
            run.runPeakKb = std::max(run.runPeakKb, run.playPeakKb);
        }
    }
    Stop(pid);
    std::system(("rm -rf '" + folder + "'").c_str());
    return run;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

double Min(const std::vector<double>& v) {
    return v.empty() ? -1 : *std::min_element(v.begin(), v.end());
}

struct Figures {
    std::vector<double> firstFrameMs, loadedMb;
};

bool Add(Figures& figures, const Run& run, const char* program) {
    if (run.firstFrameMs < 0) {
        std::printf("process_figures: %s showed no frame within 20 s\n", program);
        return false;
    }
    figures.firstFrameMs.push_back(run.firstFrameMs);
    figures.loadedMb.push_back(static_cast<double>(run.loadedRssKb) / kKbPerMb);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::puts("process_figures: no X display (set DISPLAY, e.g. under Xvfb)");
        return 1;
    }
    XSetErrorHandler(IgnoreXError);

    // Turn about, so that a busy machine slows both alike.
    Figures game, empty;
    Run played;
    for (int i = 0; i < runs; ++i) {
        const Run run = MeasureOnce(display, ZW_GAME, i == 0);
        if (!Add(game, run, ZW_GAME)) return 1;
        if (i == 0) played = run;
        if (!Add(empty, MeasureOnce(display, ZW_EMPTY_WINDOW, false), ZW_EMPTY_WINDOW)) return 1;
    }
    std::printf(
        "start to first frame: game median %.1f ms, min %.1f ms; empty window median %.1f ms, min %.1f ms"
        " (%d runs each)\n",
        Median(game.firstFrameMs), Min(game.firstFrameMs), Median(empty.firstFrameMs),
        Min(empty.firstFrameMs), runs);
    // The 640 x 480 window is wider than 630 pixels, so the game loads its art at level 2 ("-hd").
    std::printf(
        "resident memory 2 s after start (art level 2, loaded): game median %.1f MB; empty window median "
        "%.1f MB; the game adds %.1f MB\n",
        Median(game.loadedMb), Median(empty.loadedMb), Median(game.loadedMb) - Median(empty.loadedMb));
    std::printf(
        "during play (10 s of a game): peak %.1f MB, resident %.1f MB; peak of the whole run %.1f MB\n",
        static_cast<double>(played.playPeakKb) / kKbPerMb, static_cast<double>(played.playRssKb) / kKbPerMb,
        static_cast<double>(played.runPeakKb) / kKbPerMb);
    XCloseDisplay(display);
    return 0;
}
